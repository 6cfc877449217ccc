// The command surface of the project window: its actions and their keys, the menus, the tool
// bar and the small command handlers.

#include "mainwindow/dlgobjectmainwindow.h"

#include "app/gui/zvapplication.h"
#include "app/shortcuts/zvglobalshortcuts.h"
#include "cloud/gui/zvcloudconnection.h"
#include "cloud/zvloudapi.h"
#include "cloudbrowser/dlgzvloudbrowser.h"
#include "commonwidgets/zvmodalseam.h"
#include "controller/zvobjectprojectcontroller.h"
#include "startup/dialogs/dialogobjectsettings.h"
#include "startup/dialogs/dlgobjectabout.h"
#include "system/zvgeneralsettings.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QToolBar>
#include <QUndoStack>

namespace {

// Dynamic property that ties an action to its entry in the shortcut registry. makeAction() writes
// it and addActionsShortcuts() reads it, and an action without it keeps whatever key it was given
// directly.
const char *const shortcutIdProperty = "zvShortcutId";

// A focused field that edits with these keys keeps them: a window shortcut on the same key
// must neither act instead of the field nor as well.
bool fieldKeepsKey(QWidget *widget, const QKeyEvent *key)
{
    // With a modifier held, the key is left to the window's shortcuts, so Ctrl+Left is not kept
    // but Left is. The keypad flag is ignored because arrow keys can carry it without the user
    // holding anything.
    if (key->modifiers() & ~(Qt::KeypadModifier))
        return false;
    // The focus may be on the line edit inside a spin box rather than on the spin box, so the
    // direct parent is tried as well.
    QAbstractSpinBox *spin = qobject_cast<QAbstractSpinBox *>(widget);
    if (!spin && widget)
        spin = qobject_cast<QAbstractSpinBox *>(widget->parentWidget());
    // An editable spin box steps its value with Up, Down and the page keys and moves its cursor
    // with Left and Right. A read-only one falls through to the line edit test below, where its
    // inner field still keeps Left and Right.
    if (spin && !spin->isReadOnly()) {
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Left:
        case Qt::Key_Right: return true;
        default: return false;
        }
    }
    // A single-line field has no use for Up and Down, so those stay available as window shortcuts.
    if (qobject_cast<QLineEdit *>(widget))
        return key->key() == Qt::Key_Left || key->key() == Qt::Key_Right;
    return false;
}

// One filter for every project window (installed with the first): fields of a project window,
// its floating docks included, keep their editing keys before the window's actions see them.
class FieldKeysFilter : public QObject
{
public:
    using QObject::QObject;
    // Qt sends ShortcutOverride to the focused widget before it looks for a matching shortcut.
    // Accepting it makes Qt deliver the key as an ordinary key press, so the field gets it and no
    // action fires. Being installed on the application, the filter sees the events of all its
    // widgets, hence the cheap type test first.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (!fieldKeepsKey(widget, static_cast<QKeyEvent *>(event)))
            return false;
        // The walk goes by parent, not by window, so a floating dock, although a window of its
        // own, still leads to its project window. The same holds for a dialog whose parent is a
        // project window. Fields outside any project window are left alone.
        for (QWidget *w = widget; w; w = w->parentWidget()) {
            if (qobject_cast<DlgObjectMainWindow *>(w)) {
                event->accept();
                return true;
            }
        }
        return false;
    }
};

