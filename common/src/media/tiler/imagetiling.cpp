#include "media/tiler/imagetiling.h"

#include "core/zvimage.h"
#include "core/zvimagebands.h"
#include "core/zvimagethreadpool.h"
#include "core/zvrun.h"
#include "filelist/zvfilelist.h"
#include "formats/jpeg/zvimagereaderwriterjpeg.h"
#include "formats/zvimagemeta.h"
#include "media/zvmedialog.h"
#include "progress/zvprogress.h"
#include "system/zvcheckedfile.h"
#include "system/zvoutputfolders.h"
#include "system/zvtsan.h"
#include "text/zvtexttools.h"
#include "tiled/zvtiledimage.h"
#include "zvoutputdefaults.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFuture>
#include <QMutex>
#include <QPoint>
#include <QSemaphore>
#include <QSettings>
#include <QThreadPool>

#include <lcms2.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Tiles at least this large are held as tiled images, unless converted.
constexpr int tiledTileSize = 2000;
// How often the waiting thread looks at the progress's cancel state.
constexpr int pollMs = 50;
// Rows of a banded picture read at once.
constexpr int readRows = 16;

cmsUInt32Number lcmsFormat(ZvImageFormat format)
{
    switch (format) {
    case ZvImageFormat16: return TYPE_RGBA_16;
    case ZvImageFormatFloat: return TYPE_RGBA_FLT;
    default: return TYPE_RGBA_8;
    }
}

// A tile of a plain picture whose columns all lie inside it, seen through the picture's own
// rows instead of a copy: the encoder reads them where they are. Rows above and below the level
// repeat its first and last row, as the borders of a copied tile do.
class TileWindow : public ZvImage
{
public:
    TileWindow(const QSharedPointer<ZvImage> &source, int left, int firstRow, int top, int levelHeight, QSize size)
        : m_source(source)
        , m_left(left)
        , m_firstRow(firstRow)
        , m_top(top)
        , m_lastRow(levelHeight - 1)
    {
        m_width = quint32(size.width());
        m_height = quint32(size.height());
        m_format = source->format();
    }

    uchar *data(unsigned x, unsigned y, bool) override
    {
        const int row = qBound(0, m_firstRow + int(y), m_lastRow) - m_top;
        return m_source->data(unsigned(m_left) + x, unsigned(row), false);
    }

private:
    QSharedPointer<ZvImage> m_source;
    int m_left;
    int m_firstRow;
    int m_top;
    int m_lastRow;
};

bool encodesThroughRows(const QString &name)
{
    return name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

} // namespace

// What the work items of one level share; only the counters and the failure
// list change while they run.
struct ImageTiling::TileJob
{
    ImageTiling *tiler = nullptr;
    QSharedPointer<ZvImage> source;
    QSize level; // of which source holds rows top .. top + source's height - 1
    int top = 0;
    QString pattern;
    QMap<QChar, QVariant> letters;
    int quality = 0;
    int tileSize = 0;
    bool convert = false;
    QList<QPoint> positions;
    std::atomic<bool> cancel{ false };
    std::atomic<int> finished{ 0 };
    QSemaphore allFinished; // released by the last item
    QMutex failedMutex;
    QStringList failed;
    QStringList reasons; // why, for each failed tile

    void run(const QPoint &p);
};

