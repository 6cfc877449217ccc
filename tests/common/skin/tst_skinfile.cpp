// The ".zvsk" file: frame, entries, real archive and XML tools, failures and hostile input.
#include "support/skintestutil.h"

#include "media/zip/zipfile.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementtext.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/resources/skinlocalfile.h"
#include "skin/resources/skinsound.h"
#include "system/zvcheckedfile.h"
#include "system/zvtsan.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <zlib.h>

namespace {

// Lists the direct children of the root in file order as "tag=text", so one comparison covers
// names, order and values. The style sheet's text is replaced by "css" to keep expectations short.
// XML that does not parse gives an empty list.
QStringList childTags(const QByteArray &xml)
{
    QDomDocument doc;
    doc.setContent(xml);
    QStringList tags;
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        tags << e.tagName() + QLatin1Char('=') +
                    (e.tagName() == "embeddedstylesheet" ? QStringLiteral("css") : e.text());
    return tags;
}

// Runs a tool; its standard output, or a null array when it fails.
QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    // waitForFinished is false when the program could not start as well as when 20 seconds pass,
    // so a tool that is not installed also ends in the null array.
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QByteArray();
    const QByteArray out = p.readAllStandardOutput();
    // A tool that succeeds silently, as xmllint --noout does, may yield a null array here. It is
    // turned into an empty one that is not null, so isNull() in the callers means failure and
    // nothing else.
    return out.isNull() ? QByteArray("") : out;
}

