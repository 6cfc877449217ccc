// Quarter-turn rotation of the tiled image, one destination tile per job.
#include "core/zvimagethreadpool.h"
#include "core/zvrun.h"
#include "tiled/zvtiledimage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>

#include <atomic>
#include <climits>
#include <cstring>

#include "core/zvimagelog.h"
#include "geometry/zvrect.h"
#include "progress/zvprogress.h"
#include "tiled/zvtiledimagemanager.h"

namespace {
struct ZvPixelRgba8
{
    quint8 c[4];
};
struct ZvPixelRgba16
{
    quint16 c[4];
};
struct ZvPixelRgbaFloat
{
    float c[4];
};
} // namespace

template <typename T> void ZvTiledImage::rotateSingleTile(T *dst, QSize size, QPoint origin, int rotation)
{
    const int W = width(), H = height();
    // Along a destination row the source walks up a column (1), back along a
    // row (2) or down a column (3); only the row's first source pixel differs.
    const int stepX = rotation == 2 ? -1 : 0;
    const int stepY = rotation == 1 ? -1 : rotation == 3 ? 1 : 0;
    // One data() call per source tile run; the rest is pointer arithmetic.
    int cachedTile = -1;
    const T *base = nullptr;
    for (int j = 0; j < size.height(); ++j) {
        const int y = origin.y() + j;
        const int x = origin.x();
        int sx = rotation == 1 ? y : rotation == 2 ? W - 1 - x : W - 1 - y;
        int sy = rotation == 1 ? H - 1 - x : rotation == 2 ? H - 1 - y : x;
        T *out = dst + qint64(j) * 512;
        for (int k = 0; k < size.width(); ++k, sx += stepX, sy += stepY) {
            const int t = getTileIndex(sx, sy);
            if (t != cachedTile) {
                cachedTile = t;
                base = reinterpret_cast<const T *>(data(unsigned(sx & ~511), unsigned(sy & ~511), false));
            }
            out[k] = base[((sy & 511) << 9) + (sx & 511)];
        }
    }
}

void ZvTiledImage::rotateTileJob(ZvTiledImage *dst, int e, int columns, int rotation)
{
    const int tx = e % columns, ty = e / columns;
    const int x0 = 512 * tx, y0 = 512 * ty;
    const int W = width(), H = height();
    // Jobs make tiles faster than a cleaning pass writes them out: each waits
    // for room for what it pins (the destination and the source tiles it
    // reads) before pinning anything.
    tiledImageManager->waitForRoom(2 * int(m_tileByteSize >> 20));
    dst->lock(x0, y0);
    if (rotation == 0) {
        lock(x0, y0);
        ZvImageTile *d = dst->getTile(e);
        d->setDirty(true);
        std::memcpy(d->data(), getTile(e)->data(), size_t(m_tileByteSize));
        unlock(x0, y0);
    } else {
        ZvRect r;
        if (rotation == 1)
            r = ZvRect(y0, std::max(0, H - x0 - 512), std::min(W - 1, y0 + 511), H - x0 - 1);
        else if (rotation == 2)
            r = ZvRect(std::max(0, W - x0 - 512), std::max(0, H - y0 - 512), W - x0 - 1, H - y0 - 1);
        else
            r = ZvRect(std::max(0, W - y0 - 512), x0, W - y0 - 1, std::min(H - 1, x0 + 511));
        lockRect(r);
        uchar *out = dst->data(unsigned(x0), unsigned(y0), true);
        const QSize size(std::min(512, dst->width() - x0), std::min(512, dst->height() - y0));
        const QPoint origin(x0, y0);
        if (m_format == ZvImageFormat8)
            rotateSingleTile(reinterpret_cast<ZvPixelRgba8 *>(out), size, origin, rotation);
        else if (m_format == ZvImageFormat16)
            rotateSingleTile(reinterpret_cast<ZvPixelRgba16 *>(out), size, origin, rotation);
        else
            rotateSingleTile(reinterpret_cast<ZvPixelRgbaFloat *>(out), size, origin, rotation);
        unlockRect(r);
    }
    dst->unlock(x0, y0);
    // One pass per finished tile keeps source and result near the limit; the
    // try-lock makes concurrent calls from other jobs return at once.
    cleanCache();
}

QSharedPointer<ZvImage> ZvTiledImage::rotate(int rotation, QSharedPointer<ZvProgress> progress)
{
    QElapsedTimer timer;
    timer.start();
    // Any whole number of quarter turns, clockwise.
    rotation = ((rotation % 4) + 4) % 4;
    auto result = QSharedPointer<ZvTiledImage>::create();
    const bool swap = rotation == 1 || rotation == 3;
    result->init(swap ? height() : width(), swap ? width() : height(), m_format, ZvColor(0, 0, 0, 0));
    result->setIccProfile(iccProfile());
    const int columns = result->widthTiles();
    const int n = columns * result->heightTiles();
    if (progress) {
        progress->setLabel(QCoreApplication::translate("ZvTiledImage", "Rotate Image"));
        progress->setValue(0);
        progress->setMaximum(n);
        progress->start();
    }
    QVector<int> indices(n);
    for (int i = 0; i < n; ++i)
        indices[i] = i;
    ZvTiledImage *dst = result.data();
    // The jobs only see a flag: progress objects may be widgets, so they are
    // driven from this thread while the pool works.
    std::atomic<bool> cancel{ progress && progress->canceled() };
    std::atomic<int> done{ 0 };
    QFuture<void> future = zvRunMap(ZvJobKind::Long, indices, [this, dst, columns, rotation, &cancel, &done](int e) {
        if (cancel.load(std::memory_order_relaxed))
            return;
        rotateTileJob(dst, e, columns, rotation);
        done.fetch_add(1, std::memory_order_relaxed);
    });
    while (!future.isFinished()) {
        if (progress) {
            progress->setValue(done.load(std::memory_order_relaxed));
            if (progress->canceled())
                cancel = true;
        }
        QThread::msleep(2);
    }
    future.waitForFinished();
    zvTsanPooledFinished();
    if (progress && !cancel)
        progress->setValue(done.load());
    qCDebug(zvImageLog, "Rotate: %lld ms", static_cast<long long>(timer.elapsed()));
    result->buildPyramid(progress);
    return result;
}

QSharedPointer<ZvImage> ZvTiledImage::getSubImage(int x, int y, unsigned w, unsigned h, ZvColor colour)
{
    QSharedPointer<ZvImage> sub(new ZvTiledImage);
    if (w <= unsigned(INT_MAX) && h <= unsigned(INT_MAX))
        sub->init(int(w), int(h), m_format, colour);
    copySubImageTo(sub.data(), x, y);
    return sub;
}
