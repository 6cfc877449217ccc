/*
 * Drives the path editors of the widget library, a line edit, a label and an audio label, against
 * a small temporary folder tree, and checks which path each stores, shows, opens or reveals. Most
 * tests set a base folder and a value, then act through a chooser, prompt, menu, drop or click.
 * Helper objects alive in the test's scope answer the modal dialogs and menus and record what they
 * were shown, so a helper must exist before the call that opens its dialog. The tree is built once
 * in initTestCase and shared by the tests, while the editors are created afresh in each test.
 */
#include "support/widgetstesting.h"
#include "widgets/zvaudiofilelabeledit.h"
#include "widgets/zvfilelabel.h"
#include "widgets/zvfilelabeledit.h"
#include "widgets/zvfilelineedit.h"
#include "widgets/zvfilepathtools.h"

#include <QAudioDevice>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMediaDevices>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// Answers a file or folder chooser with a path and keeps what it was asked.
struct ChooserAnswer
{
    QString answer; // empty: cancel
    // The fields from here to nameField are overwritten by each chooser that opens, so they
    // describe the latest one.
    QString directory;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    // Starts as AnyFile, a mode no test expects, so a comparison with Directory or ExistingFile
    // also proves that a chooser opened.
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    QString filter;
    QString title;
    QString nameField;
    // Declared last: the members it writes to are built before it and outlive it. The lambda holds
    // this, so a copied or moved ChooserAnswer would still write into the first object.
    DialogAnswerer answerer{ [this](QDialog *dialog) {
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        // Another kind of dialog is turned down and leaves the recorded fields as they were.
        if (!chooser)
            return int(QDialog::Rejected);
        // Everything is recorded before the answer is looked at, so a test can leave the answer
        // empty, cancel the chooser and still read where it started.
        directory = chooser->directory().absolutePath();
        acceptMode = chooser->acceptMode();
        fileMode = chooser->fileMode();
        filter = chooser->nameFilters().join(QStringLiteral(";;"));
        title = chooser->windowTitle();
        // fileNameEdit is the object name of the name box in Qt's own file dialog. A dialog
        // without that box leaves nameField unchanged.
        if (auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            nameField = name->text();
        if (answer.isEmpty())
            return int(QDialog::Rejected);
        // The chooser first moves to the parent of the answer and then selects it, which works for
        // files and folders alike: p/proj is selected from within p.
        chooser->setDirectory(QFileInfo(answer).absolutePath());
        chooser->selectFile(answer);
        return int(QDialog::Accepted);
    } };
};

// Both copy and move are offered, and true means that the widget accepted the event and settled on
// copy. The event only points at the mime data, so mime has to live until sendEvent returns.
bool dragAccepted(QWidget *widget, const QList<QUrl> &urls)
{
    QMimeData mime;
    mime.setUrls(urls);
    QDragEnterEvent event(QPoint(2, 2), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted() && event.dropAction() == Qt::CopyAction;
}

// Enters (accepted, so the widget becomes the drop target) and drops.
void drop(QWidget *widget, const QList<QUrl> &urls)
{
    // On failure QVERIFY leaves just this helper. The failure is recorded and no drop is sent, but
    // the calling test runs on to its next check.
    QVERIFY(dragAccepted(widget, urls));
    QMimeData mime;
    mime.setUrls(urls);
    QDropEvent event(QPointF(2, 2), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// QIcon has no equality operator, so icons are compared as pixels. One size and one format for
// both sides are needed, as images that differ in either are not equal.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Rows reach the test through QFETCH, by column name and exact type.
class TestZvFilePathEditors : public QObject
{
    Q_OBJECT
private:
    // Owned by hand: created in initTestCase and deleted in cleanupTestCase, so it spans all tests
    // of the class.
    TestSettingsScope *m_settings = nullptr;
    QTemporaryDir m_root; // stands for "/": holds p/proj, p/other and a.png
    // Absolute path of p/proj, the base folder in most tests.
    QString m_proj;
    QString m_documents;

    // The argument must be relative, since QTemporaryDir::filePath gives an empty string for an
    // absolute one. An empty argument gives the root itself, which folderMode uses.
    QString path(const QString &relative) const { return m_root.filePath(relative); }

private slots:
    void initTestCase()
    {
        // Comes first so that the documents folder below is looked up while this scope is in
        // force.
        m_settings = new TestSettingsScope;
        m_proj = path(QStringLiteral("p/proj"));
        // The images lie inside the project, one level above it, beside it and two levels above
        // it, one for each case of the relative path rule. Each file holds just "x", so sound.wav
        // exists but cannot be played.
        for (const char *file : { "p/proj/img/a.png", "p/a.png", "p/other/b.png", "a.png", "p/proj/sound.wav" })
            QVERIFY(writeTestFile(path(QString::fromLatin1(file)), "x"));
        QVERIFY(QDir().mkpath(path(QStringLiteral("p/proj/out"))));
        m_documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QDir().mkpath(m_documents));
        // Gives the relative value rel/proj a real folder to resolve to under the documents
        // folder, which chooserStartFolders relies on.
        QVERIFY(QDir().mkpath(QDir(m_documents).filePath(QStringLiteral("rel/proj"))));
    }
    void cleanupTestCase() { delete m_settings; }

    void relativePathRule_data()
    {
        QTest::addColumn<QString>("base");   // "proj" for the project folder
        QTest::addColumn<QString>("chosen"); // under the root folder
        QTest::addColumn<bool>("absolutePaths");
        QTest::addColumn<QString>("stored"); // "@" + path: that absolute path
        QTest::newRow("inside") << "proj"
                                << "p/proj/img/a.png" << false << "img/a.png";
        QTest::newRow("parent") << "proj"
                                << "p/a.png" << false << "../a.png";
        QTest::newRow("sibling") << "proj"
                                 << "p/other/b.png" << false << "../other/b.png";
        // Seen from p/proj this file would be ../../a.png. One step up is still stored as a
        // relative path, two steps keep the path absolute.
        QTest::newRow("two levels up") << "proj"
                                       << "a.png" << false << "@a.png";
        QTest::newRow("absolute wanted") << "proj"
                                         << "p/proj/img/a.png" << true << "@p/proj/img/a.png";
        // This row and the two after it have a base that is not an absolute folder on disk: none,
        // a Qt resource path and a relative path. The chosen path then stays absolute although
        // absolutePaths is false.
        QTest::newRow("empty base") << ""
                                    << "p/proj/img/a.png" << false << "@p/proj/img/a.png";
        QTest::newRow("resource base") << ":/images"
                                       << "p/proj/img/a.png" << false << "@p/proj/img/a.png";
        QTest::newRow("relative base") << "rel/proj"
                                       << "p/proj/img/a.png" << false << "@p/proj/img/a.png";
    }
    // Sends one chosen path through both editors, first set directly and then picked in the
    // chooser. All four ways have to store the same value for a row.
    void relativePathRule()
    {
        QFETCH(QString, base);
        QFETCH(QString, chosen);
        QFETCH(bool, absolutePaths);
        QFETCH(QString, stored);
        if (base == QLatin1String("proj"))
            base = m_proj;
        // Expands the mark to a full path, so "@a.png" becomes the root folder followed by /a.png.
        if (stored.startsWith(QLatin1Char('@')))
            stored = path(stored.mid(1));
        const QString chosenPath = path(chosen);

        ZvFileLineEdit line;
        line.baseFolder = base;
        line.absolutePaths = absolutePaths;
        line.setRawFilename(chosenPath);
        QCOMPARE(line.text(), QDir::toNativeSeparators(stored));

        ZvFileLabelEdit label;
        label.baseFolder = base;
        label.absolutePaths = absolutePaths;
        label.setFile(chosenPath);
        // The label keeps two spellings: file() and the tooltip use forward slashes, while the
        // shown text uses the separators of the platform.
        QCOMPARE(label.file(), stored);
        QCOMPARE(label.text(), QDir::toNativeSeparators(stored));
        QCOMPARE(label.toolTip(), stored);
        // currentFile() has to lead back from the stored value to the chosen file: ../a.png seen
        // from p/proj is p/a.png again. cleanPath removes the ".." steps before comparing. For an
        // empty or relative base, stored is already the absolute path.
        QCOMPARE(QDir::cleanPath(label.currentFile()), QDir::cleanPath(QDir(base).isRelative() ? stored : chosenPath));

        // The same through the file chooser of both editors.
        ChooserAnswer chooser;
        chooser.answer = chosenPath;
        ZvFileLineEdit chosenLine;
        chosenLine.baseFolder = base;
        chosenLine.absolutePaths = absolutePaths;
        // Picking a file counts as one finished edit, so an owner listening to editingFinished is
        // told exactly once.
        QSignalSpy lineFinished(&chosenLine, &QLineEdit::editingFinished);
        chosenLine.openFileDialog();
        QCOMPARE(chosenLine.text(), QDir::toNativeSeparators(stored));
        QCOMPARE(lineFinished.count(), 1);
        ZvFileLabelEdit chosenLabel;
        chosenLabel.baseFolder = base;
        chosenLabel.absolutePaths = absolutePaths;
        QSignalSpy labelFinished(&chosenLabel, &ZvFileLabelEdit::editingFinished);
        chosenLabel.openFileDialog();
        QCOMPARE(chosenLabel.file(), stored);
        QCOMPARE(labelFinished.count(), 1);
    }

    void folderMode_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("absolutePaths");
        QTest::addColumn<QString>("stored");
        // The base folder itself is stored as ".", which keeps it distinct from an empty value.
        QTest::newRow("the base folder") << "p/proj" << false << ".";
        QTest::newRow("a subfolder") << "p/proj/out" << false << "out";
        QTest::newRow("absolute wanted") << "p/proj/out" << true << "@p/proj/out";
        // An empty name stands for the root folder. It lies two levels above p/proj, so it stays
        // absolute under the same rule as for files.
        QTest::newRow("outside") << "" << false << "@";
    }
    void folderMode()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, absolutePaths);
        QFETCH(QString, stored);
        // The chosen folder is cleaned in the same way below, so both sides are spelled alike,
        // without a trailing slash.
        if (stored.startsWith(QLatin1Char('@')))
            stored = QDir::cleanPath(path(stored.mid(1)));
        ChooserAnswer chooser;
        chooser.answer = QDir::cleanPath(path(chosen));
        ZvFileLineEdit line;
        line.folderMode = true;
        line.baseFolder = m_proj;
        line.absolutePaths = absolutePaths;
        line.openFileDialog();
        QCOMPARE(chooser.fileMode, QFileDialog::Directory);
        QCOMPARE(line.text(), QDir::toNativeSeparators(stored));
        ZvFileLabelEdit label;
        label.folderMode = true;
        label.baseFolder = m_proj;
        label.absolutePaths = absolutePaths;
        label.openFileDialog();
        QCOMPARE(label.file(), stored);
    }

