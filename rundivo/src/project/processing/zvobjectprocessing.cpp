/*
 * Turns a source file into the picture of one grid cell: load, rotate, cut out, apply levels,
 * scale, sharpen and mask. The constructor copies the settings out of the project, and the const
 * methods work from those copies. processImagePre does the cut and the levels, processImagePost
 * the sharpening and the masks; thumbnail scales before both, exportPicture between them. Where no
 * step needs the whole picture at once, openBands offers the cut as a stream of rows instead.
 * cellSignature condenses the settings that shape a cell into bytes for comparison.
 */
#include "project/processing/zvobjectprocessing.h"
#include "project/zvprojectlog.h"
#include "system/zvgeneralsettings.h"

#include "core/zvimage.h"
#include "core/zvimagebands.h"
#include "core/zvimagemask.h"
#include "formats/jpeg/zvimagereaderwriterjpeg.h"
#include "formats/zvimagemeta.h"
#include "progress/zvprogress.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectlevels.h"
#include "project/config/rdvconfigobjectmasks.h"
#include "project/config/rdvconfigobjectsharpen.h"
#include "project/elements/zvobjectelementmaskpoly.h"
#include "project/model/zvobjectproject.h"
#include "tiled/zvtiledimage.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <cmath>

namespace {

// Work images whose every pixel is written next: no fill.
const ZvColor unfilled(0, 0, 0, -1);

bool hasPixels(const QSharedPointer<ZvImage> &image) { return image && image->width() > 0 && image->height() > 0; }

ZvColor toZvColor(const QColor &colour)
{
    return ZvColor(float(colour.redF()), float(colour.greenF()), float(colour.blueF()), float(colour.alphaF()));
}

bool isJpegFile(const QString &fileName)
{
    // Only the suffix decides, in either case of letters; the content is not looked at.
    static const QStringList suffixes = ZvImageReaderWriterJpeg::supportedFileExt();
    return suffixes.contains(QFileInfo(fileName).suffix().toLower());
}

// The denominator the decoder used: the file's size over that many is what it gave.
int reductionOf(QSize file, QSize decoded)
{
    // Sizes are compared rounded up. A file of 4001 x 3000 decoded to 1001 x 750 matches at d = 4,
    // since (4001 + 3) / 4 = 1001 and (3000 + 3) / 4 = 750.
    for (int d = 1; d <= 8; d *= 2) {
        if ((file.width() + d - 1) / d == decoded.width() && (file.height() + d - 1) / d == decoded.height())
            return d;
    }
    // No match counts as unreduced, and loadImage then takes the decoded size as the full size.
    return 1;
}

// A cell's cut-out of a JPEG with levels, decoded a band at a time.
class CutBands : public ZvImageBandSource
{
public:
    ZvJpegBandReader reader;
    ZvImage info;
    // In picture coordinates; it may start above or left of the picture or end beyond it.
    QRect rect;
    ZvColor fill;
    bool levels = false;
    int black = 0;
    float gamma = 1.0f;
    int white = 255;
    ZvColor neutral;
    int next = 0; // the cut-out's next row

    QSize size() const override { return rect.size(); }
    const ZvImage &meta() const override { return info; }

    QString fileName;

