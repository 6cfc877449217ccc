// The project controller: recent files, saving through the save chooser, image
// import, the follow-up signals of its slots and the edits it refuses.
#include "support/projecttesting.h"

#include "controller/zvobjectprojectcontroller.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectinput.h"
#include "project/elements/zvobjectelementmaskpoly.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"

#include <QFileDialog>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The tests clear, fill and read this settings key themselves, so they check what the controller
// really stored and not just what it reports.
const QString recentKey = QStringLiteral("general/recentfiles");

// A missing key gives an empty list, which is the state init leaves for each test.
QStringList storedRecentFiles() { return QSettings().value(recentKey).toStringList(); }

} // namespace

// Each test starts from a new controller with the template project loaded, no file name and an
// empty undo stack. Dialogs are answered by a handler in ZvModalSeam, so no test waits for a user.
class TestZvObjectProjectController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void recentFiles_data();
    void recentFiles();
    void saveAsStartPath_data();
    void saveAsStartPath();
    void saveAsSuffix_data();
    void saveAsSuffix();
    void saveCancelled();
    void saveExistingFile();
    void saveFailure();
    void saveFailureShown();
    void isNewAndDummy();
    void createElementOpensProperties();
    void modifyElementSignals();
    void addImage();
    void nullRecordsIgnored();
    void gridBeyondCap();

private:
    // Answers the save chooser with a name (empty: Cancel) and records where it started.
    void answerSave(const QString &name);

    QScopedPointer<ProjectTestScope> m_scope;
    // One folder for all tests, removed with the test object. Files stay from one test to the
    // next, so tests use names of their own or delete what they wrote.
    QTemporaryDir m_dir;
    // The file the chooser had selected when it opened, noted before the answer is given; a
    // cancelled save fills it too.
    QString m_startFile;
    QString m_startFolder;
    // Texts of the message boxes answered since the last call of answerSave, which empties the
    // list.
    QStringList m_boxes;
    QScopedPointer<ZvObjectProjectController> m_controller;
};

void TestZvObjectProjectController::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
}

void TestZvObjectProjectController::init()
{
    QSettings().remove(recentKey);
    m_controller.reset(new ZvObjectProjectController);
    QVERIFY(m_controller->project()->load(QStringLiteral(":/resources/new_project.rdvx"), {}));
    // Loading leaves the project with a file name. Without clearing it, saveFile would take the
    // project as one that has a file and would not open the chooser.
    m_controller->project()->setProjectFilename(QString());
    // Gives every test a clean, new project to start from; isNew and isClean both depend on the
    // stack.
    m_controller->clearUndoStack();
}

void TestZvObjectProjectController::cleanup()
{
    // The controller goes first, while the dialog handler is still in place.
    m_controller.reset();
    // The handler from answerSave holds a pointer to this object and the answer of the finished
    // test, so it must not stay for the next one.
    ZvModalSeam::setHandler({});
    m_scope.reset(new ProjectTestScope);
}

void TestZvObjectProjectController::answerSave(const QString &name)
{
    m_boxes.clear();
    // The name is captured by value because the handler runs during a later save, after answerSave
    // has returned.
    ZvModalSeam::setHandler([this, name](QDialog *dialog) {
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        // Any dialog that is not the chooser is answered with Ok; if it is a message box, its text
        // is kept for the test to check.
        if (!chooser) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                m_boxes << box->text();
            return int(QMessageBox::Ok);
        }
        m_startFolder = chooser->directory().absolutePath();
        // value(0) gives an empty string when the chooser starts with nothing selected, where an
        // index would run past the end.
        m_startFile = chooser->selectedFiles().value(0);
        if (name.isEmpty())
            return int(QDialog::Rejected);
        chooser->selectFile(name);
        return int(QDialog::Accepted);
    });
}

