// The 3D model view in Qt WebEngine: our page shows generated models read through the
// model scheme, the channel's echo, the navigation policy, and the swap with the image widget.
#include "paneltesting.h"
#include "support/projecttesting.h"

#include "project/config/rdvconfigobject3dvector.h"
#include "project/config/rdvconfigobjectinput.h"
#include "project/config/rdvconfigobjecttransform3d.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "viewer/panel/zvobjectviewer.h"
#include "viewer/three/zvobjectthreewidget.h"
#include "viewer/three/zvthreecallback.h"
#include "viewer/three/zvthreemodelpage.h"
#include "viewer/three/zvthreemodelscheme.h"
#include "viewer/zvobjectimageviewer.h"
#include "viewer/zvobjectimagewidget.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <QtTest>

#include <memory>

namespace {

// Links handed to the desktop, by scheme.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by its name as a string, so it has to stay a slot, and a new
    // name must also go into initTestCase.
    void record(const QUrl &url) { urls << url; }
};

// Makes the asynchronous runJavaScript look like a plain call: the wait keeps the event loop
// running, through which the answer arrives. After 20 s without one the caller gets the text "<no
// answer>", which is a non-empty string and not an invalid value.
QVariant evaluate(QWebEnginePage *page, const QString &script)
{
    // The answer may come after a timeout has returned: it goes into state it keeps alive.
    struct Answer
    {
        QVariant result;
        bool done = false;
    };
    const auto answer = QSharedPointer<Answer>::create();
    page->runJavaScript(script, [answer](const QVariant &v) {
        answer->result = v;
        answer->done = true;
    });
    if (!QTest::qWaitFor([&] { return answer->done; }, 20000))
        return QStringLiteral("<no answer>");
    return answer->result;
}

// Waits until the page's expression is true; false after 30 s.
bool waitForPage(QWebEnginePage *page, const QString &expression)
{
    // The brackets keep an expression with && whole under the double negation, which turns any
    // result into a boolean. A script that throws, for example because window.zvModelView is not
    // there yet, gives an invalid value that reads as false, so polling goes on.
    return QTest::qWaitFor([&] { return evaluate(page, QStringLiteral("!!(%1)").arg(expression)).toBool(); }, 30000);
}

// Carries the page's state over as JSON text, so nested objects arrive as plain maps. The result
// is an empty map while the page has set no state, and also when the answer is not valid JSON.
QVariantMap viewState(QWebEnginePage *page)
{
    const QString json = evaluate(page, QStringLiteral("JSON.stringify(window.zvModelView || {})")).toString();
    return QJsonDocument::fromJson(json.toUtf8()).object().toVariantMap();
}

// One triangle whose buffer lies in a subfolder beside the model.
void writeGltf(const QDir &dir)
{
    // Nine floats of 4 bytes make the 36 bytes that byteLength states twice in the JSON below.
    // Changing the points means changing the lengths, the count of 3 and the min and max there
    // too.
    QByteArray bin;
    const float points[9] = { 0, 0, 0, 1, 0, 0, 0, 1, 0 };
    bin.append(reinterpret_cast<const char *>(points), sizeof(points));
    QVERIFY(writeTestFile(dir.filePath(QStringLiteral("buffers/tri.bin")), bin));
    const QByteArray json = R"({
  "asset": {"version": "2.0"},
  "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
  "buffers": [{"uri": "buffers/tri.bin", "byteLength": 36}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                 "min": [0, 0, 0], "max": [1, 1, 0]}]
})";
    QVERIFY(writeTestFile(dir.filePath(QStringLiteral("model.gltf")), json));
}

// A cube of six quads: 12 triangles, 36 corners as the loader unrolls them.
void writeObj(const QDir &dir, const QString &name = QStringLiteral("model.obj"))
{
    // OBJ indices count from 1, so the faces use 1 to 8 for the eight corners.
    const QByteArray obj = "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\n"
                           "v -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
                           "f 1 2 3 4\nf 5 8 7 6\nf 1 5 6 2\nf 2 6 7 3\nf 3 7 8 4\nf 5 1 4 8\n";
    QVERIFY(writeTestFile(dir.filePath(name), obj));
}

// A single facet in the text form of STL, which gives the 3 vertices that showsModel expects.
void writeStl(const QDir &dir)
{
    const QByteArray stl = "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
                           "endloop\nendfacet\nendsolid t\n";
    QVERIFY(writeTestFile(dir.filePath(QStringLiteral("model.stl")), stl));
}

} // namespace

