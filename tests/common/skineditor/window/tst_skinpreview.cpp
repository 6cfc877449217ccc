// The live preview: the refresh cycle, the folder it writes, the page in Qt WebEngine, what the
// page may reach, and how the editor window opens and sizes it.
#include "skineditorwindowfixture.h"

#include "support/loglines.h"
#include "support/seamtesting.h"

#include "commonwidgets/zvprogresswidget.h"
#include "output/zvplayerscript.h"
#include "progress/zvprogress.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementvideo.h"
#include "skineditor/canvas/skineditor2.h"
#include "skineditor/preview/skinpreview.h"
#include "skineditor/preview/skinpreviewscheme.h"
#include "skineditor/preview/updatepreviewworker.h"
#include "skineditor/preview/zvwebpage.h"

#include <QAction>
#include <QDesktopServices>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

namespace {
// Set in main before the tests run, so that initTestCase can call prepare() on it.
EditorTestApplication *testApp = nullptr;
using ElementPtr = QSharedPointer<SkinElement>;

// The preview's debug lines, collected while a test runs.
ZvLogLines &logLines()
{
    // Built on first use and shared, because the message handler below is a plain function and has
    // no object to keep the lines in.
    static ZvLogLines lines;
    return lines;
}

// Installed only for a stretch of scriptErrorLogged. It passes nothing on, so messages logged
// meanwhile are collected and not printed.
void collectLog(QtMsgType, const QMessageLogContext &, const QString &message) { logLines().append(message); }

// Turns the asynchronous runJavaScript into a call that returns the result: events are served
// until the callback has run. After 20 seconds it gives a marker text instead, which toInt() reads
// as 0 and which starts with none of the prefixes the tests look for.
QVariant evaluate(QWebEnginePage *page, const QString &script)
{
    struct Answer
    {
        QVariant result;
        bool done = false;
    };
    // The callback holds its own reference, so an answer that comes after the wait has given up
    // still writes to live memory.
    const auto answer = QSharedPointer<Answer>::create();
    page->runJavaScript(script, [answer](const QVariant &v) {
        answer->result = v;
        answer->done = true;
    });
    if (!QTest::qWaitFor([&] { return answer->done; }, 20000))
        return QStringLiteral("<no answer>");
    return answer->result;
}

// A file that cannot be opened reads as empty, so a contains() check on it fails the test.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A plain red square of 50 by 50 without a border, so its extent follows from x and y alone: at
// 20, 30 it ends at 70, 80 and its centre is 45, 55.
ElementPtr redBox(const QSharedPointer<SkinModel2> &model, const QString &id, float x, float y)
{
    ElementPtr e = add<SkinElementRectangle>(model, model->root, id);
    e->setX(x);
    e->setY(y);
    auto *r = dynamic_cast<SkinElementRectangle *>(e.data());
    r->width = 50;
    r->height = 50;
    r->backgroundColor = QColor(255, 0, 0);
    r->m_borderWidth = 0;
    return e;
}

// The adjacent raw strings join into one JSON text: a 40 by 40 animation of 30 frames at 30 per
// second, thus one second, with a single blue 20 by 20 rectangle. Its asset list is empty, so it
// needs no other file.
const char *const kLottie =
    R"({"v":"5.7.0","fr":30,"ip":0,"op":30,"w":40,"h":40,"nm":"t","ddd":0,"assets":[],"layers":[{"ddd":0,"ind":1,)"
    R"("ty":4,"nm":"s","sr":1,"ks":{"o":{"a":0,"k":100},"r":{"a":0,"k":0},"p":{"a":0,"k":[20,20,0]},"a":{"a":0,)"
    R"("k":[0,0,0]},"s":{"a":0,"k":[100,100,100]}},"ao":0,"shapes":[{"ty":"rc","d":1,"s":{"a":0,"k":[20,20]},"p":)"
    R"({"a":0,"k":[0,0]},"r":{"a":0,"k":0},"nm":"r"},{"ty":"fl","c":{"a":0,"k":[0,0,1,1]},"o":{"a":0,"k":100},)"
    R"("r":1,"nm":"f"}],"ip":0,"op":30,"st":0,"bm":0}]})";

// What reaches the desktop's URL handlers.
class DesktopUrls : public QObject
{
    Q_OBJECT
public:
    DesktopUrls()
    {
        // A handler replaces the desktop's own action for its scheme. Qt calls it by the slot name
        // given here, so renaming open() means changing this text too.
        for (const char *scheme : schemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~DesktopUrls() override
    {
        // The handlers hold for the whole application, so they are taken back before this object
        // goes.
        for (const char *scheme : schemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;
    // One list for setting and unsetting, so the two cannot drift apart. It also names file and
    // ssh, which links() expects to be refused, so that one getting through would be noticed.
    static constexpr const char *schemes[] = { "http", "https", "mailto", "file", "ssh" };

public slots:
    void open(const QUrl &url) { opened << url; }
};

} // namespace

// Most tests drive a preview by hand: the preview's own timer is stopped, updatePreviewFiles()
// marks the skin as changed, and slotTimer() stands for one tick that may start the worker. The
// end of a cycle is seen through pageReloaded, and the counters generationsRequested and pageLoads
// tell how much work was done.
class TestSkinPreview : public QObject
{
    Q_OBJECT

private:
    // Made in initTestCase and kept until the test object goes, as init() clears the settings
    // before each test.
    std::unique_ptr<TestSettingsScope> m_settings;

    // A preview whose timer the test drives.
    SkinPreview *preview(const QSharedPointer<SkinModel2> &model, bool record = true, const QString &name = "demo.zvsk")
    {
        // The preview gets no parent and does not delete itself on close, so the caller's
        // unique_ptr is its one owner; otherwise close() and the pointer would both free it.
        auto *p = new SkinPreview(name, model, false, QSharedPointer<ZvProject>(), nullptr);
        p->setAttribute(Qt::WA_DeleteOnClose, false);
        // With the timer running, ticks of its own would mix with the test's and the counts would
        // depend on the machine's speed. With record, the page loader is then replaced by one that
        // does nothing, so the test needs no browser page.
        p->timer->stop();
        if (record)
            p->pageLoader = [](const QUrl &) {};
        return p;
    }
    // One tick, then the page load that follows the generation.
    bool generate(SkinPreview *p)
    {
        // The spy is set up before the request. Its wait() counts only signals that arrive while
        // it runs, so the reload has to come from the event loop and not from within slotTimer().
        QSignalSpy loaded(p, &SkinPreview::pageReloaded);
        p->updatePreviewFiles();
        p->slotTimer();
        return loaded.wait(30000);
    }
    // Needs a preview made with record false, since the empty loader would leave the web view
    // without a page to finish.
    bool loadInBrowser(SkinPreview *p)
    {
        QSignalSpy finished(p->webView, &QWebEngineView::loadFinished);
        if (!generate(p))
            return false;
        // The wait only says that a load ended; the signal's bool argument says whether it
        // succeeded. It is read after a successful wait, when the spy surely holds an entry.
        return finished.wait(30000) && finished.last().first().toBool();
    }

private slots:
    void initTestCase()
    {
        m_settings = std::make_unique<TestSettingsScope>();
        testApp->prepare();
        // The generated pages name the player script and the scheme serves it from this path. If
        // it is missing, the failure here keeps QtTest from running the other tests.
        QVERIFY(QFile::exists(ZvPlayerScript::defaultSource()));
    }
    void init()
    {
        // Keys that one test leaves behind, such as the one folders() looks for at its end, must
        // not reach the next.
        QSettings().clear();
        logLines().clear();
    }
    // The delay is shared by all workers. QtTest calls cleanup() even when a check has left a test
    // early, so a slowed worker never carries over into the next test.
    void cleanup() { UpdatePreviewWorker::setDelayForTesting(0); }

    // QtTest runs these slots in the order declared, with init() and cleanup() around each one.
    void tenEditsOneGeneration();
    void editsDuringGeneration();
    void folderContents();
    void unchangedImagesKept();
    void pageText();
    void pageShowsSkin();
    void lottieRuns();
    void scriptErrorLogged();
    void pageReachesOnlyItsFolder();
    void schemeRefusals();
    void links();
    void titleAndMobile();
    void cancel();
    void folders();
    void editorOpensPreview();
    void editorSizesAndMobile();
    void keysReachEditorWhileRegenerating();
    void speed();
};

// Ten changes within one tick: one generation, one page load.
void TestSkinPreview::tenEditsOneGeneration()
{
    QSharedPointer<SkinModel2> model = newModel();
    std::unique_ptr<SkinPreview> p(preview(model));
    QVERIFY(generate(p.get()));
    // The first generation is already counted here, so the checks below look at the difference:
    // ten edits may add one, not ten.
    const int generations = p->generationsRequested;
    const int loads = p->pageLoads;
    QSignalSpy loaded(p.get(), &SkinPreview::pageReloaded);
    for (int i = 0; i < 10; ++i) {
        redBox(model, QStringLiteral("b%1").arg(i), i, i);
        p->updatePreviewFiles();
    }
    p->slotTimer();
    QVERIFY(loaded.wait(30000));
    // Nothing was marked since the last tick, so this one must start nothing. The short wait after
    // it gives a surplus generation or page load time to show up in the counts.
    p->slotTimer();
    QTest::qWait(300);
    QCOMPARE(p->generationsRequested, generations + 1);
    QCOMPARE(p->pageLoads, loads + 1);
}

// A slowed worker: edits made meanwhile wait, collapse into one request, and the next page
// shows the last edit.
void TestSkinPreview::editsDuringGeneration()
{
    QSharedPointer<SkinModel2> model = newModel();
    std::unique_ptr<SkinPreview> p(preview(model));
    // Long enough that a slow machine still finishes the edits while the worker sleeps.
    UpdatePreviewWorker::setDelayForTesting(4000);
    QSignalSpy loaded(p.get(), &SkinPreview::pageReloaded);
    // No change is marked first: a new preview counts as changed from the start, so its first tick
    // starts a generation.
    p->slotTimer();
    QVERIFY(p->workerBusy);
    for (int i = 0; i < 50; ++i) {
        redBox(model, QStringLiteral("edit%1").arg(i), i, i);
        p->updatePreviewFiles();
        p->slotTimer();
        // Serves events between edits. Fifty waits of 5 ms take about a quarter of a second, well
        // inside the worker's 4 seconds.
        QTest::qWait(5);
    }
    // Checks the test's own premise: had the worker finished during the loop, the count of one
    // below would prove nothing.
    QVERIFY(p->workerBusy);
    QCOMPARE(p->generationsRequested, 1);
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, 30000);
    // The edits left one mark behind, and this tick turns it into the second request. The spy
    // counts from the start, so the second page brings it to 2.
    p->slotTimer();
    QCOMPARE(p->generationsRequested, 2);
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 2, 30000);
    // The loop's last index is 49, so this name is in the script only if the second generation saw
    // the final edit.
    QVERIFY(readFile(p->previewFolder() + "/skin.js").contains("edit49"));
}

void TestSkinPreview::folderContents()
{
    QSharedPointer<SkinModel2> model = newModel();
    // Each kind of element accounts for files checked below: video and PDF for the pictures in
    // media, the animation for the lottie library.
    redBox(model, "box", 10, 10);
    add<SkinElementVideo>(model, model->root, "video");
    add<SkinElementPdf>(model, model->root, "pdf");
    ElementPtr lottie = add<SkinElementLottie>(model, model->root, "anim");
    dynamic_cast<SkinElementLottie *>(lottie.data())->animationData = kLottie;
    std::unique_ptr<SkinPreview> p(preview(model));
    QVERIFY(generate(p.get()));
    const QDir folder(p->previewFolder());
    const QByteArray script = readFile(folder.filePath("skin.js"));
    QVERIFY(!script.isEmpty());
    QVERIFY(!script.endsWith('\n'));
    QProcess node;
    // Node only parses the script here and does not run it. It must be on the PATH, or the wait
    // below fails.
    node.start("node", { "--check", folder.filePath("skin.js") });
    QVERIFY(node.waitForFinished(30000));
    QCOMPARE(node.exitCode(), 0);
    QVERIFY(folder.exists("images"));
    QVERIFY(folder.exists("media/skin_video_bg.png"));
    QVERIFY(folder.exists("media/skin_pdf_bg.png"));
    QVERIFY(folder.exists("3rdparty/lottie/lottie.min.js"));
    QVERIFY(folder.exists("index.html"));
}

void TestSkinPreview::unchangedImagesKept()
{
    QSharedPointer<SkinModel2> model = newModel();
    // The animation is one of the files the generator writes below "images".
    ElementPtr lottie = add<SkinElementLottie>(model, model->root, "anim");
    dynamic_cast<SkinElementLottie *>(lottie.data())->animationData = kLottie;
    std::unique_ptr<SkinPreview> p(preview(model));
    QVERIFY(generate(p.get()));
    QMap<QString, QDateTime> times;
    for (QDirIterator it(p->previewFolder() + "/images", QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        it.next();
        times.insert(it.filePath(), it.fileInfo().lastModified());
    }
    // Without this check an empty folder would pass, as the loop at the end would compare nothing.
    QVERIFY(!times.isEmpty());
    // Longer than one second, so a rewritten file gets a different time even on a file system that
    // stores whole seconds.
    QTest::qWait(1100);
    redBox(model, "other", 1, 1);
    QVERIFY(generate(p.get()));
    for (auto it = times.cbegin(); it != times.cend(); ++it)
        QCOMPARE(QFileInfo(it.key()).lastModified(), it.value());
}

void TestSkinPreview::pageText()
{
    QSharedPointer<SkinModel2> model = newModel();
    std::unique_ptr<SkinPreview> p(preview(model));
    QUrl loadedUrl;
    // Takes the place of the empty loader and keeps the address the preview asks for, so it can be
    // checked without a browser.
    p->pageLoader = [&](const QUrl &url) { loadedUrl = url; };
    QVERIFY(generate(p.get()));
    const QString page = QString::fromLatin1(readFile(p->previewFolder() + "/index.html"));
    QCOMPARE(page, p->pageText());
    QVERIFY(page.startsWith("<html><head><title>Preview</title>\n<style>body {font-family: Arial, Helvetica, "
                            "sans-serif; margin: 0; border: 0; overflow:hidden;}</style>\n</head>\n<body>\n"));
    // Every file of a generation has an address of its own.
    QVERIFY(
        page.contains("<script type=\"text/javascript\" src='zvpreview://preview/g1/rundivo_player.js'>\n</script>\n"
                      "<script type=\"text/javascript\" src=\"zvpreview://preview/g1/skin.js\">\n</script>\n"));
    QVERIFY(
        page.contains("object=new rundivoPlayer(\"container\");skin=new rundivoSkin(object, "
                      "\"zvpreview://preview/g1/\");object.readConfigString(\"<vrobject></vrobject>\");</script>\n"));
    QVERIFY(page.endsWith("</body></html>\n"));
    // The library's script tag belongs only to pages whose skin holds an animation; lottieRuns()
    // checks the other case.
    QVERIFY(!page.contains("lottie"));
    QCOMPARE(loadedUrl, QUrl("zvpreview://preview/g1/index.html"));
    // A reload without a new generation still moves the addresses from g1 to g2, so the browser
    // cannot answer them with files it has cached.
    p->reloadPage();
    QCOMPARE(loadedUrl, QUrl("zvpreview://preview/g2/index.html"));
    QVERIFY(p->pageText().contains("src=\"zvpreview://preview/g2/skin.js\""));
}

// The page's pixels show the red box at its place.
void TestSkinPreview::pageShowsSkin()
{
    QSharedPointer<SkinModel2> model = newModel();
    model->setWindowSize(320, 240);
    redBox(model, "box", 20, 30);
    std::unique_ptr<SkinPreview> p(preview(model, false));
    p->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.get()));
    QVERIFY(loadInBrowser(p.get()));
    QImage shot;
    // The load may be reported before the skin is painted, so pictures are taken until the centre
    // of the box is red or 10 seconds have passed.
    const bool red = QTest::qWaitFor(
        [&] {
            shot = p->webView->grab().toImage();
            return shot.pixelColor(45, 55) == QColor(255, 0, 0);
        },
        10000);
    // Saved before the check, so that the picture is there to look at when the check fails.
    shot.save(QDir::temp().filePath("skinpreview-redbox.png"));
    QVERIFY2(red, qPrintable(shot.pixelColor(45, 55).name()));
    // The box covers 20 to 70 across and 30 to 80 down. This point lies before its top left
    // corner, and 75, 85 lies 5 pixels past the opposite one, so a page that is red all over
    // fails.
    QVERIFY(shot.pixelColor(10, 10) != QColor(255, 0, 0));
    QVERIFY(shot.pixelColor(75, 85) != QColor(255, 0, 0));

