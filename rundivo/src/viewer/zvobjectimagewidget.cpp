/*
 * Paints the processed part of an object image that the viewer hands over and lays the editing
 * aids of the current mode on top: hotspots, crop frame, offset shading, mask polygons and guides.
 * The setters store what the viewer decides (images, zoom, dimensions, column, row and state) and
 * reload the offsets and polygons that depend on them from the project. paintEvent() then draws
 * from this stored state, using a screen copy of the picture that is converted again when the
 * source image or the screen profile changes. The drawing code and the mouse code go through the
 * same few coordinate conversions. The project is held weakly, so methods that need it check first
 * that it still exists.
 */
#include "viewer/zvobjectimagewidget.h"

#include "core/zvimage.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectmasks.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/config/rdvconfigobjecttransformdewobble.h"
#include "project/config/rdvconfigobjecttransformindividual.h"
#include "project/elements/zvobjectelementmaskpoly.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/elements/zvobjectelementpolyhotspot.h"
#include "project/model/zvguide.h"
#include "project/model/zvobjectproject.h"
#include "viewer/zvobjectimageviewer.h"

#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QSettings>

#include <cmath>
#include <cstring>

namespace {
// Null when the project has no config. The three switch readers below test the result first, so a
// project without a config reads as having crop, masks and transform switched off.
RdvConfigObjectImageProcessing *processingNode(const ZvObjectProject &project)
{
    return project.config ? project.config->imageProcessing : nullptr;
}

bool cropEnabled(const ZvObjectProject &project)
{
    RdvConfigObjectImageProcessing *ip = processingNode(project);
    return ip && ip->crop && ip->crop->enable();
}

bool masksEnabled(const ZvObjectProject &project)
{
    RdvConfigObjectImageProcessing *ip = processingNode(project);
    return ip && ip->masks && ip->masks->enable();
}

bool transformEnabled(const ZvObjectProject &project)
{
    RdvConfigObjectImageProcessing *ip = processingNode(project);
    return ip && ip->transform && ip->transform->enable();
}

// The remainder is taken twice because % keeps the sign of a negative number: with 36 columns, -1
// % 36 is -1, plus 36 is 35, and the second % leaves 35. A column of 40 becomes 4. A count of zero
// or less gives 0 instead of a division by zero.
int wrapColumn(int c, int count) { return count > 0 ? ((c % count) + count) % count : 0; }

// Rectangles here are inclusive (x1, y1, x2, y2); an empty one draws nothing.
void fillInclusive(QPainter *painter, int x1, int y1, int x2, int y2, const QColor &colour)
{
    // Reversed corners are ordinary input here: a frame that starts at row 0 asks for a strip
    // above it that ends at row -1.
    if (x2 < x1 || y2 < y1)
        return;
    painter->fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), colour);
}

// The border pixels of an inclusive rectangle.
void outlineInclusive(QPainter *painter, int x1, int y1, int x2, int y2)
{
    // With a one pixel pen, drawRect() covers one pixel more than the width it is given, so the
    // plain difference is right: corners 3 and 7 give width 4 and touch pixels 3 to 7.
    painter->drawRect(QRect(x1, y1, x2 - x1, y2 - y1));
}

QPen dashedPen(const QColor &colour)
{
    QPen pen(colour, 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    return pen;
}

// A row of 8-bit RGBA pixels without a profile (the screen's colours already) as premultiplied
// ARGB: red and blue swapped in each pixel read as a whole (a loop the compiler vectorises),
// premultiplied only where a pixel is translucent.
void rgbaToScreenRow(const uchar *rgba, QRgb *argb, int width)
{
    // Collects the alpha of the row by ANDing the pixels. It keeps its starting value if every
    // pixel has alpha 255; a single pixel with alpha 0x80 leaves 0x80000000.
    quint32 alpha = 0xff000000u;
    for (int x = 0; x < width; ++x) {
        quint32 v;
        // Copied instead of read through a cast pointer, so the bytes need no particular
        // alignment.
        std::memcpy(&v, rgba + 4 * x, 4);
        // On a little-endian machine the bytes R, G, B, A = 10, 20, 30, 80 (hex) read as
        // 0x80302010. Alpha and green stay in place, red moves up and blue moves down, giving
        // 0x80102030.
        argb[x] = (v & 0xff00ff00u) | ((v & 0xffu) << 16) | ((v >> 16) & 0xffu);
        alpha &= v;
    }
    if (alpha != 0xff000000u)
        for (int x = 0; x < width; ++x)
            argb[x] = qPremultiply(argb[x]);
}

// The pixels of an 8-bit image without a profile, or null where a conversion is needed.
const uchar *plainPixels(const ZvImage &image)
{
    // Three things must hold: no embedded profile, 8 bits per channel, and pixels that plainRows()
    // can hand out directly. On null the callers take the slower way through toQImageCms().
    return image.m_iccProfile.isEmpty() && image.format() == ZvImageFormat8 ? ZvObjectImageWidget::plainRows(image)
                                                                            : nullptr;
}
} // namespace

ZvObjectImageWidget::ZvObjectImageWidget(QSharedPointer<ZvObjectProject> project, ZvObjectImageViewer *viewer)
    : QWidget(viewer)
    , viewer(viewer)
    , project(project)
{
    resizeHandleImage = QImage(QStringLiteral(":/images/resizehandle.png"));
    hotspotBlue = QImage(QStringLiteral(":/images/hotspot_blue.png"));
    hotspotRed = QImage(QStringLiteral(":/images/hotspot_red.png"));
    hotspotGrey = QImage(QStringLiteral(":/images/hotspot_grey.png"));
    hintImage = hotspotGrey.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (project)
        cropRect = project->getCropRect({});
    QSettings settings;
    showPointHotspots = settings.value(QStringLiteral("viewer/showpoinths"), true).toBool();
    showPolyHotspots = settings.value(QStringLiteral("viewer/showpolyhs"), true).toBool();
    setCurrentMaskPolys();
    setIndividualOffsets();
    setDewobbleTransform();
    update();
    // Without tracking, Qt reports mouse moves only while a button is down.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Key presses arrive only at the widget with the focus, which this one takes when clicked.
    setFocusPolicy(Qt::ClickFocus);
    // The desktop's own resize shapes stand in for drawn cursors.
    const Qt::CursorShape shapes[5] = { Qt::SizeAllCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor, Qt::SizeHorCursor,
                                        Qt::SizeVerCursor };
    // The cursors are plain pointers owned by this widget; the destructor deletes them.
    for (int i = 0; i < 5; ++i)
        cursors[i] = new QCursor(shapes[i]);
    eyedropperCursor = QCursor(QPixmap(QStringLiteral(":/images/eyedropper_cursor.png")), 7, 25);
    refreshScreenProfile();
}

ZvObjectImageWidget::~ZvObjectImageWidget()
{
    for (QCursor *c : cursors)
        delete c;
    // Deleting null does nothing, so this also holds when no tooltip is open: hideTooltip() sets
    // the pointer to null after its own delete.
    delete tooltipWidget;
}

ViewerMode ZvObjectImageWidget::mode() const { return viewer ? viewer->viewerMode : ViewerModeNormal; }

DewobbleType ZvObjectImageWidget::dewobbleType() const { return viewer ? viewer->dewobbleType : DewobbleNone; }

