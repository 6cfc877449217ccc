/*
 * Connects the image with its Exif and XMP metadata: the mapping classes convert to and from
 * m_metadata, and the image supplies its size and thumbnail source.
 */
#include "core/zvimage.h"
#include "metadata/exif/zvexifmapping.h"
#include "metadata/xmp/zvimagexmp.h"
#include "metadata/zvimagemetadata.h"

void ZvImage::decodeExif(const QByteArray &exif)
{
    const QImage thumb = ZvExifMapping::decode(exif, m_metadata.data());
    // Exif without a thumbnail leaves the present one in place.
    if (!thumb.isNull())
        setThumb(thumb);
}

QByteArray ZvImage::encodeExif()
{
    // The thumbnail source is passed as a callable, so the QImage is built only if the encoder
    // calls it.
    return ZvExifMapping::encode(m_metadata.data(), QSize(int(m_width), int(m_height)),
                                 [this]() { return thumbSource(); });
}

QByteArray ZvImage::getJpegThumb(QSize size, int maxBytes)
{
    return ZvExifMapping::jpegThumb(thumbSource(), size, maxBytes);
}

void ZvImage::decodeXmp(const QByteArray &packet)
{
    // Kept as received, so that encodeXmp can hand it over for merging.
    m_metadata->rawXmp = packet;
    if (!m_metadata->xmp)
        m_metadata->xmp = QSharedPointer<ZvImageXmp>::create();
    m_metadata->xmp->decode(packet, m_metadata.data());
}

QByteArray ZvImage::encodeXmp(bool merge)
{
    if (!m_metadata->xmp)
        m_metadata->xmp = QSharedPointer<ZvImageXmp>::create();
    return m_metadata->xmp->encode(merge ? m_metadata->rawXmp : QByteArray(), m_metadata.data());
}

QImage ZvImage::thumbSource() { return toQImage(); }