void ImageTiling::TileJob::run(const QPoint &p)
{
    struct Count
    {
        TileJob *job;
        ~Count()
        {
            // Released after the count: the caller reuses the job's memory once all are done.
            const bool last = ++job->finished == job->positions.size();
            zvTsanRelease(job);
            if (last)
                job->allFinished.release();
        }
    } count{ this };

    if (cancel)
        return;

    const int v = tiler->overlap;
    const int W = level.width();
    const int H = level.height();
    const QSize size = tiler->tileImageSize(QSize(W, H), p.x(), p.y());
    const int w = size.width();
    const int h = size.height();
    // The widened rectangle, cut at the image's edges; the border copies below
    // fill what lies outside.
    const int sx = p.x() * tileSize - v;
    const int sy = p.y() * tileSize - v;
    const int cx = qMax(sx, 0);
    const int cy = qMax(sy, 0);
    const int cw = qMin(w + qMin(sx, 0), W - cx);
    const int ch = qMin(h + qMin(sy, 0), H - cy);
    const int dx = qMax(-sx, 0);
    const int dy = qMax(-sy, 0);
    Q_ASSERT(cy >= top && cy + ch <= top + source->height());

    QMap<QChar, QVariant> map = letters;
    map.insert(QLatin1Char('x'), p.x());
    map.insert(QLatin1Char('y'), p.y());
    const QString name = expanded(pattern, map);

    const bool tiled = tileSize >= tiledTileSize && !convert;
    QSharedPointer<ZvImage> tile;
    if (!tiled && !convert && sx >= 0 && sx + w <= W && !qobject_cast<ZvTiledImage *>(source.data()) &&
        encodesThroughRows(name)) {
        // No copy: a fresh tile costs a cleared block and a pass over it before the encoder's.
        tile = QSharedPointer<ZvImage>(new TileWindow(source, sx, sy, top, H, size));
    } else {
        tile = tiled ? QSharedPointer<ZvImage>(new ZvTiledImage) : QSharedPointer<ZvImage>::create();
        tile->init(w, h, source->format(), ZvColor(0, 0, 0, -1));
        tile->copyFrom(source, cx, cy - top, cw, ch, dx, dy);
        if (sx < 0)
            tile->copyFrom(source, 0, cy - top, 1, ch, 0, dy);
        if (sx + w > W)
            tile->copyFrom(source, W - 1, cy - top, 1, ch, w - 1, dy);
        if (sy < 0 && h > 1)
            tile->copyFrom(tile, 0, 1, w, 1, 0, 0);
        if (sy + h > H && h > 1)
            tile->copyFrom(tile, 0, h - 2, w, 1, 0, h - 1);
    }
    tile->m_iccProfile.clear();

    if (convert) {
        // The transform is made without a cache, so tiles convert in parallel.
        cmsDoTransform(static_cast<cmsHTRANSFORM>(tiler->m_colorTransform), tile->data(0, 0, true),
                       tile->data(0, 0, true), cmsUInt32Number(w) * cmsUInt32Number(h));
        tile->m_iccProfile = tiler->targetProfile;
    }

    if (!tiler->prepareTileFolder(name)) {
        QMutexLocker lock(&failedMutex);
        failed << name;
        return;
    }
    tile->m_options.insert("quality", quality);
    tile->m_options.insert("nometadata", 1);
    if (tiler->deferSync)
        tile->m_options.insert("nosync", 1);
    tile->m_textMap.insert(QStringLiteral("q"), QString::number(quality));
    if (const ZvResult<> saved = tile->save(name, QSharedPointer<ZvProgress>()); !saved) {
        QMutexLocker lock(&failedMutex);
        failed << name;
        reasons << saved.error();
    } else {
        tiler->noteWritten(name);
    }
}

bool ImageTiling::prepareTileFolder(const QString &name) const
{
    if (outputFolders)
        return outputFolders->prepare(name);
    // A folder that cannot be made fails the tile's write, which says why.
    QDir().mkpath(QFileInfo(name).absolutePath());
    return true;
}

void ImageTiling::noteWritten(const QString &name)
{
    if (!deferSync)
        return;
    QMutexLocker lock(&m_writtenMutex);
    m_written << name;
}

ImageTiling::ImageTiling() { convertSrgb = QSettings().value(QStringLiteral("output/convertsrgb"), true).toBool(); }

ImageTiling::~ImageTiling() { clearColorTransformation(); }

int ImageTiling::effectiveTileSize(int stored)
{
    return stored < ZvOutputDefaults::tileSizeMin ? ZvOutputDefaults::tileSizeBelowMin : stored;
}

int ImageTiling::columns(const QSize &level) const
{
    const int t = effectiveTileSize(tileSize);
    return (level.width() + t - 1) / t;
}

int ImageTiling::rows(const QSize &level) const
{
    const int t = effectiveTileSize(tileSize);
    return (level.height() + t - 1) / t;
}

QSize ImageTiling::tileImageSize(const QSize &level, int x, int y) const
{
    const int t = effectiveTileSize(tileSize);
    return QSize(qMin(level.width() - x * t, t) + 2 * overlap, qMin(level.height() - y * t, t) + 2 * overlap);
}

void ImageTiling::cubeFaceToMap(QMap<QChar, QVariant> &letters, int face) const
{
    if (flat) {
        letters.insert(QLatin1Char('c'), QString::number(face));
        letters.insert(QLatin1Char('s'), QString::number(face));
        return;
    }
    const QString suffix = face >= 6 ? QStringLiteral("l") : QString();
    letters.insert(QLatin1Char('c'), QString::number(face % 6) + suffix);
    letters.insert(QLatin1Char('s'), QString(QStringLiteral("frblud").at(face % 6)) + suffix);
}

QMap<QChar, QVariant> ImageTiling::levelLetters(int face, int level) const
{
    QMap<QChar, QVariant> letters;
    cubeFaceToMap(letters, face);
    letters.insert(QLatin1Char('r'), level);
    letters.insert(QLatin1Char('l'), int(levelSizes.size()) - 1 - level);
    return letters;
}

