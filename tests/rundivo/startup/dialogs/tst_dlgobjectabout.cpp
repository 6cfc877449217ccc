// The About dialog's texts as the user reads them, offscreen, and the acknowledgments page
// checked with xmllint and against the libraries the program really links.

#include "app/core/zvbuildinfo.h"
#include "app/gui/zvapplication.h"
#include "startup/dialogs/dlgobjectabout.h"
#include "support/apptesting.h"
#include "support/cataloguetesting.h"
#include "system/zvheldmodifiers.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// An application object with known answers: no main window, and a revision and a commit that the
// tests compare letter by letter. The expected strings with "20533" and "1a2b3c4d" further down
// must change together with these two getters.
class TestApplication : public ZvApplication
{
public:
    using ZvApplication::ZvApplication;
    QWidget *mainAppWindow() override { return nullptr; }
    QString zvBuildRevision() override { return QStringLiteral("20533"); }
    QString zvCommitString() override { return QStringLiteral("1a2b3c4d"); }
};

// The credit's source text, used as the lookup key when translatorCredit() builds its catalogue.
// Qt finds a translation by its context and exact source text, so this string has to match what
// the dialog asks for, or the row that expects a credit would find none.
const QString credit =
    QStringLiteral("Translation by <a href=\"https://zevrin-software.com/translate\">Your Name</a>.");

// Each piece must follow the one before.
void verifyInOrder(const QString &text, const QStringList &pieces)
{
    // The search goes on behind the piece just found, so a piece listed twice must occur twice: in
    // "ab a" the pieces "a", "a" are found at 0 and, searching from 1, at 3.
    qsizetype from = 0;
    for (const QString &piece : pieces) {
        const qsizetype at = text.indexOf(piece, from);
        // QVERIFY2 returns from this helper only: the running test is marked as failed, but its
        // caller goes on with the next statement.
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("'%1' missing after %2 in %3").arg(piece).arg(from).arg(text)));
        from = at + piece.size();
    }
}

} // namespace

class TestDlgObjectAbout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void aboutTextInOrder();
    void commitLineOnlyWithShift();
    void rightToLeft();
    void translatorCredit_data();
    void translatorCredit();
    void dialogsAreIndependent();
    void legalPageIsValidHtml();
    void legalPageNamesEveryLinkedLibrary();

private:
    std::unique_ptr<TestSettingsScope> m_scope;
};

void TestDlgObjectAbout::initTestCase() { m_scope = std::make_unique<TestSettingsScope>(); }

void TestDlgObjectAbout::cleanup()
{
    // Held modifiers, layout direction and current language are global, and the tests change them.
    // QtTest calls cleanup() after each test function and data row, also when a failed check
    // returned early, so no setting leaks into the next one.
    zvSetHeldModifiersForTesting(std::nullopt);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    currentLanguage = QStringLiteral("en");
}

void TestDlgObjectAbout::aboutTextInOrder()
{
    zvSetHeldModifiersForTesting(Qt::NoModifier);
    const QString text = DlgObjectAbout::getAboutText();
    // The locale is named outright, so the month is in English whatever the machine's own locale
    // is. A day such as "Jan 5" is then expected as "Jan&nbsp;5", with the year joined on in the
    // same way.
    const QString date = QLocale(QLocale::English, QLocale::UnitedStates).toString(zvCompileDate(), "MMM d yyyy");
    verifyInOrder(
        text,
        { "<table height=\"100%\" width=\"100%\"><tr><td align=\"center\"><img src=\":/images/rundivo_icon_512.png\" "
          "hspace=\"20\" width=\"256\" height=\"256\"></td><td>",
          "<h1>Rundivo</h1><br>", "<b>Object Movie Creator</b><br>", "Version 4.0beta 64bit ICC<br>",
          QStringLiteral("Revision&nbsp;20533/%1<br>").arg(QLatin1String(QT_VERSION_STR)),
          "Build&nbsp;date:&nbsp;" + QString(date).replace(' ', "&nbsp;") + ",&nbsp;", "<br>", "Zevrin Software",
          "<table><tr><td>Web:</td><td><a "
          "href=\"https://zevrin-software.com\">https://zevrin-software.com</a></td></tr>"
          "<tr><td>email:</td><td><a "
          "href=\"mailto:support@zevrin-software.com\">support@zevrin-software.com</a></td></tr>"
          "</table>",
          "</td></tr></table>" });
    QVERIFY(!text.contains("Commit:"));
    QVERIFY(!text.contains(QChar(0x202D)));
    QVERIFY(!text.contains("Translation by"));
    // The build date reads as one unbroken line.
    QVERIFY(!text.contains(QRegularExpression("Build date|date: ")));
}

