/*
 * Builds a dock around a scrollable thumbnail grid and keeps its controls in step with the
 * project. Project changes arrive through the slots and lead to updateLightTable(), which picks
 * the grid or the 3D panel, refills the state selector and has the view resize and refresh. Edits
 * run the other way: the view signals swaps, moves and undo macros, and the dock hands them to the
 * controller, while dropped files and a new current view leave as the dock's own signals. The
 * constructor makes the widgets before its first update, because that update uses them.
 */
#include "lighttable/dockwidgetlighttable.h"

#include "controller/zvobjectprojectcontroller.h"
#include "lighttable/imagesthumbnailscrollarea.h"
#include "lighttable/imagesthumbnailview.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayoutItem>
#include <QPixmap>
#include <QSettings>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Read in the constructor and written back in the destructor, so the slider position outlives the
// dock.
const char cellSizeKey[] = "lighttable/cellsize";

QLabel *sizeIconLabel(int side, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(QPixmap(QStringLiteral(":/images/image_icon.png"))
                         .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    label->setFixedSize(side, side);
    return label;
}

} // namespace

DockWidgetLightTable::DockWidgetLightTable(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
    : ZvObjectDockWidget(controller, tr("Light Table"), QStringLiteral(":/images/Toolbar_LightTable.png"), parent)
{
    setObjectName(QStringLiteral("dockWidgetLighttable"));
    setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);

    auto *content = new QWidget(this);
    auto *contentLayout = new QVBoxLayout(content);
    // The sheet scrolls: the dock may become as low as its title bar allows.
    contentLayout->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout *tools = toolLayout();
    // takeAt() hands the item over, so it must be deleted here; this frees the layout item, not a
    // widget it may hold.
    if (tools && tools->count() > 0)
        delete tools->takeAt(0);

    m_stateLabel = new QLabel(tr("State:"), this);
    m_stateSelector = new QComboBox(this);
    if (tools) {
        tools->addSpacing(25);
        tools->addWidget(m_stateLabel);
        tools->addWidget(m_stateSelector);
        tools->addStretch();
    }
    connect(m_stateSelector, &QComboBox::currentIndexChanged, this, &DockWidgetLightTable::viewStateSelected);

    m_cellSizeSlider = new QSlider(Qt::Horizontal, this);
    m_cellSizeSlider->setPageStep(10);
    // The range has to come before the value: a new slider ends at 99 and would cut the default of
    // 120. It also limits a stored size to 20..200.
    m_cellSizeSlider->setRange(20, 200);
    m_cellSizeSlider->setValue(QSettings().value(QLatin1String(cellSizeKey), 120).toInt());
    m_cellSizeSlider->setFixedWidth(150);
    m_cellSizeSlider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_cellSizeControl = new QWidget(this);
    auto *sizeLayout = new QHBoxLayout(m_cellSizeControl);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->setSpacing(4);
    sizeLayout->addWidget(sizeIconLabel(16, m_cellSizeControl), 0, Qt::AlignVCenter);
    sizeLayout->addWidget(m_cellSizeSlider);
    sizeLayout->addWidget(sizeIconLabel(26, m_cellSizeControl), 0, Qt::AlignVCenter);
    if (tools) {
        tools->addWidget(m_cellSizeControl);
        tools->addSpacing(25);
    }

    // Created without a parent; setWidget() below gives the view to the scroll area, which then
    // owns it.
    m_view = new ImagesThumbnailView(project(), nullptr);
    m_view->setThumbnailSize(m_cellSizeSlider->value());
    connect(m_view, &ImagesThumbnailView::signalSwapImages, this, &DockWidgetLightTable::emitSignalSwapImages);
    connect(m_view, &ImagesThumbnailView::signalMoveImages, this, &DockWidgetLightTable::emitSignalMoveImages);
    connect(m_view, &ImagesThumbnailView::signalSetCurrentView, this, &DockWidgetLightTable::emitSignalSetCurrentView);
    connect(m_view, &ImagesThumbnailView::signalBeginUndoMacro, this, &DockWidgetLightTable::emitSignalBeginUndoMacro);
    connect(m_view, &ImagesThumbnailView::signalEndUndoMacro, this, &DockWidgetLightTable::emitSignalEndUndoMacro);
    // Connected after the value was set: building the dock sends no size change.
    connect(m_cellSizeSlider, &QSlider::valueChanged, m_view, &ImagesThumbnailView::setThumbnailSize);

    m_scrollArea = new ImagesThumbnailScrollArea(project(), content);
    m_scrollArea->setWidget(m_view);
    m_scrollArea->setWidgetResizable(true);
    // Rectangles and positions from the scroll area already include the scroll offset, so the view
    // uses them as its own coordinates.
    connect(m_scrollArea, &ImagesThumbnailScrollArea::signalSelectionRectChanged, m_view,
            &ImagesThumbnailView::setSelectionRect);
    connect(m_scrollArea, &ImagesThumbnailScrollArea::signalDeselect, m_view, &ImagesThumbnailView::deselect);
    connect(m_scrollArea, &ImagesThumbnailScrollArea::signalImagesDropped, this, &DockWidgetLightTable::imagesDropped);
    contentLayout->addWidget(m_scrollArea, 10);

    m_modelPanel = new QWidget(content);
    auto *modelLayout = new QHBoxLayout(m_modelPanel);
    auto *modelLabel = new QLabel(tr("3D Model Mode"), m_modelPanel);
    QFont font = modelLabel->font();
    font.setPointSize(40);
    modelLabel->setFont(font);
    modelLayout->addStretch();
    modelLayout->addWidget(modelLabel);
    modelLayout->addStretch();
    contentLayout->addWidget(m_modelPanel, 10);

    setWidget(content);
    // The grid's mode follows the project it is built on; this also runs updateLightTable().
    setShowStates();
    if (const ZvObjectProjectSPtr p = project())
        connect(p.data(), &ZvObjectProject::dimensionsChanged, this, &DockWidgetLightTable::setShowStates);
}

