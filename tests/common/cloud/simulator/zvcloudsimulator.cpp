/*
 * Plays the cloud service for the tests over plain HTTP on the loopback address. A listener on a
 * thread of its own reads one request per connection and passes it to handle(), which logs it,
 * applies a matching script and otherwise lets route() answer from the tokens, accounts, projects
 * and files held in memory. The test's thread prepares and inspects the same state through the
 * public methods, and m_mutex guards it on both sides. The helpers below handle(), such as
 * issue(), userOf() and api(), take no lock themselves and count on the one it holds. Call start()
 * before anything that needs the address, since the port is known only then.
 */
#include "simulator/zvcloudsimulator.h"

#include "system/zvtsan.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>

#include <functional>

// The listener and its connections, living on the simulator's thread.
class ZvCloudSimulatorServer : public QTcpServer
{
public:
    explicit ZvCloudSimulatorServer(ZvCloudSimulator *simulator)
        : m_simulator(simulator)
    {
    }

protected:
    // Sets up one connection as a small state machine. The state sits in shared pointers because
    // the lambdas use it long after this function has returned. Each arrival of data runs the
    // process function again, which parses the buffer from its start until the request is
    // complete.
    void incomingConnection(qintptr descriptor) override
    {
        // A child of the server, so that deleting the server in stop() takes open connections with
        // it on their own thread.
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        auto buffer = QSharedPointer<QByteArray>::create();
        // An upload counts as in flight from its headers to its answer or its cut.
        auto upload = QSharedPointer<QString>::create();
        // -1 means no cut. From 0 up it is the number of body bytes after which the connection is
        // dropped.
        auto cutAfter = QSharedPointer<qint64>::create(-1);
        // A discarded upload body: the bytes seen so far (-1 while it is kept) and their digest.
        auto streamed = QSharedPointer<qint64>::create(-1);
        auto hash = QSharedPointer<QCryptographicHash>::create(QCryptographicHash::Sha256);
        // Reached from the cut, from the answer and from the disconnect. Clearing the path after
        // the first call keeps one upload from being counted out twice.
        const auto ended = [this, upload] {
            if (!upload->isEmpty())
                m_simulator->uploadEnds(*upload);
            upload->clear();
        };
        // Covers the uploads that get no answer, such as a stalled request or a client that gives
        // up.
        connect(socket, &QTcpSocket::disconnected, socket, ended);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // A throttled upload is read by a pacing timer, and the socket's small read buffer makes
        // the sender wait, as a slow link would.
        auto rate = QSharedPointer<qint64>::create(0);
        // Body bytes that came with the headers, before the rate was known: paced like the rest,
        // so a small file is not answered at once.
        auto held = QSharedPointer<QByteArray>::create();
        // Held by pointer because the pacing timer must call the function again from outside. The
        // readyRead connection owns it; the function itself keeps just a weak reference, as a
        // strong one would be a cycle that keeps it and its captures alive for good.
        auto process = QSharedPointer<std::function<void()>>::create();
        connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer, rate, process] {
            // The pacing timer does the reading now. Draining the socket here would empty the read
            // buffer that is meant to slow the sender.
            if (*rate > 0)
                return;
            buffer->append(socket->readAll());
            (*process)();
        });
        *process = [this, socket, buffer, upload, cutAfter, ended, rate, held, streamed, hash,
                    weak = process.toWeakRef()] {
            // The blank line ends the headers; until it is there, nothing can be decided. A
            // leading 0x01 marks a request that has already been handled, so later bytes on the
            // connection are ignored.
            const int end = buffer->indexOf("\r\n\r\n");
            if (end < 0 || buffer->startsWith("\x01"))
                return;
            // Runs as soon as the headers are in, well before the body is complete, so that
            // uploads running side by side are seen as such. The test of cutAfter keeps an upload
            // whose path was cleared by a cut from beginning a second time.
            if (upload->isEmpty() && *cutAfter < 0) {
                // The second word of the request line: "PUT /a/b HTTP/1.1" gives "/a/b".
                const QByteArray target = buffer->left(buffer->indexOf('\n')).split(' ').value(1);
                const QString path = QUrl::fromPercentEncoding(target);
                if (path.contains(QLatin1String("/upload/")) &&
                    m_simulator->uploadBegins(path, cutAfter.data(), rate.data())) {
                    *upload = path;
                    if (*rate > 0) {
                        // One tick's worth of data, but at least 16 KiB. At 1000000 bytes a second
                        // that is 20000; at 100000 it would be 2000, so 16384 is used.
                        socket->setReadBufferSize(qMax<qint64>(16 * 1024, *rate / 50));
                        *held = buffer->mid(end + 4);
                        // Leaves just the headers and their blank line. The body bytes moved to
                        // the held buffer come back tick by tick, and counting them here too would
                        // double them.
                        buffer->truncate(end + 4);
                        auto *pace = new QTimer(socket);
                        connect(pace, &QTimer::timeout, socket, [socket, buffer, rate, held, pace, weak] {
                            const auto step = weak.toStrongRef();
                            // Stops once the function is gone with its connection or the request
                            // has been handled.
                            if (!step || buffer->startsWith("\x01")) {
                                pace->stop();
                                return;
                            }
                            // There are 50 ticks of 20 ms in a second, so a rate of 100000 passes
                            // 2000 bytes a tick. The lower bound of 1 keeps a rate under 50 from
                            // standing still.
                            const qint64 quantum = qMax<qint64>(1, *rate / 50);
                            QByteArray chunk = held->left(quantum);
                            held->remove(0, chunk.size());
                            // The held bytes came first and must be used up before the socket is
                            // read, or the body would be out of order.
                            if (chunk.size() < quantum)
                                chunk += socket->read(quantum - chunk.size());
                            buffer->append(chunk);
                            (*step)();
                        });
                        // The pass that starts the timer goes on below with an empty body. It
                        // returns there as incomplete unless the announced length is 0.
                        pace->start(20);
                    }
                }
            }
            // Decided once for an upload, since the counter leaves -1 here. A throttled upload
            // keeps the smaller read buffer set above.
            if (!upload->isEmpty() && *streamed < 0 && m_simulator->discardsBodies()) {
                *streamed = 0;
                // A bounded read buffer holds the sender back instead of queuing the body here.
                if (*rate <= 0)
                    socket->setReadBufferSize(1 << 20);
            }
            // Digests the new body bytes and drops them at once, so that the buffer shrinks back
            // to the headers and the next pass finds just bytes it has not yet hashed.
            if (*streamed >= 0 && buffer->size() > end + 4) {
                hash->addData(QByteArrayView(*buffer).sliced(end + 4));
                *streamed += buffer->size() - end - 4;
                buffer->truncate(end + 4);
            }
            // The 4 is the blank line. A kept buffer of 1200 bytes with the headers ending at 196
            // holds 1000 bytes of body.
            const qint64 received = *streamed >= 0 ? *streamed : buffer->size() - end - 4;
            // A limit of 0 drops the connection as soon as the headers are in. The client gets no
            // answer, just a closed connection, and handle() is not called, so the request does
            // not appear in the log.
            if (*cutAfter >= 0 && received >= *cutAfter) {
                ended();
                socket->abort();
                return;
            }
            ZvCloudSimulator::Incoming request;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            const QByteArray target = first.value(1);
            // The path is decoded here but the query stays encoded. In "state=a%26b" an early
            // decoding would turn the escaped character into a separator and split the value.
            const int mark = target.indexOf('?');
            request.path = QUrl::fromPercentEncoding(mark < 0 ? target : target.left(mark));
            request.query = mark < 0 ? QString() : QString::fromLatin1(target.mid(mark + 1));
            qint64 length = 0;
            for (int i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines.at(i).trimmed();
                const int colon = line.indexOf(':');
                if (colon <= 0)
                    continue;
                const QByteArray name = line.left(colon).trimmed();
                const QByteArray value = line.mid(colon + 1).trimmed();
                request.headers.append({ name, value });
                // Without this header the length stays 0, and the request counts as complete with
                // an empty body once its headers are in.
                if (name.compare("content-length", Qt::CaseInsensitive) == 0)
                    length = value.toLongLong();
            }
            if (received < length)
                return; // the body is still on its way
            // A size of 0 or more tells handle() and storeUpload() that the body was digested and
            // dropped; the request's body is then empty.
            if (*streamed >= 0) {
                request.streamedSize = *streamed;
                request.streamedDigest = hash->result().toHex();
            } else {
                request.body = buffer->mid(end + 4, length);
            }
            // Set before the answer is prepared, because data or a pacing tick may still come in
            // while a delayed answer waits.
            buffer->prepend("\x01");
            const ZvCloudSimulator::Outgoing answer = m_simulator->handle(request);
            // The connection stays open without an answer. A stalled upload goes on counting as in
            // flight until the client disconnects.
            if (answer.stall)
                return;
            ZvCloudSimulator *simulator = m_simulator;
            // The socket is the timer's context, so the answer is dropped if the connection is
            // gone before the delay is over. The upload is counted out before the first byte is
            // written: a client that has its answer finds the counter already lowered.
            QTimer::singleShot(answer.delayMs, socket, [socket, answer, ended, simulator] {
                ended();
                QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + " Simulated\r\n";
                out += "Content-Type: " + answer.contentType + "\r\n";
                for (const auto &[name, value] : answer.headers)
                    out += name + ": " + value + "\r\n";
                // The answer's end is marked by chunks, by a length or, with noLength, just by the
                // closing of the connection. The length includes the fill bytes that are produced
                // later.
                const bool chunked = answer.chunked;
                if (chunked)
                    out += "Transfer-Encoding: chunked\r\n";
                else if (!answer.noLength)
                    out += "Content-Length: " + QByteArray::number(answer.body.size() + answer.fillBytes) + "\r\n";
                out += "Connection: close\r\n\r\n";
                // The size goes in front in hexadecimal, so a piece of 262144 bytes starts with
                // "40000". An empty piece would read as the end of the body, which is why an empty
                // body is not passed through here.
                const auto chunk = [chunked](const QByteArray &bytes) {
                    return chunked ? QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n" : bytes;
                };
                if (answer.fillBytes > 0) {
                    // Made as the client takes it, so that a huge answer costs the simulator nothing.
                    socket->write(out + (answer.body.isEmpty() ? QByteArray() : chunk(answer.body)));
                    auto left = QSharedPointer<qint64>::create(answer.fillBytes);
                    // Tops the socket's queue up and returns; bytesWritten calls it again when
                    // some of it has gone out. A fill of 600000 bytes goes out as 262144, 262144
                    // and 75712. The static piece can be wrapped without a copy because it
                    // outlives the writes.
                    const auto feed = [socket, left, chunk, chunked, simulator] {
                        static const QByteArray piece(256 * 1024, ' ');
                        while (*left > 0 && socket->bytesToWrite() < piece.size()) {
                            const qint64 n = qMin<qint64>(*left, piece.size());
                            socket->write(chunk(QByteArray::fromRawData(piece.constData(), n)));
                            simulator->addFilled(n);
                            *left -= n;
                        }
                        // bytesWritten still fires for what is queued after the last piece. Moving
                        // on to -1 makes sure that the end mark and the disconnect happen once.
                        if (*left == 0) {
                            *left = -1;
                            if (chunked)
                                socket->write("0\r\n\r\n");
                            socket->disconnectFromHost();
                        }
                    };
                    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, feed);
                    feed();
                    return;
                }
                if (answer.trickleMs <= 0) {
                    socket->write(out + answer.body);
                    // Closes after the queued bytes have been sent, so the answer is not cut
                    // short.
                    socket->disconnectFromHost();
                    return;
                }
                // The headers go out at once, then 16 bytes of the body on each tick. A body of 40
                // bytes takes three ticks, 16, 16 and 8, and the last one closes. An empty body
                // closes on the first tick.
                socket->write(out);
                auto *timer = new QTimer(socket);
                auto rest = QSharedPointer<QByteArray>::create(answer.body);
                QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, rest] {
                    socket->write(rest->left(16));
                    rest->remove(0, 16);
                    if (rest->isEmpty()) {
                        timer->stop();
                        socket->disconnectFromHost();
                    }
                });
                timer->start(answer.trickleMs);
            });
        };
    }

