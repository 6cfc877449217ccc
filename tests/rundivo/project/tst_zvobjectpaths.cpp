// Project variables, base path, project name, template folder and cloud data.
#include "support/projecttesting.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectprojectsettings.h"
#include "project/config/rdvconfigobjectuserdata.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A project read from text; fileName, when given, is set as if it had been loaded from there.
void setUp(ZvObjectProject &project, const QString &objectChildren, const QString &fileName = QString())
{
    // A failed check in this helper ends the helper, not the test that called it.
    QVERIFY(project.initFromConfigString(QString::fromUtf8(projectXml(objectChildren))));
    // Without a file name the project counts as unsaved, which changes the results of basePath and
    // projectName.
    project.setProjectFilename(fileName);
}

// All eight texts differ, so a short form that takes the wrong field shows in the result.
const char *const userdata = "<userdata><title>Vase</title><description>Blue</description><author>Ann</author>"
                             "<datetime>2024</datetime><copyright>(c)</copyright><source>Studio</source>"
                             "<information>Ming</information><comment>fragile</comment></userdata>";

} // namespace

class TestZvObjectPaths : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void shortForms_data();
    void shortForms();
    void shortFormsWithoutConfiguration();
    void shortFormsInOrder();
    void expandUserdata();
    void basePath_data();
    void basePath();
    void unsavedImageProject();
    void projectName_data();
    void projectName();
    void templateDirectory();
    void cloud();
    void hotspotFilename();

private:
    // Made in initTestCase and deleted with the test object, so it stays in place for all the
    // tests.
    QScopedPointer<ProjectTestScope> m_scope;
};

void TestZvObjectPaths::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
}

void TestZvObjectPaths::shortForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expanded");
    QTest::newRow("title and author") << "$ut by $ua"
                                      << "Vase by Ann";
    QTest::newRow("all eight") << "$ut|$ud|$ua|$ue|$uc|$us|$ui|$uo"
                               << "Vase|Blue|Ann|2024|(c)|Studio|Ming|fragile";
    // The forms are matched with their case, so other text in capitals is not touched.
    QTest::newRow("upper case stays") << "$UT"
                                      << "$UT";
    QTest::newRow("empty") << ""
                           << "";
}

void TestZvObjectPaths::shortForms()
{
    QFETCH(QString, text);
    QFETCH(QString, expanded);
    ZvObjectProject project;
    setUp(project, userdata);
    QCOMPARE(project.expandVariables(text), expanded);
}

void TestZvObjectPaths::shortFormsWithoutConfiguration()
{
    // No configuration has been read, so there are no values. The forms stay as written instead of
    // turning into empty text.
    ZvObjectProject project;
    QCOMPARE(project.expandVariables("$ut $ud $ua $ue $uc $us $ui $uo"),
             QStringLiteral("$ut $ud $ua $ue $uc $us $ui $uo"));
}

void TestZvObjectPaths::shortFormsInOrder()
{
    // A value holding a later form is expanded by that later step, an earlier one is not.
    ZvObjectProject project;
    // For "$ut" the title step gives "T:$ud" and the later description step "T:D:$ut". The title
    // step is over by then, so the last $ut stays. This is also why two fields naming each other
    // cannot loop.
    setUp(project, "<userdata><title>T:$ud</title><description>D:$ut</description></userdata>");
    QCOMPARE(project.expandVariables("$ut"), QStringLiteral("T:D:$ut"));
    QCOMPARE(project.expandVariables("$ud"), QStringLiteral("D:$ut"));
}

void TestZvObjectPaths::expandUserdata()
{
    ZvObjectProject project;
    setUp(project, "<userdata><title>T:$ud</title><description>D:$ut</description><author>$ut</author></userdata>");
    // The expanded texts are written back into the configuration, field by field.
    project.expandUserdata();
    RdvConfigObjectUserdata *data = project.config->userdata;
    // The title has to be done before the description. With the description already expanded and
    // stored, it would come out as "T:D:T:D:$ut".
    QCOMPARE(data->title(), QStringLiteral("T:D:$ut"));
    // The $ut left in the middle of the work is not expanded again; what remains in the field is
    // plain text from here on.
    QCOMPARE(data->description(), QStringLiteral("D:T:D:$ut"));
    QCOMPARE(data->author(), QStringLiteral("T:D:$ut"));
    ZvObjectProject empty;
    empty.expandUserdata(); // no configuration: nothing happens
}