// Runs for each project window, but only the first call installs anything; a second filter would
// repeat the same test on every event. The filter is a child of the application, and the QPointer
// becomes null when it is destroyed, so the static never dangles.
void installFieldKeysFilter()
{
    static QPointer<FieldKeysFilter> filter;
    if (filter || !qApp)
        return;
    filter = new FieldKeysFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace

// Creates an action as a direct child of the window, which is what addActionsShortcuts() searches.
// The object name is a key as well: the menus, the tool bar and dockActionNames() refer to actions
// by it, so renaming one means changing those places too. No key is set here; shortcutId only
// records which one to ask for later.
QAction *DlgObjectMainWindow::makeAction(const QString &name, const QString &text, const QString &icon,
                                         const QString &tip, const char *shortcutId)
{
    auto *a = new QAction(text, this);
    a->setObjectName(name);
    if (!icon.isEmpty())
        a->setIcon(QIcon(icon));
    if (!tip.isEmpty())
        a->setStatusTip(tip);
    // On macOS Qt moves menu items to the application menu by guessing from their text, such as
    // "Settings" or "About". NoRole turns that off, and the actions that do belong there get their
    // role explicitly afterwards.
    a->setMenuRole(QAction::NoRole);
    if (shortcutId)
        a->setProperty(shortcutIdProperty, QString::fromLatin1(shortcutId));
    return a;
}

// Has to run before createMenus() and createToolbar(), which fetch the actions by name or through
// the members set here. Keys from the registry are not applied at this point but in
// addActionsShortcuts().
void DlgObjectMainWindow::createActions()
{
    // Sets the same text as tool tip and status tip and returns the action, so the call can sit
    // inside connect(). Without it the tool tip would be the action's own text.
    const auto withToolTip = [](QAction *a, const QString &tip) {
        a->setToolTip(tip);
        a->setStatusTip(tip);
        return a;
    };
    using W = DlgObjectMainWindow;
    connect(withToolTip(makeAction(QStringLiteral("actionNewProject"), tr("New Project"),
                                   QStringLiteral(":/images/filenew.png"), QString(), "Main_NewProject"),
                        tr("Create a new project")),
            &QAction::triggered, this, &W::newFile);
    connect(withToolTip(makeAction(QStringLiteral("actionOpenProject"), tr("Open Project..."),
                                   QStringLiteral(":/images/project_open.png"), QString(), "Main_OpenProject"),
                        tr("Open project")),
            &QAction::triggered, this, &W::openFile);
    connect(withToolTip(makeAction(QStringLiteral("actionSaveProject"), tr("Save"),
                                   QStringLiteral(":/images/filesave.png"), QString(), "Main_SaveProject"),
                        tr("Save project")),
            &QAction::triggered, this, &W::saveFile);
    connect(makeAction(QStringLiteral("actionSaveProjectAs"), tr("Save Project As..."),
                       QStringLiteral(":/images/filesaveas.png"), tr("Save project with a different name"),
                       "Main_SaveProjectAs"),
            &QAction::triggered, this, &W::saveAsFile);
    connect(makeAction(QStringLiteral("actionSaveDefault"), tr("Save as Default"), QString(),
                       tr("Save the current settings as default."), "Main_SaveDefault"),
            &QAction::triggered, this, &W::saveAsDefault);
    connect(makeAction(QStringLiteral("actionResetDefault"), tr("Reset Default"), QString(),
                       tr("Reset current default settings to the system default settings."), "Main_ResetDefault"),
            &QAction::triggered, this, &W::deleteDefault);
    connect(makeAction(QStringLiteral("actionSaveTemplate"), tr("Save as Template..."), QString(),
                       tr("Save as a Template."), "Main_SaveTemplate"),
            &QAction::triggered, this, &W::saveAsTemplate);
    QAction *droplet = makeAction(QStringLiteral("actionSaveDroplet"), tr("Save as Droplet..."), QString(),
                                  tr("Save as a Droplet."), "Main_SaveDroplet");
    // createMenus() still adds this action to the File menu, where it takes no visible place.
    droplet->setVisible(false);
    QAction *settings = makeAction(QStringLiteral("actionSettings"), tr("Settings..."),
                                   QStringLiteral(":/images/settings.png"), QString(), "Main_Settings");
    settings->setMenuRole(QAction::PreferencesRole);
    connect(settings, &QAction::triggered, this, &W::openSettings);

    // The stack creates these two itself so that their text and enabled state follow the undo
    // history. They bypass makeAction(), so name, icon and menu role are set by hand. As they
    // carry no registry id, addActionsShortcuts() leaves their platform keys alone.
    QUndoStack *stack = m_controller->undoStack();
    m_undoAction = stack->createUndoAction(this);
    m_undoAction->setObjectName(QStringLiteral("actionUndo"));
    m_undoAction->setIcon(QIcon(QStringLiteral(":/images/actions/undo.png")));
    m_undoAction->setShortcuts(QKeySequence::Undo);
    m_undoAction->setMenuRole(QAction::NoRole);
    m_redoAction = stack->createRedoAction(this);
    m_redoAction->setObjectName(QStringLiteral("actionRedo"));
    m_redoAction->setIcon(QIcon(QStringLiteral(":/images/actions/redo.png")));
    m_redoAction->setShortcuts(QKeySequence::Redo);
    m_redoAction->setMenuRole(QAction::NoRole);
    // indexChanged() covers more than the two actions: pushing a new command moves the index too,
    // so undoRedo() also runs after ordinary edits.
    connect(stack, &QUndoStack::indexChanged, this, &W::undoRedo);

    // Both wait for the light table, whose opener connects them.
    QAction *selectAll = makeAction(QStringLiteral("actionSelectAll"), tr("Select All"), QString(),
                                    tr("Select all images in the light table."));
    // The key is the platform's own and there is no registry id, so this one cannot be changed
    // through the registry, unlike "Deselect" below.
    selectAll->setShortcuts(QKeySequence::SelectAll);
    selectAll->setEnabled(false);
    makeAction(QStringLiteral("actionDeselect"), tr("Deselect"), QString(),
               tr("Deselect all images in the light table."), "Main_Deselect")
        ->setEnabled(false);

    connect(makeAction(QStringLiteral("actionSkinEditor"), tr("Skin Editor"),
                       QStringLiteral(":/images/Toolbar_SkinEditor.png"), tr("Launch the skin editor."),
                       "Main_SkinEditor"),
            &QAction::triggered, this, &W::openSkinEditor);
    connect(makeAction(QStringLiteral("actionWebServer"), tr("Integrated Web Server"),
                       QStringLiteral(":/images/Toolbar_WebServer.png"), tr("Show integrated web server window."),
                       "Main_WebServer"),
            &QAction::triggered, this, &W::openWebServer);
    connect(makeAction(QStringLiteral("actionCloudBrowser"), tr("Cloud Browser"),
                       QStringLiteral(":/images/zevrincloud.png"), tr("Open the cloud browser."), "Main_CloudBrowser"),
            &QAction::triggered, this, &W::cloudBrowser);
    connect(makeAction(QStringLiteral("actionCloudDashboard"), tr("Cloud Dashboard"),
                       QStringLiteral(":/images/actions/openinbrowser.png"),
                       tr("Open the cloud dashboard in the browser."), "Main_CloudDashboard"),
            &QAction::triggered, this, &W::cloudDashboard);
    connect(makeAction(QStringLiteral("actionCloudLogin"), tr("Log In"), QString(), QString(), "Main_CloudLogin"),
            &QAction::triggered, this, &W::cloudLogin);
    connect(makeAction(QStringLiteral("actionCloudLogout"), tr("Log Out"), QString(), QString(), "Main_CloudLogout"),
            &QAction::triggered, this, &W::cloudLogout);
    // The slot is the same one the saved layouts use. It recognises this action by its object name
    // and calls standardWindowState() rather than reading a layout from the store.
    connect(makeAction(QStringLiteral("actionWindowStateStandard"), tr("Standard"), QString(), QString(),
                       "Main_WindowStateStandard"),
            &QAction::triggered, this, &W::savedWindowStateSelected);
    connect(
        makeAction(QStringLiteral("actionWindowStateSave"), tr("Save"), QString(), QString(), "Main_WindowStateSave"),
        &QAction::triggered, this, &W::saveWindowState);
    connect(makeAction(QStringLiteral("actionWindowStateDelete"), tr("Delete"), QString(), QString(),
                       "Main_WindowStateDelete"),
            &QAction::triggered, this, &W::deleteWindowState);
    connect(makeAction(QStringLiteral("actionHidePanels"), tr("Hide Panels"), QString(), QString(), "Main_HidePanels"),
            &QAction::triggered, this, &W::togglePanels);

    // One row per dock toggle. Each name here must also be a key in dockActionNames(), because
    // toggleDockWidgets() silently ignores an action it cannot map to a dock.
    struct DockAction
    {
        const char *name;
        QString text;
        const char *icon;
        const char *id;
        QString tip;
    };
    const QList<DockAction> docks = { { "actionCapture", tr("Capture"), ":/images/Toolbar_Capture.png", "Main_Capture",
                                        tr("Show/hide the capture panel.") },
                                      { "actionProperties", tr("Properties"), ":/images/Toolbar_Properties.png",
                                        "Main_Properties", tr("Show/hide the properties panel.") },
                                      { "actionLightTable", tr("Light Table"), ":/images/Toolbar_LightTable.png",
                                        "Main_LightTable", tr("Show/hide the light table panel.") },
                                      { "actionHotspotsList", tr("Hotspots List"), ":/images/Toolbar_Listview.png",
                                        "Main_HotspotsList", tr("Show/hide the list view panel.") },
                                      { "actionOverview", tr("Overview"), ":/images/Toolbar_Overview.png",
                                        "Main_Overview", tr("Show/hide the overview panel.") },
                                      { "actionHistory", tr("History"), ":/images/Toolbar_History.png", "Main_History",
                                        tr("Show/hide the history panel.") },
                                      { "actionOutput", tr("Output"), ":/images/Toolbar_Output.png", "Main_Output",
                                        tr("Show/hide the output panel.") } };
    for (const DockAction &d : docks) {
        QAction *a = makeAction(QLatin1String(d.name), d.text, QLatin1String(d.icon), d.tip, d.id);
        a->setCheckable(true);
        // triggered() comes from the user or from trigger(), not from setChecked(). Code can
        // therefore update the tick to match a dock without starting toggleDockWidgets() again.
        connect(a, &QAction::triggered, this, &W::toggleDockWidgets);
    }

    m_viewerSettingsAction = makeAction(QStringLiteral("actionViewerSettings"), tr("Viewer Settings"),
                                        QStringLiteral(":/images/Toolbar_ViewerSettings.png"),
                                        tr("Show/hide the viewer settings toolbar."), "Main_ViewerSettings");
    m_viewerSettingsAction->setCheckable(true);
    connect(m_viewerSettingsAction, &QAction::triggered, this, &W::toggleViewerSettings);
    connect(makeAction(QStringLiteral("actionCaptureLog"), tr("Capture Log"), QString(), QString(), "Main_CaptureLog"),
            &QAction::triggered, this, &W::openCaptureLog);

    makeAction(QStringLiteral("actionZoomIn"), tr("Zoom In"), QStringLiteral(":/images/zoomin.png"), QString(),
               "Main_ZoomIn");
    makeAction(QStringLiteral("actionZoomOut"), tr("Zoom Out"), QStringLiteral(":/images/zoomout.png"), QString(),
               "Main_ZoomOut");
    makeAction(QStringLiteral("actionZoomFit"), tr("Zoom to Fit"), QString(), QString(), "Main_ZoomFit");
    makeAction(QStringLiteral("actionZoom100"), tr("Zoom 100%"), QString(), QString(), "Main_Zoom100");
    // Text and registry id differ per row while the slot is shared, so a new direction needs a row
    // here, a line in createMenus() and handling in changeView().
    const QList<std::tuple<QString, QString, const char *>> navigation = {
        { QStringLiteral("actionPrevColumn"), tr("Previous Column"), "Main_PrevColumn" },
        { QStringLiteral("actionNextColumn"), tr("Next Column"), "Main_NextColumn" },
        { QStringLiteral("actionPrevRow"), tr("Previous Row"), "Main_PrevRow" },
        { QStringLiteral("actionNextRow"), tr("Next Row"), "Main_NextRow" },
        { QStringLiteral("actionPrevState"), tr("Previous State"), "Main_PrevState" },
        { QStringLiteral("actionNextState"), tr("Next State"), "Main_NextState" }
    };
    for (const auto &entry : navigation)
        connect(makeAction(std::get<0>(entry), std::get<1>(entry), QString(), QString(), std::get<2>(entry)),
                &QAction::triggered, this, &W::changeView);
    makeAction(QStringLiteral("actionShowRuler"), tr("Show/Hide Rulers"), QStringLiteral(":/images/rulers.png"),
               QString(), "Main_ShowRuler");

    // Has no registry id, so addActionsShortcuts() passes it by and it has no key. AboutRole lets
    // macOS place it in the application menu.
    QAction *about =
        makeAction(QStringLiteral("actionAbout"), tr("About Rundivo"), QStringLiteral(":/images/about.png"), QString());
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, &W::openAbout);
    connect(makeAction(QStringLiteral("actionHelp"), tr("Online Help"), QStringLiteral(":/images/help.png"), QString(),
                       "Main_Help"),
            &QAction::triggered, this, &W::openOnlineHelp);
    // When zvApp is null the entry still appears in the Help menu but is connected to nothing.
    QAction *updates = makeAction(QStringLiteral("actionCheckUpdates"), tr("Check for Updates"), QString(), QString());
    if (zvApp)
        connect(updates, &QAction::triggered, zvApp, &ZvApplication::versionCheckManual);

    m_addImagesAction = makeAction(QStringLiteral("actionInput"), tr("Add Images"),
                                   QStringLiteral(":/images/Toolbar_Input.png"), tr("Add Images."), "Main_Input");
    connect(m_addImagesAction, &QAction::triggered, this, &W::addImages);
    QAction *closeAction = makeAction(QStringLiteral("actionCloseWindow"), tr("Close Window"), QString(),
                                      tr("Close the current project window."), "Main_CloseWindow");
    connect(closeAction, &QAction::triggered, this, &W::closeWindow);
    // Made without a registry id on purpose of the key below: addActionsShortcuts() would
    // otherwise overwrite Ctrl+Q with the registry's answer, or clear it when there is no
    // registry.
    QAction *quit = makeAction(QStringLiteral("actionQuit"), tr("Quit"), QString(), tr("Close all windows and quit."));
    // Not the platform's standard key: some desktops define none.
    quit->setShortcut(QKeySequence(tr("Ctrl+Q")));
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, &W::quitApplication);
    m_goDefaultViewAction = makeAction(QStringLiteral("actionGoDefaultView"), tr("Go to Default View"), QString(),
                                       QString(), "Main_GoDefaultView");
    connect(m_goDefaultViewAction, &QAction::triggered, this, &W::goToDefaultView);
    m_setDefaultViewAction = makeAction(QStringLiteral("actionSetDefaultView"), tr("Set Default View"), QString(),
                                        QString(), "Main_SetDefaultView");
    connect(m_setDefaultViewAction, &QAction::triggered, this, &W::setDefaultView);
    // In no menu, but its key works in the window. "Set Default View" stays in the viewer's
    // context menu only, so its default Ctrl+U does not collide with the rulers'.
    addAction(m_goDefaultViewAction);

    // Comes with the actions because it is their keys that would compete with the fields.
    installFieldKeysFilter();
}

