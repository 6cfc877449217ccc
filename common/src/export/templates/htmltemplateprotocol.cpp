/*
 * Turns each frame's fields into bytes and back, with a writer and a reader that must name the
 * same fields in the same order, since the bytes carry no field names. Writers append to a
 * QByteArray through appendPlain, appendText and writeValue; readers move one Reader along the
 * body and stop at the first thing that does not fit. Counts are checked against the bytes left
 * before anything is sized by them. A reader that returns false may have filled some fields
 * already, so its result is to be dropped whole.
 */
#include "export/templates/htmltemplateprotocol.h"

#include <QStringList>

namespace HtmlTemplateProtocol {

namespace {

// The tags of values.
enum Tag : quint8 { Invalid = 0, Bool, Int, Long, Double, Text, Bytes, List, Map };

// Copies the value's bytes as they lie in memory, so the width and byte order are the host's.
// Reader::plain takes as many bytes as its target's type has: the type written here and the type
// read there must have the same size.
template <typename T> void appendPlain(QByteArray &out, T value)
{
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// The count is in characters, not bytes: "ab" becomes eight bytes of count and four of UTF-16.
void appendText(QByteArray &out, const QString &text)
{
    appendPlain(out, quint64(text.size()));
    out.append(reinterpret_cast<const char *>(text.constData()), text.size() * qsizetype(sizeof(QChar)));
}

// Writes one tag byte, then what that tag needs. depth is 0 for the outermost value and grows by
// one per list or map around it.
void writeValueAt(QByteArray &out, const QVariant &value, int depth)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        appendPlain(out, quint8(Bool));
        appendPlain(out, quint8(value.toBool()));
        return;
    case QMetaType::Int:
        appendPlain(out, quint8(Int));
        appendPlain(out, qint32(value.toInt()));
        return;
    case QMetaType::LongLong:
        appendPlain(out, quint8(Long));
        appendPlain(out, qint64(value.toLongLong()));
        return;
    case QMetaType::Double:
        appendPlain(out, quint8(Double));
        appendPlain(out, value.toDouble());
        return;
    case QMetaType::QString:
        appendPlain(out, quint8(Text));
        appendText(out, value.toString());
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        appendPlain(out, quint8(Bytes));
        appendPlain(out, quint64(bytes.size()));
        out.append(bytes);
        return;
    }
    // Both kinds go out under the List tag, so a QStringList comes back as a QVariantList.
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
        if (depth < maxDepth) {
            const QVariantList list = value.toList();
            appendPlain(out, quint8(List));
            appendPlain(out, quint64(list.size()));
            for (const QVariant &item : list)
                writeValueAt(out, item, depth + 1);
            return;
        }
        // A list nested too deep becomes an Invalid value rather than an error. Reader::valueAt
        // refuses a whole frame for such a list, so the writer must not send one.
        break;
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        if (depth < maxDepth) {
            const QVariantMap map = value.toMap();
            appendPlain(out, quint8(Map));
            appendPlain(out, quint64(map.size()));
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                appendText(out, it.key());
                writeValueAt(out, it.value(), depth + 1);
            }
            return;
        }
        break;
    default: {
        const QVariant plain = carried(value);
        // carried turns the value into a type with a case of its own above, such as an unsigned
        // int into a LongLong, so this recurses once. The comparison of types keeps a value that
        // carried returns unchanged from recursing forever. The depth stays, as nothing was
        // nested.
        if (plain.isValid() && plain.typeId() != value.typeId()) {
            writeValueAt(out, plain, depth);
            return;
        }
    }
    }
    appendPlain(out, quint8(Invalid));
}

} // namespace

QVariant carried(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray: return value;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    // The small and unsigned kinds all widen to 64 bits: the unsigned int 4294967295 would not fit
    // the Int form.
    case QMetaType::UChar: return QVariant(value.toLongLong());
    case QMetaType::Float: return QVariant(value.toDouble());
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        // An item without a form becomes an invalid value but keeps its place, so the list's
        // length and the positions of the others do not change.
        QVariantList list;
        for (const QVariant &item : value.toList())
            list << carried(item);
        return list;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            *it = carried(*it);
        return map;
    }
    case QMetaType::QColor:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    case QMetaType::QUrl:
    case QMetaType::QChar: return value.toString();
    default: return QVariant();
    }
}

