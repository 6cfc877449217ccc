// Editing on the image widget: hit tests, the eyedropper, hotspot tool tips,
// the mouse gestures on the crop, the offsets, hotspots and polygons, and the
// keys. Nothing here writes the project: a finished gesture leaves as one
// request with its undo text; only hotspot positions and polygon points are
// changed in place while the mouse moves, with a copy of the element kept as
// the "before" value of that request.
#include "viewer/zvobjectimagewidget.h"

#include "commonwidgets/zvmodalseam.h"
#include "core/zvimage.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/config/rdvconfigobjecttransformdewobble.h"
#include "project/elements/zvobjectelementmaskpoly.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/elements/zvobjectelementpolyhotspot.h"
#include "project/model/zvobjectproject.h"
#include "viewer/zvhotspottooltip.h"
#include "viewer/zvobjectimageviewer.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QUuid>

#include <cmath>

namespace {
// Grip points of the crop rectangle in the order they are tried: corners first.
enum Grip {
    // The order is a contract: the first eight values index the grips array in cropGripAt, and
    // those eight plus GripMove index the flags array in cropPress. A value added or moved here
    // has to be added or moved in both arrays. GripNone stays last and has no flag.
    GripTopLeft,
    GripTopRight,
    GripBottomLeft,
    GripBottomRight,
    GripTop,
    GripLeft,
    GripRight,
    GripBottom,
    GripMove,
    GripNone
};

// The stored dewobble values of a row and state, 0 without a transform.
struct DewobbleValues
{
    // The six travel together because signalModifyDewobbleTransform carries the whole set: a
    // change to one axis must be sent with the stored values of the other two.
    int majorX = 0, majorY = 0, minorX = 0, minorY = 0, rowX = 0, rowY = 0;
};

// Reads the project's configuration and not the widget's own majorOffX and its siblings, because
// those run ahead of the project while a drag or a key nudge is being shown.
DewobbleValues storedDewobble(const ZvObjectProject &project, int row, int state)
{
    DewobbleValues v;
    RdvConfigObjectImageProcessing *ip = project.config ? project.config->imageProcessing : nullptr;
    // The configuration, its image processing part and the transform may each be null; the chain
    // then ends in a null t and the zeros of DewobbleValues stand.
    RdvConfigObjectTransformDewobble *t =
        ip && ip->transform ? ip->transform->getDewobbleTransformByRowState(row, state) : nullptr;
    if (t) {
        v.majorX = t->majorOffX();
        v.majorY = t->majorOffY();
        v.minorX = t->minorOffX();
        v.minorY = t->minorOffY();
        v.rowX = t->rowOffX();
        v.rowY = t->rowOffY();
    }
    return v;
}

// The border counts as outside on all four sides. With left 10 and width 5, x passes from 11 to
// 14; a width or height of 1 or less lets nothing through.
bool strictlyInside(const QPoint &p, int left, int top, int width, int height)
{
    return left < p.x() && p.x() < left + width && top < p.y() && p.y() < top + height;
}

// Index of a polygon inside an item's list by address, -1 when it is not there.
int polygonIndex(const ZvObjectElementPolyHotspot::PolyHotspotItem *item, const QPolygon *polygon)
{
    // Reading through a const reference with at() keeps the list from detaching. A detach would
    // move the polygons to new addresses, and the comparison by address would then miss. Addresses
    // are compared, not points, because two polygons may hold the same points.
    const QList<QPolygon> &polygons = item->polygons;
    for (int i = 0; i < polygons.size(); ++i)
        if (&polygons.at(i) == polygon)
            return i;
    return -1;
}
} // namespace

// Gives the mouse position in full-image pixels, the unit in which hotspot positions and polygon
// points are stored.
QPoint ZvObjectImageWidget::imagePoint(QMouseEvent *event) const
{
    int x = 0;
    int y = 0;
    getMouseCoordinatesOnImage(x, y, event->position().toPoint(), true);
    return QPoint(x, y);
}

// Gives the position before division by the zoom, the unit of pressPoint and of the crop's grips.
// The two units must not be mixed: at zoom 2, zoomed 100 is image pixel 50.
QPoint ZvObjectImageWidget::zoomedPoint(QMouseEvent *event) const
{
    int x = 0;
    int y = 0;
    getMouseCoordinatesOnImage(x, y, event->position().toPoint(), false);
    return QPoint(x, y);
}

// Measures from pressPoint, not from the previous move, so rounding does not add up during a long
// drag. At zoom 2, a press at 100 and a mouse at 107 give 7 / 2 = 3.5, rounded to 4. The press
// handler must have set pressPoint before this is used.
QPoint ZvObjectImageWidget::dragDelta(QMouseEvent *event, bool axisLock) const
{
    const QPoint p = zoomedPoint(event);
    int dx = int(std::lround(double(float(p.x() - pressPoint.x()) / zoom)));
    int dy = int(std::lround(double(float(p.y() - pressPoint.y()) / zoom)));
    if (axisLock && (event->modifiers() & Qt::ShiftModifier)) {
        // The larger movement wins; when both are equal dx is dropped and the drag runs
        // vertically.
        if (std::abs(dx) > std::abs(dy))
            dy = 0;
        else
            dx = 0;
    }
    return QPoint(dx, dy);
}

// ---------------------------------------------------------------- hit tests

bool ZvObjectImageWidget::pointHsClickTest(QSharedPointer<ZvObjectElementPointHotspot> hotspot, int x, int y,
                                           int &index) const
{
    // A null hotspot is a plain miss, so callers can pass the result of a dynamicCast without
    // looking at it first.
    if (!hotspot)
        return false;
    // The reach is 18 screen pixels to each side, turned into image pixels: 18 at zoom 1, 9 at
    // zoom 2. The target therefore keeps its size on the screen at each zoom.
    double tx = 18.0 / zoom;
    double ty = 18.0 / zoom;
    if (!hotspot->customImageFile.isEmpty()) {
        // A custom image is hit over its own area. Its width and height are screen pixels and are
        // halved as integers: width 45 gives 22, which at zoom 2 reaches 11 image pixels to each
        // side.
        tx = float(hotspot->width / 2) / zoom;
        ty = float(hotspot->height / 2) / zoom;
    }
    // The first position that shows in this view and lies within reach wins. The index is written
    // on a hit and left as it was on a miss.
    for (int i = 0; i < hotspot->positions.size(); ++i) {
        const ZvObjectElementPointHotspot::PointHotspotItem *pos = hotspot->positions.at(i);
        if (!appliesToView(*hotspot, pos->column, pos->row, pos->state))
            continue;
        if (std::abs(x - pos->x) <= tx && std::abs(y - pos->y) <= ty) {
            index = i;
            return true;
        }
    }
    return false;
}

bool ZvObjectImageWidget::polyHsClickTest(QSharedPointer<ZvObjectElementPolyHotspot> hotspot, int x, int y,
                                          int &itemIndex, int &polygonIndex) const
{
    if (!hotspot)
        return false;
    // Searches the items that show in this view in list order, and the polygons inside each in
    // list order. Where polygons overlap, the earlier one is found. Both indices are written
    // together, and on a miss neither is touched.
    for (int i = 0; i < hotspot->polygonItems.size(); ++i) {
        const ZvObjectElementPolyHotspot::PolyHotspotItem *item = hotspot->polygonItems.at(i);
        if (!appliesToView(*hotspot, item->column, item->row, item->state))
            continue;
        for (int j = 0; j < item->polygons.size(); ++j) {
            // A local copy is needed because polyPickTest takes a pointer to a non-const polygon
            // while the item here is const. QPolygon is implicitly shared, so the points
            // themselves are not duplicated.
            QPolygon polygon = item->polygons.at(j);
            if (polyPickTest(&polygon, x, y)) {
                itemIndex = i;
                polygonIndex = j;
                return true;
            }
        }
    }
    return false;
}

bool ZvObjectImageWidget::polyPickTest(QPolygon *polygon, int x, int y) const
{
    if (!polygon)
        return false;
    const QPolygon copy = *polygon;
    // With the odd-even rule, a region that a self-crossing outline encloses twice counts as
    // outside.
    return copy.containsPoint(QPoint(x, y), Qt::OddEvenFill);
}

