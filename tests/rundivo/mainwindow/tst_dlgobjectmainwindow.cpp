// The project window built directly under the test application, offscreen, with a private
// settings store; every question and chooser is answered through the modal seam.

#include "support/threadtimes.h"
#include "support/windowtesting.h"

#include "commonwidgets/zvprogressdialog.h"
#include "commonwidgets/zvprogressstatusbar.h"
#include "commonwidgets/zvprogresswidget.h"
#include "controller/zvobjectprojectcontroller.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "mainwindow/dockwidgethistory.h"
#include "output/zvxmlvrobject.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcontrol.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectinput.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/config/rdvconfigobjecttransformindividual.h"
#include "project/config/rdvconfigobjectuserdata.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectimage.h"
#include "project/undo/zvobjectinput.h"
#include "properties/dockwidgetproperties.h"
#include "skin/model/skinmodel2.h"
#include "startup/rundivoversion.h"
#include "system/zvgeneralsettings.h"
#include "system/zvheldmodifiers.h"
#include "system/zvsystemtools.h"
#include "viewer/panel/zvobjectviewer.h"
#include "webserverwindow/zvwebserverdialog.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMutex>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QUndoView>

#include <memory>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>

namespace {

// Opens of the pictures of a drop import made on the GUI thread, seen through the C library's
// open functions, which this program puts in front of the library's own.
std::atomic<bool> watchingOpens{ false };
// Raised in noteOpen and cleared by resetCount in importOpensNoPictureOnGuiThread. The test
// compares it with exact values, 1 after its own probe and 0 after the import, so it has to be
// cleared between the two.
std::atomic<int> guiThreadOpens{ 0 };
// Set by importOpensNoPictureOnGuiThread before it switches watchingOpens on. noteOpen looks at
// the flag first, so the handle is not compared while it is still null, and this order is what
// lets a plain variable be read from other threads.
Qt::HANDLE guiThread = nullptr;
// Guards openedOnGuiThread, both where noteOpen appends to it and where the import test clears and
// reads it. It is not recursive, so nothing that may open a watched picture on the GUI thread
// should run under it while watchingOpens is set.
QMutex openedMutex;
QStringList openedOnGuiThread;

// Runs for each open that goes through the wrappers below, on whatever thread makes it, so it
// leaves at the flag while no test is watching. The "/img_" check ties it to the names made by
// imageFiles: /tmp/x/img_0007.jpg counts, a font or a settings file does not. The null check has
// to come before strstr, which needs a real string.
void noteOpen(const char *path)
{
    if (!watchingOpens.load() || !path || QThread::currentThreadId() != guiThread || !strstr(path, "/img_"))
        return;
    ++guiThreadOpens;
    QMutexLocker lock(&openedMutex);
    openedOnGuiThread << QString::fromLocal8Bit(path);
}

// RTLD_NEXT makes dlsym search the libraries loaded after this program, so the result is the C
// library's function and not the wrapper of the same name, which would call itself without end. Fn
// is not checked against the real function; the caller has to give the exact signature.
template <typename Fn> Fn nextFunction(const char *name) { return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name)); }

} // namespace

