/*
 * Runs page templates and checks both ways a run can end: with a document that holds page text,
 * files, alerts and warnings, or with an error text. Most tests go through HtmlTemplate::eval,
 * while the last two hand entries straight to HtmlTemplateObjects, and plainListsAreBounded also
 * starts HtmlTemplateProcess itself. Each test gets a fresh directory, project and pair of nodes
 * from init, and cleanup takes back the limits, which are static and would otherwise leak into the
 * next test. The memory tests read the kernel's figures for this process under /proc, so they need
 * Linux, and they must call resetPeak before the run they measure.
 */
#include "export/templates/htmltemplate.h"
#include "export/templates/htmltemplatedocument.h"
#include "export/templates/htmltemplateprocess.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <malloc.h>
#include <unistd.h>

#include "config/zvconfignode.h"
#include "support/processmemory.h"
#include "testproject.h"

// A configuration node with properties of its own, as the project's nodes have: a text, a number,
// a list of texts, a map and a child node.
class PropertyNode : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(QStringList names MEMBER names)
    Q_PROPERTY(QVariantMap extra MEMBER extra)
    Q_PROPERTY(QObject *child READ child)
public:
    using ZvConfigNode::ZvConfigNode;
    // Gives the address of a member, so each read yields the same object, which configProperties
    // checks with config.child === config.child. The child lives as long as the node, and nobody
    // else may delete it.
    QObject *child() { return &inner; }
    // The starting values differ from what the scripts write, so a write that reached the node
    // itself would show.
    QString title = QStringLiteral("old");
    int count = 0;
    QStringList names{ QStringLiteral("kept.txt") };
    QVariantMap extra;
    ZvConfigNode inner{ QDomNode() };
};

// An object of the application with list and map properties, as a script sees it.
class ListHolder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList names MEMBER names)
    Q_PROPERTY(QVariantList items MEMBER items)
    Q_PROPERTY(QVariantMap extra MEMBER extra)
public:
    // These start empty, and plainListsAreBounded relies on it: content found here after a run
    // would mean that the script's write had reached the application's object.
    QStringList names;
    QVariantList items;
    QVariantMap extra;
};

// The output's node with its list of assets, as the project's has it.
class OutputNode : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QStringList assets MEMBER assets)
public:
    using ZvConfigNode::ZvConfigNode;
    // Target of the row that writes five million empty texts in applicationKeepsItsBound.
    QStringList assets;
};

class TstHtmlTemplateRun : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void emptyTemplate();
    void pageTextUnchanged();
    void globals();
    void configProperties();
    void propertyWrites_data();
    void propertyWrites();
    void scriptErrorNamesLine();
    void endlessScriptInterrupted();
    void missingRunner();
    void boundsStopTheScript_data();
    void boundsStopTheScript();
    void memoryStopHoldsAtItsBound_data();
    void memoryStopHoldsAtItsBound();
    void applicationKeepsItsBound_data();
    void applicationKeepsItsBound();
    void longTexts_data();
    void longTexts();
    void plainTextsAreBounded_data();
    void plainTextsAreBounded();
    void plainListsAreBounded_data();
    void plainListsAreBounded();

private:
    using Run = ZvResult<std::unique_ptr<HtmlTemplateDocument>>;
    // Starts the kernel's peak of this process afresh; its size now.
    static qint64 resetPeak();
    Run run(const QString &text, const QMap<QString, QVariant> &values = {});
    // The document of a run that must succeed.
    std::unique_ptr<HtmlTemplateDocument> page(const QString &text, const QMap<QString, QVariant> &values = {});
    // Declared first and so destroyed last: the directory is removed only after the project that
    // lives in it is gone.
    QScopedPointer<QTemporaryDir> m_dir;
    QSharedPointer<TestProject> m_project;
    QDomDocument m_doc;
    QScopedPointer<ZvConfigNode> m_config;
    QScopedPointer<OutputNode> m_output;
};

// Qt Test calls this before each test function and, where there is a data table, before each of
// its rows, so no row sees the files or nodes of the one before.
void TstHtmlTemplateRun::init()
{
    m_dir.reset(new QTemporaryDir);
    m_project.reset(new TestProject(m_dir->filePath("p")));
    // The globals test reads these values back: the title as T, the window width as 800, and the
    // file name without its leading output folder, as data/object.xml with the base data.
    m_doc.setContent(QStringLiteral(
        "<r><object><title>T</title></object>"
        "<htmlcss><filename>output/data/object.xml</filename><windowwidth>800</windowwidth></htmlcss></r>"));
    m_config.reset(new ZvConfigNode(m_doc.documentElement().firstChildElement("object")));
    m_output.reset(new OutputNode(m_doc.documentElement().firstChildElement("htmlcss")));
}