// unzip -Z1 prints one name a line in archive order, so the comparisons check the order of the
// members too. A failed run gives an empty list.
QStringList unzipNames(const QString &path)
{
    const QByteArray listing = run(QStringLiteral("unzip"), { QStringLiteral("-Z1"), path });
    return QString::fromUtf8(listing).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A file that cannot be opened reads as empty, the same as an empty file, so callers compare with
// bytes that are not empty.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// QVERIFY returns from this helper only. When the file cannot be opened the test is marked as
// failed, but its caller carries on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A ".zvsk" holding the given "skin.xml" text.
QByteArray archiveWith(const QByteArray &xml, const QString &name = QStringLiteral("skin.xml"))
{
    // The archive passes through a temporary folder that is deleted on return; only its bytes
    // leave the function, so callers can patch, cut or join them before writing them out.
    QTemporaryDir dir;
    ZipFile zip;
    zip.addFile(xml, name);
    const QString path = dir.filePath(QStringLiteral("x.zvsk"));
    zip.save(path);
    return fileBytes(path);
}

// A member written as a stream (sizes only in the data descriptor after it) of `zeros` zero bytes,
// deflated piece by piece so that the test never holds them.
QByteArray streamedZeros(const QByteArray &name, qint64 zeros)
{
    z_stream z = {};
    // Negative window bits make zlib write a raw deflate stream without its own header and
    // checksum, which is the form that ZIP members hold.
    deflateInit2(&z, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    const QByteArray piece(1 << 20, '\0');
    QByteArray packed;
    QByteArray out(1 << 16, Qt::Uninitialized);
    // Called without data, crc32 returns the start value for a running checksum.
    uLong crc = crc32(0, nullptr, 0);
    // Each round feeds one piece of at most 1 MiB and drains what deflate gives for it. For 300
    // MiB that is 300 rounds over the same buffer, and only the packed output grows.
    for (qint64 left = zeros; left > 0 || z.avail_in > 0;) {
        if (z.avail_in == 0) {
            const qint64 n = qMin<qint64>(left, piece.size());
            // next_in may be declared without const, hence the cast; deflate only reads from it.
            z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(piece.constData()));
            z.avail_in = uInt(n);
            crc = crc32(crc, reinterpret_cast<const Bytef *>(piece.constData()), uInt(n));
            left -= n;
        }
        // A full output buffer means that more may be waiting, so deflate is called again until it
        // leaves room. By then it has taken the whole piece. left is already 0 when the last piece
        // goes in, so that piece is packed with Z_FINISH, which closes the stream.
        do {
            z.next_out = reinterpret_cast<Bytef *>(out.data());
            z.avail_out = uInt(out.size());
            deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
            packed += out.left(out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    // This is a local file header: version 20, flag 0x08 for a data descriptor, method 8 for
    // deflate, time and date 0, then CRC and both sizes as 0 because the descriptor carries them,
    // and last the length of the name and of the extra field.
    QByteArray member = baUInt32(0x04034B50) + baUInt16(20) + baUInt16(0x08) + baUInt16(8) + baUInt16(0) + baUInt16(0) +
                        baUInt32(0) + baUInt32(0) + baUInt32(0) + baUInt16(quint16(name.size())) + baUInt16(0) + name +
                        packed;
    // The descriptor has 16 bytes: signature, CRC, packed size and full size. The sizes are 32
    // bits wide, so zeros must stay below 4 GiB. No central directory is written; the result is a
    // member to be put in front of an archive or used alone.
    return member + baUInt32(0x08074B50) + baUInt32(quint32(crc)) + baUInt32(quint32(packed.size())) +
           baUInt32(quint32(zeros));
}

// "skin.xml" with containers nested `depth` levels deep.
QByteArray nestedSkin(int depth)
{
    // The elements all carry the id "c" and each holds the next one, so a depth of 1000 gives a
    // single chain of 1000 containers below the root.
    return "<skin><elements>" + QByteArray("<element><type>container</type><id>c</id>").repeated(depth) +
           QByteArray("</element>").repeated(depth) + "</elements></skin>";
}

} // namespace

// Most tests either build a skin in memory, save it and look at the archive with unzip and
// xmllint, or craft bytes and load them. They share m_dir, and some reuse a file name there, so a
// test has to write its own file before it reads one. The hooks for failing writes and for archive
// limits act beyond one Skin object, so a test that sets one must reset it, or the tests after it
// run under it.
class TestSkinFile : public QObject
{
    Q_OBJECT

private slots:
    void newSkinFrame();
    void emptiedStylesheet();
    void emptyAndForeignRoots();
    void versionAndNul();
    void entriesCheckedByTools();
    void byteIdenticalRoundTrip();
    void cloneCopies();
    void failures_data();
    void failures();
    void memberPastTheBudget_data();
    void memberPastTheBudget();
    void deepSkinLoadsWithoutDeepStack();
    void saveFailureKeepsOldFile();
    void saveToFullDisk();
    void archiveLimits_data();
    void archiveLimits();
    void hostileXml_data();
    void hostileXml();
    void zipBomb();
    void entitiesOfTheDocumentType();
    void absurdNumbersStayFinite();
    void conversionOfVersion2();
    void linksNoWidgets();

private:
    QTemporaryDir m_dir;
};

void TestSkinFile::newSkinFrame()
{
    QSharedPointer<Skin> skin = newSkin();
    const QByteArray xml = skin->xmlString(nullptr);
    // The quotes of the declaration and the two-space indent are part of what is checked, as is an
    // empty elements tag as the first child.
    QVERIFY(xml.startsWith("<?xml version='1.0' encoding='utf-8'?>\n<skin>\n  <elements/>\n"));
    QCOMPARE(childTags(xml),
             QStringList({ "elements=", "grid=1", "width=640", "height=480", "marginleft=0", "marginright=0",
                           "margintop=0", "marginbottom=0", "embeddedstylesheet=css", "version=5" }));
    const QString path = m_dir.filePath(QStringLiteral("new.zvsk"));
    QVERIFY(skin->save(path, false));
    // With false as second argument save writes the file but the skin does not take over its name;
    // with true, below, it does.
    QVERIFY(skin->fileName.isEmpty());
    QCOMPARE(unzipNames(path), QStringList({ "skin.xml" }));
    QVERIFY(skin->save(path, true));
    QCOMPARE(skin->fileName, path);
}

void TestSkinFile::emptiedStylesheet()
{
    QSharedPointer<Skin> skin = newSkin();
    skin->embeddedStylesheet.clear();
    skin->language = QStringLiteral("fr");
    const QByteArray xml = skin->xmlString(nullptr);
    // An emptied style sheet is left out of the XML, and a skin without that tag gets the default
    // one on loading. So an empty style sheet does not survive a save and a load.
    QVERIFY(!childTags(xml).contains("embeddedstylesheet=css"));
    QVERIFY(childTags(xml).contains("language=fr"));
    QSharedPointer<Skin> back = newSkin();
    QCOMPARE(back->loadXml(xml, nullptr), 0);
    QCOMPARE(back->embeddedStylesheet, Skin::defaultStylesheet());
    QCOMPARE(back->language, QStringLiteral("fr"));
}

void TestSkinFile::emptyAndForeignRoots()
{
    QSharedPointer<Skin> skin = newSkin();
    // A value other than the default shows that loading starts from defaults: "<skin/>" has no
    // grid, and 9 goes back to 1 instead of staying.
    skin->grid = 9;
    QCOMPARE(skin->loadXml("<skin/>", nullptr), 0);
    QCOMPARE(skin->windowWidth(), 640);
    QCOMPARE(skin->windowHeight(), 480);
    QCOMPARE(skin->grid, 1);
    // XML without a version tag gives 0, not the 5 of a new skin. The count of 1 is the root
    // element alone.
    QCOMPARE(skin->version, 0);
    QCOMPARE(skin->count(), 1);
    // The name of the root tag does not matter. Of two grid tags the first one counts, so 3 and
    // not 4. A width that is no number becomes 0 and not the default 640.
    QCOMPARE(skin->loadXml("<other><grid>3</grid><grid>4</grid><width>abc</width><elements><element><type>text</type>"
                           "</element></elements></other>",
                           nullptr),
             0);
    QCOMPARE(skin->grid, 3);
    QCOMPARE(skin->windowWidth(), 0);
    QCOMPARE(skin->count(), 2);
}

void TestSkinFile::versionAndNul()
{
    QSharedPointer<Skin> skin = newSkin();
    QByteArray xml = skinXml(QStringLiteral("<element><type>text</type><id>t</id></element>"), 7);
    // XML allows no NUL character, so loading succeeds only if the bytes are dropped first, both
    // inside the text and behind its end.
    xml.insert(10, QByteArray(3, '\0'));
    xml.append(QByteArray(100, '\0'));
    QCOMPARE(skin->loadXml(xml, nullptr), 0);
    QCOMPARE(skin->version, 7);
    QCOMPARE(skin->root->children.first()->id, QStringLiteral("t"));
    // A version above the current one is kept while the skin is in memory, but writing puts the
    // current 5 in its place.
    QVERIFY(childTags(skin->xmlString(nullptr)).contains("version=5"));
}

void TestSkinFile::entriesCheckedByTools()
{
    QSharedPointer<Skin> skin = newSkin();
    for (int i = 0; i < 2; ++i) {
        SkinSound *sound = new SkinSound(skin);
        sound->id = QStringLiteral("s%1").arg(i);
        // The two sounds differ in length and letter, 1000 times "a" and 1001 times "b", so
        // swapped or cut entries would show.
        sound->data = QByteArray(1000 + i, char('a' + i));
        skin->sounds.append(sound);
    }
    for (const char *name : { "style.min.css", "README" }) {
        SkinLocalFile *file = new SkinLocalFile();
        file->fileName = QString::fromLatin1(name);
        file->data = QByteArray(name) + QByteArray(500, 'x');
        skin->localFiles.append(file);
    }
    addNew<SkinElementText>(skin, skin->root, QStringLiteral("Logo 1"));
    const QString path = m_dir.filePath(QStringLiteral("entries.zvsk"));
    QVERIFY(skin->save(path, false));
    // One running number covers sounds and local files together: the sounds get 0 and 1, the files
    // go on with 2 and 3. The suffix is what follows the last dot, so "style.min.css" gives "css",
    // and "README" gives a name that ends in a bare dot. skin.xml comes last.
    QCOMPARE(unzipNames(path), QStringList({ "snd_0.mp3", "snd_1.mp3", "__cb_2.css", "__cb_3.", "skin.xml" }));
    // unzip -tq unpacks the members and compares their checksums; a bad one gives an exit code
    // other than 0 and so a null array.
    QVERIFY(!run(QStringLiteral("unzip"), { QStringLiteral("-tq"), path }).isNull());
    const QByteArray xml = run(QStringLiteral("unzip"), { QStringLiteral("-p"), path, QStringLiteral("skin.xml") });
    const QString xmlPath = m_dir.filePath(QStringLiteral("skin.xml"));
    writeBytes(xmlPath, xml);
    QVERIFY(!run(QStringLiteral("xmllint"), { QStringLiteral("--noout"), xmlPath }).isNull());
    QCOMPARE(run(QStringLiteral("unzip"), { QStringLiteral("-p"), path, QStringLiteral("snd_1.mp3") }),
             skin->sounds.at(1)->data);

    QSharedPointer<Skin> back = newSkin();
    QVERIFY(back->load(path));
    QCOMPARE(back->fileName, path);
    QCOMPARE(back->sounds.size(), 2);
    QCOMPARE(back->sounds.at(1)->data, skin->sounds.at(1)->data);
    QCOMPARE(back->localFiles.at(0)->data, skin->localFiles.at(0)->data);
    // The name in the archive, "__cb_3.", says nothing of "README", so the original name must have
    // come back from skin.xml.
    QCOMPARE(back->localFiles.at(1)->fileName, QStringLiteral("README"));
    // The uid is derived from the id: "Logo 1" becomes "logo_1", in lower case and with the space
    // replaced.
    QCOMPARE(back->root->children.first()->uid, QStringLiteral("logo_1"));
}

void TestSkinFile::byteIdenticalRoundTrip()
{
    QSharedPointer<Skin> skin = newSkin();
    skin->language = QStringLiteral("de");
    // The notes hold a letter outside ASCII, markup characters, a line break and quotes, so that
    // both encoding and escaping take part in the round trip.
    skin->skinNotes = QStringLiteral("Ümlauts & <markup>\n\"quoted\"");
    skin->marginLeft = 3;
    skin->setWindowSize(800, 600);
    QSharedPointer<SkinElement> box = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("box"));
    QSharedPointer<SkinElement> text = addNew<SkinElementText>(skin, box, QStringLiteral("Tag"));
    // 33.33 has no exact binary form, so its text stays the same only if writing and reading round
    // consistently.
    text->m_dx = 33.33;
    text->anchor = 4;
    text->notes = QStringLiteral("line 1\nline 2");
    QSharedPointer<SkinElementLogicBlock> block(new SkinElementLogicBlock(text, LogicPropertyPosition));
    QSharedPointer<SkinElementLogicExpression> x(new SkinElementLogicExpression(block.data(), LogicPropertyPosition));
    x->newValue = QStringLiteral("10/20");
    block->expressions.append(x);
    text->logicBlocks.append(block);
    // This is a second element with the id "Tag", under the root instead of the box; the round
    // trip has to keep both.
    addNew<SkinElementText>(skin, skin->root, QStringLiteral("Tag"));
    SkinSound *sound = new SkinSound(skin);
    sound->data = "mp3";
    skin->sounds.append(sound);

    const QString first = m_dir.filePath(QStringLiteral("first.zvsk"));
    const QString second = m_dir.filePath(QStringLiteral("second.zvsk"));
    QVERIFY(skin->save(first, false));
    QSharedPointer<Skin> back = newSkin();
    QVERIFY(back->load(first));
    QVERIFY(back->save(second, false));
    const QByteArray a = run(QStringLiteral("unzip"), { QStringLiteral("-p"), first, QStringLiteral("skin.xml") });
    const QByteArray b = run(QStringLiteral("unzip"), { QStringLiteral("-p"), second, QStringLiteral("skin.xml") });
    // run returns an empty array on failure, and two failures would compare as equal.
    QVERIFY(!a.isEmpty());
    QCOMPARE(b, a);
    QCOMPARE(unzipNames(second), unzipNames(first));
}

void TestSkinFile::cloneCopies()
{
    QSharedPointer<Skin> source = newSkin();
    addNew<SkinElementText>(source, source->root, QStringLiteral("a"));
    source->version = 3;
    QSharedPointer<Skin> copy = newSkin();
    copy->fileName = QStringLiteral("mine.zvsk");
    copy->clone(source.data());
    QCOMPARE(copy->count(), 2);
    // The copy does not take the source's version 3 but has the current 5. It also keeps its own
    // file name, so a clone replaces the content and not the place where the skin is saved.
    QCOMPARE(copy->version, 5);
    QCOMPARE(copy->fileName, QStringLiteral("mine.zvsk"));
    // A change in the copy must not reach the source, which shows that the elements themselves
    // were copied and are not shared.
    copy->root->children.first()->id = QStringLiteral("changed");
    QCOMPARE(source->root->children.first()->id, QStringLiteral("a"));
}

void TestSkinFile::failures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // False means that no file is written at all, which tells the missing file from the empty one,
    // as both have empty bytes.
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << QByteArray() << false << "cannot be opened";
    QTest::newRow("not a zip") << QByteArray("just some text, no archive") << true << "not a ZIP archive";
    QTest::newRow("empty file") << QByteArray() << true << "the file is empty";
    {
        QTemporaryDir dir;
        ZipFile none;
        none.save(dir.filePath(QStringLiteral("e.zvsk")));
        QTest::newRow("empty archive") << fileBytes(dir.filePath(QStringLiteral("e.zvsk"))) << true
                                       << "the archive is empty";
    }
    QTest::newRow("no skin.xml") << archiveWith("<skin/>", QStringLiteral("other.xml")) << true << "no skin.xml";
    QTest::newRow("broken xml") << archiveWith("<skin><elements></skin>") << true << "in skin.xml, line 1";
    QString noise;
    // The letters come from a formula and not from a random source, so each run builds the same
    // archive: i = 1 gives "p" and i = 2 gives "e".
    for (int i = 0; i < 4000; ++i)
        noise.append(QChar(u'a' + (i * 7919 + i / 7) % 26));
    const QByteArray whole = archiveWith(skinXml(QString(), 5, "<skinnotes>" + noise + "</skinnotes>"));
    const QString damaged = QStringLiteral("the file is damaged or incomplete");
    QTest::newRow("truncated archive") << whole.left(whole.size() / 2) << true << damaged;
    QByteArray garbage("PK\x03\x04");
    for (int i = 0; i < 4000; ++i)
        garbage.append(char((i * 7919) % 251));
    QTest::newRow("garbage with zip signature") << garbage << true << damaged;
    // One header field of the only member changed: the reason names it.
    const auto patched = [&whole](int offset, const QByteArray &value) {
        // The lambda works on a copy, so each row starts from the intact archive. The value
        // replaces as many bytes as it has, which keeps all later offsets in place. The offsets
        // count from the member's local header; the central directory keeps the old values, so the
        // two disagree.
        QByteArray b = whole;
        return b.replace(offset, value.size(), value);
    };
    // In the local header, offset 6 holds the flags, whose bit 0 marks encryption, 8 the method,
    // 14 the CRC, and 18 and 22 the packed and the full size.
    QTest::newRow("encrypted") << patched(6, baUInt16(1)) << true << "encrypted";
    QTest::newRow("unknown method") << patched(8, baUInt16(14)) << true << "unknown compression method 14";
    QTest::newRow("crc mismatch") << patched(14, baUInt32(0x12345678)) << true << "CRC mismatch";
    const QString zip64 = QStringLiteral("the file uses ZIP64, which is not supported");
    // Both 32-bit sizes are set to all ones, the mark that the real sizes stand in a ZIP64 field.
    QTest::newRow("zip64") << patched(18, baUInt32(0xFFFFFFFFu) + baUInt32(0xFFFFFFFFu)) << true << zip64;
    {
        // A real peer's ZIP64 archive of a sound skin.
        QTemporaryDir dir;
        writeBytes(dir.filePath(QStringLiteral("skin.xml")), skinXml(QString()));
        // -fz makes zip write ZIP64 fields even for this small file, and -j stores the name
        // without its folder, so the member is a plain "skin.xml".
        QVERIFY(!run(QStringLiteral("zip"), { "-q", "-j", "-fz", dir.filePath("z.zvsk"), dir.filePath("skin.xml") })
                     .isNull());
        QTest::newRow("zip64 by zip -fz") << fileBytes(dir.filePath(QStringLiteral("z.zvsk"))) << true << zip64;
    }
    QTest::newRow("nested too deep") << archiveWith(nestedSkin(1100)) << true << "nested deeper than 1024 levels";
}

void TestSkinFile::memberPastTheBudget_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // empty: the skin opens
    // Past the 256 MB every read of a skin shares, so it cannot be followed to its end.
    const qint64 past = qint64(300) << 20;
    const QByteArray skin = archiveWith(skinXml(QString()));
    // The central directory in skin was written without this member in front, so it neither lists
    // bomb.bin nor allows for the shift of its offsets.
    const QByteArray bomb = streamedZeros("bomb.bin", past);
    QTest::newRow("bomb beside a sound skin.xml") << bomb + skin << QString();
    QByteArray lost = bomb;
    // Eight bytes from the end lies the lowest byte of the packed size, followed by the rest of it
    // and the full size. XOR with a value other than 0 always changes the byte, so the size no
    // longer matches the data.
    lost[lost.size() - 8] = char(lost.at(lost.size() - 8) ^ 0x5a); // its descriptor no longer fits
    QTest::newRow("bomb whose end cannot be found")
        << lost + skin << "no skin.xml before a member that cannot be read (bomb.bin: too large";
    QTest::newRow("skin.xml is the bomb") << streamedZeros("skin.xml", past) << "skin.xml: too large";
}