extern "C" {
// Each use defines one wrapper, and #name turns the same word into the string looked up, so open
// finds "open". The path is noted before the call, so an attempt that fails counts as well. The
// real function is looked up on the first call and kept in a static.
#define ZV_OPEN_WRAPPER(name)                                                                                          \
    int name(const char *path, int flags, ...)                                                                         \
    {                                                                                                                  \
        noteOpen(path);                                                                                                \
        va_list args;                                                                                                  \
        va_start(args, flags);                                                                                         \
        const mode_t mode = va_arg(args, mode_t);                                                                      \
        va_end(args);                                                                                                  \
        static const auto real = nextFunction<int (*)(const char *, int, ...)>(#name);                                 \
        return real(path, flags, mode);                                                                                \
    }
// Both names are wrapped because a library built for 64-bit file offsets calls the 64 form and
// others call the plain one. With one of them left out, opens through the other would go uncounted
// and the import test could pass without seeing them.
ZV_OPEN_WRAPPER(open)
ZV_OPEN_WRAPPER(open64)
#undef ZV_OPEN_WRAPPER
#define ZV_OPENAT_WRAPPER(name)                                                                                        \
    int name(int dir, const char *path, int flags, ...)                                                                \
    {                                                                                                                  \
        noteOpen(path);                                                                                                \
        va_list args;                                                                                                  \
        va_start(args, flags);                                                                                         \
        const mode_t mode = va_arg(args, mode_t);                                                                      \
        va_end(args);                                                                                                  \
        static const auto real = nextFunction<int (*)(int, const char *, int, ...)>(#name);                            \
        return real(dir, path, flags, mode);                                                                           \
    }
ZV_OPENAT_WRAPPER(openat)
ZV_OPENAT_WRAPPER(openat64)
#undef ZV_OPENAT_WRAPPER
int __open_2(const char *path, int flags)
{
    // The C library's headers turn open into this checked form when code is built with source
    // fortification and the flags are not known while compiling. It takes no mode, so it cannot
    // share the macro above.
    noteOpen(path);
    static const auto real = nextFunction<int (*)(const char *, int)>("__open_2");
    return real(path, flags);
}
// The same checked form for 64-bit offsets. It looks up its own name, as handing the call to
// another function would change what the caller asked for.
int __open64_2(const char *path, int flags)
{
    noteOpen(path);
    static const auto real = nextFunction<int (*)(const char *, int)>("__open64_2");
    return real(path, flags);
}
// Inside the C library, fopen reaches the kernel without going through the open symbol wrapped
// above. It needs a wrapper of its own, or pictures read through stdio would be missed.
FILE *fopen(const char *path, const char *mode)
{
    noteOpen(path);
    static const auto real = nextFunction<FILE *(*)(const char *, const char *)>("fopen");
    return real(path, mode);
}
FILE *fopen64(const char *path, const char *mode)
{
    noteOpen(path);
    static const auto real = nextFunction<FILE *(*)(const char *, const char *)>("fopen64");
    return real(path, mode);
}
}

namespace {

// Records the addresses handed to the desktop.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Takes over the three schemes for the whole process, so an address given to
    // QDesktopServices::openUrl lands in the list and no browser starts. It has to exist before
    // the code that opens an address runs.
    UrlRecorder()
    {
        for (const char *scheme : { "http", "https", "file" })
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~UrlRecorder() override
    {
        // The handlers are process-wide and point at this object, so they are taken back before it
        // goes. An address opened later would otherwise be sent to a destroyed receiver.
        for (const char *scheme : { "http", "https", "file" })
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;

public slots:
    // Called by its name, "open", from the string given to setUrlHandler. Renaming it, or making
    // it something other than a slot that takes one QUrl, breaks the recording without a compile
    // error.
    void open(const QUrl &url) { opened << url; }
};

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject
{
public:
    int count = 0;
    // The count is a sum over the widgets the filter is installed on, so a window and its children
    // add up. Installing it again on the same widget does not count twice, because Qt moves an
    // installed filter instead of adding it a second time.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // False lets the event go on to the widget; true would swallow it, and nothing would be
        // painted.
        return false;
    }
};

struct WindowDeleter
{
    void operator()(DlgObjectMainWindow *w) const { delete w; }
};
using WindowPtr = std::unique_ptr<DlgObjectMainWindow, WindowDeleter>;

// Settings and templates that the window should start with have to be stored before this call:
// missingRecentFileKeepsEntry finds its menu entry without any update in between. A window that is
// deleted by its own close must be released from the pointer, as in settingsRoundTrip, or it would
// be deleted twice.
WindowPtr newWindow() { return WindowPtr(new DlgObjectMainWindow); }

// Separators come out as "|", so a single comparison checks texts, order and dividers: the recent
// menu with one file gives "a.rdvx", "|", "Clear Menu".
QStringList actionTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return texts;
}

// Compares the raw action text, so an ampersand in a file name has to be given doubled, as in
// "R&&D". The first match wins and null means no such entry. Several callers trigger the result at
// once, so they rely on the entry being there.
QAction *menuEntry(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// A pushed edit so the window has unsaved changes.
void makeDirty(DlgObjectMainWindow &w)
{
    // Pushes one command. Tests that call this once later compare the undo stack's count with 1
    // for a kept project and 0 for a replaced one, so a second push here would break them.
    w.controller()->slotAddUndoDummy(QStringLiteral("Edit"));
    // In a helper this leaves the helper and not the test. The test is still marked as failed, but
    // its remaining lines run.
    QVERIFY(!w.controller()->isClean());
}

// Encodes one picture and copies the file for the others, which keeps the 500 files of the cancel
// test quick to make. The folder must exist already. The returned order is the number order, and
// the tests compare it cell by cell.
QStringList imageFiles(const QString &folder, int count)
{
    QStringList files;
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString first = folder + QStringLiteral("/img_0000.jpg");
    picture.save(first, "JPEG");
    for (int i = 0; i < count; ++i) {
        // The number is padded to four digits, so 7 becomes img_0007.jpg and sorting by name gives
        // the same order as counting. The "/img_" start is what noteOpen looks for; change both
        // together.
        const QString name = folder + QStringLiteral("/img_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        if (i > 0)
            QFile::copy(first, name);
        files << name;
    }
    return files;
}

} // namespace

// QtTest runs the private slots as tests in the order declared here, with init() before and
// cleanup() after each one, and once per row where a _data function exists. Each test therefore
// starts with cleared settings and an empty folder, and none may rely on what an earlier one left.
class TestDlgObjectMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void actionsAndFileMenu();
    void statusBar();
    void firstShowDefaults();
    void storedPositionOnNoScreenIgnored();
    void shiftSkipsStoredLayout();
    void settingsRoundTrip();
    void rowStateAndInputActions();
    void historyDockListsStack();
    void wiring_data();
    void wiring();
    void individualOffsetKeepsColumnAndRow();
    void captureLog();
    void captureLogAppendsCheaply();
    void secondCloseWhileAskingIsIgnored();
    void cancelledCloseLeavesWorkRunning();
    void title();
    void defaultView();

    void loadFileBySuffix();
    void saveQuestionBeforeReplacing_data();
    void saveQuestionBeforeReplacing();
    void builtInProjectRecordsNothing();
    void userdataSurvivesSave();
    void endlessPatternKeepsWindowAnswering();
    void failedOpenKeepsProjectAndHistory();
    void missingRecentFileKeepsEntry();
    void damagedDefaultFallsBack();
    void newerFileWarns();
    void templates();
    void templateNamesRefused_data();
    void templateNamesRefused();
    void autoFolder_data();
    void autoFolder();
    void templateFolderModes_data();
    void templateFolderModes();
    void recentMenuAndClear();
    void resetDefault();
    void packageAndSkinFiles();

    void importResizesEmptyProject();
    void importOpensNoPictureOnGuiThread();
    void importAtDropIndex();
    void importSingleFileText();
    void importCancelKeepsWhatWentIn();
    void importSkipsFoldersAndOtherFiles();

private:
    std::unique_ptr<TestSettingsScope> m_scope;
    // Replaced in init(). Dropping the old QTemporaryDir removes its folder with the files in it,
    // so no path from one test is still there in the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDlgObjectMainWindow::initTestCase()
{
    // Has to be in place before the first init(), which clears the whole settings store. The
    // member keeps the scope alive for the full run and not just for this function.
    m_scope = std::make_unique<TestSettingsScope>();
    initObjectConfigMaps();
}

void TestDlgObjectMainWindow::init()
{
    // Window position, dock and capture keys are read when a window is built or shown, so a value
    // left by one test, such as capture/triggermode, would steer the window of the next.
    QSettings().clear();
    m_dir = std::make_unique<QTemporaryDir>();
    // Templates in a folder of this test, so runs do not see each other's.
    zvSetGeneralSetting(QStringLiteral("template/dir"), m_dir->filePath(QStringLiteral("templates")));
    QDir().mkpath(m_dir->filePath(QStringLiteral("templates")));
    // The default project lies in the application data folder and not in m_dir, so it would
    // outlive a test that failed before removing it. newFile() would then load it, and the tests
    // that expect the 12 columns of the built-in project would fail.
    QFile::remove(QDir(getAppDataDirectory()).filePath(QStringLiteral("ZevrinSoftware/new_object_project.rdvx")));
    // Pins the modifiers to none, so a Shift key held on the machine cannot make the window skip
    // its stored layout. shiftSkipsStoredLayout sets its own value after this.
    zvSetHeldModifiersForTesting(Qt::NoModifier);
}

// Runs after a failed test too. The empty optional takes the override away, so the modifier state
// set by a test does not leak out of it.
void TestDlgObjectMainWindow::cleanup() { zvSetHeldModifiersForTesting(std::nullopt); }

void TestDlgObjectMainWindow::actionsAndFileMenu()
{
    WindowPtr w = newWindow();
    struct Row
    {
        const char *name;
        QString text;
        QString tip;
    };
    // An empty tip is checked as well: it says the action has no status tip. The names are the
    // keys for action(), so a renamed action fails at the lookup, and QVERIFY2 then prints the
    // name.
    const QList<Row> rows = {
        { "actionNewProject", QStringLiteral("New Project"), QStringLiteral("Create a new project") },
        { "actionOpenProject", QStringLiteral("Open Project..."), QStringLiteral("Open project") },
        { "actionSaveProject", QStringLiteral("Save"), QStringLiteral("Save project") },
        { "actionSaveProjectAs", QStringLiteral("Save Project As..."),
          QStringLiteral("Save project with a different name") },
        { "actionSaveDefault", QStringLiteral("Save as Default"),
          QStringLiteral("Save the current settings as default.") },
        { "actionResetDefault", QStringLiteral("Reset Default"),
          QStringLiteral("Reset current default settings to the system default settings.") },
        { "actionSaveTemplate", QStringLiteral("Save as Template..."), QStringLiteral("Save as a Template.") },
        { "actionInput", QStringLiteral("Add Images"), QStringLiteral("Add Images.") },
        { "actionViewerSettings", QStringLiteral("Viewer Settings"),
          QStringLiteral("Show/hide the viewer settings toolbar.") },
        { "actionZoomIn", QStringLiteral("Zoom In"), QString() },
        { "actionZoomOut", QStringLiteral("Zoom Out"), QString() },
        { "actionZoomFit", QStringLiteral("Zoom to Fit"), QString() },
        { "actionZoom100", QStringLiteral("Zoom 100%"), QString() },
        { "actionShowRuler", QStringLiteral("Show/Hide Rulers"), QString() },
        { "actionPrevColumn", QStringLiteral("Previous Column"), QString() },
        { "actionNextColumn", QStringLiteral("Next Column"), QString() },
        { "actionPrevRow", QStringLiteral("Previous Row"), QString() },
        { "actionNextRow", QStringLiteral("Next Row"), QString() },
        { "actionPrevState", QStringLiteral("Previous State"), QString() },
        { "actionNextState", QStringLiteral("Next State"), QString() },
        { "actionGoDefaultView", QStringLiteral("Go to Default View"), QString() },
        { "actionSetDefaultView", QStringLiteral("Set Default View"), QString() },
    };
    for (const Row &row : rows) {
        QAction *a = w->action(QLatin1String(row.name));
        QVERIFY2(a, row.name);
        QCOMPARE(a->text(), row.text);
        QCOMPARE(a->statusTip(), row.tip);
        // By default Qt guesses a menu role from the text, and on macOS moves entries with words
        // such as "Settings" into the application menu. NoRole keeps "Viewer Settings" and the
        // others where they were put.
        QCOMPARE(a->menuRole(), QAction::NoRole);
    }
    QCOMPARE(w->action(QStringLiteral("actionNewProject"))->toolTip(), QStringLiteral("Create a new project"));
    QVERIFY(w->action(QStringLiteral("actionViewerSettings"))->isCheckable());
    QVERIFY(w->undoAction() && w->redoAction());
    QVERIFY(!w->undoAction()->isEnabled());
    QCOMPARE(w->undoAction()->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));
    // The viewer's context menu takes these four from the window.
    QCOMPARE(w->goToDefaultViewAction(), w->action(QStringLiteral("actionGoDefaultView")));
    QCOMPARE(w->setDefaultViewAction(), w->action(QStringLiteral("actionSetDefaultView")));

    // The whole menu is walked by the command-surface test.
    QCOMPARE(actionTexts(w->fileMenu()).mid(0, 5),
             QStringList({ QStringLiteral("New Project"), QStringLiteral("New Project From Template"),
                           QStringLiteral("Open Project..."), QStringLiteral("Save"),
                           QStringLiteral("Save Project As...") }));
}

void TestDlgObjectMainWindow::statusBar()
{
    WindowPtr w = newWindow();
    // Children are listed in child order, which the comparison below uses to tell that the bar
    // comes before the label. A missing bar would give index -1 and pass that comparison, so the
    // parent checks in between are needed.
    const QList<QWidget *> widgets = w->statusBar()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QProgressBar *bar = w->statusProgress()->bar;
    QLabel *label = w->statusProgress()->labelWidget;
    QVERIFY(bar && label);
    QCOMPARE(bar->parentWidget(), w->statusBar());
    QCOMPARE(label->parentWidget(), w->statusBar());
    QVERIFY(widgets.indexOf(bar) < widgets.indexOf(label));
    // Equal minimum and maximum fix the width, so a long message cannot push the bar aside while
    // work is running.
    QCOMPARE(label->minimumWidth(), 250);
    QCOMPARE(label->maximumWidth(), 250);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The viewer's first image load shows the progress until its worker is done; on a busy
    // machine that can outlast the first show.
    QTRY_VERIFY(!bar->isVisible());
    QVERIFY(!label->isVisible());
}

void TestDlgObjectMainWindow::firstShowDefaults()
{
    WindowPtr w = newWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QSize available = QGuiApplication::primaryScreen()->availableSize();
    // With nothing stored, the window takes the free screen area less 100 in each direction: on a
    // screen with 1280 by 800 free that is 1180 by 700.
    QCOMPARE(w->size(), available - QSize(100, 100));
    // No position is given: the window manager places the window (offscreen: the corner).
    QCOMPARE(w->pos(), QPoint(0, 0));
    for (const char *name : { "capture", "properties", "lighttable", "overview", "output", "hotspotlist" })
        QVERIFY2(w->dock(QLatin1String(name)), name);
    // No stored layout: the standard arrangement, which keeps the capture dock tabbed behind
    // the hotspot list and raises the output dock.
    for (const char *name : { "properties", "lighttable", "output" })
        QVERIFY2(w->dock(QLatin1String(name))->isVisible(), name);
    QVERIFY(
        w->tabifiedDockWidgets(w->dock(QStringLiteral("hotspotlist"))).contains(w->dock(QStringLiteral("capture"))));
    // dock() gives null for a dock that has not been made. The history dock is made by
    // openHistory(), or at start when the settings say it was visible, as settingsRoundTrip
    // checks.
    QVERIFY(!w->dock(QStringLiteral("history")));
    QVERIFY(qobject_cast<DockWidgetProperties *>(w->dock(QStringLiteral("properties"))));
    QVERIFY(w->action(QStringLiteral("actionViewerSettings"))->isChecked());
}

void TestDlgObjectMainWindow::storedPositionOnNoScreenIgnored()
{
    QSettings settings;
    // This position lies off any usual screen. The mainwindow/geometry key is left out on purpose,
    // because with it present these two keys are not what places the window. Size and position are
    // judged apart: the size is still taken, the position is dropped.
    settings.setValue(QStringLiteral("mainwindow/posv4"), QPoint(-5000, -5000));
    settings.setValue(QStringLiteral("mainwindow/sizev4"), QSize(1000, 700));
    WindowPtr w = newWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->size(), QSize(1000, 700));
    QVERIFY(w->pos() != QPoint(-5000, -5000));
}

void TestDlgObjectMainWindow::shiftSkipsStoredLayout()
{
    // A stored layout with the output dock floating and the history dock shown.
    {
        WindowPtr w = newWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->resize(640, 480);
        w->openHistory();
        w->dock(QStringLiteral("output"))->setFloating(true);
        // Stores the layout directly, without closing the window, so the block can end with a
        // plain delete. Size, floating output and shown history all differ from the standard
        // arrangement, and the checks below look for each of them.
        w->writeSettings();
    }
    // Set before the second window is built, so it holds both when the constructor runs and when
    // the window is first shown, whichever of them reads the layout.
    zvSetHeldModifiersForTesting(Qt::ShiftModifier);
    WindowPtr w = newWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(w->size() != QSize(640, 480));
    QVERIFY(!w->dock(QStringLiteral("output"))->isFloating());
    // Unlike in firstShowDefaults, the history dock exists here, since the first window stored it
    // as visible. Skipping the layout leaves it hidden.
    QVERIFY(!w->dock(QStringLiteral("history"))->isVisible());
    QCOMPARE(w->dockWidgetArea(w->dock(QStringLiteral("output"))), Qt::RightDockWidgetArea);
    QCOMPARE(w->dockWidgetArea(w->dock(QStringLiteral("lighttable"))), Qt::BottomDockWidgetArea);
    // The call returns the other docks of the tab group and not the dock asked about, so a list
    // with just the overview means that exactly these two share the tabs.
    QCOMPARE(w->tabifiedDockWidgets(w->dock(QStringLiteral("properties"))),
             QList<QDockWidget *>({ w->dock(QStringLiteral("overview")) }));
}

void TestDlgObjectMainWindow::settingsRoundTrip()
{
    // Declared outside the block because the window they are read from is gone when the second one
    // is compared with them.
    QPoint pos;
    QSize size;
    {
        WindowPtr w = newWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->resize(900, 650);
        w->move(120, 80);
        w->openHistory();
        w->dock(QStringLiteral("overview"))->close();
        w->action(QStringLiteral("actionViewerSettings"))->trigger();
        // Lets the move, the resize and the dock changes be handled before the values are read;
        // otherwise an older position could be remembered than the one stored on close.
        QTest::qWait(20);
        pos = w->pos();
        size = w->size();
        Seam seam;
        QVERIFY(w->close());
        // The window schedules its own deletion when it closes. The smart pointer has to let go
        // first, or both would delete it.
        w.release(); // deleted on close
        // No event loop runs at this level to carry out the deferred deletion, so it is forced
        // here. The first window is then really gone before its settings are read and a second
        // window is made.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("dockwidgets/history/isvisible")).toBool(), true);
    QCOMPARE(settings.value(QStringLiteral("dockwidgets/overview/isvisible")).toBool(), false);
    QCOMPARE(settings.value(QStringLiteral("dockwidgets/viewersettings/isvisible")).toBool(), false);
    QCOMPARE(settings.value(QStringLiteral("dockwidgets/properties/dockarea")).toString(), QStringLiteral("left"));

    WindowPtr w = newWindow();
    QVERIFY(w->dock(QStringLiteral("history")));
    // A dock stored as not visible is not made at all, so this is a null check, while the history
    // dock, stored as visible, comes back as an object.
    QVERIFY(!w->dock(QStringLiteral("overview")));
    QVERIFY(!w->action(QStringLiteral("actionViewerSettings"))->isChecked());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->size(), size);
    QCOMPARE(w->pos(), pos);
    QVERIFY(w->dock(QStringLiteral("history"))->isVisible());

    // The window comes back from its stored geometry (frame and client apart), not from the
    // frame position put back as a client position: position keys that disagree are not read.
    QVERIFY(settings.contains(QStringLiteral("mainwindow/geometry")));
    // geometry() is the client area without the frame. The position key is then moved 20 pixels
    // up, so if the next window used that key it would show up 20 pixels off and the comparison
    // would fail.
    const QRect geometry = w->geometry();
    settings.setValue(QStringLiteral("mainwindow/posv4"), pos - QPoint(0, 20));
    WindowPtr again = newWindow();
    again->show();
    QVERIFY(QTest::qWaitForWindowExposed(again.get()));
    QCOMPARE(again->geometry(), geometry);
}

void TestDlgObjectMainWindow::rowStateAndInputActions()
{
    const QString one = m_dir->filePath(QStringLiteral("one.rdvx"));
    const QString two = m_dir->filePath(QStringLiteral("two.rdvx"));
    // The numbers are columns, rows and states. The first file has 1 row and 3 states, the second
    // 2 rows and 1 state, so moving from one to the other must swap which pair of actions is
    // enabled.
    QVERIFY(writeGridProject(one, 6, 1, 3));
    QVERIFY(writeGridProject(two, 6, 2, 1));
    WindowPtr w = newWindow();
    QVERIFY(w->openProjectFile(one, false));
    QVERIFY(!w->action(QStringLiteral("actionPrevRow"))->isEnabled());
    QVERIFY(!w->action(QStringLiteral("actionNextRow"))->isEnabled());
    QVERIFY(w->action(QStringLiteral("actionPrevState"))->isEnabled());
    QVERIFY(w->action(QStringLiteral("actionNextState"))->isEnabled());
    QVERIFY(w->openProjectFile(two, false));
    QVERIFY(w->action(QStringLiteral("actionNextRow"))->isEnabled());
    QVERIFY(!w->action(QStringLiteral("actionNextState"))->isEnabled());

    QVERIFY(w->action(QStringLiteral("actionInput"))->isEnabled());
    const ZvObjectProjectSPtr project = w->objectProject();
    project->config->input->setInputType(InputTypeSequence);
    // Emitted by hand after the setter, as the window is expected to set the action anew on this
    // signal. Add Images is off for a sequence and comes back when the input is single images
    // again.
    emit project->inputModified(false);
    QVERIFY(!w->action(QStringLiteral("actionInput"))->isEnabled());
    project->config->input->setInputType(InputTypeImages);
    emit project->inputModified(false);
    QVERIFY(w->action(QStringLiteral("actionInput"))->isEnabled());
}

void TestDlgObjectMainWindow::historyDockListsStack()
{
    WindowPtr w = newWindow();
    w->openHistory();
    auto *history = qobject_cast<DockWidgetHistory *>(w->dock(QStringLiteral("history")));
    QVERIFY(history);
    QCOMPARE(history->objectName(), QStringLiteral("dockWidgetHistory"));
    QCOMPARE(history->windowTitle(), QStringLiteral("History"));
    w->controller()->slotAddUndoDummy(QStringLiteral("First"));
    w->controller()->slotAddUndoDummy(QStringLiteral("Second"));
    QCOMPARE(history->undoView()->stack(), w->controller()->undoStack());
    QAbstractItemModel *model = history->undoView()->model();
    QCOMPARE(model->rowCount(), 3); // the clean state, then the two commands
    QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("Second"));
    // Clicking the first entry undoes to it.
    history->undoView()->setCurrentIndex(model->index(1, 0));
    // Row 0 of the view is the clean state, so row 1 stands for the stack after its first command.
    // Choosing it undoes "Second" and leaves the index at 1, with "Second" still there to redo.
    QCOMPARE(w->controller()->undoStack()->index(), 1);
}