// Projects the point on the line through a and b and measures the distance to the foot. For (0,
// 0)-(100, 0) and the point (40, 3), t is 0.4, the foot (40, 0) and the distance 3: a hit at zoom
// 1, where the limit is 5, and a miss at zoom 2, where it is 2.5.
bool ZvObjectImageWidget::lineClickTest(int ax, int ay, int bx, int by, int px, int py) const
{
    const double ex = bx - ax;
    const double ey = by - ay;
    const double length2 = ex * ex + ey * ey;
    // Two equal end points give no direction, and the division by length2 below would be a
    // division by zero.
    if (length2 == 0)
        return false;
    const double t = ((px - ax) * ex + (py - ay) * ey) / length2;
    // The foot must fall strictly between the ends. A press beyond an end or level with it is no
    // edge hit; polygonPress has tested the corner points by then.
    if (t <= 0 || t >= 1)
        return false;
    const int fx = int(ax + t * ex);
    const int fy = int(ay + t * ey);
    return std::hypot(double(px - fx), double(py - fy)) < 5.0 / zoom;
}

// ---------------------------------------------------------------- eyedropper

namespace {
// The mean colour of the block around (x, y): one pixel up and left, one down and
// right, cut at the image; invalid when nothing of it lies in the image.
QColor sampleBlock(ZvImage *image, int x, int y)
{
    // The image may not be set yet; the invalid colour tells sampleColor that there is nothing to
    // report.
    if (!image)
        return QColor();
    const int w = image->width();
    const int h = image->height();
    // For a width of 100, x = 50 takes columns 49 to 51 and x = 99 takes 98 and 99. One pixel
    // outside, x = -1 still takes column 0; at x = -2 the range is 0 to -1, which the check below
    // turns away.
    const int x0 = qMax(0, x - 1);
    const int x1 = x >= w - 1 ? w - 1 : x + 1;
    const int y0 = qMax(0, y - 1);
    const int y1 = y >= h - 1 ? h - 1 : y + 1;
    if (x0 > x1 || y0 > y1)
        return QColor();
    double r = 0, g = 0, b = 0;
    for (int j = y0; j <= y1; ++j)
        for (int i = x0; i <= x1; ++i) {
            const ZvColor c = image->pixel(i, j);
            r += c.red;
            g += c.green;
            b += c.blue;
        }
    // The number of pixels really summed, so a block cut at the image's edge still gives a true
    // mean: 4 in a corner instead of 9. It cannot be 0, because empty ranges have returned above.
    const double n = double(x1 - x0 + 1) * double(y1 - y0 + 1);
    return QColor::fromRgbF(float(qBound(0.0, r / n, 1.0)), float(qBound(0.0, g / n, 1.0)),
                            float(qBound(0.0, b / n, 1.0)));
}
} // namespace

// The same mouse position is looked up in two pictures with different coordinates: the visible
// image in widget pixels from its own corner, the unprocessed image in full-image pixels.
void ZvObjectImageWidget::sampleColor(QMouseEvent *event)
{
    const int nx = int(std::lround(event->position().x()));
    const int ny = int(std::lround(event->position().y()));
    const QColor visible = sampleBlock(visibleImage.data(), nx - imageOffsetX, ny - imageOffsetY);
    int ux = 0;
    int uy = 0;
    getMouseCoordinatesOnImage(ux, uy, QPoint(nx, ny), true);
    const QColor unprocessed = sampleBlock(unprocessedImage.data(), ux, uy);
    // The unprocessed colour decides whether a sample counts. The visible one is passed on as it
    // is, so a receiver has to expect an invalid colour there.
    if (!unprocessed.isValid())
        return;
    emit signalColorSampled(unprocessed, visible);
}

// ---------------------------------------------------------------- tool tips

bool ZvObjectImageWidget::tooltipEvent(QEvent *e)
{
    // The strong reference keeps the project alive while its elements are walked. Returning false
    // tells the caller that no tool tip was handled.
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return false;
    auto *help = static_cast<QHelpEvent *>(e);
    int x = 0;
    int y = 0;
    getMouseCoordinatesOnImage(x, y, help->pos(), true);
    for (const QSharedPointer<ZvObjectElement> &element : std::as_const(p->elements)) {
        // The hit tests need somewhere to write their indices; here the element that was hit is
        // enough. The first hit in the project's element order gets the tool tip.
        int a = 0;
        int b = 0;
        const bool hit = pointHsClickTest(element.dynamicCast<ZvObjectElementPointHotspot>(), x, y, a) ||
                         polyHsClickTest(element.dynamicCast<ZvObjectElementPolyHotspot>(), x, y, a, b);
        if (!hit)
            continue;
        // hideTooltip runs while tooltipWidget still holds the previous widget, and the new one is
        // stored after that. Storing first would turn the hiding on the widget about to be shown.
        QWidget *widget = getTooltipWidget(element.data(), p);
        hideTooltip();
        tooltipWidget = widget;
        if (widget) {
            widget->move(help->globalPos() + QPoint(20, 20));
            widget->show();
        }
        // Set even when there is no widget to show, since the event counts as handled. The next
        // mouseMoveEvent reads this flag and starts the delayed hiding.
        tooltipShown = true;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- drawing polygons

void ZvObjectImageWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt delivers the first press of a double-click as an ordinary press, so mousePressEvent and
    // its polygon and hotspot handling have already run when this is reached.
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p || eyedropperMode)
        return;
    const ViewerMode m = mode();
    if (m == ViewerModePointHotspots || m == ViewerModePolyHotspots) {
        mouseDoubleClickEventHotspots(event);
        return;
    }
    if (m != ViewerModeMasks)
        return;
    const QPoint ip = imagePoint(event);
    if (drawingPoly) {
        // No point is added here: the double-click's own first press has already gone through
        // polygonPress, which appended it or closed the polygon.
        stopDrawingPoly();
    } else {
        // The new mask is held by newMaskPoly and maskPolys while it is being drawn, and is not
        // yet an element of the project. stopDrawingPoly asks for its creation or takes it out of
        // the list again.
        newMaskPoly = QSharedPointer<ZvObjectElementMaskPoly>::create();
        newMaskPoly->id = QUuid::createUuid().toString(QUuid::WithBraces);
        newMaskPoly->column = column;
        newMaskPoly->row = row;
        newMaskPoly->state = state;
        newMaskPoly->points.append(ip);
        mousePoint = ip;
        maskPolys.append(newMaskPoly);
        // Points into the mask held by newMaskPoly. The pointer is good for as long as that mask
        // lives, and checkActivePolygon accepts it although the mask is not the active element
        // yet.
        activePolygon = &newMaskPoly->points;
        drawingPoly = true;
    }
    update();
}

void ZvObjectImageWidget::mouseDoubleClickEventHotspots(QMouseEvent *event)
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    const QPoint ip = imagePoint(event);
    // At most one of the two casts succeeds; both fail when no hotspot is active, and there is
    // then nothing a drawing or a position could be added to.
    auto point = p->activeElement.dynamicCast<ZvObjectElementPointHotspot>();
    auto poly = p->activeElement.dynamicCast<ZvObjectElementPolyHotspot>();
    if (!point && !poly) {
        QMessageBox box(QMessageBox::Warning, tr("Warning"),
                        tr("You have to pick a hotspot from the hotspots list first, or create one there!"),
                        QMessageBox::Ok, this);
        ZvModalSeam::exec(&box);
        return;
    }
    if (point) {
        // Placed by this double-click's own first press: it stays the active hotspot.
        const bool placedByPress =
            placedByClick.isValid() && placedByClick.elapsed() <= QApplication::doubleClickInterval();
        // The timer answers for one double-click. Left running, it could make a second one look
        // like the click that placed the hotspot.
        placedByClick.invalidate();
        // placeActivePointHotspot returns false when the hotspot already shows in this view. A
        // double-click then clears the selection, unless its own first press put the hotspot there
        // a moment ago.
        if (!placeActivePointHotspot(ip) && !placedByPress)
            p->setActiveObjectElement({});
    } else if (drawingPoly) {
        stopDrawingPoly();
    } else {
        // The copy is the hotspot as it was, before an item is made for this view.
        polyHotspotCopy = QSharedPointer<ZvObjectElementPolyHotspot>::create(*poly);
        // The item for exactly this column, row and state; null means that the hotspot has no
        // polygons here yet.
        ZvObjectElementPolyHotspot::PolyHotspotItem *item = poly->getPolyHotspotItem(column, row, state);
        drawingItemMade = !item;
        if (!item) {
            poly->addPolyHotspotItem(column, row, state, {});
            item = poly->polygonItems.last();
        }
        // The polygon goes into the hotspot at once, with its first point. The pointers are taken
        // after the append, because appending can move the list's contents. Both must hold the
        // same address: stopDrawingPoly compares them to see whether the drawing is still the
        // active polygon.
        item->polygons.append(QPolygon({ ip }));
        activePolygon = drawingPolygon = &item->polygons.last();
        mousePoint = ip;
        drawingPoly = true;
        drawingHotspot = poly;
    }
    update();
}

