#pragma once

#include <QByteArray>

#include <chrono>

#include "export/templates/htmltemplateprotocol.h"

// Carries the frames between the application and the process that runs a page template's script
// (HtmlTemplateProtocol): one byte for the kind, eight for the length, then the body. Over a
// socket, not a pipe: writing to a process that is gone fails instead of raising SIGPIPE.
class HtmlTemplateChannel
{
public:
    using Kind = HtmlTemplateProtocol::Kind;
    enum class Got { Frame, Closed, Oversized, TimedOut, Broken };
    using Clock = std::chrono::steady_clock;

    explicit HtmlTemplateChannel(int fd)
        : m_fd(fd)
    {
    }
    int fd() const { return m_fd; }

    bool send(Kind kind, const QByteArray &body);
    // A frame announcing more than maxBytes is not read (Oversized).
    Got receive(Kind *kind, QByteArray *body, qint64 maxBytes, Clock::time_point deadline);

    // The header and body of one frame, for a frame that must be made ahead.
    static QByteArray frame(Kind kind, const QByteArray &body);
    // Writes all of data; false once the other end is gone.
    static bool writeAll(int fd, const char *data, qint64 size);

private:
    bool readAll(char *data, qint64 size, Clock::time_point deadline, Got *failure);

    int m_fd;
};
