// What the Output dock's Erase removes, and the store of output templates: the rules apart from
// the dock's boxes.
#include <QtTest>

#include "output/zvoutputerase.h"
#include "output/zvoutputpaths.h"
#include "output/zvoutputtemplates.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectproject.h"
#include "support/apptesting.h"

#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// A project in folder with its picture in Photos/, a hotspot video in clips/ and a skin in
// skins/, each named relatively.
bool makeProject(ZvObjectProject &project, const QString &folder)
{
    // writeTestFile has to make the missing parent folders itself, as nothing here creates them.
    // Returns false as soon as one file cannot be written, so callers wrap the call in QVERIFY.
    const QDir dir(folder);
    for (const char *file : { "Photos/img.jpg", "clips/clip.mp4", "skins/own.zvsk", "out/index.html" })
        if (!writeTestFile(dir.filePath(QLatin1String(file)), "x"))
            return false;
    // A relative skin name is taken in the skin folder.
    const ZvResult<> read = project.initFromConfigString(
        QString(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rundivoconfig><object><input><images><image><orderid>0,0,0,0"
            "</orderid><filename>Photos/img.jpg</filename></image></images><columns>1</columns><rows>1</rows>"
            "<states>1</states></input><output><htmlcss><filename>out/p.xml</filename><skinfile>%1"
            "</skinfile></htmlcss></output><hotspots><hotspot><type>point</type><linktype>video</linktype>"
            "<url>clips/clip.mp4</url></hotspot></hotspots></object></rundivoconfig>\n")
            .arg(dir.filePath("skins/own.zvsk")));
    // The relative names in the configuration are meant against this file's folder, so it has to
    // be set before a target is asked for. The file is also written to disk, beside Photos/,
    // clips/, skins/ and out/.
    project.setProjectFilename(dir.filePath("p.rdvx"));
    return read.ok() && writeTestFile(dir.filePath("p.rdvx"), "x");
}

// Runs a program to its end; its output when it failed.
QString runs(const QString &program, const QStringList &arguments)
{
    // An empty result means success. Error output is merged into standard output, so a failing
    // tool's own message reaches the skip or failure text.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // waitForFinished is also false when the program could not be started, which leaves readAll
    // empty; errorString then carries the reason. The limit is 30 seconds.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + ": " + QString::fromLocal8Bit(process.readAll()).trimmed() + process.errorString();
    return QString();
}

bool mounted(const QString &folder)
{
    // Each line there gives device, mount point, type and options parted by spaces. The spaces
    // around the name make it match a whole field: /tmp/a/volume is not found in a line for
    // /tmp/a/volume2. The kernel writes a space inside a path as \040, so the folder's path must
    // have none.
    QFile mounts("/proc/self/mounts");
    return mounts.open(QIODevice::ReadOnly) && mounts.readAll().contains(" " + QFile::encodeName(folder) + " ");
}

// Compared as a whole with the error of ZvOutputErase::target, so a change of wording there must
// be made here and in targetAndOutside too.
const QString holdsProjectFiles = "You cannot erase the output directory, since it contains the project files!";

} // namespace

// Qt Test runs the private slots in the order declared and calls a test once for each row of its
// _data slot. QVERIFY, QCOMPARE and QSKIP return from the slot at once, which is why whatever must
// be undone sits in a scope guard or in cleanup().
class TstZvOutputErase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void eraseContent();
    void eraseStopsAtTheFirstEntryThatStays();
    void targetAndOutside();
    void refusedByWhatItHolds_data();
    void refusedByWhatItHolds();
    void onAVolumeThatFoldsCase();
    void throughABindMount();
    void templateNames_data();
    void templateNames();
    void templateRoundTrip();
    void templateFailures();

private:
    // Shared by the whole run, though targetAndOutside alone puts files in it; the other tests
    // that need a disk make a folder of their own.
    QTemporaryDir m_dir;
};