// Runs after a failed check too, so a test may set a limit and return early. A 0 puts the default
// back: boundsStopTheScript sets no output bound and still counts on 256 MB.
void TstHtmlTemplateRun::cleanup()
{
    HtmlTemplate::setRunLimit(0);
    HtmlTemplate::setMemoryLimit(0);
    HtmlTemplateDocument::setMaxOutputBytes(0);
}

// Writing 5 to clear_refs makes the kernel lower VmHWM, the peak resident size, to the present
// size. Growth is then VmHWM after the run minus the value returned here. Gives -1 where the file
// cannot be written, which is why callers check for a start above 0.
qint64 TstHtmlTemplateRun::resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (!refs.open(QIODevice::WriteOnly) || refs.write("5") != 1)
        return -1;
    // QFile buffers the write, so the kernel sees it only on this close. It has to come before the
    // size is read.
    refs.close();
    return statusKiB("VmRSS") * 1024;
}

// Makes a new HtmlTemplate for each call, with the nodes and project of init. The result owns the
// document, so what a test needs from it must be read or copied before the result goes out of
// scope.
TstHtmlTemplateRun::Run TstHtmlTemplateRun::run(const QString &text, const QMap<QString, QVariant> &values)
{
    HtmlTemplate t;
    t.prepareSrc(text);
    return t.eval(values, m_project, m_config.data(), m_output.data(), m_dir->filePath("p/output/index.html"));
}

// For runs that are expected to work. After a failure the error goes to the log and an unused
// document is returned instead of a null pointer, so a caller can follow the pointer and its own
// comparison reports the failure.
std::unique_ptr<HtmlTemplateDocument> TstHtmlTemplateRun::page(const QString &text,
                                                               const QMap<QString, QVariant> &values)
{
    Run ran = run(text, values);
    if (!ran)
        qWarning("template run failed: %s", qPrintable(ran.error()));
    return ran ? std::move(ran).value() : std::make_unique<HtmlTemplateDocument>(m_project, QStringLiteral("failed"));
}

void TstHtmlTemplateRun::emptyTemplate()
{
    const Run ran = run(QString());
    QVERIFY2(ran, qPrintable(ran.error()));
    const HtmlTemplateDocument *d = ran->get();
    // No line end is added to an empty template, while the text "ok" alone gives "ok" and a line
    // end elsewhere in these tests.
    QVERIFY(d->text.isEmpty());
    QVERIFY(d->files.isEmpty());
    QVERIFY(!d->zipOutput);
}

void TstHtmlTemplateRun::pageTextUnchanged()
{
    const QString page =
        QStringLiteral("<p class=\"x\">It's a \\ back\\slash</p>\n\n<?zvs document.write('Grüß'); ?>\nend");
    const Run ran = run(page);
    QVERIFY2(ran, qPrintable(ran.error()));
    // Quotes and backslashes pass as they are, but line ends around a script do not all stay. Of
    // the two before the script one is left, the one right after it is dropped, so "end" joins the
    // script's output, and the closing text gets a line end of its own.
    QCOMPARE(ran.value()->text, QStringLiteral("<p class=\"x\">It's a \\ back\\slash</p>\nGrüßend\n"));
}

void TstHtmlTemplateRun::globals()
{
    const QString script = QStringLiteral(
        "<?zvs document.write([outputfile, outputbase, outputvrskinfile, formvalue.bgcolor, formvalue._zv_margin_left,"
        " formvalue.list.length, formvalue.list[1], config.value('title'), output.value('windowwidth'),"
        " typeof console, typeof document.deleteLater, document.encode('<a>'),"
        " JSON.stringify(document.addPreviewImage('p.png', 0, 0))].join('|')); ?>");
    // These become the members of formvalue in the script. The list arrives as an array, so its
    // length is 2 and its item 1 is b.
    QMap<QString, QVariant> values{ { "bgcolor", "#ff0000" },
                                    { "_zv_margin_left", 12 },
                                    { "list", QStringList{ "a", "b" } } };
    const Run ran = run(script, values);
    QVERIFY2(ran, qPrintable(ran.error()));
    const HtmlTemplateDocument *d = ran->get();
    // The script reaches the objects' own methods, nothing of QObject's, and gets their answers.
    QCOMPARE(d->text, QStringLiteral("data/object.xml|data|false|#ff0000|12|2|b|T|800|object|undefined|&lt;a&gt;|"
                                     "{\"height\":0,\"width\":0}"));
    QCOMPARE(d->htmlFile, m_dir->filePath("p/output/index.html"));
}

// The script reads the node's properties in the application and reaches its child; what it writes
// it reads back in its own run, and the node itself keeps its values.
void TstHtmlTemplateRun::configProperties()
{
    QDomDocument doc;
    doc.setContent(QStringLiteral("<object/>"));
    PropertyNode node(doc.documentElement());
    HtmlTemplate t;
    t.prepareSrc(QStringLiteral("<?zvs var before = config.title; config.title = 'new'; config.count = 3;"
                                " document.write([before, config.title, config.count, config.child === config.child,"
                                " typeof config.child.value, config.nothing].join('|')); ?>"));
    const Run ran = t.eval({}, m_project, &node, m_output.data(), m_dir->filePath("p/output/index.html"));
    QVERIFY2(ran, qPrintable(ran.error()));
    // The text ends in a bar because config.nothing is undefined, which join turns into an empty
    // text.
    QCOMPARE((*ran)->text, QStringLiteral("old|new|3|true|function|"));
    QCOMPARE(node.title, QStringLiteral("old"));
    QCOMPARE(node.count, 0);
}