    // A folder that is not there yet: the chooser opens in the nearest one that is, and offers
    // no folder name to choose.
    void startsInAnExistingFolder_data()
    {
        QTest::addColumn<bool>("folderMode");
        QTest::newRow("folder chooser") << true;
        QTest::newRow("file chooser") << false;
    }
    void startsInAnExistingFolder()
    {
        QFETCH(bool, folderMode);
        // The answer stays empty: the chooser is cancelled, and just its start folder and name box
        // matter.
        ChooserAnswer chooser;
        ZvFileLabelEdit label;
        label.folderMode = folderMode;
        label.openExisting = false;
        label.baseFolder = m_proj;
        // Neither output nor html5 exists under p/proj, so walking up from either value ends at
        // p/proj itself.
        label.setFile(folderMode ? QStringLiteral("output/html5") : QStringLiteral("output/html5/index.html"));
        label.openFileDialog();
        QCOMPARE(chooser.directory, QDir(m_proj).absolutePath());
        // Leftover parts of the missing folders must not appear in the name box. The file name
        // index.html may.
        QVERIFY2(!chooser.nameField.contains(QLatin1String("output")) &&
                     !chooser.nameField.contains(QLatin1String("html5")),
                 qPrintable(chooser.nameField));
    }

    void emptyValueAndTextOrder()
    {
        ZvFileLabelEdit label;
        label.baseFolder = m_proj;
        label.setFile(QString());
        // An empty value is drawn as "-". The base class call reads what is on screen, while the
        // label's own text() hides this placeholder and returns an empty string.
        QCOMPARE(label.QLabel::text(), QStringLiteral("-"));
        QCOMPARE(label.text(), QString());
        QCOMPARE(label.currentFile(), m_proj);

        label.setFile(path(QStringLiteral("p/proj/img/a.png")));
        QCOMPARE(label.file(), QStringLiteral("img/a.png"));
        // setText replaces the stored path as well as the shown text: file() goes from img/a.png
        // to empty.
        label.setText(QString());
        QCOMPARE(label.QLabel::text(), QStringLiteral("-"));
        QCOMPARE(label.file(), QString());
        label.setText(QStringLiteral("free text"));
        QCOMPARE(label.text(), QStringLiteral("free text"));
        QCOMPARE(label.file(), QString());
        // Free text is not reported by file(), yet currentFile() still resolves it against the
        // base folder.
        QCOMPARE(label.currentFile(), m_proj + QStringLiteral("/free text"));
        label.setFile(QStringLiteral("img\\a.png"));
        QCOMPARE(label.file(), QStringLiteral("img/a.png"));

        // An address must pass through unchanged. Path cleaning would merge the double slash and
        // resolve the "..", turning this one into https:/a.png.
        const QString address = QStringLiteral("https://example.org/../a.png");
        label.setFile(address);
        QCOMPARE(label.text(), address);
        QCOMPARE(label.file(), address);
    }