void writeValue(QByteArray &out, const QVariant &value) { writeValueAt(out, value, 0); }

// The list ["ab", 5] counts 28: 8 + 4 for the text and 8 + 8 for the number. An empty list counts
// 0, and an invalid value counts 8 like a number. Reader::valueAt charges items by the same sums,
// so both must change together.
qint64 carriedBytes(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString: return 2 * qint64(value.toString().size());
    case QMetaType::QByteArray: return value.toByteArray().size();
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        qint64 bytes = 0;
        for (const QVariant &item : value.toList())
            bytes += itemBytes + carriedBytes(item);
        return bytes;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        const QVariantMap map = value.toMap();
        qint64 bytes = 0;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            bytes += itemBytes + 2 * qint64(it.key().size()) + carriedBytes(it.value());
        return bytes;
    }
    default: return 8;
    }
}

bool isPlainList(const QVariant &value) { return carriedBytes(value) <= maxPlainBytes; }

bool Reader::text(QString *text)
{
    // The bytes left are divided rather than the count multiplied: a count of 2^63 times two would
    // wrap to 0 and pass the check.
    quint64 size = 0;
    if (!plain(&size) || size > quint64(m_bytes.size() - m_pos) / sizeof(QChar))
        return false;
    *text = QString(reinterpret_cast<const QChar *>(m_bytes.constData() + m_pos), qsizetype(size));
    m_pos += qsizetype(size * sizeof(QChar));
    return true;
}

bool Reader::value(QVariant *value, qint64 maxListBytes)
{
    // One budget for the whole value: the recursion shares it by pointer, so nested lists cannot
    // each claim the full bound.
    qint64 left = maxListBytes;
    return valueAt(value, 0, maxListBytes < 0 ? nullptr : &left);
}

// Reads a tag and its value, calling itself for items. With a bound, *left never stays negative,
// because the reading ends at the first subtraction that goes below zero; the cast to quint64 in
// the count check relies on that.
bool Reader::valueAt(QVariant *value, int depth, qint64 *left)
{
    quint8 tag = 0;
    if (!plain(&tag))
        return false;
    switch (tag) {
    case Invalid: *value = QVariant(); break;
    case Bool: {
        quint8 b = 0;
        // The writer sends only 0 or 1, so any other byte means these are not its bytes.
        if (!plain(&b) || b > 1)
            return false;
        *value = bool(b);
        break;
    }
    case Int: {
        qint32 i = 0;
        if (!plain(&i))
            return false;
        *value = int(i);
        break;
    }
    case Long: {
        qint64 i = 0;
        if (!plain(&i))
            return false;
        *value = qlonglong(i);
        break;
    }
    case Double: {
        double d = 0;
        if (!plain(&d))
            return false;
        *value = d;
        break;
    }
    case Text: {
        QString s;
        if (!text(&s))
            return false;
        *value = s;
        break;
    }
    case Bytes: {
        quint64 size = 0;
        // Compared while still unsigned, so that a huge size cannot turn negative in the cast to
        // qsizetype below.
        if (!plain(&size) || size > quint64(m_bytes.size() - m_pos))
            return false;
        *value = m_bytes.mid(m_pos, qsizetype(size));
        m_pos += qsizetype(size);
        break;
    }
    case List:
    case Map: {
        // Depths 0 to 15 may hold a list or map, matching the writer. With 2097152 bytes of budget
        // a count above 262144 is refused before the loop starts, as each item costs at least
        // eight.
        quint64 count = 0;
        // Every item takes at least one byte, and costs itemBytes of the bound.
        if (depth >= maxDepth || !plain(&count) || count > quint64(m_bytes.size() - m_pos) ||
            (left && count > quint64(*left) / quint64(itemBytes)))
            return false;
        QVariantList list;
        QVariantMap map;
        for (quint64 i = 0; i < count; ++i) {
            QString key;
            QVariant item;
            if (tag == Map && !text(&key))
                return false;
            // The item's fixed cost and its key are charged before its value is read; the value is
            // charged by the nested call. For a list the key is empty and adds nothing.
            if (left && (*left -= itemBytes + 2 * qint64(key.size())) < 0)
                return false;
            if (!valueAt(&item, depth + 1, left))
                return false;
            if (tag == Map)
                map.insert(key, item);
            else
                list << item;
        }
        *value = tag == Map ? QVariant(map) : QVariant(list);
        // Its items were counted one by one.
        return true;
    }
    default: return false;
    }
    // What an item holds counts as carriedBytes counts it.
    return !left || depth == 0 || (*left -= carriedBytes(*value)) >= 0;
}

