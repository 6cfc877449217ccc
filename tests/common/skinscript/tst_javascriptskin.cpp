// The skin script generator: scopes, files, gzip data, variables and the layout of "skin.js".
#include "support/skinscriptfixtures.h"

#include "progress/zvprogress.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementtext.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/resources/skinvariable.h"
#include "skinscript/javascriptskinbase.h"
#include "skinscript/javascriptskinhotspot.h"
#include "skinscript/jsskinelement.h"
#include "system/zvcheckedfile.h"

#include <QScopeGuard>
#include <QtTest>

#include <cerrno>

namespace {

// Tests the generator that turns a Skin into the lines of "skin.js" and the files beside it. The
// usual path is to build a skin, construct JavaScriptSkin, call createSkinElements() to make the
// scopes, and then getCode() for the script. Tests of one part fill the generator's public maps
// and flags between those two calls, or call a single step such as initSkinVars(), addImage() or
// saveFiles() directly. Expected lines are compared exactly, TABs included, and most scripts are
// also parsed by nodeCheck. The gzip functions are tested against the gzip tools, against damaged
// data and against random changes.
QSharedPointer<Skin> plainSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    // With an empty stylesheet the script has no style lines, so layout tests can count lines and
    // styleBlock() can set its own text.
    skin->embeddedStylesheet.clear();
    // The folder part is there on purpose: the script's header must show the bare file name.
    skin->fileName = QStringLiteral("/skins/plain.zvsk");
    return skin;
}

// A logic block on element whose one condition compares the named variable.
void addVariableCondition(const QSharedPointer<SkinElement> &element, const QString &name)
{
    // Builds the chain by hand: the block holds an expression, which holds the condition. Each
    // part is made with its parent and must also be appended to the parent's list.
    auto block = QSharedPointer<SkinElementLogicBlock>::create(element, LogicPropertyAlpha);
    auto expression = QSharedPointer<SkinElementLogicExpression>::create(block.data(), LogicPropertyAlpha);
    auto condition = QSharedPointer<SkinElementLogicCondition>::create(expression);
    condition->logicTrigger = LogicTriggerVariable;
    condition->variableName = name;
    expression->conditions.append(condition);
    block->expressions.append(expression);
    element->logicBlocks.append(block);
}

// Matches a whole line, TABs included, and gives -1 when there is none. Callers check that the
// position is above 0 before they look at the lines around it.
qsizetype indexOf(const QStringList &lines, const QString &line, qsizetype from = 0)
{
    return lines.indexOf(line, from);
}

// Stops after a number of steps, as a user's Cancel does.
class CancelingProgress : public ZvProgress
{
public:
    void step() override
    {
        // Counting comes first, so with cancelAt = 2 the second step is counted and also cancels.
        ++steps;
        if (steps >= cancelAt)
            setCanceled(true);
    }
    int steps = 0;
    // Far above the number of steps in these tests, so progress is not cancelled unless a test
    // lowers it.
    int cancelAt = 1000;
};

} // namespace

// Each slot builds its own skin and generator, so no skin state passes from one test to the next.
// Slots ending in _data supply the rows for the slot of the same name without that ending.
class TestJavaScriptSkin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlaceholders(); }

    void outputFolder_data();
    void outputFolder();
    void scopes();
    void images();
    void svgImages();
    void gzipRoundTrip();
    void ungzipRefusesBadData_data();
    void ungzipRefusesBadData();
    void saveFiles();
    void saveFilesFails_data();
    void saveFilesFails();
    void saveFilesNamesEveryFailure();
    void generateImagesSteps();
    void variableLines_data();
    void variableLines();
    void variableEvents();
    void configuredValues();
    void ungzipMutations();
    void layoutWithoutMarkers();
    void layoutWithMarkersAndPreload();
    void classOrder();
    void hotspotDispatch();
    void keyHandlers();
    void styleBlock_data();
    void styleBlock();
    void translationsAndYoutube();
    void goneSkin();
    void goldenScripts_data();
    void goldenScripts();
};

// Exactly one trailing slash is removed: "images//" keeps one of its two.
void TestJavaScriptSkin::outputFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "images"
                           << "images";
    QTest::newRow("one slash") << "images/"
                               << "images";
    QTest::newRow("two slashes") << "images//"
                                 << "images/";
    QTest::newRow("nested") << "a/b/"
                            << "a/b";
}

void TestJavaScriptSkin::outputFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    JavaScriptSkin generator(plainSkin(), folder, false);
    QCOMPARE(generator.outputFolder, expected);
}

// Checks which elements open a scope of their own, how the scopes nest and in which order they are
// listed.
void TestJavaScriptSkin::scopes()
{
    QSharedPointer<Skin> skin = plainSkin();
    {
        // The root scope exists even for a skin without further elements, but getBaseList() does
        // not include it.
        JavaScriptSkin generator(skin, QStringLiteral("images"), false);
        generator.createSkinElements();
        QVERIFY(generator.rootScope);
        QVERIFY(generator.getBaseList().isEmpty());
    }
    // The cloner, the hotspot inside it and the marked container each open a scope. The container
    // "inner" does not and belongs to the hotspot's scope.
    auto cloner = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("cloner"));
    auto hotspot = addNew<SkinElementHotspot>(skin, cloner, QStringLiteral("ht"));
    auto inner = addNew<SkinElementContainer>(skin, hotspot, QStringLiteral("inner"));
    auto templ = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("templ"));
    markAsCloneTemplate(skin, templ);
    // A cloner that markers also use as a template gets its cloner scope only.
    auto both = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("both"));
    markAsCloneTemplate(skin, both);

    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    const QList<JavaScriptSkinBase *> bases = generator.getBaseList();
    // A second scope for "both" would make this five.
    QCOMPARE(bases.size(), 4);
    // Breadth first: the root's scopes in creation order, then the one inside the cloner.
    QCOMPARE(bases.at(0)->scopeElement, cloner);
    QCOMPARE(bases.at(1)->scopeElement, templ);
    QCOMPARE(bases.at(2)->scopeElement, both);
    QCOMPARE(bases.at(3)->scopeElement, hotspot);
    // A hotspot's scope is an object of a class of its own, not just the base class with another
    // element.
    QVERIFY(dynamic_cast<JavaScriptSkinHotspot *>(bases.at(3)));
    QCOMPARE(bases.at(3)->parentScope, bases.at(0));
    QCOMPARE(generator.findBase(hotspot), bases.at(3));
    // findBase() finds a scope by the element that opens it. An element that merely lies inside a
    // scope gives null, and so does the root.
    QCOMPARE(generator.findBase(inner), nullptr);
    QCOMPARE(generator.findBase(skin->root), nullptr);
    // Every element has a generator, bound to the scope it belongs to.
    QCOMPARE(generator.rootScope->getJsElement(inner)->scope, bases.at(3));
    // An element that opens a scope is bound to that new scope, not to the one around it.
    QCOMPARE(generator.rootScope->getJsElement(cloner)->scope, bases.at(0));
    QCOMPARE(generator.rootScope->getJsElement(skin->root)->scope, generator.rootScope);
}

