/*
 * Exercises ZipFile and ZipMemberReader: what they write, what they read back, and how they treat
 * damaged, oversized or unsupported archives. Helpers first build the input, either by saving
 * through ZipFile, by running the external zip program, or by joining header fields by hand where
 * a field has to lie. The tests then load those bytes and compare entry names, contents, error
 * texts and return codes; table-driven tests take their rows from the _data slot of the same name.
 * Tests that expect warnings swap the process-wide Qt message handler, and one lowers a
 * process-wide resource limit, so each puts the old state back before it ends.
 */
#include "media/zip/zipfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <zlib.h>

namespace {

// The same seed gives the same bytes, so a test can compare against a second call instead of
// keeping the data, as peersAcceptWhatWeWrite does with randomBytes(3000, 9). Random bytes also do
// not shrink under deflate, which methodChoice relies on to see a stored member.
QByteArray randomBytes(int n, quint32 seed)
{
    // The array starts uninitialized; the loop below must write each byte before it is returned.
    QRandomGenerator gen(seed);
    QByteArray b(n, Qt::Uninitialized);
    for (char &c : b)
        c = char(gen.bounded(256));
    return b;
}

// A hand-made local header and payload, for archives no writer would make.
QByteArray localMember(const QByteArray &name, const QByteArray &payload, quint16 method, quint32 crc,
                       quint32 uncompressed, quint16 flags = 0)
{
    // Fields follow the fixed 30-byte local header: flags at offset 6, method at 8, CRC at 14,
    // compressed size at 18, uncompressed size at 22, name length at 26, and the name from 30.
    // Other helpers and tests read or patch the result at these offsets. The compressed size is
    // taken from the payload, while CRC, uncompressed size and flags go in as given, so a caller
    // can make them contradict the payload.
    return baUInt32(0x04034B50) + baUInt16(20) + baUInt16(flags) + baUInt16(method) + baUInt16(0) + baUInt16(0) +
           baUInt32(crc) + baUInt32(quint32(payload.size())) + baUInt32(uncompressed) + baUInt16(quint16(name.size())) +
           baUInt16(0) + name + payload;
}

// A member whose header claims zip64 sizes, as the zip64 extension writes them.
QByteArray zip64Member(const QByteArray &name, const QByteArray &payload, quint32 crc)
{
    // Starts as an ordinary deflated member, then both 32-bit sizes are overwritten with all ones.
    // In ZIP that value means the real size is in a zip64 extra field, and this member carries
    // none, so its length cannot be learned from the header.
    QByteArray m = localMember(name, payload, 8, crc, 0);
    qToLittleEndian<quint32>(0xFFFFFFFFu, m.data() + 18);
    qToLittleEndian<quint32>(0xFFFFFFFFu, m.data() + 22);
    return m;
}

// Hand-made members followed by a central directory and end record that list them.
QByteArray withDirectory(const QList<QByteArray> &members)
{
    // Members are appended to out while their directory entries gather separately, because the
    // directory has to follow the last member. The size of out before a member is appended is that
    // member's offset: the first entry gets 0, the second gets the full length of the first
    // member.
    QByteArray out;
    QByteArray directory;
    for (const QByteArray &m : members) {
        const quint16 nameLength = qFromLittleEndian<quint16>(m.constData() + 26);
        // A central entry repeats the local header's bytes 4 to 29, from the version needed
        // through the extra field length, so m.mid(4, 26) copies them unchanged, false sizes
        // included. Only the fields the local header lacks are added: comment length, disk number,
        // attributes and offset.
        directory += baUInt32(0x02014B50) + baUInt16(20) + m.mid(4, 26) + baUInt16(0) + baUInt16(0) + baUInt16(0) +
                     baUInt32(0) + baUInt32(quint32(out.size())) + m.mid(30, nameLength);
        out += m;
    }
    // The end record holds the count in 16 bits, twice: for this disk and for the whole archive.
    // With an empty list the result is the 22-byte end record alone, which is a valid empty
    // archive.
    const quint16 count = quint16(members.size());
    return out + directory + baUInt32(0x06054B50) + baUInt16(0) + baUInt16(0) + baUInt16(count) + baUInt16(count) +
           baUInt32(quint32(directory.size())) + baUInt32(quint32(out.size())) + baUInt16(0);
}

// Raw deflate stream of `size` zero bytes, made without holding them.
QByteArray zeroStream(qint64 size)
{
    // Negative window bits make zlib write a raw deflate stream without its own header and
    // checksum, which is the form a ZIP member holds.
    z_stream z = {};
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_RLE);
    const QByteArray zeros(1 << 20, '\0');
    QByteArray out;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    // Feeds one shared 1 MiB block of zeros again and again, so 1 GiB takes 1024 rounds and no
    // more input memory than that block. The condition is left >= 0, not left > 0, so that a size
    // of 0 still enters once and writes a finished stream.
    for (qint64 left = size; left >= 0;) {
        const qint64 n = qMin<qint64>(left, zeros.size());
        left -= n;
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        z.avail_in = uInt(n);
        // Z_FINISH goes with the block that brings left to 0; without it the stream would have no
        // final block and an inflater would never reach its end.
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled output chunk may mean that deflate holds more, so the call is
        // repeated until it leaves room in the chunk and has taken all its input.
        do {
            z.next_out = reinterpret_cast<Bytef *>(chunk.data());
            z.avail_out = uInt(chunk.size());
            deflate(&z, flush);
            out += chunk.left(chunk.size() - z.avail_out);
        } while (z.avail_in > 0 || z.avail_out == 0);
        if (flush == Z_FINISH)
            break;
    }
    deflateEnd(&z);
    return out;
}

// CRC-32 of the same zeros that zeroStream packs, again without holding them. The last step is cut
// by qMin: for 2.5 MiB the steps are 1 MiB, 1 MiB and 512 KiB.
quint32 zeroCrc(qint64 size)
{
    const QByteArray zeros(1 << 20, '\0');
    // A null buffer makes zlib return the initial CRC value, from which the blocks are chained.
    uLong crc = crc32_z(0, nullptr, 0);
    for (qint64 left = size; left > 0; left -= zeros.size())
        crc = crc32_z(crc, reinterpret_cast<const Bytef *>(zeros.constData()),
                      z_size_t(qMin<qint64>(left, zeros.size())));
    return quint32(crc);
}

// Resident set size in bytes: the current one, after resetting the peak, and the peak since.
qint64 statusValue(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        // The kernel writes such a line as the key, padding, a number and kB. Cutting the key,
        // trimming and taking the first word leaves the number, so 2048 kB gives 2097152 bytes.
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

// Linux sets a process's peak resident size back to its current one when 5 is written to
// clear_refs. The value returned is the baseline to subtract from a later peakRss(), and -1 means
// there is none, so callers check for a positive result.
qint64 resetPeakRss()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (!f.open(QIODevice::WriteOnly) || f.write("5") != 1)
        return -1;
    // QFile buffers the write; closing flushes it, so the reset takes place before the current
    // size is read.
    f.close();
    return statusValue("VmRSS:");
}