// A member too large to read is named as such; the rest of the skin still opens.
void TestSkinFile::memberPastTheBudget()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString path = m_dir.filePath(QStringLiteral("bomb.zvsk"));
    writeBytes(path, bytes);
    QSharedPointer<Skin> skin = newSkin();
    const ZvResult<SkinOpened> result = skin->load(path);
    if (reason.isEmpty()) {
        QVERIFY2(result, qPrintable(result.error()));
        // Passing over the oversized member leaves no message behind: the load counts as a plain
        // success.
        QVERIFY2(skin->loadError().isEmpty(), qPrintable(skin->loadError()));
        QCOMPARE(skin->fileName, path);
    } else {
        QVERIFY(!result);
        QVERIFY2(skin->loadError().contains(reason), qPrintable(skin->loadError()));
    }
}

// A skin that cannot be read changes nothing and says why, in its result and
// in the one message the user sees.
void TestSkinFile::failures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, exists);
    QFETCH(QString, reason);
    const QString path = m_dir.filePath(QStringLiteral("broken.zvsk"));
    // The rows share one path, so the file of an earlier row would still be there for the row that
    // expects none.
    QFile::remove(path);
    if (exists)
        writeBytes(path, bytes);
    QSharedPointer<Skin> skin = newSkin();
    // This element, the file name and the grid of 7 differ from a new skin's values. A load that
    // cleared the skin before it failed would therefore be noticed. The count of 2 is the root and
    // this element.
    addNew<SkinElementText>(skin, skin->root, QStringLiteral("kept"));
    skin->fileName = QStringLiteral("previous.zvsk");
    skin->grid = 7;
    const ZvResult<SkinOpened> result = skin->load(path);
    QVERIFY(!result);
    QCOMPARE(skin->count(), 2);
    QCOMPARE(skin->grid, 7);
    QCOMPARE(skin->fileName, QStringLiteral("previous.zvsk"));
    QVERIFY2(skin->loadError().contains(reason), qPrintable(skin->loadError()));
    // The result wraps the same reason that loadError() gives, with the path in front. Passing
    // both values to one arg() call keeps a percent sign in the path from being taken for a
    // placeholder.
    QCOMPARE(result.error(), QStringLiteral("Cannot load the skin '%1': %2").arg(path, skin->loadError()));
}