// The child widgets are still alive in this body, as QWidget deletes them only afterwards, so the
// slider can be read.
DockWidgetLightTable::~DockWidgetLightTable()
{
    QSettings().setValue(QLatin1String(cellSizeKey), m_cellSizeSlider->value());
}

void DockWidgetLightTable::slotVisibilityChanged(bool visible)
{
    if (visible)
        m_view->updateSize();
}

void DockWidgetLightTable::slotSelectAll()
{
    // The selection lives in the project's images, not in the view; updateSize() ends in
    // refreshCells(), which finds the cells whose frame changed.
    if (const ZvObjectProjectSPtr p = project()) {
        p->setImagesSelected(true);
        m_view->updateSize();
    }
}

void DockWidgetLightTable::slotDeselect()
{
    if (const ZvObjectProjectSPtr p = project()) {
        p->setImagesSelected(false);
        m_view->updateSize();
    }
}

// The remembered file checks go first, so that the refresh below asks the disk again and repaints
// the whole grid.
void DockWidgetLightTable::projectChanged()
{
    m_view->forgetFileChecks();
    updateLightTable();
}

// With one row, the grid's lines can show the states: 36 columns, 1 row and 3 states give three
// lines. With 2 rows and 3 states the lines are rows, and the selector picks the state.
void DockWidgetLightTable::setShowStates()
{
    const ZvObjectProjectSPtr p = project();
    if (!p)
        return;
    m_view->setShowStates(p->states >= 2 && p->rows == 1);
    updateLightTable();
}

// The first call queues an update and further calls find the flag set. A direct updateLightTable()
// clears the flag, so the queued call then does nothing. With the dock as context, the timer's
// call is dropped if the dock is destroyed first.
void DockWidgetLightTable::updateLightTableLater()
{
    if (m_updatePending)
        return;
    m_updatePending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_updatePending)
            updateLightTable();
    });
}