// This is a high-water mark, so memory that was allocated and freed since the reset still counts.
qint64 peakRss() { return statusValue("VmHWM:"); }

// Method 0 keeps the bytes as they are, so both sizes are the data's own length. Name, sizes and
// CRC agree, which makes this the intact neighbour placed beside damaged members.
QByteArray storedMember(const QByteArray &name, const QByteArray &data)
{
    ZipFile z;
    return localMember(name, data, 0, z.getCrc(data), quint32(data.size()));
}

// Raw deflate stream of the data, taken from an archive we write.
QByteArray deflated(const QByteArray &data)
{
    QTemporaryDir dir;
    ZipFile z;
    z.addFile(data, QStringLiteral("d"));
    z.save(dir.filePath(QStringLiteral("d.zip")));
    QFile f(dir.filePath(QStringLiteral("d.zip")));
    f.open(QIODevice::ReadOnly);
    const QByteArray b = f.readAll();
    // Offset 18 of the local header holds the compressed size.
    const quint32 size = qFromLittleEndian<quint32>(b.constData() + 18);
    // The stream begins after the 30-byte header and the one-byte name d, hence 31. Another name
    // length would need another offset. The data has to be compressible, otherwise save stores it
    // and these bytes are no deflate stream.
    return b.mid(31, size);
}

// Names come in archive order with duplicates kept, so comparing this list also checks order and
// count.
QStringList names(const ZipFile &z)
{
    QStringList out;
    for (const ZipFileEntry &e : z.entries())
        out << e.fileName;
    return out;
}

// Runs a program; its exit code, with standard output in `out`.
int run(const QString &program, const QStringList &args, const QString &dir, QByteArray *out = nullptr)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    // A UTF-8 locale makes the tools print non-ASCII member names as they are, and the C locale
    // keeps messages such as "No errors detected" in English whatever the system language.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    // A program that cannot start, or that runs longer than 30 seconds, gives -1 and leaves out as
    // it was.
    if (!p.waitForFinished(30000))
        return -1;
    if (out)
        *out = p.readAllStandardOutput();
    // A crashed program has no meaningful exit code, so it too becomes -1 and cannot pass for
    // success.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// A file that cannot be opened reads as empty, so a comparison with non-empty content fails for a
// missing file as well.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One captured log message. The category is a byte copy, because the logging context's pointer
// should not be relied on after the handler returns.
struct LogRecord
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

// Qt calls a handler on whichever thread logs, so the records are only touched under their lock.
QMutex logRecordsMutex;
// Filled by recordLog, and only while that is the installed handler. A test that counts records
// must clear the list first.
QList<LogRecord> loggedRecords;

// Returns a copy made under the lock, so the caller can examine it while other threads go on
// logging.
QList<LogRecord> logRecords()
{
    const QMutexLocker lock(&logRecordsMutex);
    return loggedRecords;
}

// Has the signature qInstallMessageHandler expects and prints nothing. It takes logRecordsMutex,
// which is not recursive, so code holding that mutex must not log while this handler is installed.
void recordLog(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const QMutexLocker lock(&logRecordsMutex);
    loggedRecords.append({ type, QByteArray(context.category), text });
}

void writeFile(const QString &path, const QByteArray &data)
{
    // Creates missing parent folders, so a test can write sub/b.bin straight away.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // On failure QVERIFY marks the test as failed but returns only from this helper; the calling
    // test runs on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

// QtTest calls the private slots in the order declared here; a slot ending in _data fills the
// table for the slot it is named after, which then runs once per row. Because Q_OBJECT stands in a
// source file, the moc output has to be included at the end of it, or the class's meta-object
// would be undefined at link time.
class TstZipFile : public QObject
{
    Q_OBJECT
private slots:
    void crc_data();
    void crc();
    void littleEndian();
    void addFile_data();
    void addFile();
    void methodChoice_data();
    void methodChoice();
    void emptyArchive();
    void roundTripKeepsNamesDataOrderAndStampsTime();
    void peersAcceptWhatWeWrite();
    void readsWhatPeersWrite_data();
    void readsWhatPeersWrite();
    void descriptorsWithoutCentralDirectory();
    void hostileInput_data();
    void hostileInput();
    void bombsStayWithinTheBudget_data();
    void bombsStayWithinTheBudget();
    void everyTruncationIsClean();
    void zip64IsRefusedCleanly();
    void archiveFaults_data();
    void archiveFaults();
    void namesAreData();
    void failedWriteKeepsOldArchive();
    void refusesWhatTheFormatCannotHold();
    void failureIsAWarningOfTheMediaCategory();
    void loadLimits_data();
    void loadLimits();
    void memberReader_data();
    void memberReader();
};

void TstZipFile::crc_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<quint32>("crc");
    QTest::newRow("empty") << QByteArray() << 0u;
    // The CRC-32 of the digits 1 to 9 is the customary check value of the algorithm; a wrong
    // polynomial, bit order or final inversion would change it.
    QTest::newRow("check value") << QByteArray("123456789") << 0xCBF43926u;
    QTest::newRow("one letter") << QByteArray("a") << 0xE8B7BE43u;
}

void TstZipFile::crc()
{
    QFETCH(QByteArray, data);
    QFETCH(quint32, crc);
    ZipFile z;
    QCOMPARE(z.getCrc(data), crc);
}

void TstZipFile::littleEndian()
{
    // The lowest byte comes first: 0x1234 becomes 34 12. With the same order, the number
    // 0x04034B50 used for local headers spells PK 03 04.
    QCOMPARE(baUInt16(0x1234), QByteArray("\x34\x12", 2));
    QCOMPARE(baUInt32(0x04034B50), QByteArray("PK\x03\x04", 4));
}

void TstZipFile::addFile_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("expected");
    // Adding a file first adds an entry for each folder above it that is not yet there. The first
    // file yields images/ and images/ui/, and the second, in the same folder, yields only itself.
    QTest::newRow("folders first, backslashes")
        << QStringList{ "images\\ui\\a.png", "images/ui/b.png" }
        << QStringList{ "images/", "images/ui/", "images/ui/a.png", "images/ui/b.png" };
    // Folder names end at each slash, so the empty part between the two slashes of a//b makes its
    // own entry a//.
    QTest::newRow("empty part kept") << QStringList{ "a//b" } << QStringList{ "a/", "a//", "a//b" };
    // A second file of the same name does not replace the first; both remain as entries.
    QTest::newRow("duplicates") << QStringList{ "x.txt", "x.txt" } << QStringList{ "x.txt", "x.txt" };
    QTest::newRow("non-ASCII") << QStringList{ "größe.png", "日本/名前.txt" }
                               << QStringList{ "größe.png", "日本/", "日本/名前.txt" };
}

