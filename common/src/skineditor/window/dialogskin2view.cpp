// Find, visibility, reveal and view commands of the skin editor window. None of them changes the
// skin through the undo stack.

#include "skineditor/window/dialogskin2.h"

#include "commonwidgets/zvmodalseam.h"
#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skineditor/canvas/editorscrollarea.h"
#include "skineditor/canvas/skineditor2.h"
#include "skineditor/search/zvskinsearch.h"
#include "skineditor/searchdialog/dlgskinsearch.h"
#include "skineditor/tree/skintree.h"
#include "system/zvheldmodifiers.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QQueue>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>

// Search dialog

void DialogSkin2::openSearchDialog()
{
    // Does nothing until one of the find commands has created the dialog.
    if (!searchDialog)
        return;
    searchDialog->show();
    searchDialog->activateWindow();
    searchDialog->raise();
}

void DialogSkin2::findElements()
{
    // One dialog serves all find commands, so a search left from an earlier use is cleared before
    // it is shown again.
    if (searchDialog) {
        searchDialog->clearSearch();
    } else {
        searchDialog = new DlgSkinSearch(model, this, controller);
        // Kept for the window's lifetime, a window of its own.
        searchDialog->setParent(this, searchDialog->windowFlags() | Qt::Window);
    }
    // The mode survives from the last use, so each command sets it explicitly; otherwise a search
    // after findWarnings would still open in warnings mode.
    searchDialog->setWarningsMode(false);
    // Without an active element the dialog opens with no search preset.
    if (model->activeElement)
        searchDialog->setSearchParams(ZvSkinSearch::Everywhere, model->activeElement->id, true);
    searchDialog->show();
    searchDialog->activateWindow();
    searchDialog->raise();
}

void DialogSkin2::findWarnings()
{
    if (!searchDialog) {
        searchDialog = new DlgSkinSearch(model, this, controller);
        searchDialog->setParent(this, searchDialog->windowFlags() | Qt::Window);
    }
    searchDialog->setWarningsMode(true);
    openSearchDialog();
}

void DialogSkin2::findElementUsage(bool rename)
{
    // Unlike findElements, this needs an active element and limits the scope to elements. Renaming
    // is the same search with replace mode switched on afterwards.
    if (!model->activeElement)
        return;
    if (!searchDialog) {
        searchDialog = new DlgSkinSearch(model, this, controller);
        searchDialog->setParent(this, searchDialog->windowFlags() | Qt::Window);
    }
    searchDialog->setWarningsMode(false);
    searchDialog->setSearchParams(ZvSkinSearch::Elements, model->activeElement->id, true);
    if (rename)
        searchDialog->setReplaceMode(true);
    openSearchDialog();
}

void DialogSkin2::renameElement() { findElementUsage(true); }

void DialogSkin2::findVariableUsage(QString name, bool replace)
{
    if (!searchDialog) {
        searchDialog = new DlgSkinSearch(model, this, controller);
        searchDialog->setParent(this, searchDialog->windowFlags() | Qt::Window);
    }
    searchDialog->setWarningsMode(false);
    // The name comes from the caller, so this works without any active element.
    searchDialog->setSearchParams(ZvSkinSearch::Variables, name, true);
    if (replace)
        searchDialog->setReplaceMode(true);
    openSearchDialog();
}

// Hide and lock in the canvas: the negation of the active element's flag goes to every selected
// element, so a mixed selection becomes uniform. Canvas flags only, never an undo step.

void DialogSkin2::hideElements()
{
    const SkinElementSPtr active = model->activeElement;
    if (!active)
        return;
    // The new value is worked out once, before the loop, because the active element may itself be
    // in the selection. If it is visible while two others are hidden, all three end up hidden.
    const bool visible = !active->guiVisible;
    for (const SkinElementSPtr &element : qAsConst(model->selection))
        element->guiVisible = visible;
    // The extent is brought up to date before the signals, so that whoever handles them sees the
    // current one.
    model->updateExtent();
    emit model->changed();
    emit model->activeElementStateChanged();
    slotSelectionChanged();
}

void DialogSkin2::lockElements()
{
    const SkinElementSPtr active = model->activeElement;
    if (!active)
        return;
    // Taken once from the active element, as in hideElements, so the loop cannot flip its own
    // reference value.
    const bool locked = !active->guiLocked;
    for (const SkinElementSPtr &element : qAsConst(model->selection))
        element->guiLocked = locked;
    model->updateExtent();
    emit model->changed();
    emit model->activeElementStateChanged();
    slotSelectionChanged();
}

// Reveal

