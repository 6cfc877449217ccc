/*
 * Checks how a template's text becomes two scripts, one for the page and one for its form, and how
 * templates are loaded, located on disk and stopped while they run. The conversion tests pass text
 * straight to prepareSrc and compare outputSrc and formSrc, so no script runs there; the last test
 * evaluates templates for real. Home and settings folders are redirected once at the start, and
 * the settings are emptied before each test row, so the folder tests begin without a stored
 * directory. Stopping runs affects the whole process until resumeRuns is called, which is why the
 * stop test undoes it through a guard.
 */
#include "export/templates/htmltemplate.h"
#include "export/templates/htmltemplatedocument.h"
#include "export/zvexportresources.h"

#include <QElapsedTimer>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <thread>

#include <pthread.h>

class TstHtmlTemplate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void convert_data();
    void convert();
    void lineBreaksNormalised();
    void loadCutsAtZeroByte();
    void loadMissingKeepsScripts();
    void defaultDirectoryCreatesFolders();
    void defaultDirectoryFromSetting();
    void webLibrariesEmbedded();
    void stopRunsEndsTheRunner_data();
    void stopRunsEndsTheRunner();

private:
    QTemporaryDir m_home;
    QTemporaryDir m_settings;
};

void TstHtmlTemplate::initTestCase()
{
    // Private data and settings folders: nothing touches the user's own.
    qputenv("HOME", m_home.path().toLocal8Bit());
    // In test mode Qt ignores XDG_DATA_HOME and derives the data folder from HOME, so the folder
    // set above decides where templates go.
    QStandardPaths::setTestModeEnabled(true);
    // The path below is registered for IniFormat alone, so default-constructed settings have to
    // use that format to end up in it.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
}

// Runs before each data row too, so a general/html/dir4 stored by one test cannot steer the folder
// lookup of another.
void TstHtmlTemplate::init() { QSettings().clear(); }

void TstHtmlTemplate::convert_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("form");

    QTest::newRow("empty") << QString() << QString() << QString();
    // The empty line yields no statement, and a line end in the text shows up as writeln, not as a
    // character in the string.
    QTest::newRow("text lines") << "<html>\n\n</html>"
                                << "document.writeln(\"<html>\");\ndocument.writeln(\"</html>\");" << QString();
    // A line interrupted by a block is unfinished, so its first part becomes write; b ends the
    // line and gets writeln. The code is copied with its blanks.
    QTest::newRow("text, block, text on one line")
        << "a<?zvs  x = 1;  ?>b"
        << "document.write(\"a\");\n  x = 1;  \ndocument.writeln(\"b\");" << QString();
    QTest::newRow("block alone adds no line break") << "<?zvs x(); ?>"
                                                    << " x(); " << QString();
    // The line breaks right after the opening marker and after ?> are dropped, and the braces of
    // the two blocks enclose the writeln between them, so T is written only if a holds.
    QTest::newRow("multi-line block") << "<?zvs\nif (a) {\n?>\nT\n<?zvs } ?>"
                                      << "if (a) {\ndocument.writeln(\"T\");\n } " << QString();
    // Form code goes to formSrc alone, and the line end behind the block adds no empty writeln to
    // the page.
    QTest::newRow("form block") << "<?zvf form.addLine(); ?>\nP"
                                << "document.writeln(\"P\");"
                                << " form.addLine(); ";
    // Without a closing marker everything up to the end of the text is code, line breaks included.
    QTest::newRow("unclosed block takes the rest") << "A\n<?zvs one();\ntwo();"
                                                   << "document.writeln(\"A\");\n one();\ntwo();" << QString();
    QTest::newRow("kind x dropped") << "<?zvx secret ?>P"
                                    << "document.writeln(\"P\");" << QString();
    // Nothing follows the marker on its line, so the block has no kind letter: B reaches neither
    // script, while A still counts as an unfinished line.
    QTest::newRow("marker at end of line") << "A<?zv\nB ?>C"
                                           << "document.write(\"A\");\ndocument.writeln(\"C\");" << QString();
    // Backslashes and both kinds of quote are escaped, so that any such text stays one valid
    // string literal.
    QTest::newRow("escaping") << "a\\b \"q\" it's"
                              << "document.writeln(\"a\\\\b \\\"q\\\" it\\'s\");" << QString();
    // The search for ?> takes no notice of script strings: the block ends inside the quotes, and
    // the rest, second marker included, is written as page text.
    QTest::newRow("close marker inside script string") << "<?zvs s = '?>'; ?>"
                                                       << " s = '\ndocument.writeln(\"\\'; ?>\");" << QString();
}

