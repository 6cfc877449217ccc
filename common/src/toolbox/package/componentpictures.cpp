/*
 * Draws toolbox pictures and computes where they sit in a tile. drawState loads an SVG or bitmap,
 * derives its width-to-height ratio and asks the caller's fit function for the target rectangle,
 * so single states and strips share the loading code. Everything is painted on QImage, which may
 * be done outside the GUI thread. Files that cannot be read or drawn leave their place
 * transparent.
 */
#include "toolbox/package/componentpictures.h"

#include "toolbox/package/componentpackage.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace ComponentPictures {

namespace {

// Bitmaps on disk are the user's files, but the same image limit keeps a
// hostile one from exhausting memory.
QImage readBitmap(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&in);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() * 8 > ComponentLimits::maxImageBytes)
        return QImage();
    QImage image;
    reader.read(&image);
    return image;
}

// The SVG renderer's view box as an integer rectangle, so the ratio is the one
// a tile always showed.
double svgRatio(const QSvgRenderer &renderer)
{
    // Rounding comes before dividing: a box of 24.4 x 23.6 at the origin becomes 24 x 24, ratio 1.
    // An empty box gives 0, which drawState takes as nothing to draw.
    const QRect box = renderer.viewBoxF().toRect();
    if (box.height() <= 0 || box.width() <= 0)
        return 0;
    return double(box.width()) / double(box.height());
}

QImage transparent(const QSize &size, QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    // At least one pixel each way, because a zero-sized QImage is null and cannot be painted on.
    QImage image(size.expandedTo(QSize(1, 1)), format);
    image.fill(Qt::transparent);
    return image;
}

// Draws one state file into a rectangle chosen from its ratio.
template <typename FitFn> void drawState(QPainter &painter, const QString &file, SkinIcon::IconFileType type, FitFn fit)
{
    if (file.isEmpty())
        return;
    if (type == SkinIcon::IconSvg) {
        QFile in(file);
        // The whole file is read into memory for the renderer, hence the size check before
        // readAll.
        if (!in.open(QIODevice::ReadOnly) || in.size() > ComponentLimits::maxMemberSize)
            return;
        QSvgRenderer renderer(in.readAll());
        const double r = svgRatio(renderer);
        if (!renderer.isValid() || r <= 0)
            return;
        renderer.render(&painter, fit(r));
        return;
    }
    // The bitmap types are not told apart here; the reader works out the format.
    const QImage image = readBitmap(file);
    if (image.isNull() || image.height() == 0)
        return;
    const double r = double(image.width()) / double(image.height());
    painter.drawImage(fit(r), image);
}

} // namespace

QRect componentPictureArea(const QSize &cell)
{
    const int a = cell.width() - 2 * tileMargin;
    // The factor lies just under 0.75 and int() cuts the fraction, so a width of 100 gives 59, not
    // 60. In a very small cell the height turns negative and the area is empty, which the fitting
    // functions check.
    const int h = int(double(a) * 0.7499999776482589 - 15);
    return QRect(tileMargin, tileMargin, a, h);
}

bool onComponentPicture(const QSize &cell, const QPoint &p)
{
    const QRect area = componentPictureArea(cell);
    // The comparisons are strict, so points on the margin line itself do not count.
    return p.x() > tileMargin && p.x() < cell.width() - tileMargin && p.y() > tileMargin &&
           p.y() < tileMargin + area.height();
}

QRect fitComponentPreview(const QSize &preview, const QSize &cell)
{
    const QRect area = componentPictureArea(cell);
    if (preview.isEmpty() || area.isEmpty())
        return QRect();
    const float r = float(preview.width()) / float(preview.height());
    const float q = float(area.width()) / float(area.height());
    int w = 0;
    int h = 0;
    // The side that limits the picture fills the area and the other follows from the ratio. In a
    // 100 x 59 area a 200 x 100 preview becomes 100 x 50, moved down by 4; a square one becomes 59
    // x 59, moved right by 20.
    if (r > q) {
        w = area.width();
        h = int(area.width() / r);
    } else {
        w = int(r * area.height());
        h = area.height();
    }
    return QRect(tileMargin + (area.width() - w) / 2, tileMargin + (area.height() - h) / 2, w, h);
}

QRect lottieSquare(const QSize &cell)
{
    // The side comes from the height alone. With 100 x 75 left inside the margins it is 60,
    // centred 20 from the left and aligned to the top.
    const int s = cell.height() - 2 * tileMargin - 15;
    return QRect(tileMargin + (cell.width() - 2 * tileMargin - s) / 2, tileMargin, s, s);
}

