// The video-data lookups against a loopback stand-in for the two services.
#include "media/video/zvdatafromvideo.h"
#include "support/loglines.h"
#include "support/loopbackstandin.h"
#include "system/zvoutsideaddresses.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QString Key = QStringLiteral("AIzaTestKey_0123456789-abcdefghijklmnop"); // 39 characters

ZvLogLines logLines;
QtMessageHandler previousHandler = nullptr;
void recordLog(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    logLines.append(text);
    if (previousHandler)
        previousHandler(type, context, text);
}

QByteArray youtubeRecord(const QByteArray &snippet)
{
    return "{\"items\":[{\"id\":\"x\",\"snippet\":" + snippet + "}]}";
}

} // namespace

class TestZvDataFromVideo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void answers_data();
    void answers();
    void refusedConnection();
    void idsOfTheServicesFormOnly_data();
    void idsOfTheServicesFormOnly();
    void apiKey_data();
    void apiKey();
    void secondRequestReplacesFirst();
    void outOfOrderAnswers();
    void secretsStayOutOfTheLog();

private:
    // Waits until the fetcher has no reply left (each is freed once handled).
    void settle(ZvDataFromVideo &fetcher, int atLeastMs = 0);
    QTemporaryDir m_settings;
    QScopedPointer<StandIn> m_standIn;
};

void TestZvDataFromVideo::initTestCase()
{
    QVERIFY(m_settings.isValid());
    QCoreApplication::setOrganizationName(QStringLiteral("ZevrinSoftware"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_zvdatafromvideo"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    previousHandler = qInstallMessageHandler(recordLog);
    QLoggingCategory::setFilterRules(QStringLiteral("rundivo.media.debug=true"));
    // Only https, or http on loopback, is taken as an outside address.
    QVERIFY(!ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::VimeoDataApi, QUrl("http://example.com")));
    QVERIFY(!ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::VimeoDataApi, QUrl("ftp://127.0.0.1")));
    QCOMPARE(ZvOutsideAddresses::base(ZvOutsideAddresses::VimeoDataApi).scheme(), QString("https"));
    QCOMPARE(ZvOutsideAddresses::base(ZvOutsideAddresses::YoutubeDataApi).scheme(), QString("https"));
}

void TestZvDataFromVideo::init()
{
    m_standIn.reset(new StandIn);
    QVERIFY(m_standIn->isListening());
    QVERIFY(ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::YoutubeDataApi, m_standIn->base()));
    QVERIFY(ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::VimeoDataApi, m_standIn->base()));
    QSettings().setValue("general/youtubeapikey", Key);
}

void TestZvDataFromVideo::cleanupTestCase()
{
    qInstallMessageHandler(previousHandler);
    ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::YoutubeDataApi, QUrl());
    ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::VimeoDataApi, QUrl());
}

void TestZvDataFromVideo::settle(ZvDataFromVideo &fetcher, int atLeastMs)
{
    QTest::qWait(atLeastMs);
    QTRY_VERIFY_WITH_TIMEOUT(fetcher.findChildren<QNetworkReply *>().isEmpty(), 10000);
}

void TestZvDataFromVideo::answers_data()
{
    QTest::addColumn<bool>("vimeo");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("emitted");
    QTest::addColumn<QString>("value");

    QTest::newRow("vimeo title") << true << 0 << 200 << QByteArray("[{\"id\":7,\"title\":\"Demo\"}]") << true << "Demo";
    QTest::newRow("vimeo description missing")
        << true << 1 << 200 << QByteArray("[{\"title\":\"Demo\"}]") << false << "";
    QTest::newRow("vimeo without braces") << true << 0 << 200 << QByteArray("[]") << false << "";
    QTest::newRow("vimeo 500") << true << 0 << 500 << QByteArray("[{\"title\":\"Demo\"}]") << false << "";
    QTest::newRow("youtube title") << false << 0 << 200 << youtubeRecord("{\"title\":\"Über \\\"quoted\\\"\"}") << true
                                   << QString::fromUtf8("Über \"quoted\"");
    QTest::newRow("youtube description") << false << 1 << 200
                                         << youtubeRecord("{\"title\":\"T\",\"description\":\"D\"}") << true << "D";
    QTest::newRow("youtube title not a string") << false << 0 << 200 << youtubeRecord("{\"title\":42}") << true << "";
    QTest::newRow("youtube empty items") << false << 0 << 200 << QByteArray("{\"items\":[]}") << false << "";
    QTest::newRow("youtube no items") << false << 0 << 200 << QByteArray("{\"kind\":\"x\"}") << false << "";
    QTest::newRow("youtube no snippet") << false << 0 << 200 << QByteArray("{\"items\":[{\"id\":\"x\"}]}") << false
                                        << "";
    QTest::newRow("youtube not json") << false << 0 << 200 << QByteArray("<html>quota</html>") << false << "";
    QTest::newRow("youtube 403") << false << 0 << 403 << youtubeRecord("{\"title\":\"T\"}") << false << "";
    QTest::newRow("youtube over 1 MiB") << false << 0 << 200
                                        << youtubeRecord("{\"title\":\"T\",\"description\":\"" +
                                                         QByteArray(1100000, 'x') + "\"}")
                                        << false << "";
}