void Description::append(QByteArray &out) const
{
    appendText(out, className);
    appendPlain(out, quint32(methods.size()));
    for (const Method &method : methods) {
        appendText(out, method.name);
        appendPlain(out, method.index);
        appendPlain(out, quint32(method.params.size()));
        for (const QString &param : method.params)
            appendText(out, param);
        // The flags share one byte: a method that returns and waits gives 1 + 4 = 5.
        // Description::take unpacks the same bits.
        appendPlain(out, quint8((method.returns ? 1 : 0) | (method.local ? 2 : 0) | (method.waits ? 4 : 0) |
                                (method.cuts ? 8 : 0)));
    }
    appendPlain(out, quint32(properties.size()));
    for (const Property &property : properties) {
        appendText(out, property.name);
        appendPlain(out, property.index);
        appendPlain(out, quint8(property.writable));
    }
}

// Both lists are emptied first, so a Description used again does not keep the methods of an
// earlier object.
bool Description::take(Reader &in)
{
    quint32 count = 0;
    methods.clear();
    properties.clear();
    // No count is believed past the bytes left: every item takes some.
    if (!in.text(&className) || !in.plain(&count) || count > in.left())
        return false;
    for (quint32 i = 0; i < count; ++i) {
        Method method;
        quint32 params = 0;
        quint8 flags = 0;
        if (!in.text(&method.name) || !in.plain(&method.index) || !in.plain(&params) || params > in.left())
            return false;
        for (quint32 p = 0; p < params; ++p) {
            QString param;
            if (!in.text(&param))
                return false;
            method.params << param;
        }
        // Four flags fill the values 0 to 15; a fifth needs this limit raised along with the
        // writer.
        if (!in.plain(&flags) || flags > 15)
            return false;
        method.returns = flags & 1;
        method.local = flags & 2;
        method.waits = flags & 4;
        method.cuts = flags & 8;
        methods << method;
    }
    if (!in.plain(&count) || count > in.left())
        return false;
    for (quint32 i = 0; i < count; ++i) {
        Property property;
        quint8 writable = 0;
        if (!in.text(&property.name) || !in.plain(&property.index) || !in.plain(&writable) || writable > 1)
            return false;
        property.writable = writable == 1;
        properties << property;
    }
    return true;
}

QByteArray Start::write() const
{
    QByteArray out;
    // The version goes first, so that Start::read can refuse another one before it interprets
    // anything whose layout may differ.
    appendPlain(out, qint32(version));
    appendText(out, source);
    appendText(out, templateName);
    // Even an empty map is written under the Map tag, which Start::read insists on.
    writeValue(out, globals);
    appendPlain(out, quint32(objects.size()));
    for (const NamedObject &object : objects) {
        appendText(out, object.name);
        object.description.append(out);
    }
    appendPlain(out, qint32(runLimit));
    appendPlain(out, qint64(memoryLimit));
    appendPlain(out, qint64(maxArgumentBytes));
    return out;
}

