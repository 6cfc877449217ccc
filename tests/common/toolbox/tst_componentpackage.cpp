/*
 * Checks how component packages are read, refused, named and written. A package here is a ZIP
 * archive with info.xml, a skin in component.xml or component.zvsk, and an optional preview.png.
 * Most tests build an archive on disk, with writeComponentTestMembers or with the Python script
 * below when the archive must be malformed or oversized, then give its path to
 * readComponentPackage and check the returned record. The XML tests also call parseComponentXml
 * directly to see why a text was refused. The writing test lets outside programs judge the result,
 * so Python, unzip and xmllint must be installed.
 */
#include "support/componenttestutil.h"
#include "support/testsettings.h"
#include "toolbox/package/componentpackage.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// Hostile packages, made by Python's zipfile: each kind is one way a package
// from anyone may try to crash, hang or exhaust the reader.
const char *const hostileScript = R"(
import sys, zipfile, struct
kind, path = sys.argv[1], sys.argv[2]
info = b"<componentinfo><title>T</title></componentinfo>"
def z(members, method=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(path, "w", method) as f:
        for name, data in members:
            f.writestr(name, data)
if kind == "entries":
    z([("info.xml", info)] + [("m%d" % i, b"x") for i in range(300)])
elif kind == "memberbomb":
    z([("info.xml", info), ("component.xml", b"\0" * (65 << 20))])
elif kind == "totalbomb":
    z([("info.xml", info)] + [("p%d" % i, b"\0" * (60 << 20)) for i in range(5)])
elif kind in ("encrypted", "method", "truncated"):
    z([("info.xml", info), ("component.xml", b"<skin/>" * 100)])
    data = bytearray(open(path, "rb").read())
    if kind == "truncated":
        data = data[: len(data) // 2]
    else:
        for sig, flag_at in ((b"PK\x03\x04", 6), (b"PK\x01\x02", 8)):
            at = data.find(sig)
            while at >= 0:
                if kind == "encrypted":
                    data[at + flag_at] |= 1
                else:
                    struct.pack_into("<H", data, at + flag_at + 2, 99)
                at = data.find(sig, at + 4)
    open(path, "wb").write(bytes(data))
elif kind == "names":
    z([("../info.xml", info), ("/info.xml", info), ("a/../info.xml", info), ("./info.xml", info)])
else:
    sys.exit(2)
)";

} // namespace

// QTest calls initTestCase first, then the other slots in order of declaration. A slot whose name
// ends in _data is not a test: it fills the rows for the slot of the same name, which then runs
// once per row.
class TstComponentPackage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readsInfo_data();
    void readsInfo();
    void refusesHostilePackages_data();
    void refusesHostilePackages();
    void oversizedFileIsRefusedBeforeReading();
    void memberNamesAreData();
    void hostileXmlReadsAsEmpty_data();
    void hostileXmlReadsAsEmpty();
    void parseStopsWhenCancelled();
    void externalEntityIsNeverFetched();
    void hugeDeclaredPreviewIsNull();
    void writeUpdateInfoItem_data();
    void writeUpdateInfoItem();
    void fileNames_data();
    void fileNames();
    void packagesWePassPeers();

private:
    // Shared by the tests and deleted with its contents along with the test object. Tests that
    // write here need file names of their own; the rows of one test may reuse a name because each
    // row writes its file before reading it.
    QTemporaryDir m_dir;
};

// When initTestCase fails, QTest runs none of the other tests, so they can count on the directory
// being there.
void TstComponentPackage::initTestCase() { QVERIFY(m_dir.isValid()); }

