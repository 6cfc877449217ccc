// The project window's command surface: menus, tool bar, keys and the small command handlers,
// offscreen, with a private settings store and every dialog answered through the modal seam.

#include "support/windowtesting.h"

#include "app/shortcuts/zvglobalshortcuts.h"
#include "controller/zvobjectprojectcontroller.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcontrol.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "startup/objectshortcuts.h"
#include "system/zvgeneralsettings.h"
#include "system/zvheldmodifiers.h"
#include "system/zvsystemtools.h"
#include "viewer/panel/zvobjectviewer.h"
#include "viewer/zvobjectimageviewer.h"
#include "viewer/zvobjectimagewidget.h"
#include "webserver/zvhttpserver.h"
#include "webserver/zvwebserver.h"
#include "webserverwindow/zvwebserverdialog.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

#include <memory>

namespace {

using CommandsApplication = ShortcutTestApplication;

// Builds real project windows and checks their menus, actions, tool bar and key handling, then the
// look of the whole window in both themes. Tables pin the texts and keys, while the behaviour
// tests send key events to the focused widget and count the actions' triggered signals. Windows
// read their shortcuts and theme from the settings as they are built, so a test stores its
// settings first. The tests share the application object in zvApp, which main() sets before they
// run; this accessor casts it unchecked.
CommandsApplication *commandsApp() { return static_cast<CommandsApplication *>(zvApp); }

// Records the addresses handed to the desktop.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Qt calls the slot by its name, so "open" has to stay a slot taking a QUrl. The handler
    // covers the http scheme alone; an https address would still go to the desktop.
    UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open"); }
    // The handler is set for the whole process, so it ends with the recorder and does not reach
    // into later tests.
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

struct WindowDeleter
{
    // Deletes at once rather than through the event loop, so a window and its children are gone
    // when the test function returns.
    void operator()(DlgObjectMainWindow *w) const { delete w; }
};
using WindowPtr = std::unique_ptr<DlgObjectMainWindow, WindowDeleter>;

// Counts the key events of other windows' widgets this window looks at as an event filter.
class CountingWindow : public DlgObjectMainWindow
{
public:
    int foreignKeys = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt offers a key press to the focus widget as ShortcutOverride before it looks for a
        // shortcut. The widget test comes before the cast because an event filter can be handed
        // objects that are not widgets.
        if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
            !isAncestorOf(static_cast<QWidget *>(watched)))
            ++foreignKeys;
        // Passed on unchanged, so counting does not alter how the window treats the key.
        return DlgObjectMainWindow::eventFilter(watched, event);
    }
};

// "Text" for an entry, "|" for a separator, "[Text]" for a sub-menu; hidden entries too.
QStringList entries(const QList<QAction *> &actions)
{
    QStringList texts;
    for (QAction *a : actions) {
        // Tested first, as a separator would otherwise be listed as an empty text.
        if (a->isSeparator())
            texts << QStringLiteral("|");
        else if (a->menu())
            texts << QLatin1Char('[') + a->text() + QLatin1Char(']');
        else
            texts << a->text();
    }
    return texts;
}

// Compares the raw text, mnemonic included: "&File" is found, "File" is not. Returns null when no
// menu matches, so callers check the result before using it.
QMenu *menuTitled(DlgObjectMainWindow &w, const QString &title)
{
    for (QAction *a : w.menuBar()->actions())
        if (a->menu() && a->text() == title)
            return a->menu();
    return nullptr;
}

// Key tests need this, since shortcuts and keyboard focus work in the active window. A failed
// check here marks the test as failed but returns from this helper alone; the caller runs on.
void showActive(QWidget *w)
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QApplication::setActiveWindow(w);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

} // namespace

// Windows are locals of each test, so what passes from one test to the next is the application,
// its registry and the settings, which init() puts back to a known state.
class TestMainWindowCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuBar();
    void menus_data();
    void menus();
    void actions_data();
    void actions();
    void toolBar();
    void storedKeysReachActions();
    void fieldsKeepTheirKeys();
    void oneFieldFilterForAllWindows();
    void windowKeys();
    void cropKeyMovesCropOnly();
    void lightThemeCheckedButtonsWhite();
    void iconSizeAndCaptions();
    void webServerShared();
    void onlineHelpAndUpdates();
    void screenshots_data();
    void screenshots();

private:
    // Held from initTestCase() until the test object dies. main() declares that object after the
    // application, so the scope ends while the application still exists.
    std::unique_ptr<TestSettingsScope> m_scope;
};

// Runs once and before the first init(), which already works with the shortcut registry.
void TestMainWindowCommands::initTestCase()
{
    m_scope = std::make_unique<TestSettingsScope>();
    initObjectConfigMaps();
    commandsApp()->setupShortcuts();
}

