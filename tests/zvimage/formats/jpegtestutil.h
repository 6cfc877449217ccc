#pragma once

// Small helpers for the format tests: test pictures, JPEG marker surgery.

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QSharedPointer>

#include "core/zvimage.h"
#include "formats/jpeg/zvimagereaderwriterjpeg.h"
#include "progress/zvprogress.h"

namespace jpegtest {

struct Segment
{
    int marker;      // 0xE0 .. 0xFE, 0xDB, 0xC0 ...
    int offset;      // of the 0xFF byte
    QByteArray data; // payload without the length field
};

// Segments from SOI up to and including the first SOS.
inline QList<Segment> segments(const QByteArray &jpeg)
{
    QList<Segment> list;
    int pos = 2;
    while (pos + 4 <= jpeg.size() && uchar(jpeg[pos]) == 0xFF) {
        const int marker = uchar(jpeg[pos + 1]);
        const int len = (uchar(jpeg[pos + 2]) << 8) | uchar(jpeg[pos + 3]);
        list.append({ marker, pos, jpeg.mid(pos + 4, len - 2) });
        if (marker == 0xDA)
            break;
        pos += 2 + len;
    }
    return list;
}

inline QByteArray marker(int code, const QByteArray &payload)
{
    QByteArray m;
    m.append(char(0xFF)).append(char(code));
    const int len = payload.size() + 2;
    m.append(char(len >> 8)).append(char(len & 0xFF));
    return m + payload;
}

// Inserts raw marker bytes right after the JFIF APP0 segment.
inline QByteArray insertAfterApp0(QByteArray jpeg, const QByteArray &markers)
{
    const QList<Segment> segs = segments(jpeg);
    int pos = 2;
    if (!segs.isEmpty() && segs.first().marker == 0xE0)
        pos = segs.first().offset + 4 + segs.first().data.size();
    jpeg.insert(pos, markers);
    return jpeg;
}

// A picture with detail in every channel, alpha opaque.
inline QSharedPointer<ZvImage> pattern(int w, int h)
{
    auto img = QSharedPointer<ZvImage>::create(w, h, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    for (int y = 0; y < h; ++y) {
        uchar *p = img->data(0, unsigned(y), true);
        for (int x = 0; x < w; ++x, p += 4) {
            p[0] = uchar(x * 255 / qMax(1, w - 1));
            p[1] = uchar(y * 255 / qMax(1, h - 1));
            p[2] = uchar((x + y) & 0xFF);
            p[3] = 255;
        }
    }
    return img;
}

inline QByteArray encode(ZvImage *img, int quality = 90, bool subsampling = true)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ZvImageReaderWriterJpeg writer(img, quality, subsampling);
    if (!writer.save(&buffer, QSharedPointer<ZvProgress>()))
        return QByteArray();
    return bytes;
}

inline bool decode(ZvImage *img, QByteArray bytes, QSharedPointer<ZvProgress> progress = {})
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ZvImageReaderWriterJpeg reader(img, 90, true);
    return reader.load(&buffer, progress);
}

// Cancels when the operation reports the given value.
class CancelAt : public ZvProgress
{
public:
    explicit CancelAt(int at)
        : at(at)
    {
    }
    void setValue(int value) override
    {
        ZvProgress::setValue(value);
        if (value >= at)
            setCanceled(true);
    }
    int at;
};

} // namespace jpegtest
