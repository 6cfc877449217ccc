/*
 * Turns mouse events into panning, selection, moves, resizes and new elements. A press stores the
 * selection and the geometry of the elements to move, and each mouse move writes a preview
 * straight into those elements, starting over from the stored geometry. The release puts the
 * stored geometry back and asks the controller for the move as one step, while new elements are
 * created only at the release. The flags panning, dragRectVisible, movingElements and
 * resizingElement decide which gesture a move event serves. endGesture clears up after a finished
 * gesture, and cancelGesture returns to the state at the press.
 */
#include "skineditor/canvas/skineditor2.h"

#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementresizable.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementtext.h"
#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skin/skingeometrypass.h"
#include "skin/skinnumbers.h"
#include "skineditor/controller/zvskincontroller.h"

#include <QMouseEvent>
#include <QSignalBlocker>

#include <cstdlib>

using SkinNumbers::truncToInt;

namespace {

bool isSafeArea(const SkinElement &element)
{
    const auto *container = dynamic_cast<const SkinElementContainer *>(&element);
    return container && container->useSafeArea;
}

// A tool whose band selects what the new element will take in.
bool bandSelects(SkinEditorTools::ElementTool tool)
{
    return tool == SkinEditorTools::ToolSelect || tool == SkinEditorTools::ToolContainer ||
           tool == SkinEditorTools::ToolScrollArea || tool == SkinEditorTools::ToolTimer ||
           tool == SkinEditorTools::ToolCloner;
}

} // namespace

QPoint SkinEditor2::mapEvent(const QPointF &position) const
{
    int x = 0;
    int y = 0;
    getMouseCoordinates(position.toPoint(), x, y);
    return QPoint(x, y);
}

// Control inverts the setting: with snapToGrid on it frees the pointer, with it off it snaps. A
// gridSize of 0 turns snapping off in both cases.
bool SkinEditor2::gridSnaps(Qt::KeyboardModifiers modifiers) const
{
    return gridSize != 0 && snapToGrid != modifiers.testFlag(Qt::ControlModifier);
}

// Searches from the expanded element if one is open, else from root. A hit on that starting
// element itself is reported as no hit, so a click on its bare ground counts as a click on
// nothing.
QSharedPointer<SkinElement> SkinEditor2::findElement(int x, int y, bool precise)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return QSharedPointer<SkinElement>();
    const QSharedPointer<SkinElement> start =
        document->expanded && document->expandElement ? document->expandElement : document->root;
    if (!start)
        return QSharedPointer<SkinElement>();
    // Every element's box is tested, each read up its parent chain.
    const SkinGeometryPass pass;
    const QSharedPointer<SkinElement> hit = start->findElement(x, y, precise, start);
    return hit == start ? QSharedPointer<SkinElement>() : hit;
}

void SkinEditor2::changeActiveElement(QSharedPointer<SkinElement> element)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (document && document->activeElement != element)
        document->setActiveElement(element);
}

void SkinEditor2::startPanning(QMouseEvent *event)
{
    panning = true;
    // Global coordinates stay steady when the canvas shifts under the pointer; widget coordinates
    // would take in the shift and spoil the next step.
    panLastGlobalPos = event->globalPosition().toPoint();
    setCursor(Qt::ClosedHandCursor);
}

// Leaves out elements that move along with a selected parent. If a container and its child are
// both selected and the offset is 10, the child gets its 10 through the container; listing it as
// well would move it by 20.
QList<QSharedPointer<SkinElement>> SkinEditor2::movedElements(const SkinModel2 &document) const
{
    QList<QSharedPointer<SkinElement>> moved;
    for (const QSharedPointer<SkinElement> &e : document.selection) {
        if (!document.parentSelected(e))
            moved.append(e);
    }
    return moved;
}