// Takes an unfinished polygon back out of the hotspot it was begun in, which need not be the
// active element any more. It is found by address, and its item goes too when the polygon was the
// last one in it.
void ZvObjectImageWidget::dropHotspotDrawing()
{
    if (drawingHotspot && drawingPolygon) {
        for (ZvObjectElementPolyHotspot::PolyHotspotItem *item : std::as_const(drawingHotspot->polygonItems)) {
            const int i = polygonIndex(item, drawingPolygon);
            if (i < 0)
                continue;
            item->polygons.removeAt(i);
            if (item->polygons.isEmpty())
                drawingHotspot->removePolyHotspotItem(item);
            // The loop must end here: the removal may have changed the very list that is being
            // walked.
            break;
        }
    }
    // The polygon behind this address may be gone, so the pointer is not kept. drawingPolygon is
    // cleared by stopDrawingPoly, the caller.
    if (activePolygon == drawingPolygon)
        activePolygon = nullptr;
}

// Ends a mask or a hotspot drawing, whether by double-click, Escape, right button or a press on
// the first point. Three points are the least that make a polygon. A mask that falls short leaves
// maskPolys; a hotspot polygon already stands in its element and has to be removed from there.
void ZvObjectImageWidget::stopDrawingPoly()
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    // Cleared before the signals go out, so that code they run directly sees the drawing as ended.
    drawingPoly = false;
    if (newMaskPoly) {
        // The local pointer keeps the mask, and with it the points activePolygon refers to, alive
        // after the member is reset.
        const QSharedPointer<ZvObjectElementMaskPoly> mask = newMaskPoly;
        newMaskPoly.reset();
        if (activePolygon && mask->points.size() >= 3) {
            emit signalCreateObjectElement(tr("Create Mask Polygon"), mask);
            p->setActiveObjectElement(mask);
            // Set again after the change of selection, so the finished mask's points are the
            // active polygon whatever that change did to the pointer.
            activePolygon = &mask->points;
        } else {
            maskPolys.removeAll(mask);
            activePolygon = nullptr;
        }
    } else if (drawingHotspot) {
        // A drawing whose hotspot is no longer the active one is dropped.
        auto hotspot = p->activeElement.dynamicCast<ZvObjectElementPolyHotspot>();
        // The polygon is already in the hotspot, so the request carries the hotspot as it now is
        // and polyHotspotCopy as it was before the drawing. If the selection or the active polygon
        // changed meanwhile, or there are fewer than three points, no request is made.
        if (hotspot && hotspot == drawingHotspot && activePolygon && activePolygon == drawingPolygon &&
            activePolygon->size() >= 3)
            emit signalModifyObjectElement(tr("Create Hotspot Polygon"), polyHotspotCopy, hotspot, ElementPolygonAdded);
        else
            dropHotspotDrawing();
        drawingHotspot.reset();
        drawingItemMade = false;
    }
    // The address means nothing after the drawing has ended; a stale one could match a later
    // polygon in checkActivePolygon.
    drawingPolygon = nullptr;
    update();
}

// ---------------------------------------------------------------- nudges

bool ZvObjectImageWidget::nudge(int dx, int dy, bool fromKey)
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return false;
    // True means that the mode took the nudge. keyPressEvent ignores the key on false, which lets
    // Qt offer it to the parent widget.
    switch (mode()) {
    case ViewerModeIndividualOffset: {
        // Preset to 0, so that the step alone is sent if individualOffset writes nothing.
        int ox = 0;
        int oy = 0;
        individualOffset(row, column, state, ox, oy);
        // Nothing is stored here; the sum leaves as a request. The last argument is the mergable
        // flag: true for nudges, which come in runs, false for the one request at the end of a
        // drag.
        emit signalModifyIndividualTransform(tr("Modify Individual Offset"), ox + dx, oy + dy, row, column, state,
                                             true);
        return true;
    }
    case ViewerModeDewobble: {
        const DewobbleType type = dewobbleType();
        if (type == DewobbleNone)
            return false;
        if (type == DewobbleRowOffset) {
            emit signalDewobbleChanged();
            return true;
        }
        // The step is added to the stored value, and the axes not being edited go out unchanged.
        // With a stored major x of 7 and a step of -1, the request carries 6 and the old minor and
        // row values.
        DewobbleValues v = storedDewobble(*p, row, state);
        const bool major = type == DewobbleMajor;
        (major ? v.majorX : v.minorX) += dx;
        (major ? v.majorY : v.minorY) += dy;
        if (fromKey) {
            // Shown at once; the project's answer brings the stored value back.
            (major ? majorOffX : minorOffX) += dx;
            (major ? majorOffY : minorOffY) += dy;
        }
        emit signalModifyDewobbleTransform(major ? tr("Modify Dewobble Major Axis") : tr("Modify Dewobble Minor Axis"),
                                           anchorImage, v.majorX, v.majorY, v.minorX, v.minorY, v.rowX, v.rowY, row,
                                           state, true);
        emit signalDewobbleChanged();
        return true;
    }
    case ViewerModeCrop:
        // The size passes through unchanged: QRect's right and bottom are the last pixels inside,
        // hence the + 1. With left 10 and right 19 the width is 10. cropRect itself is not altered
        // here; the moved rectangle exists in the signal alone.
        emit signalCropChanged(cropRect.left() + dx, cropRect.top() + dy, cropRect.right() - cropRect.left() + 1,
                               cropRect.bottom() - cropRect.top() + 1, CropKeyboard);
        return true;
    default: return false;
    }
}

// With fromKey false, the dewobble fields of the widget stay as they are and only the request goes
// out.
void ZvObjectImageWidget::moveRect(int dx, int dy) { nudge(dx, dy, false); }

// ---------------------------------------------------------------- keys

bool ZvObjectImageWidget::handlesKey(QKeyEvent *event) const
{
    // Shift is missing from the list on purpose of the arrow keys: with it they stay the widget's
    // own and move by the larger step.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (event->key()) {
    // Escape is claimed while a polygon is being drawn and otherwise left to whoever else uses it.
    case Qt::Key_Escape: return drawingPoly;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The arrows are claimed in the modes where nudge has something to move; in dewobble mode
        // that needs a selected axis.
        const ViewerMode m = mode();
        return m == ViewerModeCrop || m == ViewerModeIndividualOffset ||
               (m == ViewerModeDewobble && dewobbleType() != DewobbleNone);
    }
    default: return false;
    }
}

void ZvObjectImageWidget::keyPressEvent(QKeyEvent *event)
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p) {
        event->ignore();
        return;
    }
    if (event->modifiers() & Qt::ControlModifier)
        setCursor(Qt::OpenHandCursor);
    // The polygon pointer may be out of date if the project changed since it was set. It has to be
    // checked before Escape or Delete rely on it below.
    checkActivePolygon(p);
    // One image pixel for each key press, ten with Shift.
    const int step = (event->modifiers() & Qt::ShiftModifier) ? 10 : 1;
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
    case Qt::Key_Escape:
        if (drawingPoly)
            stopDrawingPoly();
        else
            event->ignore();
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
        const ZvObjectElementSPtr active = p->activeElement;
        if (auto mask = active.dynamicCast<ZvObjectElementMaskPoly>()) {
            if (!activePolygon)
                return;
            // Forgotten before the request, because the points belong to the mask that is about to
            // be deleted.
            activePolygon = nullptr;
            emit signalDeleteObjectElement(tr("Delete Mask Polygon"), mask);
            p->setActiveObjectElement({});
        } else if (auto poly = active.dynamicCast<ZvObjectElementPolyHotspot>()) {
            ZvObjectElementPolyHotspot::PolyHotspotItem *item = poly->getPolyHotspotItem(column, row, state);
            if (!activePolygon || !item)
                return;
            // The copy is the undo step's earlier state and must be taken before the item is
            // removed. activePolygon points into that item's list, so it is cleared before the
            // removal as well.
            auto copy = QSharedPointer<ZvObjectElementPolyHotspot>::create(*poly);
            activePolygon = nullptr;
            poly->removePolyHotspotItem(item);
            emit signalModifyObjectElement(tr("Delete Hotspot Polygon"), copy, poly, ElementPolygonChanged);
        } else if (auto point = active.dynamicCast<ZvObjectElementPointHotspot>()) {
            // Looks for the position stored for exactly this view; without one the key does
            // nothing.
            const int index = point->findPointHotspotItem(column, row, state);
            if (index < 0)
                return;
            auto copy = QSharedPointer<ZvObjectElementPointHotspot>::create(*point);
            // The list holds plain pointers, so taking an item out does not free it; the delete
            // has to go with it.
            delete point->positions.takeAt(index);
            emit signalModifyObjectElement(tr("Remove Point Hotspot"), copy, point, ElementPosition);
        } else {
            event->ignore();
            return;
        }
        update();
        return;
    }
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    default: event->ignore(); return;
    }
    if (!nudge(dx, dy, true))
        event->ignore();
    update();
}