// A row fills either the page or the refusal: an empty refusal means that the run has to succeed
// and give exactly the page.
void TstHtmlTemplateRun::propertyWrites_data()
{
    QTest::addColumn<QString>("script");
    // What the run reads back, or the start of the refusal.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("list") << "config.names = ['a.txt', 'b.txt']; document.write(JSON.stringify(config.names));"
                          << "[\"a.txt\",\"b.txt\"]" << QString();
    QTest::newRow("map") << "config.extra = { a: 1, b: 'x', c: [true] }; document.write(JSON.stringify(config.extra));"
                         << "{\"a\":1,\"b\":\"x\",\"c\":[true]}" << QString();
    // A node's own method reads what the run wrote, as the property does.
    QTest::newRow("text read by value") << "config.title = 'new'; document.write(config.value('title'));"
                                        << "new" << QString();
    QTest::newRow("number read by value") << "config.count = 3; document.write(config.value('count'));"
                                          << "3" << QString();
    // Read through value, a list gives its first text only, hence a.txt without b.txt. The title,
    // which this script did not write, still comes from the node.
    QTest::newRow("list read by value")
        << "config.names = ['a.txt', 'b.txt']; document.write(config.value('names') + '|' + config.value('title'));"
        << "a.txt|old" << QString();
    // A single text is taken as a list of one, unlike the maps and nested lists further down,
    // which stop the run.
    QTest::newRow("text into a list") << "config.names = 'one.txt'; document.write(JSON.stringify(config.names));"
                                      << "[\"one.txt\"]" << QString();
    QTest::newRow("map into a list") << "config.names = { a: 1 };" << QString()
                                     << "wrote a map to the property 'names'";
    QTest::newRow("list into a text") << "config.title = ['a', 'b'];" << QString()
                                      << "wrote a list to the property 'title'";
    QTest::newRow("map into a number") << "config.count = { a: 1 };" << QString()
                                       << "wrote a map to the property 'count'";
    QTest::newRow("lists in a list of texts")
        << "config.names = [['a']];" << QString() << "wrote a list of lists or maps to the property 'names'";
}

// Lists and maps arrive as lists and maps, or the run stops naming the property; the node keeps
// its own values either way, and the next run reads them again.
void TstHtmlTemplateRun::propertyWrites()
{
    QFETCH(QString, script);
    QFETCH(QString, page);
    QFETCH(QString, refusal);
    QDomDocument doc;
    // The elements repeat the starting values of the node's title and names, so reading by
    // property and reading by value agree until a script writes.
    doc.setContent(QStringLiteral("<object><title>old</title><names>kept.txt</names></object>"));
    // Kept to compare with later: value reads from this document, so a write that reached it would
    // not show in the node's own fields.
    const QString stored = doc.toString();
    PropertyNode node(doc.documentElement());
    HtmlTemplate t;
    t.prepareSrc("<?zvs " + script + " ?>");
    const Run ran = t.eval({}, m_project, &node, m_output.data(), m_dir->filePath("p/output/index.html"));
    if (refusal.isEmpty()) {
        QVERIFY2(ran, qPrintable(ran.error()));
        QCOMPARE((*ran)->text, page);
    } else {
        QVERIFY(!ran);
        QVERIFY2(ran.error().contains(refusal), qPrintable(ran.error()));
    }
    QCOMPARE(node.names, QStringList{ QStringLiteral("kept.txt") });
    QVERIFY(node.extra.isEmpty());
    QCOMPARE(node.title, QStringLiteral("old"));
    QCOMPARE(doc.toString(), stored);
    HtmlTemplate next;
    next.prepareSrc(QStringLiteral("<?zvs document.write([config.title, config.value('title'), config.count,"
                                   " config.value('count'), config.value('names')].join('|')); ?>"));
    const Run again = next.eval({}, m_project, &node, m_output.data(), m_dir->filePath("p/output/index.html"));
    QVERIFY2(again, qPrintable(again.error()));
    // The count is 0 as a property, but there is no count element, so value gives an empty text
    // between the two bars.
    QCOMPARE((*again)->text, QStringLiteral("old|old|0||kept.txt"));
}