QString ImageTiling::expanded(const QString &pattern, const QMap<QChar, QVariant> &letters)
{
    QString text = pattern;
    expandPatternFilename(letters, text);
    return text;
}

void ImageTiling::generateCubeFaceFileList(int face, int levelOffset)
{
    for (int r = 0; r < levelSizes.size(); ++r) {
        QMap<QChar, QVariant> letters = levelLetters(face, r);
        const int l = int(levelSizes.size()) - 1 - r + levelOffset;
        letters.insert(QLatin1Char('l'), l);
        const int first = levelOffset <= 0 ? 0 : (1 << qBound(0, l, 30)) / 2;
        const int nx = columns(levelSizes.at(r));
        const int ny = rows(levelSizes.at(r));
        for (int y = first; y < ny; ++y) {
            for (int x = first; x < nx; ++x) {
                letters.insert(QLatin1Char('x'), x);
                letters.insert(QLatin1Char('y'), y);
                const QString name = expanded(tilePattern, letters);
                const QString group = expanded(fileGroupPattern, letters);
                if (fileList)
                    fileList->append(name, group);
            }
        }
    }
}

bool ImageTiling::generateFileList(int levelOffset)
{
    generateCubeFaceFileList(0, levelOffset);
    if (preview) {
        QMap<QChar, QVariant> letters;
        letters.insert(QLatin1Char('c'), 6);
        letters.insert(QLatin1Char('s'), QStringLiteral("p"));
        letters.insert(QLatin1Char('r'), int(levelSizes.size()) - 1);
        letters.insert(QLatin1Char('l'), 0);
        letters.insert(QLatin1Char('x'), 0);
        letters.insert(QLatin1Char('y'), 0);
        if (fileList)
            fileList->append(expanded(tilePattern, letters), expanded(fileGroupPattern, letters));
    }
    return true;
}

bool ImageTiling::probeCubeFaceImageFiles(const QDateTime &reference, int face, bool smallestOnly)
{
    const int n = int(levelSizes.size());
    if (n == 0)
        return false;
    QList<int> levels;
    if (!smallestOnly && n > 1)
        levels << 0;
    levels << n - 1;
    for (int r : levels) {
        if (!probeImageFiles(r, tilePattern, levelLetters(face, r), reference))
            return false;
    }
    return true;
}

bool ImageTiling::probeImageFiles(int level, const QString &pattern, QMap<QChar, QVariant> letters,
                                  const QDateTime &reference)
{
    if (level < 0 || level >= levelSizes.size())
        return false;
    const QSize size = levelSizes.at(level);
    const int nx = columns(size);
    const int ny = rows(size);
    QList<QPoint> tiles;
    if (nx <= 1 && ny <= 1) {
        tiles << QPoint(0, 0);
    } else {
        if (level == 0)
            tiles << QPoint(0, 0);
        tiles << QPoint(nx - 1, ny - 1);
    }
    for (const QPoint &p : tiles) {
        letters.insert(QLatin1Char('x'), p.x());
        letters.insert(QLatin1Char('y'), p.y());
        const QString name = expanded(pattern, letters);
        const QFileInfo info(name);
        if (!info.exists()) {
            qCDebug(zvMediaLog).noquote() << "Tile missing: " + name;
            return false;
        }
        if (info.lastModified() < reference) {
            qCDebug(zvMediaLog) << "Tiles too old";
            return false;
        }
        QSize actual;
        if (level == 0 && p == QPoint(0, 0)) {
            ZvImage image;
            image.load(name, QSharedPointer<ZvProgress>());
            if (!image.m_textMap.isEmpty() && image.m_textMap.value(QStringLiteral("q")).toInt() != quality) {
                qCDebug(zvMediaLog) << "Quality changed";
                return false;
            }
            actual = QSize(image.width(), image.height());
        } else {
            ZvImageMeta image;
            image.loadMeta(name);
            actual = QSize(image.width(), image.height());
        }
        const QSize expected = tileImageSize(size, p.x(), p.y());
        if (actual != expected) {
            qCDebug(zvMediaLog) << "Size doesn't match " << actual << " != " << expected;
            return false;
        }
    }
    return true;
}

bool ImageTiling::probeAllImageFiles(const QDateTime &reference, bool smallestOnly)
{
    if (levelSizes.isEmpty())
        return false;
    QElapsedTimer timer;
    timer.start();
    const bool ok = probeCubeFaceImageFiles(reference, 0, smallestOnly);
    if (ok)
        qCDebug(zvMediaLog, "Probing images: %d ms", int(timer.elapsed()));
    return ok;
}