void TestDlgObjectAbout::commitLineOnlyWithShift()
{
    zvSetHeldModifiersForTesting(Qt::ShiftModifier);
    DlgObjectAbout dialog(nullptr);
    // findChild() returns the first label it comes upon, which has to be the one with the about
    // text. Another label placed ahead of it would make this test compare the wrong text.
    const QString shown = dialog.findChild<QLabel *>()->text();
    verifyInOrder(shown, { "Revision&nbsp;20533/", "Commit:&nbsp;1a2b3c4d<br>", "Build&nbsp;date:" });
    // Releasing Shift later changes nothing in the open dialog; a new one has no commit line.
    zvSetHeldModifiersForTesting(Qt::NoModifier);
    QCOMPARE(dialog.findChild<QLabel *>()->text(), shown);
    QVERIFY(!DlgObjectAbout::getAboutText().contains("Commit:"));
    zvSetHeldModifiersForTesting(Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(!DlgObjectAbout::getAboutText().contains("Commit:"));
}

void TestDlgObjectAbout::rightToLeft()
{
    // Shift is held so that the commit line is there too: in a right-to-left layout both the
    // revision and the commit must follow U+202D, the left-to-right override. The contact table
    // swaps its cells, address first and label second.
    zvSetHeldModifiersForTesting(Qt::ShiftModifier);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    const QString text = DlgObjectAbout::getAboutText();
    const QString ltr(QChar(0x202D));
    verifyInOrder(text, { "Revision&nbsp;" + ltr + "20533/", "Commit:&nbsp;" + ltr + "1a2b3c4d<br>",
                          "<table><tr><td><a href=\"https://zevrin-software.com\">https://zevrin-software.com</a></td>"
                          "<td>Web:</td></tr><tr><td><a href=\"mailto:support@zevrin-software.com\">"
                          "support@zevrin-software.com</a></td><td>email:</td></tr></table>" });
}

void TestDlgObjectAbout::translatorCredit_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("translation"); // of the credit; empty: none in the catalogue
    QTest::addColumn<bool>("shown");
    const QString named = QStringLiteral("Übersetzung von <a href=\"https://example.org/max\">Max Muster</a>.");
    QTest::newRow("translated") << "de" << named << true;
    // The catalogue holds a complete credit in this row and the next, so it must be the language
    // that hides it, not the lack of a translation.
    QTest::newRow("english") << "en" << named << false;
    QTest::newRow("no language") << "" << named << false;
    QTest::newRow("placeholder kept") << "de"
                                      << "Übersetzung von <a href=\"x\">Your Name</a>." << false;
    // Without an entry Qt hands back the source text, which still has the sample name in it and
    // must not reach the reader.
    QTest::newRow("not translated") << "de"
                                    << "" << false;
}

void TestDlgObjectAbout::translatorCredit()
{
    QFETCH(QString, language);
    QFETCH(QString, translation);
    QFETCH(bool, shown);
    QTemporaryDir folder;
    // This entry is in the catalogue of every row. Finding its translation in the text proves that
    // the translator is at work, so a row that expects no credit cannot pass just because nothing
    // was translated.
    QList<CatalogueEntry> entries = { { "DlgObjectAbout", "Object Movie Creator", "Objektfilm-Ersteller" } };
    if (!translation.isEmpty())
        entries.append({ "CurrentLanguage", credit, translation });
    makeCatalogue(folder.path(), "rundivo_de", "de", entries);
    QTranslator translator;
    QVERIFY(translator.load("rundivo_de", folder.path()));
    QCoreApplication::installTranslator(&translator);
    currentLanguage = language;
    const QString text = DlgObjectAbout::getAboutText();
    QCoreApplication::removeTranslator(&translator);
    QVERIFY(text.contains("<b>Objektfilm-Ersteller</b>"));
    // For the row with an empty translation this is a bare paragraph, so the comparison also shows
    // that no empty credit is left in the page.
    const QString paragraph = "<p style='white-space:pre'>" + translation + "</p>";
    QCOMPARE(text.contains(paragraph), shown);
    QVERIFY(!text.contains("Your Name"));
    if (shown)
        verifyInOrder(text, { "</table>", paragraph, "</td></tr></table>" });
}

void TestDlgObjectAbout::dialogsAreIndependent()
{
    QWidget window;
    auto *first = new DlgObjectAbout(&window);
    auto *second = new DlgObjectAbout(&window);
    first->show();
    second->show();
    QCOMPARE(first->windowTitle(), QStringLiteral("About Rundivo"));
    auto *tabs = first->findChild<QTabWidget *>();
    QCOMPARE(tabs->tabText(0), QStringLiteral("About"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Legal"));
    QVERIFY(first->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close));
    QStringList buttons;
    for (QPushButton *button : first->findChildren<QPushButton *>())
        buttons << button->text();
    QVERIFY2(buttons.contains("About Qt"), qPrintable(buttons.join(',')));
    first->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close)->click();
    QVERIFY(!first->isVisible());
    QVERIFY(second->isVisible());
    QStringList texts;
    for (QLabel *label : second->findChildren<QLabel *>())
        texts << label->text();
    QVERIFY(texts.join('\n').contains("<h2>Acknowledgments:</h2>"));
}

