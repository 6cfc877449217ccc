// The HTML5 output's files: tiles and view images with their re-export, the player
// script, the skin step and how failures come back.
#include <QImageReader>
#include <QScopeGuard>
#include <QtTest>

#include <sys/stat.h>

#include "core/zvimage.h"
#include "core/zvimagethreadpool.h"
#include "export/templates/htmltemplate.h"
#include "output/zvhtmlobject.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectlevels.h"
#include "project/model/zvobjectimage.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/elements/zvskinimage.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/resources/skinexternalfile.h"
#include "skin/resources/skinexternalizedcolor.h"
#include "skin/skin.h"
#include "support/apptesting.h"
#include "support/outputfixture.h"
#include "support/skinscripttestutil.h"
#include "support/skintestutil.h"
#include "system/zvcheckedfile.h"
#include "system/zvoutsideaddresses.h"
#include "system/zvsystemtesting.h"
#include "tiled/zvtiledimagemanager.h"

// Runs ZvHtmlObject on small projects that OutputFixture makes in a temporary folder, then checks
// the files, the file list, the values handed to the page and the errors. Most of the flow goes
// through f.write(), which leaves its messages in f.errors; where a test needs the canceled flag,
// the warnings, the image size or the loaded skin, it makes the writer itself and calls
// createOutput(). init() resets the settings between tests. Failure hooks, thread count and cache
// limit belong to the whole process, so the tests that change them put them back through scope
// guards.
class TstZvHtmlObject : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void tiles();
    void tilesReexport();
    void tilesListOnly();
    void tilesCancel();
    void recordAfterFailedWrite_data();
    void recordAfterFailedWrite();
    void tilesFollowViews();
    void tilesSideBySide_data();
    void tilesSideBySide();
    void writesStayInside_data();
    void writesStayInside();
    void skinMediaConfined_data();
    void skinMediaConfined();
    void pdfOfLogicValueCopied();
    void missingViewsNamed();
    void truncatedViewFails_data();
    void truncatedViewFails();
    void viewImages_data();
    void viewImages();
    void viewImagesReexport();
    void viewImagesOwnTables();
    void viewImagesRecord();
    void viewImagesAlpha();
    void viewEncodingsHeld_data();
    void viewEncodingsHeld();
    void playerScript_data();
    void playerScript();
    void playerSourceMissing();
    void noSkin();
    void skinLookup();
    void skinScript_data();
    void skinScript();
    void skinThatFailsToLoad();
    void skinWritesThatFail_data();
    void skinWritesThatFail();
    void skinMedia();
    void videoServiceScripts_data();
    void videoServiceScripts();
    void skinColours();
    void configurationNotWritable();
    void assets();
    void missingSkinFails();

private:
    QScopedPointer<TestSettingsScope> m_settings;
    // Lives as long as the test object, so a skin saved by one test is still there for the later
    // ones; init() clears the settings, not this folder. Tests therefore save their skins under
    // different names.
    QTemporaryDir m_skins;
};

namespace {

// View column's source becomes red, its time later than any export so far.
bool paintSourceRed(const OutputFixture &f, int column)
{
    QImage changed(f.grid.size, QImage::Format_RGB32);
    changed.fill(Qt::red);
    QFile source(f.path(f.sourceName(column, 0, 0)));
    // The order counts: save() writes the picture, the file has to be open before QFile can set a
    // time, and the time comes last so that the save does not replace it. Five seconds ahead makes
    // the change visible without a wait.
    return changed.save(source.fileName()) && source.open(QIODevice::ReadWrite) &&
           source.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
}

// The source of view column becomes a noisy picture (so that most of its bytes are pixel data)
// cut off after 60 % of its bytes.
bool cutSourceShort(const OutputFixture &f, int column)
{
    QImage noisy(f.grid.size, QImage::Format_RGB32);
    // A fixed seed gives the same noise on each run, so the cut falls on the same bytes.
    quint32 seed = 12345;
    for (int y = 0; y < noisy.height(); ++y) {
        for (int x = 0; x < noisy.width(); ++x) {
            // Unsigned 32-bit arithmetic wraps around, which this generator relies on.
            seed = seed * 1664525u + 1013904223u;
            // Takes the three upper bytes, because the low bits of such a sequence repeat after a
            // few steps. The first needs no mask: 32 bits shifted right by 24 leave at most 255.
            noisy.setPixel(x, y, qRgb(int(seed >> 24), int(seed >> 16) & 255, int(seed >> 8) & 255));
        }
    }
    QFile source(f.path(f.sourceName(column, 0, 0)));
    // Without a format name Qt goes by the file's suffix, so the helper serves JPEG and PNG grids
    // alike. ReadWrite keeps the content that WriteOnly alone would empty.
    if (!noisy.save(source.fileName(), nullptr, 90) || !source.open(QIODevice::ReadWrite))
        return false;
    // Multiplies first, as 6 / 10 alone is 0 in integers: 50000 bytes become 30000. The start of
    // the file with the picture's header stays.
    return source.resize(source.size() * 6 / 10);
}

} // namespace

void TstZvHtmlObject::initTestCase()
{
    m_settings.reset(new TestSettingsScope);
    initObjectConfigMaps();
}

// Qt Test calls this before each test function and each of its data rows. The skin folder has to
// be set after clear(), which also removes what an earlier test left, such as "html5/player".
void TstZvHtmlObject::init()
{
    QSettings().clear();
    QSettings().setValue("general/skin/dir", m_skins.path());
}

void TstZvHtmlObject::tiles()
{
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 2;
    grid.size = QSize(300, 200);
    QVERIFY(f.make(grid, QString(), "<leveltilesize>128</leveltilesize><quality>80</quality>"));
    QVERIFY(f.write());
    // 300 x 200, 150 x 100, 75 x 50: 3 x 2 tiles, 2 x 1, 1; each view its own group.
    QCOMPARE(f.item->fileList.list("tiles_t1").size(), 6 + 2 + 1);
    // The name holds level, row and column after the view, and the list starts with level 0, row
    // 0, column 0.
    QCOMPARE(f.item->fileList.list("tiles_t1").first(), f.out("tiles/c1_l0_0_0.jpg"));
    for (const QString &name : f.item->fileList.list("tiles_t0") + f.item->fileList.list("tiles_t1"))
        QVERIFY2(QFileInfo::exists(name), qPrintable(name));
    // The last tile of level 0 is 300 - 256 = 44 wide plus the overlap on both sides.
    QImage corner(f.out("tiles/c1_l0_1_2.jpg"));
    // Row 1, column 2 is the bottom right tile. Its height follows the same way as its width: 200
    // - 128 = 72, with the overlap 74, so the picture is 46 x 74.
    QCOMPARE(corner.size(), QSize(44 + 2, 200 - 128 + 2));
    const QColor c = corner.pixelColor(10, 10);
    const QColor want = viewColor(1, 0, 0);
    // JPEG does not keep colours exactly, so the pixel only has to be near the view's colour.
    QVERIFY(nearColor(c, want));
    // Through ImageMagick, an outside peer.
    const QString identify = QStandardPaths::findExecutable("identify");
    // A missing tool fails the test instead of skipping it, so the check by another decoder cannot
    // drop out silently.
    QVERIFY2(!identify.isEmpty(), "ImageMagick is missing: scripts/install-deps installs it");
    QProcess p;
    p.start(identify, { "-format", "%wx%h %m", f.out("tiles/c0_l1_0_1.jpg") });
    QVERIFY(p.waitForFinished());
    // Level 1 is 150 x 100. Its tile in column 1 has 150 - 128 = 22 pixels plus 2 of overlap, 24
    // wide; the single row is 100 + 2 = 102 high.
    QCOMPARE(p.readAllStandardOutput(), QByteArray("24x102 JPEG"));
}

// One output is exported five times: first, unchanged, with one source changed, with a shared
// setting changed and with another quality. Each step compares with the times taken in the step
// before it.
void TstZvHtmlObject::tilesReexport()
{
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 3;
    grid.size = QSize(300, 200);
    QVERIFY(f.make(grid, QString(), "<leveltilesize>128</leveltilesize>"));
    QVERIFY(f.write());
    const auto before = f.outputTimes();
    const QStringList listed = f.item->fileList.list();
    // Leaves a gap between the runs, so that a tile written again would carry a later time and
    // could not pass as untouched.
    QTest::qWait(20);
    QVERIFY(f.write());
    // Nothing changed: no tile rewritten, the same list.
    const auto after = f.outputTimes();
    // Counts the tiles compared; without the count the loop would also pass if no file name began
    // with "tiles/".
    int tiles = 0;
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (it.key().startsWith("tiles/")) {
            ++tiles;
            QCOMPARE(after.value(it.key()), it.value());
        }
    }
    // Three views with 6 + 2 + 1 tiles each: 27 files.
    QCOMPARE(tiles, 3 * (6 + 2 + 1));
    QCOMPARE(f.item->fileList.list(), listed);

    // A changed source re-tiles that view only.
    QTest::qWait(1100);
    QImage changed(grid.size, QImage::Format_RGB32);
    changed.fill(Qt::red);
    // The source gets the time of this save, which the wait before it puts more than a second
    // after the first picture's.
    QVERIFY(changed.save(f.path(f.sourceName(1, 0, 0))));
    QVERIFY(f.write());
    const auto third = f.outputTimes();
    QVERIFY(third.value("tiles/c1_l0_0_0.jpg") > after.value("tiles/c1_l0_0_0.jpg"));
    // The neighbours on both sides must keep their times, so the change is tied to view 1 and not
    // to the run.
    QCOMPARE(third.value("tiles/c0_l0_0_0.jpg"), after.value("tiles/c0_l0_0_0.jpg"));
    QCOMPARE(third.value("tiles/c2_l1_0_0.jpg"), after.value("tiles/c2_l1_0_0.jpg"));

    // A changed shared processing setting re-tiles every view.
    QTest::qWait(20);
    f.project->config->imageProcessing->levels->setEnable(true);
    QVERIFY(f.write());
    const auto fourth = f.outputTimes();
    QVERIFY(fourth.value("tiles/c0_l0_0_0.jpg") > third.value("tiles/c0_l0_0_0.jpg"));
    QVERIFY(fourth.value("tiles/c2_l1_0_0.jpg") > third.value("tiles/c2_l1_0_0.jpg"));

    // A changed quality re-tiles as well (the tiles carry it).
    QTest::qWait(20);
    f.item->setQuality(50);
    QVERIFY(f.write());
    QVERIFY(f.outputTimes().value("tiles/c0_l0_0_0.jpg") > fourth.value("tiles/c0_l0_0_0.jpg"));
}