int ImageTiling::getPreviewWidth() const
{
    if (levelSizes.isEmpty())
        return 0;
    const int w = qMax(1, levelSizes.last().width() / qMax(1, previewResolution));
    return ((w + 15) & ~15) & 0xFFFFF;
}

bool ImageTiling::isEmbedded(int level) const { return level >= levelSizes.size() - levelNumEmbedded; }

bool ImageTiling::isCached(int level) const { return level >= levelSizes.size() - levelNumLoaded - levelNumEmbedded; }

bool ImageTiling::isDecoded(int level) const { return level >= levelSizes.size() - levelNumDecoded - levelNumEmbedded; }

bool ImageTiling::tileFlat(QSharedPointer<ZvImage> source, QSharedPointer<ZvProgress> levelProgress,
                           QSharedPointer<ZvProgress> tileProgress, bool all, int imageIndex)
{
    if (!source)
        return false;
    QSharedPointer<ZvImage> current = source;
    const int n = int(levelSizes.size());
    bool ok = true;
    for (int r = 0; r < n; ++r) {
        if (levelProgress) {
            levelProgress->step();
            if (levelProgress->canceled())
                return false;
        }
        if (!all && !isEmbedded(r))
            continue;
        const QSize size = levelSizes.at(r);
        if (current->width() != size.width()) {
            // Each level from the one before it, held in swappable tiles.
            QSharedPointer<ZvImage> next(new ZvTiledImage);
            if (!next->scaled(current, tileProgress, unsigned(size.width()), unsigned(size.height()))) {
                const QString error = QCoreApplication::translate("Tiling", "Cannot resample level %1").arg(r);
                if (tileProgress)
                    tileProgress->reportError(error);
                else if (levelProgress)
                    levelProgress->reportError(error);
                return false;
            }
            current = next;
        }
        if (!tileImage(current, tilePattern, quality, levelLetters(imageIndex, r), tileProgress, r))
            ok = false;
        if (tileProgress && tileProgress->canceled())
            return false;
    }
    return ok;
}

// A row of tiles of a streamed cut, each tile encoded as the level's rows come.
struct ImageTiling::StreamedRow
{
    struct Tile
    {
        QString name;
        int left = 0; // level column of its first pixel, left of the level with an overlap
        int width = 0;
        std::unique_ptr<ZvJpegRowWriter> writer;
    };
    int first = 0; // level row of its first pixel, above the level with an overlap
    int height = 0;
    int written = 0; // rows each tile has
    std::vector<Tile> tiles;
};

// One level of a banded cut: the level's rows for its next row of tiles.
struct ImageTiling::BandLevel
{
    QSize size;
    QSharedPointer<ZvImage> band; // rows top .. top + filled - 1 of the level
    int top = 0;
    int filled = 0;
    int tileRow = 0;                   // the next row of tiles to write
    std::unique_ptr<ZvRowScaler> down; // into the next level
    QMap<QChar, QVariant> letters;
    // Streamed: the rows of tiles begun and not yet written, and how many were begun.
    std::deque<StreamedRow> streamed;
    int begun = 0;
};

bool ImageTiling::canTileBands(const QSize &picture) const
{
    if (levelSizes.isEmpty() || levelSizes.first() != picture || picture.isEmpty())
        return false;
    for (int r = 1; r < levelSizes.size(); ++r) {
        if (levelSizes.at(r).isEmpty() || levelSizes.at(r).width() >= levelSizes.at(r - 1).width())
            return false;
    }
    return true;
}

// One banded cut in progress: what tileBands() and its steps share.
struct ImageTiling::BandCut
{
    BandCut(ImageTiling &tiler, ZvImageBandSource &source, QSharedPointer<ZvProgress> levelProgress,
            QSharedPointer<ZvProgress> tileProgress, int levelCount)
        : tiler(tiler)
        , source(source)
        , levelProgress(std::move(levelProgress))
        , tileProgress(std::move(tileProgress))
        , levels(static_cast<size_t>(levelCount))
    {
    }

    bool canceled() const
    {
        return (levelProgress && levelProgress->canceled()) || (tileProgress && tileProgress->canceled());
    }
    void writeReady(int r);
    void scaleDown(int r, int index, void (BandCut::*added)(int));
    // The row just put at the end of level r's band goes down the levels, then out in tiles.
    void rowAdded(int r)
    {
        scaleDown(r, levels[size_t(r)].filled - 1, &BandCut::rowAdded);
        writeReady(r);
    }
    void feed(int r, int count);
    void beginStreamedRows(BandLevel &level, int top, int count);
    void encodeStreamedRows(BandLevel &level, int top, int count);
    void writeStreamedRows(BandLevel &level);
    // Streamed: the row just put at the end of level r's band goes down the levels at once; the
    // level goes out in tiles when its band is full.
    void streamedAdded(int r)
    {
        BandLevel &level = levels[size_t(r)];
        scaleDown(r, level.filled - 1, &BandCut::streamedAdded);
        if (level.filled == int(level.band->height()))
            feed(r, level.filled);
    }
    bool readRowsInto(int at, int wanted);
    void readStreamed();
    void readBanded();

