// The player in Qt WebEngine (the skin editor's preview browser): the script as the output writer
// writes it constructs a player and reads a configuration without a script error.
#include "output/zvplayerscript.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// Keeps the script errors of the page, so that the test can demand an empty list at its end and
// can print what went wrong when a wait runs out.
class ConsolePage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;
    QStringList errors;

protected:
    // The base implementation is not called, so messages below error level are dropped. Uncaught
    // exceptions arrive here too, because the test page's error listener passes them to
    // console.error.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &source) override
    {
        if (level == ErrorMessageLevel)
            errors << QStringLiteral("%1:%2: %3").arg(source).arg(line).arg(message);
    }
};

// Turns the asynchronous runJavaScript into a blocking call: qWaitFor keeps the event loop
// running, which the answer needs in order to arrive, and gives up after 20 seconds with a marker
// string as the result.
QVariant evaluate(QWebEnginePage &page, const QString &script)
{
    // The answer may come after a timeout has returned: it goes into state it keeps alive.
    struct Answer
    {
        QVariant result;
        bool done = false;
    };
    const auto answer = QSharedPointer<Answer>::create();
    page.runJavaScript(script, [answer](const QVariant &v) {
        answer->result = v;
        answer->done = true;
    });
    if (!QTest::qWaitFor([&] { return answer->done; }, 20000))
        return QStringLiteral("<no answer>");
    return answer->result;
}

// The numbers come back in the checks: 4 columns, 1 row and start column 2 are read as "4,1,2".
// The title holds escaped angle brackets to show that the player decodes entities.
const char *const kConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<vrobject>
  <input columns="4" rows="1" states="1" width="64" height="48" fileextension="png" imagepath="images" preload="1"/>
  <control wrapx="1" sensitivity="10"/>
  <view><start column="2" row="0" state="0"/></view>
  <userdata title="In the preview &lt;b&gt;" description="" author="" datetime="" copyright="" source="" info="" comment=""/>
</vrobject>
)";

} // namespace

class tst_PlayerWebEngine : public QObject
{
    Q_OBJECT

private slots:
    void constructsAndReadsConfiguration();
};

void tst_PlayerWebEngine::constructsAndReadsConfiguration()
{
    // Declared first and so destroyed last: the folder outlives the page that loads from it, and
    // it is removed even when a failed check returns early.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ZvPlayerScript::Info info;
    info.appNameVersion = QStringLiteral("Rundivo test");
    info.version = QStringLiteral("1.0");
    info.buildDate = QStringLiteral(__DATE__);
    const ZvResult<> written =
        ZvPlayerScript::write(ZvPlayerScript::defaultSource(), dir.filePath(QStringLiteral("rundivo_player.js")), info);
    QVERIFY2(written, qPrintable(written.error()));
    QDir().mkpath(dir.filePath(QStringLiteral("images")));
    // One picture for each of the 4 columns, in the size the configuration gives. The red part
    // differs (0, 40, 80, 120), so no two are alike.
    for (int c = 0; c < 4; ++c) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor(40 * c, 100, 200));
        QVERIFY(image.save(dir.filePath(QStringLiteral("images/img_0_0_%1.png").arg(c))));
    }
    QFile html(dir.filePath(QStringLiteral("index.html")));
    QVERIFY(html.open(QIODevice::WriteOnly));
    html.write(R"(<!DOCTYPE html><html><head><meta charset="utf-8"><script src="rundivo_player.js"></script></head>
<body style="margin:0"><div id="container" style="width:320px;height:240px"></div><script type="text/plain" id="config">)");
    // The configuration sits in a text/plain script element, which the browser neither runs nor
    // decodes, so entities reach the player as written. A backslash goes into every closing tag so
    // that none can end the element; the page takes it out again before readConfigString.
    html.write(QByteArray(kConfig).replace("</", "<\\/"));
    html.write(R"(</script><script>
window.events = [];
window.addEventListener('error', function (e) { console.error('uncaught: ' + e.message); });
var obj = new rundivoPlayer('container');
['configloaded', 'imagesready'].forEach(function (n) { obj.addListener(n, function () { events.push(n); }); });
obj.readConfigString(document.getElementById('config').textContent.replace(/<\\\//g, '</'), '');
</script></body></html>)");
    html.close();

    // The profile must outlive its page, so it is declared before it.
    QWebEngineProfile profile; // off the record: nothing written to the home folder
    ConsolePage page(&profile);
    // A shown view: hidden pages get no animation frames, and the player draws in them.
    QWebEngineView view;
    view.setPage(&page);
    view.resize(320, 240);
    view.show();
    // The spy exists before load is called, so the signal cannot be missed.
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.load(QUrl::fromLocalFile(dir.filePath(QStringLiteral("index.html"))));
    QVERIFY(loaded.wait(60000));
    QVERIFY(loaded.first().first().toBool());
    // A finished load does not mean that the player has its pictures, so its own event is polled
    // for.
    QVERIFY2(QTest::qWaitFor(
                 [&] { return evaluate(page, QStringLiteral("events.indexOf('imagesready') >= 0")).toBool(); }, 30000),
             qPrintable(page.errors.join(QLatin1Char('\n'))));
    // The joined list checks the order of the events and also that each came exactly once.
    QCOMPARE(evaluate(page, QStringLiteral("events.join(',')")).toString(), QStringLiteral("configloaded,imagesready"));
    QCOMPARE(
        evaluate(page, QStringLiteral("[obj.getColumnsCount(), obj.getRowsCount(), obj.getX()].join(',')")).toString(),
        QStringLiteral("4,1,2"));
    QCOMPARE(evaluate(page, QStringLiteral("obj.userdata.title")).toString(), QStringLiteral("In the preview <b>"));
    QVERIFY(evaluate(page, QStringLiteral("typeof obj.divSkin === 'object' && obj.getPercentLoaded() > 0")).toBool());
    QVERIFY2(page.errors.isEmpty(), qPrintable(page.errors.join(QLatin1Char('\n'))));
}

int main(int argc, char **argv)
{
    // Chromium shares the GL context with Qt: set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    tst_PlayerWebEngine test;
    // QApplication has already taken its own options out of argc and argv, so the test library
    // sees the rest.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_playerwebengine.moc"