private:
    // Not owned. The simulator's destructor calls stop(), which deletes this server first, so the
    // pointer stays good for the server's life.
    ZvCloudSimulator *m_simulator;
};

namespace {

QByteArray json(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

ZvCloudSimulator::Outgoing error(int status, const QString &code)
{
    ZvCloudSimulator::Outgoing out;
    out.status = status;
    out.body = json({ { QStringLiteral("error"), code } });
    return out;
}

// Leaves the status at its default. A value that is neither an array nor an object comes out as an
// empty object.
ZvCloudSimulator::Outgoing ok(const QJsonValue &value)
{
    ZvCloudSimulator::Outgoing out;
    out.body = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                               : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    return out;
}

// Decodes a form body. The plus signs must become spaces before the percent decoding, or an
// escaped plus would be lost: "an%2Bd+%26+more" gives "an+d & more". A name without an equals sign
// gets an empty value, and of a repeated name the last value stays.
QMap<QString, QString> formFields(const QByteArray &body)
{
    QMap<QString, QString> fields;
    for (const QByteArray &pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        const int eq = pair.indexOf('=');
        QByteArray name = eq < 0 ? pair : pair.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        name.replace('+', ' ');
        value.replace('+', ' ');
        fields.insert(QUrl::fromPercentEncoding(name), QUrl::fromPercentEncoding(value));
    }
    return fields;
}

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// Accepts the numeric loopback addresses alone, so a redirect to "localhost" is refused, as is one
// over https. Any port will do.
bool isLoopbackRedirect(const QString &uri)
{
    const QUrl url(uri, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("http") &&
           (url.host() == QLatin1String("127.0.0.1") || url.host() == QLatin1String("::1"));
}

} // namespace

// Compares names without regard to case and returns the first match. An absent header and an empty
// one look the same to the caller.
QByteArray ZvCloudSimulator::Incoming::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return QByteArray();
}

// Gives a fresh simulator one user and two accounts. The user's password holds a plus, an
// ampersand and spaces, which a client must escape in a form body to be let in. The client id
// equals the one CloudFixture puts into the settings, and both must change together.
ZvCloudSimulator::ZvCloudSimulator()
{
    m_clientId = QStringLiteral("zvsimclient0123456789abcdefghijklmnopqrst");
    m_users.append({ QStringLiteral("ada"), QStringLiteral("an+d & more"), QStringLiteral("acc-1") });
    addAccount({ { QStringLiteral("_id"), QStringLiteral("acc-1") },
                 { QStringLiteral("accountName"), QStringLiteral("ada") },
                 { QStringLiteral("accountLabel"), QStringLiteral("Ada's studio") },
                 { QStringLiteral("folder"), QStringLiteral("ada") },
                 { QStringLiteral("created"), QStringLiteral("2026-01-02T03:04:05.678Z") },
                 { QStringLiteral("limits"), QJsonObject{ { QStringLiteral("storage"), 1000000000 },
                                                          { QStringLiteral("projectLimit"), 50 },
                                                          { QStringLiteral("activePlans"), 1 },
                                                          { QStringLiteral("totalPlans"), 2 } } } });
    addAccount({ { QStringLiteral("_id"), QStringLiteral("acc-2") },
                 { QStringLiteral("accountName"), QStringLiteral("team") },
                 { QStringLiteral("accountLabel"), QStringLiteral("Team") } });
}

ZvCloudSimulator::~ZvCloudSimulator() { stop(); }

// Starts the listener on its own thread and returns once it listens or has failed. Calling it
// while running changes nothing. After a stop() the tokens, projects and scripts are still there,
// and the former port is tried first so that addresses handed out earlier go on working.
bool ZvCloudSimulator::start()
{
    if (m_thread)
        return true;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("cloud simulator"));
    // Gives queued calls a receiver that lives on the new thread. The server has to be created
    // there, since its sockets and timers belong to the thread that makes them.
    m_context = new QObject;
    m_context->moveToThread(m_thread);
    m_thread->start();
    QSemaphore ready;
    bool listening = false;
    // The semaphore orders the hand-over; the sanitizer is told, as it cannot see Qt's.
    zvTsanQueuedCall(m_context, [this, &ready, &listening] {
        m_server = new ZvCloudSimulatorServer(this);
        listening = m_server->listen(QHostAddress::LocalHost, m_port);
        if (!listening) // the old port was taken meanwhile
            listening = m_server->listen(QHostAddress::LocalHost, 0);
        // Kept beyond stop(), both for url() and as the port to ask for at the next start.
        m_port = m_server->serverPort();
        zvTsanRelease(&ready);
        ready.release();
    });
    // The queued call writes to locals of this function, so it must not return before the call is
    // done.
    ready.acquire();
    zvTsanAcquire(&ready);
    return listening;
}

