/*
 * Builds the skin editor window around one shared model and one controller, which the element
 * tree, the canvas and the properties panel all receive. The model's changed() signal makes these
 * panes and the breadcrumbs refresh themselves, while selection changes from the canvas, the tree
 * and the controller meet in slotSelectionChanged(), which enables the commands that fit the
 * selection. The tree and properties columns can move between the splitter and floating windows,
 * with their state kept in QSettings. Order matters in the constructor: panes first, then actions,
 * menus and tool bar, and only then the detaching and the first selection update, which use those
 * actions. The destructor cuts the connections before the members and child widgets go.
 */
#include "skineditor/window/dialogskin2.h"

#include "app/core/zvproject.h"
#include "app/gui/zvapplication.h"
#include "commonwidgets/zvmodalseam.h"
#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skincolors/dialog/dlgskincolors.h"
#include "skineditor/canvas/editorscrollarea.h"
#include "skineditor/canvas/skineditor2.h"
#include "skineditor/choosers/skineditorfilechooser.h"
#include "skineditor/properties/skinproperties.h"
#include "skineditor/toolboxdialog/dialogskinwidgets.h"
#include "skineditor/tree/breadcrumbswidget.h"
#include "skineditor/tree/skintree.h"
#include "skineditor/tree/treescrollarea.h"
#include "skineditor/window/floatingdialog.h"
#include "skineditor/window/skinautobackup.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QUndoView>
#include <QVBoxLayout>

namespace {

// The layout makes content a child of box, so the box deletes it. Returning the box lets a caller
// nest the call inside addWidget().
QWidget *columnIn(QGroupBox *box, QWidget *content)
{
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(content);
    return box;
}

} // namespace