// The info column holds only the children of the root element; componentInfoXml makes the whole
// document from them. A missing version is expected to read as "0".
void TstComponentPackage::readsInfo_data()
{
    QTest::addColumn<QString>("info");
    QTest::addColumn<bool>("withXml");
    QTest::addColumn<bool>("withOldXml");
    QTest::addColumn<bool>("withPreview");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("skinXml");

    // The two skins differ in their child element, so a row can tell which member the reader took.
    const QByteArray xml = "<skin><elements/></skin>";
    const QByteArray old = "<skin><old/></skin>";
    // An empty tags element gives a list with one empty string, while a missing one gives an empty
    // list. Code that counts tags has to tell the two apart.
    QTest::newRow("empty tags: one empty tag")
        << "<title>A</title><tags></tags>" << true << false << true << "A" << QStringList{ QString() } << "0" << xml;
    QTest::newRow("no tags: none") << "<title>A</title><version>3</version>" << true << false << true << "A"
                                   << QStringList() << "3" << xml;
    QTest::newRow("tags split, empty parts kept") << "<tags>a||B</tags><title>A</title>" << true << false << false
                                                  << "A" << QStringList{ "a", "", "B" } << "0" << xml;
    QTest::newRow("only component.zvsk") << "<title>Old</title>" << false << true << true << "Old" << QStringList()
                                         << "0" << old;
    QTest::newRow("component.xml wins over component.zvsk")
        << "<title>Both</title>" << true << true << true << "Both" << QStringList() << "0" << xml;
    QTest::newRow("last of two titles wins") << "<title>First</title><title>Second</title>" << true << false << true
                                             << "Second" << QStringList() << "0" << xml;
    QTest::newRow("nested title is not the title") << "<other><title>Deep</title></other><title>Top</title>" << true
                                                   << false << true << "Top" << QStringList() << "0" << xml;
    // The unclosed element spoils only info.xml. The package still counts as ok and its skin is
    // still read, but the title is empty although a complete title element comes before the error.
    QTest::newRow("info that is not XML reads as empty")
        << "<title>A</title><unclosed>" << true << false << true << "" << QStringList() << "0" << xml;
}

void TstComponentPackage::readsInfo()
{
    QFETCH(QString, info);
    QFETCH(bool, withXml);
    QFETCH(bool, withOldXml);
    QFETCH(bool, withPreview);
    const QString path = m_dir.filePath(QStringLiteral("read.zvskc"));
    QList<std::pair<QString, QByteArray>> members;
    // With both skins present the old one comes first in the archive, so a reader that simply took
    // the first skin it met would fail the row where component.xml wins.
    if (withOldXml)
        members.append(std::make_pair(QStringLiteral("component.zvsk"), QByteArray("<skin><old/></skin>")));
    if (withXml)
        members.append(std::make_pair(QStringLiteral("component.xml"), QByteArray("<skin><elements/></skin>")));
    if (withPreview)
        members.append(std::make_pair(QStringLiteral("preview.png"), QByteArray(componentTestPng())));
    // Written last, so the reader cannot rely on info.xml being the first member.
    members.append(std::make_pair(QStringLiteral("info.xml"), QByteArray(componentInfoXml(info))));
    writeComponentTestMembers(path, members);

    const ComponentPackage package = readComponentPackage(path);
    QVERIFY2(package.ok, qPrintable(package.error));
    // QTEST compares with the named column of the current row, which is why the expected values
    // are not fetched above.
    QTEST(package.title, "title");
    QTEST(package.tags, "tags");
    QTEST(package.version, "version");
    QTEST(package.skinXml, "skinXml");
    QCOMPARE(package.previewPng.isEmpty(), !withPreview);
    // An absent preview gives empty bytes, and decoding those must give a null picture rather than
    // fail.
    QCOMPARE(decodeComponentPicture(package.previewPng).isNull(), !withPreview);

    // The same bytes read from memory give the same record.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const ComponentPackage fromBytes = readComponentPackageData(file.readAll());
    QCOMPARE(fromBytes.title, package.title);
    QCOMPARE(fromBytes.skinXml, package.skinXml);
}

// Each kind is passed to the Python script, which exits with status 2 for a kind it does not know.
// A new row therefore needs a branch there too.
void TstComponentPackage::refusesHostilePackages_data()
{
    QTest::addColumn<QString>("kind");
    // The script writes info.xml and 300 one-byte members, 301 entries in all, so their number and
    // not their size is what stands out.
    QTest::newRow("too many entries") << "entries";
    // 65 MiB of zero bytes deflate to a small archive, so the size of the file on disk gives no
    // hint of what unpacking would cost.
    QTest::newRow("a member over its cap") << "memberbomb";
    // Five members of 60 MiB, each smaller than the single one in the row above, add up to 300
    // MiB. This needs a running sum, not just a check per member.
    QTest::newRow("members over the total cap") << "totalbomb";
    // The script sets bit 0 of the flags in every local header (offset 6) and every central
    // directory record (offset 8), so the two places agree. The data itself stays unencrypted.
    QTest::newRow("encrypted members") << "encrypted";
    // The method field follows the two flag bytes, so it is overwritten at offset 8 of the local
    // header and offset 10 of the central record.
    QTest::newRow("unknown method") << "method";
    // A ZIP archive keeps its central directory at the end, so cutting off the second half removes
    // it while the first local headers remain.
    QTest::newRow("truncated archive") << "truncated";
}