// Members land in order with their folders, and survive a save and load unchanged.
void TstZipFile::addFile()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, expected);
    ZipFile z;
    // Each content starts with its index, so files with equal names still differ. In the
    // duplicates row a lookup of x.txt must give the content starting with 0, which shows the
    // first entry wins.
    for (int i = 0; i < added.size(); ++i)
        QCOMPARE(z.addFile(QByteArray::number(i) + QByteArray(100, 'x'), added.at(i)), 0);
    QCOMPARE(names(z), expected);

    // Lookups take the first of equal names and never translate backslashes.
    const QString first = QString(added.first()).replace(QLatin1Char('\\'), QLatin1Char('/'));
    QCOMPARE(z.getFileData(first), QByteArray("0") + QByteArray(100, 'x'));
    QCOMPARE(z.findFile(first), expected.indexOf(first));
    // addFile turned the backslashes into slashes, so the name as it was passed in is no longer in
    // the archive.
    if (added.first().contains(QLatin1Char('\\')))
        QCOMPARE(z.findFile(added.first()), -1);
    QVERIFY(z.getFileData(QStringLiteral("missing")).isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.zvsk"));
    QCOMPARE(z.save(path), 0);
    ZipFile back;
    QCOMPARE(back.load(path), 0);
    QCOMPARE(names(back), expected);
    // The loaded side goes through fileData because load leaves an entry's data field unfilled;
    // the archive that was built still has its contents in that field after saving.
    for (int i = 0; i < z.entryCount(); ++i)
        QCOMPARE(back.fileData(i), z.entries().at(i).data);
}

void TstZipFile::methodChoice_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("version");
    // Data that deflate cannot shorten is expected as method 0 with version 10, compressible data
    // as method 8 with version 20. An empty member and a single byte cannot get smaller, so they
    // are stored.
    QTest::newRow("empty") << QByteArray() << 0 << 10;
    QTest::newRow("one byte") << QByteArray("a") << 0 << 10;
    QTest::newRow("random") << randomBytes(1000, 7) << 0 << 10;
    QTest::newRow("equal bytes") << QByteArray(1000, 'q') << 8 << 20;
    QTest::newRow("markup") << QByteArray("<element><id>e1</id><visible>1</visible></element>\n").repeated(200) << 8
                            << 20;
}

void TstZipFile::methodChoice()
{
    QFETCH(QByteArray, data);
    QFETCH(int, method);
    QFETCH(int, version);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.zip"));
    // With compression off, each row must come out as method 0 and version 10, even the 1000 equal
    // bytes. Both passes save to the same path, so the second also replaces an existing archive.
    for (bool compress : { true, false }) {
        ZipFile z;
        z.setCompress(compress);
        z.addFile(data, QStringLiteral("m"));
        QCOMPARE(z.save(path), 0);
        const QByteArray b = readFile(path);
        const int expectMethod = compress ? method : 0;
        // In the first local header, offset 4 holds the version needed to extract and offset 8 the
        // method.
        QCOMPARE(int(qFromLittleEndian<quint16>(b.constData() + 8)), expectMethod);
        QCOMPARE(int(qFromLittleEndian<quint16>(b.constData() + 4)), compress ? version : 10);
        // Saving also records the chosen method in the entry itself, so the object agrees with the
        // file without a reload.
        QCOMPARE(z.entries().first().method, quint16(expectMethod));
        if (expectMethod == 8) {
            // What a skin's save measures before writing is the member as written.
            const QByteArray packed = ZipFile::deflated(data);
            QCOMPARE(qint64(qFromLittleEndian<quint32>(b.constData() + 18)), qint64(packed.size()));
            // The stream follows the 30-byte header and the one-byte name m.
            QCOMPARE(b.mid(30 + 1, packed.size()), packed);
        }
        ZipFile back;
        back.load(path);
        QCOMPARE(back.getFileData(QStringLiteral("m")), data);
        QCOMPARE(back.entryCount(), 1);
    }
}

void TstZipFile::emptyArchive()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("e.zip"));
    ZipFile z;
    QCOMPARE(z.save(path), 0);
    const QByteArray b = readFile(path);
    // With no members, the file is only the fixed 22-byte end record, starting with its signature.
    QCOMPARE(b.size(), 22);
    QVERIFY(b.startsWith("PK\x05\x06"));
    // The same object is loaded again after saving, and an archive without entries is neither an
    // error nor a fault.
    QCOMPARE(z.load(path), 0);
    QCOMPARE(z.entryCount(), 0);
    QCOMPARE(z.errorString(), QString());
    QCOMPARE(z.archiveFault(), QString());
    // A file that cannot be opened gives 1, in contrast to loads of damaged content without
    // limits, which return 0 and tell the trouble through errorString or archiveFault.
    QCOMPARE(z.load(dir.filePath(QStringLiteral("none.zip"))), 1);
}

