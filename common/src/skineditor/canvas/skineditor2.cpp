/*
 * Paints the skin canvas and converts between widget pixels and skin coordinates. The canvas has a
 * size in skin units, which zoom turns into the widget's fixed size, and an offset that makes room
 * for elements left of or above the window. slotUpdateEditor takes size and grid from the model;
 * paintEvent then draws from the background up to the elements, skipping what is not exposed.
 * paintWidgetPreview sends elements through the same painting code into an image. The model is
 * held weakly and has to be checked before use.
 */
#include "skineditor/canvas/skineditor2.h"

#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skin/skingeometrypass.h"
#include "skin/skinnumbers.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QQueue>
#include <QSettings>
#include <QTransform>
#include <QVector>

#include <algorithm>
#include <climits>
#include <cmath>

using SkinNumbers::truncToInt;

namespace {
// A preview picture larger than this on either side is scaled down to fit.
constexpr int kPreviewLimit = 4096;
} // namespace

SkinEditor2::SkinEditor2(QSharedPointer<ZvSkinController> skinController, QSharedPointer<SkinModel2> skinModel,
                         ZvSkinEditorWindowBase *window)
    : QWidget(window)
    , controller(skinController)
    , model(skinModel)
    , editorWindow(window)
{
    // update is overloaded, so qOverload<> picks the version without arguments. Every change of
    // the model thus schedules a repaint, but the canvas size follows only through
    // slotUpdateEditor.
    if (skinModel)
        connect(skinModel.data(), &SkinModel2::changed, this, qOverload<>(&QWidget::update));
    setFixedSize(truncToInt(canvasWidth * zoom), truncToInt(canvasHeight * zoom));
    setAcceptDrops(true);
    // Without tracking, move events would arrive only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // This policy makes the widget emit the signal connected below instead of handling the menu
    // itself.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &SkinEditor2::showContextMenu);
    m_backgroundColor = readBackgroundColor();
}

SkinEditor2::~SkinEditor2() { holdKeys(false); }

// The shift from skin to canvas coordinates. In extended mode the canvas starts at the extent's
// corner, so with extent.left at -30 the offset is 30 and an element at x -30 lands on the canvas
// edge. Otherwise both systems coincide.
QPoint SkinEditor2::getCurrentOffset() const
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !extendedMode(*document))
        return QPoint(0, 0);
    return QPoint(truncToInt(-document->extent.left), truncToInt(-document->extent.top));
}

// Undoes the painting steps in reverse: first the zoom, then the offset. At zoom 2 with an offset
// of 30, pixel 100 is canvas unit 50 and skin coordinate 20.
void SkinEditor2::getMouseCoordinates(QPoint pos, int &x, int &y) const
{
    const QPoint offset = getCurrentOffset();
    x = truncToInt(pos.x() / zoom) - offset.x();
    y = truncToInt(pos.y() / zoom) - offset.y();
}

bool SkinEditor2::isToolResizable(int tool)
{
    switch (tool) {
    case ToolSelect:
    case ToolRectangle:
    case ToolText:
    case ToolContainer:
    case ToolScrollArea:
    case ToolTimer:
    case ToolCloner:
    case ToolExternal:
    case ToolMap:
    case ToolVideo:
    case ToolSeekbar:
    case ToolPdf:
    case ToolCodeElement: return true;
    // A new tool counts as not resizable until it is listed above.
    default: return false;
    }
}

bool SkinEditor2::isCurrentToolResizable() const { return isToolResizable(currentTool); }

// Tests two points, the top left and the bottom right corner of the element; one of them inside is
// enough, and the edges count as inside. The offset is taken off the rectangle because element
// positions are in skin coordinates.
bool SkinEditor2::isElementVisibleInCanvas(QSharedPointer<SkinElement> element, QRect visible) const
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!element || !document)
        return false;
    const QPoint offset = getCurrentOffset();
    const int left = visible.left() - offset.x();
    const int top = visible.top() - offset.y();
    const int width = std::min(visible.width(), canvasWidth);
    const int height = std::min(visible.height(), canvasHeight);
    const auto inside = [&](int px, int py) {
        return px >= left && px <= left + width && py >= top && py <= top + height;
    };
    return inside(truncToInt(element->x()), truncToInt(element->y())) ||
           inside(truncToInt(element->x() + element->w()), truncToInt(element->y() + element->h()));
}

