/*
 * Works out which part of the widget a drag changes, so that a mouse move need not redraw the
 * whole canvas. gestureRegion gathers the paint bounds of the dragged elements and the strips of
 * the current guides, scaled to widget pixels. repaintGesture joins the region its caller took
 * before the change with one it takes afterwards, so old drawing is erased as well as new drawing
 * shown. Where an element has no usable bound, a flag asks for a full repaint instead.
 */
#include "skineditor/canvas/skineditor2.h"

#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skin/skinnumbers.h"

#include <QRectF>

using SkinNumbers::truncToInt;

namespace {

bool dependsOnChildren(const SkinElement &element)
{
    // A scroll area draws its content's extent, a cloner repeats its children.
    const SkinElementType type = element.elementType();
    return type == ElementTypeScrollArea || type == ElementTypeCloner;
}

} // namespace

// When whole comes back true the returned region is empty and says nothing about what to redraw,
// so a caller must look at the flag first.
QRegion SkinEditor2::gestureRegion(bool *whole) const
{
    *whole = false;
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document) {
        *whole = true;
        return QRegion();
    }
    const QPoint offset = getCurrentOffset();
    // Canvas units to widget pixels, a little wider for antialiased and rounded edges.
    const auto toWidget = [this](const QRectF &r) {
        // At zoom 2, a rectangle at 10, 10 of 20 by 20 becomes 20, 20 of 40 by 40, then 18, 18 of
        // 44 by 44 with the margin.
        return QRectF(r.topLeft() * zoom, r.size() * zoom).toAlignedRect().adjusted(-2, -2, 2, 2);
    };

    // Every element a drag changes: the selection with its subtrees, and the enclosing scroll
    // areas and cloners, whose drawing follows their children.
    QList<QSharedPointer<SkinElement>> work;
    for (const QSharedPointer<SkinElement> &e : document->selection) {
        work.append(e);
        for (QSharedPointer<SkinElement> p = e->parent.toStrongRef(); p && p != document->root;
             p = p->parent.toStrongRef()) {
            if (dependsOnChildren(*p) && !work.contains(p))
                work.append(p);
        }
    }
    QRegion region;
    QRectF bound;
    // The list grows while it is walked, hence the index and the copied pointer: an append may
    // move the storage. An enclosing scroll area brings in its other children too; an element
    // listed twice only repeats a union.
    for (int i = 0; i < work.size(); ++i) {
        const QSharedPointer<SkinElement> e = work.at(i);
        for (const QSharedPointer<SkinElement> &child : e->children)
            work.append(child);
        const QRectF b = paintBound(*e, false);
        if (b.isNull()) {
            *whole = true;
            return QRegion();
        }
        bound |= b;
    }
    if (!bound.isNull())
        region += toWidget(bound.translated(offset));

    for (auto it = guideElements.constBegin(); it != guideElements.constEnd(); ++it) {
        // The element a guide follows is marked as well.
        const QRectF marked = paintBound(*it.key(), false);
        if (marked.isNull()) {
            *whole = true;
            return QRegion();
        }
        region += toWidget(marked.translated(offset));
        const SkinElement &e = *it.key();
        const float x = e.x(), y = e.y(), w = e.w(), h = e.h();
        switch (it.value()) {
        case GuideLeft:
        case GuideHorCenter:
        case GuideRight: {
            const float c = it.value() == GuideLeft ? x : it.value() == GuideHorCenter ? x + w * 0.5f : x + w;
            const int at = truncToInt(c + float(offset.x()));
            // Three canvas units around the line, so a line at 100 covers 99 to 102. It crosses
            // the full canvas, which is why only x takes the offset.
            region += toWidget(QRectF(at - 1, 0, 3, canvasHeight));
            break;
        }
        default: {
            const float c = it.value() == GuideTop ? y : it.value() == GuideVertCenter ? y + h * 0.5f : y + h;
            const int at = truncToInt(c + float(offset.y()));
            region += toWidget(QRectF(0, at - 1, canvasWidth, 3));
            break;
        }
        }
    }
    if (windowCenterGuideH || windowCenterGuideV) {
        const int halfW = document->windowWidth() / 2;
        const int halfH = document->windowHeight() / 2;
        if (windowCenterGuideH)
            region += toWidget(QRectF(0, halfH + offset.y() - 1, canvasWidth, 3));
        if (windowCenterGuideV)
            region += toWidget(QRectF(halfW + offset.x() - 1, 0, 3, canvasHeight));
    }
    return region;
}

void SkinEditor2::repaintGesture(const QRegion &before, bool wholeBefore)
{
    bool wholeAfter = false;
    const QRegion after = gestureRegion(&wholeAfter);
    if (wholeBefore || wholeAfter || !m_savings)
        update();
    else
        update(before | after);
}
