#pragma once

#include <QByteArray>
#include <QVariantList>

#include <chrono>

// Frames between the application and the process that runs a page template's script: one byte
// for the kind, eight for the length, then the items as a QDataStream. Over a socket, not a pipe:
// writing to a process that is gone fails instead of raising SIGPIPE.
class HtmlTemplateChannel
{
public:
    // Bumped whenever a frame changes: a runner of another build refuses to start.
    static constexpr int version = 1;
    // What the runner exits with when it could not get memory.
    static constexpr int outOfMemoryExit = 3;

    enum Kind : quint8 {
        // To the runner: version, source, template name, globals, objects, run and memory limits,
        // the longest text one argument may hold.
        Start = 1,
        // From the runner: its resident size before the script starts.
        Ready,
        // Entries whose answer the script does not wait for, in order (see Entry).
        Calls,
        // One entry whose answer the script waits for, answered by a Reply.
        Call,
        Reply,
        // Whether the script ran, its error and the runner's peak resident size.
        Done,
        // The runner could not get memory it asked for; its peak resident size.
        OutOfMemory,
    };
    enum class Got { Frame, Closed, Oversized, TimedOut, Broken };
    using Clock = std::chrono::steady_clock;

    // What the script asks of one object: call a method, read or write a property. Calls and Call
    // frames hold entries in a compact form of their own, not a QDataStream: a page script may
    // write a million pieces.
    struct Entry
    {
        quint8 operation = 0;
        qint32 handle = -1;
        qint32 index = -1;
        // The size in bytes of an argument too long to be sent; 0 when all were.
        qint64 oversized = 0;
        QVariantList args;
    };
    static void appendEntry(QByteArray &out, const Entry &entry);
    // The entry at *pos, moving past it; false for bytes that are no entry.
    static bool takeEntry(const QByteArray &in, qsizetype *pos, Entry *entry);

    explicit HtmlTemplateChannel(int fd)
        : m_fd(fd)
    {
    }
    int fd() const { return m_fd; }

    bool send(Kind kind, const QVariantList &items);
    bool sendRaw(Kind kind, const QByteArray &body);
    // A frame announcing more than maxBytes is not read (Oversized).
    Got receive(Kind *kind, QVariantList *items, qint64 maxBytes, Clock::time_point deadline);
    Got receiveRaw(Kind *kind, QByteArray *body, qint64 maxBytes, Clock::time_point deadline);
    static bool decode(const QByteArray &body, QVariantList *items);

    static QByteArray frame(Kind kind, const QVariantList &items);
    // Writes all of data; false once the other end is gone.
    static bool writeAll(int fd, const char *data, qint64 size);

private:
    bool readAll(char *data, qint64 size, Clock::time_point deadline, Got *failure);

    int m_fd;
};
