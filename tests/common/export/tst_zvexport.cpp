/*
 * Runs the HTML export of ZvExport on small templates in temporary folders, then checks the files,
 * packages, messages and results it leaves behind. TestExport answers the virtual calls through
 * which the export asks for its configuration, template name and page path, and records the paths
 * the export reports. Before each test, init builds a new folder tree and project and routes
 * export messages into a list; cleanup then clears the static message and consent state, which
 * would otherwise carry over. Most tests go through exportWith, which must write the template
 * before the export looks for it. Packages are read back with the external unzip program and a
 * small header parser, so a package is not judged by the code that wrote it.
 */
#include "export/templates/zvexport.h"
#include "export/templates/zvtemplateconsent.h"
#include "export/zvexportmessages.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <filesystem>

#include "config/zvconfignode.h"
#include "progress/zvprogress.h"
#include "testfiles.h"
#include "testproject.h"

namespace {

// Blocks for up to 20 seconds and returns standard output only; error output is dropped. The exit
// code is stored only when the caller passes a pointer for it.
QString runTool(const QString &program, const QStringList &args, int *code = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(20000);
    if (code)
        *code = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Member names in archive order, from `unzip -Z1`.
QStringList members(const QString &zip) { return runTool("unzip", { "-Z1", zip }).split('\n', Qt::SkipEmptyParts); }

// General-purpose flags of the local header of each member, by name.
QMap<QString, quint16> localFlags(const QString &zip)
{
    QMap<QString, quint16> flags;
    const QByteArray bytes = readTestFile(zip);
    // Searches for each local header signature instead of walking by member size, so compressed
    // data is scanned through, not skipped. The size check keeps the fixed 30-byte header inside
    // the buffer before its fields are read.
    qsizetype at = 0;
    while ((at = bytes.indexOf(QByteArray("PK\x03\x04", 4), at)) >= 0 && at + 30 <= bytes.size()) {
        const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + at);
        // ZIP fields are little-endian at fixed offsets: flags at 6, name length at 26, the name
        // itself from 30. For "index.html" the length is 10, so the search resumes 40 bytes after
        // the signature.
        const quint16 flag = qFromLittleEndian<quint16>(p + 6);
        const quint16 nameLength = qFromLittleEndian<quint16>(p + 26);
        flags.insert(QString::fromUtf8(bytes.mid(at + 30, nameLength)), flag);
        at += 30 + nameLength;
    }
    return flags;
}

// An export whose answers are plain fields, so a test can change templateName, htmlFile or stored
// between construction and the run.
class TestExport : public ZvExport
{
public:
    TestExport(QSharedPointer<ZvProject> project, const QString &templateName)
        : ZvExport(project)
        , templateName(templateName)
    {
        // Both nodes come from this one document, so it has to be parsed before they are made. The
        // output filename lies in output/, the same folder as htmlFile.
        doc.setContent(QStringLiteral("<r><object/><htmlcss><filename>output/object.xml</filename></htmlcss></r>"));
        input.reset(new ZvConfigNode(doc.documentElement().firstChildElement("object")));
        output.reset(new ZvConfigNode(doc.documentElement().firstChildElement("htmlcss")));
    }
    ZvConfigNode *getInputConfig() override { return input.data(); }
    ZvConfigNode *getOutputConfig() override { return output.data(); }
    QString getHtmlTemplateFile() override { return templateName; }
    QString getHtmlFile() override { return htmlFile; }
    // Keeps the order of the calls, since folderOutput compares the whole list and not just its
    // contents.
    void appendToFileList(QString path) override { recorded << path; }
    void addTemplateValues(QMap<QString, QVariant> &values) override
    {
        // QMap::insert replaces a value already held under the same key, so stored values override
        // what the caller passed in.
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            values.insert(it.key(), it.value());
    }

    QString templateName;
    QString htmlFile = QStringLiteral("output/index.html");
    QMap<QString, QVariant> stored;
    QStringList recorded;
    // Declared before the two nodes, so it is destroyed after them.
    QDomDocument doc;
    QScopedPointer<ZvConfigNode> input;
    QScopedPointer<ZvConfigNode> output;
};

} // namespace