// Clears what an earlier test may have left: stored settings, changed keys, the project file in
// the data folder and held modifier keys. Removing a file that is not there merely returns false,
// so the result is ignored.
void TestMainWindowCommands::init()
{
    QSettings().clear();
    commandsApp()->registry->resetDefaults();
    QFile::remove(QDir(getAppDataDirectory()).filePath(QStringLiteral("ZevrinSoftware/new_object_project.rdvx")));
    // Pins the modifiers to "none held", so the real keyboard has no say in the results; cleanup()
    // lifts the pin with an empty optional.
    zvSetHeldModifiersForTesting(Qt::NoModifier);
}

void TestMainWindowCommands::cleanup() { zvSetHeldModifiersForTesting(std::nullopt); }

void TestMainWindowCommands::menuBar()
{
    WindowPtr w(new DlgObjectMainWindow);
    QCOMPARE(entries(w->menuBar()->actions()),
             QStringList({ "[&File]", "[&Edit]", "[&Tools]", "[&Cloud]", "[&Window]", "|", "[&View]", "[&Help]" }));
    // "Close Window" and "Quit" end the File menu, as on Linux desktops; not in the tool bar.
    QAction *close = w->action(QStringLiteral("actionCloseWindow"));
    QVERIFY(w->fileMenu()->actions().contains(close));
    QVERIFY(w->fileMenu()->actions().contains(w->action(QStringLiteral("actionQuit"))));
    QVERIFY(!w->toolBar()->actions().contains(close));
    // Actions added to the window itself answer their keys without being in a menu. Set Default
    // View must not be among them: it carries Ctrl+U like Show/Hide Rulers, and Qt triggers
    // neither action when two enabled ones match the same key. windowKeys() tests the outcome.
    QVERIFY(w->actions().contains(w->action(QStringLiteral("actionGoDefaultView"))));
    QVERIFY(!w->actions().contains(w->action(QStringLiteral("actionSetDefaultView"))));
}

// The lists give the exact order, separators and hidden entries included. "Save as Droplet..." is
// therefore expected here although actions() requires it to be invisible.
void TestMainWindowCommands::menus_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("File") << "&File"
                          << QStringList({ "New Project", "[New Project From Template]", "Open Project...", "Save",
                                           "Save Project As...", "|", "[Recent Projects]", "|", "Save as Default",
                                           "Reset Default", "Save as Template...", "Save as Droplet...", "|",
                                           "Settings...", "|", "Close Window", "Quit" });
    QTest::newRow("Edit") << "&Edit" << QStringList({ "Undo", "Redo", "Select All", "Deselect" });
    QTest::newRow("Tools") << "&Tools" << QStringList({ "Skin Editor", "Integrated Web Server" });
    QTest::newRow("Cloud") << "&Cloud" << QStringList({ "Cloud Browser", "Cloud Dashboard", "Log In", "Log Out" });
    QTest::newRow("Window") << "&Window"
                            << QStringList({ "[Window Arrangements]", "Hide Panels", "|", "Capture", "Properties",
                                             "Light Table", "Hotspots List", "Overview", "History", "Output",
                                             "Viewer Settings", "|", "Capture Log" });
    QTest::newRow("View") << "&View"
                          << QStringList({ "Zoom In", "Zoom Out", "Zoom to Fit", "Zoom 100%", "|", "Previous Column",
                                           "Next Column", "Previous Row", "Next Row", "Previous State", "Next State",
                                           "|", "Show/Hide Rulers" });
    QTest::newRow("Help") << "&Help" << QStringList({ "About Rundivo", "Online Help", "Check for Updates" });
}

void TestMainWindowCommands::menus()
{
    QFETCH(QString, title);
    QFETCH(QStringList, expected);
    WindowPtr w(new DlgObjectMainWindow);
    QMenu *menu = menuTitled(*w, title);
    QVERIFY(menu);
    QCOMPARE(entries(menu->actions()), expected);
    // The arrangements sub-menu appears in the table merely as "[Window Arrangements]", so its own
    // entries are compared here, in the one row that has it.
    if (title == QLatin1String("&Window"))
        QCOMPARE(entries(w->windowStatesMenu()->actions()), QStringList({ "Standard", "|", "Save", "Delete" }));
}

