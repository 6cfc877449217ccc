/*
 * Resizes the selected elements by dragging a handle of the active one. grabHandle runs on the
 * press and records the starting rectangles, resizePreview turns each pointer position into four
 * deltas and applies them to the selection, and commitResize puts the old geometry back and passes
 * the last deltas to the controller. The deltas are measured from the press and not from the
 * previous preview, so rounding does not build up during a drag. hoverCursor uses the same hit
 * test to show which handle a press would take.
 */
#include "skineditor/canvas/skineditor2.h"

#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementresizable.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skin/skingeometrypass.h"
#include "skin/skinnumbers.h"
#include "skineditor/controller/zvskincontroller.h"

#include <algorithm>
#include <cmath>

using SkinNumbers::truncToInt;

namespace {

// How far outside the box a handle reaches, in skin pixels.
constexpr float kHandleReach = 10;
// The smallest side a resize leaves.
constexpr int kMinSide = 10;
// The coordinate an edge handle does not drag: far from anything a guide could follow.
constexpr int kNoValue = 10000;

bool isSafeArea(const SkinElement &element)
{
    const auto *container = dynamic_cast<const SkinElementContainer *>(&element);
    return container && container->useSafeArea;
}

} // namespace

// Handles are numbered row by row: 0 to 2 along the top, 3 left, 4 right, 5 to 7 along the bottom;
// -1 means none. A point strictly inside the box hits nothing, so handles are taken from the edge
// outwards. Corners are tested before edges because their zones overlap: for a box at 100, 100 and
// 100 wide, the point 105, 95 gives corner 0, while 150, 95 gives edge 1.
int SkinEditor2::handleAt(const SkinElement &element, QPoint point) const
{
    const float x = element.x();
    const float y = element.y();
    const float right = x + element.w() + float(element.borderWidthHorCombined());
    const float bottom = y + element.h() + float(element.borderWidthVertCombined());
    const float px = float(point.x());
    const float py = float(point.y());
    if (x < px && px < right && y < py && py < bottom)
        return -1;
    const auto near = [](float a, float b) { return std::fabs(a - b) < kHandleReach; };
    if (near(x, px) && near(y, py))
        return 0;
    if (near(right, px) && near(y, py))
        return 2;
    if (near(x, px) && near(bottom, py))
        return 5;
    if (near(right, px) && near(bottom, py))
        return 7;
    const bool betweenY = y < py && py < bottom;
    const bool betweenX = x < px && px < right;
    if (near(x, px) && betweenY)
        return 3;
    if (near(right, px) && betweenY)
        return 4;
    if (near(y, py) && betweenX)
        return 1;
    if (near(bottom, py) && betweenX)
        return 6;
    return -1;
}

// Tells whether a scroll area above the element leaves the point outside its rectangle, where the
// element's handle should not react. In expanded mode the walk ends before the expanded element;
// otherwise stop is null and the walk runs to the topmost parent.
bool SkinEditor2::outsideScrollAncestor(const SkinModel2 &document, const SkinElement &element, QPoint point) const
{
    const QSharedPointer<SkinElement> stop = document.expanded ? document.expandElement : QSharedPointer<SkinElement>();
    for (QSharedPointer<SkinElement> p = element.parent.toStrongRef(); p && p != stop; p = p->parent.toStrongRef()) {
        if (dynamic_cast<SkinElementScrollarea *>(p.data()) && !p->rect().contains(point))
            return true;
    }
    return false;
}

bool SkinEditor2::grabHandle(const SkinModel2 &document, QPoint point)
{
    // Cleared before the early returns, so a failed grab leaves no deltas from an earlier drag.
    for (int &value : resizeDelta)
        value = 0;
    const QSharedPointer<SkinElement> active = document.activeElement;
    if (!active)
        return false;
    const int handle = handleAt(*active, point);
    if (handle < 0 || outsideScrollAncestor(document, *active, point) || isSafeArea(*active))
        return false;
    resizingElement = true;
    resizeHandle = handle;
    dragRectVisible = false;
    startRects.clear();
    // Whole-number copies serve as the base for the preview's arithmetic. storeGeometry keeps the
    // exact values separately for commitResize to restore.
    for (const QSharedPointer<SkinElement> &e : document.selection)
        startRects.insert(e, QRectF(truncToInt(e->x()), truncToInt(e->y()), truncToInt(e->w()), truncToInt(e->h())));
    storeGeometry(document.selection);
    return true;
}

