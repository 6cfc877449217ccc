/*
 * Builds the window's commands as QActions, places them in the menu bar and toolbar, and forwards
 * the arrange commands to the controller. createActions has to run first, because createMenus and
 * createToolbar insert the action pointers it fills in. It needs the toolbar, tree, properties
 * pane and undo stack to exist already. createMenus has to come before createToolbar, since the
 * element tools are built with the toolbar but also go into elementsMenu. createToolbar ends by
 * settling which action holds which key, using the window's child actions as its list, so a
 * command has to be parented to the window to take part.
 */
#include "app/gui/zvapplication.h"
#include "app/shortcuts/zvglobalshortcuts.h"
#include "skin/model/skinmodel2.h"
#include "skineditor/canvas/skineditor2.h"
#include "skineditor/controller/zvskineditorlog.h"
#include "skineditor/properties/skinproperties.h"
#include "skineditor/tree/skintree.h"
#include "skineditor/window/dialogskin2.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDebug>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QSettings>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QUndoView>
#include <QVBoxLayout>

namespace {

// An empty sequence comes back when there is no id, no application object or no shortcut registry,
// so callers can set the result without testing it; the action then simply has no key.
QKeySequence registryKey(const char *id)
{
    if (!id || !zvApp)
        return QKeySequence();
    ZvGlobalShortcuts *shortcuts = zvApp->globalShortcuts();
    return shortcuts ? shortcuts->shortcutKeySequence(QString::fromLatin1(id)) : QKeySequence();
}

// Actions that take the platform's standard key once every registry key is known.
const char *const standardKeyProperty = "zvStandardKey";

// The owner becomes the action's parent, and allActions finds commands by walking the window's
// children, so passing another owner would leave the action out of the key assignment. A null id
// means no registry key, a null icon a text-only entry, and an empty tip no status text.
QAction *makeAction(QObject *owner, const QString &text, const char *id, const char *icon, const QString &tip)
{
    auto *action = new QAction(text, owner);
    // On macOS Qt moves actions whose text looks like a standard command into the application
    // menu; NoRole keeps this one where the menus put it.
    action->setMenuRole(QAction::NoRole);
    if (icon)
        action->setIcon(QIcon(QString::fromLatin1(icon)));
    if (id)
        action->setShortcut(registryKey(id));
    if (!tip.isEmpty())
        action->setStatusTip(tip);
    return action;
}

// Records the wish for a standard key without setting a shortcut. assignStandardKeys reads the
// property later, when it can tell which sequences the registry keys have already claimed.
void setStandardKey(QAction *action, QKeySequence::StandardKey key)
{
    action->setProperty(standardKeyProperty, int(key));
}

} // namespace

// The order matters: computeToolbarWidths reads the texts by index and gives the fifth a wider
// margin. The toolbar passes the same strings to addToolbarGroupLabel separately, so a changed
// text has to change in both places for the computed width to match.
QStringList DialogSkin2::groupLabelTexts()
{
    return { tr("Select:"), tr("Basic:"), tr("Images:"), tr("Advanced:"), tr("Tools:") };
}

// The file and window commands.
void DialogSkin2::createFileActions()
{
    newAction = makeAction(this, tr("&New"), "SkinEditor_NewFile", ":/images/filenew.png", tr("Create a new Skin."));
    connect(newAction, &QAction::triggered, this, &DialogSkin2::newFile);
    openAction = makeAction(this, tr("&Open..."), "SkinEditor_OpenFile", ":/images/fileopen.png", tr("Import Skin..."));
    connect(openAction, &QAction::triggered, this, &DialogSkin2::openFile);
    saveAction = makeAction(this, tr("&Save"), "SkinEditor_SaveFile", ":/images/filesave.png", tr("Save Skin"));
    connect(saveAction, &QAction::triggered, this, &DialogSkin2::saveFile);
    saveAsAction =
        makeAction(this, tr("Save as..."), "SkinEditor_SaveAsFile", ":/images/filesaveas.png", tr("Export Skin as..."));
    connect(saveAsAction, &QAction::triggered, this, &DialogSkin2::saveAsFile);
    closeWindowAction =
        makeAction(this, tr("Close Window"), "SkinEditor_CloseWindow", nullptr, tr("Close Skin Editor Window."));
    connect(closeWindowAction, &QAction::triggered, this, &DialogSkin2::accept);
    newWindowAction = makeAction(this, tr("New Window"), "SkinEditor_NewWindow", ":/images/filenew.png",
                                 tr("Open New Skin Editor Window."));
    connect(newWindowAction, &QAction::triggered, this, &DialogSkin2::slotEmitNewWindow);
    // Evaluated once, while the actions are being made: the command is enabled if something is
    // connected to signalNewWindow at this moment, so a listener has to connect before
    // createActions runs to be counted.
    newWindowAction->setEnabled(isSignalConnected(QMetaMethod::fromSignal(&ZvSkinEditorWindowBase::signalNewWindow)));
}

// Undo, redo and the clipboard.
void DialogSkin2::createEditActions()
{
    // The stack creates this action, keeps its enabled state in step with whether an undo is
    // possible, and connects it to its own undo slot. That connection is older than the one to
    // slotUndoRedo below, so slotUndoRedo runs after the undo has taken place.
    undoAction = undoStack->createUndoAction(this, QString());
    undoAction->setIcon(QIcon(QStringLiteral(":/images/actions/undo.png")));
    setStandardKey(undoAction, QKeySequence::Undo);
    connect(undoAction, &QAction::triggered, this, &DialogSkin2::slotUndoRedo);
    redoAction = undoStack->createRedoAction(this, QString());
    redoAction->setIcon(QIcon(QStringLiteral(":/images/actions/redo.png")));
    setStandardKey(redoAction, QKeySequence::Redo);
    connect(redoAction, &QAction::triggered, this, &DialogSkin2::slotUndoRedo);
    // The texts name the command alone ('Move Element "r1"'); the stack's own update runs first.
    const auto plainText = [](QAction *action, const QString &idle) {
        // An empty text means there is nothing to undo or redo, and the idle word is shown
        // instead. With a command text of "Move" the entry reads "Move", without a prefix.
        return [action, idle](const QString &text) { action->setText(text.isEmpty() ? idle : text); };
    };
    // The action is also the context object of the connection, so the captured pointer cannot
    // outlive it: destroying the action removes the connection.
    connect(undoStack, &QUndoStack::undoTextChanged, undoAction, plainText(undoAction, tr("Undo")));
    connect(undoStack, &QUndoStack::redoTextChanged, redoAction, plainText(redoAction, tr("Redo")));
    // The signals fire on a change of text, so the first text has to be set by hand; until then
    // the action would show the stack's own wording.
    plainText(undoAction, tr("Undo"))(undoStack->undoText());
    plainText(redoAction, tr("Redo"))(undoStack->redoText());

    cutAction = makeAction(this, tr("Cut"), nullptr, ":/images/cut.png",
                           tr("Cut the current selection's contents to the clipboard."));
    setStandardKey(cutAction, QKeySequence::Cut);
    // Starts disabled, which blocks the key as well as the menu entry. Copy below starts the same
    // way, while paste starts enabled.
    cutAction->setEnabled(false);
    connect(cutAction, &QAction::triggered, this, &DialogSkin2::cut);
    copyAction = makeAction(this, tr("Copy"), nullptr, ":/images/copy.png",
                            tr("Copy the current selection's contents to the clipboard."));
    setStandardKey(copyAction, QKeySequence::Copy);
    copyAction->setEnabled(false);
    connect(copyAction, &QAction::triggered, this, &DialogSkin2::copy);
    pasteAction = makeAction(this, tr("Paste"), nullptr, ":/images/paste.png",
                             tr("Paste the clipboard's contents into the current selection."));
    setStandardKey(pasteAction, QKeySequence::Paste);
    // A paste replaces the selection: the controller deselects first.
    connect(pasteAction, &QAction::triggered, this, [this] { controller->slotPaste(false); });
}

