#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QSharedPointer>
#include <QSize>
#include <QString>

class QPaintDevice;
class ZvImage;

// Image helpers over QImage, QPixmap and ZvImage. The 32-bit pixel functions
// work on 0xAARRGGBB pixels (QImage::Format_RGB32 / Format_ARGB32); an image in
// another format is converted to ARGB32 first. Rectangles are clipped to the
// image. Everything but zvHiDPIPixmap may run on worker threads.

// Opaque grey (80 R + 160 G + 15 B) >> 8, in place.
void convertToGrayscale(QImage &image);
// Opaque sepia from the same grey: red g, green 7/10 g, blue a quarter of g.
void convertToSepia(QImage &image);

// 8-bit indexed image with the fixed 256-colour Macintosh system palette.
QImage convertToMac(const QImage &image);
QImage convertToMac(ZvImage &image);

// Quarter turns (anticlockwise for 90); the result is ARGB32 and opaque.
QImage imageRot90(const QImage &image);
QImage imageRot180(const QImage &image);
QImage imageRot270(const QImage &image);

// Copies the image, made opaque, into destination at (x, y), clipped to the destination.
void insertImage(QImage &destination, int x, int y, const QImage &image);
// Stores the colour unblended into the rectangle, clipped to the image.
void fillRectangle(QImage &image, int x, int y, int width, int height, QRgb colour);

// 1024 x 1024 grid in one of six colours (0..5), finest at the centre; black otherwise.
QImage getHolodeck(int type);

// The image larger by border on every side, the edges repeated outwards.
QImage imageGrowBorder(const QImage &image, int border);
// The same into destination (a new image of the source's format when null) at offset.
QSharedPointer<ZvImage> imageGrowBorder(QSharedPointer<ZvImage> source, QSharedPointer<ZvImage> destination, int border,
                                        QPoint offset);

QByteArray imageToBase64(const QImage &image);
QImage imageFromBase64(const QByteArray &base64);

// Encoded files in memory; empty for an image of width 0 or when encoding fails.
QByteArray getImageJpeg(const QImage &image, int quality);
QByteArray getImageJpeg(QSharedPointer<ZvImage> image, int quality);
QByteArray getImagePNG(const QImage &image);
QByteArray getImagePNG(QSharedPointer<ZvImage> image);
QByteArray getImageQtPNG(const QImage &image);

// Exposure warnings: RGB32 overlays, black (or white) where nothing is clipped,
// red-tinted where highlights (or shadows) come near the limit.
QImage highKeyMask(const QImage &image);
QImage lowKeyMask(const QImage &image);
// The same into `into`, reusing its memory when it has the size, RGB32 and no other owner.
void highKeyMask(const QImage &image, QImage &into);
void lowKeyMask(const QImage &image, QImage &into);

// Multiplies every alpha by factor (0..1), in place; the image becomes ARGB32.
void fadeImage(QImage &image, float factor);
// Every pixel becomes QColor::lighter(factor) of its colour, in place.
void lighterImage(QImage &image, int factor);

// Pixmaps at the density of the screen: widget is any paint device (a QWidget
// or a window) or null for the application's ratio. Drawn at the logical size.
QPixmap zvHiDPIPixmap(const QPaintDevice *widget, const QString &path, QSize size, bool keepAspect);
QPixmap zvHiDPIPixmap(const QPaintDevice *widget, const QImage &image, QSize size, bool keepAspect);