void DialogSkin2::revealActiveAt(double zoom)
{
    const SkinElementSPtr active = model->activeElement;
    if (!active)
        return;
    // Canvas coordinates count from the top left of the extent, or from the expanded element while
    // one is set.
    double originX = model->extent.left;
    double originY = model->extent.top;
    if (model->expandElement) {
        originX = model->expandElement->x();
        originY = model->expandElement->y();
    }
    // The offset from the origin is scaled to canvas pixels, with a margin of 200 pixels around
    // it. An element at x 350 with origin 50 and zoom 2 gives (350 - 50) * 2 = 600.
    canvasScrollArea->ensureVisible(int((active->x() - int(originX)) * zoom), int((active->y() - int(originY)) * zoom),
                                    200, 200);
}

// Takes the zoom from the combo box, while applyZoom passes its new factor directly.
void DialogSkin2::revealInCanvas() { revealActiveAt(zoomCombo->currentData().toDouble()); }

void DialogSkin2::revealInTree()
{
    if (model->activeElement)
        tree->revealElement(model->activeElement);
}

// Expand and select all

void DialogSkin2::expandElement()
{
    if (!model->activeElement)
        return;
    // The active element is handed over before the deselect, which works on the same selection
    // state.
    model->setExpandElement(model->activeElement);
    model->deselect();
    model->setActiveSound(nullptr);
    emit model->changed();
    slotSelectionChanged();
}

void DialogSkin2::selectAll()
{
    // The whole selection is built first and announced once: on a big skin one refresh of
    // canvas, tree and panel per element would make the command crawl.
    {
        // Blocks the model's signals for this inner scope only. The blocker has to be gone before
        // changed() is emitted below, or that signal would be swallowed too.
        const QSignalBlocker blocker(model.data());
        QQueue<SkinElementSPtr> queue;
        queue.enqueue(model->root);
        while (!queue.isEmpty()) {
            const SkinElementSPtr element = queue.dequeue();
            for (const SkinElementSPtr &child : qAsConst(element->children))
                queue.enqueue(child);
            // The root serves as the starting point of the walk and is not selected itself.
            if (element == model->root)
                continue;
            // An element that is already active stays so; otherwise the first child of the root
            // becomes active.
            if (!model->activeElement)
                model->setActiveElement(element);
            // Guards against duplicates, since elements selected before the command are still in
            // the list. Hidden and locked elements are selected as well.
            if (!model->selection.contains(element))
                model->selection.append(element);
        }
        model->updateExtent();
    }
    emit model->changed();
    slotSelectionChanged();
}

// Zoom

void DialogSkin2::slotZoomIn()
{
    // Steps through the entries of the combo box and stays put on the last one.
    if (zoomCombo->currentIndex() < zoomCombo->count() - 1)
        zoomCombo->setCurrentIndex(zoomCombo->currentIndex() + 1);
}

void DialogSkin2::slotZoomOut()
{
    if (zoomCombo->currentIndex() > 0)
        zoomCombo->setCurrentIndex(zoomCombo->currentIndex() - 1);
}

void DialogSkin2::slotZoom100()
{
    // Does nothing if the list has no entry for 1.0.
    const int index = zoomCombo->findData(1.0);
    if (index >= 0)
        zoomCombo->setCurrentIndex(index);
}

void DialogSkin2::slotZoomFit()
{
    // The factors ascend: the last that fits wins, else the first.
    double factor = zoomCombo->itemData(0).toDouble();
    // Both directions must fit. For an area of 1000 by 800 and a skin window of 900 by 700, factor
    // 1 fits and factor 2 would need 1800 by 1400, so 1 is kept.
    for (int i = 1; i < zoomCombo->count(); ++i) {
        const double f = zoomCombo->itemData(i).toDouble();
        if (canvasScrollArea->width() >= model->windowWidth() * f &&
            canvasScrollArea->height() >= model->windowHeight() * f)
            factor = f;
    }
    const int index = zoomCombo->findData(factor);
    if (index >= 0)
        zoomCombo->setCurrentIndex(index);
}

void DialogSkin2::slotZoomChanged(int index) { applyZoom(zoomCombo->itemData(index).toDouble()); }

