// Where an output item writes: the one place the writer, the Output dock, its erase and the
// preview take the output folder and files from.
#include <QtTest>

#include "output/zvoutputpaths.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputitem.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectproject.h"
#include "support/apptesting.h"

#include <unistd.h>

// The path tests build a project in memory from XML, ask ZvOutputPaths for a path and compare the
// answer with text from the data rows. The rows hold placeholders, which place() fills in when the
// test function runs. The two case tests need real entries on disk and make them under the same
// temporary folder.
class TstZvOutputPaths : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void folder_data();
    void folder();
    void files_data();
    void files();
    void fileKeys_data();
    void fileKeys();
    void foldsCase_data();
    void foldsCase();

private:
    // "{tmp}" for the test's folder, "{cwd}" for the working folder.
    QString place(QString path) const
    {
        // The parameter is a copy, so replacing in place leaves the caller's text alone. Text
        // without a placeholder comes back unchanged: "out" stays "out", while "{tmp}/proj"
        // becomes a full path.
        return path.replace(QStringLiteral("{tmp}"), m_dir.path())
            .replace(QStringLiteral("{cwd}"), QDir::currentPath());
    }
    // A project with one output; projectFile empty: never saved.
    QSharedPointer<ZvObjectProject> makeProject(const QString &projectFile, const QString &basePath,
                                                const QString &outputChildren);

    // One folder for the whole run, removed with the test object. What one row creates is still
    // there for the next, which fileKeys() counts on.
    QTemporaryDir m_dir;
};

void TstZvOutputPaths::initTestCase()
{
    // An invalid QTemporaryDir has an empty path, and "{tmp}/proj" would then turn into "/proj" at
    // the root of the file system.
    QVERIFY(m_dir.isValid());
    initObjectConfigMaps();
}

// Returns null when the project refuses the XML, so callers check the pointer first. The base path
// gets its placeholders filled here, but outputChildren goes in as given: a caller with "{tmp}" in
// it must call place() itself, as folder() does. Both values are passed to one arg() call, so a
// "%2" inside the base path would not be filled a second time.
QSharedPointer<ZvObjectProject> TstZvOutputPaths::makeProject(const QString &projectFile, const QString &basePath,
                                                              const QString &outputChildren)
{
    auto project = QSharedPointer<ZvObjectProject>::create();
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rundivoconfig><object>"
                                       "<basepath>%1</basepath><input><columns>1</columns><rows>1</rows>"
                                       "<states>1</states></input><output><htmlcss>%2</htmlcss></output></object>"
                                       "</rundivoconfig>\n")
                            .arg(place(basePath), outputChildren);
    if (!project->initFromConfigString(xml))
        return {};
    if (!projectFile.isEmpty())
        project->setProjectFilename(place(projectFile));
    return project;
}

// The file name in each row must end in "object.xml", because folder() builds the expected
// configuration file by adding that name to the expected folder.
void TstZvOutputPaths::folder_data()
{
    QTest::addColumn<QString>("projectFile");
    QTest::addColumn<QString>("basePath");
    QTest::addColumn<QString>("filename");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("typed"); // a folder typed into the dock, expanded as the item's names
    QTest::addColumn<QString>("typedFolder");
    const QString project = QStringLiteral("{tmp}/proj/p.rdvx");
    QTest::newRow("relative") << project << ""
                              << "out/object.xml"
                              << "{tmp}/proj/out"
                              << "out"
                              << "{tmp}/proj/out";
    // A bare file name has no folder part, so it lands beside p.rdvx. The typed "." must mean the
    // same place.
    QTest::newRow("the project's folder") << project << ""
                                          << "object.xml"
                                          << "{tmp}/proj"
                                          << "."
                                          << "{tmp}/proj";
    // "{tmp}/proj/../web" has to be reduced to "{tmp}/web". The typed form uses a backslash, which
    // must count as a separator here too.
    QTest::newRow("beside the project") << project << ""
                                        << "../web/object.xml"
                                        << "{tmp}/web"
                                        << "..\\web"
                                        << "{tmp}/web";
    QTest::newRow("absolute") << project << ""
                              << "{tmp}/else/object.xml"
                              << "{tmp}/else"
                              << "{tmp}/else"
                              << "{tmp}/else";
    // A base path takes the place of the project file's folder as the start of relative names:
    // p.rdvx lies in "{tmp}/proj", yet "out" is expected under "{tmp}/base".
    QTest::newRow("base folder apart") << project << "{tmp}/base"
                                       << "out/object.xml"
                                       << "{tmp}/base/out"
                                       << "a\\b"
                                       << "{tmp}/base/a/b";
    // The one row where the two expected folders differ: folder() completes the relative name with
    // the working folder, while expandFolder() leaves "out" as it was typed.
    QTest::newRow("unsaved, relative") << ""
                                       << ""
                                       << "out/object.xml"
                                       << "{cwd}/out"
                                       << "out"
                                       << "out";
    QTest::newRow("unsaved, absolute") << ""
                                       << ""
                                       << "{tmp}/else/object.xml"
                                       << "{tmp}/else"
                                       << "{tmp}/else"
                                       << "{tmp}/else";
}