void TstHtmlTemplate::convert()
{
    QFETCH(QString, text);
    QFETCH(QString, output);
    QFETCH(QString, form);
    HtmlTemplate t;
    t.prepareSrc(text);
    QCOMPARE(t.outputSrc, output);
    QCOMPARE(t.formSrc, form);
}

void TstHtmlTemplate::lineBreaksNormalised()
{
    // One break lies between x(); and y();, inside a block whose line breaks reach the script, so
    // the comparison covers code as well as page text.
    const QString lf = QStringLiteral("A\n<?zvs x();\ny(); ?>\nB\n\nC");
    for (const QString &br : { QStringLiteral("\r\n"), QStringLiteral("\n\r"), QStringLiteral("\r") }) {
        QString other = lf;
        other.replace(QLatin1Char('\n'), br);
        HtmlTemplate a;
        HtmlTemplate b;
        a.prepareSrc(lf);
        b.prepareSrc(other);
        QCOMPARE(b.outputSrc, a.outputSrc);
    }
}

void TstHtmlTemplate::loadCutsAtZeroByte()
{
    QTemporaryDir dir;
    QFile f(dir.filePath("t.zvt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Seven bytes: G, r, two each for the UTF-8 forms of ü and ß, and the line feed. The zero byte
    // is added separately, and the tail behind it must not show up in the script.
    f.write(QByteArray("Gr\xc3\xbc\xc3\x9f\n", 7) + QByteArray(1, '\0') + "tail");
    f.close();
    HtmlTemplate t;
    const ZvResult<> loaded = t.load(f.fileName());
    QVERIFY2(loaded, qPrintable(loaded.error()));
    QCOMPARE(t.filename, f.fileName());
    QCOMPARE(t.outputSrc, QStringLiteral("document.writeln(\"Grüß\");"));
}

void TstHtmlTemplate::loadMissingKeepsScripts()
{
    HtmlTemplate t;
    t.prepareSrc(QStringLiteral("P<?zvf f(); ?>"));
    const QString output = t.outputSrc;
    const ZvResult<> loaded = t.load(QStringLiteral("/nonexistent/x.zvt"));
    QVERIFY(!loaded);
    QCOMPARE(loaded.error(), QStringLiteral("Cannot read the page template '/nonexistent/x.zvt'"));
    // A failed load leaves both scripts as prepareSrc made them.
    QCOMPARE(t.outputSrc, output);
    QCOMPARE(t.formSrc, QStringLiteral(" f(); "));
}

void TstHtmlTemplate::defaultDirectoryCreatesFolders()
{
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/ZevrinSoftware/Rundivo4/HtmlTemplates");
    // Has to hold before the recursive delete below, which would otherwise hit a templates folder
    // outside the temporary home.
    QVERIFY(root.startsWith(m_home.path()));
    QDir(root).removeRecursively();

    const QDir html5 = HtmlTemplate::defaultDirectory(QStringLiteral("html5"));
    QVERIFY(html5.exists());
    QCOMPARE(html5.absolutePath(), root + QStringLiteral("/html5"));
    // An empty kind names the root folder itself.
    QCOMPARE(HtmlTemplate::defaultDirectory(QString()).absolutePath(), root);
    // Both spellings name one folder.
    QCOMPARE(HtmlTemplate::defaultDirectory(QStringLiteral("3rdParty")).absolutePath(), root + "/3rdparty");
    QCOMPARE(HtmlTemplate::defaultDirectory(QStringLiteral("3rdparty")).absolutePath(), root + "/3rdparty");
    // Tells something only where file names are case sensitive; elsewhere a 3rdparty folder
    // answers to this name too.
    QVERIFY(!QDir(root + "/3rdParty").exists());
}

void TstHtmlTemplate::defaultDirectoryFromSetting()
{
    QTemporaryDir dir;
    QSettings().setValue(QStringLiteral("general/html/dir4"), dir.path());
    // A missing kind folder is not created: the setting's folder itself is used.
    QCOMPARE(HtmlTemplate::defaultDirectory(QStringLiteral("html5")).absolutePath(), dir.path());
    QVERIFY(!QDir(dir.filePath("html5")).exists());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("html5")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("3rdparty")));
    // The setting is unchanged since the first call, but the folder now exists and is found, so
    // each call looks at the disk again.
    QCOMPARE(HtmlTemplate::defaultDirectory(QStringLiteral("html5")).absolutePath(), dir.filePath("html5"));
    QCOMPARE(HtmlTemplate::defaultDirectory(QStringLiteral("3rdParty")).absolutePath(), dir.filePath("3rdparty"));
}