void TstZvHtmlObject::tilesListOnly()
{
    // "leveltilegeneratefiles" 0 lists every tile and reads no view: views that cannot be
    // decoded give no error, and nothing is written.
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 3;
    grid.size = QSize(300, 200);
    QVERIFY(f.make(grid, QString(),
                   "<leveltilesize>128</leveltilesize><leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    // View 0 stays readable, because the output's size is taken from the first view that can be
    // read. The other two would give errors if the export opened them.
    for (int c = 1; c < 3; ++c)
        writeTestFile(f.path(f.sourceName(c, 0, 0)), "not an image");
    QVERIFY(f.write());
    // The third view's source is plain text and still has its 6 + 2 + 1 tiles in the list, so the
    // names come from the size and not from the picture.
    QCOMPARE(f.item->fileList.list("tiles_t2").size(), 9);
    QVERIFY(!QFileInfo::exists(f.out("tiles")));
}

void TstZvHtmlObject::tilesCancel()
{
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 4;
    grid.size = QSize(300, 200);
    QVERIFY(f.make(grid, QString(), "<leveltilesize>128</leveltilesize>"));
    auto *progress = new RecordingProgress;
    // The shared pointer owns the object; the raw pointer stays only to set when it cancels.
    QSharedPointer<ZvProgress> holder(progress);
    // Step 1 is the image step; steps 2 and 3 start the first two views, which stop at their
    // next tile (they may run side by side); no later view starts.
    progress->cancelAfterSteps = 3;
    // Made here instead of through f.write(), because the canceled flag is read from the writer
    // afterwards.
    ZvHtmlObject writer(f.project, f.item, nullptr);
    QVERIFY(!writer.createOutput(holder));
    QVERIFY(writer.canceled);
    // Only views 2 and 3 are checked for absence. Views 0 and 1 had begun and may have left some
    // tiles behind.
    QVERIFY(!QFileInfo::exists(f.out("tiles/c2_l0_0_0.jpg")));
    QVERIFY(!QFileInfo::exists(f.out("tiles/c3_l0_0_0.jpg")));
    QVERIFY(f.item->fileList.list("tiles_t2").isEmpty());
    // The next run completes every view, those cut short included.
    QVERIFY(f.write());
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(f.item->fileList.list(QString("tiles_t%1").arg(c)).size(), 6 + 2 + 1);
        for (const QString &name : f.item->fileList.list(QString("tiles_t%1").arg(c)))
            QVERIFY2(QFileInfo::exists(name), qPrintable(name));
    }
}

void TstZvHtmlObject::recordAfterFailedWrite_data()
{
    QTest::addColumn<bool>("tiled");
    QTest::addColumn<bool>("failSync"); // else a tile of the changed view fails to write
    QTest::newRow("tiles, the sync fails") << true << true;
    QTest::newRow("tiles, a tile write fails") << true << false;
    // View images are written synced one by one: no folder sync.
    QTest::newRow("view images, a write fails") << false << false;
}

// An export cut short before its files are on the disk leaves no record entry that calls them
// current: the next run makes the changed view again and leaves the others alone.
void TstZvHtmlObject::recordAfterFailedWrite()
{
    QFETCH(bool, tiled);
    QFETCH(bool, failSync);
    // The hooks act on the whole process. A failing QVERIFY returns from the function at once, and
    // without the guard the tests after it would go on with failing writes.
    auto restore = qScopeGuard([] {
        ZvSystemTesting::failFolderSyncs(0);
        ZvCheckedFile::failWritesForTesting(0);
    });
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 3;
    grid.size = QSize(300, 200);
    QVERIFY(f.make(grid, QString(),
                   tiled ? "<leveltilesize>128</leveltilesize>" : "<leveltileenabled>0</leveltileenabled>"));
    const auto file = [tiled](int column) {
        return tiled ? QString("tiles/c%1_l0_0_0.jpg").arg(column) : QString("images/img_0_0_%1.png").arg(column);
    };
    // A file that does not exist gives an empty text. Two lookups of a file that is gone would be
    // equal, so the test reads a pixel of the view as well.
    const auto identity = [&f](const QString &name) {
        struct stat info
        {};
        if (::stat(QFile::encodeName(f.out(name)).constData(), &info) != 0)
            return QString();
        return QString("%1 %2.%3").arg(info.st_ino).arg(info.st_mtim.tv_sec).arg(info.st_mtim.tv_nsec);
    };
    // A record that does not open or parse gives an empty object, which the count of entries after
    // the first write would show.
    const auto record = [&f] {
        QFile json(f.out(".rundivo_tiles.json"));
        return json.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(json.readAll()).object() : QJsonObject();
    };
    // Each write starts without the encodings in memory, as a new process does.
    const auto write = [&f] {
        f.project->clearRawCache();
        return f.write();
    };
    QVERIFY(write());
    const QJsonObject first = record();
    // One entry for each view, not for each tile.
    QCOMPARE(first.size(), 3);
    const QString kept0 = identity(file(0));
    const QString kept2 = identity(file(2));

    QVERIFY(paintSourceRed(f, 1));
    // For tiles the name c1_l0_0_0.jpg is turned into c1_l0_0_1.jpg, so the view's second tile
    // fails while the first, whose name is the record's key, can be written. The image name
    // img_0_0_1.png does not contain "_0_0." and stays as it is.
    if (failSync)
        ZvSystemTesting::failFolderSyncs(EIO);
    else
        ZvCheckedFile::failWritesForTesting(ENOSPC, "/" + QFileInfo(file(1)).fileName().replace("_0_0.", "_0_1."), 10);
    QVERIFY(!write());
    QVERIFY2(f.errors.join('\n').contains(failSync ? "The disk reported an error" : "The disk is full"),
             qPrintable(f.errors.join('\n')));
    // The unchanged views keep their entries; the changed one's, old or new, is not there.
    const QJsonObject cut = record();
    // The entry of a tiled view is filed under its first tile, that of a view image under the
    // image itself.
    const QString key1 = QString(tiled ? "tiles/c1_l0_0_0.jpg" : "images/img_0_0_1.png");
    // A tiled view may now have new tiles beside old ones, so no entry may vouch for them.
    QVERIFY(!tiled || !cut.contains(key1));
    // For a view image the old entry may stay: it belongs to the source before the change, so the
    // next run still sees the view as out of date. What must not be there is an entry for the new
    // state.
    QVERIFY(cut.value(key1) == first.value(key1) || !cut.contains(key1));
    for (const QString &key : first.keys()) {
        if (key != key1)
            QCOMPARE(cut.value(key), first.value(key));
    }

    // The next write has to succeed, so the hooks are switched off here already instead of at the
    // end of the function.
    restore.dismiss();
    ZvSystemTesting::failFolderSyncs(0);
    ZvCheckedFile::failWritesForTesting(0);
    const QString cut1 = identity(file(1));
    QVERIFY(write());
    QVERIFY(f.errors.isEmpty());
    // Tiles are written again; a view image with the same bytes keeps its file.
    if (tiled)
        QVERIFY(identity(file(1)) != cut1);
    // Shows that the second run really used the red source and did not just accept the file that
    // was there.
    QVERIFY(nearColor(QImage(f.out(file(1))).pixelColor(5, 5), Qt::red));
    QCOMPARE(identity(file(0)), kept0);
    QCOMPARE(identity(file(2)), kept2);
    const QJsonObject done = record();
    QCOMPARE(done.size(), 3);
    // The entry was renewed: the first one described the source before it turned red.
    QVERIFY(done.value(key1) != first.value(key1));
}

// Tiles are named by grid index: after views swap places, each index shows the view now there.
void TstZvHtmlObject::tilesFollowViews()
{
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 3;
    grid.size = QSize(300, 200);
    QVERIFY(f.make(grid, QString(), "<leveltilesize>128</leveltilesize>"));
    QVERIFY(f.write());
    const auto first = f.outputTimes();

    // Only the names trade places; no source file gets new bytes or a new time. A check that
    // looked at the source's time alone would miss this change.
    std::swap(f.project->images[0]->fileName, f.project->images[1]->fileName);
    QVERIFY(f.write());
    const auto swapped = f.outputTimes();
    for (int c : { 0, 1 }) {
        const QColor shown = QImage(f.out(QString("tiles/c%1_l0_0_0.jpg").arg(c))).pixelColor(5, 5);
        // Of the indices 0 and 1, each now shows the other's picture: index 0 the colour of view
        // 1, index 1 that of view 0.
        QVERIFY2(nearColor(shown, viewColor(1 - c, 0, 0)), qPrintable(QString("column %1").arg(c)));
    }
    // The view that stayed keeps its tiles.
    QCOMPARE(swapped.value("tiles/c2_l0_0_0.jpg"), first.value("tiles/c2_l0_0_0.jpg"));

    // Nothing changed since: no tile is written again.
    QTest::qWait(20);
    QVERIFY(f.write());
    const auto again = f.outputTimes();
    for (auto it = swapped.constBegin(); it != swapped.constEnd(); ++it) {
        if (it.key().startsWith("tiles/"))
            QVERIFY2(again.value(it.key()) == it.value(), qPrintable(it.key()));
    }

    // A record that cannot be read makes the tiles again.
    writeTestFile(f.out(".rundivo_tiles.json"), "not json");
    QVERIFY(f.write());
    // View 2 was untouched by the swap, so a later time here can only come from the record that
    // could not be read.
    QVERIFY(f.outputTimes().value("tiles/c2_l0_0_0.jpg") > swapped.value("tiles/c2_l0_0_0.jpg"));
}

namespace {

// Remembers at each step how much the tile cache holds for pictures outside its tiles: the
// views in flight.
class ReservationProgress : public ZvProgress
{
public:
    // Read when the object is made, so that memory reserved earlier does not count. Make the
    // object just before the export it watches.
    int baseline = tiledImageManager->reservedMemory();
    int most = 0;
    // Looks at the cache only when the export reports a step, so a peak between two steps goes
    // unseen. The base class goes first, so that the step itself counts as usual.
    void step() override
    {
        ZvProgress::step();
        most = qMax(most, tiledImageManager->reservedMemory() - baseline);
    }
};

// Every file below folder, by relative name.
QMap<QString, QByteArray> folderBytes(const QString &folder)
{
    QMap<QString, QByteArray> bytes;
    // Hidden is needed for ".rundivo_tiles.json": its name begins with a dot, and QDir::Files
    // alone would pass it over.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            bytes.insert(QDir(folder).relativeFilePath(file.fileName()), file.readAll());
    }
    return bytes;
}

} // namespace