// Qt Test runs each private slot as a test, except the init and cleanup hooks and the _data slots,
// which supply rows. init and cleanup run around every row, so rows share no files or messages.
class TstZvExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void chooseTemplate_data();
    void chooseTemplate();
    void folderOutput();
    void storedValuesWin();
    void package();
    void packageOnlyDeclaredFiles();
    void normalRunAskingForZip();
    void olderPackageReplacedOnlyWhenComplete();
    void unsafeNames_data();
    void unsafeNames();
    void sourcesOutsideRefused();
    void missingSourceKeepsTarget();
    void templateError();
    void unreadableTemplate();
    void pageNotWritable();
    void uncreatablePackage();
    void projectGone();
    void projectTemplateRunsOnlyWithConsent();

private:
    ZvResult<> exportWith(TestExport &e, const QByteArray &templateText, const QString &templateName = "t.zvt");
    // Lives as long as the test object, while m_dir is replaced before each test.
    QTemporaryDir m_settings;
    QScopedPointer<QTemporaryDir> m_dir;
    QSharedPointer<TestProject> m_project;
    // Messages of the current test as "title: text", in the order they were raised.
    QStringList m_messages;
    QString html5(const QString &name) const { return m_dir->filePath("templates/html5/" + name); }
    QString project(const QString &name) const { return m_dir->filePath("project/" + name); }
};

void TstZvExport::initTestCase()
{
    // Has to come before the first QSettings object, because a new path applies only to objects
    // created afterwards. This keeps the tests away from the user's real settings.
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
}

void TstZvExport::init()
{
    // Deletes the previous test's folder with its contents before the new tree is laid out.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(QDir().mkpath(html5("")));
    QVERIFY(QDir().mkpath(project("")));
    // Makes templates/ the template root, so an export of "html5" looks in templates/html5, the
    // folder that html5() points to.
    QSettings().setValue("general/html/dir4", m_dir->filePath("templates"));
    m_project.reset(new TestProject(project("")));
    m_messages.clear();
    ZvExportMessages::setHandler([this](ZvExportMessages::Kind, const QString &title, const QString &text) {
        m_messages << title + ": " + text;
    });
}

// Qt Test calls this after a failed test too. The consent handler must go because
// projectTemplateRunsOnlyWithConsent installs one that refers to its own local variables, which
// are gone once that test returns.
void TstZvExport::cleanup()
{
    ZvExportMessages::setHandler({});
    ZvTemplateConsent::setHandler({});
    ZvTemplateConsent::setTrustAll(false);
    ZvTemplateConsent::forgetAll();
}

// A template that a project names in its own folder is the sender's program: it
// runs only once the user agreed to it, asked once per template and content.
void TstZvExport::projectTemplateRunsOnlyWithConsent()
{
    // project("") ends in a slash, so "$(d)tpl/x.zvt" expands to the path of the file written on
    // the next line.
    m_project->variables.insert("d", project(""));
    writeTestFile(project("tpl/x.zvt"), "<?zvs document.write('ran'); ?>");
    TestExport e(m_project, "$(d)tpl/x.zvt");
    const QString page = project("output/index.html");
    QStringList asked;
    bool answer = false;

    // No one to ask (batch): refused, with the reason.
    QVERIFY(!e.exportHtmlFile("html5", {}, {}));
    QVERIFY(!QFile::exists(page));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().contains("--allow-project-templates"), qPrintable(m_messages.first()));

    // Captures by reference, so a later change to answer alters the reply without installing a new
    // handler.
    ZvTemplateConsent::setHandler([&](const QString &path) {
        asked << path;
        return answer;
    });
    QVERIFY(!e.exportHtmlFile("html5", {}, {}));
    // The handler receives the canonical path, so the expected one is resolved too; the temporary
    // folder may itself be reached through a link.
    QCOMPARE(asked, QStringList{ QFileInfo(project("tpl/x.zvt")).canonicalFilePath() });
    QVERIFY(!QFile::exists(page));

    answer = true;
    QVERIFY(e.exportHtmlFile("html5", {}, {}));
    QCOMPARE(readTestFile(page), QByteArray("ran"));
    QVERIFY(e.exportHtmlFile("html5", {}, {}));
    // Three runs have asked twice: once when refused, once when agreed, and not on the repeat. An
    // agreement is remembered, a refusal is not.
    QCOMPARE(asked.size(), 2);

    // Changed since the user agreed: asked again.
    writeTestFile(project("tpl/x.zvt"), "<?zvs document.write('changed'); ?>");
    answer = false;
    QVERIFY(!e.exportHtmlFile("html5", {}, {}));
    QCOMPARE(asked.size(), 3);
    // The refused run leaves the page of the last agreed run in place.
    QCOMPARE(readTestFile(page), QByteArray("ran"));

    // The batch switch trusts it; the user's own templates never ask.
    ZvTemplateConsent::setTrustAll(true);
    // The handler would still answer no, so this run passes only because of the switch.
    QVERIFY(e.exportHtmlFile("html5", {}, {}));
    QCOMPARE(readTestFile(page), QByteArray("changed"));
    // Switched off again so that the next export shows the user's own template passing without it.
    ZvTemplateConsent::setTrustAll(false);
    TestExport own(m_project, QString());
    QVERIFY(exportWith(own, "own"));
    QCOMPARE(asked.size(), 3);
}