// Runs the real page in a real web view. A typical test writes model files into a fresh folder,
// builds a project that names one of them, shows the widget through shownWidget and then asks the
// page by script what it holds. The page works asynchronously, so a test waits for a state before
// it compares. The last tests put the same view inside the image viewer and the whole panel.
class TestZvObjectThreeWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void showsModel_data();
    void showsModel();
    void transformReachesPage();
    void withoutWebGlSaysSo();
    void callbackAnswers();
    void navigationPolicy_data();
    void navigationPolicy();
    void schemeServesModelFolderOnly_data();
    void schemeServesModelFolderOnly();
    void imageViewerSwapsViews();
    void panelWithModelProject();

private:
    QSharedPointer<ZvObjectProject> modelProject(const QString &fileName);
    // A shown view whose page has connected to the channel.
    ZvObjectThreeWidget *shownWidget(QSharedPointer<ZvObjectProject> project);

    std::unique_ptr<ProjectTestScope> scope;
    // Replaced before each test row, so files written by one row are not there for the next.
    std::unique_ptr<QTemporaryDir> dir;
    // Owned here; the raw pointer that shownWidget returns is valid until cleanup or the next call
    // of shownWidget.
    std::unique_ptr<ZvObjectThreeWidget> widget;
    QSharedPointer<ZvObjectProject> project;
    // The URL handlers point at this member, so cleanupTestCase removes them while it still
    // exists.
    UrlRecorder recorder;
};

// The file and mailto handlers are there for the refused links: one that was passed on after all
// would be recorded and fail the test, where otherwise the desktop might open a program.
void TestZvObjectThreeWidget::initTestCase()
{
    scope = std::make_unique<ProjectTestScope>();
    initObjectConfigMaps();
    for (const char *scheme : { "http", "https", "file", "mailto" })
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "record");
}

void TestZvObjectThreeWidget::cleanupTestCase()
{
    for (const char *scheme : { "http", "https", "file", "mailto" })
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void TestZvObjectThreeWidget::init()
{
    // Assigning a new folder deletes the old one with its contents; cleanup has dropped the widget
    // that read from it by then.
    dir = std::make_unique<QTemporaryDir>();
    recorder.urls.clear();
}

void TestZvObjectThreeWidget::cleanup()
{
    // The widget goes first, so that the project it was built on still exists while it is torn
    // down.
    widget.reset();
    project.reset();
}

// The name is stored as given and may be empty, relative or absolute. Tests without a model pass
// an empty one, and a relative one also needs the project's own file name set.
QSharedPointer<ZvObjectProject> TestZvObjectThreeWidget::modelProject(const QString &fileName)
{
    auto p = QSharedPointer<ZvObjectProject>::create();
    prepare(*p, 1, 1, 1);
    p->config->input->setInputType(InputType3dModel);
    p->config->input->setModelFilename(fileName);
    return p;
}

// Returns null if the window is not exposed or the page does not connect in time, so callers check
// the pointer before they use it.
ZvObjectThreeWidget *TestZvObjectThreeWidget::shownWidget(QSharedPointer<ZvObjectProject> p)
{
    widget = std::make_unique<ZvObjectThreeWidget>(p, nullptr);
    widget->resize(400, 300);
    widget->show();
    if (!QTest::qWaitForWindowExposed(widget.get()))
        return nullptr;
    // Scripts that use window.zvCallback would throw before the channel has set it, so no test
    // gets the widget earlier.
    if (!waitForPage(widget->modelPage(), QStringLiteral("window.zvCallback")))
        return nullptr;
    return widget.get();
}

// Vertices count triangle corners, not distinct points: the cube has 8 points, but 6 quads x 2
// triangles x 3 corners = 36.
void TestZvObjectThreeWidget::showsModel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("meshes");
    QTest::addColumn<int>("vertices");
    QTest::newRow("glTF, buffer in a subfolder") << QStringLiteral("model.gltf") << 1 << 3;
    QTest::newRow("OBJ cube") << QStringLiteral("model.obj") << 1 << 36;
    QTest::newRow("STL") << QStringLiteral("model.stl") << 1 << 3;
    // An unescaped # would start the URL's fragment and cut the file name short. The expected form
    // is a%20model%20%231.obj.
    QTest::newRow("name with a space and a hash") << QStringLiteral("a model #1.obj") << 1 << 36;
}