    void chooserStartFolders()
    {
        // With no answer set, each chooser below is cancelled. The values therefore change only
        // through the setText, setFile and clear calls between the steps.
        ChooserAnswer chooser;
        ZvFileLineEdit line;
        line.baseFolder = m_proj;
        line.filter = QStringLiteral("Images (*.png *.jpg)");
        line.dialogCaption = QStringLiteral("Pick an image");
        QSignalSpy finished(&line, &QLineEdit::editingFinished);
        line.openFileDialog(); // empty: the base folder
        QCOMPARE(chooser.directory, m_proj);
        QCOMPARE(chooser.acceptMode, QFileDialog::AcceptOpen);
        QCOMPARE(chooser.fileMode, QFileDialog::ExistingFile);
        QCOMPARE(chooser.filter, line.filter);
        QCOMPARE(chooser.title, line.dialogCaption);
        QCOMPARE(finished.count(), 0); // cancelled
        QCOMPARE(line.text(), QString());
        line.setText(QStringLiteral("out"));
        line.openFileDialog(); // the value resolved
        QCOMPARE(chooser.directory, m_proj + QStringLiteral("/out"));
        line.setText(QStringLiteral("https://example.org/x.png"));
        line.openFileDialog(); // an address: the base folder
        QCOMPARE(chooser.directory, m_proj);
        line.baseFolder.clear();
        line.openFileDialog(); // and without one the documents folder
        QCOMPARE(chooser.directory, m_documents);
        line.setText(QStringLiteral("rel/proj"));
        line.openFileDialog(); // a relative start lies in the documents folder
        QCOMPARE(chooser.directory, QDir(m_documents).filePath(QStringLiteral("rel/proj")));
        // With openExisting off the editor asks for a file to save, so the chooser changes its
        // accept mode.
        line.openExisting = false;
        line.openFileDialog();
        QCOMPARE(chooser.acceptMode, QFileDialog::AcceptSave);

        ZvFileLabelEdit label;
        label.baseFolder = m_proj;
        label.setFile(QStringLiteral("https://example.org/x.png"));
        // Here the two editors differ: the line edit above fell back to its base folder for an
        // address, while the label goes to the documents folder even though a base folder is set.
        label.openFileDialog(); // an address: the documents folder
        QCOMPARE(chooser.directory, m_documents);
        label.setFile(QStringLiteral("missing/new.png"));
        label.openFileDialog(); // a missing file: the base folder when opening
        QCOMPARE(chooser.directory, m_proj);
        QCOMPARE(label.file(), QStringLiteral("missing/new.png"));
    }

