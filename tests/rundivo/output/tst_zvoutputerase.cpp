// What the Output dock's Erase removes, and the store of output templates: the rules apart from
// the dock's boxes.
#include <QtTest>

#include "output/zvoutputerase.h"
#include "output/zvoutputtemplates.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectproject.h"
#include "support/apptesting.h"

class TstZvOutputErase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void eraseContent();
    void eraseStopsAtTheFirstEntryThatStays();
    void targetAndOutside();
    void templateNames_data();
    void templateNames();
    void templateRoundTrip();
    void templateFailures();

private:
    QTemporaryDir m_dir;
};

void TstZvOutputErase::initTestCase()
{
    QVERIFY(m_dir.isValid());
    initObjectConfigMaps();
}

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
    QVERIFY(QFile::link(dir.filePath("elsewhere"), out.filePath("link")));
    QVERIFY(ZvOutputErase::eraseContent(out.path()));
    QVERIFY(out.exists());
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
    for (const char *name : { "a.txt", "b.txt", "c.txt", "z/1.txt" })
        QVERIFY(writeTestFile(out.filePath(name), "x"));
    QStringList tried;
    ZvOutputErase::setEntryRemoverForTesting([&tried](const QFileInfo &entry) {
        tried << entry.fileName();
        return entry.fileName() != QLatin1String("b.txt");
    });
    const ZvResult<> erased = ZvOutputErase::eraseContent(out.path());
    QVERIFY(!erased);
    QCOMPARE(erased.error(), QStringLiteral("There has been a problem erasing the output folder!"));
    QCOMPARE(tried, (QStringList{ "z", "a.txt", "b.txt" }));
}

void TstZvOutputErase::targetAndOutside()
{
    const QString folder = m_dir.filePath("proj");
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
    const ZvResult<QString> beside = ZvOutputErase::target(project, "../web");
    QVERIFY2(beside, qPrintable(beside.error()));
    QVERIFY(ZvOutputErase::outsideProject(project, *beside));
    // The project folder itself holds the project's files.
    const ZvResult<QString> own = ZvOutputErase::target(project, ".");
    QVERIFY(!own);
    QCOMPARE(own.error(),
             QStringLiteral("You cannot erase the output directory, since it contains the project files!"));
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
    QVERIFY(writeTestFile(dir.filePath("notes.txt"), "x"));
    QDomDocument source;
    QVERIFY(source.setContent(QStringLiteral("<output><htmlcss><filename>a/object.xml</filename></htmlcss></output>")));
    const QDomNode settings = source.documentElement().firstChild();
    QVERIFY(store.save("beta", settings, false));
    QVERIFY(store.save("Alpha", settings, false));
    QCOMPARE(store.names(), (QStringList{ "Alpha", "beta" }));
    QVERIFY(store.contains("beta"));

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
    QVERIFY(writeTestFile(store.path("broken"), "<htmlcss>"));
    QCOMPARE(store.load("broken", project).error(), QStringLiteral("Error reading template file!"));
    // Another element than an output's settings.
    QVERIFY(writeTestFile(store.path("other"), "<?xml version=\"1.0\"?>\n<!-- x -->\n<skin/>"));
    QCOMPARE(store.load("other", project).error(), QStringLiteral("Error reading template file!"));
    // A folder where the file should be: the old one stays, the error says what was tried.
    QVERIFY(QDir().mkpath(store.path("taken")));
    const QDomElement settings = project.createElement("htmlcss");
    const QString why = "\nA folder has that name: could not write " + store.path("taken");
    QCOMPARE(store.save("taken", settings, false).error(), "Error creating template file!" + why);
    QCOMPARE(store.save("taken", settings, true).error(), "Error opening template file!" + why);
}

QTEST_MAIN(TstZvOutputErase)
#include "tst_zvoutputerase.moc"