    // The canvas draws the same skin with the box at the same place.
    std::unique_ptr<DialogSkin2> w(editorWindow());
    w->model->setWindowSize(320, 240);
    redBox(w->model, "box", 20, 30);
    const QImage canvas = w->canvas->paintWidgetPreview(false);
    canvas.save(QDir::temp().filePath("skinpreview-canvas.png"));
    QCOMPARE(canvas.pixelColor(45, 55), QColor(255, 0, 0));
    QVERIFY(canvas.pixelColor(10, 10) != QColor(255, 0, 0));
}

void TestSkinPreview::lottieRuns()
{
    QSharedPointer<SkinModel2> model = newModel();
    ElementPtr e = add<SkinElementLottie>(model, model->root, "anim");
    auto *lottie = dynamic_cast<SkinElementLottie *>(e.data());
    lottie->animationData = kLottie;
    lottie->width = 80;
    lottie->height = 80;
    std::unique_ptr<SkinPreview> p(preview(model, false));
    p->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.get()));
    QVERIFY(loadInBrowser(p.get()));
    // The library's tag has to come before skin.js, because scripts load in page order and the
    // skin uses the library.
    QVERIFY(p->pageText().contains("src=\"zvpreview://preview/g1/3rdparty/lottie/lottie.min.js\">\n</script>\n"
                                   "<script type=\"text/javascript\" src=\"zvpreview://preview/g1/skin.js\">"));
    // Two things must hold: the library's object exists in the page, and at least one svg element
    // was created, which shows that the animation was set up.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return evaluate(p->webView->page(), "typeof lottie + ':' + document.querySelectorAll('svg').length")
                       .toString()
                       .startsWith("object:") &&
                   evaluate(p->webView->page(), "document.querySelectorAll('svg').length").toInt() > 0;
        },
        10000));
    p->webView->grab().toImage().save(QDir::temp().filePath("skinpreview-lottie.png"));
}