    ZvResult<> read(const QSharedPointer<ZvImage> &band, int at, int n) override
    {
        // A file that fails midway is named, as the whole picture's reader names it.
        if (ZvResult<> done = readRows(band, at, n); !done)
            return ZvError(QCoreApplication::translate("ZvObjectProcessing", "Cannot read the image %1: %2")
                               .arg(QDir::toNativeSeparators(fileName), done.error()));
        return {};
    }

private:
    // Fills n rows of band from its row at. The position in the cut-out comes from next, not from
    // at, so calls must ask for the rows from top to bottom without gaps.
    ZvResult<> readRows(const QSharedPointer<ZvImage> &band, int at, int n)
    {
        const int W = reader.width();
        const int H = reader.height();
        const int top = rect.top() + next;
        next += n;
        // The whole picture without levels needs no cut, so the rows are decoded straight into the
        // caller's band.
        if (!levels && rect == QRect(0, 0, W, H))
            return reader.read(band.data(), at, n);
        // The picture's rows this band takes (those above it are passed over), then its cut as
        // the whole picture's cut is made: the background where it reaches outside.
        const int from = qBound(0, top, H);
        const int to = qBound(0, top + n, H);
        // The reader only moves forward. With the cut starting at row 100, the first call passes
        // over 100 rows; later calls find the reader already in place.
        if (reader.nextRow() < from) {
            if (ZvResult<> skipped = reader.read(nullptr, 0, from - reader.nextRow()); !skipped)
                return skipped;
        }
        auto rows = QSharedPointer<ZvImage>::create(W, qMax(to - from, 0), ZvImageFormat8, unfilled);
        if (to > from) {
            if (ZvResult<> decoded = reader.read(rows.data(), 0, to - from); !decoded)
                return decoded;
        }
        // top - from is negative where the cut starts above the picture. For top = -10 and n = 16,
        // six rows are decoded and taken from y = -10, which gives ten rows of background and then
        // the six.
        QSharedPointer<ZvImage> cut =
            rows->getSubImage(rect.left(), top - from, unsigned(rect.width()), unsigned(n), fill);
        // Levels run after the cut, so the background goes through them too, as it does in
        // processImagePre.
        if (levels)
            cut->applyLevels(cut, black, gamma, white, neutral);
        band->copyFrom(cut, 0, 0, rect.width(), n, 0, at);
        return {};
    }
};

} // namespace

ZvObjectProcessing::ZvObjectProcessing(const ZvObjectProject &project)
    : geometry(project)
{
    // Read before the check for a configuration, since these two settings apply without one as
    // well.
    useTiledImage = zvGeneralSetting(QStringLiteral("usetiledimage"), false).toBool();
    thumbnailSize = project.thumbnailSize;
    if (!project.config)
        return;
    hasConfig = true;
    const RdvConfigObjectImageProcessing *processing = project.config->imageProcessing;
    const RdvConfigObjectCrop *crop = processing->crop;
    // The orientation takes effect only while cropping is on. The double modulo brings any
    // multiple of 90 into 0 to 3: -90 becomes 3, and 450 becomes 1.
    if (crop->enable())
        quarterTurns = ((crop->orientation() / 90) % 4 + 4) % 4;
    background = crop->bgColor();
    const RdvConfigObjectLevels *lv = processing->levels;
    levels = lv->enable();
    blackPoint = lv->blackPoint();
    gamma = lv->gamma();
    whitePoint = lv->whitePoint();
    neutralRed = lv->neutralColorRed();
    neutralGreen = lv->neutralColorGreen();
    neutralBlue = lv->neutralColorBlue();
    const RdvConfigObjectSharpen *sh = processing->sharpen;
    sharpen = sh->enable();
    sharpenAmount = sh->amount();
    sharpenRadius = sh->radius();
    sharpenThreshold = sh->threshold();
    const RdvConfigObjectMasks *mk = processing->masks;
    masks = mk->enable();
    feather = mk->feather();
    maskColor = mk->color();
    maskLeft = mk->maskLeft();
    maskTop = mk->maskTop();
    maskRight = mk->maskRight();
    maskBottom = mk->maskBottom();
    for (const QSharedPointer<ZvObjectElement> &element : project.elements) {
        // The cast gives null for the other kinds of element, which play no part in the masks.
        const auto *poly = qobject_cast<const ZvObjectElementMaskPoly *>(element.data());
        if (!poly)
            continue;
        MaskPolygon m;
        m.points = poly->points;
        m.column = poly->column;
        m.row = poly->row;
        m.state = poly->state;
        m.reuseColumn = poly->reuseColumn;
        m.reuseRow = poly->reuseRow;
        m.reuseState = poly->reuseState;
        polygons.append(m);
    }
}

// The longer side becomes edge and the other follows, rounded down: 6000 x 4000 at edge 200 gives
// 200 x 133. A side that falls to 0, as with 10000 x 20, yields an empty size, which thumbnail
// answers with a placeholder. The products are 64-bit so that large pictures do not overflow.
QSize ZvObjectProcessing::thumbnailSizeFor(QSize source, int edge)
{
    const qint64 w = source.width();
    const qint64 h = source.height();
    if (edge <= 0 || w <= 0 || h <= 0)
        return QSize();
    const QSize size = w > h ? QSize(edge, int(h * edge / w)) : QSize(int(w * edge / h), edge);
    return size.width() > 0 && size.height() > 0 ? size : QSize();
}