// Replaces the template name given to the constructor. Package tests pass "zvpkg.zvt", the name a
// package run falls back to, as the "zvpkg fallback" row shows. The progress pointer is null, so
// these runs also cover an export without progress.
ZvResult<> TstZvExport::exportWith(TestExport &e, const QByteArray &templateText, const QString &templateName)
{
    writeTestFile(html5(templateName), templateText);
    e.templateName = templateName;
    return e.exportHtmlFile("html5", { { "_zv_object", "<vrobject/>" } }, {});
}

// present lists the files created in the html5 folder, and chosen is relative to the temporary
// folder.
void TstZvExport::chooseTemplate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("package");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("chosen");
    const QString base = "templates/html5/";
    QTest::newRow("named") << "mine.zvt" << false << QStringList{ "mine.zvt", "normal.zvt" } << base + "mine.zvt";
    QTest::newRow("normal fallback") << "gone.zvt" << false << QStringList{ "normal.zvt" } << base + "normal.zvt";
    // A package run puts _zvpkg before the extension, and prefers that file when it exists:
    // mine.zvt gives mine_zvpkg.zvt.
    QTest::newRow("package variant") << "mine.zvt" << true << QStringList{ "mine.zvt", "mine_zvpkg.zvt" }
                                     << base + "mine_zvpkg.zvt";
    QTest::newRow("zvpkg fallback") << "normal.zvt" << true << QStringList{ "normal.zvt", "zvpkg.zvt" }
                                    << base + "zvpkg.zvt";
    // Only the final .zvt may change. Replacing each occurrence would also rename the folder and
    // give a path that does not exist.
    QTest::newRow("folder x.zvt unchanged")
        << "x.zvt/page.zvt" << true << QStringList{ "x.zvt/page.zvt", "x.zvt/page_zvpkg.zvt" }
        << base + "x.zvt/page_zvpkg.zvt";
    // Nothing is created in the html5 folder here; the match is own.zvt, which the test writes
    // into the project folder.
    QTest::newRow("project path with $") << "$(d)own.zvt" << false << QStringList{} << "project/own.zvt";
}

void TstZvExport::chooseTemplate()
{
    QFETCH(QString, name);
    QFETCH(bool, package);
    QFETCH(QStringList, present);
    QFETCH(QString, chosen);
    m_project->variables.insert("d", project(""));
    for (const QString &file : present)
        writeTestFile(html5(file), "x");
    writeTestFile(project("own.zvt"), "x");
    TestExport e(m_project, name);
    if (package)
        e.packageFile = "out.zvpkg";
    // Both sides are cleaned because the joined paths may differ in doubled slashes without naming
    // another file.
    QCOMPARE(QDir::cleanPath(e.chooseTemplateFile("html5")), QDir::cleanPath(m_dir->filePath(chosen)));
}