// Adding a name again replaces its data but appends to the preload list once more. So "two" wins,
// and a.png stands in the list twice.
void TestJavaScriptSkin::images()
{
    JavaScriptSkin generator(plainSkin(), QStringLiteral("images"), false);
    generator.addImage(QStringLiteral("images/a.png"), "one", true);
    generator.addImage(QStringLiteral("images/a.png"), "two", true);
    generator.addImage(QStringLiteral("images/b.png"), "three", false);
    QCOMPARE(generator.fileMap.value(QStringLiteral("images/a.png")), QByteArray("two"));
    QCOMPARE(generator.preloadList, QStringList({ "images/a.png", "images/a.png" }));
    // Two names were added in three calls. The third image was added without preload and is
    // missing from that list only.
    QCOMPARE(generator.fileMap.size(), 2);
}

// Covers what addSvgImage() stores by default, with svgToPng and with gzipSvg.
void TestJavaScriptSkin::svgImages()
{
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='8'>"
                           "<rect width='10' height='8' fill='red'/></svg>";
    JavaScriptSkin generator(plainSkin(), QStringLiteral("images"), false);
    // The input is compressed and gzipSvg is not set, so the stored data is the unpacked SVG
    // although the name keeps its svgz ending.
    generator.addSvgImage(QStringLiteral("images/icon.svgz"), makeGzip(svg), QSize(), false);
    QCOMPARE(generator.fileMap.value(QStringLiteral("images/icon.svgz")), svg);
    QImage png = QImage::fromData(generator.fileMap.value(QStringLiteral("images/icon.png")), "PNG");
    // No size was passed, so it comes from the SVG itself, doubled: 10 x 8 gives 20 x 16.
    QCOMPARE(png.size(), QSize(20, 16));
    // The pixel lies well inside the rectangle that fills the whole picture, so smoothing at the
    // edges cannot change its colour.
    QCOMPARE(QColor(png.pixel(5, 5)), QColor(Qt::red));

    JavaScriptSkin pngOnly(plainSkin(), QStringLiteral("images"), false);
    // With this flag the PNG is stored alone and the SVG gets no entry.
    pngOnly.svgToPng = true;
    pngOnly.addSvgImage(QStringLiteral("images/icon.svg"), svg, QSize(4, 4), false);
    QCOMPARE(pngOnly.fileMap.keys(), QStringList({ "images/icon.png" }));

    JavaScriptSkin zipped(plainSkin(), QStringLiteral("images"), false);
    // Here plain input goes in, and what is stored must unpack to the same bytes.
    zipped.gzipSvg = true;
    zipped.addSvgImage(QStringLiteral("images/icon.svgz"), svg, QSize(4, 4), false);
    QCOMPARE(makeUngzip(zipped.fileMap.value(QStringLiteral("images/icon.svgz"))), svg);
}

void TestJavaScriptSkin::gzipRoundTrip()
{
    QByteArray data;
    // Multiplying by 7919 and reducing modulo 1013 makes neighbouring numbers differ, so the data
    // is not one simple repeat.
    for (int i = 0; i < 5000; ++i)
        data += QByteArray::number(i * 7919 % 1013) + ' ';
    const QByteArray gz = makeGzip(data);
    QVERIFY(gz.startsWith("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x00"));
    // Data that is already gzip comes back unchanged, so a second call does not wrap it twice.
    QCOMPARE(makeGzip(gz), gz);
    QCOMPARE(makeUngzip(gz), data);
    // Data without the gzip signature passes through unchanged. Callers can hand over either form.
    QCOMPARE(makeUngzip(data), data);
    QCOMPARE(makeUngzip(makeGzip(QByteArray())), QByteArray());
    // The lowest byte comes first, as in the gzip trailer: 01 02 03 04 reads as 0x04030201.
    QCOMPARE(readUInt32(QByteArray("\x01\x02\x03\x04", 4), 0), quint32(0x04030201));

    // Real peers: gzip accepts it and zcat gives the data back.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("d.svgz")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(gz);
    // The file must be closed before gzip opens it, otherwise bytes could still sit in the write
    // buffer.
    file.close();
    QProcess test;
    // Needs gzip and zcat on the search path. Without them the process does not start and the wait
    // below fails.
    test.start(QStringLiteral("gzip"), { QStringLiteral("-t"), file.fileName() });
    QVERIFY(test.waitForFinished());
    QCOMPARE(test.exitCode(), 0);
    QProcess zcat;
    zcat.start(QStringLiteral("zcat"), { file.fileName() });
    QVERIFY(zcat.waitForFinished());
    QCOMPARE(zcat.readAllStandardOutput(), data);

    // gzip itself writes the file name into the header: still read.
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), { QStringLiteral("-c"), QStringLiteral("-N") });
    QVERIFY(gzip.waitForStarted());
    gzip.write(data);
    // Tells gzip that its input has ended. Without it gzip would go on waiting for more and the
    // wait for its end would time out.
    gzip.closeWriteChannel();
    QVERIFY(gzip.waitForFinished());
    QCOMPARE(makeUngzip(gzip.readAllStandardOutput()), data);
}

// A gzip member ends with eight bytes: the checksum in four and the unpacked size in four, lowest
// byte first. Most rows damage one of these or the stream before them.
void TestJavaScriptSkin::ungzipRefusesBadData_data()
{
    QTest::addColumn<QByteArray>("data");
    const QByteArray good = makeGzip(QByteArray(1000, 'x'));
    QByteArray badCrc = good;
    // The sixth byte from the end lies in the checksum, which covers the eighth to the fifth. XOR
    // with a non-zero value changes the byte whatever it was.
    badCrc[badCrc.size() - 6] = char(badCrc.at(badCrc.size() - 6) ^ 0x55);
    QByteArray forgedSize = good;
    // The trailer now claims 0x7fffffff bytes, close to 2 GiB, for data that unpacks to 1000.
    forgedSize.replace(forgedSize.size() - 4, 4, QByteArray("\xff\xff\xff\x7f", 4));
    QByteArray smallSize = good;
    // Claims 16 bytes where the stream gives 1000.
    smallSize.replace(smallSize.size() - 4, 4, QByteArray("\x10\x00\x00\x00", 4));
    // Ten bytes of header and eight of trailer make 18, the least a member can have even before
    // its stream.
    QTest::newRow("under 18 bytes") << QByteArray("\x1f\x8b\x08\x00", 4);
    QTest::newRow("bad crc") << badCrc;
    QTest::newRow("forged large size") << forgedSize;
    QTest::newRow("size too small") << smallSize;
    // Nine bytes less removes the whole trailer and the last byte of the stream.
    QTest::newRow("truncated") << good.left(good.size() - 9);
    // The header is valid and the trailer claims five bytes, but the 14 bytes between them are not
    // a compressed stream.
    QTest::newRow("garbage stream") << QByteArray(
        "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x00garbagegarbage\x00\x00\x00\x00\x05\x00\x00\x00", 32);
}

