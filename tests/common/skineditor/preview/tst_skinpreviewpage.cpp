// The live preview as the designer sees it: the page the engine really loaded, after a move and a
// save, after another skin is opened, and a question of the editor above the preview.
#include "../window/skineditorwindowfixture.h"

#include "support/seamtesting.h"

#include "output/zvplayerscript.h"
#include "skin/elements/skinelementrectangle.h"
#include "skineditor/canvas/skineditor2.h"
#include "skineditor/preview/skinpreview.h"
#include "skineditor/preview/skinpreviewscheme.h"

#include <QAction>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>
#include <QtTest>

namespace {

QVariant evaluate(QWebEnginePage *page, const QString &script)
{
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

// The red and green boxes the page draws, with their places: "red@20,30 green@100,60".
QString boxesOnPage(SkinPreview *preview)
{
    const QString script = QStringLiteral(
        "(function(){var out=[];document.querySelectorAll('div').forEach(function(d){"
        "var c=getComputedStyle(d).backgroundColor;var name=c=='rgb(255, 0, 0)'?'red':c=='rgb(0, 128, 0)'?'green':'';"
        "if(name){var r=d.getBoundingClientRect();out.push(name+'@'+Math.round(r.left)+','+Math.round(r.top));}});"
        "return out.join(' ');})()");
    return evaluate(preview->webView->page(), script).toString();
}

// Waits until the page shows exactly what is expected; the last view when it does not.
QString waitForBoxes(SkinPreview *preview, const QString &expected)
{
    QString seen;
    (void)QTest::qWaitFor(
        [&] {
            seen = boxesOnPage(preview);
            return seen == expected;
        },
        30000);
    return seen;
}

QSharedPointer<SkinElement> box(const QSharedPointer<SkinModel2> &model, const QString &id, const QColor &colour,
                                float x, float y)
{
    QSharedPointer<SkinElement> e = add<SkinElementRectangle>(model, model->root, id);
    e->setX(x);
    e->setY(y);
    auto *r = dynamic_cast<SkinElementRectangle *>(e.data());
    r->width = 50;
    r->height = 50;
    r->backgroundColor = colour;
    r->m_borderWidth = 0;
    return e;
}

// Every address the page loaded: the page itself, its scripts and what they fetched.
QStringList addressesOfPage(SkinPreview *preview)
{
    const QString script = QStringLiteral(
        "[location.href].concat(Array.from(document.scripts).map(function(s){return s.src;}).filter(Boolean),"
        "performance.getEntriesByType('resource').map(function(e){return e.name;})).join('\\n')");
    return evaluate(preview->webView->page(), script).toString().split(QLatin1Char('\n'));
}

bool staysOnTop(const QWidget *window)
{
    return (window->windowFlags() & Qt::WindowStaysOnTopHint) && window->windowHandle() &&
           (window->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

} // namespace

class TestSkinPreviewPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestSettingsScope> m_settings;
    EditorTestApplication *m_app = nullptr;
    QTemporaryDir m_dir;

    // An editor window holding a red box at (20, 30), saved as "a.zvsk", with its preview open
    // and showing it.
    std::unique_ptr<DialogSkin2> editorWithPreview(bool updateOnSaveOnly)
    {
        std::unique_ptr<DialogSkin2> w(editorWindow());
        w->liveUpdateOnSaveAction->setChecked(updateOnSaveOnly);
        w->model->setWindowSize(320, 240);
        box(w->model, "first", QColor(255, 0, 0), 20, 30);
        w->model->update();
        w->fileName = m_dir.filePath("a.zvsk");
        w->model->fileName = w->fileName;
        if (!w->saveFile())
            return nullptr;
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            return nullptr;
        w->livePreviewAction->trigger();
        if (!w->livePreview)
            return nullptr;
        if (const QString seen = waitForBoxes(w->livePreview, "red@20,30"); seen != "red@20,30") {
            qWarning().noquote() << "The first page shows" << seen;
            return nullptr;
        }
        return w;
    }

public:
    explicit TestSkinPreviewPage(EditorTestApplication *app)
        : m_app(app)
    {
    }

private slots:
    void initTestCase()
    {
        m_settings = std::make_unique<TestSettingsScope>();
        m_app->prepare();
        QVERIFY(m_dir.isValid());
        // The page runs the player from the application's resources.
        QVERIFY(QFile::exists(ZvPlayerScript::defaultSource()));
    }
    void init() { QSettings().clear(); }

    void movedAndSavedShows_data();
    void movedAndSavedShows();
    void openedSkinShows();
    void questionOpensAbovePreview();
};

void TestSkinPreviewPage::movedAndSavedShows_data()
{
    QTest::addColumn<bool>("updateOnSaveOnly");
    QTest::newRow("update on save only") << true;
    QTest::newRow("live updates") << false;
}

// A box moved on the canvas and saved is where the page the engine loaded draws it, on every
// generation: the engine never shows a copy of an older skin script.
void TestSkinPreviewPage::movedAndSavedShows()
{
    QFETCH(bool, updateOnSaveOnly);
    std::unique_ptr<DialogSkin2> w = editorWithPreview(updateOnSaveOnly);
    QVERIFY(w);
    SkinPreview *preview = w->livePreview;
    const QSharedPointer<SkinElement> first = w->model->root->children.first();
    selectElements(w.get(), { first });
    w->canvas->setFocus();
    for (int step = 1; step <= 2; ++step) {
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(w->canvas, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(first->x(), 20.0f + step * 30);
        const QString moved = QStringLiteral("red@%1,30").arg(20 + step * 30);
        if (updateOnSaveOnly) {
            // Some ticks pass: the page waits for the save.
            QTest::qWait(1000);
            QCOMPARE(boxesOnPage(preview), QStringLiteral("red@%1,30").arg(20 + (step - 1) * 30));
        }
        QVERIFY(w->saveFile());
        QCOMPARE(waitForBoxes(preview, moved), moved);
        // Nothing of it is asked for under an address an older page used.
        const QString generation = SkinPreviewScheme::generationUrl(preview->generation());
        const QStringList addresses = addressesOfPage(preview);
        QVERIFY2(addresses.contains(generation + "skin.js"), qPrintable(addresses.join(' ')));
        for (const QString &address : addresses)
            QVERIFY2(address.startsWith(generation), qPrintable(address));
    }
}

// Another skin opened with updates only on save: the preview names it and draws it.
void TestSkinPreviewPage::openedSkinShows()
{
    QSharedPointer<SkinModel2> other = newModel();
    other->setWindowSize(320, 240);
    box(other, "second", QColor(0, 128, 0), 100, 60);
    const QString otherPath = m_dir.filePath("b.zvsk");
    QVERIFY(other->save(otherPath, false));
    std::unique_ptr<DialogSkin2> w = editorWithPreview(true);
    QVERIFY(w);
    SkinPreview *preview = w->livePreview;
    Seam seam;
    seam.answers << Seam::chooseFile(otherPath);
    w->openFile();
    QCOMPARE(w->fileName, otherPath);
    QCOMPARE(preview->windowTitle(), QStringLiteral("Live Preview - b.zvsk"));
    QCOMPARE(waitForBoxes(preview, "green@100,60"), QStringLiteral("green@100,60"));
    // The title keeps the new name when the window is resized.
    preview->resize(400, 300);
    QTRY_VERIFY(preview->windowTitle().endsWith(QStringLiteral("Live Preview - b.zvsk")));
}

// The editor's question does not open beneath the preview that stays on top: the preview lets go
// of it while the question is up, and takes it back after, shown where it was.
void TestSkinPreviewPage::questionOpensAbovePreview()
{
    std::unique_ptr<DialogSkin2> w = editorWithPreview(true);
    QVERIFY(w);
    SkinPreview *preview = w->livePreview;
    QVERIFY(staysOnTop(preview));
    const QRect placed = preview->geometry();
    const QSharedPointer<SkinElement> first = w->model->root->children.first();
    selectElements(w.get(), { first });
    w->canvas->setFocus();
    QTest::keyClick(w->canvas, Qt::Key_Right);
    QStringList during;
    Seam seam;
    seam.answers << [&](QDialog *) {
        during << QStringLiteral("%1 %2").arg(staysOnTop(preview)).arg(preview->isVisible());
        return int(QMessageBox::Cancel);
    };
    w->newFile();
    QCOMPARE(seam.seen, QStringList{ "Skin Editor: Unsaved changes|Save changes in the skin?" });
    QCOMPARE(during, QStringList{ "0 1" });
    QVERIFY(staysOnTop(preview));
    QVERIFY(preview->isVisible());
    QCOMPARE(preview->geometry(), placed);
    QCOMPARE(w->model->root->children.size(), 1);
}

int main(int argc, char **argv)
{
    SkinPreviewScheme::registerScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    EditorTestApplication app(argc, argv);
    zvApp = &app;
    TestSkinPreviewPage test(&app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_skinpreviewpage.moc"