// A thousand levels of elements load, on a stack far smaller than a
// recursive reader would need.
void TestSkinFile::deepSkinLoadsWithoutDeepStack()
{
    const QString path = m_dir.filePath(QStringLiteral("deep.zvsk"));
    // 1000 levels stay below the limit of 1024, while the row in failures_data uses 1100 to pass
    // it.
    writeBytes(path, archiveWith(nestedSkin(1000)));
    QSharedPointer<Skin> skin = newSkin();
    bool result = false;
    QScopedPointer<QThread> reader(QThread::create([&] {
        result = bool(skin->load(path));
        // This pairs with the acquire on the same address after wait(). Together they tell the
        // thread sanitizer that the write to result comes before the read in the test's thread.
        zvTsanRelease(&result); // the wait's hand-over is inside Qt
    }));
    // The size must be set before start(). 256 KiB over 1000 levels leaves about 262 bytes a
    // level, too little for a recursive function with a frame of any size.
    reader->setStackSize(256 * 1024);
    reader->start();
    QVERIFY(reader->wait(60000));
    zvTsanAcquire(&result);
    QVERIFY(result);
    QVERIFY2(skin->loadError().isEmpty(), qPrintable(skin->loadError()));
    // 1000 containers and the root. The walk below counts the levels as well, since 1000 elements
    // side by side would give the same count.
    QCOMPARE(skin->count(), 1001);
    int depth = 0;
    for (SkinElement *e = skin->root.data(); !e->children.isEmpty(); e = e->children.first().data())
        ++depth;
    QCOMPARE(depth, 1000);
}