void TstZvOutputErase::initTestCase()
{
    // Runs once before the first test, so the maps are set up before a project reads its
    // configuration.
    QVERIFY(m_dir.isValid());
    initObjectConfigMaps();
}

// Runs after each test and each data row, failed ones too. The remover set in
// eraseStopsAtTheFirstEntryThatStays holds a reference to a local list, so it must not outlive
// that test.
void TstZvOutputErase::cleanup() { ZvOutputErase::setEntryRemoverForTesting({}); }

// Every entry goes, hidden ones too; a link goes itself, never what it points to.
void TstZvOutputErase::eraseContent()
{
    QTemporaryDir dir;
    const QDir out(dir.filePath("out"));
    QVERIFY(writeTestFile(out.filePath("index.html"), "x"));
    QVERIFY(writeTestFile(out.filePath(".hidden"), "x"));
    QVERIFY(writeTestFile(out.filePath("tiles/deep/1.jpg"), "x"));
    QVERIFY(writeTestFile(dir.filePath("elsewhere/precious.txt"), "x"));
    // The link leads to a folder beside out. An erase that followed it would take precious.txt
    // along, which the last check on that file would show.
    QVERIFY(QFile::link(dir.filePath("elsewhere"), out.filePath("link")));
    QVERIFY(ZvOutputErase::eraseContent(out.path()));
    QVERIFY(out.exists());
    // Hidden brings in the dot files, and System the links whose target is gone. Without
    // NoDotAndDotDot the list would hold . and .. even in an empty folder.
    QCOMPARE(out.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(QFile::exists(dir.filePath("elsewhere/precious.txt")));
    // Nothing there: nothing to erase.
    QVERIFY(ZvOutputErase::eraseContent(dir.filePath("missing")));
    QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
}

// Folders first, then files by name; what was removed before the failure stays removed.
void TstZvOutputErase::eraseStopsAtTheFirstEntryThatStays()
{
    QTemporaryDir dir;
    const QDir out(dir.filePath("out"));
    // The one folder is named z so that sorting by name alone would put it last; coming first in
    // the list below, it proves that folders go ahead of files.
    for (const char *name : { "a.txt", "b.txt", "c.txt", "z/1.txt" })
        QVERIFY(writeTestFile(out.filePath(name), "x"));
    QStringList tried;
    // Deletes nothing: it notes each entry it is handed and reports failure for b.txt.
    ZvOutputErase::setEntryRemoverForTesting([&tried](const QFileInfo &entry) {
        tried << entry.fileName();
        return entry.fileName() != QLatin1String("b.txt");
    });
    const ZvResult<> erased = ZvOutputErase::eraseContent(out.path());
    QVERIFY(!erased);
    QCOMPARE(erased.error(), QStringLiteral("There has been a problem erasing the output folder!"));
    // c.txt is missing because the erase ended at b.txt, and 1.txt because the remover is handed
    // the folder z as one entry, not what lies in it.
    QCOMPARE(tried, (QStringList{ "z", "a.txt", "b.txt" }));
}

void TstZvOutputErase::targetAndOutside()
{
    const QString folder = m_dir.filePath("proj");
    // Also brings the project folder into being. Neither out/web nor ../web is created, so target
    // has to accept folders that do not exist yet.
    QVERIFY(writeTestFile(QDir(folder).filePath("img.jpg"), "x"));
    ZvObjectProject project;
    QVERIFY(project.initFromConfigString(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rundivoconfig><object><input><images><image><orderid>0,0,0,0"
        "</orderid><filename>img.jpg</filename></image></images><columns>1</columns><rows>1</rows><states>1</states>"
        "</input><output/></object></rundivoconfig>\n"));
    project.setProjectFilename(QDir(folder).filePath("p.rdvx"));
    // As the dock shows it: relative to the project, either separator.
    const ZvResult<QString> inside = ZvOutputErase::target(project, "out\\web");
    QVERIFY2(inside, qPrintable(inside.error()));
    QCOMPARE(*inside, QDir(folder).filePath("out/web"));
    QVERIFY(!ZvOutputErase::outsideProject(project, *inside));
    // A folder beside the project is still a valid target; outsideProject is a separate question,
    // which the caller asks with the path that target returned.
    const ZvResult<QString> beside = ZvOutputErase::target(project, "../web");
    QVERIFY2(beside, qPrintable(beside.error()));
    QVERIFY(ZvOutputErase::outsideProject(project, *beside));
    // The project folder itself holds the project's files.
    const ZvResult<QString> own = ZvOutputErase::target(project, ".");
    QVERIFY(!own);
    QCOMPARE(own.error(),
             QStringLiteral("You cannot erase the output directory, since it contains the project files!"));
}

// Erase keeps off every folder that holds what the project reads, however it is named: a link
// to it, another spelling where the volume folds case (a seam stands in for one here).
void TstZvOutputErase::refusedByWhatItHolds_data()
{
    // The folder as the user would type it, relative to the project folder.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("folding");
    QTest::addColumn<QString>("refused"); // empty: erased
    // Accepted although it holds index.html and is where the configured out/p.xml goes: what the
    // project writes does not count as what it reads.
    QTest::newRow("its own folder") << "out" << false << QString();
    QTest::newRow("the pictures' folder through a link") << "linked" << false << holdsProjectFiles;
    QTest::newRow("the hotspot media's folder") << "clips" << false << holdsProjectFiles;
    QTest::newRow("the skin's folder") << "skins" << false << holdsProjectFiles;
    // Another folder here, named as typed.
    QTest::newRow("the pictures' folder spelled otherwise, case told apart") << "PHOTOS" << false << QString();
    QTest::newRow("the pictures' folder spelled otherwise, case folded") << "PHOTOS" << true << holdsProjectFiles;
    QTest::newRow("its own folder spelled otherwise, case folded") << "OUT" << true << QString();
}

void TstZvOutputErase::refusedByWhatItHolds()
{
    QFETCH(QString, shown);
    QFETCH(bool, folding);
    QFETCH(QString, refused);
    QTemporaryDir dir;
    const QString folder = dir.filePath("proj");
    ZvObjectProject project;
    QVERIFY(makeProject(project, folder));
    QVERIFY(QFile::link(folder + "/Photos", folder + "/linked"));
    // cleanup() does not reset this seam. The guard does, also when a check returns early, so the
    // next row starts with the real file system.
    auto restore = qScopeGuard([] { ZvOutputPaths::setOpensForTesting({}); });
    if (folding) {
        // Answers whether a path opens as a folding volume would. For proj/PHOTOS it lists proj,
        // finds Photos with case ignored and says yes. The last part alone is folded; the parent
        // is listed as spelled.
        ZvOutputPaths::setOpensForTesting([](const QString &path) {
            const QFileInfo info(path);
            return QDir(info.absolutePath())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                .contains(info.fileName(), Qt::CaseInsensitive);
        });
    }
    const ZvResult<QString> target = ZvOutputErase::target(project, shown);
    if (!refused.isEmpty()) {
        QVERIFY(!target);
        QCOMPARE(target.error(), refused);
        return;
    }
    QVERIFY2(target, qPrintable(target.error()));
    // Under the seam the path comes back as typed, so OUT stays OUT. On the real volume in
    // onAVolumeThatFoldsCase the same name comes back as out.
    QCOMPARE(*target, QDir(folder).filePath(shown));
    QVERIFY(!ZvOutputErase::outsideProject(project, *target));
}

// A real FAT volume through FUSE, which gives each spelling of a name an inode number of its own:
// the pictures' folder under another spelling is refused; the output's own folder is erased,
// named as the volume spells it.
void TstZvOutputErase::onAVolumeThatFoldsCase()
{
    // The second search is needed because the sbin folders are often not in an ordinary user's
    // PATH. A missing tool skips the test instead of failing it.
    for (const char *program : { "mkfs.vfat", "fusefat" })
        if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty() &&
            QStandardPaths::findExecutable(QLatin1String(program), { "/usr/sbin", "/sbin" }).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/install-deps installs it)").arg(program)));
    if (::geteuid() != 0 || !QFileInfo::exists("/dev/fuse"))
        QSKIP("FUSE mounts need root and /dev/fuse");
    QTemporaryDir dir;
    const QString image = dir.filePath("fat.img");
    const QString volume = dir.filePath("volume");
    QVERIFY(QDir().mkpath(volume));
    QFile blank(image);
    // resize stretches the empty file to 16 MiB, which mkfs.vfat then formats. It is closed first
    // so that no handle of this process is open on it.
    QVERIFY(blank.open(QIODevice::WriteOnly) && blank.resize(16 * 1024 * 1024));
    blank.close();
    const QString mkfs = QStandardPaths::findExecutable("mkfs.vfat", { "/usr/sbin", "/sbin" });
    QCOMPARE(runs(mkfs.isEmpty() ? QStringLiteral("mkfs.vfat") : mkfs, { image }), QString());
    if (const QString failed = runs("fusefat", { "-o", "rw+", image, volume }); !failed.isEmpty())
        QSKIP(qPrintable("this machine cannot mount a FUSE volume: " + failed));
    // Declared after dir, so it is destroyed first: the volume is unmounted before QTemporaryDir
    // deletes the tree it is mounted in.
    auto unmount = qScopeGuard([&] { runs("umount", { volume }); });
    // The mount may show up a little after fusefat returns, so this polls. Going on too early
    // would put the project in the plain folder underneath, where case may be told apart.
    QTRY_VERIFY(mounted(volume));
    const QString folder = volume + "/proj";
    ZvObjectProject project;
    QVERIFY(makeProject(project, folder));
    // Checks the premise first: if the volume did not fold case, the refusal of PHOTOS below would
    // mean nothing.
    QVERIFY(ZvOutputPaths::foldsCase(folder + "/Photos"));
    const ZvResult<QString> photos = ZvOutputErase::target(project, "PHOTOS");
    QVERIFY(!photos);
    QCOMPARE(photos.error(), holdsProjectFiles);
    const ZvResult<QString> own = ZvOutputErase::target(project, "OUT");
    QVERIFY2(own, qPrintable(own.error()));
    // Typed as OUT, returned as out. canonicalPath resolves links in the path of the temporary
    // folder, as the expected value needs.
    QCOMPARE(*own, QDir(folder).canonicalPath() + "/out");
    QVERIFY(!ZvOutputErase::outsideProject(project, *own));
}