void ZvObjectImageWidget::setColumnRowState(int c, int r, int s)
{
    // The three fields must be set before the reloads below, which look up masks and offsets by
    // them.
    column = c;
    row = r;
    state = s;
    setCurrentMaskPolys();
    setIndividualOffsets();
    setDewobbleTransform();
    update();
}

void ZvObjectImageWidget::setVisibleImage(QSharedPointer<ZvImage> image) { visibleImage = image; }

// Takes over a new picture and, where possible, builds its screen copy from the one already there.
// The pixel at (x, y) of the new picture is the old one at (x, y) + shift; the rectangle fresh is
// filled from freshPixels, starting at freshAt. If the screen copy was not made from the image
// called from, or the new part does not fit, only the image is stored and the next paint converts
// it whole.
void ZvObjectImageWidget::setVisibleImageMoved(QSharedPointer<ZvImage> image, QSharedPointer<ZvImage> from,
                                               QPoint shift, QRect fresh, QSharedPointer<ZvImage> freshPixels,
                                               QPoint freshAt)
{
    const QImage &old = screenImageConverted;
    // The screen copy must come from exactly this predecessor and already be premultiplied, since
    // its pixels are moved as they are. The size tests keep the row copies below inside
    // freshPixels.
    const bool movable = image && from && screenImageSource == from &&
                         old.format() == QImage::Format_ARGB32_Premultiplied &&
                         (fresh.isEmpty() || (freshPixels && freshAt.x() >= 0 && freshAt.y() >= 0 &&
                                              freshPixels->width() >= freshAt.x() + fresh.width() &&
                                              freshPixels->height() >= freshAt.y() + fresh.height()));
    if (movable) {
        // The same size is moved in place, rows in the order that reads each before it is
        // overwritten; another size is put together in a new picture.
        const int w = image->width();
        const int h = image->height();
        // The size has to be read here: old is a reference to screenImageConverted, which is
        // emptied a few lines further on.
        const QSize oldSize = old.size();
        // One holder of the pixels moved in place, so that writing them copies nothing.
        QImage previous = std::move(screenImageConverted);
        screenImageConverted = QImage();
        QImage next;
        // After the swap next holds the old pixels and previous is null. From here on a null
        // previous means that source and destination are the same memory.
        if (oldSize == QSize(w, h))
            std::swap(next, previous);
        else
            next = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
        // bits() would first copy the pixels if another QImage still shared them, which the moves
        // above avoid.
        uchar *bits = next.bits();
        const qsizetype stride = next.bytesPerLine();
        const uchar *from8 = previous.isNull() ? bits : previous.constBits();
        const qsizetype fromStride = previous.isNull() ? stride : previous.bytesPerLine();
        // The kept part is where both the new pixel and its old place exist. At a width of 100, a
        // shift of 10 keeps columns 0 to 89 (x0 = 0, x1 = 90), and a shift of -10 keeps 10 to 99.
        // x1 and y1 lie one past the end.
        const int x0 = qMax(0, -shift.x());
        const int x1 = qMin(w, oldSize.width() - shift.x());
        const int y0 = qMax(0, -shift.y());
        const int y1 = qMin(h, oldSize.height() - shift.y());
        // Pixels without a profile are the screen's already: their bytes are only reordered, in
        // place, without a picture of the new part in between.
        const uchar *plain8 = fresh.isEmpty() ? nullptr : plainPixels(*freshPixels);
        // Stays a null image when there is nothing new or the bytes can be reordered directly;
        // freshRow() chooses its branch by plain8, not by this image.
        const QImage part =
            fresh.isEmpty() || plain8
                ? QImage()
                : freshPixels->toQImageCms(screenProfile).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Writes the new pixels of one row of the picture and does nothing for a row outside
        // fresh. A default empty rectangle has its bottom at -1, so every row is then skipped.
        const auto freshRow = [&](int y) {
            if (y < fresh.top() || y > fresh.bottom())
                return;
            uchar *to = bits + y * stride + fresh.left() * 4;
            // The row within freshPixels: with fresh starting at row 90 and freshAt at row 2, row
            // 93 of the picture is row 5 of the source.
            const int sy = y - fresh.top() + freshAt.y();
            if (!plain8) {
                std::memcpy(to, part.constScanLine(sy) + freshAt.x() * 4, size_t(fresh.width()) * 4);
                return;
            }
            rgbaToScreenRow(plain8 + sy * qsizetype(freshPixels->rowBytes()) + freshAt.x() * 4,
                            reinterpret_cast<QRgb *>(to), fresh.width());
        };
        // Empty when the shift is as large as the picture or larger; then nothing can be kept and
        // the row loop below writes just the new part.
        const QRect kept(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
        if (previous.isNull() && !kept.isEmpty() && spanMoveFits(QSize(w, h), kept, fresh)) {
            // In place: the kept part as one span, then the new part (see spanMoveFits).
            const qsizetype begin = y0 * stride + x0 * 4;
            // The span runs from the first kept pixel of the first row to just past the last kept
            // pixel of the last row. For 100 by 50 pixels (400 bytes a row) and a shift of 10 to
            // the right it is bytes 0 to 19960, read from byte 40 on, so reading ends at 20000,
            // exactly the end of the picture.
            const qsizetype end = (y1 - 1) * stride + x1 * 4;
            // A zero shift leaves every kept pixel where it is.
            if (!shift.isNull())
                moveSpan(bits + begin, bits + begin + shift.y() * stride + shift.x() * 4, end - begin);
            // This must follow the move: the span also writes over the pixels beside the kept
            // part, and the new part covers those again.
            for (int y = fresh.top(); y <= fresh.bottom(); ++y)
                freshRow(y);
        } else {
            const auto moveRow = [&](int y) {
                // memmove rather than memcpy, because a purely horizontal shift in place reads and
                // writes overlapping parts of the same row.
                std::memmove(bits + y * stride + x0 * 4, from8 + (y + shift.y()) * fromStride + (x0 + shift.x()) * 4,
                             size_t(x1 - x0) * 4);
            };
            // The new part goes in with its row, in the same pass: the rows it lies on are then
            // written once and in order (a tall strip copied afterwards would read the picture again).
            const auto rowDone = [&](int y) {
                // The width test matters beyond speed: a negative x1 - x0 would turn into a huge
                // size_t in moveRow().
                if (x1 > x0 && y >= y0 && y < y1)
                    moveRow(y);
                freshRow(y);
            };
            // Row y reads row y + shift.y(). With a shift of 5, row 0 reads row 5 before that row
            // is written, so the loop runs downwards; a negative shift reads rows above and needs
            // the opposite direction.
            if (shift.y() >= 0) {
                for (int y = 0; y < h; ++y)
                    rowDone(y);
            } else {
                for (int y = h - 1; y >= 0; --y)
                    rowDone(y);
            }
        }
        screenImageConverted = next;
        // Marks the moved copy as belonging to the new image, so that screenImage() returns it at
        // the next paint without converting.
        screenImageSource = image;
        ++screenMoves;
    }
    // Runs on both paths. If nothing was moved, screenImageSource still differs from the new
    // image, and the next paint makes the conversion.
    setVisibleImage(image);
}

// The class must be exactly ZvImage: an object of a derived class with its own meta object gives
// null, as does an image without pixel data. The pointer belongs to the image and is valid only as
// long as the image keeps that data.
uchar *ZvObjectImageWidget::plainRows(const ZvImage &image)
{
    return image.metaObject() == &ZvImage::staticMetaObject && image.m_imageData ? image.m_imageData->pixels : nullptr;
}

// Tells whether the kept rows may be moved as one block, which also overwrites what lies beside
// the kept part. That is right only if fresh refills it. With kept columns 0 to 89 of 100 and
// fresh columns 90 to 99 over the same rows, nothing remains and the answer is true; if fresh is
// just a strip below, columns 90 to 99 remain and the caller moves row by row.
bool ZvObjectImageWidget::spanMoveFits(QSize size, const QRect &kept, const QRect &fresh)
{
    return QRegion(QRect(0, kept.top(), size.width(), kept.height()))
        .subtracted(QRegion(kept))
        .subtracted(QRegion(fresh))
        .isEmpty();
}

// Moves overlapping memory in pieces, starting at the end where the destination runs ahead of the
// source, so no piece overwrites bytes that a later one still has to read. Overlap within a piece
// is left to memmove.
void ZvObjectImageWidget::moveSpan(uchar *dst, const uchar *src, qsizetype bytes)
{
    constexpr qsizetype piece = 64 * 1024;
    if (dst <= src) {
        for (qsizetype at = 0; at < bytes; at += piece)
            std::memmove(dst + at, src + at, size_t(qMin(piece, bytes - at)));
    } else {
        // Works from the back. 150 KiB go as 86 to 150, 22 to 86 and 0 to 22; the qMax() cuts the
        // last piece off at the start.
        for (qsizetype end = bytes; end > 0; end -= piece) {
            const qsizetype at = qMax<qsizetype>(0, end - piece);
            std::memmove(dst + at, src + at, size_t(end - at));
        }
    }
}

void ZvObjectImageWidget::setUnprocessedImage(QSharedPointer<ZvImage> image) { unprocessedImage = image; }

void ZvObjectImageWidget::setVisibleDewobbleBackImage(QSharedPointer<ZvImage> image) { dewobbleBackImage = image; }

void ZvObjectImageWidget::setHelperAlpha(int percent) { helperAlpha = float(percent) / 100.0f; }

// The size of the full image in its own pixels, not of the visible part. It stands in for the crop
// when cropping is off and limits mouse positions and clipped rectangles.
void ZvObjectImageWidget::setImageDimensions(int width, int height)
{
    imageWidth = width;
    imageHeight = height;
}

void ZvObjectImageWidget::setZoom(float z) { zoom = z; }

void ZvObjectImageWidget::setEyedropperMode(bool on) { eyedropperMode = on; }

void ZvObjectImageWidget::setPointHsHints(bool c, bool r)
{
    pointHsHintsColumn = c;
    pointHsHintsRow = r;
}

void ZvObjectImageWidget::setDewobbleMode(bool on, DewobbleType type)
{
    // setDewobbleTransform() asks the viewer for the type and does not see the argument given
    // here, so the viewer must hold the new type before this call.
    if (on)
        setDewobbleTransform();
    setToolTip(on && type == DewobbleNone ? tr("Select the axis you want to dewobble in the Properties pane!")
                                          : QString());
}

// Returns false and leaves x and y untouched when there is no project, transform node or entry for
// the view. The callers set them to zero beforehand and ignore the result.
bool ZvObjectImageWidget::individualOffset(int r, int c, int s, int &x, int &y) const
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    RdvConfigObjectImageProcessing *ip = p ? processingNode(*p) : nullptr;
    if (!ip || !ip->transform)
        return false;
    RdvConfigObjectTransformIndividual *t = ip->transform->getIndividualTransformByRowColumnState(r, c, s);
    if (!t)
        return false;
    x = t->offX();
    y = t->offY();
    return true;
}