void TestMainWindowCommands::actions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("statusTip");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("icon");
    // Uses the action's name as the row name too, so a failure names the action. An empty key
    // stands for "no shortcut" and an empty tip for "no status tip".
    const auto row = [](const char *name, const char *text, const char *key, const char *tip, bool checkable,
                        bool icon) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(text) << QString::fromLatin1(key)
                            << QString::fromLatin1(tip) << checkable << icon;
    };
    row("actionNewProject", "New Project", "Ctrl+N", "Create a new project", false, true);
    row("actionOpenProject", "Open Project...", "Ctrl+O", "Open project", false, true);
    row("actionSaveProject", "Save", "Ctrl+S", "Save project", false, true);
    row("actionSaveProjectAs", "Save Project As...", "Ctrl+Shift+S", "Save project with a different name", false, true);
    row("actionSaveDefault", "Save as Default", "", "Save the current settings as default.", false, false);
    row("actionResetDefault", "Reset Default", "", "Reset current default settings to the system default settings.",
        false, false);
    row("actionSaveTemplate", "Save as Template...", "", "Save as a Template.", false, false);
    row("actionSaveDroplet", "Save as Droplet...", "", "Save as a Droplet.", false, false);
    row("actionSettings", "Settings...", "", "", false, true);
    row("actionSelectAll", "Select All", "Ctrl+A", "Select all images in the light table.", false, false);
    row("actionDeselect", "Deselect", "Ctrl+Shift+A", "Deselect all images in the light table.", false, false);
    row("actionSkinEditor", "Skin Editor", "Ctrl+K", "Launch the skin editor.", false, true);
    row("actionWebServer", "Integrated Web Server", "", "Show integrated web server window.", false, true);
    row("actionCloudBrowser", "Cloud Browser", "", "Open the cloud browser.", false, true);
    row("actionCloudDashboard", "Cloud Dashboard", "", "Open the cloud dashboard in the browser.", false, true);
    row("actionCloudLogin", "Log In", "", "", false, false);
    row("actionCloudLogout", "Log Out", "", "", false, false);
    row("actionWindowStateStandard", "Standard", "Alt+1", "", false, false);
    row("actionWindowStateSave", "Save", "", "", false, false);
    row("actionWindowStateDelete", "Delete", "", "", false, false);
    row("actionHidePanels", "Hide Panels", "Alt+Tab", "", false, false);
    // From here to Viewer Settings are the eight checkable actions, one for each panel that can be
    // toggled. Capture Log, listed after them, is a plain command.
    row("actionCapture", "Capture", "Shift+Alt+C", "Show/hide the capture panel.", true, true);
    row("actionProperties", "Properties", "Shift+Alt+P", "Show/hide the properties panel.", true, true);
    row("actionLightTable", "Light Table", "Shift+Alt+T", "Show/hide the light table panel.", true, true);
    row("actionHotspotsList", "Hotspots List", "Shift+Alt+L", "Show/hide the list view panel.", true, true);
    row("actionOverview", "Overview", "Shift+Alt+V", "Show/hide the overview panel.", true, true);
    row("actionHistory", "History", "Shift+Alt+H", "Show/hide the history panel.", true, true);
    row("actionOutput", "Output", "Shift+Alt+O", "Show/hide the output panel.", true, true);
    row("actionViewerSettings", "Viewer Settings", "Shift+Alt+S", "Show/hide the viewer settings toolbar.", true, true);
    row("actionCaptureLog", "Capture Log", "", "", false, false);
    row("actionZoomIn", "Zoom In", "Ctrl++", "", false, true);
    row("actionZoomOut", "Zoom Out", "Ctrl+-", "", false, true);
    row("actionZoomFit", "Zoom to Fit", "Ctrl+0", "", false, false);
    row("actionZoom100", "Zoom 100%", "Ctrl+1", "", false, false);
    row("actionPrevColumn", "Previous Column", "Left", "", false, false);
    row("actionNextColumn", "Next Column", "Right", "", false, false);
    // Down is Previous Row and Up is Next Row, so Up raises the row number; fieldsKeepTheirKeys()
    // relies on that direction.
    row("actionPrevRow", "Previous Row", "Down", "", false, false);
    row("actionNextRow", "Next Row", "Up", "", false, false);
    row("actionPrevState", "Previous State", "PgDown", "", false, false);
    row("actionNextState", "Next State", "PgUp", "", false, false);
    row("actionShowRuler", "Show/Hide Rulers", "Ctrl+U", "", false, true);
    row("actionAbout", "About Rundivo", "", "", false, true);
    row("actionHelp", "Online Help", "", "", false, true);
    row("actionCheckUpdates", "Check for Updates", "", "", false, false);
    // Add Images and the two default view actions below belong to no menu in menus_data(), so this
    // table is where their texts and keys are pinned.
    row("actionInput", "Add Images", "Shift+Alt+I", "Add Images.", false, true);
    row("actionCloseWindow", "Close Window", "Ctrl+W", "Close the current project window.", false, false);
    row("actionQuit", "Quit", "Ctrl+Q", "Close all windows and quit.", false, false);
    row("actionGoDefaultView", "Go to Default View", "Ctrl+Shift+U", "", false, false);
    // Shares Ctrl+U with actionShowRuler on purpose of this table: both shortcuts are expected to
    // be set, and what keeps them apart is that this action is not added to the window.
    row("actionSetDefaultView", "Set Default View", "Ctrl+U", "", false, false);
}