void TestDlgObjectMainWindow::wiring_data()
{
    // The row's name is also its value, and wiring() picks its branch by comparing it, so the
    // names here and the branches there have to be kept in step. Each row gets a window of its
    // own.
    QTest::addColumn<QString>("row");
    for (const char *row : { "zoomIn", "zoomOut", "zoom100", "rulers", "dimensions", "projectChanged", "levels",
                             "currentView", "captureLog", "openProperties", "recentFiles", "beginEndMacro" })
        QTest::newRow(row) << QString::fromLatin1(row);
}

void TestDlgObjectMainWindow::wiring()
{
    QFETCH(QString, row);
    WindowPtr w = newWindow();
    Seam seam;
    const ZvObjectProjectSPtr project = w->objectProject();
    ZvObjectViewer *viewer = w->viewer();
    if (row.startsWith(QLatin1String("zoom"))) {
        auto *box = viewer->findChild<QComboBox *>();
        QVERIFY(box && box->count() > 4);
        // Index 2 leaves room both ways: zooming in must give 3 and zooming out 1. The check for
        // more than four entries ensures that these indexes exist.
        box->setCurrentIndex(2);
        if (row == QLatin1String("zoomIn")) {
            w->action(QStringLiteral("actionZoomIn"))->trigger();
            QCOMPARE(box->currentIndex(), 3);
        } else if (row == QLatin1String("zoomOut")) {
            w->action(QStringLiteral("actionZoomOut"))->trigger();
            QCOMPARE(box->currentIndex(), 1);
        } else {
            w->action(QStringLiteral("actionZoom100"))->trigger();
            QCOMPARE(box->currentData().toDouble(), 1.0);
        }
    } else if (row == QLatin1String("rulers")) {
        QToolButton *ruler = nullptr;
        // The button is found by its tooltip, the one thing that marks it from outside the viewer.
        // If the text changes, the search gives null and the check below reports it before any
        // use.
        for (QToolButton *b : viewer->findChildren<QToolButton *>())
            if (b->toolTip() == QLatin1String("Toggle Ruler"))
                ruler = b;
        QVERIFY(ruler);
        const bool before = ruler->isChecked();
        w->action(QStringLiteral("actionShowRuler"))->trigger();
        QCOMPARE(ruler->isChecked(), !before);
    } else if (row == QLatin1String("dimensions")) {
        project->init(2, 2, 1, 1);
        emit project->dimensionsChanged();
        QVERIFY(w->action(QStringLiteral("actionNextRow"))->isEnabled());
    } else if (row == QLatin1String("projectChanged")) {
        // A command is pushed first, so that the count of 0 shows the signal emptied the stack and
        // not that it was empty from the start.
        makeDirty(*w);
        emit project->objectProjectChanged();
        QCOMPARE(w->controller()->undoStack()->count(), 0);
    } else if (row == QLatin1String("levels")) {
        const qint64 before = project->thumbnailRequestTime;
        emit project->levelsChanged();
        QVERIFY(project->thumbnailRequestTime > before);
    } else if (row == QLatin1String("currentView")) {
        project->init(5, 1, 1, 1);
        emit project->inputModified(false);
        // Handles whatever the change of the grid has queued before the view is switched, so that
        // late work cannot move the current view back.
        QCoreApplication::processEvents();
        auto *lightTable = qobject_cast<DockWidgetLightTable *>(w->dock(QStringLiteral("lighttable")));
        emit lightTable->signalSetCurrentView(3, 0, 0);
        QCOMPARE(project->currentColumn, 3);
        // With one row and one state, the index into images is the column itself, so column 3 is
        // images[3].
        QVERIFY(project->images[3]->selected);
    } else if (row == QLatin1String("captureLog")) {
        emit viewer->addCaptureLogMsg(QStringLiteral("shot"), false);
        QCOMPARE(w->captureLog(), QStringList({ QStringLiteral("shot") }));
    } else if (row == QLatin1String("openProperties")) {
        w->dock(QStringLiteral("properties"))->hide();
        emit w->controller()->signalOpenProperties();
        // This window is never shown, so isVisible() would be false however the dock is set.
        // isVisibleTo() asks whether the dock would be visible once the window is.
        QVERIFY(w->dock(QStringLiteral("properties"))->isVisibleTo(w.get()));
    } else if (row == QLatin1String("recentFiles")) {
        // The path need not exist: the menu is filled from the stored list and shows the file name
        // alone, "a.rdvx".
        zvSetGeneralSetting(QStringLiteral("recentfiles"), QStringList({ QStringLiteral("/x/a.rdvx") }));
        emit w->controller()->signalRecentFilesChanged();
        QVERIFY(menuEntry(w->recentFilesMenu(), QStringLiteral("a.rdvx")));
    } else if (row == QLatin1String("beginEndMacro")) {
        // Commands pushed between the two signals become children of one step, so two edits leave
        // a count of 1 that carries the macro's text. A macro left open would also hold back undo.
        emit viewer->signalBeginUndoMacro(QStringLiteral("Macro"));
        w->controller()->slotAddUndoDummy(QStringLiteral("a"));
        w->controller()->slotAddUndoDummy(QStringLiteral("b"));
        emit viewer->signalEndUndoMacro();
        QCOMPARE(w->controller()->undoStack()->count(), 1);
        QCOMPARE(w->controller()->undoStack()->text(0), QStringLiteral("Macro"));
    }
}

