/*
 * Builds pyramid tiles by averaging each 2 x 2 pixel block of the level below. run() picks the
 * pixel type from the image format, then claims tiles from the task until none is left or the
 * image goes inactive. buildTileOf() finds up to four children, returns early when the tile is
 * requeued or needs no work, pads the base edges, reduces each child into its quadrant and reports
 * the tile finished. Each loadTile() is paired with a decRef(), and change stamps tell whether a
 * rebuild is needed.
 */
#include "tiled/zvbuildpyramidthread.h"

#include <cstring>

#include "tiled/zvbuildpyramidtask.h"
#include "tiled/zvtiledimage.h"
#include "tiled/zvtiledimagemanager.h"

namespace {
constexpr int TileSize = 512;
constexpr int Half = 256;

// 2 x 2 box average of one child into one quadrant of the destination.
template <typename T, typename Sum> void reduceQuadrant(T *dst, const T *src, int qx, int qy)
{
    for (int y = 0; y < Half; ++y) {
        const T *r0 = src + qint64(2 * y) * TileSize * 4;
        const T *r1 = r0 + TileSize * 4;
        T *d = dst + (qint64(qy * Half + y) * TileSize + qx * Half) * 4;
        // Pixel by pixel with the channels unrolled: a shape the compiler vectorises.
        for (int x = 0; x < Half; ++x, d += 4, r0 += 8, r1 += 8) {
            // Integer sums are widened by Sum and truncated: 10, 11, 11 and 11 add to 43 and give
            // 10. Four quint16 values reach at most 262140, which quint32 holds.
            for (int c = 0; c < 4; ++c) {
                if constexpr (std::is_floating_point<T>::value)
                    d[c] = (((r0[c] + r0[c + 4]) + r1[c]) + r1[c + 4]) * 0.25f;
                else
                    d[c] = T((Sum(r0[c]) + Sum(r0[c + 4]) + Sum(r1[c]) + Sum(r1[c + 4])) >> 2);
            }
        }
    }
}

template <typename T> void fillTopRight(T *dst)
{
    // Used without a right child: column 255 is repeated over columns 256 to 511 of the upper
    // half.
    for (int y = 0; y < Half; ++y) {
        T *row = dst + qint64(y) * TileSize * 4;
        const T *src = row + (Half - 1) * 4;
        for (int x = Half; x < TileSize; ++x)
            std::memcpy(row + x * 4, src, sizeof(T) * 4);
    }
}

template <typename T> void fillBottom(T *dst, int x0, int x1)
{
    // Repeats row 255 downwards for columns x0 up to but not including x1, so the upper half must
    // be written first.
    const T *src = dst + qint64(Half - 1) * TileSize * 4;
    for (int y = Half; y < TileSize; ++y)
        std::memcpy(dst + (qint64(y) * TileSize + x0) * 4, src + x0 * 4, sizeof(T) * 4 * (x1 - x0));
}

template <typename T> void fillBottomRightFromLeft(T *dst)
{
    // Reads column 255 of the lower half, which must already hold child 2's pixels or the fill
    // from above.
    for (int y = Half; y < TileSize; ++y) {
        T *row = dst + qint64(y) * TileSize * 4;
        const T *src = row + (Half - 1) * 4;
        for (int x = Half; x < TileSize; ++x)
            std::memcpy(row + x * 4, src, sizeof(T) * 4);
    }
}

bool notReady(const ZvImageTile *t)
{
    const ZvTileState s = t->state();
    return s == TileEmpty || s == TileFilling;
}

template <typename T, typename Sum>
void buildTileOf(ZvTiledImage *image, ZvBuildPyramidTask *task, int level, unsigned tx, unsigned ty)
{
    if (level < 1 || level >= image->levelCount())
        return;
    const ZvImageTileLevel *lv = image->level(level);
    const ZvImageTileLevel *below = image->level(level - 1);
    const int destIndex = int(lv->first + ty * lv->columns + tx);
    ZvImageTile *dest = image->getTile(destIndex);
    ZvImageTile *child[4] = { nullptr, nullptr, nullptr, nullptr };
    for (unsigned q = 0; q < 4; ++q) {
        // Bit 0 of q is the column and bit 1 the row: tile (1, 0) has children (2, 0), (3, 0), (2,
        // 1) and (3, 1). Positions outside the level below stay null.
        const unsigned cx = 2 * tx + (q & 1), cy = 2 * ty + (q >> 1);
        if (cx < below->columns && cy < below->rows)
            child[q] = image->getTile(int(below->first + cy * below->columns + cx));
    }

    const ZvTileState destState = dest->state();
    // Read before stamp() overwrites it, because the comparison with the children needs the tile's
    // previous change stamp.
    const quint64 destChange = dest->changeStamp();
    dest->stamp();

    bool anyNotReady = false, allEmpty = true, upToDate = destState != TileEmpty;
    for (ZvImageTile *c : child) {
        if (!c)
            continue;
        anyNotReady = anyNotReady || notReady(c);
        allEmpty = allEmpty && c->state() == TileEmpty;
        upToDate = upToDate && destChange >= c->changeStamp();
    }
    // A queue takes the tile back for a later try; the plain task returns false and the build goes
    // on with the children as they are.
    if (anyNotReady && task->addTile(level, int(tx), int(ty)))
        return;
    if (upToDate || allEmpty)
        return;
    // Workers load children faster than the cleaning writes them out: wait
    // for room for the four children and the destination before pinning any.
    tiledImageManager->waitForRoom(5 * dest->depth());

    if (level == 1) {
        // Replicate the base level's right and bottom edges into the padding.
        const ZvImageTileLevel *base = image->level(0);
        // With a base width of 1000, (1000 - 1) % 512 = 487 is the last real column and 488 to 511
        // repeat it. Right edges are filled before bottom ones, so the corner tile's lower rows
        // copy rows that are already extended.
        if (tx == lv->columns - 1) {
            const unsigned col = base->columns - 1;
            for (unsigned r = 2 * ty; r <= 2 * ty + 1 && r < base->rows; ++r) {
                ZvImageTile *t = image->getTile(int(r * base->columns + col));
                image->loadTile(t, true, false);
                t->clampFillHorizontal(int((base->width - 1) % 512));
                t->decRef();
            }
        }
        if (ty == lv->rows - 1) {
            const unsigned row = base->rows - 1;
            for (unsigned c = 2 * tx; c <= 2 * tx + 1 && c < base->columns; ++c) {
                ZvImageTile *t = image->getTile(int(row * base->columns + c));
                image->loadTile(t, true, false);
                t->clampFillVertical(int((base->height - 1) % 512));
                t->decRef();
            }
        }
    }

    image->loadTile(dest, true, false);
    dest->setState(TileFilling);
    T *dst = reinterpret_cast<T *>(dest->data());
    for (int q = 0; q < 4; ++q) {
        if (child[q]) {
            image->loadTile(child[q], true, false);
            reduceQuadrant<T, Sum>(dst, reinterpret_cast<const T *>(child[q]->data()), q & 1, q >> 1);
            child[q]->decRef();
        } else if (q == 1) {
            fillTopRight(dst);
        } else if (q == 2) {
            fillBottom(dst, 0, Half);
        } else if (child[1]) {
            fillBottom(dst, Half, TileSize);
        } else {
            fillBottomRightFromLeft(dst);
        }
    }
    // Stamped after the children are released, since decRef() and the edge fills may stamp them;
    // an older stamp here would make this tile look out of date.
    dest->stamp();
    dest->setState(TileChanged);
    // Must follow TileChanged: this can queue the parent at once, and its builder would find a
    // filling child not ready.
    task->finishedTile(destIndex);
    dest->decRef();
}
} // namespace

