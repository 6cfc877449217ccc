#include "viewer/zvviewerlevels.h"

#include "core/zvimage.h"
#include "core/zvimagethreadpool.h"
#include "core/zvrun.h"
#include "tiled/zvimagepainter.h"
#include "tiled/zvtiledimage.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Level pixels per screen pixel accepted when a level is chosen (as the tiled painter does):
// just under 2, so that at 50 %, 25 % ... the level of that size serves one to one instead
// of the next finer one read and reduced at four times the pixels.
constexpr double maxRatio = 1.99;
// How long an image stays before its half-size copies are made: stepping with a held key
// replaces each image sooner, and the copies of every image passed would take the cores
// from the decoding of the next ones and from the GUI thread.
constexpr int chainDelayMs = 300;

// Copies height rows of width RGBA pixels. False where one is not opaque: the painter, drawing
// onto the premultiplied canvas, would change such a pixel, so the caller draws instead.
bool copyOpaqueRows(const uchar *src, qsizetype srcStride, uchar *dst, qsizetype dstStride, int width, int height)
{
    quint32 alpha = 0xffffffffu;
    for (int y = 0; y < height; ++y) {
        const uchar *row = src + y * srcStride;
        std::memcpy(dst + y * dstStride, row, size_t(width) * 4);
        for (int x = 0; x < width; ++x) {
            quint32 pixel;
            std::memcpy(&pixel, row + 4 * x, 4);
            alpha &= pixel | 0x00ffffffu;
        }
        if (alpha != 0xffffffffu)
            return false;
    }
    return true;
}

// What the tiled painter draws of source into target (canvas pixels, the canvas's origin at
// origin) where the level it picks is drawn one to one: the tiles' rows copied straight. A
// tall strip drawn by the painter is split over the global pool's threads and waited for; a
// copy costs less than the wake-ups. The tiles not in yet are left out, their places in the
// canvas added to missing, for the painter to fill from the coarser levels. False where the
// painter must draw the whole (scaled, not opaque, not 8 bits).
bool copyLevelOneToOne(ZvTiledImage &tiled, const QRect &source, const QRect &target, QPoint origin, double maxRatio,
                       ZvImage &canvas, QRegion *missing)
{
    if (tiled.format() != ZvImageFormat8 || target.width() <= 0 || tiled.levelCount() == 0)
        return false;
    // The painter's arithmetic, step by step.
    const double r0 = double(source.width()) / double(target.width());
    const int level = ZvImagePainter::levelFor(r0, maxRatio, tiled.levelCount());
    if (double(512 << level) / r0 != 512.0)
        return false;
    const ZvImageTileLevel *lv = tiled.level(level);
    const QRect tiles = ZvImagePainter::tilesUnder(tiled, level, source);
    const int ox = int(target.left() - std::round(source.left() / r0)) - origin.x();
    const int oy = int(target.top() - std::round(source.top() / r0)) - origin.y();
    const QRect bounds(0, 0, canvas.width(), canvas.height());
    const auto placed = [&](int tx, int ty) {
        return QRect(ox + tx * 512, oy + ty * 512, qMin(512, int(lv->width) - 512 * tx),
                     qMin(512, int(lv->height) - 512 * ty));
    };
    // Only the tiles that reach the canvas: the painter's margin of a tile beyond the source
    // adds nothing drawn one to one, and a strip would wait for the next column's tiles.
    uchar *bits = canvas.m_imageData->pixels;
    const qsizetype stride = qsizetype(canvas.rowBytes());
    for (int ty = tiles.top(); ty <= tiles.bottom(); ++ty) {
        for (int tx = tiles.left(); tx <= tiles.right(); ++tx) {
            const QRect at = placed(tx, ty);
            const QRect part = at & bounds;
            if (part.isEmpty())
                continue;
            ZvImageTile *tile = tiled.getTile(int(lv->first) + ty * int(lv->columns) + tx);
            if (!ZvImagePainter::tilePresent(tile)) {
                *missing += part;
                continue;
            }
            tiled.loadTile(tile, true, false); // held while copied
            const uchar *data = tile->data();
            const bool copied =
                data && copyOpaqueRows(data + (qsizetype(part.top() - at.top()) * 512 + (part.left() - at.left())) * 4,
                                       512 * 4, bits + part.top() * stride + qsizetype(part.left()) * 4, stride,
                                       part.width(), part.height());
            tile->decRef();
            if (!copied)
                return false;
        }
    }
    return true;
}