void TstZvExport::folderOutput()
{
    writeTestFile(html5("lib/helper.js"), "helper");
    TestExport e(m_project, QString());
    // The first argument of addfile is found beside the template, the second is a place in the
    // output folder. The script prints nothing, so the page ends after the newline.
    const QByteArray t = "<p>Grüß</p>\n"
                         "<?zvs document.addfile('lib/helper.js', 'js/helper.js');"
                         " document.createutf8file('data/info.json', '{\"ä\":1}'); ?>";
    QVERIFY(exportWith(e, t));
    QCOMPARE(readTestFile(project("output/index.html")), QByteArray("<p>Grüß</p>\n"));
    QCOMPARE(readTestFile(project("output/js/helper.js")), QByteArray("helper"));
    QCOMPARE(readTestFile(project("output/data/info.json")), QByteArray("{\"\xc3\xa4\":1}"));
    // The page comes first in the list although it is written last.
    QCOMPARE(e.recorded, (QStringList{ project("output/index.html"), project("output/js/helper.js"),
                                       project("output/data/info.json") }));
    QVERIFY(m_messages.isEmpty());
    // The page is written after what it names, so whoever finds it finds them.
    const auto written = [&](const char *name) {
        return std::filesystem::last_write_time(project(name).toStdString());
    };
    // Equal times are accepted, since a file system with coarse timestamps can give files written
    // in quick succession the same time.
    QVERIFY(written("output/index.html") >= written("output/js/helper.js"));
    QVERIFY(written("output/index.html") >= written("output/data/info.json"));
}

void TstZvExport::storedValuesWin()
{
    TestExport e(m_project, QString());
    e.stored.insert("_zv_object", "stored");
    QVERIFY(exportWith(e, "<?zvs document.write(formvalue._zv_object); ?>"));
    QCOMPARE(readTestFile(project("output/index.html")), QByteArray("stored"));
}

void TstZvExport::package()
{
    writeTestFile(project("output/images/a.jpg"), QByteArray(5000, 'a'));
    writeTestFile(project("output/object.xml"), "<vrobject/>");
    TestExport e(m_project, QString());
    // Relative to the project folder, so it leads to dist/ beside it, a folder that does not exist
    // before the run.
    e.packageFile = "../dist/object.zvpkg";
    const QByteArray t = "<html>ä</html>\n"
                         "<?zvs document.zipoutput('index.html');"
                         " document.addfile(document.expandOutputFilename('images/a.jpg'), 'images/a.jpg');"
                         " document.createutf8file('zvinfo.json', '{}');"
                         " document.createutf8file('media/Grüße.txt', 'ü');"
                         " document.addfile(document.expandOutputFilename('object.xml'), 'object.xml'); ?>";
    // The variant holds the real template and t.zvt only the text "not used", so picking the wrong
    // one would show in the package.
    writeTestFile(html5("t_zvpkg.zvt"), t);
    QSharedPointer<ZvProgress> progress(new ZvProgress);
    progress->setMaximum(20);
    writeTestFile(html5("t.zvt"), "not used");
    e.templateName = "t.zvt";
    QVERIFY(e.exportHtmlFile("html5", {}, progress));
    const QString zip = m_dir->filePath("dist/object.zvpkg");
    // The page is the first member, then the others in the order the script declares them.
    QCOMPARE(members(zip),
             (QStringList{ "index.html", "images/a.jpg", "zvinfo.json", "media/Grüße.txt", "object.xml" }));
    int code = -1;
    runTool("unzip", { "-tq", zip }, &code);
    // unzip -t unpacks each member and checks its checksum; exit code 0 means no error was found.
    QCOMPARE(code, 0);
    const QString verbose = runTool("unzip", { "-v", zip });
    // One match per member, so even the two-byte zvinfo.json is deflated and not stored.
    QCOMPARE(verbose.count("Defl:N"), 5);
    QCOMPARE(runTool("unzip", { "-p", zip, "index.html" }).toUtf8(), QByteArray("<html>ä</html>\n"));
    // No data descriptors; the name outside ASCII is flagged as UTF-8.
    const QMap<QString, quint16> flags = localFlags(zip);
    // The mask tests two bits at once: 0x0800 (UTF-8 name) must be set and 0x0008 (data
    // descriptor) clear. A value of 0x0808 or 0 would fail.
    QCOMPARE(flags.value("media/Grüße.txt") & 0x0808, 0x0800);
    QCOMPARE(flags.value("index.html") & 0x0008, 0);
    // Fails if the package keeps owner-only rights, such as those a temporary file is usually
    // created with.
    QVERIFY(QFileInfo(zip).permissions() & QFileDevice::ReadOther);
    QCOMPARE(progress->label(), QStringLiteral("Creating package"));
    // The members count on a sub-progress: the export's bar keeps its maximum.
    QCOMPARE(progress->maximum(), 20);
    // A package run records nothing and leaves the output folder alone.
    QVERIFY(e.recorded.isEmpty());
    QVERIFY(!QFile::exists(project("output/index.html")));
    QVERIFY(m_messages.isEmpty());
}