void TestDlgObjectMainWindow::individualOffsetKeepsColumnAndRow()
{
    WindowPtr w = newWindow();
    const ZvObjectProjectSPtr project = w->objectProject();
    // The grid is square so that both cells, row 1 with column 3 and row 3 with column 1, exist.
    // If row and column were swapped on the way, the offset would land in the second cell, which
    // the last check expects to have none.
    project->init(4, 4, 1, 1);
    // The viewer names row 1 before column 3.
    emit w->viewer()->signalModifyIndividualTransform(QStringLiteral("Move"), 7, -4, 1, 3, 0, false);
    RdvConfigObjectTransform *t = project->config->imageProcessing->transform;
    RdvConfigObjectTransformIndividual *stored = t->getIndividualTransformByRowColumnState(1, 3, 0);
    QVERIFY(stored);
    QCOMPARE(stored->offX(), 7);
    QCOMPARE(stored->offY(), -4);
    QVERIFY(!t->getIndividualTransformByRowColumnState(3, 1, 0));
}

void TestDlgObjectMainWindow::captureLog()
{
    WindowPtr w = newWindow();
    // Messages sent with false are kept without opening a window. The first one sent with true
    // opens it, and it has to show what came before: 20 kept lines and the new one make 21.
    for (int i = 0; i < 20; ++i)
        w->addLogMsg(QStringLiteral("line %1").arg(i), false);
    QVERIFY(!w->captureLogWindow());
    w->addLogMsg(QStringLiteral("camera lost"), true);
    QDialog *log = w->captureLogWindow();
    QVERIFY(log);
    QVERIFY(log->isVisible());
    QCOMPARE(log->windowTitle(), QStringLiteral("Capture Log"));
    auto *view = log->findChild<QPlainTextEdit *>();
    QCOMPARE(view->toPlainText().split(QLatin1Char('\n')).size(), 21);
    QVERIFY(view->toPlainText().endsWith(QStringLiteral("line 19\ncamera lost")));
    w->addLogMsg(QStringLiteral("again"), false);
    QVERIFY(view->toPlainText().endsWith(QStringLiteral("camera lost\nagain")));
    w->openCaptureLog();
    // Opening the log again must bring the existing window, so one text view is left. The scroll
    // bar at its maximum shows that the newest line is in sight.
    QCOMPARE(w->findChildren<QPlainTextEdit *>().size(), 1);
    QCOMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
}

void TestDlgObjectMainWindow::captureLogAppendsCheaply()
{
    WindowPtr w = newWindow();
    w->openCaptureLog();
    QElapsedTimer timer;
    timer.start();
    // The log window is open already, so each line goes through the append to the view. Filling
    // the log first and opening it afterwards would measure another path.
    for (int i = 0; i < 10000; ++i)
        w->addLogMsg(QStringLiteral("frame %1 written to /shots/Vase/img_%1.jpg").arg(i), false);
    const qint64 ms = timer.elapsed();
    qInfo("10,000 log lines appended to the open log in %lld ms", ms);
    // Resetting the whole text for every line takes minutes here.
    QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));
    auto *view = w->captureLogWindow()->findChild<QPlainTextEdit *>();
    // One block per line with none dropped: the view has no limit below 10,000, and the empty
    // block it starts with is used by the first line.
    QCOMPARE(view->document()->blockCount(), 10000);
}