// Holds three answers against each other for one item: its folder, its configuration file and a
// folder typed by hand. They must agree on where relative names start.
void TstZvOutputPaths::folder()
{
    QFETCH(QString, projectFile);
    QFETCH(QString, basePath);
    QFETCH(QString, filename);
    QFETCH(QString, typed);
    const QSharedPointer<ZvObjectProject> project =
        makeProject(projectFile, basePath, QStringLiteral("<filename>%1</filename>").arg(place(filename)));
    QVERIFY(project);
    // value(0) gives a null pointer when the output has no item, so the next check ends the test
    // instead of a crash.
    const RdvConfigObjectOutputItem *item = project->config->output->items.value(0);
    QVERIFY(item);
    QFETCH(QString, folder);
    QCOMPARE(ZvOutputPaths::folder(*project, *item), place(folder));
    // Without a project folder a relative name stays as it is: the working folder takes it.
    const QString file = ZvOutputPaths::configurationFile(*project, *item);
    // place() has to come before isRelativePath(), since a name still starting with "{tmp}" would
    // itself count as relative. For "beside the project" the expected file is
    // "{tmp}/web/object.xml"; for "unsaved, relative" it is plain "out/object.xml".
    QCOMPARE(file, QDir::isRelativePath(place(filename)) && projectFile.isEmpty()
                       ? place(filename)
                       : QDir::cleanPath(place(folder) + "/object.xml"));
    QFETCH(QString, typedFolder);
    // Cleaned before comparing, so a result that still holds "." or ".." passes as long as it
    // leads to the right folder.
    QCOMPARE(QDir::cleanPath(ZvOutputPaths::expandFolder(*project, place(typed))), place(typedFolder));
}

void TstZvOutputPaths::files_data()
{
    QTest::addColumn<QString>("outputChildren");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("writesPage");
    QTest::addColumn<QString>("mainFile");
    QTest::addColumn<QString>("scripts");     // where the player and skin scripts go
    QTest::addColumn<QString>("viewsFolder"); // where the views go
    // With a page, the page is the main file, even though the configuration goes to another folder
    // ("out" against "web").
    QTest::newRow("page") << "<filename>out/object.xml</filename><html><filename>web/index.html</filename></html>"
                          << "{tmp}/proj/web/index.html" << true << "{tmp}/proj/web/index.html"
                          << "{tmp}/proj/web"
                          << "{tmp}/proj/out/images";
    // Switching the page off does not clear its path: pageFile() still answers "web/index.html",
    // but writesPage() is false and the main file falls back to the configuration.
    QTest::newRow("page off") << "<filename>out/object.xml</filename><html><enabled>0</enabled>"
                                 "<filename>web/index.html</filename></html><imagepath>../views</imagepath>"
                              << "{tmp}/proj/web/index.html" << false << "{tmp}/proj/out/object.xml"
                              << "{tmp}/proj/out"
                              << "{tmp}/proj/views";
    // Without an html element the page counts as switched on and gets the default name
    // "output/index.html", independent of the configuration's folder "out".
    QTest::newRow("no page settings") << "<filename>out/object.xml</filename>"
                                      << "{tmp}/proj/output/index.html" << true << "{tmp}/proj/output/index.html"
                                      << "{tmp}/proj/output"
                                      << "{tmp}/proj/out/images";
}

void TstZvOutputPaths::files()
{
    QFETCH(QString, outputChildren);
    const QSharedPointer<ZvObjectProject> project = makeProject("{tmp}/proj/p.rdvx", QString(), outputChildren);
    QVERIFY(project);
    RdvConfigObjectOutputItem *item = project->config->output->items.value(0);
    QVERIFY(item);
    QFETCH(QString, page);
    QFETCH(bool, writesPage);
    QFETCH(QString, mainFile);
    QCOMPARE(ZvOutputPaths::pageFile(*project, *item), place(page));
    QCOMPARE(ZvOutputPaths::writesPage(*item), writesPage);
    QCOMPARE(ZvOutputPaths::mainFile(*project, *item), place(mainFile));
}