void SkinEditor2::resizePreview(QPoint current, Qt::KeyboardModifiers modifiers)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    const QPoint d = current - pressPosition;
    const QRectF start = startRects.value(document->activeElement);
    const int X = truncToInt(start.x());
    const int Y = truncToInt(start.y());
    const int W = truncToInt(start.width());
    const int H = truncToInt(start.height());
    const int handle = resizeHandle;
    const bool corner = handle == 0 || handle == 2 || handle == 5 || handle == 7;

    // Ratio and Square apply to corners only, and Ratio wins when both are asked for. Both follow
    // the pointer's horizontal movement alone.
    enum { Free, Ratio, Square } mode = Free;
    if (corner && (modifiers.testFlag(Qt::ShiftModifier) || document->aspectRatioLocked))
        mode = Ratio;
    else if (corner && modifiers.testFlag(Qt::AltModifier))
        mode = Square;
    // A box without width or height has no ratio to keep.
    if (mode == Ratio && (W == 0 || H == 0))
        mode = Free;

    int dx = 0, dy = 0, dw = 0, dh = 0;
    if (mode == Ratio) {
        // The height change follows from the width change: for 200 by 100 the ratio is 2, so
        // moving handle 0 right by 20 gives k = 10 and a box of 180 by 90.
        const float r = float(W) / float(H);
        int k = truncToInt(float(d.x()) / r);
        // At these two corners width and height grow in opposite pointer directions: dragging
        // handle 2 right by 20 must move the top up by 10.
        if (handle == 2 || handle == 5)
            k = -k;
        // The height stops shrinking where the width reaches kMinSide. For 200 by 100 that is 95,
        // which matches the width's limit of 190 divided by the ratio.
        const float lowest = float(H) - float(kMinSide) / r;
        switch (handle) {
        case 0: {
            const int a = std::min(d.x(), W - kMinSide);
            const int b = truncToInt(std::min(float(k), lowest));
            dx = a, dy = b, dw = -a, dh = -b;
            break;
        }
        case 2: {
            const int b = truncToInt(std::min(float(k), lowest));
            dy = b, dw = std::max(d.x(), -(W - kMinSide)), dh = -b;
            break;
        }
        case 5: {
            const int a = std::min(d.x(), W - kMinSide);
            dx = a, dw = -a, dh = truncToInt(std::max(float(k), -lowest));
            break;
        }
        default:
            dw = std::max(d.x(), -(W - kMinSide));
            dh = truncToInt(std::max(float(k), -lowest));
            break;
        }
    } else if (mode == Square) {
        // The height is made equal to the new width. For 200 by 100 and handle 0 moved right by
        // 20, dw is -20 and b is 20 + 100 - 200 = -80, so dh is 80 and both sides become 180.
        switch (handle) {
        case 0: {
            const int a = std::min(d.x(), W - kMinSide);
            const int b = std::min(d.x() + H - W, H - kMinSide);
            dx = a, dy = b, dw = -a, dh = -b;
            break;
        }
        case 2: {
            const int b = std::min(H - W - d.x(), H - kMinSide);
            dy = b, dw = std::max(d.x(), -(W - kMinSide)), dh = -b;
            break;
        }
        case 5: {
            const int a = std::min(d.x(), W - kMinSide);
            dx = a, dw = -a, dh = W - H - d.x();
            break;
        }
        default:
            dw = std::max(d.x(), -(W - kMinSide));
            dh = d.x() + W - H;
            break;
        }
    } else {
        const bool dragsLeft = handle == 0 || handle == 3 || handle == 5;
        const bool dragsRight = handle == 2 || handle == 4 || handle == 7;
        const bool dragsTop = handle == 0 || handle == 1 || handle == 2;
        const bool dragsBottom = handle == 5 || handle == 6 || handle == 7;
        const int qx = dragsLeft ? X + d.x() : dragsRight ? X + W + d.x() : kNoValue;
        const int qy = dragsTop ? Y + d.y() : dragsBottom ? Y + H + d.y() : kNoValue;
        const QPoint q(qx, qy);
        QPoint s = snapPointToGuides(q, modifiers.testFlag(Qt::ControlModifier));
        // The grid is only a fallback: a guide that moved the point on either axis keeps the grid
        // off both.
        if (s == q && gridSnaps(modifiers)) {
            if (dragsLeft || dragsRight)
                s.setX(roundToGrid(q.x()));
            if (dragsTop || dragsBottom)
                s.setY(roundToGrid(q.y()));
        }
        if (dragsLeft) {
            // The cap keeps a dragged left edge from passing the right one. With X 50 and W 100, a
            // is at most 90, so the left edge stops at 140, ten short of 150.
            const int a = std::min(s.x() - X, W - kMinSide);
            dx = a, dw = -a;
        } else if (dragsRight) {
            dw = handle == 7 ? s.x() - (X + W) : std::max(s.x() - (X + W), -(W - kMinSide));
        }
        if (dragsTop) {
            const int b = std::min(s.y() - Y, H - kMinSide);
            dy = b, dh = -b;
        } else if (dragsBottom) {
            dh = handle == 7 ? s.y() - (Y + H) : std::max(s.y() - (Y + H), -(H - kMinSide));
        }
    }
    resizeDelta[0] = dx;
    resizeDelta[1] = dy;
    resizeDelta[2] = dw;
    resizeDelta[3] = dh;

    for (const QSharedPointer<SkinElement> &e : document->selection) {
        auto *resizable = dynamic_cast<SkinElementResizable *>(e.data());
        if (!resizable)
            continue;
        const QRectF r = startRects.value(e);
        e->setX(float(truncToInt(r.x() + dx)));
        e->setY(float(truncToInt(r.y() + dy)));
        // Each element takes the same pixel change, not a proportional one, and is floored by
        // itself: with dw -60, widths of 200 and 50 become 140 and 10.
        const float w = float(std::max(truncToInt(r.width()) + dw, kMinSide));
        const float h = float(std::max(truncToInt(r.height()) + dh, kMinSide));
        const QSharedPointer<SkinElement> parent = e->parent.toStrongRef();
        const float parentW = parent ? parent->w() : 0.0f;
        const float parentH = parent ? parent->h() : 0.0f;
        // setW takes the value in the element's own unit, so 50 pixels in a parent 200 wide is
        // passed as 25. With no parent width to divide by, a percentage stays as it is.
        if (resizable->wUnit == ElementUnitPercent && parentW != 0)
            resizable->setW(w / parentW * 100.0f);
        else if (resizable->wUnit != ElementUnitPercent)
            resizable->setW(w);
        if (resizable->hUnit == ElementUnitPercent && parentH != 0)
            resizable->setH(h / parentH * 100.0f);
        else if (resizable->hUnit != ElementUnitPercent)
            resizable->setH(h);
    }
}