void TestZvObjectPaths::basePath_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("absolute");
    QTest::newRow("sequence, relative") << "sequence"
                                        << "images"
                                        << "/p/vase.rdvx"
                                        << "/p/images/";
    // For single images a relative base path is not applied; the folder of the project file is
    // used alone.
    QTest::newRow("images, relative") << "images"
                                      << "images"
                                      << "/p/vase.rdvx"
                                      << "/p/";
    // The path is joined to /p first and then cleaned: "/p/../q/./img" becomes "/q/img".
    QTest::newRow("sequence, up and back") << "sequence"
                                           << "../q/./img"
                                           << "/p/vase.rdvx"
                                           << "/q/img/";
    // An absolute path wins over the project's folder for this type too, and gets its closing
    // slash.
    QTest::newRow("absolute") << "images"
                              << "/shots"
                              << "/p/vase.rdvx"
                              << "/shots/";
    // A slash that is already there is not doubled, and no project file is needed.
    QTest::newRow("absolute with slash") << "sequence"
                                         << "/shots/"
                                         << ""
                                         << "/shots/";
    // There is no folder to join it to, so the path stays relative and just gets the slash.
    QTest::newRow("sequence without file") << "sequence"
                                           << "images"
                                           << ""
                                           << "images/";
    QTest::newRow("empty, with file") << "images"
                                      << ""
                                      << "/p/vase.rdvx"
                                      << "/p/";
    // Nothing is known, so the result is empty. A slash added here would point at the root folder.
    QTest::newRow("empty, no file") << "strip"
                                    << ""
                                    << ""
                                    << "";
}

void TestZvObjectPaths::basePath()
{
    QFETCH(QString, type);
    QFETCH(QString, stored);
    QFETCH(QString, file);
    QFETCH(QString, absolute);
    ZvObjectProject project;
    setUp(project, QStringLiteral("<input><type>%1</type></input><basepath>%2</basepath>").arg(type, stored), file);
    // With false the stored text comes back as it was written, neither joined nor cleaned.
    QCOMPARE(project.basePath(false), stored);
    QCOMPARE(project.basePath(true), absolute);
}

void TestZvObjectPaths::unsavedImageProject()
{
    ZvObjectProject project;
    setUp(project, "<input><columns>3</columns></input>");
    // Cell 0 stays empty on purpose, so the first file is found in cell 1.
    project.images[1]->fileName = "/shots/vase/001.jpg";
    project.images[2]->fileName = "/other/002.jpg";
    // There is neither a stored path nor a project file, so the folder of the first image with a
    // file counts, not that of the second.
    QCOMPARE(project.basePath(true), QStringLiteral("/shots/vase/"));
    // The name is that folder's last part.
    QCOMPARE(project.projectName(false), QStringLiteral("vase"));
    project.images[1]->fileName = "/shots/cup/001.jpg";
    QCOMPARE(project.projectName(false), QString()); // a three-letter folder is no name, cell 0 is empty
    project.images[0]->fileName = "/shots/cup/000.main.jpg";
    // The folder "cup" is still too short, so the name comes from the file in cell 0, cut at its
    // first dot.
    QCOMPARE(project.projectName(false), QStringLiteral("000"));

    // Without a configuration the base path set on the project counts.
    ZvObjectProject bare;
    bare.setBasePath("/data/shots");
    QCOMPARE(bare.basePath(true), QStringLiteral("/data/shots/"));
    // A base path set by hand gives no name, although "shots" would be long enough.
    QCOMPARE(bare.projectName(false), QString());
}

void TestZvObjectPaths::projectName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("withPath");
    QTest::addColumn<QString>("name");
    // The cut is at the first dot of the file name, not at the last.
    QTest::newRow("first dot") << "/p/my.project.rdvx" << false << "my";
    QTest::newRow("with path") << "/a/b/c.rdvx" << true << "/a/b/c";
    // A file without a folder stays that way; no "./" or current folder is put in front.
    QTest::newRow("relative file") << "c.rdvx" << true << "c";
    QTest::newRow("relative folder") << "sub/c.rdvx" << true << "sub/c";
}