// Whether a tile in tiles (columns and rows) of a level is not read yet, swapped out or being read.
bool anyUnread(ZvTiledImage &tiled, const ZvImageTileLevel &level, const QRect &tiles)
{
    for (int ty = tiles.top(); ty <= tiles.bottom(); ++ty) {
        for (int tx = tiles.left(); tx <= tiles.right(); ++tx) {
            const ZvTileState s = tiled.getTile(int(level.first) + ty * int(level.columns) + tx)->state();
            if (s == TileLazy || s == TileSwappedOut || s == TileFilling)
                return true;
        }
    }
    return false;
}
} // namespace

ZvViewerLevels::ZvViewerLevels(QObject *parent)
    : QObject(parent)
    , m_painter(new ZvImagePainter)
{
    m_painter->setParent(this);
    connect(m_painter, &ZvImagePainter::update, this, &ZvViewerLevels::refined, Qt::QueuedConnection);
}

ZvViewerLevels::~ZvViewerLevels()
{
    if (m_generation)
        m_generation->ref();
}

QSharedPointer<ZvImage> ZvViewerLevels::canvas(QSize size, QImage *view)
{
    std::unique_ptr<ZvImage> picture = m_canvasBin.take();
    if (picture && picture->initForOverwrite(size.width(), size.height(), ZvImageFormat8) && picture->m_imageData &&
        picture->m_imageData->pixels) {
        std::memset(picture->m_imageData->pixels, 0, picture->rowBytes() * size_t(size.height()));
        picture->m_iccProfile.clear();
    } else {
        // New pixels are zero (transparent) already.
        picture = std::make_unique<ZvImage>(size.width(), size.height(), ZvImageFormat8, ZvColor(0, 0, 0, -1));
        if (!picture->m_imageData || !picture->m_imageData->pixels)
            return {};
    }
    *view = QImage(picture->m_imageData->pixels, size.width(), size.height(), qsizetype(picture->rowBytes()),
                   QImage::Format_RGBA8888_Premultiplied);
    return m_canvasBin.share(std::move(picture));
}

void ZvViewerLevels::setImage(QSharedPointer<ZvImage> image)
{
    if (image == m_image)
        return;
    if (m_generation)
        m_generation->ref(); // the running chain belongs to the old image
    m_image = image;
    ++m_imageSerial;
    m_levels.clear();
    m_running = false;
    m_chainPending = false;
    m_tiled = image && qobject_cast<ZvTiledImage *>(image.data());
    m_prefetching.clear(); // reads still running report to nobody
    m_lastPrefetch = QRect();
    if (!image)
        return;
    m_levels.append(image);
    m_chainStarted = false;
}

void ZvViewerLevels::scheduleChain()
{
    m_chainPending = true;
    QTimer::singleShot(chainDelayMs, this, [this, serial = m_imageSerial]() {
        if (!m_chainPending || serial != m_imageSerial)
            return;
        m_chainPending = false;
        buildChain();
    });
}

