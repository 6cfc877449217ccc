#pragma once

#include "viewer/zvimagebin.h"

#include <QAtomicInt>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QSharedPointer>
#include <QVector>

class ZvImage;
class ZvImagePainter;

// The picture of an image reduced to a zoom below 1, one screen region at a
// time, without resampling the whole image: a tiled image gives the region from
// its pyramid (coarser levels while tiles load), a plain image from a chain of
// half-size copies built once per image on a worker thread (the full image
// until they arrive). At 100 % and above a tiled image whose tiles are still on
// their way is drawn from its coarser levels for the time being (interim).
// refined() says that a finer picture can now be made.
class ZvViewerLevels : public QObject
{
    Q_OBJECT
public:
    explicit ZvViewerLevels(QObject *parent = nullptr);
    ~ZvViewerLevels() override;

    void setImage(QSharedPointer<ZvImage> image);
    QSharedPointer<ZvImage> image() const { return m_image; }

    // The part of the image as it would be resampled whole to
    // trunc(zoom * width) x trunc(zoom * height), cut at region (in those
    // pixels) and limited to that size: the result covers region clipped to
    // the reduced image (at least one pixel), and topLeft tells where it lies.
    QSharedPointer<ZvImage> region(float zoom, QRect region, QPoint *topLeft);
    // Whether the last region holds its final pixels (no tile of a tiled image was missing).
    bool regionComplete() const { return m_regionComplete; }

    // Whether reading the full-resolution rectangle would wait for tiles (tiled images only).
    bool mustWaitFor(const QRect &rect) const;
    // The rectangle drawn at the target size from what the tiled image holds now
    // (coarser levels where tiles are missing); the missing tiles are asked for.
    QSharedPointer<ZvImage> interim(const QRect &rect, QSize target);
    // The full-resolution rectangle (inside the image) of a tiled image as a plain image, read
    // from the tiles it covers only; null for a plain image or a rectangle reaching outside.
    // Reading a tiled image's rows would load every tile across its width.
    QSharedPointer<ZvImage> plainPart(const QRect &rect) const;
    // Reads, in the background, the tiles of a tiled image up to two tiles beyond the view (source in
    // full-resolution pixels) at the level the zoom draws from, so that a scroll finds them in;
    // only once the view's own tiles are in. Those the view moved towards since the last call come first.
    void prefetch(float zoom, const QRect &source);
    // Prefetched tiles still being read; for tests and benchmarks.
    int prefetching() const { return m_prefetching.size(); }

    // Half-size copies ready (plain images); for tests and benchmarks.
    int readyLevels() const { return m_levels.size() - 1; }
    bool chainRunning() const { return m_running || m_chainPending; }
    // Regions made since construction.
    int regionsMade() const { return m_regions; }

signals:
    void refined();

private:
    void buildChain();
    void scheduleChain();
    // A transparent 8-bit picture of size for a region, and view, a painter's QImage on its
    // pixels: the RGBA bytes are drawn into in place, with no conversion afterwards (the
    // pictures are opaque where drawn). The last one let go is taken again: fresh memory of a
    // view's size costs more than clearing it.
    QSharedPointer<ZvImage> canvas(QSize size, QImage *view);

    QSharedPointer<ZvImage> m_image;
    QVector<QSharedPointer<ZvImage>> m_levels; // [0] the image itself
    QSharedPointer<QAtomicInt> m_generation;   // a newer image makes a running chain stop
    bool m_running = false;
    bool m_chainStarted = false; // the chain is made on the first region below zoom 1
    bool m_chainPending = false; // ... once the image has stayed a moment
    quint64 m_imageSerial = 0;
    bool m_tiled = false;
    ZvImagePainter *m_painter = nullptr;
    int m_regions = 0;
    bool m_regionComplete = true;
    QSet<int> m_prefetching; // tile indices
    QRect m_lastPrefetch;    // the view read ahead of last (full-resolution pixels)
    ZvImageBin m_canvasBin;
};
