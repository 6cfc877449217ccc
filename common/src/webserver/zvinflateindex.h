#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;

// Random access into one deflated member of a package. Inflating can start again only where a
// deflate block begins, with the 32 KiB the stream had inflated before it; readers record such
// points as they pass them, so a range near the end of a large member costs about what it sends
// once the member has been read through.
class ZvInflateIndex : public std::enable_shared_from_this<ZvInflateIndex>
{
public:
    // The member's deflated bytes are `compressedSize` bytes at `dataOffset` of `package`; they
    // inflate to `size` bytes.
    ZvInflateIndex(const QString &package, qint64 dataOffset, qint64 compressedSize, qint64 size);

    // A sequential reader of the inflated bytes from `position` on, started from the nearest
    // point before it; null when the package cannot be opened. The caller owns it.
    QIODevice *openAt(qint64 position);

    qint64 size() const { return m_size; }
    // Points recorded so far (the member's start counts as none).
    int points() const;
    // Inflated bytes a reader passed before reaching its position, summed over all readers.
    qint64 skippedBytes() const;

private:
    friend class ZvInflateReader;
    struct Point
    {
        qint64 out = 0;    // inflated position
        qint64 in = 0;     // first deflated byte not wholly used
        int bits = 0;      // bits of the byte before `in` still to be read
        QByteArray window; // what was inflated just before `out`, up to 32 KiB
    };
    Point nearest(qint64 position) const;
    void record(Point point);
    void addSkipped(qint64 count);

    const QString m_package;
    const qint64 m_dataOffset;
    const qint64 m_compressedSize;
    const qint64 m_size;
    const qint64 m_spacing; // inflated bytes between two points: at most 256 points a member
    mutable QMutex m_mutex;
    std::vector<Point> m_points; // in inflated order
    qint64 m_skipped = 0;
};