// A full disk fails the save with the writer's reason and leaves the old file.
void TestSkinFile::saveToFullDisk()
{
    QSharedPointer<Skin> skin = newSkin();
    addNew<SkinElementText>(skin, skin->root, QStringLiteral("t"));
    const QString path = m_dir.filePath(QStringLiteral("full.zvsk"));
    writeBytes(path, "before");
    ZvCheckedFile::failWritesForTesting(ENOSPC, QStringLiteral("full.zvsk"), 10);
    const ZvResult<> saved = skin->save(path, true);
    // The failing writes are switched off before the first check. A failing QVERIFY leaves the
    // function at once, and the hook would then stay set for later tests.
    ZvCheckedFile::failWritesForTesting(0);
    QVERIFY(!saved);
    QCOMPARE(saved.error(), ZvCheckedFile::describe(ENOSPC, path));
    QCOMPARE(skin->saveError(), saved.error());
    QCOMPARE(fileBytes(path), QByteArray("before"));
    // Although true asks the skin to take over the name, it does so only after a save that worked.
    QVERIFY(skin->fileName.isEmpty());
}

// The limits scaled down: a skin that Save writes past the shared budget opens again, and one
// that Open would refuse is not written (the same XML, written by another writer, is refused).
void TestSkinFile::archiveLimits_data()
{
    QTest::addColumn<int>("elements");
    QTest::addColumn<int>("letters");     // one text of that many repeated letters
    QTest::addColumn<QString>("refusal"); // empty: saved and opened again
    // The three rows use the limits set in archiveLimits. The second has enough elements to pass 1
    // MB. The third stays below that with 900000 letters, but one repeated letter packs so well
    // that the ratio of 200 is passed instead.
    QTest::newRow("past the budget, within the cap") << 60 << 0 << QString();
    QTest::newRow("past the cap") << 500 << 0 << "skin.xml: it inflates to more than 1 MB";
    QTest::newRow("packs too well") << 1 << 900000 << "skin.xml: it inflates to more than 200 times its packed size";
}

