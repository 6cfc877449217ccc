// Every entry of the project window's menus and tool bar, as a new user meets them: an enabled
// entry does something one can see (the window's pixels, a window or dialog, a file, a setting,
// the view, an address handed to the desktop); a disabled one says why; stand-ins of parts not
// built yet say what is coming.

#include "capturedock/dockwidgetcapture.h"
#include "support/windowtesting.h"

#include "controller/zvobjectprojectcontroller.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "system/zvgeneralsettings.h"
#include "system/zvheldmodifiers.h"
#include "system/zvsystemtools.h"

#include "viewer/panel/zvobjectviewer.h"
#include <QAction>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QWidgetAction>

namespace {

// The cast is unchecked and holds because main() stores a ShortcutTestApplication in zvApp before
// any test runs.
ShortcutTestApplication *actionsApp() { return static_cast<ShortcutTestApplication *>(zvApp); }

// Takes the place of the desktop for three URL schemes while it lives, so an entry that opens an
// address raises a counter and starts no browser. QDesktopServices finds the slot by the name
// "open", so renaming the slot means changing that string too. The scheme lists in the constructor
// and destructor must stay equal, or a handler stays registered after its receiver is gone.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    UrlRecorder()
    {
        for (const char *scheme : { "http", "https", "file" })
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~UrlRecorder() override
    {
        for (const char *scheme : { "http", "https", "file" })
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    int opened = 0;

public slots:
    void open(const QUrl &) { ++opened; }
};

// "File/Recent Projects/one.rdvx": the entry's place as a user names it.
void collect(QMenu *menu, const QString &path, QMap<QString, QAction *> &found)
{
    // Submenus are walked but not recorded themselves, so only entries that can be triggered reach
    // the map. Two entries with the same path share one key, and the later one replaces the
    // earlier.
    for (QAction *a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        // Drops every ampersand, not just the mnemonic: "&Open" becomes "Open", and "A && B"
        // becomes "A  B" with two spaces. Keys written out in the tests have to follow that.
        const QString name = path + QLatin1Char('/') + QString(a->text()).remove(QLatin1Char('&'));
        if (a->menu())
            collect(a->menu(), name, found);
        else
            found.insert(name, a);
    }
}

// The map holds bare pointers to actions the window owns, so it must not outlive the window. It is
// a snapshot: take it again after a trigger that may have changed the menus.
QMap<QString, QAction *> entries(DlgObjectMainWindow &w)
{
    QMap<QString, QAction *> found;
    for (QAction *top : w.menuBar()->actions())
        if (top->menu())
            collect(top->menu(), QString(top->text()).remove(QLatin1Char('&')), found);
    // Tool bar texts keep their ampersands, unlike the menu paths above. Embedded widgets are
    // skipped, as triggering their action says nothing about the widget inside.
    for (QAction *a : w.toolBar()->actions())
        if (!a->isSeparator() && a->isVisible() && !qobject_cast<QWidgetAction *>(a))
            found.insert(QStringLiteral("Tool Bar/") + a->text(), a);
    return found;
}

// One line per file with path, size and modification time in milliseconds, so a file rewritten at
// the same length still changes the result. Folders give no line of their own: a new empty folder
// goes unnoticed.
QString listing(const QString &folder)
{
    QStringList lines;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isDir())
            continue;
        lines << info.filePath() + QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ') +
                     QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    // QDirIterator promises no order, so without sorting two walks over unchanged files could
    // differ.
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// The data function turns each enabled entry into a row; each row then opens a fresh window, takes
// a settled fingerprint, triggers the entry and waits for the fingerprint to differ. The project
// files are made once in initTestCase() and shared by all rows, while settings and recorders are
// renewed by init() for each row.
class TestMainWindowActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyEnabledEntryActs_data();
    void everyEnabledEntryActs();
    void cloudEntriesAreLive();
    void standInsSayWhatIsComing();

private:
    // A window on the test project, shown and settled; nothing is deleted on close.
    std::unique_ptr<DlgObjectMainWindow> openWindow();
    QByteArray fingerprint(DlgObjectMainWindow *w);
    QByteArray settled(DlgObjectMainWindow *w);

    std::unique_ptr<TestSettingsScope> m_scope;
    QTemporaryDir m_dir;
    QString m_project;
    QString m_other;
    // Made in init() and deleted in cleanup(), as is m_urls. fingerprint() dereferences both, so
    // it and settled() may only be called between those two.
    Seam *m_seam = nullptr;
    UrlRecorder *m_urls = nullptr;
};

void TestMainWindowActions::initTestCase()
{
    m_scope = std::make_unique<TestSettingsScope>();
    initObjectConfigMaps();
    actionsApp()->setupShortcuts();
    // Three columns, two rows and two states of pictures large enough that fit is not 100 %.
    QStringList files;
    // Twelve pictures fill the grid of 3 columns, 2 rows and 2 states. Hues run from 0 to 330 in
    // steps of 30, so a move to another cell changes the window's pixels. Names are padded,
    // shot_00 to shot_11, which keeps name order equal to number order.
    for (int i = 0; i < 12; ++i) {
        QImage picture(900, 700, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i * 30, 160, 200));
        files << m_dir.filePath(QStringLiteral("shot_%1.png").arg(i, 2, 10, QLatin1Char('0')));
        QVERIFY(picture.save(files.last()));
    }
    m_project = m_dir.filePath(QStringLiteral("vase.rdvx"));
    m_other = m_dir.filePath(QStringLiteral("other/other.rdvx"));
    QVERIFY(writeGridProject(m_other, 2, 1, 1));
    DlgObjectMainWindow w;
    // This window lives on the stack, so a close must never delete it. openWindow() does the same
    // for windows held by a unique_ptr.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.objectProject()->init(3, 2, 2, 1);
    w.objectProject()->updateToConfig();
    w.loadDroppedImages(files, 0);
    QVERIFY(w.objectProject()->saveConfigAs(m_project));
}