void TestMainWindowCommands::actions()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, statusTip);
    QFETCH(bool, checkable);
    QFETCH(bool, icon);
    WindowPtr w(new DlgObjectMainWindow);
    QAction *a = w->action(name);
    QVERIFY(a);
    QCOMPARE(a->text(), text);
    // An empty key builds an empty sequence, which equals the shortcut of an action that has none.
    QCOMPARE(a->shortcut(), QKeySequence(key));
    QCOMPARE(a->statusTip(), statusTip);
    QCOMPARE(a->isCheckable(), checkable);
    // Every named picture is shipped and draws.
    QCOMPARE(!a->icon().pixmap(16, 16).isNull(), icon);
    // The expected default is NoRole, not Qt's own default, which guesses a role from the text.
    // With guessing, macOS could move an entry to the application menu because of its wording.
    const QAction::MenuRole role = name == QLatin1String("actionSettings") ? QAction::PreferencesRole
                                   : name == QLatin1String("actionAbout")  ? QAction::AboutRole
                                   : name == QLatin1String("actionQuit")   ? QAction::QuitRole
                                                                           : QAction::NoRole;
    QCOMPARE(a->menuRole(), role);
    // The droplet action exists with its texts but is hidden; the others are visible as soon as
    // the window is built, before it is shown.
    QCOMPARE(a->isVisible(), name != QLatin1String("actionSaveDroplet"));
}

