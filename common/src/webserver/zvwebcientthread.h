#pragma once

#include "webserver/zvhttpserver.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>

class QTimer;
class ZvHttpServer;
class ZvWebConnection;
class ZvWebDispatcher;
struct epoll_event;

// The work of one serving thread, living on it: the thread's dispatcher waits on one epoll set
// that holds every plain connection of the thread (so thousands of idle or slow clients cost
// memory, not threads or poll slots) and the TLS sockets beside it; one timer ends connections
// whose head, body or reader has stalled.
class ZvWebLoop : public QObject
{
    Q_OBJECT

public:
    ZvWebLoop(ZvHttpServer *server, int index, ZvWebDispatcher *dispatcher);
    ~ZvWebLoop() override;

    ZvHttpServer *server() const { return m_server; }
    // Milliseconds on this loop's clock.
    qint64 now() const { return m_clock.elapsed(); }

    // The server's tables as this thread last saw them, brought up to date when they changed.
    const ZvHttpServer::Tables &tables();

    // From the server's thread: connections to take over.
    void post(qintptr descriptor);

    // Connections tell the loop what they wait for (first: the descriptor is new to the loop);
    // closing a descriptor takes it out.
    void watch(ZvWebConnection *connection, bool read, bool write, bool first);
    void setIdle(ZvWebConnection *connection, bool idle);
    void finished(ZvWebConnection *connection);

private:
    void takePosted();
    void adopt(int descriptor);
    void dispatch(const epoll_event *events, int count);
    void sweep();
    // Closes the oldest idle connections beyond this thread's share of the bounds, counting one
    // that is arriving.
    void enforceIdleBounds(const ZvWebConnection *arriving);
    void reap();

    ZvHttpServer *m_server;
    int m_index;
    QElapsedTimer m_clock;
    ZvWebDispatcher *m_dispatcher;
    int m_epoll; // the dispatcher's
    QTimer *m_sweep = nullptr;

    QMutex m_postLock;
    QList<int> m_posted;

    QSet<ZvWebConnection *> m_connections;
    QList<ZvWebConnection *> m_dead; // ended, deleted after the event that ended them
    bool m_dispatching = false;
    // Connections still waiting for a whole head, oldest first, and how many each client has.
    ZvWebConnection *m_idleFirst = nullptr;
    ZvWebConnection *m_idleLast = nullptr;
    int m_idleCount = 0;
    QHash<QHostAddress, int> m_idleByPeer;
    ZvHttpServer::Tables m_tables;
    int m_tablesGeneration = 0;
};

// One of the few threads that serve a server's connections; the server hands each accepted
// connection to one of them in turn.
class ZvWebCientThread : public QThread
{
    Q_OBJECT

public:
    ZvWebCientThread(ZvHttpServer *server, int index);
    // Ends the thread's loop; its open connections are closed.
    ~ZvWebCientThread() override;

    void adopt(qintptr descriptor) { m_loop->post(descriptor); }

protected:
    void run() override;

private:
    ZvWebLoop *m_loop = nullptr;
};