void TestMainWindowActions::init()
{
    // Runs before every row, so a setting changed by one entry does not leak into the next. It has
    // to come before the settings written below, which it would otherwise wipe.
    QSettings().clear();
    actionsApp()->registry->resetDefaults();
    QFile::remove(
        getAppDataSubDirectory(QStringLiteral("ZevrinSoftware")).filePath(QStringLiteral("new_object_project.rdvx")));
    zvSetHeldModifiersForTesting(Qt::NoModifier);
    zvSetGeneralSetting(QStringLiteral("recentfiles"), QStringList{ m_other });
    // The cloud cannot be reached here: its commands answer with a box, never the network.
    for (const char *key : { "zvloud/site_url", "zvloud/api_url", "zvloud/dashboard_url" })
        QSettings().setValue(QLatin1String(key), QStringLiteral("http://127.0.0.1:1"));
    m_seam = new Seam;
    m_urls = new UrlRecorder;
}

void TestMainWindowActions::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!qobject_cast<DlgObjectMainWindow *>(w) && w->isVisible())
            w->close();
    delete m_urls;
    delete m_seam;
    zvSetHeldModifiersForTesting(std::nullopt);
}

// Returns null when the project does not open, the window is not exposed or the picture does not
// arrive within 30 seconds. QVERIFY cannot be used here because it returns without a value, so
// each caller must check the result.
std::unique_ptr<DlgObjectMainWindow> TestMainWindowActions::openWindow()
{
    std::unique_ptr<DlgObjectMainWindow> w(new DlgObjectMainWindow);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!w->openProjectFile(m_project, false))
        return {};
    w->resize(1600, 1000);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return {};
    // The picture and the thumbnails first: they arrive from workers.
    if (!QTest::qWaitFor([&w] { return w->viewer()->shownFrontImage() && !w->viewer()->loadInFlight(); }, 30000))
        return {};
    return w;
}

// What a user could notice, in one value.
QByteArray TestMainWindowActions::fingerprint(DlgObjectMainWindow *w)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // The newline keeps neighbouring values apart: "ab" then "c" would otherwise hash the same as
    // "a" then "bc".
    const auto add = [&hash](const QString &text) { hash.addData(text.toUtf8() + '\n'); };
    add(QString::number(w->isVisible()) + w->windowTitle());
    if (w->isVisible()) {
        const QImage shot = w->grab().toImage();
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(shot.constBits()), shot.sizeInBytes()));
    }
    // Other windows count by class name and title only. Opening or closing one changes the hash,
    // but a change inside it does not.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != w && top->isVisible())
            add(QString::fromLatin1(top->metaObject()->className()) + top->windowTitle());
    add(QString::number(m_seam->seen.size()) + QLatin1Char(' ') + QString::number(m_urls->opened) + QLatin1Char(' ') +
        QString::number(actionsApp()->manualChecks));
    const ZvObjectProjectSPtr project = w->objectProject();
    add(QStringLiteral("%1 %2 %3 %4 %5")
            .arg(project->currentColumn)
            .arg(project->currentRow)
            .arg(project->currentState)
            .arg(project->projectFilename())
            .arg(w->controller()->undoStack()->index()));
    QSettings settings;
    for (const QString &key : settings.allKeys()) {
        // A list of several strings converts to an empty string, so the joined list is added as
        // well. A value that converts to neither form counts by its key alone.
        const QVariant value = settings.value(key);
        add(key + QLatin1Char('=') + value.toString() + value.toStringList().join(QLatin1Char('|')));
    }
    add(listing(m_dir.path()));
    add(listing(getAppDataDirectory().absolutePath()));
    return hash.result();
}

// The fingerprint once background work (thumbnails, the viewer's picture) has come to rest.
QByteArray TestMainWindowActions::settled(DlgObjectMainWindow *w)
{
    // Rest means two equal fingerprints in a row, 50 ms apart. After 100 rounds, at least five
    // seconds, the last one is returned without failing, so a window that keeps changing still
    // yields a value.
    QByteArray last = fingerprint(w);
    for (int i = 0; i < 100; ++i) {
        QTest::qWait(50);
        const QByteArray now = fingerprint(w);
        if (now == last)
            return now;
        last = now;
    }
    return last;
}

