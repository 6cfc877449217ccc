#ifndef ZIPFILE_H
#define ZIPFILE_H

#include <QByteArray>
#include <QList>
#include <QString>

// One member of a ZipFile, held uncompressed.
struct ZipFileEntry
{
    QByteArray data;
    QString fileName;          // "/"-separated; a folder entry ends in "/" and has no data
    quint32 crc = 0;
    quint32 localHeaderOffset = 0;
    quint32 uncompressedSize = 0;
    quint32 compressedSize = 0;
    quint16 method = 0;        // 0 stored, 8 deflated
    quint16 dosDate = 0;
    quint16 dosTime = 0;
};

// A small in-memory ZIP archive (stored and deflated members, no encryption,
// no zip64). Member names are data: they are kept and compared exactly as
// stored, and nothing here writes them to disk. Reports through results and
// debug log lines only.
class ZipFile
{
public:
    enum Result { Ok = 0, CannotOpen = 1, WriteFailed = 2, TooLarge = 3 };

    ZipFile();
    ~ZipFile();
    ZipFile(const ZipFile &) = delete;
    ZipFile &operator=(const ZipFile &) = delete;

    // Appends the members of the archive file; 1 when it cannot be read, else 0
    // (also when damaged members were left out).
    int load(const QString &path);
    // The same for archive bytes already in memory.
    int loadData(const QByteArray &bytes);
    // Writes every member as one archive, replacing the file only when complete:
    // 0, 1 (cannot open), 2 (write failed), 3 (beyond 65,535 members or 4 GiB).
    int save(const QString &path);

    int addFile(const QByteArray &data, const QString &name);
    int findFile(const QString &name) const;
    QByteArray getFileData(const QString &name) const;

    int entryCount() const { return m_entries.size(); }
    const QList<ZipFileEntry> &entries() const { return m_entries; }

    bool compress() const { return m_compress; }
    void setCompress(bool on) { m_compress = on; }

    // CRC-32 as ZIP and gzip use it.
    quint32 getCrc(const QByteArray &data) const;

    // Largest member that load() inflates or copies.
    static constexpr qint64 maxMemberSize = qint64(1) << 30;

private:
    QList<ZipFileEntry> m_entries;
    bool m_compress = true;
};

// Little-endian bytes of a value, as every number in an archive is stored.
QByteArray baUInt16(quint16 value);
QByteArray baUInt32(quint32 value);

#endif // ZIPFILE_H