// Deletes the server on the thread it lives on, together with its connections, and then ends the
// thread. Without a running thread it does nothing, so the destructor can call it after an
// explicit stop.
void ZvCloudSimulator::stop()
{
    if (!m_thread)
        return;
    QSemaphore done;
    zvTsanQueuedCall(m_context, [this, &done] {
        delete m_server;
        m_server = nullptr;
        delete m_context;
        m_context = nullptr;
        zvTsanRelease(&done);
        done.release();
    });
    done.acquire();
    zvTsanAcquire(&done);
    // The thread must have ended before it is deleted; Qt aborts the program when a running one is
    // destroyed.
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

QUrl ZvCloudSimulator::url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }

quint16 ZvCloudSimulator::port() const { return m_port; }

// The secret joins the issued ones, so that a leak check based on issuedSecrets() looks for it
// too. An empty one is left out, as it would be found in any text.
void ZvCloudSimulator::setClient(const QString &id, const QString &secret)
{
    QMutexLocker lock(&m_mutex);
    m_clientId = id;
    m_clientSecret = secret;
    if (!secret.isEmpty())
        m_issued << secret;
}

void ZvCloudSimulator::addUser(const User &user)
{
    QMutexLocker lock(&m_mutex);
    m_users.append(user);
}

void ZvCloudSimulator::addAccount(const QJsonObject &account)
{
    QMutexLocker lock(&m_mutex);
    m_accounts.append(account);
}

// Replaces the whole default answer of the limits request for this account; nothing is merged into
// it.
void ZvCloudSimulator::setAccountLimits(const QString &accountId, const QJsonObject &limits)
{
    QMutexLocker lock(&m_mutex);
    m_limits.insert(accountId, limits);
}

