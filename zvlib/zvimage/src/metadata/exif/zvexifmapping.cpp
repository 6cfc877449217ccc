/*
 * Moves metadata between an EXIF block and the image's metadata object, in both directions.
 * Decoding keeps the raw block, walks its directories and copies the fields the settings allow,
 * then returns the embedded thumbnail. Encoding starts from that kept raw block and changes values
 * inside a copy of it, so tags unknown to this code stay in the block. An existing thumbnail is
 * replaced by a new JPEG that must fit in the old one's size, which is why the JPEG helper
 * searches downwards for a quality that fits.
 */
#include "metadata/exif/zvexifmapping.h"

#include "metadata/exif/zvtiffifd.h"
#include "metadata/zvimagemetadata.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSettings>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// The library's manager has to stay the first member: jpegErrorExit() receives a pointer to it and
// casts that to the whole struct.
struct JpegError
{
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg expects this handler not to return, and its default ends the process. The jump goes back
// to the setjmp in encodeJpeg().
void jpegErrorExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegError *>(cinfo->err)->jump, 1); }

void jpegSilence(j_common_ptr, int) {}

// Baseline JPEG with 2x2 chroma subsampling and no markers besides JFIF.
QByteArray encodeJpeg(const QImage &rgb, int quality)
{
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegSilence;
    // Volatile because it changes after setjmp and is read after the jump, where an ordinary local
    // would have an indeterminate value.
    unsigned char *volatile out = nullptr;
    unsigned long outSize = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(out);
        return QByteArray();
    }
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    jpeg_mem_dest(&cinfo, &buffer, &outSize);
    out = buffer;
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Set after jpeg_set_defaults(), which fills in the sampling factors itself.
    cinfo.comp_info[0].h_samp_factor = 2;
    cinfo.comp_info[0].v_samp_factor = 2;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows are fetched one by one because QImage pads each to a multiple of four bytes. The
        // library advances next_scanline.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    out = buffer; // the destination may have grown its buffer
    QByteArray result(reinterpret_cast<const char *>(buffer), int(outSize));
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return result;
}

// A setting that was never stored counts as switched on.
bool readSetting(QSettings &settings, const char *key) { return settings.value(QLatin1String(key), true).toBool(); }

bool inPoseRange(const ZvRational &r) { return r.denominator != 0 && r.toDouble() > -360 && r.toDouble() < 360; }

qint32 scaledNumerator(double value, qint32 denominator)
{
    // Rounds to the nearest step of the denominator: 12.34 with denominator 100 gives 1234. NaN
    // becomes 0 and larger results are clamped, since converting a double outside the range of
    // qint32 is undefined.
    double n = std::floor(value * denominator + 0.5);
    if (std::isnan(n))
        n = 0;
    return qint32(qBound(-2147483648.0, n, 2147483647.0));
}

} // namespace

QImage ZvExifMapping::decode(const QByteArray &exif, ZvImageMetadata *md)
{
    if (!md)
        return QImage();
    // Stored before anything is parsed, because encode() builds on this block and hands it back
    // unchanged if the header cannot be read.
    md->rawExif = exif;
    md->ifd0.reset();
    QByteArray bytes = exif;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QSharedPointer<ZvTiffIFD> ifd0(new ZvTiffIFD(&buffer));
    if (!ifd0->readTIFFHeader())
        return QImage();
    md->ifd0 = ifd0;

    QSettings settings;
    // The raw description is taken whatever the settings say; they govern only the fields below.
    // There an empty tag leaves the value that the metadata already has.
    md->setRawDescription(ifd0->getImageDescription());
    QString text;
    if (readSetting(settings, "zvimage/exif/readtitle") && !(text = ifd0->getDocumentName()).isEmpty())
        md->setTitle(text);
    if (readSetting(settings, "zvimage/exif/readdescription") && !(text = ifd0->getImageDescription()).isEmpty())
        md->setDescription(text);
    if (readSetting(settings, "zvimage/exif/readartist") && !(text = ifd0->getArtist()).isEmpty())
        md->setAuthor(text);
    if (readSetting(settings, "zvimage/exif/readcopyright") && !(text = ifd0->getCopyright()).isEmpty())
        md->setCopyright(text);
    const bool readDate = readSetting(settings, "zvimage/exif/readdatetime");
    if (readDate && !(text = ifd0->getDateTime()).isEmpty())
        md->setDateTime(text);
    if (!ifd0->getMake().isEmpty())
        md->setCreatorTool(ifd0->getMake() + QLatin1Char(' ') + ifd0->getModel());

    md->exifIfd = ifd0->getExifIFD();
    md->gpsIfd = ifd0->getGpsIFD();

    if (md->exifIfd) {
        if (readDate) {
            // The original date wins over the creation date, which serves only when the first is
            // invalid.
            const QDateTime original = md->exifIfd->getDateTimeOriginal();
            const QDateTime created = md->exifIfd->getCreateDateTime();
            if (original.isValid())
                md->captureTime = original;
            else if (created.isValid())
                md->captureTime = created;
        }
        if (QSharedPointer<ZvTiffIFD> maker = md->exifIfd->getMakerNoteIFD()) {
            if (QSharedPointer<ZvTiffIFD> theta = maker->getThetaIFD()) {
                // This heading is provisional: a valid one in the GPS directory further down
                // overwrites it.
                const double compass = theta->getThetaCompass();
                if (std::isfinite(compass))
                    md->heading = compass;
                const QList<ZvRational> acc = theta->getThetaAccelerometer();
                // The first entry is the roll and the second the pitch. Each is judged alone, so
                // one bad value does not cost the other.
                if (acc.size() >= 2) {
                    if (inPoseRange(acc[0]))
                        md->roll = acc[0].toDouble();
                    if (inPoseRange(acc[1]))
                        md->pitch = acc[1].toDouble();
                }
            }
        }
    }

    if (md->gpsIfd && readSetting(settings, "zvimage/exif/readgps")) {
        md->latitude = md->gpsIfd->getLatitude();
        md->longitude = md->gpsIfd->getLongitude();
        if (md->gpsIfd->hasHeading()) {
            const double heading = md->gpsIfd->getHeading();
            if (std::isfinite(heading))
                md->heading = heading;
        }
        const double altitude = md->gpsIfd->getAltitude();
        // Values of -10000 and below stand for no altitude; encode() uses the same limit and
        // removes the tag.
        if (altitude > -10000)
            md->altitude = altitude;
        const QDateTime stamp = md->gpsIfd->getGpsTimestamp();
        if (stamp.isValid()) {
            md->gpsTimestamp = stamp;
            // The GPS time fills the capture time only where no EXIF date has set it.
            if (!md->captureTime.isValid())
                md->captureTime = stamp;
        }
    }

    QImage thumb;
    if (QSharedPointer<ZvTiffIFD> ifd1 = ifd0->getNextIFD()) {
        const QByteArray jpeg = ifd1->getThumbnailData();
        if (!jpeg.isEmpty())
            thumb = QImage::fromData(jpeg, "JPG");
    }
    return thumb;
}