// Finding, renaming, hiding, locking and revealing elements.
void DialogSkin2::createFindActions()
{
    findAction = makeAction(this, tr("Find..."), "SkinEditor_Find", ":/images/actions/search.png",
                            tr("Find elements in the skin."));
    connect(findAction, &QAction::triggered, this, &DialogSkin2::findElements);
    findWarningsAction = makeAction(this, tr("Find Warnings..."), "SkinEditor_FindWarnings", ":/images/warning.png",
                                    tr("Find warnings in the skin."));
    connect(findWarningsAction, &QAction::triggered, this, &DialogSkin2::findWarnings);
    findElementUsageAction = makeAction(this, tr("Find Element Usage..."), "SkinEditor_FindElementUsage",
                                        ":/images/actions/search.png", tr("Find element usage in the skin."));
    // The lambda fixes the argument at false, so it does not depend on the checked flag that
    // triggered carries.
    connect(findElementUsageAction, &QAction::triggered, this, [this] { findElementUsage(false); });
    renameElementAction = makeAction(this, tr("Rename Element..."), "SkinEditor_RenameElement",
                                     ":/images/actions/edit.png", tr("Find element usage in the skin."));
    connect(renameElementAction, &QAction::triggered, this, &DialogSkin2::renameElement);
    hideInCanvasAction = makeAction(this, tr("Hide in Canvas"), "SkinEditor_HideCanvas", ":/images/visible_color.png",
                                    tr("Hide/Unhide selected items in the editor."));
    connect(hideInCanvasAction, &QAction::triggered, this, &DialogSkin2::hideElements);
    lockInCanvasAction = makeAction(this, tr("Lock in Canvas"), "SkinEditor_LockCanvas", ":/images/lock.png",
                                    tr("Lock/Unlock selected items in the editor."));
    connect(lockInCanvasAction, &QAction::triggered, this, &DialogSkin2::lockElements);
    revealInCanvasAction = makeAction(this, tr("Reveal in Canvas"), "SkinEditor_RevealCanvas", nullptr,
                                      tr("Reveal the active element in the canvas."));
    connect(revealInCanvasAction, &QAction::triggered, this, &DialogSkin2::revealInCanvas);
    revealInTreeAction = makeAction(this, tr("Reveal in Tree"), "SkinEditor_RevealTree", nullptr,
                                    tr("Reveal the active element in the tree view."));
    connect(revealInTreeAction, &QAction::triggered, this, &DialogSkin2::revealInTree);
    expandElementAction = makeAction(this, tr("Expand Element"), "SkinEditor_ExpandElement", ":/images/expand.png",
                                     tr("Expands the active element in the canvas."));
    connect(expandElementAction, &QAction::triggered, this, &DialogSkin2::expandElement);
}

// Align, distribute, centre and match size, then the component and selection commands.
void DialogSkin2::createArrangeActions()
{
    // Top, vertical centre, bottom, left, horizontal centre, right: as the menus list them.
    struct Edge
    {
        // Source text marked with QT_TR_NOOP; it is translated where the action is made, because
        // the table itself holds plain character pointers.
        const char *text;
        // Registry id of the align command's key; the next field is the id for the distribute
        // command of the same edge.
        const char *align;
        const char *distribute;
        const char *alignIcon;
        const char *distributeIcon;
    };
    // The row order is a contract. An action's index in alignActions or distributeActions picks
    // the position from the tables in the arrange slots, and createMenus splits the list after the
    // third row. "Left Edges" is index 3, so it maps to ZvSkinController::Left and opens the
    // second half of the submenu. Moving a row means changing those tables too.
    const Edge edges[] = {
        { QT_TR_NOOP("Top Edges"), "SkinEditor_AlignTop", "SkinEditor_DistributeTop", ":/images/align_top.png",
          ":/images/distribute_top.png" },
        { QT_TR_NOOP("Vertical Centers"), "SkinEditor_AlignVertCenter", "SkinEditor_DistributeVertCenter",
          ":/images/align_middle.png", ":/images/distribute_middle.png" },
        { QT_TR_NOOP("Bottom Edges"), "SkinEditor_AlignBottom", "SkinEditor_DistributeBottom",
          ":/images/align_bottom.png", ":/images/distribute_bottom.png" },
        { QT_TR_NOOP("Left Edges"), "SkinEditor_AlignLeft", "SkinEditor_DistributeLeft", ":/images/align_left.png",
          ":/images/distribute_left.png" },
        { QT_TR_NOOP("Horizontal Centers"), "SkinEditor_AlignHorCenter", "SkinEditor_DistributeHorCenter",
          ":/images/align_center.png", ":/images/distribute_center.png" },
        { QT_TR_NOOP("Right Edges"), "SkinEditor_AlignRight", "SkinEditor_DistributeRight", ":/images/align_right.png",
          ":/images/distribute_right.png" },
    };
    for (const Edge &edge : edges) {
        QAction *align = makeAction(this, tr(edge.text), edge.align, edge.alignIcon, QString());
        connect(align, &QAction::triggered, this, &DialogSkin2::slotAlignElements);
        alignActions.append(align);
    }
    // A second pass over the same table puts the distribute actions after the align ones among the
    // window's children. If an align and a distribute command are given the same registry key, the
    // align command therefore keeps it.
    for (const Edge &edge : edges) {
        QAction *distribute = makeAction(this, tr(edge.text), edge.distribute, edge.distributeIcon, QString());
        connect(distribute, &QAction::triggered, this, &DialogSkin2::slotDistributeElements);
        distributeActions.append(distribute);
    }
    // slotCenterElements compares the sender with index 0 for horizontal and index 1 for vertical,
    // so the order of the two has to stay.
    centerActions = {
        makeAction(this, tr("Horizontal"), "SkinEditor_CenterHorizontal", ":/images/center_hor.png", QString()),
        makeAction(this, tr("Vertical"), "SkinEditor_CenterVertical", ":/images/center_vert.png", QString())
    };
    for (QAction *action : qAsConst(centerActions))
        connect(action, &QAction::triggered, this, &DialogSkin2::slotCenterElements);
    // Width, height, both: slotMatchSize recognises the first two by index and treats another
    // sender as both.
    matchSizeActions = { makeAction(this, tr("Width"), "SkinEditor_MatchWidth", ":/images/resize_width.png", QString()),
                         makeAction(this, tr("Height"), "SkinEditor_MatchHeight", ":/images/resize_height.png",
                                    QString()),
                         makeAction(this, tr("Both"), "SkinEditor_MatchBoth", ":/images/resize_both.png", QString()) };
    for (QAction *action : qAsConst(matchSizeActions))
        connect(action, &QAction::triggered, this, &DialogSkin2::slotMatchSize);

    componentFromSkinAction =
        makeAction(this, tr("Create Component from Skin"), "SkinEditor_ComponentSkin", nullptr, QString());
    connect(componentFromSkinAction, &QAction::triggered, this, &DialogSkin2::widgetFromSkin);
    componentFromSelectionAction =
        makeAction(this, tr("Create Component from Selection"), "SkinEditor_ComponentSelection", nullptr, QString());
    // Disabled at the start, unlike the command that makes a component from the whole skin.
    componentFromSelectionAction->setEnabled(false);
    connect(componentFromSelectionAction, &QAction::triggered, this, &DialogSkin2::widgetFromSelection);
    selectAllAction = makeAction(this, tr("Select All"), nullptr, nullptr, QString());
    setStandardKey(selectAllAction, QKeySequence::SelectAll);
    connect(selectAllAction, &QAction::triggered, this, &DialogSkin2::selectAll);
    deselectAction = makeAction(this, tr("Deselect"), nullptr, nullptr, QString());
    setStandardKey(deselectAction, QKeySequence::Deselect);
    connect(deselectAction, &QAction::triggered, this, &DialogSkin2::deselect);
}

