// The element frame: selection marks, the order of children, the kinds that hold other
// elements and the rectangle operations the rectangle-like kinds share.
#include "skineditor/canvas/skineditor2.h"

#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skin/skinnumbers.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>

using SkinNumbers::truncToInt;

namespace {

// True when the element carries the lock flag itself or when the document reports a locked parent,
// so an unlocked child of a locked parent counts as locked too.
bool lockedWithAncestors(const SkinModel2 &document, const QSharedPointer<SkinElement> &element)
{
    return element->guiLocked || document.parentGuiLocked(element);
}

// The painter state every element starts from, whatever the element before it left.
class PainterStateGuard
{
public:
    // Saves on construction and restores on destruction, so the painter state comes back at the
    // end of the scope, early returns included. Nested guards unwind in reverse order, which keeps
    // the save stack balanced.
    explicit PainterStateGuard(QPainter *painter)
        : m_painter(painter)
    {
        m_painter->save();
    }
    ~PainterStateGuard() { m_painter->restore(); }
    // A copy would call restore() a second time for a single save(), so copying is ruled out.
    PainterStateGuard(const PainterStateGuard &) = delete;
    PainterStateGuard &operator=(const PainterStateGuard &) = delete;

private:
    QPainter *m_painter;
};

} // namespace

// Gives the area an element may paint on, in its own coordinates before any paint offset. A null
// rectangle means that no bound is known. This one asks the element for its real selection and
// border rectangles, whereas cullBound estimates them from the position and size.
QRectF SkinEditor2::paintBound(SkinElement &element, bool markerPreview) const
{
    // A marker draws other elements at its own place: always painted.
    if (element.elementType() == ElementTypeMark)
        return QRectF();
    const float x = element.x();
    const float y = element.y();
    const QRectF box = QRectF(element.selectRect(markerPreview)) | QRectF(element.rect()) |
                       QRectF(x, y, element.w() + 1, element.h() + 1);
    return withKindAndPens(element, box, x, y);
}

// The bound paintSkinElement tests before drawing. It may be too large but must not be too small:
// an element whose paint reaches past it would disappear while part of it is still exposed.
QRectF SkinEditor2::cullBound(SkinElement &element) const
{
    if (element.elementType() == ElementTypeMark)
        return QRectF();
    // Positions walk up the tree, so each is read once here. Every kind's selection rectangle
    // and border box lie within 10 units of the box (a hotspot's target reaches 10 out from
    // its point), and truncation moves them by less than one more.
    const float x = element.x();
    const float y = element.y();
    const float w = element.w();
    const float h = element.h();
    // Normalizing swaps the edges of a box with a negative width or height, so that the 11 units
    // added below move its edges outwards. Those 11 are the 10 units of reach plus one for
    // truncation.
    const QRectF box =
        QRectF(x, y, w + float(element.borderWidthHorCombined()), h + float(element.borderWidthVertCombined()))
            .normalized() |
        QRectF(x, y, w + 1, h + 1).normalized();
    return withKindAndPens(element, box.adjusted(-11, -11, 11, 11), x, y);
}

// Grows a box by what its kind draws outside it, then by the pen margin. Both bounds go through
// here, so a kind that starts painting beyond its box needs a case in this switch.
QRectF SkinEditor2::withKindAndPens(SkinElement &element, QRectF bound, float x, float y) const
{
    const float w = element.w();
    const float h = element.h();
    switch (element.elementType()) {
    // With x 0 and w 100 this spans -200 to 301: the cells 0 to 300 of a normal cloner and the
    // cells -200 to 100 of an inverted one.
    case ElementTypeCloner:
        // At most three cells either way, mirrored when inverted.
        bound |= QRectF(x - 2 * w, y - 2 * h, 5 * w + 1, 5 * h + 1);
        break;
    case ElementTypeTimer:
        // The timeout text is not clipped.
        bound |= QRectF(x, y - 20, 400, 60);
        break;
    case ElementTypeSeekbar: {
        const auto &bar = static_cast<const SkinElementSeekbar &>(element);
        // The larger of the playhead and the bar's full height serves as reach on every side. A
        // playhead of 30 on a bar 10 high without borders gives a strip 60 high around the bar's
        // middle, starting 30 before it and ending 30 after it.
        const float d = float(std::max(bar.playheadSize, truncToInt(h) + bar.borderWidthVertCombined()));
        bound |= QRectF(x - d, y + h / 2 - d, w + 2 * d, 2 * d);
        break;
    }
    default: break;
    }
    // Pens straddle the outline: brackets are 5 wide, the target frame twice the zoom.
    const double margin = 4 + 2 * int(zoom);
    // Half of a pen lies outside the outline, 2.5 for the brackets and int(zoom) for the target
    // frame. At zoom 2.5 the margin is 4 + 2 * 2 = 8, which covers both.
    return bound.adjusted(-margin, -margin, margin, margin);
}