void TstZipFile::roundTripKeepsNamesDataOrderAndStampsTime()
{
    ZipFile z;
    z.addFile("<skin/>", QStringLiteral("skin.xml"));
    z.addFile(randomBytes(70000, 3), QStringLiteral("media/photo.jpg"));
    z.addFile(QByteArray(3 << 20, 'z'), QStringLiteral("media/big.raw"));
    z.addFile(QByteArray(), QStringLiteral("empty.txt"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.zvsk"));
    // DOS times count in steps of two seconds, so a save at second 37 is stored as 18 and read
    // back as 36. The two seconds of slack on each side keep such rounding from failing the test.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    QCOMPARE(z.save(path), 0);
    const QDateTime after = QDateTime::currentDateTime().addSecs(2);

    ZipFile back;
    QCOMPARE(back.load(path), 0);
    QCOMPARE(names(back), names(z));
    for (int i = 0; i < z.entryCount(); ++i) {
        QCOMPARE(back.fileData(i), z.entries().at(i).data);
        const ZipFileEntry &e = back.entries().at(i);
        // Unpacks the DOS fields. The date has the year since 1980 in the upper 7 bits, the month
        // in 4 and the day in 5; the time has 5 bits of hours, 6 of minutes and 5 of half seconds
        // counted in pairs.
        const QDateTime stamp(QDate(1980 + (e.dosDate >> 9), (e.dosDate >> 5) & 15, e.dosDate & 31),
                              QTime(e.dosTime >> 11, (e.dosTime >> 5) & 63, (e.dosTime & 31) * 2));
        QVERIFY2(stamp >= before && stamp <= after, qPrintable(stamp.toString()));
    }
    // The folder media/ takes an entry of its own at index 1, so index 3 is media/big.raw, whose 3
    // MiB of equal bytes must have been deflated.
    QCOMPARE(back.entries().at(3).method, quint16(8));
}

// Info-ZIP and Python's zipfile accept our archives, non-ASCII names included.
void TstZipFile::peersAcceptWhatWeWrite()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty(),
             "unzip is missing: scripts/install-deps installs it");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.zvsk"));
    ZipFile z;
    z.addFile("<skin/>", QStringLiteral("skin.xml"));
    // The backslash and the non-ASCII letters are checked together: the tools must list this
    // member with a forward slash and the same letters.
    z.addFile(QByteArray(5000, 'a'), QStringLiteral("images\\größe.png"));
    z.addFile(randomBytes(3000, 9), QStringLiteral("sounds/click.mp3"));
    QCOMPARE(z.save(path), 0);

    QByteArray out;
    QCOMPARE(run(QStringLiteral("unzip"), { "-t", path }, dir.path(), &out), 0);
    QVERIFY2(out.contains("No errors detected"), out.constData());
    QCOMPARE(run(QStringLiteral("unzip"), { "-l", path }, dir.path(), &out), 0);
    QVERIFY2(out.contains("images/größe.png"), out.constData());
    // Debian's interpreter first: a version-manager shim on PATH starts slowly.
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), { QStringLiteral("/usr/bin") });
    if (python.isEmpty())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // Python is optional: without an interpreter these checks are skipped, whereas a missing unzip
    // fails the test above.
    if (!python.isEmpty()) {
        QCOMPARE(run(python, { "-m", "zipfile", "-t", path }, dir.path(), &out), 0);
        QVERIFY2(out.contains("Done testing"), out.constData());
        QCOMPARE(run(python,
                     { "-c", "import zipfile,sys; print('|'.join(zipfile.ZipFile(sys.argv[1]).namelist()))", path },
                     dir.path(), &out),
                 0);
        QCOMPARE(QString::fromUtf8(out.trimmed()),
                 QStringLiteral("skin.xml|images/|images/größe.png|sounds/|sounds/click.mp3"));
    }
    // Real extraction covers what a listing cannot: contents on disk, and permissions that let
    // other users read the file and enter the folder.
    QCOMPARE(run(QStringLiteral("unzip"), { "-q", path, "-d", "x" }, dir.path()), 0);
    QCOMPARE(readFile(dir.filePath(QStringLiteral("x/sounds/click.mp3"))), randomBytes(3000, 9));
    const QFileInfo extracted(dir.filePath(QStringLiteral("x/images/größe.png")));
    QVERIFY(extracted.isFile());
    QVERIFY(extracted.permissions().testFlag(QFile::ReadOther));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("x/sounds"))).permissions().testFlag(QFile::ExeOther));
}

void TstZipFile::readsWhatPeersWrite_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("zip -r") << QStringLiteral("zip -q -r out.zip a.txt sub");
    QTest::newRow("zip -0") << QStringLiteral("zip -q -0 -r out.zip a.txt sub");
    // Output into a pipe cannot be rewound, so zip cannot go back to fill in CRC and sizes in the
    // local headers. It sets a flag and writes them in a descriptor after the data, and the reader
    // has to find them elsewhere.
    QTest::newRow("streamed") << QStringLiteral("zip -q -r - a.txt sub | cat > out.zip");
    QTest::newRow("streamed, stored") << QStringLiteral("zip -q -0 -r - a.txt sub | cat > out.zip");
}

void TstZipFile::readsWhatPeersWrite()
{
    QFETCH(QString, command);
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("zip")).isEmpty(),
             "zip is missing: scripts/install-deps installs it");
    QTemporaryDir dir;
    const QByteArray text = QByteArray("hello skin ").repeated(400);
    const QByteArray binary = randomBytes(20000, 5);
    writeFile(dir.filePath(QStringLiteral("a.txt")), text);
    writeFile(dir.filePath(QStringLiteral("sub/b.bin")), binary);
    writeFile(dir.filePath(QStringLiteral("sub/empty")), QByteArray());
    QCOMPARE(run(QStringLiteral("sh"), { "-c", command }, dir.path()), 0);

    ZipFile z;
    QCOMPARE(z.load(dir.filePath(QStringLiteral("out.zip"))), 0);
    QCOMPARE(z.getFileData(QStringLiteral("a.txt")), text);
    QCOMPARE(z.getFileData(QStringLiteral("sub/b.bin")), binary);
    // Members are looked up by name instead of compared as a list, since zip decides the order in
    // which it walks the folder.
    QVERIFY(z.findFile(QStringLiteral("sub/")) >= 0);
    QVERIFY(z.findFile(QStringLiteral("sub/empty")) >= 0);
    // The four are a.txt, the folder sub/, sub/b.bin and sub/empty.
    QCOMPARE(z.entryCount(), 4);
}

// A streamed archive whose central directory is lost: deflated members are
// still read, their CRC and sizes taken from the descriptor after the stream.
void TstZipFile::descriptorsWithoutCentralDirectory()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("zip")).isEmpty(),
             "zip is missing: scripts/install-deps installs it");
    QTemporaryDir dir;
    const QByteArray text = QByteArray("descriptor ").repeated(300);
    writeFile(dir.filePath(QStringLiteral("a.txt")), text);
    // One extra byte makes the two contents differ, so a reader that mixed up the members would be
    // noticed.
    writeFile(dir.filePath(QStringLiteral("b.txt")), text + "b");
    QCOMPARE(run(QStringLiteral("sh"), { "-c", "zip -q - a.txt b.txt | cat > s.zip" }, dir.path()), 0);
    const QByteArray full = readFile(dir.filePath(QStringLiteral("s.zip")));
    const int end = full.lastIndexOf("PK\x05\x06");
    QVERIFY(end > 0);
    // Offset 16 of the end record holds the start of the central directory. Keeping only the bytes
    // before it leaves the members with their descriptors and nothing else.
    const QByteArray cut = full.left(qFromLittleEndian<quint32>(full.constData() + end + 16));

    ZipFile z;
    QCOMPARE(z.loadData(cut), 0);
    QCOMPARE(names(z), (QStringList{ "a.txt", "b.txt" }));
    QCOMPARE(z.getFileData(QStringLiteral("b.txt")), text + "b");
}