void ZvObjectImageWidget::setIndividualOffsets()
{
    indOffX = 0;
    indOffY = 0;
    individualOffset(row, column, state, indOffX, indOffY);
}

void ZvObjectImageWidget::slotIndTransChanged()
{
    setIndividualOffsets();
    update();
}

// Reloads the mask polygons of the current view and finds the one being edited. activePolygon
// points into an element held by maskPolys, so it is cleared before the list and set again from
// the new entries; it must not be kept across a reload.
void ZvObjectImageWidget::setCurrentMaskPolys()
{
    activePolygon = nullptr;
    maskPolys.clear();
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    p->loadMaskPolygons(&maskPolys, column, row, state);
    for (const QSharedPointer<ZvObjectElementMaskPoly> &poly : std::as_const(maskPolys)) {
        if (poly == p->activeElement)
            activePolygon = &poly->points;
    }
    update();
}

// Loads the dewobble offsets of the current row and state, and works out which other image serves
// as the helper for the chosen axis, along with the individual offsets of both. Everything is
// zeroed first, so a missing project or entry means no offset.
void ZvObjectImageWidget::setDewobbleTransform()
{
    anchorImage = majorOffX = majorOffY = minorOffX = minorOffY = rowOffX = rowOffY = 0;
    dewobbleIndOffX = dewobbleIndOffY = dewobbleBackIndOffX = dewobbleBackIndOffY = 0;
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    RdvConfigObjectImageProcessing *ip = processingNode(*p);
    const DewobbleType type = dewobbleType();
    if (type != DewobbleNone && ip && ip->transform) {
        if (RdvConfigObjectTransformDewobble *t = ip->transform->getDewobbleTransformByRowState(row, state)) {
            anchorImage = t->anchorImage();
            majorOffX = t->majorOffX();
            majorOffY = t->majorOffY();
            minorOffX = t->minorOffX();
            minorOffY = t->minorOffY();
            rowOffX = t->rowOffX();
            rowOffY = t->rowOffY();
        }
    }
    // At least one column and row, so that the arithmetic below has a valid count even for an
    // empty project.
    const int columns = qMax(1, p->columns);
    const int rows = qMax(1, p->rows);
    dewobbleBackRow = row;
    int frontRow = row;
    int frontColumn = 0;
    switch (type) {
    // Compares the anchor image with the one half a turn away: with 36 columns and anchor 5 these
    // are columns 5 and 23.
    case DewobbleMajor:
        frontColumn = wrapColumn(anchorImage, columns);
        dewobbleBackColumn = wrapColumn(anchorImage + columns / 2, columns);
        break;
    // The same at right angles to the anchor: a quarter and three quarters of a turn on, columns
    // 14 and 32 for anchor 5 of 36. An anchor of 30 wraps round to 3 and 21.
    case DewobbleMinor:
        frontColumn = wrapColumn(anchorImage + columns / 4, columns);
        dewobbleBackColumn = wrapColumn(anchorImage + 3 * columns / 4, columns);
        break;
    case DewobbleRowOffset:
        // The helper comes from the row before, at the same anchor column. Row 0 has none before
        // it and takes the last row, so with 4 rows it is compared with row 3.
        dewobbleBackRow = row == 0 ? rows - 1 : row - 1;
        frontRow = dewobbleBackRow;
        frontColumn = wrapColumn(anchorImage, columns);
        dewobbleBackColumn = frontColumn;
        break;
    case DewobbleNone: break;
    }
    individualOffset(frontRow, frontColumn, state, dewobbleIndOffX, dewobbleIndOffY);
    individualOffset(dewobbleBackRow, dewobbleBackColumn, state, dewobbleBackIndOffX, dewobbleBackIndOffY);
    // The neighbouring row may have a row offset of its own, which is added to the helper's
    // individual offset so that the helper's total includes both.
    if (type == DewobbleRowOffset && ip && ip->transform) {
        if (RdvConfigObjectTransformDewobble *t =
                ip->transform->getDewobbleTransformByRowState(dewobbleBackRow, state)) {
            dewobbleBackIndOffX += t->rowOffX();
            dewobbleBackIndOffY += t->rowOffY();
        }
    }
    update();
}