void TstZvExport::packageOnlyDeclaredFiles()
{
    TestExport e(m_project, QString());
    e.packageFile = "p.zvpkg";
    QVERIFY(exportWith(e, "<?zvs document.zipoutput(''); document.createfile('a.txt', 'a'); ?>", "zvpkg.zvt"));
    // The page gets no member of its own here; the list holds just the file the script created.
    QCOMPARE(members(project("p.zvpkg")), QStringList{ "a.txt" });
}

void TstZvExport::normalRunAskingForZip()
{
    TestExport e(m_project, QString());
    writeTestFile(project("output/index.html"), "old page");
    QVERIFY(exportWith(e, "Page\n<?zvs document.zipoutput('index.html'); ?>"));
    // Without a package file the archive takes the place of the page: output/index.html is now
    // itself a ZIP file with a member of that name, and the old page is gone.
    QCOMPARE(members(project("output/index.html")), QStringList{ "index.html" });
}

void TstZvExport::olderPackageReplacedOnlyWhenComplete()
{
    writeTestFile(project("p.zvpkg"), "old package");
    TestExport e(m_project, QString());
    e.packageFile = "p.zvpkg";
    // gone.js does not exist, so the run fails after the package has been asked for.
    QVERIFY(!exportWith(e, "<?zvs document.zipoutput('index.html'); document.addfile('gone.js'); ?>", "zvpkg.zvt"));
    QCOMPARE(readTestFile(project("p.zvpkg")), QByteArray("old package"));
    // Hidden files are included so that a leftover partial package would be noticed.
    QCOMPARE(QDir(project("")).entryList(QDir::Files | QDir::Hidden), QStringList{ "p.zvpkg" });
    QCOMPARE(m_messages.size(), 1);

    // The same export object is used again, so a failed run must leave nothing in it that spoils
    // the next one.
    QVERIFY(exportWith(e, "<?zvs document.zipoutput('index.html'); ?>", "zvpkg.zvt"));
    QCOMPARE(members(project("p.zvpkg")), QStringList{ "index.html" });
}

void TstZvExport::unsafeNames_data()
{
    QTest::addColumn<bool>("package");
    QTest::addColumn<QString>("call");
    // The test replaces %1 with a folder inside the temporary one, which gives an absolute path
    // that can be checked afterwards. The other rows have no %1 and stay as they are.
    QTest::newRow("folder absolute") << false << "document.createfile('%1/evil.txt', 'x');";
    QTest::newRow("folder dotdot") << false << "document.createfile('../evil.txt', 'x');";
    // Goes into a, back to output and up once more, ending at project/evil.txt. A check of only
    // the start of the name would miss it.
    QTest::newRow("folder inner dotdot") << false << "document.createfile('a/../../evil.txt', 'x');";
    QTest::newRow("package dotdot") << true
                                    << "document.zipoutput('index.html'); document.createfile('../evil.txt', 'x');";
    QTest::newRow("package absolute") << true
                                      << "document.zipoutput('index.html'); document.createfile('/evil.txt', 'x');";
    QTest::newRow("package page name") << true << "document.zipoutput('../index.html');";
}

void TstZvExport::unsafeNames()
{
    QFETCH(bool, package);
    QFETCH(QString, call);
    TestExport e(m_project, QString());
    if (package)
        e.packageFile = "p.zvpkg";
    const QString script = "<?zvs " + call.arg(m_dir->filePath("abs")) + " ?>";
    QVERIFY(!exportWith(e, script.toUtf8(), package ? "zvpkg.zvt" : "t.zvt"));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().contains("evil") || m_messages.first().contains("index"),
             qPrintable(m_messages.first()));
    // These are the places the names could lead to: one level above output/, the absolute folder,
    // and one level above the folder that holds the package.
    QVERIFY(!QFile::exists(project("evil.txt")));
    QVERIFY(!QFile::exists(m_dir->filePath("abs/evil.txt")));
    QVERIFY(!QFile::exists(m_dir->filePath("evil.txt")));
}