void DockWidgetLightTable::updateLightTable()
{
    // Cleared before the early returns; otherwise a missing project would block later requests for
    // good.
    m_updatePending = false;
    const ZvObjectProjectSPtr p = project();
    if (!p)
        return;
    if (p->inputType() == InputType3dModel) {
        m_cellSizeControl->hide();
        m_scrollArea->hide();
        m_stateLabel->hide();
        m_stateSelector->hide();
        m_modelPanel->show();
        return;
    }
    m_modelPanel->hide();
    m_cellSizeControl->show();
    m_scrollArea->show();
    // The counterpart of the condition in setShowStates(): a selector is needed only when the
    // lines are rows and there are several states.
    const bool selector = p->rows >= 2 && p->states >= 2;
    m_stateSelector->setVisible(selector);
    m_stateLabel->setVisible(selector);

    // This is -1 before the first fill. An index that no longer exists falls back to 0: with state
    // 2 chosen and the project cut to two states, 2 is not below the count of 2.
    const int remembered = m_stateSelector->currentIndex();
    {
        // Refilled quietly: the view takes the state of the restored item once, at the end,
        // instead of passing through state 0 with a full repaint on every update.
        const QSignalBlocker quiet(m_stateSelector);
        m_stateSelector->clear();
        for (int i = 0; i < p->states; ++i)
            m_stateSelector->addItem(tr("State %1").arg(i), i);
        m_stateSelector->setCurrentIndex(remembered >= 0 && remembered < m_stateSelector->count() ? remembered : 0);
    }
    // The blocked signals did not reach this slot, so it is called by hand, also when the index
    // stayed the same.
    viewStateSelected(m_stateSelector->currentIndex());
    m_view->updateSize();
}

// The position may lie in the margin around a thumbnail and still counts for that cell, unlike a
// click.
void DockWidgetLightTable::imagesDropped(QStringList filenames, int x, int y)
{
    const ZvObjectProjectSPtr p = project();
    if (!p)
        return;
    const ZvObjectImageSPtr image = m_view->imageForPos(x, y, true);
    emit signalImagesDropped(filenames, p->imageIndexOf(image));
}

void DockWidgetLightTable::viewStateSelected(int index)
{
    // The state is read from the item's data. An empty selector gives an invalid value and leaves
    // the view alone; an unchanged state is skipped because setViewState() repaints the whole
    // grid.
    Q_UNUSED(index)
    const QVariant state = m_stateSelector->currentData();
    if (state.isValid() && state.toInt() != m_view->viewState())
        m_view->setViewState(state.toInt());
}

void DockWidgetLightTable::emitSignalSwapImages(QString text, ZvObjectImageSPtr img1, ZvObjectImageSPtr img2)
{
    // The strong reference keeps the controller alive during the call; once it is gone, the edit
    // is dropped.
    if (const QSharedPointer<ZvObjectProjectController> c = controller())
        c->slotSwapInputImages(text, img1, img2);
}

void DockWidgetLightTable::emitSignalMoveImages(QString text, ZvObjectImages images, int index)
{
    if (const QSharedPointer<ZvObjectProjectController> c = controller())
        c->slotMoveInputImages(text, images, index);
}

void DockWidgetLightTable::emitSignalSetCurrentView(int column, int row, int state)
{
    emit signalSetCurrentView(column, row, state);
}

// Must be paired with emitSignalEndUndoMacro(); the view sends both around a group of swaps to
// make them one undo step.
void DockWidgetLightTable::emitSignalBeginUndoMacro(QString text)
{
    if (const QSharedPointer<ZvObjectProjectController> c = controller())
        c->slotBeginUndoMacro(text);
}

void DockWidgetLightTable::emitSignalEndUndoMacro()
{
    if (const QSharedPointer<ZvObjectProjectController> c = controller())
        c->slotEndUndoMacro();
}

void DockWidgetLightTable::keyPressEvent(QKeyEvent *event)
{
    // Accepted before the key is examined, so keys pressed here do not travel on to the parent
    // widgets.
    event->accept();
    const ZvObjectProjectSPtr p = project();
    const QSharedPointer<ZvObjectProjectController> c = controller();
    if (!p || !c || (event->key() != Qt::Key_Delete && event->key() != Qt::Key_Backspace))
        return;
    // A local list of shared pointers: the images stay alive and the loop stays valid while they
    // are removed from the project.
    const ZvObjectImages selection = p->selectedImages();
    if (selection.isEmpty())
        return; // nothing to remove: no empty step on the undo stack
    c->slotBeginUndoMacro(selection.size() < 2 ? tr("Remove Input Image") : tr("Remove Input Images"));
    for (const ZvObjectImageSPtr &image : selection)
        c->slotRemoveInputImage(image);
    c->slotEndUndoMacro();
}