void TestZvObjectPaths::projectName()
{
    QFETCH(QString, file);
    QFETCH(bool, withPath);
    QFETCH(QString, name);
    ZvObjectProject project;
    setUp(project, "", file);
    QCOMPARE(project.projectName(withPath), name);
    // $n stands for the name alone. section keeps what follows the last slash, so "/a/b/c" is
    // expected as "c.html".
    QCOMPARE(project.expandVariables("$n.html"), name.section('/', -1) + ".html");
}

void TestZvObjectPaths::templateDirectory()
{
    const QDir dir = ZvObjectProject::defaultTemplateDirectory();
    QCOMPARE(dir.dirName(), QStringLiteral("Templates"));
    // The folder must be there once it has been asked for, so callers can use it directly.
    QVERIFY(dir.exists());
    QCOMPARE(QFileInfo(dir.absolutePath()).dir().dirName(), QStringLiteral("ZevrinSoftware"));
    // The setting replaces the default folder, and its path comes back as given.
    QSettings().setValue("general/template/dir", "/nowhere/templates");
    QCOMPARE(ZvObjectProject::defaultTemplateDirectory().path(), QStringLiteral("/nowhere/templates"));
    // Removed again so that later calls get the default folder.
    QSettings().remove("general/template/dir");
}

void TestZvObjectPaths::cloud()
{
    ZvObjectProject project;
    setUp(project, "");
    QSignalSpy spy(&project, &ZvProject::zvloudIdChanged);
    // Both values are set by one call and announced by one signal.
    project.setZvloudId("c-1", "acct");
    QCOMPARE(spy.count(), 1);
    QCOMPARE(project.zvloudId(), QStringLiteral("c-1"));
    QCOMPARE(project.zvloudAccountId(), QStringLiteral("acct"));
    // The id is also kept in the project settings of the configuration, not just in the project.
    QCOMPARE(project.config->projectSettings->cloudId(), QStringLiteral("c-1"));

    QJsonObject data;
    project.getZvloudProjectData(data);
    // The name is the title if there is one, else the name of the project file, else this
    // placeholder. The calls below go through the three cases from the last to the first.
    QCOMPARE(data.value("name").toString(), QStringLiteral("<new>"));
    QCOMPARE(data.value("published").toBool(), true);
    QCOMPARE(data.value("projectType").toString(), QStringLiteral("rundivo"));
    project.setProjectFilename("/p/vase.v2.rdvx");
    // The same object is filled again, so the old name must be overwritten.
    project.getZvloudProjectData(data);
    QCOMPARE(data.value("name").toString(), QStringLiteral("vase"));
    project.config->userdata->setTitle("Blue vase");
    project.getZvloudProjectData(data);
    QCOMPARE(data.value("name").toString(), QStringLiteral("Blue vase"));
}

void TestZvObjectPaths::hotspotFilename()
{
    ZvObjectProject project;
    setUp(project, "<input><columns>2</columns></input>");
    project.images[1]->fileName = "/shots/img.01.jpg";
    // Only the last suffix is replaced and "img.01" is kept whole, unlike the project name, which
    // ends at the first dot.
    QCOMPARE(project.images[1]->expandHotspotFilename(), QStringLiteral("/shots/img.01_hs.png"));

    ZvObjectProject movie;
    setUp(movie, "<filename>/m/movie.mov</filename><input><type>qtvr</type></input>");
    // The grid must be large enough first, or the cell at column 2, row 1 would not exist.
    movie.init(3, 2, 1, 1);
    // The cells of a movie have no file of their own. The name is made from the movie's path with
    // column and row added, so each view gets its own file.
    QCOMPARE(movie.image(2, 1, 0, 0)->expandHotspotFilename(), QStringLiteral("/m/movie_2_1_hs.png"));
}

QTEST_MAIN(TestZvObjectPaths)
#include "tst_zvobjectpaths.moc"
