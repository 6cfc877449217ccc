// Image-sequence patterns: the padding functions, evaluation per cell with its
// watchdog, the capture pattern, the image order and the existence test.
#include "support/projecttesting.h"

#include "core/zvrun.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectinput.h"
#include "project/config/rdvconfigobjectuserdata.h"
#include "project/model/zvjshelperfunctions.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "project/model/zvsequencepattern.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QtTest>

#include <atomic>

// Patterns are JavaScript texts run with column, row, state, anim and the grid's counts as
// variables. The tests share m_scope and m_dir, but no evaluator or project.
class TestZvSequencePattern : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void padding_data();
    void padding();
    void evaluation_data();
    void evaluation();
    void noStateSharedBetweenCells();
    void runawayPatternIsStopped();
    void helpersOutliveGarbageCollection();
    void userdataNames();
    void capturePattern_data();
    void capturePattern();
    void captureFormatSetting();
    void imageOrder_data();
    void imageOrder();
    void imagesExist();
    void failingPatternNamesNothing();
    void gridWaitGoesThroughTheWaiter();
    void gridEndsWhileThePoolIsBusy();

private:
    QScopedPointer<ProjectTestScope> m_scope;
    QTemporaryDir m_dir;
};

void TestZvSequencePattern::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
}

void TestZvSequencePattern::padding_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::newRow("number") << "fill(7,3,'0')"
                            << "007";
    QTest::newRow("longer than the width") << "fill(1234,3,'0')"
                                           << "1234";
    // The padding goes on in whole copies: three characters are missing, two copies of 'xy' are
    // added, and the result is 6 long, past the width of 5.
    QTest::newRow("several characters") << "fill('ab',5,'xy')"
                                        << "xyxyab";
    QTest::newRow("rfill with blanks") << "rfill('ab',4)"
                                       << "ab  ";
    // An empty padding text falls back to blanks; repeating it as given would never reach the
    // width.
    QTest::newRow("empty padding") << "fill('ab',4,'')"
                                   << "  ab";
    QTest::newRow("no width") << "fill('ab')"
                              << "ab";
    QTest::newRow("lfill") << "lfill(column,2,'0')"
                           << "05";
    QTest::newRow("fractions") << "fill(2.5,5,'0')"
                               << "002.5";
}

void TestZvSequencePattern::padding()
{
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    bool ok = false;
    QCOMPARE(evalSequencePattern(pattern, 5, 0, 0, 0, 12, 1, 1, 1, nullptr, &ok), name);
    QVERIFY(ok);
    ZvJsHelperFunctions helpers;
    QCOMPARE(helpers.scriptRFill("a", 3, "-"), QStringLiteral("a--"));
}

void TestZvSequencePattern::evaluation_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");
    QTest::newRow("default pattern") << "'image_'+ (row) + '_' + (column) + '.jpg'"
                                     << "image_0_5.jpg" << true;
    QTest::newRow("a number") << "column"
                              << "5" << true;
    // The text before it makes the last + join rather than add, so state 2 and anim 3 give 23 and
    // not 5.
    QTest::newRow("grid size") << "columns + 'x' + rows + 'x' + states + 'x' + anims + '@' + state + anim"
                               << "12x2x3x4@23" << true;
    QTest::newRow("undefined value") << "undefined"
                                     << "undefined" << true;
    QTest::newRow("program") << "var n = column * 2; 'f' + n"
                             << "f10" << true;
    QTest::newRow("syntax error") << "'image_ +"
                                  << "" << false;
    QTest::newRow("unknown name") << "nosuchname + '.jpg'"
                                  << "" << false;
    QTest::newRow("user data without configuration") << "title"
                                                     << "" << false;
    // The thrown value's text comes back as the result, yet ok is false, so callers must test ok
    // and not the text.
    QTest::newRow("thrown") << "throw 'bad'"
                            << "bad" << false;
    // Expressions are compiled once; these must still read as the whole text reads.
    QTest::newRow("trailing semicolons") << "'f' + column;; "
                                         << "f5" << true;
    // A closing bracket put on the same line after this text would vanish into the comment.
    QTest::newRow("trailing comment") << "'f' + column // the column"
                                      << "f5" << true;
    // In brackets this would be an object; as a program it is a block holding the label a, and its
    // value is that of column.
    QTest::newRow("braces are a block") << "{a: column}"
                                        << "5" << true;
    QTest::newRow("two statements") << "'a' + 1; 'b'"
                                    << "b" << true;
    // Put inside brackets the text would turn into the valid (column) + (row) and give 5, but it
    // must fail as it stands.
    QTest::newRow("unbalanced parentheses") << "column) + (row"
                                            << "" << false;
    // JavaScript ends the statement at the line break, so this reads column; ++row and gives the
    // new row, 0 + 1 = 1.
    QTest::newRow("line break before ++") << "column\n++row"
                                          << "1" << true;
    QTest::newRow("return outside a function") << "return 'x'"
                                               << "" << false;
}