void TestZvDataFromVideo::answers()
{
    QFETCH(bool, vimeo);
    QFETCH(int, item);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, emitted);
    QFETCH(QString, value);

    const QString id = vimeo ? QStringLiteral("76979871") : QStringLiteral("dQw4w9WgXcQ");
    const QString path = vimeo ? "/api/v2/video/" + id + ".json" : QStringLiteral("/youtube/v3/videos");
    m_standIn->answers[path] = { StandIn::Answer{ status, body, 0 } };
    ZvDataFromVideo fetcher;
    QSignalSpy spy(&fetcher, &ZvDataFromVideo::returnDataItem);
    auto ask = [&] {
        if (vimeo)
            fetcher.getVimeoData(id, VideoDataItem(item));
        else
            fetcher.getYoutubeData(id, VideoDataItem(item));
    };
    ask();
    settle(fetcher);
    QCOMPARE(m_standIn->requests.size(), 1);
    if (vimeo)
        QCOMPARE(m_standIn->requests.first(), "GET " + path);
    else
        QCOMPARE(m_standIn->requests.first(),
                 "GET " + path + "?id=" + id + "&key=" + Key + "&part=snippet,contentDetails&type=video");
    QCOMPARE(spy.size(), emitted ? 1 : 0);
    if (emitted)
        QCOMPARE(spy.first(), (QVariantList{ id, QVariant::fromValue(VideoDataItem(item)), value }));

    // Nothing stays pending: the same id can be asked again.
    ask();
    settle(fetcher);
    QCOMPARE(m_standIn->requests.size(), 2);
    QCOMPARE(spy.size(), emitted ? 2 : 0);
}

void TestZvDataFromVideo::refusedConnection()
{
    const quint16 closedPort = m_standIn->serverPort();
    m_standIn->close();
    ZvDataFromVideo fetcher;
    QSignalSpy spy(&fetcher, &ZvDataFromVideo::returnDataItem);
    fetcher.getVimeoData("123", VideoDataTitle);
    fetcher.getYoutubeData("abc", VideoDataTitle);
    settle(fetcher);
    QCOMPARE(spy.size(), 0);
    QVERIFY(closedPort != 0);
}

void TestZvDataFromVideo::idsOfTheServicesFormOnly_data()
{
    QTest::addColumn<bool>("vimeo");
    QTest::addColumn<QString>("id");
    QTest::newRow("youtube query injection") << false << "abc&key=x";
    QTest::newRow("youtube parameter override") << false << "abc&part=x";
    QTest::newRow("youtube path") << false << "../x";
    QTest::newRow("youtube space") << false << "abc def";
    QTest::newRow("youtube empty") << false << "";
    QTest::newRow("youtube time suffix") << false << "abc123&t=42";
    QTest::newRow("vimeo letters") << true << "12a";
    QTest::newRow("vimeo path") << true << "../x";
    QTest::newRow("vimeo query") << true << "1?x=1";
    QTest::newRow("vimeo empty") << true << "";
}

void TestZvDataFromVideo::idsOfTheServicesFormOnly()
{
    QFETCH(bool, vimeo);
    QFETCH(QString, id);
    ZvDataFromVideo fetcher;
    QSignalSpy spy(&fetcher, &ZvDataFromVideo::returnDataItem);
    if (vimeo)
        fetcher.getVimeoData(id, VideoDataTitle);
    else
        fetcher.getYoutubeData(id, VideoDataTitle);
    settle(fetcher, 100);
    QCOMPARE(m_standIn->requests, QStringList());
    QCOMPARE(spy.size(), 0);
}