void TstComponentPackage::refusesHostilePackages()
{
    QFETCH(QString, kind);
    const QString path = m_dir.filePath(kind + QStringLiteral(".zvskc"));
    QString out;
    QVERIFY2(runPython(QString::fromUtf8(hostileScript), { kind, path }, &out), qPrintable(out));
    const ComponentPackage package = readComponentPackage(path);
    QVERIFY(!package.ok);
    QVERIFY(!package.error.isEmpty());
    // A refused package must not hand out a skin, even where a component.xml was in the archive.
    QVERIFY(package.skinXml.isEmpty());
}

void TstComponentPackage::oversizedFileIsRefusedBeforeReading()
{
    // A sparse file: 1 GiB that takes no room and would take a second to read.
    const QString path = m_dir.filePath(QStringLiteral("huge.zvskc"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The shift is done in qint64. 1 GiB is four times the 256 MB limit named in the expected
    // error.
    QVERIFY(file.resize(qint64(1) << 30));
    file.close();
    QElapsedTimer timer;
    timer.start();
    const ComponentPackage package = readComponentPackage(path);
    QVERIFY(!package.ok);
    // A file of zeros is no ZIP archive either, so a bare check for failure would also pass if the
    // size were ignored. The text proves that the size was the reason.
    QVERIFY2(package.error.contains(QLatin1String("256 MB")), qPrintable(package.error));
    // Bounds the time so that a reader which loads the file before checking its size is noticed.
    QVERIFY(timer.elapsed() < 500);
    QFile::remove(path);
}

void TstComponentPackage::memberNamesAreData()
{
    // A directory of its own instead of m_dir, because the listing below expects exactly one file
    // in it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("names.zvskc"));
    QString out;
    QVERIFY2(runPython(QString::fromUtf8(hostileScript), { "names", path }, &out), qPrintable(out));
    const ComponentPackage package = readComponentPackage(path);
    // No escaping name stands for "info.xml", so this is no component...
    QVERIFY(!package.ok);
    // ... and nothing was written anywhere near it.
    QStringList files;
    // The walk starts at the parent of the temporary directory, which is where "../info.xml" would
    // land if it were unpacked relative to the package.
    for (QDirIterator it(QFileInfo(dir.path()).absolutePath(), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        files << it.next();
    QVERIFY(!files.contains(QFileInfo(dir.path()).absolutePath() + QStringLiteral("/info.xml")));
    // "a/../info.xml" and "./info.xml" would end up beside the package. AllEntries also catches a
    // directory "a" left behind by the first of them.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{ "names.zvskc" });
    QVERIFY(!QFile::exists(QStringLiteral("/info.xml")));
}

void TstComponentPackage::hostileXmlReadsAsEmpty_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("reason"); // empty: parsed
    // The root counts as level 1, so depth - 1 nested elements are added: nest(256) has 255 of
    // them and sits exactly on the limit, nest(257) is one past it. The title is a sibling, so it
    // adds no depth.
    const auto nest = [](int depth) {
        return QByteArray("<componentinfo><title>T</title>") + QByteArray("<a>").repeated(depth - 1) +
               QByteArray("</a>").repeated(depth - 1) + QByteArray("</componentinfo>");
    };
    const auto within = [](const QByteArray &inner) {
        return QByteArray("<componentinfo><title>T</title>") + inner + QByteArray("</componentinfo>");
    };
    QTest::newRow("256 levels") << nest(256) << QString();
    QTest::newRow("257 levels") << nest(257) << "nested deeper than 256 levels";
    QTest::newRow("100000 levels") << nest(100000) << "nested deeper than 256 levels";
    // Each entity from l1 on is ten references to the one before. l9 thus stands for 10^9 copies
    // of "lol", about 3 GB of text from a document of well under 2 KB.
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE componentinfo [\n<!ENTITY l0 \"lol\">\n";
    for (int i = 1; i < 10; ++i)
        laughs += QStringLiteral("<!ENTITY l%1 \"%2\">\n")
                      .arg(i)
                      .arg(QStringLiteral("&l%1;").arg(i - 1).repeated(10))
                      .toUtf8();
    laughs += "]>\n<componentinfo><title>&l9;</title></componentinfo>";
    QTest::newRow("entity flood") << laughs << "not XML";
    // The root and the title count as well, so this is two elements over the limit.
    QTest::newRow("tiny elements past the count")
        << within(QByteArray("<a/>").repeated(ComponentLimits::maxXmlElements)) << "more than 200000 elements";
    QTest::newRow("attribute past its length")
        << within("<a v=\"" + QByteArray(ComponentLimits::maxXmlAttributeBytes + 1, 'x') + "\"/>")
        << "an attribute longer than 64 KB";
    // The loop includes its upper bound and so writes one attribute more than allowed. The
    // numbered names keep them distinct, since a repeated attribute would already make the text
    // malformed.
    QByteArray many = "<a";
    for (int i = 0; i <= ComponentLimits::maxXmlAttributes; ++i)
        many += " a" + QByteArray::number(i) + "=\"1\"";
    QTest::newRow("attributes past their count") << within(many + "/>") << "more than 64 attributes on one element";
}

void TstComponentPackage::hostileXmlReadsAsEmpty()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, reason);
    const bool parsed = reason.isEmpty();
    QDomDocument doc;
    ComponentXmlParse parse;
    QCOMPARE(parseComponentXml(xml, &doc, &parse), parsed);
    QCOMPARE(doc.documentElement().isNull(), !parsed);
    // Only the start of the error is compared, so the parser may add details after it. For parsed
    // rows the reason is empty and this holds for any text.
    QVERIFY2(parse.error.startsWith(reason), qPrintable(parse.error));

    // In a package: still a component, with empty texts when refused.
    const QString path = m_dir.filePath(QStringLiteral("xml.zvskc"));
    // The same bytes serve as skin and as info, so one row checks that both ways of reading them
    // refuse alike.
    writeComponentTestMembers(path, { { "component.xml", xml }, { "info.xml", xml } });
    const ComponentPackage package = readComponentPackage(path);
    QVERIFY(package.ok);
    QCOMPARE(package.title, parsed ? QStringLiteral("T") : QString());
    QCOMPARE(componentSkinDocument(package).isNull(), !parsed);
}

void TstComponentPackage::parseStopsWhenCancelled()
{
    // 50000 elements of 31 bytes make about 1.5 MB, long enough for the parser to report before
    // the end, yet far below the element limit, so only the cancel flag can stop it.
    const QByteArray xml = "<skin>" + QByteArray("<a>some text of the element</a>").repeated(50000) + "</skin>";
    std::atomic<bool> cancel{ false };
    QList<qint64> reports;
    ComponentXmlParse parse;
    parse.cancel = &cancel;
    // QCOMPARE returns from the lambda only. A mismatch marks the test as failed but leaves the
    // flag unset, and the parse goes on.
    parse.progress = [&](qint64 done, qint64 total) {
        QCOMPARE(total, xml.size());
        reports << done;
        cancel = true; // the next report's turn stops it
    };
    QDomDocument doc;
    QVERIFY(!parseComponentXml(xml, &doc, &parse));
    QCOMPARE(parse.error, QStringLiteral("cancelled"));
    // Exactly one report means the flag was seen before a second one was made, and the value below
    // shows that this happened partway through the text.
    QCOMPARE(reports.size(), 1);
    QVERIFY(reports.first() > 0 && reports.first() < xml.size());
}

void TstComponentPackage::externalEntityIsNeverFetched()
{
    const QString secret = m_dir.filePath(QStringLiteral("secret.txt"));
    QFile file(secret);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("SECRET");
    file.close();
    const QByteArray xml = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE componentinfo [<!ENTITY e SYSTEM "
                                          "\"file://%1\">]>\n<componentinfo><title>x&e;y</title></componentinfo>")
                               .arg(secret)
                               .toUtf8();
    const QString path = m_dir.filePath(QStringLiteral("entity.zvskc"));
    writeComponentTestMembers(path, { { "info.xml", xml } });
    const ComponentPackage package = readComponentPackage(path);
    // Whether the package is refused or read without the entity is left open; only the file's
    // content must stay out. The comparison is case-sensitive, so the name secret.txt in a title
    // would not match.
    QVERIFY(!package.title.contains(QLatin1String("SECRET")));
}

void TstComponentPackage::hugeDeclaredPreviewIsNull()
{
    // A PNG header declaring 30000 x 30000 pixels and nothing behind it worth decoding.
    QByteArray png = componentTestPng(4, 4);
    // The 8-byte signature and the 4-byte chunk length come first, so the chunk type starts at 12.
    // Width and height are then at offsets 4 and 8 of this piece, and its old CRC fills bytes 29
    // to 32.
    QByteArray ihdr = png.mid(12, 17); // "IHDR" and its 13 bytes
    qToBigEndian<quint32>(30000, ihdr.data() + 4);
    qToBigEndian<quint32>(30000, ihdr.data() + 8);
    QByteArray crc(4, Qt::Uninitialized);
    ZipFile zip;
    // The CRC covers type and data, so it must be computed after both numbers are changed. With a
    // stale CRC a decoder could reject the picture as damaged, and the size would not be tested.
    qToBigEndian<quint32>(zip.getCrc(ihdr), crc.data());
    png = png.left(12) + ihdr + crc + png.mid(33);
    const QString path = m_dir.filePath(QStringLiteral("bigpreview.zvskc"));
    writeComponentTestMembers(path, { { "preview.png", png }, { "info.xml", componentInfoXml("<title>P</title>") } });
    const ComponentPackage package = readComponentPackage(path);
    // An unusable preview does not spoil the package: it stays ok, and the picture turns out null
    // only when decoded.
    QVERIFY(package.ok);
    QCOMPARE(package.title, QStringLiteral("P"));
    QVERIFY(decodeComponentPicture(package.previewPng).isNull());
}

void TstComponentPackage::writeUpdateInfoItem_data()
{
    QTest::addColumn<QString>("children");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");
    QTest::newRow("edited in place") << "<title>A</title><author>Me</author><version>3</version>"
                                     << "author"
                                     << "<title>A</title><author>New</author><version>3</version>";
    QTest::newRow("appended at the end") << "<title>A</title><version>3</version>"
                                         << "description"
                                         << "<title>A</title><version>3</version><description>New</description>";
    QTest::newRow("empty element gets a text") << "<copyright/><title>A</title>"
                                               << "copyright"
                                               << "<copyright>New</copyright><title>A</title>";
    // The item is looked for only among the direct children of the root. The nested title stays as
    // it is and a new one is appended.
    QTest::newRow("a nested element is not the item") << "<extra><title>Deep</title></extra>"
                                                      << "title"
                                                      << "<extra><title>Deep</title></extra><title>New</title>";
}

// The slot has the same name as the function it tests, so the call needs the leading "::". Without
// it the name would resolve to this slot, which takes no arguments.
void TstComponentPackage::writeUpdateInfoItem()
{
    QFETCH(QString, children);
    QFETCH(QString, item);
    QFETCH(QString, expected);
    QDomDocument doc;
    QVERIFY(parseComponentXml(componentInfoXml(children), &doc));
    ::writeUpdateInfoItem(doc, item, QStringLiteral("New"));
    QDomDocument want;
    QVERIFY(parseComponentXml(componentInfoXml(expected), &want));
    // Both sides go through the same serializer, and an indent of -1 adds no whitespace, so only
    // content and order of the elements count.
    QCOMPARE(doc.toString(-1), want.toString(-1));
}

void TstComponentPackage::fileNames_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");
    // The "!" is dropped, which leaves "Play Button". That name and the one with "-1" exist, so
    // "-2" is the first free one.
    QTest::newRow("free third name") << QStringList{ "Play Button.zvskc", "Play Button-1.zvskc" } << "Play Button!"
                                     << "Play Button-2.zvskc";
    // No character of the title is kept, so the name falls back to "component".
    QTest::newRow("nothing safe") << QStringList() << "???"
                                  << "component.zvskc";
    QTest::newRow("non-ASCII dropped") << QStringList() << QString::fromUtf8("Über") << "ber.zvskc";
    QTest::newRow("case differs") << QStringList{ "button.zvskc" } << "Button"
                                  << "Button.zvskc";
    // Slash and backslash go but dots stay, so the result is a plain file name in the given
    // directory and not a path out of it.
    QTest::newRow("separators dropped") << QStringList() << "../a/b\\c"
                                        << "..abc.zvskc";
}

void TstComponentPackage::fileNames()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, title);
    QTemporaryDir dir;
    for (const QString &name : existing) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString name = componentPackageFileName(QDir(dir.path()), title);
    // Where names are compared ignoring case, "Button" would be taken.
    if (QTest::currentDataTag() == QByteArray("case differs") && QFile::exists(dir.filePath("BUTTON.zvskc")))
        return;
    QTEST(name, "expected");
}