void ZvViewerLevels::buildChain()
{
    // Each level is half of the one before, down to a few hundred pixels.
    QSharedPointer<ZvImage> source = m_image;
    if (source->width() < 512 && source->height() < 512)
        return;
    m_generation = QSharedPointer<QAtomicInt>::create(0);
    const QSharedPointer<QAtomicInt> generation = m_generation;
    const int wanted = generation->loadAcquire();
    m_running = true;
    QPointer<ZvViewerLevels> self(this);
    // Reading ahead and the half-size copies run at idle priority: on the global pool they would
    // hold the threads that the GUI thread's drawing splits its rows over and then waits for, and
    // with few cores they would take the GUI thread's core.
    (void)zvRun(ZvJobKind::Idle, [self, source, generation, wanted]() {
        // One thread, at idle priority: split over the image pool, the copies would compete
        // with the GUI thread again.
        const ZvImageInlineTasks inlineTasks;
        QSharedPointer<ZvImage> previous = source;
        while (previous->width() >= 512 || previous->height() >= 512) {
            if (generation->loadAcquire() != wanted)
                return;
            auto half = QSharedPointer<ZvImage>::create();
            half->scaled(previous, {}, unsigned(qMax(1, previous->width() / 2)),
                         unsigned(qMax(1, previous->height() / 2)));
            if (half->format() != ZvImageFormat8) {
                // The screen needs 8 bits; the levels keep memory and drawing small.
                auto eight = QSharedPointer<ZvImage>::create();
                eight->fromQImage(half->toQImage(), ZvImageFormat8);
                half = eight;
            }
            half->copyImageProfileData(source);
            previous = half;
            const bool last = !(half->width() >= 512 || half->height() >= 512);
            zvTsanQueuedCall(qApp, [self, half, generation, wanted, last]() {
                if (!self || generation->loadAcquire() != wanted)
                    return;
                self->m_levels.append(half);
                if (last)
                    self->m_running = false;
                emit self->refined();
            });
        }
    });
}

bool ZvViewerLevels::mustWaitFor(const QRect &rect) const
{
    if (!m_tiled)
        return false;
    auto *tiled = static_cast<ZvTiledImage *>(m_image.data());
    const ZvImageTileLevel *base = tiled->levelCount() > 0 ? tiled->level(0) : nullptr;
    const QRect r = rect.intersected(QRect(0, 0, tiled->width(), tiled->height()));
    if (!base || r.isEmpty())
        return false;
    const QRect tiles(QPoint(r.left() / 512, r.top() / 512), QPoint(r.right() / 512, r.bottom() / 512));
    return anyUnread(*tiled, *base, tiles);
}

QSharedPointer<ZvImage> ZvViewerLevels::plainPart(const QRect &rect) const
{
    if (!m_tiled || rect.isEmpty() || !QRect(0, 0, m_image->width(), m_image->height()).contains(rect))
        return {};
    auto *tiled = static_cast<ZvTiledImage *>(m_image.data());
    const ZvImageTileLevel *base = tiled->levelCount() > 0 ? tiled->level(0) : nullptr;
    if (!base)
        return {};
    auto out = QSharedPointer<ZvImage>::create(rect.width(), rect.height(), tiled->format(), ZvColor(0, 0, 0, -1));
    if (!out->m_imageData || !out->m_imageData->pixels)
        return {};
    const size_t pixel = 4u * size_t(tiled->format());
    const size_t outRow = out->rowBytes();
    for (int ty = rect.top() / 512; ty <= rect.bottom() / 512; ++ty) {
        for (int tx = rect.left() / 512; tx <= rect.right() / 512; ++tx) {
            ZvImageTile *tile = tiled->getTile(int(base->first) + ty * int(base->columns) + tx);
            tiled->loadTile(tile, true, false); // held while copied
            const QRect part = rect.intersected(QRect(tx * 512, ty * 512, 512, 512));
            const uchar *src = tile->data();
            if (!src) {
                tile->decRef();
                return {};
            }
            for (int y = part.top(); y <= part.bottom(); ++y)
                std::memcpy(out->m_imageData->pixels + size_t(y - rect.top()) * outRow +
                                size_t(part.left() - rect.left()) * pixel,
                            src + (size_t(y - ty * 512) * 512 + size_t(part.left() - tx * 512)) * pixel,
                            size_t(part.width()) * pixel);
            tile->decRef();
        }
    }
    out->copyImageProfileData(m_image);
    out->copyMetaData(m_image);
    return out;
}

