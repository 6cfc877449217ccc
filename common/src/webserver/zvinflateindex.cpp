/*
 * Serves a deflated member from any inflated position without always starting at its beginning.
 * openAt creates a reader with its own descriptor; on the first read it asks the index for the
 * nearest earlier point, restores zlib's state from it and throws away output up to the target.
 * While inflating, for skipped and delivered bytes alike, it offers new points to the index.
 * Readers share the points and the skip counter under the index's mutex, while stream, window and
 * positions belong to one reader.
 */
#include "webserver/zvinflateindex.h"

#include <QFile>
#include <QIODevice>
#include <QMutexLocker>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The furthest a deflate back-reference can reach, so a restart needs no more history than this.
constexpr int WindowSize = 32768;
constexpr int InputChunk = 65536;
constexpr qint64 MinSpacing = qint64(1) << 20;

} // namespace

// Inflates one member from a recorded point, raw deflate read straight from the package.
class ZvInflateReader : public QIODevice
{
public:
    ZvInflateReader(std::shared_ptr<ZvInflateIndex> index, int fd, qint64 position)
        : m_index(std::move(index))
        , m_fd(fd)
        , m_target(position)
        , m_input(InputChunk, Qt::Uninitialized)
        , m_window(WindowSize, Qt::Uninitialized)
    {
    }

    ~ZvInflateReader() override
    {
        // Set only while zlib holds state to free. A failed inflateInit2 clears it again.
        if (m_started)
            inflateEnd(&m_stream);
        ::close(m_fd);
    }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (!m_started && !start())
            return -1;
        if (m_failed)
            return -1;
        // The point lies at or before the target, and the gap is inflated and dropped. With a
        // point at 2 MiB and a target at 2.5 MiB, 512 KiB is skipped. If the member ends first,
        // the read reports the end.
        while (m_out < m_target) {
            char scratch[16384];
            const qint64 skipped = inflateSome(scratch, qMin<qint64>(sizeof scratch, m_target - m_out));
            if (skipped <= 0)
                return skipped < 0 ? -1 : 0;
            m_index->addSkipped(skipped);
        }
        return inflateSome(data, maxSize);
    }

    qint64 writeData(const char *, qint64) override { return -1; }

private:
    bool start()
    {
        m_started = true;
        // Negative window bits select raw deflate, without zlib or gzip header and checksum.
        if (inflateInit2(&m_stream, -MAX_WBITS) != Z_OK) {
            m_started = false;
            m_failed = true;
            return false;
        }
        // Looked up at the first read rather than in openAt, so points recorded in between are
        // used too.
        const ZvInflateIndex::Point point = m_index->nearest(m_target);
        m_out = point.out;
        m_inPosition = point.in;
        // A block may begin inside a byte. Deflate fills bytes from the low bit, so the unread
        // bits are the top ones: with bits 3, the byte is shifted right by 5 and primed ahead of
        // the next input.
        if (point.bits > 0) {
            unsigned char byte = 0;
            if (::pread(m_fd, &byte, 1, m_index->m_dataOffset + point.in - 1) != 1 ||
                inflatePrime(&m_stream, point.bits, byte >> (8 - point.bits)) != Z_OK) {
                m_failed = true;
                return false;
            }
        }
        if (!point.window.isEmpty()) {
            if (inflateSetDictionary(&m_stream, reinterpret_cast<const Bytef *>(point.window.constData()),
                                     uInt(point.window.size())) != Z_OK) {
                m_failed = true;
                return false;
            }
            // The ring needs this history as well, or a point recorded soon after would carry too
            // short a window.
            remember(point.window.constData(), point.window.size());
        }
        m_lastPoint = point.out;
        return true;
    }

    // Up to maxSize inflated bytes into data; 0 at the member's end, -1 on damage.
    qint64 inflateSome(char *data, qint64 maxSize)
    {
        if (m_ended || maxSize <= 0)
            return 0;
        m_stream.next_out = reinterpret_cast<Bytef *>(data);
        // zlib counts in 32 bits, so a huge request is capped at 1 GiB and simply returns short.
        m_stream.avail_out = uInt(qMin<qint64>(maxSize, 1 << 30));
        const uInt wanted = m_stream.avail_out;
        // Repeats until at least one byte comes out. Z_BLOCK may stop without output, and
        // returning 0 then would look like the end of the member.
        while (m_stream.avail_out == wanted) {
            const qint64 left = m_index->m_compressedSize - m_inPosition;
            if (m_stream.avail_in == 0 && left > 0) {
                // Never asks beyond the member's last byte, since other package data may follow
                // it.
                const ssize_t got = ::pread(m_fd, m_input.data(), size_t(qMin<qint64>(left, InputChunk)),
                                            m_index->m_dataOffset + m_inPosition);
                // The member should still have bytes here, so an early end of the package is a
                // failure as well.
                if (got <= 0) {
                    m_failed = true;
                    return -1;
                }
                m_inPosition += got;
                m_stream.next_in = reinterpret_cast<Bytef *>(m_input.data());
                m_stream.avail_in = uInt(got);
            }
            const Bytef *before = m_stream.next_out;
            // Z_BLOCK makes inflate stop at block boundaries, where data_type reports the state:
            // 128 for just after a block, 64 for the last block, and the low three bits for unused
            // input bits.
            const int result = inflate(&m_stream, Z_BLOCK);
            const qint64 produced = m_stream.next_out - before;
            // Must come before a point is recorded, because its window has to end exactly at
            // m_out.
            remember(reinterpret_cast<const char *>(before), produced);
            m_out += produced;
            if (result == Z_STREAM_END) {
                m_ended = true;
                break;
            }
            // With all input read the decompressor may still hold the member's last bytes (a
            // copy cut by the end of the output space); the stream is cut only when it moves no
            // further, not even to the end of a block.
            const bool stuck = result == Z_BUF_ERROR && produced == 0 && m_stream.avail_in == 0 &&
                               m_inPosition >= m_index->m_compressedSize && !(m_stream.data_type & 128);
            if ((result != Z_OK && result != Z_BUF_ERROR) || stuck) {
                m_failed = true;
                return -1;
            }
            // At the end of a block that is not the last: a place to start again from.
            if ((m_stream.data_type & 128) && !(m_stream.data_type & 64) && m_out - m_lastPoint >= m_index->m_spacing) {
                ZvInflateIndex::Point point;
                point.out = m_out;
                // Input read but not yet consumed does not count: 65536 bytes read with 1000 left
                // give 64536.
                point.in = m_inPosition - m_stream.avail_in;
                point.bits = m_stream.data_type & 7;
                point.window = window();
                m_index->record(std::move(point));
                m_lastPoint = m_out;
            }
        }
        return qint64(wanted - m_stream.avail_out);
    }

    void remember(const char *bytes, qint64 count)
    {
        // A piece this large replaces the whole history, so only its last 32 KiB is kept and the
        // ring starts over at 0.
        if (count >= WindowSize) {
            std::memcpy(m_window.data(), bytes + count - WindowSize, WindowSize);
            m_windowEnd = 0;
            m_windowFill = WindowSize;
            return;
        }
        // Fills up to the ring's edge, then continues at the front. With the end at 30000 and 5000
        // new bytes, 2768 go to the tail and 2232 to the front, which is the new end.
        const qint64 first = qMin<qint64>(count, WindowSize - m_windowEnd);
        std::memcpy(m_window.data() + m_windowEnd, bytes, size_t(first));
        std::memcpy(m_window.data(), bytes + first, size_t(count - first));
        m_windowEnd = int((m_windowEnd + count) % WindowSize);
        m_windowFill = int(qMin<qint64>(WindowSize, m_windowFill + count));
    }

    QByteArray window() const
    {
        if (m_windowFill < WindowSize)
            return m_window.left(m_windowFill); // nothing has wrapped yet
        // In a full ring the write position holds the oldest byte, so the two parts are joined
        // from there into stream order.
        return m_window.mid(m_windowEnd) + m_window.left(m_windowEnd);
    }

    // Keeps the index alive while a reader still uses it.
    std::shared_ptr<ZvInflateIndex> m_index;
    const int m_fd;
    const qint64 m_target;
    z_stream m_stream{};
    QByteArray m_input;
    QByteArray m_window; // ring of the last inflated bytes
    int m_windowEnd = 0;
    int m_windowFill = 0;
    qint64 m_out = 0;        // inflated position of the stream
    qint64 m_inPosition = 0; // deflated bytes read from the package
    qint64 m_lastPoint = 0;
    bool m_started = false;
    bool m_ended = false;
    bool m_failed = false;
};

