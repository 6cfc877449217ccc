#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QPoint>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QStringList>

class ZvTiffIFD;
class ZvImageXmp;

// Everything known about an image besides its pixels. Shared by reference
// counting, never locked: users keep concurrent changes apart.
class ZvImageMetadata
{
public:
    ZvImageMetadata();
    ~ZvImageMetadata();

    static QString cleaned(const QString &text);

    void setTitle(const QString &value);
    void setDescription(const QString &value);
    void setRawDescription(const QString &value);
    void setAuthor(const QString &value);
    void setCopyright(const QString &value);
    void setDateTime(const QString &value);
    void setCreatorTool(const QString &value);
    void setSource(const QString &value);
    void setInformation(const QString &value);

    // Drops the parsed EXIF directories; a later EXIF write starts from rawExif.
    void clear();
    void copy(const ZvImageMetadata *other);
    // A whole, uncropped panorama of the given size.
    void setEquirectangular(bool on, QSize size);

    QString description;
    QString rawDescription;
    QString creatorTool;
    QString title;
    QString author;
    QString copyright;
    QString dateTime;
    QString source;
    QString information;
    QStringList tags;
    QDateTime captureTime;
    QDateTime gpsTimestamp;
    double latitude = 0;
    double longitude = 0;
    double altitude = -1000000; // -1000000: no altitude
    double heading = 0;
    double pitch = 0;
    double roll = 0;
    bool equirectangular = false;
    double initialViewHeading = 0;
    double initialViewPitch = 0;
    double initialHorizontalFov = 0;
    QSize fullPanoSize = QSize(-1, -1);
    QSize croppedAreaSize = QSize(-1, -1);
    QPoint croppedAreaTopLeft = QPoint(0, 0);
    QByteArray rawXmp;
    QByteArray rawExif;
    QSharedPointer<ZvTiffIFD> ifd0;
    QSharedPointer<ZvTiffIFD> exifIfd;
    QSharedPointer<ZvTiffIFD> gpsIfd;
    QSharedPointer<ZvImageXmp> xmp;
};