    ImageTiling &tiler;
    ZvImageBandSource &source;
    const QSharedPointer<ZvProgress> levelProgress;
    const QSharedPointer<ZvProgress> tileProgress;
    std::vector<BandLevel> levels;
    int t = 0; // tile size
    int v = 0; // overlap
    bool convert = false;
    int counted = 0;
    bool ok = true;
    bool stop = false;
    // Streamed: the quality the tiles carry, and buffers kept from one call to the next.
    QString qualityText;
    std::vector<uchar> edges;
    std::vector<int> taken;
    std::vector<const uchar *> pixels;
};

// Writes the rows of tiles of level r whose rows are all in its band, and keeps the rows the next
// one shares with them (the overlap).
void ImageTiling::BandCut::writeReady(int r)
{
    BandLevel &level = levels[size_t(r)];
    const int height = level.size.height();
    while (!stop && level.tileRow < tiler.rows(level.size) &&
           level.top + level.filled >= qMin((level.tileRow + 1) * t + v, height)) {
        if (canceled()) {
            stop = true;
            return;
        }
        TileJob job;
        job.tiler = &tiler;
        job.source = level.band;
        job.level = level.size;
        job.top = level.top;
        job.pattern = tiler.tilePattern;
        job.letters = level.letters;
        job.quality = tiler.quality;
        job.tileSize = t;
        job.convert = convert;
        for (int x = 0; x < tiler.columns(level.size); ++x)
            job.positions << QPoint(x, level.tileRow);
        tiler.runJob(job, tileProgress, counted);
        counted += int(job.positions.size());
        if (tileProgress)
            tileProgress->setValue(counted);
        if (!tiler.finishJob(job, tileProgress, false))
            ok = false;
        if (job.cancel) {
            stop = true;
            return;
        }
        const int next = (level.tileRow + 1) * t - v;
        const int keep = level.top + level.filled - next;
        if (keep > 0 && next > level.top)
            level.band->copyFrom(level.band, 0, next - level.top, level.size.width(), keep, 0, 0);
        level.top = next;
        level.filled = qMax(keep, 0);
        if (++level.tileRow == tiler.rows(level.size) && levelProgress)
            levelProgress->step();
    }
}

// Row index of level r's band into the next level: each row it completes there is put at the end
// of that level's band and handed to added with the level's number.
void ImageTiling::BandCut::scaleDown(int r, int index, void (BandCut::*added)(int))
{
    BandLevel &level = levels[size_t(r)];
    if (!level.down)
        return;
    level.down->push(level.band.data(), index, [&](int y, const float *scaled) {
        BandLevel &below = levels[size_t(r) + 1];
        if (stop)
            return;
        Q_ASSERT(y == below.top + below.filled);
        Q_UNUSED(y);
        ZvRowScaler::store(below.band.data(), below.filled, scaled);
        ++below.filled;
        (this->*added)(r + 1);
    });
}

// Streamed: level r's band holds rows top .. top + count - 1. The rows of tiles that start among
// them begin, each tile takes the rows it holds in one call, and the rows of tiles they complete
// are written.
void ImageTiling::BandCut::feed(int r, int count)
{
    BandLevel &level = levels[size_t(r)];
    const int top = level.top;
    level.top += count;
    level.filled = 0;
    beginStreamedRows(level, top, count);
    encodeStreamedRows(level, top, count);
    writeStreamedRows(level);
}

// Streamed: the rows of tiles of the level that start among rows top .. top + count - 1.
void ImageTiling::BandCut::beginStreamedRows(BandLevel &level, int top, int count)
{
    const int H = level.size.height();
    while (level.begun < tiler.rows(level.size) && qBound(0, level.begun * t - v, H - 1) < top + count) {
        StreamedRow begun;
        begun.first = level.begun * t - v;
        begun.height = tiler.tileImageSize(level.size, 0, level.begun).height();
        QMap<QChar, QVariant> map = level.letters;
        map.insert(QLatin1Char('y'), level.begun);
        for (int x = 0; x < tiler.columns(level.size); ++x) {
            StreamedRow::Tile tile;
            map.insert(QLatin1Char('x'), x);
            tile.name = expanded(tiler.tilePattern, map);
            tile.left = x * t - v;
            tile.width = tiler.tileImageSize(level.size, x, level.begun).width();
            tile.writer = std::make_unique<ZvJpegRowWriter>(tile.width, begun.height, tiler.quality,
                                                            QMap<QString, QString>{ { "q", qualityText } });
            begun.tiles.push_back(std::move(tile));
        }
        level.streamed.push_back(std::move(begun));
        ++level.begun;
    }
}

