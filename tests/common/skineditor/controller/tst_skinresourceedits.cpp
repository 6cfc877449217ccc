/*
 * Drives the controller's slots for skin settings, file lists and sounds, and checks the model
 * after the edit and again after undo. A test takes a prefilled fixture, builds a controller on
 * its model and works through the controller's undo stack. File and sound entries are often
 * compared by pointer, because an edit or an undo has to keep the same object in the same place
 * and not put a copy there. The sound tests write real files into a temporary folder, and the
 * chooser test replaces the editor window by a fake host with prepared answers.
 */
#include "support/skinlisttestutil.h"

#include "skineditor/controller/zvskincontroller.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

// Skin settings, external and local files and sounds through the controller's slots.
class TestSkinResourceEdits : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot ending in _data first and runs the test of the same name once for each
    // row it adds.
    void clearedTextIsOneBlank_data();
    void clearedTextIsOneBlank();
    void onlyNumbersRebuildTheCanvas();

    void rearrangeExternalFiles_data();
    void rearrangeExternalFiles();
    void removedFileComesBackInPlace_data();
    void removedFileComesBackInPlace();
    void modifyKeepsTheEntry();
    void localRenameKeepsTheBytes();
    void modifyLogNamesTheNewUrl();

    void soundIds_data();
    void soundIds();
    void newSound();
    void soundChooser_data();
    void soundChooser();
    void droppedSoundsSkipMissingFiles();
    void noHostNoChooser();
    void undoneActiveSound();
    void deletedSoundComesBackInPlace();
    void deletingTheActiveSoundClearsIt();
};

// The codes are passed as plain numbers; the test turns them into the property enum and picks the
// matching text field.
void TestSkinResourceEdits::clearedTextIsOneBlank_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("style sheet") << 7;
    QTest::newRow("notes") << 8;
    QTest::newRow("language") << 9;
}

// Sending an empty text must store a single blank, and undo must bring back the text from before.
void TestSkinResourceEdits::clearedTextIsOneBlank()
{
    QFETCH(int, code);
    SkinListFixture fixture;
    // Returns a reference to the field itself, so each call shows its present value, after the
    // edit as well as after the undo.
    auto text = [&]() -> QString & {
        return code == 7   ? fixture.model->embeddedStylesheet
               : code == 8 ? fixture.model->skinNotes
                           : fixture.model->language;
    };
    const QString old = text();
    // With an empty text to begin with, the edit and the undo would prove nothing about the old
    // value.
    QVERIFY(!old.isEmpty());
    ZvSkinController controller(fixture.model);
    controller.slotModifySkinSettings(QString(), SkinPropertyCodes::CanvasProperties(code));
    QCOMPARE(text(), QStringLiteral(" "));
    controller.undoStack->undo();
    QCOMPARE(text(), old);
}

// Every edit reports a change of the model, but only the numeric margin asks the editor to
// rebuild: two text edits give two changed signals and no rebuild, and the margin then gives the
// first one.
void TestSkinResourceEdits::onlyNumbersRebuildTheCanvas()
{
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    QSignalSpy rebuilt(&controller, &ZvSkinController::signalUpdateEditor);
    QSignalSpy changed(fixture.model.data(), &SkinModel2::changed);
    controller.slotModifySkinSettings(QStringLiteral("fr"), SkinPropertyCodes::CanvasLanguage);
    controller.slotModifySkinSettings(QStringLiteral("Notes"), SkinPropertyCodes::CanvasSkinNotes);
    QCOMPARE(rebuilt.count(), 0);
    QCOMPARE(changed.count(), 2);
    controller.slotModifySkinSettings(20, SkinPropertyCodes::CanvasMarginTop);
    QCOMPARE(rebuilt.count(), 1);
    QCOMPARE(fixture.model->marginTop, 20);
}

// The target is the index the entry has after the move. Moving 0 to 2 takes A out, leaving B C D,
// and puts it in at 2: B C A D. Moving 3 to 1 puts D in front of B.
void TestSkinResourceEdits::rearrangeExternalFiles_data()
{
    QTest::addColumn<bool>("codeElement");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("order");
    for (bool code : { false, true }) {
        const char *list = code ? "code element" : "skin";
        QTest::addRow("%s: 0 to 2", list) << code << 0 << 2 << QStringLiteral("B C A D");
        QTest::addRow("%s: 3 to 1", list) << code << 3 << 1 << QStringLiteral("A D B C");
        QTest::addRow("%s: 1 to 1", list) << code << 1 << 1 << QStringLiteral("A B C D");
    }
}