void TstZipFile::hostileInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("readable");
    QTest::addColumn<QString>("reason"); // what reading the first member says
    // An intact stored member that stands next to the damaged ones; whether it is still listed
    // shows how far the reader got.
    const QByteArray good = storedMember("good", "fine");
    const QByteArray data(4000, 'w');
    const QByteArray packed = deflated(data);
    ZipFile z;
    const quint32 crc = z.getCrc(data);
    const QStringList both{ "d", "good" };
    const QStringList onlyGood{ "good" };

    // The control row: the same hand-made header with true values must load, so the failures below
    // come from the one field each of them changes.
    QTest::newRow("deflated") << localMember("d", packed, 8, crc, 4000) + good << both << both << QString();
    QTest::newRow("declared size beyond limit")
        << localMember("d", packed, 8, crc, 0xFFFFFFF0u) + good << onlyGood << onlyGood << "impossible size";
    // Deflate can expand by roughly 1032 to 1 at best. The packed form of 4000 equal bytes is
    // shorter than 4000 bytes and so cannot reach 50 MiB, which lets the member be refused from
    // its header alone.
    QTest::newRow("declared size beyond deflate ratio")
        << localMember("d", packed, 8, crc, 50u << 20) + good << onlyGood << onlyGood << "impossible size";
    // A size wrong by one byte is still plausible, so the member is listed; the mismatch shows
    // only when it is inflated. The next row errs by one in the other direction.
    QTest::newRow("declared size too small")
        << localMember("d", packed, 8, crc, 3999) + good << both << onlyGood << "inflate error";
    QTest::newRow("declared size too large")
        << localMember("d", packed, 8, crc, 4001) + good << both << onlyGood << "inflate error";
    QTest::newRow("inflate error") << localMember("d", randomBytes(200, 1), 8, crc, 4000) + good << both << onlyGood
                                   << "inflate error";
    // Flipping one bit of the CRC leaves the stream and its sizes right, so only the checksum
    // comparison can catch it.
    QTest::newRow("crc mismatch") << localMember("d", packed, 8, crc ^ 1, 4000) + good << both << onlyGood
                                  << "CRC mismatch";
    // A stored member has equal sizes by definition; here the payload has 3 bytes and the header
    // declares 4.
    QTest::newRow("stored sizes differ") << localMember("s", "abc", 0, z.getCrc("abc"), 4) + good << onlyGood
                                         << onlyGood << "sizes differ";
    // The last argument sets flag bit 0, which marks a member as encrypted.
    QTest::newRow("encrypted") << localMember("e", packed, 8, crc, 4000, 1) + good << onlyGood << onlyGood
                               << "encrypted";
    QTest::newRow("unknown method") << localMember("u", packed, 12, crc, 4000) + good << onlyGood << onlyGood
                                    << "unknown compression method 12";
    QTest::newRow("zip64 sizes") << good + localMember("z", packed, 8, crc, 0xFFFFFFFFu) << onlyGood << onlyGood
                                 << QString();
    // The directory says where the next member begins, so what follows a
    // member of unusable length is still read.
    QTest::newRow("zip64 member before skin.xml")
        << withDirectory({ zip64Member("z", packed, crc), storedMember("skin.xml", "<skin/>") })
        << QStringList{ "skin.xml" } << QStringList{ "skin.xml" } << "ZIP64";
    QTest::newRow("member cut off") << good + localMember("d", packed, 8, crc, 4000).chopped(10) << onlyGood << onlyGood
                                    << QString();
    // Flag value 8 says that the sizes follow the data. Stored bytes do not mark their own end, so
    // without a directory the reader cannot tell where the next member starts, and only the good
    // member in front is expected.
    QTest::newRow("descriptor, no directory, stored")
        << good + localMember("s", "abc", 0, 0, 0, 8) + good << onlyGood << onlyGood << QString();
    QTest::newRow("descriptor, stream without end")
        << good + localMember("d", packed.left(20), 8, 0, 0, 8) << onlyGood << onlyGood << QString();
    QTest::newRow("descriptor missing after stream")
        << good + localMember("d", packed, 8, 0, 0, 8) + "junk" << onlyGood << onlyGood << QString();
    // The signature, 22 zero bytes and the two lengths make a complete 30-byte header, but it
    // claims a 500-byte name where the input ends.
    QTest::newRow("name beyond end") << good + QByteArray("PK\x03\x04").append(22, '\0') + baUInt16(500) + baUInt16(0)
                                     << onlyGood << onlyGood << QString();
    QTest::newRow("three bytes") << QByteArray("PK\x03") << QStringList() << QStringList() << QString();
    // An unrecognized record ends the reading: the good member behind it is not listed, which is
    // why the name is expected once and not twice.
    QTest::newRow("unknown record") << good + "PK\x07\x09 whatever" + good << onlyGood << onlyGood << QString();
}

// Damaged and hostile members are left out or read as nothing, with the
// reason; readable neighbours are kept.
void TstZipFile::hostileInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, readable);
    QFETCH(QString, reason);
    QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // The handler is process-wide and a failing QCOMPARE returns at once, so the guard is what
    // puts the old one back on each way out.
    auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    ZipFile z;
    QCOMPARE(z.loadData(bytes), 0);
    QCOMPARE(names(z), listed);
    QStringList read;
    for (int i = 0; i < z.entryCount(); ++i) {
        QString error;
        const QByteArray data = z.fileData(i, &error);
        // None of the listed members in these rows is truly empty, so an empty result and an error
        // text must go together.
        QCOMPARE(error.isEmpty(), !data.isEmpty());
        if (error.isEmpty()) {
            read << z.entries().at(i).fileName;
            QCOMPARE(z.getCrc(data), z.entries().at(i).crc);
        }
    }
    QCOMPARE(read, readable);
    if (!reason.isEmpty()) {
        // Takes the first member's name from the raw header, since a member refused while loading
        // has no entry to ask. Its reason must still be found by name.
        const QString first = QString::fromLatin1(bytes.mid(30, qFromLittleEndian<quint16>(bytes.constData() + 26)));
        QString error;
        QVERIFY(z.getFileData(first, &error).isEmpty());
        QVERIFY2(error.contains(reason), qPrintable(error));
    }
}