void TestZvObjectThreeWidget::showsModel()
{
    QFETCH(QString, name);
    QFETCH(int, meshes);
    QFETCH(int, vertices);
    const QDir folder(dir->path());
    // Every row writes the same files, so the project's model name alone decides which one is
    // shown.
    writeGltf(folder);
    writeObj(folder);
    writeStl(folder);
    writeObj(folder, QStringLiteral("a model #1.obj"));
    // A relative name is read from the project file's folder.
    project = modelProject(name);
    // Set before the widget is made, because the model name is relative. The project file itself
    // is never written; its path only supplies the folder.
    project->setProjectFilename(folder.filePath(QStringLiteral("model.rdvx")));
    ZvObjectThreeWidget *w = shownWidget(project);
    QVERIFY(w);
    QCOMPARE(w->modelPage()->url(), QUrl(QStringLiteral("qrc:/resources/three/viewer.html")));
    // Waiting for either final status lets a failed load end the wait at once, and the check below
    // then reports the page's own error text.
    QVERIFY2(waitForPage(w->modelPage(), QStringLiteral("['loaded', 'error'].includes(window.zvModelView.status)")),
             qPrintable(QJsonDocument::fromVariant(viewState(w->modelPage())).toJson()));
    const QVariantMap state = viewState(w->modelPage());
    QVERIFY2(state.value(QStringLiteral("status")) == QLatin1String("loaded"),
             qPrintable(state.value(QStringLiteral("error")).toString()));
    QCOMPARE(state.value(QStringLiteral("meshes")).toInt(), meshes);
    QCOMPARE(state.value(QStringLiteral("vertices")).toInt(), vertices);
    // Compares the beginning only, so the page's URL may carry something after the file name.
    QVERIFY(
        state.value(QStringLiteral("url"))
            .toString()
            .startsWith(QStringLiteral("rundivo-model://model/") + QString::fromLatin1(QUrl::toPercentEncoding(name))));
    // The counts above hold with or without WebGL; drawing can be checked only where the page got
    // a context.
    if (state.value(QStringLiteral("webgl")).toBool()) {
        // Something other than the background is drawn in the middle of the view.
        QVERIFY(evaluate(w->modelPage(), QStringLiteral("window.zvModelView.drawn")).toBool());
    } else {
        qInfo("No WebGL here: the model is read but its drawing is not checked");
    }
}

void TestZvObjectThreeWidget::transformReachesPage()
{
    const QDir folder(dir->path());
    writeObj(folder);
    project = modelProject(folder.filePath(QStringLiteral("model.obj")));
    ZvObjectThreeWidget *w = shownWidget(project);
    QVERIFY(w);
    QVERIFY(waitForPage(w->modelPage(), QStringLiteral("window.zvModelView.status === 'loaded'")));
    RdvConfigObjectTransform3D *node = project->config->imageProcessing->transform->transform3d;
    node->setScale(2.5);
    node->translation->setX(1);
    node->translation->setY(-2);
    node->translation->setZ(3);
    node->rotation->setY(90);
    // The setters come first and the signal last; the page is then given time to follow, since the
    // values reach it asynchronously.
    emit project->transformationsChanged();
    QVERIFY(waitForPage(w->modelPage(), QStringLiteral("window.zvModelView.transform.scale === 2.5")));
    // An exact text comparison, so the order of the keys counts as well. The rotation axes that
    // were not set are expected as 0.
    QCOMPARE(evaluate(w->modelPage(), QStringLiteral("JSON.stringify(window.zvModelView.transform)")).toString(),
             QStringLiteral(R"({"scale":2.5,"translation":[1,-2,3],"rotation":[0,90,0]})"));

    // Another model file: the page follows; a missing one leaves the view empty.
    writeStl(folder);
    project->config->input->setModelFilename(folder.filePath(QStringLiteral("model.stl")));
    emit project->inputModified(false);
    // The status is still 'loaded' from the OBJ file, so the URL has to be part of the condition
    // or the wait could end before the change arrives.
    QVERIFY(waitForPage(w->modelPage(), QStringLiteral("window.zvModelView.url.includes('model.stl') && "
                                                       "window.zvModelView.status === 'loaded'")));
    // No file of this name is written. The page is expected to report 'empty' and not 'error'.
    project->config->input->setModelFilename(folder.filePath(QStringLiteral("gone.obj")));
    emit project->inputModified(false);
    QVERIFY(waitForPage(w->modelPage(), QStringLiteral("window.zvModelView.status === 'empty'")));
}