// Each switch reads false when its node is absent, by the same tests that the painting uses.
void ZvObjectImageWidget::readSwitches(const ZvObjectProject &p, bool &crop, bool &transform, bool &masks)
{
    crop = cropEnabled(p);
    transform = transformEnabled(p);
    masks = masksEnabled(p);
}

void ZvObjectImageWidget::getIndOff(int &x, int &y) const
{
    x = indOffX;
    y = indOffY;
}

// The offset of the axis being edited, in image pixels; zero while no axis is chosen.
void ZvObjectImageWidget::getDewobbleOffset(int &x, int &y) const
{
    switch (dewobbleType()) {
    case DewobbleMajor:
        x = majorOffX;
        y = majorOffY;
        break;
    case DewobbleMinor:
        x = minorOffX;
        y = minorOffY;
        break;
    case DewobbleRowOffset:
        x = rowOffX;
        y = rowOffY;
        break;
    case DewobbleNone:
        x = 0;
        y = 0;
        break;
    }
}

void ZvObjectImageWidget::getDewobbleIndOffset(int &x, int &y) const
{
    x = dewobbleIndOffX;
    y = dewobbleIndOffY;
}

void ZvObjectImageWidget::getDewobbleBackIndOffset(int &x, int &y) const
{
    x = dewobbleBackIndOffX;
    y = dewobbleBackIndOffY;
}

// The rectangle of the image that a view shows, in image pixels and moved by the view's combined
// offsets. It is the crop when cropping is on and the whole image otherwise. Passing -1 as r
// selects the current view, and c and s are then ignored. Without a project the result is empty.
QRect ZvObjectImageWidget::getEnabledCropRect(bool clipToImage, int r, int c, int s) const
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return QRect();
    if (r == -1) {
        r = row;
        c = column;
        s = state;
    }
    int dx = 0;
    int dy = 0;
    p->getCombinedOffsets(dx, dy, r, c, s);
    QRect rect = cropEnabled(*p) ? cropRect.translated(dx, dy) : QRect(dx, dy, imageWidth, imageHeight);
    if (clipToImage) {
        // right() is the last column inside, hence the step to one past the end and back: in an
        // image 1000 wide, a right edge at 1019 becomes min(1020, 1000) - 1 = 999. Left and top
        // are not touched, so they can still be negative.
        rect.setRight(qMin(rect.right() + 1, imageWidth) - 1);
        rect.setBottom(qMin(rect.bottom() + 1, imageHeight) - 1);
    }
    return rect;
}