// Draws one element and then calls itself for the children, so children lie over their parent and
// later siblings over earlier ones. The offset is added to element coordinates to get painter
// coordinates, and it is passed down unchanged because an element's position already includes its
// parents.
void SkinEditor2::paintSkinElement(QPainter *painter, QSharedPointer<SkinElement> element, bool showSelection,
                                   QPoint offset, float scale, bool markerPreview)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element)
        return;
    // A direct child of a scroll area is drawn only while scroll content is being painted, when
    // the clip and offset suit it. The area held as expandElement is the exception: its children
    // may be drawn without that.
    const QSharedPointer<SkinElement> parent = element->parent.toStrongRef();
    if (parent && parent->elementType() == ElementTypeScrollArea && parent != document->expandElement &&
        !paintingScrollContent)
        return;
    // Returning before the children are visited hides the whole subtree, whatever their own flags
    // say.
    if (!element->guiVisible)
        return;

    const SkinElementType type = element->elementType();
    // Tells whether the element itself is drawn. Children are still visited when it is false,
    // since they may lie outside their parent's box and be exposed on their own.
    bool own = true;
    if (m_culling) {
        const QRectF bound = cullBound(*element);
        // A null bound counts as exposed. The bound is moved by the offset first, because the test
        // works in the painter's current coordinates.
        own = bound.isNull() || exposed(bound.translated(offset));
    }

    if (own) {
        // Ends before the children are visited, so a brush, clip or transform left by this element
        // does not reach them.
        PainterStateGuard base(painter);
        const QRect r = element->selectRect(markerPreview);
        const bool active = element == document->activeElement;
        const bool safeArea =
            type == ElementTypeContainer && static_cast<const SkinElementContainer &>(*element).useSafeArea;
        {
            // Only the marks are drawn under a translated painter. The paint methods below add the
            // offset themselves, so this translation has to be undone before the switch or the
            // offset would count twice.
            PainterStateGuard marks(painter);
            painter->translate(offset);
            if ((active || document->selection.contains(element)) && showSelection && !safeArea) {
                // The later assignments win: the display state picks blue, green or red, a lock
                // turns that grey, and a marker preview replaces either with pink.
                QColor colour = displayState == 1   ? QColor(38, 117, 197)
                                : displayState == 2 ? QColor(91, 161, 73)
                                                    : QColor(255, 0, 0);
                if (lockedWithAncestors(*document, element))
                    colour = QColor(192, 192, 192);
                if (markerPreview)
                    colour = QColor(255, 175, 175);
                painter->setBrush(Qt::NoBrush);
                painter->setPen(QPen(colour, active ? 2 : 1));
                painter->drawRect(r);
                if (active) {
                    painter->setPen(QPen(colour, 5));
                    const int left = r.left();
                    const int top = r.top();
                    // QRect::right() is one less than left + width, while drawRect strokes its
                    // right edge at left + width. For left 10 and width 50 the brackets must meet
                    // the frame at 60, not at 59.
                    const int right = left + r.width();
                    const int bottom = top + r.height();
                    // Bracket arms are 20 long at most and shrink with the frame: a frame 12 wide
                    // gets arms of 12, so they do not stick out past the opposite corner.
                    const int a = std::min(r.width(), 20);
                    const int b = std::min(r.height(), 20);
                    painter->drawLine(left, top, left + a, top);
                    painter->drawLine(left, top, left, top + b);
                    painter->drawLine(right - a, top, right, top);
                    painter->drawLine(right, top, right, top + b);
                    painter->drawLine(left, bottom - b, left, bottom);
                    painter->drawLine(left, bottom, left + a, bottom);
                    painter->drawLine(right, bottom - b, right, bottom);
                    painter->drawLine(right - a, bottom, right, bottom);
                }
            }
            if (element == document->targetHighlightElement) {
                painter->setBrush(Qt::NoBrush);
                // Below zoom 1 the width becomes 0, which Qt draws as a line one pixel wide, so
                // the frame stays visible.
                painter->setPen(QPen(QColor(113, 250, 252), 2 * int(zoom)));
                painter->drawRect(r);
            }
            if (guideElements.contains(element)) {
                painter->setBrush(Qt::NoBrush);
                painter->setPen(QPen(QColor(0, 255, 0), 1, Qt::SolidLine));
                painter->drawRect(r);
            }
        }

        // The marks are already drawn, so whatever a kind fills here lies over them. A timer has
        // no case because it is painted after its children, further down.
        switch (type) {
        case ElementTypeCloner: paintSkinElementCloner(*element, painter, offset); break;
        case ElementTypeContainer: paintSkinElementContainer(*element, painter, offset); break;
        case ElementTypeButton: paintSkinElementButton(*element, painter, offset); break;
        case ElementTypeImage: paintSkinElementImage(*element, painter, offset); break;
        case ElementTypeText: paintSkinElementText(*element, painter, offset); break;
        case ElementTypeExternal: paintSkinElementExternal(*element, painter, offset); break;
        case ElementTypeScrollArea: paintSkinElementScrollarea(*element, painter, showSelection, offset); break;
        case ElementTypeSeekbar: paintSkinElementSeekbar(*element, painter, offset); break;
        case ElementTypePdf: paintSkinElementPdf(*element, painter, offset); break;
        case ElementTypeRectangle: paintSkinElementRectangle(*element, painter, offset); break;
        case ElementTypeSvg: paintSkinElementSvg(*element, painter, offset); break;
        case ElementTypeLottie: paintSkinElementLottie(*element, painter, offset); break;
        case ElementTypeHotspot: paintSkinElementHotspot(*element, painter, offset); break;
        case ElementTypeMark:
            paintSkinElementMarker(*element, painter, showSelection, offset, scale, markerPreview);
            break;
        case ElementTypeVideo: paintSkinElementVideo(*element, painter, offset); break;
        case ElementTypeCode: paintSkinElementCode(*element, painter, offset); break;
        default: break;
        }
    } else if (type == ElementTypeScrollArea) {
        // Its children are drawn only inside its box, which is not exposed.
        return;
    }

    // A scroll area sends its children through this method from paintSkinElementScrollarea, with
    // its own clip and offset, so they are left out here.
    if (type != ElementTypeScrollArea) {
        // Holding a copy keeps the list and its elements alive for the loop, even if the element's
        // own list changes meanwhile.
        const QList<QSharedPointer<SkinElement>> children = element->children;
        for (const QSharedPointer<SkinElement> &child : children)
            paintSkinElement(painter, child, showSelection, offset, scale, markerPreview);
    }
    // Coming after the children puts the timer's own drawing on top of them.
    if (type == ElementTypeTimer && own) {
        PainterStateGuard base(painter);
        paintSkinElementTimer(*element, painter, offset);
    }
}

