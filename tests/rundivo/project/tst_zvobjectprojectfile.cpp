// Loading, saving and migrating project files, the modified state, and files
// that are broken, newer, older or hostile.
#include "support/projecttesting.h"

#include "progress/zvprogress.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcontrol.h"
#include "project/config/rdvconfigobjecthotspotitem.h"
#include "project/config/rdvconfigobjecthotspots.h"
#include "project/config/rdvconfigobjectinput.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputplayer.h"
#include "project/config/rdvconfigobjectuserdata.h"
#include "project/elements/zvobjectelementmaskpoly.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The exact bytes expected of the :/resources/new_project.rdvx resource. newProjectTemplate
// compares the two byte by byte, so a change to the resource, even to its spacing, has to be
// repeated here. The twelve order ids run from 0 to 11 in their first part, which matches the 12 x
// 1 x 1 x 1 grid given below them.
const char *const newProjectText = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                   "<!-- Rundivo project file  -->\n"
                                   "<rundivoconfig>\n"
                                   "  <object>\n"
                                   "    <input>\n"
                                   "      <images>\n"
                                   "        <image>\n          <orderid>0,0,0,0</orderid>\n        </image>\n"
                                   "        <image>\n          <orderid>1,0,0,0</orderid>\n        </image>\n"
                                   "        <image>\n          <orderid>2,0,0,0</orderid>\n        </image>\n"
                                   "        <image>\n          <orderid>3,0,0,0</orderid>\n        </image>\n"
                                   "        <image>\n          <orderid>4,0,0,0</orderid>\n        </image>\n"
                                   "        <image>\n          <orderid>5,0,0,0</orderid>\n        </image>\n"
                                   "        <image>\n          <orderid>6,0,0,0</orderid>\n        </image>\n"
                                   "        <image>\n          <orderid>7,0,0,0</orderid>\n        </image>\n"
                                   "        <image>\n          <orderid>8,0,0,0</orderid>\n        </image>\n"
                                   "        <image>\n          <orderid>9,0,0,0</orderid>\n        </image>\n"
                                   "        <image>\n          <orderid>10,0,0,0</orderid>\n        </image>\n"
                                   "        <image>\n          <orderid>11,0,0,0</orderid>\n        </image>\n"
                                   "      </images>\n"
                                   "      <columns>12</columns>\n"
                                   "      <rows>1</rows>\n"
                                   "      <states>1</states>\n"
                                   "      <animations>1</animations>\n"
                                   "    </input>\n"
                                   "    <userdata/>\n"
                                   "    <control/>\n"
                                   "    <output/>\n"
                                   "    <basepath/>\n"
                                   "    <hotspots/>\n"
                                   "    <imageprocessing>\n"
                                   "      <crop/>\n"
                                   "      <levels/>\n"
                                   "      <sharpen/>\n"
                                   "      <masks/>\n"
                                   "      <transform/>\n"
                                   "    </imageprocessing>\n"
                                   "  </object>\n"
                                   "</rundivoconfig>\n";

// Returns the stored names in index order, without expanding them, so a test can compare the whole
// grid in one step.
QStringList fileNames(const ZvObjectProject &project)
{
    QStringList names;
    for (const QSharedPointer<ZvObjectImage> &image : project.images)
        names << image->fileName;
    return names;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the test of the same name. The tests share only the scope and the
// temporary folder. Each one builds its own projects, so none depends on what an earlier test left
// in memory.
class TestZvObjectProjectFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void newProjectTemplate();
    void rootOfAnotherName();
    void versions_data();
    void versions();
    void migrationDefaults();
    void orderIds_data();
    void orderIds();
    void defaultGrid();
    void saveAsElsewhereKeepsImagesOnDisk();
    void modifiedState();
    void configString();
    void failedLoadChangesNothing();
    void failedWriteKeepsOldFile();
    void failedSaveAsLeavesProject();
    void itemsWithoutElementStay();
    void qtvrKeepsItsGridSize();
    void sequenceInputNamesByPattern();
    void hostileFiles_data();
    void hostileFiles();

private:
    // Gives a name inside the temporary folder without creating anything there.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Set in initTestCase, which Qt Test runs before init and the tests, so both use it without a
    // null check.
    ProjectTestScope *m_scope = nullptr;
    // One folder for the whole run, deleted with its contents when the test object is destroyed.
    // Tests therefore pick different file names. The data-driven ones reuse a single name and
    // overwrite it for each row.
    QTemporaryDir m_dir;
};

void TestZvObjectProjectFile::initTestCase()
{
    // The scope and the config maps are set up before a project is loaded by any test.
    m_scope = new ProjectTestScope;
    initObjectConfigMaps();
    // A failure here makes Qt Test skip all the tests, which could not write their files without
    // the folder.
    QVERIFY(m_dir.isValid());
}