// The error is a fixed start, the engine's message, and after a line with @ the source line that
// failed. Here that is the second statement, so the valid line before it must not be the one
// named.
void TstHtmlTemplateRun::scriptErrorNamesLine()
{
    const Run ran = run(QStringLiteral("A\n<?zvs\nvar ok = 1;\nnoSuchFunction(ok);\n?>"));
    QVERIFY(!ran);
    QVERIFY2(ran.error().startsWith(QStringLiteral("Template script:\nException: ")), qPrintable(ran.error()));
    QVERIFY2(ran.error().contains("noSuchFunction"), qPrintable(ran.error()));
    QVERIFY2(ran.error().endsWith(QStringLiteral("\n@\nnoSuchFunction(ok);")), qPrintable(ran.error()));
}

// Without its runner a template does not run, and the message says why once.
void TstHtmlTemplateRun::missingRunner()
{
    // The path is static and would stay broken for all later runs. It points into the test's own
    // directory, where nothing has made such a file.
    HtmlTemplateProcess::setRunnerPathForTesting(m_dir->filePath(QStringLiteral("no/rundivo-template-run")));
    // Covers the early returns: a failing QVERIFY leaves the function at once, and the guard then
    // restores the path.
    auto restore = qScopeGuard([] { HtmlTemplateProcess::setRunnerPathForTesting(QString()); });
    const Run ran = run(QStringLiteral("<?zvs document.write('x'); ?>"));
    QVERIFY(!ran);
    QCOMPARE(ran.error(), QStringLiteral("Template script:\nException: The template could not run: the program that "
                                         "runs page templates (rundivo-template-run) is missing."));
    // Restored by hand here because the run below needs the runner while the guard is still in
    // scope; dismissing the guard then avoids doing it twice.
    HtmlTemplateProcess::setRunnerPathForTesting(QString());
    restore.dismiss();
    const Run again = run(QStringLiteral("<?zvs document.write('ok'); ?>"));
    QVERIFY2(again, qPrintable(again.error()));
    QCOMPARE((*again)->text, QStringLiteral("ok"));
}

void TstHtmlTemplateRun::endlessScriptInterrupted()
{
    HtmlTemplate::setRunLimit(300);
    QElapsedTimer timer;
    timer.start();
    const Run stopped = run(QStringLiteral("<?zvs while (true) {} ?>"));
    QVERIFY(!stopped);
    QVERIFY2(stopped.error().startsWith(QStringLiteral("Template script:\nException: ")), qPrintable(stopped.error()));
    // A generous ceiling that shows the loop was ended at all. It does not measure how exactly the
    // limit is kept, since starting the runner takes time too.
    QVERIFY(timer.elapsed() < 10000);
    // The next run has its own engine and runs normally.
    QCOMPARE(page(QStringLiteral("ok"))->text, QStringLiteral("ok\n"));
}

void TstHtmlTemplateRun::boundsStopTheScript_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("reason");
    // A piece of script, not a text: the runner evaluates it, and each use makes 1,048,576
    // characters.
    const QString mb = QStringLiteral("'x'.repeat(1 << 20)");
    QTest::newRow("page text") << "for (;;) document.write(" + mb + ");"
                               << "wrote more than 256 MB";
    // The script catches what each call throws and goes on, so the stop has to hold even though
    // the script handles the error.
    QTest::newRow("page text, errors caught") << "for (;;) { try { document.writeln(" + mb + "); } catch (e) {} }"
                                              << "wrote more than 256 MB";
    QTest::newRow("created files") << "var m = " + mb +
                                          "; for (var i = 0;; ++i) document.createutf8file('f' + i + '.txt', m);"
                                   << "wrote more than 256 MB";
    // Refused by its length, before its text is made.
    QTest::newRow("one file past the bound") << "document.createfile('big.txt', 'y'.repeat(130 << 20));"
                                             << "wrote more than 256 MB";
    QTest::newRow("engine memory") << "var kept = []; for (var i = 0;; ++i) kept.push('z'.repeat(1 << 16) + i);"
                                   << "MB of memory";
    // The 31 doublings lead to 2^31 characters. The row checks only that the run was stopped, not
    // which bound stopped it.
    QTest::newRow("doubled string") << "var s = 'x'; for (var i = 0; i < 31; ++i) s += s; document.write(s);"
                                    << "and was stopped";
}

// Output and memory beyond their bounds stop the script with a message naming
// the template; nothing escapes into the program, and the next run is normal.
void TstHtmlTemplateRun::boundsStopTheScript()
{
    QFETCH(QString, script);
    QFETCH(QString, reason);
    // Above the 256 MB of output, so that the rows that write are stopped by the output bound and
    // not by the memory.
    HtmlTemplate::setMemoryLimit(qint64(384) << 20);
    HtmlTemplate t;
    // The error names the template by this file name; the source itself comes from prepareSrc, and
    // nothing is read from the path.
    t.filename = m_dir->filePath("p/tpl/hostile.zvt");
    t.prepareSrc("<?zvs " + script + " ?>");
    {
        const Run stopped =
            t.eval({}, m_project, m_config.data(), m_output.data(), m_dir->filePath("p/output/index.html"));
        QVERIFY(!stopped);
        QVERIFY2(stopped.error().contains(QStringLiteral("The template '%1'").arg(t.filename)),
                 qPrintable(stopped.error()));
        QVERIFY2(stopped.error().contains(reason), qPrintable(stopped.error()));
    }
    QCOMPARE(page(QStringLiteral("ok"))->text, QStringLiteral("ok\n"));
}

