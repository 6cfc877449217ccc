// The share dialog: the code and QR code follow typing, the clipboard, saved pictures read
// back with zbarimg, escaping of the address, and failed saves.
#include "support/widgetstesting.h"
#include "widgets/zvshareurldialog.h"

#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// 22 bytes: a version 2 symbol (25 modules) at medium error correction.
const QString ShortAddress = QStringLiteral("https://example.com/ab");

// Answers the save chooser with a name and message boxes with OK, keeping what was shown.
struct SaveAnswerer : DialogAnswerer
{
    // The handler returns the result code for the dialog it was given, and notes each dialog in
    // seen before answering. An empty answer stands for a user who cancels the chooser. The
    // handler is handed to the base class before seen is constructed, so it must not run until
    // this constructor has ended.
    explicit SaveAnswerer(const QString &answer)
        : DialogAnswerer([this, answer](QDialog *dialog) {
            if (auto *chooser = qobject_cast<QFileDialog *>(dialog)) {
                seen << chooser->windowTitle() + QLatin1Char('|') + chooser->nameFilters().join(QLatin1String(";;"));
                if (answer.isEmpty())
                    return int(QDialog::Rejected);
                chooser->selectFile(answer);
                return int(QDialog::Accepted);
            }
            auto *box = qobject_cast<QMessageBox *>(dialog);
            seen << (box ? box->text() : QString());
            return int(QMessageBox::Ok);
        })
    {
    }
    // One entry for each dialog, in order: "title|filters" for a file chooser, the text for a
    // message box, an empty string for anything else. Tests read its size as the number of dialogs
    // shown.
    QStringList seen;
};

// Reads a picture back with an independent decoder. With --raw the output is just the decoded
// text, and trimmed() takes off the line end. The marker text can equal no address, so a timeout
// shows up as a failed comparison that names its cause.
QString zbar(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("zbarimg"), { QStringLiteral("--quiet"), QStringLiteral("--raw"), path });
    if (!process.waitForFinished(30000))
        return QStringLiteral("<zbarimg hung>");
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

class TestZvShareUrlDialog : public QObject
{
    Q_OBJECT
private:
    // Created in initTestCase() and deleted in cleanupTestCase(), so one scope spans all the tests
    // of the class.
    TestSettingsScope *m_settings = nullptr;

private slots:
    void initTestCase() { m_settings = new TestSettingsScope; }
    void cleanupTestCase() { delete m_settings; }

    void layoutAndStart();
    void typingFollowsEveryKey();
    void sizesAndClipboard();
    void copyTexts();
    void savedPictureReadsBack_data();
    void savedPictureReadsBack();
    void cancelKeepsDialogOpen();
    void failedSaveWarnsAndStays();
    void failedSaveUnderSizeLimit();
    void noQrImage_data();
    void noQrImage();
    void addressEscapedForAttribute();
};

void TestZvShareUrlDialog::layoutAndStart()
{
    ZvShareUrlDialog dialog(nullptr, ShortAddress, true);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Share"));
    QVERIFY(dialog.urlEdit->isReadOnly());
    QVERIFY(dialog.embedEdit->isReadOnly());
    QCOMPARE(dialog.url(), ShortAddress);
    QVERIFY(dialog.embedEdit->toPlainText().startsWith(QStringLiteral("<iframe src='https://example.com/ab' ")));
    for (QPushButton *button :
         { dialog.copyUrlButton, dialog.copyCodeButton, dialog.copyQrButton, dialog.saveQrButton }) {
        QVERIFY(button->text().isEmpty());
        QVERIFY(!button->icon().isNull());
        // In a QDialog, Enter typed in a line edit clicks an auto-default button, which here would
        // copy or save and close the dialog.
        QVERIFY(!button->autoDefault());
        QCOMPARE(button->iconSize(), QSize(20, 20));
    }
    QCOMPARE(dialog.copyUrlButton->toolTip(), QStringLiteral("Copy to Clipboard"));
    QCOMPARE(dialog.saveQrButton->toolTip(), QStringLiteral("Save as Image"));
    QCOMPARE(dialog.urlEdit->height(), dialog.copyUrlButton->sizeHint().height());
}

void TestZvShareUrlDialog::typingFollowsEveryKey()
{
    ZvShareUrlDialog dialog;
    QVERIFY(dialog.embedEdit->toPlainText().isEmpty());
    QVERIFY(dialog.qrImage.isNull());
    QString typed;
    // Every prefix counts as an address: after the first key the code must already hold src='h',
    // after the second src='ht', each with a QR image.
    for (const QChar c : QStringLiteral("http://a.b/c")) {
        QTest::keyClick(dialog.urlEdit, c.toLatin1());
        typed += c;
        QVERIFY(dialog.embedEdit->toPlainText().contains(QStringLiteral("src='%1'").arg(typed)));
        QVERIFY(!dialog.qrImage.isNull());
    }
    const QImage before = dialog.qrImage;
    const QString code = dialog.embedEdit->toPlainText();
    // setText() emits textChanged but not textEdited, so this shows that code and picture follow
    // the user's edits, not changes made by the program.
    dialog.urlEdit->setText(QStringLiteral("http://other.example/"));
    QCOMPARE(dialog.qrImage, before);
    QCOMPARE(dialog.embedEdit->toPlainText(), code);
}

