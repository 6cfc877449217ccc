/*
 * Implements the metadata record: text setters that trim their input, a field-by-field copy, and
 * two helpers that change groups of fields together. The fields are public, so the trimming holds
 * only for text that comes in through the setters.
 */
#include "metadata/zvimagemetadata.h"

#include "metadata/exif/zvtiffifd.h"
#include "metadata/xmp/zvimagexmp.h"

// Each record gets its own codec object; creating the first one also initialises the XMP toolkit.
ZvImageMetadata::ZvImageMetadata()
    : xmp(new ZvImageXmp)
{
}

ZvImageMetadata::~ZvImageMetadata() = default;

QString ZvImageMetadata::cleaned(const QString &text) { return text.trimmed(); }

void ZvImageMetadata::setTitle(const QString &value) { title = cleaned(value); }
void ZvImageMetadata::setDescription(const QString &value) { description = cleaned(value); }
void ZvImageMetadata::setRawDescription(const QString &value) { rawDescription = cleaned(value); }
void ZvImageMetadata::setAuthor(const QString &value) { author = cleaned(value); }
void ZvImageMetadata::setCopyright(const QString &value) { copyright = cleaned(value); }
void ZvImageMetadata::setDateTime(const QString &value) { dateTime = cleaned(value); }
void ZvImageMetadata::setCreatorTool(const QString &value) { creatorTool = cleaned(value); }
void ZvImageMetadata::setSource(const QString &value) { source = cleaned(value); }
void ZvImageMetadata::setInformation(const QString &value) { information = cleaned(value); }

// Releases only this record's references, so a directory that someone else still holds lives on.
// Text fields, rawXmp and rawExif stay.
void ZvImageMetadata::clear()
{
    ifd0.reset();
    exifIfd.reset();
    gpsIfd.reset();
}

// The parsed directories and the codec are not shared with the other record, and rawDescription,
// creatorTool, information and gpsTimestamp keep their values here. A new field has to be added by
// hand to be copied.
void ZvImageMetadata::copy(const ZvImageMetadata *other)
{
    if (!other || other == this)
        return;
    description = other->description;
    title = other->title;
    author = other->author;
    copyright = other->copyright;
    dateTime = other->dateTime;
    source = other->source;
    tags = other->tags;
    captureTime = other->captureTime;
    latitude = other->latitude;
    longitude = other->longitude;
    altitude = other->altitude;
    heading = other->heading;
    pitch = other->pitch;
    roll = other->roll;
    equirectangular = other->equirectangular;
    rawXmp = other->rawXmp;
    rawExif = other->rawExif;
    initialViewHeading = other->initialViewHeading;
    initialViewPitch = other->initialViewPitch;
    initialHorizontalFov = other->initialHorizontalFov;
    fullPanoSize = other->fullPanoSize;
    croppedAreaSize = other->croppedAreaSize;
    croppedAreaTopLeft = other->croppedAreaTopLeft;
}

void ZvImageMetadata::setEquirectangular(bool on, QSize size)
{
    equirectangular = on;
    fullPanoSize = size;
    // Crop equal to full size at offset 0,0 means nothing is cut off. The size is stored even when
    // on is false.
    croppedAreaSize = size;
    croppedAreaTopLeft = QPoint(0, 0);
}