void TstZvOutputPaths::fileKeys_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");
    // In {tmp}/keys: "a.txt", its hard link "hard.txt", "b.txt", a link "linked" to the folder.
    QTest::newRow("a hard link") << "a.txt"
                                 << "hard.txt" << true;
    QTest::newRow("through a link to the folder") << "a.txt"
                                                  << "linked/a.txt" << true;
    // Neither the folder "new" nor the file exists, so the key has to come from the part of the
    // path that does. "linked" leads back to the keys folder, and "new/../new" reduces to "new",
    // which makes both names one file.
    QTest::newRow("still to be made, through a link to the folder") << "new/c.txt"
                                                                    << "linked/new/../new/c.txt" << true;
    QTest::newRow("two files") << "a.txt"
                               << "b.txt" << false;
    // This volume tells case apart: the two spellings are two files, also before they are made.
    QTest::newRow("another spelling, still to be made") << "New.txt"
                                                        << "new.txt" << false;
}

// Two names of one file have one key; two files never share one.
void TstZvOutputPaths::fileKeys()
{
    const QString keys = place("{tmp}/keys");
    // This function runs once per row, but the entries can be made just once: creating either link
    // again would fail because its name is taken.
    if (!QFileInfo::exists(keys)) {
        QVERIFY(QDir().mkpath(keys));
        for (const char *name : { "a.txt", "b.txt" }) {
            QFile file(keys + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(name);
        }
        // A second directory entry for the same file, so it needs "a.txt" to exist already. link()
        // returns 0 on success.
        QVERIFY(::link(QFile::encodeName(keys + "/a.txt"), QFile::encodeName(keys + "/hard.txt")) == 0);
        // A link from inside the folder to the folder itself, so "linked/a.txt" is "a.txt" reached
        // by a detour.
        QVERIFY(QFile::link(keys, keys + "/linked"));
    }
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    // The last row expects "New.txt" and "new.txt" to differ, which holds only where case counts.
    // On a folding volume the test stops here, with the real reason.
    QVERIFY(!ZvOutputPaths::foldsCase(keys));
    QCOMPARE(ZvOutputPaths::fileKey(keys + "/" + first) == ZvOutputPaths::fileKey(keys + "/" + second), same);
}

// A volume that folds case, as a seam tells what opens: another spelling of an entry opens with
// no such entry listed. Inode numbers play no part: here the other spelling has none at all.
void TstZvOutputPaths::foldsCase_data()
{
    QTest::addColumn<QStringList>("entries"); // of {tmp}/fold/<row>/in; a trailing "/": a folder
    QTest::addColumn<bool>("folding");        // whether the seam's volume folds
    QTest::addColumn<bool>("folds");
    QTest::newRow("an entry's other spelling opens") << QStringList{ "Photo.jpg" } << true << true;
    QTest::newRow("a volume that tells case apart") << QStringList{ "Photo.jpg" } << false << false;
    // The seam would open either spelling, but both are listed as entries of their own, and that
    // outweighs it. Setting up this row needs a real volume that tells case apart.
    QTest::newRow("both spellings listed") << QStringList{ "a.txt", "A.TXT" } << true << false;
    // "1" and "2" have no other spelling to try, so the answer must come from the folder's own
    // name, "in", looked up in its parent.
    QTest::newRow("no letters: the folder's own name tells") << QStringList{ "1", "2/" } << true << true;
    QTest::newRow("empty, on a volume that tells case apart") << QStringList{} << false << false;
}

void TstZvOutputPaths::foldsCase()
{
    QFETCH(QStringList, entries);
    QFETCH(bool, folding);
    QFETCH(bool, folds);
    // A folder per row keeps entries of one row out of another's listing. The inner "in" gives the
    // folder a name with letters, whatever the row is called.
    const QString folder = place("{tmp}/fold/") + QTest::currentDataTag() + "/in";
    QVERIFY(QDir().mkpath(folder));
    for (const QString &entry : entries)
        QVERIFY(entry.endsWith('/') ? QDir().mkpath(folder + "/" + entry) : writeTestFile(folder + "/" + entry, "x"));
    // A failing check returns from the function at once, and the guard still removes the seam, so
    // later rows and tests start without it.
    auto restore = qScopeGuard([] { ZvOutputPaths::setOpensForTesting({}); });
    // Stands in for opening a file: a path opens when its last part is in the parent's real
    // listing, compared with or without case. With "Photo.jpg" on disk, "PHOTO.JPG" opens if the
    // row's volume folds and does not otherwise.
    ZvOutputPaths::setOpensForTesting([folding](const QString &path) {
        const QFileInfo info(path);
        const QStringList listed = QDir(info.absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        return listed.contains(info.fileName(), folding ? Qt::CaseInsensitive : Qt::CaseSensitive);
    });
    QCOMPARE(ZvOutputPaths::foldsCase(folder), folds);
    // Names in it compare as it does.
    QCOMPARE(ZvOutputPaths::nameKey(folder + "/New.txt") == ZvOutputPaths::nameKey(folder + "/NEW.TXT"), folds);
}

QTEST_MAIN(TstZvOutputPaths)
#include "tst_zvoutputpaths.moc"