    // The sound chooser of the skin editor: several existing files, no parent window.
    void chooseSeveralFiles()
    {
        const QString first = m_proj + QStringLiteral("/one.mp3");
        const QString second = m_proj + QStringLiteral("/two.mp3");
        // The chooser runs in ExistingFiles mode, so both files have to be on disk before they are
        // selected.
        for (const QString &path : { first, second }) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QString title;
        QString filter;
        QString directory;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        // Starts as a non-null pointer, so the later comparison with nullptr shows that the dialog
        // was seen and had no parent.
        QObject *parent = this;
        bool answer = true;
        // Captures by reference, so changing answer between two calls switches this one answerer
        // from accepting to cancelling.
        DialogAnswerer answerer{ [&](QDialog *dialog) {
            auto *chooser = qobject_cast<QFileDialog *>(dialog);
            if (!chooser)
                return int(QDialog::Rejected);
            title = chooser->windowTitle();
            filter = chooser->nameFilters().join(QStringLiteral(";;"));
            directory = chooser->directory().absolutePath();
            mode = chooser->fileMode();
            parent = chooser->parent();
            if (!answer)
                return int(QDialog::Rejected);
            // Several names go into one name box, each in quotes and separated by spaces.
            chooser->selectFile(QStringLiteral("\"one.mp3\" \"two.mp3\""));
            return int(QDialog::Accepted);
        } };
        // The blank after ";;" is there on purpose: the filter read back from the chooser must
        // have lost it.
        const QString sounds = QStringLiteral("Sound Files (*.mp3 *.ogg *.ac3);; All Files(*.*)");
        QCOMPARE(ZvFilePath::chooseFiles(nullptr, QStringLiteral("Add mp3 Sound"), m_proj, sounds),
                 (QStringList{ first, second }));
        QCOMPARE(title, QStringLiteral("Add mp3 Sound"));
        QCOMPARE(filter, QStringLiteral("Sound Files (*.mp3 *.ogg *.ac3);;All Files(*.*)"));
        QCOMPARE(directory, m_proj);
        QCOMPARE(mode, QFileDialog::ExistingFiles);
        QCOMPARE(parent, nullptr);
        answer = false;
        QVERIFY(ZvFilePath::chooseFiles(nullptr, QStringLiteral("Add mp3 Sound"), m_proj, sounds).isEmpty());
    }