void TestZvSequencePattern::evaluation()
{
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(bool, ok);
    // Starts as the opposite of the expected value, so a call that leaves the flag alone fails.
    bool evaluated = !ok;
    const QString result = evalSequencePattern(pattern, 5, 0, 2, 3, 12, 2, 3, 4, nullptr, &evaluated);
    QCOMPARE(evaluated, ok);
    // A failing row with a name, such as the thrown one, is compared exactly. With an empty name
    // only some error text is required, as its wording belongs to the engine.
    if (ok || !name.isEmpty())
        QCOMPARE(result, name);
    else
        QVERIFY2(!result.isEmpty(), "the engine's error text for the examples");
}

void TestZvSequencePattern::noStateSharedBetweenCells()
{
    // Each cell must read 1: if the global seen lived on, the second cell would give 2. The change
    // to String.prototype is looked for at the end, from another evaluator.
    ZvSequencePatternEvaluator evaluator(
        "if (typeof seen === 'undefined') seen = 0; seen += 1; String.prototype.x = 1; seen", 3, 1, 1, 1, nullptr);
    QCOMPARE(evaluator.evaluate(0, 0, 0, 0), QStringLiteral("1"));
    QCOMPARE(evaluator.evaluate(1, 0, 0, 0), QStringLiteral("1"));
    // An expression pattern that leaves a global, or deletes one of ours, affects only its cell.
    ZvSequencePatternEvaluator expression(
        "(typeof kept === 'undefined' ? (kept = column, 'n') : 'y') + (delete this.row)", 3, 1, 1, 1, nullptr);
    // The n means that kept was not yet defined; a leftover from cell 0 would turn the second
    // result into yfalse. The false is what delete returns for row, which it cannot remove.
    QCOMPARE(expression.evaluate(0, 0, 0, 0), QStringLiteral("nfalse"));
    QCOMPARE(expression.evaluate(1, 0, 0, 0), QStringLiteral("nfalse"));
    ZvSequencePatternEvaluator clean("typeof ''.x", 1, 1, 1, 1, nullptr);
    QCOMPARE(clean.evaluate(0, 0, 0, 0), QStringLiteral("undefined"));
}

void TestZvSequencePattern::runawayPatternIsStopped()
{
    QElapsedTimer timer;
    timer.start();
    bool ok = true;
    const QString result = evalSequencePattern("while(1){}", 0, 0, 0, 0, 1, 1, 1, 1, nullptr, &ok);
    QVERIFY(!ok);
    QVERIFY(!result.isEmpty());
    QVERIFY(timer.elapsed() < 10000);
    // The evaluator goes on after an interrupted cell.
    ZvSequencePatternEvaluator evaluator("column == 0 ? (function(){ for(;;){} })() : 'ok'", 2, 1, 1, 1, nullptr);
    evaluator.evaluate(0, 0, 0, 0, &ok);
    QVERIFY(!ok);
    // ok is still false from the interrupted cell, so evaluate must set it on success as well as
    // clear it on failure.
    QCOMPARE(evaluator.evaluate(1, 0, 0, 0, &ok), QStringLiteral("ok"));
    QVERIFY(ok);
}