// A project without a public address gets one from the current port, so the simulator should be
// running by then. The address is stored and does not follow a later change of port.
void ZvCloudSimulator::addProject(const QString &accountId, const QJsonObject &project)
{
    QMutexLocker lock(&m_mutex);
    QJsonObject hosted = project;
    if (!hosted.contains(QStringLiteral("publicUrl")))
        hosted.insert(QStringLiteral("publicUrl"), publicUrl(project.value(QStringLiteral("_id")).toString()));
    m_projects[accountId].append(hosted);
}

// The path is looked up with its leading slash: "/a.jpg" is served at "/hosting/a.jpg".
void ZvCloudSimulator::setHostedFile(const QString &path, const QByteArray &bytes)
{
    QMutexLocker lock(&m_mutex);
    m_hosted.insert(path, bytes);
}

// While this is not empty, an otherwise valid authorize request is sent back with the error
// instead of a code. An empty text returns to normal.
void ZvCloudSimulator::setAuthorizeError(const QString &error)
{
    QMutexLocker lock(&m_mutex);
    m_authorizeError = error;
}

// Applies to access tokens issued from now on; those already out keep their time. With 0 the
// simulator puts no time limit on them, see issue().
void ZvCloudSimulator::setAccessTokenLifetime(int seconds)
{
    QMutexLocker lock(&m_mutex);
    m_accessLifetimeS = seconds;
}

// Removes the access tokens of both kinds outright, so their next use is answered with 401. The
// refresh tokens stay, which lets a client renew its session.
void ZvCloudSimulator::expireAccessTokens()
{
    QMutexLocker lock(&m_mutex);
    for (auto it = m_tokens.begin(); it != m_tokens.end();) {
        if (it->kind == QLatin1String("sa") || it->kind == QLatin1String("ca"))
            it = m_tokens.erase(it);
        else
            ++it;
    }
}

// The newest script goes to the front and wins over older ones for the same path. A path ending in
// an asterisk matches by its beginning.
void ZvCloudSimulator::script(const QString &path, const Script &script)
{
    QMutexLocker lock(&m_mutex);
    m_scripts.prepend({ path, script });
}

void ZvCloudSimulator::clearScripts()
{
    QMutexLocker lock(&m_mutex);
    m_scripts.clear();
}

QList<ZvCloudSimulator::Request> ZvCloudSimulator::requestLog() const
{
    QMutexLocker lock(&m_mutex);
    // A list of its own: once a shared copy is dropped, the server thread's next append may move
    // the entries out of the buffer the test read, after an unordered check of its sharing count.
    return QList<Request>(m_log.cbegin(), m_log.cend());
}

QStringList ZvCloudSimulator::requestPaths() const
{
    QMutexLocker lock(&m_mutex);
    QStringList paths;
    for (const Request &request : m_log)
        paths << request.path;
    return paths;
}

QStringList ZvCloudSimulator::issuedSecrets() const
{
    QMutexLocker lock(&m_mutex);
    return m_issued;
}

QList<QList<std::pair<QString, QString>>> ZvCloudSimulator::authorizeRequests() const
{
    QMutexLocker lock(&m_mutex);
    return m_authorize;
}

QMap<QString, QString> ZvCloudSimulator::lastFields(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    return m_lastFields.value(path);
}

QList<std::pair<QByteArray, QByteArray>> ZvCloudSimulator::lastHeaders(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    return m_lastHeaders.value(path);
}

QByteArray ZvCloudSimulator::lastBody(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    return m_lastBody.value(path);
}

QStringList ZvCloudSimulator::violations() const
{
    QMutexLocker lock(&m_mutex);
    return m_violations;
}

int ZvCloudSimulator::countOf(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    int count = 0;
    for (const Request &request : m_log)
        count += request.path == path ? 1 : 0;
    return count;
}

// Lists what is on record for the kind. The time limit is not looked at here but when a token is
// used.
QStringList ZvCloudSimulator::validTokens(const QString &kind) const
{
    QMutexLocker lock(&m_mutex);
    QStringList tokens;
    for (auto it = m_tokens.constBegin(); it != m_tokens.constEnd(); ++it)
        if (it->kind == kind)
            tokens << it.key();
    return tokens;
}

// Forgets the requests, violations and upload events, while the last fields, headers and bodies
// stay. The peak restarts from the uploads still running, not from 0, as those count towards the
// next peak as well.
void ZvCloudSimulator::clearLog()
{
    QMutexLocker lock(&m_mutex);
    m_log.clear();
    m_violations.clear();
    m_uploadEvents.clear();
    m_peakInFlight = m_inFlight;
}

// Makes a random token and records its owner. The kind is both part of the text and kept in the
// record: "sa" and "sr" are the access and refresh tokens of the sign-in, "ca" and "cr" those of
// the cloud API. The list of issued secrets keeps the token even after it is removed or used up.
// The caller holds m_mutex.
QString ZvCloudSimulator::issue(const QString &kind, const QString &user, qint64 lifetimeMs)
{
    QString token = QLatin1String(TokenPrefix) + kind + QLatin1Char('-');
    for (int i = 0; i < 4; ++i)
        token += QString::number(QRandomGenerator::global()->generate(), 36);
    Token info;
    info.kind = kind;
    info.user = user;
    // 0 stands for no time limit.
    info.expiresMs = lifetimeMs > 0 ? nowMs() + lifetimeMs : 0;
    m_tokens.insert(token, info);
    m_issued << token;
    return token;
}

// Finds the user behind a bearer token. The result is empty for a missing header, an unknown
// token, one of another kind and one whose time is over, so callers need a single check. Asking
// for the kind keeps a refresh token from passing as an access token.
QString ZvCloudSimulator::userOf(const Incoming &request, const QString &kind)
{
    const QByteArray authorization = request.header("Authorization");
    if (!authorization.startsWith("Bearer "))
        return QString();
    const QString token = QString::fromUtf8(authorization.mid(7));
    const auto found = m_tokens.constFind(token);
    if (found == m_tokens.constEnd() || found->kind != kind)
        return QString();
    if (found->expiresMs && found->expiresMs <= nowMs())
        return QString();
    return found->user;
}