    void renamePrompt()
    {
        ZvFileLabelEdit label;
        label.baseFolder = m_proj;
        label.setFile(path(QStringLiteral("p/proj/img/a.png")));
        QSignalSpy finished(&label, &ZvFileLabelEdit::editingFinished);
        QString answer = QStringLiteral("img/b.png");
        QStringList seen;
        // One answerer serves both the name prompt and the warning that may follow. A prompt adds
        // three strings to seen and a message box adds two, and the checks below count on that
        // order.
        DialogAnswerer answerer([&](QDialog *dialog) {
            if (auto *prompt = qobject_cast<QInputDialog *>(dialog)) {
                seen << prompt->windowTitle() << prompt->labelText() << prompt->textValue();
                prompt->setTextValue(answer);
                return int(QDialog::Accepted);
            }
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                seen << box->windowTitle() << box->text();
            return int(QMessageBox::Ok);
        });
        label.editable = false; // a double click still renames
        QTest::mouseDClick(&label, Qt::LeftButton);
        QCOMPARE(seen, (QStringList{ "Filename", "Filename:", QDir::toNativeSeparators("img/a.png") }));
        QCOMPARE(label.file(), QStringLiteral("img/b.png"));
        QCOMPARE(finished.count(), 1);

        seen.clear();
        // With clearable off an empty name is refused: the warning follows the prompt, the old
        // path stays and editingFinished is not emitted again.
        label.clearable = false;
        answer.clear();
        label.editFile();
        QCOMPARE(seen, (QStringList{ "Filename", "Filename:", QDir::toNativeSeparators("img/b.png"), "Warning",
                                     "The filename cannot be empty!" }));
        QCOMPARE(label.file(), QStringLiteral("img/b.png"));
        QCOMPARE(finished.count(), 1);

        seen.clear();
        label.folderMode = true;
        label.editFile();
        // mid(3) skips the title, label and text of the prompt and leaves the two strings of the
        // warning.
        QCOMPARE(seen.mid(3), (QStringList{ "Warning", "The directory name cannot be empty!" }));
        QCOMPARE(seen.first(), QStringLiteral("Directory Name"));

        label.clearable = true; // clearable: an empty name clears
        label.editFile();
        QCOMPARE(label.file(), QString());
        QCOMPARE(label.text(), QString());
        // Clearing through the prompt is a real change and is reported, so the count goes from 1
        // to 2.
        QCOMPARE(finished.count(), 2);

        label.setText(QStringLiteral("free")); // no stored path: only the shown text changes
        answer = QStringLiteral("other");
        label.editFile();
        QCOMPARE(label.text(), QStringLiteral("other"));
        QCOMPARE(label.file(), QString());
    }

    void contextMenus_data()
    {
        QTest::addColumn<bool>("clearable");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("entries"); // empty: no menu
        // Clear and Edit each depend on their own option, and "|" marks the separator below them.
        // The reveal entry appears here although the value is empty. With both options off it
        // needs a value, and without one no menu opens at all.
        QTest::newRow("both") << true << true << "" << QStringList{ "Clear", "Edit", "|", "Open in Finder" };
        QTest::newRow("clear only") << true << false << "a.png" << QStringList{ "Clear", "|", "Open in Finder" };
        QTest::newRow("edit only") << false << true << "a.png" << QStringList{ "Edit", "|", "Open in Finder" };
        QTest::newRow("neither, a value") << false << false << "a.png" << QStringList{ "Open in Finder" };
        QTest::newRow("neither, empty") << false << false << "" << QStringList{};
    }
    void contextMenus()
    {
        QFETCH(bool, clearable);
        QFETCH(bool, editable);
        QFETCH(QString, value);
        QFETCH(QStringList, entries);
        ZvFileLabelEdit label;
        label.clearable = clearable;
        label.editable = editable;
        label.setFile(value);
        MenuAnswerer menus;
        sendContextMenu(&label);
        // Checks the number of menus as well as the entries, because an empty list alone would not
        // tell an empty menu from none.
        QCOMPARE(menus.shown, entries.isEmpty() ? 0 : 1);
        QCOMPARE(menus.entries, entries);
    }