// Zoom, snapping and the panes.
void DialogSkin2::createViewActions()
{
    zoomInAction = makeAction(this, tr("Zoom In"), "SkinEditor_ZoomIn", ":/images/zoomin.png", QString());
    connect(zoomInAction, &QAction::triggered, this, &DialogSkin2::slotZoomIn);
    zoomOutAction = makeAction(this, tr("Zoom Out"), "SkinEditor_ZoomOut", ":/images/zoomout.png", QString());
    connect(zoomOutAction, &QAction::triggered, this, &DialogSkin2::slotZoomOut);
    zoomFitAction = makeAction(this, tr("Zoom Fit"), "SkinEditor_ZoomFit", nullptr, QString());
    connect(zoomFitAction, &QAction::triggered, this, &DialogSkin2::slotZoomFit);
    zoom100Action = makeAction(this, tr("Zoom 100%"), "SkinEditor_Zoom100", nullptr, QString());
    connect(zoom100Action, &QAction::triggered, this, &DialogSkin2::slotZoom100);
    offCanvasAction = makeAction(this, tr("Show Off-Canvas Elements"), "SkinEditor_OffCanvas", nullptr, QString());
    offCanvasAction->setCheckable(true);
    // Connected to triggered, which a user's activation emits but a call of setChecked does not,
    // so code can restore the check mark without running the slot. The two snap actions below work
    // the same way and share one slot.
    connect(offCanvasAction, &QAction::triggered, this, &DialogSkin2::slotShowOffCanvasElements);
    snapGridAction = makeAction(this, tr("Snap to Grid"), "SkinEditor_SnapGrid", nullptr, QString());
    snapGridAction->setCheckable(true);
    connect(snapGridAction, &QAction::triggered, this, &DialogSkin2::slotSnapping);
    snapGuidesAction = makeAction(this, tr("Snap to Guides"), "SkinEditor_SnapGuides", nullptr, QString());
    snapGuidesAction->setCheckable(true);
    connect(snapGuidesAction, &QAction::triggered, this, &DialogSkin2::slotSnapping);

    // This action belongs to the toolbar, which keeps it in step with its own visibility. It is
    // not a child of the window, which is why allActions has to append it, and why it gets its
    // text, role and key here instead of through makeAction.
    toggleToolbarAction = toolbar->toggleViewAction();
    toggleToolbarAction->setText(tr("Toggle Toolbar"));
    toggleToolbarAction->setMenuRole(QAction::NoRole);
    toggleToolbarAction->setShortcut(registryKey("SkinEditor_ToggleToolbar"));

    // The wording is chosen from the floating state at creation, so treeFloating has to hold its
    // value before this runs. The properties action below depends on propertiesFloating in the
    // same way.
    detachTreeAction = makeAction(this, treeFloating ? tr("Reattach Tree View") : tr("Detach Tree View"),
                                  "SkinEditor_DetachTree", nullptr, QString());
    connect(detachTreeAction, &QAction::triggered, this, &DialogSkin2::slotDetachTree);
    detachPropertiesAction =
        makeAction(this, propertiesFloating ? tr("Reattach Properties View") : tr("Detach Properties View"),
                   "SkinEditor_DetachProperties", nullptr, QString());
    connect(detachPropertiesAction, &QAction::triggered, this, &DialogSkin2::slotDetachProperties);
    togglePropertiesAction =
        makeAction(this, tr("Toggle Properties View"), "SkinEditor_ToggleProperties", nullptr, QString());
    connect(togglePropertiesAction, &QAction::triggered, this, &DialogSkin2::slotMaximizeCanvas);
    // The doubled ampersand shows as a single "&"; one alone would mark a mnemonic letter.
    toggleTreeAction =
        makeAction(this, tr("Toggle Properties View && Tree View"), "SkinEditor_ToggleTree", nullptr, QString());
    connect(toggleTreeAction, &QAction::triggered, this, &DialogSkin2::slotMaximizeCanvas);
    compactTreeAction = makeAction(this, tr("Compact Tree View"), "SkinEditor_CompactTree", nullptr, QString());
    compactTreeAction->setCheckable(true);
    // Uses toggled, not triggered, so a setChecked call from code reaches the tree as well as a
    // click does. The solo mode below follows the same rule, and the state of the check mark and
    // the pane cannot drift apart through this action.
    connect(compactTreeAction, &QAction::toggled, tree, &SkinTree::setCompactMode);
    propertiesSoloAction =
        makeAction(this, tr("Properties Solo Mode"), "SkinEditor_PropertiesSolo", nullptr, QString());
    propertiesSoloAction->setCheckable(true);
    connect(propertiesSoloAction, &QAction::toggled, properties, &SkinProperties::setSoloMode);
    showActionsAction = makeAction(this, tr("Show Actions"), "SkinEditor_ShowActions", nullptr, QString());
    // Off until something enables it; show modifiers below begins the same way.
    showActionsAction->setEnabled(false);
    connect(showActionsAction, &QAction::triggered, properties, &SkinProperties::slotShowActions);
    showModifiersAction = makeAction(this, tr("Show Modifiers"), "SkinEditor_ShowModifiers", nullptr, QString());
    showModifiersAction->setEnabled(false);
    connect(showModifiersAction, &QAction::triggered, properties, &SkinProperties::slotShowModifiers);
}

