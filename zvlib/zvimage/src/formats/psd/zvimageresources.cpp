// Photoshop image-resource blocks ("8BIM"): members of ZvImageReaderWriter
// shared by the PSD and TIFF formats, and the block builder.
#include "formats/zvimagereaderwriter.h"

#include <QBuffer>
#include <QDebug>
#include <QImageWriter>

#include <cstring>

#include "core/zvimagelog.h"
#include "metadata/zvimagemetadata.h"

namespace {

// The decoder acts on these resource ids and the encoder writes all of them except the Exif one;
// blocks with other ids are stepped over.
const short resThumbnail = 0x040C;
const short resIccProfile = 0x040F;
const short resExif = 0x0422;
const short resXmp = 0x0424;
// Matches the header encodeImageResources writes before the JPEG: six 4-byte values and two 2-byte
// values, 24 + 4 = 28.
const int thumbHeaderSize = 28;

// A thumbnail may itself be a TIFF whose resources hold a thumbnail: decode
// only the outermost one so hostile nesting cannot exhaust the stack.
thread_local int thumbnailDepth = 0;

quint32 readBe32(const uchar *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

} // namespace

// The size field counts the data without the pad byte. Five bytes of data give 4 + 2 + 2 + 4 + 5 =
// 17 bytes, padded to 18, so the next block starts at an even offset.
QByteArray generateImgResource(short id, QByteArray data)
{
    QByteArray block("8BIM", 4);
    block += baInt16(id);
    block += QByteArray(2, '\0'); // empty name and its pad byte
    block += baInt32(int(data.size()));
    block += data;
    if (block.size() & 1)
        block += '\0';
    return block;
}

// Walks the blocks in order and stops quietly at the first one without the signature or with a
// cut-off header; what was decoded up to there stays in the image.
void ZvImageReaderWriter::decodeImageResources(QByteArray resources)
{
    const qint64 length = resources.size();
    const uchar *bytes = reinterpret_cast<const uchar *>(resources.constData());
    qint64 p = 0;
    while (p + 4 <= length && memcmp(bytes + p, "8BIM", 4) == 0) {
        if (p + 7 > length)
            break;
        const int id = (int(bytes[p + 4]) << 8) | int(bytes[p + 5]);
        const int nameLength = bytes[p + 6];
        qint64 s = p + 7 + nameLength;
        // The size field starts at an even offset. With p = 0 and an empty name, s goes from 7 to
        // 8 and the data starts at 12.
        s += s & 1;
        if (s + 4 > length)
            break;
        // Read as signed, so a size of 2^31 or more turns negative and ends the walk.
        const qint64 size = qint32(readBe32(bytes + s));
        if (size < 0)
            break;
        const qint64 start = s + 4;
        // A last block cut short is still decoded with the bytes present; p then lies past the end
        // and the loop finishes.
        const QByteArray data = resources.mid(start, qMin(size, length - start));

        switch (short(id)) {
        case resThumbnail:
            if (data.size() > thumbHeaderSize && thumbnailDepth == 0) {
                ++thumbnailDepth;
                QByteArray jpeg = data.mid(thumbHeaderSize);
                ZvImage thumb;
                thumb.fromData(&jpeg, QSharedPointer<ZvProgress>());
                if (thumb.width() > 0 && thumb.height() > 0)
                    image->setThumb(thumb.toQImage());
                --thumbnailDepth;
            }
            break;
        case resIccProfile: image->setIccProfile(data); break;
        case resExif: image->decodeExif(data); break;
        case resXmp: image->decodeXmp(data); break;
        default: break;
        }

        p = start + size;
        p += p & 1;
    }
}

QByteArray ZvImageReaderWriter::encodeImageResources(bool thumbnailOnly)
{
    QByteArray result;
    if (!thumbnailOnly) {
        const QByteArray icc = image->iccProfile();
        if (!icc.isEmpty())
            result += generateImgResource(resIccProfile, icc);
        result += generateImgResource(resXmp, image->encodeXmp(true));
    }

    const QImage thumb = image->thumb();
    if (!thumb.isNull()) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        if (buffer.open(QIODevice::WriteOnly)) {
            QImageWriter writer(&buffer, "JPG");
            writer.setQuality(50);
            if (!writer.write(thumb)) {
                qCWarning(zvImageLog) << "Cannot encode the thumbnail:" << writer.errorString();
                // With an empty jpeg the resource holds the header alone, which the decoder skips
                // because it wants more than 28 bytes.
                jpeg.clear();
            }
            buffer.close();
        }
        // Length of a 24-bit row rounded up to four bytes: 101 pixels take 303 bytes, stored as
        // 304.
        const int widthBytes = (thumb.width() * 24 + 31) / 32 * 4;
        QByteArray data;
        data += baInt32(1); // JPEG RGB
        data += baInt32(thumb.width());
        data += baInt32(thumb.height());
        data += baInt32(widthBytes);
        data += baInt32(widthBytes * thumb.height());
        data += baInt32(int(jpeg.size()));
        data += baInt16(24);
        data += baInt16(1);
        data += jpeg;
        result += generateImgResource(resThumbnail, data);
    }
    return result;
}