void SkinEditor2::commitResize()
{
    setCursor(Qt::ArrowCursor);
    // The stored geometry goes back exactly, small sizes and percent offsets included.
    restoreGeometry();
    m_pressGeometry.clear();
    const QSharedPointer<ZvSkinController> skinController = controller.toStrongRef();
    // Testing the size deltas is enough: wherever resizePreview sets dx or dy, it sets dw or dh to
    // the negative of it. Restoring first lets the controller start from the geometry of the press
    // instead of the previewed one.
    if (skinController && (resizeDelta[2] != 0 || resizeDelta[3] != 0)) {
        // As a move's release: the step and its refreshes read positions many times.
        const SkinGeometryPass pass;
        skinController->slotResizeSelectedElements(resizeDelta[0], resizeDelta[1], resizeDelta[2], resizeDelta[3]);
    }
}

Qt::CursorShape SkinEditor2::idleCursor() const { return spaceHeld ? Qt::OpenHandCursor : Qt::ArrowCursor; }

void SkinEditor2::hoverCursor(QPoint point)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    const QSharedPointer<SkinElement> active = document->activeElement;
    if (!active || !dynamic_cast<SkinElementResizable *>(active.data()) || currentTool != ToolSelect ||
        active->guiLocked || document->parentGuiLocked(active) || isSafeArea(*active))
        return;
    if (outsideScrollAncestor(*document, *active, point)) {
        setCursor(idleCursor());
        return;
    }
    // Indexed by the numbers handleAt returns, so the two must change together. Opposite corners
    // share a diagonal.
    static const Qt::CursorShape shapes[8] = { Qt::SizeFDiagCursor, Qt::SizeVerCursor,  Qt::SizeBDiagCursor,
                                               Qt::SizeHorCursor,   Qt::SizeHorCursor,  Qt::SizeBDiagCursor,
                                               Qt::SizeVerCursor,   Qt::SizeFDiagCursor };
    const int handle = handleAt(*active, point);
    setCursor(handle < 0 ? idleCursor() : shapes[handle]);
}
