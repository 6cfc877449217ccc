/*
 * Pulls points onto the grid, onto the edges and centre lines of other elements, or onto the
 * window's centre. snapPointToGuides also records the guides it found in guideElements and the two
 * window centre flags, which gestureRegion reads to know what to repaint, so it has to run before
 * the region after a move is taken.
 */
#include "skineditor/canvas/skineditor2.h"

#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skin/skinnumbers.h"

#include <QList>

#include <cmath>

using SkinNumbers::truncToInt;

namespace {
// Guides show within this distance of the dragged point and snap within the smaller one.
constexpr float kGuideShow = 20;
constexpr float kGuideSnap = 10;
} // namespace

// gridSize must not be zero here, as the remainder divides by it; snapPointToGrid checks that
// first. Exactly half goes down: with a grid of 10, 15 gives 10 and 16 gives 20.
int SkinEditor2::roundToGrid(int value) const
{
    const int g = gridSize;
    const int m = value % g;
    const int half = g / 2;
    return value - m + (m > half ? g : 0);
}

QPoint SkinEditor2::snapPointToGrid(QPoint point, bool invert) const
{
    // invert flips the setting for one call, so equal values mean that snapping is off.
    if (gridSize == 0 || snapToGrid == invert)
        return point;
    return QPoint(roundToGrid(point.x()), roundToGrid(point.y()));
}

QPoint SkinEditor2::snapPointToGuides(QPoint point, bool invert)
{
    guideElements.clear();
    if (snapToGuides == invert)
        return point;
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !document->root)
        return point;
    QPoint result = point;
    const float px = float(point.x());
    const float py = float(point.y());
    const bool expanded = document->expanded && document->expandElement;
    QList<QSharedPointer<SkinElement>> work;
    if (expanded)
        work = document->expandElement->children;
    else
        work.append(document->root);
    // Breadth first; the later element within reach wins, not the nearer one.
    for (int i = 0; i < work.size(); ++i) {
        const QSharedPointer<SkinElement> e = work.at(i);
        work.append(e->children);
        // Dragged elements and their descendants offer no lines, since they would hold the drag to
        // its own position.
        if (e == document->root || document->selection.contains(e) || document->parentSelected(e))
            continue;
        const float x = e->x();
        const float y = e->y();
        const float w = e->w();
        const float h = e->h();
        // The order must match the GuideType values, because the index is cast to one; the first
        // three are vertical lines.
        const float lines[6] = { x, x + w * 0.5f, x + w, y, y + h * 0.5f, y + h };
        for (int type = 0; type < 6; ++type) {
            const bool vertical = type < 3;
            const float distance = std::fabs(lines[type] - (vertical ? px : py));
            if (distance >= kGuideShow)
                continue;
            guideElements.insert(e, GuideType(type));
            // Distances are taken from the original point, so an earlier snap does not shift later
            // tests. For x at 103, a line at 100 snaps, while one at 88 only shows its guide.
            if (distance < kGuideSnap) {
                if (vertical)
                    result.setX(truncToInt(lines[type]));
                else
                    result.setY(truncToInt(lines[type]));
            }
        }
    }
    // Running last, the window's centre overrides an element's line on the same axis.
    if (!expanded) {
        windowCenterGuideH = false;
        windowCenterGuideV = false;
        const int halfW = document->windowWidth() / 2;
        const int halfH = document->windowHeight() / 2;
        const int dx = std::abs(point.x() - halfW);
        const int dy = std::abs(point.y() - halfH);
        if (dx < int(kGuideShow)) {
            windowCenterGuideV = true;
            if (dx < int(kGuideSnap))
                result.setX(halfW);
        }
        if (dy < int(kGuideShow)) {
            windowCenterGuideH = true;
            if (dy < int(kGuideSnap))
                result.setY(halfH);
        }
    }
    return result;
}