// Answers one complete request with the lock held throughout, so a test sees its effects as a
// whole or not at all. The logging comes first, which is why scripted and stalled requests appear
// in the log too.
ZvCloudSimulator::Outgoing ZvCloudSimulator::handle(const Incoming &request)
{
    QMutexLocker lock(&m_mutex);
    Request logged;
    logged.method = request.method;
    logged.path = request.path;
    logged.query = request.query;
    for (const auto &header : request.headers)
        logged.headerNames << header.first;
    logged.bodyLength = request.streamedSize >= 0 ? request.streamedSize : request.body.size();
    m_log << logged;
    m_lastHeaders.insert(request.path, request.headers);
    m_lastBody.insert(request.path, request.body);
    if (request.header("Content-Type").startsWith("application/x-www-form-urlencoded")) {
        m_lastFields.insert(request.path, formFields(request.body));
    } else if (request.header("Content-Type").startsWith("application/json")) {
        // Flattens the top level of a JSON body to texts, so that tests read it like a form: 1
        // becomes "1", and a nested object becomes an empty text.
        QMap<QString, QString> fields;
        const QJsonObject object = QJsonDocument::fromJson(request.body).object();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            fields.insert(it.key(), it.value().toVariant().toString());
        m_lastFields.insert(request.path, fields);
    }

    int delay = 0;
    int trickle = 0;
    for (int i = 0; i < m_scripts.size(); ++i) {
        auto &[path, script] = m_scripts[i];
        const bool matches =
            path.endsWith(QLatin1Char('*')) ? request.path.startsWith(path.chopped(1)) : request.path == path;
        if (!matches)
            continue;
        // A copy, because the script may be removed from the list on the next lines, and the
        // reference would then point to nothing.
        const Script chosen = script;
        // A script with times 2 is used for two requests and removed on the second. With 0 it
        // stays until clearScripts().
        if (script.times > 0 && --script.times == 0)
            m_scripts.removeAt(i);
        if (chosen.stall) {
            Outgoing out;
            out.stall = true;
            return out;
        }
        // A status replaces the real answer altogether: route() is not called, so no token is
        // issued or used up and nothing is stored.
        if (chosen.status != 0) {
            Outgoing out;
            out.status = chosen.status;
            out.body = chosen.body;
            out.contentType = chosen.contentType;
            out.headers = chosen.headers;
            out.delayMs = chosen.delayMs;
            out.trickleMs = chosen.trickleMs;
            out.fillBytes = chosen.fillBytes;
            out.noLength = chosen.noLength;
            out.chunked = chosen.chunked;
            return out;
        }
        // With status 0 the script just slows the real answer down.
        delay = chosen.delayMs;
        trickle = chosen.trickleMs;
        break;
    }
    Outgoing out = route(request);
    out.delayMs = delay;
    out.trickleMs = trickle;
    return out;
}

// Picks the answer by path. The order matters: the token exchange and the login come before the
// general "/api/" branch, which demands the very access token they hand out.
ZvCloudSimulator::Outgoing ZvCloudSimulator::route(const Incoming &request)
{
    const QString &path = request.path;
    if (path.startsWith(QLatin1String("/oauth/")))
        return oauth(request);
    if (path == QLatin1String("/auth/kalveroapp") || path == QLatin1String("/cloud-account/")) {
        // Read as a form whatever content type was sent, unlike the general logging in handle().
        m_lastFields.insert(path, formFields(request.body));
        Outgoing out;
        out.contentType = "text/html";
        out.body = "<html><body>recorded</body></html>";
        return out;
    }
    if (path.startsWith(QLatin1String("/public/"))) {
        // Published projects: "/public/<id>/<path>", "preview.jpg" among them.
        const QString rest = path.mid(8);
        // "prj-1/css/a.css" splits at 5 into the project "prj-1" and the file "css/a.css". Without
        // a slash, or with nothing in front of it, there is no file to serve.
        const int slash = rest.indexOf(QLatin1Char('/'));
        const auto files = m_files.constFind(rest.left(slash));
        if (slash <= 0 || files == m_files.constEnd() || !files->contains(rest.mid(slash + 1)))
            return error(404, QStringLiteral("Not found"));
        static const QHash<QString, QByteArray> types{ { "html", "text/html" },      { "js", "text/javascript" },
                                                       { "css", "text/css" },        { "jpg", "image/jpeg" },
                                                       { "png", "image/png" },       { "json", "application/json" },
                                                       { "xml", "application/xml" }, { "svg", "image/svg+xml" } };
        Outgoing out;
        out.contentType = types.value(QFileInfo(rest).suffix().toLower(), "application/octet-stream");
        out.body = files->value(rest.mid(slash + 1)).bytes;
        return out;
    }
    if (path.startsWith(QLatin1String("/hosting/"))) {
        const auto found = m_hosted.constFind(path.mid(8));
        if (found == m_hosted.constEnd())
            return error(404, QStringLiteral("Not found"));
        Outgoing out;
        out.contentType = "image/jpeg";
        out.body = *found;
        return out;
    }
    // Trades the sign-in's access token for a pair of tokens of the cloud API. The one presented
    // stays usable.
    if (path == QLatin1String("/api/auth/zevrin")) {
        const QString user = userOf(request, QStringLiteral("sa"));
        if (user.isEmpty())
            return error(401, QStringLiteral("Unauthorized"));
        return ok(
            QJsonObject{ { QStringLiteral("token"), issue(QStringLiteral("ca"), user, m_accessLifetimeS * 1000LL) },
                         { QStringLiteral("refreshToken"), issue(QStringLiteral("cr"), user) } });
    }
    if (path == QLatin1String("/api/auth/refreshtoken")) {
        const QString user = userOf(request, QStringLiteral("cr"));
        if (user.isEmpty())
            return error(400, QStringLiteral("invalid_grant"));
        // The refresh token comes in the Authorization header and works once; the 7 skips "Bearer
        // ". It goes before the new pair is issued.
        m_tokens.remove(QString::fromUtf8(request.header("Authorization").mid(7)));
        return ok(
            QJsonObject{ { QStringLiteral("token"), issue(QStringLiteral("ca"), user, m_accessLifetimeS * 1000LL) },
                         { QStringLiteral("refreshToken"), issue(QStringLiteral("cr"), user) } });
    }
    if (path == QLatin1String("/api/login")) {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        for (const User &user : std::as_const(m_users)) {
            if (user.name == body.value(QStringLiteral("username")).toString() &&
                user.password == body.value(QStringLiteral("password")).toString())
                return ok(QJsonObject{
                    { QStringLiteral("token"), issue(QStringLiteral("ca"), user.name, m_accessLifetimeS * 1000LL) } });
        }
        return error(401, QStringLiteral("Wrong user name or password"));
    }
    // Whatever else lies under "/api/" needs a cloud access token, so api() can rely on a user
    // name that is not empty.
    if (path.startsWith(QLatin1String("/api/"))) {
        const QString user = userOf(request, QStringLiteral("ca"));
        if (user.isEmpty())
            return error(401, QStringLiteral("Unauthorized"));
        return api(request, user);
    }
    return error(404, QStringLiteral("Not found"));
}