void ZvObjectImageWidget::keyReleaseEvent(QKeyEvent *event)
{
    // Ends the open hand that Control brought up. The next mouse move sets the cursor that fits
    // the place under it.
    setCursor(Qt::ArrowCursor);
    QWidget::keyReleaseEvent(event);
}

void ZvObjectImageWidget::focusOutEvent(QFocusEvent *event)
{
    // When the focus goes while Control is held, its release is delivered elsewhere, so the hand
    // is taken back here.
    setCursor(Qt::ArrowCursor);
    QWidget::focusOutEvent(event);
}

// ---------------------------------------------------------------- mouse: dispatch

void ZvObjectImageWidget::mousePressEvent(QMouseEvent *event)
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    const bool showPoint = showPointHotspots;
    const bool showPoly = showPolyHotspots;
    bool cropOn = false;
    bool transformOn = false;
    bool masksOn = false;
    // Read afresh for each press, because the project's switches can change between two gestures.
    // A mode whose switch is off starts no drag.
    readSwitches(*p, cropOn, transformOn, masksOn);
    if (event->modifiers() & Qt::ControlModifier) {
        // The viewer pans.
        if (event->buttons() & Qt::LeftButton)
            setCursor(Qt::ClosedHandCursor);
        // Remembered so that the release is passed on too, even if Control is up by then. Ignoring
        // the event lets Qt hand it to the parent widget.
        panning = true;
        event->ignore();
        return;
    }
    // Comes after the Control test, so panning still works with the eyedropper on, and before
    // everything else, so that a sample cannot also select or drag something.
    if (eyedropperMode) {
        sampleColor(event);
        return;
    }
    const ViewerMode m = mode();
    bool hotspotHit = false;
    // Point hotspots are tried before polygons. With the point tool they can be hit whatever the
    // display switch says; in the normal and polygon modes they must be shown to be hit.
    if ((m == ViewerModeNormal || m == ViewerModePointHotspots || m == ViewerModePolyHotspots) &&
        (m == ViewerModePointHotspots || showPoint))
        hotspotHit = mousePressEventPointHotspots(event);
    // With the point tool, a click where the active hotspot has no place yet puts it there.
    if (m == ViewerModePointHotspots && !hotspotHit && event->button() == Qt::LeftButton &&
        placeActivePointHotspot(imagePoint(event))) {
        // Tells the double-click handler that this press placed the hotspot; see placedByClick
        // there.
        placedByClick.start();
        update();
        return;
    }
    // Crop, offset and dewobble take the press when their switch is on. With it off the chain goes
    // on to its last branch, where polygonPress starts nothing in these modes.
    if (m == ViewerModeCrop && cropOn) {
        cropPress(event);
    } else if (m == ViewerModeIndividualOffset && transformOn) {
        pressPoint = zoomedPoint(event);
        // The drag adds its distance to this value, and the release compares with it to see
        // whether anything changed.
        individualOffsetAtPress = QPoint(indOffX, indOffY);
        const QRect z = getZoomedCropRect();
        // The area that can be grabbed is the crop moved by the offset, in zoomed pixels. With an
        // offset of 10, zoom 2 and the crop's zoomed left at 40, it begins at 60.
        const int left = int(float(indOffX) * zoom + float(z.left()));
        const int top = int(float(indOffY) * zoom + float(z.top()));
        draggingIndividualOffset = strictlyInside(pressPoint, left, top, z.width(), z.height());
    } else if (m == ViewerModeDewobble && transformOn && dewobbleType() != DewobbleNone) {
        pressPoint = zoomedPoint(event);
        int ox = 0;
        int oy = 0;
        getDewobbleOffset(ox, oy);
        // The offset of the axis being edited, kept as the drag's starting point and as the value
        // the release compares with.
        dewobbleOffsetAtPress = QPoint(ox, oy);
        const QRect z = getZoomedCropRect();
        const int left = int(float(ox) * zoom + float(z.left()));
        const int top = int(float(oy) * zoom + float(z.top()));
        draggingDewobble = strictlyInside(pressPoint, left, top, z.width(), z.height());
    } else if ((m == ViewerModeMasks && masksOn) || m == ViewerModePolyHotspots || showPoly) {
        // polygonPress stands on the left so that it runs even when a point hotspot was hit; the
        // other way round, the short circuit would skip its selection and its upkeep of the active
        // polygon.
        hotspotHit = polygonPress(event, p) || hotspotHit;
    }
    // A click on a hotspot selects it and is not reported as a click on the object.
    if (m == ViewerModeNormal && !hotspotHit)
        emit signalObjectClicked();
}

void ZvObjectImageWidget::mouseMoveEvent(QMouseEvent *event)
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    if (event->modifiers() & Qt::ControlModifier) {
        setCursor((event->buttons() & Qt::LeftButton) ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
        event->ignore();
        return;
    }
    if (tooltipShown) {
        // Cleared at once, so the moves that follow do not start further timers. The tool tip goes
        // half a second after the first movement.
        tooltipShown = false;
        QTimer::singleShot(500, this, &ZvObjectImageWidget::hideTooltip);
    }
    // Tested before the modes, because a press can pick up a point hotspot in the normal and
    // polygon modes too.
    if (movingPointHotspot || resizingPointHotspot) {
        mouseMoveEventPointHotspots(event);
        return;
    }
    if (eyedropperMode) {
        // The distance from the visible image's corner in widget pixels, the same reckoning by
        // which sampleColor finds the visible pixel.
        const int vx = int(std::lround(event->position().x())) - imageOffsetX;
        const int vy = int(std::lround(event->position().y())) - imageOffsetY;
        const bool over = visibleImage && vx > 0 && vy > 0 && vx < visibleImage->width() && vy < visibleImage->height();
        if (over)
            setCursor(eyedropperCursor);
        else
            setCursor(Qt::ArrowCursor);
        return;
    }
    bool cropOn = false;
    bool transformOn = false;
    bool masksOn = false;
    readSwitches(*p, cropOn, transformOn, masksOn);
    const ViewerMode m = mode();
    const QRect z = getZoomedCropRect();
    if (m == ViewerModeCrop && cropOn) {
        if (anyCropGrip())
            cropDrag(event);
        else
            cropHover(event);
    } else if (m == ViewerModeIndividualOffset && transformOn) {
        if (draggingIndividualOffset) {
            // Computed from the value at the press: with an offset of 5 then and 8 zoomed pixels
            // moved at zoom 2, the offset is 5 + 4 = 9. The widget shows it at once, while the
            // project hears of it at the release.
            const QPoint d = dragDelta(event, true);
            indOffX = individualOffsetAtPress.x() + d.x();
            indOffY = individualOffsetAtPress.y() + d.y();
            emit signalIndOffChanged();
            update();
        } else {
            int dwx = 0, dwy = 0, rox = 0, roy = 0;
            p->getDewobbleOffset(dwx, dwy, row, column, state);
            p->getDewobbleRowOffset(rox, roy, row, column, state);
            const int left = int(float(z.left()) + float(indOffX) * zoom + float(dwx) * zoom + float(rox) * zoom);
            const int top = int(float(z.top()) + float(indOffY) * zoom + float(dwy) * zoom + float(roy) * zoom);
            if (strictlyInside(zoomedPoint(event), left, top, z.width(), z.height()))
                setCursor(*cursors[0]);
            else
                setCursor(Qt::ArrowCursor);
        }
    } else if (m == ViewerModeDewobble && transformOn) {
        const DewobbleType type = dewobbleType();
        if (draggingDewobble) {
            const QPoint d = dragDelta(event, true);
            // Pointers to the widget's own fields for the chosen axis, so one piece of code drags
            // any of the three. They are null when no axis is chosen.
            int *x = dewobbleTarget(type, 0);
            int *y = dewobbleTarget(type, 1);
            if (x && y) {
                *x = dewobbleOffsetAtPress.x() + d.x();
                *y = dewobbleOffsetAtPress.y() + d.y();
            }
            emit signalDewobbleChanged();
            update();
        } else if (type == DewobbleNone) {
            const int vx = int(std::lround(event->position().x())) - imageOffsetX;
            const int vy = int(std::lround(event->position().y())) - imageOffsetY;
            const bool over =
                visibleImage && vx >= 0 && vy >= 0 && vx < visibleImage->width() && vy < visibleImage->height();
            // Without a selected axis there is nothing to drag, which the cursor says over the
            // picture.
            setCursor(over ? Qt::ForbiddenCursor : Qt::ArrowCursor);
        } else {
            int ox = 0;
            int oy = 0;
            getDewobbleOffset(ox, oy);
            const int left = int(float(ox) * zoom + float(z.left()));
            const int top = int(float(oy) * zoom + float(z.top()));
            if (strictlyInside(zoomedPoint(event), left, top, z.width(), z.height()))
                setCursor(*cursors[0]);
            else
                setCursor(Qt::ArrowCursor);
        }
    } else if (m == ViewerModePolyHotspots || (m == ViewerModeMasks && masksOn)) {
        polygonMove(event);
    }
}

void ZvObjectImageWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    // A pan ends with its release even when Control was let go first.
    if ((event->modifiers() & Qt::ControlModifier) || panning) {
        panning = false;
        setCursor(Qt::ArrowCursor);
        event->ignore();
        return;
    }
    // Done before the switch on the mode, since point hotspots are moved in more modes than their
    // own.
    if (movingPointHotspot || resizingPointHotspot)
        mouseReleaseEventPointHotspot(event);
    switch (mode()) {
    case ViewerModeCrop:
        if (anyCropGrip()) {
            // The grips are dropped before the signal, so that the gesture is over for code it
            // runs. A press and release that left the rectangle as it was sends nothing and makes
            // no undo step.
            clearCropGrips();
            if (cropRect != cropRectAtPress)
                emit signalCropChanged(cropRect.left(), cropRect.top(), cropRect.right() - cropRect.left() + 1,
                                       cropRect.bottom() - cropRect.top() + 1, CropMouse);
        }
        break;
    case ViewerModeDewobble: {
        if (!draggingDewobble)
            break;
        draggingDewobble = false;
        const DewobbleType type = dewobbleType();
        int *x = dewobbleTarget(type, 0);
        int *y = dewobbleTarget(type, 1);
        // A click without movement, or with movement back to the start, ends here without a
        // request.
        if (!x || !y || QPoint(*x, *y) == dewobbleOffsetAtPress)
            break;
        // Starts from the stored values and replaces just the dragged axis, so the other two reach
        // the request as the project has them.
        DewobbleValues v = storedDewobble(*p, row, state);
        QString text;
        if (type == DewobbleMajor) {
            v.majorX = *x;
            v.majorY = *y;
            text = tr("Modify Dewobble Major Axis");
        } else if (type == DewobbleMinor) {
            v.minorX = *x;
            v.minorY = *y;
            text = tr("Modify Dewobble Minor Axis");
        } else {
            v.rowX = *x;
            v.rowY = *y;
            text = tr("Modify Row Offset");
        }
        emit signalModifyDewobbleTransform(text, anchorImage, v.majorX, v.majorY, v.minorX, v.minorY, v.rowX, v.rowY,
                                           row, state, false);
        break;
    }
    case ViewerModeIndividualOffset:
        if (!draggingIndividualOffset)
            break;
        // Reset whether or not the offset changed; otherwise later moves would go on dragging with
        // no button held.
        draggingIndividualOffset = false;
        if (QPoint(indOffX, indOffY) != individualOffsetAtPress)
            emit signalModifyIndividualTransform(tr("Modify Individual Offset"), indOffX, indOffY, row, column, state,
                                                 false);
        break;
    case ViewerModeMasks:
    case ViewerModePolyHotspots: polygonRelease(p); break;
    default: break;
    }
}

// Gives access to the shown offset of one axis, x for which 0 and y for another value. The pointer
// refers to a member of the widget, so writing through it changes what is shown and not the
// project.
int *ZvObjectImageWidget::dewobbleTarget(DewobbleType type, int which)
{
    switch (type) {
    case DewobbleMajor: return which == 0 ? &majorOffX : &majorOffY;
    case DewobbleMinor: return which == 0 ? &minorOffX : &minorOffY;
    case DewobbleRowOffset: return which == 0 ? &rowOffX : &rowOffY;
    case DewobbleNone: break;
    }
    return nullptr;
}

// ---------------------------------------------------------------- crop

bool ZvObjectImageWidget::anyCropGrip() const
{
    // drawingCrop counts as a grip too, so a new rectangle being drawn is carried through the same
    // move and release path.
    return gripTopLeft || gripTopRight || gripBottomLeft || gripBottomRight || gripTop || gripLeft || gripRight ||
           gripBottom || gripMove || drawingCrop;
}

void ZvObjectImageWidget::clearCropGrips()
{
    // At most one of these is set during a gesture; cropPress relies on that by clearing them
    // before it sets the one that was hit.
    gripTopLeft = gripTopRight = gripBottomLeft = gripBottomRight = false;
    gripTop = gripLeft = gripRight = gripBottom = gripMove = false;
    drawingCrop = false;
}

int ZvObjectImageWidget::cropGripAt(const QPoint &p) const
{
    const int x = int(float(cropRect.left()) * zoom);
    const int y = int(float(cropRect.top()) * zoom);
    // The grips sit on the last pixel, not one past it. For a crop from 10 to 109 at zoom 2, x is
    // 20 and w is 198, so the right grips lie at 218 and the middle ones at 119.
    const int w = int(std::floor(float(cropRect.right() - cropRect.left()) * zoom));
    const int h = int(std::floor(float(cropRect.bottom() - cropRect.top()) * zoom));
    const QPoint grips[8] = { { x, y },         { x + w, y },     { x, y + h },         { x + w, y + h },
                              { x + w / 2, y }, { x, y + h / 2 }, { x + w, y + h / 2 }, { x + w / 2, y + h } };
    // A grip reaches 5 zoomed pixels in each direction. In a small crop the reaches overlap, and
    // the corners win because they come first in the array.
    for (int i = 0; i < 8; ++i)
        if (std::abs(p.x() - grips[i].x()) < 6 && std::abs(p.y() - grips[i].y()) < 6)
            return i;
    return strictlyInside(p, x, y, w, h) ? GripMove : GripNone;
}

void ZvObjectImageWidget::cropPress(QMouseEvent *event)
{
    pressPoint = zoomedPoint(event);
    // The resizing and moving steps work from this rectangle, not from the last one shown, and the
    // release compares with it.
    cropRectAtPress = cropRect;
    clearCropGrips();
    bool *flags[9] = { &gripTopLeft, &gripTopRight, &gripBottomLeft, &gripBottomRight, &gripTop,
                       &gripLeft,    &gripRight,    &gripBottom,     &gripMove };
    const int grip = cropGripAt(pressPoint);
    // GripNone would index past the nine flags, so it is handled apart: a press that hits nothing
    // begins a new rectangle.
    if (grip != GripNone)
        *flags[grip] = true;
    else
        drawingCrop = true;
}