void TestDlgObjectMainWindow::secondCloseWhileAskingIsIgnored()
{
    // A plain pointer, since the window deletes itself on the close that succeeds at the end. The
    // QPointer turns null when that happens, which is how the test tells a living window from a
    // deleted one.
    auto *w = new DlgObjectMainWindow;
    QPointer<DlgObjectMainWindow> guard(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    makeDirty(*w);
    Seam seam;
    // Starts as true, so the check also fails if the question never came up and the answer below
    // never ran. The answer runs while the question is open, in the middle of the first close().
    bool secondAccepted = true;
    seam.answers << [&](QDialog *) {
        // The user closes the window again while "Save changes?" is open.
        QCloseEvent second;
        QCoreApplication::sendEvent(w, &second);
        secondAccepted = second.isAccepted();
        // Carries out a pending deletion right here. If the second close had been let through, the
        // window would go while its own question is still open, and the guard would show it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return int(QMessageBox::Cancel);
    };
    QVERIFY(!w->close());
    QVERIFY(!secondAccepted);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard);
    // One entry, written as title and text joined by "|": the second close was turned down without
    // asking a second time.
    QCOMPARE(seam.seen, QStringList({ QStringLiteral("Unsaved changes|Save changes to the untitled project?") }));
    // The next close asks again.
    seam.answers << Seam::button(QMessageBox::Discard);
    QVERIFY(w->close());
    QCOMPARE(seam.seen.size(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
}

void TestDlgObjectMainWindow::cancelledCloseLeavesWorkRunning()
{
    WindowPtr w = newWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    makeDirty(*w);
    Seam seam;
    seam.answers << Seam::button(QMessageBox::Cancel);
    bool cancelSeenDuringQuestion = true;
    // Replaces the queued button with an answer that still cancels, but first reads the cancel
    // flag while the question is open. Work in the background must not be stopped before the user
    // has agreed to close. The flag starts as true, so an answer that never runs fails the test.
    seam.answers.last() = [&](QDialog *) {
        cancelSeenDuringQuestion = w->statusProgress()->canceled();
        return int(QMessageBox::Cancel);
    };
    QVERIFY(!w->close());
    QVERIFY(!cancelSeenDuringQuestion);
    QVERIFY(!w->statusProgress()->canceled());
}

void TestDlgObjectMainWindow::title()
{
    WindowPtr w = newWindow();
    QCOMPARE(w->windowTitle(), getAppNameVersion() + QStringLiteral(" - 64bit"));
    Seam seam;
    const QString file = m_dir->filePath(QStringLiteral("Vase.rdvx"));
    seam.answers << Seam::chooseFile(file);
    QCOMPARE(w->saveAsFile(), 0);
    // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it as written, and Qt
    // shows or hides the mark through isWindowModified(), which is why the two are checked apart.
    QCOMPARE(w->windowTitle(), QStringLiteral("Vase.rdvx[*] - Rundivo"));
    QVERIFY(!w->isWindowModified());
    makeDirty(*w);
    QVERIFY(w->isWindowModified());
    // Saving has made the state before the edit the clean one, so undoing that edit takes the mark
    // away again without another save.
    w->undoAction()->trigger();
    QVERIFY(!w->isWindowModified());
}

void TestDlgObjectMainWindow::defaultView()
{
    WindowPtr w = newWindow();
    const ZvObjectProjectSPtr project = w->objectProject();
    project->init(6, 2, 1, 1);
    RdvConfigObjectControl *control = project->config->control;
    control->setStartColumn(2);
    control->setStartRow(1);
    control->setZoomDefault(1.5);
    // Moves the view away from the stored start at column 2, row 1. Setting the default must then
    // record 4 and 0, and undo must bring back 2 and 1 together with the zoom of 1.5.
    project->setCurrentView(4, 0, 0);
    w->setDefaultViewAction()->trigger();
    QCOMPARE(w->controller()->undoStack()->count(), 1);
    QCOMPARE(w->controller()->undoStack()->text(0), QStringLiteral("Modify Default View"));
    QCOMPARE(control->startColumn(), 4);
    QCOMPARE(control->startRow(), 0);
    w->undoAction()->trigger();
    QCOMPARE(control->startColumn(), 2);
    QCOMPARE(control->startRow(), 1);
    QCOMPARE(control->zoomDefault(), 1.5);

    w->goToDefaultViewAction()->trigger();
    QCOMPARE(project->currentColumn, 2);
    QCOMPARE(project->currentRow, 1);
    // Going to the default view is navigation and must not push a command. The index shows it:
    // with the one command undone, a push would drop it and take its place, leaving the count at 1
    // but the index at 1 as well.
    QCOMPARE(w->controller()->undoStack()->index(), 0);
    QCOMPARE(w->controller()->undoStack()->count(), 1);
}

void TestDlgObjectMainWindow::loadFileBySuffix()
{
    const QString upper = m_dir->filePath(QStringLiteral("Vase.RDVX"));
    const QString kxq = m_dir->filePath(QStringLiteral("Old.kxq"));
    const QString zip = m_dir->filePath(QStringLiteral("Vase.zip"));
    QVERIFY(writeGridProject(upper, 7, 1, 1));
    QVERIFY(writeGridProject(kxq, 9, 1, 1));
    // The zip is a byte copy of a valid project, so the suffix is the one reason for not opening
    // it. The project stays at its 12 columns and no message appears.
    QFile::copy(upper, zip);
    WindowPtr w = newWindow();
    Seam seam;
    w->loadFile(zip, false);
    QCOMPARE(w->objectProject()->columns, 12);
    QVERIFY(seam.seen.isEmpty());
    w->loadFile(QDir::toNativeSeparators(upper), false);
    QCOMPARE(w->objectProject()->columns, 7);
    QCOMPARE(w->objectProject()->projectFilename(), upper);
    w->loadFile(kxq, false);
    QCOMPARE(w->objectProject()->columns, 9);
    // As a template: no file name, but still a recent file.
    w->loadFile(upper, true);
    QVERIFY(w->objectProject()->projectFilename().isEmpty());
    // The suffix is matched without regard to case, and the path is stored as it was given, here
    // with "Vase.RDVX" as the newest entry.
    QCOMPARE(zvGeneralSetting(QStringLiteral("recentfiles")).toStringList().value(0), upper);
}

void TestDlgObjectMainWindow::saveQuestionBeforeReplacing_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    // Four ways to replace the project with three answers each give twelve rows. The flag says
    // whether the new project may come in; of the three answers, Cancel alone stops it.
    for (const char *op : { "open", "new", "recent", "template" }) {
        QTest::addRow("%s save", op) << QString::fromLatin1(op) << int(QMessageBox::Save) << true;
        QTest::addRow("%s discard", op) << QString::fromLatin1(op) << int(QMessageBox::Discard) << true;
        QTest::addRow("%s cancel", op) << QString::fromLatin1(op) << int(QMessageBox::Cancel) << false;
    }
}

void TestDlgObjectMainWindow::saveQuestionBeforeReplacing()
{
    QFETCH(QString, operation);
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    const QString current = m_dir->filePath(QStringLiteral("current.rdvx"));
    const QString other = m_dir->filePath(QStringLiteral("other.rdvx"));
    QVERIFY(writeGridProject(current, 5, 1, 1));
    QVERIFY(writeGridProject(other, 8, 1, 1));
    QVERIFY(writeGridProject(m_dir->filePath(QStringLiteral("templates/Shoes.rdvx")), 8, 1, 1));
    // With trigger mode 2 a template leaves the project folder alone, as templateFolderModes
    // checks. Other modes could bring up a folder question and disturb the list of questions seen.
    QSettings().setValue(QStringLiteral("capture/triggermode"), 2);
    WindowPtr w = newWindow();
    QVERIFY(w->openProjectFile(current, false));
    // Three columns, unlike the 5 in current.rdvx and the 8 in the others. The number then tells
    // the cases apart: 3 is the kept project, 8 a loaded file, 12 the built-in one.
    w->objectProject()->init(3, 1, 1, 1);
    makeDirty(*w);
    Seam seam;
    seam.answers << Seam::button(QMessageBox::StandardButton(answer));
    if (operation == QLatin1String("open")) {
        // Answers are used in the order queued: the save question takes the first and the file
        // chooser the second. After Cancel the chooser must not come up, so one question is seen
        // instead of two.
        seam.answers << Seam::chooseFile(other);
        w->openFile();
    } else if (operation == QLatin1String("new")) {
        w->newFile();
    } else if (operation == QLatin1String("recent")) {
        zvSetGeneralSetting(QStringLiteral("recentfiles"), QStringList({ other }));
        w->updateRecentFiles();
        menuEntry(w->recentFilesMenu(), QStringLiteral("other.rdvx"))->trigger();
    } else {
        w->updateTemplateFiles();
        menuEntry(w->templateMenu(), QStringLiteral("Shoes"))->trigger();
    }
    QCOMPARE(seam.seen.value(0), QStringLiteral("Unsaved changes|Save changes to \"current.rdvx\"?"));
    if (operation == QLatin1String("open"))
        QCOMPARE(seam.seen.size(), replaced ? 2 : 1);
    const int expectedColumns = operation == QLatin1String("new") ? 12 : 8;
    QCOMPARE(w->objectProject()->columns, replaced ? expectedColumns : 3);
    QCOMPARE(w->controller()->undoStack()->count(), replaced ? 0 : 1);
    if (answer == QMessageBox::Save) {
        // The changed grid went into the file before it was replaced.
        ZvObjectProject saved;
        // Reads the file back from disk into a project of its own. Three columns instead of 5 show
        // that Save wrote the edited grid before the window moved on.
        QVERIFY(saved.load(current, {}));
        QCOMPARE(saved.columns, 3);
    }
}

void TestDlgObjectMainWindow::builtInProjectRecordsNothing()
{
    WindowPtr w = newWindow();
    Seam seam;
    // The progress dialog of a load is a child of the window while it shows.
    int progressDialogs = 0;
    QObject::connect(w->objectProject().data(), &ZvObjectProject::basePathChanged, w.get(),
                     [&] { progressDialogs += w->findChildren<ZvProgressDialog *>().size(); });
    // A path starting with ":/" names a resource inside the program. It opens like a file but must
    // not go into the recent list, whose menu stays disabled while it is empty.
    QVERIFY(w->openProjectFile(QStringLiteral(":/resources/new_project.rdvx"), false));
    QCOMPARE(progressDialogs, 0);
    QVERIFY(zvGeneralSetting(QStringLiteral("recentfiles")).toStringList().isEmpty());
    QVERIFY(!w->recentFilesMenu()->isEnabled());
    QVERIFY(seam.seen.isEmpty());
}

void TestDlgObjectMainWindow::userdataSurvivesSave()
{
    // Short forms, variables, an include marker and Markdown, as the user typed them.
    const QStringList written{ QStringLiteral("Vase $n"),
                               QStringLiteral("<!-- /md -->A **glazed** vase, $(nothing)left"),
                               QStringLiteral("<!-- @credits.txt -->"),
                               QStringLiteral("$t"),
                               QStringLiteral("(c) $ua"),
                               QStringLiteral("<!-- /md -->*Museum*"),
                               QStringLiteral("$ut, by $ua"),
                               QStringLiteral("plain") };
    const QString file = m_dir->filePath(QStringLiteral("vase.rdvx"));
    // Lies beside the project file. The author field includes it, so the output has "Ann" for the
    // author while the project keeps the marker.
    QVERIFY(writeTestFile(m_dir->filePath(QStringLiteral("credits.txt")), "Ann"));
    {
        ZvObjectProject project;
        QVERIFY(project.load(QStringLiteral(":/resources/new_project.rdvx"), {}));
        RdvConfigObjectUserdata *u = project.config->userdata;
        u->setTitle(written.at(0));
        u->setDescription(written.at(1));
        u->setAuthor(written.at(2));
        u->setDateTime(written.at(3));
        u->setCopyright(written.at(4));
        u->setSource(written.at(5));
        u->setInformation(written.at(6));
        u->setComment(written.at(7));
        QVERIFY(project.saveConfigAs(file));
    }
    // Lists the fields in the order in which they were set above, so a plain list comparison pairs
    // each text with its own field. A field added to one list needs adding to the other.
    const auto fields = [](const ZvObjectProject &project) {
        const RdvConfigObjectUserdata *u = project.config->userdata;
        return QStringList{ u->title(),     u->description(), u->author(),      u->dateTime(),
                            u->copyright(), u->source(),      u->information(), u->comment() };
    };
    WindowPtr w = newWindow();
    Seam seam;
    // An open makes no progress window: the thumbnails report on their own.
    int progressDialogs = 0;
    QObject::connect(w->objectProject().data(), &ZvObjectProject::basePathChanged, w.get(),
                     [&] { progressDialogs += w->findChildren<ZvProgressDialog *>().size(); });
    QVERIFY(w->openProjectFile(file, false));
    QCOMPARE(progressDialogs, 0);
    QCOMPARE(fields(*w->objectProject()), written);
    QVERIFY(w->saveFile());
    ZvObjectProject reopened;
    QVERIFY(reopened.load(file, {}));
    // Compares what the save wrote to disk and not just what the window holds. If the expanded
    // texts had been saved, the short forms would be lost for good.
    QCOMPARE(fields(reopened), written);

    // The output gets the expanded, rendered texts.
    ZvXmlVrObject xml(w->objectProject(), nullptr, nullptr);
    const QDomElement userdata = xml.addUserdataXml(xml.document.createElement(QStringLiteral("vrobject")));
    // The $n in "Vase $n" gives the name of the project file without its suffix, and the file is
    // vase.rdvx, hence "Vase vase".
    QCOMPARE(userdata.attribute(QStringLiteral("title")), QStringLiteral("Vase vase"));
    QCOMPARE(userdata.attribute(QStringLiteral("author")), QStringLiteral("Ann"));
    QCOMPARE(userdata.attribute(QStringLiteral("copyright")), QStringLiteral("(c) Ann"));
    QVERIFY2(userdata.attribute(QStringLiteral("description"))
                 .contains(QStringLiteral("<strong>glazed</strong> vase, left")),
             qPrintable(userdata.attribute(QStringLiteral("description"))));
    QVERIFY(userdata.attribute(QStringLiteral("source")).contains(QStringLiteral("<em>Museum</em>")));
    // "$ut, by $ua" takes the title and the author after their own expansion: "Vase vase" from the
    // file name and "Ann" from credits.txt. The unknown $(nothing) in the description leaves no
    // text, so "vase, $(nothing)left" ends as "vase, left".
    QCOMPARE(userdata.attribute(QStringLiteral("info")), QStringLiteral("Vase vase, by Ann"));
    QVERIFY(seam.seen.isEmpty());
}

void TestDlgObjectMainWindow::endlessPatternKeepsWindowAnswering()
{
    const QString file = m_dir->filePath(QStringLiteral("endless.rdvx"));
    const QString pattern = QStringLiteral("(function(){ while (true) {} })()");
    {
        ZvObjectProject project;
        QVERIFY(project.load(QStringLiteral(":/resources/new_project.rdvx"), {}));
        // 36 columns by 3 rows make the 108 cells checked below, each of which needs the pattern
        // for its file name. Giving up has to work for the whole grid, not cell after cell.
        project.init(36, 3, 1, 1);
        project.config->input->setInputType(InputTypeSequence);
        project.config->input->setSequencePattern(pattern);
        QVERIFY(project.saveConfigAs(file));
    }
    WindowPtr w = newWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    Seam seam;
    // Ticks while the open runs: the window's thread keeps turning and painting. Each gap counts
    // only what this thread is answerable for (a busy machine may hold it up at any time).
    bool opening = false;
    int ticksWhileOpening = 0;
    qint64 longestGap = 0;
    QElapsedTimer wall;
    ThreadTimes times;
    QTimer ticker;
    ticker.setInterval(10);
    PaintCounter paints;
    w->centralWidget()->installEventFilter(&paints);
    QObject::connect(&ticker, &QTimer::timeout, w.get(), [&] {
        const ThreadTimes now = ThreadTimes::now();
        if (opening) {
            // The first tick just sets the starting point; gaps are measured from one tick to the
            // next. answerableMs takes the wall time along with the thread times at both ends.
            if (ticksWhileOpening > 0)
                longestGap = qMax(longestGap, answerableMs(wall.elapsed(), times, now));
            ++ticksWhileOpening;
            // Asks for a repaint on each tick, so there is something to paint while the open runs.
            // Without it, a count of 0 would not prove that the window had stopped painting.
            w->centralWidget()->update();
        }
        // Both clocks are restarted last, so the work done in this handler does not count towards
        // the next gap.
        wall.restart();
        times = now;
    });
    ticker.start();
    wall.start();
    times = ThreadTimes::now();
    opening = true;
    // Drops the paints from showing the window, so the count covers the open alone.
    paints.count = 0;
    // The ticker can fire during this call just because the open keeps an event loop turning. A
    // call that blocked the thread until the pattern gave up would leave the tick count at 0.
    QVERIFY(w->openProjectFile(file, false));
    opening = false;
    const int paintsWhileOpening = paints.count;
    QVERIFY2(ticksWhileOpening >= 10, qPrintable(QString::number(ticksWhileOpening)));
    QVERIFY2(longestGap < 100, qPrintable(QString::number(longestGap)));
    QVERIFY(paintsWhileOpening > 0);
    const ZvObjectProjectSPtr project = w->objectProject();
    QCOMPARE(project->images.size(), 108);
    for (const QSharedPointer<ZvObjectImage> &image : std::as_const(project->images))
        QVERIFY(image->fileName.isEmpty());
    // One message, naming the pattern and the first cell that failed.
    QTRY_COMPARE(seam.seen.size(), 1);
    QVERIFY2(seam.seen.at(0).startsWith(QStringLiteral("Image Sequence|")), qPrintable(seam.seen.at(0)));
    QVERIFY(seam.seen.at(0).contains(pattern));
    QVERIFY(seam.seen.at(0).contains(QStringLiteral("column 0, row 0:")));
    // Gives further messages time to appear. All 108 cells fail, and a message for each would bury
    // the user, so the count has to stay at one.
    QTest::qWait(50);
    QCOMPARE(seam.seen.size(), 1);
}

void TestDlgObjectMainWindow::failedOpenKeepsProjectAndHistory()
{
    const QString good = m_dir->filePath(QStringLiteral("good.rdvx"));
    const QString broken = m_dir->filePath(QStringLiteral("broken.rdvx"));
    QVERIFY(writeGridProject(good, 5, 1, 1));
    QVERIFY(writeTestFile(broken, "<rundivoconfig><object>\n<input></object>"));
    WindowPtr w = newWindow();
    QVERIFY(w->openProjectFile(good, false));
    makeDirty(*w);
    Seam seam;
    seam.answers << Seam::button(QMessageBox::Discard) << Seam::chooseFile(broken);
    w->openFile();
    // In order: the save question, the file chooser, then the error at index 2. The user chose
    // Discard, yet the old project and its one command stay, because the replacement is not made
    // until the new file has loaded.
    QCOMPARE(seam.seen.size(), 3);
    QVERIFY2(seam.seen.at(2).contains(QStringLiteral("Line 2")), qPrintable(seam.seen.at(2)));
    QCOMPARE(w->objectProject()->columns, 5);
    QCOMPARE(w->objectProject()->projectFilename(), good);
    QCOMPARE(w->controller()->undoStack()->count(), 1);

    seam.seen.clear();
    QVERIFY(!w->openProjectFile(m_dir->filePath(QStringLiteral("gone.rdvx")), false));
    QCOMPARE(seam.seen.size(), 1);
    QVERIFY(seam.seen.at(0).contains(QStringLiteral("File can't be opened!")));
    QCOMPARE(w->controller()->undoStack()->count(), 1);

    // A grid of no rows says which entry to correct, instead of opening one row of pictures.
    const QString noRows = m_dir->filePath(QStringLiteral("norows.rdvx"));
    QVERIFY(writeTestFile(noRows, "<rundivoconfig><object><input>\n<columns>3</columns>\n<rows>0</rows>\n"
                                  "</input></object></rundivoconfig>"));
    seam.seen.clear();
    QVERIFY(!w->openProjectFile(noRows, false));
    QCOMPARE(seam.seen.size(), 1);
    QVERIFY2(seam.seen.at(0).contains(QStringLiteral("norows.rdvx' could not be opened")) &&
                 seam.seen.at(0).contains(QStringLiteral("rows as \"0\" (line 3). Correct the value")),
             qPrintable(seam.seen.at(0)));
    QCOMPARE(w->objectProject()->projectFilename(), good);
    QCOMPARE(w->controller()->undoStack()->count(), 1);
}

void TestDlgObjectMainWindow::missingRecentFileKeepsEntry()
{
    const QString gone = m_dir->filePath(QStringLiteral("R&D.rdvx"));
    zvSetGeneralSetting(QStringLiteral("recentfiles"), QStringList({ gone }));
    WindowPtr w = newWindow();
    // A single ampersand in a menu text marks a shortcut letter, so the one in the file name is
    // doubled for display. The action's data holds the real path, and that is what gets opened.
    QAction *entry = menuEntry(w->recentFilesMenu(), QStringLiteral("R&&D.rdvx"));
    QVERIFY(entry);
    QCOMPARE(entry->data().toString(), gone);
    QCOMPARE(entry->statusTip(), QDir::toNativeSeparators(gone));
    Seam seam;
    entry->trigger();
    QCOMPARE(seam.seen.size(), 1);
    QVERIFY(seam.seen.at(0).contains(QStringLiteral("File can't be opened!")));
    // The entry stays after the failed open. A file on a drive that is not connected at the moment
    // can then be opened later from the same menu.
    QCOMPARE(zvGeneralSetting(QStringLiteral("recentfiles")).toStringList(), QStringList({ gone }));
    QVERIFY(menuEntry(w->recentFilesMenu(), QStringLiteral("R&&D.rdvx")));
}

void TestDlgObjectMainWindow::damagedDefaultFallsBack()
{
    WindowPtr w = newWindow();
    w->objectProject()->init(3, 1, 1, 1);
    QVERIFY(writeTestFile(w->defaultProjectFilename(), "not a project"));
    Seam seam;
    w->newFile();
    // One message, which names the damaged file, and then the built-in project with its 12 columns
    // instead of the 3 set above. The user gets a working new project in spite of the bad default.
    QCOMPARE(seam.seen.size(), 1);
    QVERIFY(seam.seen.at(0).contains(QStringLiteral("new_object_project.rdvx")));
    QCOMPARE(w->objectProject()->columns, 12);
    QVERIFY(w->objectProject()->projectFilename().isEmpty());

    // A damaged template too.
    QVERIFY(writeTestFile(m_dir->filePath(QStringLiteral("templates/Bad.rdvx")), "<x>"));
    QSettings().setValue(QStringLiteral("capture/triggermode"), 2);
    // The template was written after the window was built, so the menu has to be filled again
    // before the entry can be found.
    w->updateTemplateFiles();
    w->objectProject()->init(3, 1, 1, 1);
    seam.seen.clear();
    menuEntry(w->templateMenu(), QStringLiteral("Bad"))->trigger();
    QCOMPARE(seam.seen.size(), 1);
    QCOMPARE(w->objectProject()->columns, 12);
    QFile::remove(w->defaultProjectFilename());
}

// A file of a newer version opens after a warning, whether opened or taken as the default project.
void TestDlgObjectMainWindow::newerFileWarns()
{
    // The version lies far above the program's own. Apart from the columns the file gives nothing,
    // so the rest has to come from defaults while the file still opens.
    const QByteArray xml = "<rundivoconfig version=\"99.0\"><object><input><columns>4</columns></input></object>"
                           "</rundivoconfig>";
    const QString file = m_dir->filePath(QStringLiteral("newer.rdvx"));
    QVERIFY(writeTestFile(file, xml));
    const QStringList warned{ QStringLiteral("Warning|This project file was created with a newer version of "
                                             "Rundivo.\nSome features may not work.") };
    WindowPtr w = newWindow();
    Seam seam;
    QVERIFY(w->openProjectFile(file, false));
    QCOMPARE(seam.seen, warned);
    QCOMPARE(w->objectProject()->columns, 4);
    QCOMPARE(w->objectProject()->projectFilename(), file);

    QVERIFY(writeTestFile(w->defaultProjectFilename(), xml));
    w->objectProject()->init(3, 1, 1, 1);
    // Clears the project's modified state after the change of grid, so newFile() has nothing to
    // ask about saving. The list compared below must hold the warning and nothing else.
    w->objectProject()->resetModified();
    seam.seen.clear();
    w->newFile();
    QCOMPARE(seam.seen, warned);
    QCOMPARE(w->objectProject()->columns, 4);
    QVERIFY(w->objectProject()->projectFilename().isEmpty());
    QFile::remove(w->defaultProjectFilename());
}

void TestDlgObjectMainWindow::templates()
{
    QVERIFY(writeGridProject(m_dir->filePath(QStringLiteral("templates/Turntable.rdvx")), 36, 1, 1));
    QVERIFY(writeGridProject(m_dir->filePath(QStringLiteral("templates/R&D.rdvx")), 24, 1, 1));
    // A folder whose name ends like a template. It must not appear in the menu, as the list below
    // shows.
    QDir().mkpath(m_dir->filePath(QStringLiteral("templates/Folder.rdvx")));
    QSettings().setValue(QStringLiteral("capture/triggermode"), 2);
    WindowPtr w = newWindow();
    QCOMPARE(actionTexts(w->templateMenu()),
             QStringList({ QStringLiteral("<default>"), QStringLiteral("R&&D"), QStringLiteral("Turntable") }));
    // "#" marks an entry that is not a file path; "Clear Menu" in the recent files uses the same
    // mark. Code that takes the data as a path has to look for it first.
    QCOMPARE(w->templateMenu()->actions().at(0)->data().toString(), QStringLiteral("#"));

    menuEntry(w->templateMenu(), QStringLiteral("Turntable"))->trigger();
    QCOMPARE(w->objectProject()->columns, 36);
    QVERIFY(w->objectProject()->projectFilename().isEmpty());

    Seam seam;
    seam.answers << Seam::typeText(QStringLiteral("Shoes"));
    w->saveAsTemplate();
    QVERIFY(QFileInfo::exists(m_dir->filePath(QStringLiteral("templates/Shoes.rdvx"))));
    // The menu is compared without a call to updateTemplateFiles(), so saving a template has to
    // refill it. The new name takes its place in sorted order, with "<default>" staying on top.
    QCOMPARE(actionTexts(w->templateMenu()), QStringList({ QStringLiteral("<default>"), QStringLiteral("R&&D"),
                                                           QStringLiteral("Shoes"), QStringLiteral("Turntable") }));

    // The same name again asks before it replaces the template.
    w->objectProject()->init(5, 1, 1, 1);
    seam.seen.clear();
    seam.answers << Seam::typeText(QStringLiteral("Shoes")) << Seam::button(QMessageBox::No);
    w->saveAsTemplate();
    QCOMPARE(seam.seen.size(), 2);
    ZvObjectProject kept;
    QVERIFY(kept.load(m_dir->filePath(QStringLiteral("templates/Shoes.rdvx")), {}));
    // Still the 36 columns saved from Turntable, so No left the file as it was. After Yes the same
    // file holds the 5 columns of the present grid.
    QCOMPARE(kept.columns, 36);
    seam.answers << Seam::typeText(QStringLiteral("Shoes")) << Seam::button(QMessageBox::Yes);
    w->saveAsTemplate();
    QVERIFY(kept.load(m_dir->filePath(QStringLiteral("templates/Shoes.rdvx")), {}));
    QCOMPARE(kept.columns, 5);
}

void TestDlgObjectMainWindow::templateNamesRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("blank") << QStringLiteral("  ");
    QTest::newRow("slash") << QStringLiteral("a/b");
    QTest::newRow("backslash") << QStringLiteral("a\\b");
    // With the suffix added this would land one level up, in the test's own folder. That is why
    // templateNamesRefused lists that folder as well as the templates folder.
    QTest::newRow("parent") << QStringLiteral("../escape");
    QTest::newRow("dots") << QStringLiteral("x..y");
    QTest::newRow("hidden") << QStringLiteral(".hidden");
}