// The crop frame in painter coordinates, with scrolling applied. The size is the zoomed distance
// between the first and last pixel, rounded down: 0 to 99 at zoom 2 gives floor(198) - 1, so x2 =
// x1 + 197. getZoomedCropRect() uses the same arithmetic, so both give one size for one crop.
QRect ZvObjectImageWidget::getZoomedAndPannedEnabledCropRect() const
{
    const QRect c = getEnabledCropRect(false);
    const QPointF corner = toPainter(c.topLeft(), QPointF());
    const int x1 = int(corner.x());
    const int y1 = int(corner.y());
    const int x2 = x1 + int(std::floor(float(c.right() - c.left()) * zoom)) - 1;
    const int y2 = y1 + int(std::floor(float(c.bottom() - c.top()) * zoom)) - 1;
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// The stored crop times the zoom, without scroll position, inset or the offsets of the view.
QRect ZvObjectImageWidget::getZoomedCropRect() const
{
    const int x1 = int(float(cropRect.left()) * zoom);
    const int y1 = int(float(cropRect.top()) * zoom);
    const int x2 = x1 + int(std::floor(float(cropRect.right() - cropRect.left()) * zoom)) - 1;
    const int y2 = y1 + int(std::floor(float(cropRect.bottom() - cropRect.top()) * zoom)) - 1;
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// Products with the zoom in float: the crop's edges land on the pixels its handles are tested at.
QPointF ZvObjectImageWidget::toWidget(QPointF p, QPointF origin) const
{
    // Origin is the image point that the content starts at: the crop's corner where the cropped
    // picture is shown, zero where the whole image is. With p = 300, origin 100, scroll 50, zoom 2
    // and an inset of 10, the position is 10 + 150 * 2 = 310.
    const QPointF d = p - origin - QPointF(scrollX, scrollY);
    return QPointF(double(float(inset.x()) + float(d.x()) * zoom), double(float(inset.y()) + float(d.y()) * zoom));
}

// paintEvent() moves the painter by the image offset, so the offset is taken off here; otherwise
// it would count twice.
QPointF ZvObjectImageWidget::toPainter(QPointF p, QPointF origin) const
{
    return toWidget(p, origin) - QPointF(imageOffsetX, imageOffsetY);
}

// The way back from toWidget(), but the result stays multiplied by the zoom: 310 from the example
// there gives 300 + 150 * 2 = 600, and dividing by the zoom of 2 returns 300.
QPointF ZvObjectImageWidget::zoomedFromWidget(QPointF pos, QPointF origin) const
{
    const QPointF d = origin + QPointF(scrollX, scrollY);
    return QPointF(double(float(pos.x() - inset.x()) + float(d.x()) * zoom),
                   double(float(pos.y() - inset.y()) + float(d.y()) * zoom));
}

// Maps a widget position to the image and holds it inside what can be edited: the whole image in
// the crop, dewobble and offset modes, the view's crop in the others. With toImage the result is
// in image pixels, without it in zoomed pixels.
void ZvObjectImageWidget::getMouseCoordinatesOnImage(int &x, int &y, QPoint pos, bool toImage) const
{
    const ViewerMode m = mode();
    float fx;
    float fy;
    if (m == ViewerModeCrop || m == ViewerModeDewobble || m == ViewerModeIndividualOffset) {
        const QPointF zoomed = zoomedFromWidget(pos, QPointF());
        fx = float(zoomed.x());
        fy = float(zoomed.y());
        // The upper limit is the full width, not the last pixel: in an image 1000 wide the largest
        // x is 1000. A right edge is thus reachable, but the value must not be used as a pixel
        // index unchecked.
        fx = qMin(qMax(fx, 0.0f), float(imageWidth) * zoom);
        fy = qMin(qMax(fy, 0.0f), float(imageHeight) * zoom);
    } else {
        // The unclipped rectangle gives the origin and the lower limits, the clipped one the upper
        // limits, so a crop that hangs over the right or bottom edge ends at the image.
        const QRect unclipped = getEnabledCropRect(false);
        const QRect clipped = getEnabledCropRect(true);
        const QPointF zoomed = zoomedFromWidget(pos, unclipped.topLeft());
        fx = float(zoomed.x());
        fy = float(zoomed.y());
        fx = qMax(fx, float(unclipped.left()) * zoom);
        fy = qMax(fy, float(unclipped.top()) * zoom);
        fx = qMin(fx, float(clipped.right() + 1) * zoom);
        fy = qMin(fy, float(clipped.bottom() + 1) * zoom);
    }
    if (toImage) {
        fx /= zoom;
        fy /= zoom;
    }
    x = int(fx);
    y = int(fy);
}

// Reads the crop back from the config, where it is stored as position and size. Without a crop
// node the previous rectangle stays.
void ZvObjectImageWidget::setCropRectangle()
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    RdvConfigObjectImageProcessing *ip = p ? processingNode(*p) : nullptr;
    if (!ip || !ip->crop)
        return;
    const int x1 = ip->crop->readValueInteger("xpos", 0);
    const int y1 = ip->crop->readValueInteger("ypos", 0);
    // The corners are inclusive: position 10 and width 100 give 10 to 109. A width of 0 puts the
    // right edge before the left, which is an empty rectangle.
    const int x2 = x1 + ip->crop->readValueInteger("width", 0) - 1;
    const int y2 = y1 + ip->crop->readValueInteger("height", 0) - 1;
    cropRect = QRect(QPoint(x1, y1), QPoint(x2, y2));
    update();
}

// The list holds plain pointers and does not own the guides: clearGuides() forgets them without
// deleting, so a guide must outlive its place in this list.
void ZvObjectImageWidget::addNewGuide(ZvGuide *guide) { guides.append(guide); }

void ZvObjectImageWidget::moveGuide(const QString &id, double position)
{
    // The first guide with this id is moved; an unknown id changes nothing.
    for (ZvGuide *g : std::as_const(guides)) {
        if (g->id == id) {
            g->position = position;
            return;
        }
    }
}

void ZvObjectImageWidget::clearGuides() { guides.clear(); }

// Whether a hotspot placed at column c, row r and state s also shows in the current view. In its
// own column and row it needs the same state or any of the reuse flags. Elsewhere one coordinate
// must still match: placed at column 2, row 0 with reuseColumn, it shows at column 5, row 0, but
// not at column 5, row 1.
bool ZvObjectImageWidget::appliesToView(const ZvObjectElementHotspot &hotspot, int c, int r, int s) const
{
    if (c == column && r == row)
        return s == state || hotspot.reuseColumn || hotspot.reuseRow || hotspot.reuseState;
    if (c == column)
        return hotspot.reuseRow;
    if (r == row)
        return hotspot.reuseColumn;
    return false;
}

void ZvObjectImageWidget::hideTooltip()
{
    if (!tooltipWidget)
        return;
    tooltipWidget->hide();
    delete tooltipWidget;
    // Set to null so that a second call returns early and the destructor does not delete it again.
    tooltipWidget = nullptr;
}

void ZvObjectImageWidget::refreshScreenProfile()
{
    const QByteArray profile = ZvImage::getScreenIccProfile(this);
    // Both screen copies carry the colours of the old profile. Forgetting what they were made from
    // forces a new conversion at the next paint; an unchanged profile keeps them.
    if (profile != screenProfile) {
        screenProfile = profile;
        screenImageSource.reset();
        screenBackSource.reset();
    }
}

bool ZvObjectImageWidget::event(QEvent *e)
{
    // A move to another screen may change the colour profile; look again then.
    if (e->type() == QEvent::ScreenChangeInternal || e->type() == QEvent::Show)
        refreshScreenProfile();
    // Every event still reaches QWidget::event() below, the tooltip request included.
    if (e->type() == QEvent::ToolTip)
        tooltipEvent(e);
    // The arrows nudge here rather than step the view while there is something to nudge.
    if (e->type() == QEvent::ShortcutOverride && handlesKey(static_cast<QKeyEvent *>(e)))
        e->accept();
    // The base class distributes events to handlers such as paintEvent() and resizeEvent(). For
    // the accepted override above, Qt then sends the key as a normal press instead of triggering a
    // shortcut.
    return QWidget::event(e);
}

// Returns the picture in the screen's colours and converts it only when it differs from the one
// converted last. The comparison is by pointer, so a changed picture has to arrive as a new
// object: pixels altered within the same ZvImage would go unnoticed. The image must not be null,
// which paintEvent() checks.
const QImage &ZvObjectImageWidget::screenImage(QSharedPointer<ZvImage> image, QSharedPointer<ZvImage> &convertedFrom,
                                               QImage &converted, bool premultiplied)
{
    if (convertedFrom == image)
        return converted;
    const uchar *rgba = premultiplied ? plainPixels(*image) : nullptr;
    if (rgba) {
        // Bytes without a profile are only reordered; a picture of the same size goes into the
        // screen copy's pixels, since fresh memory of a view's size costs more than the work.
        const QSize size(image->width(), image->height());
        // A copy whose pixels are shared with another QImage would be duplicated by scanLine()
        // before being overwritten, so a new picture is made then too.
        if (converted.size() != size || converted.format() != QImage::Format_ARGB32_Premultiplied ||
            !converted.isDetached())
            converted = QImage(size, QImage::Format_ARGB32_Premultiplied);
        // Rows are stepped by the image's own row length, which need not be width * 4.
        const qsizetype rowBytes = qsizetype(image->rowBytes());
        for (int y = 0; y < size.height(); ++y)
            rgbaToScreenRow(rgba + y * rowBytes, reinterpret_cast<QRgb *>(converted.scanLine(y)), size.width());
    } else {
        converted = image->toQImageCms(screenProfile);
        if (premultiplied) {
            // Opaque pixels are premultiplied as they are: only a translucent one needs a pass
            // that writes the picture again.
            const int w = converted.width();
            const int h = converted.height();
            const uchar *bits = converted.constBits();
            const qsizetype stride = converted.bytesPerLine();
            quint32 alpha = 0xff000000u;
            // The scan ends after the first row that holds a translucent pixel, since the answer
            // is known by then.
            for (int y = 0; y < h && alpha == 0xff000000u; ++y) {
                const QRgb *row = reinterpret_cast<const QRgb *>(bits + y * stride);
                for (int x = 0; x < w; ++x)
                    alpha &= row[x];
            }
            // Changing the format label leaves the pixels as they are, which is correct at alpha
            // 255 throughout; one translucent pixel requires the real conversion.
            if (alpha == 0xff000000u)
                converted.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
            else
                converted.convertTo(QImage::Format_ARGB32_Premultiplied);
        }
    }
    convertedFrom = image;
    ++screenConversions;
    return converted;
}

void ZvObjectImageWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Scroll bars shown or hidden resize the view after the viewer laid it out.
    if (viewer)
        viewer->viewportResized();
}

