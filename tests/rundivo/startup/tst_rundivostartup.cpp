// Runs the program as a user would, in a temporary working folder with private data and
// configuration folders, and checks what it says, leaves behind and exits with.

#include "startup/dialogs/dlgcreateobjectdroplet.h"

#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementrectangle.h"
#include "support/apptesting.h"
#include "support/childwait.h"
#include "support/skintestutil.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Each test starts the built executable as a child process and judges it by exit status, output,
// log and files. init() gives each test function and data row a new home, so a run finds only what
// the same test has put there or an earlier run of it has left. In the batch tests status 0 means
// that the projects were generated, 1 that one failed or was cancelled, and 2 that there was
// nothing to generate, such as images only.
class TestRundivoStartup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void logFile();
    void batchExitStatus_data();
    void batchExitStatus();
    void batchGenerates_data();
    void batchGenerates();
    void batchRerunRewritesNothing();
    void batchHotspotMediaBesideTheProject();
    void batchPreviewIsTheStartPicture_data();
    void batchPreviewIsTheStartPicture();
    void batchFullDiskKeepsOutput();
    void batchTerminationCancels();
    void batchSignalStopsTheTemplate_data();
    void batchSignalStopsTheTemplate();
    void batchKilledMidwayResumes();
    void windowStart_data();
    void windowStart();
    void answersWithoutWindow_data();
    void answersWithoutWindow();
    void signalDuringWelcome();
    void withoutRuntimeFolder_data();
    void withoutRuntimeFolder();
    void installsBuiltInResources();
    void keepsStoredShortcuts();
    void dropletGeneratesProjects();

private:
    struct Run
    {
        // -1 remains when the run did not end in time, and run() sets -2 after a crash. Neither
        // can be mistaken for the statuses 0, 1 and 2 that the tests expect.
        int exitCode = -1;
        QString out, err;
    };
    // The program's environment: private home and XDG folders, no display.
    QProcessEnvironment environment(bool offscreen = false) const;
    // fileSizeLimit > 0: no file of the run grows beyond it (RLIMIT_FSIZE, SIGXFSZ ignored).
    // display: the DISPLAY the program gets (none when empty).
    Run run(const QStringList &args, bool offscreen = false, const QString &program = QStringLiteral(RUNDIVO_EXE),
            qint64 fileSizeLimit = 0, const QString &display = QString());
    // A project of 4 x 1 small sample views in work/<name>/, with one HTML5 output.
    QString writeProject(const QString &name, const QString &outputXml = QString(), bool images = true, int columns = 4,
                         const QString &size = QStringLiteral("320x240"));
    QString dataFile(const QString &tail) const;

    // Holds the home, configuration, data, runtime and working folders of the current test.
    // Replacing it in init() deletes the former one with all its files.
    QScopedPointer<QTemporaryDir> m_home;
};