QByteArray ZvExifMapping::encode(const ZvImageMetadata *md, QSize imageSize, const std::function<QImage()> &thumbSource)
{
    if (!md)
        return QByteArray();
    // The directories edit this copy through the buffer, so the metadata's own raw block stays as
    // it was.
    QByteArray bytes = md->rawExif;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadWrite))
        return bytes;
    ZvTiffIFD ifd0(&buffer);
    if (!ifd0.readTIFFHeader())
        return md->rawExif;

    ifd0.setDocumentName(md->title);
    ifd0.setCopyright(md->copyright);
    ifd0.setImageDescription(md->description);
    ifd0.setArtist(md->author);
    ifd0.setDateTime(md->dateTime);
    ifd0.setSoftware(QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion());

    if (QSharedPointer<ZvTiffIFD> exif = ifd0.getExifIFD()) {
        exif->setImageDimension(imageSize);
        // Both date tags get the one capture time, so a creation date that differed from the
        // original date is not kept.
        exif->setDateTimeOriginal(md->captureTime);
        exif->setCreateDateTime(md->captureTime);
        if (QSharedPointer<ZvTiffIFD> maker = exif->getMakerNoteIFD()) {
            if (QSharedPointer<ZvTiffIFD> theta = maker->getThetaIFD()) {
                theta->setThetaCompass(md->heading);
                // The list is read, changed and written back whole, so further entries and all
                // denominators survive. A zero denominator gives numerator 0.
                QList<ZvRational> acc = theta->getThetaAccelerometer();
                if (acc.size() >= 2) {
                    acc[0].numerator = scaledNumerator(md->roll, acc[0].denominator);
                    acc[1].numerator = scaledNumerator(md->pitch, acc[1].denominator);
                    theta->setThetaAccelerometer(acc);
                }
            }
        }
    }

    if (QSharedPointer<ZvTiffIFD> gps = ifd0.getGpsIFD()) {
        gps->setLatitude(md->latitude);
        gps->setLongitude(md->longitude);
        if (md->altitude > -10000)
            gps->setAltitude(md->altitude);
        else
            gps->removeAltitude();
        gps->setHeading(md->heading);
    }

    if (QSharedPointer<ZvTiffIFD> ifd1 = ifd0.getNextIFD()) {
        const QByteArray old = ifd1->getThumbnailData();
        if (!old.isEmpty()) {
            // 64-bit, so that multiplying a side by 160 cannot overflow.
            const qint64 w = imageSize.width(), h = imageSize.height();
            QByteArray jpeg;
            if (w > 0 && h > 0) {
                // The longer side becomes 160: 6000 x 3000 gives 160 x 80. A very narrow picture
                // such as 20000 x 100 gives a height of 0, for which jpegThumb() returns nothing.
                const QSize size = w > h ? QSize(160, int(h * 160 / w)) : QSize(int(w * 160 / h), 160);
                // The source picture is requested only here, so a block without a thumbnail never
                // causes one to be made. The old thumbnail's size is the byte limit for the new
                // one.
                jpeg = jpegThumb(thumbSource ? thumbSource() : QImage(), size, old.size());
            }
            // An empty result clears the old picture: it showed a different image.
            if (jpeg.size() <= old.size())
                ifd1->setThumbnailData(jpeg);
        }
    }
    buffer.close();
    return bytes;
}

QByteArray ZvExifMapping::jpegThumb(const QImage &source, QSize size, int maxBytes)
{
    if (source.isNull() || size.isEmpty() || maxBytes <= 0)
        return QByteArray();
    // The three bytes per pixel in the order red, green, blue are what encodeJpeg() tells the
    // library to expect. The aspect ratio is ignored because the caller has already worked out the
    // size.
    const QImage rgb =
        source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        return QByteArray();
    QByteArray result;
    int quality = 90;
    // Tries quality 85, 80 and so on down to 5, and keeps the first result that fits. A failed
    // encode is empty, which counts as fitting, so it ends the loop and is returned as empty.
    do {
        quality -= 5;
        result = encodeJpeg(rgb, quality);
    } while (result.size() > maxBytes && quality > 5);
    return result.size() <= maxBytes ? result : QByteArray();
}