void TestZvShareUrlDialog::sizesAndClipboard()
{
    ZvShareUrlDialog dialog(nullptr, ShortAddress);
    // 25 modules plus a margin of 2 on each side make 29, with one pixel for each module.
    QCOMPARE(dialog.qrImage.size(), QSize(29, 29));
    QCOMPARE(dialog.qrLabel->pixmap().size(), QSize(250, 250));
    dialog.show();
    // The dialog has to be shown first, or the check that the click closed it would hold without
    // any click.
    dialog.copyQrButton->click();
    QVERIFY(!dialog.isVisible());
    const QImage copied = QApplication::clipboard()->image();
    // 29 modules at 16 pixels each give 464.
    QCOMPARE(copied.size(), QSize(464, 464));
    // Modules stay sharp: every 16 x 16 block is one colour.
    QCOMPARE(copied.pixelColor(32, 32), copied.pixelColor(47, 47));
    // Pixel 32 is 2 * 16, so it belongs to module 2, the first one inside the margin and the dark
    // corner of a finder pattern. name() leaves out alpha, so only the colours are compared.
    QCOMPARE(copied.pixelColor(32, 32).name(), dialog.qrImage.pixelColor(2, 2).name());
}

void TestZvShareUrlDialog::copyTexts()
{
    ZvShareUrlDialog dialog(nullptr, ShortAddress);
    dialog.show();
    dialog.copyUrlButton->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(QApplication::clipboard()->text(), ShortAddress);
    // The first copy closed the dialog, so it is shown again to make the second closing visible.
    dialog.show();
    dialog.copyCodeButton->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("<iframe src='https://example.com/ab' frameborder='0' width='640' height='480' "
                            "allow='accelerometer; magnetometer; gyroscope; fullscreen; autoplay; clipboard-write; "
                            "encrypted-media; xr-spatial-tracking; gamepad;' allowfullscreen></iframe>"));
}

void TestZvShareUrlDialog::savedPictureReadsBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic");
    // The first bytes of the file prove that the name's ending chose the format: a JPEG written
    // under a .png name would still load as an image, but would fail here.
    QTest::newRow("png") << "code.png" << QByteArray("\x89PNG", 4);
    QTest::newRow("jpg") << "code.jpg" << QByteArray("\xff\xd8\xff", 3);
}

void TestZvShareUrlDialog::savedPictureReadsBack()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // The & must reach the QR code as it is, not as the HTML entity that belongs in the iframe
    // code.
    const QString address = QStringLiteral("https://example.com/view?p=1&x=2");
    ZvShareUrlDialog dialog(nullptr, address);
    dialog.show();
    SaveAnswerer answerer(path);
    dialog.saveQrButton->click();
    // A single entry also means that no warning box followed the chooser.
    QCOMPARE(answerer.seen, QStringList{ QStringLiteral("Save File|Images (*.png *.jpg *.tif)") });
    QVERIFY(!dialog.isVisible());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(magic.size()) == magic);
    QCOMPARE(QImage(path).size(), dialog.exportImage().size());
    QCOMPARE(zbar(path), address);
    // The chosen name is used as it stands, and no second file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{ name });
}

void TestZvShareUrlDialog::cancelKeepsDialogOpen()
{
    ZvShareUrlDialog dialog(nullptr, ShortAddress);
    dialog.show();
    // Braces are needed: with parentheses around QString() this line would declare a function.
    SaveAnswerer answerer{ QString() };
    dialog.saveQrButton->click();
    // Only the chooser was shown; cancelling is not reported as a failed save.
    QCOMPARE(answerer.seen.size(), 1);
    QVERIFY(dialog.isVisible());
}

void TestZvShareUrlDialog::failedSaveWarnsAndStays()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qrcode.png"));
    // A folder of that name makes the write fail for any user, while a write-protected folder
    // would not stop root.
    QVERIFY(QDir().mkpath(path)); // a folder in the way
    ZvShareUrlDialog dialog(nullptr, ShortAddress);
    dialog.show();
    SaveAnswerer answerer(path);
    dialog.saveQrButton->click();
    QCOMPARE(answerer.seen.size(), 2);
    QCOMPARE(answerer.seen.at(1), QStringLiteral("The QR code could not be saved as '%1'.").arg(path));
    QVERIFY(dialog.isVisible());
    // The failed save must not have removed or replaced what stood at the path.
    QVERIFY(QFileInfo(path).isDir());
}