// Streamed: each open tile takes the rows of top .. top + count - 1 it holds; rows and columns
// beyond the level repeat its edges, as in a copied tile.
void ImageTiling::BandCut::encodeStreamedRows(BandLevel &level, int top, int count)
{
    const int W = level.size.width();
    const int H = level.size.height();
    for (StreamedRow &open : level.streamed) {
        taken.clear();
        while (open.written < open.height && qBound(0, open.first + open.written, H - 1) < top + count) {
            taken.push_back(qBound(0, open.first + open.written, H - 1) - top);
            ++open.written;
        }
        if (taken.empty())
            continue;
        pixels.resize(taken.size());
        for (StreamedRow::Tile &tile : open.tiles) {
            const bool inside = tile.left >= 0 && tile.left + tile.width <= W;
            if (!inside)
                edges.resize(taken.size() * size_t(tile.width) * 4);
            for (size_t k = 0; k < taken.size(); ++k) {
                const uchar *row = level.band->data(0, unsigned(taken[k]), false);
                if (inside) {
                    pixels[k] = row + size_t(tile.left) * 4;
                    continue;
                }
                uchar *edge = &edges[k * size_t(tile.width) * 4];
                for (int i = 0; i < tile.width; ++i)
                    std::memcpy(edge + size_t(i) * 4, row + size_t(qBound(0, tile.left + i, W - 1)) * 4, 4);
                pixels[k] = edge;
            }
            tile.writer->write(pixels.data(), int(taken.size()));
        }
    }
}

// Streamed: saves the rows of tiles at the front that have all their rows.
void ImageTiling::BandCut::writeStreamedRows(BandLevel &level)
{
    while (!stop && !level.streamed.empty() && level.streamed.front().written == level.streamed.front().height) {
        TileJob job; // for its failure lists
        for (StreamedRow::Tile &tile : level.streamed.front().tiles) {
            const QByteArray bytes = tile.writer->finish();
            if (bytes.isEmpty()) {
                job.failed << tile.name;
                job.reasons << tile.writer->error();
                continue;
            }
            tile.writer.reset();
            if (!tiler.prepareTileFolder(tile.name)) {
                job.failed << tile.name;
                continue;
            }
            if (const ZvResult<> saved = ZvCheckedFile::writeFile(
                    tile.name, bytes, tiler.deferSync ? ZvCheckedFile::Unsynced : ZvCheckedFile::Synced);
                !saved) {
                job.failed << tile.name;
                job.reasons << saved.error();
            } else {
                tiler.noteWritten(tile.name);
            }
        }
        counted += int(level.streamed.front().tiles.size());
        level.streamed.pop_front();
        if (tileProgress)
            tileProgress->setValue(counted);
        if (!tiler.finishJob(job, tileProgress, false))
            ok = false;
        if (++level.tileRow == tiler.rows(level.size) && levelProgress)
            levelProgress->step();
        if (canceled())
            stop = true;
    }
}

// The picture's next rows into the first level's band from row at; a failure fails the view,
// saying why.
bool ImageTiling::BandCut::readRowsInto(int at, int wanted)
{
    const ZvResult<> read = source.read(levels.front().band, at, wanted);
    if (read)
        return true;
    const QString error = read.error();
    qCWarning(zvMediaLog).noquote() << "Cannot read picture: " + error;
    {
        QMutexLocker lock(&tiler.m_writtenMutex);
        tiler.m_failures << error;
    }
    if (tileProgress)
        tileProgress->reportError(error);
    ok = false;
    return false;
}

// Streamed: the picture a few rows at a time, each row down the levels at once, then the rows
// left in the levels' bands below.
void ImageTiling::BandCut::readStreamed()
{
    const int height = levels.front().size.height();
    for (int y = 0; !stop && y < height;) {
        const int wanted = qMin(readRows, height - y);
        if (!readRowsInto(0, wanted))
            break;
        for (int i = 0; i < wanted && !stop; ++i)
            scaleDown(0, i, &BandCut::streamedAdded);
        if (!stop)
            feed(0, wanted);
        y += wanted;
        if (canceled())
            stop = true;
    }
    for (int r = 1; ok && !stop && r < int(levels.size()); ++r) {
        if (levels[size_t(r)].filled > 0)
            feed(r, levels[size_t(r)].filled);
    }
}

