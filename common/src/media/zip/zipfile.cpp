#include "media/zip/zipfile.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QtEndian>

#include <zlib.h>

namespace {

constexpr quint32 localSignature = 0x04034B50;
constexpr quint32 centralSignature = 0x02014B50;
constexpr quint32 endSignature = 0x06054B50;
constexpr quint32 descriptorSignature = 0x08074B50;
constexpr int localHeaderSize = 30;
constexpr int centralHeaderSize = 46;
constexpr int endRecordSize = 22;
constexpr quint16 flagEncrypted = 0x0001;
constexpr quint16 flagDescriptor = 0x0008;
constexpr quint16 flagUtf8 = 0x0800;
// Deflate cannot expand a stream by more than this factor.
constexpr qint64 maxDeflateRatio = 1032;
constexpr qint64 writeChunk = 1 << 20;
// Made by "Unix", so that peers take flagged names as UTF-8 instead of
// translating them from a DOS code page; hence Unix modes in the attributes.
constexpr quint16 versionMadeBy = (3 << 8) | 20;
constexpr quint32 fileAttributes = 0100644u << 16;
constexpr quint32 folderAttributes = (040755u << 16) | 0x10;

quint16 u16(const QByteArray &b, qint64 at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 u32(const QByteArray &b, qint64 at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

struct CentralInfo
{
    quint32 crc = 0;
    quint32 compressedSize = 0;
    quint32 uncompressedSize = 0;
};

// CRC and sizes of every member named in the central directory, keyed by the
// offset of its local header. Empty when there is no readable directory.
QHash<qint64, CentralInfo> readCentralDirectory(const QByteArray &b)
{
    QHash<qint64, CentralInfo> out;
    const qint64 size = b.size();
    const qint64 lowest = qMax<qint64>(0, size - endRecordSize - 0xFFFF);
    for (qint64 at = size - endRecordSize; at >= lowest; --at) {
        if (u32(b, at) != endSignature || at + endRecordSize + u16(b, at + 20) > size)
            continue;
        const qint64 dirSize = u32(b, at + 12);
        qint64 p = u32(b, at + 16);
        const qint64 dirEnd = p + dirSize;
        if (dirEnd > at)
            return out;
        while (p + centralHeaderSize <= dirEnd && u32(b, p) == centralSignature) {
            CentralInfo info;
            info.crc = u32(b, p + 16);
            info.compressedSize = u32(b, p + 20);
            info.uncompressedSize = u32(b, p + 24);
            out.insert(u32(b, p + 42), info);
            p += centralHeaderSize + u16(b, p + 28) + u16(b, p + 30) + u16(b, p + 32);
        }
        return out;
    }
    return out;
}

// Inflates a raw deflate stream into exactly `size` bytes; false unless the
// stream ends there and then.
bool inflateExact(const char *src, qint64 srcLen, qint64 size, QByteArray &out)
{
    out = QByteArray(size, Qt::Uninitialized);
    z_stream z = {};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(src));
    z.avail_in = uInt(srcLen);
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(size);
    const int rc = inflate(&z, Z_FINISH);
    const bool ok = rc == Z_STREAM_END && qint64(z.total_out) == size;
    inflateEnd(&z);
    if (!ok)
        out.clear();
    return ok;
}

// Inflates a raw deflate stream of unknown length up to its end; `used` gets
// the number of input bytes it took. Output is capped at the member limit.
bool inflateToEnd(const char *src, qint64 srcLen, QByteArray &out, qint64 &used)
{
    z_stream z = {};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(src));
    z.avail_in = uInt(qMin<qint64>(srcLen, 0xFFFFFFFFu));
    out.clear();
    int rc = Z_OK;
    while (rc == Z_OK) {
        const qint64 have = out.size();
        const qint64 room = qMin<qint64>(qMax<qint64>(have, 65536), ZipFile::maxMemberSize - have);
        if (room <= 0)
            break;
        out.resize(have + room);
        z.next_out = reinterpret_cast<Bytef *>(out.data() + have);
        z.avail_out = uInt(room);
        rc = inflate(&z, Z_NO_FLUSH);
        out.resize(have + room - z.avail_out);
        if (rc == Z_BUF_ERROR && z.avail_out == 0)
            rc = Z_OK;
    }
    used = qint64(z.total_in);
    inflateEnd(&z);
    if (rc != Z_STREAM_END)
        out.clear();
    return rc == Z_STREAM_END;
}

// Length of the data descriptor at `at` (12 or 16 bytes, 20 or 24 for zip64):
// the one after which the next record begins.
qint64 descriptorLength(const QByteArray &b, qint64 at)
{
    const qint64 size = b.size();
    const bool signed_ = at + 4 <= size && u32(b, at) == descriptorSignature;
    const qint64 plain = signed_ ? 16 : 12;
    for (qint64 len : { plain, plain + 8 }) {
        if (at + len == size)
            return len;
        if (at + len + 4 <= size) {
            const quint32 sig = u32(b, at + len);
            if (sig == localSignature || sig == centralSignature)
                return len;
        }
    }
    return plain;
}

// Raw deflate at the highest level, as qCompress makes it without its
// length prefix, zlib header and Adler-32 trailer.
QByteArray deflateRaw(const QByteArray &data)
{
    z_stream z = {};
    if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    QByteArray out(qint64(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(qint64(z.total_out));
    deflateEnd(&z);
    return rc == Z_STREAM_END ? out : QByteArray();
}

bool isAscii(const QString &s)
{
    for (QChar c : s) {
        if (c.unicode() > 0x7F)
            return false;
    }
    return true;
}

} // namespace

QByteArray baUInt16(quint16 value)
{
    QByteArray b(2, Qt::Uninitialized);
    qToLittleEndian(value, b.data());
    return b;
}

QByteArray baUInt32(quint32 value)
{
    QByteArray b(4, Qt::Uninitialized);
    qToLittleEndian(value, b.data());
    return b;
}

ZipFile::ZipFile() = default;
ZipFile::~ZipFile() = default;

quint32 ZipFile::getCrc(const QByteArray &data) const
{
    return quint32(crc32_z(0, reinterpret_cast<const Bytef *>(data.constData()), z_size_t(data.size())));
}

int ZipFile::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return CannotOpen;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return CannotOpen;
    file.close();
    return loadData(bytes);
}

int ZipFile::loadData(const QByteArray &b)
{
    const qint64 size = b.size();
    QHash<qint64, CentralInfo> central;
    bool centralRead = false;
    qint64 pos = 0;
    while (pos < size) {
        if (pos + 4 > size) {
            qDebug() << "ZIP: record cut off at" << pos;
            break;
        }
        const quint32 sig = u32(b, pos);
        if (sig == centralSignature)
            break;
        if (sig != localSignature) {
            qDebug().noquote() << "Zip - Unknown ID: " + QString::number(sig);
            break;
        }
        if (pos + localHeaderSize > size) {
            qDebug() << "ZIP: local header cut off at" << pos;
            break;
        }
        ZipFileEntry e;
        const quint16 flags = u16(b, pos + 6);
        e.method = u16(b, pos + 8);
        e.dosTime = u16(b, pos + 10);
        e.dosDate = u16(b, pos + 12);
        e.crc = u32(b, pos + 14);
        e.compressedSize = u32(b, pos + 18);
        e.uncompressedSize = u32(b, pos + 22);
        const qint64 dataPos = pos + localHeaderSize + u16(b, pos + 26) + u16(b, pos + 28);
        if (dataPos > size) {
            qDebug() << "ZIP: local header cut off at" << pos;
            break;
        }
        const QByteArray rawName = b.mid(pos + localHeaderSize, u16(b, pos + 26));
        e.fileName = QString::fromUtf8(rawName);

        bool have = false;   // data already inflated (descriptor found after the stream)
        qint64 next = -1;
        if (flags & flagDescriptor) {
            if (!centralRead) {
                central = readCentralDirectory(b);
                centralRead = true;
            }
            const auto it = central.constFind(pos);
            if (it != central.constEnd()) {
                e.crc = it->crc;
                e.compressedSize = it->compressedSize;
                e.uncompressedSize = it->uncompressedSize;
                if (dataPos + e.compressedSize <= size)
                    next = dataPos + e.compressedSize + descriptorLength(b, dataPos + e.compressedSize);
            } else if (e.method == 8 && !(flags & flagEncrypted)) {
                qint64 used = 0;
                if (!inflateToEnd(b.constData() + dataPos, size - dataPos, e.data, used)) {
                    qDebug().noquote() << rawName << "- ZIP: deflate stream without end";
                    break;
                }
                const qint64 d = dataPos + used;
                const qint64 skip = (d + 4 <= size && u32(b, d) == descriptorSignature) ? 4 : 0;
                if (d + skip + 12 > size || u32(b, d + skip + 4) != quint32(used)
                    || u32(b, d + skip + 8) != quint32(e.data.size())) {
                    qDebug().noquote() << rawName << "- ZIP: data descriptor missing";
                    break;
                }
                e.crc = u32(b, d + skip);
                e.compressedSize = quint32(used);
                e.uncompressedSize = quint32(e.data.size());
                have = true;
                next = d + descriptorLength(b, d);
            } else {
                qDebug().noquote() << rawName << "- ZIP: member of unknown length";
                break;
            }
        }
        if (!have && (e.compressedSize == 0xFFFFFFFFu || e.uncompressedSize == 0xFFFFFFFFu)) {
            qDebug().noquote() << rawName << "- ZIP: zip64 members are not supported";
            break;
        }
        if (next < 0)
            next = dataPos + e.compressedSize;
        if (!have && dataPos + e.compressedSize > size) {
            qDebug().noquote() << rawName << "- ZIP: member cut off";
            break;
        }

        bool ok = have;
        if (have) {
            // inflated while looking for the descriptor
        } else if (flags & flagEncrypted) {
            qDebug().noquote() << rawName << "- ZIP: encrypted members are not supported";
        } else if (e.method == 0) {
            ok = e.compressedSize == e.uncompressedSize && e.compressedSize <= maxMemberSize;
            if (ok)
                e.data = b.mid(dataPos, e.compressedSize);
        } else if (e.method == 8) {
            // Checked before allocating: a hostile header may claim any size.
            if (e.uncompressedSize > maxMemberSize
                || e.uncompressedSize > qint64(e.compressedSize) * maxDeflateRatio + 64) {
                qDebug().noquote() << rawName << "- ZIP: declared size impossible";
            } else {
                ok = inflateExact(b.constData() + dataPos, e.compressedSize, e.uncompressedSize, e.data);
                if (!ok)
                    qDebug().noquote() << rawName << "- ZIP: inflate error";
            }
        } else {
            qDebug().noquote() << rawName << "- ZIP: unknown method" << e.method;
        }
        if (ok) {
            if (getCrc(e.data) == e.crc)
                m_entries.append(e);
            else
                qDebug().noquote() << rawName + " - ZIP CRC Error!";
        }
        pos = next;
    }
    return Ok;
}

int ZipFile::addFile(const QByteArray &data, const QString &name)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'));
    QString folder;
    for (int i = 0; i < parts.size() - 1; ++i) {
        folder += parts.at(i) + QLatin1Char('/');
        if (findFile(folder) < 0) {
            ZipFileEntry dir;
            dir.fileName = folder;
            m_entries.append(dir);
        }
    }
    ZipFileEntry e;
    e.fileName = path;
    e.data = data;
    m_entries.append(e);
    return Ok;
}