void ZvObjectImageWidget::cropDrag(QMouseEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    // While moving, Shift locks the drag to an axis. At a corner Shift has another meaning,
    // keeping the ratio, so both distances must arrive there whole.
    const QPoint d = dragDelta(event, gripMove);
    int dx = d.x();
    int dy = d.y();
    const int x1 = cropRectAtPress.left();
    const int y1 = cropRectAtPress.top();
    const int x2 = cropRectAtPress.right();
    const int y2 = cropRectAtPress.bottom();
    const int w = x2 - x1 + 1;
    const int h = y2 - y1 + 1;
    const int wi = imageWidth;
    const int hi = imageHeight;

    if (gripMove) {
        cropRect = cropRectAtPress.translated(dx, dy);
        update();
        emit signalCropChanging(cropRect);
        return;
    }
    if (drawingCrop) {
        // From the pressed pixel to the one under the mouse, inside the image; too small a
        // rectangle keeps the crop there was.
        const QPoint now = zoomedPoint(event);
        // Cut down, not rounded, so that the result is the pixel under the mouse: zoomed 41 at
        // zoom 2 is pixel 20.
        const QPoint from(int(float(pressPoint.x()) / zoom), int(float(pressPoint.y()) / zoom));
        const QPoint to(int(float(now.x()) / zoom), int(float(now.y()) / zoom));
        // The corners are sorted per axis, so the rectangle can be drawn in any direction. The
        // intersection cuts off what lies outside the image.
        const QRect drawn = QRect(QPoint(qMin(from.x(), to.x()), qMin(from.y(), to.y())),
                                  QPoint(qMax(from.x(), to.x()), qMax(from.y(), to.y()))) &
                            QRect(0, 0, imageWidth, imageHeight);
        // Each side needs at least 21 pixels. Until then the old crop stays in view, so a short
        // slip outside the crop changes nothing.
        cropRect = drawn.width() > 20 && drawn.height() > 20 ? drawn : cropRectAtPress;
        update();
        emit signalCropChanging(cropRect);
        return;
    }
    // A corner belongs to two sides, an edge grip to one; from here on the work is done by sides.
    const bool left = gripTopLeft || gripBottomLeft || gripLeft;
    const bool right = gripTopRight || gripBottomRight || gripRight;
    const bool top = gripTopLeft || gripTopRight || gripTop;
    const bool bottom = gripBottomLeft || gripBottomRight || gripBottom;
    const bool corner = gripTopLeft || gripTopRight || gripBottomLeft || gripBottomRight;

    if (corner && (mods & Qt::AltModifier)) {
        // A square, the opposite corner staying; the longer side's movement leads.
        if (w >= h) {
            // The square is reached by deriving dx from dy; c makes up the difference of the sides
            // and s gives the direction. For 100 x 60 at the bottom right with dy 10, c is -40 and
            // dx is -40 + 10 = -30, which makes both sides 70.
            const int c = (gripTopLeft || gripBottomLeft) ? w - h : h - w;
            const int s = (gripTopLeft || gripBottomRight) ? 1 : -1;
            dx = c + s * dy;
            const int edge = left ? x1 + dx : x2 + dx;
            if (left && edge < 0)
                dx = -x1;
            else if (right && edge > wi - 1)
                dx = wi - 1 - x2;
            // The same equation solved for dy, after dx may have been cut at the image's left or
            // right edge; s is 1 or -1, so it is its own inverse. With dx cut to 10 in the example
            // above, dy is 50 and both sides are 110.
            dy = s * (dx - c);
        } else {
            // The taller rectangle, with the axes exchanged: dx leads and dy follows. For 60 x 100
            // at the bottom right with dx 10, c is -40 and dy is -30, again 70 by 70.
            const int c = (gripTopLeft || gripTopRight) ? h - w : w - h;
            const int s = (gripTopLeft || gripBottomRight) ? 1 : -1;
            dy = c + s * dx;
            const int edge = top ? y1 + dy : y2 + dy;
            if (top && edge < 0)
                dy = -y1;
            else if (bottom && edge > hi - 1)
                dy = hi - 1 - y2;
            dx = s * (dy - c);
        }
    } else if (corner && (mods & Qt::ShiftModifier)) {
        // The ratio of the press rectangle.
        const double r = double(w) / double(h);
        // On the diagonal from top left to bottom right, dx and dy have the same sign; on the
        // other they are opposite. An 80 x 40 crop has ratio 2: dx 20 at the bottom right gives dy
        // 10 and 100 x 50, while at the top right it gives dy -10, which raises the top edge.
        const bool falling = gripTopLeft || gripBottomRight;
        const auto dyOf = [&](int x) { return int(falling ? x / r : -x / r); };
        const auto dxOf = [&](int y) { return int(falling ? y * r : -y * r); };
        // The larger movement leads and the other is replaced, so the corner follows the mouse
        // along its stronger direction.
        if (std::abs(dx) > std::abs(dy))
            dy = dyOf(dx);
        else
            dx = dxOf(dy);
        // The horizontal limit comes first, then the vertical one, each working out the other
        // distance anew. The second step can only shorten the movement, so it does not push the
        // side back over the first limit.
        if (left && x1 + dx < 0) {
            dx = -x1;
            dy = dyOf(dx);
        } else if (right && x2 + dx > wi - 1) {
            dx = wi - 1 - x2;
            dy = dyOf(dx);
        }
        if (top && y1 + dy < 0) {
            dy = -y1;
            dx = dxOf(dy);
        } else if (bottom && y2 + dy > hi - 1) {
            dy = hi - 1 - y2;
            dx = dxOf(dy);
        }
    }

    // Sides without a grip keep their press values; the gripped ones are held between 0 and the
    // last pixel of the image.
    int nx1 = x1, ny1 = y1, nx2 = x2, ny2 = y2;
    if (left)
        nx1 = qMax(0, x1 + dx);
    if (right)
        nx2 = qMin(wi - 1, x2 + dx);
    if (top)
        ny1 = qMax(0, y1 + dy);
    if (bottom)
        ny2 = qMin(hi - 1, y2 + dy);
    // A step that would leave a side of 20 pixels or less is not taken, and cropRect keeps the
    // last rectangle that was large enough. The limit also stops a side from being dragged past
    // its opposite.
    if (nx2 - nx1 + 1 > 20 && ny2 - ny1 + 1 > 20) {
        cropRect = QRect(QPoint(nx1, ny1), QPoint(nx2, ny2));
        update();
    }
    emit signalCropChanging(cropRect);
}

void ZvObjectImageWidget::cropHover(QMouseEvent *event)
{
    const QPoint p = zoomedPoint(event);
    // Outside the zoomed image there is nothing to grip, so the plain arrow is shown before any
    // grip is tested.
    if (p.x() < 1 || p.y() < 1 || p.x() >= float(imageWidth) * zoom || p.y() >= float(imageHeight) * zoom) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    // Uses the same test as the press, so the cursor announces the grip that a press would take.
    // Opposite corners and opposite edges share a cursor because they move along the same line.
    switch (cropGripAt(p)) {
    case GripTopLeft:
    case GripBottomRight: setCursor(*cursors[2]); break;
    case GripTopRight:
    case GripBottomLeft: setCursor(*cursors[1]); break;
    case GripTop:
    case GripBottom: setCursor(*cursors[4]); break;
    case GripLeft:
    case GripRight: setCursor(*cursors[3]); break;
    case GripMove: setCursor(*cursors[0]); break;
    default: setCursor(Qt::ArrowCursor); break;
    }
}

// ---------------------------------------------------------------- point hotspots

bool ZvObjectImageWidget::placeActivePointHotspot(const QPoint &ip)
{
    // Both a project that is gone and an active element of another kind lead to a null point, and
    // nothing is placed.
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    auto point = p ? p->activeElement.dynamicCast<ZvObjectElementPointHotspot>() : nullptr;
    if (!point)
        return false;
    // Asks what shows in the view, not what is stored for it: a position stored for another view
    // can show here as well, and a second one must not be laid beside it.
    for (const ZvObjectElementPointHotspot::PointHotspotItem *pos : std::as_const(point->positions))
        if (appliesToView(*point, pos->column, pos->row, pos->state))
            return false;
    // Taken before the append, so the request's earlier state lacks the new position.
    auto copy = QSharedPointer<ZvObjectElementPointHotspot>::create(*point);
    auto *item = new ZvObjectElementPointHotspot::PointHotspotItem;
    item->column = column;
    item->row = row;
    item->state = state;
    item->x = ip.x();
    item->y = ip.y();
    // From here the item belongs to the hotspot's list; whoever takes it out again must delete it.
    point->positions.append(item);
    emit signalModifyObjectElement(tr("Place Point Hotspot"), copy, point, ElementPosition);
    return true;
}