void TstZvHtmlObject::tilesSideBySide_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("limitMib");
    // The bounds for the highest reservation seen at a step, in the unit of the limit.
    QTest::addColumn<int>("least");
    QTest::addColumn<int>("most");
    // A view of 1000 x 750 holds two pictures of 4 bytes a pixel, 6 MiB as the cache counts
    // it; the pictures in flight stay within half the limit. The first two views take long
    // enough to be in flight still when the third is about to start.
    QTest::newRow("one thread") << 1 << 4000 << 0 << 0;
    // At least two of the three views are in flight together, 12, and with three threads no more
    // than three, 18. The limit of 4000 does not matter here.
    QTest::newRow("three threads") << 3 << 4000 << 2 * 6 << 3 * 6;
    // Half of 24 is 12, room for two views of 6, so the third thread has to wait.
    QTest::newRow("two views fit the cache") << 3 << 24 << 2 * 6 << 2 * 6;
    // Half of 12 is 6: one view at a time, although three threads are there.
    QTest::newRow("one view fits the cache") << 3 << 12 << 6 << 6;
}

// Views tiled side by side give the same output, errors and record as one after another.
void TstZvHtmlObject::tilesSideBySide()
{
    QFETCH(int, threads);
    QFETCH(int, limitMib);
    QFETCH(int, least);
    QFETCH(int, most);
    const int limit = tiledImageManager->memoryLimit();
    // Thread count and cache limit outlast the test, so they are put back also when a check
    // returns early.
    const auto restore = qScopeGuard([limit] {
        zvSetImageTaskCount(0);
        tiledImageManager->setMemoryLimit(limit);
    });
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 4;
    grid.rows = 2;
    grid.size = QSize(1000, 750);
    grid.jpeg = true;
    QVERIFY(f.make(grid, QString(), "<leveltilesize>256</leveltilesize>"));
    // A view that cannot be decoded, one gone from the disk after it (their errors keep the
    // grid's order) and TIFF views, whose strips the reader spreads over the pool the views
    // run on.
    writeTestFile(f.path(f.sourceName(3, 0, 0)), QByteArray(3000, 'x'));
    QVERIFY(QFile::remove(f.path(f.sourceName(0, 1, 0))));
    // With 4 columns the removed view has index 4, so 5, 6 and 7 are the rest of the second row.
    for (int i = 5; i < f.project->images.size(); ++i) {
        const QString name = QString("src_%1.tif").arg(i);
        // The red part is 0.1 * i, so 0.5, 0.6 and 0.7: the three pictures differ, and a view
        // tiled under another's number would show.
        ZvImage tiff(grid.size.width(), grid.size.height(), ZvImageFormat8, ZvColor(0.1f * i, 0.5f, 0.7f, 1.0f));
        QVERIFY(tiff.save(f.path(name), {}));
        f.project->images[i]->fileName = name;
    }

    zvSetImageTaskCount(1);
    // The two unreadable views make the export fail, yet the others are written. What this run
    // with one thread leaves is the reference for the second.
    QVERIFY(!f.write());
    const QMap<QString, QByteArray> alone = folderBytes(f.out(""));
    const QStringList aloneErrors = f.errors;
    const QStringList aloneList = f.item->fileList.list();
    QVERIFY(alone.contains(".rundivo_tiles.json"));
    QVERIFY(alone.contains("tiles/c7_l0_0_0.jpg"));
    // The second run has to start from nothing; with the record and the tiles in place it would
    // find the readable views current and tile none of them.
    QVERIFY(QDir(f.out("")).removeRecursively());

    zvSetImageTaskCount(threads);
    tiledImageManager->setMemoryLimit(limitMib);
    auto *progress = new ReservationProgress;
    QSharedPointer<ZvProgress> holder(progress);
    QVERIFY(!f.write(nullptr, holder));
    QVERIFY2(progress->most >= least && progress->most <= most, qPrintable(QString::number(progress->most)));
    // What the views reserved is given back at the end, also with two views that failed.
    QCOMPARE(tiledImageManager->reservedMemory(), progress->baseline);
    // Compares the texts in their order, so the errors may not come in the order in which the
    // threads finish.
    QCOMPARE(f.errors, aloneErrors);
    QCOMPARE(f.item->fileList.list(), aloneList);
    const QMap<QString, QByteArray> sideBySide = folderBytes(f.out(""));
    // The loop after this only visits names of the first run; comparing the keys first also
    // catches a file that the second run alone has.
    QCOMPARE(sideBySide.keys(), alone.keys());
    for (auto it = alone.constBegin(); it != alone.constEnd(); ++it)
        QVERIFY2(sideBySide.value(it.key()) == it.value(), qPrintable(it.key()));
}

void TstZvHtmlObject::writesStayInside_data()
{
    // %2: a folder outside the project; %P and %O: the way there from the project folder and
    // from the output folder. "link" makes out/tiles a link to %2.
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("setup");
    // Text that the errors must contain, with the same placeholders as the settings. Empty means
    // that the export must succeed.
    QTest::addColumn<QString>("named");
    const QString tiled = "<leveltilesize>128</leveltilesize>";
    const QString untiled = "<leveltileenabled>0</leveltileenabled>";
    QTest::newRow("tile pattern with dot-dot") << tiled + "<leveltilefilename>%O/c%c_l%r_%y_%x.jpg</leveltilefilename>"
                                               << ""
                                               << "%O/c%c";
    QTest::newRow("absolute tile pattern") << tiled + "<leveltilefilename>%2/c%c_l%r_%y_%x.jpg</leveltilefilename>"
                                           << ""
                                           << "%2/c%c";
    QTest::newRow("tiles through a link") << tiled << "link"
                                          << "tiles/c%c_l%r";
    QTest::newRow("image path with dot-dot") << untiled + "<imagepath>%O</imagepath>"
                                             << ""
                                             << "'%O'";
    QTest::newRow("absolute image path") << untiled + "<imagepath>%2</imagepath>"
                                         << ""
                                         << "'%2'";
    QTest::newRow("skin image path with dot-dot")
        << untiled + "<skinfile>plain</skinfile><skinimagepath>%O</skinimagepath>"
        << ""
        << "'%O'";
    QTest::newRow("asset outside the project") << untiled + "<assets>%2/secret.txt</assets>"
                                               << ""
                                               << "%2/secret.txt";
    QTest::newRow("asset through dot-dot") << untiled + "<assets>%P/secret.txt</assets>"
                                           << ""
                                           << "%P/secret.txt";
    QTest::newRow("asset that links out") << untiled + "<assets>link.txt</assets>"
                                          << "assetlink"
                                          << "link.txt";
    QTest::newRow("asset folder holding a link out") << untiled + "<assets>docs</assets>"
                                                     << "folderlink"
                                                     << "link.txt";
    QTest::newRow("player script over a link out") << untiled << "playerlink"
                                                   << "rundivo_player.js";
    QTest::newRow("configuration over a link out") << untiled << "configlink"
                                                   << "object.xml";
    // The counterpart to the refusals: an asset inside the project is copied without an error, so
    // the rows above do not pass merely because assets fail in general.
    QTest::newRow("asset inside") << untiled + "<assets>notes.txt</assets>"
                                  << ""
                                  << "";
}