void TestMainWindowCommands::toolBar()
{
    WindowPtr w(new DlgObjectMainWindow);
    QToolBar *bar = w->toolBar();
    QCOMPARE(bar->objectName(), QStringLiteral("maintoolbar"));
    QCOMPARE(bar->windowTitle(), QStringLiteral("Main Tool Bar"));
    QVERIFY(!bar->isMovable());
    QCOMPARE(bar->allowedAreas(), Qt::TopToolBarArea);
    QStringList shown;
    // Writes the bar as text: "|" for a separator, "<Text>" for a caption, the bare text for a
    // button and "~" for any other widget. Separators are tested first because they have a widget
    // of their own in the bar and would end up as "~".
    for (QAction *a : bar->actions()) {
        if (a->isSeparator())
            shown << QStringLiteral("|");
        else if (auto *label = qobject_cast<QLabel *>(bar->widgetForAction(a)))
            shown << QLatin1Char('<') + label->text() + QLatin1Char('>');
        else if (qobject_cast<QToolButton *>(bar->widgetForAction(a)))
            shown << a->text();
        else
            shown << QStringLiteral("~");
    }
    // The "~" stands before the Tools caption, so exactly one widget that is neither caption nor
    // button separates the View group from it.
    QCOMPARE(shown, QStringList({ "<Input:>", "Add Images", "Capture", "|", "<Edit:>", "Properties", "Light Table",
                                  "Output", "|", "<View:>", "Overview", "Hotspots List", "History", "Viewer Settings",
                                  "~", "<Tools:>", "Skin Editor", "Cloud Browser" }));
    const QList<QLabel *> labels = w->toolBarLabels();
    QCOMPARE(labels.size(), 4);
    QCOMPARE(labels.first()->font().pointSize(), 14);
    QVERIFY(labels.first()->font().bold());
    QCOMPARE(labels.first()->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    // Read from the window's palette rather than written as a fixed colour, so the check holds
    // whatever palette is in force.
    const QString link = w->palette().color(QPalette::Link).name();
    QCOMPARE(labels.first()->styleSheet(), QStringLiteral("QLabel{ margin-right: 5px; color:%1}").arg(link));
    QCOMPARE(labels.last()->styleSheet(),
             QStringLiteral("QLabel{ margin-left: 25px; margin-right: 5px; color:%1}").arg(link));
}

// Follows one key through three stages: the stored setting, the registry and the action. Both
// windows are built with Ctrl+Alt+7; after Ctrl+Alt+8 is stored, the first takes it over when its
// settings dialog is accepted.
void TestMainWindowCommands::storedKeysReachActions()
{
    ZvGlobalShortcuts *registry = commandsApp()->registry.get();
    // Writes the setting and then has the registry read it again. This changes no window that
    // already exists, which the checks below depend on.
    const auto store = [registry](const QString &key) {
        zvSetGeneralSetting(QStringLiteral("shortcuts"), QVariantMap({ { QStringLiteral("Main_Capture"), key } }));
        registry->updateShortcutsFromRegistry();
    };
    store(QStringLiteral("Ctrl+Alt+7"));
    WindowPtr first(new DlgObjectMainWindow);
    WindowPtr second(new DlgObjectMainWindow);
    QCOMPARE(first->action(QStringLiteral("actionCapture"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+7")));

    store(QStringLiteral("Ctrl+Alt+8"));
    Seam seam;
    // A cancelled settings dialog leaves the keys as they were.
    first->openSettings();
    QCOMPARE(first->action(QStringLiteral("actionCapture"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+7")));
    // An answer receives the dialog and returns its result code. With none queued, as in the call
    // above, the dialog counts as cancelled.
    seam.answers << [](QDialog *) { return int(QDialog::Accepted); };
    first->openSettings();
    QCOMPARE(first->action(QStringLiteral("actionCapture"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+8")));
    // The other window keeps the keys it read when it was built.
    QCOMPARE(second->action(QStringLiteral("actionCapture"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+7")));
}

// Up, Down and Left are both editing keys and shortcuts for stepping the view. A focused field has
// to win: the key changes the field and the matching action does not fire.
void TestMainWindowCommands::fieldsKeepTheirKeys()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.rdvx"));
    QVERIFY(writeGridProject(path, 4, 3, 1));
    WindowPtr w(new DlgObjectMainWindow);
    QVERIFY(w->openProjectFile(path, false));
    auto *spin = new QSpinBox;
    spin->setRange(0, 100);
    spin->setValue(50);
    auto *edit = new QLineEdit(QStringLiteral("abc"));
    // The status bar takes ownership of both fields, so they die with the window, and as its
    // descendants they get the same key treatment as its own fields.
    w->statusBar()->addWidget(spin);
    w->statusBar()->addWidget(edit);
    showActive(w.get());
    QSignalSpy nextRow(w->action(QStringLiteral("actionNextRow")), &QAction::triggered);
    QSignalSpy prevRow(w->action(QStringLiteral("actionPrevRow")), &QAction::triggered);
    QSignalSpy prevColumn(w->action(QStringLiteral("actionPrevColumn")), &QAction::triggered);

    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());
    // One Up takes 50 to 51 and the two Downs below take it to 49, so a swallowed or doubled press
    // would show in the value.
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(spin->value(), 51);
    QTest::keyClick(spin, Qt::Key_Down);
    QTest::keyClick(spin, Qt::Key_Down);
    QCOMPARE(spin->value(), 49);
    // The sum covers both directions, so neither the Up nor the Downs may have stepped a row.
    QCOMPARE(nextRow.count() + prevRow.count(), 0);

    edit->setFocus();
    edit->setCursorPosition(3);
    QTest::keyClick(edit, Qt::Key_Left);
    QCOMPARE(edit->cursorPosition(), 2);
    QCOMPARE(prevColumn.count(), 0);

    // Elsewhere the arrows step the view, once a press.
    w->viewer()->setFocus();
    // The viewer may hand the focus to a child, so either is accepted, and the key is then sent to
    // whichever widget really has it.
    QTRY_VERIFY(w->viewer()->hasFocus() || w->viewer()->isAncestorOf(QApplication::focusWidget()));
    const int row = w->objectProject()->currentRow;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(nextRow.count(), 1);
    // The project was written with three rows and stepping wraps around: row 0 goes to 1 and row 2
    // goes back to 0.
    QCOMPARE(w->objectProject()->currentRow, (row + 1) % 3);
}

void TestMainWindowCommands::oneFieldFilterForAllWindows()
{
    // Three windows: the keys of one window's fields are not looked at by the others, and the
    // fields of each keep their keys.
    std::unique_ptr<CountingWindow> second(new CountingWindow);
    std::unique_ptr<CountingWindow> third(new CountingWindow);
    WindowPtr w(new DlgObjectMainWindow);
    auto *spin = new QSpinBox;
    spin->setRange(0, 100);
    spin->setValue(50);
    w->statusBar()->addWidget(spin);
    auto *edit = new QLineEdit(QStringLiteral("abc"));
    // The two fields sit in different windows, so each window in turn is the one whose field must
    // keep its key.
    third->statusBar()->addWidget(edit);
    QSignalSpy prevColumn(third->action(QStringLiteral("actionPrevColumn")), &QAction::triggered);
    showActive(w.get());
    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(spin->value(), 51);
    // A window that watched the whole application for key events would have counted the press made
    // in the first window's spin box.
    QCOMPARE(second->foreignKeys, 0);
    QCOMPARE(third->foreignKeys, 0);
    showActive(third.get());
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    edit->setCursorPosition(3);
    QTest::keyClick(edit, Qt::Key_Left);
    QCOMPARE(edit->cursorPosition(), 2);
    // Left moved the cursor from 3 to 2 and did not step the column, so the field filter also
    // works for a window that was not the last one built.
    QCOMPARE(prevColumn.count(), 0);
    QCOMPARE(second->foreignKeys, 0);
}

// Sends real key presses to a shown window, so it tests which action wins a key and not merely
// which key an action carries.
void TestMainWindowCommands::windowKeys()
{
    WindowPtr owned(new DlgObjectMainWindow);
    showActive(owned.get());
    QSignalSpy rulers(owned->action(QStringLiteral("actionShowRuler")), &QAction::triggered);
    QSignalSpy setDefault(owned->action(QStringLiteral("actionSetDefaultView")), &QAction::triggered);
    QSignalSpy goDefault(owned->action(QStringLiteral("actionGoDefaultView")), &QAction::triggered);
    // Two actions carry this key. The rulers have to toggle once, the default view must not be
    // set, and the undo stack has to stay empty.
    QTest::keyClick(owned.get(), Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(rulers.count(), 1);
    QCOMPARE(setDefault.count(), 0);
    QCOMPARE(owned->controller()->undoStack()->count(), 0);
    QTest::keyClick(owned.get(), Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(goDefault.count(), 1);

    // Ctrl+W makes the window delete itself, so ownership is given up first; the smart pointer
    // would otherwise delete it a second time. The QPointer turns null once the window is gone.
    QPointer<DlgObjectMainWindow> w = owned.release();
    QTest::keyClick(w.data(), Qt::Key_W, Qt::ControlModifier);
    // Polled, because the deletion may come through the event loop after the key press has
    // returned.
    QTRY_VERIFY(!w);
}

// Right is also the key of Next Column. While the crop tool is active and the image has the focus,
// the key must move the crop and leave the column alone. Four columns are written so that a wrong
// step would show.
void TestMainWindowCommands::cropKeyMovesCropOnly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.rdvx"));
    QVERIFY(writeGridProject(path, 4, 1, 1));
    WindowPtr w(new DlgObjectMainWindow);
    QVERIFY(w->openProjectFile(path, false));
    ZvObjectProjectSPtr project = w->objectProject();
    RdvConfigObjectCrop *crop = project->config->imageProcessing->crop;
    crop->setEnable(true);
    crop->setXpos(100);
    crop->setYpos(100);
    crop->setWidth(200);
    crop->setHeight(100);
    showActive(w.get());
    w->viewer()->setCurrentTool(ViewerToolCrop);
    ZvObjectImageWidget *image = w->viewer()->imageViewer()->getImageWidget();
    // Size and zoom are set before the crop rectangle is taken over. The image is wide enough that
    // no move meets its edge: the crop ends at 111 + 200 = 311 of 400 pixels.
    image->setImageDimensions(400, 300);
    image->setZoom(1.0f);
    image->setCropRectangle();
    image->setFocus();
    QTRY_VERIFY(image->hasFocus());
    QSignalSpy nextColumn(w->action(QStringLiteral("actionNextColumn")), &QAction::triggered);
    const int column = project->currentColumn;
    QTest::keyClick(image, Qt::Key_Right);
    // The crop starts at x = 100, so one press gives 101 and the press with Shift below gives 101
    // + 10 = 111. Top, width and height stay the same.
    QCOMPARE(project->getCropRect({}), QRect(101, 100, 200, 100));
    // With Shift, ten pixels; the column still stays.
    QTest::keyClick(image, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(project->getCropRect({}), QRect(111, 100, 200, 100));
    QCOMPARE(nextColumn.count(), 0);
    QCOMPARE(project->currentColumn, column);
}

void TestMainWindowCommands::lightThemeCheckedButtonsWhite()
{
    for (const bool dark : { false, true }) {
        // init() clears the settings once for the whole test, so the second pass clears them
        // itself. The theme is stored before the window is built.
        QSettings().clear();
        zvSetGeneralSetting(QStringLiteral("darktheme"), dark);
        WindowPtr w(new DlgObjectMainWindow);
        showActive(w.get());
        QAction *properties = w->action(QStringLiteral("actionProperties"));
        // A precondition: an unchecked button would make the colour test below meaningless.
        QVERIFY(properties->isChecked());
        QWidget *button = w->toolBar()->widgetForAction(properties);
        QVERIFY(button);
        const QImage picture = button->grab().toImage();
        // A corner pixel: the button's background, not its icon.
        const QColor probe = picture.pixelColor(2, 2);
        // One comparison for both themes: the pixel must be white when dark is false and must not
        // be white when it is true.
        QCOMPARE(probe == QColor(Qt::white), !dark);
    }
}

// Tests each width limit from both sides: 1599 and 1600 for the icon size, then one pixel below
// the caption limit and the limit itself.
void TestMainWindowCommands::iconSizeAndCaptions()
{
    WindowPtr w(new DlgObjectMainWindow);
    showActive(w.get());
    w->resize(1599, 900);
    QTRY_COMPARE(w->width(), 1599);
    QCOMPARE(w->toolBar()->iconSize(), QSize(40, 40));
    w->resize(1600, 900);
    QTRY_COMPARE(w->width(), 1600);
    QCOMPARE(w->toolBar()->iconSize(), QSize(50, 50));

    const int minimum = w->minimumLabelWidth();
    QVERIFY(minimum >= 590);
    // Visible docks have minimum widths of their own that could stop the window from becoming this
    // narrow. The events are then processed so that the layout has let go of them before the
    // resize.
    for (const char *name : { "capture", "properties", "lighttable", "overview", "output", "hotspotlist" })
        w->dock(QLatin1String(name))->hide();
    QCoreApplication::processEvents();
    w->resize(minimum - 1, 700);
    QTRY_COMPARE(w->width(), minimum - 1);
    for (QLabel *label : w->toolBarLabels())
        QVERIFY(label->text().isEmpty());
    // Growing by a single pixel has to bring the captions back, so their texts must survive being
    // emptied.
    w->resize(minimum, 700);
    QTRY_COMPARE(w->width(), minimum);
    QStringList captions;
    for (QLabel *label : w->toolBarLabels())
        captions << label->text();
    QCOMPARE(captions, QStringList({ "Input:", "Edit:", "View:", "Tools:" }));
}

// The web server window is shared by all project windows. The first window to open it decides the
// served folder; opening it from the second shows the same dialog and does not add that window's
// folder.
void TestMainWindowCommands::webServerShared()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("one/one.rdvx"));
    const QString second = dir.filePath(QStringLiteral("two/two.rdvx"));
    QVERIFY(writeGridProject(first, 2, 1, 1));
    QVERIFY(writeGridProject(second, 2, 1, 1));
    WindowPtr a(new DlgObjectMainWindow);
    WindowPtr b(new DlgObjectMainWindow);
    QVERIFY(a->openProjectFile(first, false));
    QVERIFY(b->openProjectFile(second, false));
    a->action(QStringLiteral("actionWebServer"))->trigger();
    QPointer<ZvWebServerDialog> server = dlgWebserver;
    QVERIFY(server);
    QVERIFY(server->isVisible());
    // Asks the server afresh at each call, so the later checks see its folders as they are then.
    const auto folders = [&server] { return server->server()->httpServer()->prefixes().values(); };
    // Symbolic links are resolved, as a temporary folder may lie behind one. A path that does not
    // exist would give an empty string, so the projects are written before this.
    const QString one = QFileInfo(QFileInfo(first).absolutePath()).canonicalFilePath();
    const QString two = QFileInfo(QFileInfo(second).absolutePath()).canonicalFilePath();
    QVERIFY(folders().contains(one));
    // Hidden first, so that the visibility check below proves the second window's command showed
    // it.
    server->hide();
    b->action(QStringLiteral("actionWebServer"))->trigger();
    QCOMPARE(dlgWebserver.data(), server.data());
    QVERIFY(server->isVisible());
    QVERIFY(folders().contains(one));
    // The two projects lie in separate folders, which lets this check tell whose folder is served.
    QVERIFY(!folders().contains(two));
}

void TestMainWindowCommands::onlineHelpAndUpdates()
{
    WindowPtr w(new DlgObjectMainWindow);
    // Has to exist before the help command runs, or the address would go to the desktop.
    UrlRecorder urls;
    w->action(QStringLiteral("actionHelp"))->trigger();
    QCOMPARE(urls.opened.size(), 1);
    QCOMPARE(urls.opened.first().path(), QStringLiteral("/doc_redir/"));
    QCOMPARE(urls.opened.first().host(), QStringLiteral("127.0.0.1"));
    // The counter belongs to the application and lives through all tests, so the growth is
    // compared and not the value.
    const int before = commandsApp()->manualChecks;
    w->action(QStringLiteral("actionCheckUpdates"))->trigger();
    QCOMPARE(commandsApp()->manualChecks, before + 1);
}

void TestMainWindowCommands::screenshots_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}

// A 36-image project in the standard arrangement, as users see it; the pictures are kept in the
// temporary folder for a look, the checks read pixels and texts.
void TestMainWindowCommands::screenshots()
{
    QFETCH(bool, dark);
    zvSetGeneralSetting(QStringLiteral("darktheme"), dark);
    // Applies the theme to the application, which already exists; the flag is stored first so that
    // it is there to be read.
    zvApp->setupTheme();
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 36; ++i) {
        QImage picture(64, 48, QImage::Format_RGB32);
        // Hues run from 0 to 350 in steps of 10, inside Qt's range of 0 to 359, so no two images
        // look the same.
        picture.fill(QColor::fromHsv(i * 10, 160, 200));
        // The number is padded to two digits, vase_00 to vase_35, so sorting by name keeps the
        // images in numeric order.
        files << dir.filePath(QStringLiteral("vase_%1.png").arg(i, 2, 10, QLatin1Char('0')));
        QVERIFY(picture.save(files.last()));
    }
    WindowPtr w(new DlgObjectMainWindow);
    w->objectProject()->init(36, 1, 1, 1);
    w->objectProject()->updateToConfig();
    w->loadDroppedImages(files, 0);
    // Thirty-six files loaded from position 0 have to fill the existing 36 columns and not add to
    // them.
    QCOMPARE(w->objectProject()->columns, 36);
    showActive(w.get());
    w->resize(1600, 1000);
    QTRY_COMPARE(w->width(), 1600);
    w->standardWindowState();
    // Gives the new arrangement time to be laid out and painted, since the pixel checks below all
    // read this one picture.
    QTest::qWait(200);
    const QImage shot = w->grab().toImage();
    // Saved outside the test's own folder, which is removed at the end. The name depends on the
    // theme alone, so a later run replaces the picture.
    const QString name = QDir::temp().filePath(QStringLiteral("rundivo-window-%1.png").arg(dark ? "dark" : "light"));
    shot.save(name);
    qInfo("screenshot: %s", qPrintable(name));

    // The menu bar and the tool bar's captions read as built.
    QStringList menus;
    // Skips the separator that menuBar() expects among the entries, so seven titles remain.
    for (QAction *a : w->menuBar()->actions())
        if (a->menu())
            menus << a->text();
    QCOMPARE(menus, QStringList({ "&File", "&Edit", "&Tools", "&Cloud", "&Window", "&View", "&Help" }));
    QStringList captions;
    for (QLabel *label : w->toolBarLabels()) {
        captions << label->text();
        QVERIFY(label->isVisible());
    }
    QCOMPARE(captions, QStringList({ "Input:", "Edit:", "View:", "Tools:" }));
    QCOMPARE(w->toolBar()->iconSize(), QSize(50, 50));

    // The menu bar's background follows the theme.
    const QPoint bar = w->menuBar()->mapTo(w.get(), QPoint(w->menuBar()->width() - 5, w->menuBar()->height() / 2));
    // Lightness runs from 0 to 255. The band from 100 to 180 is accepted for neither theme, so a
    // half-applied theme fails. The point read lies near the right end, clear of the menu titles.
    const int lightness = shot.pixelColor(bar).lightness();
    QVERIFY2(dark ? lightness < 100 : lightness > 180, qPrintable(QString::number(lightness)));

    // Checked panel buttons: white in the light theme only.
    QWidget *button = w->toolBar()->widgetForAction(w->action(QStringLiteral("actionProperties")));
    // Three pixels in from the corner hits the button's background and not its icon. Widget
    // positions serve as picture coordinates here, which holds at a device pixel ratio of 1.
    const QPoint corner = button->mapTo(w.get(), QPoint(3, 3));
    QCOMPARE(shot.pixelColor(corner) == QColor(Qt::white), !dark);
    // The capture panel's button is not checked: it stays hidden behind the hotspot list.
    QVERIFY(!w->action(QStringLiteral("actionCapture"))->isChecked());
    QWidget *capture = w->toolBar()->widgetForAction(w->action(QStringLiteral("actionCapture")));
    // Holds in both themes: an unchecked button is not white in the light one either.
    QVERIFY(shot.pixelColor(capture->mapTo(w.get(), QPoint(3, 3))) != QColor(Qt::white));

    // The docks of the standard arrangement show where they belong.
    const QRect properties(w->dock(QStringLiteral("properties"))->mapTo(w.get(), QPoint()),
                           w->dock(QStringLiteral("properties"))->size());
    const QRect output(w->dock(QStringLiteral("output"))->mapTo(w.get(), QPoint()),
                       w->dock(QStringLiteral("output"))->size());
    const QRect lightTable(w->dock(QStringLiteral("lighttable"))->mapTo(w.get(), QPoint()),
                           w->dock(QStringLiteral("lighttable"))->size());
    // At a width of 1600 the dividing line is x = 800: properties end left of it and the output
    // panel starts right of it. The light table has to start in the lower half.
    QVERIFY(properties.right() < w->width() / 2);
    QVERIFY(output.left() > w->width() / 2);
    QVERIFY(lightTable.top() > w->height() / 2);
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("Rundivo")));
}

// The test object is declared last and destroyed first, so its settings scope is gone before the
// application is.
int main(int argc, char **argv)
{
    CommandsApplication app(argc, argv);
    zvApp = &app;
    TestMainWindowCommands test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindowcommands.moc"