void TestDlgObjectMainWindow::templateNamesRefused()
{
    QFETCH(QString, name);
    WindowPtr w = newWindow();
    // Taken before the attempt, so the later comparison finds a file written beside the templates
    // folder. Hidden entries are included because ".hidden" would otherwise not be listed.
    const QStringList before = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    Seam seam;
    seam.answers << Seam::typeText(name);
    // The name is asked again after the warning; that second prompt is cancelled.
    w->saveAsTemplate();
    // The name prompt, the warning at index 1, and the prompt again.
    QCOMPARE(seam.seen.size(), 3);
    QVERIFY(seam.seen.at(1).startsWith(QStringLiteral("Template Name|Please enter a name")));
    QCOMPARE(QDir(m_dir->filePath(QStringLiteral("templates")))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
}

void TestDlgObjectMainWindow::autoFolder_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // The trailing number goes up by one and keeps its width: 007 gives 008 and 099 gives 100,
    // while 999 has to grow to 1000. The slash at the end of this row is dropped first, or no
    // number would be found there.
    QTest::newRow("Vase007/") << QStringLiteral("/shots/Vase007/") << QStringLiteral("/shots/Vase008");
    QTest::newRow("Vase099") << QStringLiteral("/shots/Vase099") << QStringLiteral("/shots/Vase100");
    QTest::newRow("Vase999") << QStringLiteral("/shots/Vase999") << QStringLiteral("/shots/Vase1000");
    QTest::newRow("Vase") << QStringLiteral("/shots/Vase") << QStringLiteral("/shots/Vase_1");
    QTest::newRow("Vase_1") << QStringLiteral("/shots/Vase_1") << QStringLiteral("/shots/Vase_2");
    // A name with no number at its end gets "_1", even when it is empty.
    QTest::newRow("empty") << QString() << QStringLiteral("_1");
    // The number is past the 32-bit range and is taken as 0, so the result is 1 padded to the same
    // 11 digits.
    QTest::newRow("too large") << QStringLiteral("/s/A99999999999") << QStringLiteral("/s/A00000000001");
}