// Every file an export writes lies below its output folders, or the export fails naming the entry;
// nothing outside the project leaves with it.
void TstZvHtmlObject::writesStayInside()
{
    QFETCH(QString, settings);
    QFETCH(QString, setup);
    QFETCH(QString, named);
    QTemporaryDir outside;
    const QString away = outside.filePath("away");
    QVERIFY(QDir().mkpath(away));
    writeTestFile(away + "/secret.txt", "secret");
    // Saved for every row, although only the row with the skin image path names it.
    QVERIFY(newSkin()->save(Skin::defaultSkinDirectory(false).absoluteFilePath("plain.zvsk"), true));

    OutputFixture f;
    // Used for the settings and again for the expected error text, so both carry the same real
    // paths. The text is taken by value because replace() changes it in place.
    const auto fill = [&](QString text) {
        return text.replace("%2", away)
            .replace("%P", QDir(f.dir.path()).relativeFilePath(away))
            .replace("%O", QDir(f.out("")).relativeFilePath(away));
    };
    QVERIFY(f.make(OutputFixture::Grid(), QString(), fill(settings)));
    writeTestFile(f.path("notes.txt"), "notes");
    writeTestFile(f.path("docs/a.txt"), "a");
    // The output folder has to exist before the export, as some rows put a link into it.
    QVERIFY(QDir().mkpath(f.out("")));
    if (setup == "link")
        QVERIFY(QFile::link(away, f.out("tiles")));
    if (setup == "assetlink")
        QVERIFY(QFile::link(away + "/secret.txt", f.path("link.txt")));
    if (setup == "folderlink")
        QVERIFY(QFile::link(away + "/secret.txt", f.path("docs/link.txt")));
    if (setup == "playerlink")
        QVERIFY(QFile::link(away + "/secret.txt", f.out("rundivo_player.js")));
    if (setup == "configlink")
        QVERIFY(QFile::link(away + "/secret.txt", f.out("object.xml")));

    const ZvResult<> result = f.write();
    // Nothing reached the folder outside.
    QCOMPARE(QDir(away).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList{ "secret.txt" });
    // A write through a link would change this file without adding a name to the folder, so
    // listing the folder is not enough.
    QCOMPARE(readFile(away + "/secret.txt"), QByteArray("secret"));
    // The other direction: the content from outside must not turn up in the output either, under
    // the asset's own name, the link's name or inside the copied folder.
    QVERIFY(!QFileInfo::exists(f.out("assets/secret.txt")) && !QFileInfo::exists(f.out("assets/link.txt")) &&
            !QFileInfo::exists(f.out("assets/docs/link.txt")));
    if (named.isEmpty()) {
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
        QVERIFY(result);
        QCOMPARE(readFile(f.out("assets/notes.txt")), QByteArray("notes"));
        return;
    }
    QVERIFY(!result);
    QVERIFY2(f.errors.join('\n').contains(fill(named)), qPrintable(f.errors.join('\n')));
}

// Each view that cannot be read is named with its grid cell, after one line with the count; the
// output's size comes from the first readable view.
void TstZvHtmlObject::missingViewsNamed()
{
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 3;
    QVERIFY(f.make(grid, QString(), "<leveltilesize>128</leveltilesize>"));
    QVERIFY(QFile::remove(f.path(f.sourceName(0, 0, 0))));
    // The file is there but is no picture. Together with the removed one this covers both ways in
    // which a view cannot be read.
    writeTestFile(f.path(f.sourceName(2, 0, 0)), QByteArray(3000, 'x'));
    auto *progress = new RecordingProgress;
    QSharedPointer<ZvProgress> holder(progress);
    ZvHtmlObject writer(f.project, f.item, nullptr);
    QVERIFY(!writer.createOutput(holder));
    // View 0 is gone, so the size has to come from view 1.
    QCOMPARE(writer.imageSize, grid.size);
    // The messages count from 1: grid column 0 is named column 1, and column 2 is named column 3.
    QCOMPARE(
        writer.errors,
        (QStringList{ "2 views of the project cannot be read",
                      "Cannot read the image '" + f.path(f.sourceName(0, 0, 0)) + "' (column 1, row 1, state 1)",
                      "Cannot read the image '" + f.path(f.sourceName(2, 0, 0)) + "' (column 3, row 1, state 1)" }));
    // The readable view is in the output all the same.
    QVERIFY(QFileInfo::exists(f.out("tiles/c1_l0_0_0.jpg")));
    // The progress object gets one report for the whole run. Its 3 errors are the line with the
    // count and the two views.
    QCOMPARE(progress->reported.size(), 1);
    QVERIFY2(progress->reported.first().startsWith("The output 'out/object.xml' has 3 errors:"),
             qPrintable(progress->reported.first()));
}

void TstZvHtmlObject::truncatedViewFails_data()
{
    QTest::addColumn<bool>("jpeg");
    QTest::addColumn<QString>("objectXml");
    QTest::addColumn<QString>("outputXml");
    QTest::addColumn<QString>("cutFile"); // the short view's output file, below out/
    QTest::addColumn<QString>("goodFile");
    const QString tiles = "<leveltilesize>128</leveltilesize>";
    // Image format 1 writes JPEG, which is why the PNG sources also end up in files named .jpg.
    const QString plain = "<leveltileenabled>0</leveltileenabled><imageformat>1</imageformat>";
    const QString sharpen = "<imageprocessing><sharpen><enable>1</enable></sharpen></imageprocessing>";
    // Tiles from the whole picture: sharpened, or not a JPEG.
    QTest::newRow("jpeg, sharpened, tiles") << true << sharpen << tiles << "tiles/c0_l0_0_0.jpg"
                                            << "tiles/c1_l0_0_0.jpg";
    QTest::newRow("png, tiles") << false << QString() << tiles << "tiles/c0_l0_0_0.jpg"
                                << "tiles/c1_l0_0_0.jpg";
    QTest::newRow("jpeg, plain views") << true << QString() << plain << "images/img_0_0_0.jpg"
                                       << "images/img_0_0_1.jpg";
    QTest::newRow("png, plain views") << false << QString() << plain << "images/img_0_0_0.jpg"
                                      << "images/img_0_0_1.jpg";
}

// A picture cut short fails its view, named, instead of giving what the decoder had filled in.
void TstZvHtmlObject::truncatedViewFails()
{
    QFETCH(bool, jpeg);
    QFETCH(QString, objectXml);
    QFETCH(QString, outputXml);
    QFETCH(QString, cutFile);
    QFETCH(QString, goodFile);
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 2;
    grid.size = QSize(300, 200);
    grid.jpeg = jpeg;
    QVERIFY(f.make(grid, objectXml, outputXml));
    // Has to come after make(), which writes the full pictures, and before the export reads them.
    QVERIFY(cutSourceShort(f, 0));
    QVERIFY(!f.write());
    QCOMPARE(f.errors, (QStringList{ "1 view of the project cannot be read", "Cannot read the image '" +
                                                                                 f.path(f.sourceName(0, 0, 0)) +
                                                                                 "' (column 1, row 1, state 1)" }));
    QVERIFY(!QFileInfo::exists(f.out(cutFile)));
    // One short source does not stop the export: the other view is written as usual.
    QVERIFY(QFileInfo::exists(f.out(goodFile)));
    // The failed view has no entry in the record, so a later export cannot take it for current.
    QVERIFY(!readFile(f.out(".rundivo_tiles.json")).contains(cutFile.toUtf8()));
}

void TstZvHtmlObject::viewImages_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("reader");
    // With -1 the element is left out of the configuration, so this row shows the default.
    QTest::newRow("png by default") << -1 << "png" << QByteArray("png");
    QTest::newRow("0 is png") << 0 << "png" << QByteArray("png");
    QTest::newRow("1 is jpeg") << 1 << "jpg" << QByteArray("jpeg");
}

void TstZvHtmlObject::viewImages()
{
    QFETCH(int, format);
    QFETCH(QString, suffix);
    QFETCH(QByteArray, reader);
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 4;
    grid.rows = 3;
    grid.states = 2;
    grid.size = QSize(200, 150);
    // With zoom off and a window width of 100, the 200 x 150 views are written at half size, 100 x
    // 75.
    QVERIFY(f.make(grid, "<control><allowzoom>0</allowzoom></control>",
                   QString("<leveltileenabled>0</leveltileenabled><windowwidth>100</windowwidth>") +
                       (format >= 0 ? QString("<imageformat>%1</imageformat>").arg(format) : QString())));
    QVERIFY(f.write());
    const QStringList views = f.item->fileList.list("tiles_lobj");
    // 2 states x 3 rows x 4 columns.
    QCOMPARE(views.size(), 24);
    QCOMPARE(views.first(), f.out("images/img_0_0_0." + suffix));
    QCOMPARE(views.at(1), f.out("images/img_0_0_1." + suffix));
    // The column runs fastest: after the four columns of row 0, the entry at index 4 is row 1,
    // column 0.
    QCOMPARE(views.at(4), f.out("images/img_0_1_0." + suffix));
    QCOMPARE(views.last(), f.out("images/img_1_2_3." + suffix));
    QImageReader view(f.out("images/img_1_2_3." + suffix));
    QCOMPARE(view.format(), reader);
    QCOMPARE(view.size(), QSize(100, 75));
    // About the middle of the 100 x 75 picture.
    const QColor c = view.read().pixelColor(50, 37);
    // The file name gives state, row, column, while viewColor() takes column, row, state:
    // img_1_2_3 is viewColor(3, 2, 1).
    const QColor want = viewColor(3, 2, 1);
    QVERIFY(nearColor(c, want));
}

void TstZvHtmlObject::viewImagesReexport()
{
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 3;
    grid.size = QSize(200, 150);
    QVERIFY(f.make(grid, QString(), "<leveltileenabled>0</leveltileenabled><imageformat>1</imageformat>"));
    QVERIFY(f.write());
    const auto before = f.outputTimes();
    // The count tells whether a view was encoded; the file times alone would only tell whether it
    // was written.
    const int rendered = f.project->rawCacheRenderCount();
    QTest::qWait(20);
    QVERIFY(f.write());
    // Nothing encoded again, nothing rewritten.
    QCOMPARE(f.project->rawCacheRenderCount(), rendered);
    const auto after = f.outputTimes();
    QCOMPARE(after.value("images/img_0_0_2.jpg"), before.value("images/img_0_0_2.jpg"));
    QCOMPARE(f.item->fileList.list("tiles_lobj").size(), 3);
    // Another quality encodes again.
    f.item->setQuality(40);
    QVERIFY(f.write());
    QVERIFY(f.outputTimes().value("images/img_0_0_2.jpg") > after.value("images/img_0_0_2.jpg"));
}