void TestZvObjectThreeWidget::withoutWebGlSaysSo()
{
    const QDir folder(dir->path());
    writeObj(folder);
    project = modelProject(folder.filePath(QStringLiteral("model.obj")));
    ZvObjectThreeWidget *w = shownWidget(project);
    QVERIFY(w);
    // A machine without WebGL: the canvas gives no context.
    QWebEngineScript noWebGl;
    noWebGl.setName(QStringLiteral("nowebgl"));
    // The override must be in place before the page's own code asks for a context.
    noWebGl.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // The page's scripts run in the main world; a prototype changed in an isolated world would not
    // affect them.
    noWebGl.setWorldId(QWebEngineScript::MainWorld);
    noWebGl.setSourceCode(QStringLiteral("HTMLCanvasElement.prototype.getContext = function () { return null; };"));
    // Scripts inserted now take effect with the next load, which is why the page, already loaded
    // by shownWidget, is reloaded below.
    w->modelPage()->scripts().insert(noWebGl);
    // The old page reads as loaded too until the reload has replaced it.
    QSignalSpy reloaded(w->modelPage(), &QWebEnginePage::loadFinished);
    w->modelPage()->triggerAction(QWebEnginePage::Reload);
    QTRY_VERIFY_WITH_TIMEOUT(reloaded.count() > 0, 30000);
    // Without WebGL the model is still read, so the status is the same as with it, and only the
    // webgl flag and the message differ.
    QVERIFY(
        waitForPage(w->modelPage(), QStringLiteral("window.zvModelView && window.zvModelView.status === 'loaded'")));
    QCOMPARE(evaluate(w->modelPage(), QStringLiteral("window.zvModelView.webgl")).toBool(), false);
    QCOMPARE(evaluate(w->modelPage(), QStringLiteral("document.getElementById('message').textContent")).toString(),
             QStringLiteral("The 3D view needs WebGL, which is not available here."));
    QCOMPARE(evaluate(w->modelPage(), QStringLiteral("document.querySelectorAll('canvas').length")).toInt(), 0);
}

void TestZvObjectThreeWidget::callbackAnswers()
{
    project = modelProject(QString());
    ZvObjectThreeWidget *w = shownWidget(project);
    QVERIFY(w);
    // Channel calls return nothing directly; the answer goes to the function passed last. Both
    // answers are parked on window, where the next script can wait for them.
    evaluate(w->modelPage(), QStringLiteral("window.zvCallback.uhhh('x', (r) => { window.answerX = r; });"
                                            "window.zvCallback.uhhh((r) => { window.answerNone = r; });"));
    QVERIFY(waitForPage(w->modelPage(), QStringLiteral("window.answerX !== undefined && "
                                                       "window.answerNone !== undefined")));
    QCOMPARE(evaluate(w->modelPage(), QStringLiteral("window.answerX")).toString(), QStringLiteral("YEAH: x"));
    // A missing argument gives the same answer as an empty one, from the page as well as from C++
    // below.
    QCOMPARE(evaluate(w->modelPage(), QStringLiteral("window.answerNone")).toString(), QStringLiteral("YEAH: "));
    QCOMPARE(w->callbackObject()->uhhh(), QStringLiteral("YEAH: "));
}

// An empty second column means that the desktop must get nothing. Whatever the row, the view
// itself has to stay on its page.
void TestZvObjectThreeWidget::navigationPolicy_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("handedToDesktop");
    const QString click = QStringLiteral("(() => { const a = document.createElement('a'); a.href = '%1';"
                                         " document.body.appendChild(a); a.click(); })()");
    QTest::newRow("http link") << click.arg(QStringLiteral("http://example.org/a")) << "http://example.org/a";
    QTest::newRow("https link") << click.arg(QStringLiteral("https://example.org/b")) << "https://example.org/b";
    QTest::newRow("file link") << click.arg(QStringLiteral("file:///etc/passwd")) << "";
    QTest::newRow("mailto link") << click.arg(QStringLiteral("mailto:a@example.org")) << "";
    QTest::newRow("another qrc page") << click.arg(QStringLiteral("qrc:/resources/three/lib/LICENSE")) << "";
    QTest::newRow("model scheme page") << click.arg(QStringLiteral("rundivo-model://model/x.obj")) << "";
    // Uses https, a scheme that is passed on when a link is clicked, so the row shows that a
    // sub-frame's address is not handed over.
    QTest::newRow("sub-frame") << QStringLiteral(
                                      "(() => { const f = document.createElement('iframe');"
                                      " f.src = 'https://example.org/frame'; document.body.appendChild(f); })()")
                               << "";
}