void TestSkinPreview::scriptErrorLogged()
{
    QSharedPointer<SkinModel2> model = newModel();
    std::unique_ptr<SkinPreview> p(preview(model, false));
    QVERIFY(loadInBrowser(p.get()));
    const QtMessageHandler previous = qInstallMessageHandler(collectLog);
    // The timeout makes the error happen in the page after the evaluated script has ended, as an
    // uncaught error of the skin would. The closing 1 gives evaluate() a result to return at once.
    evaluate(p->webView->page(), "setTimeout(function() { undefinedFunctionOfTheSkin(); }, 0); 1");
    const bool seen = QTest::qWaitFor(
        [] {
            for (const QString &line : logLines().lines())
                if (line.contains(" line ") && line.contains("undefinedFunctionOfTheSkin"))
                    return true;
            return false;
        },
        10000);
    // Put back before the check, since a failed QVERIFY leaves the function and its own message
    // has to be printed.
    qInstallMessageHandler(previous);
    QVERIFY2(seen, qPrintable(logLines().lines().join('\n')));
}

// File URLs, addresses that climb out of the folder and file images give the page nothing.
void TestSkinPreview::pageReachesOnlyItsFolder()
{
    QSharedPointer<SkinModel2> model = newModel();
    std::unique_ptr<SkinPreview> p(preview(model, false));
    QVERIFY(loadInBrowser(p.get()));
    // A synchronous request that returns status and length, such as 200:1234, or the word refused
    // when the browser throws.
    const QString get = "(function(u){var x=new XMLHttpRequest();try{x.open('GET',u,false);x.send();"
                        "return x.status+':'+x.responseText.length;}catch(e){return 'refused';}})('%1')";
    QCOMPARE(evaluate(p->webView->page(), get.arg("file:///etc/hostname")).toString(), QStringLiteral("refused"));
    const QString climbed =
        evaluate(p->webView->page(), get.arg("zvpreview://preview/../../../../etc/hostname")).toString();
    // A browser may shorten the climbing path before it asks, so a thrown error, an empty status
    // and a 404 all count as no access.
    QVERIFY2(climbed == "refused" || climbed.startsWith("0:") || climbed.startsWith("404"), qPrintable(climbed));
    // The counterpart: the same script does read a file of the folder, so the refusals above do
    // not come from a broken request.
    QVERIFY(evaluate(p->webView->page(), get.arg("zvpreview://preview/skin.js")).toString().startsWith("200:"));
    const QString image = "(function(){var i=new Image();i.src='file:///usr/share/pixmaps/debian-logo.png';"
                          "document.body.appendChild(i);return 1;})()";
    evaluate(p->webView->page(), image);
    // The image loads in the background; one that got no data keeps a natural width of 0.
    QTest::qWait(300);
    QCOMPARE(evaluate(p->webView->page(), "document.images[document.images.length-1].naturalWidth").toInt(), 0);
}