// JPEG views carry Huffman tables made for each picture: the standard tables give the peer the
// same pixels from more bytes.
void TstZvHtmlObject::viewImagesOwnTables()
{
    const QString jpegtran = QStandardPaths::findExecutable("jpegtran");
    const QString djpeg = QStandardPaths::findExecutable("djpeg");
    QVERIFY2(!jpegtran.isEmpty() && !djpeg.isEmpty(),
             "libjpeg-turbo-progs is missing: scripts/install-deps installs it");
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 2;
    grid.size = QSize(320, 240);
    QVERIFY(f.make(grid, QString(), "<leveltileenabled>0</leveltileenabled><imageformat>1</imageformat>"));
    QVERIFY(f.write());
    const QString view = f.out("images/img_0_0_1.jpg");
    // Gives an empty array when the program does not end in time or returns an error, so callers
    // have to check for empty before they compare.
    const auto run = [](const QString &program, const QStringList &args) {
        QProcess p;
        p.start(program, args);
        return p.waitForFinished(60000) && p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
    };
    // jpegtran without -optimize writes the standard Huffman tables and leaves the coefficients as
    // they are, so only the coding differs. "-copy all" keeps the extra markers, so that dropping
    // them does not distort the comparison of sizes.
    const QByteArray standard = run(jpegtran, { "-copy", "all", view });
    QVERIFY(!standard.isEmpty());
    QTemporaryDir dir;
    const QString standardFile = dir.filePath("standard.jpg");
    QFile out(standardFile);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(standard) == standard.size());
    // Closing writes out what QFile still buffers; djpeg reads this file in another process.
    out.close();
    QVERIFY2(QFileInfo(view).size() < standard.size(),
             qPrintable(QString("%1 against %2 bytes").arg(QFileInfo(view).size()).arg(standard.size())));
    const QByteArray pixels = run(djpeg, { "-pnm", view });
    // P6 is the binary colour format that djpeg gives for "-pnm". The check also rules out that
    // both runs failed, as two empty results would compare equal.
    QVERIFY(pixels.startsWith("P6\n"));
    QVERIFY(pixels == run(djpeg, { "-pnm", standardFile }));
}

void TstZvHtmlObject::viewImagesRecord()
{
    // Each write first drops the encodings in memory: what a new process starts with.
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 3;
    grid.size = QSize(200, 150);
    QVERIFY(f.make(grid, QString(), "<leveltileenabled>0</leveltileenabled>"));
    // Only files that exist get an entry, so a size of 3 also says that all three views are there.
    const auto identities = [&f] {
        QMap<QString, QString> ids;
        for (int c = 0; c < 3; ++c) {
            const QString name = QString("images/img_0_0_%1.png").arg(c);
            struct stat info
            {};
            if (::stat(QFile::encodeName(f.out(name)).constData(), &info) == 0)
                ids.insert(name,
                           QString("%1 %2.%3").arg(info.st_ino).arg(info.st_mtim.tv_sec).arg(info.st_mtim.tv_nsec));
        }
        return ids;
    };
    // A failed write gives -1, which matches none of the expected counts. The counter goes on
    // across exports, hence the difference between before and after.
    const auto rendersOfWrite = [&f] {
        f.project->clearRawCache();
        const int before = f.project->rawCacheRenderCount();
        return f.write() ? f.project->rawCacheRenderCount() - before : -1;
    };
    QCOMPARE(rendersOfWrite(), 3);
    const auto first = identities();
    QCOMPARE(first.size(), 3);

    // Nothing changed: nothing rendered, no view file touched, the same list.
    QCOMPARE(rendersOfWrite(), 0);
    QCOMPARE(identities(), first);
    QCOMPARE(f.item->fileList.list("tiles_lobj").size(), 3);

    // One changed source: that view only.
    QVERIFY(paintSourceRed(f, 1));
    QCOMPARE(rendersOfWrite(), 1);
    auto second = identities();
    QVERIFY(second.value("images/img_0_0_1.png") != first.value("images/img_0_0_1.png"));
    QVERIFY(nearColor(QImage(f.out("images/img_0_0_1.png")).pixelColor(5, 5), Qt::red));
    // The changed view is taken out of both maps, so that the comparison covers exactly the other
    // two.
    second.remove("images/img_0_0_1.png");
    auto unchanged = first;
    unchanged.remove("images/img_0_0_1.png");
    QCOMPARE(second, unchanged);

    // A deleted view file: that one again.
    QVERIFY(QFile::remove(f.out("images/img_0_0_2.png")));
    QCOMPARE(rendersOfWrite(), 1);
    QVERIFY(QFileInfo::exists(f.out("images/img_0_0_2.png")));

    // A shared processing setting touches every view.
    f.project->config->imageProcessing->levels->setEnable(true);
    QCOMPARE(rendersOfWrite(), 3);
    QCOMPARE(rendersOfWrite(), 0);

    // A record that cannot be read renders every view again.
    writeTestFile(f.out(".rundivo_tiles.json"), "not json");
    QCOMPARE(rendersOfWrite(), 3);
    QCOMPARE(rendersOfWrite(), 0);
    QVERIFY(f.errors.isEmpty());
}