void TstHtmlTemplateRun::memoryStopHoldsAtItsBound_data()
{
    QTest::addColumn<QString>("script");
    // Growth in many small steps, and built-in calls that make one large block each.
    QTest::newRow("kept strings") << "var kept = []; for (var i = 0;; ++i) kept.push('z'.repeat(1 << 16) + i);";
    QTest::newRow("kept objects") << "var a = []; for (var i = 0;; ++i) a.push({ i: i });";
    QTest::newRow("repeats doubling") << "var kept = [], n = 1 << 20; for (;;) { kept.push('y'.repeat(n)); n *= 2; }";
    QTest::newRow("one repeat") << "var s = 'y'.repeat(1 << 28);";
    QTest::newRow("one pad") << "var s = ''.padEnd(1 << 28, 'ab');";
    QTest::newRow("joins doubling")
        << "var a = ['x'.repeat(1 << 20)]; for (;;) { a = a.concat(a); var j = a.join(''); }";
    // Each array takes 8 MB, so 16 of them reach the bound of 128 MB. Filling them matters: memory
    // that was never written to does not count in the resident size that is measured.
    QTest::newRow("typed arrays") << "var kept = []; for (;;) kept.push(new Float64Array(1 << 20).fill(1));";
    QTest::newRow("one typed array") << "var t = new Uint8Array(1 << 30).fill(1);";
    QTest::newRow("one array fill") << "var a = new Array(1 << 27).fill(0);";
    QTest::newRow("one split") << "var kept = 'x'.repeat(1 << 24).split('');";
    // The engine makes each doubled string in one step that nothing can interrupt.
    QTest::newRow("doubled string") << "var s = 'x'; for (;;) { s += s; s.indexOf('y'); }";
    QTest::newRow("doubled string, kept")
        << "var kept = [], s = 'xy'; for (;;) { s += s; kept.push(s + '!'); s.charCodeAt(1); }";
}

// A run stops for its memory within a tenth of the bound, whichever way it grows: the peak is the
// resident size of the template's process past its size before the script. The application's
// own memory does not move.
void TstHtmlTemplateRun::memoryStopHoldsAtItsBound()
{
    QFETCH(QString, script);
    const qint64 bound = qint64(128) << 20;
    HtmlTemplate::setMemoryLimit(bound);
    const qint64 start = resetPeak();
    QVERIFY(start > 0);
    const Run stopped = run("<?zvs " + script + " ?>");
    // Has to be read before the second run below, whose own use would otherwise be able to raise
    // this process's peak.
    const qint64 ownPeak = statusKiB("VmHWM") * 1024 - start;
    // Holds the growth of the latest run only, so it too is read before the next page is made.
    const qint64 peak = HtmlTemplateProcess::lastRunGrowthBytes();
    QVERIFY(!stopped);
    QVERIFY2(stopped.error().contains(QStringLiteral("used more than 128 MB of memory")), qPrintable(stopped.error()));
    // With 128 MB as the bound, the runner may grow by about 140.8 MB at most.
    QVERIFY2(peak <= bound + bound / 10, qPrintable(QStringLiteral("peak %1 MB").arg(peak >> 20)));
    QVERIFY2(ownPeak < (qint64(16) << 20), qPrintable(QStringLiteral("application grew %1 MB").arg(ownPeak >> 20)));
    // Between runs the checks let everything through.
    QCOMPARE(
        page(QStringLiteral("<?zvs document.write('ab'.repeat(2) + [1, 2].join('') + ''.padEnd(2, 'c')); ?>"))->text,
        QStringLiteral("abab12cc"));
}