void TestJavaScriptSkin::ungzipRefusesBadData()
{
    QFETCH(QByteArray, data);
    // A refusal shows as an empty result, not as the input passed through, because the data does
    // carry the gzip signature.
    QVERIFY(makeUngzip(data).isEmpty());
}

// Checks the written files and their list, then that a second run leaves unchanged files alone.
void TestJavaScriptSkin::saveFiles()
{
    QTemporaryDir dir;
    JavaScriptSkin generator(plainSkin(), QStringLiteral("images"), false);
    // The names in fileMap are relative to this folder. Missing subfolders such as images/sub are
    // created on saving.
    generator.outputPath = dir.path();
    generator.addImage(QStringLiteral("images/b.png"), "bbb", false);
    generator.addImage(QStringLiteral("images/sub/a.png"), "aa", false);
    QStringList files;
    const ZvResult<> saved = generator.saveFiles(&files);
    QVERIFY2(saved, qPrintable(saved.error()));
    QCOMPARE(files, QStringList({ dir.filePath("images/b.png"), dir.filePath("images/sub/a.png") }));
    QFile a(dir.filePath(QStringLiteral("images/sub/a.png")));
    QVERIFY(a.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), QByteArray("aa"));
    a.close();

    // A second run with the same files writes nothing, and still names them.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString &path : files) {
        QFile f(path);
        // setFileTime() works on an open file, so each one is opened although nothing is written
        // to it.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    JavaScriptSkin again(plainSkin(), QStringLiteral("images"), false);
    again.outputPath = dir.path();
    again.fileMap = generator.fileMap;
    // Only this entry differs from what is on disk, so b.png must be rewritten and a.png must not.
    again.fileMap[QStringLiteral("images/b.png")] = "ccc";
    QStringList second;
    QVERIFY(again.saveFiles(&second));
    QCOMPARE(second, files);
    // Compared in whole seconds, because a file system may store times less finely than QDateTime
    // does.
    QCOMPARE(QFileInfo(files.at(1)).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    QVERIFY(QFileInfo(files.at(0)).lastModified() > old);
}

void TestJavaScriptSkin::saveFilesFails_data()
{
    QTest::addColumn<QString>("name");     // the file that fails, below the output folder
    QTest::addColumn<int>("error");        // injected into its writes; 0: no injection
    QTest::addColumn<QString>("expected"); // the error, %1 the failing path
    QTest::newRow("full disk") << "images/full.png" << ENOSPC << "The disk is full: could not write %1";
    // The name matters: saveFilesFails() looks for "long" in it and then passes 3 instead of 0 to
    // the injection.
    QTest::newRow("full disk after some bytes")
        << "images/long.png" << ENOSPC << "The disk is full: could not write %1";
    QTest::newRow("disk error") << "images/bad.png" << EIO << "The disk reported an error: could not write %1";
    // Nothing is injected here. The test creates a folder of that name, and that alone makes the
    // write fail.
    QTest::newRow("folder in the way") << "images/blocked.png" << 0 << "A folder has that name: could not write %1";
    // The name leads out of the output folder, so it is refused before any write.
    QTest::newRow("outside the output") << "../escaped.png" << 0 << "Cannot write to file '%1'";
}

// Each failing file is named with its reason; the others are written and listed, the failing
// one is not listed and not left half written.
void TestJavaScriptSkin::saveFilesFails()
{
    QFETCH(QString, name);
    QFETCH(int, error);
    QFETCH(QString, expected);
    // A failed check returns from the function at once. The guard still turns the injection off,
    // so it cannot reach the next row.
    auto restore = qScopeGuard([] { ZvCheckedFile::failWritesForTesting(0); });
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    // Creates the images folder and, as a folder, the name that the blocked row wants to write as
    // a file.
    QVERIFY(QDir().mkpath(out + QStringLiteral("/images/blocked.png")));
    // The injection is tied to the file name, so a.png and z.png are written normally in the same
    // run.
    if (error)
        ZvCheckedFile::failWritesForTesting(error, QFileInfo(name).fileName(), name.contains("long") ? 3 : 0);
    JavaScriptSkin generator(plainSkin(), QStringLiteral("images"), false);
    generator.outputPath = out;
    generator.addImage(QStringLiteral("images/a.png"), "aaaaaa", false);
    generator.addImage(name, "xxxxxx", false);
    generator.addImage(QStringLiteral("images/z.png"), "zzzzzz", false);
    QStringList files;
    const ZvResult<> saved = generator.saveFiles(&files);
    QVERIFY(!saved);
    const QString failing = QDir(out).filePath(name);
    // The refusal shows the path as it was joined, with its "..", while the write errors show it
    // cleaned.
    const QString shown = expected.startsWith("Cannot") ? failing : QDir::cleanPath(failing);
    QCOMPARE(saved.error(), expected.arg(shown));
    // z.png comes after the failing file, which shows that saving goes on after an error.
    QCOMPARE(files, QStringList({ QDir(out).filePath("images/a.png"), QDir(out).filePath("images/z.png") }));
    QCOMPARE(QFile(QDir(out).filePath("images/z.png")).size(), 6);
    // isFile() is false for a missing path and for a folder, so one check serves the blocked row
    // too.
    QVERIFY(!QFileInfo(QDir::cleanPath(failing)).isFile());
}

// Several refused names in one run: each adds its own line to the error, and the valid file is
// still written.
void TestJavaScriptSkin::saveFilesNamesEveryFailure()
{
    QTemporaryDir dir;
    JavaScriptSkin generator(plainSkin(), QStringLiteral("images"), false);
    generator.outputPath = dir.filePath(QStringLiteral("out"));
    generator.addImage(QStringLiteral("../escaped.png"), "x", false);
    // An absolute name is refused although the folder it points to exists and can be written.
    generator.addImage(dir.filePath(QStringLiteral("absolute.png")), "x", false);
    // A ".." that stays within the output folder is accepted. The path is judged by where it ends,
    // not by the dots in it.
    generator.addImage(QStringLiteral("images/../images/ok.png"), "x", false);
    QStringList files;
    const ZvResult<> saved = generator.saveFiles(&files);
    QVERIFY(!saved);
    // Two refused names give two lines, separated by a line break.
    QCOMPARE(saved.error().split('\n').size(), 2);
    QCOMPARE(files.size(), 1);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("escaped.png"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("absolute.png"))));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("out/images/ok.png"))));
}

