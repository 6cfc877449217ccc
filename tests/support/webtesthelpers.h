#pragma once

// Loopback clients for the web server tests: curl as the real peer, and a raw socket for
// what curl will not send. Both keep the event loop running, since the server accepts
// connections on the test's thread.

#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

struct HttpReply
{
    int exitCode = -1;
    int status = 0;
    QByteArray head;
    QMap<QByteArray, QByteArray> headers; // lower-case names
    QByteArray body;
    qint64 elapsedMs = 0;

    QByteArray header(const char *name) const { return headers.value(QByteArray(name).toLower()); }
};

inline bool runProcess(QProcess &process, const QString &program, const QStringList &args, int timeoutMs = 20000)
{
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    process.start(program, args);
    loop.exec();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit;
}

inline void parseHead(HttpReply &reply)
{
    const QList<QByteArray> lines = reply.head.split('\n');
    if (!lines.isEmpty()) {
        const QList<QByteArray> words = lines.first().trimmed().split(' ');
        if (words.size() > 1)
            reply.status = words.at(1).toInt();
    }
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines.at(i).indexOf(':');
        if (colon > 0)
            reply.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
}

// curl -s with the given arguments and URL; head and body kept apart.
inline HttpReply curl(const QStringList &args, const QString &url, int timeoutMs = 20000)
{
    QTemporaryDir dir;
    HttpReply reply;
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    if (!runProcess(process, QStringLiteral("curl"),
                    QStringList{ QStringLiteral("-s"), QStringLiteral("--path-as-is"), QStringLiteral("-D"),
                                 dir.filePath(QStringLiteral("head")), QStringLiteral("-o"),
                                 dir.filePath(QStringLiteral("body")) } +
                        args + QStringList{ url },
                    timeoutMs))
        return reply;
    reply.elapsedMs = timer.elapsed();
    reply.exitCode = process.exitCode();
    QFile head(dir.filePath(QStringLiteral("head")));
    if (head.open(QIODevice::ReadOnly))
        reply.head = head.readAll();
    QFile body(dir.filePath(QStringLiteral("body")));
    if (body.open(QIODevice::ReadOnly))
        reply.body = body.readAll();
    parseHead(reply);
    return reply;
}

inline HttpReply curlGet(quint16 port, const QString &path, const QStringList &args = {})
{
    return curl(args, QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path));
}

// The length of the first whole response in bytes: its head and, by its length, its body (none
// after HEAD and for 1xx, 204 and 304); -1 while it is not all there. One without a length ends
// when the server closes.
inline qint64 responseLength(const QByteArray &bytes, bool head)
{
    const int end = bytes.indexOf("\r\n\r\n");
    if (end < 0)
        return -1;
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    const QList<QByteArray> words = lines.first().trimmed().split(' ');
    const int status = words.size() > 1 ? words.at(1).toInt() : 0;
    if (head || status / 100 == 1 || status == 204 || status == 304)
        return end + 4;
    for (const QByteArray &line : lines) {
        if (line.toLower().startsWith("content-length:")) {
            const qint64 length = end + 4 + line.mid(15).trimmed().toLongLong();
            return bytes.size() >= length ? length : -1;
        }
    }
    return -1;
}

// Sends bytes (in parts, with pauses between them) and returns what the server sends: one
// whole response, or, when the caller asks whether it closed, everything until it closes or the
// time runs out.
inline QByteArray rawRequest(quint16 port, const QList<QByteArray> &parts, int pauseMs = 0, int timeoutMs = 10000,
                             bool *closed = nullptr)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (!socket.waitForConnected(5000))
        return QByteArray();
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0 && pauseMs > 0) {
            QEventLoop pause;
            QTimer::singleShot(pauseMs, &pause, &QEventLoop::quit);
            pause.exec();
        }
        socket.write(parts.at(i));
        socket.flush();
    }
    QByteArray received;
    const bool head = !parts.isEmpty() && parts.first().startsWith("HEAD ");
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&]() {
        received += socket.readAll();
        if (!closed && responseLength(received, head) >= 0)
            loop.quit();
    });
    timeout.start(timeoutMs);
    if (socket.state() == QAbstractSocket::ConnectedState && (closed || responseLength(received, head) < 0))
        loop.exec();
    received += socket.readAll();
    if (closed)
        *closed = socket.state() != QAbstractSocket::ConnectedState;
    return received;
}

inline HttpReply parseRaw(const QByteArray &bytes)
{
    HttpReply reply;
    const int end = bytes.indexOf("\r\n\r\n");
    reply.head = end < 0 ? bytes : bytes.left(end + 2);
    reply.body = end < 0 ? QByteArray() : bytes.mid(end + 4);
    parseHead(reply);
    return reply;
}

inline bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The Host line of a request to the server on this loopback port.
inline QByteArray hostLine(quint16 port) { return "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n"; }

// One request over a raw loopback socket (quicker than a curl process for tables of cases):
// method, path and extra header lines; the reply as the server sent it.
inline HttpReply rawGet(quint16 port, const QByteArray &path, const QByteArray &extraHeaders = QByteArray(),
                        const QByteArray &method = "GET")
{
    return parseRaw(
        rawRequest(port, { method + ' ' + path + " HTTP/1.1\r\n" + hostLine(port) + extraHeaders + "\r\n" }));
}