// True when the canvas spans the model's extent instead of just the window. Offset, size and
// painting all have to ask this same question, or elements would be drawn shifted against the
// canvas.
bool SkinEditor2::extendedMode(const SkinModel2 &document) const
{
    return document.showOffCanvasElements || document.expanded;
}

// Takes the mode as an argument, so the caller decides which size applies. An extent from -30 to
// 350 makes the canvas 380 units wide, and 760 pixels at zoom 2.
void SkinEditor2::updateCanvasSize(const SkinModel2 &document, bool extended)
{
    if (extended) {
        canvasWidth = truncToInt(document.extent.right - document.extent.left);
        canvasHeight = truncToInt(document.extent.bottom - document.extent.top);
    } else {
        canvasWidth = document.windowWidth();
        canvasHeight = document.windowHeight();
    }
    setFixedWidth(truncToInt(canvasWidth * zoom));
    update();
    setFixedHeight(truncToInt(canvasHeight * zoom));
    update();
}

void SkinEditor2::slotUpdateEditor()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    updateCanvasSize(*document, extendedMode(*document));
    gridSize = document->grid;
    update();
}

void SkinEditor2::setShowOffCanvasElements(bool show)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (document) {
        document->showOffCanvasElements = show;
        // While an element is expanded the canvas keeps that element's extent.
        if (!document->expanded)
            updateCanvasSize(*document, show);
    }
    update();
}

// Switches the culling, the filled grid bands and the cache together, since all of them depend on
// this one choice.
void SkinEditor2::setPaintSavings(bool on)
{
    m_savings = on;
    m_cache.setEnabled(on);
    update();
}

bool SkinEditor2::focusNextPrevChild(bool next)
{
    Q_UNUSED(next);
    // Returning false tells Qt that no focus change took place, so Tab goes on to the key handler
    // instead of leaving the canvas.
    return false;
}

QColor SkinEditor2::readBackgroundColor() const
{
    QSettings settings;
    const QColor color(settings.value(QStringLiteral("skineditor/canvasbgcolor"), QStringLiteral("white")).toString());
    // A missing setting falls back to white through the default above, an unreadable one through
    // this test.
    return color.isValid() ? color : QColor(Qt::white);
}

// Formats as minutes, seconds and milliseconds. 75042 gives 1 minute, a rest of 15042, 15 seconds
// and 42 milliseconds, shown as "01:15:042". Minutes are padded to two digits and simply grow
// longer from 100 on.
QString SkinEditor2::timerText(int milliseconds)
{
    const int t = milliseconds;
    const int minutes = t / 60000;
    const int rest = t - minutes * 60000;
    const int seconds = rest / 1000;
    const int millis = t - minutes * 60000 - seconds * 1000;
    const QString m = t >= 600000 ? QString::number(minutes) : QStringLiteral("0") + QString::number(minutes);
    const QString s = rest > 9999 ? QString::number(seconds) : QStringLiteral("0") + QString::number(seconds);
    return QStringLiteral("%1:%2:%3").arg(m, s, QStringLiteral("%1").arg(millis, 3, 10, QLatin1Char('0')));
}