void TstZvExport::sourcesOutsideRefused()
{
    writeTestFile(m_dir->filePath("private/key.pem"), "secret");
    TestExport e(m_project, QString());
    // Both calls name the same existing file, so its location is what gets refused, not its
    // absence. From output/ as well as from templates/html5/, ../../private leads to the private
    // folder in the temporary one.
    const QByteArray t = "<?zvs document.addfile('" + m_dir->filePath("private/key.pem").toUtf8() +
                         "', 'key.pem'); document.addfile('../../private/key.pem', 'key2.pem'); ?>";
    const ZvResult<> result = exportWith(e, t);
    QVERIFY(!result);
    // Two messages show that the script goes on after the first refused file.
    QCOMPARE(m_messages.size(), 2);
    // Every failure shown (in a box titled "Export"), and the run fails with all of them.
    const QStringList lines = result.error().split('\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(m_messages, (QStringList{ "Export: " + lines[0], "Export: " + lines[1] }));
    QVERIFY(!QFile::exists(project("output/key.pem")));
    QVERIFY(!QFile::exists(project("output/key2.pem")));
}

void TstZvExport::missingSourceKeepsTarget()
{
    writeTestFile(project("output/kept.js"), "earlier");
    TestExport e(m_project, QString());
    const ZvResult<> result =
        exportWith(e, "<?zvs document.addfile(document.expandOutputFilename('../gone.js'), 'kept.js'); ?>");
    // The path expands to project/gone.js, which was not created. The copy has to fail without
    // first emptying or removing kept.js.
    QVERIFY(!result);
    QCOMPARE(readTestFile(project("output/kept.js")), QByteArray("earlier"));
    QCOMPARE(m_messages.size(), 1);
    // Only what was written is listed; the run fails with the failure.
    QCOMPARE(e.recorded, QStringList{ project("output/index.html") });
    QCOMPARE("Export: " + result.error(), m_messages.first());
}

void TstZvExport::templateError()
{
    TestExport e(m_project, QString());
    const ZvResult<> result = exportWith(e, "Page\n<?zvs throw new Error('broken'); ?>");
    QVERIFY(!result);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().startsWith("Template Error: Template script:\nException: Error: broken"),
             qPrintable(m_messages.first()));
    // The text before the script is not written either, so a broken template leaves no partial
    // page.
    QVERIFY(!QFile::exists(project("output/index.html")));
    // Here the result's error already includes the title, whereas for file failures "Export: "
    // appears only in the message.
    QCOMPARE(QStringList{ result.error() }, m_messages);
}

// A template that cannot be read fails the run, naming the file; no empty page is written.
void TstZvExport::unreadableTemplate()
{
    // Calls the export directly because exportWith would create the template. With gone.zvt and
    // normal.zvt both absent, the error names normal.zvt, the last one tried.
    TestExport e(m_project, "gone.zvt");
    const ZvResult<> result = e.exportHtmlFile("html5", { { "_zv_object", "<vrobject/>" } }, {});
    QVERIFY(!result);
    QCOMPARE(m_messages, QStringList{ "Template Error: Cannot read the page template '" + html5("normal.zvt") + "'" });
    QCOMPARE(QStringList{ result.error() }, m_messages);
    QVERIFY(!QFile::exists(project("output/index.html")));
    QVERIFY(e.recorded.isEmpty());
}

void TstZvExport::pageNotWritable()
{
    // A folder in the page's place blocks the write even for a user whom file permissions would
    // not stop.
    QVERIFY(QDir().mkpath(project("output/index.html")));
    TestExport e(m_project, QString());
    QVERIFY(!exportWith(e, "Page"));
    // A page that was not written is not listed.
    QVERIFY(e.recorded.isEmpty());
    QCOMPARE(m_messages.size(), 1);
}

void TstZvExport::uncreatablePackage()
{
    // The package's parent path is taken by a plain file, so the folder for it cannot be made.
    writeTestFile(project("blocker"), "a file where a folder should be");
    TestExport e(m_project, QString());
    e.packageFile = "blocker/p.zvpkg";
    QVERIFY(!exportWith(e, "<?zvs document.zipoutput('index.html'); ?>", "zvpkg.zvt"));
    QCOMPARE(m_messages.size(), 1);
}

void TstZvExport::projectGone()
{
    TestExport e(m_project, QString());
    // Drops the test's own reference after the export object was built. The run must report
    // failure when the project no longer exists; init creates a new one for the next test.
    m_project.reset();
    QVERIFY(!e.exportHtmlFile("html5", {}, {}));
}

// Starts a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstZvExport)
#include "tst_zvexport.moc"