void SkinEditor2::paintSkinElementContainer(const SkinElement &element, QPainter *painter, QPoint offset)
{
    if (static_cast<const SkinElementContainer &>(element).useSafeArea)
        return;
    // The outline contrasts with the editor background: a brightness of 0.2 gives white, 0.8 gives
    // black. Exactly 0.5 still gives white.
    QColor colour = m_backgroundColor.valueF() <= 0.5 ? QColor(Qt::white) : QColor(Qt::black);
    colour.setAlpha(128);
    painter->setPen(QPen(colour, 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRect(truncToInt(element.x() + float(offset.x())), truncToInt(element.y() + float(offset.y())),
                            truncToInt(element.w()), truncToInt(element.h())));
}

// Shows the clones as fading grey cells beside the original, at most three by three. The direction
// decides which axis gets the computed count n; the other axis always shows three cells, the
// original's among them.
void SkinEditor2::paintSkinElementCloner(const SkinElement &element, QPainter *painter, QPoint offset)
{
    const auto &cloner = static_cast<const SkinElementCloner &>(element);
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(element.rect().translated(offset));

    const float x = element.x();
    const float y = element.y();
    const float w = element.w();
    const float h = element.h();
    const int wi = truncToInt(w);
    const int hi = truncToInt(h);
    const QSharedPointer<SkinElement> parent = element.parent.toStrongRef();
    const float parentW = parent ? parent->w() : 0.0f;
    const float parentH = parent ? parent->h() : 0.0f;
    const float repeat = cloner.clonerRepeat;
    // A cloner narrower or lower than one unit counts one clone.
    const auto perSize = [](int length, int size) { return size > 0 ? std::max(1, length / size) : 1; };
    const bool rows =
        cloner.clonerDirection == ElementDirectionHorizontal || cloner.clonerDirection == ElementDirectionSingleRow;
    // Counts rows when the clones run sideways and columns when they run down. It stays 0 for a
    // unit that does not fit the direction, and then no cells are drawn.
    int n = 0;
    if (cloner.clonerDirection == ElementDirectionSingleRow || cloner.clonerDirection == ElementDirectionSingleColumn) {
        n = 1;
    } else if (cloner.clonerDirection == ElementDirectionHorizontal) {
        switch (cloner.clonerRepeatUnit) {
        case ElementUnitPixels: n = perSize(truncToInt(repeat), hi); break;
        // A parent 400 high at 50 percent gives 200, and clones 60 high then make 200 / 60 = 3
        // rows. Without a parent the length is 0, which perSize still turns into one row.
        case ElementUnitPercent: n = perSize(truncToInt(double(parentH * repeat) / 100.0), hi); break;
        case ElementUnitRows: n = truncToInt(repeat); break;
        default: n = 0; break;
        }
    } else {
        switch (cloner.clonerRepeatUnit) {
        case ElementUnitPixels: n = perSize(truncToInt(repeat), wi); break;
        case ElementUnitPercent: n = perSize(truncToInt(double(parentW * repeat) / 100.0), wi); break;
        case ElementUnitColumns: n = truncToInt(repeat); break;
        default: n = 0; break;
        }
    }
    // A row or column count below 1 ends up here, so only the outline is drawn.
    if (n <= 0)
        return;
    // The cap of three is what the cloner case in withKindAndPens allows for. Raising it here
    // means widening that bound as well, or outer cells would vanish when only they are exposed.
    const int k = std::min(n, 3);
    // Inverting mirrors only the axis that j runs along. With x 10, w 50 and j 2, a sideways
    // cloner without offset puts the cell at 10 - 100 = -90 instead of 110.
    const float s = cloner.clonerInvert ? -1.0f : 1.0f;
    painter->setPen(Qt::NoPen);
    for (int i = 0; i < k; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Cell 0, 0 is the place of the original, whose children are drawn there afterwards.
            if (i == 0 && j == 0)
                continue;
            int left, top;
            if (rows) {
                left = truncToInt(x + float(offset.x()) + s * w * float(j));
                top = truncToInt(y + float(offset.y()) + h * float(i));
            } else {
                left = truncToInt(x + float(offset.x()) + w * float(i));
                top = truncToInt(y + float(offset.y()) + s * h * float(j));
            }
            // The alpha drops by 30 for each step away from the original, from 120 beside it to 30
            // at i = j = 2. It stays above zero because both indexes end at 2.
            painter->fillRect(QRect(left, top, wi, hi), QColor(150, 150, 150, 150 - 30 * (i + j)));
        }
    }
}