void ZvViewerLevels::prefetch(float zoom, const QRect &source)
{
    if (!m_tiled || zoom <= 0.0f || source.isEmpty())
        return;
    const QSharedPointer<ZvTiledImage> tiled = m_image.objectCast<ZvTiledImage>();
    if (!tiled || tiled->levelCount() == 0)
        return;
    // The level the tiled painter picks for this zoom (see region()).
    const int sw = qMax(1, int(zoom * float(tiled->width())));
    const int level =
        zoom < 1.0f ? ZvImagePainter::levelFor(double(tiled->width()) / double(sw), maxRatio, tiled->levelCount()) : 0;
    const ZvImageTileLevel *lv = tiled->level(level);
    const int span = 512 << level;
    const QRect r = source.intersected(QRect(0, 0, tiled->width(), tiled->height()));
    if (!lv || r.isEmpty())
        return;
    const QRect view(QPoint(r.left() / span, r.top() / span), QPoint(r.right() / span, r.bottom() / span));
    // Which way the view went since the last call.
    const QPoint way = m_lastPrefetch.isEmpty() ? QPoint() : r.center() - m_lastPrefetch.center();
    m_lastPrefetch = r;
    const int wayX = way.x() > 0 ? 1 : way.x() < 0 ? -1 : 0;
    const int wayY = way.y() > 0 ? 1 : way.y() < 0 ? -1 : 0;
    // The view's own tiles first: reading ahead waits until they are all in.
    if (anyUnread(*tiled, *lv, view))
        return;
    const QRect ring = view.adjusted(-2, -2, 2, 2).intersected(QRect(0, 0, int(lv->columns), int(lv->rows)));
    // The tiles the view goes towards are read first, nearest first, and go ahead of reads
    // asked for before: the background threads may get little time while the view moves.
    const auto ahead = [&](const QPoint &t) {
        const int dx = t.x() < view.left() ? t.x() - view.left() : t.x() > view.right() ? t.x() - view.right() : 0;
        const int dy = t.y() < view.top() ? t.y() - view.top() : t.y() > view.bottom() ? t.y() - view.bottom() : 0;
        return (dx * wayX > 0 || dy * wayY > 0) ? 3 - qMax(qAbs(dx), qAbs(dy)) : -1;
    };
    QVector<QPoint> wanted;
    for (int ty = ring.top(); ty <= ring.bottom(); ++ty)
        for (int tx = ring.left(); tx <= ring.right(); ++tx)
            if (!view.contains(tx, ty)) // the view's own tiles are the painter's to ask for
                wanted.append(QPoint(tx, ty));
    std::stable_sort(wanted.begin(), wanted.end(),
                     [&](const QPoint &a, const QPoint &b) { return ahead(a) > ahead(b); });
    // A few reads at a time, behind the ones the view waits for.
    constexpr int maxInFlight = 32;
    const QPointer<ZvViewerLevels> self(this);
    const quint64 serial = m_imageSerial;
    for (const QPoint &t : std::as_const(wanted)) {
        if (m_prefetching.size() >= maxInFlight)
            break;
        const int index = int(lv->first) + t.y() * int(lv->columns) + t.x();
        const ZvTileState state = tiled->getTile(index)->state();
        if ((state != TileLazy && state != TileSwappedOut) || m_prefetching.contains(index))
            continue;
        m_prefetching.insert(index);
        const QSharedPointer<ZvImageTile> tile = tiled->getTileSPtr(index);
        (void)zvRun(ZvJobPlace(ZvJobKind::Idle, ahead(t)), [tiled, tile, self, serial, index]() {
            tiled->loadTile(tile.data(), false, false);
            zvTsanQueuedCall(qApp, [self, serial, index]() {
                if (self && self->m_imageSerial == serial)
                    self->m_prefetching.remove(index);
            });
        });
    }
}

QSharedPointer<ZvImage> ZvViewerLevels::interim(const QRect &rect, QSize target)
{
    if (!m_image || target.isEmpty())
        return {};
    QImage picture;
    QSharedPointer<ZvImage> out = canvas(target, &picture);
    if (!out)
        return {};
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        m_painter->paint(&painter, m_image, rect, QRect(QPoint(0, 0), target), 1.0);
    }
    out->copyImageProfileData(m_image);
    out->copyMetaData(m_image);
    return out;
}