DialogSkin2::DialogSkin2(QWidget *parent, QSharedPointer<ZvProject> project, bool generateOutputEnabled, bool vrMode)
    : ZvSkinEditorWindowBase(parent, project, generateOutputEnabled, vrMode)
{
    model = QSharedPointer<SkinModel2>(new SkinModel2(project));
    // An object cannot make a shared pointer to itself from a plain this without starting a second
    // count and a second delete, so the owner hands its pointer in.
    model->setSkinWPtr(model);
    model->clear();
    if (vrMode)
        model->setWindowSize(800, 600);
    // The controller finds its host through its parent; the shared pointers delete it (the
    // destructor takes it out of the child list first).
    controller = QSharedPointer<ZvSkinController>(new ZvSkinController(model, this));
    // Borrowed from the controller, which owns the stack: the pointer is good only as long as the
    // controller lives.
    undoStack = controller->undoStack.data();
    installSkinEditorProgress();

    auto *mainLayout = new QVBoxLayout();
    mainLayout->setSpacing(3);

    QSettings settings;
    treeFloating = settings.value(QStringLiteral("skineditor/treefloating"), false).toBool();
    propertiesFloating = settings.value(QStringLiteral("skineditor/propertiesfloating"), false).toBool();

    // Tree column
    treeScrollArea = new TreeScrollArea(controller, nullptr);
    treeScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    treeScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree = new SkinTree(controller, model, this);
    // The scroll area is built before the tree, so it gets its pointer to the tree here.
    treeScrollArea->skinTree = tree;
    treeScrollArea->setWidget(tree);
    treeContainer = new QWidget();
    treeContainer->setMinimumWidth(180);
    auto *treeLayout = new QVBoxLayout(treeContainer);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(columnIn(new QGroupBox(tr("Tree")), treeScrollArea));

    // Canvas column
    canvasScrollArea = new EditorScrollArea(model);
    canvas = new SkinEditor2(controller, model, this);
    canvasScrollArea->setWidget(canvas);
    auto *canvasBox = new QGroupBox(tr("Canvas"));
    columnIn(canvasBox, canvasScrollArea);

    // Properties column
    propertiesScrollArea = new QScrollArea();
    propertiesScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Makes the panel follow the width of the viewport. With the horizontal bar switched off,
    // anything wider could not be reached.
    propertiesScrollArea->setWidgetResizable(true);
    properties = new SkinProperties(controller, model, this, propertiesScrollArea);
    propertiesScrollArea->setWidget(properties);
    propertiesContainer = new QWidget();
    propertiesContainer->setMinimumWidth(440);
    auto *propertiesLayout = new QVBoxLayout(propertiesContainer);
    propertiesLayout->setContentsMargins(0, 0, 0, 0);
    propertiesLayout->addWidget(columnIn(new QGroupBox(tr("Properties")), propertiesScrollArea));

    splitter = new QSplitter(Qt::Horizontal);
    // A floating column stays out of the splitter and has no parent yet; detachView() gives it one
    // at the end of the constructor.
    if (!treeFloating)
        splitter->addWidget(treeContainer);
    splitter->addWidget(canvasBox);
    if (!propertiesFloating)
        splitter->addWidget(propertiesContainer);
    // Needs the columns in place, since the stored sizes are applied to the widgets the splitter
    // already holds. Without a stored value the byte array is empty, restoreState() refuses it and
    // the default sizes stay.
    splitter->restoreState(settings.value(QStringLiteral("skineditor/splittervalue")).toByteArray());

    // From here on a selection change reaches slotSelectionChanged(), which uses the actions and
    // menus without testing them. Nothing may therefore emit one before createActions() and
    // createMenus() have run.
    connect(controller.data(), &ZvSkinController::signalDeselect, this, &DialogSkin2::deselect);
    connect(controller.data(), &ZvSkinController::signalSelectionChanged, this, &DialogSkin2::slotSelectionChanged);
    connect(canvas, &SkinEditor2::signalResetTool, this, &DialogSkin2::slotResetTool);
    connect(canvas, &SkinEditor2::signalSelectionChanged, this, &DialogSkin2::slotSelectionChanged);
    connect(canvas, &SkinEditor2::signalAddDragDropMarker, this, &DialogSkin2::slotAddDragDropMarker);
    connect(canvas, &SkinEditor2::signalAddDragDropWidget, this, &DialogSkin2::slotAddDragDropWidget);
    connect(canvas, &SkinEditor2::signalAddDragDropIcon, this, &DialogSkin2::slotAddDragDropIcon);
    connect(canvas, &SkinEditor2::signalAddDragDropLottie, this, &DialogSkin2::slotAddDragDropLottie);
    connect(canvas, &SkinEditor2::signalLoadDroppedFile, this, &DialogSkin2::loadDroppedFile);
    connect(canvas, &SkinEditor2::signalRequestMoveCanvas, canvasScrollArea, &EditorScrollArea::requestMoveCanvas);
    connect(canvasScrollArea, &EditorScrollArea::signalCanvasClicked, this, &DialogSkin2::deselect);
    connect(controller.data(), &ZvSkinController::signalUpdateEditor, canvas, &SkinEditor2::slotUpdateEditor);
    connect(model.data(), &SkinModel2::changed, canvas, &SkinEditor2::slotUpdateEditor);
    connect(model.data(), &SkinModel2::activeElementStateChanged, this, &DialogSkin2::slotUpdateActionTexts);
    connectTreePane();
    connectPropertiesPane();

    toolbar = new QToolBar(this);
    setLayout(mainLayout);
    createActions();
    createMenus();
    createToolbar();

    breadcrumbs = new BreadcrumbsWidget(model.data(), nullptr);
    connectBreadcrumbs();
    mainLayout->addWidget(breadcrumbs);
    mainLayout->addWidget(splitter, 1);

    closeButton = new QPushButton(tr("Close"));
    closeButton->setAutoDefault(false);
    closeButton->setDefault(false);
    // Bound to pressed() and not clicked(), so accept() runs as the mouse button goes down.
    connect(closeButton, &QPushButton::pressed, this, &DialogSkin2::accept);
    auto *buttonRow = new QHBoxLayout();
    buttonRow->addStretch();
    buttonRow->addWidget(closeButton);
    mainLayout->addSpacing(5);
    mainLayout->addLayout(buttonRow);

    connectToolbox();

    setWindowTitle(tr("Skin Editor"));
    setWindowIcon(QIcon(QStringLiteral(":/images/Toolbar_SkinEditor.png")));
    // The window deletes itself once closed, so code that opened it must not use a plain pointer
    // to it after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setFocusPolicy(Qt::StrongFocus);

    // Waits until now because detachView() changes the text of the detach actions. The flags are
    // already true here, so detachView() is called directly; slotDetachTree() would take a true
    // flag as a request to reattach.
    if (treeFloating)
        detachView(true);
    if (propertiesFloating)
        detachView(false);

    readSettings();
    // No selection signal has been needed so far, so this call gives the commands their first
    // enabled state.
    slotSelectionChanged();
    computeToolbarWidths();
}