void TstZvHtmlObject::viewImagesAlpha()
{
    // PNG views: an opaque picture without alpha (colour type 2), one with transparency keeps it (6).
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 2;
    grid.size = QSize(200, 150);
    QVERIFY(f.make(grid, QString(), "<leveltileenabled>0</leveltileenabled>"));
    // The format has an alpha channel from the start; the picture is opaque red except for the
    // clear block of 80 x 60 at the top left.
    QImage clear(grid.size, QImage::Format_ARGB32);
    clear.fill(QColor(200, 40, 40, 255));
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            clear.setPixelColor(x, y, QColor(0, 0, 0, 0));
    // Only column 1 gets the transparent picture. Column 0 keeps the fixture's opaque one for
    // comparison.
    QVERIFY(clear.save(f.path(f.sourceName(1, 0, 0))));
    QVERIFY(f.write());
    const QByteArray opaque = readFile(f.out("images/img_0_0_0.png"));
    const QByteArray transparent = readFile(f.out("images/img_0_0_1.png"));
    // A PNG begins with 8 bytes of signature and 4 of chunk length, so the name of the first chunk
    // is at 12. Its data starts at 16 with width and height, 4 bytes each, then the bit depth at
    // 24 and the colour type at 25.
    QCOMPARE(opaque.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(int(opaque.at(25)), 2);
    QCOMPARE(int(transparent.at(25)), 6);
    const QImage back(f.out("images/img_0_0_1.png"));
    QVERIFY(back.hasAlphaChannel());
    QCOMPARE(back.pixelColor(2, 2).alpha(), 0);
    // The corner opposite the clear block, counted from the picture's own size, so it stays inside
    // whatever size the view was written in.
    QCOMPARE(back.pixelColor(back.width() - 3, back.height() - 3).alpha(), 255);
    QVERIFY(nearColor(QImage(f.out("images/img_0_0_0.png")).pixelColor(5, 5), viewColor(0, 0, 0)));
}

void TstZvHtmlObject::viewEncodingsHeld_data()
{
    QTest::addColumn<int>("format");
    // Whether the encodings of all four views stay in memory after the export, or that of the
    // start view alone.
    QTest::addColumn<bool>("allHeld");
    QTest::newRow("png") << 0 << false;
    QTest::newRow("jpeg") << 1 << true;
}

void TstZvHtmlObject::viewEncodingsHeld()
{
    // Written PNG views are not held in memory for the whole grid, but the start view's, which
    // the page's preview is made from; the small JPEG ones stay for a repeated export.
    QFETCH(int, format);
    QFETCH(bool, allHeld);
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 4;
    grid.size = QSize(200, 150);
    QVERIFY(f.make(grid, "<control><startcolumn>2</startcolumn></control>",
                   QString("<leveltileenabled>0</leveltileenabled><imageformat>%1</imageformat>").arg(format)));
    QVERIFY(f.write());
    QVERIFY(f.errors.isEmpty());
    for (int c = 0; c < 4; ++c) {
        const QSharedPointer<ZvObjectImage> image = f.project->image(c, 0, 0, 0);
        // Asks for the encoding of the format that was written.
        const QByteArray held = format == 1 ? image->cachedJpeg() : image->cachedPng();
        // For PNG only column 2, the start column set above, may still hold its encoding; for JPEG
        // all four must.
        QCOMPARE(!held.isEmpty(), allHeld || c == 2);
        const QString name = f.out(QString("images/img_0_0_%1.%2").arg(c).arg(format == 1 ? "jpg" : "png"));
        QVERIFY(nearColor(QImage(name).pixelColor(50, 37), viewColor(c, 0, 0)));
    }
    // With the files gone every view is written again, the ones let go rendered again.
    QVERIFY(QDir(f.out("images")).removeRecursively());
    const int rendered = f.project->rawCacheRenderCount();
    QVERIFY(f.write());
    // PNG renders the 4 views less the one still held, 3. JPEG writes all its files from memory
    // and renders none.
    QCOMPARE(f.project->rawCacheRenderCount() - rendered, allHeld ? 0 : 3);
    QCOMPARE(f.item->fileList.list("tiles_lobj").size(), 4);
}

void TstZvHtmlObject::playerScript_data()
{
    QTest::addColumn<bool>("page");
    QTest::addColumn<bool>("hideAbout");
    // Path of the script from the project folder. With the page off the script moves from "web" to
    // "out", where the configuration lies.
    QTest::addColumn<QString>("where");
    QTest::newRow("beside the page") << true << false << "web/rundivo_player.js";
    QTest::newRow("page off: beside the configuration") << false << true << "out/rundivo_player.js";
}

void TstZvHtmlObject::playerScript()
{
    QFETCH(bool, page);
    QFETCH(bool, hideAbout);
    QFETCH(QString, where);
    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(), QString(), "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    f.item->html->setFilename("web/index.html");
    f.item->html->setEnabled(page);
    f.item->setHideAboutBox(hideAbout);
    const QString source = f.path("player.js");
    // Each line stands for one rule: a comment at the start of a line goes, an indented one stays,
    // the version mark is filled in, and <<L>> turns into <<U>> when the about box is hidden. The
    // accented letter shows whether the text stays UTF-8.
    writeTestFile(source, "// dropped\n  // kept\nvar v = 'Rundivo-version-###';\nvar a = '<<L>>'; // \u00e9\n");
    QSettings().setValue("html5/player", source);
    QVERIFY(f.write());
    const QString script = QString::fromUtf8(readFile(f.path(where)));
    const QStringList lines = script.split('\n');
    // The script begins with a frame of four lines, 0 to 3, each as wide as 70 characters where it
    // is checked. The indices below count from there.
    QCOMPARE(lines.at(0), QString(70, '/'));
    QCOMPARE(lines.at(1).size(), 70);
    QVERIFY(lines.at(1).startsWith("// Rundivo 4.0beta/"));
    QCOMPARE(lines.at(3), QString(70, '/'));
    // One empty line, then the script.
    QCOMPARE(lines.at(4), QString());
    QCOMPARE(lines.at(5), QStringLiteral("  // kept"));
    QVERIFY(lines.at(6).startsWith("var v = '4.0beta/"));
    QCOMPARE(lines.at(7),
             hideAbout ? QStringLiteral("var a = '<<U>>'; // \u00e9") : QStringLiteral("var a = '<<L>>'; // \u00e9"));
    QVERIFY(!script.contains("dropped"));
    QVERIFY(f.item->fileList.list(QString()).contains(f.path(where)));
}

void TstZvHtmlObject::playerSourceMissing()
{
    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(), QString(), "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    QSettings().setValue("html5/player", f.path("nothing.js"));
    ZvHtmlObject writer(f.project, f.item, nullptr);
    // The progress pointer is empty: createOutput() is expected to work without one.
    QVERIFY(!writer.createOutput({}));
    QCOMPARE(writer.errors, QStringList{ "Can not read from file '" + f.path("nothing.js") + "'" });
    QVERIFY(!QFileInfo::exists(f.out("rundivo_player.js")));
    // A file that could not be made must not be in the list either, as the list stands for what
    // belongs to the output.
    QVERIFY(!f.item->fileList.list().contains(f.out("rundivo_player.js")));
}

void TstZvHtmlObject::noSkin()
{
    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(), QString(), "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    // A margin is already in the map, as if from an earlier export. The writer has to replace it
    // with 0 and not only fill in what is absent.
    QMap<QString, QVariant> values{ { "_zv_margin_top", 9 } };
    ZvHtmlObject writer(f.project, f.item, &values);
    QVERIFY(writer.createOutput({}));
    for (const char *key : { "_zv_margin_left", "_zv_margin_top", "_zv_margin_right", "_zv_margin_bottom" })
        QCOMPARE(values.value(key), QVariant(0));
    QVERIFY(!QFileInfo::exists(f.out("skin.js")));
    QVERIFY(f.item->fileList.list("skin").isEmpty());
}

void TstZvHtmlObject::skinLookup()
{
    // A bare name is looked up with ".zvsk" in the default skin folder.
    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(), QString(), "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    f.item->setSkinFile("simple");
    // One writer serves for all three lookups: skinFilename() follows the output's current
    // setting, so the calls of setSkinFile() below reach it.
    ZvHtmlObject writer(f.project, f.item, nullptr);
    QCOMPARE(writer.skinFilename(), Skin::defaultSkinDirectory(false).absolutePath() + "/simple.zvsk");
    f.item->setSkinFile(f.path("skins/own"));
    // An absolute path is not put below the skin folder, but still gets the suffix it lacks.
    QCOMPARE(writer.skinFilename(), f.path("skins/own.zvsk"));
    f.item->setSkinFile("nested/own.skin");
    // A relative path that has a suffix keeps it, and its subfolder is taken below the skin
    // folder.
    QCOMPARE(writer.skinFilename(), Skin::defaultSkinDirectory(false).absolutePath() + "/nested/own.skin");
}

void TstZvHtmlObject::skinScript_data()
{
    QTest::addColumn<bool>("page");
    QTest::addColumn<QString>("where");
    QTest::newRow("beside the page") << true << "web/skin.js";
    QTest::newRow("page off: beside the configuration") << false << "out/skin.js";
}

void TstZvHtmlObject::skinScript()
{
    QFETCH(bool, page);
    QFETCH(QString, where);
    QSharedPointer<Skin> source = newSkin();
    // Four different margins, so that a mix-up of sides shows in the values.
    source->marginLeft = 10;
    source->marginTop = 20;
    source->marginRight = 30;
    source->marginBottom = 40;
    auto top = addNew<SkinElementContainer>(source, source->root, QStringLiteral("top"));
    addNew<SkinElementText>(source, top, QStringLiteral("label"));
    auto *external = new SkinExternalFile;
    external->fileType = ExternalFileTypeJs;
    external->url = QStringLiteral("https://cdn.example.invalid/extra.js");
    source->externalFiles.append(external);
    // A code element's own references go to the page too, before the skin's.
    auto code = addNew<SkinElementCode>(source, top, QStringLiteral("widget"));
    // One style sheet and one script, so that the two lists for the page can be told apart.
    for (const auto &[type, url] :
         { std::pair{ ExternalFileTypeCss, "code/widget.css" }, std::pair{ ExternalFileTypeJs, "code/widget.js" } }) {
        auto file = QSharedPointer<SkinExternalFile>::create();
        file->fileType = type;
        file->url = QString::fromLatin1(url);
        static_cast<SkinElementCode *>(code.data())->externalFiles.append(file);
    }
    const QString skinPath = Skin::defaultSkinDirectory(false).absoluteFilePath("simple.zvsk");
    QVERIFY(source->save(skinPath, true));
    // Kept to show at the end that the export left the user's skin file as it was.
    const QByteArray skinBytes = readFile(skinPath);

    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(), QString(), "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    f.item->html->setFilename("web/index.html");
    f.item->html->setEnabled(page);
    f.item->setSkinFile("simple");
    QMap<QString, QVariant> values;
    QVERIFY(f.write(&values));
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
    const QByteArray script = readFile(f.path(where));
    QVERIFY(script.contains("function rundivoSkin("));
    const QString node = QStandardPaths::findExecutable("node");
    // Done only where node is installed; --check parses the script without running it.
    if (!node.isEmpty())
        QCOMPARE(QProcess::execute(node, { "--check", f.path(where) }), 0);
    // The margins reach the page through the map of values passed to the export, not through the
    // script.
    QCOMPARE(values.value("_zv_margin_left"), QVariant(10));
    QCOMPARE(values.value("_zv_margin_top"), QVariant(20));
    QCOMPARE(values.value("_zv_margin_right"), QVariant(30));
    QCOMPARE(values.value("_zv_margin_bottom"), QVariant(40));
    // The code element's script stands before the skin's own, so the order of the list is part of
    // the check.
    QCOMPARE(values.value("_zv_external_js").toStringList(),
             (QStringList{ "code/widget.js", "https://cdn.example.invalid/extra.js" }));
    QCOMPARE(values.value("_zv_external_css").toStringList(), QStringList{ "code/widget.css" });
    // The page template lists the script itself; the skin file is never written.
    QVERIFY(!f.item->fileList.list().contains(f.path(where)));
    QCOMPARE(readFile(skinPath), skinBytes);
}

// The output's colour settings reach its copy of the skin and its script; the file stays.
void TstZvHtmlObject::skinColours()
{
    const QColor red(255, 0, 0);
    QSharedPointer<Skin> source = newSkin();
    // The two names differ only in case. The colour below lists "button1" alone, so a lookup that
    // ignored case would change both.
    for (const char *id : { "button1", "Button1" }) {
        auto r = addNew<SkinElementRectangle>(source, source->root, QString::fromLatin1(id));
        static_cast<SkinElementRectangle *>(r.data())->backgroundColor = red;
    }
    auto *colour = new SkinExternalizedColor;
    colour->title = QStringLiteral("Brand");
    // Ties the colour to red backgrounds of rectangles in the listed elements; the title "Brand"
    // is what the output's setting refers to.
    colour->subColors.append(
        new SkinSubColor(red, qMakePair(ColorCategoryRectangleBackground, QStringList{ "button1" })));
    source->externalizedColors.append(colour);
    const QString skinPath = Skin::defaultSkinDirectory(false).absoluteFilePath("colours.zvsk");
    QVERIFY(source->save(skinPath, true));
    const QByteArray skinBytes = readFile(skinPath);

    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(), QString(), "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    f.item->setSkinFile("colours");
    // The value is ARGB: ff alpha, 00 red, 00 green, ff blue, so opaque blue. It is unsigned
    // because it does not fit into a signed int.
    f.item->setSkinColorsConfiguration({ { QStringLiteral("Brand"), QVariant(0xff0000ffu) } });
    QMap<QString, QVariant> values;
    ZvHtmlObject writer(f.project, f.item, &values);
    QVERIFY(writer.createOutput({}));
    QVERIFY(writer.skin);
    // Looks into the writer's own copy of the skin, not into the one built above.
    auto background = [&](const char *id) {
        auto element = writer.skin->root->findElement(QString::fromLatin1(id), false);
        return static_cast<SkinElementRectangle *>(element.data())->backgroundColor;
    };
    QCOMPARE(background("button1"), QColor(0, 0, 255));
    // Keeps its red, because the colour does not list it.
    QCOMPARE(background("Button1"), red);
    QCOMPARE(readFile(skinPath), skinBytes);
    const QString script = QString::fromUtf8(readFile(f.out("skin.js")));
    QVERIFY(script.contains("function rundivoSkin("));
    // The colour may be written as numbers or as a hex code. Red has to be there for "Button1"
    // and, in the next check, blue for "button1".
    QVERIFY(script.contains(QStringLiteral("255,0,0")) || script.contains(QStringLiteral("#ff0000")));
    QVERIFY(script.contains(QStringLiteral("0,0,255")) || script.contains(QStringLiteral("#0000ff")));
}

// The files that media and PDF elements name go into "media/" beside "skin.js", relative ones
// taken against the skin file's folder; a second file of the same name is an error.
void TstZvHtmlObject::skinMedia()
{
    const QDir skins = Skin::defaultSkinDirectory(false);
    // The space in the name has to survive the copy.
    writeTestFile(skins.absoluteFilePath("clips/a b.webm"), "clip");
    writeTestFile(m_skins.filePath("elsewhere/poster.png"), "poster");
    writeTestFile(skins.absoluteFilePath("docs/doc.pdf"), "document");
    // Has the same file name as the document above but other content; the second half of the test
    // uses it for the clash.
    writeTestFile(skins.absoluteFilePath("other/doc.pdf"), "another document");
    QSharedPointer<Skin> source = newSkin();
    auto clip = addNew<SkinElementVideo>(source, source->root, QStringLiteral("clip"));
    static_cast<SkinElementVideo *>(clip.data())->fileOrUrl = QStringLiteral("clips/a b.webm");
    // An absolute path, where the clip's is relative to the skin file.
    static_cast<SkinElementVideo *>(clip.data())->posterFile = m_skins.filePath("elsewhere/poster.png");
    // An address on the web is not a file to copy; the test checks below that no b.webm appears.
    auto address = addNew<SkinElementVideo>(source, source->root, QStringLiteral("address"));
    static_cast<SkinElementVideo *>(address.data())->videoType = ElementVideoTypeUrl;
    static_cast<SkinElementVideo *>(address.data())->fileOrUrl = QStringLiteral("https://media.example.invalid/b.webm");
    auto doc = addNew<SkinElementPdf>(source, source->root, QStringLiteral("doc"));
    static_cast<SkinElementPdf *>(doc.data())->pdfFile = QStringLiteral("docs/doc.pdf");
    // Names the same file as the element before it. That is no clash: the document is copied once,
    // without an error.
    auto same = addNew<SkinElementPdf>(source, source->root, QStringLiteral("same"));
    static_cast<SkinElementPdf *>(same.data())->pdfFile = QStringLiteral("docs/doc.pdf");
    QVERIFY(source->save(skins.absoluteFilePath("media.zvsk"), true));
    // The viewer library that PDF elements need, as the installed resources provide it.
    const QDir libraries = HtmlTemplate::defaultDirectory(QStringLiteral("3rdparty"));
    writeTestFile(libraries.absoluteFilePath("pdfjs/web/viewer.html"), "viewer");
    // The library lies in a folder that outlasts the test, so it is removed even when a check
    // fails on the way.
    const auto removeViewer = qScopeGuard([&] { QDir(libraries.absoluteFilePath("pdfjs")).removeRecursively(); });

    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(), QString(), "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    f.item->html->setFilename("web/index.html");
    f.item->setSkinFile("media");
    QMap<QString, QVariant> values;
    const ZvResult<> result = f.write(&values);
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
    QVERIFY(result);
    QCOMPARE(readFile(f.path("web/media/a b.webm")), QByteArray("clip"));
    QCOMPARE(readFile(f.path("web/media/poster.png")), QByteArray("poster"));
    QCOMPARE(readFile(f.path("web/media/doc.pdf")), QByteArray("document"));
    const QStringList listed = f.item->fileList.list();
    for (const char *name : { "web/media/a b.webm", "web/media/poster.png", "web/media/doc.pdf" })
        QVERIFY2(listed.contains(f.path(name)), name);
    // The video given by address stays on its server and leaves no copy in "media".
    QVERIFY(!QFileInfo::exists(f.path("web/media/b.webm")));

    // Another document with a name already taken: reported, the first one stays.
    static_cast<SkinElementPdf *>(same.data())->pdfFile = QStringLiteral("other/doc.pdf");
    // The export reads the skin from disk, so the changed element counts only after it is saved
    // again.
    QVERIFY(source->save(skins.absoluteFilePath("media.zvsk"), true));
    QVERIFY(!f.write(&values));
    // Exactly one error, for the clash: the clip, the poster and the first document, already in
    // place, give none.
    QCOMPARE(f.errors.size(), 1);
    QVERIFY2(f.errors.first().contains("doc.pdf"), qPrintable(f.errors.first()));
    QCOMPARE(readFile(f.path("web/media/doc.pdf")), QByteArray("document"));
}

void TstZvHtmlObject::skinMediaConfined_data()
{
    // The PDF element's file, relative to the skin's folder unless absolute.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("copied");
    // Name that the single warning must contain; empty where the file is copied and no warning is
    // due.
    QTest::addColumn<QString>("warned");
    QTest::newRow("inside the skin's folder") << "docs/in.pdf" << true << "";
    QTest::newRow("absolute path outside") << "%2/out.pdf" << false << "out.pdf";
    // The relative way out of the skin's folder, with its dot-dot steps, is filled in where the
    // test knows the outside folder.
    QTest::newRow("dot-dot escape") << "%R/out.pdf" << false << "out.pdf";
    // The path lies inside the skin's folder, but the file is a link to one outside: where it
    // leads decides, not where it lies.
    QTest::newRow("link out") << "docs/link.pdf" << false << "link.pdf";
    QTest::newRow("missing") << "docs/gone.pdf" << false << "gone.pdf";
}

// Only the skin's own files leave with it; anything else, or a missing one, is a warning, and the
// page is still made.
void TstZvHtmlObject::skinMediaConfined()
{
    QFETCH(QString, file);
    QFETCH(bool, copied);
    QFETCH(QString, warned);
    const QDir skins = Skin::defaultSkinDirectory(false);
    QTemporaryDir outside;
    const QString away = outside.filePath("away");
    QVERIFY(QDir().mkpath(away));
    writeTestFile(away + "/out.pdf", "outside");
    writeTestFile(skins.absoluteFilePath("docs/in.pdf"), "inside");
    // The rows share the skin folder, and QFile::link() does not replace an existing link. The one
    // from an earlier row would also lead to a temporary folder that is gone.
    QFile::remove(skins.absoluteFilePath("docs/link.pdf"));
    QVERIFY(QFile::link(away + "/out.pdf", skins.absoluteFilePath("docs/link.pdf")));
    QSharedPointer<Skin> source = newSkin();
    auto doc = addNew<SkinElementPdf>(source, source->root, QStringLiteral("doc"));
    // Works on a copy, since replace() changes the text in place and the original is needed below
    // for the file name.
    static_cast<SkinElementPdf *>(doc.data())->pdfFile =
        QString(file).replace("%2", away).replace("%R", skins.relativeFilePath(away));
    QVERIFY(source->save(skins.absoluteFilePath("confined.zvsk"), true));
    const QDir libraries = HtmlTemplate::defaultDirectory(QStringLiteral("3rdparty"));
    writeTestFile(libraries.absoluteFilePath("pdfjs/web/viewer.html"), "viewer");
    const auto removeViewer = qScopeGuard([&] { QDir(libraries.absoluteFilePath("pdfjs")).removeRecursively(); });

    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(), QString(), "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    f.item->setSkinFile("confined");
    ZvHtmlObject writer(f.project, f.item, nullptr);
    // A refused or absent file is not an error: the export succeeds, and only the warnings tell of
    // it.
    QVERIFY(writer.createOutput({}));
    QVERIFY2(writer.errors.isEmpty(), qPrintable(writer.errors.join('\n')));
    QVERIFY(QFileInfo::exists(f.out("skin.js")));
    // The placeholders stand only in the folder part, so the name is right without filling them
    // in: "%2/out.pdf" gives out.pdf.
    const QString name = QFileInfo(file).fileName();
    // The file on disk and the entry in the list have to agree: both there or both absent.
    QCOMPARE(QFileInfo::exists(f.out("media/" + name)), copied);
    QCOMPARE(f.item->fileList.list().contains(f.out("media/" + name)), copied);
    if (copied) {
        QVERIFY(writer.warnings.isEmpty());
    } else {
        QCOMPARE(writer.warnings.size(), 1);
        QVERIFY2(writer.warnings.first().contains(warned), qPrintable(writer.warnings.first()));
    }
}

// A PDF that a logic block switches to goes into "media/" like the element's own, and the script
// names it there.
void TstZvHtmlObject::pdfOfLogicValueCopied()
{
    const QDir skins = Skin::defaultSkinDirectory(false);
    writeTestFile(skins.absoluteFilePath("docs/first.pdf"), "first");
    // The space shows in the script as %20, while the copied file keeps it.
    writeTestFile(skins.absoluteFilePath("docs/second doc.pdf"), "second");
    QSharedPointer<Skin> source = newSkin();
    auto doc = addNew<SkinElementPdf>(source, source->root, QStringLiteral("doc"));
    static_cast<SkinElementPdf *>(doc.data())->pdfFile = QStringLiteral("docs/first.pdf");
    // The parts nest: the block names the element and the property, its expression holds the new
    // value, and the expression's condition says when it applies. Only the expression names the
    // second file.
    auto block = QSharedPointer<SkinElementLogicBlock>::create(doc, LogicPropertyPdfFile);
    auto expression = QSharedPointer<SkinElementLogicExpression>::create(block.data(), LogicPropertyPdfFile);
    auto condition = QSharedPointer<SkinElementLogicCondition>::create(expression);
    condition->logicTrigger = LogicTriggerFullscreen;
    expression->conditions.append(condition);
    expression->newValue = QStringLiteral("docs/second doc.pdf");
    block->expressions.append(expression);
    doc->logicBlocks.append(block);
    QVERIFY(source->save(skins.absoluteFilePath("logicpdf.zvsk"), true));
    const QDir libraries = HtmlTemplate::defaultDirectory(QStringLiteral("3rdparty"));
    writeTestFile(libraries.absoluteFilePath("pdfjs/web/viewer.html"), "viewer");
    const auto removeViewer = qScopeGuard([&] { QDir(libraries.absoluteFilePath("pdfjs")).removeRecursively(); });

    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(), QString(), "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    f.item->setSkinFile("logicpdf");
    QVERIFY(f.write());
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
    QCOMPARE(readFile(f.out("media/second doc.pdf")), QByteArray("second"));
    QVERIFY(f.item->fileList.list().contains(f.out("media/second doc.pdf")));
    const QString script = QString::fromUtf8(readFile(f.out("skin.js")));
    // The script's strings escape the slash.
    QVERIFY(script.contains("zvInitPdf('media\\/second%20doc.pdf')"));
    // No call may still use the path from the skin's folder, which does not exist beside the page.
    QVERIFY(!script.contains("zvInitPdf('docs"));
}

void TstZvHtmlObject::videoServiceScripts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("driven");
    QTest::addColumn<QStringList>("scripts");
    const QString youtube = ZvOutsideAddresses::address(ZvOutsideAddresses::YoutubeIframeApi);
    const QString vimeo = ZvOutsideAddresses::address(ZvOutsideAddresses::VimeoPlayerApi);
    QTest::newRow("YouTube video with an end action") << int(ElementVideoTypeYoutube) << true << QStringList{ youtube };
    QTest::newRow("Vimeo video with an end action") << int(ElementVideoTypeVimeo) << true << QStringList{ vimeo };
    // The same kind of video without an action: nothing has to control it, so the page needs no
    // script.
    QTest::newRow("YouTube video left alone") << int(ElementVideoTypeYoutube) << false << QStringList();
    // Has an action, but the video belongs to neither service, so there is no player script to
    // load.
    QTest::newRow("video address with an end action") << int(ElementVideoTypeUrl) << true << QStringList();
}