    void clearEntryAndLineEditMenus()
    {
        ZvFileLabelEdit label;
        label.setFile(QStringLiteral("a.png"));
        QSignalSpy finished(&label, &ZvFileLabelEdit::editingFinished);
        {
            // The inner block ends this answerer before the next one is created further down.
            MenuAnswerer menus(QStringLiteral("Clear"));
            sendContextMenu(&label);
        }
        QCOMPARE(label.file(), QString());
        QCOMPARE(finished.count(), 1);

        ZvFileLineEdit line;
        {
            MenuAnswerer menus;
            sendContextMenu(&line);
            QVERIFY(menus.entries.size() > 1); // empty: the standard menu
            QVERIFY(!menus.entries.contains(QStringLiteral("Open in Finder")));
        }
        // Once there is text, the line edit's own menu takes the place of the standard one.
        line.setText(QStringLiteral("a.png"));
        MenuAnswerer menus;
        sendContextMenu(&line);
        QCOMPARE(menus.entries, QStringList{ QStringLiteral("Open in Finder") });
    }

    void drops()
    {
        // Whether a dropped file is welcome is decided by its suffix, ignoring case: A.PNG matches
        // *.png and y.PsD matches *.psd. The test creates neither p/a.tif nor /x/y.PsD.
        const QUrl png = QUrl::fromLocalFile(path(QStringLiteral("p/proj/img/A.PNG")));
        const QUrl tif = QUrl::fromLocalFile(path(QStringLiteral("p/a.tif")));
        ZvFileLineEdit line;
        ZvFileLabelEdit label;
        for (QWidget *widget : { static_cast<QWidget *>(&line), static_cast<QWidget *>(&label) }) {
            // Patterns from all groups of the filter count together, so *.psd from the second
            // group is accepted too.
            line.filter = label.filter = QStringLiteral("Images (*.png *.jpg);;All (*.psd)");
            QVERIFY(dragAccepted(widget, { png }));
            QVERIFY(!dragAccepted(widget, { tif }));
            QVERIFY(!dragAccepted(widget, { tif, png })); // only the first counts
            QVERIFY(dragAccepted(widget, { QUrl::fromLocalFile(QStringLiteral("/x/y.PsD")), tif }));
            // Without a filter the editors take no drops, not even of a file accepted a moment
            // ago.
            line.filter = label.filter = QString();
            QVERIFY(!dragAccepted(widget, { png }));
        }

        line.baseFolder = label.baseFolder = m_proj;
        line.filter = label.filter = QStringLiteral("Images (*.png);;Web (*)");
        QSignalSpy lineDropped(&line, &ZvFileLineEdit::fileDropped);
        QSignalSpy lineFinished(&line, &QLineEdit::editingFinished);
        // Two files are dropped and just the first is stored, made relative to the base folder. A
        // drop is announced by fileDropped and not by editingFinished.
        drop(&line, { QUrl::fromLocalFile(path(QStringLiteral("p/other/b.png"))), png });
        QCOMPARE(line.text(), QDir::toNativeSeparators(QStringLiteral("../other/b.png")));
        QCOMPARE(lineDropped.count(), 1);
        QCOMPARE(lineFinished.count(), 0);

        QSignalSpy labelDropped(&label, &ZvFileLabelEdit::fileDropped);
        QSignalSpy labelFinished(&label, &ZvFileLabelEdit::editingFinished);
        drop(&label, { png });
        QCOMPARE(label.file(), QStringLiteral("img/A.PNG"));
        // A web address is stored as it is, although a base folder is set.
        drop(&label, { QUrl(QStringLiteral("https://example.org/c.png")) });
        QCOMPARE(label.file(), QStringLiteral("https://example.org/c.png"));
        QCOMPARE(labelDropped.count(), 2);
        QCOMPARE(labelFinished.count(), 0);
    }