// A few rows at a time, each sent down the levels while the decoder's writes are still in the
// cache: read whole, a band is out of it by the time its rows are scaled.
void ImageTiling::BandCut::readBanded()
{
    BandLevel &first = levels.front();
    const int height = first.size.height();
    while (!stop && first.tileRow < tiler.rows(first.size)) {
        const int wanted = qMin(qMin((first.tileRow + 1) * t + v, height) - (first.top + first.filled), readRows);
        if (!readRowsInto(first.filled, wanted))
            break;
        for (int i = 0; i < wanted && !stop; ++i) {
            ++first.filled;
            rowAdded(0);
        }
    }
}

bool ImageTiling::tileBands(ZvImageBandSource &source, QSharedPointer<ZvProgress> levelProgress,
                            QSharedPointer<ZvProgress> tileProgress, int imageIndex)
{
    if (!canTileBands(source.size()))
        return false;
    const int t = effectiveTileSize(tileSize);
    const int v = overlap;
    const int n = int(levelSizes.size());
    // What the levels' tiles are converted from, as from the whole picture's levels.
    auto profiled = QSharedPointer<ZvImage>::create();
    profiled->copyImageProfileData(&source.meta());
    const bool convert = needsConversion(*profiled) && setTargetProfile(profiled, QByteArray());

    // A view cut on its own thread encodes its JPEG tiles a row at a time as the rows come, while
    // they are still in the cache; elsewhere a row of tiles goes to the pool once its band is full.
    const bool stream = ZvImageInlineTasks::active() && !convert && t < tiledTileSize &&
                        encodesThroughRows(expanded(tilePattern, levelLetters(imageIndex, 0)));
    BandCut cut(*this, source, levelProgress, tileProgress, n);
    cut.t = t;
    cut.v = v;
    cut.convert = convert;
    cut.qualityText = QString::number(quality);
    int total = 0;
    for (int r = 0; r < n; ++r) {
        BandLevel &level = cut.levels[size_t(r)];
        level.size = levelSizes.at(r);
        // Streamed, a level holds only a few rows: they go out in tiles while in the cache.
        const int bandRows = stream ? readRows : t + 2 * v;
        level.band = QSharedPointer<ZvImage>::create(level.size.width(), qMin(bandRows, level.size.height()),
                                                     ZvImageFormat8, ZvColor(0, 0, 0, -1));
        if (level.band->width() != level.size.width()) {
            if (tileProgress)
                tileProgress->reportError(QCoreApplication::translate("Tiling", "Cannot resample level %1").arg(r));
            return false;
        }
        level.band->copyImageProfileData(profiled);
        level.letters = levelLetters(imageIndex, r);
        if (r + 1 < n)
            level.down = std::make_unique<ZvRowScaler>(level.size, levelSizes.at(r + 1), ZvImageFormat8);
        total += columns(level.size) * rows(level.size);
    }
    if (tileProgress) {
        tileProgress->start();
        tileProgress->setLabel(QCoreApplication::translate("Tiling", "Saving Level %1").arg(0));
        tileProgress->setMaximum(total);
    }

    if (stream)
        cut.readStreamed();
    else
        cut.readBanded();
    if (tileProgress)
        tileProgress->stop();
    if (cut.stop)
        return false;
    for (const BandLevel &level : cut.levels) {
        if (level.tileRow != rows(level.size) || !level.streamed.empty())
            cut.ok = false;
    }
    return cut.ok;
}

bool ImageTiling::needsConversion(const ZvImage &image) const
{
    return convertSrgb && !image.iccProfile().isEmpty() &&
           !image.iccProfileDescription().startsWith(QLatin1String("sRGB"));
}

bool ImageTiling::tileImage(QSharedPointer<ZvImage> image, const QString &pattern, int quality,
                            const QMap<QChar, QVariant> &letters, QSharedPointer<ZvProgress> progress, int level)
{
    if (!image)
        return false;
    TileJob job;
    job.tiler = this;
    job.source = image;
    job.level = QSize(image->width(), image->height());
    job.pattern = pattern;
    job.letters = letters;
    job.quality = quality;
    job.tileSize = effectiveTileSize(tileSize);
    job.convert = needsConversion(*image) && setTargetProfile(image, QByteArray());

    const int nx = columns(job.level);
    const int ny = rows(job.level);
    for (int y = 0; y < ny; ++y) {
        for (int x = 0; x < nx; ++x)
            job.positions << QPoint(x, y);
    }
    if (progress) {
        progress->start();
        progress->setLabel(QCoreApplication::translate("Tiling", "Saving Level %1").arg(level));
        progress->setMaximum(int(job.positions.size()));
    }
    runJob(job, progress, 0);
    return finishJob(job, progress, true);
}

