/*
 * Draws the wanted part of an image from tiles already in memory and starts loads for missing
 * ones. paint() picks a level by scale, stacks it and coarser levels until one is complete, then
 * draws from coarsest to finest so that sharper tiles cover blurrier ones. Load jobs share the
 * Loads block with the painter: they lower its counter, then emit update() under its mutex if the
 * painter still exists.
 */
#include "tiled/zvimagepainter.h"

#include <QPainter>

#include <cmath>

#include "core/zvrun.h"
#include "tiled/zvtiledimage.h"

namespace {
struct TileRect
{
    int level;
    int left, top, right, bottom;
};
} // namespace

ZvImagePainter::ZvImagePainter()
    : m_loads(QSharedPointer<Loads>::create())
{
    m_loads->painter = this;
}

ZvImagePainter::~ZvImagePainter()
{
    // Waits for a job that is emitting update() on another thread; jobs that lock afterwards find
    // null and stay silent.
    std::lock_guard<std::recursive_mutex> locker(m_loads->mutex);
    m_loads->painter = nullptr;
}

int ZvImagePainter::levelFor(double ratio, double maxRatio, int levels)
{
    int n = 0;
    // Ratio 5 with maxRatio 1.5 halves to 2.5 and 1.25, giving level 2. The bound of 64 ends the
    // loop for an infinite ratio, which halving never lowers.
    for (double r = ratio; r > maxRatio && n < 64; r *= 0.5)
        ++n;
    return std::max(0, std::min(n, levels - 1));
}

bool ZvImagePainter::tilePresent(const ZvImageTile *tile)
{
    const ZvTileState s = tile->state();
    return s == TileFromLoader || s == TileSwappedIn || s == TileChanged;
}

QRect ZvImagePainter::tilesUnder(const ZvTiledImage &tiled, int level, const QRect &source)
{
    const ZvImageTileLevel *lv = tiled.level(level);
    const int m = 1 << level;
    // Right and bottom are inclusive and rounded up, so they may reach one tile beyond the source
    // before the clamp: at level 1, left 1000 and width 1500 give columns 0 to 3.
    return QRect(QPoint(std::max(0, (source.left() / m) / 512), std::max(0, (source.top() / m) / 512)),
                 QPoint(std::min(int(lv->columns) - 1, (source.left() / m + source.width() / m + 510) / 512),
                        std::min(int(lv->rows) - 1, (source.top() / m + source.height() / m + 510) / 512)));
}

void ZvImagePainter::paint(QPainter *painter, QSharedPointer<ZvImage> image, QRect source, QRect target,
                           double maxRatio)
{
    if (target.width() <= 0 || !image)
        return;
    QSharedPointer<ZvTiledImage> tiled = image.objectCast<ZvTiledImage>();
    if (!tiled) {
        painter->drawImage(QRectF(target), image->toQImage(), QRectF(source));
        return;
    }
    const int levels = tiled->levelCount();
    if (levels == 0)
        return;

    const double r0 = double(source.width()) / double(target.width());
    const int l0 = levelFor(r0, maxRatio, levels);
    const QRect first = tilesUnder(*tiled, l0, source);
    int left = first.left();
    int top = first.top();
    int right = first.right();
    int bottom = first.bottom();

    QVector<TileRect> stack;
    for (int q = l0;; ++q) {
        const ZvImageTileLevel *lv = tiled->level(q);
        TileRect r{ q, std::max(left, 0), std::max(top, 0), std::min(right, int(lv->columns) - 1),
                    std::min(bottom, int(lv->rows) - 1) };
        stack.append(r);
        bool complete = true;
        for (int ty = r.top; ty <= r.bottom && complete; ++ty)
            for (int tx = r.left; tx <= r.right && complete; ++tx)
                complete = tilePresent(tiled->getTile(int(lv->first) + ty * int(lv->columns) + tx));
        if (complete || q + 1 >= levels)
            break;
        left = r.left / 2;
        top = r.top / 2;
        // Rounds up, so columns 3 to 5 become 1 to 3, which covers parents 1 and 2; the next pass
        // clamps the range to its grid.
        right = (r.right + 1) / 2;
        bottom = (r.bottom + 1) / 2;
    }

    const double ox = target.left() - std::round(source.left() / r0);
    const double oy = target.top() - std::round(source.top() / r0);
    while (!stack.isEmpty()) {
        const TileRect r = stack.takeLast();
        const ZvImageTileLevel *lv = tiled->level(r.level);
        // Side of a tile in target pixels: level 1 at r0 = 2 gives 1024 / 2 = 512, drawn unscaled.
        const double x = double(512 << r.level) / r0;
        // Scaled tiles overlap a little so that no seam shows between them; drawn one to one
        // at whole pixels (ox and oy are whole) they meet exactly and are copied unscaled.
        const double xo = x == 512.0 ? x : x * 1.0009765625;
        for (int ty = r.top; ty <= r.bottom; ++ty) {
            for (int tx = r.left; tx <= r.right; ++tx) {
                ZvImageTile *tile = tiled->getTile(int(lv->first) + ty * int(lv->columns) + tx);
                if (tilePresent(tile)) {
                    const QImage picture = tiled->tileToQImage(tile);
                    double sw = 512, sh = 512, tw = xo, th = xo;
                    // The last column draws only its real pixels: a level 1000 wide has 1000 - 512
                    // = 488 of them in column 1, and the padding stays out.
                    if (tx == int(lv->columns) - 1) {
                        sw = int(lv->width) - 512 * tx;
                        tw = sw * xo / 512.0;
                    }
                    if (ty == int(lv->rows) - 1) {
                        sh = int(lv->height) - 512 * ty;
                        th = sh * xo / 512.0;
                    }
                    painter->drawImage(QRectF(ox + tx * x, oy + ty * x, tw, th), picture, QRectF(0, 0, sw, sh));
                } else if (m_loads->pending.loadAcquire() <= 9) {
                    // Counted before the job starts, so this same pass stops at ten pending loads;
                    // tiles passed over get another chance on a later paint.
                    m_loads->pending.ref();
                    // The job's own shared pointers keep image, tile and Loads alive until it
                    // ends.
                    QSharedPointer<ZvTiledImage> keep = tiled;
                    QSharedPointer<ZvImageTile> keepTile = tiled->getTileSPtr(tile->index());
                    QSharedPointer<Loads> loads = m_loads;
                    (void)zvRun(ZvJobKind::Tiles, [keep, keepTile, loads]() {
                        keep->loadTile(keepTile.data(), false, false);
                        // Lowered before the signal, so a repaint run from it already finds the
                        // slot free.
                        loads->pending.deref();
                        // The lock keeps the painter from being destroyed during the signal.
                        std::lock_guard<std::recursive_mutex> locker(loads->mutex);
                        if (loads->painter)
                            emit loads->painter->update();
                    });
                }
            }
        }
    }
}