// The project folder reached through a bind mount is the project folder.
void TstZvOutputErase::throughABindMount()
{
    if (::geteuid() != 0)
        QSKIP("bind mounts need root");
    QTemporaryDir dir;
    const QString folder = dir.filePath("proj");
    const QString mirror = dir.filePath("mirror");
    ZvObjectProject project;
    QVERIFY(makeProject(project, folder));
    QVERIFY(QDir().mkpath(mirror));
    if (const QString failed = runs("mount", { "--bind", folder, mirror }); !failed.isEmpty())
        QSKIP(qPrintable("this machine cannot bind-mount a folder: " + failed));
    // Must run before dir is deleted, as mirror shows the very files of proj; the order of
    // declaration sees to that.
    auto unmount = qScopeGuard([&] { runs("umount", { mirror }); });
    // The first is the project folder under its other path, the second the pictures' folder inside
    // it. The name is the failure message, to tell which of the two was let through.
    for (const char *shown : { "../mirror", "../mirror/Photos" }) {
        const ZvResult<QString> target = ZvOutputErase::target(project, QLatin1String(shown));
        QVERIFY2(!target, shown);
        QCOMPARE(target.error(), holdsProjectFiles);
    }
    const ZvResult<QString> own = ZvOutputErase::target(project, "../mirror/out");
    QVERIFY2(own, qPrintable(own.error()));
    // By its text ../mirror/out lies beside the project, as ../web does in targetAndOutside, yet
    // it counts as inside because the mount leads back to the project folder.
    QVERIFY(!ZvOutputErase::outsideProject(project, *own));
}

