#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cstring>

// What the application and the process that runs a page template's script say to each other
// (HtmlTemplateChannel carries it). Each frame is one small type that writes its body and reads it
// back; values travel in a compact form of their own that carries only what a script object's call
// can: nothing, a boolean, a number, a text, bytes, and lists and maps of these. Whatever else a
// frame holds is refused by the reader, so no decoder of Qt's runs on bytes from the runner.
namespace HtmlTemplateProtocol {

// Bumped whenever a frame changes: a runner of another build refuses to start.
constexpr int version = 4;
// What the runner exits with when it could not get memory.
constexpr int outOfMemoryExit = 3;
// The deepest lists and maps may nest.
constexpr int maxDepth = 16;
// The most characters a text argument carries when it is not file or page content (a name, an
// alert, a path, a property's value; a list or map as many in all): only content may be as long as
// the output bound.
constexpr qsizetype maxPlainChars = qsizetype(1) << 20;
// What a list or map that is not content may carry, as carriedBytes counts it.
constexpr qint64 maxPlainBytes = 2 * qint64(maxPlainChars);
// What each item of a list or map costs beside what it holds, so that millions of empty texts
// count like a long text.
constexpr qint64 itemBytes = 8;

enum class Kind : quint8 {
    Start = 1, // Start, to the runner
    Ready,     // Ready, from the runner
    Calls,     // Entries whose answer the script does not wait for, in order
    Call,      // One Entry the script waits for, answered by a Reply
    Reply,
    Done,
    OutOfMemory,
};

// What the script asks of one object.
enum class Operation : quint8 { CallMethod = 0, ReadProperty = 1, WriteProperty = 2 };

// The value as the protocol carries it: kinds it has no form for become texts when Qt can say them
// as text (a colour, a date), else nothing.
QVariant carried(const QVariant &value);
void writeValue(QByteArray &out, const QVariant &value);
// The bytes a value read from a frame holds: two per character of its texts (keys too), one per
// byte, eight per number, and itemBytes more per item of a list or map.
qint64 carriedBytes(const QVariant &value);
// Whether a list or map (any value) stays within maxPlainBytes.
bool isPlainList(const QVariant &value);

// Reads what the writers wrote, moving past it; false for bytes that are no such thing.
class Reader
{
public:
    explicit Reader(const QByteArray &bytes)
        : m_bytes(bytes)
    {
    }
    bool atEnd() const { return m_pos >= m_bytes.size(); }
    // The bytes not read yet.
    quint64 left() const { return quint64(m_bytes.size() - m_pos); }
    // A list or map whose items carry more than maxListBytes (as carriedBytes counts them; -1 for
    // no bound) is refused as it is read, before its items are made.
    bool value(QVariant *value, qint64 maxListBytes = -1);
    bool text(QString *text);
    template <typename T> bool plain(T *value)
    {
        if (m_bytes.size() - m_pos < qsizetype(sizeof(T)))
            return false;
        std::memcpy(value, m_bytes.constData() + m_pos, sizeof(T));
        m_pos += qsizetype(sizeof(T));
        return true;
    }

private:
    // left: what the items of the lists and maps around may still carry; null for no bound.
    bool valueAt(QVariant *value, int depth, qint64 *left);

    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
};

// What a script may reach of one object of the application: its class, the methods it may call and
// the properties it may read (HtmlTemplateObjects describes them, HtmlTemplateBridge makes the
// script's object of them).
struct Description
{
    struct Method
    {
        QString name;
        qint32 index = -1;
        // The parameters' types as Qt names them.
        QStringList params;
        bool returns = false;
        // What its class names it in: "zvTemplateLocal", "zvTemplateWaits", "zvTemplateCuts".
        bool local = false;
        bool waits = false;
        bool cuts = false;
    };
    struct Property
    {
        QString name;
        qint32 index = -1;
        bool writable = false;
    };
    QString className;
    QList<Method> methods;
    QList<Property> properties;
    void append(QByteArray &out) const;
    bool take(Reader &in);
};

// An object the script finds as a global of that name.
struct NamedObject
{
    QString name;
    Description description;
};

struct Start
{
    QString source;
    QString templateName;
    QVariantMap globals;
    QList<NamedObject> objects;
    int runLimit = 0;
    qint64 memoryLimit = 0;
    // The longest text one argument may hold, in bytes.
    qint64 maxArgumentBytes = 0;
    QByteArray write() const;
    bool read(const QByteArray &body);
};

// The runner's resident size before the script starts.
struct Ready
{
    qint64 residentBytes = -1;
    QByteArray write() const;
    bool read(const QByteArray &body);
};

// One call of a method, read or write of a property. A Calls frame holds any number, a Call frame
// one: a page script may write a million pieces.
struct Entry
{
    Operation operation = Operation::CallMethod;
    qint32 handle = -1;
    qint32 index = -1;
    // The bytes of argument texts that were not sent (too long); 0 when all were. A method
    // whose class names it in a "zvTemplateCuts" class info (an alert, a name) gets the start of
    // a text past maxPlainChars; any other call is refused.
    qint64 oversized = 0;
    QVariantList args;
    void append(QByteArray &out) const;
    bool take(Reader &in);
};

struct Reply
{
    enum class Answer : quint8 { Value, Object, NoObject };
    Answer answer = Answer::Value;
    QVariant value;
    // An object: its handle and, the first time it is named, its description.
    qint32 handle = -1;
    Description description;
    // How long the call waited for a person (an alert box): not script time.
    qint64 waitedMs = 0;
    QByteArray write() const;
    bool read(const QByteArray &body);
};

// Whether the script ran, its error and the runner's peak resident size.
struct Done
{
    bool ran = false;
    QString error;
    qint64 peakBytes = -1;
    QByteArray write() const;
    bool read(const QByteArray &body);
};

// The runner could not get memory it asked for. Written before memory can run out and sent from
// where nothing may be allocated: the peak goes into the last eight bytes of that body.
struct OutOfMemory
{
    qint64 peakBytes = -1;
    QByteArray write() const;
    bool read(const QByteArray &body);
    static void setPeak(char *body, qsizetype size, qint64 peakBytes);
};

} // namespace HtmlTemplateProtocol