void SkinEditor2::paintEvent(QPaintEvent *event)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    // A paint reads positions and sizes of every element many times and changes none.
    const SkinGeometryPass pass;
    const QPoint offset = getCurrentOffset();
    QPainter painter(this);
    // From here on all drawing is in canvas units; only the event's region stays in widget pixels.
    painter.scale(zoom, zoom);
    m_backgroundColor = readBackgroundColor();
    // Sets up what exposed() reads while the elements are painted. Origin and clip are reset so
    // that nothing from an earlier paint shifts or cuts the test.
    m_culling = m_savings;
    m_cullRegion = event->region();
    m_cullOrigin = QPointF();
    m_cullClip = QRectF();

    const bool extended = extendedMode(*document);
    const bool expanded = document->expanded && document->expandElement;
    QRect window(offset.x(), offset.y(), document->windowWidth(), document->windowHeight());
    if (expanded) {
        const SkinElement &e = *document->expandElement;
        // While an element is expanded, its own rectangle takes the place of the window, both here
        // and in the border.
        window =
            QRect(truncToInt(e.x() + offset.x()), truncToInt(e.y() + offset.y()), truncToInt(e.w()), truncToInt(e.h()));
    }
    if (!extended) {
        painter.fillRect(QRect(0, 0, canvasWidth, canvasHeight), m_backgroundColor);
    } else {
        QColor surround;
        // Black needs a fixed grey, because lighter() multiplies the brightness and leaves black
        // as it is. Other colours are darkened or lightened away from their own side, so the
        // window stands out from its surround.
        if (m_backgroundColor.rgb() == qRgb(0, 0, 0))
            surround = QColor(0x80, 0x80, 0x80);
        else if (m_backgroundColor.lightnessF() > 0.5)
            surround = m_backgroundColor.darker(120);
        else
            surround = m_backgroundColor.lighter(150);
        // The surround covers the whole canvas first and the window is painted over it, so the
        // order of these two fills matters.
        painter.fillRect(QRect(0, 0, canvasWidth, canvasHeight), QBrush(surround, Qt::SolidPattern));
        painter.fillRect(window, m_backgroundColor);
    }
    if (gridSize > 0)
        paintGrid(&painter, offset.x(), offset.y());
    if (!expanded)
        paintMargins(&painter);
    if (extended)
        paintCanvasBorders(&painter);
    // Grid, margins, borders and guides are drawn before the elements and so lie beneath them.
    paintGuides(&painter);

    if (expanded) {
        // Only the children are painted, not the expanded element itself. The list is a copy, so
        // the loop does not depend on the element's own list.
        const QList<QSharedPointer<SkinElement>> children = document->expandElement->children;
        for (const QSharedPointer<SkinElement> &child : children)
            paintSkinElement(&painter, child, true, offset, 1.0f, false);
    } else if (document->root) {
        paintSkinElement(&painter, document->root, true, offset, 1.0f, false);
    }

    if (dragRectVisible) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
        // The drag rectangle is in skin coordinates, hence the shift. It is drawn last to stay
        // visible above the elements.
        painter.translate(offset);
        painter.drawRect(dragRect);
    }
    // The region belongs to this one event. Leaving culling on would make a later drawing outside
    // a paint skip elements by a stale region.
    m_culling = false;
    m_cullRegion = QRegion();
}

// Tells whether a rectangle can touch the pixels being repainted; with culling off the answer is
// always yes. Without origin or clip, a square at 10,10 of side 20 grows to 9,9 and side 22, which
// at zoom 2 is 18,18 and side 44 in pixels. toAlignedRect rounds outwards, so a partly covered
// pixel still counts.
bool SkinEditor2::exposed(const QRectF &r) const
{
    if (!m_culling)
        return true;
    // A unit wider for pens that straddle the edges.
    QRectF c = r.translated(m_cullOrigin).adjusted(-1, -1, 1, 1);
    // A null clip means that there is none. Otherwise only the part inside the clip can show, so
    // just that part is tested against the region.
    if (!m_cullClip.isNull()) {
        if (!c.intersects(m_cullClip))
            return false;
        c &= m_cullClip;
    }
    return m_cullRegion.intersects(QRectF(c.topLeft() * zoom, c.size() * zoom).toAlignedRect());
}