bool Start::read(const QByteArray &body)
{
    Reader in(body);
    qint32 got = 0;
    QVariant g;
    quint32 count = 0;
    if (!in.plain(&got) || got != version || !in.text(&source) || !in.text(&templateName) || !in.value(&g) ||
        g.typeId() != QMetaType::QVariantMap || !in.plain(&count) || count > in.left())
        return false;
    globals = g.toMap();
    objects.clear();
    for (quint32 i = 0; i < count; ++i) {
        NamedObject object;
        if (!in.text(&object.name) || !object.description.take(in))
            return false;
        objects << object;
    }
    // Bytes left over after the last field make the frame invalid, just as missing ones do.
    return in.plain(&runLimit) && in.plain(&memoryLimit) && in.plain(&maxArgumentBytes) && in.atEnd();
}

QByteArray Ready::write() const
{
    QByteArray out;
    appendPlain(out, qint64(residentBytes));
    return out;
}

bool Ready::read(const QByteArray &body)
{
    Reader in(body);
    return in.plain(&residentBytes) && in.atEnd();
}

// Writes no length or end mark: entries can be appended one after another to the same buffer.
void Entry::append(QByteArray &out) const
{
    appendPlain(out, quint8(operation));
    appendPlain(out, handle);
    appendPlain(out, index);
    appendPlain(out, oversized);
    appendPlain(out, quint32(args.size()));
    for (const QVariant &arg : args)
        writeValue(out, arg);
}

// Does not ask for the end of the bytes, unlike the read functions of whole frames, because
// another entry may follow. A text or byte array passed directly as an argument is not held to
// maxPlainBytes here, since valueAt charges only what lies inside a list or map.
bool Entry::take(Reader &in)
{
    quint8 op = 0;
    quint32 count = 0;
    // No method of a script object takes more arguments.
    if (!in.plain(&op) || op > quint8(Operation::WriteProperty) || !in.plain(&handle) || !in.plain(&index) ||
        !in.plain(&oversized) || oversized < 0 || !in.plain(&count) || count > 64)
        return false;
    operation = Operation(op);
    args.clear();
    for (quint32 i = 0; i < count; ++i) {
        QVariant value;
        // No list or map of the runner's is content: each stays within the plain bound.
        if (!in.value(&value, maxPlainBytes))
            return false;
        args << value;
    }
    return true;
}

// All fields are written whatever the answer is, so the layout never varies; an empty description
// still takes 16 bytes.
QByteArray Reply::write() const
{
    QByteArray out;
    appendPlain(out, quint8(answer));
    writeValue(out, value);
    appendPlain(out, handle);
    description.append(out);
    appendPlain(out, waitedMs);
    return out;
}

bool Reply::read(const QByteArray &body)
{
    Reader in(body);
    quint8 a = 0;
    if (!in.plain(&a) || a > quint8(Answer::NoObject) || !in.value(&value) || !in.plain(&handle) ||
        !description.take(in) || !in.plain(&waitedMs) || !in.atEnd())
        return false;
    // Cast only after the range check above, so answer never holds a number outside its enum.
    answer = Answer(a);
    return true;
}

QByteArray Done::write() const
{
    QByteArray out;
    appendPlain(out, quint8(ran));
    appendText(out, error);
    appendPlain(out, peakBytes);
    return out;
}

bool Done::read(const QByteArray &body)
{
    Reader in(body);
    quint8 r = 0;
    if (!in.plain(&r) || r > 1 || !in.text(&error) || !in.plain(&peakBytes) || !in.atEnd())
        return false;
    ran = r == 1;
    return true;
}

// The peak must remain the last field, because setPeak finds it by counting back from the end.
QByteArray OutOfMemory::write() const
{
    QByteArray out;
    appendPlain(out, peakBytes);
    return out;
}

bool OutOfMemory::read(const QByteArray &body)
{
    Reader in(body);
    return in.plain(&peakBytes) && in.atEnd();
}

// Overwrites the peak in bytes that already exist, with a plain copy that allocates nothing.
// Counting from the end lets other bytes stand before the body: with a size of 12 the peak starts
// at offset 4. A buffer shorter than eight bytes is left as it is.
void OutOfMemory::setPeak(char *body, qsizetype size, qint64 peakBytes)
{
    if (size >= qsizetype(sizeof peakBytes))
        std::memcpy(body + size - qsizetype(sizeof peakBytes), &peakBytes, sizeof peakBytes);
}

} // namespace HtmlTemplateProtocol
