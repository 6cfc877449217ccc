#include "export/templates/htmltemplatechannel.h"

#include <QDataStream>
#include <QIODevice>

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>

namespace {

constexpr int headerSize = 9;

} // namespace

QByteArray HtmlTemplateChannel::frame(Kind kind, const QVariantList &items)
{
    QByteArray bytes(headerSize, '\0');
    {
        QDataStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
        out.setVersion(QDataStream::Qt_6_4);
        out << items;
    }
    const quint64 length = quint64(bytes.size() - headerSize);
    bytes[0] = char(kind);
    for (int i = 0; i < 8; ++i)
        bytes[1 + i] = char((length >> (8 * i)) & 0xff);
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

HtmlTemplateChannel::Got HtmlTemplateChannel::receive(Kind *kind, QVariantList *items, qint64 maxBytes,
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
    QByteArray body;
    body.resize(qsizetype(length));
    if (!readAll(body.data(), body.size(), deadline, &failure))
        return failure;
    QDataStream in(body);
    in.setVersion(QDataStream::Qt_6_4);
    items->clear();
    in >> *items;
    if (in.status() != QDataStream::Ok)
        return Got::Broken;
    *kind = Kind(quint8(header[0]));
    return Got::Frame;
}