void SkinEditor2::paintGrid(QPainter *painter, int offsetX, int offsetY)
{
    painter->setPen(QPen(QColor(0xc0, 0xc0, 0xc0), 1));
    // A grid of 1 is drawn with a step of 5.
    const int step = gridSize >= 2 ? gridSize : 5;
    // Only the lines and dots of the exposed part; the others would be clipped away.
    int fromX = 0, toX = canvasWidth, fromY = 0, toY = canvasHeight;
    if (m_culling) {
        const QRect b = m_cullRegion.boundingRect();
        // The region is in pixels and is divided by zoom to get canvas units. The extra units on
        // each side keep lines whose pen reaches into the exposed part from just outside.
        const QRectF exposedPart = QRectF(QPointF(b.topLeft()) / zoom, QSizeF(b.size()) / zoom).adjusted(-1, -1, 1, 1);
        fromX = std::max(0, int(exposedPart.left()) - 1);
        toX = std::min(canvasWidth, int(exposedPart.right()) + 2);
        fromY = std::max(0, int(exposedPart.top()) - 1);
        toY = std::min(canvasHeight, int(exposedPart.bottom()) + 2);
    }
    // Moves the first line forward by whole steps, so the grid keeps its place whichever part is
    // repainted. From start 3 with step 10 and an exposed part at 25, it gives 3 + 31 / 10 * 10 =
    // 33.
    const auto firstAtOrAfter = [](int start, int from, int s) {
        return from <= start ? start : start + (from - start + s - 1) / s * s;
    };
    // Steps of 2 and 3 are too dense for lines and become dots, handed over in one call instead of
    // one per dot.
    if (step < 4) {
        QVector<QPoint> dots;
        for (int y = firstAtOrAfter(0, fromY, step); y < toY; y += step) {
            for (int x = firstAtOrAfter(0, fromX, step); x < toX; x += step)
                dots.append(QPoint(x, y));
        }
        painter->drawPoints(dots.constData(), int(dots.size()));
        return;
    }
    // Finds the first line that lets the grid pass through the skin's origin. With offset 30 and
    // step 20 it starts at 10, so the next line falls on 30; with offset -7 and step 10 it starts
    // at 3.
    const auto firstLine = [step](int offset) { return offset >= 0 ? offset % step : step - (-offset) % step; };
    const int firstX = firstAtOrAfter(firstLine(offsetX), fromX, step);
    const int firstY = firstAtOrAfter(firstLine(offsetY), fromY, step);

    // A pen walks its line pixel by pixel, a quarter of a full repaint at 100 %. At a whole
    // scale every line covers the same band of pixels around its place, so the bands are
    // filled instead, as learnt from one line drawn with the same pen.
    const QTransform t = painter->combinedTransform();
    const qreal scale = t.m11();
    // The shortcut needs an unrotated, evenly scaled painter with whole numbers for scale and
    // shift; otherwise a line's pixels would vary with its position. The upper limit keeps the
    // probe picture in gridBand at 192 pixels a side.
    if (m_savings && t.type() <= QTransform::TxScale && scale == t.m22() && scale >= 1 && scale <= 16 &&
        scale == std::floor(scale) && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy())) {
        const GridBand band = gridBand(int(scale), painter->pen());
        if (band.valid) {
            const QColor colour = painter->pen().color();
            // Turns the band from device pixels back into canvas units. At scale 2 a band from -1
            // to 0 starts 0.5 units before the line and is 1 unit wide.
            const qreal from = (band.from) / scale;
            const qreal width = (band.to - band.from + 1) / scale;
            // The rectangles run one unit past both ends of the canvas, so the bands reach its
            // edges.
            for (int x = firstX; x < toX; x += step)
                painter->fillRect(QRectF(x + from, -1, width, canvasHeight + 2), colour);
            for (int y = firstY; y < toY; y += step)
                painter->fillRect(QRectF(-1, y + from, canvasWidth + 2, width), colour);
            return;
        }
    }
    // The plain way, used when the savings are off, the scale does not fit or no usable band was
    // found.
    for (int x = firstX; x < toX; x += step)
        painter->drawLine(x, 0, x, canvasHeight);
    for (int y = firstY; y < toY; y += step)
        painter->drawLine(0, y, canvasWidth, y);
}

// Learns which pixels a line covers by drawing one and looking. Results are kept by scale alone,
// failures included, so every call must bring the same kind of pen; a pen of another width or
// colour would need a wider key.
SkinEditor2::GridBand SkinEditor2::gridBand(int scale, const QPen &pen)
{
    auto found = m_gridBands.find(scale);
    if (found != m_gridBands.end())
        return found.value();
    // One vertical and one horizontal line across a small picture: each must cover one
    // unbroken band, the same on every row (column), from edge to edge.
    constexpr int kUnits = 12;
    // The line lies in the middle of the picture, so its band is not cut off at the borders.
    constexpr int kAt = 6;
    const int side = kUnits * scale;
    const auto probe = [&](bool vertical) {
        QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            // The painter lives in its own block, so drawing has ended before the pixels are read.
            QPainter p(&picture);
            p.scale(scale, scale);
            p.setPen(pen);
            if (vertical)
                p.drawLine(kAt, 0, kAt, kUnits);
            else
                p.drawLine(0, kAt, kUnits, kAt);
        }
        GridBand band;
        for (int across = 0; across < side; ++across) {
            int from = -1, to = -1;
            for (int along = 0; along < side; ++along) {
                const QRgb pixel = vertical ? picture.pixel(along, across) : picture.pixel(across, along);
                if (qAlpha(pixel) == 0)
                    continue;
                // A pixel of another colour means blending, and a gap means a broken band; a plain
                // fill could reproduce neither, so the probe gives up.
                if (pixel != pen.color().rgba() || (to >= 0 && to != along - 1))
                    return GridBand();
                if (from < 0)
                    from = along;
                to = along;
            }
            // A row without any pixel, or one that differs from the first, also rules the fill
            // out: the line must run evenly from edge to edge.
            if (from < 0 || (across > 0 && (from != band.from + kAt * scale || to != band.to + kAt * scale)))
                return GridBand();
            // Stored relative to the line's place, so it fits any line. At scale 2 the line sits
            // at pixel 12, and covering pixels 11 and 12 gives -1 and 0.
            band.from = from - kAt * scale;
            band.to = to - kAt * scale;
        }
        band.valid = true;
        return band;
    };
    GridBand band = probe(true);
    const GridBand across = probe(false);
    // paintGrid uses one band for both directions, so the vertical and horizontal results must
    // agree.
    if (!band.valid || !across.valid || across.from != band.from || across.to != band.to)
        band = GridBand();
    m_gridBands.insert(scale, band);
    return band;
}