void TestSkinPreview::schemeRefusals()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("images");
    QFile(dir.filePath("images/a.png")).open(QIODevice::WriteOnly);
    // By its name the link lies inside the folder, but its target does not. The check below
    // expects the target to decide.
    QFile::link("/etc/hostname", dir.filePath("images/link.txt"));
    SkinPreviewScheme scheme(dir.path());
    const QString base = SkinPreviewScheme::baseUrl();
    // The expected path is canonical too, since the temporary folder may itself be reached through
    // a link.
    QCOMPARE(scheme.fileForUrl(QUrl(base + "images/a.png")),
             QFileInfo(dir.filePath("images/a.png")).canonicalFilePath());
    // The player script is not in the folder; this one name is answered with the application's own
    // copy.
    QCOMPARE(scheme.fileForUrl(QUrl(base + "rundivo_player.js")), ZvPlayerScript::defaultSource());
    // A generation's segment only makes the address new.
    QCOMPARE(scheme.fileForUrl(QUrl(base + "g12/images/a.png")),
             QFileInfo(dir.filePath("images/a.png")).canonicalFilePath());
    QCOMPARE(scheme.fileForUrl(QUrl(base + "g3/rundivo_player.js")), ZvPlayerScript::defaultSource());
    QCOMPARE(scheme.fileForUrl(QUrl(base + "g3/%2E%2E/%2E%2E/etc/hostname")), QString());
    QCOMPARE(scheme.fileForUrl(QUrl(base + "images/link.txt")), QString());
    QCOMPARE(scheme.fileForUrl(QUrl(base + "%2E%2E/%2E%2E/etc/hostname")), QString());
    // The host part must match as well: the same path under another host gives no file.
    QCOMPARE(scheme.fileForUrl(QUrl("zvpreview://other/images/a.png")), QString());
    QCOMPARE(scheme.fileForUrl(QUrl::fromLocalFile(dir.filePath("images/a.png"))), QString());
}

