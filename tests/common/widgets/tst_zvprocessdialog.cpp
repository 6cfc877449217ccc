// The process dialog with a small child process: progress lines, the two streams, UTF-8
// split between reads, abort, waiting without spinning, and the scripts folder.
#include "support/widgetstesting.h"
#include "system/zvsystemtools.h"
#include "text/zvtexttools.h"
#include "widgets/zvprocessdialog.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <sys/resource.h>

namespace {

// The macro has to come from the build as a string literal. The first argument passed to the
// helper picks what it does, such as "exit" with a code or "sleep" with a number of seconds.
const QString Helper = QStringLiteral(ZV_PROCESS_HELPER);

// CPU time of this process, user and system, in milliseconds.
qint64 cpuMilliseconds()
{
    // RUSAGE_SELF leaves child processes out, so the helper's own work is not counted. Seconds and
    // microseconds are summed separately: 1.6 s user and 0.7 s system give 1000 + 1300 = 2300.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

// Returns once the child is running. Without that wait a test could reach waitForFinished with
// nothing started, a case that returns 0 at once.
void start(ZvProcessDialog &dialog, const QStringList &arguments)
{
    dialog.process->start(Helper, arguments);
    QVERIFY(dialog.process->waitForStarted());
}

} // namespace

// Each test builds its own dialog, so no text or process state carries over from one to the next.
class TestZvProcessDialog : public QObject
{
    Q_OBJECT
private:
    TestSettingsScope *m_settings = nullptr;

private slots:
    void initTestCase() { m_settings = new TestSettingsScope; }
    void cleanupTestCase() { delete m_settings; }

