#pragma once

#include <QImage>
#include <QString>

// A text as a QR code (UTF-8, medium error correction). A text longer than the largest
// symbol holds gives a null image and an empty text.
class ZvQrCode
{
public:
    // One pixel per module with a light border of two modules: index 0 dark, 1 light.
    QImage getTextImage(const QString &text) const;
    // One line per row of modules, "⬛" dark and "⬜" light, no border.
    QString getTextUnicode(const QString &text) const;
};