ZvBuildPyramidThread::ZvBuildPyramidThread(ZvTiledImage *image, ZvBuildPyramidTask *task)
    : m_image(image)
    , m_task(task)
{
}

void ZvBuildPyramidThread::buildTile(ZvTiledImage *image, ZvBuildPyramidTask *task, int level, unsigned tx, unsigned ty)
{
    switch (image->format()) {
    case ZvImageFormat8: buildTileOf<quint8, quint32>(image, task, level, tx, ty); break;
    case ZvImageFormat16: buildTileOf<quint16, quint32>(image, task, level, tx, ty); break;
    case ZvImageFormatFloat: buildTileOf<float, float>(image, task, level, tx, ty); break;
    }
}

void ZvBuildPyramidThread::run()
{
    switch (m_image->format()) {
    case ZvImageFormat8: runTmpl<quint8, quint32>(); break;
    case ZvImageFormat16: runTmpl<quint16, quint32>(); break;
    case ZvImageFormatFloat: runTmpl<float, float>(); break;
    }
    m_task->workerEnded();
}

template <typename T, typename Sum> void ZvBuildPyramidThread::runTmpl()
{
    int level = 0;
    unsigned tx = 0, ty = 0;
    while (m_task->getNextTile(level, tx, ty)) {
        if (!m_image->isActive() || isInterruptionRequested())
            break;
        buildTileOf<T, Sum>(m_image, m_task, level, tx, ty);
    }
}