// Keeps the raw offsets and sizes with their units instead of the computed positions, so that
// restoreGeometry can put back the same fields without converting. The previous gesture's entries
// are dropped.
void SkinEditor2::storeGeometry(const QList<QSharedPointer<SkinElement>> &elements)
{
    m_pressGeometry.clear();
    for (const QSharedPointer<SkinElement> &e : elements) {
        StoredGeometry g;
        g.dx = e->m_dx;
        g.dy = e->m_dy;
        g.xUnit = int(e->m_xUnit);
        g.yUnit = int(e->m_yUnit);
        if (const auto *resizable = dynamic_cast<const SkinElementResizable *>(e.data())) {
            g.resizable = true;
            g.width = resizable->width;
            g.height = resizable->height;
            g.wUnit = int(resizable->wUnit);
            g.hUnit = int(resizable->hUnit);
        }
        m_pressGeometry.insert(e, g);
    }
}

// May run repeatedly, since the stored values stay until a caller clears them, and does nothing on
// an empty map. A caller that wants to keep a new geometry has to clear the map before this runs
// again.
void SkinEditor2::restoreGeometry()
{
    for (auto it = m_pressGeometry.constBegin(); it != m_pressGeometry.constEnd(); ++it) {
        SkinElement &e = *it.key();
        const StoredGeometry &g = it.value();
        e.m_dx = g.dx;
        e.m_dy = g.dy;
        e.m_xUnit = SkinElementUnit(g.xUnit);
        e.m_yUnit = SkinElementUnit(g.yUnit);
        if (auto *resizable = dynamic_cast<SkinElementResizable *>(&e); resizable && g.resizable) {
            resizable->width = g.width;
            resizable->height = g.height;
            resizable->wUnit = SkinElementUnit(g.wUnit);
            resizable->hUnit = SkinElementUnit(g.hUnit);
        }
    }
    // The fields were written past the setters: what an open pass kept is stale.
    if (!m_pressGeometry.isEmpty())
        SkinGeometryPass::invalidate();
}

void SkinEditor2::mousePressEvent(QMouseEvent *event)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    // Set before the panning branch, so a pan counts as a held button too; mouseReleaseEvent
    // clears it on both paths.
    mouseDown = true;
    if (spaceHeld) {
        startPanning(event);
        return;
    }
    pressPosition = mapEvent(event->position());
    dragRect = QRect();
    if (event->button() == Qt::RightButton)
        return;
    m_pressSelection = document->selection;
    m_pressActive = document->activeElement;
    holdKeys(true);
    // The remaining tools place an element at a point. For them the press only records its
    // position, and the release creates the element there.
    if (!isCurrentToolResizable())
        return;
    QPoint start = pressPosition;
    // The first corner follows the setting alone: Control does not invert it.
    if (gridSize != 0 && snapToGrid)
        start = QPoint(roundToGrid(start.x()), roundToGrid(start.y()));
    dragRect = QRect(start, QSize(0, 0));
    dragRectVisible = true;
    if (currentTool != ToolSelect) {
        update();
        return;
    }

    const QSharedPointer<SkinElement> active = document->activeElement;
    // Handles are tried before the search for an element, so a grab wins over whatever else lies
    // under the pointer.
    if (active && dynamic_cast<SkinElementResizable *>(active.data()) && !active->guiLocked &&
        !document->parentGuiLocked(active) && grabHandle(*document, pressPosition)) {
        update();
        return;
    }

    // Inside the active permeable element the topmost element wins, so that it can be dragged.
    const bool precise =
        !(active && active->permeable && active->hitTest(pressPosition.x(), pressPosition.y(), false, {}));
    const QSharedPointer<SkinElement> hit = findElement(pressPosition.x(), pressPosition.y(), precise);
    const bool movable = hit && !hit->guiLocked && !document->parentGuiLocked(hit) && !isSafeArea(*hit);
    // With Control held no move starts and the band stays visible, so a drag extends the selection
    // and a plain click toggles the element in clickSelection.
    if (movable && !event->modifiers().testFlag(Qt::ControlModifier)) {
        movingElements = true;
        dragRectVisible = false;
        moveOffsets.clear();
        for (const QSharedPointer<SkinElement> &e : document->selection)
            moveOffsets.insert(e, QPoint(0, 0));
        // Pressing an element that is already selected, or lies in a selected parent, leaves the
        // selection alone so that the whole group can be dragged. Otherwise the element becomes
        // the only selected one at once. pressedElement records that, so that the release with
        // Control held does not take it out again.
        if (!document->selection.contains(hit) && !document->parentSelected(hit)) {
            document->selection.clear();
            changeActiveElement(hit);
            document->selectElement(hit);
            pressedElement = hit;
        }
        // Comes after the change of selection, so that a newly pressed element is stored too.
        storeGeometry(movedElements(*document));
    }
    update();
}