void TestZvObjectThreeWidget::navigationPolicy()
{
    QFETCH(QString, script);
    QFETCH(QString, handedToDesktop);
    project = modelProject(QString());
    ZvObjectThreeWidget *w = shownWidget(project);
    QVERIFY(w);
    // A mark on the current document. A reload of the same page would leave the URL unchanged but
    // lose this mark.
    evaluate(w->modelPage(), QStringLiteral("window.stayed = true;"));
    evaluate(w->modelPage(), script);
    // An expected link can be waited for, up to 10 s. That nothing arrives can only be observed
    // for a while, hence the fixed pause.
    if (!handedToDesktop.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(recorder.urls.size(), 1, 10000);
    else
        QTest::qWait(500);
    QCOMPARE(recorder.urls, handedToDesktop.isEmpty() ? QList<QUrl>() : QList<QUrl>{ QUrl(handedToDesktop) });
    // The view is still on its page, the same document.
    QCOMPARE(w->modelPage()->url(), ZvObjectThreeWidget::pageUrl());
    QCOMPARE(evaluate(w->modelPage(), QStringLiteral("window.stayed === true")).toBool(), true);
}

// The second column is a path below the test's temporary folder; empty means refused.
void TestZvObjectThreeWidget::schemeServesModelFolderOnly_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("served");
    QTest::newRow("the model") << "rundivo-model://model/model.obj"
                               << "model/model.obj";
    QTest::newRow("beside it") << "rundivo-model://model/model.mtl"
                               << "model/model.mtl";
    QTest::newRow("below it") << "rundivo-model://model/tex/a.png"
                              << "model/tex/a.png";
    // %2E%2E decodes to "..", which leads to secret.txt beside the model folder. That file exists,
    // so an empty answer here is a refusal and not a missing file.
    QTest::newRow("escaped dots") << "rundivo-model://model/%2E%2E/secret.txt"
                                  << "";
    QTest::newRow("link out of the folder") << "rundivo-model://model/out/secret.txt"
                                            << "";
    QTest::newRow("missing file") << "rundivo-model://model/none.obj"
                                  << "";
    QTest::newRow("a folder") << "rundivo-model://model/tex"
                              << "";
    QTest::newRow("other host") << "rundivo-model://other/model.obj"
                                << "";
    QTest::newRow("other scheme") << "file:///model/model.obj"
                                  << "";
}

void TestZvObjectThreeWidget::schemeServesModelFolderOnly()
{
    QFETCH(QString, url);
    QFETCH(QString, served);
    const QDir root(dir->path());
    QVERIFY(writeTestFile(root.filePath(QStringLiteral("secret.txt")), "no"));
    QVERIFY(writeTestFile(root.filePath(QStringLiteral("model/model.obj")), "v 0 0 0\n"));
    QVERIFY(writeTestFile(root.filePath(QStringLiteral("model/model.mtl")), "\n"));
    QVERIFY(writeTestFile(root.filePath(QStringLiteral("model/tex/a.png")), "png"));
    // The link inside the model folder points to its parent, so out/secret.txt looks like a path
    // below the folder but resolves to a file outside it.
    QVERIFY(QFile::link(root.path(), root.filePath(QStringLiteral("model/out"))));
    ZvThreeModelScheme scheme;
    // Before a model is set, no row's URL is answered, not even the model's own.
    QCOMPARE(scheme.fileForUrl(QUrl(url)), QString());
    QCOMPARE(scheme.setModelFile(root.filePath(QStringLiteral("model/model.obj"))),
             QUrl(QStringLiteral("rundivo-model://model/model.obj")));
    // Compared in canonical form, because the temporary folder's own path may run through a link.
    QCOMPARE(scheme.fileForUrl(QUrl(url)),
             served.isEmpty() ? QString() : QFileInfo(root.filePath(served)).canonicalFilePath());
    // A missing model gives an empty URL and also ends access to the folder set before: the next
    // line repeats a request that may just have been served.
    QCOMPARE(scheme.setModelFile(root.filePath(QStringLiteral("model/none.obj"))), QUrl());
    QCOMPARE(scheme.fileForUrl(QUrl(url)), QString());
}