void TestJavaScriptSkin::generateImagesSteps()
{
    QSharedPointer<Skin> skin = plainSkin();
    // Five containers and the root element make six elements, and each takes one step.
    for (int i = 0; i < 5; ++i)
        addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("c%1").arg(i));
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    auto progress = QSharedPointer<CancelingProgress>::create();
    QVERIFY(generator.generateImages(progress));
    QCOMPARE(progress->maximum(), 6);
    QCOMPARE(progress->steps, 6);

    auto canceling = QSharedPointer<CancelingProgress>::create();
    // Stops after the second of six elements. The result is still true: a cancel does not count as
    // an error.
    canceling->cancelAt = 2;
    QVERIFY(generator.generateImages(canceling));
    QCOMPARE(canceling->steps, 2);
    // A null progress is allowed, and the images are then generated without any reports.
    QVERIFY(generator.generateImages(QSharedPointer<ZvProgress>()));
}

// The type column is 0 for text, 1 for a number and 2 for a boolean. Property type 3 adds nothing
// to the options, while 0 adds the customProperty part.
void TestJavaScriptSkin::variableLines_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("propertyType");
    QTest::addColumn<bool>("expose");
    QTest::addColumn<QString>("line");
    QTest::newRow("empty number") << 1 << "" << 3 << false << "player.addVariable('v', 1, 0, { ignoreInState: 0  });";
    // An exposed variable gets ignoreInState 1, the others 0.
    QTest::newRow("number") << 1 << "2.5" << 3 << true << "player.addVariable('v', 1, 2.5, { ignoreInState: 1  });";
    // Text that is not a number becomes 0, so nothing of it is copied into the script.
    QTest::newRow("no number") << 1 << "1);alert(1" << 3 << false
                               << "player.addVariable('v', 1, 0, { ignoreInState: 0  });";
    // Too large for a double, so it converts to infinity. That is not written as a number and
    // becomes 0 as well.
    QTest::newRow("infinite") << 1 << "1e999" << 3 << false << "player.addVariable('v', 1, 0, { ignoreInState: 0  });";
    QTest::newRow("empty boolean") << 2 << "" << 3 << false
                                   << "player.addVariable('v', 2, false, { ignoreInState: 0  });";
    QTest::newRow("boolean") << 2 << "true" << 3 << false << "player.addVariable('v', 2, true, { ignoreInState: 0  });";
    // A boolean value that is not "true" is written as false, never as the text itself.
    QTest::newRow("bad boolean") << 2 << "x()" << 3 << false
                                 << "player.addVariable('v', 2, false, { ignoreInState: 0  });";
    QTest::newRow("empty text") << 0 << "" << 3 << false << "player.addVariable('v', 0, \"\", { ignoreInState: 0  });";
    // The quote and the line break are escaped, and "</" becomes "<\/", so the text cannot close a
    // script element around it.
    QTest::newRow("hostile text") << 0 << "a\"b\n</script>" << 3 << false
                                  << "player.addVariable('v', 0, \"a\\\"b\\n<\\/script>\", { ignoreInState: 0  });";
    // The initial value 3 appears twice, as the value and as defaultValue of the property.
    QTest::newRow("custom property")
        << 1 << "3" << 0 << false
        << "player.addVariable('v', 1, 3, { ignoreInState: 0 , customProperty: { variableType: 1, "
           "propertyType: 0, defaultValue: 3 } });";
}

void TestJavaScriptSkin::variableLines()
{
    QFETCH(int, type);
    QFETCH(QString, value);
    QFETCH(int, propertyType);
    QFETCH(bool, expose);
    QFETCH(QString, line);
    QSharedPointer<Skin> skin = plainSkin();
    SkinVariable *v = fixtureVariable(skin, QStringLiteral("v"), SkinVariableType(type), value);
    v->propertyType = SkinVariablePropertyType(propertyType);
    v->expose = expose;
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    // Enough on its own to fill variableLines; no scopes or elements are needed.
    generator.initSkinVars();
    QCOMPARE(generator.variableLines, QStringList({ line }));
    QVERIFY2(nodeCheck(line, true).isEmpty(), qPrintable(nodeCheck(line, true)));
}

// Checks which variables get an event number, starting from 100, and in which order.
void TestJavaScriptSkin::variableEvents()
{
    QSharedPointer<Skin> skin = plainSkin();
    SkinVariable *a = fixtureVariable(skin, QStringLiteral("a"), VariableTypeNumber, QStringLiteral("1"));
    SkinVariable *b = fixtureVariable(skin, QStringLiteral("b"), VariableTypeNumber, QStringLiteral("1"));
    SkinVariable *c = fixtureVariable(skin, QStringLiteral("c"), VariableTypeText, QStringLiteral("x"));
    // The block of c depends on a, so a needs an event although no element refers to it.
    c->logicBlock = QSharedPointer<SkinElementLogicBlock>::create(c);
    auto expression = QSharedPointer<SkinElementLogicExpression>::create(c->logicBlock.data(), LogicPropertyAlpha);
    auto condition = QSharedPointer<SkinElementLogicCondition>::create(expression);
    condition->logicTrigger = LogicTriggerVariable;
    condition->variableName = QStringLiteral("a");
    expression->conditions.append(condition);
    c->logicBlock->expressions.append(expression);
    auto outer = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("outer"));
    auto deep = addNew<SkinElementContainer>(skin, outer, QStringLiteral("deep"));
    auto second = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("second"));
    addVariableCondition(deep, QStringLiteral("c"));
    addVariableCondition(second, QStringLiteral("b"));
    // No variable has this name, so the condition must not take up a number.
    addVariableCondition(second, QStringLiteral("nosuch"));

    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.registerVariableEvents();
    // Breadth first over the elements, then the variables' own blocks.
    QCOMPARE(generator.variableEvents, (QMap<int, QString>{ { 100, "b" }, { 101, "c" }, { 102, "a" } }));
    // A variable that already has a number is not added again, and a null pointer is ignored. The
    // size stays at three.
    generator.registerVariableEvent(b);
    generator.registerVariableEvent(nullptr);
    QCOMPARE(generator.variableEvents.size(), 3);
    // After clearing, the numbers start again at 100, and registering a twice still uses one
    // number.
    generator.variableEvents.clear();
    generator.registerVariableEvent(a);
    generator.registerVariableEvent(a);
    generator.registerVariableEvent(b);
    QCOMPARE(generator.variableEvents, (QMap<int, QString>{ { 100, "a" }, { 101, "b" } }));
}

