#pragma once

// What every cloud test shares: the simulator with the client's addresses pointed at it, the
// preview server carrying the sign-in routes, a browser stand-in behind the desktop's URL
// opener, and a catcher of every log line for the leak checks.

#include "cloud/zvcloudaddresses.h"
#include "cloud/zvloudapi.h"
#include "cloud/zvloudauth.h"
#include "progress/zvasyncprogress.h"
#include "simulator/zvcloudsimulator.h"
#include "support/processmemory.h"
#include "webserver/zvhttpserver.h"
#include "webserver/zvhttpserverhandler.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>

// Acts as the user's browser: records every address the client opens and, when asked, walks
// the sign-in the way a browser does (authorize on the simulator, then the redirect on the
// preview server) without following any redirect by itself.
class BrowserStandIn : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
    bool walk = false;
    QList<int> statuses;      // of every step it walked
    QList<QByteArray> bodies; // likewise
    QList<QByteArray> locations;

    BrowserStandIn()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    }
    ~BrowserStandIn() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    // One GET without following redirects; keeps status, body and Location.
    QNetworkReply::NetworkError fetch(const QUrl &url)
    {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply *reply = m_manager.get(request);
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        statuses << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        bodies << reply->readAll();
        locations << reply->rawHeader("Location");
        const QNetworkReply::NetworkError error = reply->error();
        reply->deleteLater();
        return error;
    }

    // The walk of a browser: authorize, the redirect to the preview server, its 303 to the page.
    void walkFrom(const QUrl &url)
    {
        fetch(url);
        if (locations.last().isEmpty())
            return;
        QUrl next = url.resolved(QUrl::fromEncoded(locations.last()));
        fetch(next);
        if (!locations.last().isEmpty())
            fetch(next.resolved(QUrl::fromEncoded(locations.last())));
    }

public slots:
    void open(const QUrl &url)
    {
        opened << url;
        if (walk)
            QTimer::singleShot(0, this, [this, url] { walkFrom(url); });
    }

private:
    QNetworkAccessManager m_manager;
};

// Every message of the run, debug lines of the cloud included. The lines and their lock are never
// destroyed: the application's preview server lives to the end of the run, and its serving
// threads may still log while the program's statics go.
struct LogCatcher
{
    static QMutex &mutex()
    {
        static QMutex *lock = new QMutex;
        return *lock;
    }
    static QStringList &lines()
    {
        static QStringList *all = new QStringList;
        return *all;
    }
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        QMutexLocker lock(&mutex());
        lines() << message;
    }
    static void install()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("rundivo.*=true"));
        qInstallMessageHandler(&LogCatcher::handler);
    }
    static QString text()
    {
        QMutexLocker lock(&mutex());
        return lines().join(QLatin1Char('\n'));
    }
};

struct CloudFixture
{
    ZvCloudSimulator simulator;
    ZvHttpServer preview;
    static constexpr const char *ClientId = "zvsimclient0123456789abcdefghijklmnopqrst";

    CloudFixture()
    {
        simulator.start();
        preview.listen(QHostAddress::LocalHost, 0);
        ZvCloudAddresses::setAllForTesting(simulator.url());
        QSettings settings;
        settings.setValue(QStringLiteral("zvloud/client_id"), QString::fromLatin1(ClientId));
        settings.remove(QStringLiteral("zvloud/client_secret"));
        ZvloudAuth::setTransferTimeoutForTesting(3000);
        ZvHttpServerHandler::setVersionTextProvider([] { return QStringLiteral("Rundivo 4.0test/77"); });
    }
};

// The clock of the client's time rules, moved by the test. Its hook holds the time itself, so
// a request still in flight after the test function has returned reads it safely.
struct TestClock
{
    std::shared_ptr<std::atomic<qint64>> ms =
        std::make_shared<std::atomic<qint64>>(QDateTime::currentMSecsSinceEpoch());
    TestClock()
    {
        const auto held = ms;
        ZvloudAuth::setClockForTesting([held] { return QDateTime::fromMSecsSinceEpoch(held->load()); });
    }
    QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(ms->load()); }
    void advance(qint64 msecs) { *ms += msecs; }
};

// True while none of the client's requests is on its way, those that nothing waits for (limits,
// a repeated listing) included.
inline bool cloudIdle()
{
    const auto auth = zvloudAuth;
    if (!auth)
        return true;
    const QList<QNetworkReply *> replies = auth->networkManager()->findChildren<QNetworkReply *>();
    return std::none_of(replies.cbegin(), replies.cend(), [](QNetworkReply *reply) { return reply->isRunning(); });
}

inline bool waitFinished(const ZvAsyncProgressSPtr &progress, int ms = 10000)
{
    if (!progress)
        return false;
    QElapsedTimer timer;
    timer.start();
    while (!progress->hasFinished && timer.elapsed() < ms)
        QTest::qWait(10);
    return progress->hasFinished;
}
