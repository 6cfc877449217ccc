#pragma once

#include <QByteArray>
#include <QImage>
#include <QMetaType>
#include <QString>
#include <QStringList>

// One picture of an image element: the encoded bytes as imported (PNG, JPEG, GIF
// or WebP kept byte for byte), their extension and the decoded image.
class ZvSkinImage
{
public:
    ZvSkinImage() = default;

    // Decodes bytes; the extension comes from the file name's suffix, else from
    // sniffing. Other formats keep only the decoded image (written as PNG).
    void setRawImage(const QByteArray &bytes, const QString &fileName);
    // False when the file cannot be read; then nothing changes.
    bool loadImage(const QString &path);
    void setImage(const QImage &image);
    void clone(const ZvSkinImage *other);

    QImage qImage() const { return m_image; }
    QString extension() const { return m_extension; }
    // The raw bytes, else the decoded image encoded as PNG (empty for a null image).
    QByteArray binData() const;
    // Whether the encoded bytes of an imported file are kept (else only the decoded image).
    bool hasRawData() const { return !m_raw.isEmpty(); }
    QString mime() const;

    QString sourceFile;

    // Extensions whose raw bytes are kept.
    static QStringList supportedFormats();
    // File suffixes the editor accepts for pictures.
    static QStringList supportedInputFormats();

private:
    QByteArray m_raw;
    QString m_extension = QStringLiteral("png");
    QImage m_image;
};

Q_DECLARE_METATYPE(ZvSkinImage)
