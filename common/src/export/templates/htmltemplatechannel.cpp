#include "export/templates/htmltemplatechannel.h"

#include <QDataStream>
#include <QIODevice>

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>

namespace {

constexpr int headerSize = 9;

void writeHeader(char *header, quint8 kind, quint64 length)
{
    header[0] = char(kind);
    for (int i = 0; i < 8; ++i)
        header[1 + i] = char((length >> (8 * i)) & 0xff);
}

// The tags of values in entries.
enum Tag : quint8 { Invalid = 0, Bool, Int, Double, Text, Streamed };

template <typename T> void appendPlain(QByteArray &out, T value)
{
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

template <typename T> bool takePlain(const QByteArray &in, qsizetype *pos, T *value)
{
    if (in.size() - *pos < qsizetype(sizeof(T)))
        return false;
    std::memcpy(value, in.constData() + *pos, sizeof(T));
    *pos += qsizetype(sizeof(T));
    return true;
}

void appendValue(QByteArray &out, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType: appendPlain(out, quint8(Invalid)); return;
    case QMetaType::Bool:
        appendPlain(out, quint8(Bool));
        appendPlain(out, quint8(value.toBool()));
        return;
    case QMetaType::Int:
        appendPlain(out, quint8(Int));
        appendPlain(out, qint32(value.toInt()));
        return;
    case QMetaType::Double:
        appendPlain(out, quint8(Double));
        appendPlain(out, value.toDouble());
        return;
    case QMetaType::QString: {
        const QString text = value.toString();
        appendPlain(out, quint8(Text));
        appendPlain(out, quint64(text.size()));
        out.append(reinterpret_cast<const char *>(text.constData()), text.size() * qsizetype(sizeof(QChar)));
        return;
    }
    default: {
        QByteArray streamed;
        QDataStream stream(&streamed, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_6_4);
        stream << value;
        appendPlain(out, quint8(Streamed));
        appendPlain(out, quint64(streamed.size()));
        out.append(streamed);
    }
    }
}

bool takeValue(const QByteArray &in, qsizetype *pos, QVariant *value)
{
    quint8 tag = 0;
    if (!takePlain(in, pos, &tag))
        return false;
    switch (tag) {
    case Invalid: *value = QVariant(); return true;
    case Bool: {
        quint8 b = 0;
        return takePlain(in, pos, &b) && (*value = bool(b), true);
    }
    case Int: {
        qint32 i = 0;
        return takePlain(in, pos, &i) && (*value = int(i), true);
    }
    case Double: {
        double d = 0;
        return takePlain(in, pos, &d) && (*value = d, true);
    }
    case Text:
    case Streamed: {
        quint64 size = 0;
        if (!takePlain(in, pos, &size))
            return false;
        const quint64 bytes = tag == Text ? size * sizeof(QChar) : size;
        if (size > quint64(in.size()) || bytes > quint64(in.size() - *pos))
            return false;
        if (tag == Text) {
            *value = QString(reinterpret_cast<const QChar *>(in.constData() + *pos), qsizetype(size));
        } else {
            QDataStream stream(in.mid(*pos, qsizetype(bytes)));
            stream.setVersion(QDataStream::Qt_6_4);
            stream >> *value;
            if (stream.status() != QDataStream::Ok)
                return false;
        }
        *pos += qsizetype(bytes);
        return true;
    }
    default: return false;
    }
}

} // namespace

void HtmlTemplateChannel::appendEntry(QByteArray &out, const Entry &entry)
{
    appendPlain(out, entry.operation);
    appendPlain(out, entry.handle);
    appendPlain(out, entry.index);
    appendPlain(out, entry.oversized);
    appendPlain(out, quint32(entry.args.size()));
    for (const QVariant &arg : entry.args)
        appendValue(out, arg);
}

bool HtmlTemplateChannel::takeEntry(const QByteArray &in, qsizetype *pos, Entry *entry)
{
    quint32 count = 0;
    if (!takePlain(in, pos, &entry->operation) || !takePlain(in, pos, &entry->handle) ||
        !takePlain(in, pos, &entry->index) || !takePlain(in, pos, &entry->oversized) || !takePlain(in, pos, &count) ||
        count > 64)
        return false;
    entry->args.clear();
    for (quint32 i = 0; i < count; ++i) {
        QVariant value;
        if (!takeValue(in, pos, &value))
            return false;
        entry->args << value;
    }
    return true;
}

QByteArray HtmlTemplateChannel::frame(Kind kind, const QVariantList &items)
{
    QByteArray bytes(headerSize, '\0');
    {
        QDataStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
        out.setVersion(QDataStream::Qt_6_4);
        out << items;
    }
    writeHeader(bytes.data(), kind, quint64(bytes.size() - headerSize));
    return bytes;
}

bool HtmlTemplateChannel::writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

bool HtmlTemplateChannel::send(Kind kind, const QVariantList &items)
{
    const QByteArray bytes = frame(kind, items);
    return writeAll(m_fd, bytes.constData(), bytes.size());
}

bool HtmlTemplateChannel::sendRaw(Kind kind, const QByteArray &body)
{
    char header[headerSize];
    writeHeader(header, kind, quint64(body.size()));
    return writeAll(m_fd, header, headerSize) && writeAll(m_fd, body.constData(), body.size());
}

bool HtmlTemplateChannel::readAll(char *data, qint64 size, Clock::time_point deadline, Got *failure)
{
    while (size > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            *failure = Got::TimedOut;
            return false;
        }
        pollfd ready{ m_fd, POLLIN, 0 };
        const int polled = ::poll(&ready, 1, int(qMin<qint64>(left, 1000)));
        if (polled < 0 && errno != EINTR) {
            *failure = Got::Broken;
            return false;
        }
        if (polled <= 0)
            continue;
        const ssize_t got = ::recv(m_fd, data, size_t(size), 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0) {
            *failure = got == 0 ? Got::Closed : Got::Broken;
            return false;
        }
        data += got;
        size -= got;
    }
    return true;
}

HtmlTemplateChannel::Got HtmlTemplateChannel::receiveRaw(Kind *kind, QByteArray *body, qint64 maxBytes,
                                                         Clock::time_point deadline)
{
    char header[headerSize];
    Got failure = Got::Broken;
    if (!readAll(header, headerSize, deadline, &failure))
        return failure;
    quint64 length = 0;
    for (int i = 0; i < 8; ++i)
        length |= quint64(quint8(header[1 + i])) << (8 * i);
    if (length > quint64(maxBytes))
        return Got::Oversized;
    body->resize(qsizetype(length));
    if (!readAll(body->data(), body->size(), deadline, &failure))
        return failure;
    *kind = Kind(quint8(header[0]));
    return Got::Frame;
}

bool HtmlTemplateChannel::decode(const QByteArray &body, QVariantList *items)
{
    QDataStream in(body);
    in.setVersion(QDataStream::Qt_6_4);
    items->clear();
    in >> *items;
    return in.status() == QDataStream::Ok;
}

HtmlTemplateChannel::Got HtmlTemplateChannel::receive(Kind *kind, QVariantList *items, qint64 maxBytes,
                                                      Clock::time_point deadline)
{
    QByteArray body;
    const Got got = receiveRaw(kind, &body, maxBytes, deadline);
    if (got != Got::Frame)
        return got;
    return decode(body, items) ? Got::Frame : Got::Broken;
}