void TestZvObjectProjectController::recentFiles_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("signalled");
    QStringList ten;
    // Runs from /p/10.rdvx down to /p/1.rdvx, since the newest file stands first. Ten entries is
    // the most the list keeps.
    for (int i = 10; i >= 1; --i)
        ten << QStringLiteral("/p/%1.rdvx").arg(i);
    // /p/11.rdvx goes in front and /p/1.rdvx, the oldest, drops off, so the length stays ten.
    QStringList eleven = ten;
    eleven.prepend("/p/11.rdvx");
    eleven.removeLast();
    QStringList fifthFirst = ten;
    // Index 4 holds /p/6.rdvx, so the expected order is 6, 10, 9, 8, 7, 5 and on down to 1: moved,
    // not listed twice.
    fifthFirst.move(4, 0);
    QTest::newRow("first") << QStringList() << "/p/1.rdvx" << QStringList{ "/p/1.rdvx" } << true;
    QTest::newRow("eleventh pushes the oldest out") << ten << "/p/11.rdvx" << eleven << true;
    QTest::newRow("fifth again moves to the front") << ten << ten[4] << fifthFirst << true;
    // The list comes out as it was, but the change signal is still expected.
    QTest::newRow("first again stays") << ten << ten[0] << ten << true;
    // A path inside the program's resources is not a user's file: it is not stored and sends no
    // signal.
    QTest::newRow("built-in template") << ten << ":/resources/new_project.rdvx" << ten << false;
    // An empty name is not stored either, but unlike the template it does send the signal.
    QTest::newRow("empty name") << ten << "" << ten << true;
}

void TestZvObjectProjectController::recentFiles()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, file);
    QFETCH(QStringList, expected);
    QFETCH(bool, signalled);
    // init removed the key, so the "first" row runs with the key missing and not with an empty
    // list stored under it.
    if (!stored.isEmpty())
        QSettings().setValue(recentKey, stored);
    QSignalSpy spy(m_controller.data(), &ZvObjectProjectController::signalRecentFilesChanged);
    m_controller->addRecentFile(file);
    QCOMPARE(storedRecentFiles(), expected);
    QCOMPARE(spy.count(), signalled ? 1 : 0);
}

void TestZvObjectProjectController::saveAsStartPath_data()
{
    QTest::addColumn<QString>("imageFolder");
    QTest::addColumn<bool>("dotBase");
    QTest::addColumn<QString>("expected"); // "@" stands for the test folder
    // Without images or a file name the chooser starts in the documents folder with the template's
    // name.
    QTest::newRow("new project") << QString() << false
                                 << QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                                        "/new_project.rdvx";
    // The folder gives the project its name: images in object/ lead to object/object.rdvx.
    QTest::newRow("images in one folder") << "object" << false << "@/object/object.rdvx";
    // No images count for the folder of a strip, so the base "." stays "./".
    QTest::newRow("base path ./") << "shots" << true << "@/shots/a.rdvx";
}

void TestZvObjectProjectController::saveAsStartPath()
{
    QFETCH(QString, imageFolder);
    QFETCH(bool, dotBase);
    QFETCH(QString, expected);
    expected.replace("@", m_dir.path());
    if (!imageFolder.isEmpty()) {
        const QString folder = m_dir.filePath(imageFolder);
        // Just the folder is created. The two .jpg files do not exist; addImage is given their
        // paths alone.
        QDir().mkpath(folder);
        m_controller->addImage(folder + "/a.jpg", {}, 0, false);
        m_controller->addImage(folder + "/b.jpg", {}, 1, false);
    }
    if (dotBase) {
        m_controller->project()->config->input->setInputType(InputTypeStrip);
        m_controller->project()->config->setBasePath(QStringLiteral("."));
    }
    // Makes sure the row really has the base path it is about before the chooser is opened.
    if (dotBase)
        QCOMPARE(m_controller->project()->basePath(true), QStringLiteral("./"));
    // Cancelling is enough, because the handler notes the start file before it answers, and
    // nothing gets written.
    answerSave(QString());
    QVERIFY(!m_controller->saveAsFile());
    QCOMPARE(m_startFile, expected);
}