bool ZvObjectImageWidget::mousePressEventPointHotspots(QMouseEvent *event)
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    // The right button takes hold of nothing here, so the press stays free for the other handlers.
    if (!p || event->button() == Qt::RightButton)
        return false;
    const QPoint ip = imagePoint(event);
    const double tolerance = 6.0 / zoom;
    for (const QSharedPointer<ZvObjectElement> &element : std::as_const(p->elements)) {
        auto hotspot = element.dynamicCast<ZvObjectElementPointHotspot>();
        if (!hotspot)
            continue;
        // Resizing is offered for the active hotspot with an image of its own. Its corners are
        // tested before its body, because they lie on the border of the area that would start a
        // move.
        if (element == p->activeElement && !hotspot->customImageFile.isEmpty()) {
            const float hw = float(hotspot->width / 2) / zoom;
            const float hh = float(hotspot->height / 2) / zoom;
            for (const ZvObjectElementPointHotspot::PointHotspotItem *pos : std::as_const(hotspot->positions)) {
                if (!appliesToView(*hotspot, pos->column, pos->row, pos->state))
                    continue;
                // The corners in image pixels: for a width of 40 at zoom 2, hw is 10, and a
                // position at x = 100 has its corners at 90 and 110.
                const QPoint corners[4] = { { int(pos->x - hw), int(pos->y - hh) },
                                            { int(pos->x + hw), int(pos->y - hh) },
                                            { int(pos->x - hw), int(pos->y + hh) },
                                            { int(pos->x + hw), int(pos->y + hh) } };
                for (const QPoint &c : corners) {
                    if (std::abs(c.x() - ip.x()) < tolerance && std::abs(c.y() - ip.y()) < tolerance) {
                        resizingPointHotspot = true;
                        hotspotPressPoint = ip;
                        customImageSizeAtPress = QSize(hotspot->width, hotspot->height);
                        // A height of 0 would divide by zero; the ratio 1 stands in for it.
                        customImageRatio = hotspot->height ? double(hotspot->width) / hotspot->height : 1.0;
                        return true;
                    }
                }
            }
        }
        int index = -1;
        if (pointHsClickTest(hotspot, ip.x(), ip.y(), index)) {
            // The hit hotspot becomes the active one first, because the move and release handlers
            // find it through the active element.
            p->setActiveObjectElement(hotspot);
            movingPointHotspot = true;
            hotspotPressPoint = ip;
            pointHotspotPosAtPress = QPoint(hotspot->positions.at(index)->x, hotspot->positions.at(index)->y);
            pointHotspotPositionsAtPress.clear();
            // Positions are remembered by index and not by pointer, so a list that changes during
            // the drag cannot leave a dead pointer behind; the later steps check the index against
            // the size.
            for (int i = 0; i < hotspot->positions.size(); ++i) {
                const ZvObjectElementPointHotspot::PointHotspotItem *pos = hotspot->positions.at(i);
                if (appliesToView(*hotspot, pos->column, pos->row, pos->state))
                    pointHotspotPositionsAtPress.append({ i, QPoint(pos->x, pos->y) });
            }
            return true;
        }
    }
    return false;
}

void ZvObjectImageWidget::mouseMoveEventPointHotspots(QMouseEvent *event)
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    // A move without the left button held must not carry the hotspot along, even if a gesture flag
    // is still set.
    if (!p || !(event->buttons() & Qt::LeftButton))
        return;
    auto hotspot = p->activeElement.dynamicCast<ZvObjectElementPointHotspot>();
    if (!hotspot)
        return;
    const QPoint ip = imagePoint(event);
    if (movingPointHotspot) {
        // The point where the hotspot was gripped stays under the mouse: gripped 3 pixels right of
        // its position, it stays 3 pixels left of the mouse. The positions of this view all take
        // the same place.
        const QPoint moved = pointHotspotPosAtPress + (ip - hotspotPressPoint);
        for (const auto &entry : std::as_const(pointHotspotPositionsAtPress)) {
            if (entry.first >= hotspot->positions.size())
                continue;
            hotspot->positions[entry.first]->x = moved.x();
            hotspot->positions[entry.first]->y = moved.y();
        }
    }
    if (resizingPointHotspot) {
        // Centred on its position: up enlarges, down shrinks, the ratio kept.
        const double dy = ip.y() - hotspotPressPoint.y();
        const double r = customImageRatio;
        if (r < 1) {
            // Sizes are screen pixels, hence the zoom; the factor 2 is there because the image
            // grows to both sides of its centre. For 50 x 100 with the mouse 5 image pixels up at
            // zoom 2, h is 100 + 20 = 120 and the width 60. The height cannot go below 1.
            const double h = qMax(1.0, customImageSizeAtPress.height() - 2 * dy * zoom);
            hotspot->height = int(h);
            hotspot->width = int(r * h);
        } else {
            const double w = qMax(1.0, customImageSizeAtPress.width() - 2 * dy * zoom / r);
            hotspot->height = int(w / r);
            hotspot->width = int(w);
        }
    }
    update();
}

void ZvObjectImageWidget::mouseReleaseEventPointHotspot(QMouseEvent *)
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    auto hotspot = p ? p->activeElement.dynamicCast<ZvObjectElementPointHotspot>() : nullptr;
    if (hotspot && movingPointHotspot) {
        bool changed = false;
        // Compared entry by entry with the press, so a click that selects without moving makes no
        // undo step.
        for (const auto &entry : std::as_const(pointHotspotPositionsAtPress)) {
            if (entry.first < hotspot->positions.size()) {
                const ZvObjectElementPointHotspot::PointHotspotItem *pos = hotspot->positions.at(entry.first);
                changed = changed || QPoint(pos->x, pos->y) != entry.second;
            }
        }
        if (changed) {
            // The hotspot has already moved, so its earlier state is rebuilt: a copy made now gets
            // the positions of the press. This relies on the copy having position items of its
            // own, since writing to shared ones would move the hotspot back.
            auto copy = QSharedPointer<ZvObjectElementPointHotspot>::create(*hotspot);
            for (const auto &entry : std::as_const(pointHotspotPositionsAtPress)) {
                if (entry.first < copy->positions.size()) {
                    copy->positions[entry.first]->x = entry.second.x();
                    copy->positions[entry.first]->y = entry.second.y();
                }
            }
            emit signalModifyObjectElement(tr("Move Point Hotspot"), copy, hotspot, ElementPosition);
        }
    } else if (hotspot && resizingPointHotspot && hotspot->width != customImageSizeAtPress.width()) {
        // The same way as for a move: the copy gets the size of the press and becomes the earlier
        // state, while the hotspot keeps the new one.
        auto copy = QSharedPointer<ZvObjectElementPointHotspot>::create(*hotspot);
        copy->width = customImageSizeAtPress.width();
        copy->height = customImageSizeAtPress.height();
        emit signalModifyObjectElement(tr("Resize Point Hotspot"), copy, hotspot, ElementPosition);
    }
    // The gesture ends even when the project or the active hotspot has gone meanwhile; otherwise
    // the next mouse move would take it up again.
    movingPointHotspot = false;
    resizingPointHotspot = false;
    pointHotspotPositionsAtPress.clear();
}

// ---------------------------------------------------------------- polygons

void ZvObjectImageWidget::checkActivePolygon(const QSharedPointer<ZvObjectProject> &p)
{
    if (!activePolygon)
        return;
    // A mask being drawn is not yet the active element, so the test below would drop it in the
    // middle of the drawing.
    if (newMaskPoly && activePolygon == &newMaskPoly->points)
        return;
    if (auto mask = p->activeElement.dynamicCast<ZvObjectElementMaskPoly>()) {
        if (activePolygon == &mask->points)
            return;
    } else if (auto hotspot = p->activeElement.dynamicCast<ZvObjectElementPolyHotspot>()) {
        // The address is compared and not followed, so the search is harmless even when the
        // pointer is out of date.
        for (ZvObjectElementPolyHotspot::PolyHotspotItem *item : std::as_const(hotspot->polygonItems)) {
            const int i = polygonIndex(item, activePolygon);
            if (i >= 0) {
                // Copies share the list until one is written: point into this element's own list.
                const bool drawing = drawingPolygon == activePolygon;
                // The non-const access detaches a shared list, which moves its polygons to new
                // addresses. The question whether this is the drawn polygon must be settled
                // before, and both pointers moved together, or stopDrawingPoly would take the
                // drawing for lost.
                activePolygon = &item->polygons[i];
                if (drawing)
                    drawingPolygon = activePolygon;
                return;
            }
        }
    }
    // Not found in the active element: the pointer is dropped, and with it a drag that would write
    // through it.
    activePolygon = nullptr;
    draggingPolygonPoint = false;
}

