#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QSize>
#include <QString>

#include <atomic>
#include <mutex>

class RdvConfigObjectInputImage;
class ZvImage;
class ZvObjectProcessing;
class ZvObjectProject;
class ZvProgress;

// One cell of a project's image grid. An empty file name is an empty cell.
class ZvObjectImage : public QObject
{
    Q_OBJECT
public:
    explicit ZvObjectImage(ZvObjectProject *project);
    ~ZvObjectImage() override;

    bool isEmpty() const { return fileName.isEmpty(); }
    // Position in the project's grid; -1 when the project is gone or the image is not in it.
    int getColumn() const;
    int getRow() const;
    int getState() const;

    // The file name with the project's variables expanded, absolute against its base path.
    QString expandFilename() const;
    // A hotspot picture beside the image ("name_hs.png").
    QString expandHotspotFilename() const;

    void fromConfig(const RdvConfigObjectInputImage *node);
    void toConfig(RdvConfigObjectInputImage *node) const;

    // The pipeline, on the project's thread (the settings are read there): the
    // loaded and turned input (null: no such file; width 0: not readable), the
    // full-size processed image and the placeholder of a cell without one.
    QSharedPointer<ZvImage> getImage(QSharedPointer<ZvProgress> progress);
    QSharedPointer<ZvImage> getProcessedImage(QSharedPointer<ZvProgress> progress);
    QSharedPointer<ZvImage> createEmptyImage(QSharedPointer<ZvProgress> progress);
    // Renders the thumbnail now and records the image's size.
    void loadThumbnail(QSharedPointer<ZvProgress> progress);
    // The same on any thread, with what the project's thread read for it; owner
    // is the project, which outlives the job (it waits for its pool).
    void renderThumbnail(const ZvObjectProcessing &settings, const QString &file, int column, int row, int state,
                         ZvObjectProject *owner);

    // Locked reads of what the thumbnail workers write.
    QImage thumbnailImage() const;
    QSize recordedSize() const;
    QDateTime recordedFileTime() const;
    QByteArray cachedJpeg() const;
    QByteArray cachedPng() const;
    QByteArray cachedPreview() const;
    // Empties the three export-size encodings.
    void dropCache();
    // When the last rendering started; null when it never did.
    QDateTime thumbnailDateTime() const;

    QPointer<ZvObjectProject> project;
    // thumbnail, imageSize, fileTime and the three encodings: written by the
    // thumbnail workers and the export under dataMutex; read through the
    // locked readers above (or under dataMutex) off the project's thread.
    QImage thumbnail;
    QSize imageSize = QSize(-1, -1);
    bool selected = false;
    QDateTime fileTime;
    QByteArray jpegCache;
    QByteArray pngCache;
    QByteArray previewCache;
    // Counts the drops of the encodings: an export stores an entry as
    // complete only when no drop came between its rendering and its storing.
    quint64 cacheGeneration = 0;
    quint64 cacheGenerationStored = 0;
    // What made the stored encodings (the cell's processing and the source file).
    QByteArray cacheMadeBy;
    QString fileName;
    // Stamp (ZvObjectProject::stamp) of the last start of a rendering; 0: never.
    std::atomic<qint64> thumbnailTime{ 0 };
    // Held for the whole rendering of the thumbnail.
    QMutex mutex;
    // Held briefly around every access of the rendered data (a standard
    // mutex: thread checkers see it).
    mutable std::mutex dataMutex;

signals:
    void newThumbnail();
};
