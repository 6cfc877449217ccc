// Pages and links handed to the desktop: the launcher runs as a child and the user is told,
// with the address, whenever it could not show them. The launchers are small shell scripts
// first (and alone) on PATH.

#include "app/gui/zvapplication.h"
#include "app/gui/zvurllauncher.h"
#include "support/apptesting.h"
#include "support/seamtesting.h"

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Supplies the application object these tests run in. It has no main window, so a test passes a
// window of its own or none.
class TestApplication : public ZvApplication
{
public:
    using ZvApplication::ZvApplication;
    QWidget *mainAppWindow() override { return nullptr; }
};

// Stands in for a browser by keeping the addresses it is given. QDesktopServices calls open() by
// its name, so it has to stay a slot that takes one QUrl.
class Recorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

} // namespace

class TestZvUrlLauncher : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestSettingsScope> m_settings;
    // Holds the bin folder and the file written by the scripts, and removes both when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    QByteArray m_path;

    QString bin() const { return m_dir.filePath(QStringLiteral("bin")); }
    // The scripts that show an address write this file, so its presence tells that one of them
    // ran.
    QString launched() const { return m_dir.filePath(QStringLiteral("launched.txt")); }

    // A program of the test's PATH; body empty: none.
    void makeProgram(const QString &name, const QByteArray &script)
    {
        const QString path = QDir(bin()).filePath(name);
        QFile::remove(path);
        if (script.isEmpty())
            return;
        // A failing QVERIFY returns only from this function. The test is marked as failed, but the
        // caller carries on.
        QVERIFY(writeTestFile(path, script));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

private slots:
    void initTestCase()
    {
        m_settings = std::make_unique<TestSettingsScope>();
        QVERIFY(QDir().mkpath(bin()));
        m_path = qgetenv("PATH");
        // With the test's folder alone on PATH, an xdg-open or browser installed on the machine
        // cannot be found. The scripts must therefore keep to shell built-ins such as echo,
        // printf, kill and exec, and name their interpreter by its full path.
        qputenv("PATH", QFile::encodeName(bin()));
        // A browser set in the environment of whoever runs the tests would otherwise take part in
        // the choice.
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
        // Child processes inherit the environment, which is how a script learns where to write.
        qputenv("ZV_LAUNCHED", QFile::encodeName(launched()));
    }

    void cleanupTestCase() { qputenv("PATH", m_path); }

    // Runs before each data row, so a launch record or a BROWSER value left by one row cannot
    // decide the next.
    void init()
    {
        QFile::remove(launched());
        qunsetenv("BROWSER");
    }

    void notShown_data()
    {
        QTest::addColumn<QString>("program"); // put on PATH, with script
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QByteArray>("browser"); // BROWSER
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("said");   // the box's first line and reason; empty: no box
        QTest::addColumn<QString>("needed"); // the kind of program the box names and advises

        const QUrl page(QStringLiteral("http://127.0.0.1:9/out/index.html"));
        const QString pageLine = QStringLiteral("No web browser could be started to show this page:\n"
                                                "http://127.0.0.1:9/out/index.html\n\n");
        const QString browserKind = QStringLiteral("web browser");
        // The script's error output is expected in the box after the exit code, with the address
        // it received as its argument.
        QTest::newRow("launcher finds no method")
            << "xdg-open"
            << QByteArray("#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n")
            << QByteArray() << page
            << pageLine + "xdg-open could not show it (exit code 3): xdg-open: no method available for opening "
                          "'http://127.0.0.1:9/out/index.html'"
            << browserKind;
        // A shell exits with 127 when exec finds no such program. Its own error message differs
        // between shells, so the expected text stops after the colon.
        QTest::newRow("browser never starts")
            << "xdg-open" << QByteArray("#!/bin/sh\nexec /nonexistent/browser \"$1\"\n") << QByteArray() << page
            << pageLine + "xdg-open could not show it (exit code 127): " << browserKind;
        // The file exists and is executable but its interpreter is missing, so the process fails
        // to start and there is no exit code to report.
        QTest::newRow("launcher cannot start")
            << "xdg-open" << QByteArray("#!/nonexistent/interpreter\n") << QByteArray() << page
            << pageLine + "xdg-open could not be started: " << browserKind;
        // The script kills its own shell with signal 9, so it ends by a signal and the box gives
        // no exit code.
        QTest::newRow("launcher killed") << "xdg-open" << QByteArray("#!/bin/sh\nkill -9 $$\n") << QByteArray() << page
                                         << pageLine + "xdg-open ended abnormally." << browserKind;
        // An empty script makes makeProgram() only remove the file, which leaves nothing on PATH.
        QTest::newRow("no launcher at all")
            << "xdg-open" << QByteArray() << QByteArray() << page
            << pageLine + "There is no program on this computer that opens addresses: xdg-open (from xdg-utils) is "
                          "not installed and no web browser was found."
            << browserKind;
        // BROWSER is a colon-separated list. The first name is not on PATH, so the second is run,
        // and its exit code is the one reported. It prints nothing, hence a full stop where other
        // rows have a colon and the error output.
        QTest::newRow("BROWSER fails without a launcher")
            << "fakebrowser" << QByteArray("#!/bin/sh\nexit 1\n") << QByteArray("nothere:fakebrowser") << page
            << pageLine + "fakebrowser could not show it (exit code 1)." << browserKind;
        const QUrl mail(QStringLiteral("mailto:someone@example.com"));
        const QString mailLine =
            QStringLiteral("No e-mail program could be started for this address:\nmailto:someone@example.com\n\n");
        QTest::newRow("a mail address") << "xdg-open" << QByteArray("#!/bin/sh\nexit 3\n") << QByteArray() << mail
                                        << mailLine + "xdg-open could not show it (exit code 3)."
                                        << "e-mail program";
        // The browser part of the sentence is absent for a mail address. The trailing blank line
        // is part of the expected text, so nothing else may follow "not installed.".
        QTest::newRow("a mail address, no launcher")
            << "xdg-open" << QByteArray() << QByteArray() << mail
            << mailLine + "There is no program on this computer that opens addresses: xdg-open (from xdg-utils) is "
                          "not installed.\n\n"
            << "e-mail program";
        // By its path, which a file manager takes as it is.
        const QString folder = QDir(QDir::tempPath()).canonicalPath();
        QTest::newRow("a folder") << "xdg-open" << QByteArray("#!/bin/sh\nexit 4\n") << QByteArray()
                                  << QUrl::fromLocalFile(folder)
                                  << "No file manager could be started to show this folder:\n" + folder +
                                         "\n\nxdg-open could not show it (exit code 4)."
                                  << "file manager";
        // Shown: the address reaches the program as one argument, as it is.
        const QByteArray records("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$ZV_LAUNCHED\"\n");
        // The blank, quote, "$(x)" and semicolon would be split or run if the address were pasted
        // into a shell command line.
        QTest::newRow("launcher shows it")
            << "xdg-open" << records << QByteArray() << QUrl(QStringLiteral("http://127.0.0.1:9/a b'$(x);c.html"))
            << QString() << QString();
        // No xdg-open is on PATH in this row, so the browser named by BROWSER has to be started by
        // itself.
        QTest::newRow("BROWSER shows it")
            << "fakebrowser" << records << QByteArray("fakebrowser") << page << QString() << QString();
    }

    void notShown()
    {
        QFETCH(QString, program);
        QFETCH(QByteArray, script);
        QFETCH(QByteArray, browser);
        QFETCH(QUrl, url);
        QFETCH(QString, said);
        QFETCH(QString, needed);
        makeProgram(program, script);
        // Runs on an early return from a failed check too, so a script does not stay on PATH for
        // the next row.
        auto removeProgram = qScopeGuard([&] { makeProgram(program, QByteArray()); });
        if (!browser.isEmpty())
            qputenv("BROWSER", browser);
        Seam seam;
        QWidget window;
        // True is expected in the failing rows as well: it means the address was taken over, and
        // the outcome comes later through the box.
        QVERIFY(ZvApplication::openUrlInBrowser(url, &window));
        // The child is reported through the event loop, which this macro keeps running. Without
        // the wait, the check below for no box could pass before the launcher had finished.
        QTRY_COMPARE(ZvUrlLauncher::runningCount(), 0);
        if (said.isEmpty()) {
            QVERIFY2(seam.seen.isEmpty(), qPrintable(seam.seen.join(QLatin1Char('\n'))));
            QFile file(launched());
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The first line must be "1", a single argument, and the second the address in its
            // encoded form, with the blank as %20.
            QCOMPARE(file.readAll(), "1\n" + url.toEncoded() + '\n');
            return;
        }
        QTRY_COMPARE(seam.seen.size(), 1);
        const QString text = seam.seen.first();
        // Titled and advised for the program it needed.
        const QMap<QString, QString> boxes{
            { "web browser", "Web Browser|%1Open the address in a web browser yourself, or set a default web browser "
                             "for your desktop." },
            { "e-mail program", "E-Mail Program|%1Write to the address with your e-mail program yourself, or set a "
                                "default e-mail program for your desktop." },
            { "file manager", "File Manager|%1Open the folder in a file manager yourself, or set a default file "
                              "manager for your desktop." },
        };
        // The marker splits each entry in two: the title the recorded text starts with, and the
        // advice it ends with. The message and reason lie between them, so said is compared
        // directly after the title.
        const QStringList parts = boxes.value(needed).split(QStringLiteral("%1"));
        QCOMPARE(parts.size(), 2);
        QVERIFY2(text.startsWith(parts.first() + said), qPrintable(text));
        QVERIFY2(text.endsWith(parts.last()), qPrintable(text));
        // None of the failing scripts writes this file, so its presence would mean that some other
        // program had been started.
        QVERIFY(!QFile::exists(launched()));
    }

    // The help goes through the local server's redirect, which works only while the program
    // runs: a box about it names the documentation's own address.
    void documentationNamesItsOwnAddress()
    {
        makeProgram(QStringLiteral("xdg-open"), "#!/bin/sh\nexit 3\n");
        auto removeProgram = qScopeGuard([&] { makeProgram(QStringLiteral("xdg-open"), QByteArray()); });
        Seam seam;
        QVERIFY(ZvApplication::openUrlInBrowser(QUrl(QStringLiteral("http://127.0.0.1:9/doc_redir/export/"))));
        QTRY_COMPARE(seam.seen.size(), 1);
        const QString text = seam.seen.first();
        // The address stands on the second line of the recorded text, after the line that says no
        // browser could be started; section() counts from 0.
        const QString address = text.section(QLatin1Char('\n'), 1, 1);
        QVERIFY2(address.startsWith(QLatin1String("https://")) && address.contains(QLatin1String("/doc/rundivo/")) &&
                     address.endsWith(QLatin1String("/export/")),
                 qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("127.0.0.1")) && !text.contains(QLatin1String("doc_redir")),
                 qPrintable(text));
    }

    // A handler the tests set for a scheme takes its addresses instead of the launcher, and the
    // launcher takes them again once it is installed again.
    void recordersTakeOver()
    {
        makeProgram(QStringLiteral("xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"$ZV_LAUNCHED\"\n");
        auto removeProgram = qScopeGuard([&] { makeProgram(QStringLiteral("xdg-open"), QByteArray()); });
        const QUrl url(QStringLiteral("https://example.com/x"));
        Seam seam;
        {
            Recorder recorder;
            QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
            QVERIFY(ZvApplication::openUrlInBrowser(url));
            // A scheme has one handler at a time, so setting the recorder displaced the launcher,
            // and removing it leaves https with none. That is why install() has to be called below
            // before the launcher sees the address.
            QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
            // Compared without waiting, since the slot has already been called when
            // openUrlInBrowser() returns.
            QCOMPARE(recorder.opened, QList<QUrl>{ url });
            QCOMPARE(ZvUrlLauncher::runningCount(), 0);
        }
        ZvUrlLauncher::install();
        // Opened through QDesktopServices itself, which shows that the launcher is registered
        // there and not only reached through ZvApplication.
        QVERIFY(QDesktopServices::openUrl(url));
        QTRY_VERIFY(QFile::exists(launched()));
        QTRY_COMPARE(ZvUrlLauncher::runningCount(), 0);
        QVERIFY(seam.seen.isEmpty());
    }
};

int main(int argc, char **argv)
{
    // Replaces QTEST_MAIN, which would create a plain QApplication. The global zvApp must be set
    // before the tests run, and the test object is declared after the application so that it is
    // destroyed first.
    TestApplication app(argc, argv);
    zvApp = &app;
    TestZvUrlLauncher test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zvurllauncher.moc"