// Margins are measured inwards from the window's edges, and one of 0 or less draws nothing. With
// offset 30, window width 320 and a right margin of 10, the line is at x 340.
void SkinEditor2::paintMargins(QPainter *painter)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    const QPoint o = getCurrentOffset();
    const int w = document->windowWidth();
    const int h = document->windowHeight();
    painter->setPen(QPen(QColor(0xff, 0, 0), 1, Qt::DashLine));
    if (document->marginLeft > 0)
        painter->drawLine(o.x() + document->marginLeft, o.y(), o.x() + document->marginLeft, o.y() + h);
    if (document->marginRight > 0)
        painter->drawLine(o.x() + w - document->marginRight, o.y(), o.x() + w - document->marginRight, o.y() + h);
    if (document->marginTop > 0)
        painter->drawLine(o.x(), o.y() + document->marginTop, o.x() + w, o.y() + document->marginTop);
    if (document->marginBottom > 0)
        painter->drawLine(o.x(), o.y() + h - document->marginBottom, o.x() + w, o.y() + h - document->marginBottom);
}

void SkinEditor2::paintCanvasBorders(QPainter *painter)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    const QPoint o = getCurrentOffset();
    QRect r(o.x(), o.y(), document->windowWidth(), document->windowHeight());
    if (document->expanded && document->expandElement) {
        const SkinElement &e = *document->expandElement;
        r = QRect(truncToInt(e.x() + o.x()), truncToInt(e.y() + o.y()), truncToInt(e.w()), truncToInt(e.h()));
    }
    painter->setPen(QPen(QColor(255, 204, 0), 1));
    // drawRect also fills with the current brush, which would cover the grid and margins already
    // drawn.
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r);
}

// Draws a line across the whole canvas for each element in guideElements, at the edge or centre
// its value names, then the window's own centre lines. The keys are dereferenced directly, so no
// null element may be put into the map.
void SkinEditor2::paintGuides(QPainter *painter)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    const QPen elementPen(QColor(0, 255, 0), 1, Qt::SolidLine);
    const QPen centrePen(QColor(231, 226, 0), 1, Qt::SolidLine);
    const QPoint o = getCurrentOffset();
    painter->setPen(elementPen);
    for (auto it = guideElements.constBegin(); it != guideElements.constEnd(); ++it) {
        const SkinElement &e = *it.key();
        switch (it.value()) {
        case GuideLeft:
        case GuideHorCenter:
        case GuideRight: {
            // For an element at x 10 with width 50 the three cases give 10, 35 and 60; the offset
            // is added before truncating.
            const float c = it.value() == GuideLeft        ? e.x()
                            : it.value() == GuideHorCenter ? e.x() + e.w() * 0.5f
                                                           : e.x() + e.w();
            const int x = truncToInt(c + float(o.x()));
            painter->drawLine(x, 0, x, canvasHeight);
            break;
        }
        case GuideTop:
        case GuideVertCenter:
        case GuideBottom: {
            const float c = it.value() == GuideTop          ? e.y()
                            : it.value() == GuideVertCenter ? e.y() + e.h() * 0.5f
                                                            : e.y() + e.h();
            const int y = truncToInt(c + float(o.y()));
            painter->drawLine(0, y, canvasWidth, y);
            break;
        }
        }
    }
    painter->setPen(centrePen);
    const int w = document->windowWidth();
    const int h = document->windowHeight();
    if (windowCenterGuideH)
        painter->drawLine(0, h / 2 + o.y(), canvasWidth, h / 2 + o.y());
    if (windowCenterGuideV)
        painter->drawLine(w / 2 + o.x(), 0, w / 2 + o.x(), canvasHeight);
}