// Only web and mail links reach the desktop, and the page stays where it was. The links are
// clicked with the mouse, as a user would: a scripted click may not leave the browser.
void TestSkinPreview::links()
{
    QSharedPointer<SkinModel2> model = newModel();
    std::unique_ptr<SkinPreview> p(preview(model, false));
    QList<QUrl> opened;
    DesktopUrls desktop;
    // Links that the page class lets out land in this list. Anything sent to the desktop past it
    // would land in the URL handlers instead, which must stay empty.
    ZvWebPage::setUrlOpenerForTesting([&](const QUrl &url) { opened << url; });
    p->resize(400, 300);
    p->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.get()));
    QVERIFY(loadInBrowser(p.get()));
    const QUrl pageUrl = p->webView->url();
    // Each call removes the link before it, so there is one link at a time, fixed at the top left,
    // 300 by 100 pixels and above the skin.
    const QString place = "(function(){var o=document.getElementById('zvlink');if(o)o.remove();"
                          "var a=document.createElement('a');a.id='zvlink';a.href='%1';a.textContent='link';"
                          "a.style.cssText='position:fixed;left:0;top:0;width:300px;height:100px;display:block;"
                          "z-index:99999;background:#00f';document.body.appendChild(a);return 1;})()";
    // The web view does not take mouse input itself; its focus proxy is the child widget that
    // does.
    QWidget *input = p->webView->focusProxy();
    QVERIFY(input);
    for (const QString url : { "https://example.org/a", "mailto:someone@example.org", "file:///etc/passwd",
                               "ssh://example.org", "http://example.org/b" }) {
        evaluate(p->webView->page(), place.arg(url));
        QTest::qWait(100);
        QTest::mouseClick(input, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QTest::qWait(300);
    }
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 3, 5000);
    // Three links are in by now; the pause lets a wrongly accepted fourth arrive before the list
    // is compared.
    QTest::qWait(300);
    ZvWebPage::setUrlOpenerForTesting({});
    QCOMPARE(opened, QList<QUrl>({ QUrl("https://example.org/a"), QUrl("mailto:someone@example.org"),
                                   QUrl("http://example.org/b") }));
    QVERIFY(desktop.opened.isEmpty());
    QCOMPARE(p->webView->url(), pageUrl);
}