// Links the object name of a toggle action to the name its dock is opened under. The table is
// needed because the two do not follow from each other by rule: "actionHotspotsList" belongs to
// "hotspotlist". It is built on first use and lives until the program ends, so the returned
// reference stays valid.
const QMap<QString, QString> &DlgObjectMainWindow::dockActionNames()
{
    static const QMap<QString, QString> names = { { QStringLiteral("actionCapture"), QStringLiteral("capture") },
                                                  { QStringLiteral("actionProperties"), QStringLiteral("properties") },
                                                  { QStringLiteral("actionLightTable"), QStringLiteral("lighttable") },
                                                  { QStringLiteral("actionHistory"), QStringLiteral("history") },
                                                  { QStringLiteral("actionOverview"), QStringLiteral("overview") },
                                                  { QStringLiteral("actionOutput"), QStringLiteral("output") },
                                                  { QStringLiteral("actionHotspotsList"),
                                                    QStringLiteral("hotspotlist") } };
    return names;
}

// Can be run again at any time, and openSettings() does so after its dialog is accepted. Every
// action with an id is assigned anew, so a key that was removed in the registry also disappears
// here. Without a registry those actions end up with no key.
void DlgObjectMainWindow::addActionsShortcuts()
{
    ZvGlobalShortcuts *registry = zvApp ? zvApp->globalShortcuts() : nullptr;
    // Only direct children are searched, so actions owned by docks or other child widgets are not
    // touched. The entries for saved layouts are direct children too, but they have no id and keep
    // their Alt+number keys.
    for (QAction *a : findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString id = a->property(shortcutIdProperty).toString();
        if (id.isEmpty())
            continue;
        a->setShortcut(registry ? registry->shortcutKeySequence(id) : QKeySequence());
    }
}