// Values from the configuration replace the initial values and go through the same conversion to a
// literal.
void TestJavaScriptSkin::configuredValues()
{
    QSharedPointer<Skin> skin = plainSkin();
    fixtureVariable(skin, QStringLiteral("n"), VariableTypeNumber, QStringLiteral("1"));
    fixtureVariable(skin, QStringLiteral("bad"), VariableTypeNumber, QStringLiteral("1"));
    fixtureVariable(skin, QStringLiteral("b"), VariableTypeBoolean, QStringLiteral("false"));
    fixtureVariable(skin, QStringLiteral("t"), VariableTypeText, QStringLiteral("x"));
    fixtureVariable(skin, QStringLiteral("kept"), VariableTypeText, QStringLiteral("initial"));
    // Names are compared with their case, so "Kept" does not reach the variable "kept", which
    // keeps its initial value.
    const QMap<QString, QVariant> configuration{ { QStringLiteral("n"), 2.5 },
                                                 { QStringLiteral("bad"), QStringLiteral("NaN") },
                                                 { QStringLiteral("b"), true },
                                                 { QStringLiteral("t"), QStringLiteral("it's") },
                                                 { QStringLiteral("Kept"), QStringLiteral("other case") } };
    const QStringList lines = generateScript(skin, QString(), configuration);
    // The variable lines follow directly after the function's opening line at index 5. The value
    // "NaN" gives 0, not the initial value 1.
    QCOMPARE(lines.mid(6, 5), QStringList({ "\tplayer.addVariable('n', 1, 2.5, { ignoreInState: 0  });",
                                            "\tplayer.addVariable('bad', 1, 0, { ignoreInState: 0  });",
                                            "\tplayer.addVariable('b', 2, true, { ignoreInState: 0  });",
                                            "\tplayer.addVariable('t', 0, \"it\\'s\", { ignoreInState: 0  });",
                                            "\tplayer.addVariable('kept', 0, \"initial\", { ignoreInState: 0  });" }));
}

void TestJavaScriptSkin::ungzipMutations()
{
    // Damaged copies of a valid member give nothing or the original data, never anything else.
    QByteArray data;
    for (int i = 0; i < 3000; ++i)
        data += char('a' + i % 23);
    const QByteArray good = makeGzip(data);
    // The fixed seed gives the same changes on every run, so the round number in a failure message
    // is enough to repeat it.
    QRandomGenerator random(19);
    // Each refusal writes a debug line; thousands of them would only bury the test's output.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // Message handlers are global to the process, so the previous one must come back even when a
    // check fails early.
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    for (int round = 0; round < 3000; ++round) {
        QByteArray bad = good;
        const int changes = 1 + random.bounded(4);
        for (int c = 0; c < changes; ++c) {
            const int at = random.bounded(int(bad.size()));
            switch (random.bounded(3)) {
            // The new byte can equal the old one. The copy is then undamaged, which is one reason
            // why the original data also counts as a right result.
            case 0: bad[at] = char(random.bounded(256)); break;
            // At least two bytes stay, so the signature can survive and the next random position
            // has a range above zero.
            case 1: bad.truncate(qMax(2, at)); break;
            default: bad.insert(at, char(random.bounded(256))); break;
            }
        }
        // Without the signature makeUngzip() returns its input unchanged, which would be neither
        // empty nor the original data.
        if (!bad.startsWith("\x1f\x8b"))
            continue;
        const QByteArray out = makeUngzip(bad);
        QVERIFY2(out.isEmpty() || out == data, qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

// Pins the script of a simple skin: the header, the opening lines, the listeners and their order,
// and the parts that must be absent.
void TestJavaScriptSkin::layoutWithoutMarkers()
{
    QSharedPointer<Skin> skin = plainSkin();
    // Left and bottom differ from each other and from 0, so the expected call shows that left is
    // the first argument and bottom the last.
    skin->marginLeft = 10;
    skin->marginBottom = 20;
    addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("a"));
    const QStringList lines = generateScript(skin);
    QCOMPARE(lines.at(0), QStringLiteral("// Zevrin Software - Skin"));
    QCOMPARE(lines.at(2), QStringLiteral("// Filename: plain.zvsk"));
    QVERIFY(lines.at(3).startsWith(QStringLiteral("// Generated ")));
    // The text "// Generated " is 13 characters long, and the rest must be a valid ISO date.
    QVERIFY(QDateTime::fromString(lines.at(3).mid(13), Qt::ISODate).isValid());
    QCOMPARE(lines.at(5), QStringLiteral("function rundivoSkin(player,base) {"));
    QCOMPARE(lines.at(6), QStringLiteral("\tvar me=this;"));
    QCOMPARE(lines.at(9), QStringLiteral("\tvar skinKeyPressedKey = 0;"));
    QVERIFY(lines.contains(QStringLiteral("\tplayer.setMargins(10,0,0,20);")));
    const QString script = joined(lines);
    // Code for markers, hotspots and preloading is left out when the skin has nothing that needs
    // it.
    QVERIFY(!script.contains(QLatin1String("nodeMarker")));
    QVERIFY(!script.contains(QLatin1String("hotspotTemplates")));
    QVERIFY(!script.contains(QLatin1String("preloadImages")));
    const qsizetype changenode = indexOf(lines, QStringLiteral("\tplayer.addListener('changenode', function() {"));
    QVERIFY(changenode > 0);
    QCOMPARE(lines.at(changenode + 1), QStringLiteral("\t\tme.zvUserdata=player.userdata;"));
    QCOMPARE(lines.at(changenode + 2), QStringLiteral("\t});"));
    QCOMPARE(lines.at(changenode + 3), QStringLiteral("\tme.skinTimerEvent=function() {"));
    QCOMPARE(lines.at(changenode + 4), QStringLiteral("\t\tme.zvCurrentTime=new Date().getTime();"));
    QCOMPARE(lines.at(changenode + 5), QStringLiteral("\t};"));
    QCOMPARE(lines.at(changenode + 6), QStringLiteral("\tplayer.addListener('timer', me.skinTimerEvent);"));
    // The skin is added after the changenode and timer listeners are registered.
    QCOMPARE(lines.at(changenode + 7), QStringLiteral("\tme.addSkin();"));
    // Always there: the three Enter/space handlers and the first tick; no key handlers.
    QCOMPARE(script.count(QLatin1String("e.key === 'Enter' || e.key === ' '")), 3);
    QVERIFY(lines.contains(QStringLiteral("\tme.skinTimerEvent();")));
    QVERIFY(!script.contains(QLatin1String("var keyText")));
    QCOMPARE(lines.last(), QStringLiteral("};"));
    // Generating the script also changes the skin: its root element gets this fixed uid.
    QCOMPARE(skin->root->uid, QStringLiteral("rootElement"));
    QVERIFY2(nodeCheck(script).isEmpty(), qPrintable(nodeCheck(script)));
}

// The counterpart of the previous test: with a marker, a hotspot and a preloaded image, those
// parts must be present.
void TestJavaScriptSkin::layoutWithMarkersAndPreload()
{
    QSharedPointer<Skin> skin = plainSkin();
    addNew<SkinElementMarker>(skin, skin->root, QStringLiteral("marker"));
    addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("ht"));
    addNew<SkinElementText>(skin, skin->root, QStringLiteral("text"));
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    // Images are added after the elements are created and before getCode(), which writes the
    // preload list into the script.
    generator.addImage(QStringLiteral("images/a'b.png"), "x", true);
    const QStringList lines = generator.getCode();
    QVERIFY(lines.contains(QStringLiteral("\tvar nodeMarker=[];")));
    QVERIFY(lines.contains(QStringLiteral("\tvar hotspotTemplates={};")));
    const qsizetype preload = indexOf(lines, QStringLiteral("\tthis.preloadImages=function() {"));
    QVERIFY(preload > 0);
    // The path is escaped for a string literal, the quote as well as the slash, and joined to
    // basePath at run time.
    QCOMPARE(lines.at(preload + 2), QStringLiteral("\t\tpreLoadImg.src=basePath + 'images\\/a\\'b.png';"));
    QVERIFY(lines.contains(QStringLiteral("\t\tactiveNodeMarker=newMarker;")));
    QVERIFY(lines.contains(QStringLiteral("\t\tfor (const id in hotspotTemplates) {")));
    QVERIFY(lines.contains(QStringLiteral("\tdocument.fonts.onloadingdone = () => {")));
    const QString script = joined(lines);
    QVERIFY2(nodeCheck(script).isEmpty(), qPrintable(nodeCheck(script)));
}

// The tree nests a template in a cloner in a template. The class functions must come out innermost
// first.
void TestJavaScriptSkin::classOrder()
{
    QSharedPointer<Skin> skin = plainSkin();
    auto outer = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("outer"));
    markAsCloneTemplate(skin, outer);
    auto cloner = addNew<SkinElementCloner>(skin, outer, QStringLiteral("cloner"));
    static_cast<SkinElementCloner *>(cloner.data())->clonerSource = ElementClonerSourceNodes;
    auto inner = addNew<SkinElementContainer>(skin, cloner, QStringLiteral("inner"));
    markAsCloneTemplate(skin, inner);
    addNew<SkinElementContainer>(skin, inner, QStringLiteral("leaf"));
    const QStringList lines = generateScript(skin);
    const qsizetype innerClass =
        indexOf(lines, QStringLiteral("\tfunction SkinElement_inner_Class(parentScope,zvParent) {"));
    const qsizetype clonerClass = indexOf(
        lines, QStringLiteral("\tfunction SkinCloner_cloner_Class(nodeId, parentScope, zvParent, parameter) {"));
    const qsizetype outerClass =
        indexOf(lines, QStringLiteral("\tfunction SkinElement_outer_Class(parentScope,zvParent) {"));
    // A missing line gives -1. This check and the two comparisons below therefore also prove that
    // all three classes are present.
    QVERIFY(innerClass > 0);
    QVERIFY(innerClass < clonerClass);
    QVERIFY(clonerClass < outerClass);
    const QString script = joined(lines);
    QVERIFY2(nodeCheck(script).isEmpty(), qPrintable(nodeCheck(script)));
}