// The padding functions live as long as the evaluator: a pattern that makes garbage runs the
// engine's collector, and the event loop between two images must not delete them.
void TestZvSequencePattern::helpersOutliveGarbageCollection()
{
    // An array of 5000 empty slots joined with x has 4999 separators, hence the length. Each cell
    // leaves this text and array behind as garbage.
    ZvSequencePatternEvaluator evaluator("new Array(5000).join('x').length + '_' + fill(column,3,'0')", 36, 1, 1, 1,
                                         nullptr);
    for (int cell = 0; cell < 500; ++cell) {
        const QString expected = QStringLiteral("4999_%1").arg(cell % 36, 3, 10, QLatin1Char('0'));
        const QString name = evaluator.evaluate(cell % 36, 0, 0, 0);
        if (name != expected)
            QFAIL(qPrintable(QStringLiteral("cell %1: %2").arg(cell).arg(name)));
        // Carries out pending deleteLater calls now, as the return to the event loop would between
        // two images.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void TestZvSequencePattern::userdataNames()
{
    QDomDocument doc;
    doc.setContent(QStringLiteral("<r><object><userdata><title>vase</title><information>i</information>"
                                  "<comment>c</comment><datetime>d</datetime></userdata></object></r>"));
    RdvConfigObject config(doc.documentElement().firstChild());
    bool ok = false;
    // There is no author element, and the name still exists as empty text, so the parts are vase,
    // d, i, c and nothing.
    QCOMPARE(
        evalSequencePattern("title + datetime + information + comment + author", 0, 0, 0, 0, 1, 1, 1, 1, &config, &ok),
        QStringLiteral("vasedic"));
    QVERIFY(ok);

    // The project's own pattern sees the same names as the capture pattern.
    ZvObjectProject project;
    QVERIFY(project.initFromConfigString(QString::fromUtf8(
        projectXml("<input><type>sequence</type><columns>2</columns><sequencepattern>title+column</sequencepattern>"
                   "</input><basepath>/shots</basepath><userdata><title>vase</title></userdata>"))));
    QCOMPARE(project.images[1]->fileName, QStringLiteral("/shots/vase1"));
}

void TestZvSequencePattern::capturePattern_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("states");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("columns only") << 1 << 1 << "'image_'+ fill(column,3,'0') + '.jpg'";
    QTest::newRow("rows and states")
        << 3 << 2 << "'image_'+ fill(column,3,'0') + '_' + fill(row,3,'0')  + '_' + fill(state,3,'0') + '.jpg'";
    // A dimension with one entry leaves its part out, so row is missing here. The text is compared
    // exactly, including the two blanks in front of the state part.
    QTest::newRow("states only") << 1 << 2 << "'image_'+ fill(column,3,'0')  + '_' + fill(state,3,'0') + '.jpg'";
}

void TestZvSequencePattern::capturePattern()
{
    QFETCH(int, rows);
    QFETCH(int, states);
    QFETCH(QString, pattern);
    ZvObjectProject project;
    project.init(24, rows, states, 1);
    QCOMPARE(project.buildCapturePattern(), pattern);
    // Columns only is compared with a fixed name. The others compare with the expected pattern's
    // own result: for 3 rows and 2 states, column 7 in state 1 gives image_007_000_001.jpg.
    QCOMPARE(evalSequencePattern(project.buildCapturePattern(), 7, 0, 1, 0, 24, rows, states, 1, nullptr),
             rows == 1 && states == 1 ? QStringLiteral("image_007.jpg")
                                      : evalSequencePattern(pattern, 7, 0, 1, 0, 24, rows, states, 1, nullptr));
}

void TestZvSequencePattern::captureFormatSetting()
{
    QSettings().setValue("convert/defaultfileformat", "tif");
    ZvObjectProject project;
    QVERIFY(project.buildCapturePattern().endsWith(QStringLiteral("+ '.tif'")));
    QSettings().remove("convert/defaultfileformat");
}

void TestZvSequencePattern::imageOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("centre");
    QTest::addColumn<QList<int>>("order");
    // The centre comes first, then the neighbours at growing distance, the lower one first: 2,
    // then 1 and 3, then 0 and 4.
    QTest::newRow("centre 2 of 5") << 5 << 2 << QList<int>{ 2, 1, 3, 0, 4 };
    QTest::newRow("centre 0") << 4 << 0 << QList<int>{ 0, 1, 2, 3 };
    // A centre past the end gives the order for the last index.
    QTest::newRow("centre outside") << 3 << 9 << QList<int>{ 2, 1, 0 };
    QTest::newRow("one") << 1 << 0 << QList<int>{ 0 };
}

void TestZvSequencePattern::imageOrder()
{
    QFETCH(int, count);
    QFETCH(int, centre);
    QFETCH(QList<int>, order);
    // One slot more than count, filled with -7, shows whether the sort writes past its range.
    QList<int> result(count + 1, -7);
    sortImageOrder(result.data(), count, centre);
    QCOMPARE(result.mid(0, count), order);
    QCOMPARE(result.last(), -7);
    sortImageOrder(result.data(), 0, 0);
    sortImageOrder(nullptr, 3, 0);
}