void TestSkinFile::archiveLimits()
{
    QFETCH(int, elements);
    QFETCH(int, letters);
    QFETCH(QString, refusal);
    // In order: a budget of 64 KiB, a cap of 1 MiB on what skin.xml may inflate to, and a limit of
    // 200 times the packed size.
    const Skin::ArchiveLimits limits{ 64 << 10, 1 << 20, 200 };
    Skin::setArchiveLimitsForTesting(&limits);
    // The guard resets the limits on each way out, failed checks included. It is declared after
    // limits and so runs before that local object, whose address was handed over, is destroyed.
    const auto restore = qScopeGuard([] { Skin::setArchiveLimitsForTesting(nullptr); });
    QSharedPointer<Skin> skin = newSkin();
    for (int i = 0; i < elements; ++i)
        addNew<SkinElementText>(skin, skin->root, QStringLiteral("t%1").arg(i));
    // The cast relies on the first child being a text element, so a row needs at least one
    // element. With 0 letters the text is simply empty.
    static_cast<SkinElementText *>(skin->root->children.first().data())->text = QString(letters, QLatin1Char('a'));
    const QByteArray xml = skin->xmlString(nullptr);
    // Without this a row could stay within the budget and pass without testing anything.
    QVERIFY(xml.size() > limits.budget);

    const QString path = m_dir.filePath(QStringLiteral("limits.zvsk"));
    writeBytes(path, "before");
    const ZvResult<> saved = skin->save(path, false);
    const QString foreign = m_dir.filePath(QStringLiteral("foreign.zvsk"));
    // archiveWith writes through ZipFile and not through Skin::save, so the refusal on loading is
    // tested apart from the one on saving.
    writeBytes(foreign, archiveWith(xml));
    QSharedPointer<Skin> back = newSkin();
    const ZvResult<SkinOpened> opened = back->load(foreign);
    if (refusal.isEmpty()) {
        QVERIFY2(saved, qPrintable(saved.error()));
        QVERIFY2(opened, qPrintable(opened.error()));
        QSharedPointer<Skin> reopened = newSkin();
        const ZvResult<SkinOpened> again = reopened->load(path);
        QVERIFY2(again, qPrintable(again.error()));
        QCOMPARE(reopened->count(), elements + 1);
        // Equal XML shows that nothing was cut off at the budget, which an equal number of
        // elements alone would not prove.
        QCOMPARE(reopened->xmlString(nullptr), xml);
        return;
    }
    QVERIFY(!saved);
    QVERIFY2(saved.error().contains(refusal), qPrintable(saved.error()));
    QCOMPARE(fileBytes(path), QByteArray("before"));
    QVERIFY(!opened);
    QVERIFY2(opened.error().contains(refusal), qPrintable(opened.error()));
}

void TestSkinFile::saveFailureKeepsOldFile()
{
    QSharedPointer<Skin> skin = newSkin();
    // save does not create missing folders; it fails.
    QVERIFY(!skin->save(m_dir.filePath(QStringLiteral("no/such/folder/x.zvsk")), false));
    const QString path = m_dir.filePath(QStringLiteral("kept.zvsk"));
    QVERIFY(skin->save(path, false));
    const QByteArray before = fileBytes(path);
    // A folder in the file's place cannot be replaced: the save fails and leaves it.
    const QString blocked = m_dir.filePath(QStringLiteral("blocked.zvsk"));
    QVERIFY(QDir().mkpath(blocked));
    QVERIFY(!skin->save(blocked, false));
    QVERIFY(QFileInfo(blocked).isDir());
    QCOMPARE(fileBytes(path), before);
}