void TestSkinPreview::titleAndMobile()
{
    QSharedPointer<SkinModel2> model = newModel();
    std::unique_ptr<SkinPreview> p(preview(model));
    p->setWindowSize(800, 600);
    p->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.get()));
    QTRY_COMPARE(p->windowTitle(), QStringLiteral("(800x600 - Desktop) Live Preview - demo.zvsk"));
    QVERIFY(generate(p.get()));
    const int generations = p->generationsRequested;
    const int loads = p->pageLoads;
    p->setIsMobile(true);
    p->updateTitle();
    QCOMPARE(p->windowTitle(), QStringLiteral("(800x600 - Mobile) Live Preview - demo.zvsk"));
    // Switching to mobile loads the page again but needs no new files: the tick that follows must
    // leave the number of generations as it was.
    QCOMPARE(p->pageLoads, loads + 1);
    p->slotTimer();
    QCOMPARE(p->generationsRequested, generations);
    QCOMPARE(p->size(), QSize(800, 600));
    p->setTitle("other.zvsk", QString());
    QCOMPARE(p->windowTitle(), QStringLiteral("Live Preview - other.zvsk"));
}

// Cancel ends a long generation: nothing written, the page kept; the next change starts anew.
void TestSkinPreview::cancel()
{
    QSharedPointer<SkinModel2> model = newModel();
    redBox(model, "first", 0, 0);
    std::unique_ptr<SkinPreview> p(preview(model));
    p->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.get()));
    UpdatePreviewWorker::setDelayForTesting(5000);
    QSignalSpy loaded(p.get(), &SkinPreview::pageReloaded);
    p->slotTimer();
    QTRY_VERIFY(p->workerProgress->isVisible());
    p->slotTimer();
    QVERIFY(p->progressPanel->isVisible());
    // The worker was told to take 5 seconds. The flag is set on the progress object, and the busy
    // state has to end within the 10 seconds allowed below.
    p->dialogProgress->setCanceled(true);
    p->slotTimer();
    QTRY_VERIFY_WITH_TIMEOUT(!p->workerBusy, 10000);
    // This was the preview's first generation, so a skin.js in the folder could only come from the
    // cancelled one.
    QVERIFY(!QFile::exists(p->previewFolder() + "/skin.js"));
    QCOMPARE(loaded.count(), 0);
    QVERIFY(!p->progressPanel->isVisible());

    UpdatePreviewWorker::setDelayForTesting(0);
    // A cancelled generation is not tried again by itself: this tick finds no new change and the
    // count stays at 1. Only generate(), which marks one, starts the next.
    p->slotTimer();
    QCOMPARE(p->generationsRequested, 1);
    QVERIFY(generate(p.get()));
    QVERIFY(readFile(p->previewFolder() + "/skin.js").contains("first"));
}