// Spacing grows with the member but is at least 1 MiB: 100 MiB uses 1 MiB, 1 GiB uses 4 MiB.
ZvInflateIndex::ZvInflateIndex(const QString &package, qint64 dataOffset, qint64 compressedSize, qint64 size)
    : m_package(package)
    , m_dataOffset(dataOffset)
    , m_compressedSize(compressedSize)
    , m_size(size)
    , m_spacing(qMax(MinSpacing, size / 256))
{
}

QIODevice *ZvInflateIndex::openAt(qint64 position)
{
    const int fd = ::open(QFile::encodeName(m_package).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // The index must already be held by a shared_ptr for shared_from_this to work. The reader
    // takes over the descriptor and closes it.
    auto *reader = new ZvInflateReader(shared_from_this(), fd, position);
    reader->open(QIODevice::ReadOnly);
    return reader;
}

int ZvInflateIndex::points() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_points.size());
}

qint64 ZvInflateIndex::skippedBytes() const
{
    QMutexLocker lock(&m_mutex);
    return m_skipped;
}

ZvInflateIndex::Point ZvInflateIndex::nearest(qint64 position) const
{
    QMutexLocker lock(&m_mutex);
    // Finds the first point beyond the position, so the one before it is at or below; an exact hit
    // is used. With none, the default Point means the member's start. The result is a copy, as a
    // later insert may move the stored points.
    auto after = std::upper_bound(m_points.begin(), m_points.end(), position,
                                  [](qint64 value, const Point &point) { return value < point.out; });
    return after == m_points.begin() ? Point() : *(after - 1);
}

void ZvInflateIndex::record(Point point)
{
    QMutexLocker lock(&m_mutex);
    // Keeps the list sorted for nearest. Both neighbours are checked, so with 1 MiB spacing and a
    // point at 4 MiB, one at 4.5 MiB is dropped.
    auto at = std::lower_bound(m_points.begin(), m_points.end(), point.out,
                               [](const Point &existing, qint64 value) { return existing.out < value; });
    // Another reader may have passed here already, or close by.
    const bool nearBefore = at != m_points.begin() && point.out - (at - 1)->out < m_spacing;
    const bool nearAfter = at != m_points.end() && at->out - point.out < m_spacing;
    if (nearBefore || nearAfter)
        return;
    m_points.insert(at, std::move(point));
}

void ZvInflateIndex::addSkipped(qint64 count)
{
    QMutexLocker lock(&m_mutex);
    m_skipped += count;
}
