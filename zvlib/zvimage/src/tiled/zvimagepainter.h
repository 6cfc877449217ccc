#pragma once

#include <QAtomicInt>
#include <QObject>
#include <QRect>
#include <QSharedPointer>

#include <mutex>

class QPainter;
class ZvImage;
class ZvImageTile;
class ZvTiledImage;

// Draws an image without waiting for pixels: a tiled image is drawn from the
// pyramid level that fits the scale, coarser complete levels first, and
// missing tiles are loaded in the background; update() asks for a repaint.
class ZvImagePainter : public QObject
{
    Q_OBJECT
public:
    ZvImagePainter();
    // Loads still running finish without touching the painter.
    ~ZvImagePainter() override;
    // source in full-resolution pixels; maxRatio is the largest number of level
    // pixels per target pixel accepted when the level is chosen.
    void paint(QPainter *painter, QSharedPointer<ZvImage> image, QRect source, QRect target, double maxRatio);
    // The level drawn from when ratio source pixels fall on a target pixel: halved while more
    // than maxRatio would, never past the last of levels.
    static int levelFor(double ratio, double maxRatio, int levels);
    // Whether a tile's pixels are in memory, so that it can be drawn without waiting.
    static bool tilePresent(const ZvImageTile *tile);
    // The tiles (columns and rows) of level that source, in full-resolution pixels, lies on.
    static QRect tilesUnder(const ZvTiledImage &tiled, int level, const QRect &source);
    int pendingLoads() const { return m_loads->pending.loadAcquire(); }

signals:
    void update();

private:
    // Shared with the load tasks, which may outlive the painter: the tasks
    // report to the painter only while it is still set.
    struct Loads
    {
        QAtomicInt pending{ 0 };
        std::recursive_mutex mutex; // a slot may delete the painter
        ZvImagePainter *painter = nullptr;
    };
    QSharedPointer<Loads> m_loads;
};