DialogSkin2::~DialogSkin2()
{
    if (backup)
        backup->wait();
    // Nothing of the document, the controller or the stack may reach this window once it goes.
    model->disconnect(this);
    // With no receiver named, this cuts all connections from the controller's signals, including
    // those to the canvas. The model's call above cuts only the ones that lead to this window.
    controller->disconnect();
    if (undoStack)
        undoStack->disconnect(this);
    // The controller member is released before the base class deletes the child widgets, so the
    // undo view could otherwise still point to a stack that is gone.
    if (undoView)
        undoView->setStack(nullptr);
    controller->setParent(nullptr);
    newWindowAction = nullptr;
}

// The element tree and its scroll area.
void DialogSkin2::connectTreePane()
{
    connect(treeScrollArea, &TreeScrollArea::signalDeselect, this, &DialogSkin2::deselect);
    connect(treeScrollArea, &TreeScrollArea::signalDeselect, tree, &SkinTree::slotDeselectSounds);
    connect(treeScrollArea, &TreeScrollArea::signalScrollPosChanged, tree, &SkinTree::setScrollPosition);
    connect(tree, &SkinTree::signalDeselect, this, &DialogSkin2::deselect);
    connect(tree, &SkinTree::signalSelectionChanged, this, &DialogSkin2::slotSelectionChanged);
    connect(tree, &SkinTree::signalAddDragDropWidget, this, &DialogSkin2::slotAddDragDropWidget);
    connect(tree, &SkinTree::signalAddDragDropIcon, this, &DialogSkin2::slotAddDragDropIcon);
    connect(tree, &SkinTree::signalAddDragDropLottie, this, &DialogSkin2::slotAddDragDropLottie);
    connect(tree, &SkinTree::signalScrollToYPos, treeScrollArea, &TreeScrollArea::slotScrollToYPos);
    // Naming the canvas as context ends the connection when the canvas is destroyed, so the lambda
    // cannot run on a dead widget. The next line does the same for the tree.
    connect(tree, &SkinTree::signalFocusCanvas, canvas, [this] { canvas->setFocus(); });
    connect(canvas, &SkinEditor2::signalFocusTree, tree, [this] { tree->setFocus(); });
    connect(model.data(), &SkinModel2::changed, tree, &SkinTree::slotUpdateTree);
}

// The properties panel. The solo, show-actions and show-modifiers actions reach it from
// createActions; the file commands tell it of a replaced skin.
void DialogSkin2::connectPropertiesPane()
{
    connect(properties, &ZvPropsPanel::signalToggleSoloMode, this, &DialogSkin2::slotToggleSoloMode);
    connect(canvas, &SkinEditor2::signalEditSkinElementText, properties, &SkinProperties::openTextEdit);
    connect(model.data(), &SkinModel2::changed, properties, &SkinProperties::slotUpdateProperties);
    refreshLinkedAssets = [this] { properties->slotRefreshAssets(); };
    removeAssetLinks = [this] { properties->slotRemoveAssetsLinks(nullptr); };
}

// The breadcrumbs over the canvas.
void DialogSkin2::connectBreadcrumbs()
{
    connect(model.data(), &SkinModel2::changed, breadcrumbs, &BreadcrumbsWidget::updateBreadcrumbs);
}