void TestZvShareUrlDialog::failedSaveUnderSizeLimit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qrcode.tif"));
    ZvShareUrlDialog dialog(nullptr, ShortAddress);
    dialog.show();
    // The size limit holds for a whole process, and a lowered hard limit cannot be raised again
    // without privileges. A child takes the limit, so the tests that follow can still write files.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The default action of SIGXFSZ ends the process. Once it is ignored, a write beyond the
        // limit returns an error that the save code can handle.
        signal(SIGXFSZ, SIG_IGN);
        // With 512 bytes allowed the file can still be created and begun, so the save fails
        // part-way, unlike in the test with the folder.
        struct rlimit fileSize = { 512, 512 };
        setrlimit(RLIMIT_FSIZE, &fileSize);
        SaveAnswerer answerer(path);
        dialog.saveQrButton->click();
        // The child reports through its exit code, because a QVERIFY failing there would not reach
        // the parent's results. The size is checked first, as at(1) needs two entries.
        const bool asExpected = answerer.seen.size() == 2 && answerer.seen.at(1).startsWith("The QR code could not") &&
                                dialog.isVisible() && !QFileInfo::exists(path);
        if (!asExpected)
            fprintf(stderr, "%s %d %d\n", qPrintable(answerer.seen.join(" / ")), dialog.isVisible(),
                    QFileInfo::exists(path));
        // _exit() runs no destructors or exit handlers, so the child's copy of dir does not delete
        // the folder that the parent still checks.
        _exit(asExpected ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    // Hidden files are listed too, so a partly written temporary file with a leading dot would be
    // noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestZvShareUrlDialog::noQrImage_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("label");
    QTest::newRow("empty") << QString() << "No address to show as a QR code.";
    // 20 + 3000 = 3020 bytes, more than the largest QR symbol holds at even the lowest error
    // correction (2953).
    QTest::newRow("too long") << QStringLiteral("https://example.com/") + QString(3000, QLatin1Char('x'))
                              << "The address is too long for a QR code.";
}

void TestZvShareUrlDialog::noQrImage()
{
    QFETCH(QString, address);
    QFETCH(QString, label);
    ZvShareUrlDialog dialog(nullptr, address);
    QVERIFY(dialog.qrImage.isNull());
    QVERIFY(!dialog.copyQrButton->isEnabled());
    QVERIFY(!dialog.saveQrButton->isEnabled());
    QVERIFY(dialog.copyUrlButton->isEnabled());
    QCOMPARE(dialog.qrLabel->text(), label);
    // Typing a short address brings the buttons back.
    dialog.urlEdit->clear();
    // The key press is what counts as an edit; clear() changes the text from the program, as
    // setText() does.
    QTest::keyClicks(dialog.urlEdit, QStringLiteral("x"));
    QVERIFY(dialog.copyQrButton->isEnabled());
    QVERIFY(dialog.saveQrButton->isEnabled());
}

void TestZvShareUrlDialog::addressEscapedForAttribute()
{
    // Unescaped, the ' would end the src value and the > the tag, and the rest would become markup
    // of its own.
    const QString address = QStringLiteral("https://e.example/a'><script>alert(1)</script>&b=\"c\"");
    ZvShareUrlDialog dialog(nullptr, address);
    const QString code = dialog.iframeCode();
    QVERIFY(!code.contains(QStringLiteral("<script>")));
    // Python's parser finds one iframe and no other tag, with the address as its source.
    const char *script = "import sys, html.parser\n"
                         "class P(html.parser.HTMLParser):\n"
                         "    tags = []\n"
                         "    def handle_starttag(self, tag, attrs): self.tags.append((tag, dict(attrs)))\n"
                         "p = P(); p.feed(sys.stdin.read()); p.close()\n"
                         "assert [t for t, a in p.tags] == ['iframe'], p.tags\n"
                         "sys.stdout.write(p.tags[0][1]['src'])\n";
    QProcess python;
    python.start(QStringLiteral("python3"), { QStringLiteral("-c"), QString::fromLatin1(script) });
    QVERIFY(python.waitForStarted());
    python.write(code.toUtf8());
    // The script reads its input to the end, so it would wait forever if the channel stayed open.
    python.closeWriteChannel();
    QVERIFY(python.waitForFinished(30000));
    // A failed assert in the script ends Python with a non-zero code, so this is the check for a
    // single iframe tag.
    QCOMPARE(python.exitCode(), 0);
    // The parser undoes the escaping of attribute values, so the exact address has to come out
    // again.
    QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()), address);
}

// The class is declared in a .cpp file, so its moc output has to be included here, after the
// declaration.
QTEST_MAIN(TestZvShareUrlDialog)
#include "tst_zvshareurldialog.moc"