// Every rearrangement is a step, also one that moves nothing; undo gives the order back.
void TestSkinResourceEdits::rearrangeExternalFiles()
{
    QFETCH(bool, codeElement);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, order);
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    // A reference to the code element's own list, so the slot below edits the fixture and not a
    // copy.
    QList<QSharedPointer<SkinExternalFile>> &codeFiles = fixture.codeOf()->externalFiles;
    // The skin's list holds raw pointers, so its entries are deleted before the list is cleared.
    // The code element's list holds shared pointers, and clearing is enough there.
    qDeleteAll(fixture.model->externalFiles);
    fixture.model->externalFiles.clear();
    codeFiles.clear();
    for (const char *name : { "A", "B", "C", "D" }) {
        SkinExternalFile *file = SkinListFixture::externalFile(QString::fromLatin1(name));
        if (codeElement)
            codeFiles.append(QSharedPointer<SkinExternalFile>(file));
        else
            fixture.model->externalFiles.append(file);
    }
    // Reads whichever list the row is about, so the same comparison serves before and after undo.
    auto urls = [&] {
        QStringList names;
        for (int i = 0; i < 4; ++i)
            names << (codeElement ? codeFiles.at(i)->url : fixture.model->externalFiles.at(i)->url);
        return names.join(QLatin1Char(' '));
    };
    // The two lists have different element types, so each branch calls the slot with its own kind
    // of list.
    if (codeElement)
        controller.slotRearrangeExternalFile(from, to, &codeFiles);
    else
        controller.slotRearrangeExternalFile(from, to, &fixture.model->externalFiles);
    QCOMPARE(controller.undoStack->count(), 1);
    QCOMPARE(controller.undoStack->text(0), QStringLiteral("Rearrange External File"));
    QCOMPARE(urls(), order);
    controller.undoStack->undo();
    QCOMPARE(urls(), QStringLiteral("A B C D"));
}

// The skin has three local and four external files at the start, so 2 and 3 are left after the
// removal.
void TestSkinResourceEdits::removedFileComesBackInPlace_data()
{
    QTest::addColumn<bool>("local");
    QTest::newRow("external file") << false;
    QTest::newRow("local file") << true;
}

// Scripts and style sheets load in list order: an undone removal must not move the entry.
void TestSkinResourceEdits::removedFileComesBackInPlace()
{
    QFETCH(bool, local);
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    // Holds the addresses of the entries in order, so both a copy of the removed file and a wrong
    // position would show up after undo.
    const QList<const void *> before = fixture.identities();
    // The first entry is removed, since an undo that merely appended it would then be noticed.
    if (local)
        controller.slotRemoveLocalFile(fixture.model->localFiles.at(0), &fixture.model->localFiles);
    else
        controller.slotRemoveExternalFile(fixture.model->externalFiles.at(0), &fixture.model->externalFiles);
    QCOMPARE(local ? fixture.model->localFiles.size() : fixture.model->externalFiles.size(), local ? 2 : 3);
    controller.undoStack->undo();
    QCOMPARE(fixture.identities(), before);
}

// A modification writes the new values into the existing entry instead of replacing the pointer in
// the list, so other holders of that pointer see the change. The file type changes along with the
// url, and undo restores both.
void TestSkinResourceEdits::modifyKeepsTheEntry()
{
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    SkinExternalFile *entry = fixture.model->externalFiles.at(1);
    QCOMPARE(entry->fileType, ExternalFileTypeCss);
    controller.slotModifyExternalFile(1, SkinListFixture::externalFile(QStringLiteral("https://x.org/s.js")),
                                      &fixture.model->externalFiles);
    QCOMPARE(fixture.model->externalFiles.at(1), entry);
    QCOMPARE(entry->url, QStringLiteral("https://x.org/s.js"));
    QCOMPARE(entry->fileType, ExternalFileTypeJs);
    QCOMPARE(fixture.model->externalFiles.size(), 4);
    controller.undoStack->undo();
    QCOMPARE(fixture.model->externalFiles.at(1), entry);
    QCOMPARE(entry->url, QStringLiteral("b.css"));
    QCOMPARE(entry->fileType, ExternalFileTypeCss);
}

// Only the name is taken from the object passed in. Its differing bytes are there to prove that
// the entry's data is left alone, in the edit and in the undo.
void TestSkinResourceEdits::localRenameKeepsTheBytes()
{
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    SkinLocalFile *entry = fixture.codeOf()->localFiles.at(1).data();
    const QByteArray bytes = entry->data;
    SkinLocalFile *renamed = SkinListFixture::localFile(QStringLiteral("new.txt"));
    renamed->data = "other bytes the rename must not take";
    controller.slotModifyLocalFile(1, renamed, &fixture.codeOf()->localFiles);
    QCOMPARE(fixture.codeOf()->localFiles.at(1).data(), entry);
    QCOMPARE(entry->fileName, QStringLiteral("new.txt"));
    QCOMPARE(entry->data, bytes);
    controller.undoStack->undo();
    QCOMPARE(entry->fileName, QStringLiteral("l2.txt"));
    QCOMPARE(entry->data, bytes);
}