    void revealGoesToTheFileManager()
    {
        DesktopRecorder desktop;
        ZvFileLabelEdit label;
        label.baseFolder = m_proj;
        label.setFile(path(QStringLiteral("p/proj/img/a.png")));
        {
            MenuAnswerer menus(QStringLiteral("Open in Finder"));
            sendContextMenu(&label);
        }
        ZvFileLineEdit line;
        line.baseFolder = m_proj;
        line.setText(QStringLiteral("out"));
        line.openInFinder();
        ZvFileLabel plain(QStringLiteral("shown"), nullptr, Qt::WindowFlags(), true);
        plain.setFile(path(QStringLiteral("a.png")));
        plain.openInFinder();
        // What is revealed is the resolved path: img/a.png and out become absolute through the
        // base folder, while the plain label passes on the path it was given.
        QCOMPARE(desktop.revealed, (QStringList{ m_proj + QStringLiteral("/img/a.png"), m_proj + QStringLiteral("/out"),
                                                 path(QStringLiteral("a.png")) }));
        QVERIFY(desktop.opened.isEmpty());

        // The label exists before the translator is installed, so its menu entry has to pick up
        // the new language by the time the menu opens.
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/translations/rundivo_en.qm")));
        QCoreApplication::installTranslator(&english);
        MenuAnswerer menus;
        sendContextMenu(&label);
        // Other tests look for the source text "Open in Finder", so the translation must be gone
        // again before they run.
        QCoreApplication::removeTranslator(&english);
        QCOMPARE(menus.entries.last(), QStringLiteral("Show in File Manager"));
    }

    // A value holding "://" opens in the browser only for web addresses.
    void addressesOpenOnlyOnTheWeb()
    {
        DesktopRecorder desktop;
        ZvFileLabelEdit label;
        // Of these six values the two web addresses are opened, in this order. The other four are
        // neither opened nor handed to the file manager.
        for (const char *value : { "https://example.org/a", "http://example.org/b", "file:///etc/passwd",
                                   "javascript://x%0Aalert(1)", "ftp://example.org/c", "smb://host/share" }) {
            label.setFile(QString::fromLatin1(value));
            label.openInFinder();
        }
        QCOMPARE(desktop.opened, (QList<QUrl>{ QUrl(QStringLiteral("https://example.org/a")),
                                               QUrl(QStringLiteral("http://example.org/b")) }));
        QVERIFY(desktop.revealed.isEmpty());
    }

    // Whatever the owner does with an editor's own "Open..." button, nothing outlives the owner,
    // and nothing is deleted twice.
    void browseButtonsGoWithTheOwner_data()
    {
        QTest::addColumn<bool>("lineEdit");
        QTest::addColumn<QString>("use");
        // Two editors times five uses give ten rows. The row name is put together from both parts,
        // and the test branches on the second.
        for (const bool lineEdit : { false, true }) {
            const char *kind = lineEdit ? "line edit, " : "label, ";
            for (const char *use : { "left alone", "placed", "replaced", "replaced, not placed", "deleted, replaced" })
                QTest::newRow(qPrintable(QLatin1String(kind) + QLatin1String(use)))
                    << lineEdit << QString::fromLatin1(use);
        }
    }
    void browseButtonsGoWithTheOwner()
    {
        QFETCH(bool, lineEdit);
        QFETCH(QString, use);
        auto owner = std::make_unique<QWidget>();
        auto *row = new QHBoxLayout(owner.get());
        // Both editors convert to this shared type, so the steps below handle browseButton the
        // same way for either one.
        ZvFilePathOptions *options = nullptr;
        if (lineEdit) {
            // Created without a parent: adding it to the layout of owner makes owner its parent.
            // The label below is given its parent directly.
            auto *edit = new ZvFileLineEdit;
            row->addWidget(edit);
            options = edit;
        } else {
            auto *edit = new ZvFileLabelEdit(QString(), owner.get());
            row->addWidget(edit);
            options = edit;
        }
        // A QPointer turns null when its object is destroyed, which lets the test ask about the
        // buttons after the owner is gone.
        const QPointer<QPushButton> own(options->browseButton);
        QPointer<QPushButton> replacement;
        if (use == QLatin1String("placed")) {
            // Placing the button gives it the owner as parent, so both the widget tree and the
            // editor have a claim on it. It must still be deleted just once.
            row->addWidget(options->browseButton);
        } else if (use != QLatin1String("left alone")) {
            // From here until the assignment below browseButton points at a deleted object, and
            // nothing may use it in between.
            if (use.startsWith(QLatin1String("deleted")))
                delete options->browseButton;
            replacement = new QPushButton;
            // The editor's pointer now leads to the new button, yet the first one still has to
            // disappear with the owner. In the "not placed" rows the replacement gets no parent
            // here, so no layout or parent set by this test deletes it.
            options->browseButton = replacement;
            if (!use.endsWith(QLatin1String("not placed")))
                row->addWidget(replacement);
        }
        // Makes sure the first button was still alive until now. Otherwise the check after the
        // reset could pass without showing anything.
        QVERIFY(own || use.startsWith(QLatin1String("deleted")));
        owner.reset();
        QVERIFY(!own);
        QVERIFY(!replacement);
    }