// The preview states, live preview, the tools and output.
void DialogSkin2::createToolActions()
{
    stateNormalAction =
        makeAction(this, tr("Normal"), "SkinEditor_StateNormal", ":/images/skinstate_normal.png", QString());
    connect(stateNormalAction, &QAction::triggered, this, &DialogSkin2::slotStateNormal);
    stateHoverAction =
        makeAction(this, tr("Mouse Over"), "SkinEditor_StateHover", ":/images/skinstate_mouseover.png", QString());
    connect(stateHoverAction, &QAction::triggered, this, &DialogSkin2::slotStateMouseOver);
    stateActiveAction =
        makeAction(this, tr("Mouse Pressed"), "SkinEditor_StateActive", ":/images/skinstate_selected.png", QString());
    connect(stateActiveAction, &QAction::triggered, this, &DialogSkin2::slotStateSelected);
    liveUpdateOnSaveAction =
        makeAction(this, tr("Live Update On Save Only"), "SkinEditor_LiveUpdateOnSave", nullptr, QString());
    liveUpdateOnSaveAction->setCheckable(true);
    raiseMainWindowAction =
        makeAction(this, tr("Bring Main Window Forward"), "SkinEditor_RaiseMainWindow", nullptr, QString());
    connect(raiseMainWindowAction, &QAction::triggered, this, &DialogSkin2::slotRaiseMainWindow);
    canvasBgActions = { makeAction(this, tr("White"), "SkinEditor_BgWhite", nullptr, QString()),
                        makeAction(this, tr("Black"), "SkinEditor_BgBlack", nullptr, QString()),
                        makeAction(this, tr("Gray"), "SkinEditor_BgGray", nullptr, QString()),
                        makeAction(this, tr("Custom"), "SkinEditor_BgCustom", nullptr, QString()) };
    // qAsConst keeps the loop from detaching the implicitly shared list; the loops over the other
    // action lists use it for the same reason.
    for (QAction *action : qAsConst(canvasBgActions))
        connect(action, &QAction::triggered, this, &DialogSkin2::slotCanvasBgColor);
    livePreviewAction =
        makeAction(this, tr("Live Preview"), "SkinEditor_LivePreview", ":/images/preview.png", QString());
    connect(livePreviewAction, &QAction::triggered, this, &DialogSkin2::slotLivePreview);
    helpAction = makeAction(this, tr("Online &Help"), nullptr, ":/images/help.png", QString());
    setStandardKey(helpAction, QKeySequence::HelpContents);
    connect(helpAction, &QAction::triggered, this, &DialogSkin2::slotOpenOnlineHelp);
    colorToolAction = makeAction(this, tr("Color Tool"), "SkinEditor_ColorTool", ":/images/skin_colors.png", QString());
    connect(colorToolAction, &QAction::triggered, this, &DialogSkin2::slotSkinColors);
    translationsAction = makeAction(this, tr("Generate Translations Template"), "SkinEditor_Translations",
                                    ":/images/translate.png", QString());
    connect(translationsAction, &QAction::triggered, this, &DialogSkin2::slotSkinTranslations);
    componentsAction =
        makeAction(this, tr("Components Toolbox"), "SkinEditor_Components", ":/images/skin_widgets.png", QString());
    // The lambda pins the argument to false, independent of the signal's checked flag.
    connect(componentsAction, &QAction::triggered, this, [this] { slotWidgetsToolbox(false); });
    reloadLinkedAction =
        makeAction(this, tr("Reload Linked Images"), nullptr, ":/images/actions/refresh.png", QString());
    connect(reloadLinkedAction, &QAction::triggered, this, &DialogSkin2::slotRefreshLinkedAssets);
    generateOutputAction =
        makeAction(this, tr("Generate Output"), "SkinEditor_GenerateOutput", ":/images/actions/gears.png", QString());
    // Copies the flag once at creation, so generateOutputEnabled has to be set before the actions
    // are made; a later change of the flag alone does not reach the action.
    generateOutputAction->setEnabled(generateOutputEnabled);
    connect(generateOutputAction, &QAction::triggered, this, &DialogSkin2::slotEmitGenerateOutput);
}

// The call order is also the order of the window's child actions, and assignStandardKeys lets the
// earlier one keep a contested registry key. If Find and Zoom In were both set to Ctrl+F, Find
// would keep it because createFindActions runs before createViewActions.
void DialogSkin2::createActions()
{
    createFileActions();
    createEditActions();
    createFindActions();
    createArrangeActions();
    createViewActions();
    createToolActions();

    // cleanChanged fires when the stack enters or leaves its clean state, so the title is
    // refreshed at those moments and not after each command.
    connect(undoStack, &QUndoStack::cleanChanged, this, &DialogSkin2::setSkinEditorTitle);
    connect(undoStack, &QUndoStack::indexChanged, this, &DialogSkin2::slotUndoStackChanged);
}