// The modification and its undo write three lines together. All of them name the new url, also the
// undo line, although undo puts the old one back.
void TestSkinResourceEdits::modifyLogNamesTheNewUrl()
{
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    // Must exist before the slot is called, so that the lines of the edit itself are caught.
    UndoLogCatcher log;
    controller.slotModifyExternalFile(0, SkinListFixture::externalFile(QStringLiteral("later.js")),
                                      &fixture.model->externalFiles);
    controller.undoStack->undo();
    QCOMPARE(UndoLogCatcher::lines().size(), 3);
    for (const QString &line : UndoLogCatcher::lines())
        QVERIFY2(line.contains(QLatin1String("| External File:  \"later.js\"")), qPrintable(line));
    QVERIFY(UndoLogCatcher::lines().last().contains(QLatin1String("undo()")));
}

// The id ends at the first dot, so "intro.theme.mp3" gives "intro" and not "intro.theme". The
// other rows make sure that letters outside ASCII are neither lost nor replaced.
void TestSkinResourceEdits::soundIds_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("id");
    QTest::newRow("two dots") << QStringLiteral("intro.theme.mp3") << QStringLiteral("intro");
    QTest::newRow("Latin-1 letter") << QStringLiteral("café.mp3") << QStringLiteral("café");
    QTest::newRow("outside Latin-1") << QStringLiteral("звук.mp3") << QStringLiteral("звук");
}

// The id is the base name as it is; the same file twice gives two sounds.
void TestSkinResourceEdits::soundIds()
{
    QFETCH(QString, file);
    QFETCH(QString, id);
    QTemporaryDir folder;
    const QString path = writeSoundFile(folder.filePath(file));
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    controller.slotAddOneSound(path);
    controller.slotAddOneSound(path);
    // The fixture brings three sounds, so the two new ones are at 3 and 4.
    QCOMPARE(fixture.model->sounds.size(), 5);
    QCOMPARE(fixture.model->sounds.at(3)->id, id);
    QCOMPARE(fixture.model->sounds.at(4)->id, id);
    // Equal ids are allowed; the two entries are still separate objects.
    QVERIFY(fixture.model->sounds.at(3) != fixture.model->sounds.at(4));
}