void TstZipFile::bombsStayWithinTheBudget_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("readable");
    const qint64 gib = qint64(1) << 30;
    const QByteArray xml("<skin/>");
    const QByteArray skinXml = storedMember("skin.xml", xml);
    ZipFile z;
    const quint32 xmlCrc = z.getCrc(xml);
    const QByteArray huge = zeroStream(gib); // about 1 MB
    const quint32 hugeCrc = zeroCrc(gib);
    const QByteArray tenMiB = zeroStream(10 << 20);
    const quint32 tenCrc = zeroCrc(10 << 20);
    const qint64 skins = ZipFile::defaultInflateBudget;

    // The stream is about 1 MB but declares 1 GiB, three times over. None of the three may be
    // inflated in full, and skin.xml behind them must still be readable.
    QTest::newRow("three 1 GiB members before skin.xml")
        << localMember("a", huge, 8, hugeCrc, quint32(gib)) + localMember("b", huge, 8, hugeCrc, quint32(gib)) +
               localMember("c", huge, 8, hugeCrc, quint32(gib)) + skinXml
        << skins << QStringList{ "a", "b", "c", "skin.xml" } << QStringList{ "skin.xml" };
    // The budget is shared by the members: with 24 MiB, a and b use 20 MiB, and c would bring the
    // sum to 30 MiB, so c is refused. The small stored member after it still reads.
    QTest::newRow("members together beyond the budget")
        << localMember("a", tenMiB, 8, tenCrc, 10 << 20) + localMember("b", tenMiB, 8, tenCrc, 10 << 20) +
               localMember("c", tenMiB, 8, tenCrc, 10 << 20) + skinXml
        << qint64(24 << 20) << QStringList{ "a", "b", "c", "skin.xml" } << QStringList{ "a", "b", "skin.xml" };
    // Size and CRC are those of the 7-byte XML, so the header looks harmless; only stopping the
    // inflation at the declared size prevents the gigabyte.
    QTest::newRow("declared small, inflates to 1 GiB") << localMember("a", huge, 8, xmlCrc, 7) + skinXml << skins
                                                       << QStringList{ "a", "skin.xml" } << QStringList{ "skin.xml" };
    // Without a directory only the stream itself tells where a streamed
    // member ends: it is followed, never kept, and only as far as the budget;
    // past that its data descriptor tells where the next member begins.
    QTest::newRow("streamed 1 GiB member")
        << skinXml + localMember("a", huge, 8, 0, 0, 8) + baUInt32(hugeCrc) + baUInt32(quint32(huge.size())) +
               baUInt32(quint32(gib)) + skinXml
        << skins << QStringList{ "skin.xml", "skin.xml" } << QStringList{ "skin.xml", "skin.xml" };
    // At 10 MiB the streamed member fits into the 24 MiB budget and is listed, unlike the one
    // above. The descriptor is written as CRC, compressed size and uncompressed size, without the
    // signature that the format leaves optional.
    QTest::newRow("streamed member within the budget")
        << localMember("a", tenMiB, 8, 0, 0, 8) + baUInt32(tenCrc) + baUInt32(quint32(tenMiB.size())) +
               baUInt32(10 << 20) + skinXml
        << qint64(24 << 20) << QStringList{ "a", "skin.xml" } << QStringList{ "a", "skin.xml" };
}

// Loading and reading every member of a hostile archive keep memory within
// the archive's inflate budget, and what can be read still is.
void TstZipFile::bombsStayWithinTheBudget()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, budget);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, readable);
    QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });

    // Taken after the test row has been built, so the memory of the archive bytes themselves
    // already belongs to the baseline.
    const qint64 before = resetPeakRss();
    QVERIFY(before > 0);
    QStringList read;
    {
        ZipFile z;
        z.setInflateBudget(budget);
        QCOMPARE(z.loadData(bytes), 0);
        QCOMPARE(names(z), listed);
        for (int i = 0; i < z.entryCount(); ++i) {
            if (!z.fileData(i).isEmpty())
                read << z.entries().at(i).fileName;
        }
        QVERIFY(z.inflatedBytes() <= budget);
    }
    // The archive object is gone by now, but the peak still includes what it held at its largest.
    const qint64 grown = peakRss() - before;
    QCOMPARE(read, readable);
    // The archive's bytes are held twice at most (as given and as members).
    QVERIFY2(grown <= budget + 2 * bytes.size() + (16 << 20),
             qPrintable(QStringLiteral("peak RSS grew by %1 MB").arg(grown >> 20)));
}

void TstZipFile::everyTruncationIsClean()
{
    QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    ZipFile z;
    z.addFile(QByteArray(3000, 'a'), QStringLiteral("dir/a.txt"));
    z.addFile(randomBytes(500, 2), QStringLiteral("b.bin"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.zip"));
    QCOMPARE(z.save(path), 0);
    const QByteArray full = readFile(path);
    // Runs from no bytes at all up to and including the whole file. Each length is a separate
    // load, so the cost grows quickly with the archive's size and the contents should stay small.
    for (int len = 0; len <= full.size(); ++len) {
        ZipFile part;
        QCOMPARE(part.loadData(full.left(len)), 0);
        // Every cut is told as such; only the whole archive reads without a fault.
        const bool told = !part.archiveFault().isEmpty() || !part.errorString().isEmpty();
        QVERIFY2(told == (len < full.size()), qPrintable(QString::number(len)));
        QVERIFY(part.entryCount() <= z.entryCount());
        for (int i = 0; i < part.entryCount(); ++i) {
            // Cutting the end may only remove members from the tail: whatever is still listed must
            // match the original entry at the same index, in name and in content.
            QCOMPARE(part.entries().at(i).fileName, z.entries().at(i).fileName);
            QCOMPARE(part.fileData(i), z.entries().at(i).data);
        }
    }
}

void TstZipFile::zip64IsRefusedCleanly()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("zip")).isEmpty(),
             "zip is missing: scripts/install-deps installs it");
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("a.txt")), QByteArray("sixty-four ").repeated(50));
    // The option -fz makes zip write ZIP64 records even for a file this small, so no
    // multi-gigabyte input is needed.
    QCOMPARE(run(QStringLiteral("zip"), { "-q", "-fz", "z.zip", "a.txt" }, dir.path()), 0);
    ZipFile z;
    QCOMPARE(z.load(dir.filePath(QStringLiteral("z.zip"))), 0);
    QCOMPARE(z.entryCount(), 0);
    QString error;
    // Although the member is not listed, asking for it by name has to give the reason it was left
    // out.
    QVERIFY(z.getFileData(QStringLiteral("a.txt"), &error).isEmpty());
    QVERIFY2(error.contains(QLatin1String("ZIP64")), qPrintable(error));
}