// Works from back to front: background, clipped children, dashed content limits, scrollbars, then
// the border. The border is drawn even when the inner box is empty or not exposed.
void SkinEditor2::paintSkinElementScrollarea(SkinElement &element, QPainter *painter, bool showSelection, QPoint offset)
{
    const auto &area = static_cast<const SkinElementScrollarea &>(element);
    const int bl = area.borderWidthLeft();
    const int bt = area.borderWidthTop();
    const int br = area.borderWidthRight();
    const int bb = area.borderWidthBottom();
    const float x = area.x();
    const float y = area.y();
    const float w = area.w();
    const float h = area.h();
    const float maxX = area.getAutoMaxX();
    const float maxY = area.getAutoMaxY();
    const QColor background = area.backgroundEnabled ? area.backgroundColor : QColor(240, 240, 240);
    const QRect inner(truncToInt(x + float(bl + offset.x() - 1)), truncToInt(y + float(bt + offset.y() - 1)),
                      truncToInt(w), truncToInt(h));
    painter->fillRect(inner, background);

    // The content is painted straight onto the canvas, clipped to the box: no picture of the
    // whole box is made, so a huge scroll area costs only its exposed part.
    if (!inner.isEmpty()) {
        const bool visible = exposed(QRectF(inner));
        if (visible) {
            PainterStateGuard content(painter);
            // Intersecting keeps the clip of an enclosing scroll area in force, so a nested area
            // cannot paint outside it. The clip has to come before the translation, because inner
            // is given in the coordinates that hold until then.
            painter->setClipRect(inner, Qt::IntersectClip);
            painter->translate(inner.topLeft());
            // The cull origin and clip are members that follow the painter's translation while the
            // children are drawn. Both are saved here and put back after the loop; otherwise the
            // elements painted next would be tested against this area's box.
            const QPointF origin = m_cullOrigin;
            const QRectF clip = m_cullClip;
            // Uses the old origin, so it must be worked out before m_cullOrigin moves. With origin
            // 0, 0 and inner at 50, 40 the children get origin 50, 40, and a nested area adds its
            // own corner to that.
            const QRectF innerOnCanvas = QRectF(inner).translated(origin);
            m_cullClip = clip.isNull() ? innerOnCanvas : clip & innerOnCanvas;
            m_cullOrigin = origin + QPointF(inner.topLeft());
            const int wi = truncToInt(w);
            const int hi = truncToInt(h);
            painter->fillRect(QRect(0, 0, wi, hi), background);
            // The former value is kept because areas can nest: resetting to false would make an
            // outer area skip the children that follow an inner one.
            const bool wasPainting = paintingScrollContent;
            paintingScrollContent = true;
            // Takes the area's position back out of the children's coordinates, as the painter now
            // starts at the inner corner. For x 100 and a left border of 2 the offset is -102, so
            // a child at 110 is drawn at 8.
            const QPoint contentOffset(truncToInt(-x - float(bl)), truncToInt(-y - float(bt)));
            const QList<QSharedPointer<SkinElement>> children = area.children;
            for (const QSharedPointer<SkinElement> &child : children)
                paintSkinElement(painter, child, showSelection, contentOffset, 1.0f, false);
            paintingScrollContent = wasPainting;
            m_cullOrigin = origin;
            m_cullClip = clip;

            QPen dashed(QColor(150, 150, 150), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
            painter->setPen(dashed);
            painter->setBrush(Qt::NoBrush);
            // The two dashed lines meet at the far corner of the content. The clip is still set,
            // so a line beyond the box does not show.
            const QPoint corner(truncToInt(maxX - float(br)), truncToInt(maxY - float(bb)));
            painter->drawLine(QPoint(0, corner.y()), corner);
            painter->drawLine(QPoint(corner.x(), 0), corner);

            const int m = area.scrollbarsWidth;
            // An automatic bar appears only when the content is larger than the box: a width of
            // 300 with content to 301 shows it, content to 300 does not.
            const bool horizontal =
                area.horScrollbar == ElementScrollbarYes || (area.horScrollbar == ElementScrollbarAuto && w < maxX);
            const bool vertical =
                area.vertScrollbar == ElementScrollbarYes || (area.vertScrollbar == ElementScrollbarAuto && maxY > h);
            painter->setPen(Qt::NoPen);
            if (horizontal) {
                const QRect track(0, truncToInt(h - float(m)), wi, m);
                painter->fillRect(track, area.scrollbarBackground);
                // The thumb is always the first third of the track, 100 of 300, and does not
                // depend on the content size.
                painter->fillRect(QRect(track.left(), track.top(), track.width() / 3, m), area.scrollbarForeground);
            }
            if (vertical) {
                const QRect track(truncToInt(w - float(m)), 0, m, hi);
                painter->fillRect(track, area.scrollbarBackground);
                painter->fillRect(QRect(track.left(), 0, m, track.height() / 3), area.scrollbarForeground);
            }
            // Painted last so that it covers the square where both tracks overlap.
            if (horizontal && vertical)
                painter->fillRect(QRect(truncToInt(w - float(m)), truncToInt(h - float(m)), m, m),
                                  area.scrollbarsCorner);
        }
    }
    // paintLook fills with whatever brush the painter holds. Without this reset the border call
    // could fill over the content just drawn.
    painter->setBrush(Qt::NoBrush);
    paintAbstractRectangle(element, painter, offset);
}

// Only the fill is chosen here and left on the painter; paintLook picks the pens and draws with
// that brush.
void SkinEditor2::paintSkinElementRectangle(const SkinElement &element, QPainter *painter, QPoint offset)
{
    const auto &rectangle = static_cast<const SkinElementAbstractRectangle &>(element);
    if (rectangle.backgroundEnabled)
        painter->setBrush(QBrush(rectangle.backgroundColor, Qt::SolidPattern));
    else
        painter->setBrush(Qt::NoBrush);
    paintRectangle(element, painter, offset);
}

namespace {

// Gathers the border settings of one element in a single form, with four values each, whether they
// were set per side or once for all. Index i is the side in clockwise order from the top, and
// radii[i] is the corner where that side starts.
struct RectangleLook
{
    QRect box;   // the border box moved by the offset
    float w = 0; // content size
    float h = 0;
    int widths[4]; // top, right, bottom, left
    QColor colours[4];
    int radii[4]; // top-left, top-right, bottom-right, bottom-left, as set
    bool split = false;
};

RectangleLook lookOf(const SkinElement &element, QPoint offset, bool withRadius)
{
    const auto &r = static_cast<const SkinElementAbstractRectangle &>(element);
    RectangleLook look;
    look.box = element.rect().translated(offset);
    look.w = element.w();
    look.h = element.h();
    look.widths[0] = r.borderWidthTop();
    look.widths[1] = r.borderWidthRight();
    look.widths[2] = r.borderWidthBottom();
    look.widths[3] = r.borderWidthLeft();
    for (int i = 0; i < 4; ++i)
        look.colours[i] = r.splitBorderColor ? r.borderColorSplitValues.value(i) : r.borderColor;
    // Only a SkinElementRectangle has radii. The cast gives null for other kinds, and for calls
    // without radius the pointer is null from the start, so all four radii stay 0.
    const auto *rounded = withRadius ? dynamic_cast<const SkinElementRectangle *>(&element) : nullptr;
    bool splitRadius = false;
    for (int i = 0; i < 4; ++i) {
        look.radii[i] = 0;
        if (rounded) {
            splitRadius = rounded->splitBorderRadius;
            look.radii[i] = splitRadius ? rounded->borderRadiusSplitValues.value(i) : rounded->borderRadius;
        }
    }
    // One setting made per side is enough to take the four-path route in paintLook, even if its
    // values happen to be equal.
    look.split = r.splitBorderWidth || r.splitBorderColor || splitRadius;
    return look;
}

// Without split settings one pen strokes a plain or rounded rectangle. With them each side becomes
// a path of its own, because a single stroke cannot change colour or width on the way round. The
// caller's brush fills the shape in both cases.
void paintLook(const RectangleLook &look, const SkinElementAbstractRectangle &r, QPainter *painter)
{
    const int L = look.box.left();
    const int T = look.box.top();
    const int W = look.box.width();
    const int H = look.box.height();
    if (!look.split) {
        const int bw = r.borderWidth();
        if (bw > 0) {
            QPen pen(r.borderColor, bw);
            // Mitred joins keep thick corners square; Qt's default bevel would cut them off.
            pen.setJoinStyle(Qt::MiterJoin);
            painter->setPen(pen);
        } else {
            painter->setPen(Qt::NoPen);
        }
        // A pen is centred on its line, so the line moves in by half the width to keep the border
        // inside the box. For W 100 and a width of 4 it runs from L + 2 to L + 97.
        const QRect box(L + bw / 2, T + bw / 2, W - bw - 1, H - bw - 1);
        const int radius = look.radii[0];
        if (radius > 0) {
            // No radius exceeds half the shorter side: 40 on a box of 100 by 30 becomes 15.
            const int rr = std::min({ radius, W / 2, H / 2 });
            painter->drawRoundedRect(box, rr, rr, Qt::AbsoluteSize);
        } else {
            painter->drawRect(box);
        }
        return;
    }
    const int m = std::min(W / 2, H / 2);
    int rad[4];
    for (int i = 0; i < 4; ++i)
        rad[i] = std::max(0, std::min(look.radii[i], m));
    const int bt = look.widths[0], br = look.widths[1], bb = look.widths[2], bl = look.widths[3];
    // These are the centre lines of the four borders. With L 0, left border 4, right border 6 and
    // content 100, cl is 2 and cr is 2 + 100 + 2 + 3 = 107, the middle of a right border that runs
    // from 104 to 110.
    const double cl = L + bl / 2;
    const double ct = T + bt / 2;
    const double cr = cl + double(look.w) + bl / 2 + br / 2;
    const double cb = ct + double(look.h) + bt / 2 + bb / 2;
    // Each side runs to the start of the next, ending in its corner's arc when rounded.
    QPainterPath sides[4];
    QPainterPath outline;
    // Qt counts arc angles counterclockwise from three o'clock, so the sweep of -90 goes
    // clockwise. The top-right corner starts at 90, the top of its circle, and ends at 0, its
    // right.
    const auto arc = [](QPainterPath &path, double cx, double cy, double radius, double start) {
        path.arcTo(QRectF(cx - radius, cy - radius, 2 * radius, 2 * radius), start, -90);
    };
    sides[0].moveTo(cl + rad[0], ct);
    sides[0].lineTo(cr - rad[1], ct);
    if (look.radii[1] > 0)
        arc(sides[0], cr - rad[1], ct + rad[1], rad[1], 90);
    // Starting where the previous side ended, arc included, leaves no gap at the corner. This
    // makes the order of the four blocks binding.
    sides[1].moveTo(sides[0].currentPosition());
    sides[1].lineTo(cr, cb - rad[2]);
    if (look.radii[2] > 0)
        arc(sides[1], cr - rad[2], cb - rad[2], rad[2], 0);
    sides[2].moveTo(sides[1].currentPosition());
    sides[2].lineTo(cl + rad[3], cb);
    if (look.radii[3] > 0)
        arc(sides[2], cl + rad[3], cb - rad[3], rad[3], 270);
    sides[3].moveTo(sides[2].currentPosition());
    sides[3].lineTo(cl, ct + rad[0]);
    if (look.radii[0] > 0)
        arc(sides[3], cl + rad[0], ct + rad[0], rad[0], 180);
    // connectPath joins the sides into one subpath that can be filled as a whole; adding them
    // separately would leave four open pieces.
    for (const QPainterPath &side : sides)
        outline.connectPath(side);
    outline.closeSubpath();
    painter->setPen(Qt::NoPen);
    painter->drawPath(outline);
    // The fill is done at this point. QPainter also fills open paths, as if they were closed, so a
    // brush left set would paint over the shape again with each side.
    painter->setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) {
        // Square caps run half the pen width past the ends, which fills the square corners where
        // two sides meet. The left side is drawn last and lies over its neighbours there.
        QPen pen(look.colours[i], std::max(0, look.widths[i]), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        painter->setPen(pen);
        painter->drawPath(sides[i]);
    }
}

} // namespace

void SkinEditor2::paintRectangle(const SkinElement &element, QPainter *painter, QPoint offset)
{
    paintLook(lookOf(element, offset, true), static_cast<const SkinElementAbstractRectangle &>(element), painter);
}

void SkinEditor2::paintAbstractRectangle(const SkinElement &element, QPainter *painter, QPoint offset)
{
    // The border of a scroll area: a rectangle of its box, without corner radius.
    paintLook(lookOf(element, offset, false), static_cast<const SkinElementAbstractRectangle &>(element), painter);
}

// Leaves a textured brush on the painter for the caller to draw with. The transform ties the
// pattern to the element's corner, so it travels with the element instead of staying fixed to the
// canvas.
void SkinEditor2::setPlaceholderBrush(const SkinElement &element, QPoint offset, QPainter *painter,
                                      const QPixmap &picture)
{
    QBrush brush(QColor(128, 128, 128));
    brush.setTexture(picture);
    const qreal d = devicePixelRatioF();
    // Position and offset are scaled by the device pixel ratio: x 10 with offset 5 at ratio 2
    // shifts the texture by 30.
    brush.setTransform(QTransform::fromTranslate((element.x() + offset.x()) * d, (element.y() + offset.y()) * d));
    painter->setBrush(brush);
}