void ImageTiling::runJob(TileJob &job, const QSharedPointer<ZvProgress> &progress, int counted)
{
    auto poll = [&] {
        if (progress) {
            progress->setValue(counted + job.finished);
            job.cancel = progress->canceled();
        }
    };
    poll();
    if (ZvImageInlineTasks::active()) {
        // A view already tiled side by side with others on the pool: its tiles are cut here,
        // as its other image operations run, so no pool thread waits on the pool.
        for (const QPoint &p : qAsConst(job.positions)) {
            if (progress && progress->canceled())
                job.cancel = true;
            if (job.cancel)
                break;
            job.run(p);
        }
        return;
    }
    QFuture<void> future = zvRunMap(ZvJobKind::Long, job.positions, [&job](const QPoint &p) { job.run(p); });
    // The caller is a worker of its own job: it waits plainly, passing the count to the
    // progress and its cancel to the items now and then.
    while (!job.positions.isEmpty() && !job.allFinished.tryAcquire(1, pollMs))
        poll();
    future.waitForFinished();
    zvTsanAcquire(&job);
    poll();
}

bool ImageTiling::finishJob(TileJob &job, const QSharedPointer<ZvProgress> &progress, bool stop)
{
    if (progress) {
        for (const QString &name : qAsConst(job.failed))
            progress->reportError(QCoreApplication::translate("Tiling", "Cannot save tile %1").arg(name));
        if (stop)
            progress->stop();
    }
    for (const QString &name : qAsConst(job.failed))
        qCWarning(zvMediaLog).noquote() << "Cannot save tile " + name;
    if (!job.reasons.isEmpty()) {
        QMutexLocker lock(&m_writtenMutex);
        m_failures += job.reasons;
    }
    return job.failed.isEmpty() && !job.cancel;
}

QStringList ImageTiling::failures() const
{
    QMutexLocker lock(&m_writtenMutex);
    return m_failures;
}

QStringList ImageTiling::writtenTiles() const
{
    QMutexLocker lock(&m_writtenMutex);
    return m_written;
}

ZvResult<> ImageTiling::syncTiles(const QStringList &tiles) { return ZvCheckedFile::syncFolders(tiles); }

bool ImageTiling::setTargetProfile(QSharedPointer<ZvImage> image, const QByteArray &target)
{
    clearColorTransformation();
    if (!image)
        return false;
    const QByteArray input = image->iccProfile();
    if (!input.isEmpty())
        m_inputProfile = cmsOpenProfileFromMem(input.constData(), cmsUInt32Number(input.size()));
    else if (target.isEmpty())
        return false;
    else
        m_inputProfile = cmsCreate_sRGBProfile();
    if (!m_inputProfile) {
        qCWarning(zvMediaLog).noquote() << "error in input color profile " + image->iccProfileDescription();
        return false;
    }
    m_outputProfile = target.isEmpty() ? cmsCreate_sRGBProfile()
                                       : cmsOpenProfileFromMem(target.constData(), cmsUInt32Number(target.size()));
    if (!m_outputProfile) {
        cmsCloseProfile(m_inputProfile);
        m_inputProfile = nullptr;
        qCWarning(zvMediaLog) << "error in output color profile";
        return false;
    }
    const cmsUInt32Number format = lcmsFormat(image->format());
    m_colorTransform =
        cmsCreateTransform(m_inputProfile, format, m_outputProfile, format, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
    if (!m_colorTransform)
        qCWarning(zvMediaLog) << "Error: failed to create Transform from cmsCreateTransform";

    cmsUInt32Number bytes = 0;
    targetProfile.clear();
    if (target.isEmpty())
        targetProfile = ZvImage::srgbProfile();
    else if (cmsSaveProfileToMem(m_outputProfile, nullptr, &bytes) && bytes > 0) {
        targetProfile.resize(bytes);
        cmsSaveProfileToMem(m_outputProfile, targetProfile.data(), &bytes);
    }
    return m_colorTransform != nullptr;
}

void ImageTiling::clearColorTransformation()
{
    if (m_colorTransform)
        cmsDeleteTransform(static_cast<cmsHTRANSFORM>(m_colorTransform));
    if (m_inputProfile)
        cmsCloseProfile(static_cast<cmsHPROFILE>(m_inputProfile));
    if (m_outputProfile)
        cmsCloseProfile(static_cast<cmsHPROFILE>(m_outputProfile));
    m_colorTransform = nullptr;
    m_inputProfile = nullptr;
    m_outputProfile = nullptr;
}