void TestSkinFile::hostileXml_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("expected");
    QByteArray laughs = "<?xml version='1.0'?><!DOCTYPE skin [<!ENTITY a0 'hahahahahahahahahahahahahahahahaha'>";
    // Each entity holds the one before it ten times, so a11 stands for 10 to the power of 11
    // copies of a0, from only a few hundred bytes of text.
    for (int i = 1; i < 12; ++i)
        laughs += QStringLiteral("<!ENTITY a%1 '&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;'>")
                      .arg(i)
                      .arg(i - 1)
                      .toUtf8();
    laughs += "]><skin><skinnotes>&a11;</skinnotes></skin>";
    QTest::newRow("entity expansion bomb") << laughs << -2;
    // The tags mean nothing to a skin, so the depth limit has to hold for any XML and not just for
    // elements.
    QTest::newRow("nesting past the limit")
        << QByteArray("<skin>") + QByteArray("<a>").repeated(1100) + QByteArray("</a>").repeated(1100) + "</skin>"
        << -2;
    QByteArray nested = "<skin><elements>";
    for (int i = 0; i < 120; ++i)
        nested += "<element><type>container</type>";
    for (int i = 0; i < 120; ++i)
        nested += "</element>";
    nested += "</elements></skin>";
    // 120 levels, far below the limit, must load, so that the limit does not hit skins that are
    // merely deep.
    QTest::newRow("deep but allowed") << nested << 0;
    QTest::newRow("external entity")
        << QByteArray("<?xml version='1.0'?><!DOCTYPE skin [<!ENTITY e SYSTEM 'file:///etc/passwd'>]>"
                      "<skin><skinnotes>&e;</skinnotes></skin>")
        << -1;
}

void TestSkinFile::hostileXml()
{
    QFETCH(QByteArray, xml);
    QSharedPointer<Skin> skin = newSkin();
    QElapsedTimer timer;
    timer.start();
    const int result = skin->loadXml(xml, nullptr);
    // The time limit is part of the check: expanding the entities in full would take far longer
    // than 5 seconds, so the text has to be refused early.
    QVERIFY(timer.elapsed() < 5000);
    QFETCH(int, expected);
    // -1: refusing and reading without resolving are both fine; nothing outside is ever read.
    if (expected == -1)
        QVERIFY(result == -2 || (result == 0 && !skin->skinNotes.contains(QLatin1String("root:"))));
    else
        QCOMPARE(result, expected);
}

// Entities a document type declares are expanded; one left unresolved reads the rest all the same.
void TestSkinFile::entitiesOfTheDocumentType()
{
    QSharedPointer<Skin> declared = newSkin();
    // The entity is used once in a number and once in the middle of a text, where the words around
    // it and their spaces must stay.
    QCOMPARE(declared->loadXml("<!DOCTYPE skin [<!ENTITY w '800'>]><skin><width>&w;</width><grid>5</grid>"
                               "<elements><element><type>text</type><id>t</id><text>a &w; b</text></element>"
                               "</elements></skin>",
                               nullptr),
             0);
    QCOMPARE(declared->windowWidth(), 800);
    QCOMPARE(declared->grid, 5);
    QCOMPARE(static_cast<SkinElementText *>(declared->root->children.value(0).data())->text, QStringLiteral("a 800 b"));

    QSharedPointer<Skin> unresolved = newSkin();
    // The document type only points to an outside file, so the entity n has no known value. The
    // load still returns 0, and the grid and element after the notes must arrive.
    QCOMPARE(unresolved->loadXml("<!DOCTYPE skin SYSTEM 'skin.dtd'><skin><skinnotes>&n;</skinnotes><grid>5</grid>"
                                 "<elements><element><type>text</type><id>t</id></element></elements></skin>",
                                 nullptr),
             0);
    QCOMPARE(unresolved->grid, 5);
    QCOMPARE(unresolved->root->children.size(), 1);
}

void TestSkinFile::zipBomb()
{
    // A member that claims 3 GiB: the archive reader refuses it before allocating.
    QByteArray bytes = archiveWith(skinXml(QString()));
    const QByteArray size = QByteArray::fromHex("000000c0"); // 0xc0000000 little-endian
    // Both searches give -1 when nothing is found, and the check below stops the test before a
    // wrong offset is used.
    int local = bytes.indexOf("PK\x03\x04");
    int central = bytes.indexOf("PK\x01\x02");
    QVERIFY(local >= 0 && central > local);
    // The full size lies 22 bytes into the local header and 24 bytes into the central one. Both
    // are changed so that they agree and the claim does not fail merely as a mismatch.
    bytes.replace(local + 22, 4, size);
    bytes.replace(central + 24, 4, size);
    const QString path = m_dir.filePath(QStringLiteral("bomb.zvsk"));
    writeBytes(path, bytes);
    QSharedPointer<Skin> skin = newSkin();
    QElapsedTimer timer;
    timer.start();
    const ZvResult<SkinOpened> result = skin->load(path);
    QVERIFY(timer.elapsed() < 5000);
    // Either outcome is accepted; the test asks only that load returns within 5 seconds.
    Q_UNUSED(result);
}

