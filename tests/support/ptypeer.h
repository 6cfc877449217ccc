#pragma once

// The far end of a serial line for tests: a pseudo-terminal whose master side runs in a thread of
// its own with a poll loop, so a script that blocks the GUI thread in a read or a sleep still gets
// its answer. It answers requests with scripted replies after a delay, keeps a time-stamped record
// of every byte it receives and hangs up on demand. Its slave path is what the port opens (through
// RUNDIVO_EXTRA_SERIAL_PORTS, since the system list does not show pseudo-terminals).

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

class PtyPeer
{
public:
    struct Received
    {
        qint64 ms; // since the peer started
        QByteArray bytes;
    };

    PtyPeer()
    {
        char name[256] = {};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            return;
        m_path = QString::fromLocal8Bit(name);
        termios raw{};
        tcgetattr(m_slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(m_slave, TCSANOW, &raw);
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_clock.start();
        m_thread = std::thread([this] { run(); });
    }

    ~PtyPeer()
    {
        m_quit = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_master >= 0)
            ::close(m_master);
        if (m_slave >= 0)
            ::close(m_slave);
    }

    bool isValid() const { return m_master >= 0; }
    QString path() const { return m_path; }

    // Once the received bytes contain request (counted from the last answered one), answer after
    // delayMs. Replies are used in order, each once.
    void reply(const QByteArray &request, const QByteArray &answer, int delayMs = 0)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_replies.append({ request, answer, delayMs });
    }

    // A device model in place of scripted replies: after every read it gets the bytes it has not
    // taken yet, removes what it took and returns its answer, written after the answer delay. It
    // runs on the peer's thread with the peer locked.
    using Handler = std::function<QByteArray(QByteArray &unhandled)>;
    void setHandler(const Handler &handler)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_handler = handler;
    }
    void setAnswerDelay(int ms) { m_answerDelay = ms; }

    // Sends bytes after delayMs, unasked.
    void send(const QByteArray &bytes, int delayMs = 0)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.append({ m_clock.elapsed() + delayMs, bytes });
    }

    QByteArray received() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QByteArray all;
        for (const Received &chunk : m_record)
            all += chunk.bytes;
        return all;
    }

    QList<Received> record() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_record;
    }

    // The line settings the port applied (the master reads the slave's terminal settings).
    termios lineSettings() const
    {
        termios settings{};
        tcgetattr(m_master, &settings);
        return settings;
    }

    // Closes the master side: the port sees a hang-up. A handler may call it too.
    void hangUp() { m_hangUp = true; }
    bool isHungUp() const { return m_hangUp; }

private:
    struct Reply
    {
        QByteArray request;
        QByteArray answer;
        int delayMs;
    };
    struct Pending
    {
        qint64 due;
        QByteArray bytes;
    };

    void run()
    {
        QByteArray unanswered;
        while (!m_quit) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_hangUp) {
                    if (m_master >= 0)
                        ::close(m_master);
                    if (m_slave >= 0)
                        ::close(m_slave);
                    m_master = m_slave = -1;
                    return;
                }
                const qint64 now = m_clock.elapsed();
                for (int i = 0; i < m_pending.size();) {
                    if (m_pending[i].due <= now) {
                        const QByteArray bytes = m_pending.takeAt(i).bytes;
                        (void)::write(m_master, bytes.constData(), size_t(bytes.size()));
                    } else {
                        ++i;
                    }
                }
            }
            pollfd fd{ m_master, POLLIN, 0 };
            if (::poll(&fd, 1, 2) <= 0 || !(fd.revents & POLLIN))
                continue;
            char buffer[4096];
            const ssize_t count = ::read(m_master, buffer, sizeof buffer);
            if (count <= 0)
                continue;
            std::lock_guard<std::mutex> lock(m_mutex);
            const QByteArray bytes(buffer, int(count));
            m_record.append({ m_clock.elapsed(), bytes });
            unanswered += bytes;
            if (m_handler) {
                const QByteArray answer = m_handler(unanswered);
                if (!answer.isEmpty())
                    m_pending.append({ m_clock.elapsed() + m_answerDelay, answer });
                continue;
            }
            while (!m_replies.isEmpty() && unanswered.contains(m_replies.first().request)) {
                const Reply next = m_replies.takeFirst();
                unanswered.remove(0, unanswered.indexOf(next.request) + next.request.size());
                m_pending.append({ m_clock.elapsed() + next.delayMs, next.answer });
            }
        }
    }

    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    QElapsedTimer m_clock;
    mutable std::mutex m_mutex;
    QList<Reply> m_replies;
    QList<Pending> m_pending;
    QList<Received> m_record;
    std::atomic<bool> m_hangUp{ false };
    Handler m_handler;
    std::atomic<int> m_answerDelay{ 0 };
    std::atomic<bool> m_quit{ false };
    std::thread m_thread;
};
