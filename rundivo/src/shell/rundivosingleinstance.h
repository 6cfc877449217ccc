#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// One running program per user: a window start hands its files to the running instance over
// a local socket in the user's runtime folder ("rundivo-<uid>") and ends. The instance takes
// absolute paths only, one per line, bounded in count and size; anything else is dropped.
class RundivoSingleInstance : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxPaths = 1000;
    static constexpr int maxBytes = 64 * 1024;

    explicit RundivoSingleInstance(QObject *parent = nullptr);
    ~RundivoSingleInstance() override;

    // Full path of the socket.
    static QString socketPath();
    // Hands the paths (made absolute) to a running instance; true once it confirmed them.
    static bool handOver(const QStringList &paths, int timeoutMs = 3000);

    // Becomes the instance: takes over a socket that no one answers. False when another
    // instance listens or the socket cannot be made.
    bool listen();
    bool isListening() const;

signals:
    // A launch handed these paths over (none: it asked for a window).
    void handedOver(const QStringList &paths);

private:
    void newConnection();
    void readClient(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
};