// Checks the function that picks the class for a hotspot by its skin id, and the forwarding of
// events from the root to the instances.
void TestJavaScriptSkin::hotspotDispatch()
{
    QSharedPointer<Skin> skin = plainSkin();
    auto a = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("A"));
    // The quote must be escaped in the string literal, while the class name drops it and is in
    // lower case: SkinHotspotClass_bx.
    addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("B'x"));
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    const QList<JavaScriptSkinBase *> bases = generator.getBaseList();
    for (JavaScriptSkinBase *base : bases)
        base->getCode();
    // Gives template A code for an event, so the root scope has to forward that event to A's
    // instances. Template B gets none and so no loop.
    bases.at(0)->codeMap[QStringLiteral("changenode")] << QStringLiteral("x();");
    bases.at(0)->codeMap[QStringLiteral("_timer")] << QStringLiteral("y();");
    generator.rootScope->codeMap[QStringLiteral("changenode")] << QStringLiteral("ignored");
    // Leaves the key with an empty list, so what stands there afterwards comes from
    // getHotspotCode() alone.
    generator.rootScope->codeMap[QStringLiteral("changenode")].clear();
    const QStringList lines = generator.getHotspotCode();
    // The first template is tested by its id and the last one is the plain else. An id that
    // matches no template thus gets the last class, and its skinid is overwritten with B'x.
    const QStringList expected = {
        "me.addSkinHotspot=function(hotspot) {",
        "\tvar hsinst = null;",
        "\t\tif (hotspot.skinid=='A') {",
        "\t\t\thotspot.skinid = 'A';",
        "\t\t\thsinst = new SkinHotspotClass_a(me, hotspot);",
        "\t\tif (!hotspotTemplates.hasOwnProperty(hotspot.skinid)) {",
        "\t\t\thotspotTemplates[hotspot.skinid] = [];",
        "\t\t}",
        "\t\thotspotTemplates[hotspot.skinid].push(hsinst);",
        "\t} else",
        "\t{",
        "\t\t\thotspot.skinid = 'B\\'x';",
        "\t\t\thsinst = new SkinHotspotClass_bx(me, hotspot);",
        "\t\tif (!hotspotTemplates.hasOwnProperty(hotspot.skinid)) {",
        "\t\t\thotspotTemplates[hotspot.skinid] = [];",
        "\t\t}",
        "\t\thotspotTemplates[hotspot.skinid].push(hsinst);",
        "\t}",
        "\treturn hsinst;",
        "}",
        "me.removeSkinHotspots=function() {",
        "\thotspotTemplates = {};",
        "}",
        "player.addListener('hotspotsremoved',function() {",
        "\t\tme.removeSkinHotspots();",
        "});",
    };
    QCOMPARE(lines, expected);
    // The loop runs over all instances made from A, and the hasOwnProperty test covers the case
    // that there are none yet.
    QCOMPARE(generator.rootScope->codeMap.value(QStringLiteral("changenode")),
             QStringList({ "if (hotspotTemplates.hasOwnProperty('A')) {",
                           "\tfor(var i = 0; i < hotspotTemplates['A'].length; i++) {",
                           "\t\thotspotTemplates['A'][i].zvEvent_changenode();", "\t}", "}" }));
    // The timer key is not an event of the player, so it must not be forwarded like one.
    QVERIFY(!generator.rootScope->codeMap.contains(QStringLiteral("_timer")));
    Q_UNUSED(a)

    // One template: no skin id test.
    QSharedPointer<Skin> single = plainSkin();
    addNew<SkinElementHotspot>(single, single->root, QStringLiteral("only"));
    JavaScriptSkin one(single, QStringLiteral("images"), false);
    one.createSkinElements();
    const QStringList oneLines = one.getHotspotCode();
    // With a single template the block opens without a condition, and every hotspot gets that
    // class.
    QCOMPARE(oneLines.at(2), QStringLiteral("\t{"));
    QVERIFY(!joined(oneLines).contains(QLatin1String("if (hotspot.skinid")));
}

