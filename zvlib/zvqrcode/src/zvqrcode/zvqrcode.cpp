/*
 * Encodes a text with qrcodegen and draws the resulting square of modules either as a one-bit
 * image or as lines of Unicode squares. Both methods start with encode, which turns the library's
 * exceptions into an empty optional and a logged warning, so callers see just a null result.
 */
#include "zvqrcode/zvqrcode.h"

#include "zvqrcode/zvqrcodelog.h"

#include <qrcodegen.hpp>

#include <QDebug>
#include <optional>
#include <stdexcept>

namespace {

std::optional<qrcodegen::QrCode> encode(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    try {
        return qrcodegen::QrCode::encodeText(utf8.constData(), qrcodegen::QrCode::Ecc::MEDIUM);
    } catch (const std::exception &error) {
        // Too long for the largest symbol (qrcodegen::data_too_long) or otherwise not encodable.
        qCWarning(zvQrCodeLog) << "QR code:" << error.what();
        return std::nullopt;
    }
}

} // namespace

QImage ZvQrCode::getTextImage(const QString &text) const
{
    const std::optional<qrcodegen::QrCode> code = encode(text);
    if (!code)
        return QImage();
    const int size = code->getSize();
    // Two modules are added on each side: the smallest symbol, 21 modules wide, gives 25 x 25
    // pixels.
    QImage image(size + 4, size + 4, QImage::Format_Mono);
    image.fill(1);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (code->getModule(x, y))
                image.setPixel(x + 2, y + 2, 0);
        }
    }
    return image;
}

QString ZvQrCode::getTextUnicode(const QString &text) const
{
    const std::optional<qrcodegen::QrCode> code = encode(text);
    if (!code)
        return QString();
    const QString dark = QStringLiteral("\u2b1b");
    const QString light = QStringLiteral("\u2b1c");
    const int size = code->getSize();
    QString result;
    // Each row takes size squares, one QChar each, and a line break: 21 * 22 = 462 for the
    // smallest symbol.
    result.reserve(size * (size + 1));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            result += code->getModule(x, y) ? dark : light;
        result += QLatin1Char('\n');
    }
    return result;
}