void TstHtmlTemplateRun::applicationKeepsItsBound_data()
{
    QTest::addColumn<QString>("script");
    // The start of the run's error, or none for a run that gives its page.
    QTest::addColumn<QString>("error");
    // The output bound of the run, and how far the application may grow past its size before it.
    QTest::addColumn<qint64>("bound");
    QTest::addColumn<qint64>("growth");
    const qint64 small = qint64(32) << 20;
    // 32 MB for what the document may keep and 64 MB on top for what is in transit, 96 MB in all.
    const qint64 smallGrowth = small + (qint64(64) << 20);
    QTest::newRow("huge preview") << "var s = document.addPreviewImage('p.jpg', 40000, 30000, 90);"
                                     " document.write(s.width + 'x' + s.height);"
                                  << QString() << small << smallGrowth;
    // Ends in the head of a loop, so the call appended in each row becomes its body. The text is 4
    // Mi characters, or 8 MB at two bytes each, and 400 rounds would send more than 3 GB.
    const QString big = QStringLiteral("var big = 'n'.repeat(4 << 20); for (var i = 0; i < 400; ++i) ");
    QTest::newRow("flooding alerts") << big + "document.alert(big + i);"
                                     << "wrote more than 32 MB" << small << smallGrowth;
    QTest::newRow("huge copied names") << big + "document.addfile(big + i, 'f' + i);"
                                       << "gave a file name of more than 4096 characters" << small << smallGrowth;
    QTest::newRow("huge created names") << big + "document.createfile(big + i, 'x');"
                                        << "gave a file name of more than 4096 characters" << small << smallGrowth;
    // With its number a name has 4001 to 4005 characters, just under the 4096 at which a single
    // name is refused. Only their sum, some 400 million characters, can stop this run.
    const QString names = QStringLiteral("var name = 'n'.repeat(4000); for (var i = 0; i < 100000; ++i) ");
    QTest::newRow("many long names") << names + "document.addfile(name + i);"
                                     << "wrote more than 32 MB" << small << smallGrowth;
    QTest::newRow("huge arguments") << big + "document.expandOutputFilename(big + i);"
                                    << "wrote more than 32 MB" << small << smallGrowth;
    // At the default bound only file contents may be held whole: whatever else the script sends
    // costs the application a few tens of MB at most.
    const qint64 full = qint64(256) << 20;
    const qint64 fullGrowth = qint64(48) << 20;
    const QString huge = QStringLiteral("var big = 'n'.repeat(20 << 20); for (var i = 0; i < 400; ++i) ");
    QTest::newRow("flooding alerts, default bound") << huge + "document.alert(big + i);"
                                                    << "wrote more than 256 MB" << full << fullGrowth;
    QTest::newRow("huge copied names, default bound")
        << huge + "document.addfile(big + i, 'f' + i);"
        << "gave a file name of more than 4096 characters" << full << fullGrowth;
    QTest::newRow("huge created names, default bound")
        << huge + "document.createfile(big + i, 'x');"
        << "gave a file name of more than 4096 characters" << full << fullGrowth;
    // 100 Mi characters are 200 MB at two bytes each, less than the 256 MB named in the message.
    // An argument that is not content is held to a tighter bound but reported in the same words.
    QTest::newRow("huge argument, default bound") << "document.expandOutputFilename('n'.repeat(100 << 20));"
                                                  << "wrote more than 256 MB" << full << fullGrowth;
    QTest::newRow("huge arguments, default bound") << huge + "document.expandOutputFilename(big + i);"
                                                   << "wrote more than 256 MB" << full << fullGrowth;
    // Each item counts, empty or not.
    QTest::newRow("many empty texts, default bound") << "output.assets = new Array(5000000).fill('');"
                                                     << "wrote more than 256 MB" << full << fullGrowth;
}

// Whatever the script sends or asks for, the application keeps no more than the output bound and
// one argument at a time: its own peak stays within a few tens of MB.
void TstHtmlTemplateRun::applicationKeepsItsBound()
{
    QFETCH(QString, script);
    QFETCH(QString, error);
    QFETCH(qint64, bound);
    QFETCH(qint64, growth);
    HtmlTemplateDocument::setMaxOutputBytes(bound);
    // The source picture is 4 to 3, like the 40000 x 30000 the script asks for.
    m_project->previewSize = QSize(400, 300);
    // What earlier runs freed goes back, so what this run takes shows.
    malloc_trim(0);
    const qint64 start = resetPeak();
    QVERIFY(start > 0);
    // Declared outside the block because the document goes at its end, and these two are checked
    // after the peak has been read.
    qint64 kept = 0;
    QStringList warnings;
    {
        const Run ran = run("<?zvs " + script + " ?>");
        if (error.isEmpty()) {
            QVERIFY2(ran, qPrintable(ran.error()));
            kept = (*ran)->outputBytes();
            warnings = (*ran)->warnings;
            // As large as a preview may be, in the picture's proportions.
            const QStringList size = (*ran)->text.split('x');
            QCOMPARE(size.size(), 2);
            // For 4 to 3 the difference is 0, and one pixel off in both directions changes it by
            // at most 3 + 4 = 7, so rounding passes and a wrong shape does not.
            QVERIFY(qAbs(size.at(0).toInt() * 3 - size.at(1).toInt() * 4) < 8);
            QVERIFY(size.at(0).toLongLong() * size.at(1).toLongLong() <= HtmlTemplateDocument::maxPreviewPixels);
            // A lower limit as well, so that a preview shrunk far more than needed fails too.
            QVERIFY(size.at(0).toLongLong() * size.at(1).toLongLong() >
                    HtmlTemplateDocument::maxPreviewPixels * 9 / 10);
        } else {
            QVERIFY(!ran);
            QVERIFY2(ran.error().contains(error), qPrintable(ran.error()));
        }
    }
    const qint64 grew = statusKiB("VmHWM") * 1024 - start;
    qInfo("application grew %lld MB", grew >> 20);
    QVERIFY(kept <= bound);
    QVERIFY2(grew < growth, qPrintable(QStringLiteral("application grew %1 MB").arg(grew >> 20)));
    if (error.isEmpty())
        QVERIFY2(warnings.value(0).contains(QStringLiteral("40000 x 30000")), qPrintable(warnings.join('|')));
}