// Issues a fresh pair for the user. The client is told the lifetime in seconds while issue() takes
// milliseconds: 3600 becomes 3600000, with the multiplication done in 64 bits.
ZvCloudSimulator::Outgoing ZvCloudSimulator::tokenReply(const QString &user)
{
    return ok(
        QJsonObject{ { QStringLiteral("token_type"), QStringLiteral("Bearer") },
                     { QStringLiteral("access_token"), issue(QStringLiteral("sa"), user, m_accessLifetimeS * 1000LL) },
                     { QStringLiteral("refresh_token"), issue(QStringLiteral("sr"), user) },
                     { QStringLiteral("expires_in"), m_accessLifetimeS } });
}

// Serves the sign-in. Authorize hands out a code bound to the challenge and the redirect address,
// the token request trades it for tokens, and later refreshes go through the same token path. The
// caller holds m_mutex.
ZvCloudSimulator::Outgoing ZvCloudSimulator::oauth(const Incoming &request)
{
    const QString &path = request.path;
    if (path == QLatin1String("/oauth/authorize")) {
        QList<std::pair<QString, QString>> items;
        QMap<QString, QString> query;
        for (const auto &[name, value] : QUrlQuery(request.query).queryItems(QUrl::FullyDecoded)) {
            items.append({ name, value });
            query.insert(name, value);
        }
        // Recorded before the checks, so refused requests can be inspected as well. The list keeps
        // the order and any repeated names, which the map would lose.
        m_authorize << items;
        const QString redirect = query.value(QStringLiteral("redirect_uri"));
        // A SHA-256 digest has 32 bytes, which make 43 characters in base64url without padding;
        // another length cannot be an S256 challenge.
        if (query.value(QStringLiteral("client_id")) != m_clientId || !isLoopbackRedirect(redirect) ||
            query.value(QStringLiteral("response_type")) != QLatin1String("code") ||
            query.value(QStringLiteral("code_challenge_method")) != QLatin1String("S256") ||
            query.value(QStringLiteral("code_challenge")).size() != 43)
            return error(400, QStringLiteral("invalid_request"));
        QUrl target(redirect);
        QUrlQuery back;
        if (!m_authorizeError.isEmpty()) {
            back.addQueryItem(QStringLiteral("error"), QString::fromLatin1(QUrl::toPercentEncoding(m_authorizeError)));
        } else {
            // There is no login page: the first user is taken as signed in. The code lasts 60
            // seconds.
            const QString code = issue(QStringLiteral("code"), m_users.value(0).name, 60 * 1000);
            m_tokens[code].challenge = query.value(QStringLiteral("code_challenge"));
            m_tokens[code].redirectUri = redirect;
            back.addQueryItem(QStringLiteral("code"), code);
        }
        // addQueryItem() expects encoded text. An ampersand in the state would otherwise end the
        // value early, and the client would not get back what it sent.
        back.addQueryItem(QStringLiteral("state"),
                          QString::fromLatin1(QUrl::toPercentEncoding(query.value(QStringLiteral("state")))));
        target.setQuery(back.query(QUrl::FullyEncoded), QUrl::StrictMode);
        Outgoing out;
        out.status = 302;
        out.contentType = "text/html";
        out.headers.append({ "Location", target.toEncoded() });
        return out;
    }
    if (path == QLatin1String("/oauth/token")) {
        const QMap<QString, QString> form = formFields(request.body);
        const QString grant = form.value(QStringLiteral("grant_type"));
        if (grant == QLatin1String("authorization_code")) {
            const QString code = form.value(QStringLiteral("code"));
            const auto found = m_tokens.constFind(code);
            if (found == m_tokens.constEnd() || found->kind != QLatin1String("code"))
                return error(400, QStringLiteral("invalid_grant"));
            // Copied because the removal below invalidates the iterator. The removal comes before
            // the checks, so a failed exchange uses the code up as well.
            const Token info = *found;
            m_tokens.remove(code); // a code works once
            if (info.expiresMs <= nowMs())
                return error(400, QStringLiteral("invalid_grant"));
            // Repeats what the client did to make its challenge: the SHA-256 of the verifier, in
            // base64url without padding.
            const QByteArray challenge =
                QCryptographicHash::hash(form.value(QStringLiteral("code_verifier")).toLatin1(),
                                         QCryptographicHash::Sha256)
                    .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
            if (QString::fromLatin1(challenge) != info.challenge) {
                // Noted apart from the 400, so that a test can tell a wrong verifier from the
                // other causes of the same answer.
                m_violations << QStringLiteral("code exchange with a wrong verifier");
                return error(400, QStringLiteral("invalid_grant"));
            }
            // The redirect address must be the one used for authorize. A client without a secret
            // may leave the field out, since a missing field compares equal to an empty secret.
            if (form.value(QStringLiteral("redirect_uri")) != info.redirectUri ||
                form.value(QStringLiteral("client_id")) != m_clientId ||
                form.value(QStringLiteral("client_secret")) != m_clientSecret)
                return error(400, QStringLiteral("invalid_grant"));
            return tokenReply(info.user);
        }
        if (grant == QLatin1String("password")) {
            // The expected header encodes the id and the secret joined by a colon, or the id
            // alone, without a colon, when no secret is set.
            QByteArray basic = m_clientId.toLatin1();
            if (!m_clientSecret.isEmpty())
                basic += ':' + m_clientSecret.toLatin1();
            if (request.header("Authorization") != "Basic " + basic.toBase64())
                return error(401, QStringLiteral("invalid_client"));
            for (const User &user : std::as_const(m_users))
                if (user.name == form.value(QStringLiteral("username")) &&
                    user.password == form.value(QStringLiteral("password")))
                    return tokenReply(user.name);
            return error(401, QStringLiteral("invalid_grant"));
        }
        if (grant == QLatin1String("refresh_token")) {
            const QString refresh = form.value(QStringLiteral("refresh_token"));
            const auto found = m_tokens.constFind(refresh);
            if (found == m_tokens.constEnd() || found->kind != QLatin1String("sr"))
                return error(400, QStringLiteral("invalid_grant"));
            // Taken before the removal, which invalidates the iterator.
            const QString user = found->user;
            m_tokens.remove(refresh); // refresh tokens rotate
            return tokenReply(user);
        }
        return error(400, QStringLiteral("unsupported_grant_type"));
    }
    if (path == QLatin1String("/oauth/revoke")) {
        // The token belongs in the JSON body; anything in the address is noted for the test. The
        // answer is the same for a token that is not known, and other tokens of the user stay.
        if (!request.query.isEmpty())
            m_violations << QStringLiteral("revoke with a query: ") + request.query;
        const QString token = QJsonDocument::fromJson(request.body).object().value(QStringLiteral("token")).toString();
        m_tokens.remove(token);
        return ok(QJsonObject());
    }
    return error(404, QStringLiteral("Not found"));
}