void TestDlgObjectAbout::legalPageIsValidHtml()
{
    const QString legal = DlgObjectAbout::getLegal();
    QVERIFY(legal.contains("<h2>Acknowledgments:</h2>"));
    QTemporaryDir folder;
    const QString path = folder.filePath("legal.html");
    QVERIFY(writeTestFile(path, legal.toUtf8()));
    QProcess xmllint;
    xmllint.start("xmllint", { "--html", "--noout", path });
    QVERIFY(xmllint.waitForFinished(30000));
    QCOMPARE(xmllint.readAllStandardError(), QByteArray());
    QCOMPARE(xmllint.exitCode(), 0);
    // Every licence sits escaped in its own block: no tag inside a preformatted text.
    const QRegularExpression block("<pre>(.*?)</pre>", QRegularExpression::DotMatchesEverythingOption);
    int blocks = 0;
    // The lazy .*? ends each match at the nearest closing tag. A greedy one would run from the
    // first licence to the last, as the dot takes line breaks too.
    for (const QRegularExpressionMatch &match : block.globalMatch(legal)) {
        QVERIFY(!match.captured(1).contains('<'));
        QVERIFY(match.captured(1).trimmed().size() > 200);
        ++blocks;
    }
    QCOMPARE(blocks, int(legal.count("<h3>")));
}

void TestDlgObjectAbout::legalPageNamesEveryLinkedLibrary()
{
    // Libraries of the system and the desktop need no acknowledgment.
    const QRegularExpression system("^(libc|libm|libstdc\\+\\+|libgcc_s|ld-linux.*|libGLX|libOpenGL|libxcb)\\.so");
    // Prefixes of the library names that the linker records, so the version behind ".so" does not
    // matter: "libpng16.so.16" is covered by "libpng16.so". "libQt6" takes in the Qt modules,
    // while the ".so" in "libz.so" keeps out longer names such as libzstd.
    const QList<QPair<QString, QString>> named = {
        { "libpng16.so", "libPNG" },       { "libz.so", "zlib" },
        { "libjpeg.so", "libJPEG" },       { "libtiff.so", "libTIFF" },
        { "liblcms2.so", "Little CMS" },   { "libssl.so", "OpenSSL" },
        { "libcrypto.so", "OpenSSL" },     { "libQt6", "Qt" },
        { "libquazip1-qt6.so", "QuaZip" }, { "libcmark.so", "cmark" },
        { "libexempi.so", "Exempi" },      { "libdeflate.so", "libdeflate" },
        { "libbz2.so", "bzip2" },          { "libqrcodegencpp.so", "QR Code generator" },
        { "libusb-1.0.so", "libusb" },     { "libqt6keychain.so", "QtKeychain" }
    };
    QProcess readelf;
    // Lists only what the executable itself asks for in its dynamic section, not what those
    // libraries load in turn.
    readelf.start("readelf", { "-d", RUNDIVO_EXE });
    QVERIFY(readelf.waitForFinished(30000));
    QCOMPARE(readelf.exitCode(), 0);
    const QString legal = DlgObjectAbout::getLegal();
    const QRegularExpression needed("\\(NEEDED\\)\\s+Shared library: \\[([^\\]]+)\\]");
    QStringList seen;
    for (const QRegularExpressionMatch &match :
         needed.globalMatch(QString::fromLocal8Bit(readelf.readAllStandardOutput()))) {
        const QString library = match.captured(1);
        seen << library;
        if (system.match(library).hasMatch())
            continue;
        QString title;
        for (const auto &[prefix, name] : named) {
            if (library.startsWith(prefix))
                title = name;
        }
        // A newly linked library fails here until it has an entry in the list above and a heading
        // of that title on the legal page.
        QVERIFY2(!title.isEmpty(), qPrintable("linked, but not acknowledged: " + library));
        QVERIFY2(legal.contains("<h3>" + title + "</h3>"), qPrintable(title));
    }
    // Guards against an empty list: if readelf's wording no longer fitted the expression, the loop
    // would run zero times and check nothing.
    QVERIFY(seen.contains("libpng16.so.16"));
    // Always there, whatever the linker keeps: the libraries named in the dialog's own text, and
    // the web libraries that outputs carry.
    for (const char *title :
         { "libPNG", "zlib", "libJPEG", "libTIFF", "Little CMS", "OpenSSL", "lottie-web", "QRCode.js", "PDF.js" })
        QVERIFY2(legal.contains(QStringLiteral("<h3>%1</h3>").arg(QLatin1String(title))), title);
}

int main(int argc, char **argv)
{
    TestApplication app(argc, argv);
    // Set before any test runs, and the reason for a main() of its own: QTEST_MAIN would create a
    // plain Qt application instead.
    zvApp = &app;
    TestDlgObjectAbout test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dlgobjectabout.moc"