// The components toolbox, built hidden; its lists wait until it is first needed.
void DialogSkin2::connectToolbox()
{
    // Follows connectPropertiesPane() and the creation of the panel, because a picked graphic is
    // delivered straight to properties.
    toolbox = new DialogSkinWidgets(this, project.toStrongRef(), model);
    toolbox->hide();
    connect(toolbox, &DialogSkinWidgets::signalInsertWidgetIntoSkin, this, &DialogSkin2::slotAddDragDropWidget);
    connect(toolbox, &DialogSkinWidgets::signalInsertIconIntoSkin, this, &DialogSkin2::slotAddDragDropIcon);
    connect(toolbox, &DialogSkinWidgets::signalInsertLottieIntoSkin, this, &DialogSkin2::slotAddDragDropLottie);
    connect(toolbox, &DialogSkinWidgets::signalGraphicPicked, properties, &SkinProperties::compToolboxGraphicPicked);
    // When a dialog closes, the platform may bring another window to the front; raising the editor
    // keeps it there.
    connect(toolbox, &QDialog::finished, this, &QWidget::raise);
}

// ZvSkinEditorHost

int DialogSkin2::canvasElementState() const { return canvas ? canvas->displayState : 0; }

// The controller knows its host before the canvas is built, so an early question is answered with
// the select tool, just as canvasElementState() answers 0.
SkinEditorTools::ElementTool DialogSkin2::canvasTool() const
{
    return canvas ? canvas->currentTool : SkinEditorTools::ToolSelect;
}

// The rows selected in the panel's tables, for the controller's cut and copy.
QList<QSharedPointer<SkinElementAction>> DialogSkin2::selectedActions() const
{
    return properties->getSelectedActions();
}

QList<QSharedPointer<SkinElementModifier>> DialogSkin2::selectedModifiers() const
{
    return properties->getSelectedModifiers();
}

QList<QSharedPointer<SkinVariable>> DialogSkin2::selectedVariables() const
{
    return properties->getSelectedVariables();
}

QStringList DialogSkin2::chooseOpenFiles(const QString &caption, const QString &directory, const QString &filter)
{
    return chooseSkinEditorFiles(caption, directory, filter);
}

// Selection

void DialogSkin2::deselect()
{
    // Elements and active sound are both cleared before changed() is emitted, so that the panes
    // redraw with neither selected. The commands are then updated directly.
    model->deselect();
    model->setActiveSound(nullptr);
    emit model->changed();
    slotSelectionChanged();
}

// Menus and actions depend on the number of selected elements. With n = 2, align and match size
// are enabled but distribute is not; a third element enables that too. With n = 0 the center menu
// is disabled and has the plural title.
void DialogSkin2::slotSelectionChanged()
{
    const int n = int(model->selection.size());
    // Stay enabled even with no element selected, since cut and copy also work on the rows
    // selected in the panel's tables.
    cutAction->setEnabled(true);
    copyAction->setEnabled(true);
    alignMenu->setEnabled(n >= 2);
    distributeMenu->setEnabled(n >= 3);
    centerMenu->setEnabled(n >= 1);
    centerMenu->setTitle(n == 1 ? tr("Center Element in Canvas") : tr("Center Elements in Canvas"));
    matchSizeMenu->setEnabled(n >= 2);
    componentFromSelectionAction->setEnabled(n >= 1);
    bool expandable = false;
    // The count and the active element are tested separately, as the pointer must not be followed
    // when it is null. Only scroll areas and cloners can be expanded.
    if (n == 1 && model->activeElement) {
        const SkinElementType type = model->activeElement->elementType();
        expandable = type == ElementTypeScrollArea || type == ElementTypeCloner;
    }
    expandElementAction->setEnabled(expandable);
    showActionsAction->setEnabled(n == 1);
    showModifiersAction->setEnabled(n == 1);
    for (QAction *action : { lockInCanvasAction, hideInCanvasAction, revealInCanvasAction, revealInTreeAction,
                             findElementUsageAction, renameElementAction })
        action->setEnabled(n >= 1);
    slotUpdateActionTexts();
}

// Both texts follow the active element, even when several are selected. Without one the old texts
// remain, while slotSelectionChanged() disables the two actions whenever the selection is empty.
void DialogSkin2::slotUpdateActionTexts()
{
    const SkinElementSPtr active = model->activeElement;
    if (!active)
        return;
    // Each text names what the next click will do: a locked element offers "Unlock", and on the
    // next line a visible one offers "Hide".
    lockInCanvasAction->setText(active->guiLocked ? tr("Unlock in Canvas") : tr("Lock in Canvas"));
    hideInCanvasAction->setText(active->guiVisible ? tr("Hide in Canvas") : tr("Unhide in Canvas"));
}