void TestZvObjectThreeWidget::imageViewerSwapsViews()
{
    project = modelProject(QString());
    ZvObjectImageViewer viewer(project, nullptr);
    viewer.resize(500, 400);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    // Through the QWidget reference the name layout is looked up in QWidget and not in the viewer
    // class.
    auto *grid = qobject_cast<QGridLayout *>(static_cast<QWidget &>(viewer).layout());
    QVERIFY(grid);
    // No file of this name is written, yet the call succeeds and brings up the 3D view.
    QVERIFY(viewer.load3dModel(QStringLiteral("ignored.obj")));
    ZvObjectThreeWidget *three = viewer.getThreeWidget();
    QVERIFY(three);
    // The second call must reuse the view made by the first; the checks below compare both the
    // count and the pointer.
    QVERIFY(viewer.load3dModel(QStringLiteral("ignored.obj")));
    QCOMPARE(viewer.findChildren<ZvObjectThreeWidget *>().size(), 1);
    QCOMPARE(viewer.getThreeWidget(), three);
    QCOMPARE(grid->itemAtPosition(0, 0)->widget(), three);
    QVERIFY(three->isVisible());
    QVERIFY(!viewer.getImageWidget()->isVisible());

    viewer.setViewerMode3d(false);
    QCOMPARE(grid->itemAtPosition(0, 0)->widget(), viewer.getImageWidget());
    QVERIFY(viewer.getImageWidget()->isVisible());
    QVERIFY(!three->isVisible());
    // Leaving 3D mode takes the view out of the grid cell and hides it, but it stays a child of
    // the viewer.
    QCOMPARE(viewer.findChildren<ZvObjectThreeWidget *>().size(), 1);
}

void TestZvObjectThreeWidget::panelWithModelProject()
{
    const QDir folder(dir->path());
    writeObj(folder);
    project = modelProject(folder.filePath(QStringLiteral("model.obj")));
    // Declared before the panel that gets its address, so it outlives the panel.
    RecordingWindow window;
    ZvObjectViewer panel(project, &window);
    panel.resize(900, 700);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The test makes this connection itself, so the signal emitted next reaches the panel's
    // projectChanged.
    QObject::connect(project.data(), &ZvObjectProject::objectProjectChanged, &panel, &ZvObjectViewer::projectChanged);
    emit project->objectProjectChanged();
    ZvObjectImageViewer *viewer = panel.imageViewer();
    QVERIFY(viewer->viewerMode3d());
    QVERIFY(viewer->getThreeWidget());
    QVERIFY(viewer->getThreeWidget()->isVisible());
    // The navigation boxes and the image tools are gone; transformation and point hotspots stay.
    for (const QString &label : { QStringLiteral("Column:"), QStringLiteral("Row:"), QStringLiteral("State:") }) {
        // A label that does not exist passes as well as a hidden one; just a visible one fails.
        for (QLabel *l : panel.findChildren<QLabel *>())
            if (l->text() == label)
                QVERIFY2(!l->isVisible(), qPrintable(label));
    }
    // The tick loads the model, no grid image.
    QWebEnginePage *page = viewer->getThreeWidget()->modelPage();
    // The page was not awaited through shownWidget here, so the state object itself may still be
    // absent.
    QVERIFY(waitForPage(page, QStringLiteral("window.zvModelView && window.zvModelView.status === 'loaded'")));
    // Leaves time for a further tick after the model has loaded, so that a grid image requested by
    // mistake would show up in viewer->image.
    QTest::qWait(450);
    QVERIFY(!viewer->image);

    // Back to images: the image widget returns.
    project->config->input->setInputType(InputTypeImages);
    // Called directly, without a signal; this is the step that makes the panel take up the changed
    // input type.
    panel.projectInputModified();
    QVERIFY(!viewer->viewerMode3d());
    QVERIFY(viewer->getImageWidget()->isVisible());
}

int main(int argc, char *argv[])
{
    // What the program's start does before its application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Qt WebEngine needs custom schemes registered before the application object is created.
    // QTEST_MAIN would create that object first, hence the main function written out here.
    ZvThreeModelScheme::registerScheme();
    QApplication app(argc, argv);
    // Declared after the application, so the test and the widgets it owns are destroyed before it.
    TestZvObjectThreeWidget test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zvobjectthreewidget.moc"