// Inserts existing actions, so the pointers and lists have to be filled by createActions
// beforehand. The same QAction may also sit on the toolbar; its text, check mark and enabled state
// are then shared by both places.
void DialogSkin2::createMenus()
{
    menuBar = new QMenuBar(this);
    fileMenu = menuBar->addMenu(tr("&File"));
    editMenu = menuBar->addMenu(tr("&Edit"));
    // Stays empty here; addToolbarElementTools fills it with the drawing tools and the sound
    // command.
    elementsMenu = menuBar->addMenu(tr("E&lements"));
    toolsMenu = menuBar->addMenu(tr("&Tools"));
    viewMenu = menuBar->addMenu(tr("&View"));
    helpMenu = menuBar->addMenu(tr("&Help"));
    menuBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The window's layout reserves the bar's height above its other content, so a layout has to be
    // installed before this call.
    layout()->setMenuBar(menuBar);

    fileMenu->addAction(newAction);
    fileMenu->addAction(openAction);
    fileMenu->addAction(newWindowAction);
    fileMenu->addAction(saveAction);
    fileMenu->addAction(saveAsAction);
    fileMenu->addSeparator();
    // Created without entries; the pointer is kept so that the list can be filled later.
    recentFilesMenu = fileMenu->addMenu(tr("Recent Files"));
    fileMenu->addSeparator();
    fileMenu->addAction(closeWindowAction);

    editMenu->addAction(undoAction);
    editMenu->addAction(redoAction);
    editMenu->addSeparator();
    editMenu->addActions({ cutAction, copyAction, pasteAction });
    editMenu->addSeparator();
    editMenu->addActions({ findAction, findElementUsageAction, renameElementAction, findWarningsAction });
    editMenu->addSeparator();
    editMenu->addActions({ hideInCanvasAction, lockInCanvasAction });
    editMenu->addSeparator();
    editMenu->addActions({ revealInCanvasAction, revealInTreeAction });
    editMenu->addSeparator();
    editMenu->addAction(expandElementAction);
    editMenu->addSeparator();
    // Takes a six-entry list in the order of the Edge table: mid(0, 3) gives top, vertical centre
    // and bottom, mid(3, 3) gives left, horizontal centre and right, with a separator between the
    // two axes.
    const auto edgeMenu = [this](const QString &title, const QList<QAction *> &actions) {
        QMenu *menu = editMenu->addMenu(title);
        menu->addActions(actions.mid(0, 3));
        menu->addSeparator();
        menu->addActions(actions.mid(3, 3));
        // Greys out the submenu itself. The actions inside keep their own enabled state, which is
        // separate from the menu's.
        menu->setEnabled(false);
        return menu;
    };
    alignMenu = edgeMenu(tr("Align Elements"), alignActions);
    distributeMenu = edgeMenu(tr("Distribute Elements"), distributeActions);
    centerMenu = editMenu->addMenu(tr("Center Elements in Canvas"));
    centerMenu->addActions(centerActions);
    centerMenu->setEnabled(false);
    matchSizeMenu = editMenu->addMenu(tr("Match Size of Elements"));
    matchSizeMenu->addActions(matchSizeActions);
    matchSizeMenu->setEnabled(false);
    editMenu->addSeparator();
    editMenu->addActions({ componentFromSkinAction, componentFromSelectionAction });
    editMenu->addSeparator();
    editMenu->addActions({ selectAllAction, deselectAction });

    toolsMenu->addActions({ livePreviewAction, colorToolAction, componentsAction, reloadLinkedAction });
    toolsMenu->addSeparator();
    toolsMenu->addActions({ translationsAction, generateOutputAction });

    viewMenu->addActions({ zoomInAction, zoomOutAction, zoomFitAction, zoom100Action });
    viewMenu->addSeparator();
    viewMenu->addAction(offCanvasAction);
    viewMenu->addSeparator();
    viewMenu->addActions({ snapGridAction, snapGuidesAction });
    viewMenu->addSeparator();
    viewMenu->addActions({ toggleToolbarAction, detachTreeAction, detachPropertiesAction, togglePropertiesAction,
                           toggleTreeAction, compactTreeAction, propertiesSoloAction });
    viewMenu->addSeparator();
    viewMenu->addActions({ showActionsAction, showModifiersAction });
    viewMenu->addSeparator();
    viewMenu->addAction(liveUpdateOnSaveAction);
    viewMenu->addSeparator();
    viewMenu->addAction(raiseMainWindowAction);
    viewMenu->addSeparator();
    stateMenu = viewMenu->addMenu(tr("State"));
    stateMenu->addActions({ stateNormalAction, stateHoverAction, stateActiveAction });
    viewMenu->addSeparator();
    canvasBgMenu = viewMenu->addMenu(tr("Canvas Background Color"));
    canvasBgMenu->addActions(canvasBgActions);

    helpMenu->addAction(helpAction);
}

// A group's title on the toolbar, in the link colour.
void DialogSkin2::addToolbarGroupLabel(const QString &text, const QString &sheet)
{
    // Size 14 and bold are repeated in computeToolbarWidths, which measures these texts with its
    // own copy of the font; a change here has to be made there too.
    QFont labelFont = font();
    labelFont.setPointSize(14);
    labelFont.setWeight(QFont::Bold);
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFont(labelFont);
    label->setBackgroundRole(QPalette::Highlight);
    // The sheet needs a %1 placeholder, which receives the link colour as a "#rrggbb" name. The
    // colour is read once, so a later palette change does not recolour the label by itself.
    label->setStyleSheet(sheet.arg(palette().color(QPalette::Link).name()));
    // The list keeps a pointer for later access, while the toolbar takes ownership of the label
    // through addWidget.
    groupLabels.append(label);
    toolbar->addWidget(label);
}