// Paints the whole window, or only the selection, into an image. A null image is returned without
// a document or root, for an empty area or when the picture cannot be allocated, so callers must
// check for it.
QImage SkinEditor2::paintWidgetPreview(bool selectionOnly)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !document->root)
        return QImage();
    m_backgroundColor = readBackgroundColor();
    // Culling is tied to a paint event's region and would drop elements here. The old value is
    // saved, and every return below has to put it back.
    const bool culling = m_culling;
    m_culling = false;

    QSize size;
    QPoint offset;
    QList<QSharedPointer<SkinElement>> tops;
    if (!selectionOnly) {
        size = QSize(document->windowWidth(), document->windowHeight());
        tops.append(document->root);
    } else {
        // Start values that any element within these limits replaces. If nothing is selected they
        // remain, the width comes out as -199960, and the method returns a null image.
        qint64 minX = 100000, minY = 100000, maxX = -100000, maxY = -100000;
        QQueue<QSharedPointer<SkinElement>> queue;
        queue.enqueue(document->root);
        while (!queue.isEmpty()) {
            const QSharedPointer<SkinElement> e = queue.dequeue();
            for (const QSharedPointer<SkinElement> &child : e->children)
                queue.enqueue(child);
            if (e == document->root)
                continue;
            // Everything below a selected element counts as well, because a child can reach beyond
            // its parent and would otherwise be cut off.
            if (!document->selection.contains(e) && !document->parentSelected(e))
                continue;
            // Room for the border on both sides, added to the far edges only; the 20 units around
            // the picture cover the near ones up to that width.
            const int extra = 2 * e->borderWidth();
            if (e->x() < float(minX))
                minX = truncToInt(e->x());
            if (e->y() < float(minY))
                minY = truncToInt(e->y());
            maxX = std::max<qint64>(maxX, qint64(truncToInt(e->x() + e->w())) + extra);
            maxY = std::max<qint64>(maxY, qint64(truncToInt(e->y() + e->h())) + extra);
        }
        // Adds 20 units on each side, and the offset below moves the smallest x to 20. Bounds from
        // 50 to 150 give a width of 140 and an offset of -30.
        const qint64 width = maxX - minX + 40;
        const qint64 height = maxY - minY + 40;
        if (width <= 0 || height <= 0) {
            m_culling = culling;
            return QImage();
        }
        size = QSize(int(std::min<qint64>(width, INT_MAX / 8)), int(std::min<qint64>(height, INT_MAX / 8)));
        offset = QPoint(int(20 - minX), int(20 - minY));
        for (const QSharedPointer<SkinElement> &e : document->selection) {
            // An element with a selected parent is painted along with that parent; listing it too
            // would paint it twice.
            if (!document->parentSelected(e))
                tops.append(e);
        }
    }
    if (size.isEmpty()) {
        m_culling = culling;
        return QImage();
    }
    // A huge selection is scaled down, aspect kept, rather than failing to allocate.
    double scale = 1.0;
    // One factor for both sides keeps the aspect: 8192 by 2048 is scaled by 0.5 to 4096 by 1024.
    if (size.width() > kPreviewLimit || size.height() > kPreviewLimit)
        scale = std::min(double(kPreviewLimit) / size.width(), double(kPreviewLimit) / size.height());
    // The lower bound of 1 saves very thin pictures: 100000 by 3 would round to a height of 0 and
    // give no image.
    const QSize pictureSize(std::clamp(qRound(size.width() * scale), 1, kPreviewLimit),
                            std::clamp(qRound(size.height() * scale), 1, kPreviewLimit));
    QImage picture(pictureSize, QImage::Format_ARGB32);
    if (picture.isNull()) {
        m_culling = culling;
        return QImage();
    }
    // A selection keeps a transparent background, so only its elements show; the whole window is
    // laid on white.
    picture.fill(selectionOnly ? Qt::transparent : Qt::white);
    {
        QPainter painter(&picture);
        painter.scale(scale, scale);
        for (const QSharedPointer<SkinElement> &e : tops)
            paintSkinElement(&painter, e, false, offset, 1.0f, false);
    }
    m_culling = culling;
    return picture;
}