QSize iconLabelSize(const QSize &cell) { return QSize(cell.width() - 2 * iconInset, cell.height() - 2 * iconInset); }

// r is width over height and must be above 0, which drawState ensures. In a 100 x 50 label, r = 1
// gives 50 x 50 at x 25, and r = 4 gives 100 x 25 at y 12.
QRect fitIconInLabel(double r, const QSize &label)
{
    const double lw = label.width();
    const double lh = label.height();
    int w = 0;
    int h = 0;
    if (lw / lh > r) {
        w = int(lh * r);
        h = label.height();
    } else {
        w = label.width();
        h = int(lw / r);
    }
    return QRect(int((lw - w) * 0.5), int((lh - h) * 0.5), w, h);
}

QImage iconStatePicture(const QString &file, SkinIcon::IconFileType type, const QSize &label, qreal ratio)
{
    const QSize pixels(int(label.width() * ratio), int(label.height() * ratio));
    QImage image = transparent(pixels);
    // Set before painting, so the painter works in label units: a 50 x 50 label at ratio 2 has 100
    // x 100 pixels, yet the fit is computed for 50 x 50.
    image.setDevicePixelRatio(ratio);
    if (label.isEmpty())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    drawState(painter, file, type, [&label](double r) { return fitIconInLabel(r, label); });
    return image;
}

QImage fittedComponentPreview(const QImage &preview, const QSize &cell, qreal ratio)
{
    const QRect area = componentPictureArea(cell);
    QImage image = transparent(QSize(int(area.width() * ratio), int(area.height() * ratio)));
    image.setDevicePixelRatio(ratio);
    if (preview.isNull() || area.isEmpty())
        return image;
    // The image covers only the picture area, not the whole cell, so the cell position of the area
    // is taken off again.
    const QRect fit = fitComponentPreview(preview.size(), cell).translated(-area.topLeft());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(fit, preview);
    return image;
}

QImage iconPreviewStrip(const SkinIcon &icon)
{
    // One square is counted even without a normal file, so the strip never has zero width.
    int width = stripSquare;
    if (!icon.overFilename.isEmpty())
        width += stripSquare;
    if (!icon.activeFilename.isEmpty())
        width += stripSquare;
    QImage strip(width, stripSquare, QImage::Format_RGBA64);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    int left = 0;
    for (const QString &file : { icon.filename, icon.overFilename, icon.activeFilename }) {
        if (file.isEmpty())
            continue;
        drawState(painter, file, icon.fileType,
                  [left](double r) { return SkinIcon::getPreviewIconRect(float(r), float(stripSquare), left); });
        // Advances even if the file could not be drawn; the state keeps a blank square and later
        // ones do not shift.
        left += stripSquare;
    }
    return strip;
}

} // namespace ComponentPictures

SkinIcon::SkinIcon(IconFileType type, const QString &normal, const QString &over, const QString &active, bool isBuiltIn)
    : filename(normal)
    , overFilename(over)
    , activeFilename(active)
    , fileType(type)
    , builtIn(isBuiltIn)
{
}

void SkinIcon::generatePreview()
{
    // Built once; changing a file name afterwards has no effect until preview is null again.
    if (preview.isNull())
        preview = ComponentPictures::iconPreviewStrip(*this);
}

QRect SkinIcon::getPreviewIconRect(float r, float s, int left)
{
    // left moves only x. For s = 100 and left = 100, r = 2 gives 100 x 50 at (100, 25) and r = 0.5
    // gives 50 x 100 at (125, 0); at r = 1 both formulas give the full square.
    const int x = r > 1 ? left : int(left + (s - r * s) * 0.5f);
    const int y = r < 1 ? 0 : int((s - s / r) * 0.5f);
    const int w = r > 1 ? int(s) : int(r * s);
    const int h = r < 1 ? int(s) : int(s / r);
    return QRect(x, y, w, h);
}

SkinIcon::IconFileType SkinIcon::typeOfSuffix(const QString &suffix)
{
    // Expects the suffix without its dot, in either case. Whatever is not listed, an empty suffix
    // included, is treated as SVG.
    const QString s = suffix.toLower();
    if (s == QLatin1String("png"))
        return IconPng;
    if (s == QLatin1String("jpg") || s == QLatin1String("jpeg"))
        return IconJpg;
    if (s == QLatin1String("gif"))
        return IconGif;
    return IconSvg;
}