// The element tools in their groups, and the sound command of the Elements menu.
void DialogSkin2::addToolbarElementTools()
{
    // The 3px margin is counted in computeToolbarWidths as the "+ 3" after each of the first four
    // labels.
    const QString labelSheet = QStringLiteral("QLabel{ margin-right: 3px; color:%1}");
    const auto groupLabel = [this](const QString &text, const QString &sheet) { addToolbarGroupLabel(text, sheet); };
    const auto spacer = [&] {
        auto *label = new QLabel();
        // These 20 pixels reappear as the "+ 20" terms in computeToolbarWidths.
        label->setMinimumWidth(20);
        spacerLabels.append(label);
        toolbar->addWidget(label);
    };

    // One row per drawing tool. Texts and tips are untranslated sources that addTool passes
    // through tr, and id names the registry key.
    struct Tool
    {
        const char *text;
        // Stored as the action's data, and not the row index: Container is row 1 but carries 3.
        // Rows can therefore be reordered for display while their values stay the same. The value
        // 0 marks the tool that starts checked.
        int value;
        const char *icon;
        const char *tip;
        const char *id;
    };
    // The loops below address these rows by fixed index: 0 for Select, 1 to 3 Basic, 4 to 9
    // Images, 10 to 13 Advanced, and 14 to 16 after the separator. Inserting a row shifts the
    // later ones, so the loop bounds have to move with it; otherwise tools land in the wrong group
    // or the last row is left out.
    const Tool tools[] = {
        { QT_TR_NOOP("&Select"), 0, ":/images/element_select.png", QT_TR_NOOP("Selecting cursor."),
          "SkinEditor_ElementSelect" },
        { QT_TR_NOOP("C&ontainer"), 3, ":/images/element_container.png", QT_TR_NOOP("Draw container."),
          "SkinEditor_ElementContainer" },
        { QT_TR_NOOP("&Rectangle"), 1, ":/images/element_rectangle.png", QT_TR_NOOP("Draw rectangle."),
          "SkinEditor_ElementRectangle" },
        { QT_TR_NOOP("&Text"), 2, ":/images/element_text.png", QT_TR_NOOP("Draw text box."), "SkinEditor_ElementText" },
        { QT_TR_NOOP("&Image"), 6, ":/images/element_image.png", QT_TR_NOOP("Add image."), "SkinEditor_ElementImage" },
        { QT_TR_NOOP("&Button"), 7, ":/images/element_button.png", QT_TR_NOOP("Add button."),
          "SkinEditor_ElementButton" },
        { QT_TR_NOOP("SV&G"), 10, ":/images/element_svg.png", QT_TR_NOOP("Add Scalable Vector Graphics."),
          "SkinEditor_ElementSvg" },
        { QT_TR_NOOP("Lottie Animation"), 18, ":/images/element_lottie.png", QT_TR_NOOP("Add Lottie Animation."),
          "SkinEditor_ElementLottie" },
        { QT_TR_NOOP("PDF"), 17, ":/images/element_pdf.png", QT_TR_NOOP("Add PDF Document."), "SkinEditor_ElementPdf" },
        { QT_TR_NOOP("&External"), 11, ":/images/element_external.png", QT_TR_NOOP("Draw external image."),
          "SkinEditor_ElementExternal" },
        { QT_TR_NOOP("Scroll &Area"), 4, ":/images/element_scrollarea.png", QT_TR_NOOP("Draw scroll area."),
          "SkinEditor_ElementScrollArea" },
        { QT_TR_NOOP("Cloner"), 9, ":/images/element_cloner.png", QT_TR_NOOP("Draw cloner."),
          "SkinEditor_ElementCloner" },
        { QT_TR_NOOP("Timer"), 5, ":/images/element_timer.png", QT_TR_NOOP("Draw timer."), "SkinEditor_ElementTimer" },
        { QT_TR_NOOP("&Hotspot Template"), 12, ":/images/element_hotspot.png", QT_TR_NOOP("Add hotspot template."),
          "SkinEditor_ElementHotspot" },
        { QT_TR_NOOP("Video"), 15, ":/images/element_video.png", QT_TR_NOOP("Draw video."), "SkinEditor_ElementVideo" },
        { QT_TR_NOOP("Seekbar"), 16, ":/images/element_seekbar.png", QT_TR_NOOP("Draw seekbar."),
          "SkinEditor_ElementSeekbar" },
        { QT_TR_NOOP("Code Element"), 19, ":/images/element_code.png", QT_TR_NOOP("Draw Code Element."),
          "SkinEditor_ElementCode" },
    };
    const auto addTool = [&](const Tool &tool) {
        auto *action = new QAction(QIcon(QString::fromLatin1(tool.icon)), tr(tool.text), this);
        action->setCheckable(true);
        // Select alone starts checked, so the exclusive group has a current tool from the
        // beginning.
        action->setChecked(tool.value == 0);
        action->setToolTip(tr(tool.tip));
        action->setData(tool.value);
        action->setShortcut(registryKey(tool.id));
        // One action serves the toolbar, the Elements menu and the exclusive group, so picking a
        // tool in either place moves the check mark in both.
        toolbar->addAction(action);
        elementsMenu->addAction(action);
        toolGroup->addAction(action);
        toolActions.append(action);
        // Connected last because changed fires for nearly every property set above, and an earlier
        // connection would call slotToolSelected during setup. A switch of tools reaches the slot
        // for the action that loses the check mark as well as for the one that gains it.
        connect(action, &QAction::changed, this, &DialogSkin2::slotToolSelected);
    };
    groupLabel(tr("Select:"), labelSheet);
    addTool(tools[0]);
    spacer();
    groupLabel(tr("Basic:"), labelSheet);
    for (int i = 1; i <= 3; ++i)
        addTool(tools[i]);
    spacer();
    groupLabel(tr("Images:"), labelSheet);
    for (int i = 4; i <= 9; ++i)
        addTool(tools[i]);
    spacer();
    groupLabel(tr("Advanced:"), labelSheet);
    for (int i = 10; i <= 13; ++i)
        addTool(tools[i]);
    toolbar->addSeparator();
    for (int i = 14; i <= 16; ++i)
        addTool(tools[i]);

    // Not part of toolGroup and not checkable: it is a one-time command, so using it leaves the
    // current drawing tool selected.
    addSoundAction = new QAction(QIcon(QStringLiteral(":/images/skin_sound.png")), tr("Add Sound..."), this);
    addSoundAction->setMenuRole(QAction::NoRole);
    addSoundAction->setShortcut(registryKey("SkinEditor_Sound"));
    connect(addSoundAction, &QAction::triggered, this, [this] {
        controller->slotAddSound();
        // Runs after slotAddSound has returned and puts this window back on top of the others.
        raise();
    });
    elementsMenu->addAction(addSoundAction);
}

// The undo history, find and the zoom box.
void DialogSkin2::addToolbarHistoryAndZoom()
{
    const QString link = palette().color(QPalette::Link).name();
    // An empty widget that takes up the spare width and so pushes the history, zoom and Tools
    // items to the far end of the toolbar.
    auto *stretch = new QWidget();
    stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    toolbar->addWidget(stretch);

    undoHistoryButton = new QToolButton();
    undoHistoryButton->setIcon(QIcon(QStringLiteral(":/images/actions/undo.png")));
    undoHistoryButton->setToolTip(tr("Undo"));
    // With DelayedPopup a short click only releases the button, which undoes one step, while
    // holding it down opens the history list.
    undoHistoryButton->setPopupMode(QToolButton::DelayedPopup);
    auto *historyMenu = new QMenu(undoHistoryButton);
    // The menu has no actions of its own; a layout inside it hosts the undo view, and SetFixedSize
    // makes the popup follow the size hint of that view.
    auto *historyLayout = new QVBoxLayout(historyMenu);
    historyLayout->setSizeConstraint(QLayout::SetFixedSize);
    // Choosing a row moves the stack straight to that point. Such a jump does not pass through
    // undoAction's triggered signal; it is seen through indexChanged, and so by
    // slotUndoStackChanged.
    undoView = new QUndoView(undoStack);
    historyLayout->addWidget(undoView);
    undoHistoryButton->setMenu(historyMenu);
    // Goes through the action instead of calling the stack, so slotUndoRedo runs for the button
    // just as it does for the menu entry and the key.
    connect(undoHistoryButton, &QToolButton::released, undoAction, &QAction::trigger);
    toolbar->addWidget(undoHistoryButton);

    toolbar->addAction(findAction);

    zoomLabel = new QLabel(tr("Zoom:"));
    zoomLabel->setStyleSheet(QStringLiteral("QLabel{ margin-left: 5px; color:%1}").arg(link));
    toolbar->addWidget(zoomLabel);
    zoomCombo = new QComboBox();
    // The factor travels as item data next to the label, so "150%" carries 1.5 and the label never
    // has to be parsed.
    const QList<QPair<QString, double>> zooms = { { QStringLiteral("50%"), 0.5 },  { QStringLiteral("100%"), 1.0 },
                                                  { QStringLiteral("150%"), 1.5 }, { QStringLiteral("200%"), 2.0 },
                                                  { QStringLiteral("300%"), 3.0 }, { QStringLiteral("400%"), 4.0 } };
    for (const auto &zoom : zooms)
        zoomCombo->addItem(zoom.first, zoom.second);
    // Index 1 is the 100% entry. Filling the box and choosing this entry both change the index, so
    // the connection is made afterwards to keep slotZoomChanged from running during setup.
    zoomCombo->setCurrentIndex(1);
    connect(zoomCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &DialogSkin2::slotZoomChanged);
    toolbar->addWidget(zoomCombo);
}