void DialogSkin2::slotResetTool()
{
    raise();
    // constFirst() needs a list that is not empty. setChecked() emits toggled() but not
    // triggered(), so a handler of triggered() does not run from here.
    if (!toolActions.isEmpty())
        toolActions.constFirst()->setChecked(true);
}

void DialogSkin2::slotToggleSoloMode(bool on)
{
    // The panel has already switched its mode and only reports it. With signals blocked,
    // setChecked() cannot send the same change back to the panel. The earlier blocking state is
    // restored rather than assumed to be off.
    const bool blocked = propertiesSoloAction->blockSignals(true);
    propertiesSoloAction->setChecked(on);
    propertiesSoloAction->blockSignals(blocked);
}

// Detaching

void DialogSkin2::makeFloatingWindow(bool tree)
{
    // A reference to the member pointer, so the assignment below stores the new window in
    // treeWindow or propertiesWindow. An existing window is kept and reused by later detaching.
    FloatingDialog *&window = tree ? treeWindow : propertiesWindow;
    if (window)
        return;
    window = new FloatingDialog(this, tree ? 0 : 1);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    window->setWindowTitle(tree ? tr("Tree View") : tr("Properties View"));
    // Closing the floating window by its own button emits finished(), which runs the slot and so
    // puts the view back into the splitter.
    connect(window, &QDialog::finished, this, tree ? &DialogSkin2::slotDetachTree : &DialogSkin2::slotDetachProperties);
}

// Puts a view into its floating window; the flag is the caller's.
void DialogSkin2::detachView(bool tree)
{
    makeFloatingWindow(tree);
    FloatingDialog *window = tree ? treeWindow : propertiesWindow;
    QWidget *container = tree ? treeContainer : propertiesContainer;
    QAction *action = tree ? detachTreeAction : detachPropertiesAction;
    action->setText(tree ? tr("Reattach Tree View") : tr("Reattach Properties View"));
    QSettings settings;
    const QString key = tree ? QStringLiteral("skineditor/treewindow") : QStringLiteral("skineditor/propertieswindow");
    // Read before addWidget() moves the container into the window's layout, which then decides its
    // size. It is used only when no geometry was stored.
    const QSize attachedSize = container->size();
    window->layout()->addWidget(container);
    if (settings.contains(key))
        window->restoreGeometry(settings.value(key).toByteArray());
    else
        window->resize(attachedSize);
    // A change of parent can leave a widget hidden; this also brings back a container that was
    // hidden while in the splitter.
    container->show();
    window->show();
}

void DialogSkin2::slotDetachTree()
{
    QSettings settings;
    if (treeFloating) {
        // While treeFloating is set the window exists, because detachView() creates it before the
        // flag is used here.
        settings.setValue(QStringLiteral("skineditor/treewindow"), treeWindow->saveGeometry());
        detachTreeAction->setText(tr("Detach Tree View"));
        // hide() does not emit finished(), so the slot is not entered a second time. The window
        // stays for the next detaching.
        treeWindow->hide();
        // Position 0 keeps the tree to the left of the canvas. Inserting also takes the container
        // out of the floating window.
        splitter->insertWidget(0, treeContainer);
    } else {
        detachView(true);
    }
    // Flipped only after the branch, which needs the old value: false detaches the tree, and true
    // is then stored so that the next start detaches it again.
    treeFloating = !treeFloating;
    settings.setValue(QStringLiteral("skineditor/treefloating"), treeFloating);
}

void DialogSkin2::slotDetachProperties()
{
    QSettings settings;
    if (propertiesFloating) {
        settings.setValue(QStringLiteral("skineditor/propertieswindow"), propertiesWindow->saveGeometry());
        detachPropertiesAction->setText(tr("Detach Properties View"));
        propertiesWindow->hide();
        // Inserting at count() appends, so the panel lands right of the canvas: at index 2 when
        // the tree is docked, at index 1 when it floats.
        splitter->insertWidget(splitter->count(), propertiesContainer);
    } else {
        detachView(false);
    }
    propertiesFloating = !propertiesFloating;
    settings.setValue(QStringLiteral("skineditor/propertiesfloating"), propertiesFloating);
}