QSharedPointer<ZvImage> ZvViewerLevels::region(float zoom, QRect wanted, QPoint *topLeft)
{
    if (!m_image || m_image->width() <= 0 || m_image->height() <= 0)
        return {};
    ++m_regions;
    const int fullW = m_image->width();
    const int fullH = m_image->height();
    const int sw = qMax(1, int(zoom * float(fullW)));
    const int sh = qMax(1, int(zoom * float(fullH)));
    QRect r = wanted.intersected(QRect(0, 0, sw, sh));
    if (r.isEmpty())
        r = QRect(qBound(0, wanted.left(), sw - 1), qBound(0, wanted.top(), sh - 1), 1, 1);
    if (topLeft)
        *topLeft = r.topLeft();

    QImage target;
    QSharedPointer<ZvImage> out = canvas(r.size(), &target);
    if (!out)
        return {};
    {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        if (m_tiled) {
            // The tiled painter places source pixel x at x / ratio - ox; source and
            // target are chosen so that the ratio is full / reduced size.
            const double ratio = double(fullW) / double(sw);
            const int sx = int(std::floor(r.left() * ratio));
            const int sy = int(std::floor(r.top() * ratio));
            const int sx2 = qMin(fullW, int(std::ceil((r.right() + 2) * ratio)));
            const int sy2 = qMin(fullH, int(std::ceil((r.bottom() + 2) * (double(fullH) / double(sh)))));
            const QRect source(QPoint(sx, sy), QPoint(qMax(sx, sx2 - 1), qMax(sy, sy2 - 1)));
            const double tw = source.width() / ratio;
            const double th = source.height() * double(sh) / double(fullH);
            painter.translate(-r.left(), -r.top());
            const QRect targetRect(int(std::lround(sx / ratio)), int(std::lround(sy * double(sh) / fullH)),
                                   qMax(1, int(std::lround(tw))), qMax(1, int(std::lround(th))));
            QRegion missing;
            if (!copyLevelOneToOne(*static_cast<ZvTiledImage *>(m_image.data()), source, targetRect, r.topLeft(),
                                   maxRatio, *out, &missing)) {
                m_painter->paint(&painter, m_image, source, targetRect, maxRatio);
            } else if (!missing.isEmpty()) {
                // The painter only where tiles are missing: drawing from the coarser levels,
                // scaled, costs many times a copy.
                painter.setClipRegion(missing.translated(r.topLeft()));
                m_painter->paint(&painter, m_image, source, targetRect, maxRatio);
            }
            m_regionComplete = m_painter->pendingLoads() == 0;
        } else {
            m_regionComplete = true;
            if (!m_chainStarted) {
                m_chainStarted = true;
                scheduleChain();
            }
            // The finest level ready with at most maxRatio of its pixels per screen pixel.
            const QSharedPointer<ZvImage> source =
                m_levels.at(ZvImagePainter::levelFor(double(fullW) / double(sw), maxRatio, int(m_levels.size())));
            const double fx = double(source->width()) / double(sw);
            const double fy = double(source->height()) / double(sh);
            const QRectF from(r.left() * fx, r.top() * fy, r.width() * fx, r.height() * fy);
            const bool eight = source->format() == ZvImageFormat8 && source->m_imageData && source->m_imageData->pixels;
            if (eight && fx == 1.0 && fy == 1.0 &&
                copyOpaqueRows(source->m_imageData->pixels + qsizetype(r.top()) * qsizetype(source->rowBytes()) +
                                   qsizetype(r.left()) * 4,
                               qsizetype(source->rowBytes()), out->m_imageData->pixels, qsizetype(out->rowBytes()),
                               r.width(), r.height())) {
                // A level of the screen's size: its rows as they are (see copyLevelOneToOne).
            } else if (eight) {
                // 8-bit pixels are RGBA bytes: read in place, without a copy.
                const QImage pixels(static_cast<const uchar *>(source->m_imageData->pixels), source->width(),
                                    source->height(), qsizetype(source->rowBytes()), QImage::Format_RGBA8888);
                painter.drawImage(QRectF(0, 0, r.width(), r.height()), pixels, from);
            } else {
                const int ax = int(std::floor(from.left()));
                const int ay = int(std::floor(from.top()));
                const int bx = qMin(source->width(), int(std::ceil(from.right())) + 1);
                const int by = qMin(source->height(), int(std::ceil(from.bottom())) + 1);
                const QImage part = source->getSubImage(QRect(QPoint(ax, ay), QPoint(bx - 1, by - 1)))->toQImage();
                painter.drawImage(QRectF(0, 0, r.width(), r.height()), part, from.translated(-ax, -ay));
            }
        }
    }
    out->copyImageProfileData(m_image);
    out->copyMetaData(m_image);
    return out;
}
