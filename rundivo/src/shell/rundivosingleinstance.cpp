/*
 * Passes a launch's file paths to an instance that already runs, over a local socket named after
 * the user id. The launching side makes the paths absolute, sends them as one message and waits
 * for a confirmation. The listening side collects the bytes of each client in a property of its
 * socket until the message is complete, checks it, confirms it and then emits the paths. Another
 * property marks a client as settled, so that the timeout and late data leave it alone.
 */
#include "shell/rundivosingleinstance.h"

#include "shell/rundivoshelllog.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>

#include <unistd.h>

namespace {

// A hand-over ends with an empty line; the instance answers "ok" once it took the paths.
const QByteArray endOfList("\n\n");
const QByteArray confirmation("ok\n");
// A client that sends nothing complete in this time is dropped.
constexpr int clientTimeoutMs = 5000;

// No paths give "\n", and the single path "/a" gives "/a\n\n", so the two forms decode() accepts
// cannot be confused.
QByteArray encode(const QStringList &paths)
{
    QByteArray data;
    for (const QString &path : paths)
        data += path.toUtf8() + '\n';
    return data + '\n';
}

// The paths of a complete hand-over, or false when it is not a list of absolute paths.
bool decode(const QByteArray &data, QStringList *paths)
{
    if (data == "\n")
        return true;
    if (!data.endsWith(endOfList))
        return false;
    // Both closing line breaks are cut first, or the split would yield empty lines that fail the
    // check for a leading slash.
    const QList<QByteArray> lines = data.left(data.size() - endOfList.size()).split('\n');
    if (lines.size() > RundivoSingleInstance::maxPaths)
        return false;
    for (const QByteArray &line : lines) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString path = utf8(line);
        if (utf8.hasError() || !path.startsWith(QLatin1Char('/')) || path.contains(QChar(0)))
            return false;
        paths->append(path);
    }
    return true;
}

} // namespace

RundivoSingleInstance::RundivoSingleInstance(QObject *parent)
    : QObject(parent)
{
}

RundivoSingleInstance::~RundivoSingleInstance()
{
    if (m_server)
        m_server->close();
}

QString RundivoSingleInstance::socketPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/rundivo-%1").arg(::getuid());
}

// False means the caller has to open the files itself. timeoutMs bounds each wait separately, so
// the whole exchange may take longer than that.
bool RundivoSingleInstance::handOver(const QStringList &paths, int timeoutMs)
{
    QStringList absolute;
    for (const QString &path : paths) {
        // The running instance may have another working directory, so a relative path would name a
        // different file there.
        const QString full = QFileInfo(path).absoluteFilePath();
        // A name with a line break cannot travel in a line; this launch opens it itself.
        if (full.contains(QLatin1Char('\n')))
            return false;
        absolute << full;
    }
    const QByteArray data = encode(absolute);
    // The same limits the receiver applies, checked before anything is sent.
    if (absolute.size() > maxPaths || data.size() > maxBytes)
        return false;

    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(data);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray answer;
    while (answer.size() < confirmation.size() && socket.waitForReadyRead(timeoutMs))
        answer += socket.readAll();
    return answer.startsWith(confirmation);
}

bool RundivoSingleInstance::listen()
{
    if (m_server && m_server->isListening())
        return true;
    const QString path = socketPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Listening replaces whatever stands at the path, so an instance that answers there is
    // asked first; a socket nobody answers on was left by an instance that is gone.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(500)) {
        probe.abort();
        return false;
    }
    QLocalServer::removeServer(path);
    // A server left from an earlier failed attempt is replaced here; on a first call the pointer
    // is null.
    delete m_server;
    m_server = new QLocalServer(this);
    // Set before listen(), which creates the socket with these access rights.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        qCWarning(zvShellLog).noquote() << "single instance: cannot listen:" << m_server->errorString();
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &RundivoSingleInstance::newConnection);
    return true;
}

bool RundivoSingleInstance::isListening() const { return m_server && m_server->isListening(); }

void RundivoSingleInstance::newConnection()
{
    // One signal may stand for several waiting clients, so the queue is emptied.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readClient(socket); });
        // With the socket as context, the timer dies with it and cannot reach a deleted client.
        QTimer::singleShot(clientTimeoutMs, socket, [socket] {
            if (socket->property("zvDone").toBool())
                return;
            qCWarning(zvShellLog) << "single instance: dropped a silent client";
            socket->abort();
        });
    }
}

void RundivoSingleInstance::readClient(QLocalSocket *socket)
{
    if (socket->property("zvDone").toBool()) {
        socket->readAll();
        return;
    }
    // A message may arrive in pieces: "/a\n" is kept in the property, and a following "\n"
    // completes it.
    QByteArray data = socket->property("zvData").toByteArray() + socket->readAll();
    if (data.size() > maxBytes) {
        qCWarning(zvShellLog) << "single instance: dropped a client sending more than" << maxBytes << "bytes";
        socket->setProperty("zvDone", true);
        socket->abort();
        return;
    }
    if (data != "\n" && !data.endsWith(endOfList)) {
        socket->setProperty("zvData", data);
        return;
    }
    socket->setProperty("zvDone", true);
    QStringList paths;
    if (!decode(data, &paths)) {
        qCWarning(zvShellLog) << "single instance: dropped a client that sent no path list";
        socket->abort();
        return;
    }
    // The answer leaves before the signal, so slow work in a connected slot does not use up the
    // launch's timeout.
    socket->write(confirmation);
    socket->flush();
    socket->disconnectFromServer();
    emit handedOver(paths);
}