// Draws in layers, each over the last: the picture, hotspots, the helper image, the frame of the
// current mode, ruler guides, and a grey veil while no dewobble axis is chosen. From the translate
// on, (0, 0) is the picture's top left corner, the system that toPainter() delivers.
void ZvObjectImageWidget::paintEvent(QPaintEvent *)
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    QPainter painter(this);
    QRect z = getZoomedAndPannedEnabledCropRect();
    const bool showPoint = showPointHotspots;
    const bool showPoly = showPolyHotspots;
    if (!visibleImage)
        return;
    painter.translate(imageOffsetX, imageOffsetY);
    painter.drawImage(0, 0, screenImage(visibleImage, screenImageSource, screenImageConverted, true));
    const int vw = visibleImage->width();
    const int vh = visibleImage->height();
    // Keeps handles and shading within the picture. drawOffsetOverlay() depends on it as well: it
    // cuts a piece out of the current clip region, which would be empty if no clip had been set.
    painter.setClipRect(QRect(0, 0, vw, vh), Qt::ReplaceClip);

    const ViewerMode m = mode();
    const DewobbleType type = dewobbleType();
    // In the two hotspot modes their own kind is drawn even if the setting hides it;
    // paintHotspots() decides for each kind.
    if ((m == ViewerModeNormal || m == ViewerModePointHotspots || m == ViewerModePolyHotspots) &&
        (showPoint || showPoly || m == ViewerModePointHotspots || m == ViewerModePolyHotspots))
        paintHotspots(showPoint, showPoly, &painter);

    if ((m == ViewerModeDewobble || m == ViewerModeIndividualOffset) && dewobbleBackImage) {
        painter.setOpacity(helperAlpha);
        painter.drawImage(0, 0, screenImage(dewobbleBackImage, screenBackSource, screenBackConverted));
        // Opacity stays in force until changed, so it is put back before the overlays.
        painter.setOpacity(1.0);
    }

    const bool crop = cropEnabled(*p);
    const bool masks = masksEnabled(*p);
    const bool transform = transformEnabled(*p);
    const int x1 = z.left();
    const int y1 = z.top();
    const int x2 = z.right();
    const int y2 = z.bottom();
    if (m == ViewerModeCrop && crop) {
        drawRectOverlay(z, &painter);
        drawGuides(z, &painter);
        // Difference draws the distance between pen and background, so the lines stand out on both
        // dark and bright pictures: dark grey 128 gives 128 on black and 127 on white.
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
        painter.setPen(QPen(Qt::darkGray, 1, Qt::SolidLine));
        painter.setBrush(Qt::NoBrush);
        const int mx = x1 + (x2 - x1 + 1) / 2;
        const int my = y1 + (y2 - y1 + 1) / 2;
        // Eight squares of 10 pixels straddle the corners and the middles of the edges. With x1 =
        // 100 the left ones cover 95 to 104, with x2 = 199 the right ones 195 to 204, so each lies
        // half inside the frame and half outside.
        outlineInclusive(&painter, x1 - 5, y1 - 5, x1 + 4, y1 + 4);
        outlineInclusive(&painter, x2 - 4, y1 - 5, x2 + 5, y1 + 4);
        outlineInclusive(&painter, x1 - 5, y2 - 4, x1 + 4, y2 + 5);
        outlineInclusive(&painter, x2 - 4, y2 - 4, x2 + 5, y2 + 5);
        outlineInclusive(&painter, mx - 5, y1 - 5, mx + 4, y1 + 4);
        outlineInclusive(&painter, x1 - 5, my - 5, x1 + 4, my + 4);
        outlineInclusive(&painter, x2 - 4, my - 5, x2 + 5, my + 4);
        outlineInclusive(&painter, mx - 5, y2 - 4, mx + 4, y2 + 5);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else if (transform &&
               (m == ViewerModeIndividualOffset || (m == ViewerModeDewobble && type == DewobbleRowOffset))) {
        int dwx = 0, dwy = 0, rox = 0, roy = 0;
        p->getDewobbleOffset(dwx, dwy, row, column, state);
        // The row offset comes from the project while individual offsets are edited, and from this
        // widget's own copy while the row offset itself is the thing being edited.
        if (m == ViewerModeIndividualOffset) {
            p->getDewobbleRowOffset(rox, roy, row, column, state);
        } else {
            rox = rowOffX;
            roy = rowOffY;
        }
        // Offsets are in image pixels and z is in painter pixels, so the sum is zoomed before it
        // is added: 15 pixels at zoom 2 move a frame at 40 to 70.
        const int mxl = int(float(dwx + indOffX + rox) * zoom + float(x1));
        const int myt = int(float(dwy + indOffY + roy) * zoom + float(y1));
        const QRect moved(QPoint(mxl, myt), z.size());
        drawRectOverlay(moved, &painter);
        drawGuides(moved, &painter);
        drawOffsetOverlay(z, int(float(indOffX) * zoom), int(float(indOffY) * zoom), &painter, false);
    } else if (transform && m == ViewerModeDewobble && (type == DewobbleMajor || type == DewobbleMinor)) {
        // Two frames build on each other: front is the crop moved by the front image's individual
        // offset, and axis is front moved further by the offset of the axis being edited.
        const QRect front(
            QPoint(int(float(x1) + float(dewobbleIndOffX) * zoom), int(float(y1) + float(dewobbleIndOffY) * zoom)),
            z.size());
        const int ax = type == DewobbleMajor ? majorOffX : minorOffX;
        const int ay = type == DewobbleMajor ? majorOffY : minorOffY;
        const QRect axis(
            QPoint(int(float(front.left()) + float(ax) * zoom), int(float(front.top()) + float(ay) * zoom)), z.size());
        drawRectOverlay(axis, &painter);
        drawGuides(axis, &painter);
        painter.save();
        // The shading of the individual offset is kept out of the axis frame, which shows the
        // result and should stay clear. The surrounding save and restore bring the full clip back
        // for the stronger shading that follows.
        painter.setClipRegion(painter.clipRegion().subtracted(QRegion(axis)));
        drawOffsetOverlay(z, int(float(dewobbleIndOffX) * zoom), int(float(dewobbleIndOffY) * zoom), &painter, false);
        painter.restore();
        drawOffsetOverlay(front, int(float(ax) * zoom), int(float(ay) * zoom), &painter, true);
    } else if (m == ViewerModeMasks && masks) {
        for (const QSharedPointer<ZvObjectElementMaskPoly> &poly : std::as_const(maskPolys)) {
            bool active;
            bool drawing;
            // While a polygon is being drawn, it is the active one, whatever element is selected
            // in the project.
            if (drawingPoly) {
                active = drawing = poly == newMaskPoly;
            } else {
                active = poly == p->activeElement;
                drawing = false;
            }
            // The -1 values stand for the current view, see getEnabledCropRect().
            drawPolygon(&poly->points, active, drawing, &painter, -1, -1, -1);
        }
    }

    drawRulerGuides(painter, transform, z);

    if (m == ViewerModeDewobble && type == DewobbleNone) {
        painter.setOpacity(0.5);
        painter.fillRect(QRect(0, 0, vw, vh), Qt::gray);
        painter.setOpacity(1.0);
    }
}

