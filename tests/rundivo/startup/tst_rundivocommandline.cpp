/*
 * Checks how the program's arguments are turned into files, batch mode, a template and the
 * position of the debug option, without starting the program itself. The rows of parse_data() hold
 * an argument list and the values expected from it, which parse() compares one by one. The folder
 * test needs real files, so initTestCase() first fills a temporary folder that lives as long as
 * the test object. The last test changes the process environment, as the choice of the offscreen
 * platform depends on it as well as on the parsed line.
 */
#include "startup/rundivocommandline.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestRundivoCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void folderBeforeAndAfterBatch();
    void offscreenOnlyForBatchWithoutDisplay();

private:
    QTemporaryDir m_dir;
};

void TestRundivoCommandLine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QDir(m_dir.path()).mkdir("shots");
    QDir(m_dir.path()).mkpath("shots/sub.jpg"); // a folder with an image's name is not a file
    // Four names that can be opened, in mixed letter case, and d.txt, which must be left out when
    // the folder is expanded.
    for (const char *name : { "a.JPG", "b.tiff", "c.rdvx", "d.txt", "e.Mov" }) {
        QFile f(m_dir.filePath(QString("shots/") + name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
}

void TestRundivoCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("batch");
    QTest::addColumn<QString>("templateFile");
    QTest::addColumn<int>("debugFrom");

    QTest::newRow("nothing") << QStringList() << QStringList() << false << QString() << -1;
    // debugFrom is the option's index among the arguments, here 1, and -1 where it is not given.
    // The option itself is not among the files.
    QTest::newRow("debug upper case") << QStringList{ "a.rdvx", "--DEBUG", "b.rdvx" }
                                      << QStringList{ "a.rdvx", "b.rdvx" } << false << QString() << 1;
    QTest::newRow("debug twice keeps the first")
        << QStringList{ "--debug", "--Debug" } << QStringList() << false << QString() << 0;
    QTest::newRow("x alone") << QStringList{ "-x" } << QStringList() << true << QString() << -1;
    QTest::newRow("xyz is x") << QStringList{ "-xyz", "p.rdvx" } << QStringList{ "p.rdvx" } << true << QString() << -1;
    QTest::newRow("upper X is ignored") << QStringList{ "-X", "p.rdvx" } << QStringList{ "p.rdvx" } << false
                                        << QString() << -1;
    QTest::newRow("t takes the next") << QStringList{ "-t", "t.rdvx", "m.mov" } << QStringList{ "m.mov" } << false
                                      << QString("t.rdvx") << -1;
    QTest::newRow("later t replaces") << QStringList{ "-t", "a.rdvx", "-t", "b.rdvx" } << QStringList() << false
                                      << QString("b.rdvx") << -1;
    QTest::newRow("final t without file")
        << QStringList{ "p.rdvx", "-t" } << QStringList{ "p.rdvx" } << false << QString() << -1;
    QTest::newRow("swf eats its file") << QStringList{ "--swf", "x.rdvx", "y.rdvx" } << QStringList{ "y.rdvx" } << false
                                       << QString() << -1;
    QTest::newRow("two dashes never x or t")
        << QStringList{ "--x", "--t", "p.rdvx" } << QStringList{ "p.rdvx" } << false << QString() << -1;
    QTest::newRow("lone dash is a file") << QStringList{ "-" } << QStringList{ "-" } << false << QString() << -1;
    QTest::newRow("other options ignored") << QStringList{ "-q", "--nooutput", "--whatever", "f.rdvx" }
                                           << QStringList{ "f.rdvx" } << false << QString() << -1;
    QTest::newRow("project templates allowed") << QStringList{ "-x", "--allow-project-templates", "p.rdvx" }
                                               << QStringList{ "p.rdvx" } << true << QString() << -1;
    QTest::newRow("missing files kept") << QStringList{ "-x", "gone.rdvx", "b.jpg" }
                                        << QStringList{ "gone.rdvx", "b.jpg" } << true << QString() << -1;
}

void TestRundivoCommandLine::parse()
{
    QFETCH(QStringList, args);
    const RundivoCommandLine line = RundivoCommandLine::parse(args);
    QTEST(line.files, "files");
    QTEST(line.batch, "batch");
    QTEST(line.templateFile, "templateFile");
    QTEST(line.debugFrom, "debugFrom");
    // Derived from the arguments instead of a column, so each row also checks that the flag stays
    // off unless the option is given.
    QCOMPARE(line.allowProjectTemplates, args.contains("--allow-project-templates"));
}

void TestRundivoCommandLine::folderBeforeAndAfterBatch()
{
    const QString folder = m_dir.filePath("shots");
    // Before -x the folder becomes its openable files, with any letter case, never sub-folders.
    RundivoCommandLine line = RundivoCommandLine::parse({ folder, "-x", folder });
    // Four openable files from the folder before -x and one entry for the folder after it: d.txt
    // and the sub-folder do not count.
    QCOMPARE(line.files.size(), 5);
    QStringList names;
    for (int i = 0; i < 4; ++i) {
        QVERIFY(QFileInfo(line.files.at(i)).isAbsolute());
        names << QFileInfo(line.files.at(i)).fileName();
    }
    // Sorted because the order in which a folder's files are listed is not part of what is
    // checked.
    names.sort();
    QCOMPARE(names, QStringList({ "a.JPG", "b.tiff", "c.rdvx", "e.Mov" }));
    // After -x the same folder is one entry, as given.
    QCOMPARE(line.files.last(), folder);
}

void TestRundivoCommandLine::offscreenOnlyForBatchWithoutDisplay()
{
    // Read before anything is changed, so that the values can be put back at the end.
    const QByteArray display = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY"),
                     platform = qgetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");
    QVERIFY(RundivoCommandLine::needsOffscreenPlatform(RundivoCommandLine::parse({ "-x", "p.rdvx" })));
    QVERIFY(!RundivoCommandLine::needsOffscreenPlatform(RundivoCommandLine::parse({ "p.rdvx" })));
    // The variable alone decides: no display has to be running under that name for the answer to
    // change.
    qputenv("DISPLAY", ":99");
    QVERIFY(!RundivoCommandLine::needsOffscreenPlatform(RundivoCommandLine::parse({ "-x", "p.rdvx" })));
    qputenv("DISPLAY", display);
    qputenv("WAYLAND_DISPLAY", wayland);
    qputenv("QT_QPA_PLATFORM", platform);
}

QTEST_GUILESS_MAIN(TestRundivoCommandLine)
#include "tst_rundivocommandline.moc"