// The project suffix is added when the typed name has none; a suffix the user typed, even .xml, is
// kept.
void TestZvObjectProjectController::saveAsSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("no suffix") << "mine"
                               << "mine.rdvx";
    QTest::newRow("project suffix") << "mine.rdvx"
                                    << "mine.rdvx";
    QTest::newRow("other suffix") << "mine.xml"
                                  << "mine.xml";
}

void TestZvObjectProjectController::saveAsSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    // Makes the project modified, so isClean below can only hold if the save marked the stack
    // clean.
    m_controller->slotAddUndoDummy("edit");
    answerSave(m_dir.filePath(typed));
    QVERIFY(m_controller->saveAsFile());
    QVERIFY(m_controller->isClean());
    QVERIFY(QFileInfo::exists(m_dir.filePath(written)));
    QVERIFY(xmllintAccepts(m_dir.filePath(written)));
    QCOMPARE(m_controller->project()->projectFilename(), m_dir.filePath(written));
    QCOMPARE(storedRecentFiles().value(0), m_dir.filePath(written));
    // Two rows write mine.rdvx. A file left by the first would let the existence check of the
    // second pass without a save.
    QFile::remove(m_dir.filePath(written));
}

// The project has no file, so saveFile asks for a name as well. Cancelling leaves it modified and
// puts nothing in the recent files.
void TestZvObjectProjectController::saveCancelled()
{
    m_controller->slotAddUndoDummy("edit");
    answerSave(QString());
    QVERIFY(!m_controller->saveFile());
    QVERIFY(!m_controller->isClean());
    QVERIFY(storedRecentFiles().isEmpty());
}

void TestZvObjectProjectController::saveExistingFile()
{
    const QString file = m_dir.filePath("existing.rdvx");
    // Saves through the project and not the controller, which gives it a file name before the
    // controller is asked to save.
    QVERIFY(m_controller->project()->save(file, {}));
    m_controller->slotAddUndoDummy("edit");
    ZvModalSeam::setHandler([](QDialog *) -> int {
        // qFail is called directly because the QFAIL macro contains a plain return, which does not
        // fit a lambda that returns int.
        QTest::qFail("no chooser for a project with a file", __FILE__, __LINE__);
        return QDialog::Rejected;
    });
    QVERIFY(m_controller->saveFile());
    QVERIFY(m_controller->isClean());
}