void ZvObjectImageWidget::paintHotspots(bool showPoint, bool showPoly, QPainter *painter)
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    // Only the corner is used, as the origin of all point hotspots. drawPolygon() takes its corner
    // from the clipped rectangle, which is the same for the same view, because clipping changes
    // just right and bottom.
    const QRect crop = getEnabledCropRect(false);
    const ViewerMode m = mode();
    const auto mapX = [&](double px) { return toPainter(QPointF(px, 0), crop.topLeft()).x(); };
    const auto mapY = [&](double py) { return toPainter(QPointF(0, py), crop.topLeft()).y(); };
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);

    if (showPoint || m == ViewerModePointHotspots) {
        for (const QSharedPointer<ZvObjectElement> &element : std::as_const(p->elements)) {
            auto hotspot = element.dynamicCast<ZvObjectElementPointHotspot>();
            if (!hotspot)
                continue;
            const bool active = element == p->activeElement;
            // Hints show where the selected hotspot sits in the three columns or rows on either
            // side, to help place it evenly.
            if (active && (pointHsHintsColumn || pointHsHintsRow)) {
                painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
                const int columns = qMax(1, p->columns);
                const int rows = qMax(1, p->rows);
                for (const ZvObjectElementPointHotspot::PointHotspotItem *pos : std::as_const(hotspot->positions)) {
                    for (int i = 1; i <= 3; ++i) {
                        // Nearer neighbours are stronger: 0.45, 0.3 and 0.15 for one, two and
                        // three steps.
                        painter->setOpacity(0.6 - 0.15 * i);
                        int next = column + i;
                        int prev = column - i;
                        // Neighbours wrap round the ends: from column 35 of 36, two steps on is 37
                        // - 36 = 1, and one step back from column 0 is 35. Rows wrap in the same
                        // way.
                        if (next >= columns)
                            next -= columns;
                        if (prev < 0)
                            prev += columns;
                        int below = row + i;
                        int above = row - i;
                        if (below >= rows)
                            below -= rows;
                        if (above < 0)
                            above += rows;
                        // A column hint must match in row and state, a row hint in column and
                        // state, so the hints follow one direction at a time.
                        const bool byColumn = pointHsHintsColumn && pos->row == row && pos->state == state &&
                                              (pos->column == next || pos->column == prev);
                        const bool byRow = pointHsHintsRow && pos->column == column && pos->state == state &&
                                           (pos->row == below || pos->row == above);
                        if (byColumn || byRow)
                            painter->drawImage(QRect(int(mapX(pos->x) - 10), int(mapY(pos->y) - 10), 20, 20),
                                               hintImage);
                    }
                }
                painter->setOpacity(1.0);
            }
            for (const ZvObjectElementPointHotspot::PointHotspotItem *pos : std::as_const(hotspot->positions)) {
                if (!appliesToView(*hotspot, pos->column, pos->row, pos->state))
                    continue;
                const double bx = mapX(pos->x);
                const double by = mapY(pos->y);
                if (!hotspot->customImageFile.isEmpty()) {
                    // The stored size is used as screen pixels: the position follows the zoom, but
                    // the hotspot picture does not grow with it.
                    const int cw = hotspot->width;
                    const int ch = hotspot->height;
                    const QRect r(int(bx - cw / 2), int(by - ch / 2), cw, ch);
                    // Loaded at the first paint that needs it. As long as the picture stays null,
                    // the load is tried again at each paint.
                    if (hotspot->loadedImage.isNull())
                        hotspot->loadCustomImage(p);
                    painter->setOpacity(active ? 1.0 : 0.6);
                    painter->drawImage(r, hotspot->loadedImage);
                    painter->setOpacity(1.0);
                    if (active) {
                        painter->setPen(QPen(Qt::red, 1));
                        painter->setBrush(Qt::NoBrush);
                        outlineInclusive(painter, r.left(), r.top(), r.right(), r.bottom());
                        // Handles of 16 by 16 pixels, moved by 8 so that each is centred on its
                        // corner.
                        for (const QPoint &corner : { r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight() })
                            painter->drawImage(QRect(corner - QPoint(8, 8), QSize(16, 16)), resizeHandleImage);
                    }
                } else {
                    painter->drawImage(QRect(int(bx - 18), int(by - 18), 36, 36), active ? hotspotRed : hotspotBlue);
                }
            }
        }
    }

    if (showPoly || m == ViewerModePolyHotspots) {
        for (const QSharedPointer<ZvObjectElement> &element : std::as_const(p->elements)) {
            auto hotspot = element.dynamicCast<ZvObjectElementPolyHotspot>();
            if (!hotspot)
                continue;
            const bool active = element == p->activeElement;
            for (ZvObjectElementPolyHotspot::PolyHotspotItem *item : std::as_const(hotspot->polygonItems)) {
                if (!appliesToView(*hotspot, item->column, item->row, item->state))
                    continue;
                // A polygon that belongs to another view and is only reused here is drawn with
                // that view's crop corner as its origin, so it keeps its place relative to the
                // crop although the two views have different offsets.
                const bool here = item->column == column && item->row == row && item->state == state;
                // Read only: a write would detach a list shared with a copy and move the polygons
                // that the editing points at.
                for (const QPolygon &shown : std::as_const(item->polygons)) {
                    QPolygon *polygon = const_cast<QPolygon *>(&shown);
                    // Compared by points, not by address, so a polygon with the same points as the
                    // one being drawn counts as well.
                    const bool drawing = drawingPolygon && *polygon == *drawingPolygon;
                    if (here)
                        drawPolygon(polygon, active, drawing, painter, -1, -1, -1);
                    else
                        drawPolygon(polygon, active, drawing, painter, item->row, item->column, item->state);
                }
            }
        }
    }
    // The painter goes on to the overlays of paintEvent(), so the smoothing is switched off again.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
}