void TstComponentPackage::packagesWePassPeers()
{
    // A title as long as a file system takes: the name is cut to fit.
    const QString longTitle = QString(400, QLatin1Char('x'));
    const QString name = componentPackageFileName(QDir(m_dir.path()), longTitle);
    // The limit is counted in UTF-8 bytes and includes the suffix, not just the title.
    QVERIFY(name.toUtf8().size() <= 255);
    const QString path = m_dir.filePath(name);
    // "&" and "<" have to be escaped in the XML. Reading the title back unchanged further down
    // shows that escaping and parsing match.
    const QByteArray info = newComponentInfo(QStringLiteral("Peers & <Co>"), QStringLiteral("Me"));
    QVERIFY(info.startsWith("<?xml version='1.0' encoding='utf-8'?>\n<componentinfo>\n  <title>"));
    QCOMPARE(writeNewComponentPackage(path, "<?xml version='1.0' encoding='utf-8'?>\n<skin/>\n", componentTestPicture(),
                                      info),
             0);

    ZipFile zip;
    QCOMPARE(zip.load(path), 0);
    QStringList names;
    for (const ZipFileEntry &e : zip.entries())
        names << e.fileName;
    // Pins the order of the members as well as their names.
    QCOMPARE(names, (QStringList{ "component.xml", "preview.png", "info.xml" }));
    const ComponentPackage package = readComponentPackage(path);
    QVERIFY(package.ok);
    QCOMPARE(package.title, QStringLiteral("Peers & <Co>"));
    QCOMPARE(package.version, QStringLiteral("3"));

    // A rewrite is indented by 1.
    QDomDocument doc;
    QVERIFY(parseComponentXml(package.infoXml, &doc));
    ::writeUpdateInfoItem(doc, QStringLiteral("author"), QStringLiteral("You"));
    // The single space is what distinguishes the rewrite, since newComponentInfo indents its
    // elements by two.
    QVERIFY(rewrittenComponentInfo(doc).contains("\n <author>You</author>\n"));

    QString out;
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), { "-t", path });
    // Also false when the program cannot be started, so a missing unzip fails the test instead of
    // skipping it.
    QVERIFY(unzip.waitForFinished());
    QVERIFY2(unzip.exitCode() == 0, unzip.readAll().constData());
    // The zipfile module reads its command line only when run as __main__. sys.argv is rebuilt
    // first so that it sees "-t" and the path.
    QVERIFY2(runPython(QStringLiteral("import runpy, sys; sys.argv = ['zipfile', '-t', sys.argv[1]]; "
                                      "runpy.run_module('zipfile', run_name='__main__')"),
                       { path }, &out),
             qPrintable(out));
    const QString infoPath = m_dir.filePath(QStringLiteral("info.xml"));
    QFile infoFile(infoPath);
    QVERIFY(infoFile.open(QIODevice::WriteOnly));
    infoFile.write(package.infoXml);
    infoFile.close();
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), { "--noout", infoPath });
    QVERIFY(xmllint.waitForFinished());
    QVERIFY2(xmllint.exitCode() == 0, xmllint.readAllStandardError().constData());
}

// Q_OBJECT is used in a .cpp file here, so the moc output has to be included at the end, after the
// class is complete.
QTEST_MAIN(TstComponentPackage)
#include "tst_componentpackage.moc"