void SkinEditor2::mouseMoveEvent(QMouseEvent *event)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    if (panning) {
        const QPoint global = event->globalPosition().toPoint();
        // Last position minus the new one: a pointer going from 500 to 520 asks for -20.
        emit signalRequestMoveCanvas(panLastGlobalPos.x() - global.x(), panLastGlobalPos.y() - global.y());
        panLastGlobalPos = global;
        return;
    }
    const QPoint c = mapEvent(event->position());
    const Qt::KeyboardModifiers modifiers = event->modifiers();

    if (dragRectVisible) {
        windowCenterGuideH = false;
        windowCenterGuideV = false;
        int left = std::min(pressPosition.x(), c.x());
        int top = std::min(pressPosition.y(), c.y());
        int right = std::max(pressPosition.x(), c.x());
        int bottom = std::max(pressPosition.y(), c.y());
        if (gridSnaps(modifiers)) {
            left = roundToGrid(left);
            top = roundToGrid(top);
            right = roundToGrid(right);
            bottom = roundToGrid(bottom);
        }
        // setCoords takes both corners as part of the rectangle, so 10 to 29 is 20 wide and equal
        // corners are 1 wide. The press left a size of 0, and mouseReleaseEvent relies on that to
        // tell a click from a band.
        dragRect.setCoords(left, top, right, bottom);
        if (bandSelects(currentTool))
            updateRubberBand(modifiers.testFlag(Qt::ControlModifier));
        update();
        return;
    }
    // A preview reads the positions of the moved elements, of their ancestors and of every
    // guide candidate many times over; it writes only through the setters and emits nothing.
    const SkinGeometryPass pass;
    const bool dragging = (movingElements && document->activeElement) || resizingElement;
    bool wholeBefore = false;
    // Taken before the guides are cleared and the elements move, so that the area of the old
    // preview is repainted as well.
    const QRegion before = dragging ? gestureRegion(&wholeBefore) : QRegion();
    windowCenterGuideH = false;
    windowCenterGuideV = false;
    if (movingElements && document->activeElement) {
        movePreview(c, modifiers);
        repaintGesture(before, wholeBefore);
        return;
    }
    if (resizingElement) {
        resizePreview(c, modifiers);
        repaintGesture(before, wholeBefore);
        return;
    }
    hoverCursor(c);
}