// The page loads a video service's player script only when the skin drives one of its videos.
void TstZvHtmlObject::videoServiceScripts()
{
    QFETCH(int, type);
    QFETCH(bool, driven);
    QFETCH(QStringList, scripts);
    QSharedPointer<Skin> source = newSkin();
    auto video = addNew<SkinElementVideo>(source, source->root, QStringLiteral("clip"));
    // The type travels through the test table as an int and is cast back here.
    static_cast<SkinElementVideo *>(video.data())->videoType = SkinElementVideoType(type);
    static_cast<SkinElementVideo *>(video.data())->fileOrUrl = QStringLiteral("https://media.example.invalid/abc123");
    // Hides the element when its own video ends, which the skin can only know by following the
    // playback.
    if (driven)
        addSkinAction(video, ActionSourceMediaEnded, ActionTypeHide, QStringLiteral("clip"));
    QVERIFY(source->save(Skin::defaultSkinDirectory(false).absoluteFilePath("videos.zvsk"), true));

    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(), QString(), "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    f.item->html->setFilename("web/index.html");
    f.item->setSkinFile("videos");
    QMap<QString, QVariant> values;
    QVERIFY(f.write(&values));
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
    // A value that was not set also reads as an empty list, so the rows without scripts accept
    // both.
    QCOMPARE(values.value("_zv_external_js").toStringList(), scripts);
}