// Answers the calls of a signed-in user; the caller has checked the token and holds m_mutex.
// Accounts and projects are shared by all users here: the user name matters just for the profile
// and the logout.
ZvCloudSimulator::Outgoing ZvCloudSimulator::api(const Incoming &request, const QString &user)
{
    const QString &path = request.path;
    // The leading slash yields an empty first part, so "/api/account/acc-1/projects" has five: the
    // id is at 3 and the action at 4.
    const QStringList parts = path.split(QLatin1Char('/')); // "", "api", ...
    if (path == QLatin1String("/api/user/me")) {
        for (const User &known : std::as_const(m_users))
            if (known.name == user)
                return ok(QJsonObject{ { QStringLiteral("username"), known.name },
                                       { QStringLiteral("defaultAccount"), known.defaultAccount },
                                       { QStringLiteral("config"), QJsonObject{ { QStringLiteral("plan"), 1 } } } });
        return error(404, QStringLiteral("Not found"));
    }
    if (path == QLatin1String("/api/user/setpassword"))
        return ok(QJsonObject{ { QStringLiteral("ok"), true } });
    if (path == QLatin1String("/api/logout")) {
        // Ends the user's cloud API tokens. Those of the sign-in stay, and a new pair can still be
        // had for them.
        for (auto it = m_tokens.begin(); it != m_tokens.end();) {
            if (it->user == user && (it->kind == QLatin1String("ca") || it->kind == QLatin1String("cr")))
                it = m_tokens.erase(it);
            else
                ++it;
        }
        return ok(QJsonObject());
    }
    if (path == QLatin1String("/api/account/list"))
        return ok(m_accounts);
    if (parts.size() == 5 && parts.at(2) == QLatin1String("account")) {
        const QString id = parts.at(3);
        const QString action = parts.at(4);
        if (action == QLatin1String("projects"))
            return ok(m_projects.value(id));
        if (action == QLatin1String("limits"))
            return ok(m_limits.value(
                id, QJsonObject{ { QStringLiteral("storage"), QJsonObject{ { QStringLiteral("usage"), 1000 },
                                                                           { QStringLiteral("limit"), 1000000000 } } },
                                 // Room for more projects, so that a publish by hand goes through.
                                 { QStringLiteral("projects"),
                                   QJsonObject{ { QStringLiteral("usage"), int(m_projects.value(id).size()) },
                                                { QStringLiteral("limit"), 50 } } } }));
        if (action == QLatin1String("updatesub"))
            return ok(QJsonObject{ { QStringLiteral("ok"), true } });
        if (action == QLatin1String("addproject")) {
            // Starts from the client's fields and then sets the id, the account and the address,
            // so values sent for these three are overwritten. Ids count up: "prj-1" is followed by
            // "prj-2".
            QJsonObject project = QJsonDocument::fromJson(request.body).object();
            project.insert(QStringLiteral("_id"), QStringLiteral("prj-%1").arg(m_nextId++));
            project.insert(QStringLiteral("account"), id);
            project.insert(QStringLiteral("publicUrl"), publicUrl(project.value(QStringLiteral("_id")).toString()));
            m_projects[id].append(project);
            return ok(project);
        }
    }
    // Must allow more than five parts, as the file's own path may contain slashes:
    // "/api/project/prj-1/upload/css/a.css" stores "css/a.css".
    if (parts.size() > 5 && parts.at(2) == QLatin1String("project") && parts.at(4) == QLatin1String("upload"))
        return storeUpload(parts.at(3), parts.mid(5).join(QLatin1Char('/')), request);
    if (parts.size() == 5 && parts.at(2) == QLatin1String("project")) {
        const QString id = parts.at(3);
        // The path names no account, so the project is looked for in all of them.
        for (auto it = m_projects.begin(); it != m_projects.end(); ++it) {
            for (int i = 0; i < it->size(); ++i) {
                // A copy of the entry. Changes to it take effect only through replace().
                QJsonObject project = it->at(i).toObject();
                if (project.value(QStringLiteral("_id")).toString() != id)
                    continue;
                const QString action = parts.at(4);
                if (action == QLatin1String("delete")) {
                    // Changes the array under the loop, which is fine because the function returns
                    // right after. The project's files go with it.
                    it->removeAt(i);
                    m_files.remove(id);
                    return ok(QJsonObject());
                }
                if (action == QLatin1String("update")) {
                    // Fields in the request replace those of the same name; the others stay as
                    // they were.
                    const QJsonObject change = QJsonDocument::fromJson(request.body).object();
                    for (auto field = change.constBegin(); field != change.constEnd(); ++field)
                        project.insert(field.key(), field.value());
                    it->replace(i, project);
                }
                if (action == QLatin1String("update_stats")) {
                    // The count and the size are worked out here, on request. An upload by itself
                    // does not change them.
                    qint64 bytes = 0;
                    for (const StoredFile &file : std::as_const(m_files[id]))
                        bytes += file.size;
                    project.insert(QStringLiteral("fileCount"), qint64(m_files.value(id).size()));
                    project.insert(QStringLiteral("size"), bytes);
                    it->replace(i, project);
                }
                if (action == QLatin1String("fileinfo"))
                    return fileInfo(id, QJsonDocument::fromJson(request.body).object());
                // Update and update_stats arrive here with the changed project; an unknown action
                // returns it unchanged.
                return ok(project);
            }
        }
        return error(404, QStringLiteral("Not found"));
    }
    if (path == QLatin1String("/api/generate/patch") ||
        (parts.size() == 5 && parts.at(2) == QLatin1String("generate") && parts.at(4) == QLatin1String("patch")))
        return ok(QJsonObject{ { QStringLiteral("ok"), true } });
    return error(404, QStringLiteral("Not found"));
}