QRect ZvObjectProcessing::reducedRect(QRect rect, int reduction)
{
    if (reduction <= 1)
        return rect;
    // Both edges are rounded, not the width, so neighbouring rectangles still meet after the
    // reduction. Left 101 and width 99 at reduction 4 give edges 25 and 50, hence width 25. A side
    // never falls below 1.
    const double d = reduction;
    const int left = int(std::floor(rect.left() / d + 0.5));
    const int top = int(std::floor(rect.top() / d + 0.5));
    const int right = int(std::floor((rect.left() + rect.width()) / d + 0.5));
    const int bottom = int(std::floor((rect.top() + rect.height()) / d + 0.5));
    return QRect(left, top, qMax(right - left, 1), qMax(bottom - top, 1));
}

ZvObjectProcessing::Loaded ZvObjectProcessing::loadImage(const QString &fileName, int column, int row, int state,
                                                         QSize target, QSharedPointer<ZvProgress> progress) const
{
    Loaded out;
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.isFile())
        return out;
    // Set before decoding, so a file that exists but cannot be read still reports its time.
    out.fileTime = info.lastModified();
    QSharedPointer<ZvImage> image =
        useTiledImage ? QSharedPointer<ZvImage>(new ZvTiledImage) : QSharedPointer<ZvImage>::create();

    // A view much smaller than the source needs only a reduced decode.
    QSize fileSize;
    bool reduced = false;
    if (target.width() > 0 && target.height() > 0 && isJpegFile(fileName)) {
        // The size alone: a plain image would take a block as large as the picture for it.
        ZvImageMeta meta;
        if (meta.loadMeta(fileName) && meta.width() > 0 && meta.height() > 0) {
            fileSize = QSize(meta.width(), meta.height());
            // The crop and its offsets refer to the rotated picture, so the cut is measured
            // against the turned size, while the decode size below stays in the file's own
            // orientation.
            const QSize turned = (quarterTurns & 1) ? fileSize.transposed() : fileSize;
            const QRect r = geometry.imageRect(turned, column, row, state);
            if (r.width() > 0 && r.height() > 0) {
                // The larger ratio wins, so that neither side is decoded too small. A cut of 4000
                // x 3000 for a target of 800 x 750 gives 0.2 and 0.25, so k = 0.25 and a 6000 x
                // 4000 file is asked for at 1500 x 1000.
                const double k = qMax(double(target.width()) / r.width(), double(target.height()) / r.height());
                if (k <= 0.5) {
                    image->m_options.insert(
                        QByteArrayLiteral("decodesize"),
                        QSize(int(std::ceil(fileSize.width() * k)), int(std::ceil(fileSize.height() * k))));
                    reduced = true;
                }
            }
        }
    }
    // A decoder that gives up partway (a file cut short, damaged data) leaves what it filled in:
    // that is no picture of the file.
    if (!image->load(fileName, progress)) {
        out.image = QSharedPointer<ZvImage>::create();
        return out;
    }
    // The reduction is measured from what arrived, because the decoded size need not be the one
    // asked for.
    if (reduced && hasPixels(image))
        out.reduction = reductionOf(fileSize, QSize(image->width(), image->height()));
    if (quarterTurns != 0 && hasPixels(image)) {
        QSharedPointer<ZvImage> turned = image->rotate(quarterTurns, progress);
        turned->copyMetaData(image);
        image = turned;
    }
    out.image = image;
    if (hasPixels(image)) {
        // Taken from the file's size, not multiplied back from the decoded one, which was rounded
        // up: 1001 * 4 would give 4004 for a width of 4001.
        if (out.reduction > 1)
            out.fullSize = (quarterTurns & 1) ? fileSize.transposed() : fileSize;
        else
            out.fullSize = QSize(image->width(), image->height());
    }
    return out;
}

// Gives the size after rotation, without decoding the picture, or (-1, -1) when the file is
// missing or its size cannot be found.
QSize ZvObjectProcessing::pictureSize(const QString &fileName) const
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return QSize(-1, -1);
    ZvImageMeta meta;
    QSize size;
    if (meta.loadMeta(fileName) && meta.width() > 0 && meta.height() > 0)
        size = QSize(meta.width(), meta.height());
    else
        size = QImageReader(fileName).size(); // formats read through Qt
    if (size.width() <= 0 || size.height() <= 0)
        return QSize(-1, -1);
    return (quarterTurns & 1) ? size.transposed() : size;
}