void SkinEditor2::updateRubberBand(bool add)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !document->root)
        return;
    const QList<QSharedPointer<SkinElement>> selectionBefore = document->selection;
    const QSharedPointer<SkinElement> activeBefore = document->activeElement;
    {
        // One change signal for the whole walk, and none when nothing changed.
        const QSignalBlocker blocker(document.data());
        const SkinGeometryPass pass;
        if (!add)
            document->selection.clear();
        QList<QSharedPointer<SkinElement>> work;
        if (document->expanded && document->expandElement)
            work = document->expandElement->children;
        else
            work.append(document->root);
        for (int i = 0; i < work.size(); ++i) {
            // The list grows while it is walked, so the pointer is copied: a reference could
            // dangle after the append. Children are added before the tests, so those of an element
            // that is skipped still get their turn.
            const QSharedPointer<SkinElement> e = work.at(i);
            work.append(e->children);
            if (e == document->root || !e->rect().intersects(dragRect) || document->selection.contains(e))
                continue;
            if (!e->guiVisible || !document->parentGuiVisible(e) || e->guiLocked || document->parentGuiLocked(e))
                continue;
            const QSharedPointer<SkinElement> parent = e->parent.toStrongRef();
            if (parent && dynamic_cast<SkinElementScrollarea *>(parent.data()) && parent != document->expandElement)
                continue;
            if (!document->activeElement)
                document->setActiveElement(e);
            document->selection.append(e);
        }
        if (document->activeElement &&
            (document->selection.isEmpty() || !document->selection.contains(document->activeElement)))
            document->setActiveElement(QSharedPointer<SkinElement>());
    }
    // The document's signals were blocked during the walk, so one is sent here by hand. The extent
    // is updated only when the selection itself differs.
    const bool selectionChanged = document->selection != selectionBefore;
    rubberBandSelection = document->selection;
    if (selectionChanged) {
        document->updateExtent();
        emit document->changed();
    } else if (document->activeElement != activeBefore) {
        emit document->changed();
    }
}

// Gives the one offset that the whole moved group shares, snapped for the active element. It
// measures from pressPosition and reads the active element's current place, so callers restore the
// press geometry first; otherwise the last preview would be added in again.
QPoint SkinEditor2::moveOffsetFor(QPoint current, Qt::KeyboardModifiers modifiers)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    const QSharedPointer<SkinElement> active = document ? document->activeElement : QSharedPointer<SkinElement>();
    if (!active)
        return QPoint(0, 0);
    QPoint d = current - pressPosition;
    // Shift keeps the pointer's larger axis (a tie moves vertically); only that axis snaps, in
    // the preview and at the release alike.
    bool keepX = true;
    bool keepY = true;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        // For a pointer that went by (30, 8), y becomes 0 and the move is sideways by 30; for (8,
        // 30), x becomes 0.
        if (std::abs(d.x()) <= std::abs(d.y())) {
            d.setX(0);
            keepX = false;
        } else {
            d.setY(0);
            keepY = false;
        }
    }
    const bool invert = modifiers.testFlag(Qt::ControlModifier);
    const QPoint target(truncToInt(active->x() + float(d.x())), truncToInt(active->y() + float(d.y())));
    QPoint s = snapPointToGuides(target, invert);
    if (!keepX) {
        s.setX(target.x());
        windowCenterGuideV = false;
    }
    if (!keepY) {
        s.setY(target.y());
        windowCenterGuideH = false;
    }
    if (!keepX || !keepY) {
        for (auto it = guideElements.begin(); it != guideElements.end();) {
            // GuideRight ends the values for vertical guides, which act on x. Guides for the axis
            // that Shift holds still are removed, so none is shown for a snap that was dropped.
            const bool vertical = it.value() <= GuideRight;
            if ((vertical && !keepX) || (!vertical && !keepY))
                it = guideElements.erase(it);
            else
                ++it;
        }
    }
    // Guides come before the grid: the grid applies only where the guide search left the target as
    // it was.
    if (s == target && gridSnaps(modifiers)) {
        if (keepX)
            s.setX(roundToGrid(target.x()));
        if (keepY)
            s.setY(roundToGrid(target.y()));
    }
    return QPoint(truncToInt(float(s.x()) - active->x()), truncToInt(float(s.y()) - active->y()));
}

void SkinEditor2::movePreview(QPoint current, Qt::KeyboardModifiers modifiers)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    // Back to the press state first: positions are written from the stored ones, never by
    // subtracting the last offset.
    restoreGeometry();
    const QPoint offset = moveOffsetFor(current, modifiers);
    for (const QSharedPointer<SkinElement> &e : movedElements(*document)) {
        // An element without a stored press state is left alone. Nothing would bring it back
        // before the next preview, so its offsets would pile up: steps to 5 and then 9 would end
        // at 14.
        if (!m_pressGeometry.contains(e))
            continue;
        e->setX(e->x() + float(offset.x()));
        e->setY(e->y() + float(offset.y()));
        moveOffsets.insert(e, offset);
    }
}

