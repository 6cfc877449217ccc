/*
 * Holds a picture both as encoded bytes and as a decoded image. The raw bytes take precedence when
 * the picture is written out, so each way of changing it has to set or clear them together with
 * the extension; otherwise binData would return the old picture.
 */
#include "skin/elements/zvskinimage.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

// WebP is told by RIFF at the start and WEBP at offset 8, after a four-byte size, hence the
// minimum of 12 bytes.
QString sniffExtension(const QByteArray &bytes)
{
    if (bytes.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n")))
        return QStringLiteral("png");
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QStringLiteral("webp");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QStringLiteral("gif");
    if (bytes.startsWith(QByteArrayLiteral("\xff\xd8")))
        return QStringLiteral("jpg");
    return QStringLiteral("png");
}

// Qt's reader refuses images beyond its allocation limit and truncated data
// gives a null or partial image: never a crash.
QImage decode(const QByteArray &bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

} // namespace

void ZvSkinImage::setRawImage(const QByteArray &bytes, const QString &fileName)
{
    m_image = bytes.isEmpty() ? QImage() : decode(bytes);
    m_raw = bytes;
    if (!fileName.isEmpty()) {
        m_extension = QFileInfo(fileName).suffix().toLower();
    } else {
        m_extension = sniffExtension(bytes);
    }
    // For photo.tif the suffix is not among the kept formats, so the bytes are dropped, the
    // extension becomes png and binData encodes the decoded image.
    if (!supportedFormats().contains(m_extension)) {
        m_extension = QStringLiteral("png");
        m_raw.clear();
    }
}

bool ZvSkinImage::loadImage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    setRawImage(file.readAll(), path);
    // True says that the file was read; the image may still be null if it could not be decoded.
    return true;
}

void ZvSkinImage::setImage(const QImage &image)
{
    m_image = image;
    m_extension = QStringLiteral("png");
    m_raw.clear();
}

void ZvSkinImage::clone(const ZvSkinImage *other)
{
    // Copies sourceFile too; null leaves this picture as it is.
    if (other)
        *this = *other;
}

QByteArray ZvSkinImage::binData() const
{
    if (!m_raw.isEmpty())
        return m_raw;
    QByteArray encoded;
    if (m_image.isNull())
        return encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    m_image.save(&buffer, "PNG");
    return encoded;
}

QString ZvSkinImage::mime() const
{
    // The MIME subtype is jpeg, so the extension cannot simply be appended here.
    if (m_extension == QLatin1String("jpg"))
        return QStringLiteral("image/jpeg");
    if (m_extension == QLatin1String("gif"))
        return QStringLiteral("image/gif");
    if (m_extension == QLatin1String("png"))
        return QStringLiteral("image/png");
    if (m_extension == QLatin1String("webp"))
        return QStringLiteral("image/webp");
    return QStringLiteral("image/") + m_extension;
}

QStringList ZvSkinImage::supportedFormats()
{
    return { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("gif"), QStringLiteral("webp") };
}

QStringList ZvSkinImage::supportedInputFormats()
{
    return { QStringLiteral("png"),  QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
             QStringLiteral("webp"), QStringLiteral("tif"), QStringLiteral("tiff") };
}