int ZipFile::findFile(const QString &name) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).fileName == name)
            return i;
    }
    return -1;
}

QByteArray ZipFile::getFileData(const QString &name) const
{
    const int i = findFile(name);
    return i < 0 ? QByteArray() : m_entries.at(i).data;
}

int ZipFile::save(const QString &path)
{
    if (m_entries.size() > 0xFFFF) {
        qDebug() << "ZIP: too many members for an archive:" << m_entries.size();
        return TooLarge;
    }
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    const quint16 dosDate = quint16(((d.year() - 1980) << 9) | (d.month() << 5) | d.day());
    const quint16 dosTime = quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));

    // Payloads and sizes first, so that an archive beyond the format's limits
    // fails before anything is written.
    QList<QByteArray> payloads;
    QList<QByteArray> names;
    payloads.reserve(m_entries.size());
    names.reserve(m_entries.size());
    qint64 total = endRecordSize;
    for (ZipFileEntry &e : m_entries) {
        if (e.data.size() > qint64(0xFFFFFFFEu)) {
            qDebug() << "ZIP: member too large:" << e.fileName;
            return TooLarge;
        }
        QByteArray payload = e.data;
        e.method = 0;
        if (m_compress && !e.data.isEmpty()) {
            QByteArray packed = deflateRaw(e.data);
            if (!packed.isEmpty() && packed.size() < e.data.size()) {
                payload = packed;
                e.method = 8;
            }
        }
        e.crc = getCrc(e.data);
        e.compressedSize = quint32(payload.size());
        e.uncompressedSize = quint32(e.data.size());
        e.dosDate = dosDate;
        e.dosTime = dosTime;
        const QByteArray name = e.fileName.toUtf8();
        if (name.size() > 0xFFFF) {
            qDebug() << "ZIP: member name too long";
            return TooLarge;
        }
        total += localHeaderSize + centralHeaderSize + 2 * name.size() + payload.size();
        payloads.append(payload);
        names.append(name);
    }
    if (total > qint64(0xFFFFFFFFu)) {
        qDebug() << "ZIP: archive beyond 4 GiB:" << total;
        return TooLarge;
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return CannotOpen;

    QByteArray pending;
    qint64 built = 0;
    qint64 written = 0;
    auto flush = [&] {
        for (qint64 at = 0; at < pending.size(); at += writeChunk) {
            const qint64 n = file.write(pending.constData() + at, qMin(writeChunk, pending.size() - at));
            if (n > 0)
                written += n;
        }
        pending.clear();
    };
    auto put = [&](const QByteArray &bytes) {
        pending += bytes;
        built += bytes.size();
        if (pending.size() >= writeChunk)
            flush();
    };
    auto header = [&](const ZipFileEntry &e, const QByteArray &name, bool central) {
        const quint16 version = e.method == 8 ? 20 : 10;
        const quint16 flags = isAscii(e.fileName) ? 0 : flagUtf8;
        QByteArray h;
        h.reserve(centralHeaderSize + name.size());
        h += baUInt32(central ? centralSignature : localSignature);
        if (central)
            h += baUInt16(versionMadeBy);
        h += baUInt16(version) + baUInt16(flags) + baUInt16(e.method) + baUInt16(e.dosTime)
             + baUInt16(e.dosDate) + baUInt32(e.crc) + baUInt32(e.compressedSize)
             + baUInt32(e.uncompressedSize) + baUInt16(quint16(name.size())) + baUInt16(0);
        if (central)
            h += baUInt16(0) + baUInt16(0) + baUInt16(0)
                 + baUInt32(e.fileName.endsWith(QLatin1Char('/')) ? folderAttributes : fileAttributes)
                 + baUInt32(e.localHeaderOffset);
        return h + name;
    };

    for (int i = 0; i < m_entries.size(); ++i) {
        ZipFileEntry &e = m_entries[i];
        e.localHeaderOffset = quint32(built);
        put(header(e, names.at(i), false));
        put(payloads.at(i));
        payloads[i].clear();
    }
    const qint64 directoryOffset = built;
    for (int i = 0; i < m_entries.size(); ++i)
        put(header(m_entries.at(i), names.at(i), true));
    const qint64 directorySize = built - directoryOffset;
    const quint16 count = quint16(m_entries.size());
    put(baUInt32(endSignature) + baUInt16(0) + baUInt16(0) + baUInt16(count) + baUInt16(count)
        + baUInt32(quint32(directorySize)) + baUInt32(quint32(directoryOffset)) + baUInt16(0));
    flush();

    if (written != built) {
        qDebug() << "Error writing file!" << QStringLiteral("(%1/%2)").arg(written).arg(built);
        file.cancelWriting();
        return WriteFailed;
    }
    if (!file.commit()) {
        qDebug() << "Error writing file!" << file.errorString();
        return WriteFailed;
    }
    return Ok;
}
