#ifndef ZVOBJECTIMAGE_H
#define ZVOBJECTIMAGE_H

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class RdvConfigObjectInputImage;
class ZvObjectProject;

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

    QPointer<ZvObjectProject> project;
    QImage thumbnail;
    QSize imageSize = QSize(-1, -1);
    bool selected = false;
    QDateTime fileTime;
    QByteArray jpegCache;
    QByteArray pngCache;
    QByteArray previewCache;
    QString fileName;
    QDateTime thumbnailTime;
    // Held for the whole loading of the thumbnail.
    QMutex mutex;

signals:
    void newThumbnail();
};

#endif // ZVOBJECTIMAGE_H