// Keys with a text are compared with e.key and the others with the key code, in separate switches.
// The test fills the generator's maps directly instead of building actions.
void TestJavaScriptSkin::keyHandlers()
{
    QSharedPointer<Skin> skin = plainSkin();
    auto e = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("e"));
    e->keyCode = 65; // no key text: the skin's flag is cleared
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    // Codes 27 and 39 have a text and 65 has none, so 65 must appear in the switch by code.
    generator.keyTexts = { { 27, QStringLiteral("Escape") }, { 39, QStringLiteral("it's") } };
    // Two statements for one key end up in one case, joined by a line break within a single entry
    // of the line list.
    generator.keyDownClickMap = { { 27, { "click1();", "click2();" } }, { 65, { "clickA();" } } };
    generator.keyDownMouseDownMap = { { 27, { "down();" } } };
    generator.keyUpMap = { { 39, { "up();" } } };
    generator.keyPressedMap = { { 65, { "pressedA();" } } };
    const QStringList lines = generator.getCode();
    const qsizetype keydown = indexOf(lines, QStringLiteral("\tdocument.addEventListener('keydown', function(e) {"));
    QVERIFY(keydown > 0);
    const QStringList expectedDown = {
        "\tdocument.addEventListener('keydown', function(e) {",
        "\t\tvar keyText = e.key;",
        "\t\tvar keyCode = e.which || e.keyCode;",
        "\t\tme.skinKeyPressedKey = e.keyCode;",
        "\t\tme.skinKeyPressedText = e.key;",
        "\t\tif (!player.getLockedKeyboard()) {",
        "\t\t\tswitch(keyText) {",
        "\t\t\t\tcase 'Escape':",
        "\t\t\t\t\tclick1();\nclick2();",
        "\t\t\t\t\tbreak;",
        "\t\t\t\tcase 'Escape':",
        "\t\t\t\t\tdown();",
        "\t\t\t\t\tbreak;",
        "\t\t\t}",
        "\t\t\tswitch(keyCode) {",
        "\t\t\t\tcase 65:",
        "\t\t\t\t\tclickA();",
        "\t\t\t\t\tbreak;",
        "\t\t\t}",
        "\t\t}",
        "\t});",
    };
    QCOMPARE(lines.mid(keydown, expectedDown.size()), expectedDown);
    // Searched from the keydown handler on, since keyup is written after it.
    const qsizetype keyup =
        indexOf(lines, QStringLiteral("\tdocument.addEventListener('keyup', function(e) {"), keydown);
    QCOMPARE(lines.at(keyup + 3), QStringLiteral("\t\tme.skinKeyPressedKey = 0;"));
    // The key text is escaped like any other string literal.
    QCOMPARE(lines.at(keyup + 7), QStringLiteral("\t\t\t\tcase 'it\\'s':"));
    const qsizetype timer = indexOf(lines, QStringLiteral("\t\tif (!player.getLockedKeyboard()) {"));
    // The same line also stands in the keydown handler. The first match must come earlier, in the
    // timer code that handles held keys.
    QVERIFY(timer > 0 && timer < keydown);
    QCOMPARE(lines.at(timer + 1), QStringLiteral("\t\t\tswitch(me.skinKeyPressedText) {"));
    // The held key 65 has no text, so the switch by text is empty and the switch by code has its
    // case.
    QCOMPARE(lines.at(timer + 2), QStringLiteral("\t\t\t}"));
    QCOMPARE(lines.at(timer + 3), QStringLiteral("\t\t\tswitch(me.skinKeyPressedKey) {"));
    QCOMPARE(lines.at(timer + 4), QStringLiteral("\t\t\t\tcase 65:"));
    const QString script = joined(lines);
    QVERIFY2(nodeCheck(script).isEmpty(), qPrintable(nodeCheck(script)));

    // Only pressed keys, every key with text: handlers without switches, no switch by code.
    QSharedPointer<Skin> texts = plainSkin();
    auto t = addNew<SkinElementContainer>(texts, texts->root, QStringLiteral("t"));
    // A key with a text, so the switch by code has no reason to appear.
    t->keyCode = 32;
    t->keyText = QStringLiteral(" ");
    JavaScriptSkin pressed(texts, QStringLiteral("images"), false);
    pressed.createSkinElements();
    pressed.keyTexts = { { 32, QStringLiteral(" ") } };
    pressed.keyPressedMap = { { 32, { "held();" } } };
    const QString pressedScript = joined(pressed.getCode());
    QVERIFY(!pressedScript.contains(QLatin1String("switch(keyText)")));
    QVERIFY(!pressedScript.contains(QLatin1String("switch(me.skinKeyPressedKey)")));
    QVERIFY(pressedScript.contains(QLatin1String("\t\t\t\tcase ' ':\n\t\t\t\t\theld();")));
    // The remembered text must be reset when the key is released, or the timer would go on
    // treating it as held.
    QVERIFY(pressedScript.contains(QLatin1String("\t\tme.skinKeyPressedText = '';")));
    QVERIFY2(nodeCheck(pressedScript).isEmpty(), qPrintable(nodeCheck(pressedScript)));
}