// Expects createActions() to have run. The menus hold the same QAction objects as the tool bar, so
// a tick or a disabled state shows in both places.
void DlgObjectMainWindow::createMenus()
{
    const auto add = [this](QMenu *menu, const char *name) { menu->addAction(action(QLatin1String(name))); };

    m_fileMenu = menuBar()->addMenu(tr("&File"));
    add(m_fileMenu, "actionNewProject");
    m_templateMenu = m_fileMenu->addMenu(tr("New Project From Template"));
    add(m_fileMenu, "actionOpenProject");
    add(m_fileMenu, "actionSaveProject");
    add(m_fileMenu, "actionSaveProjectAs");
    m_fileMenu->addSeparator();
    m_recentFilesMenu = m_fileMenu->addMenu(tr("Recent Projects"));
    m_fileMenu->addSeparator();
    add(m_fileMenu, "actionSaveDefault");
    add(m_fileMenu, "actionResetDefault");
    add(m_fileMenu, "actionSaveTemplate");
    add(m_fileMenu, "actionSaveDroplet");
    m_fileMenu->addSeparator();
    add(m_fileMenu, "actionSettings");
    m_fileMenu->addSeparator();
    add(m_fileMenu, "actionCloseWindow");
    add(m_fileMenu, "actionQuit");

    m_editMenu = menuBar()->addMenu(tr("&Edit"));
    m_editMenu->addAction(m_undoAction);
    m_editMenu->addAction(m_redoAction);
    add(m_editMenu, "actionSelectAll");
    add(m_editMenu, "actionDeselect");

    QMenu *tools = menuBar()->addMenu(tr("&Tools"));
    tools->setObjectName(QStringLiteral("menuTools"));
    add(tools, "actionSkinEditor");
    add(tools, "actionWebServer");

    QMenu *cloud = menuBar()->addMenu(tr("&Cloud"));
    cloud->setObjectName(QStringLiteral("menuCloud"));
    // A QMenu does not show the tool tips of its actions unless told to.
    cloud->setToolTipsVisible(true);
    add(cloud, "actionCloudBrowser");
    add(cloud, "actionCloudDashboard");
    add(cloud, "actionCloudLogin");
    add(cloud, "actionCloudLogout");

    m_windowMenu = menuBar()->addMenu(tr("&Window"));
    m_windowStatesMenu = m_windowMenu->addMenu(tr("Window Arrangements"));
    add(m_windowStatesMenu, "actionWindowStateStandard");
    // The group and the parked name are spelled out again here and must stay equal to statesGroup
    // and temporaryArrangement in the arrangements code. If they drift apart, saved layouts vanish
    // from the menu or the parked one shows up in it.
    QSettings store;
    store.beginGroup(QStringLiteral("mainwindow/savedWindowStates"));
    const QStringList saved = store.childKeys();
    store.endGroup();
    // Position 1 belongs to "Standard", so saved layouts start at 2: with A and B stored, A gets
    // Alt+2 and B gets Alt+3. The parked layout is skipped without using up a number.
    int position = 2;
    for (const QString &name : saved) {
        if (name == QLatin1String("__zvsw_tmp"))
            continue;
        m_savedWindowStates << addWindowStateEntry(name, position++, nullptr);
    }
    // Kept in a member because saveWindowState() deletes it and inserts a new one when a layout is
    // added. It also marks the end of the numbered entries for deleteWindowState().
    m_windowStatesSeparator = m_windowStatesMenu->addSeparator();
    add(m_windowStatesMenu, "actionWindowStateSave");
    add(m_windowStatesMenu, "actionWindowStateDelete");
    // With no saved layout there is nothing to delete. saveWindowState() enables the entry again
    // when it adds the first one.
    action(QStringLiteral("actionWindowStateDelete"))->setEnabled(!m_savedWindowStates.isEmpty());
    add(m_windowMenu, "actionHidePanels");
    m_windowMenu->addSeparator();
    for (const char *name : { "actionCapture", "actionProperties", "actionLightTable", "actionHotspotsList",
                              "actionOverview", "actionHistory", "actionOutput" })
        add(m_windowMenu, name);
    m_windowMenu->addAction(m_viewerSettingsAction);
    m_windowMenu->addSeparator();
    add(m_windowMenu, "actionCaptureLog");

    menuBar()->addSeparator();

    m_viewMenu = menuBar()->addMenu(tr("&View"));
    add(m_viewMenu, "actionZoomIn");
    add(m_viewMenu, "actionZoomOut");
    add(m_viewMenu, "actionZoomFit");
    add(m_viewMenu, "actionZoom100");
    m_viewMenu->addSeparator();
    add(m_viewMenu, "actionPrevColumn");
    add(m_viewMenu, "actionNextColumn");
    add(m_viewMenu, "actionPrevRow");
    add(m_viewMenu, "actionNextRow");
    add(m_viewMenu, "actionPrevState");
    add(m_viewMenu, "actionNextState");
    m_viewMenu->addSeparator();
    add(m_viewMenu, "actionShowRuler");

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("menuHelp"));
    add(help, "actionAbout");
    add(help, "actionHelp");
    add(help, "actionCheckUpdates");

    // Comes last, when the submenu for recent projects exists.
    updateRecentFiles();
}