// The Tools group: live preview with its sizes, colours, translations and components.
void DialogSkin2::addToolbarTools()
{
    // The left and right margins add up to 28 pixels, the amount computeToolbarWidths adds for
    // this last label in place of 3.
    addToolbarGroupLabel(tr("Tools:"), QStringLiteral("QLabel{ margin-left: 25px; margin-right: 3px; color:%1}"));

    livePreviewButton = new QToolButton();
    livePreviewButton->setToolTip(tr("Live Preview"));
    livePreviewButton->setIcon(QIcon(QStringLiteral(":/images/preview.png")));
    // A click starts the live preview through released; holding the button opens the size menu.
    livePreviewButton->setPopupMode(QToolButton::DelayedPopup);
    previewMenu = new QMenu(livePreviewButton);
    previewMobileAction = previewMenu->addAction(tr("Preview as mobile"));
    previewMobileAction->setCheckable(true);
    previewMenu->addSeparator();
    QSettings settings;
    // Returns the stored number of entries, or 0 if the array does not exist, which leads to the
    // built-in sizes below. Inside the loop setArrayIndex has to come before the reads, since it
    // selects the entry they refer to.
    const int count = settings.beginReadArray(QStringLiteral("skineditor/skinpreviewsizes"));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        // Width 800, height 600 and the description "Small" give "800x600 - Small". The outer arg
        // takes both strings in one call, so a "%1" or "%2" typed into a description is left as it
        // is. A missing number reads as 0.
        previewMenu->addAction(QStringLiteral("%1 - %2").arg(QStringLiteral("%1x%2")
                                                                 .arg(settings.value(QStringLiteral("width")).toInt())
                                                                 .arg(settings.value(QStringLiteral("height")).toInt()),
                                                             settings.value(QStringLiteral("description")).toString()));
    }
    settings.endArray();
    if (count == 0) {
        // The standard sizes of the preferences.
        const QStringList sizes = { QStringLiteral("310x352"), QStringLiteral("468x202"), QStringLiteral("750x920"),
                                    QStringLiteral("1010x660") };
        // Parallel to sizes: the loop pairs them by index, so both lists need the same length. The
        // first pair becomes "310x352 - Phone Portrait (320px)".
        const QStringList descriptions = { tr("Phone Portrait (320px)"), tr("Phone Landscape (480px)"),
                                           tr("Tablet Portrait (768px)"), tr("Tablet Landscape (1024px)") };
        for (int i = 0; i < sizes.size(); ++i)
            previewMenu->addAction(QStringLiteral("%1 - %2").arg(sizes.at(i), descriptions.at(i)));
    }
    livePreviewButton->setMenu(previewMenu);
    // The menu reports each of its entries here, including the checkable "Preview as mobile", so
    // the slot has to tell that entry from a size.
    connect(previewMenu, &QMenu::triggered, this, &DialogSkin2::slotPreviewSizeSelected);
    connect(livePreviewButton, &QToolButton::released, this, &DialogSkin2::slotLivePreview);
    toolbar->addWidget(livePreviewButton);

    toolbar->addAction(colorToolAction);

    translationsButton = new QToolButton();
    translationsButton->setToolTip(tr("Generate Translations Template"));
    translationsButton->setIcon(QIcon(QStringLiteral(":/images/translate.png")));
    translationsButton->setPopupMode(QToolButton::DelayedPopup);
    auto *translationsMenu = new QMenu(translationsButton);
    translationsFolderAction = translationsMenu->addAction(tr("Open Translations Template Folder"));
    connect(translationsFolderAction, &QAction::triggered, this, &DialogSkin2::slotTranslationsFolder);
    translationsButton->setMenu(translationsMenu);
    // A click generates the template; the folder command sits in the menu that opens when the
    // button is held.
    connect(translationsButton, &QToolButton::released, this, &DialogSkin2::slotSkinTranslations);
    toolbar->addWidget(translationsButton);

    toolbar->addAction(componentsAction);
}

// Runs after createActions and createMenus. The three helper calls set the order from left to
// right, and the keys are settled after them because the element tools and the sound command are
// only created there.
void DialogSkin2::createToolbar()
{
    toolbar->setContentsMargins(0, 0, 0, 0);
    toolbar->layout()->setContentsMargins(0, 0, 0, 0);
    // Without an application object the larger icons are used. computeToolbarWidths reads the size
    // back from the toolbar, so it follows the choice made here.
    const bool small = zvApp && zvApp->useSmallIcons();
    toolbar->setIconSize(small ? QSize(32, 32) : QSize(38, 38));
    toolGroup = new QActionGroup(toolbar);
    // Checking one element tool unchecks the previous one.
    toolGroup->setExclusive(true);

    addToolbarElementTools();
    addToolbarHistoryAndZoom();
    addToolbarTools();

    // The cast is not checked at run time: the window's layout has to be a QBoxLayout, such as a
    // QVBoxLayout.
    static_cast<QBoxLayout *>(layout())->addWidget(toolbar);

    // Has to wait until the last command exists, since an action made later would keep its key
    // without being compared with the rest.
    assignStandardKeys();
    // Every command's key works wherever the focus is in the window, menus closed or not.
    addActions(allActions());
}

// Walks the direct children in the order they were created, which gives assignStandardKeys its
// order of precedence. Entries owned by a menu, such as the preview sizes, are not direct children
// and stay out. The toolbar's toggle action is added by hand, so createViewActions has to have
// run.
QList<QAction *> DialogSkin2::allActions() const
{
    QList<QAction *> actions;
    for (QObject *child : children()) {
        if (auto *action = qobject_cast<QAction *>(child))
            actions.append(action);
    }
    actions.append(toggleToolbarAction);
    return actions;
}

