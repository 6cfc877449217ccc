/*
 * Gives typed access to the entries of one directory, with each named getter and setter bound to a
 * fixed entry number. The numbers mean something only in the right directory: 3 and 4 are
 * longitude in the GPS directory but accelerometer and compass in the Theta one. Start with
 * readTIFFHeader on the first directory, then fetch the others from it or from each other. Setters
 * reach the block at once, through the shared device, so there is no separate save step.
 */
#pragma once

#include "metadata/exif/zvrational.h"

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSharedPointer>
#include <QSize>
#include <QString>

class ZvTiffTag;

// One image file directory of an EXIF/TIFF block, read through a device that
// holds the block from its first byte. Edits overwrite existing entries in place.
class ZvTiffIFD
{
public:
    // The device is not owned and must stay open while directories use it.
    explicit ZvTiffIFD(QIODevice *device);
    virtual ~ZvTiffIFD();
    // The destructor deletes the entries, so a copy would delete them twice.
    ZvTiffIFD(const ZvTiffIFD &) = delete;
    ZvTiffIFD &operator=(const ZvTiffIFD &) = delete;

    bool readTIFFHeader();
    bool readIFD();

    // These return null when the link or pointer is absent, so test the result before use.
    QSharedPointer<ZvTiffIFD> getNextIFD();
    QSharedPointer<ZvTiffIFD> getExifIFD();
    QSharedPointer<ZvTiffIFD> getGpsIFD();
    QSharedPointer<ZvTiffIFD> getThetaIFD();
    QSharedPointer<ZvTiffIFD> getMakerNoteIFD();

    quint16 readUInt16();
    quint32 readUInt32();
    qint32 readInt32() { return qint32(readUInt32()); }

    // The entry that now carries this number (renumbered entries included); never inserts.
    ZvTiffTag *tag(int number) const;
    // Moves the device only inside the block, so a writable buffer never grows.
    bool seekTo(qint64 pos);
    bool canWrite() const;

    QString getAsciiTag(int number) const;
    // Trims the text and converts it to Latin-1; the byte overload stores what it is given.
    void setAsciiTag(int number, const QString &text);
    void setAsciiTag(int number, QByteArray bytes);

    QString getDocumentName() const { return getText(269); }
    void setDocumentName(const QString &v) { setAsciiTag(269, v); }
    QString getImageDescription() const { return getText(270); }
    void setImageDescription(const QString &v) { setAsciiTag(270, v); }
    QString getMake() const { return getText(271); }
    QString getModel() const { return getText(272); }
    int getOrientation() const;
    QString getSoftware() const { return getText(305); }
    void setSoftware(const QString &v) { setAsciiTag(305, v); }
    QString getDateTime() const { return getText(306); }
    void setDateTime(const QString &v) { setAsciiTag(306, v); }
    QString getArtist() const { return getText(315); }
    void setArtist(const QString &v) { setAsciiTag(315, v); }
    QList<ZvRational> getWhitepoint() const { return getRationals(318); }
    QList<ZvRational> getPrimaryChromaticities() const { return getRationals(319); }
    QList<ZvRational> getYCbCrCoefficients() const { return getRationals(529); }
    QString getCopyright() const { return getText(33432); }
    void setCopyright(const QString &v) { setAsciiTag(33432, v); }
    QByteArray getPhotoShopImageResources() const;

    QDateTime getDateTimeOriginal() const { return getDate(36867); }
    void setDateTimeOriginal(const QDateTime &dt) { setDate(36867, dt); }
    QDateTime getCreateDateTime() const { return getDate(36868); }
    void setCreateDateTime(const QDateTime &dt) { setDate(36868, dt); }
    int getColorspace() const;
    void setImageDimension(QSize size);

    // Coordinates are decimal degrees, negative for south and west.
    double getLatitude() const { return getLatLong(2, 1, 'S'); }
    void setLatitude(double v) { setLatLong(2, 1, v, 'S', 'N'); }
    double getLongitude() const { return getLatLong(4, 3, 'W'); }
    void setLongitude(double v) { setLatLong(4, 3, v, 'W', 'E'); }
    double getAltitude() const;
    void setAltitude(double v);
    void removeAltitude();
    double getHeading() const;
    void setHeading(double v);
    // Needed because getHeading returns 0 both for north and for an absent entry.
    bool hasHeading() const;
    QDateTime getGpsTimestamp();

    QList<ZvRational> getThetaAccelerometer() const { return getRationals(3); }
    void setThetaAccelerometer(const QList<ZvRational> &values);
    double getThetaCompass() const;
    void setThetaCompass(double v);

    QByteArray getThumbnailData();
    void setThumbnailData(const QByteArray &bytes);

    void debugList() const;

    // Turns null when the device is destroyed, which is why the methods test it before use.
    QPointer<QIODevice> device;
    // Owned here. Keyed by the number found while reading, which may differ from the entry's
    // present number, so look entries up with tag().
    QMap<int, ZvTiffTag *> tags;
    // Must be right before any number is read; subdirectories inherit it.
    bool littleEndian = false;
    // Position of the following directory, counted from the start of the block; 0 ends the chain.
    quint32 nextIFDOffset = 0;
    // Out-of-line value bytes this directory may still read: a block cannot make
    // its entries hold more than the block itself.
    qint64 readBudget = 0;

private:
    QString getText(int number) const { return getAsciiTag(number).trimmed(); }
    QList<ZvRational> getRationals(int number) const;
    QDateTime getDate(int number) const;
    void setDate(int number, const QDateTime &dt);
    double getLatLong(int valueTag, int refTag, char negative) const;
    void setLatLong(int valueTag, int refTag, double v, char negative, char positive);
    void setHundredths(ZvTiffTag *entry, double v);
    QSharedPointer<ZvTiffIFD> subIFD(qint64 pos);
    QSharedPointer<ZvTiffIFD> pointerIFD(int number);
};