void TstZvOutputErase::templateNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("letters, digits, _") << "My_Web_2" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("space") << "my web" << false;
    QTest::newRow("dot") << "web.v2" << false;
    QTest::newRow("slash") << "../web" << false;
    // The two escaped bytes are ü in UTF-8, so a letter outside ASCII makes a name invalid.
    QTest::newRow("umlaut") << QString::fromUtf8("gr\xc3\xbcn") << false;
}

void TstZvOutputErase::templateNames()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(ZvOutputTemplates::validName(name), valid);
}

// Saved as its settings element, listed by name with case ignored, read back into a project's
// document, removed.
void TstZvOutputErase::templateRoundTrip()
{
    QTemporaryDir dir;
    const ZvOutputTemplates store{ QDir(dir.path()) };
    // A file in the store's folder that is no template; the list of names below must leave it out.
    QVERIFY(writeTestFile(dir.filePath("notes.txt"), "x"));
    QDomDocument source;
    QVERIFY(source.setContent(QStringLiteral("<output><htmlcss><filename>a/object.xml</filename></htmlcss></output>")));
    const QDomNode settings = source.documentElement().firstChild();
    // Saved in the reverse of the expected order, so the list cannot pass by simply keeping the
    // order of saving.
    QVERIFY(store.save("beta", settings, false));
    QVERIFY(store.save("Alpha", settings, false));
    QCOMPARE(store.names(), (QStringList{ "Alpha", "beta" }));
    QVERIFY(store.contains("beta"));

    // A second document, apart from the one the settings came from. A QDom node belongs to one
    // document, so load takes the receiving one and the element it returns must be owned by it.
    QDomDocument project;
    project.appendChild(project.createElement("rundivoconfig"));
    const ZvResult<QDomElement> loaded = store.load("beta", project);
    QVERIFY2(loaded, qPrintable(loaded.error()));
    QCOMPARE(loaded->tagName(), QStringLiteral("htmlcss"));
    QCOMPARE(loaded->ownerDocument(), project);
    QCOMPARE(loaded->firstChildElement("filename").text(), QStringLiteral("a/object.xml"));

    QVERIFY(store.remove("beta"));
    QCOMPARE(store.names(), QStringList{ "Alpha" });
}

