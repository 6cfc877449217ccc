#pragma once

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QString>

// One member of a ZipFile. An added member holds its content; a member that
// was loaded holds its stored bytes until it is first read, and its content
// after that.
struct ZipFileEntry
{
    QByteArray data;  // content; empty for a loaded member not read yet
    QString fileName; // "/"-separated; a folder entry ends in "/" and has no data
    quint32 crc = 0;
    quint32 localHeaderOffset = 0;
    quint32 uncompressedSize = 0;
    quint32 compressedSize = 0;
    quint16 method = 0; // 0 stored, 8 deflated
    quint16 dosDate = 0;
    quint16 dosTime = 0;
    QByteArray stored;     // the member's bytes as in the archive, until it is read
    bool pending = false;  // loaded and not read yet
    QString fault;         // why reading failed; the member then stays empty
    quint16 flags = 0;     // general purpose flags as loaded
    bool asStored = false; // written back with its stored bytes, flags, sizes and CRC as they are
};

// A small in-memory ZIP archive (stored and deflated members, no encryption,
// no zip64). Member names are data: they are kept and compared exactly as
// stored, and nothing here writes them to disk. Reports through results,
// reason texts and debug log lines.
//
// Archives come from anyone, so what loading may cost is bounded: members are
// inflated only when read, and all reads of one archive together inflate at
// most inflateBudget() bytes. A member that cannot be read is skipped with a
// warning; the rest of the archive still loads.
class ZipFile
{
public:
    enum Result { Ok = 0, CannotOpen = 1, WriteFailed = 2, TooLarge = 3 };

    // What a caller that takes archives from anyone allows before anything is
    // allocated: the file, the number of entries, each member's and all
    // members' inflated sizes as the archive declares them. A strict load also
    // refuses an archive with a damaged, encrypted or unknown member, or one
    // cut off or without its central directory. A refused archive has no entries.
    struct LoadLimits
    {
        qint64 maxFileSize = -1; // -1: the inflate budget
        int maxEntries = -1;     // -1: any
        qint64 maxMemberSize = maxMemberSizeDefault;
        qint64 maxTotalSize = -1; // -1: the inflate budget
        bool strict = false;
    };

    ZipFile();
    ~ZipFile();
    ZipFile(const ZipFile &) = delete;
    ZipFile &operator=(const ZipFile &) = delete;

    // Appends the members of the archive file; 1 when it cannot be read (or is
    // larger than the inflate budget), else 0 (also when damaged members were
    // left out). errorString() then says why.
    int load(const QString &path);
    // The same for archive bytes already in memory.
    int loadData(const QByteArray &bytes);
    // Loads under limits: 1 and no entries when the archive exceeds them (or,
    // strict, is damaged); errorString() then says why. The total limit also
    // becomes the inflate budget.
    int load(const QString &path, const LoadLimits &limits);
    int loadData(const QByteArray &bytes, const LoadLimits &limits);
    // Writes every member as one archive, replacing the file only when complete:
    // 0, 1 (cannot open), 2 (write failed), 3 (beyond 65,535 members or 4 GiB).
    int save(const QString &path);

    int addFile(const QByteArray &data, const QString &name);
    // Replaces the content of the first member of that name, or adds the member.
    void setFileData(const QString &name, const QByteArray &data);
    int findFile(const QString &name) const;
    // The content of the first member of that name, inflated on the first read;
    // empty when there is none or it cannot be read. error, when given, gets
    // the reason (empty when the content was read).
    QByteArray getFileData(const QString &name) const;
    QByteArray getFileData(const QString &name, QString *error) const;
    QByteArray fileData(int index, QString *error = nullptr) const;
    // Why loading left out a member of that name; empty when it did not.
    QString skippedReason(const QString &name) const { return m_skipped.value(name); }
    int skippedCount() const { return int(m_skipped.size()); }
    // The last load stopped before the archive's end; the member it stopped at, and why, when
    // it was a member too large to follow rather than damage.
    bool cutOff() const { return m_cutOff; }
    QString cutOffReason() const { return m_cutOffReason; }
    // A member of that name that cannot be read here (encrypted, of an unknown method, too
    // large, beyond the budget, damaged) with its bytes as stored, ready for addStoredMember;
    // an entry without a name when there is none or it reads.
    ZipFileEntry unreadMember(const QString &name) const;
    // Adds such a member under name, to be written exactly as it was stored.
    void addStoredMember(const ZipFileEntry &member, const QString &name);