// Bands work only where a row can be finished without the rest of the picture. Rotation,
// sharpening and masks rule them out; levels do not, as they map each pixel alone.
bool ZvObjectProcessing::cutsInBands(const QString &fileName, int column, int row, int state) const
{
    if (useTiledImage || quarterTurns != 0 || !isJpegFile(fileName))
        return false;
    if (!hasConfig)
        return true;
    if (sharpen && sharpenAmount != 0 && sharpenRadius != 0)
        return false;
    const bool borders = maskLeft || maskTop || maskRight || maskBottom;
    // The same test as in processImagePost, and the two must change together, or a cell cut in
    // bands would lose its masks. A negative column means no masks.
    return !(masks && column >= 0 && (borders || !maskPolygons(column, row, state).isEmpty()));
}

// Returns null when the cell cannot be cut in bands, the file does not open or the cut is empty;
// the caller has to be ready for that.
std::unique_ptr<ZvImageBandSource> ZvObjectProcessing::openBands(const QString &fileName, int column, int row,
                                                                 int state) const
{
    if (!cutsInBands(fileName, column, row, state))
        return {};
    auto bands = std::make_unique<CutBands>();
    bands->fileName = fileName;
    if (!bands->reader.open(fileName, bands->info))
        return {};
    const QSize size(bands->reader.width(), bands->reader.height());
    // The reader's size can be used unrotated here, since cutsInBands has already turned down
    // pictures with quarter turns.
    bands->rect = geometry.imageRect(size, column, row, state);
    if (bands->rect.width() <= 0 || bands->rect.height() <= 0)
        return {};
    bands->fill = hasConfig ? toZvColor(background) : ZvColor(0, 0, 0, 1);
    bands->levels = hasConfig && levels;
    bands->black = blackPoint;
    bands->gamma = gamma;
    bands->white = whitePoint;
    bands->neutral = ZvColor(neutralRed, neutralGreen, neutralBlue, 0);
    return bands;
}

QSharedPointer<ZvImage> ZvObjectProcessing::processImage(QSharedPointer<ZvImage> image, QRect rect, float scale,
                                                         int column, int row, int state, QPointF origin) const
{
    QElapsedTimer timer;
    timer.start();
    QSharedPointer<ZvImage> out =
        processImagePost(processImagePre(image, rect, column, row, state), rect, scale, column, row, state, origin);
    qCDebug(zvProjectLog).nospace() << "Processing Time: " << timer.elapsed() << " ms";
    return out;
}

QSharedPointer<ZvImage> ZvObjectProcessing::processImagePre(QSharedPointer<ZvImage> image, QRect rect, int column,
                                                            int row, int state) const
{
    if (!image)
        return {};
    const bool tiled = qobject_cast<ZvTiledImage *>(image.data()) != nullptr;
    // An invalid rectangle asks for the cell's own cut, computed from the image as it was passed
    // in.
    if (!rect.isValid())
        rect = geometry.imageRect(QSize(image->width(), image->height()), column, row, state);
    const ZvColor fill = hasConfig ? toZvColor(background) : ZvColor(0, 0, 0, 1);
    QSharedPointer<ZvImage> result;
    bool ownPixels = false;
    if (!tiled && rect == QRect(0, 0, image->width(), image->height()) && image->m_imageData) {
        // The whole image: its pixels are shared, not copied (nothing below writes into them).
        result = QSharedPointer<ZvImage>::create();
        result->clone(image);
    } else {
        result = image->getSubImage(rect.left(), rect.top(), unsigned(qMax(rect.width(), 0)),
                                    unsigned(qMax(rect.height(), 0)), fill);
        // Tells the levels step below whether it may overwrite the pixels: not when they are
        // shared with the input, nor when the image is tiled.
        ownPixels = !tiled;
    }
    if (hasConfig && levels && ownPixels && result->width() > 0 && result->height() > 0) {
        // A cut-out of our own: levels map each pixel alone, so they can write in place and
        // spare a second full-size buffer.
        result->applyLevels(result, blackPoint, gamma, whitePoint, ZvColor(neutralRed, neutralGreen, neutralBlue, 0));
    } else if (hasConfig && levels && result->width() > 0 && result->height() > 0) {
        // Reached with shared pixels or a tiled image. The result goes into a separate buffer, so
        // the loaded image stays usable for further cells.
        QSharedPointer<ZvImage> work =
            tiled ? QSharedPointer<ZvImage>(new ZvTiledImage) : QSharedPointer<ZvImage>::create();
        work->init(result->width(), result->height(), result->format(), unfilled);
        qCDebug(zvProjectLog) << "levels on" << result->width() << "x" << result->height();
        result->applyLevels(work, blackPoint, gamma, whitePoint, ZvColor(neutralRed, neutralGreen, neutralBlue, 0));
        work->copyImageProfileData(result);
        result = work;
    }
    result->copyMetaData(image);
    return result;
}