void SkinEditor2::mouseReleaseEvent(QMouseEvent *event)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    if (panning) {
        panning = false;
        mouseDown = false;
        setCursor(spaceHeld ? Qt::OpenHandCursor : Qt::ArrowCursor);
        return;
    }
    const QPoint r = mapEvent(event->position());
    const QPoint d = r - pressPosition;
    dragRectVisible = false;
    mouseDown = false;
    if (event->button() == Qt::RightButton)
        return;
    // Before the controller calls: a file tool's dialog needs its keys.
    holdKeys(false);
    // Uses up the flag set by cancelGesture or a double click, so just one release is dropped.
    if (ignoreNextRelease) {
        ignoreNextRelease = false;
        return;
    }
    const QSharedPointer<ZvSkinController> skinController = controller.toStrongRef();
    const Qt::KeyboardModifiers modifiers = event->modifiers();

    if (currentTool == ToolSelect) {
        // The distance counts from press to release, so a drag that returns to its starting point
        // is treated as a click.
        if (movingElements && d != QPoint(0, 0)) {
            restoreGeometry();
            if (document->activeElement) {
                // The guide search, the step and the refreshes it starts read positions many
                // times; every write in them starts the kept values over.
                const SkinGeometryPass pass;
                const QPoint offset = moveOffsetFor(r, modifiers);
                // Cleared before the controller moves the elements. endGesture restores whatever
                // is still stored, and would otherwise undo the move.
                m_pressGeometry.clear();
                if (skinController)
                    skinController->slotMoveSelectedElements(offset.x(), offset.y());
            }
        } else if (resizingElement) {
            commitResize();
        } else if (dragRect.width() > 0 || dragRect.height() > 0) {
            // The band's live selection stands.
        } else {
            // A drag that came back may have left a preview in the elements, so it is undone
            // before the click is handled.
            restoreGeometry();
            m_pressGeometry.clear();
            clickSelection(r, modifiers);
        }
        pressedElement.clear();
        emit signalSelectionChanged();
    } else if (isCurrentToolResizable()) {
        if (skinController)
            createFromDragRect(modifiers);
        emit signalResetTool();
    } else {
        // Where the press put the element, wherever the pointer went since.
        QPoint at = pressPosition;
        if (gridSnaps(modifiers))
            at = QPoint(roundToGrid(at.x()), roundToGrid(at.y()));
        if (skinController)
            skinController->slotCreateElement(currentTool, at.x(), at.y(), 0, 0, document->expandElement);
        emit signalResetTool();
    }
    endGesture();
}

void SkinEditor2::endGesture()
{
    restoreGeometry();
    m_pressGeometry.clear();
    m_pressSelection.clear();
    m_pressActive.clear();
    holdKeys(false);
    update();
    setCursor(Qt::ArrowCursor);
    movingElements = false;
    resizingElement = false;
    windowCenterGuideH = false;
    windowCenterGuideV = false;
    guideElements.clear();
}

void SkinEditor2::cancelGesture()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    // Leaves a pan alone, and does nothing with no button held or when the coming release is
    // already to be ignored.
    if (!document || !mouseDown || panning || ignoreNextRelease)
        return;
    restoreGeometry();
    m_pressGeometry.clear();
    holdKeys(false);
    movingElements = false;
    resizingElement = false;
    dragRectVisible = false;
    dragRect = QRect();
    windowCenterGuideH = false;
    windowCenterGuideV = false;
    guideElements.clear();
    pressedElement.clear();
    // The button is still down at this point; without the flag its release would be handled as a
    // click or create an element.
    ignoreNextRelease = true;
    // A press on an unselected element, or a band, changed the selection.
    if (document->selection != m_pressSelection || document->activeElement != m_pressActive) {
        document->selection = m_pressSelection;
        document->activeElement = m_pressActive;
        rubberBandSelection = m_pressSelection;
        document->updateExtent();
        emit document->changed();
        emit signalSelectionChanged();
    }
    m_pressSelection.clear();
    m_pressActive.clear();
    update();
    setCursor(idleCursor());
}