    // Why the last load found no archive (cannot be opened, too large, empty,
    // not a ZIP archive); empty when it found one.
    QString errorString() const { return m_error; }
    // Why the last load could not read the archive whole, for the user: it uses ZIP64, or it is
    // damaged or incomplete (cut off, no sound central directory); empty when it read whole.
    QString archiveFault() const;
    // The member of that name was left out through that fault (cut off, ZIP64), not its own.
    bool lostToFault(const QString &name) const;

    // Bytes that all reads of this archive's members may inflate together.
    qint64 inflateBudget() const { return m_budget; }
    void setInflateBudget(qint64 bytes) { m_budget = bytes; }
    qint64 inflatedBytes() const { return m_inflated; }

    int entryCount() const { return m_entries.size(); }
    const QList<ZipFileEntry> &entries() const { return m_entries; }

    bool compress() const { return m_compress; }
    void setCompress(bool on) { m_compress = on; }

    // The zlib level members are deflated at when saved.
    static constexpr int deflateLevel = 6;
    // Data as a raw deflate stream (no zlib header or trailer), as save writes a member; empty on
    // failure.
    static QByteArray deflated(const QByteArray &data, int level = deflateLevel);

    // CRC-32 as ZIP and gzip use it.
    quint32 getCrc(const QByteArray &data) const;

    // Largest member that is ever inflated or copied.
    static constexpr qint64 maxMemberSizeDefault = qint64(1) << 30;
    static constexpr qint64 maxMemberSize = maxMemberSizeDefault;
    // The budget of a new archive, skins' own.
    static constexpr qint64 defaultInflateBudget = qint64(256) << 20;

private:
    // Reading fills in a member's content and charges the budget.
    mutable QList<ZipFileEntry> m_entries;
    mutable qint64 m_inflated = 0;
    qint64 m_budget = defaultInflateBudget;
    int loadChecked(const QByteArray &bytes, const LoadLimits &limits);
    // Reads the whole archive file into bytes, refusing it by its size (beyond limit) before a
    // byte of it is read; Ok or CannotOpen, with errorString() saying why.
    int readArchiveFile(const QString &path, qint64 limit, QByteArray *bytes);

    QHash<QString, QString> m_skipped;     // members left out at load, with the reason
    QHash<QString, ZipFileEntry> m_unread; // those of them whose stored bytes are at hand
    qint64 m_memberLimit = maxMemberSizeDefault;
    bool m_cutOff = false; // the last load stopped before the archive's end
    QString m_cutOffReason;
    bool m_hadDirectory = false; // the last load found a central directory
    bool m_zip64 = false;        // the last load met ZIP64 records
    QString m_error;
    bool m_compress = true;
};

// A loaded member's content as a sequential device, inflated as it is read: a reader that
// stops early (a picture decoder at the picture's end) inflates no more than it took. Nothing
// is checked against the member's CRC; the content ends at the member's declared size.
class ZipMemberReader : public QIODevice
{
public:
    ZipMemberReader(const ZipFile &zip, const QString &name);
    ~ZipMemberReader() override;
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_stored;
    quint16 m_method = 0;
    qint64 m_size = 0;
    qint64 m_done = 0;
    struct Inflater;
    Inflater *m_inflater = nullptr;
};

// Little-endian bytes of a value, as every number in an archive is stored.
QByteArray baUInt16(quint16 value);
QByteArray baUInt32(quint32 value);
