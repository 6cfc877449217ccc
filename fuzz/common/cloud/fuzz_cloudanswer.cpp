// Sends one cloud request of each answer kind to a loopback server that answers with the
// fuzzer's bytes, and lets the client read the answer as it reads the cloud's: account and
// project lists, limits, profile, file information, the sign-in token and the cloud token refresh.
//
// Input: the answer kind, the HTTP status choice, then the body.
#include "cloud/zvcloudaddresses.h"
#include "cloud/zvloudapi.h"
#include "cloud/zvloudauth.h"
#include "cloud/zvlouduploadpass.h"
#include "fuzzmaxlen.h"
#include "support/testsettings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdint>
#include <cstdlib>

namespace {

// Answers every request on a kept-alive connection with the status and body of the current input.
class AnswerServer : public QTcpServer
{
public:
    // Read anew for each request, so a value set before a call applies to that call's answer.
    QByteArray status = "200 OK";
    QByteArray body;

    AnswerServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

private:
    // A request may arrive in pieces or together with the next one. Bytes are gathered per socket,
    // and each complete request is answered in turn until only an unfinished rest is left.
    void serve(QTcpSocket *socket)
    {
        QByteArray &pending = m_pending[socket];
        pending += socket->readAll();
        for (;;) {
            const qsizetype end = pending.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            qsizetype length = 0;
            for (const QByteArray &line : pending.left(end).split('\n')) {
                // Header names ignore case. The name with its colon is 15 characters long, and
                // trimming removes the carriage return that the split leaves behind.
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            // Waits for the request's body too: with the blank line at 60 and a length of 20, 84
            // bytes are needed. Otherwise the body would be taken for the start of the next
            // request.
            if (pending.size() < end + 4 + length)
                return;
            pending.remove(0, end + 4 + length);
            // The length is that of the real body, so the client knows where the fuzzer's bytes
            // end while the connection stays open.
            socket->write("HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\n\r\n" + body);
        }
    }

    QHash<QTcpSocket *, QByteArray> m_pending;
};

AnswerServer *setUp()
{
    // QCoreApplication keeps referring to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "fuzzer";
    static char *argv[] = { name, nullptr };
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    new QCoreApplication(argc, argv);
    auto *server = new AnswerServer;
    if (!server->listen(QHostAddress::LocalHost))
        abort();
    // The system picks the port in listen(), so the addresses can only be set afterwards.
    ZvCloudAddresses::setAllForTesting(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server->serverPort())));
    ZvloudAuth::setTransferTimeoutForTesting(10000);
    zvloudAuth.reset(new ZvloudAuth(nullptr));
    return server;
}

// Runs the event loop, which serves both client and server, until the request finishes. The
// progress must not have finished before the call, or its signal is missed. Returns false when
// there is no request to wait for.
bool wait(const ZvAsyncProgressSPtr &progress)
{
    if (!progress)
        return false;
    bool ended = false;
    QObject::connect(progress.data(), &ZvAsyncProgress::finished, [&ended] { ended = true; });
    // Twice the 10-second transfer timeout from setUp, so a stalled transfer has time to end as an
    // error first.
    const QDeadlineTimer deadline(20000);
    while (!ended) {
        if (deadline.hasExpired())
            abort(); // an answer the client never finished reading
        // Sleeps until events come, but at most 50 ms, so that the deadline is still checked when
        // nothing happens.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

} // namespace

ZV_FUZZ_MAX_LEN(16384)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static AnswerServer *server = setUp();
    if (size < 2)
        return 0;
    // Success stands twice, so half of the byte values choose it and reach the reading of the
    // body.
    static const char *const statuses[] = { "200 OK", "200 OK", "400 Bad Request", "401 Unauthorized" };
    server->status = statuses[data[1] % 4];
    server->body = QByteArray(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    ZvloudAuth &auth = *zvloudAuth;
    // The sign-in object outlives the input, so both tokens are put back before each run.
    auth.setAccessToken(QStringLiteral("access"), true);
    auth.setRefreshToken(QStringLiteral("refresh"), true);

    ZvloudApi api;
    ZvloudAccountSPtr account(new ZvloudAccount);
    account->id = QStringLiteral("acc1");
    api.accounts << account;
    api.currentAccount = account;
    // Seven kinds: 0 to 5 have their own case and 6 falls to the default; a byte of 8 asks for the
    // project list.
    switch (data[0] % 7) {
    case 0: {
        wait(api.requestAccountList());
        QSet<QString> ids;
        for (const ZvloudAccountSPtr &a : std::as_const(api.accounts)) {
            if (!a || ids.contains(a->id))
                abort(); // one record per account
            ids.insert(a->id);
        }
        break;
    }
    case 1:
        wait(api.requestProjectList());
        for (auto it = api.projects.cbegin(); it != api.projects.cend(); ++it) {
            if (!it.value() || it.value()->id != it.key())
                abort();
            it.value()->statsTooltip();
        }
        break;
    case 2: wait(api.updateAccountLimit(account)); break;
    case 3: wait(api.updateProfileInformation()); break;
    case 4: {
        // Kept in a variable because the answer is read from it after the wait.
        const ZvAsyncProgressSPtr progress = api.getFileInfo(QStringLiteral("p1"), { QStringLiteral("a.jpg") });
        if (wait(progress)) {
            const auto files = ZvloudUploadPass::readFileInfo(progress->returnJson());
            for (const ZvFileInfo &info : files) {
                // A SHA-256 written in hex has 64 digits; an absent one is allowed.
                if (!(info.sha256.isEmpty() || info.sha256.size() == 64))
                    abort();
            }
        }
        break;
    }
    case 5: wait(auth.getTokenWithUsername(QStringLiteral("ada"), QStringLiteral("secret"))); break;
    default: wait(auth.refreshAccessZvloudToken()); break;
    }
    return 0;
}
