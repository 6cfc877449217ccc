#ifndef ZVIMAGEPAINTER_H
#define ZVIMAGEPAINTER_H

#include <QAtomicInt>
#include <QObject>
#include <QRect>
#include <QSharedPointer>

class QPainter;
class ZvImage;

// Draws an image without waiting for pixels: a tiled image is drawn from the
// pyramid level that fits the scale, coarser complete levels first, and
// missing tiles are loaded in the background; update() asks for a repaint.
class ZvImagePainter : public QObject
{
    Q_OBJECT
public:
    ZvImagePainter() = default;
    // source in full-resolution pixels; maxRatio is the largest number of level
    // pixels per target pixel accepted when the level is chosen.
    void paint(QPainter *painter, QSharedPointer<ZvImage> image, QRect source, QRect target, double maxRatio);
    int pendingLoads() const { return m_pendingLoads.loadRelaxed(); }

signals:
    void update();

private:
    QAtomicInt m_pendingLoads { 0 };
};

#endif // ZVIMAGEPAINTER_H