void TstZvOutputErase::templateFailures()
{
    QTemporaryDir dir;
    const ZvOutputTemplates store{ QDir(dir.path()) };
    QDomDocument project;
    QCOMPARE(store.load("none", project).error(), QStringLiteral("Error opening template file!"));
    QCOMPARE(store.remove("none").error(), QStringLiteral("Error deleting template file!"));
    // The element is not closed, so the XML does not parse. The next case does parse but has the
    // wrong root element, and gives the same message.
    QVERIFY(writeTestFile(store.path("broken"), "<htmlcss>"));
    QCOMPARE(store.load("broken", project).error(), QStringLiteral("Error reading template file!"));
    // Another element than an output's settings.
    QVERIFY(writeTestFile(store.path("other"), "<?xml version=\"1.0\"?>\n<!-- x -->\n<skin/>"));
    QCOMPARE(store.load("other", project).error(), QStringLiteral("Error reading template file!"));
    // A folder where the file should be: the old one stays, the error says what was tried.
    QVERIFY(QDir().mkpath(store.path("taken")));
    const QDomElement settings = project.createElement("htmlcss");
    const QString why = "\nA folder has that name: could not write " + store.path("taken");
    // The last argument decides the first line of the error: creating for false, opening for true.
    // The reason after the line break is the same in both.
    QCOMPARE(store.save("taken", settings, false).error(), "Error creating template file!" + why);
    QCOMPARE(store.save("taken", settings, true).error(), "Error opening template file!" + why);
}

// Supplies main(), which sets up the application object and runs the slots. The moc output is
// included below because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TstZvOutputErase)
#include "tst_zvoutputerase.moc"
