#pragma once

#include "system/zvresult.h"

#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QVariant>

class ZvFileList;
class ZvImageBandSource;
class ZvOutputFolders;
class ZvImage;
class ZvProgress;

// Cuts one output image into tile levels: every level (largest first) into
// square tiles with an optional one-pixel overlap, each tile its own image file
// named from tilePattern. The file list, the up-to-date probe and the writer
// all name tiles through tileLetters(), so they always agree.
class ImageTiling
{
public:
    ImageTiling();
    virtual ~ImageTiling();
    ImageTiling(const ImageTiling &) = delete;
    ImageTiling &operator=(const ImageTiling &) = delete;

    // Settings, filled by the output writer.
    QString tilePattern;                            // letters c, s, r, l, x, y
    ZvFileList *fileList = nullptr;                 // not owned; may be none
    const ZvOutputFolders *outputFolders = nullptr; // not owned; when set, no tile is written outside
    QString fileGroupPattern;
    QList<QSize> levelSizes; // index 0 is the largest level
    int levelNumEmbedded = 0;
    int levelNumLoaded = 1;
    int levelNumDecoded = 1;
    int tileSize = -1; // see effectiveTileSize()
    int quality = 5;
    int overlap = 1;         // 0 or 1
    bool convertSrgb = true; // setting "output/convertsrgb"
    bool flat = false;       // flat images, else cube faces
    int preview = 0;
    int previewResolution = 4;
    int previewQuality = 25;
    QByteArray targetProfile; // profile that converted tiles carry
    // Tiles replace their files without waiting for the disk; whoever then writes something
    // that claims them calls syncTiles() with writtenTiles() first.
    bool deferSync = false;

    // The tile edge the tiler cuts with: a stored size below the least one is cut at a fixed size.
    static int effectiveTileSize(int stored);

    // Tile grid of a level.
    int columns(const QSize &level) const;
    int rows(const QSize &level) const;
    // Pixel size of tile (x, y), overlap included.
    QSize tileImageSize(const QSize &level, int x, int y) const;

    void cubeFaceToMap(QMap<QChar, QVariant> &letters, int face) const;
    void generateCubeFaceFileList(int face, int levelOffset);
    bool generateFileList(int levelOffset);
    bool probeCubeFaceImageFiles(const QDateTime &reference, int face, bool smallestOnly);
    bool probeImageFiles(int level, const QString &pattern, QMap<QChar, QVariant> letters, const QDateTime &reference);
    bool probeAllImageFiles(const QDateTime &reference, bool smallestOnly);
    int getPreviewWidth() const;
    bool isEmbedded(int level) const;
    bool isCached(int level) const;
    bool isDecoded(int level) const;

    // Writes every level (or only the embedded ones when all is false); true
    // when all tiles were written, false on a failed tile or a cancel.
    bool tileFlat(QSharedPointer<ZvImage> source, QSharedPointer<ZvProgress> levelProgress,
                  QSharedPointer<ZvProgress> tileProgress, bool all, int imageIndex);
    // Whether tileBands() can cut a picture of this size: the largest level is the picture and
    // each level below is narrower than the one above.
    bool canTileBands(const QSize &picture) const;
    // Writes every level as tileFlat() does, to the same bytes, from a picture read a band at a
    // time: each level is cut from a band of one row of tiles, the band scaled row by row into
    // the next level's band, so no level is ever held whole. Inside ZvImageInlineTasks, JPEG
    // tiles that need no conversion are encoded as the rows come, so a band is a few rows. An
    // error of the source is reported to the progress and fails the view.
    bool tileBands(ZvImageBandSource &source, QSharedPointer<ZvProgress> levelProgress,
                   QSharedPointer<ZvProgress> tileProgress, int imageIndex);
    // Writes the tiles of one level on the job pool, processing events until
    // they are done (inside ZvImageInlineTasks: on the calling thread); true
    // when every tile was saved.
    bool tileImage(QSharedPointer<ZvImage> image, const QString &pattern, int quality,
                   const QMap<QChar, QVariant> &letters, QSharedPointer<ZvProgress> progress, int level);
    // Why tiles could not be saved, in the user's words, one line each.
    QStringList failures() const;
    // The tiles saved so far with deferSync.
    QStringList writtenTiles() const;
    // Waits until the tiles and their names are on the disk: one sync of each file system
    // that holds them, not one per tile.
    static ZvResult<> syncTiles(const QStringList &tiles);
    // Builds the transform from the image's profile to the target (sRGB when empty).
    bool setTargetProfile(QSharedPointer<ZvImage> image, const QByteArray &target);
    void clearColorTransformation();

private:
    struct TileJob;
    struct BandLevel;
    struct StreamedRow;
    struct BandCut;
    bool needsConversion(const ZvImage &image) const;
    // Makes the folder of the tile file name ready; false when the output folders refuse it.
    bool prepareTileFolder(const QString &name) const;
    // Keeps the name of a tile just saved for the caller's sync, with deferSync.
    void noteWritten(const QString &name);
    // Runs the job's tiles, on the pool or (inside ZvImageInlineTasks) here; the progress shows
    // counted + the tiles done.
    void runJob(TileJob &job, const QSharedPointer<ZvProgress> &progress, int counted);
    // Reports the failed tiles; true when every tile was saved.
    bool finishJob(TileJob &job, const QSharedPointer<ZvProgress> &progress, bool stop);
    QMap<QChar, QVariant> levelLetters(int face, int level) const;
    static QString expanded(const QString &pattern, const QMap<QChar, QVariant> &letters);

    mutable QMutex m_writtenMutex;
    QStringList m_written;
    QStringList m_failures;
    // Little CMS handles, owned.
    void *m_inputProfile = nullptr;
    void *m_outputProfile = nullptr;
    void *m_colorTransform = nullptr;
};
