/*
 * Writes and reads whole frames on a socket, looping over partial transfers so that callers see a
 * complete frame or a failure. Sending blocks until everything is written, while receiving is
 * bounded by one deadline shared by header and body. After any result other than Frame the stream
 * may stand in the middle of a frame, so the next read would not start at a header.
 */
#include "export/templates/htmltemplatechannel.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>

namespace {

constexpr int headerSize = 9;

// Lowest byte first, whatever the machine's own order: a length of 258 is written as 2, 1 and six
// zeros.
void writeHeader(char *header, quint8 kind, quint64 length)
{
    header[0] = char(kind);
    for (int i = 0; i < 8; ++i)
        header[1 + i] = char((length >> (8 * i)) & 0xff);
}

} // namespace

QByteArray HtmlTemplateChannel::frame(Kind kind, const QByteArray &body)
{
    QByteArray bytes(headerSize, '\0');
    writeHeader(bytes.data(), quint8(kind), quint64(body.size()));
    return bytes + body;
}

bool HtmlTemplateChannel::writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed socket into an error return instead of a signal
        // that ends the process.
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

bool HtmlTemplateChannel::send(Kind kind, const QByteArray &body)
{
    char header[headerSize];
    writeHeader(header, quint8(kind), quint64(body.size()));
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
        // Waits a second at most, then the loop looks at the deadline again.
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

HtmlTemplateChannel::Got HtmlTemplateChannel::receive(Kind *kind, QByteArray *body, qint64 maxBytes,
                                                      Clock::time_point deadline)
{
    char header[headerSize];
    Got failure = Got::Broken;
    if (!readAll(header, headerSize, deadline, &failure))
        return failure;
    quint64 length = 0;
    for (int i = 0; i < 8; ++i)
        length |= quint64(quint8(header[1 + i])) << (8 * i);
    // Checked before the body is resized, so an announced length cannot force a huge allocation.
    if (length > quint64(maxBytes))
        return Got::Oversized;
    body->resize(qsizetype(length));
    if (!readAll(body->data(), body->size(), deadline, &failure))
        return failure;
    *kind = Kind(quint8(header[0]));
    return Got::Frame;
}