// Uses the port without taking m_mutex, because its callers already hold it.
QString ZvCloudSimulator::publicUrl(const QString &projectId) const
{
    return url().toString() + QStringLiteral("/public/") + projectId + QLatin1Char('/');
}

// Describes the asked files that are stored, in the order asked. Files that are not stored are
// left out of the result rather than reported as an error. The digest is added just when the test
// has switched it on.
ZvCloudSimulator::Outgoing ZvCloudSimulator::fileInfo(const QString &projectId, const QJsonObject &query)
{
    const QMap<QString, StoredFile> stored = m_files.value(projectId);
    QJsonArray result;
    for (const QJsonValue &value : query.value(QStringLiteral("files")).toArray()) {
        const auto found = stored.constFind(value.toString());
        if (found == stored.constEnd())
            continue;
        QJsonObject entry{ { QStringLiteral("file"), found.key() },
                           { QStringLiteral("size"), found->size },
                           { QStringLiteral("lastModified"), found->modified.toString(Qt::ISODateWithMs) } };
        if (m_digestsInFileInfo)
            entry.insert(QStringLiteral("sha256"), found->sha256);
        result.append(entry);
    }
    return ok(QJsonObject{ { QStringLiteral("result"), result } });
}

// Accepts a file for a known project after checking it against the client's own digest and length.
// An earlier file of the same path is replaced.
ZvCloudSimulator::Outgoing ZvCloudSimulator::storeUpload(const QString &projectId, const QString &path,
                                                         const Incoming &request)
{
    bool known = false;
    for (const QJsonArray &projects : std::as_const(m_projects))
        for (const QJsonValue &project : projects)
            known = known || project.toObject().value(QStringLiteral("_id")).toString() == projectId;
    if (!known)
        return error(404, QStringLiteral("Not found"));
    const bool streamed = request.streamedSize >= 0;
    // A discarded body was digested while it came in; a kept one is digested here. Both are
    // lower-case hexadecimal, and the header must match exactly.
    const QByteArray digest =
        streamed ? request.streamedDigest : QCryptographicHash::hash(request.body, QCryptographicHash::Sha256).toHex();
    const qint64 size = streamed ? request.streamedSize : request.body.size();
    if (request.header("X-Content-SHA256") != digest || size != request.header("Content-Length").toLongLong())
        return error(400, QStringLiteral("digest mismatch"));
    // For a discarded body the stored bytes are empty while the size and the digest are those of
    // the real upload. File information and statistics stay right, but the public page has nothing
    // to show.
    m_files[projectId].insert(path,
                              { request.body, QDateTime::currentDateTimeUtc(), QString::fromLatin1(digest), size });
    return ok(QJsonObject{ { QStringLiteral("ok"), true } });
}

QMap<QString, QByteArray> ZvCloudSimulator::files(const QString &projectId) const
{
    QMutexLocker lock(&m_mutex);
    QMap<QString, QByteArray> out;
    const QMap<QString, StoredFile> stored = m_files.value(projectId);
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
        out.insert(it.key(), it->bytes);
    return out;
}

// Places a file as if uploaded earlier, with a time the test chooses. The project need not exist
// yet.
void ZvCloudSimulator::setFile(const QString &projectId, const QString &path, const QByteArray &bytes,
                               const QDateTime &modified)
{
    QMutexLocker lock(&m_mutex);
    m_files[projectId].insert(
        path,
        { bytes, modified, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()),
          bytes.size() });
}

void ZvCloudSimulator::setDigestsInFileInfo(bool on)
{
    QMutexLocker lock(&m_mutex);
    m_digestsInFileInfo = on;
}

// 0 switches the pacing off. An upload takes over the rate when it begins, so those already
// running keep theirs.
void ZvCloudSimulator::throttleUploads(qint64 bytesPerSecond)
{
    QMutexLocker lock(&m_mutex);
    m_uploadRate = bytesPerSecond;
}

void ZvCloudSimulator::discardBodies(bool on)
{
    QMutexLocker lock(&m_mutex);
    m_discardBodies = on;
}

bool ZvCloudSimulator::discardsBodies() const
{
    QMutexLocker lock(&m_mutex);
    return m_discardBodies;
}

// Cuts the next uploads to begin, as many as times says, once that many body bytes have come in;
// later ones pass. A limit above a file's size lets that file through but still uses up one of the
// times.
void ZvCloudSimulator::cutUploads(qint64 bytes, int times)
{
    QMutexLocker lock(&m_mutex);
    m_cutAfter = bytes;
    m_cutTimes = times;
}

int ZvCloudSimulator::uploadsInFlight() const
{
    QMutexLocker lock(&m_mutex);
    return m_inFlight;
}

int ZvCloudSimulator::peakUploadsInFlight() const
{
    QMutexLocker lock(&m_mutex);
    return m_peakInFlight;
}

QStringList ZvCloudSimulator::uploadEvents() const
{
    QMutexLocker lock(&m_mutex);
    return m_uploadEvents;
}

// Counts an upload in and hands out its rate and, while cuts remain, its cut limit. Otherwise the
// limit keeps the caller's -1. Called from the connection outside handle(), so it takes the lock
// itself.
bool ZvCloudSimulator::uploadBegins(const QString &path, qint64 *cutAfter, qint64 *bytesPerSecond)
{
    QMutexLocker lock(&m_mutex);
    *bytesPerSecond = m_uploadRate;
    m_peakInFlight = qMax(m_peakInFlight, ++m_inFlight);
    // The 8 is the length of "/upload/": "/api/project/prj-1/upload/css/a.css" is noted as "begin
    // css/a.css".
    m_uploadEvents << QStringLiteral("begin ") + path.mid(path.indexOf(QLatin1String("/upload/")) + 8);
    if (m_cutTimes > 0) {
        --m_cutTimes;
        *cutAfter = m_cutAfter;
    }
    return true;
}

// Must be called once for each uploadBegins(), or the count of running uploads drifts; the
// connection sees to that by clearing its path.
void ZvCloudSimulator::uploadEnds(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    --m_inFlight;
    m_uploadEvents << QStringLiteral("end ") + path.mid(path.indexOf(QLatin1String("/upload/")) + 8);
}