void TstZvHtmlObject::skinThatFailsToLoad()
{
    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(), QString(), "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    // The file exists, so the error has to name what is wrong with it; a skin that is not there
    // gives the shorter text checked in missingSkinFails().
    writeTestFile(Skin::defaultSkinDirectory(false).absoluteFilePath("broken.zvsk"), "not a skin");
    f.item->setSkinFile("broken");
    QMap<QString, QVariant> values;
    auto *progress = new RecordingProgress;
    QSharedPointer<ZvProgress> holder(progress);
    ZvHtmlObject writer(f.project, f.item, &values);
    QVERIFY(!writer.createOutput(holder));
    QCOMPARE(writer.errors.size(), 1);
    QCOMPARE(writer.errors.first(), QStringLiteral("Cannot load the skin '%1': not a ZIP archive")
                                        .arg(Skin::defaultSkinDirectory(false).absoluteFilePath("broken.zvsk")));
    QVERIFY(!QFileInfo::exists(f.out("skin.js")));
    // The page still gets a margin of 0 from an export whose skin did not load.
    QCOMPARE(values.value("_zv_margin_left"), QVariant(0));
    // One summary on the progress object, naming every error.
    QCOMPARE(progress->reported.size(), 1);
    QVERIFY(progress->reported.first().contains("broken.zvsk"));
}

void TstZvHtmlObject::skinWritesThatFail_data()
{
    QTest::addColumn<QString>("suffix"); // of the file whose writes fail
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("expected"); // %1: the file, below the output folder
    QTest::newRow("the script, disk full") << "/skin.js" << ENOSPC << "The disk is full: could not write %1";
    QTest::newRow("the script, disk error") << "/skin.js" << EIO << "The disk reported an error: could not write %1";
    QTest::newRow("a picture of the skin, disk full")
        << "/picture.png" << ENOSPC << "The disk is full: could not write %1";
}

// A write of the skin step that fails fails the export, names the file and the reason, and the
// file is not listed as part of the output.
void TstZvHtmlObject::skinWritesThatFail()
{
    QFETCH(QString, suffix);
    QFETCH(int, error);
    QFETCH(QString, expected);
    // Covers the case that a check returns before the hook is switched off below.
    auto restore = qScopeGuard([] { ZvCheckedFile::failWritesForTesting(0); });
    QSharedPointer<Skin> source = newSkin();
    // Too large to go inline: the script loads it from its own file.
    auto picture = addNew<SkinElementImage>(source, source->root, QStringLiteral("picture"));
    auto image = QSharedPointer<ZvSkinImage>::create();
    image->setImage(noiseImage(200, 200, 7));
    static_cast<SkinElementImage *>(picture.data())->images = { image };
    QVERIFY(source->save(Skin::defaultSkinDirectory(false).absoluteFilePath("pictured.zvsk"), true));

    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(), QString(), "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    f.item->setSkinFile("pictured");
    ZvHtmlObject writer(f.project, f.item, nullptr);
    // The hook picks files by the end of their path, so only the script or only the picture fails.
    // It is switched on after the skin and the project are in place.
    ZvCheckedFile::failWritesForTesting(error, suffix);
    const ZvResult<> written = writer.createOutput({});
    // Switched off right after the export, so that nothing the checks do can meet the hook.
    ZvCheckedFile::failWritesForTesting(0);
    QVERIFY(!written);
    // The picture's file takes its name from the element's, "picture", and lies in the images
    // folder.
    const QString failing = suffix == "/skin.js" ? f.out("skin.js") : f.out("images/picture.png");
    QCOMPARE(writer.errors, QStringList{ expected.arg(failing) });
    // The reason and the file are in the result as well as in the writer's errors, so a caller
    // that reads only the result learns them too.
    QVERIFY(written.error().contains(expected.arg(failing)));
    QVERIFY(!QFileInfo::exists(failing));
    QVERIFY(!f.item->fileList.list().contains(failing));
    // The step's other file is written all the same.
    const QString other = suffix == "/skin.js" ? f.out("images/picture.png") : f.out("skin.js");
    QVERIFY(QFileInfo(other).size() > 0);
}

void TstZvHtmlObject::configurationNotWritable()
{
    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(), QString(), "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    // A folder where the configuration file should be: not writable even for root.
    QVERIFY(QDir().mkpath(f.out("object.xml")));
    ZvHtmlObject writer(f.project, f.item, nullptr);
    QVERIFY(!writer.createOutput({}));
    QCOMPARE(writer.errors, QStringList{ "A folder has that name: could not write " + f.out("object.xml") });
    // What was not written is not listed.
    QVERIFY(!f.item->fileList.list().contains(f.out("object.xml")));
    // The player script was written and is listed: the failed configuration does not take the
    // other files out of the list.
    QVERIFY(f.item->fileList.list().contains(f.out("rundivo_player.js")));
}

void TstZvHtmlObject::assets()
{
    OutputFixture f;
    QVERIFY(
        f.make(OutputFixture::Grid(), QString(),
               "<leveltilegeneratefiles>0</leveltilegeneratefiles><assets>docs</assets><assets>notes.txt</assets>"));
    // The assets are created after make(); they have to be there only when f.write() copies them.
    writeTestFile(f.path("docs/a.pdf"), "a");
    writeTestFile(f.path("docs/sub/b.txt"), "b");
    writeTestFile(f.path("notes.txt"), "n");
    QVERIFY(f.write());
    // A folder given as an asset keeps its name and its subfolders below "assets", while a single
    // file goes directly into it.
    QCOMPARE(readFile(f.out("assets/docs/sub/b.txt")), QByteArray("b"));
    QCOMPARE(readFile(f.out("assets/notes.txt")), QByteArray("n"));
    QVERIFY(f.item->fileList.list().contains(f.out("assets/docs/a.pdf")));
}

// A skin that the output names but that is not there fails the output.
void TstZvHtmlObject::missingSkinFails()
{
    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(), QString(), "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    f.item->setSkinFile("nowhere");
    ZvHtmlObject writer(f.project, f.item, nullptr);
    QVERIFY(!writer.createOutput({}));
    QCOMPARE(writer.errors, QStringList{ "Cannot load the skin '" + Skin::defaultSkinDirectory(false).absolutePath() +
                                         "/nowhere.zvsk'" });
    // After the failure the writer holds no skin, not an empty or half loaded one.
    QVERIFY(writer.skin.isNull());
}

QTEST_MAIN(TstZvHtmlObject)
#include "tst_zvhtmlobject.moc"