// Each preview has a folder of its own; closing waits for the worker and removes it.
void TestSkinPreview::folders()
{
    QSharedPointer<SkinModel2> model = newModel();
    // Made directly and not through preview(), so that it still deletes itself when closed, which
    // is what this test watches.
    auto *one = new SkinPreview("a", model, false, QSharedPointer<ZvProject>(), nullptr);
    std::unique_ptr<SkinPreview> two(preview(model));
    QVERIFY(one->previewFolder() != two->previewFolder());
    QCOMPARE(QFileInfo(one->previewFolder()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());
    // Copied now, because the preview is gone by the time the folder is checked.
    const QString folder = one->previewFolder();
    UpdatePreviewWorker::setDelayForTesting(3000);
    one->timer->stop();
    one->pageLoader = [](const QUrl &) {};
    one->slotTimer();
    one->resize(300, 200);
    one->show();
    QVERIFY(QTest::qWaitForWindowExposed(one));
    // Turns null when the preview is deleted, so the test can wait for that without touching freed
    // memory.
    QPointer<SkinPreview> guard(one);
    one->close();
    QTRY_VERIFY(!guard);
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(QSettings().contains("skineditor/livepreview"));
}

// Opened once and raised after that; closed, the next opening makes a new one.
void TestSkinPreview::editorOpensPreview()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    w->fileName = "/somewhere/demo.zvsk";
    w->livePreviewAction->trigger();
    QPointer<SkinPreview> first = w->livePreview;
    QVERIFY(first);
    QVERIFY(first->isVisible());
    w->livePreviewAction->trigger();
    QCOMPARE(w->livePreview, first);
    w->updateLivePreviewTitle();
    QCOMPARE(first->windowTitle(), QStringLiteral("Live Preview - demo.zvsk"));
    // A change of the skin marks the preview.
    first->filesDirty = false;
    w->updateLivePreview();
    QVERIFY(first->filesDirty);
    first->close();
    QTRY_VERIFY(!first);
    QVERIFY(!w->livePreview);
    w->livePreviewAction->trigger();
    QVERIFY(w->livePreview);
    w->livePreview->close();
    QTRY_VERIFY(!w->livePreview);
}

void TestSkinPreview::editorSizesAndMobile()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    // Without a preview only the check changes; the next preview starts in mobile mode.
    w->previewMobileAction->trigger();
    QVERIFY(w->previewMobileAction->isChecked());
    QVERIFY(!w->livePreview);
    // The size is read from the entry's text: 800x600 gives a window of 800 by 600. The mode comes
    // from the checked action, which is why the preview is mobile although the text says Desktop.
    auto *size = new QAction("800x600 - Desktop", w->previewMenu);
    w->previewMenu->addAction(size);
    size->trigger();
    QVERIFY(w->livePreview);
    QVERIFY(w->livePreview->isMobile);
    QCOMPARE(w->livePreview->size(), QSize(800, 600));
    // An entry without numbers leaves the size alone.
    auto *odd = new QAction("big - Desktop", w->previewMenu);
    w->previewMenu->addAction(odd);
    odd->trigger();
    QCOMPARE(w->livePreview->size(), QSize(800, 600));
    w->previewMobileAction->trigger();
    QVERIFY(!w->livePreview->isMobile);
    w->livePreview->close();
    QTRY_VERIFY(!w->livePreview);
}