// rect, scale and origin only place the masks; the image is expected to be cut and scaled already.
QSharedPointer<ZvImage> ZvObjectProcessing::processImagePost(QSharedPointer<ZvImage> image, QRect rect, float scale,
                                                             int column, int row, int state, QPointF origin) const
{
    if (!image)
        return {};
    const bool tiled = qobject_cast<ZvTiledImage *>(image.data()) != nullptr;
    QSharedPointer<ZvImage> out;
    if (tiled) {
        out = image;
    } else {
        out = QSharedPointer<ZvImage>::create();
        // The clone shares its pixels with the input until a step below replaces them.
        out->clone(image);
    }
    if (!rect.isValid())
        rect = geometry.imageRect(QSize(image->width(), image->height()), column, row, state);
    if (hasConfig && hasPixels(image)) {
        if (sharpen && sharpenAmount != 0 && sharpenRadius != 0) {
            auto work = QSharedPointer<ZvImage>::create(image->width(), image->height(), image->format(), unfilled);
            // The settings are converted to fractions: an amount of 150 becomes 1.5, and a
            // threshold of 128 becomes 0.5. The input is only read, and the result lands in work.
            image->applyUnsharpMask(work, float(sharpenAmount / 100.0), float(sharpenRadius),
                                    float(sharpenThreshold / 256.0));
            work->copyImageProfileData(image);
            out = work;
        }
        const bool borders = maskLeft || maskTop || maskRight || maskBottom;
        if (masks && column >= 0 && (borders || !maskPolygons(column, row, state).isEmpty())) {
            // The input stays as it was: masks paint on a copy.
            if (!tiled && out->m_imageData && image->m_imageData &&
                out->m_imageData->pixels == image->m_imageData->pixels) {
                auto copy = QSharedPointer<ZvImage>::create();
                copy->copyNewFrom(image, 0, 0, -1, -1, false, false);
                copy->copyImageProfileData(image);
                out = copy;
            }
            const QImage m = maskImage(column, row, state, QSize(out->width(), out->height()), rect, scale, origin);
            // The feather is given in source pixels and shrinks with the picture: 20 at scale 0.25
            // gives a radius of 5.
            const float radius = float(feather) * scale;
            ZvImageMask mask;
            mask.init(m);
            mask.calcDistanceMap(radius);
            mask.maskImage(out, radius, toZvColor(maskColor));
        }
    }
    out->copyMetaData(image);
    return out;
}

// Compares the settings for colour, sharpening and masks. The geometry, the quarter turns, the
// thumbnail size and the tiled switch are left out, so true does not mean that the cut-outs agree.
bool ZvObjectProcessing::samePictures(const ZvObjectProcessing &o) const
{
    return hasConfig == o.hasConfig && background == o.background && levels == o.levels && blackPoint == o.blackPoint &&
           gamma == o.gamma && whitePoint == o.whitePoint && neutralRed == o.neutralRed &&
           neutralGreen == o.neutralGreen && neutralBlue == o.neutralBlue && sharpen == o.sharpen &&
           sharpenAmount == o.sharpenAmount && sharpenRadius == o.sharpenRadius &&
           sharpenThreshold == o.sharpenThreshold && masks == o.masks && feather == o.feather &&
           maskColor == o.maskColor && maskLeft == o.maskLeft && maskTop == o.maskTop && maskRight == o.maskRight &&
           maskBottom == o.maskBottom && polygons == o.polygons;
}