void TstHtmlTemplateRun::longTexts_data()
{
    QTest::addColumn<QString>("script");
    // The first alert as kept and shown, the page text, the size of the first file (-1: none).
    QTest::addColumn<QString>("alert");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("fileBytes");
    // The alert bound lies between the rows: 9001 characters are kept whole, 20000 are cut to this
    // start with three dots after it.
    const QString start = QString(HtmlTemplateDocument::maxAlertChars, 'a') + "...";
    // The single b at the end shows that the last character arrives as well.
    QTest::newRow("readable alert") << "document.alert('a'.repeat(9000) + 'b');" << QString(9000, 'a') + 'b'
                                    << QString() << qint64(-1);
    QTest::newRow("long alert") << "document.alert('a'.repeat(20000)); document.write('ok');" << start << "ok"
                                << qint64(-1);
    QTest::newRow("alert longer than any argument")
        << "document.alert('a'.repeat(3 << 20)); document.write('ok');" << start << "ok" << qint64(-1);
    // Content and the helpers that run beside the script keep the output bound.
    QTest::newRow("long file") << "document.createfile('c.txt', 'x'.repeat(3 << 20));" << QString() << QString()
                               << qint64(3) * (1 << 20);
    // Only the length goes to the page: 3 times 1,048,576 is 3145728.
    QTest::newRow("long page") << "document.write('x'.repeat(3 << 20).length);" << QString() << "3145728" << qint64(-1);
    // Each < becomes the four characters of &lt;, so 2,097,152 of them make 8388608.
    QTest::newRow("long encoded text") << "document.write(document.encode('<'.repeat(2 << 20)).length);" << QString()
                                       << "8388608" << qint64(-1);
}

// A text nobody could read is cut to its start; file and page content is kept whole.
void TstHtmlTemplateRun::longTexts()
{
    QFETCH(QString, script);
    QFETCH(QString, alert);
    QFETCH(QString, text);
    QFETCH(qint64, fileBytes);
    const Run ran = run("<?zvs " + script + " ?>");
    QVERIFY2(ran, qPrintable(ran.error()));
    const HtmlTemplateDocument *d = ran->get();
    // value gives an empty text where there is no alert, which is what the rows without one
    // expect.
    QCOMPARE(d->alerts.value(0), alert);
    QCOMPARE(d->text, text);
    QCOMPARE(d->files.isEmpty() ? -1 : qint64(d->files.first().data.size()), fileBytes);
}

void TstHtmlTemplateRun::plainTextsAreBounded_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<bool>("performed");
    const QString most(HtmlTemplateProtocol::maxPlainChars, 'a');
    const QString more = most + 'a';
    // The same text passes at the bound and fails one character later, so both sides of the limit
    // are fixed.
    QTest::newRow("alert at the bound") << QByteArray("alert(QString)") << QVariantList{ most } << true;
    QTest::newRow("alert past the bound") << QByteArray("alert(QString)") << QVariantList{ more } << false;
    QTest::newRow("path past the bound") << QByteArray("expandOutputFilename(QString)") << QVariantList{ more }
                                         << false;
    QTest::newRow("content past the bound")
        << QByteArray("createfile(QString,QJSValue)") << QVariantList{ "c.txt", more } << true;
}

// What a runner sends past the bound of what is not content is refused, whatever it claims.
void TstHtmlTemplateRun::plainTextsAreBounded()
{
    QFETCH(QByteArray, method);
    QFETCH(QVariantList, args);
    QFETCH(bool, performed);
    HtmlTemplateDocument document(m_project, m_dir->filePath("p/output/index.html"));
    HtmlTemplateObjects objects({ { QStringLiteral("document"), &document } });
    HtmlTemplateProtocol::Entry entry{ HtmlTemplateProtocol::Operation::CallMethod, 0,
                                       document.metaObject()->indexOfMethod(method), 0, args };
    // indexOfMethod gives -1 for a signature that does not match exactly, spaces included. Without
    // this check a misspelt row could pass as a refusal.
    QVERIFY(entry.index >= 0);
    HtmlTemplateProtocol::Reply reply;
    QString refusal;
    QCOMPARE(objects.perform(entry, &reply, &refusal), performed);
    // A refused call must leave nothing behind, and an accepted one exactly one alert or one file.
    QCOMPARE(document.alerts.size() + document.files.size(), performed ? 1 : 0);
}