    void clickableLabel()
    {
        // The "-" placeholder is not a link, so clicking it emits nothing.
        ZvFileLabel label(QStringLiteral("-"), nullptr, Qt::WindowFlags(), true);
        QSignalSpy activated(&label, &QLabel::linkActivated);
        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(activated.count(), 0);
        label.setText(QStringLiteral("img/a.png"));
        QTest::mouseClick(&label, Qt::RightButton);
        // Of the right and left click just the left one counts, and linkActivated carries the
        // shown text as its argument.
        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.first().first().toString(), QStringLiteral("img/a.png"));
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
    }

    void soundPreviewButton()
    {
        ZvAudioFileLabelEdit sound;
        sound.baseFolder = m_proj;
        QVERIFY(!sound.playButton->isEnabled());
        QCOMPARE(iconImage(sound.playButton->icon()), iconImage(QIcon(QStringLiteral(":/images/media_play.png"))));
        // A stored path is not enough for the play button: the file must exist once resolved
        // against the base folder. The content does not matter, as sound.wav holds a single
        // letter.
        sound.setFile(QStringLiteral("missing.wav"));
        QVERIFY(!sound.playButton->isEnabled());
        sound.setFile(path(QStringLiteral("p/proj/sound.wav")));
        QVERIFY(sound.playButton->isEnabled());
        sound.setText(QStringLiteral("sound.wav")); // a free text is no stored sound
        QVERIFY(!sound.playButton->isEnabled());
        sound.setFile(QStringLiteral("sound.wav"));
        QVERIFY(sound.playButton->isEnabled());
        sound.clear();
        QVERIFY(!sound.playButton->isEnabled());

        // The slot is called directly, so the icon change can be checked without playing anything.
        // Paused shows the play icon, just as a stopped player does.
        sound.audioStateChanged(QMediaPlayer::PlayingState);
        QCOMPARE(iconImage(sound.playButton->icon()), iconImage(QIcon(QStringLiteral(":/images/media_stop.png"))));
        sound.audioStateChanged(QMediaPlayer::PausedState);
        QCOMPARE(iconImage(sound.playButton->icon()), iconImage(QIcon(QStringLiteral(":/images/media_play.png"))));
        // Guards the comparisons above: if both images failed to load, two empty icons would be
        // equal and those checks would prove nothing.
        QVERIFY(iconImage(QIcon(QStringLiteral(":/images/media_play.png"))) !=
                iconImage(QIcon(QStringLiteral(":/images/media_stop.png"))));
    }

    void soundPreviewPlays()
    {
#ifndef ZV_FFMPEG
        // A build without ffmpeg fails here instead of skipping, so the missing tool is noticed. A
        // machine without an audio output is skipped below.
        QFAIL("ffmpeg was missing when the tests were configured: scripts/install-deps installs it");
#else
        if (QMediaDevices::audioOutputs().isEmpty())
            QSKIP("no audio output");
        const QString wav = path(QStringLiteral("p/proj/tone.wav"));
        QProcess ffmpeg;
        // Generates a three second sine tone, as a real sound is needed here. The -y option
        // overwrites a leftover file instead of asking, which would block the test.
        ffmpeg.start(QStringLiteral(ZV_FFMPEG), { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                  QStringLiteral("sine=frequency=440:duration=3"), wav });
        // False if ffmpeg cannot start or is still running after 30 seconds. An error inside
        // ffmpeg shows up in the exit code instead.
        QVERIFY(ffmpeg.waitForFinished(30000));
        QCOMPARE(ffmpeg.exitCode(), 0);
        ZvAudioFileLabelEdit sound;
        sound.baseFolder = m_proj;
        sound.setFile(wav);
        QVERIFY(sound.playButton->isEnabled());
        sound.playButton->click();
        // Playback starts asynchronously, so the state is polled for up to ten seconds instead of
        // being read once.
        QTRY_COMPARE_WITH_TIMEOUT(sound.mediaPlayer()->playbackState(), QMediaPlayer::PlayingState, 10000);
        QCOMPARE(iconImage(sound.playButton->icon()), iconImage(QIcon(QStringLiteral(":/images/media_stop.png"))));
        // The same button stops a running sound, so the tone has to last until this click.
        sound.playButton->click();
        QTRY_COMPARE(sound.mediaPlayer()->playbackState(), QMediaPlayer::StoppedState);
        QCOMPARE(iconImage(sound.playButton->icon()), iconImage(QIcon(QStringLiteral(":/images/media_play.png"))));
#endif
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the class. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestZvFilePathEditors)
#include "tst_zvfilepatheditors.moc"