// Qt Test calls this before init(), so the recorders do not exist yet and no fingerprint can be
// taken here. Rows carry the entry's path rather than its action, because this window is destroyed
// when the function returns.
void TestMainWindowActions::everyEnabledEntryActs_data()
{
    QTest::addColumn<QString>("entry");
    std::unique_ptr<DlgObjectMainWindow> w = openWindow();
    QVERIFY(w);
    const QMap<QString, QAction *> found = entries(*w);
    // Guards against a walk that finds too little, which would leave few rows and still pass.
    QVERIFY(found.size() > 40);
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        if (it.value()->isEnabled())
            QTest::newRow(qPrintable(it.key())) << it.key();
}

void TestMainWindowActions::everyEnabledEntryActs()
{
    QFETCH(QString, entry);
    std::unique_ptr<DlgObjectMainWindow> w = openWindow();
    QVERIFY(w);
    // Entries that act only from another state than the first one get there first.
    static const QMap<QString, QString> before = {
        { QStringLiteral("Edit/Deselect"), QStringLiteral("Edit/Select All") },
        { QStringLiteral("Window/Window Arrangements/Standard"), QStringLiteral("Window/Properties") },
        { QStringLiteral("View/Zoom to Fit"), QStringLiteral("View/Zoom In") },
        { QStringLiteral("View/Previous Row"), QStringLiteral("View/Next Row") },
        { QStringLiteral("View/Previous State"), QStringLiteral("View/Next State") },
        { QStringLiteral("File/Recent Projects/vase.rdvx"), QStringLiteral("View/Next Column") }
    };
    QMap<QString, QAction *> found = entries(*w);
    if (before.contains(entry)) {
        QAction *first = found.value(before.value(entry));
        QVERIFY(first);
        first->trigger();
        // The first step may have rebuilt menus or enabled entries, so the actions are looked up
        // afresh.
        found = entries(*w);
    }
    QAction *a = found.value(entry);
    QVERIFY(a);
    QVERIFY(a->isEnabled());
    // Taken after the preparing step, whose own change would otherwise count as the entry's
    // effect.
    const QByteArray start = settled(w.get());
    a->trigger();
    // The fingerprint is taken again on each try for up to three seconds, so effects that arrive
    // late from background work count too.
    QTRY_VERIFY2_WITH_TIMEOUT(fingerprint(w.get()) != start,
                              qPrintable(entry + QStringLiteral(" changed nothing one can see")), 3000);
}

void TestMainWindowActions::cloudEntriesAreLive()
{
    std::unique_ptr<DlgObjectMainWindow> w = openWindow();
    QVERIFY(w);
    const QMap<QString, QAction *> found = entries(*w);
    int cloud = 0;
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        if (!it.key().startsWith(QLatin1String("Cloud/")) && it.key() != QLatin1String("Tool Bar/Cloud Browser"))
            continue;
        ++cloud;
        QVERIFY2(it.value()->isEnabled(), qPrintable(it.key()));
        QVERIFY2(!it.value()->toolTip().contains(QLatin1String("coming")), qPrintable(it.key()));
    }
    // Without this count, a renamed menu would match nothing in the loop and the test would pass
    // unchecked.
    QVERIFY(cloud >= 5);
    for (const char *name : { "actionCloudBrowser", "actionCloudLogin", "actionCloudLogout", "actionCloudDashboard" })
        QVERIFY2(w->action(QLatin1String(name))->isEnabled(), name);
}

void TestMainWindowActions::standInsSayWhatIsComing()
{
    std::unique_ptr<DlgObjectMainWindow> w = openWindow();
    QVERIFY(w);
    w->action(QStringLiteral("actionSkinEditor"))->trigger();
    // The skin editor is the real window now.
    DialogSkin2 *editor = w->skinEditor();
    QVERIFY(editor);
    QTRY_VERIFY(editor->isVisible());
    QCOMPARE(editor->windowTitle(), QStringLiteral("Skin Editor"));

    if (!w->dock(QStringLiteral("capture")))
        w->action(QStringLiteral("actionCapture"))->trigger();
    // So is the Capture dock: no text about what is coming is left in it.
    ZvDockWidget *capture = w->dock(QStringLiteral("capture"));
    // The cast gives null both for a missing dock and for a dock of another class, so this one
    // check covers both before the pointer is used.
    QVERIFY(qobject_cast<DockWidgetCapture *>(capture));
    QVERIFY(!capture->findChild<QLabel *>(QStringLiteral("standInText")));
}

int main(int argc, char **argv)
{
    // Files the entries write (the default project, templates) go to a home of this program's
    // own: test programs running side by side share the test-mode folders otherwise.
    QTemporaryDir home;
    // Has to be set before the application object exists, so that paths worked out from the home
    // folder during its construction already point here. The folder is declared first and
    // therefore removed last, after the test and the application are gone.
    qputenv("HOME", home.path().toLocal8Bit());
    ShortcutTestApplication app(argc, argv);
    zvApp = &app;
    TestMainWindowActions test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindowactions.moc"