void TstZipFile::archiveFaults_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error"); // no archive at all
    QTest::addColumn<QString>("fault"); // the archive could not be read whole
    QTest::addColumn<QStringList>("listed");
    ZipFile z;
    z.addFile(QByteArray("hello ").repeated(300), QStringLiteral("a.txt"));
    z.addFile("<skin/>", QStringLiteral("skin.xml"));
    QTemporaryDir dir;
    QCOMPARE(z.save(dir.filePath(QStringLiteral("w.zip"))), 0);
    const QByteArray whole = readFile(dir.filePath(QStringLiteral("w.zip")));
    const QStringList both{ "a.txt", "skin.xml" };
    const QString damaged = QStringLiteral("the file is damaged or incomplete");
    const QString zip64 = QStringLiteral("the file uses ZIP64, which is not supported");
    QTest::newRow("whole") << whole << QString() << QString() << both;
    QTest::newRow("empty file") << QByteArray() << "the file is empty" << QString() << QStringList();
    QTest::newRow("empty archive") << withDirectory({}) << QString() << QString() << QStringList();
    // Removes 5 of the end record's 22 bytes. The members and the directory are complete, so both
    // names are still listed, but the damage has to be reported.
    QTest::newRow("cut in the end record") << whole.chopped(5) << QString() << damaged << both;
    // The first match of skin.xml is the name in its local header. Ten bytes from there keep the
    // 8-byte name and 2 of the 7 content bytes, so only a.txt is whole.
    QTest::newRow("cut in the last member")
        << whole.left(whole.indexOf("skin.xml") + 10) << QString() << damaged << QStringList{ "a.txt" };
    QTest::newRow("members without a directory")
        << storedMember("a", "1") << QString() << damaged << QStringList{ "a" };
    QByteArray miscounted = whole;
    // Twelve bytes before the end is offset 10 of the 22-byte end record, the total entry count.
    // It now says 3 while the directory lists 2.
    qToLittleEndian<quint16>(3, miscounted.data() + miscounted.size() - 12);
    QTest::newRow("directory lists fewer than counted") << miscounted << QString() << damaged << both;
    QTest::newRow("garbage after a signature")
        << QByteArray("PK\x03\x04").append(randomBytes(3000, 7)) << QString() << damaged << QStringList();
    // The payload is no deflate stream, which does not matter: the member is turned down for its
    // sizes before its content counts.
    QTest::newRow("zip64 member") << withDirectory({ zip64Member("z", "abc", 0) }) << QString() << zip64
                                  << QStringList();
    // A real peer's ZIP64 archive: its end record hands over to the ZIP64 records.
    writeFile(dir.filePath(QStringLiteral("a.txt")), QByteArray("sixty-four ").repeated(50));
    writeFile(dir.filePath(QStringLiteral("skin.xml")), "<skin/>");
    QCOMPARE(run(QStringLiteral("zip"), { "-q", "-fz", "z.zip", "a.txt", "skin.xml" }, dir.path()), 0);
    QTest::newRow("zip -fz") << readFile(dir.filePath(QStringLiteral("z.zip"))) << QString() << zip64 << QStringList();
}

// Why an archive could not be read whole is said as the user reads it: empty, damaged, ZIP64.
void TstZipFile::archiveFaults()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(QString, fault);
    QFETCH(QStringList, listed);
    QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    ZipFile z;
    QCOMPARE(z.loadData(bytes), 0);
    QCOMPARE(z.errorString(), error);
    QCOMPARE(z.archiveFault(), fault);
    QCOMPARE(names(z), listed);
    // A member lost with the archive's fault is told apart from one with a fault of its own.
    const QString cut = QStringLiteral("skin.xml");
    // Ties the two reports together: a name counts as lost to the fault exactly when the archive
    // has a fault and that name has a skip reason. In the whole archive there is neither, so the
    // answer must be false.
    QCOMPARE(z.lostToFault(cut), !fault.isEmpty() && !z.skippedReason(cut).isEmpty());
}

// Names are kept byte for byte and found only by their exact text.
void TstZipFile::namesAreData()
{
    // Loading is stricter about names than addFile: the backslash stays, and neither a leading
    // slash, a parent step nor a drive prefix is removed. Code that turns entry names into paths
    // on disk has to deal with them itself.
    const QByteArray bytes = storedMember("../escape.txt", "1") + storedMember("/etc/abs", "2") +
                             storedMember("a\\b", "3") + storedMember("C:\\x", "4");
    ZipFile z;
    QCOMPARE(z.loadData(bytes), 0);
    QCOMPARE(names(z), (QStringList{ "../escape.txt", "/etc/abs", "a\\b", "C:\\x" }));
    QCOMPARE(z.getFileData(QStringLiteral("a\\b")), QByteArray("3"));
    QCOMPARE(z.findFile(QStringLiteral("a/b")), -1);
    QCOMPARE(z.findFile(QStringLiteral("escape.txt")), -1);
}

// A write that fails part way reports failure and leaves the old archive as it was.
void TstZipFile::failedWriteKeepsOldArchive()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.zvsk"));
    ZipFile old;
    old.addFile("<skin/>", QStringLiteral("skin.xml"));
    QCOMPARE(old.save(path), 0);
    const QByteArray before = readFile(path);

    ZipFile big;
    // Random data does not compress, so the archive is sure to exceed the 8192-byte limit set
    // below.
    big.addFile(randomBytes(200000, 4), QStringLiteral("media/big.bin"));
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered; with the hard limit untouched, the process may raise it
    // again afterwards.
    small.rlim_cur = 8192;
    // Exceeding the limit raises SIGXFSZ, which by default ends the process. When it is ignored,
    // the write fails with an error that save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const int result = big.save(path);
    // The limit and the signal handler are restored before the first comparison, because a failing
    // QCOMPARE returns and would leave the following tests with an 8 KiB file limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    // Code 2 stands for a write that failed part way; a target that cannot be opened gives 1, as
    // the missing folder below shows.
    QCOMPARE(result, 2);
    QCOMPARE(big.errorString(), "The file is larger than the system allows: could not write " + path);
    QCOMPARE(readFile(path), before);
    // The folder listing must show just the old archive, with no partial file next to it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{ "keep.zvsk" });
    QCOMPARE(big.save(dir.filePath(QStringLiteral("no/such/folder.zvsk"))), 1);
    QCOMPARE(big.errorString(),
             "The folder does not exist: could not write " + dir.filePath(QStringLiteral("no/such/folder.zvsk")));
}

void TstZipFile::refusesWhatTheFormatCannotHold()
{
    QTemporaryDir dir;
    ZipFile z;
    // 65535 is the largest count the 16-bit field of the end record can hold. One more would wrap
    // to 0, so save must refuse with 3 and create no file.
    for (int i = 0; i < 65535; ++i)
        z.addFile(QByteArray(), QString::number(i));
    const QString ok = dir.filePath(QStringLiteral("max.zip"));
    QCOMPARE(z.save(ok), 0);
    ZipFile back;
    back.load(ok);
    QCOMPARE(back.entryCount(), 65535);

    z.addFile(QByteArray(), QStringLiteral("one too many"));
    const QString path = dir.filePath(QStringLiteral("over.zip"));
    QCOMPARE(z.save(path), 3);
    QVERIFY(!QFile::exists(path));
}

// A failure reaches the log as a warning of its library's category, which
// QT_LOGGING_RULES names to turn the area on or off.
void TstZipFile::failureIsAWarningOfTheMediaCategory()
{
    {
        // The lock lives in its own block so that it is released before loading: recordLog takes
        // the same mutex, and holding it here would deadlock on the first message.
        const QMutexLocker lock(&logRecordsMutex);
        loggedRecords.clear();
    }
    {
        const QtMessageHandler previous = qInstallMessageHandler(recordLog);
        const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
        ZipFile z;
        QCOMPARE(z.loadData("not an archive"), 0);
    }
    const QList<LogRecord> records = logRecords();
    // Exactly one record: the same failure must not be logged twice on its way up.
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().type, QtWarningMsg);
    QCOMPARE(records.first().category, QByteArray("rundivo.media"));
    QCOMPARE(records.first().text, QStringLiteral("ZIP: not an archive"));
}