// A large skin opened with the preview on: keys sent to the editor while the preview regenerates
// all arrive, the progress shows inside the preview, and no other window takes the focus.
void TestSkinPreview::keysReachEditorWhileRegenerating()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("large.zvsk");
    {
        QSharedPointer<SkinModel2> large = newModel();
        // Fifty boxes to a row, 20 apart: box 57 is at 140, 20.
        for (int i = 0; i < 2000; ++i)
            redBox(large, QStringLiteral("r%1").arg(i), (i % 50) * 20, (i / 50) * 20);
        QVERIFY(large->save(path, false));
    }
    std::unique_ptr<DialogSkin2> w(editorWindow());
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->livePreviewAction->trigger();
    const QPointer<SkinPreview> p = w->livePreview;
    QVERIFY(p);
    {
        // The open's own progress window is served until the file is read.
        Seam seam;
        seam.answers << [](QDialog *dialog) {
            QDeadlineTimer deadline(120000);
            while (dialog->result() != QDialog::Accepted && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            return int(QDialog::Accepted);
        };
        QVERIFY(w->loadFile(path, QString(), false));
    }
    // The generation caused by opening the file has to be over, so that the one met by the keys is
    // the one started below.
    QTRY_VERIFY_WITH_TIMEOUT(p->generation() >= 1 && !p->workerBusy, 60000);
    const ElementPtr tile = w->model->root->children.at(7);
    selectElements(w.get(), { tile });
    const float startX = tile->x();

    w->activateWindow();
    w->canvas->setFocus();
    QTRY_VERIFY(w->isActiveWindow());
    QWidget *const focus = QApplication::focusWidget();
    QCOMPARE(focus, w->canvas);
    QList<QWindow *> focusWindows;
    const QObject watching;
    // The local object is the connection's context, so the connection ends with this function and
    // cannot write to the list afterwards.
    connect(qApp, &QGuiApplication::focusWindowChanged, &watching, [&](QWindow *window) { focusWindows << window; });
    // Long enough that all five keys meet one generation under way.
    UpdatePreviewWorker::setDelayForTesting(8000);
    w->updateLivePreview();
    QTRY_VERIFY(p->progressPanel->isVisible());
    for (int i = 0; i < 5; ++i) {
        QVERIFY2(p->workerBusy && p->progressPanel->isVisible(), "the key did not meet a regeneration");
        // Sent to the window and not to the canvas, so the key takes the usual way through the
        // focus and would miss the canvas if the focus had moved.
        QTest::keyClick(w->windowHandle(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::qWait(300);
    }
    // Shift with an arrow key moves the selection by 10, so five keys that all arrived make 50.
    QCOMPARE(tile->x() - startX, 50.f);
    QVERIFY(p->progressPanel->isVisible());
    QCOMPARE(QApplication::activeWindow(), w.get());
    QCOMPARE(QApplication::focusWidget(), focus);
    QVERIFY2(focusWindows.isEmpty(), "another window took the focus");
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY2(top == w.get() || top == p || !top->isVisible() || !top->isModal(), qPrintable(top->windowTitle()));
    // Closing waits for the worker, which may still be in its 8 second delay, hence the longer
    // limit.
    p->close();
    QTRY_VERIFY_WITH_TIMEOUT(!p, 20000);
}

// The GUI thread's share of a request, and its longest stall while a 500-element skin generates.
void TestSkinPreview::speed()
{
    QSharedPointer<SkinModel2> model = newModel();
    for (int i = 0; i < 500; ++i)
        redBox(model, QStringLiteral("r%1").arg(i), (i % 25) * 30, (i / 25) * 30);
    std::unique_ptr<SkinPreview> p(preview(model));
    QVERIFY(generate(p.get()));
    QSignalSpy loaded(p.get(), &SkinPreview::pageReloaded);
    redBox(model, "edited", 5, 5);
    QElapsedTimer toPage;
    toPage.start();
    p->updatePreviewFiles();
    QElapsedTimer timer;
    timer.start();
    p->slotTimer();
    // Nanoseconds to microseconds. Only the tick itself is measured here, while toPage also covers
    // marking the change and runs until the page load.
    const qint64 request = timer.nsecsElapsed() / 1000;
    qint64 longest = 0;
    QElapsedTimer gap;
    gap.start();
    QTimer probe;
    probe.setInterval(1);
    // A 1 ms timer ticks only when the event loop is free, so the longest gap between two ticks is
    // the longest time the GUI thread was held up.
    connect(&probe, &QTimer::timeout, this, [&] { longest = qMax(longest, gap.restart()); });
    probe.start();
    QVERIFY(loaded.wait(60000));
    const qint64 page = toPage.elapsed();
    probe.stop();
    // The figures are only reported; no limit is checked, as they depend on the machine.
    qInfo("500 elements: request %lld us on the GUI thread, longest GUI stall %lld ms, edit to page %lld ms", request,
          longest, page);
}

int main(int argc, char **argv)
{
    // Qt WebEngine accepts custom schemes only before the application object exists, and the
    // shared OpenGL contexts must be asked for before it too.
    SkinPreviewScheme::registerScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    EditorTestApplication app(argc, argv);
    testApp = &app;
    zvApp = &app;
    TestSkinPreview test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_skinpreview.moc"