// A write that fails: false, still modified, and the name is in the recent files.
void TestZvObjectProjectController::saveFailure()
{
    const QString file = m_dir.filePath("limited/big.rdvx");
    QDir().mkpath(m_dir.filePath("limited"));
    m_controller->slotAddUndoDummy("edit");
    answerSave(file);
    // The size limit holds for a whole process, and a lowered hard limit cannot normally be raised
    // again, so the failing save runs in a child and the later tests keep their limits.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // By default this signal ends the process when a write passes the limit. Ignored, the
        // write returns an error that the save can report.
        signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both 1000 bytes, less than the project file needs, so the write
        // fails part of the way.
        struct rlimit limit = { 1000, 1000 };
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = m_controller->saveAsFile();
        // _exit skips destructors and exit handlers, so the child does not delete the temporary
        // folder it shares with the parent. The recorded boxes exist only in the child's memory,
        // so everything is checked here and passed on as exit code 0 or 1.
        _exit(
            !saved && !m_controller->isClean() && storedRecentFiles() == QStringList{ file } &&
                    m_boxes ==
                        QStringList{
                            QStringLiteral("The file is larger than the system allows: could not write %1").arg(file) }
                ? 0
                : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this is checked before the code is read.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

// Save under the project's own name, where a file now stands in the way of its folder: the
// write's warning box, and the project stays unsaved.
void TestZvObjectProjectController::saveFailureShown()
{
    const QString folder = m_dir.filePath("moved");
    const QString file = folder + "/p.rdvx";
    QVERIFY(QDir().mkpath(folder));
    // This first save works and gives the project its name; the folder is then replaced by a plain
    // file called "moved", so the folder cannot be made again.
    QVERIFY(m_controller->project()->save(file, {}));
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(writeTestFile(folder, "a file"));
    m_controller->slotAddUndoDummy("edit");
    QStringList boxes;
    ZvModalSeam::setHandler([&boxes](QDialog *dialog) {
        // Title and text are joined with a bar, so one comparison covers both and also shows that
        // exactly one box came up.
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
        return int(QMessageBox::Ok);
    });
    QVERIFY(!m_controller->saveFile());
    QCOMPARE(boxes,
             QStringList{ QStringLiteral("Warning|A file is in the way of its folder: could not write %1").arg(file) });
    QVERIFY(!m_controller->isClean());
    // A failed save must not lose the name, so the user can clear the way and save again to the
    // same place.
    QCOMPARE(m_controller->project()->projectFilename(), file);
}

void TestZvObjectProjectController::isNewAndDummy()
{
    QVERIFY(m_controller->isNew());
    QVERIFY(m_controller->isClean());
    m_controller->slotModifyCrop("Modify Crop", 1, 2, 3, 4, CropMouse);
    QVERIFY(!m_controller->isNew());
    m_controller->undoStack()->undo();
    // The undone command is still on the stack for redo, so the project does not count as new;
    // after clearUndoStack it does.
    QVERIFY(!m_controller->isNew());
    m_controller->clearUndoStack();
    QVERIFY(m_controller->isNew());
    // The dummy changes no project data but is a step on the stack, which is enough to make the
    // project count as modified.
    m_controller->slotAddUndoDummy("Nothing");
    QVERIFY(!m_controller->isClean());
    QCOMPARE(m_controller->undoStack()->text(0), QStringLiteral("Nothing"));
    m_controller->cleanUndoStack();
    QVERIFY(m_controller->isClean());
}

void TestZvObjectProjectController::createElementOpensProperties()
{
    QSignalSpy open(m_controller.data(), &ZvObjectProjectController::signalOpenProperties);
    // Calls the slot by name with two arguments, which works because its third parameter has a
    // default. With that default the properties are opened; the direct call below passes false and
    // the count stays at 1.
    QMetaObject::invokeMethod(m_controller.data(), "slotCreateObjectElement", Q_ARG(QString, "Create Hotspot"),
                              Q_ARG(ZvObjectElementSPtr, QSharedPointer<ZvObjectElementPointHotspot>::create()));
    QCOMPARE(open.count(), 1);
    m_controller->slotCreateObjectElement("Create Mask", QSharedPointer<ZvObjectElementMaskPoly>::create(), false);
    QCOMPARE(open.count(), 1);
    QCOMPARE(m_controller->project()->elements.size(), 2);
    QCOMPARE(m_controller->undoStack()->text(1), QStringLiteral("Create Mask"));
}

void TestZvObjectProjectController::modifyElementSignals()
{
    auto point = QSharedPointer<ZvObjectElementPointHotspot>::create();
    m_controller->slotCreateObjectElement("Create", point, false);
    // The copy has to be made before the title changes, because the slot is given the old and the
    // new state of the element.
    const ZvObjectElementSPtr before = point->cloneElement();
    point->title = "t";
    // Created after the element is added, so signals from adding it are not in the count of 2.
    QSignalSpy edited(m_controller->project().data(), &ZvObjectProject::activeObjectElementEdited);
    m_controller->slotModifyObjectElement("Modify Hotspot", before, point, ElementTitle);
    QCOMPARE(edited.count(), 2); // the command's redo, then the controller
}

// An image of the grid is stored relative to the project once it has a file.
void TestZvObjectProjectController::addImage()
{
    const ZvObjectProjectSPtr project = m_controller->project();
    // The project needs a file first, because the image path is stored relative to the file's
    // folder: shots/a.jpg beside p.rdvx. lastImageFolder keeps the full path.
    QVERIFY(project->save(m_dir.filePath("p.rdvx"), {}));
    QDir().mkpath(m_dir.filePath("shots"));
    m_controller->addImage(m_dir.filePath("shots/a.jpg"), {}, 0, false);
    QCOMPARE(project->image(0)->fileName, QStringLiteral("shots/a.jpg"));
    QCOMPARE(project->lastImageFolder, m_dir.filePath("shots"));
    QCOMPARE(m_controller->undoStack()->text(0), QStringLiteral("Insert Input Image"));
}

// Hands each editing slot an empty record. They must return before they push, since a command
// built on a null record would fail in its redo.
void TestZvObjectProjectController::nullRecordsIgnored()
{
    ZvObjectProjectController &c = *m_controller;
    c.slotModifyProjectSettings(nullptr);
    c.slotModifyObjectInput("t", nullptr, InputColumns);
    c.slotReplaceInputImage({}, "x");
    c.slotInsertInputImage({}, 0, false);
    c.slotRemoveInputImage({});
    // One image is null and the other is real, so checking just one of the two is not enough.
    c.slotSwapInputImages("t", {}, c.project()->image(0));
    // The list itself is not empty but holds a null image, so its entries have to be checked too.
    c.slotMoveInputImages("t", { ZvObjectImageSPtr() }, 0);
    c.slotCreateObjectElement("t", {});
    c.slotModifyObjectElement("t", {}, {}, ElementTitle);
    c.slotDeleteObjectElement("t", {});
    c.slotModifyUserdata(nullptr, "t");
    c.slotModifyViewingParameters(nullptr, VpStartColumn, "t");
    c.slotModifyCropObject("t", nullptr, CropX);
    c.slotModifyLevels("t", nullptr, LevelsGamma);
    c.slotModifySharpen("t", nullptr, SharpenAmount);
    c.slotModifyMasks("t", nullptr, MasksFeather);
    c.slotAddGuide("t", nullptr);
    c.slotModifyGuide("t", nullptr);
    c.slotDeleteGuide("t", nullptr);
    c.slotCreateOutput(nullptr, QDomNode(), "t");
    c.slotDeleteOutput(nullptr, "t");
    c.slotModifyOutput(nullptr, nullptr, OutputQuality, "t");
    QCOMPARE(c.undoStack()->count(), 0);
}

void TestZvObjectProjectController::gridBeyondCap()
{
    auto *input = new ZvObjectInput(m_controller->project());
    // 10000 x 10000 x 10000 is 1,000,000,000,000 images. In 32-bit arithmetic that wraps to
    // -727,379,968, which would pass as below any cap, so the size has to be counted without
    // overflow.
    input->columns = 10000;
    input->rows = 10000;
    input->states = 10000;
    m_controller->slotModifyObjectInput("Modify Project Dimensions", input, InputDimensions);
    QCOMPARE(m_controller->undoStack()->count(), 0);
    // The template's 12 columns must stay in the project and in its config alike, so the two do
    // not drift apart after a refusal.
    QCOMPARE(m_controller->project()->columns, 12);
    QCOMPARE(m_controller->project()->config->input->columns(), 12);
    auto *fits = new ZvObjectInput(m_controller->project());
    // A size within the cap goes through the same slot, which shows that the first call was
    // refused for its size.
    fits->columns = 500;
    m_controller->slotModifyObjectInput("Modify Project Columns", fits, InputColumns);
    QCOMPARE(m_controller->project()->columns, 500);
}

QTEST_MAIN(TestZvObjectProjectController)
#include "tst_zvobjectprojectcontroller.moc"