// Settings of a step that is switched off are left out, so changing them keeps the signature. The
// file's name, time and size are not part of it and have to be compared separately.
QByteArray ZvObjectProcessing::cellSignature(int column, int row, int state) const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // A fixed stream version keeps the bytes the same when the Qt version changes.
    out.setVersion(QDataStream::Qt_6_0);
    const auto colour = [&out](const QColor &c) {
        out << c.isValid();
        if (c.isValid())
            out << quint64(c.rgba64());
    };
    out << QByteArrayLiteral("cell 1") << hasConfig;
    if (!hasConfig)
        return bytes;
    // The cut-out: the crop (or the whole picture) moved by the cell's offsets, the own, the
    // row's and the dewobble offset of its column together, as the cut-out uses them.
    int dx = 0;
    int dy = 0;
    geometry.combinedOffsets(dx, dy, row, column, state);
    out << quarterTurns << geometry.cropEnabled;
    if (geometry.cropEnabled)
        out << geometry.cropConfigRect;
    out << dx << dy;
    // The background fills only what the cut-out takes from outside the picture.
    if (geometry.cropEnabled || dx != 0 || dy != 0)
        colour(background);
    out << levels;
    if (levels)
        out << blackPoint << gamma << whitePoint << neutralRed << neutralGreen << neutralBlue;
    const bool sharpens = sharpen && sharpenAmount != 0 && sharpenRadius != 0;
    out << sharpens;
    if (sharpens)
        out << sharpenAmount << sharpenRadius << sharpenThreshold;
    const QList<MaskPolygon> cellPolygons =
        masks && column >= 0 ? maskPolygons(column, row, state) : QList<MaskPolygon>();
    const bool masked =
        masks && column >= 0 && (maskLeft || maskTop || maskRight || maskBottom || !cellPolygons.isEmpty());
    // The flag comes before the values, so signatures with and without this block cannot be
    // mistaken for each other.
    out << masked;
    if (masked) {
        out << feather << maskLeft << maskTop << maskRight << maskBottom;
        colour(maskColor);
        out << qint32(cellPolygons.size());
        // Only the points are written: a polygon reused from another cell gives the same bytes as
        // one drawn here.
        for (const MaskPolygon &p : cellPolygons)
            out << p.points;
    }
    return bytes;
}

QList<ZvObjectProcessing::MaskPolygon> ZvObjectProcessing::maskPolygons(int column, int row, int state) const
{
    QList<MaskPolygon> list;
    for (const MaskPolygon &p : polygons) {
        // Each of the three coordinates must match or be marked for reuse. A polygon at column 3,
        // row 0 with reuseColumn also applies to column 7 of row 0, but not to row 1 unless
        // reuseRow is set.
        if ((p.column == column || p.reuseColumn) && (p.row == row || p.reuseRow) && (p.state == state || p.reuseState))
            list.append(p);
    }
    return list;
}

QImage ZvObjectProcessing::maskImage(int column, int row, int state, QSize size, QRect rect, float scale,
                                     QPointF origin) const
{
    // Painted in grey, then kept as one bit per pixel.
    QImage grey(size, QImage::Format_Grayscale8);
    grey.fill(0);
    {
        QPainter painter(&grey);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Painter transforms act on a point in reverse order of the calls: p becomes (p - origin)
        // * scale - rect.topLeft(). With origin (1000, 500), scale 0.1 and rect at (0, 0), the
        // point (1500, 900) lands at (50, 40).
        painter.translate(-rect.left(), -rect.top());
        painter.scale(scale, scale);
        painter.translate(-origin);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        // Drawn one by one, overlapping polygons join; the odd-even rule leaves holes only where a
        // single polygon crosses itself.
        for (const MaskPolygon &p : maskPolygons(column, row, state))
            painter.drawPolygon(p.points, Qt::OddEvenFill);
        // The border lines belong to the edges of the output picture, so they are drawn in its
        // pixels and not in source coordinates.
        painter.resetTransform();
        painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
        painter.setBrush(Qt::NoBrush);
        const int w = size.width();
        const int h = size.height();
        if (maskLeft)
            painter.drawLine(0, 0, 0, h - 1);
        if (maskTop)
            painter.drawLine(0, 0, w - 1, 0);
        if (maskRight)
            painter.drawLine(w - 1, 0, w - 1, h - 1);
        if (maskBottom)
            painter.drawLine(0, h - 1, w - 1, h - 1);
    }
    QImage mask(size, QImage::Format_MonoLSB);
    mask.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
    mask.fill(0);
    for (int y = 0; y < size.height(); ++y) {
        const uchar *src = grey.constScanLine(y);
        uchar *dst = mask.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            // The lowest bit is the leftmost pixel in this format: x = 10 sets bit 2 of byte 1.
            if (src[x] >= 128)
                dst[x >> 3] |= uchar(1u << (x & 7));
        }
    }
    return mask;
}