    void buildsPanes();
    void progressShowsLatestState();
    void paneMatchesParseCR_data();
    void paneMatchesParseCR();
    void characterSplitBetweenReads();
    void exitCodeAndNeverStarted();
    void abortTerminates();
    void waitingDoesNotSpin();
    void scriptDirectory();
};

void TestZvProcessDialog::buildsPanes()
{
    ZvProcessDialog dialog;
    QVERIFY(dialog.parent() == nullptr);
    QVERIFY(dialog.outputPane->isReadOnly());
    QVERIFY(dialog.errorPane->isReadOnly());
    QVERIFY(dialog.windowTitle().isEmpty() || dialog.windowTitle() == QCoreApplication::applicationName());
    // "Courier New" is asked for as a monospace face. Whatever face the machine gives for it,
    // the columns line up: every glyph has the same advance (the face's own fixed-pitch flag is
    // the font file's, not ours).
    for (QPlainTextEdit *pane : { dialog.outputPane, dialog.errorPane }) {
        QCOMPARE(pane->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(pane->font().styleHint(), QFont::Monospace);
        const QFontMetricsF metrics(pane->font());
        const qreal advance = metrics.horizontalAdvance(QLatin1Char('i'));
        for (const QChar c : QStringLiteral("W.m0_|"))
            QCOMPARE(metrics.horizontalAdvance(c), advance);
    }
    const QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
    // There must be exactly one button: abortTerminates finds it by type alone.
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.constFirst()->text(), QStringLiteral("abort"));
    dialog.addMessage(QStringLiteral("first"));
    dialog.addMessage(QStringLiteral("second"));
    // The line break goes between messages and not after the last one.
    QCOMPARE(dialog.outputPane->toPlainText(), QStringLiteral("first\nsecond"));
}

// Earlier percentages must have been overwritten, so only the 100% line is left. Both panes have
// to be complete when waitForFinished returns, as nothing processes further events before the
// comparison.
void TestZvProcessDialog::progressShowsLatestState()
{
    ZvProcessDialog dialog;
    start(dialog, { QStringLiteral("progress") });
    QCOMPARE(dialog.waitForFinished(), 0);
    QCOMPARE(dialog.outputPane->toPlainText(), QStringLiteral("start\n100%\ndone\n"));
    QCOMPARE(dialog.errorPane->toPlainText(), QStringLiteral("warning: on the error stream\n"));
}

// Each string in a row stands for one read from the child, so lines and carriage returns are cut
// at awkward places on purpose. A leading @ marks a message added by the program instead of child
// output.
void TestZvProcessDialog::paneMatchesParseCR_data()
{
    QTest::addColumn<QStringList>("chunks");
    QTest::newRow("plain lines") << QStringList{ "a\nb", "c\n", "d" };
    QTest::newRow("progress") << QStringList{ "copy\n", "\r 10%", "\r 20%", "\r100%\n", "end" };
    QTest::newRow("shorter overwrite") << QStringList{ "abcdef", "\rxy", "z\n" };
    QTest::newRow("cr then lines") << QStringList{ "one\ntwo", "\rTWO\nthree\nfo", "ur\r4" };
    QTest::newRow("message between") << QStringList{ "x", "\ry", "@msg", "\rz" };
    QTest::newRow("crlf") << QStringList{ "a\r\n", "b\r\n" };
}

// Feeds the chunks in without a child process and compares the pane after each one with zvParseCR
// applied to the text so far. A difference therefore shows at the chunk that causes it.
void TestZvProcessDialog::paneMatchesParseCR()
{
    QFETCH(QStringList, chunks);
    ZvProcessDialog dialog;
    QString expected;
    for (const QString &chunk : chunks) {
        if (chunk.startsWith(QLatin1Char('@'))) {
            dialog.addMessage(chunk.mid(1));
            // A message does not pass through zvParseCR, so the expected text is taken over from
            // the pane. What is checked is that the output after the message continues correctly
            // from there.
            expected = dialog.outputPane->toPlainText();
            continue;
        }
        expected = zvParseCR(expected, chunk);
        dialog.showOutput(QProcess::StandardOutput, chunk.toUtf8());
        QCOMPARE(dialog.outputPane->toPlainText(), expected);
    }
    QVERIFY(dialog.errorPane->toPlainText().isEmpty());
}

// The é takes two bytes in UTF-8. If they arrive in different reads, the first byte has to be kept
// until the second comes, or replacement characters would appear in the pane.
void TestZvProcessDialog::characterSplitBetweenReads()
{
    ZvProcessDialog dialog;
    QStringList seen;
    connect(dialog.process, &QProcess::readyReadStandardOutput, &dialog,
            [&] { seen << dialog.outputPane->toPlainText(); });
    start(dialog, { QStringLiteral("split") });
    QCOMPARE(dialog.waitForFinished(), 0);
    // At least two reads must have happened; with a single one the test would pass without
    // covering the split.
    QVERIFY2(seen.size() >= 2, qPrintable(seen.join('|')));
    QCOMPARE(dialog.outputPane->toPlainText(), QStringLiteral("café!\n"));
    QVERIFY(!dialog.outputPane->toPlainText().contains(QChar::ReplacementCharacter));
}

void TestZvProcessDialog::exitCodeAndNeverStarted()
{
    // Nothing to wait for: it answers without running an event loop.
    ZvProcessDialog idle;
    bool loopRan = false;
    // A zero timer fires as soon as any event loop runs, so it shows whether waitForFinished
    // started one. The QTRY_VERIFY below then proves that the timer was really pending.
    QTimer::singleShot(0, &idle, [&loopRan] { loopRan = true; });
    QCOMPARE(idle.waitForFinished(), 0);
    QVERIFY(!loopRan);
    QTRY_VERIFY(loopRan);

    ZvProcessDialog dialog;
    start(dialog, { QStringLiteral("exit"), QStringLiteral("7") });
    QCOMPARE(dialog.waitForFinished(), 7);
}

void TestZvProcessDialog::abortTerminates()
{
    ZvProcessDialog dialog;
    dialog.addMessage(QStringLiteral("kept"));
    start(dialog, { QStringLiteral("sleep"), QStringLiteral("60") });
    QElapsedTimer timer;
    timer.start();
    // The click arrives while waitForFinished is running, so this also shows that the dialog still
    // handles events as it waits.
    QTimer::singleShot(100, dialog.findChild<QPushButton *>(), &QPushButton::click);
    // The result is not compared, because an exit code has no meaning for a process ended by a
    // signal.
    dialog.waitForFinished();
    // 10 seconds is generous for a slow machine but far below the 60 the child would sleep.
    QVERIFY(timer.elapsed() < 10000);
    QCOMPARE(dialog.process->state(), QProcess::NotRunning);
    QCOMPARE(dialog.process->exitStatus(), QProcess::CrashExit); // ended by SIGTERM
    QCOMPARE(dialog.outputPane->toPlainText(), QStringLiteral("kept"));
}

// The wall time shows that the wait really lasted as long as the child, and the CPU time that it
// slept meanwhile. A busy loop would use close to 2000 ms in those 2 seconds; the limit is 200.
void TestZvProcessDialog::waitingDoesNotSpin()
{
    ZvProcessDialog dialog;
    start(dialog, { QStringLiteral("sleep"), QStringLiteral("2") });
    const qint64 cpuBefore = cpuMilliseconds();
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(dialog.waitForFinished(), 0);
    const qint64 wall = timer.elapsed();
    const qint64 cpu = cpuMilliseconds() - cpuBefore;
    QVERIFY2(wall >= 1500, qPrintable(QString::number(wall)));
    QVERIFY2(cpu < 200, qPrintable(QStringLiteral("%1 ms of CPU in %2 ms").arg(cpu).arg(wall)));
}

void TestZvProcessDialog::scriptDirectory()
{
    ZvProcessDialog dialog;
    const QDir data = getAppDataDirectory();
    const QString scripts = data.filePath(QStringLiteral("ZevrinSoftware/Rundivo4/scripts"));
    // The folder has to be missing for the first half, even if an earlier run left it behind.
    QDir(scripts).removeRecursively();
    QCOMPARE(dialog.scriptDirectory().path(), QStringLiteral("."));
    // Asking for the folder must not create it.
    QVERIFY(!QFileInfo::exists(scripts));
    QVERIFY(QDir().mkpath(scripts));
    // The same dialog now finds the folder, so the answer is worked out at each call and not fixed
    // at construction.
    QCOMPARE(dialog.scriptDirectory().absolutePath(), QDir(scripts).absolutePath());
    // Only what this test made: other test programs share the test-mode data folder.
    QDir(scripts).removeRecursively();
}

QTEST_MAIN(TestZvProcessDialog)
#include "tst_zvprocessdialog.moc"
