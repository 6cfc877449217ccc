#pragma once

#include <QByteArray>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

#include "core/zvimage.h"
#include "core/zvtilestate.h"
#include "system/zvresult.h"

class QIODevice;
class ZvProgress;
class ZvImageTile;
class ZvBuildPyramidTaskQueue;

// One object per load or save of a file in one format, bound to one image.
// Subclasses override the device operations; the path operations open the file.
class ZvImageReaderWriter
{
public:
    explicit ZvImageReaderWriter(ZvImage *image);

    // Background pyramid build of a tiled image while its base level is being
    // filled; readers report every finished band through baseRowFinished().
    virtual void createPyramidTask();
    virtual void removePyramidTask(QSharedPointer<ZvProgress> progress);
    virtual ~ZvImageReaderWriter();

    virtual QString formatName() const;
    virtual bool load(QIODevice *device, QSharedPointer<ZvProgress> progress);
    virtual bool loadMeta(QIODevice *device);
    // A failed or cancelled save says why; the writers also tell a given progress what
    // they told it before (the error a user sees), a cancel excepted.
    virtual ZvResult<> save(QIODevice *device, QSharedPointer<ZvProgress> progress);
    virtual bool load(const QString &path, QSharedPointer<ZvProgress> progress);
    virtual bool loadMeta(const QString &path);
    // Writes a temporary file beside path and replaces path only on success, synced to the
    // disk unless the image has the option "nosync".
    virtual ZvResult<> save(const QString &path, QSharedPointer<ZvProgress> progress);
    virtual bool readTile(ZvImageTile *tile);
    virtual bool readTileRow(unsigned int y);
    virtual bool openFileRead(QIODevice *device, QSharedPointer<ZvProgress> progress, bool metaOnly);
    virtual void closeFile();
    virtual bool keep();

    // Registry: a new reader/writer for a lower-case suffix, or null. The caller owns it.
    static ZvImageReaderWriter *factory(ZvImage *image, QString suffix);
    static QStringList libVersions();

    // Photoshop image-resource blocks ("8BIM"), shared by the PSD and TIFF formats
    // (formats/psd/zvimageresources.cpp).
    void decodeImageResources(QByteArray resources);
    QByteArray encodeImageResources(bool thumbnailOnly);

    ZvImageReaderWriter(const ZvImageReaderWriter &) = delete;
    ZvImageReaderWriter &operator=(const ZvImageReaderWriter &) = delete;

protected:
    // The error of a save that the progress cancelled.
    static ZvError canceledError();

    bool initImage(int width, int height, ZvImageFormat format);
    void setAllTileState(ZvTileState state);
    void setLevelTileState(int level, ZvTileState state);
    void generateThumbImage();
    // A band of the base level ending at row y is complete (hands it to the pyramid build).
    void baseRowFinished(int y);
    // The readers' band loop: per band of up to bandRows rows from the top, a
    // progress step and a cancel check (a cancel leaves the image inactive),
    // then the band locked, fill(y, rows) writing it and the cache cleaned.
    // With markTiles the band's tiles are marked filling, then changed and
    // handed to the pyramid build. Stops at the first band fill refuses or
    // once the image is inactive; returns whether every band was filled.
    bool fillBands(int bandRows, QSharedPointer<ZvProgress> progress, bool markTiles,
                   const std::function<bool(int y, int rows)> &fill);
    // Runs task(i) for 0 <= i < count on the job pool (inside ZvImageInlineTasks: on the
    // calling thread, in order) and waits, keeping the progress at offset + tasks ended (a
    // progress display on the calling thread stays live through its own updates). A
    // cancelled progress sets cancel, after which no further task starts. Returns false
    // when cancelled.
    static bool runParallel(int count, const std::function<void(int)> &task, QSharedPointer<ZvProgress> progress,
                            std::atomic<bool> &cancel, int offset = 0);

public:
    ZvBuildPyramidTaskQueue *pyramidQueue = nullptr;
    ZvImage *image = nullptr;
    QIODevice *device = nullptr;
};

// Big-endian byte helpers.
QByteArray baInt16(short v);
QByteArray baInt32(int v);
QByteArray baInt64(long long v);
int readBaInt32(QByteArray data, int offset);
// One image-resource block with an empty name, padded to an even length.
QByteArray generateImgResource(short id, QByteArray data);