// Checks the values a new sound starts with, and that its data is the whole content of the file.
void TestSkinResourceEdits::newSound()
{
    QTemporaryDir folder;
    const QString path = writeSoundFile(folder.filePath(QStringLiteral("bell.mp3")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    SkinListFixture fixture;
    // An active sound is set first, to show that adding one does not take over that role.
    fixture.model->setActiveSound(fixture.model->sounds.at(0));
    ZvSkinController controller(fixture.model);
    controller.slotAddOneSound(path);
    QCOMPARE(controller.undoStack->text(0), QStringLiteral("Add Sound"));
    const SkinSound *sound = fixture.model->sounds.last();
    QCOMPARE(sound->id, QStringLiteral("bell"));
    QCOMPARE(sound->level, 1.0f);
    QCOMPARE(sound->loop, -1);
    QCOMPARE(sound->frame, 0);
    QCOMPARE(sound->data, file.readAll());
    QCOMPARE(fixture.model->activeSound, fixture.model->sounds.at(0));
}

// One file gives a plain step without children. Several files are grouped as children of a single
// step, so one undo removes them all.
void TestSkinResourceEdits::soundChooser_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("commands");
    QTest::newRow("cancelled") << 0 << QString() << 0;
    QTest::newRow("one file") << 1 << QStringLiteral("Add Sound") << 0;
    QTest::newRow("three files") << 3 << QStringLiteral("Add Sounds") << 3;
}

void TestSkinResourceEdits::soundChooser()
{
    QFETCH(int, files);
    QFETCH(QString, text);
    QFETCH(int, commands);
    QTemporaryDir folder;
    SkinListFixture fixture;
    FakeSkinEditorHost host;
    // The fake host returns these paths when asked for files; with none it behaves like a
    // cancelled dialog.
    for (int i = 0; i < files; ++i)
        host.answer << writeSoundFile(folder.filePath(QStringLiteral("sound%1.mp3").arg(i)));
    ZvSkinController controller(fixture.model, &host);
    QSignalSpy changed(fixture.model.data(), &SkinModel2::changed);
    controller.slotAddSound();

    QCOMPARE(host.requests.size(), 1);
    QCOMPARE(host.requests.at(0).caption, QStringLiteral("Add mp3 Sound"));
    QCOMPARE(host.requests.at(0).directory, QStringLiteral("/sounds/folder"));
    QCOMPARE(host.requests.at(0).filter, QStringLiteral("Sound Files (*.mp3 *.ogg *.ac3);; All Files(*.*)"));
    // The remembered folder stays as it was, although the chosen files are in the temporary
    // folder.
    QCOMPARE(host.folder, QStringLiteral("/sounds/folder"));
    QCOMPARE(fixture.model->sounds.size(), 3 + files);
    if (files == 0) {
        QCOMPARE(controller.undoStack->count(), 0);
        // Cancelling still emits changed once, though nothing has been added.
        QCOMPARE(changed.count(), 1);
        return;
    }
    QCOMPARE(controller.undoStack->count(), 1);
    QCOMPARE(controller.undoStack->text(0), text);
    QCOMPARE(controller.undoStack->command(0)->childCount(), commands);
    for (int i = 0; i < files; ++i)
        QCOMPARE(fixture.model->sounds.at(3 + i)->id, QStringLiteral("sound%1").arg(i));
    // A single undo goes back to the fixture's three sounds, however many files were chosen.
    controller.undoStack->undo();
    QCOMPARE(fixture.model->sounds.size(), 3);
}

// A file that does not exist is passed over and the rest still goes in. The step is called "Add
// Sounds" and has a child command even with one sound left, unlike a single file from the chooser.
void TestSkinResourceEdits::droppedSoundsSkipMissingFiles()
{
    QTemporaryDir folder;
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    const QString there = writeSoundFile(folder.filePath(QStringLiteral("there.mp3")));
    controller.slotAddMultipleSounds({ folder.filePath(QStringLiteral("missing.mp3")), there });
    QCOMPARE(controller.undoStack->count(), 1);
    QCOMPARE(controller.undoStack->text(0), QStringLiteral("Add Sounds"));
    QCOMPARE(controller.undoStack->command(0)->childCount(), 1);
    QCOMPARE(fixture.model->sounds.last()->id, QStringLiteral("there"));
}

// Without a host there is nobody to ask for files, and the slot ends as after a cancel: no step,
// one changed signal.
void TestSkinResourceEdits::noHostNoChooser()
{
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    QSignalSpy changed(fixture.model.data(), &SkinModel2::changed);
    controller.slotAddSound();
    QCOMPARE(controller.undoStack->count(), 0);
    QCOMPARE(changed.count(), 1);
}

// Undoing an added sound that has become the active one leaves no active sound; redo brings the
// same sound back last, not active.
void TestSkinResourceEdits::undoneActiveSound()
{
    QTemporaryDir folder;
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    controller.slotAddOneSound(writeSoundFile(folder.filePath(QStringLiteral("new.mp3"))));
    // The address is kept to recognise the object after redo. The undo command has to hold on to
    // the sound while it is out of the list, or redo could not bring the same one back.
    SkinSound *added = fixture.model->sounds.last();
    fixture.model->setActiveSound(added);
    controller.undoStack->undo();
    QCOMPARE(fixture.model->activeSound, nullptr);
    QVERIFY(!fixture.model->sounds.contains(added));
    controller.undoStack->redo();
    QCOMPARE(fixture.model->sounds.last(), added);
    QCOMPARE(fixture.model->activeSound, nullptr);
}

void TestSkinResourceEdits::deletedSoundComesBackInPlace()
{
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    // A copy of the list, so it keeps the original order while the model's own list changes.
    const QList<SkinSound *> before = fixture.model->sounds;
    controller.slotDeleteSound(before.at(1));
    QCOMPARE(controller.undoStack->text(0), QStringLiteral("Delete Sound"));
    // The extra parentheses keep the comma in the braces from being read as a separator of macro
    // arguments.
    QCOMPARE(fixture.model->sounds, (QList<SkinSound *>{ before.at(0), before.at(2) }));
    controller.undoStack->undo();
    QCOMPARE(fixture.model->sounds, before);
}

// The active sound is cleared on deletion, so the model does not point to an entry that has left
// the list. Undo puts the sound back at index 2 but does not make it active again.
void TestSkinResourceEdits::deletingTheActiveSoundClearsIt()
{
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    SkinSound *sound = fixture.model->sounds.at(2);
    fixture.model->setActiveSound(sound);
    controller.slotDeleteSound(sound);
    QCOMPARE(fixture.model->activeSound, nullptr);
    controller.undoStack->undo();
    QCOMPARE(fixture.model->sounds.at(2), sound);
    QCOMPARE(fixture.model->activeSound, nullptr);
}

// A core application without a GUI is enough here, since the one file dialog involved is played by
// the fake host.
QTEST_GUILESS_MAIN(TestSkinResourceEdits)
#include "tst_skinresourceedits.moc"