// A standard key that a registry key of the window already holds is left out, and no two
// actions keep one key: a key shared in one window would trigger neither.
void DialogSkin2::assignStandardKeys()
{
    // Works in two passes over one list, so a registry key wins over a standard key even when the
    // standard action was created earlier. The taken table carries over from the first pass to the
    // second.
    QList<QAction *> actions = allActions();
    QHash<QKeySequence, QAction *> taken;
    for (QAction *action : qAsConst(actions)) {
        // Actions marked by setStandardKey wait for the second pass; at this point they hold no
        // key worth comparing.
        if (action->property(standardKeyProperty).isValid())
            continue;
        QList<QKeySequence> kept;
        for (const QKeySequence &key : action->shortcuts()) {
            // An empty sequence means no key. Entered in the table, it would make commands without
            // a key look like rivals for the same one.
            if (key.isEmpty())
                continue;
            // The first action in the list keeps the key and the later one loses it, with a log
            // line naming both. Its other keys, if it has some, are still kept.
            if (taken.contains(key)) {
                qCDebug(zvSkinEditorLog).noquote() << "Skin editor: key" << key.toString() << "of" << action->text()
                                                   << "is already held by" << taken.value(key)->text();
                continue;
            }
            taken.insert(key, action);
            kept.append(key);
        }
        // Writes back what survived; an empty list leaves the command reachable by menu or toolbar
        // alone. If this alters an element tool's keys, its changed signal also runs
        // slotToolSelected.
        action->setShortcuts(kept);
    }
    for (QAction *action : qAsConst(actions)) {
        // An action without the property yields an invalid QVariant, so validity is the test here
        // and not the number.
        const QVariant standard = action->property(standardKeyProperty);
        if (!standard.isValid())
            continue;
        // The list depends on the platform and may be empty, in which case the action ends up
        // without a key.
        QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::StandardKey(standard.toInt()));
        // Undo and redo take every key of the platform, the others its first.
        if (action != undoAction && action != redoAction && keys.size() > 1)
            keys = keys.mid(0, 1);
        QList<QKeySequence> kept;
        for (const QKeySequence &key : qAsConst(keys)) {
            // A clash here is dropped without a log line. If the registry already uses Ctrl+C,
            // Copy does not fall back to its second platform key, because the list was cut to the
            // first one above.
            if (key.isEmpty() || taken.contains(key))
                continue;
            taken.insert(key, action);
            kept.append(key);
        }
        action->setShortcuts(kept);
    }
}

// Adds up the toolbar's width from fonts, icon size, spacing and margins, and stores the results
// in two members. It reads zoomCombo and the icon size, so createToolbar has to run first; after a
// change of font, language or icon size the stored figures are out of date until it runs again.
void DialogSkin2::computeToolbarWidths()
{
    const int s = toolbar->layout()->spacing();
    const int i = toolbar->iconSize().width();
    const QMargins tm = toolbar->contentsMargins();
    const QMargins lm = layout()->contentsMargins();
    const int m = tm.left() + tm.right() + lm.left() + lm.right();
    // Has to be the same font that addToolbarGroupLabel gives the labels, or the measured widths
    // are off.
    QFont bold = font();
    bold.setPointSize(14);
    bold.setWeight(QFont::Bold);
    const QFontMetrics boldMetrics(bold);
    const QFontMetrics plain(font());
    const auto B = [&](const QString &t) { return boldMetrics.horizontalAdvance(t); };
    const auto D = [&](const QString &t) { return plain.horizontalAdvance(t); };
    const int z = zoomCombo->sizeHint().width();
    const QStringList texts = groupLabelTexts();
    // Each label counts its text, one spacing and its style sheet margins: 3 for the first four,
    // 25 + 3 for Tools. With texts of 60 pixels and a spacing of 4 this gives 4 * 67 + 92 = 360,
    // and toolbarLabelsWidth below becomes 310.
    const int labels = (B(texts.at(0)) + s + 3) + (B(texts.at(1)) + s + 3) + (B(texts.at(2)) + s + 3) +
                       (B(texts.at(3)) + s + 3) + (B(texts.at(4)) + s + 28);
    // A tool button counts as icon plus spacing. With icons of 38 and a spacing of 4, the Select
    // group takes 42 + 20 = 62, Basic 3 * 42 + 20 = 146 and Images 6 * 42 + 20 = 272, where 20 is
    // the spacer after the group. Adding a tool to one of these groups means raising its factor.
    toolbarFullWidth = m + labels + (i + s + 20) + (3 * (i + s) + 20) + (6 * (i + s) + 20) + (10 * (i + s) + 40) +
                       (D(tr("Zoom:")) + s + 5) + (z + s + 10) + 4 * (i + s) + 260;
    toolbarLabelsWidth = labels - 50;
}

// Arranging

void DialogSkin2::slotAlignElements()
{
    // Depends on sender(), so the method is meant to be reached through an action's signal. In a
    // direct call there is no sender, the index is -1 and Left is used. "Right Edges" is index 5
    // and gives positions[5], Right.
    const int index = int(alignActions.indexOf(qobject_cast<QAction *>(sender())));
    // The menus list top, vertical centre, bottom, then left, horizontal centre, right.
    static const ZvSkinController::AlignDistributePosition positions[] = {
        ZvSkinController::Top,  ZvSkinController::VertCenter, ZvSkinController::Bottom,
        ZvSkinController::Left, ZvSkinController::HorCenter,  ZvSkinController::Right
    };
    controller->slotAlignElements(index >= 0 ? positions[index] : ZvSkinController::Left);
}

void DialogSkin2::slotDistributeElements()
{
    // Looks in distributeActions, which is filled from the same Edge table as the align list, so
    // the position order is the same. An unknown sender falls back to Left here too.
    const int index = int(distributeActions.indexOf(qobject_cast<QAction *>(sender())));
    static const ZvSkinController::AlignDistributePosition positions[] = {
        ZvSkinController::Top,  ZvSkinController::VertCenter, ZvSkinController::Bottom,
        ZvSkinController::Left, ZvSkinController::HorCenter,  ZvSkinController::Right
    };
    controller->slotDistributeElements(index >= 0 ? positions[index] : ZvSkinController::Left);
}

void DialogSkin2::slotCenterElements()
{
    // The two comparisons become the horizontal and vertical flags: the first action gives true
    // and false, the second false and true. A sender that is neither gives false for both.
    QObject *from = sender();
    controller->slotCenterElements(from == centerActions.at(0), from == centerActions.at(1));
}

void DialogSkin2::slotMatchSize()
{
    QObject *from = sender();
    // The tests are negative so that the third action needs no case of its own. Width gives true
    // and false, Height gives false and true, and Both differs from the two and gives true twice,
    // as does a direct call without a sender.
    controller->slotMatchSizes(from != matchSizeActions.at(1), from != matchSizeActions.at(0));
}

// Accepts an action from either list and answers with the controller's value for element e at that
// edge. A null action, or one in neither list, gives 0. The element is passed on unchecked.
int DialogSkin2::getAlignAndDistributeValueForAction(QAction *action, SkinElementSPtr e)
{
    static const ZvSkinController::AlignDistributePosition positions[] = {
        ZvSkinController::Top,  ZvSkinController::VertCenter, ZvSkinController::Bottom,
        ZvSkinController::Left, ZvSkinController::HorCenter,  ZvSkinController::Right
    };
    // Both lists share the Edge order, so one table serves them: the fifth distribute action is
    // not found in alignActions, is then found at index 4 of distributeActions, and selects
    // HorCenter.
    int index = int(alignActions.indexOf(action));
    if (index < 0)
        index = int(distributeActions.indexOf(action));
    if (index < 0 || !action)
        return 0;
    return ZvSkinController::getAlignAndDistributeValue(positions[index], e);
}