// Keys and width

void DialogSkin2::keyPressEvent(QKeyEvent *event)
{
    // Only these four modifiers are compared, so another flag such as the keypad's does not
    // prevent a match, while an added Alt or Meta does. Ctrl+Shift+PageDown passes true for the
    // next pane, PageUp false.
    const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
    if ((event->modifiers() & (both | Qt::AltModifier | Qt::MetaModifier)) == both &&
        (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown))
        properties->slotShowPrevNextPane(event->key() == Qt::Key_PageDown);
    // Every other key ends here: Escape does not close the editor.
    event->accept();
}

void DialogSkin2::resizeEvent(QResizeEvent *event)
{
    ZvSkinEditorWindowBase::resizeEvent(event);
    // A resize can arrive before the tool bar has its labels; there is nothing to adapt then.
    if (groupLabels.isEmpty())
        return;
    const int w = width();
    // Must hold at least as many texts as there are labels, in the same order, since both lists
    // are read with one index.
    const QStringList texts = groupLabelTexts();
    for (int i = 0; i < groupLabels.size(); ++i)
        groupLabels.at(i)->setText(w > toolbarFullWidth ? texts.at(i) : QString());
    // The tool bar shrinks in two steps. With a full width of 1400 and labels of 200, a window of
    // 1500 shows labels and large icons, 1300 drops the labels, and 1200 also gets small icons, as
    // the comparison is strict. The application's small-icon setting rules out the large size at
    // any width.
    const bool wide = w > toolbarFullWidth - toolbarLabelsWidth && !(zvApp && zvApp->useSmallIcons());
    toolbar->setIconSize(wide ? QSize(38, 38) : QSize(26, 26));
    toolbar->layout()->setSpacing(wide ? 2 : 0);
    for (QLabel *spacer : qAsConst(spacerLabels))
        spacer->setMinimumWidth(wide ? 20 : 1);
    zoomLabel->setText(wide ? tr("Zoom:") : QString());
}

// Services whose work comes with the find, view, preview, insert and companion-window commands:
// recorded, so that a test sees them reached.

void DialogSkin2::pending(const QString &call) { pendingCalls.append(call); }

// The flag tells the controller to cut rather than copy. It gets the selected table rows back
// through selectedActions(), selectedModifiers() and selectedVariables().
void DialogSkin2::cut() { controller->slotCutCopy(true); }
void DialogSkin2::copy() { controller->slotCutCopy(false); }
void DialogSkin2::loadDroppedFile(QString filename)
{
    // The question about unsaved work comes first, and a refusal skips the loading. The file joins
    // the recent files, and the change is announced, only after it was loaded.
    if (checkModifiedSave() && loadFile(filename, QString(), false)) {
        addRecentFile(filename);
        notifySkinChanged(false);
    }
}
void DialogSkin2::slotShowOffCanvasElements() { canvas->setShowOffCanvasElements(offCanvasAction->isChecked()); }
void DialogSkin2::slotSnapping()
{
    // Both flags are read afresh from their actions, so the slot need not know which of the two
    // was switched.
    canvas->snapToGrid = snapGridAction->isChecked();
    canvas->snapToGuides = snapGuidesAction->isChecked();
}
// The colour tool, modal; it warns by itself and stays closed when nothing can be coloured.
void DialogSkin2::slotSkinColors()
{
    skinColorsDialog = new DlgSkinColors(controller, model, this);
    // The dialog works with the model's own color list through this pointer, so the model has to
    // outlive the dialog.
    skinColorsDialog->setExternalizedColors(&model->externalizedColors);
    connect(skinColorsDialog, &QDialog::finished, this, &QWidget::raise);
    if (!skinColorsDialog->nothingToEdit)
        ZvModalSeam::exec(skinColorsDialog);
    // Reached whether or not the dialog was shown. Clearing the member afterwards keeps it from
    // pointing to a deleted dialog.
    delete skinColorsDialog;
    skinColorsDialog = nullptr;
}