// Dims everything outside r and draws a dashed frame on its border.
void ZvObjectImageWidget::drawRectOverlay(QRect r, QPainter *painter)
{
    const int w = visibleImage ? visibleImage->width() : width();
    const int h = visibleImage ? visibleImage->height() : height();
    const QColor grey(128, 128, 128, 128);
    // Four strips that do not overlap, since the half transparent grey would be darker where it is
    // laid twice. For a picture of 100 by 80 and a frame from (20, 10) to (69, 49) they are rows 0
    // to 9, columns 0 to 19 and 70 to 99 beside the frame, and rows 50 to 79. A strip outside the
    // picture comes out empty and is skipped.
    fillInclusive(painter, 0, 0, w - 1, r.top() - 1, grey);
    fillInclusive(painter, 0, r.top(), r.left() - 1, r.bottom(), grey);
    fillInclusive(painter, r.right() + 1, r.top(), w - 1, r.bottom(), grey);
    fillInclusive(painter, 0, r.bottom() + 1, w - 1, h - 1, grey);
    painter->setCompositionMode(QPainter::CompositionMode_Difference);
    painter->setPen(dashedPen(Qt::lightGray));
    painter->setBrush(Qt::NoBrush);
    outlineInclusive(painter, r.left(), r.top(), r.right(), r.bottom());
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Draws lines at the half and the quarters of r. For r starting at 0 and 101 wide they lie at 25,
// 50 and 75, as fractions are cut off.
void ZvObjectImageWidget::drawGuides(QRect r, QPainter *painter)
{
    painter->setCompositionMode(QPainter::CompositionMode_Difference);
    const int x1 = r.left();
    const int y1 = r.top();
    const int x2 = r.right();
    const int y2 = r.bottom();
    const int w = x2 + 1 - x1;
    const int h = y2 + 1 - y1;
    painter->setPen(dashedPen(Qt::lightGray));
    painter->drawLine(x1 + w / 2, y1, x1 + w / 2, y2 + 1);
    painter->drawLine(x1, y1 + h / 2, x2 + 1, y1 + h / 2);
    QPen quarter(QColor(Qt::lightGray), 1, Qt::CustomDashLine, Qt::SquareCap, Qt::BevelJoin);
    // The pattern counts in pen widths: two pixels drawn, two left out, which sets the quarter
    // lines apart from the dashed middle ones.
    quarter.setDashPattern({ 2, 2 });
    painter->setPen(quarter);
    const int qx1 = x1 + w / 4;
    const int qx3 = int(double(w) * 3.0 * 0.25 + x1);
    const int qy1 = int(0.25 * h + y1);
    const int qy3 = int(double(h) * 3.0 * 0.25 + y1);
    painter->drawLine(qx1, y1, qx1, y2 + 1);
    painter->drawLine(qx3, y1, qx3, y2 + 1);
    painter->drawLine(x1, qy1, x2 + 1, qy1);
    painter->drawLine(x1, qy3, x2 + 1, qy3);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Shades the part of r that r moved by (dx, dy) no longer covers. For r from 0 to 99 a dx of 15
// shades columns 0 to 14 and a dx of -15 columns 85 to 99; without an offset nothing is shaded.
void ZvObjectImageWidget::drawOffsetOverlay(QRect r, int dx, int dy, QPainter *painter, bool strong)
{
    const QColor colour(128, 128, 128, strong ? 128 : 64);
    const QRect shifted = r.translated(dx, dy);
    painter->save();
    painter->setClipRegion(painter->clipRegion().subtracted(QRegion(shifted)));
    fillInclusive(painter, r.left(), r.top(), r.right(), r.bottom(), colour);
    painter->restore();
}

// Draws one polygon given in image pixels. r, c and s name the view whose crop corner is its
// origin, with r = -1 for the current one. The polygon is only read.
void ZvObjectImageWidget::drawPolygon(QPolygon *polygon, bool active, bool drawing, QPainter *painter, int r, int c,
                                      int s)
{
    if (!polygon)
        return;
    const QRect crop = getEnabledCropRect(true, r, c, s);
    const int cx = crop.left();
    const int cy = crop.top();
    QPolygon mapped;
    mapped.reserve(polygon->size() + 1);
    const QPointF origin(cx, cy);
    for (const QPoint &pt : std::as_const(*polygon))
        mapped.append(toPainter(pt, origin).toPoint());
    // While drawing, the mouse position serves as a provisional last corner, so the shape follows
    // the mouse before the next click. It goes into the mapped copy, for which the extra place was
    // reserved, and leaves the polygon itself alone.
    if (drawing && drawingPoly) {
        const QPointF at = toPainter(mousePoint, origin);
        mapped.append(QPoint(int(at.x()), int(at.y())));
    }
    const QColor outline = active ? QColor(242, 47, 47, 255) : QColor(69, 112, 173, 255);
    const QColor fill = active ? QColor(242, 47, 47, 128) : QColor(69, 112, 173, 128);
    painter->setPen(QPen(outline, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawPolygon(mapped, Qt::OddEvenFill);
    painter->setBrush(QBrush(fill, Qt::SolidPattern));
    painter->drawPolygon(mapped, Qt::OddEvenFill);
    painter->setBrush(Qt::NoBrush);
    if (active) {
        // Runs over the stored points, not the mapped ones, so the provisional corner at the mouse
        // gets no handle.
        for (const QPoint &pt : std::as_const(*polygon)) {
            const QPointF at = toPainter(pt, origin) - QPointF(8, 8);
            painter->drawImage(QRect(int(at.x()), int(at.y()), 16, 16), resizeHandleImage);
        }
    }
}

void ZvObjectImageWidget::drawRulerGuides(QPainter &painter, bool, QRect &z)
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    const ViewerMode m = mode();
    // Guides are left out while offsets or dewobble are edited, where the frames have centre and
    // quarter lines of their own.
    if (!p || !showGuides || m == ViewerModeDewobble || m == ViewerModeIndividualOffset)
        return;
    const int vw = visibleImage ? visibleImage->width() : 0;
    const int vh = visibleImage ? visibleImage->height() : 0;
    const QRect crop = getEnabledCropRect(false);
    const bool cropMode = m == ViewerModeCrop;
    painter.setPen(QPen(QColor(115, 255, 247, 255), 1, Qt::SolidLine));
    // The painter position of the content point at the scroll position; guides count from there.
    const QPoint shift = toPainter(QPointF(scrollX, scrollY), QPointF()).toPoint();
    for (const ZvGuide *g : std::as_const(guides)) {
        const bool vertical = g->orientation == Qt::Vertical;
        const int scroll = vertical ? scrollX : scrollY;
        const int full = vertical ? imageWidth : imageHeight;
        const int zLow = vertical ? z.left() : z.top();
        const int zHigh = vertical ? z.right() : z.bottom();
        const int size = vertical ? crop.width() : crop.height();
        const int c1 = vertical ? cropRect.left() : cropRect.top();
        const int c2 = vertical ? cropRect.right() : cropRect.bottom();
        const int offset = vertical ? shift.x() : shift.y();
        float b;
        int spanLow;
        int spanHigh;
        // b is the scroll position measured from the centre that guides count from: the middle of
        // the image in crop mode, the middle of the shown frame otherwise. With a frame 200 wide,
        // zoom 1, no scroll and no offset, b is -100, so a guide at 30 lands on 130 and its mirror
        // on 70.
        if (cropMode) {
            b = float(scroll) * zoom + float(full) * zoom * -0.5f;
            spanLow = zLow;
            spanHigh = zHigh + 1;
        } else {
            b = zoom * float(scroll) - float((zHigh - zLow + 1) / 2);
            spanLow = 0;
            spanHigh = vertical ? vw : vh;
        }
        const int d = int(zoom * float(g->getPixelPosition(size)));
        int a = d;
        int am = -d;
        if (cropMode) {
            // The distance from the centre of the crop to the centre of the image, which moves the
            // guides from one to the other. In an image 1000 wide with a crop from 100 to 499, s =
            // 500 - 100 - 200 = 200. At zoom 1 without scroll b is -500, so a guide at 30 lands on
            // 30 - 200 + 500 = 330, which is 30 past the crop's centre at 300.
            const int s = full / 2 - c1 - (c2 - c1 + 1) / 2;
            a = int(float(d) - float(s) * zoom);
            am = int(float(-d) - float(s) * zoom);
        }
        const int pos = offset + a - int(b);
        const int mirrorPos = offset + am - int(b);
        // Both limits are exclusive, so a guide that falls exactly on the edge of the frame or
        // picture is not drawn.
        if (pos > spanLow && pos < spanHigh) {
            if (vertical)
                painter.drawLine(pos, 0, pos, vh);
            else
                painter.drawLine(0, pos, vw, pos);
        }
        if (g->mirrored) {
            if (vertical)
                painter.drawLine(mirrorPos, 0, mirrorPos, vh);
            else
                painter.drawLine(0, mirrorPos, vw, mirrorPos);
        }
    }
}