// Runs before each test and before each data row, so a check that boxes is empty speaks only of
// the current row.
void TestZvObjectProjectFile::init() { m_scope->boxes.clear(); }

void TestZvObjectProjectFile::newProjectTemplate()
{
    QCOMPARE(readTestFile(":/resources/new_project.rdvx"), QByteArray(newProjectText));
    ZvObjectProject project;
    // Attached before the load, so that the signal sent by the load itself is counted.
    QSignalSpy changed(&project, &ZvObjectProject::objectProjectChanged);
    QVERIFY(project.load(":/resources/new_project.rdvx", {}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(project.images.size(), 12);
    QCOMPARE((QList<int>{ project.columns, project.rows, project.states, project.animations }),
             (QList<int>{ 12, 1, 1, 1 }));
    // Twelve cells exist, yet the project counts as empty because none of them has a picture: the
    // grid size alone is not content.
    QVERIFY(project.isEmpty());
    // A project loaded from the resource takes no file name from it. Otherwise a later save
    // without a name would aim at the read-only resource.
    QCOMPARE(project.projectFilename(), QString());
    QVERIFY(!project.isModified());
    QVERIFY(m_scope->boxes.isEmpty());

    const QString saved = path("new.rdvx");
    // The name must be given here because the project has none yet. A successful save then adopts
    // it, as the last check shows.
    QVERIFY(project.save(saved, {}));
    QVERIFY(xmllintAccepts(saved));
    QVERIFY(!project.isModified());
    QCOMPARE(project.projectFilename(), saved);
}

// The root element's name is not checked on loading and survives saving, while its version is
// replaced: 4.0 in the file becomes 4.0beta, and a rev attribute is added.
void TestZvObjectProjectFile::rootOfAnotherName()
{
    const QString file = path("otherroot.rdvx");
    QVERIFY(writeTestFile(file, projectXml("<input><columns>3</columns></input>", "version=\"4.0\"", "config")));
    ZvObjectProject project;
    QVERIFY(project.load(file, {}));
    QCOMPARE(project.columns, 3);
    // An empty name means the file the project was loaded from, which is why the same file is read
    // back below.
    QVERIFY(project.save(QString(), {}));
    QDomDocument doc;
    QVERIFY(bool(doc.setContent(readTestFile(file))));
    QCOMPARE(doc.documentElement().tagName(), QStringLiteral("config"));
    QCOMPARE(doc.documentElement().attribute("version"), QStringLiteral("4.0beta"));
    QVERIFY(!doc.documentElement().attribute("rev").isEmpty());
}

// The cases lie around two limits. Anything below 4.0 is migrated, anything from 5.0 up gives a
// warning, and versions in the 4 range do neither. No row expects both.
void TestZvObjectProjectFile::versions_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<bool>("migrated");
    // A missing version counts as old, so the file is migrated without a warning.
    QTest::newRow("no version") << "" << false << true;
    QTest::newRow("3.2") << "version=\"3.2\"" << false << true;
    // Text that does not start with a number is treated like a missing version.
    QTest::newRow("no number") << "version=\"beta\"" << false << true;
    QTest::newRow("4.0") << "version=\"4.0\"" << false << false;
    // This is the version that saving writes. The suffix must not hide the number, or a project's
    // own saved files would be migrated again on the next load.
    QTest::newRow("4.0beta") << "version=\"4.0beta\"" << false << false;
    QTest::newRow("5.0") << "version=\"5.0\"" << true << false;
    QTest::newRow("7.1") << "version=\"7.1\"" << true << false;
}

// The zoom settings sit in an output item, where old files keep them. Migration copies them to the
// control node, and a current file leaves them where they are.
void TestZvObjectProjectFile::versions()
{
    QFETCH(QString, attributes);
    QFETCH(bool, warned);
    QFETCH(bool, migrated);
    const QString file = path("version.rdvx");
    QVERIFY(writeTestFile(
        file,
        projectXml("<output><htmlcss><zoommax>5</zoommax><allowzoom>1</allowzoom></htmlcss></output>", attributes)));
    ZvObjectProject project;
    // On success the result carries the list of warnings, so a file from a newer version still
    // counts as loaded.
    const ZvResult<QStringList> loaded = project.load(file, {});
    QVERIFY(loaded);
    // The caller shows the warnings: the model opens no box.
    QCOMPARE(*loaded, warned ? QStringList{ QStringLiteral("This project file was created with a newer version of "
                                                           "Rundivo.\nSome features may not work.") }
                             : QStringList());
    QVERIFY(m_scope->boxes.isEmpty());
    // 5.0 is the value copied from the output item. 2.0 is the default the getter returns when the
    // control node has no zoommax.
    QCOMPARE(project.config->control->zoomMax(), migrated ? 5.0 : 2.0);
    // A migrated maximum is a factor; a current file keeps its unit (pixels without one).
    QCOMPARE(project.config->control->zoomMaxUnit(), migrated ? ZoomMaxUnitFactor : ZoomMaxUnitPixels);
    // The element exists only after migration. Without it the default is merely reported by the
    // getter and not written into the node.
    QCOMPARE(project.config->control->node.firstChildElement("zoommax").isNull(), !migrated);
    // Although migration changes the nodes, it belongs to loading, so the user is not asked to
    // save a project that was only opened.
    QVERIFY(!project.isModified());
}

// Shows which output item migration reads. The values come from the first htmlcss item alone: the
// 9 of the flash item before it and the 7 of the htmlcss item after it are both ignored, and
// zoommax gets its default of 2. Other keys missing from that item are filled with defaults as
// well.
void TestZvObjectProjectFile::migrationDefaults()
{
    const QString file = path("migrate.rdvx");
    QVERIFY(writeTestFile(file, projectXml("<output><flash><zoommax>9</zoommax></flash>"
                                           "<htmlcss><allowzoom>5</allowzoom><centerx>0.5</centerx></htmlcss>"
                                           "<htmlcss><zoommax>7</zoommax></htmlcss></output>",
                                           "version=\"3.0\"")));
    ZvObjectProject project;
    QVERIFY(project.load(file, {}));
    const QDomNode control = project.config->control->node;
    // A missing element gives an empty text here, so each comparison below also proves that
    // migration wrote the element.
    const auto text = [&control](const char *key) { return control.firstChildElement(key).text(); };
    // The item says 5, but the control node gets 1. The last check of this test shows that the
    // item itself is not rewritten.
    QCOMPARE(text("allowzoom"), QStringLiteral("1"));
    QCOMPARE(text("zoomdefault"), QStringLiteral("1"));
    QCOMPARE(text("zoommax"), QStringLiteral("2"));
    // The only value that is carried over unchanged; centery, which the item lacks, becomes 0.
    QCOMPARE(text("centerx"), QStringLiteral("0.5"));
    QCOMPARE(text("centery"), QStringLiteral("0"));
    QCOMPARE(text("automovemode"), QStringLiteral("1"));
    // The item keeps its own values.
    auto *item = qobject_cast<RdvConfigObjectOutputPlayer *>(project.config->output->items[1]);
    QCOMPARE(item->node.firstChildElement("allowzoom").text(), QStringLiteral("5"));
}

// The test uses a grid of 4 columns and 2 rows, so the expected index is column + 4 * row. For
// example, 3,1,0,0 gives 3 + 4 * 1 = 7. An index of -1 means that no cell may receive the picture.
void TestZvObjectProjectFile::orderIds_data()
{
    QTest::addColumn<QString>("orderId");
    QTest::addColumn<int>("index");
    QTest::newRow("column only") << "2" << 2;
    // The column cannot be read and becomes 0, while the row still counts: 0 + 4 * 1 = 4.
    QTest::newRow("letters count as 0") << "a,1" << 4;
    QTest::newRow("full") << "3,1,0,0" << 7;
    QTest::newRow("extra parts") << "1,1,0,0,9" << 5;
    // Column 4 is one past the last. It must be dropped rather than run on into the next row,
    // where plain arithmetic would put it at index 4.
    QTest::newRow("outside the grid") << "4,0,0,0" << -1;
    // A number too large for an int also reads as 0 and is not cut down to some other column, so
    // the picture lands at 0 + 4 * 1 = 4.
    QTest::newRow("beyond int") << "99999999999,1" << 4;
    QTest::newRow("empty parts") << ",," << 0;
}

void TestZvObjectProjectFile::orderIds()
{
    QFETCH(QString, orderId);
    QFETCH(int, index);
    const QString file = path("orderid.rdvx");
    QVERIFY(
        writeTestFile(file, projectXml(QStringLiteral("<input><columns>4</columns><rows>2</rows><images>"
                                                      "<image><orderid>%1</orderid><filename>x.jpg</filename></image>"
                                                      "</images></input>")
                                           .arg(orderId),
                                       "version=\"4.0\"")));
    ZvObjectProject project;
    QVERIFY(project.load(file, {}));
    // Checks all eight cells and not just the expected one, so a picture put in a second place
    // fails too. With -1 the condition holds for no cell, and all of them must be empty.
    for (int i = 0; i < project.images.size(); ++i)
        QCOMPARE(project.images[i]->fileName.isEmpty(), i != index);
}

// Without size elements the grid falls back to 12 x 1 x 1 x 1. The order ids 1,0,0,0 and 1 name
// the same cell, since missing parts count as 0.
void TestZvObjectProjectFile::defaultGrid()
{
    const QString file = path("nogrid.rdvx");
    QVERIFY(writeTestFile(file, projectXml("<input><images><image><orderid>1,0,0,0</orderid><filename>a.jpg</filename>"
                                           "</image><image><orderid>1</orderid><filename>b.jpg</filename></image>"
                                           "</images></input>",
                                           "version=\"4.0\"")));
    ZvObjectProject project;
    QVERIFY(project.load(file, {}));
    QCOMPARE((QList<int>{ project.columns, project.rows, project.states, project.animations }),
             (QList<int>{ 12, 1, 1, 1 }));
    QCOMPARE(project.images[1]->fileName, QStringLiteral("b.jpg")); // the later node wins
    // Loading already wrote the grid back: one node per cell, in index order.
    const QDomElement images = project.config->input->node.firstChildElement("images");
    // The file listed two images, both for cell 1. The rewritten list has one node for each of the
    // 12 cells, including the empty ones.
    QCOMPARE(images.elementsByTagName("image").size(), 12);
    QCOMPARE(images.lastChildElement("image").firstChildElement("orderid").text(), QStringLiteral("11,0,0,0"));
}

// A chain of saves, each into another folder. The stored names may change from relative to
// absolute, but the picture they lead to on disk must stay the same.
void TestZvObjectProjectFile::saveAsElsewhereKeepsImagesOnDisk()
{
    const QString root = path("saveas");
    QVERIFY(writeTestFile(root + "/A/img/1.jpg", "x"));
    QVERIFY(writeTestFile(root + "/A/img/2.jpg", "x"));
    QVERIFY(writeTestFile(root + "/A/proj.rdvx",
                          projectXml("<input><columns>2</columns><images><image><orderid>0,0,0,0</orderid>"
                                     "<filename>img/1.jpg</filename></image><image><orderid>1,0,0,0</orderid>"
                                     "<filename>img/2.jpg</filename></image></images></input>",
                                     "version=\"4.0\"")));
    const QString first = QFileInfo(root + "/A/img/1.jpg").absoluteFilePath();

    ZvObjectProject project;
    QVERIFY(project.load(root + "/A/proj.rdvx", {}));
    QCOMPARE(project.images[0]->expandFilename(), first);

    // One level away: relative names that still find the images.
    QSignalSpy moved(&project, &ZvObjectProject::basePathChanged);
    QVERIFY(QDir().mkpath(root + "/B"));
    QVERIFY(project.save(root + "/B/copy.rdvx", {}));
    QCOMPARE(moved.count(), 1);
    // Seen from B, the old name img/1.jpg would point to B/img/1.jpg, which does not exist. The
    // names have to be rewritten before the file is stored.
    QCOMPARE(project.images[0]->fileName, QStringLiteral("../A/img/1.jpg"));
    QVERIFY(xmllintAccepts(root + "/B/copy.rdvx"));
    ZvObjectProject copy;
    QVERIFY(copy.load(root + "/B/copy.rdvx", {}));
    QCOMPARE(copy.images[0]->expandFilename(), first);

    // Two levels away: absolute names.
    QVERIFY(QDir().mkpath(root + "/C/deep/er"));
    // The project saved here is the copy, whose names are already relative to B. They must be
    // resolved against B before the base changes.
    QVERIFY(copy.save(root + "/C/deep/er/far.rdvx", {}));
    QCOMPARE(copy.images[1]->fileName, QFileInfo(root + "/A/img/2.jpg").absoluteFilePath());
    ZvObjectProject far;
    QVERIFY(far.load(root + "/C/deep/er/far.rdvx", {}));
    QCOMPARE(far.images[0]->expandFilename(), first);

    // Saving under the same name emits no base-path change.
    QSignalSpy again(&far, &ZvObjectProject::basePathChanged);
    QVERIFY(far.save(QString(), {}));
    QCOMPARE(again.count(), 0);
}

// The state is a comparison with a snapshot and not a flag that setters raise. That is why a
// direct write to a field is noticed, and why taking the change back makes the project unmodified
// again.
void TestZvObjectProjectFile::modifiedState()
{
    const QString file = path("modified.rdvx");
    QVERIFY(writeTestFile(file, projectXml("<input><columns>2</columns></input>", "version=\"4.0\"")));
    ZvObjectProject project;
    QVERIFY(project.load(file, {}));
    QVERIFY(!project.isModified());
    // A plain assignment to the field, with no setter or signal that could report the change.
    project.images[0]->fileName = QStringLiteral("a.jpg");
    QVERIFY(project.isModified()); // the grid counts
    project.images[0]->fileName.clear();
    QVERIFY(!project.isModified());
    project.config->userdata->setTitle("t");
    QVERIFY(project.isModified());
    // Saving takes a new snapshot, so the title t becomes part of the unmodified state.
    QVERIFY(project.save(QString(), {}));
    QVERIFY(!project.isModified());
    project.config->userdata->setTitle("u");
    QVERIFY(project.isModified());
    // Takes the current state as the new base without saving the project: the title u now counts
    // as unmodified.
    project.resetModified();
    QVERIFY(!project.isModified());

    // saveConfigAs alone takes no snapshot and keeps the name.
    project.config->userdata->setTitle("v");
    QVERIFY(project.saveConfigAs(path("template.rdvx")));
    QVERIFY(project.isModified());
    QCOMPARE(project.projectFilename(), file);
    QVERIFY(xmllintAccepts(path("template.rdvx")));
}

// Carries a project through a string instead of a file. The grid and its names come back, but the
// element list is not filled from the string.
void TestZvObjectProjectFile::configString()
{
    const QString file = path("string.rdvx");
    QVERIFY(
        writeTestFile(file, projectXml("<input><columns>3</columns><images><image><orderid>1</orderid>"
                                       "<filename>b.jpg</filename></image></images></input>"
                                       "<hotspots><hotspot><type>point</type><id>Point01</id></hotspot></hotspots>")));
    ZvObjectProject project;
    QVERIFY(project.load(file, {}));
    const QString text = project.saveConfigToString();
    QDomDocument doc;
    QVERIFY(bool(doc.setContent(text)));
    QCOMPARE(doc.documentElement().attribute("version"), QStringLiteral("4.0beta"));
    QVERIFY(doc.documentElement().hasAttribute("rev"));
    // In name order, whatever the process's hash seed.
    QVERIFY(text.contains(QRegularExpression("<rundivoconfig rev=\"\\d+\" version=\"4.0beta\">")));
    // Producing the string leaves the file on disk as it was.
    QVERIFY(!readTestFile(file).contains("rev="));

    ZvObjectProject other;
    QVERIFY(other.initFromConfigString(text));
    QCOMPARE(other.columns, 3);
    QCOMPARE(other.images[1]->fileName, QStringLiteral("b.jpg"));
    // The string does contain the hotspot Point01, so the empty list comes from the way it is read
    // and not from missing data.
    QVERIFY(other.elements.isEmpty()); // elements are not read here
    QVERIFY(!other.isModified());
    // A string that cannot be parsed is refused, and the grid of 3 columns from the earlier string
    // stays in place.
    QVERIFY(!other.initFromConfigString(QStringLiteral("<broken")));
    QCOMPARE(other.columns, 3);
}

// Loading into a project that is already filled either succeeds or leaves it alone. Two failures
// are tried, a file that does not parse and a file that does not exist, and the state is compared
// only after both.
void TestZvObjectProjectFile::failedLoadChangesNothing()
{
    const QString good = path("good.rdvx");
    QVERIFY(writeTestFile(good, projectXml("<input><columns>5</columns><images><image><orderid>0</orderid>"
                                           "<filename>a.jpg</filename></image></images></input>"
                                           "<hotspots><hotspot><type>point</type></hotspot></hotspots>",
                                           "version=\"4.0\"")));
    ZvObjectProject project;
    QVERIFY(project.load(good, {}));
    // Kept to compare identity: a config object that was rebuilt with equal content would be a
    // different one and fail the check.
    const RdvConfigObject *config = project.config.get();
    const QString before = project.saveConfigToString();
    const auto elements = project.elements;

    const QString broken = path("broken.rdvx");
    // The input element is still open when object is closed, which gives a parse error with a line
    // and a column.
    QVERIFY(writeTestFile(broken, "<rundivoconfig><object><input></object>"));
    const ZvResult<QStringList> parsed = project.load(broken, {});
    QVERIFY(!parsed);
    QVERIFY(parsed.error().startsWith(QStringLiteral("Error: ")));
    QVERIFY(parsed.error().contains(QStringLiteral("\nLine 1, Column ")));
    const ZvResult<QStringList> missing = project.load(path("missing.rdvx"), {});
    QVERIFY(!missing);
    QCOMPARE(missing.error(), QStringLiteral("File can't be opened!"));

    QCOMPARE(project.projectFilename(), good);
    QCOMPARE(project.config.get(), config);
    QCOMPARE(project.columns, 5);
    QCOMPARE(project.images[0]->fileName, QStringLiteral("a.jpg"));
    QCOMPARE(project.elements, elements);
    // Comparing the whole text covers the settings that have no check of their own above.
    QCOMPARE(project.saveConfigToString(), before);
}

// A save that fails halfway must keep the old file whole, leave no temporary file beside it and
// keep the project modified. A file size limit provokes the failure.
void TestZvObjectProjectFile::failedWriteKeepsOldFile()
{
    const QString file = path("limited/project.rdvx");
    QVERIFY(writeTestFile(file, "old contents"));
    ZvObjectProject project;
    QVERIFY(project.load(":/resources/new_project.rdvx", {}));
    // 20000 characters are far more than the limit of 1000 bytes set below, so the write is
    // certain to hit it.
    project.config->userdata->setDescription(QString(20000, QLatin1Char('x')));

    // The child can write no more than 1000 bytes per file; that stops root too.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // By default this signal ends the process when the limit is reached. Ignored, it lets the
        // write fail with an error that save can report.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = { 1000, 1000 };
        setrlimit(RLIMIT_FSIZE, &limit);
        const ZvResult<> result = project.save(file, {});
        // The child reports through its exit code, 0 when all conditions hold. _exit skips
        // destructors and exit handlers; a normal exit could run cleanup meant for the parent,
        // which still needs the temporary folder and its own test output.
        _exit(!result &&
                      result.error() ==
                          QStringLiteral("The file is larger than the system allows: could not write %1").arg(file) &&
                      project.isModified() && m_scope->boxes.isEmpty()
                  ? 0
                  : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // The exit code has a meaning only if the child ended by itself, so this comes before reading
    // it. A child killed by a signal fails here.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(readTestFile(file), QByteArray("old contents"));
    // The project file must be the only one in its folder, which rules out a leftover partial
    // file.
    QCOMPARE(QDir(path("limited")).entryList(QDir::Files), QStringList{ "project.rdvx" });

    // Without the limit the same save succeeds.
    QVERIFY(project.save(file, {}));
    QVERIFY(xmllintAccepts(file));
}

// A Save As that cannot write leaves the project pointing at its own file, paths untouched.
void TestZvObjectProjectFile::failedSaveAsLeavesProject()
{
    const QString root = path("failedsaveas");
    QVERIFY(writeTestFile(root + "/A/img/1.jpg", "x"));
    QVERIFY(writeTestFile(root + "/A/proj.rdvx",
                          projectXml("<input><columns>1</columns><images><image><orderid>0,0,0,0</orderid>"
                                     "<filename>img/1.jpg</filename></image></images></input>",
                                     "version=\"4.0\"")));
    ZvObjectProject project;
    QVERIFY(project.load(root + "/A/proj.rdvx", {}));
    // Taken before the attempt, to be compared with the base path after it.
    const QString base = project.basePath(true);
    QSignalSpy moved(&project, &ZvObjectProject::basePathChanged);
    // A plain file where the new folder should be: not writable, even for root.
    QVERIFY(writeTestFile(root + "/B", "a file"));
    QVERIFY(!project.save(root + "/B/copy.rdvx", {}));
    QCOMPARE(project.projectFilename(), root + "/A/proj.rdvx");
    QCOMPARE(project.basePath(true), base);
    QCOMPARE(project.images[0]->fileName, QStringLiteral("img/1.jpg"));
    QCOMPARE(project.images[0]->expandFilename(), QFileInfo(root + "/A/img/1.jpg").absoluteFilePath());
    // No signal at all is fine, and so is a pair, one for the change and one for going back. An
    // odd count would leave listeners with the folder of the failed save.
    QCOMPARE(moved.count() % 2, 0);
    // Saving again writes the file it came from.
    QVERIFY(project.save(QString(), {}));
    QVERIFY(readTestFile(root + "/A/proj.rdvx").contains("<filename>img/1.jpg</filename>"));
}

// Only the point hotspot and the mask get an element. The area hotspot and the one without a type
// have none, yet saving must keep them in the file.
void TestZvObjectProjectFile::itemsWithoutElementStay()
{
    const QString file = path("areas.rdvx");
    QVERIFY(writeTestFile(file, projectXml("<hotspots><hotspot><id>A1</id><type>area</type></hotspot>"
                                           "<hotspot><id>Point01</id><type>point</type></hotspot>"
                                           "<hotspot><id>none</id></hotspot></hotspots>"
                                           "<imageprocessing><masks><maskpoly><id>Mask01</id></maskpoly></masks>"
                                           "</imageprocessing>",
                                           "version=\"4.0\"")));
    ZvObjectProject project;
    QVERIFY(project.load(file, {}));
    // Hotspots come before masks in the list, which the two casts below rely on.
    QCOMPARE(project.elements.size(), 2);
    QVERIFY(qobject_cast<ZvObjectElementPointHotspot *>(project.elements[0].data()));
    QVERIFY(qobject_cast<ZvObjectElementMaskPoly *>(project.elements[1].data()));
    QVERIFY(project.save(QString(), {}));
    // The second save works on the result of the first, so an item that was dropped or doubled on
    // each save would show up in the ids below.
    QVERIFY(project.save(QString(), {}));

    ZvObjectProject again;
    QVERIFY(again.load(file, {}));
    QStringList ids;
    for (RdvConfigObjectHotspotItem *item : again.config->hotspots->items)
        ids << item->id();
    // Items without an element come first, in their file order, followed by those with one.
    // Point01 therefore moves from second place to last.
    QCOMPARE(ids, (QStringList{ "A1", "none", "Point01" }));
    QCOMPARE(again.elements.size(), 2);
}

// A qtvr input has one image for the whole movie, though its grid of 36 x 2 would make 72 cells.
// Saving must keep the sizes from the config and not derive them from the image list.
void TestZvObjectProjectFile::qtvrKeepsItsGridSize()
{
    const QString file = path("qtvr.rdvx");
    QVERIFY(writeTestFile(file, projectXml("<filename>movie.mov</filename><input><type>qtvr</type><columns>36</columns>"
                                           "<rows>2</rows></input>",
                                           "version=\"4.0\"")));
    ZvObjectProject project;
    QVERIFY(project.load(file, {}));
    QCOMPARE(project.images.size(), 1);
    QVERIFY(project.save(QString(), {}));
    ZvObjectProject again;
    QVERIFY(again.load(file, {}));
    QCOMPARE(again.config->input->columns(), 36);
    QCOMPARE(again.config->input->rows(), 2);
}

// For a sequence the names are computed and the image list in the file is ignored, so x.jpg does
// not appear. In column 1, fill pads the number to two digits and the pattern gives vase_01.jpg.
// The files need not exist.
void TestZvObjectProjectFile::sequenceInputNamesByPattern()
{
    const QString file = path("seq/sequence.rdvx");
    QVERIFY(
        writeTestFile(file, projectXml("<basepath>shots</basepath><input><type>sequence</type><columns>3</columns>"
                                       "<sequencepattern>title + '_' + fill(column,2,'0') + '.jpg'</sequencepattern>"
                                       "<images><image><orderid>0</orderid><filename>x.jpg</filename></image>"
                                       "</images></input><userdata><title>vase</title></userdata>",
                                       "version=\"4.0\"")));
    ZvObjectProject project;
    QVERIFY(project.load(file, {}));
    // The base path in the file is relative and is resolved against the folder of the project
    // file.
    const QString folder = QFileInfo(file).absolutePath() + "/shots/";
    QCOMPARE(fileNames(project),
             (QStringList{ folder + "vase_00.jpg", folder + "vase_01.jpg", folder + "vase_02.jpg" }));
    // A sequence writes no image list.
    QCOMPARE(project.saveConfigToString().count("<image>"), 0);
}

// Each row holds the raw file, whether it loads, and a text that the error must contain. Rows that
// load have an empty text, which any string contains.
void TestZvObjectProjectFile::hostileFiles_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("message");

    // The tags are never closed, but the expected error names the depth: the nesting limit must
    // stop the reader before it reaches the end of the data.
    QByteArray nested = "<rundivoconfig><object>";
    for (int i = 0; i < 100000; ++i)
        nested += "<a>";
    QTest::newRow("deeply nested") << nested << false << "nested too deeply";

    // Each entity holds ten references to the one before it, so a11 would expand to 10 to the
    // power of 11 copies of a. The file is small, and only its expansion is huge.
    QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">";
    for (int i = 1; i < 12; ++i)
        laughs += QStringLiteral("<!ENTITY %1%2 \"").arg(QChar('a')).arg(i).toUtf8() +
                  QByteArray(i == 1 ? "&a;" : QStringLiteral("&a%1;").arg(i - 1).toUtf8()).repeated(10) + "\">";
    laughs += "]><rundivoconfig><object><userdata><title>&a11;</title></userdata></object></rundivoconfig>";
    QTest::newRow("entity expansion") << laughs << false << "Error: ";

    // Attributes: one element with a hundred thousand is refused before parsing, with its
    // place; as many spread over elements load (both within seconds, never minutes).
    QByteArray attributes;
    // The values contain a > inside quotes, which must not be taken for the end of the tag.
    for (int i = 0; i < 100000; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"v>\"";
    QTest::newRow("100,000 attributes on one element")
        << "<rundivoconfig>\n<object>\n<!-- <x a=1 b=2> -->\n  <userdata" + attributes + "/></object></rundivoconfig>"
        << false << "An element has more than 256 attributes.\nLine 4, Column 3";
    QByteArray spread;
    // One attribute per element, 100000 in total: the limit of 256 holds for a single element and
    // not for the file.
    for (int i = 0; i < 100000; ++i)
        spread += "<x a=\"" + QByteArray::number(i) + "\"/>";
    QTest::newRow("100,000 attributes on elements")
        << projectXml(QString::fromLatin1("<userdata>" + spread + "</userdata>")) << true << "";
    QTest::newRow("truncated") << projectXml("<input><columns>3</columns></input>").left(60) << false << "Error: ";
    QTest::newRow("empty") << QByteArray() << false << "Error: ";
    // The length is given because the data begins with a zero byte, at which a constructor without
    // it would stop. Three control bytes and the seven letters make 10.
    QTest::newRow("not xml") << QByteArray("\x00\x01\x02garbage", 10) << false << "Error: ";
    // Each size fits an int, but the product of all four is 1.6 * 10 to the power of 37, beyond 64
    // bits. The limit must be found without a product that wraps around to a small number.
    QTest::newRow("absurd grid") << projectXml("<input><columns>2000000000</columns><rows>2000000000</rows>"
                                               "<states>2000000000</states><animations>2000000000</animations></input>")
                                 << false << "exceeds the limit";
    // A million cells cause no overflow but are still over the limit. The message names all four
    // sizes, with 1 for the two that the file leaves out.
    QTest::newRow("large grid") << projectXml("<input><columns>1000</columns><rows>1000</rows></input>") << false
                                << "1000 x 1000 x 1 x 1";
    // Sizes below 1 are named with their lines: read as 1, they would leave out the pictures beyond.
    QTest::newRow("negative grid")
        << projectXml("<input><columns>-5</columns><rows>-2147483648</rows></input>") << false
        << "but the file gives columns as \"-5\" (line 2), rows as \"-2147483648\" (line 2). "
           "Correct the value in the project file.";
    QTest::newRow("zero columns") << projectXml("<input>\n<columns>0</columns>\n<images><image><orderid>5,0,0,0"
                                                "</orderid></image></images></input>")
                                  << false << "columns as \"0\" (line 3)";
    // Unlike a part of an order id, a size that is not a number is refused and not replaced by a
    // default.
    QTest::newRow("states not a number") << projectXml("<input><states>two</states></input>") << false
                                         << "states as \"two\"";
    // The first child of the root is a comment, so the object has to be looked up as an element.
    // An object without content loads.
    QTest::newRow("first child not an element") << QByteArray("<r><!-- c --><object/></r>") << true << "";
    // Found by the fuzzer: text around the elements, and more columns than image entries.
    QTest::newRow("text before the object") << QByteArray(R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Rundivo project file  -->
<rundivoconfig>~  <object>
    <input>
      <images>
        <image>
          <orderid>0,0,0^0</orderid>
 -       </image>
        <image>
               </image>
      </images>
      <columns>05</columns>
      <rows>1</rows>
      <states>1</states>
      <animations>1</animations>
    </input>
    <userdata/>
    <control/>
    <output/>
    <basepath/>
    <hotspots/>
    <imageprocessing>
  '    <crop/>
      <levels/>
      <sharpen/>
      <masks/>
      <transform/>
    </imageprocessing>
  </object>
</rundivoconfig>
)") << true << "";
}

// Each row loads into a new project, so a refused file must leave it in its initial state: one
// image, no config and no file name.
void TestZvObjectProjectFile::hostileFiles()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, loads);
    QFETCH(QString, message);
    const QString file = path("hostile.rdvx");
    QVERIFY(writeTestFile(file, data));
    ZvObjectProject project;
    QElapsedTimer timer;
    timer.start();
    const ZvResult<QStringList> loaded = project.load(file, {});
    QCOMPARE(loaded.ok(), loads);
    // Hostile files cost seconds at most (a quadratic reader took minutes).
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
    // Passing the error as the message prints the actual text when a row fails.
    QVERIFY2(loaded.error().contains(message), qPrintable(loaded.error()));
    if (!loaded) {
        QCOMPARE(project.images.size(), 1);
        QVERIFY(!project.config);
        QCOMPARE(project.projectFilename(), QString());
    } else {
        // Loading is not enough: the accepted project must also be complete enough to be written
        // out again.
        QVERIFY(project.saveConfigToString().size() > 0);
    }
}

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header. Without it the meta-object code would be missing at link time.
QTEST_MAIN(TestZvObjectProjectFile)
#include "tst_zvobjectprojectfile.moc"