bool ZvObjectImageWidget::polygonPress(QMouseEvent *event, const QSharedPointer<ZvObjectProject> &p)
{
    // Must come first, because the code below reads and writes through activePolygon.
    checkActivePolygon(p);
    const ViewerMode m = mode();
    const QPoint ip = imagePoint(event);
    const bool rightButton = event->button() == Qt::RightButton;
    // Points are edited only where the move and the release carry the edit on to a request.
    if (m == ViewerModeMasks || m == ViewerModePolyHotspots) {
        const double tolerance = 6.0 / zoom;
        if (drawingPoly && activePolygon) {
            if (rightButton) {
                // Here the right button ends the drawing, so the viewer is told to leave out the
                // context menu that the same click would bring.
                emit signalDontShowContextMenu();
                stopDrawingPoly();
            } else if (!activePolygon->isEmpty()) {
                // A press within 6 screen pixels of the first point closes the polygon without
                // adding a point; a press elsewhere adds one.
                const QPoint first = activePolygon->first();
                if (std::abs(ip.x() - first.x()) <= tolerance && std::abs(ip.y() - first.y()) <= tolerance)
                    stopDrawingPoly();
                else
                    activePolygon->append(ip);
            }
            update();
            return false;
        }
        if (activePolygon) {
            auto mask = p->activeElement.dynamicCast<ZvObjectElementMaskPoly>();
            auto hotspot = p->activeElement.dynamicCast<ZvObjectElementPolyHotspot>();
            ZvObjectElementPolyHotspot::PolyHotspotItem *item =
                hotspot ? hotspot->getPolyHotspotItem(column, row, state) : nullptr;
            // For a mask the candidate is its one polygon; for a hotspot they are the polygons of
            // this view's item, in the item's order. A candidate's place in this list is therefore
            // also its index in item->polygons.
            QList<QPolygon *> candidates;
            if (mask)
                candidates << activePolygon;
            else if (item)
                for (int i = 0; i < item->polygons.size(); ++i)
                    candidates << &item->polygons[i];
            // Has to run before the edit, since the copy is the earlier state in the request.
            // Afterwards the hotspot and its copy may share one list, so polygon pointers taken
            // before must be fetched again through the item.
            const auto takeCopy = [&]() {
                if (mask)
                    maskPolyCopy = QSharedPointer<ZvObjectElementMaskPoly>::create(*mask);
                else
                    polyHotspotCopy = QSharedPointer<ZvObjectElementPolyHotspot>::create(*hotspot);
            };
            // Points.
            for (QPolygon *candidate : std::as_const(candidates)) {
                // Corner points are tested before edges, so a press near a corner grips the point
                // that is there and does not insert another beside it.
                for (int k = 0; k < candidate->size(); ++k) {
                    const QPoint q = candidate->at(k);
                    if (std::abs(ip.x() - q.x()) > tolerance || std::abs(ip.y() - q.y()) > tolerance)
                        continue;
                    activePolygon = candidate;
                    if (!rightButton) {
                        takeCopy();
                        if (item) // the copy shares the list until written
                            activePolygon = &item->polygons[candidates.indexOf(candidate)];
                        // No request yet: polygonMove changes the point in place, and
                        // polygonRelease sends the result with the copy just taken.
                        draggingPolygonPoint = true;
                        draggedPointIndex = k;
                        return false;
                    }
                    emit signalDontShowContextMenu();
                    draggingPolygonPoint = false;
                    // Taking a point from a triangle would leave two, which is no polygon, so the
                    // whole mask is deleted instead.
                    if (mask && candidate->size() < 4) {
                        activePolygon = nullptr;
                        emit signalDeleteObjectElement(tr("Delete Mask Polygon"), mask);
                        p->setActiveObjectElement({});
                    } else if (mask) {
                        takeCopy();
                        candidate->remove(k);
                        emit signalModifyObjectElement(tr("Modify Mask Polygon"), maskPolyCopy, mask,
                                                       ElementMaskPoints);
                    } else {
                        takeCopy();
                        // The index is needed because the copy may now share the list; the polygon
                        // to be changed is reached through the item, not through the old candidate
                        // pointer.
                        const int index = candidates.indexOf(candidate);
                        if (candidate->size() < 4) {
                            // Cleared before removeAt, which makes the address invalid.
                            activePolygon = nullptr;
                            item->polygons.removeAt(index);
                            emit signalModifyObjectElement(tr("Delete Hotspot Polygon"), polyHotspotCopy, hotspot,
                                                           ElementPolygonChanged);
                        } else {
                            activePolygon = &item->polygons[index];
                            activePolygon->remove(k);
                            emit signalModifyObjectElement(tr("Modify Hotspot Polygon"), polyHotspotCopy, hotspot,
                                                           ElementPolygonChanged);
                        }
                    }
                    update();
                    return false;
                }
            }
            // Edges: a new point between two, following the mouse until the release.
            for (QPolygon *candidate : std::as_const(candidates)) {
                const int n = candidate->size();
                // The edge k runs from point k - 1 to point k, and k % n leads back to the start.
                // With four points, k = 4 tests the edge from point 3 to point 0, and a point
                // inserted there goes to the end of the list.
                for (int k = 1; k <= n; ++k) {
                    const QPoint a = candidate->at(k - 1);
                    const QPoint b = candidate->at(k % n);
                    if (!lineClickTest(a.x(), a.y(), b.x(), b.y(), ip.x(), ip.y()))
                        continue;
                    takeCopy();
                    activePolygon = item ? &item->polygons[candidates.indexOf(candidate)] : candidate;
                    // The new point takes index k, between the two ends of the edge, and the drag
                    // goes on with that same index.
                    activePolygon->insert(k, ip);
                    draggingPolygonPoint = true;
                    draggedPointIndex = k;
                    update();
                    return false;
                }
            }
        }
    }
    if (m == ViewerModeMasks && event->button() == Qt::LeftButton) {
        QSharedPointer<ZvObjectElementMaskPoly> chosen;
        // The first mask in list order that contains the press is chosen. A press beside them all
        // leaves chosen null, which clears the selection and the active polygon.
        for (const QSharedPointer<ZvObjectElementMaskPoly> &mask : std::as_const(maskPolys)) {
            if (polyPickTest(&mask->points, ip.x(), ip.y())) {
                chosen = mask;
                break;
            }
        }
        p->setActiveObjectElement(chosen);
        activePolygon = chosen ? &chosen->points : nullptr;
    }
    bool hit = false;
    if ((m == ViewerModeNormal || m == ViewerModePointHotspots || m == ViewerModePolyHotspots) &&
        (m == ViewerModePolyHotspots || showPolyHotspots) && event->button() == Qt::LeftButton) {
        for (const QSharedPointer<ZvObjectElement> &element : std::as_const(p->elements)) {
            auto hotspot = element.dynamicCast<ZvObjectElementPolyHotspot>();
            int itemIndex = 0;
            int index = 0;
            // Elements of other kinds arrive here as a null pointer, which the test reports as a
            // miss.
            if (!polyHsClickTest(hotspot, ip.x(), ip.y(), itemIndex, index))
                continue;
            p->setActiveObjectElement(hotspot);
            activePolygon = &hotspot->polygonItems[itemIndex]->polygons[index];
            hit = true;
            break;
        }
    }
    update();
    // Speaks of polygon hotspots alone; choosing a mask or editing points returns false. The
    // caller uses the result in the normal mode, to tell a click on a hotspot from a click on the
    // object.
    return hit;
}

void ZvObjectImageWidget::polygonMove(QMouseEvent *event)
{
    const QPoint ip = imagePoint(event);
    if (drawingPoly) {
        // While drawing, a move changes the remembered mouse position and no point; points are
        // added by presses.
        mousePoint = ip;
        update();
        return;
    }
    // The index is checked again because the polygon may have fewer points than it had at the
    // press.
    if ((event->buttons() & Qt::LeftButton) && draggingPolygonPoint && activePolygon &&
        draggedPointIndex < activePolygon->size()) {
        (*activePolygon)[draggedPointIndex] = ip;
        update();
    }
}

void ZvObjectImageWidget::polygonRelease(const QSharedPointer<ZvObjectProject> &p)
{
    // A release that ends a drawing click or a mere selection has no dragged point and sends
    // nothing.
    if (!draggingPolygonPoint || !activePolygon)
        return;
    draggingPolygonPoint = false;
    // By the element that was dragged: its own text and tag.
    if (auto mask = p->activeElement.dynamicCast<ZvObjectElementMaskPoly>()) {
        // The mask already holds the moved points; the copy from the press supplies the earlier
        // state, and without it there would be nothing to undo to.
        if (maskPolyCopy)
            emit signalModifyObjectElement(tr("Modify Mask Polygon"), maskPolyCopy, mask, ElementMaskPoints);
    } else if (auto hotspot = p->activeElement.dynamicCast<ZvObjectElementPolyHotspot>()) {
        // The same for a hotspot, whose copy was taken in polygonPress before the point was moved
        // or inserted.
        if (polyHotspotCopy)
            emit signalModifyObjectElement(tr("Modify Polygon Hotspot"), polyHotspotCopy, hotspot, ElementPolygons);
    }
}