// Needs m_toolBar to be set, since the label becomes its child. All but the first label get a left
// margin of 25 pixels, which sets each group apart from the one before it.
QLabel *DlgObjectMainWindow::toolBarLabel(const QString &text, bool first)
{
    QFont font = QApplication::font();
    font.setPointSize(14);
    font.setWeight(QFont::Bold);
    auto *label = new QLabel(text, m_toolBar);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFont(font);
    // The link colour is written into the style sheet as a fixed value, so a later palette change
    // does not reach the label by itself. m_toolBarLabels keeps the labels within reach after
    // creation.
    const QString colour = palette().color(QPalette::Link).name();
    label->setStyleSheet(first ? QStringLiteral("QLabel{ margin-right: 5px; color:%1}").arg(colour)
                               : QStringLiteral("QLabel{ margin-left: 25px; margin-right: 5px; color:%1}").arg(colour));
    m_toolBarLabels << label;
    return label;
}

void DlgObjectMainWindow::createToolbar()
{
    // Read once while the tool bar is built, with dark as the default when nothing is stored. Only
    // the light theme gets its own look for ticked buttons.
    const bool dark = zvGeneralSetting(QStringLiteral("darktheme"), true).toBool();
    m_toolBar = addToolBar(tr("Main Tool Bar"));
    // saveState() and restoreState() identify tool bars by object name, so changing it would cut
    // the tool bar off from window layouts already stored.
    m_toolBar->setObjectName(QStringLiteral("maintoolbar"));
    m_toolBar->setMovable(false);
    m_toolBar->setAllowedAreas(Qt::TopToolBarArea);
    m_toolBar->setIconSize(QSize(50, 50));
    if (!dark)
        m_toolBar->setStyleSheet(QStringLiteral("QToolButton:checked { background: #ffffff; border: none; }"));

    const auto add = [this](const char *name) { m_toolBar->addAction(action(QLatin1String(name))); };
    m_toolBar->addWidget(toolBarLabel(tr("Input:"), true));
    add("actionInput");
    add("actionCapture");
    m_toolBar->addSeparator();
    m_toolBar->addWidget(toolBarLabel(tr("Edit:"), false));
    add("actionProperties");
    add("actionLightTable");
    add("actionOutput");
    m_toolBar->addSeparator();
    m_toolBar->addWidget(toolBarLabel(tr("View:"), false));
    add("actionOverview");
    add("actionHotspotsList");
    add("actionHistory");
    m_toolBar->addAction(m_viewerSettingsAction);
    // An empty widget that takes up the free width and so pushes the "Tools:" group to the right
    // end of the bar.
    auto *spacer = new QWidget(m_toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_toolBar->addWidget(spacer);
    m_toolBar->addWidget(toolBarLabel(tr("Tools:"), false));
    add("actionSkinEditor");
    add("actionCloudBrowser");
}

// The keys are read again only if the dialog was accepted, while updateLabels() runs after a
// cancel as well. The dialog is deleted by hand because its parent would otherwise keep it until
// the window goes.
void DlgObjectMainWindow::openSettings()
{
    auto *dialog = new DialogObjectSettings(this);
    if (ZvModalSeam::exec(dialog) == QDialog::Accepted)
        addActionsShortcuts();
    delete dialog;
    updateLabels();
}

// Shown without blocking, so the function returns while the dialog is open. WA_DeleteOnClose then
// frees it, and nothing here keeps a pointer that could go stale.
void DlgObjectMainWindow::openAbout()
{
    auto *about = new DlgObjectAbout(this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->show();
}

void DlgObjectMainWindow::openOnlineHelp()
{
    if (zvApp)
        zvApp->openGettingStarted();
}

void DlgObjectMainWindow::cloudLogin()
{
    if (!zvApp)
        return;
    // The callback tests zvApp again instead of relying on the check above, because it need not
    // run before this function returns.
    ZvCloudConnection::whenReachable(this, [] {
        if (zvApp)
            ZvCloudConnection::connectDialog(zvApp);
    });
}

void DlgObjectMainWindow::cloudLogout()
{
    if (!zvApp)
        return;
    // The tokens go whether or not the service answers: a logout must never wait for it.
    ZvCloudConnection::whenReachable(
        this,
        [] {
            if (!zvApp)
                return;
            // The connection is created before zvloudAuth is read, so that a logout also works
            // when nothing in this session has used the cloud yet. If there is still no auth
            // object, the logout ends here.
            ZvCloudConnection::create(zvApp);
            if (const auto auth = zvloudAuth)
                ZvCloudConnection::whenLoaded(auth.data(), [] {
                    if (const auto api = zvapi)
                        api->logout();
                });
        },
        true);
}

// Each project window has at most one cloud browser. If it exists it is brought to the front at
// once, without asking whether the service can be reached; otherwise it is created after that
// check succeeds.
void DlgObjectMainWindow::cloudBrowser()
{
    const auto present = [](DlgZvloudBrowser *browser) {
        browser->show();
        browser->raise();
        browser->activateWindow();
    };
    if (m_cloudBrowser) {
        present(m_cloudBrowser);
        return;
    }
    if (!zvApp)
        return;
    // The window may be closed before the service answers. The guarded pointer turns null in that
    // case, and the callback stops before touching any member.
    const QPointer<DlgObjectMainWindow> self(this);
    ZvCloudConnection::whenReachable(this, [self, present] {
        if (!self)
            return;
        // Tested again because the command may be used twice before the first answer arrives. The
        // second callback then finds the browser made by the first and only presents it.
        if (!self->m_cloudBrowser) {
            // Held weakly because the browser keeps the function below. A strong pointer in it
            // would keep the controller and its project alive for as long as the browser exists.
            // Once the controller is gone, a link change is dropped.
            const QWeakPointer<ZvObjectProjectController> controller = self->m_controller;
            DlgZvloudBrowser::Window window;
            if (self->m_controller)
                window.project = self->m_controller->project();
            // Every link change is one undoable step of the window's controller, while it exists.
            window.setZvloudId = [controller](const QString &id, const QString &accountId) {
                if (const auto live = controller.toStrongRef())
                    live->slotSetZvloudId(id, accountId);
            };
            self->m_cloudBrowser = new DlgZvloudBrowser(window, self);
        }
        present(self->m_cloudBrowser);
    });
}

// Null as long as cloudBrowser() has not created one, so callers have to check.
DlgZvloudBrowser *DlgObjectMainWindow::cloudBrowserDialog() const { return m_cloudBrowser; }

void DlgObjectMainWindow::cloudDashboard()
{
    if (!zvApp)
        return;
    ZvCloudConnection::whenReachable(this, [] {
        if (!zvApp)
            return;
        // The connect dialog may create the auth object, so zvloudAuth is read afresh afterwards
        // rather than remembered from before. If it is still null, no dashboard is opened.
        if (!zvloudAuth)
            ZvCloudConnection::connectDialog(zvApp);
        if (const auto auth = zvloudAuth)
            auth->openCloudDashboard();
    });
}