void TestDlgObjectMainWindow::autoFolder()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QCOMPARE(DlgObjectMainWindow::nextNumberedFolder(from), to);
}

void TestDlgObjectMainWindow::templateFolderModes_data()
{
    QTest::addColumn<int>("trigger");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("folderSet");
    // Trigger 0 takes a new folder in folder mode 0. For trigger 1 the folder mode decides, 0 for
    // no and 1 for yes, and trigger 2 leaves the folder alone even with mode 1.
    QTest::newRow("usb") << 0 << 0 << true;
    QTest::newRow("turntable link") << 1 << 0 << false;
    QTest::newRow("turntable copy") << 1 << 1 << true;
    QTest::newRow("manual") << 2 << 1 << false;
}

void TestDlgObjectMainWindow::templateFolderModes()
{
    QFETCH(int, trigger);
    QFETCH(int, folderMode);
    QFETCH(bool, folderSet);
    QSettings settings;
    settings.setValue(QStringLiteral("capture/triggermode"), trigger);
    settings.setValue(QStringLiteral("capture/foldermode"), folderMode);
    settings.setValue(QStringLiteral("capture/autofolder"), true);
    const QString shoot = m_dir->filePath(QStringLiteral("a/Shoot09"));
    QDir().mkpath(shoot);
    WindowPtr w = newWindow();
    w->objectProject()->config->setBasePath(shoot);
    QCOMPARE(w->objectProject()->basePath(true), shoot + QLatin1Char('/'));
    // Starts after the base path was set above, so it counts the changes made by the template
    // alone: one when a folder is set, none otherwise.
    QSignalSpy basePath(w->objectProject().data(), &ZvObjectProject::basePathChanged);
    Seam seam;
    menuEntry(w->templateMenu(), QStringLiteral("<default>"))->trigger();
    // Shoot09 counts up to Shoot10 in the same parent folder. The folder must also be made on
    // disk, which is checked apart from the path in the project.
    const QString expected = m_dir->filePath(QStringLiteral("a/Shoot10"));
    QCOMPARE(QFileInfo::exists(expected), folderSet);
    if (folderSet) {
        QCOMPARE(w->objectProject()->basePath(true), expected + QLatin1Char('/'));
        QCOMPARE(basePath.count(), 1);
    } else {
        QCOMPARE(basePath.count(), 0);
    }
    QVERIFY(seam.seen.isEmpty());

    // Without autofolder the folder is asked for; Cancel leaves an empty base path.
    if (folderSet) {
        settings.setValue(QStringLiteral("capture/autofolder"), false);
        menuEntry(w->templateMenu(), QStringLiteral("<default>"))->trigger();
        // No answer was queued for this question, which counts as a cancel. The path set in the
        // first half of the test must not stay behind.
        QCOMPARE(seam.seen, QStringList({ QStringLiteral("Project Folder") }));
        QCOMPARE(w->objectProject()->config->basePath(), QString());
    }
}

void TestDlgObjectMainWindow::recentMenuAndClear()
{
    const QString a = m_dir->filePath(QStringLiteral("a.rdvx"));
    QVERIFY(writeGridProject(a, 4, 1, 1));
    WindowPtr w = newWindow();
    QVERIFY(!w->recentFilesMenu()->isEnabled());
    QVERIFY(w->openProjectFile(a, false));
    QCOMPARE(actionTexts(w->recentFilesMenu()),
             QStringList({ QStringLiteral("a.rdvx"), QStringLiteral("|"), QStringLiteral("Clear Menu") }));
    QAction *clear = menuEntry(w->recentFilesMenu(), QStringLiteral("Clear Menu"));
    QCOMPARE(clear->data().toString(), QStringLiteral("#"));
    QCOMPARE(clear->menuRole(), QAction::NoRole);
    // The trigger empties the menu, and the pointer is not used after it. "Clear Menu" itself goes
    // too, so an empty list leaves no entries at all.
    clear->trigger();
    QVERIFY(zvGeneralSetting(QStringLiteral("recentfiles")).toStringList().isEmpty());
    QVERIFY(w->recentFilesMenu()->actions().isEmpty());
}

void TestDlgObjectMainWindow::resetDefault()
{
    WindowPtr w = newWindow();
    w->objectProject()->init(30, 1, 1, 1);
    w->saveAsDefault();
    QVERIFY(QFileInfo::exists(w->defaultProjectFilename()));
    w->newFile();
    QCOMPARE(w->objectProject()->columns, 30);
    Seam seam;
    seam.answers << Seam::button(QMessageBox::No);
    w->deleteDefault();
    QCOMPARE(seam.seen.value(0),
             QStringLiteral("Reset Default Settings|Do you really want to reset your default settings to the system "
                            "default settings?"));
    QVERIFY(QFileInfo::exists(w->defaultProjectFilename()));
    seam.answers << Seam::button(QMessageBox::Yes);
    w->deleteDefault();
    QVERIFY(!QFileInfo::exists(w->defaultProjectFilename()));
    // Resetting removes the stored default but leaves the open project alone. The 12 built-in
    // columns come with the next new project.
    QCOMPARE(w->objectProject()->columns, 30);
    w->newFile();
    QCOMPARE(w->objectProject()->columns, 12);
}