void TstZipFile::loadLimits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("maxEntries");
    QTest::addColumn<qint64>("maxMember");
    QTest::addColumn<qint64>("maxTotal");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<QString>("refusal"); // empty: loads
    const qint64 mib = 1 << 20;
    const QByteArray eightMiB = zeroStream(8 * mib);
    const quint32 eightCrc = zeroCrc(8 * mib);
    // Two members of 8 MiB each, 16 MiB together; the rows below set the limits around these two
    // numbers.
    const QByteArray bomb = withDirectory({ localMember("a", eightMiB, 8, eightCrc, quint32(8 * mib)),
                                            localMember("b", eightMiB, 8, eightCrc, quint32(8 * mib)) });
    QList<QByteArray> five;
    for (int i = 0; i < 5; ++i)
        five << storedMember(QByteArray::number(i), "x");
    const QByteArray fiveMembers = withDirectory(five);
    QByteArray unknownMethod = withDirectory({ localMember("m", "abc", 99, 0, 3) });

    // Each limit is met exactly, with 2 entries, 8 MiB per member and 16 MiB in total, so the
    // limits are inclusive.
    QTest::newRow("within every limit") << bomb << 2 << 8 * mib << 16 * mib << true << QString();
    QTest::newRow("more entries than allowed") << fiveMembers << 4 << mib << mib << false << "more than 4 entries";
    QTest::newRow("exactly the entries allowed") << fiveMembers << 5 << mib << mib << true << QString();
    QTest::newRow("a member over its limit")
        << bomb << 8 << 4 * mib << 64 * mib << false << "a member inflates to more than 4 MB";
    // Each member is within its own limit of 8 MiB, but the sum of 16 MiB exceeds 12 MiB.
    QTest::newRow("members over the total")
        << bomb << 8 << 8 * mib << 12 * mib << false << "the archive inflates to more than 12 MB";
    // Thirty bytes are the 22-byte end record and the last 8 bytes of the directory; the members
    // are complete. Lenient loading therefore accepts the archive, and strict loading refuses it
    // in the next row.
    QTest::newRow("cut off, lenient") << bomb.left(bomb.size() - 30) << 8 << 8 * mib << 16 * mib << false << QString();
    QTest::newRow("cut off, strict") << bomb.left(bomb.size() - 30) << 8 << 8 * mib << 16 * mib << true
                                     << "the archive is cut off";
    QTest::newRow("no directory, strict")
        << storedMember("a", "1") << 8 << mib << mib << true << "the archive is cut off";
    QTest::newRow("unknown method, strict")
        << unknownMethod << 8 << mib << mib << true << "unknown compression method 99";
}

// Limits judge what an archive declares before anything is inflated; a refused
// archive has no entries at all.
void TstZipFile::loadLimits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, maxEntries);
    QFETCH(qint64, maxMember);
    QFETCH(qint64, maxTotal);
    QFETCH(bool, strict);
    QFETCH(QString, refusal);
    QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    ZipFile::LoadLimits limits;
    limits.maxEntries = maxEntries;
    limits.maxMemberSize = maxMember;
    limits.maxTotalSize = maxTotal;
    limits.strict = strict;
    ZipFile z;
    const int result = z.loadData(bytes, limits);
    // Holds for refused and accepted archives alike, and shows that the verdict came from the
    // declared sizes.
    QCOMPARE(z.inflatedBytes(), 0);
    if (refusal.isEmpty()) {
        QCOMPARE(result, 0);
        QVERIFY(z.entryCount() > 0);
        // The total limit given at load time becomes the inflate budget for later reads, so
        // members that inflate to more than they declared are held to it as well.
        QCOMPARE(z.inflateBudget(), maxTotal);
    } else {
        QCOMPARE(result, 1);
        QCOMPARE(z.entryCount(), 0);
        QCOMPARE(z.errorString(), refusal);
    }

    // From a file, the file's size is judged before it is read.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("l.zip"));
    writeFile(path, bytes);
    // One byte below the real size must refuse the file, and the exact size must let it through.
    // The first message is about size even for archives that would also be refused for their
    // content.
    limits.maxFileSize = bytes.size() - 1;
    ZipFile small;
    QCOMPARE(small.load(path, limits), 1);
    QVERIFY2(small.errorString().startsWith(QLatin1String("larger than")), qPrintable(small.errorString()));
    limits.maxFileSize = bytes.size();
    ZipFile fits;
    // With the size allowed, loading from the file has to reach the same verdict as loading the
    // bytes directly.
    QCOMPARE(fits.load(path, limits), result);
}

// Supplies main() with a QCoreApplication and no GUI, so the tests run without a display. The
// slots defined below it still take part, since they are declared in the class.
QTEST_GUILESS_MAIN(TstZipFile)
void TstZipFile::memberReader_data()
{
    QTest::addColumn<bool>("compress");
    QTest::newRow("stored") << false;
    QTest::newRow("deflated") << true;
}

// The reader gives what a whole read gives, and only as much of it as is taken.
void TstZipFile::memberReader()
{
    QFETCH(bool, compress);
    QByteArray content;
    // The letters step by 15 through the alphabet, a, p, e and so on, so a wrong offset shows up
    // as a different letter. The largest product, 199999 times 7919, is about 1.58 billion and
    // still fits an int.
    for (int i = 0; i < 200000; ++i)
        content += char('a' + (i * 7919) % 26);
    // The 8 MiB of zeros make the member far longer than the 1000 bytes read first, so inflating
    // it whole for a short read would be noticed in the checks below.
    content += QByteArray(8 << 20, '\0');
    ZipFile written;
    written.setCompress(compress);
    written.addFile(content, QStringLiteral("m"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.zip"));
    QCOMPARE(written.save(path), 0);
    ZipFile zip;
    QCOMPARE(zip.load(path), 0);
    {
        ZipMemberReader head(zip, QStringLiteral("m"));
        QCOMPARE(head.read(1000), content.left(1000));
        QCOMPARE(zip.inflatedBytes(), 0); // nothing charged, nothing kept
        QVERIFY(zip.entries().first().data.isEmpty());
    }
    ZipMemberReader whole(zip, QStringLiteral("m"));
    QCOMPARE(whole.readAll(), content);
    QVERIFY(whole.atEnd());
    // Reads the same member as a whole through the archive, so that the next reader is tested on
    // an entry that has already been read that way.
    QCOMPARE(zip.getFileData(QStringLiteral("m")), content);
    ZipMemberReader afterRead(zip, QStringLiteral("m"));
    QCOMPARE(afterRead.readAll(), content);
    // An unknown name gives a reader that is not open, and this is how a caller can tell a missing
    // member from an empty one.
    QVERIFY(!ZipMemberReader(zip, QStringLiteral("none")).isOpen());
}

#include "tst_zipfile.moc"