void TstHtmlTemplateRun::plainListsAreBounded_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("error");
    // The script throws when its own write does not read back, which turns a lost value into a
    // failed run.
    QTest::newRow("short list") << "holder.names = ['a', 'b']; if (holder.names.length !== 2) throw 'lost';"
                                << QString();
    // Five texts of 20 Mi characters are 200 MB at two bytes each. That is below the 256 MB the
    // run allows for arguments, so it is the bound for plain values that refuses them.
    QTest::newRow("list past the bound")
        << "var big = 'n'.repeat(20 << 20); var list = []; for (var i = 0; i < 5; ++i) list.push(big + i);"
           " holder.names = list;"
        << "too long";
    QTest::newRow("many empty texts") << "holder.names = new Array(5000000).fill('');"
                                      << "too long";
    // The property takes a map, yet the error expected is the one about the size.
    QTest::newRow("many empty texts into a map") << "holder.extra = new Array(5000000).fill('');"
                                                 << "too long";
    // Few items compared with the rows above, but each is a map of its own, and an empty one
    // counts too.
    QTest::newRow("many empty maps") << "var m = []; for (var i = 0; i < 300000; ++i) m.push({});"
                                        " holder.items = m;"
                                     << "too long";
    // Lists and maps nest as deep as the channel carries them, and not deeper.
    const QString list = QStringLiteral("var v = 'x'; for (var i = 0; i < %1; ++i) v = [v]; holder.items = v;"
                                        " if (JSON.stringify(holder.items) !== JSON.stringify(v)) throw 'cut';");
    const QString map = QStringLiteral("var v = 'x'; for (var i = 0; i < %1; ++i) v = { a: v }; holder.extra = v;"
                                       " if (JSON.stringify(holder.extra) !== JSON.stringify(v)) throw 'cut';");
    // The number is written out, while the rows take theirs from maxDepth, so changing that
    // constant means changing this text as well.
    const QString tooDeep = QStringLiteral("nested more than 16 deep");
    QTest::newRow("deepest list") << list.arg(HtmlTemplateProtocol::maxDepth) << QString();
    QTest::newRow("deepest map") << map.arg(HtmlTemplateProtocol::maxDepth) << QString();
    QTest::newRow("list nested too deep") << list.arg(HtmlTemplateProtocol::maxDepth + 1) << tooDeep;
    QTest::newRow("map nested too deep") << map.arg(HtmlTemplateProtocol::maxDepth + 1) << tooDeep;
}

// A list a script writes is no content: past the plain bound it never reaches the application.
void TstHtmlTemplateRun::plainListsAreBounded()
{
    QFETCH(QString, script);
    QFETCH(QString, error);
    ListHolder holder;
    HtmlTemplateProcess::Script run;
    run.source = script;
    // Holds a plain pointer, so the holder has to outlive both the run and the objects made from
    // this list below.
    run.objects = { { QStringLiteral("holder"), &holder } };
    // Both bounds are set well above what the lists need, so that neither can be the one that
    // stops the run.
    run.maxArgumentBytes = qint64(256) << 20;
    run.maxSentBytes = qint64(256) << 20;
    // The rows that are too large look for the words "too long" from this text in the run's error.
    run.oversizedReason = QStringLiteral("sent a text too long");
    malloc_trim(0);
    const qint64 start = resetPeak();
    QVERIFY(start > 0);
    const ZvResult<> ran = HtmlTemplateProcess::run(run);
    // Read before the long texts are made below, which would count as growth of the application.
    const qint64 grew = statusKiB("VmHWM") * 1024 - start;
    if (error.isEmpty())
        QVERIFY2(ran, qPrintable(ran.error()));
    else
        QVERIFY2(!ran && ran.error().contains(error), qPrintable(ran ? QStringLiteral("ran") : ran.error()));
    QVERIFY2(grew < (qint64(48) << 20), qPrintable(QStringLiteral("application grew %1 MB").arg(grew >> 20)));
    // The object itself never changes.
    QVERIFY(holder.names.isEmpty() && holder.items.isEmpty() && holder.extra.isEmpty());
    // Nor does the application take such a list from a runner that sends it anyway.
    const QString item = error.isEmpty() ? QStringLiteral("a") : QString(HtmlTemplateProtocol::maxPlainChars, 'n');
    HtmlTemplateObjects objects(run.objects);
    const HtmlTemplateProtocol::Entry entry{ HtmlTemplateProtocol::Operation::WriteProperty,
                                             0,
                                             holder.metaObject()->indexOfProperty("names"),
                                             0,
                                             { QVariant(QVariantList{ item, item }) } };
    HtmlTemplateProtocol::Reply reply;
    QString refusal;
    QCOMPARE(objects.perform(entry, &reply, &refusal), error.isEmpty());
}

// Starts without a GUI application, so the tests need no display. The moc include after it is
// required because classes with Q_OBJECT are defined in this source and not in a header.
QTEST_GUILESS_MAIN(TstHtmlTemplateRun)
#include "tst_htmltemplaterun.moc"