void TestRundivoStartup::init()
{
    m_home.reset(new QTemporaryDir);
    QVERIFY(m_home->isValid());
    QDir(m_home->path()).mkpath("work");
    QDir(m_home->path()).mkpath("runtime");
    // Qt warns about a runtime folder that others may enter, and several tests compare standard
    // error or expect it to be empty.
    QFile::setPermissions(m_home->filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QProcessEnvironment TestRundivoStartup::environment(bool offscreen) const
{
    // Starts from the real environment, so that the search path and library settings of the
    // machine still apply, and then redirects the folders where the program keeps its data.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", m_home->path());
    env.insert("XDG_DATA_HOME", m_home->filePath("data"));
    env.insert("XDG_CONFIG_HOME", m_home->filePath("config"));
    env.insert("XDG_CACHE_HOME", m_home->filePath("cache"));
    env.insert("XDG_RUNTIME_DIR", m_home->filePath("runtime"));
    // Without these a developer's own desktop could be reached, and a test would open windows on
    // it or pass for the wrong reason. run() puts a DISPLAY back where a test asks for one.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    // A batch run must find the offscreen platform by itself.
    if (offscreen)
        env.insert("QT_QPA_PLATFORM", "offscreen");
    else
        env.remove("QT_QPA_PLATFORM");
    return env;
}

TestRundivoStartup::Run TestRundivoStartup::run(const QStringList &args, bool offscreen, const QString &program,
                                                qint64 fileSizeLimit, const QString &display)
{
    QProcess p;
    QProcessEnvironment env = environment(offscreen);
    if (!display.isEmpty())
        env.insert("DISPLAY", display);
    p.setProcessEnvironment(env);
    if (fileSizeLimit > 0) {
        // Runs in the child between fork and exec, so the limit holds for the program and not for
        // the test. An ignored signal stays ignored across exec: a write beyond the limit then
        // fails with an error that the program can report, instead of SIGXFSZ ending it.
        p.setChildProcessModifier([fileSizeLimit] {
            ::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit = { rlim_t(fileSizeLimit), rlim_t(fileSizeLimit) };
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    // Relative arguments such as "zero/zero.rdvx" are therefore found below work/, and rundivo.log
    // is written there.
    p.setWorkingDirectory(m_home->filePath("work"));
    p.start(program, args);
    Run r;
    // After a minute the result goes back with exit code -1 and no output; the QProcess kills the
    // child as it is destroyed.
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString TestRundivoStartup::dataFile(const QString &tail) const
{
    // Walks the whole data folder and returns the first path with the given ending, or a null
    // string. Folders are listed as well, since installsBuiltInResources() looks for
    // "/Turntables". The callers begin the ending with a slash, so that it matches a whole name
    // and not just the end of a longer one.
    QDirIterator it(m_home->filePath("data"), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(tail))
            return path;
    }
    return QString();
}

void TestRundivoStartup::logFile()
{
    // Status 2, as both files are images. The option stands in the middle on purpose: early.jpg
    // comes before it and must not be logged, while -x and shot.jpg follow it and must be.
    const Run r = run({ "early.jpg", "--DEBUG", "-x", "shot.jpg" });
    QCOMPARE(r.exitCode, 2);
    QFile log(m_home->filePath("work/rundivo.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // Nothing from before the option, not even its own line; every later line with its prefix.
    QVERIFY2(!text.contains("early.jpg") && !text.contains("--DEBUG") && !text.contains("Release"), qPrintable(text));
    QVERIFY2(text.contains("Debug: arg -x\n") && text.contains("Debug: arg shot.jpg\n"), qPrintable(text));
    QVERIFY(!text.contains("Info: "));
    // The mask picks the rights of group and others, and none of them may be set: the log is for
    // its owner alone.
    QCOMPARE(log.permissions() &
                 (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
             QFileDevice::Permissions());
}

void TestRundivoStartup::batchExitStatus_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");

    QTest::newRow("only images") << QStringList{ "-x", "a.jpg", "b.mov" } << 2 << "a.jpg is not a project file";
    QTest::newRow("images with a template")
        << QStringList{ "-x", "-t", "t.rdvx", "a.jpg" } << 2 << "a.jpg is not a project file";
    // The project that cannot be found decides the status: 1, although an image stands beside it.
    QTest::newRow("missing project") << QStringList{ "-x", "p.rdvx", "b.jpg" } << 1 << "p.rdvx: no such project file";
    QTest::newRow("project with a grid of 0 columns")
        << QStringList{ "-x", "zero/zero.rdvx" } << 1 << "the file gives columns as \"0\"";
}

void TestRundivoStartup::batchExitStatus()
{
    QFETCH(QStringList, args);
    // Written for each row, though only the last one names it. With 0 columns and no pictures the
    // sample generator is not needed and the file has no image entries.
    QVERIFY(!writeProject(QStringLiteral("zero"), QString(), false, 0).isEmpty());
    const Run r = run(args);
    QTEST(r.exitCode, "exitCode");
    QFETCH(QString, said);
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    // Errors go to standard error; standard output is kept for what was generated, and here that
    // is nothing.
    QVERIFY(r.out.isEmpty());
}

// Creates work/<name>/<name>.rdvx and returns its full path, or a null string if the pictures or
// the file could not be made. The pictures come from the sample generator, one row with the given
// number of columns. The XML then names them one by one, with the output section placed inside.
QString TestRundivoStartup::writeProject(const QString &name, const QString &outputXml, bool images, int columns,
                                         const QString &size)
{
    const QString folder = m_home->filePath("work/" + name);
    QDir().mkpath(folder);
    if (images) {
        QProcess gen;
        gen.start(RUNDIVO_SAMPLEGEN,
                  { "--size", size, "--columns", QString::number(columns), "--rows", "1", folder + "/images" });
        if (!gen.waitForFinished(60000) || gen.exitCode() != 0)
            return QString();
    }
    QString xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rundivoconfig><object><input><images>";
    // Column 3 becomes images/sample_0_03.jpg with the order 3,0,0,0, which has to agree with the
    // names the generator gives. With images false the entries are still there, but their file
    // names are empty.
    for (int c = 0; c < columns; ++c)
        xml += QString("<image><filename>%1</filename><orderid>%2,0,0,0</orderid></image>")
                   .arg(images ? QString("images/sample_0_%1.jpg").arg(c, 2, 10, QLatin1Char('0')) : QString())
                   .arg(c);
    xml += QString("</images><columns>%1</columns><rows>1</rows><states>1</states><animations>1</animations>"
                   "</input><output>")
               .arg(columns);
    // isNull(), not isEmpty(): a caller that passes nothing gets the usual HTML5 output, while an
    // empty but non-null string would give a project without any output.
    xml += outputXml.isNull() ? QString("<htmlcss><filename>out/p.xml</filename><leveltilesize>128</leveltilesize>"
                                        "<html><filename>out/index.html</filename></html></htmlcss>")
                              : outputXml;
    xml += "</output></object></rundivoconfig>\n";
    QFile file(folder + "/" + name + ".rdvx");
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(xml.toUtf8());
    return file.fileName();
}

void TestRundivoStartup::batchGenerates_data()
{
    // The key of the case: batchGenerates() prepares a second project of that name with the
    // matching damage. An empty key runs the good project alone.
    QTest::addColumn<QString>("broken");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");

    QTest::newRow("good") << QString() << 0 << QString();
    QTest::newRow("not XML") << "notxml" << 1 << "notxml.rdvx: Error:";
    QTest::newRow("no images") << "noimages" << 1 << "noimages.rdvx: the project has no images";
    QTest::newRow("no HTML5 output") << "nooutput" << 1 << "nooutput.rdvx: the project has no HTML5 output";
    QTest::newRow("output folder cannot be made") << "blocked" << 1 << "blocked";
    QTest::newRow("a view that cannot be read") << "badview" << 1 << "Cannot read the image";
    QTest::newRow("a view gone from the disk") << "goneview" << 1 << "Cannot read the image";
    QTest::newRow("a view cut short, plain views") << "shortview" << 1 << "Cannot read the image '";
    QTest::newRow("a skin that is not there") << "noskin" << 1 << "Cannot load the skin '";
    QTest::newRow("a template that throws") << "throws" << 1 << "index.html: Template Error: Template script:";
    QTest::newRow("a declared file missing") << "nodecl" << 1 << "index.html: The template's source file 'gone.css'";
    QTest::newRow("a template's files over the project file and a picture")
        << "overwrite" << 1 << "/overwrite/index.html: The output 'out/p.xml' would write over the project file '";
    QTest::newRow("a page that cannot be written") << "nopage" << 1 << "A folder has that name: could not write ";
    QTest::newRow("page and configuration apart") << "apart" << 0 << QString();
    QTest::newRow("two outputs naming no page")
        << "collide" << 1 << "The outputs 'out/a.xml' and 'out/b.xml' both write the page '";
    QTest::newRow("views over the pictures")
        << "overviews" << 1
        << "/overviews/page/index.html: The output 'object.xml' would write over the project's picture '";
    QTest::newRow("a sequence pattern that fails")
        << "badpattern" << 1
        << "badpattern.rdvx: The image sequence pattern / 'img_' + nosuch(column) / gives no file name for "
           "column 0, row 0: / ReferenceError: nosuch is not defined\n";
    // The cells it names are made, as in the window.
    QTest::newRow("a sequence pattern that fails from column 2")
        << "partpattern" << 0
        << "partpattern.rdvx: The image sequence pattern / column < 2 ? 'images/sample_0_0' + column + '.jpg' : "
           "nosuch / gives no file name for column 2, row 0: / ReferenceError: nosuch is not defined\n";
    // Exit 0 with a message: a warning must not turn the run into a failure.
    QTest::newRow("a skin medium missing") << "nomedium" << 0 << "warning: ";
    QTest::newRow("a file of a newer version")
        << "newer" << 0
        << "This project file was created with a newer version of Rundivo.\nSome features may not work.\n";
}

// Each run names a good project first and the broken one second: the first is still generated.
void TestRundivoStartup::batchGenerates()
{
    QFETCH(QString, broken);
    // Comes first among the arguments and stays undamaged, so the checks at the end show that the
    // trouble with the second project did not reach it.
    const QString good = writeProject("good");
    QVERIFY(!good.isEmpty());
    QStringList args{ "-x", good };
    // Filled with paths only while the case is prepared. The bytes are read just before the run,
    // once the preparation is over, and compared after it.
    QMap<QString, QByteArray> sources; // files the run must leave as they are
    if (broken == "notxml") {
        const QString file = writeProject("notxml", QString(), false);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("this is not a project");
        args << file;
    } else if (broken == "noimages") {
        args << writeProject("noimages", QString(), false);
    } else if (broken == "nooutput") {
        // An output of another kind, so the project has an output section, only not one that can
        // be generated here.
        args << writeProject("nooutput", "<flash><filename>o/x.swf</filename></flash>");
    } else if (broken == "badview" || broken == "goneview") {
        const QString file = writeProject(broken);
        const QString view = QFileInfo(file).absolutePath() + "/images/sample_0_02.jpg";
        if (broken == "goneview") {
            QVERIFY(QFile::remove(view));
        } else {
            // The file stays in place under its name but holds 3000 bytes that are no picture,
            // unlike the "goneview" case, where there is no file at all.
            QFile damaged(view);
            QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
            damaged.write(QByteArray(3000, 'x'));
        }
        args << file;
    } else if (broken == "shortview") {
        const QString file = writeProject(broken, "<htmlcss><filename>out/p.xml</filename><leveltileenabled>0"
                                                  "</leveltileenabled><html><filename>out/index.html</filename>"
                                                  "</html></htmlcss>");
        QFile view(QFileInfo(file).absolutePath() + "/images/sample_0_02.jpg");
        // ReadWrite keeps the content, which WriteOnly would cut to nothing. The first half of the
        // JPEG stays, so the file begins as a proper picture and fails only while it is being
        // decoded.
        QVERIFY(view.open(QIODevice::ReadWrite));
        QVERIFY(view.resize(view.size() / 2));
        args << file;
    } else if (broken == "noskin") {
        args << writeProject("noskin", "<htmlcss><filename>out/p.xml</filename><skinfile>nowhere</skinfile>"
                                       "<html><filename>out/index.html</filename></html></htmlcss>");
    } else if (broken == "throws" || broken == "nodecl" || broken == "overwrite") {
        // Templates of the user's templates folder, installed by a first run.
        QCOMPARE(run({ "-x", "a.jpg" }).exitCode, 2);
        // The run before it was given only an image and ended with 2, but it did install the
        // built-in templates. The new template is put beside normal.zvt, so that the project can
        // name it without a path.
        const QString normal = dataFile("/html5/normal.zvt");
        QVERIFY(!normal.isEmpty());
        QFile own(QFileInfo(normal).absolutePath() + "/" + broken + ".zvt");
        QVERIFY(own.open(QIODevice::WriteOnly));
        // One script throws, one declares a source file that does not exist, and one creates files
        // named as the project file and its first picture.
        own.write(broken == "throws"   ? "<?zvs\nvar a = 1;\nthrow new Error('broken here'); ?>"
                  : broken == "nodecl" ? "<?zvs document.addfile('gone.css', 'gone.css'); ?>"
                                       : "<?zvs document.createfile('overwrite.rdvx', 'replaced');\n"
                                         "document.createfile('images/sample_0_00.jpg', 'replaced'); ?>");
        own.close();
        // overwrite: the page in the project folder, whose files the template names as its own.
        const QString file =
            writeProject(broken, QString("<htmlcss><filename>out/p.xml</filename><html><filename>%2"
                                         "</filename><template>%1.zvt</template></html></htmlcss>")
                                     .arg(broken, broken == "overwrite" ? "index.html" : "out/index.html"));
        // With the page in the project folder, the template's relative names lead to the user's
        // own files, which must keep their content.
        if (broken == "overwrite")
            for (const char *name : { "/overwrite.rdvx", "/images/sample_0_00.jpg" })
                sources.insert(QFileInfo(file).absolutePath() + name, QByteArray());
        args << file;
    } else if (broken == "nopage") {
        const QString file = writeProject("nopage");
        // A folder takes the page's own path, so the page cannot be written although the output
        // folder can be used.
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath() + "/out/index.html"));
        args << file;
    } else if (broken == "nomedium") {
        // A skin beside the project whose PDF is not there: the output is made, with a warning.
        const QString folder = m_home->filePath("work/nomedium");
        QSharedPointer<Skin> skin = newSkin();
        auto pdf = addNew<SkinElementPdf>(skin, skin->root, QStringLiteral("doc"));
        // The skin is sound and can be loaded; only the document it refers to is not on the disk.
        static_cast<SkinElementPdf *>(pdf.data())->pdfFile = QStringLiteral("docs/gone.pdf");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(skin->save(folder + "/own.zvsk", true));
        args << writeProject("nomedium", "<htmlcss><filename>out/p.xml</filename><skinfile>" + folder +
                                             "/own.zvsk</skinfile><html><filename>out/index.html</filename></html>"
                                             "</htmlcss>");
    } else if (broken == "newer") {
        const QString file = writeProject("newer");
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Puts a version far above the program's own into the root element. The project is
        // otherwise the usual one, so it must be generated, with the notice on standard error.
        const QByteArray xml = f.readAll().replace("<rundivoconfig>", "<rundivoconfig version=\"99.0\">");
        f.close();
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(xml);
        args << file;
    } else if (broken == "collide") {
        // Both pages are "output/index.html": the second output is refused, the first made.
        args << writeProject("collide", "<htmlcss><filename>out/a.xml</filename></htmlcss>"
                                        "<htmlcss><filename>out/b.xml</filename></htmlcss>");
    } else if (broken == "overviews" || broken == "badpattern" || broken == "partpattern") {
        // overviews: pictures named as the views of an output whose configuration is beside them.
        const QString file = writeProject(
            broken, broken == "partpattern"
                        ? QString()
                        : QString("<htmlcss><filename>object.xml</filename><leveltileenabled>0</leveltileenabled>"
                                  "<imageformat>1</imageformat><html><filename>page/index.html</filename></html>"
                                  "</htmlcss>"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray xml = f.readAll();
        f.close();
        const QString folder = QFileInfo(file).absolutePath();
        if (broken == "badpattern") {
            xml.replace("<input>", "<input><type>sequence</type><sequencepattern>'img_' + nosuch(column)"
                                   "</sequencepattern>");
        } else if (broken == "partpattern") {
            // The comparison sign is escaped because the pattern stands inside XML; the program
            // sees column < 2. Columns 0 and 1 get the names of existing pictures, and from column
            // 2 on the unknown name makes the script fail.
            xml.replace("<input>", "<input><type>sequence</type><sequencepattern>column &lt; 2 ? 'images/sample_0_0' "
                                   "+ column + '.jpg' : nosuch</sequencepattern>");
        } else {
            // Renames the pictures in the folder and in the project alike, sample_0_02.jpg to
            // img_0_0_2.jpg for instance. The project still finds its pictures, but they now bear
            // the names that the output's plain views would get.
            for (int c = 0; c < 4; ++c) {
                const QString from = QString("images/sample_0_%1.jpg").arg(c, 2, 10, QLatin1Char('0'));
                const QString to = QString("images/img_0_0_%1.jpg").arg(c);
                QVERIFY(QFile::rename(folder + "/" + from, folder + "/" + to));
                xml.replace(from.toUtf8(), to.toUtf8());
                sources.insert(folder + "/" + to, QByteArray());
            }
        }
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(xml);
        f.close();
        args << file;
    } else if (broken == "apart") {
        args << writeProject("apart", "<htmlcss><filename>output/object.xml</filename>"
                                      "<html><filename>page/index.html</filename></html></htmlcss>");
    } else if (broken == "blocked") {
        const QString file = writeProject("blocked");
        // A plain file where the output folder should be (permissions would not stop root).
        QFile block(QFileInfo(file).absolutePath() + "/out");
        QVERIFY(block.open(QIODevice::WriteOnly));
        args << file;
    }
    // Read here, after all files of the case are ready and before the program can touch them.
    for (auto it = sources.begin(); it != sources.end(); ++it) {
        QFile source(it.key());
        QVERIFY(source.open(QIODevice::ReadOnly));
        it.value() = source.readAll();
    }
    const Run r = run(args);
    QFETCH(int, exitCode);
    QVERIFY2(r.exitCode == exitCode, qPrintable(r.err));
    // The project's own pictures are as they were.
    for (auto it = sources.constBegin(); it != sources.constEnd(); ++it) {
        QFile source(it.key());
        QVERIFY(source.open(QIODevice::ReadOnly));
        QVERIFY2(source.readAll() == it.value(), qPrintable(it.key()));
    }
    if (broken == "overviews") {
        QVERIFY2(r.err.contains("/overviews/images/img_0_0_0.jpg': give the output a folder of its own\n"),
                 qPrintable(r.err));
        // The output is refused before anything is written: not even its configuration file may
        // appear.
        QVERIFY(!QFile::exists(m_home->filePath("work/overviews/object.xml")));
    }
    QFETCH(QString, said);
    if (!said.isEmpty())
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
    // Every line of standard error is one message: a template's message spans no lines.
    for (const QString &line : r.err.split('\n', Qt::SkipEmptyParts))
        QVERIFY2(!line.startsWith("Exception:") && !line.startsWith("Template script"), qPrintable(r.err));
    if (broken == "overwrite") {
        const QString folder = m_home->filePath("work/overwrite");
        QVERIFY2(r.err.contains(folder + "/overwrite.rdvx': give the output a folder of its own") &&
                     r.err.contains("would write over the project's picture '" + folder +
                                    "/images/sample_0_00.jpg': give the output a folder of its own"),
                 qPrintable(r.err));
        // A page that was refused must not be reported as generated.
        QVERIFY2(!r.out.contains(folder), qPrintable(r.out));
    }
    if (broken == "nomedium") {
        const QString folder = m_home->filePath("work/nomedium");
        QVERIFY2(r.err.contains("warning: " + folder + "/nomedium.rdvx: " + folder + "/out/index.html: ") &&
                     r.err.contains("gone.pdf"),
                 qPrintable(r.err));
        QVERIFY2(r.out.contains("generated: " + folder + "/out/index.html\n"), qPrintable(r.out + r.err));
    }
    if (broken == "collide") {
        const QString folder = m_home->filePath("work/collide");
        QVERIFY2(r.out.contains("generated: " + folder + "/output/index.html\n"), qPrintable(r.out + r.err));
        // Counts the folder in the report: one line for the first output and none for the second.
        QCOMPARE(r.out.count(folder), 1);
        QVERIFY2(r.err.contains("both write the page '" + folder +
                                "/output/index.html': give one of them another page name (Output File under HTML "
                                "File in its properties)\n"),
                 qPrintable(r.err));
        QVERIFY(QFile::exists(folder + "/out/a.xml"));
        QVERIFY(!QFile::exists(folder + "/out/b.xml"));
    }
    if (broken == "partpattern") {
        const QString folder = m_home->filePath("work/partpattern");
        QVERIFY2(r.out.contains("generated: " + folder + "/out/index.html\n"), qPrintable(r.out + r.err));
    }
    if (broken == "apart") {
        const QString folder = m_home->filePath("work/apart");
        QVERIFY2(r.out.contains("generated: " + folder + "/page/index.html\n"), qPrintable(r.out + r.err));
        QVERIFY(QFile::exists(folder + "/output/object.xml"));
    }

    // The good project was generated all the same, and said so on standard output.
    const QString out = QFileInfo(good).absolutePath() + "/out";
    QVERIFY2(r.out.contains("generated: " + out + "/index.html\n"), qPrintable(r.out + r.err));
    for (const char *name : { "index.html", "p.xml", "rundivo_player.js" })
        QVERIFY2(QFile::exists(out + "/" + name), name);
    QProcess xmllint;
    // The configuration must be well-formed XML, and node --check parses the player script without
    // running it, so a file that was cut off would be noticed.
    xmllint.start("xmllint", { "--noout", out + "/p.xml" });
    QVERIFY(xmllint.waitForFinished());
    QCOMPARE(xmllint.exitCode(), 0);
    QProcess node;
    node.start("node", { "--check", out + "/rundivo_player.js" });
    QVERIFY(node.waitForFinished());
    QCOMPARE(node.exitCode(), 0);
}

// Every output file, by name below out/, with the time stamps the page, the skin script and the
// description carry blanked: the rest must not change from one run of the program to the next.
static QMap<QString, QByteArray> outputBytes(const QString &out)
{
    // Blanks a run of digits after "ts=", the creation date in the description and the rest of a
    // "// Generated" line, which differ between two runs that otherwise write the same.
    static const QRegularExpression stamps("ts=\\d+|\"creationdate\": \"[^\"]*\"|// Generated [^\\n]*");
    QMap<QString, QByteArray> files;
    // Without QDir::Hidden, files with a leading dot such as .rundivo_tiles.json are left out of
    // the comparison.
    QDirIterator it(out, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        // Only these kinds are decoded and blanked. Passing a picture through UTF-8 and back would
        // change its bytes, so the others are kept raw; p.xml is among them and must be the same
        // to the byte.
        const bool text =
            file.fileName().endsWith(".js") || file.fileName().endsWith(".html") || file.fileName().endsWith(".json");
        files.insert(QDir(out).relativeFilePath(file.fileName()),
                     text ? QString::fromUtf8(bytes).replace(stamps, QString()).toUtf8() : bytes);
    }
    return files;
}

// The disk fills during a second run: it fails with exit 1, says which file and why, and every
// file of the first run is still there and whole (a file-size limit stands in for the full disk).
void TestRundivoStartup::batchFullDiskKeepsOutput()
{
    const QString project = writeProject("full");
    QCOMPARE(run({ "-x", project }).exitCode, 0);
    const QString out = QFileInfo(project).absolutePath() + "/out";
    // Unlike outputBytes() this blanks nothing and lists hidden files too, so a temporary file
    // left behind by the failed run would show up as an extra name.
    const auto rawBytes = [&out] {
        QMap<QString, QByteArray> files;
        QDirIterator it(out, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                files.insert(QDir(out).relativeFilePath(file.fileName()), file.readAll());
        }
        return files;
    };
    const QMap<QString, QByteArray> before = rawBytes();
    // Half the player script's size, so that this file in any case cannot be written whole while
    // smaller ones still can.
    const qint64 limit = before.value("rundivo_player.js").size() / 2;
    // If the script were not there the limit would be 0, which run() takes as no limit at all, and
    // the second run would succeed.
    QVERIFY(limit > 10000);

    const Run r = run({ "-x", project }, false, QStringLiteral(RUNDIVO_EXE), limit);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(!r.out.contains("generated"), qPrintable(r.out));
    QVERIFY2(r.err.contains("The file is larger than the system allows: could not write " + out + "/rundivo_player.js"),
             qPrintable(r.err));
    const QMap<QString, QByteArray> after = rawBytes();
    // The same names before and after: nothing was lost, and nothing half-written was added.
    QCOMPARE(after.keys(), before.keys());
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        // Files above the limit cannot have been written anew, so their old bytes must still be
        // there. Smaller ones may have been replaced with new time stamps, which is allowed.
        if (it.value().size() > limit)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    }
    // Scripts of any size must still parse as a whole, whether they are the old ones or new ones.
    for (const QString &name : before.keys()) {
        if (!name.endsWith(".js"))
            continue;
        QProcess node;
        node.start("node", { "--check", out + "/" + name });
        QVERIFY(node.waitForFinished());
        QVERIFY2(node.exitCode() == 0, qPrintable(name));
    }
}

void TestRundivoStartup::batchRerunRewritesNothing()
{
    // A skin beside the project, so that its script is among the files compared.
    const QString folder = m_home->filePath("work/again");
    QVERIFY(QDir().mkpath(folder));
    QSharedPointer<Skin> skin = newSkin();
    addNew<SkinElementRectangle>(skin, skin->root, QStringLiteral("box"));
    QVERIFY(skin->save(folder + "/own.zvsk", true));
    const QString project = writeProject(
        "again", "<htmlcss><filename>out/p.xml</filename><leveltilesize>128</leveltilesize><skinfile>" + folder +
                     "/own.zvsk</skinfile><html><filename>out/index.html</filename></html>"
                     "</htmlcss>");
    QElapsedTimer first;
    first.start();
    QCOMPARE(run({ "-x", project }).exitCode, 0);
    const qint64 firstTime = first.elapsed();

    // Tiles and views are judged by their modification time, since an identical picture written
    // again would have the same bytes and pass a comparison of content.
    QMap<QString, QDateTime> times;
    QDirIterator it(QFileInfo(project).absolutePath() + "/out", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (file.contains("/tiles/") || file.contains("/images/"))
            times.insert(file, QFileInfo(file).lastModified());
    }
    // Without this an output that had its pictures in other folders would leave the map empty, and
    // the check for rewritten files would pass without looking at one.
    QVERIFY2(!times.isEmpty(), "no tiles written");
    const QMap<QString, QByteArray> before = outputBytes(folder + "/out");
    // Names the files that the byte comparison must cover at the least; a file lacking in both
    // runs would otherwise go unnoticed.
    for (const char *name : { "p.xml", "skin.js", "index.html", "zvinfo.json", "preview.jpg", "rundivo_player.js" })
        QVERIFY2(before.contains(name), name);
    QTest::qWait(1100); // file times have a one-second grain on some file systems
    QElapsedTimer second;
    second.start();
    QCOMPARE(run({ "-x", project }).exitCode, 0);
    // The two times are only reported. They depend on the machine, so nothing is asserted about
    // them.
    qInfo() << "first run" << firstTime << "ms, unchanged rerun" << second.elapsed() << "ms";
    for (auto t = times.cbegin(); t != times.cend(); ++t)
        QVERIFY2(QFileInfo(t.key()).lastModified() == t.value(), qPrintable(t.key() + " was rewritten"));
    // The same project gives the same bytes, so an upload of the output sends nothing again.
    const QMap<QString, QByteArray> after = outputBytes(folder + "/out");
    // Compared before the contents, so that a file that has gone or come is seen even if the
    // common ones agree.
    QCOMPARE(after.keys(), before.keys());
    for (auto f = before.cbegin(); f != before.cend(); ++f)
        QVERIFY2(after.value(f.key()) == f.value(),
                 qPrintable(f.key() + " changed:\n" + after.value(f.key()).left(600)));
}

// A hotspot's video named relatively lies beside the project, not in the folder the run starts in.
void TestRundivoStartup::batchHotspotMediaBesideTheProject()
{
    const QString project = writeProject("clipped");
    QVERIFY(!project.isEmpty());
    const QString folder = QFileInfo(project).absolutePath();
    // Any bytes will do, as the file only has to be found and copied.
    const QByteArray clip("not decoded by the export");
    QVERIFY(writeTestFile(folder + "/clips/clip.mp4", clip));
    QFile file(project);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray xml = file.readAll();
    file.close();
    xml.replace("</output>", "</output><hotspots><hotspot><id>h</id><type>point</type><linktype>video</linktype>"
                             "<url>clips/clip.mp4</url><pointitem><column>0</column><row>0</row><state>0</state>"
                             "<xpos>10</xpos><ypos>10</ypos></pointitem></hotspot></hotspots>");
    QVERIFY(writeTestFile(project, xml));
    // The run starts in work/ and the project lies in work/clipped/, so the clip is found only if
    // its relative path is taken from the project's folder.
    const Run r = run({ "-x", project });
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(!r.err.contains("clip.mp4"), qPrintable(r.err));
    QFile copied(folder + "/out/media/clip.mp4");
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), clip);
    QVERIFY(QFile::exists(folder + "/out/index.html"));
}

void TestRundivoStartup::batchPreviewIsTheStartPicture_data()
{
    QTest::addColumn<QString>("control"); // the project's start view
    QTest::addColumn<int>("goneColumn");  // a picture gone from the disk, -1 none
    QTest::addColumn<int>("shown");       // the column the player starts on
    QTest::addColumn<bool>("tiled");
    QTest::newRow("the start picture") << "<startcolumn>2</startcolumn>" << -1 << 2 << true;
    // Start column 2 is gone, and the project asks for the last picture to be repeated, so the
    // player begins with column 1's picture and the preview has to show the same one.
    QTest::newRow("a gone start picture, the last one repeated") << "<startcolumn>2</startcolumn>" << 2 << 1 << true;
    // The views' encodings, a blank one for the gone picture, are made before the page.
    QTest::newRow("a gone start picture, plain views") << "<startcolumn>2</startcolumn>" << 2 << 1 << false;
    // The grid has one row, so row 5 does not exist. The start column 3 must hold all the same.
    QTest::newRow("a start row outside the grid")
        << "<startcolumn>3</startcolumn><startrow>5</startrow>" << -1 << 3 << true;
}

// The page's preview, what a visitor sees first, is the picture the player then starts on, and
// the same bytes on every run.
void TestRundivoStartup::batchPreviewIsTheStartPicture()
{
    QFETCH(QString, control);
    QFETCH(int, goneColumn);
    QFETCH(int, shown);
    QFETCH(bool, tiled);
    const QString project =
        writeProject("start", QString("<htmlcss><filename>out/p.xml</filename><leveltileenabled>%1</leveltileenabled>"
                                      "<leveltilesize>128</leveltilesize><repeatlastimage>1</repeatlastimage>"
                                      "<html><filename>out/index.html</filename></html></htmlcss>")
                                  .arg(tiled ? 1 : 0));
    QVERIFY(!project.isEmpty());
    QFile file(project);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(file.readAll());
    file.close();
    // The start view belongs to a control section between input and output, which writeProject()
    // does not write, so it is put in at their border.
    xml.replace("</input><output>", "</input><control>" + control + "</control><output>");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml.toUtf8());
    file.close();
    const QString folder = QFileInfo(project).absolutePath();
    if (goneColumn >= 0)
        QVERIFY(QFile::remove(folder + QString("/images/sample_0_%1.jpg").arg(goneColumn, 2, 10, QLatin1Char('0'))));
    QList<QByteArray> runs;
    for (int run = 0; run < 2; ++run) {
        const Run r = this->run({ "-x", project });
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The preview may come in either format, and the one that does not exist is passed over.
        // That at least one was found is checked after the loop.
        for (const char *name : { "preview.jpg", "preview.webp" }) {
            const QString path = folder + "/out/" + name;
            if (!QFile::exists(path))
                continue;
            const QImage preview(path);
            QVERIFY2(!preview.isNull(), name);
            // The view code patch in the lower left corner: red = 20 + 6 * column.
            const QColor patch = preview.pixelColor(preview.width() / 40, preview.height() * 39 / 40);
            // Column 1 gives red 26, column 2 gives 32 and column 3 gives 38. The tolerance of 2
            // allows for lossy compression, and as the steps are 6 wide no neighbouring column can
            // pass for the right one.
            QVERIFY2(qAbs(patch.red() - (20 + 6 * shown)) <= 2 && patch.alpha() == 255,
                     qPrintable(QString("%1: %2").arg(name, patch.name(QColor::HexArgb))));
            QFile bytes(path);
            QVERIFY(bytes.open(QIODevice::ReadOnly));
            runs << bytes.readAll();
        }
    }
    QVERIFY(!runs.isEmpty());
    // The list holds the first run's files followed by the second's in the same order, so its
    // halves must be equal: with one format that is one entry against one, with both it is two
    // against two.
    QCOMPARE(runs.mid(0, runs.size() / 2), runs.mid(runs.size() / 2));
}

void TestRundivoStartup::batchTerminationCancels()
{
    // 36 large pictures keep the export busy long enough for the signal to arrive in the middle of
    // it.
    const QString project = writeProject("big", QString(), true, 36, "1600x1200");
    QVERIFY(!project.isEmpty());
    QProcess p;
    // Started here and not through run(), which waits for the end and would leave no moment to
    // send the signal.
    p.setProcessEnvironment(environment());
    p.setWorkingDirectory(m_home->filePath("work"));
    p.start(RUNDIVO_EXE, { "-x", project });
    // Once the export has begun (its first label), a SIGTERM cancels it.
    QString err;
    QString why;
    QVERIFY2(waitWhileChildRuns(
                 p, [&] { return (err += QString::fromUtf8(p.readAllStandardError())).contains("HTML5 export"); },
                 60000, &why),
             qPrintable(why + "\n" + err.right(3000)));
    p.terminate();
    QVERIFY(p.waitForFinished(30000));
    err += QString::fromUtf8(p.readAllStandardError());
    // A normal exit with status 1 shows that the program dealt with the signal and ended by
    // itself, since a process ended by SIGTERM would count as crashed.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(err.contains("cancelled"), qPrintable(err));
    QVERIFY(!QFile::exists(QFileInfo(project).absolutePath() + "/out/index.html"));
}

void TestRundivoStartup::batchSignalStopsTheTemplate_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("ignoredAtStart");
    // How long the template keeps working. 25 seconds are more than the 10 the test waits after
    // the signal, so an end within that time can only come from the cancelling. 3 seconds are
    // enough where the run is to finish anyway.
    QTest::addColumn<int>("seconds");
    QTest::newRow("terminate") << int(SIGTERM) << false << 25;
    QTest::newRow("hang-up") << int(SIGHUP) << false << 25;
    // As nohup starts it: the run goes on to its end.
    QTest::newRow("hang-up ignored") << int(SIGHUP) << true << 3;
}

// A signal while the page template works: the run is cancelled within seconds, its runner with
// it, and no page is written.
void TestRundivoStartup::batchSignalStopsTheTemplate()
{
    QFETCH(int, signal);
    QFETCH(bool, ignoredAtStart);
    QFETCH(int, seconds);
    // Templates of the user's templates folder, installed by a first run.
    QCOMPARE(run({ "-x", "a.jpg" }).exitCode, 2);
    const QString normal = dataFile("/html5/normal.zvt");
    QVERIFY(!normal.isEmpty());
    QFile own(QFileInfo(normal).absolutePath() + "/working.zvt");
    QVERIFY(own.open(QIODevice::WriteOnly));
    // Loops until its time is over and only then writes the page, so a page on the disk means that
    // the template was allowed to finish.
    own.write(QString("<?zvs var end = Date.now() + %1; while (Date.now() < end) {} document.write('page'); ?>")
                  .arg(seconds * 1000)
                  .toUtf8());
    own.close();
    const QString project = writeProject("working", "<htmlcss><filename>out/p.xml</filename><html><filename>"
                                                    "out/index.html</filename><template>working.zvt</template>"
                                                    "</html></htmlcss>");
    QVERIFY(!project.isEmpty());
    const QString page = QFileInfo(project).absolutePath() + "/out/index.html";

    QProcess p;
    p.setProcessEnvironment(environment());
    p.setWorkingDirectory(m_home->filePath("work"));
    // Set in the child before exec. An ignored signal stays ignored in the new program, which must
    // respect this and not install a handler of its own over it.
    if (ignoredAtStart)
        p.setChildProcessModifier([signal] { ::signal(signal, SIG_IGN); });
    p.start(RUNDIVO_EXE, { "-x", project });
    QVERIFY(p.waitForStarted());
    // The processes the run started: the template's runner, once the page is made.
    const QByteArray parent = QByteArray::number(p.processId());
    // Finds the direct children of the run by reading the parent's number from each process entry.
    // An entry that cannot be opened is passed over, as a process may end during the listing.
    const auto children = [&parent] {
        QList<pid_t> found;
        for (const QString &entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat("/proc/" + entry + "/stat");
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            // "pid (name) state ppid ...": the name may hold spaces and brackets.
            const QByteArray line = stat.readAll();
            // Searching from the last bracket gets past any name: "71 (a b) S 40 ..." leaves "S 40
            // ...", whose second word is the parent, 40.
            if (line.mid(line.lastIndexOf(')') + 2).split(' ').value(1) == parent)
                found << pid_t(entry.toInt());
        }
        return found;
    };
    QList<pid_t> runners;
    // The assignment is part of the condition, so the list that ended the waiting is kept for the
    // check at the end of the test that these processes are gone.
    ZV_TRY_VERIFY_CHILD(p, !(runners = children()).isEmpty(), 60000);
    // Gives the runner time to get from its start into the template's loop, so that the signal
    // arrives while the script is at work.
    QTest::qWait(500);
    QElapsedTimer took;
    took.start();
    QVERIFY(::kill(pid_t(p.processId()), signal) == 0);
    const bool finished = p.waitForFinished(ignoredAtStart ? 60000 : 10000);
    qInfo("ended %lld ms after the signal", took.elapsed());
    // A run that did not react is killed before the check fails, so that no busy process outlives
    // the test and its output can still be read.
    if (!finished) {
        p.kill();
        p.waitForFinished(10000);
    }
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(finished, qPrintable(err.right(3000)));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // With the signal ignored the run must end as if nothing had happened, with status 0 and the
    // page written.
    if (ignoredAtStart) {
        QVERIFY2(p.exitCode() == 0, qPrintable(err.right(3000)));
        QVERIFY(QFile::exists(page));
        return;
    }
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(err.contains("cancelled\n"), qPrintable(err));
    QVERIFY2(err.contains("was running as the application ended"), qPrintable(err));
    QVERIFY(!QFile::exists(page));
    // What was made before the page stays.
    QVERIFY(QFile::exists(QFileInfo(project).absolutePath() + "/out/p.xml"));
    // No runner goes on without the run (one left would now be another's child).
    for (const pid_t runner : qAsConst(runners))
        QTRY_VERIFY_WITH_TIMEOUT(::kill(runner, 0) != 0 && errno == ESRCH, 2000);
}

// A batch run killed while it re-tiles changed views: the record on the disk names only views
// whose tiles are all there and current, and the next run makes the others and only those.
void TestRundivoStartup::batchKilledMidwayResumes()
{
    const int views = 12;
    const QString project = writeProject("killed", QString(), true, views, "1600x1200");
    QVERIFY(!project.isEmpty());
    const QString folder = QFileInfo(project).absolutePath();
    const QString out = folder + "/out/";
    // Reads the record anew at each call. A file that is not there gives an empty object, which
    // the checks of its size would then report.
    const auto record = [&out] {
        QFile file(out + ".rundivo_tiles.json");
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    };
    // The record has one entry for a view, under the name of the view's first tile at level 0.
    const auto key = [](int view) { return QString("tiles/c%1_l0_0_0.jpg").arg(view); };
    // 1600 x 1200 in 128-pixel tiles down to one tile: 13 x 10, 7 x 5, 4 x 3, 2 x 2, 1.
    const auto tilesOf = [&out](int view) {
        // The underscore behind the number keeps the views apart: the pattern for view 1 takes
        // c1_l0_0_0.jpg but not a tile of view 10 or 11.
        return QDir(out + "tiles").entryList({ QString("c%1_l*.jpg").arg(view) }, QDir::Files);
    };
    QCOMPARE(run({ "-x", project }).exitCode, 0);
    const QJsonObject first = record();
    QCOMPARE(first.size(), views);
    // View 1's source is left alone, so this time must still stand after the killed run and the
    // one that follows it.
    const QDateTime kept = QFileInfo(out + key(1)).lastModified();

    // Every view but the first two has a newer source.
    for (int c = 2; c < views; ++c) {
        QFile source(folder + QString("/images/sample_0_%1.jpg").arg(c, 2, 10, QLatin1Char('0')));
        QVERIFY(source.open(QIODevice::ReadWrite));
        // Only the file time changes, not the picture. Five seconds ahead is clearly later than
        // the recorded time, even on a file system that stores whole seconds.
        QVERIFY(source.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    }
    QProcess p;
    p.setProcessEnvironment(environment());
    p.setWorkingDirectory(m_home->filePath("work"));
    p.start(RUNDIVO_EXE, { "-x", project });
    QVERIFY(p.waitForStarted());
    // Killed as soon as the third view's tiles are being replaced.
    const QDateTime before = QFileInfo(out + key(2)).lastModified();
    ZV_TRY_VERIFY_CHILD(p, QFileInfo(out + key(2)).lastModified() != before, 60000);
    ::kill(pid_t(p.processId()), SIGKILL);
    QVERIFY(p.waitForFinished(30000));
    // SIGKILL cannot be handled, so Qt reports a crash. It also shows that the run had not ended
    // by itself before the signal came.
    QCOMPARE(p.exitStatus(), QProcess::CrashExit);

    // Views 0 and 1 keep their entries, and the ten changed ones must have none. The entries
    // therefore have to go before the first tile is replaced, or a cut like this would leave old
    // entries beside half-made tiles.
    const QJsonObject cut = record();
    QCOMPARE(cut.value(key(0)), first.value(key(0)));
    QCOMPARE(cut.value(key(1)), first.value(key(1)));
    for (int c = 2; c < views; ++c)
        QVERIFY2(!cut.contains(key(c)), qPrintable(key(c)));

    QCOMPARE(run({ "-x", project }).exitCode, 0);
    const QJsonObject done = record();
    QCOMPARE(done.size(), views);
    QCOMPARE(done.value(key(1)), first.value(key(1)));
    // An unchanged time means that the tile was not written again, in neither of the two later
    // runs.
    QCOMPARE(QFileInfo(out + key(1)).lastModified(), kept);
    for (int c = 0; c < views; ++c) {
        if (c >= 2)
            QVERIFY(done.value(key(c)) != first.value(key(c)));
        const QStringList tiles = tilesOf(c);
        // The sum of the levels: 130 tiles at full size, then 35, 12, 4 and 1, together 182. At
        // 1600 x 1200 the 13 x 10 come from 12.5 and 9.4 tiles rounded up.
        QCOMPARE(tiles.size(), 130 + 35 + 12 + 4 + 1);
        for (const QString &tile : tiles)
            QVERIFY2(QImageReader(out + "tiles/" + tile).canRead(), qPrintable(tile));
    }
}

void TestRundivoStartup::windowStart_data()
{
    QTest::addColumn<QStringList>("args");
    // --debug is there because the test follows the start in the log file; no project is named.
    QTest::newRow("no arguments") << QStringList{ "--debug" };
}

void TestRundivoStartup::answersWithoutWindow_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    QTest::newRow("--help") << QStringList{ "--help" } << QString() << 0 << "Usage: rundivo" << QString();
    QTest::newRow("-h among files") << QStringList{ "p.rdvx", "-h" } << QString() << 0 << "--version" << QString();
    QTest::newRow("--version") << QStringList{ "--VERSION" } << QString() << 0 << "Rundivo 4.0beta (build "
                               << QString();
    // No project was given, so this is a wrong use: status 2 and the usage on standard error,
    // whereas --help prints it to standard output with status 0.
    QTest::newRow("-x alone") << QStringList{ "--debug", "-x" } << QString() << 2 << QString() << "Usage: rundivo";
    QTest::newRow("no display") << QStringList{} << QString() << 1 << QString() << "rundivo -x PROJECT.rdvx";
    // A display that nobody serves: our own line and the hint, nothing of Qt's advice.
    QTest::newRow("display not reached") << QStringList{ "p.rdvx" } << ":9876" << 1 << QString()
                                         << "rundivo: cannot open a window: the display \":9876\" cannot be "
                                            "reached.\nTo generate the outputs of projects without a window: "
                                            "rundivo -x PROJECT.rdvx\n";
}

// What needs no window answers on the terminal and ends, also where no display can be reached.
void TestRundivoStartup::answersWithoutWindow()
{
    QFETCH(QStringList, args);
    QFETCH(QString, display);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Run r = run(args, false, QStringLiteral(RUNDIVO_EXE), 0, display);
    QTEST(r.exitCode, "exitCode");
    // An empty expectation means that the stream must be silent, not that it is left unchecked.
    QVERIFY2(out.isEmpty() ? r.out.isEmpty() : r.out.contains(out), qPrintable(r.out));
    QVERIFY2(err.isEmpty() ? r.err.isEmpty() : r.err.contains(err), qPrintable(r.err));
    // With a display that cannot be reached the whole of standard error must be the expected text,
    // as a further line from Qt would pass the search for a fragment.
    if (!display.isEmpty())
        QCOMPARE(r.err, err);
    // Nothing of a start happened: no resources were installed.
    QVERIFY(!QFileInfo::exists(m_home->filePath("data")));
}

// A window start opens the first window and runs until it is told to end.
void TestRundivoStartup::windowStart()
{
    QFETCH(QStringList, args);
    {
        // In a block of its own, so that the settings object is destroyed and its value written to
        // the file before the program starts. The welcome dialog is turned off because it would
        // wait for an answer before the window.
        QSettings stored(m_home->filePath("config/ZevrinSoftware/Rundivo.conf"), QSettings::IniFormat);
        stored.setValue("general/welcomescreen", false);
    }
    QProcess p;
    p.setProcessEnvironment(environment(true));
    p.setWorkingDirectory(m_home->filePath("work"));
    p.start(RUNDIVO_EXE, args);
    QVERIFY(p.waitForStarted());
    // Opens the file anew for each look and gives an empty string while there is none, so the
    // waiting can begin before the program has written its first line.
    auto log = [this] {
        QFile file(m_home->filePath("work/rundivo.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    QTRY_VERIFY_WITH_TIMEOUT(log().contains("Debug: open new main window"), 60000);
    QCOMPARE(p.state(), QProcess::Running);
    // Ending a window start in this way is the usual end and gives status 0, unlike a batch run,
    // where the same signal cancels work and gives 1.
    p.terminate();
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QVERIFY2(!log().contains("Critical:"), qPrintable(log()));
}

// One SIGTERM while the welcome dialog waits ends the program cleanly.
void TestRundivoStartup::signalDuringWelcome()
{
    // No settings are stored beforehand, so the welcome dialog appears as on a first start.
    QProcess p;
    p.setProcessEnvironment(environment(true));
    p.setWorkingDirectory(m_home->filePath("work"));
    p.start(RUNDIVO_EXE, { "--debug" });
    QVERIFY(p.waitForStarted());
    auto log = [this] {
        QFile file(m_home->filePath("work/rundivo.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    QTRY_VERIFY_WITH_TIMEOUT(log().contains("Debug: welcome dialog"), 60000);
    QCOMPARE(p.state(), QProcess::Running);
    // Sent once and not repeated: the program must react to this one even while the dialog has its
    // own event loop.
    p.terminate();
    QVERIFY2(p.waitForFinished(30000), "the first SIGTERM was lost");
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(log().contains("Debug: quit on signal"));
}

// Without XDG_RUNTIME_DIR (su, ssh, cron) a run makes the user's own runtime folder, owner-only,
// and Qt has nothing to warn of.
void TestRundivoStartup::withoutRuntimeFolder_data()
{
    QTest::addColumn<bool>("batch");
    QTest::newRow("batch") << true;
    QTest::newRow("window") << false;
}

void TestRundivoStartup::withoutRuntimeFolder()
{
    QFETCH(bool, batch);
    const QString project = writeProject("noruntime");
    QVERIFY(!project.isEmpty());
    QVERIFY(QDir(m_home->path()).mkpath("tmp"));
    {
        QSettings stored(m_home->filePath("config/ZevrinSoftware/Rundivo.conf"), QSettings::IniFormat);
        stored.setValue("general/welcomescreen", false);
    }
    // The batch row gets no platform and must manage by itself; the window row needs the offscreen
    // one, as there is no display.
    QProcessEnvironment env = environment(!batch);
    env.remove("XDG_RUNTIME_DIR");
    // Sends the folder that the program makes for itself into the test's home, where the name can
    // be foretold and the folder is deleted with the rest.
    env.insert("TMPDIR", m_home->filePath("tmp"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(m_home->filePath("work"));
    p.start(RUNDIVO_EXE, batch ? QStringList{ "-x", project } : QStringList{ "--debug" });
    QVERIFY(p.waitForStarted());
    // Only the window start has to be told to end; a batch run ends by itself when the project is
    // done.
    if (!batch) {
        auto log = [this] {
            QFile file(m_home->filePath("work/rundivo.log"));
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(log().contains("Debug: open new main window"), 60000);
        p.terminate();
    }
    QVERIFY(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), 0);
    QVERIFY2(!err.contains("XDG_RUNTIME_DIR") && !err.contains("QStandardPaths"), qPrintable(err));
    struct stat info = {};
    const QByteArray folder =
        QFile::encodeName(m_home->filePath(QStringLiteral("tmp/rundivo-runtime-%1").arg(::geteuid())));
    // lstat() does not follow a symbolic link, so a link under that name would fail the folder
    // check that comes next.
    QVERIFY(::lstat(folder.constData(), &info) == 0);
    QVERIFY(S_ISDIR(info.st_mode));
    // The mask takes in the set-user, set-group and sticky bits as well, so the mode must be
    // exactly 0700 and not just have the right owner part.
    QCOMPARE(int(info.st_mode & 07777), 0700);
    QCOMPARE(info.st_uid, ::geteuid());
}

void TestRundivoStartup::installsBuiltInResources()
{
    // An image alone gives status 2, yet the resources are installed by then. This is the quickest
    // run that does it, and the steps below repeat it.
    QCOMPARE(run({ "-x", "a.jpg" }).exitCode, 2);
    const QString qrcode = dataFile("/3rdparty/qrcode/qrcode.min.js");
    QVERIFY2(!qrcode.isEmpty(), "web libraries not installed");
    QVERIFY2(!dataFile("/3rdparty/pdfjs/web/viewer.html").isEmpty(), "PDF viewer not installed");
    QVERIFY2(!dataFile("/Skins/Standard.zvsk").isEmpty(), "built-in skin not installed");
    QVERIFY(!dataFile("/Built-in_Rundivo4").isEmpty());
    const QString turntables = dataFile("/Turntables");
    QVERIFY(!turntables.isEmpty());
    // The built-in device scripts, each byte-equal to its source.
    const QDir scripts(QStringLiteral(ZV_SOURCE_ROOT "/resources/turntables"));
    const QStringList names = scripts.entryList({ QStringLiteral("*.qs") }, QDir::Files, QDir::Name);
    // Guards the comparison of names: an empty list on both sides would agree too. The number has
    // to be raised when a script is added to the sources.
    QCOMPARE(names.size(), 9);
    QCOMPARE(QDir(turntables).entryList({ QStringLiteral("*.qs") }, QDir::Files, QDir::Name), names);
    for (const QString &name : names) {
        QFile source(scripts.filePath(name));
        QFile installed(QDir(turntables).filePath(name));
        QVERIFY(source.open(QIODevice::ReadOnly) && installed.open(QIODevice::ReadOnly));
        QVERIFY2(source.readAll() == installed.readAll(), qPrintable(name));
    }
    QSettings stored(m_home->filePath("config/ZevrinSoftware/Rundivo.conf"), QSettings::IniFormat);
    const QString version = stored.value("install/version").toString();
    QVERIFY(!version.isEmpty());

    // Same build: a deleted file stays deleted while its folder is not empty...
    const QString lottie = dataFile("/3rdparty/lottie/lottie.min.js");
    // The rest of the folder remains, so the next run must respect that the file is gone.
    QVERIFY(QFile::remove(lottie));
    QCOMPARE(run({ "-x", "a.jpg" }).exitCode, 2);
    QVERIFY(!QFile::exists(lottie));
    // ... and an emptied folder is filled again.
    QDir web(QFileInfo(qrcode).absolutePath() + "/..");
    // The path leads from the script's folder up to 3rdparty, which is removed with its content
    // and made again empty. Both libraries must then come back, also the one deleted before.
    QVERIFY(web.removeRecursively());
    QVERIFY(QDir().mkpath(web.absolutePath()));
    QCOMPARE(run({ "-x", "a.jpg" }).exitCode, 2);
    QVERIFY(QFile::exists(qrcode) && QFile::exists(lottie));

    // Another build's version forces the copy.
    stored.setValue("install/version", "1");
    // Writes the value to the file, as the program reads it in a process of its own. The folder
    // still has other files, so it can only be the differing version that brings the deleted one
    // back.
    stored.sync();
    QVERIFY(QFile::remove(lottie));
    QCOMPARE(run({ "-x", "a.jpg" }).exitCode, 2);
    QVERIFY(QFile::exists(lottie));
    // Reads in what the run has stored since, and the version must be the program's own again.
    stored.sync();
    QCOMPARE(stored.value("install/version").toString(), version);
}

// The shortcut registry reads the stored keys at start and writes them back at exit, dropping
// values of types it does not take.
void TestRundivoStartup::keepsStoredShortcuts()
{
    {
        QSettings stored(m_home->filePath("config/ZevrinSoftware/Rundivo.conf"), QSettings::IniFormat);
        QVariantMap map;
        // A text and a number are types the registry takes, a byte array is not. The second name
        // belongs to no shortcut known here and must be kept nevertheless, so that its key is not
        // lost.
        map.insert("SkinEditor_NewFile", QStringLiteral("Ctrl+M"));
        map.insert("Removed_Elsewhere", 65);
        map.insert("Junk", QByteArray("\x01\x02"));
        stored.setValue("general/shortcuts", map);
    }
    QCOMPARE(run({ "-x", "a.jpg" }).exitCode, 2);
    const QSettings stored(m_home->filePath("config/ZevrinSoftware/Rundivo.conf"), QSettings::IniFormat);
    // A fresh reading of an INI file gives the group "general" back as "General".
    QVERIFY(!stored.contains("general/shortcuts"));
    const QVariantMap map = stored.value("General/shortcuts").toMap();
    QCOMPARE(map.keys(), QStringList({ "Removed_Elsewhere", "SkinEditor_NewFile" }));
    QCOMPARE(map.value("SkinEditor_NewFile").toString(), QStringLiteral("Ctrl+M"));
    QCOMPARE(map.value("Removed_Elsewhere").toInt(), 65);
}

// A droplet's launcher runs the program in batch mode on every item it is given.
void TestRundivoStartup::dropletGeneratesProjects()
{
    const QString project = writeProject("dropped");
    QVERIFY(!project.isEmpty());
    // A name with a space, quotes and a dollar sign, all of which mean something to a shell. The
    // launcher has to find the droplet's files below it in spite of them.
    const QString droplet = m_home->filePath("work/Its 'droplet' $x");
    QVERIFY(QDir().mkpath(droplet));
    QVERIFY(QFile::copy(project, droplet + "/droplet.rdvx"));
    QFile launcher(droplet + "/rundivo-droplet");
    QVERIFY(launcher.open(QIODevice::WriteOnly));
    launcher.write(DlgCreateObjectDroplet::launcherScript(RUNDIVO_EXE, "--nooutput ").toUtf8());
    launcher.close();
    // The script is started directly as a program, so its owner needs the right to execute it.
    QVERIFY(launcher.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    // The launcher takes the place of the executable, with a relative path as a user would drop
    // it. The launcher must leave the working folder as it is, or the project would not be found.
    Run r = run({ "dropped/dropped.rdvx" }, false, launcher.fileName());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(QFile::exists(m_home->filePath("work/dropped/out/index.html")));

    // An image is no project: reported, and the launcher's status says so.
    r = run({ "dropped/images/sample_0_00.jpg" }, false, launcher.fileName());
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains("sample_0_00.jpg is not a project file"), qPrintable(r.err));
}

// The test itself needs no window system: windows are opened only by the child processes, each
// with its own environment.
QTEST_GUILESS_MAIN(TestRundivoStartup)
#include "tst_rundivostartup.moc"