void TstHtmlTemplate::webLibrariesEmbedded()
{
    zvExportInitResources();
    QFile lottie(QStringLiteral(":/resources/3rdparty/lottie/lottie.min.js"));
    QVERIFY(lottie.open(QIODevice::ReadOnly));
    // Just one name from each library is sought, so another release of the script passes while an
    // empty file fails.
    QVERIFY(lottie.readAll().contains("loadAnimation"));
    QFile qrcode(QStringLiteral(":/resources/3rdparty/qrcode/qrcode.min.js"));
    QVERIFY(qrcode.open(QIODevice::ReadOnly));
    QVERIFY(qrcode.readAll().contains("QRCode"));
}

// Runs in signal context on whichever thread receives the signal, so stopAll has to keep to calls
// that are allowed there.
extern "C" void stopRunsOnSignal(int) { HtmlTemplateProcess::stopAll(); }

void TstHtmlTemplate::stopRunsEndsTheRunner_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("called") << "called";
    // A signal's handler, on another thread than the run's, and on the run's own, which waits
    // for its runner.
    QTest::newRow("signal handler") << "signal";
    QTest::newRow("signal handler on the run's thread") << "signal on the run";
}

// The application's end stops a template at work at once, its runner with it, and no run
// starts after it, also one of a form.
void TstHtmlTemplate::stopRunsEndsTheRunner()
{
    QFETCH(QString, how);
    struct sigaction action = {};
    struct sigaction previous = {};
    action.sa_handler = stopRunsOnSignal;
    sigemptyset(&action.sa_mask);
    QCOMPARE(sigaction(SIGUSR1, &action, &previous), 0);
    // Takes effect on each return, also after a failed check, since the signal action and the
    // refusal of new runs would otherwise last into the next row.
    const auto restore = qScopeGuard([&] {
        sigaction(SIGUSR1, &previous, nullptr);
        HtmlTemplate::resumeRuns();
    });
    const QString page = m_home.filePath("out/index.html");
    HtmlTemplate busy;
    busy.filename = "busy.zvt";
    // Busy for 20 seconds, far beyond the 3 second bound below, so a run that ends in time was
    // stopped and did not finish by itself.
    busy.prepareSrc("<?zvs var end = Date.now() + 20000; while (Date.now() < end) {} ?>");
    // Holds an error until the thread assigns the real result. It is read only after join, so it
    // needs no lock.
    ZvResult<std::unique_ptr<HtmlTemplateDocument>> ran = ZvError("not run");
    std::thread run([&] { ran = busy.eval({}, {}, nullptr, nullptr, page); });
    // Well into the script: its runner started.
    QTest::qWait(1500);
    QElapsedTimer took;
    took.start();
    if (how == "called")
        HtmlTemplate::stopRuns();
    else if (how == "signal")
        QCOMPARE(raise(SIGUSR1), 0);
    else
        QCOMPARE(pthread_kill(run.native_handle(), SIGUSR1), 0);
    run.join();
    qInfo("the run ended %lld ms after the stop", took.elapsed());
    QVERIFY2(took.elapsed() < 3000, qPrintable(QString::number(took.elapsed())));
    QVERIFY(!ran);
    QVERIFY2(ran.error().contains("The template 'busy.zvt' was running as the application ended and was stopped."),
             qPrintable(ran.error()));

    // The stop outlasts the run it ended: a new template is turned away with a message of its own.
    HtmlTemplate quick;
    quick.filename = "quick.zvt";
    quick.prepareSrc("<?zvs document.write('ran'); ?>");
    const auto refused = quick.eval({}, {}, nullptr, nullptr, page);
    QVERIFY(!refused);
    QVERIFY2(refused.error().contains("The template 'quick.zvt' was not run: the application is ending."),
             qPrintable(refused.error()));
    // This call does not pass through eval, so the refusal has to hold in HtmlTemplateProcess::run
    // itself.
    HtmlTemplateProcess::Script form;
    form.source = "var a = 1;";
    form.templateName = "form.zvt";
    const ZvResult<> formRefused = HtmlTemplateProcess::run(form);
    QVERIFY(!formRefused);
    QVERIFY2(formRefused.error().contains("The template 'form.zvt' was not run: the application is ending."),
             qPrintable(formRefused.error()));
    // The guard does this as well, but only on return; here it shows that the object refused above
    // can run afterwards.
    HtmlTemplate::resumeRuns();
    const auto again = quick.eval({}, {}, nullptr, nullptr, page);
    QVERIFY2(again, qPrintable(again ? QString() : again.error()));
}

QTEST_GUILESS_MAIN(TstHtmlTemplate)
#include "tst_htmltemplate.moc"
