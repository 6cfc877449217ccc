#pragma once

#include <QColor>

#include "formats/zvimagereaderwriter.h"

// Synthetic test image ("fakeimg"): a short JSON description gives the size,
// depth and metadata; every 512 x 512 tile is painted in one flat colour that
// shows its position and pyramid level. Read only.
class ZvImageReaderWriterFake : public ZvImageReaderWriter
{
public:
    explicit ZvImageReaderWriterFake(ZvImage *image);
    ~ZvImageReaderWriterFake() override;

    QString formatName() const override;
    static QStringList supportedFileExt();

    bool openFileRead(QIODevice *device, QSharedPointer<ZvProgress> progress, bool metaOnly) override;
    bool load(QIODevice *device, QSharedPointer<ZvProgress> progress) override;
    bool loadMeta(QIODevice *device) override;
    ZvResult<> save(QIODevice *device, QSharedPointer<ZvProgress> progress) override;
    using ZvImageReaderWriter::load;
    using ZvImageReaderWriter::loadMeta;
    using ZvImageReaderWriter::save;

    bool readTile(ZvImageTile *tile) override;
    bool keep() override;

    // The flat colour of tile (column, row) of a pyramid level.
    static QColor tileColour(int column, int row, int level);

    // Limits on what a description may ask for: a description is a few lines,
    // and a tiled image makes its tile list up front.
    static constexpr qint64 maxDescriptionBytes = 1 << 20;
    static constexpr int maxSide = 1 << 24;
    static constexpr qint64 maxTiledPixels = qint64(1) << 36;
    static constexpr qint64 maxInMemoryPixels = qint64(1) << 28;

private:
    bool fail(QSharedPointer<ZvProgress> progress, const QString &message);
    bool paintInMemory(QSharedPointer<ZvProgress> progress);
};
