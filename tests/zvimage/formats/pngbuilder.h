/*
 * Builds PNG data in memory: chunk frames a type and payload with length and checksum, the helpers
 * for single chunk types go through it, and png joins their results between the signature and a
 * closing IEND. Nothing compares the header with the pixel rows, so the caller keeps size, depth
 * and colour type in step with them.
 */
#pragma once

// Assembles small PNG files chunk by chunk for the reader tests.

#include <QByteArray>
#include <QList>
#include <QtEndian>

namespace PngBuilder {

inline quint32 crc32(const QByteArray &bytes)
{
    quint32 c = 0xFFFFFFFFu;
    for (char ch : bytes) {
        c ^= uchar(ch);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

inline QByteArray be32(quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    return QByteArray(b, 4);
}

inline QByteArray chunk(const char *type, const QByteArray &data)
{
    const QByteArray body = QByteArray(type, 4) + data;
    // The length counts the data alone, but the CRC covers type and data.
    return be32(quint32(data.size())) + body + be32(crc32(body));
}

inline QByteArray ihdr(int w, int h, int depth, int colourType)
{
    QByteArray d = be32(quint32(w)) + be32(quint32(h));
    d += char(depth);
    d += char(colourType);
    d += QByteArray(3, '\0');
    return chunk("IHDR", d);
}

// rows: packed sample bytes of each row, without the filter byte.
inline QByteArray idat(const QList<QByteArray> &rows)
{
    QByteArray raw;
    for (const QByteArray &r : rows)
        raw += '\0' + r;
    return chunk("IDAT", qCompress(raw).mid(4)); // qCompress prefixes the length
}

inline QByteArray text(const QByteArray &key, const QByteArray &value) { return chunk("tEXt", key + '\0' + value); }

inline QByteArray itext(const QByteArray &key, const QByteArray &utf8)
{
    // The zeros end the keyword, mark the text as uncompressed, and leave language tag and
    // translated keyword empty.
    return chunk("iTXt", key + '\0' + '\0' + '\0' + '\0' + '\0' + utf8);
}

inline QByteArray png(const QByteArray &header, const QByteArray &middle, const QByteArray &data)
{
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + header + middle + data + chunk("IEND", QByteArray());
}

} // namespace PngBuilder