void DialogSkin2::applyZoom(double newZoom)
{
    // The old zoom, the visible area and the scroll positions must be read before the zoom
    // changes. The old zoom is a divisor here, so it must not be zero.
    const double oldZoom = canvas->zoom;
    QScrollBar *horizontal = canvasScrollArea->horizontalScrollBar();
    QScrollBar *vertical = canvasScrollArea->verticalScrollBar();
    const QWidget *viewport = canvasScrollArea->viewport();
    // The visible part of the canvas, converted back to unzoomed units: scrolled to 300 at zoom 2
    // with a viewport 800 wide, it starts at 150 and is 400 wide.
    const QRect shown(int(horizontal->value() / oldZoom), int(vertical->value() / oldZoom),
                      int(viewport->width() / oldZoom), int(viewport->height() / oldZoom));
    const bool visible = model->activeElement && canvas->isElementVisibleInCanvas(model->activeElement, shown);
    // The position is kept as a share of the scroll range, because the range changes with the
    // zoom. A maximum of 0 means there is nothing to scroll and would otherwise divide by zero.
    const float ratioX = horizontal->maximum() > 0 ? float(horizontal->value()) / float(horizontal->maximum()) : 0.0f;
    const float ratioY = vertical->maximum() > 0 ? float(vertical->value()) / float(vertical->maximum()) : 0.0f;

    canvas->zoom = newZoom;
    // Has to run before the scroll bars are used again, so that their maximum belongs to the new
    // zoom.
    canvas->slotUpdateEditor();

    // An active element that was in view is kept in view. Otherwise the relative position is
    // restored: 300 of 1200 is a ratio of 0.25, which becomes 750 of 3000.
    if (visible) {
        revealActiveAt(newZoom);
    } else {
        horizontal->setValue(int(horizontal->maximum() * ratioX));
        vertical->setValue(int(vertical->maximum() * ratioY));
    }
}

// Side panels, element state, background and tools

void DialogSkin2::slotMaximizeCanvas()
{
    // The toggle action flips both panels independently. Any other sender flips the properties and
    // shows the tree along with them, but does not hide the tree. Floating panels are not flipped
    // in either case.
    if (sender() == toggleTreeAction) {
        if (!propertiesFloating)
            propertiesContainer->setVisible(!propertiesContainer->isVisible());
        if (!treeFloating)
            treeContainer->setVisible(!treeContainer->isVisible());
        return;
    }
    if (!propertiesFloating)
        propertiesContainer->setVisible(!propertiesContainer->isVisible());
    if (propertiesContainer->isVisible())
        treeContainer->show();
}

void DialogSkin2::slotStateNormal()
{
    // The display state is 0 for normal, 1 for mouse over and 2 for selected. It is a setting of
    // the canvas, so the skin stays unchanged and a repaint is enough.
    canvas->displayState = 0;
    canvas->update();
}

void DialogSkin2::slotStateMouseOver()
{
    canvas->displayState = 1;
    canvas->update();
}

void DialogSkin2::slotStateSelected()
{
    canvas->displayState = 2;
    canvas->update();
}

void DialogSkin2::slotCanvasBgColor()
{
    const QString key = QStringLiteral("skineditor/canvasbgcolor");
    QSettings settings;
    // The position of the triggering action in canvasBgActions decides the colour. A sender that
    // is not in the list gives -1, which stores nothing and just repaints.
    const int which = int(canvasBgActions.indexOf(qobject_cast<QAction *>(sender())));
    switch (which) {
    case 0: settings.setValue(key, QStringLiteral("white")); break;
    case 1: settings.setValue(key, QStringLiteral("black")); break;
    case 2: settings.setValue(key, QStringLiteral("gray")); break;
    case 3: {
        // The chooser starts with the stored colour, or white if none is stored. Cancelling leaves
        // the setting as it was.
        QColorDialog chooser(QColor(settings.value(key, QStringLiteral("white")).toString()), this);
        chooser.setOptions(QColorDialog::DontUseNativeDialog);
        chooser.setWindowTitle(tr("Canvas Background Color"));
        if (ZvModalSeam::exec(&chooser) == QDialog::Accepted && chooser.currentColor().isValid())
            settings.setValue(key, chooser.currentColor().name());
        break;
    }
    default: break;
    }
    canvas->update();
}

void DialogSkin2::slotToolSelected()
{
    QAction *checked = nullptr;
    // The first checked action counts. If none is checked, the canvas keeps its current tool and
    // tool becomes -1, which still leads to the deselect below unless Alt is held.
    for (QAction *action : qAsConst(toolActions)) {
        if (action->isChecked()) {
            checked = action;
            break;
        }
    }
    if (checked)
        canvas->currentTool = SkinEditorTools::ElementTool(checked->data().toInt());
    const int tool = checked ? checked->data().toInt() : -1;
    // The select and container tools keep the selection, and so does a held Alt key with any tool.
    // For the other tools the selection and the active sound are cleared.
    if (tool == SkinEditorTools::ToolSelect || tool == SkinEditorTools::ToolContainer ||
        (zvHeldModifiers() & Qt::AltModifier))
        return;
    model->deselect();
    model->setActiveSound(nullptr);
    emit model->changed();
    slotSelectionChanged();
}