void TestSkinFile::absurdNumbersStayFinite()
{
    // 1e308 fits a double but not a float, and -1e39 passes the float range as well. 2147483648 is
    // one above the largest 32-bit int and -2147483649 one below the smallest. The anchor must
    // then read as 0 and not wrap round.
    const QByteArray xml = skinXml(
        QStringLiteral(
            "<element><type>text</type><x>1e308</x><y>-1e39</y><alpha>nan</alpha><angle>inf</angle>"
            "<anchor>2147483648</anchor><zindex>99999999999</zindex><center>-5</center>"
            "<modifier><type>rotate</type><source>pan</source><factor>1e300</factor><offset>nan</offset></modifier>"
            "<logicblock><transitiontime>1e9</transitiontime></logicblock></element>"),
        5,
        QStringLiteral(
            "<width>1e308</width><height>nan</height><grid>-2147483649</grid><sound><level>inf</level></sound>"));
    QSharedPointer<Skin> skin = newSkin();
    QCOMPARE(skin->loadXml(xml, nullptr), 0);
    const QSharedPointer<SkinElement> e = skin->root->children.first();
    QCOMPARE(e->anchor, 0);
    QVERIFY(std::isfinite(e->x()) && std::isfinite(e->y()));
    QVERIFY(e->rect().isValid() || e->rect().isEmpty());
    const QByteArray out = skin->xmlString(nullptr);
    // The search runs over the whole XML, tag names and style sheet included. A new tag or rule
    // with "inf" or "nan" inside a word would therefore fail this line too.
    QVERIFY2(!out.contains("nan") && !out.contains("inf"), out.constData());
}

void TestSkinFile::conversionOfVersion2()
{
    // Anchor 2 turns an old position v into -v: converting twice would give v again.
    const QString block =
        QStringLiteral("<logicblock><logicproperty>%1</logicproperty><expression><newvalue>%2</newvalue>"
                       "</expression></logicblock>");
    // The first arg() call below fills all four places in one pass. The blocks cover a property
    // that is no position, a nested element, percent units and an element without an anchor.
    const QString records =
        QStringLiteral("<element><type>container</type><id>outer</id><anchor>2</anchor><x>5</x><y>7</y>"
                       "<element><type>text</type><id>inner</id><anchor>2</anchor><x>3</x>%1%2</element></element>"
                       "<element><type>text</type><id>centre</id><anchor>1</anchor><xunit>percent</xunit>%3</element>"
                       "<element><type>text</type><id>plain</id><x>4</x>%4</element>")
            .arg(block.arg("alpha", "0.5"), block.arg("position", "30/40"), block.arg("position", "50/0"),
                 block.arg("position", "30/40"));
    QSharedPointer<Skin> skin = newSkin();
    QCOMPARE(
        skin->loadXml(QStringLiteral("<skin><elements>%1</elements><version>2</version></skin>").arg(records).toUtf8(),
                      nullptr),
        0);
    const QSharedPointer<SkinElement> outer = skin->root->findElement(QStringLiteral("outer"), false);
    const QSharedPointer<SkinElement> inner = skin->root->findElement(QStringLiteral("inner"), false);
    const QSharedPointer<SkinElement> centre = skin->root->findElement(QStringLiteral("centre"), false);
    const QSharedPointer<SkinElement> plain = skin->root->findElement(QStringLiteral("plain"), false);
    // With anchor 2 only x changes its sign; y stays 7. inner lies inside outer, so a conversion
    // that reached it once for itself and once through its parent would give 3 again instead of
    // -3.
    QCOMPARE(outer->dx(), -5.0);
    QCOMPARE(outer->dy(), 7.0);
    QCOMPARE(inner->dx(), -3.0);
    QCOMPARE(plain->dx(), 4.0);
    // Blocks of other properties stay as they were.
    QCOMPARE(inner->logicBlocks.at(0)->expressions.first()->newValue, QStringLiteral("0.5"));
    // Anchor 2 under outer (at 640 + 5, no size): x = -(30 - 645) = 615; row 0: 40 - 7.
    QCOMPARE(inner->logicBlocks.at(1)->expressions.first()->newValue, QStringLiteral("615/33"));
    // Percent of the 640-wide window: 50 % is 320 px, the centre anchor's own place, so 0.
    QCOMPARE(centre->logicBlocks.at(0)->expressions.first()->newValue, QStringLiteral("0/0"));
    // Anchor 0 at the window's corner keeps the value.
    QCOMPARE(plain->logicBlocks.at(0)->expressions.first()->newValue, QStringLiteral("30/40"));

    // The root is never converted.
    QSharedPointer<Skin> rootOnly = newSkin();
    // The root's own fields stand directly inside the elements tag, so its anchor and x look just
    // like those of an element that would be converted.
    QCOMPARE(
        rootOnly->loadXml("<skin><elements><anchor>2</anchor><x>10</x></elements><version>2</version></skin>", nullptr),
        0);
    QCOMPARE(rootOnly->root->dx(), 10.0);

    // Version 3 converts nothing.
    QSharedPointer<Skin> newer = newSkin();
    // The same records with the next version number: outer keeps its 5 where version 2 gave -5.
    QCOMPARE(
        newer->loadXml(QStringLiteral("<skin><elements>%1</elements><version>3</version></skin>").arg(records).toUtf8(),
                       nullptr),
        0);
    QCOMPARE(newer->root->findElement(QStringLiteral("outer"), false)->dx(), 5.0);
}

void TestSkinFile::linksNoWidgets()
{
    // On Linux this file lists the libraries mapped into the running process, so it shows what was
    // really loaded, indirect dependencies included.
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray text = maps.readAll();
    // Finding the core library proves that the listing has library names in it; without that, the
    // missing widgets library would mean nothing. It also means that Qt must be linked as a shared
    // library here.
    QVERIFY(text.contains("libQt6Core"));
    QVERIFY(!text.contains("libQt6Widgets"));
}

// This main creates a QCoreApplication only. One that made a QApplication would need the widgets
// library, which the last test rules out.
QTEST_GUILESS_MAIN(TestSkinFile)
#include "tst_skinfile.moc"