// A click on nothing, or below a locked parent, clears the selection. A plain click leaves the
// element as the only selected one, and Control adds or removes it. The first element added to an
// empty selection also becomes the active one.
void SkinEditor2::clickSelection(QPoint point, Qt::KeyboardModifiers modifiers)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    const QSharedPointer<SkinElement> hit = findElement(point.x(), point.y(), true);
    if (!hit || document->parentGuiLocked(hit)) {
        document->deselect();
        document->activeSound = nullptr;
        emit document->changed();
        return;
    }
    if (!modifiers.testFlag(Qt::ControlModifier)) {
        document->selection.clear();
        if (hit != document->activeElement)
            document->setActiveElement(hit);
        document->selectElement(hit);
        return;
    }
    if (!document->selection.contains(hit)) {
        if (document->selection.isEmpty())
            document->setActiveElement(hit);
        document->selectElement(hit);
    } else if (hit != pressedElement) {
        document->selection.removeOne(hit);
        emit document->changed();
        if (hit == document->activeElement)
            document->setActiveElement(document->selection.isEmpty() ? QSharedPointer<SkinElement>()
                                                                     : document->selection.first());
    }
}

void SkinEditor2::createFromDragRect(Qt::KeyboardModifiers modifiers)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    const QSharedPointer<ZvSkinController> skinController = controller.toStrongRef();
    if (!document || !skinController)
        return;
    // Only a band under 5 in both directions counts as a click and gets a default size; 3 by 40 is
    // kept as drawn. A video clicked at (50, 60) gets right 50 + 160 - 1 = 209 and bottom 60 + 90
    // - 1 = 149, the 1 because QRect counts its last pixel in. With grid snapping the far corner
    // moves, and the size with it.
    if (dragRect.width() < 5 && dragRect.height() < 5) {
        int w0 = 100;
        int h0 = 20;
        if (currentTool == ToolVideo) {
            w0 = 160;
            h0 = 90;
        } else if (currentTool == ToolSeekbar) {
            w0 = 250;
            h0 = 15;
        }
        int right = dragRect.left() + w0 - 1;
        int bottom = dragRect.top() + h0 - 1;
        if (gridSnaps(modifiers)) {
            right = roundToGrid(right);
            bottom = roundToGrid(bottom);
        }
        dragRect.setRight(right);
        dragRect.setBottom(bottom);
    }
    skinController->slotCreateElement(currentTool, dragRect.left(), dragRect.top(), dragRect.width(), dragRect.height(),
                                      document->expandElement);
}

void SkinEditor2::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || currentTool != ToolSelect || event->button() != Qt::LeftButton)
        return;
    // Qt sends the double click in place of the second press, and one more release follows it.
    // Whatever gesture is open is dropped here with its preview undone, and that release is
    // ignored whether or not an element is hit.
    movingElements = false;
    resizingElement = false;
    restoreGeometry();
    m_pressGeometry.clear();
    holdKeys(false);
    ignoreNextRelease = true;
    const QPoint at = mapEvent(event->position());
    const QSharedPointer<SkinElement> hit = findElement(at.x(), at.y(), true);
    if (!hit)
        return;
    if (dynamic_cast<SkinElementText *>(hit.data())) {
        emit signalEditSkinElementText();
        // The following release selects the text element.
        ignoreNextRelease = false;
        update();
        return;
    }
    if (dynamic_cast<SkinElementScrollarea *>(hit.data()) || dynamic_cast<SkinElementCloner *>(hit.data())) {
        // The selection belongs to the level being left, so it is cleared and announced before the
        // element is opened. From then on findElement searches inside the opened element while the
        // document is expanded.
        document->deselect();
        emit signalSelectionChanged();
        document->setExpandElement(hit);
    }
}