void TestZvDataFromVideo::apiKey_data()
{
    QTest::addColumn<QVariant>("key");
    QTest::newRow("missing") << QVariant();
    QTest::newRow("38 characters") << QVariant(Key.left(38));
    QTest::newRow("40 characters") << QVariant(Key + "x");
    QTest::newRow("a character outside the form") << QVariant(Key.left(38) + "&");
}

void TestZvDataFromVideo::apiKey()
{
    QFETCH(QVariant, key);
    if (key.isValid())
        QSettings().setValue("general/youtubeapikey", key);
    else
        QSettings().remove("general/youtubeapikey");
    ZvDataFromVideo fetcher;
    fetcher.getYoutubeData("abc", VideoDataTitle);
    settle(fetcher, 100);
    QCOMPARE(m_standIn->requests, QStringList());
}

void TestZvDataFromVideo::secondRequestReplacesFirst()
{
    m_standIn->answers["/api/v2/video/5.json"] = { StandIn::Answer{ 200, "[{\"title\":\"First\"}]", 400 },
                                                   StandIn::Answer{ 200, "[{\"title\":\"Second\"}]", 0 } };
    ZvDataFromVideo fetcher;
    QSignalSpy spy(&fetcher, &ZvDataFromVideo::returnDataItem);
    fetcher.getVimeoData("5", VideoDataTitle);
    QTRY_COMPARE(m_standIn->requests.size(), 1); // the first answer is on its way
    fetcher.getVimeoData("5", VideoDataTitle);
    settle(fetcher, 600);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().at(2).toString(), QString("Second"));
}

void TestZvDataFromVideo::outOfOrderAnswers()
{
    const QList<QPair<QString, int>> videos{ { "11", 300 }, { "22", 0 }, { "33", 150 } };
    for (const auto &video : videos)
        m_standIn->answers["/api/v2/video/" + video.first + ".json"] = { StandIn::Answer{
            200, "[{\"title\":\"T" + video.first.toLatin1() + "\"}]", video.second } };
    ZvDataFromVideo fetcher;
    QSignalSpy spy(&fetcher, &ZvDataFromVideo::returnDataItem);
    for (const auto &video : videos)
        fetcher.getVimeoData(video.first, VideoDataTitle);
    settle(fetcher, 400);
    QCOMPARE(spy.size(), 3);
    QStringList got;
    for (const QVariantList &signal : spy)
        got << signal.at(0).toString() + "=" + signal.at(2).toString();
    // Each answer with its own id, in whatever order a loaded machine delivers them.
    got.sort();
    QCOMPARE(got, (QStringList{ "11=T11", "22=T22", "33=T33" }));
}

void TestZvDataFromVideo::secretsStayOutOfTheLog()
{
    // The other tests ran with the debug log captured too; these lookups cover every outcome.
    m_standIn->answers["/youtube/v3/videos"] = { StandIn::Answer{ 200, youtubeRecord("{\"title\":\"T\"}"), 0 },
                                                 StandIn::Answer{ 403, "{}", 0 } };
    ZvDataFromVideo fetcher;
    fetcher.getYoutubeData("abc", VideoDataTitle);
    settle(fetcher);
    fetcher.getYoutubeData("abc", VideoDataTitle);
    fetcher.getVimeoData("404", VideoDataTitle);
    fetcher.getYoutubeData("a&b", VideoDataTitle);
    settle(fetcher);
    QSettings().remove("general/youtubeapikey");
    fetcher.getYoutubeData("abc", VideoDataTitle);
    const QStringList lines = logLines.lines();
    QVERIFY(!lines.isEmpty());
    for (const QString &line : lines) {
        QVERIFY2(!line.contains(Key.left(20)), qPrintable(line));
        QVERIFY2(!line.contains("/youtube/v3") && !line.contains("/api/v2/video") && !line.contains("127.0.0.1"),
                 qPrintable(line));
    }
}

QTEST_GUILESS_MAIN(TestZvDataFromVideo)
#include "tst_zvdatafromvideo.moc"