void TestDlgObjectMainWindow::packageAndSkinFiles()
{
    WindowPtr w = newWindow();
    // Made before the package is loaded, so that the page address is caught here and no browser is
    // started.
    UrlRecorder urls;
    // A package: a zip holding one page.
    const QString folder = m_dir->filePath(QStringLiteral("pkg"));
    QVERIFY(writeTestFile(folder + QStringLiteral("/index.html"), "<html><body>package page</body></html>"));
    const QString package = m_dir->filePath(QStringLiteral("Vase.zvpkg"));
    QProcess zip;
    zip.setWorkingDirectory(folder);
    // Run inside the folder with a bare file name, so index.html lies at the top of the archive
    // and is found directly under the served address. The package path is absolute, since the
    // working folder is another one.
    zip.start(QStringLiteral("zip"), { QStringLiteral("-q"), package, QStringLiteral("index.html") });
    QVERIFY2(zip.waitForFinished(10000) && zip.exitCode() == 0, "zip failed (scripts/install-deps installs it)");
    w->loadFile(package, false);
    QCOMPARE(urls.opened.size(), 1);
    const QUrl url = urls.opened.at(0);
    QCOMPARE(url.scheme(), QStringLiteral("http"));
    QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
    // The server runs on this thread: fetch from a child process while events flow.
    QProcess curl;
    curl.start(QStringLiteral("curl"), { QStringLiteral("-s"), QStringLiteral("--max-time"), QStringLiteral("10"),
                                         url.toString() + QStringLiteral("index.html") });
    // Checks again and again and lets events run in between, which the server needs in order to
    // answer. Waiting with waitForFinished() would hold this thread and the request would run into
    // its time limit.
    QTRY_VERIFY_WITH_TIMEOUT(curl.state() == QProcess::NotRunning, 15000);
    QCOMPARE(curl.readAllStandardOutput(), QByteArray("<html><body>package page</body></html>"));

    const QString skin = m_dir->filePath(QStringLiteral("Round.ZVSK"));
    {
        QSharedPointer<SkinModel2> round(new SkinModel2());
        round->setSkinWPtr(round);
        round->clear();
        QVERIFY(round->save(skin, false));
    }
    w->loadFile(skin, false);
    QVERIFY(w->skinEditor());
    QCOMPARE(w->skinEditor()->currentSkinFile, skin);
    DialogSkin2 *editor = w->skinEditor();
    QVERIFY(editor->isVisible());
    // Opening the editor again brings the same window, with the same skin.
    w->openSkinEditor();
    // The pointer is the same, so no second editor was made that could hold other changes to the
    // same skin file.
    QCOMPARE(w->skinEditor(), editor);
    QCOMPARE(editor->currentSkinFile, skin);
}

void TestDlgObjectMainWindow::importResizesEmptyProject()
{
    WindowPtr w = newWindow();
    const ZvObjectProjectSPtr project = w->objectProject();
    project->init(24, 1, 1, 1);
    project->updateToConfig();
    const QStringList files = imageFiles(m_dir->path(), 36);
    // 36 files do not fit the 24 columns, so the empty project grows to 36. The drop index of 7
    // plays no part then: the first file goes into cell 0.
    w->loadDroppedImages(files, 7);
    QCOMPARE(project->columns, 36);
    for (int i = 0; i < 36; ++i)
        QCOMPARE(project->image(i)->fileName, files.at(i));
    QUndoStack *stack = w->controller()->undoStack();
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->text(0), QStringLiteral("Insert Input Images"));
    // The resize is a child of the import command, so one undo takes back both the pictures and
    // the 12 added columns.
    QCOMPARE(stack->command(0)->child(0)->text(), QStringLiteral("Project columns resized"));
    stack->undo();
    QCOMPARE(project->columns, 24);
    QVERIFY(project->isEmpty());
    stack->redo();
    QCOMPARE(project->columns, 36);
    QCOMPARE(project->image(35)->fileName, files.at(35));
    // Another column resize, the kind of edit that merges with the resize inside the import,
    // stays a step of its own: undoing it keeps the import.
    auto *wider = new ZvObjectInput(project);
    wider->columns = 40;
    w->controller()->slotModifyObjectInput(QStringLiteral("Modify Columns"), wider, InputColumns);
    QCOMPARE(stack->count(), 2);
    QCOMPARE(project->columns, 40);
    stack->undo();
    QCOMPARE(project->columns, 36);
    QCOMPARE(project->image(35)->fileName, files.at(35));
    stack->undo();
    QCOMPARE(project->columns, 24);
    QVERIFY(project->isEmpty());
}

void TestDlgObjectMainWindow::importOpensNoPictureOnGuiThread()
{
    WindowPtr w = newWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const ZvObjectProjectSPtr project = w->objectProject();
    const QStringList files = imageFiles(m_dir->path(), 108);
    guiThread = QThread::currentThreadId();
    const auto resetCount = [] {
        QMutexLocker lock(&openedMutex);
        openedOnGuiThread.clear();
        guiThreadOpens = 0;
    };
    resetCount();
    watchingOpens = true;
    // A failed check returns from the test at once. The guard switches the watching off on that
    // way out too, so later tests are not counted.
    const auto stopWatching = qScopeGuard([] { watchingOpens = false; });
    // The count sees what the GUI thread opens.
    QFile probe(files.first());
    QVERIFY(probe.open(QIODevice::ReadOnly));
    probe.close();
    QCOMPARE(guiThreadOpens.load(), 1);
    resetCount();

    w->loadDroppedImages(files, 0);
    QCOMPARE(project->columns, 108);
    // Thumbnails and the view come from the workers; the window only shows them.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::all_of(project->images.cbegin(), project->images.cend(),
                    [](const QSharedPointer<ZvObjectImage> &image) { return !image->thumbnailImage().isNull(); }),
        60000);
    // Leaves time for opens that come after the last thumbnail, such as those for the view.
    QTest::qWait(200);
    // Switched off before the lock is taken. noteOpen locks the same mutex, so a watched open on
    // this thread while the lock is held would wait for itself.
    watchingOpens = false;
    QMutexLocker lock(&openedMutex);
    QVERIFY2(guiThreadOpens.load() == 0, qPrintable(QStringLiteral("%1 opens on the GUI thread, first: %2")
                                                        .arg(guiThreadOpens.load())
                                                        .arg(openedOnGuiThread.value(0))));
}

void TestDlgObjectMainWindow::importAtDropIndex()
{
    WindowPtr w = newWindow();
    const ZvObjectProjectSPtr project = w->objectProject();
    project->init(6, 2, 1, 1);
    project->updateToConfig();
    const QStringList files = imageFiles(m_dir->path(), 5);
    // Five files from index 4 fill cells 4 to 8 of the 12, so the grid keeps its 6 columns and 2
    // rows.
    w->loadDroppedImages(files, 4);
    QCOMPARE(project->columns, 6);
    QCOMPARE(project->rows, 2);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(project->image(4 + i)->fileName, files.at(i));
    QCOMPARE(w->controller()->undoStack()->count(), 1);
}

void TestDlgObjectMainWindow::importSingleFileText()
{
    WindowPtr w = newWindow();
    // -1 stands for no drop position, and the file goes to cell 0. A single file gets the singular
    // text in the undo list.
    w->loadDroppedImages(imageFiles(m_dir->path(), 1), -1);
    QCOMPARE(w->controller()->undoStack()->text(0), QStringLiteral("Insert Input Image"));
    QVERIFY(!w->objectProject()->image(0)->fileName.isEmpty());
}

void TestDlgObjectMainWindow::importCancelKeepsWhatWentIn()
{
    WindowPtr w = newWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const ZvObjectProjectSPtr project = w->objectProject();
    const QStringList files = imageFiles(m_dir->path(), 500);
    PaintCounter paints;
    int inserted = 0;
    int atCancel = -1;
    // The user presses Cancel once 100 files went in.
    QObject::connect(project.data(), &ZvObjectProject::inputModified, w.get(), [&] {
        const auto dialogs = w->findChildren<ZvProgressDialog *>();
        if (dialogs.isEmpty())
            return;
        // This runs for each signal while the dialog is up. Installing the same filter again does
        // no harm, since Qt moves it instead of adding a second one.
        dialogs.first()->installEventFilter(&paints);
        for (QWidget *child : dialogs.first()->findChildren<QWidget *>())
            child->installEventFilter(&paints);
        inserted = 0;
        for (const ZvObjectImageSPtr &image : project->images)
            inserted += image->fileName.isEmpty() ? 0 : 1;
        // The second part keeps the click to one: the signal may come again with 100 files in
        // place after Cancel was pressed.
        if (inserted != 100 || atCancel >= 0)
            return;
        // Let the dialog paint before the click.
        QTest::qWait(30);
        atCancel = inserted;
        QTest::mouseClick(dialogs.first()->widget->buttonBox()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    QElapsedTimer timer;
    timer.start();
    w->loadDroppedImages(files, -1);
    qInfo("100 of 500 files in %lld ms", timer.elapsed());
    int filled = 0;
    for (const ZvObjectImageSPtr &image : project->images)
        filled += image->fileName.isEmpty() ? 0 : 1;
    qInfo("cancelled after %d of 500 files", filled);
    // Exactly 100, so no further file went in between the click and the stop. The files already
    // there are kept as one command, and a single undo empties the project again.
    QCOMPARE(atCancel, 100);
    QCOMPARE(filled, 100);
    QVERIFY(paints.count > 0);
    QCOMPARE(w->controller()->undoStack()->count(), 1);
    w->controller()->undoStack()->undo();
    filled = 0;
    for (const ZvObjectImageSPtr &image : project->images)
        filled += image->fileName.isEmpty() ? 0 : 1;
    QCOMPARE(filled, 0);
}

void TestDlgObjectMainWindow::importSkipsFoldersAndOtherFiles()
{
    WindowPtr w = newWindow();
    QStringList files = imageFiles(m_dir->path(), 2);
    // A folder with a picture's suffix, so a check of the name alone would let it through.
    const QString folder = m_dir->filePath(QStringLiteral("folder.jpg"));
    QDir().mkpath(folder);
    const QString text = m_dir->filePath(QStringLiteral("notes.txt"));
    QVERIFY(writeTestFile(text, "x"));
    Seam seam;
    // The two unusable entries stand between the good ones. The pictures must still land in cells
    // 0 and 1 with no gap, and a single message names both of the skipped paths.
    w->loadDroppedImages({ files.at(0), folder, text, files.at(1) }, -1);
    QCOMPARE(w->objectProject()->image(0)->fileName, files.at(0));
    QCOMPARE(w->objectProject()->image(1)->fileName, files.at(1));
    QCOMPARE(seam.seen.size(), 1);
    QVERIFY(seam.seen.at(0).contains(QDir::toNativeSeparators(folder)));
    QVERIFY(seam.seen.at(0).contains(QDir::toNativeSeparators(text)));
    QCOMPARE(w->controller()->undoStack()->count(), 1);
}

int main(int argc, char **argv)
{
    TestApplication app(argc, argv);
    // Set before any test makes a window, so code that reaches the application through this global
    // pointer finds the test application.
    zvApp = &app;
    TestDlgObjectMainWindow test;
    // Stands in for what QTEST_MAIN would do: it records where the source lies so that QtTest can
    // find test data. The own main() is needed because the application object is of the test's own
    // class.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dlgobjectmainwindow.moc"
