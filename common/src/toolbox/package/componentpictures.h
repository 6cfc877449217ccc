#pragma once

#include "toolbox/package/skinwidget.h"

#include <QImage>
#include <QRect>
#include <QSize>

// Geometry and pictures of the toolbox's tiles, without widgets: every
// picture is a QImage, so any thread may make it.
namespace ComponentPictures {

constexpr int tileMargin = 5;
constexpr int iconInset = 10;
constexpr int stripSquare = 500;

// The picture area of a component tile: a = W - 2m wide, trunc(a x 0.75 - 15)
// high (the factor as single precision gives it), at (m, m).
QRect componentPictureArea(const QSize &cell);
// Strictly inside the picture area.
bool onComponentPicture(const QSize &cell, const QPoint &point);
// A preview of that size fitted into the picture area and centred in it.
QRect fitComponentPreview(const QSize &preview, const QSize &cell);
// The square a Lottie tile draws its picture in.
QRect lottieSquare(const QSize &cell);
// The picture label of an icon tile.
QSize iconLabelSize(const QSize &cell);
// A picture of aspect ratio r fitted into a label and centred in it.
QRect fitIconInLabel(double r, const QSize &label);

// One icon state file at a label size and pixel ratio: SVG through its integer
// view box, bitmaps through the same fit. Transparent when the file cannot be read.
QImage iconStatePicture(const QString &file, SkinIcon::IconFileType type, const QSize &label, qreal ratio);
// A component preview fitted into a tile at a pixel ratio, on a transparent
// picture of the tile's picture area.
QImage fittedComponentPreview(const QImage &preview, const QSize &cell, qreal ratio);
// The states of an icon side by side, 500 x 500 each, in Format_RGBA64.
QImage iconPreviewStrip(const SkinIcon &icon);

} // namespace ComponentPictures