// Each row gives a stylesheet and the lines expected after me.addSkin(). No lines are expected for
// a blank one.
void TestJavaScriptSkin::styleBlock_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QStringList>("expected");
    // A constructed sheet where the browser has one (a strict page policy refuses style elements).
    const QStringList sheet{ "\tif (document.adoptedStyleSheets && window.CSSStyleSheet && "
                             "CSSStyleSheet.prototype.replaceSync) {",
                             "\t\tvar sheet = new CSSStyleSheet();",
                             "\t\tsheet.replaceSync(hs);",
                             "\t\tdocument.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);",
                             "\t} else {",
                             "\t\tvar style = document.createElement('style');",
                             "\t\tstyle.appendChild(document.createTextNode(hs));",
                             "\t\tdocument.head.appendChild(style);",
                             "\t}" };
    QTest::newRow("blank") << " \n " << QStringList();
    // The line break and the indentation after it shrink to one space, so the rule fits into a
    // one-line string.
    QTest::newRow("plain") << ".a {\n  color: red; }" << QStringList{ "\ths='.a { color: red; }';" } + sheet;
    // The relative font path gets a placeholder that the script replaces with basePath at run
    // time. The replacing line is written only when the placeholder is used.
    QTest::newRow("font single quotes") << "@font-face { src: url('fonts/x.woff'); }"
                                        << QStringList{
                                               "\ths='@font-face { src: url(\\\"$(skinbase)fonts\\/x.woff\\\"); }';",
                                               "\ths = hs.replace(/\\$\\(skinbase\\)/g,basePath);"
                                           } + sheet;
    // Quotes and backslashes are escaped, "</style>" gets an escaped slash, and the line separator
    // at the end does not appear in the output.
    QTest::newRow("hostile") << "a{content:\"\\\\\"}</style><script>\u2028"
                             << QStringList{ "\ths='a{content:\\\"\\\\\\\\\\\"}<\\/style><script>';" } + sheet;
}

void TestJavaScriptSkin::styleBlock()
{
    QFETCH(QString, css);
    QFETCH(QStringList, expected);
    QSharedPointer<Skin> skin = plainSkin();
    skin->embeddedStylesheet = css;
    const QStringList lines = generateScript(skin);
    // The style lines follow directly after this call, so a style block in another place fails the
    // comparison.
    const qsizetype start = indexOf(lines, QStringLiteral("\tme.addSkin();")) + 1;
    if (expected.isEmpty()) {
        QVERIFY(!joined(lines).contains(QLatin1String("createElement('style')")));
    } else {
        QCOMPARE(lines.mid(start, expected.size()), expected);
    }
    const QString script = joined(lines);
    QVERIFY2(nodeCheck(script).isEmpty(), qPrintable(nodeCheck(script)));
}

// Both parts are optional: the translations go to the end of the skin function and the YouTube
// callback goes after it.
void TestJavaScriptSkin::translationsAndYoutube()
{
    QSharedPointer<Skin> skin = plainSkin();
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    // The JSON text is written into the call as it is, without quotes, so the script reads it as
    // an object literal.
    generator.translations = QStringLiteral("{\"projectLanguage\":\"en\",\"languages\":[],\"translations\":{}}");
    generator.youtubeFlag = true;
    const QStringList lines = generator.getCode();
    // The brace without a TAB closes the skin function. Positions are counted from it in both
    // directions.
    const qsizetype end = indexOf(lines, QStringLiteral("};"));
    QCOMPARE(lines.at(end - 2),
             QStringLiteral("\tplayer.addTranslations(") + generator.translations + QLatin1Char(')'));
    // The browser's language is used only when the player has not had a language set already.
    QCOMPARE(lines.at(end - 1),
             QStringLiteral("\tif (!player.languageSet) player.setLanguage(window.navigator.language);"));
    // The YouTube player API calls a global function of this name, so it must stand outside the
    // skin function.
    QCOMPARE(lines.at(end + 1), QStringLiteral("function onYouTubeIframeAPIReady() {"));
    QCOMPARE(lines.size(), end + 11);
    const QString script = joined(lines);
    QVERIFY2(nodeCheck(script).isEmpty(), qPrintable(nodeCheck(script)));

    // A skin without translations must not touch the player's language either.
    const QString plain = joined(generateScript(plainSkin()));
    QVERIFY(!plain.contains(QLatin1String("addTranslations")));
    QVERIFY(!plain.contains(QLatin1String("setLanguage")));
}

// The generator does not keep the skin alive. Each entry point must give an empty result once the
// skin is gone, not use a dangling pointer.
void TestJavaScriptSkin::goneSkin()
{
    QSharedPointer<Skin> skin = plainSkin();
    addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("h"));
    fixtureVariable(skin, QStringLiteral("v"), VariableTypeNumber, QStringLiteral("1"));
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    // Drops the last strong reference, after the scopes were created and before any code is asked
    // for.
    skin.reset();
    QVERIFY(generator.getCode().isEmpty());
    QVERIFY(generator.getHotspotCode().isEmpty());
    generator.initSkinVars();
    QVERIFY(generator.variableLines.isEmpty());

    // A generator that never had a skin creates no root scope, so callers must check it before
    // use.
    JavaScriptSkin never(QSharedPointer<Skin>(), QStringLiteral("images"), false);
    never.createSkinElements();
    QVERIFY(!never.rootScope);
    QVERIFY(never.getCode().isEmpty());
}

void TestJavaScriptSkin::goldenScripts_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("basic") << "basic";
    QTest::newRow("hostile") << "hostile";
}

// Whole scripts against files in golden/, the date line masked. ZV_UPDATE_GOLDEN=1 rewrites them
// (for a deliberate change of the generated lines; review the diff).
void TestJavaScriptSkin::goldenScripts()
{
    QFETCH(QString, name);
    QCoreApplication::setApplicationName(QStringLiteral("Rundivo"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    const QSharedPointer<Skin> skin = name == QLatin1String("basic") ? basicSkin() : hostileSkin();
    QStringList lines = generateScript(skin);
    // Two fixed positions are replaced below, and this check makes sure that they exist.
    QVERIFY(lines.size() > 4);
    // The version and the date change between builds and runs, so both lines are masked before the
    // comparison.
    lines[1] = QStringLiteral("// <version>");
    lines[3] = QStringLiteral("// Generated <date>");
    const QString script = joined(lines);
    QVERIFY2(nodeCheck(script).isEmpty(), qPrintable(nodeCheck(script)));
    // ZV_TEST_SOURCE_DIR is a string literal from the build, joined to the path at compile time.
    const QString path = QStringLiteral(ZV_TEST_SOURCE_DIR "/golden/%1.js").arg(name);
    // The variable is read as a number: unset, 0 or a word leaves the files alone. A run that
    // rewrites a file reads the same text back below and so passes.
    if (qEnvironmentVariableIntValue("ZV_UPDATE_GOLDEN")) {
        // The file is closed and flushed at the end of this block, before it is opened again for
        // reading.
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(script.toUtf8());
    }
    QFile golden(path);
    QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(path));
    const QStringList expected = QString::fromUtf8(golden.readAll()).split(QLatin1Char('\n'));
    // Compared as lists of lines, so a failure names the first line that differs instead of
    // printing two whole scripts.
    QCOMPARE(script.split(QLatin1Char('\n')), expected);
}

// Runs without a display. The .moc include below holds the code that Qt generates for the class
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestJavaScriptSkin)
#include "tst_javascriptskin.moc"