QImage ZvObjectProcessing::thumbnail(const Loaded &loaded, int column, int row, int state) const
{
    if (!hasPixels(loaded.image))
        return QImage();
    // Measured on the full-size picture, so the thumbnail's proportions do not depend on how far
    // the decode was reduced.
    const QRect r = geometry.imageRect(loaded.fullSize, column, row, state);
    const QSize size = thumbnailSizeFor(r.size(), thumbnailSize);
    if (size.isEmpty()) {
        QImage placeholder(1, 1, QImage::Format_ARGB32);
        placeholder.fill(Qt::transparent);
        return placeholder;
    }
    // Outside the image the thumbnail is transparent, not the crop background.
    const QSharedPointer<ZvImage> sub = loaded.image->getSubImage(reducedRect(r, loaded.reduction));
    auto scaled = QSharedPointer<ZvImage>::create();
    scaled->scaleImage(sub, {}, unsigned(size.width()), unsigned(size.height()));
    scaled->convertToIccProfile(QByteArray());
    // Scale from source pixels to thumbnail pixels, needed for masks and feather: a cut 4000 wide
    // shown at 200 gives 0.05.
    const float s = float(size.width()) / float(r.width());
    qCDebug(zvProjectLog) << "thumbnail of" << r << "scale" << s << "to" << QRect(QPoint(0, 0), size);
    // The picture is already cut, so its rectangle starts at (0, 0) and the position of the cut
    // goes in as the origin of the masks.
    const QSharedPointer<ZvImage> out =
        processImage(scaled, QRect(QPoint(0, 0), size), s, column, row, state, QPointF(r.topLeft()));
    return out ? out->toQImage() : QImage();
}

QSharedPointer<ZvImage> ZvObjectProcessing::exportPicture(const Loaded &loaded, QSize size, int column, int row,
                                                          int state, QSharedPointer<ZvProgress> progress) const
{
    // Without a source the cell becomes a transparent picture of the requested size.
    if (!hasPixels(loaded.image))
        return QSharedPointer<ZvImage>::create(size.width(), size.height(), ZvImageFormat8, ZvColor(0, 0, 0, 0));
    const QRect r = geometry.imageRect(loaded.fullSize, column, row, state);
    const QSharedPointer<ZvImage> pre =
        processImagePre(loaded.image, reducedRect(r, loaded.reduction), column, row, state);
    QSharedPointer<ZvImage> scaled;
    // Already the right size: no scaling, and the pixels can be passed on as they are because
    // processImagePost masks a copy of a plain image.
    if (pre->width() == size.width() && pre->height() == size.height() && !qobject_cast<ZvTiledImage *>(pre.data())) {
        scaled = pre;
    } else if (pre->width() == size.width() && pre->height() == size.height()) {
        // processImagePost works directly on a tiled image, so the pixels move into a plain one
        // first.
        scaled = QSharedPointer<ZvImage>::create(pre->width(), pre->height(), pre->format(), unfilled);
        scaled->copyFrom(pre, 0, 0, pre->width(), pre->height(), 0, 0);
        scaled->copyMetaData(pre);
    } else {
        scaled = QSharedPointer<ZvImage>::create();
        scaled->scaled(pre, progress, size);
        scaled->copyMetaData(pre);
    }
    // The masks land at s (p - R.topLeft), s measured against the full-size source.
    const double s = double(size.width()) / double(r.width());
    // Cancels the shift by r.topLeft() that maskImage makes after scaling. With r.left() = 1000
    // and s = 0.5 the origin is -1000, and a point at 1200 lands at 0.5 * 2200 - 1000 = 100, which
    // is 0.5 * (1200 - 1000).
    const QPointF origin(r.left() - r.left() / s, r.top() - r.top() / s);
    return processImagePost(scaled, r, float(s), column, row, state, origin);
}