void TestZvSequencePattern::imagesExist()
{
    QVERIFY(writeTestFile(m_dir.filePath("shots/anim1_2.jpg"), "x"));
    ZvObjectProject project;
    QVERIFY(project.initFromConfigString(QString::fromUtf8(
        projectXml(QStringLiteral("<input><type>sequence</type><columns>3</columns><animations>2</animations></input>"
                                  "<basepath>%1</basepath>")
                       .arg(m_dir.filePath("shots"))))));
    // A file only for the second animation frame does not count.
    QVERIFY(!project.sequencePatternImagesExist("'anim' + anim + '_' + column + '.jpg'"));
    QVERIFY(writeTestFile(m_dir.filePath("shots/anim0_2.jpg"), "x"));
    // One file is enough: with columns 0 to 2 in the first animation frame, only anim0_2.jpg
    // exists.
    QVERIFY(project.sequencePatternImagesExist("'anim' + anim + '_' + column + '.jpg'"));
    QVERIFY(!project.sequencePatternImagesExist("'anim' + anim + '_' + (column + 5) + '.jpg'"));
    // An error text is never taken for a file name.
    QVERIFY(writeTestFile(m_dir.filePath("shots/ReferenceError: nosuch is not defined"), "x"));
    // The file just written is named like the engine's error text for this pattern, so a lookup
    // that ignored the failed evaluation would find it.
    QVERIFY(!project.sequencePatternImagesExist("nosuch"));
}

void TestZvSequencePattern::failingPatternNamesNothing()
{
    ZvObjectProject project;
    // The endless pattern does not make loading fail: it succeeds, and the image it could not name
    // stays empty.
    QVERIFY(project.initFromConfigString(QString::fromUtf8(
        projectXml("<input><type>sequence</type><columns>1</columns><sequencepattern>while(1){}</sequencepattern>"
                   "</input><basepath>/shots</basepath>"))));
    for (const QSharedPointer<ZvObjectImage> &image : project.images)
        QVERIFY(image->isEmpty());
}

// The application's thread waits for a grid's worker plainly, running no events, unless GUI
// code installed a waiter.
void TestZvSequencePattern::gridWaitGoesThroughTheWaiter()
{
    const auto work = [] {
        QThread::msleep(50);
        ZvSequencePatternGrid grid;
        grid.names << QStringLiteral("a.jpg");
        return grid;
    };
    int ran = 0;
    // Runs when this thread handles events, so ran staying 0 below proves that the wait ran none.
    QMetaObject::invokeMethod(
        this, [&ran] { ++ran; }, Qt::QueuedConnection);
    QCOMPARE(runSequencePatternOffThread(work).names, QStringList{ QStringLiteral("a.jpg") });
    QCOMPARE(ran, 0);

    int waits = 0;
    bool doneSeen = false;
    // A waiter gets a test it may call repeatedly and returns once that test is true. This one
    // holds references to locals of this function.
    setSequencePatternWaiter([&](const std::function<bool()> &done) {
        ++waits;
        while (!done())
            QThread::msleep(1);
        doneSeen = true;
    });
    const ZvSequencePatternGrid grid = runSequencePatternOffThread(work);
    // Removed before the comparisons: a failed QCOMPARE returns at once and would leave a waiter
    // pointing at dead locals.
    setSequencePatternWaiter({});
    QCOMPARE(grid.names, QStringList{ QStringLiteral("a.jpg") });
    QCOMPARE(waits, 1);
    QVERIFY(doneSeen);
    QCoreApplication::processEvents();
    QCOMPARE(ran, 1);
}

// With every Background thread taken, a plain wait runs the queued grid on the waiting thread.
void TestZvSequencePattern::gridEndsWhileThePoolIsBusy()
{
    const int threads = zvJobPool(ZvJobKind::Background)->maxThreadCount();
    QSemaphore gate, holding;
    std::atomic<bool> timedOut{ false };
    QList<QFuture<void>> held;
    for (int i = 0; i < threads; ++i)
        held << zvRun(ZvJobKind::Background, [&] {
            holding.release();
            // The limit keeps the test from hanging: if the grid did wait for this pool, the job
            // gives up after 30 seconds and timedOut reports it.
            if (!gate.tryAcquire(1, 30000))
                timedOut = true;
        });
    // Returns once each thread holds a job; before that, the grid could find a free thread and
    // prove nothing.
    holding.acquire(threads);
    ZvObjectProject project;
    // Kept for later instead of verified here: a failed check returns at once, while the held jobs
    // still use the local semaphores and timedOut.
    const bool read = bool(project.initFromConfigString(QString::fromUtf8(
        projectXml("<input><type>sequence</type><columns>2</columns><sequencepattern>'v' + column</sequencepattern>"
                   "</input><basepath>/shots</basepath>"))));
    gate.release(threads);
    for (QFuture<void> &job : held)
        job.waitForFinished();
    zvTsanPooledFinished();
    QVERIFY2(!timedOut, "the grid waited for the busy pool");
    QVERIFY(read);
    QCOMPARE(project.images[1]->fileName, QStringLiteral("/shots/v1"));
}

QTEST_MAIN(TestZvSequencePattern)
#include "tst_zvsequencepattern.moc"
