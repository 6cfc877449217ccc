/*
 * Replays scripted edits through a ZvSkinController on a fresh SkinListFixture and compares its
 * undo stack with a bookkeeping copy kept beside it. In the merging test each step string is
 * decoded, sent to a controller slot and noted in Expected; afterwards the real stack is walked
 * back to its start and forward to its end, with a snapshot compared at each stop. The log test
 * pushes one command, undoes and redoes it, and compares the captured log lines with strings built
 * from the row's data. The helper functions turn a field name and a value into the slot call, so
 * both tests edit sounds and variables the same way.
 */
#include "support/skinlisttestutil.h"

#include "skineditor/controller/zvskincontroller.h"

#include <QUndoStack>
#include <QtTest>

#include <functional>

namespace {

using Call = std::function<void(SkinListFixture &, ZvSkinController &)>;

// Everything a merging edit can touch: the saved skin, and which objects stand in the lists.
QString snapshot(const SkinListFixture &fixture)
{
    // The XML alone can't tell an object from an equal copy of it, so the addresses are added
    // below. An undo that restored the right values in a different object would still change this
    // string. The addresses also make a snapshot comparable only with others of the same fixture.
    QString state = QString::fromUtf8(fixture.model->xmlString(nullptr));
    for (const SkinVariable *v : qAsConst(fixture.model->variables))
        state += QStringLiteral("\nvariable %1 %2").arg(quintptr(v)).arg(v->initValue);
    for (const SkinSound *s : qAsConst(fixture.model->sounds))
        state += QStringLiteral("\nsound %1 %2 %3 %4").arg(quintptr(s)).arg(s->id).arg(s->level).arg(s->loop);
    return state;
}

// The slot is called with either an int or a QString, and the code decides which: codes up to
// CanvasMarginRight are numbers, the rest text. With "0 700" the int 700 is sent; with "8 a" the
// string "a". The word "<empty>" stands for a null QString and is recognised for text codes only.
void setting(ZvSkinController &controller, int code, const QString &value)
{
    const auto prop = SkinPropertyCodes::CanvasProperties(code);
    if (code <= SkinPropertyCodes::CanvasMarginRight)
        controller.slotModifySkinSettings(value.toInt(), prop);
    else
        controller.slotModifySkinSettings(value == QLatin1String("<empty>") ? QString() : value, prop);
}

// The panel changes the one field in a full copy.
void sound(SkinListFixture &fixture, ZvSkinController &controller, int index, const QString &field,
           const QString &value)
{
    // The sound in the model stays untouched here. Only the copy is changed, and the slot receives
    // the sound now standing at that index, the copy and a code naming the field that differs.
    SkinSound *copy = fixture.copyOfSound(index);
    // Preset for the "id" branch, which is why that branch sets no code.
    int code = SkinPropertyCodes::SoundPropertyId;
    if (field == QLatin1String("id")) {
        copy->id = value;
    } else if (field == QLatin1String("level")) {
        // Steps write the level in tenths, so "3" becomes 0.3.
        copy->level = value.toFloat() / 10.0f;
        code = SkinPropertyCodes::SoundPropertyLevel;
    } else {
        // Any field name other than "id" and "level" ends up here as a loop count.
        copy->loop = value.toInt();
        code = SkinPropertyCodes::SoundPropertyLoop;
    }
    controller.slotModifySound(fixture.model->sounds.at(index), copy, SkinPropertyCodes::PropertiesElements(code));
}

// The variables table's edit: a copy of the variable with one field changed.
void variable(SkinListFixture &fixture, ZvSkinController &controller, int index, const QString &field,
              const QString &value)
{
    // As with sounds, the edit is made on a copy. Unlike there, no code for the changed field goes
    // along: the slot gets just the old variable and the copy.
    SkinVariable *copy = fixture.copyOfVariable(index);
    if (field == QLatin1String("value"))
        copy->initValue = value;
    else if (field == QLatin1String("name"))
        copy->name = value;
    else if (field == QLatin1String("type"))
        copy->type = SkinVariableType(value.toInt());
    else
        copy->description = value;
    // The variable is looked up again on each call, so the slot is given the object that stands at
    // that index now, also after earlier edits or undos.
    controller.slotModifyVariable(fixture.var(index), copy);
}

// One step of a sequence: "+" pushes a step of its own, "=" joins the step on top.
struct Expected
{
    // The text expected for each command on the stack, undone ones included, oldest first.
    QStringList texts;
    // Holds one entry more than texts: entry 0 is the skin before the first edit, and entry n the
    // skin with n steps applied.
    QStringList states;
    // Mirrors QUndoStack::index(), the number of steps now applied, and so is also the position of
    // the current state in states.
    int index = 0;
};

// A joined edit must leave the text alone, so one text for each kind is enough. Any kind other
// than "set" and "sound" counts as a variable.
QString textOf(const QString &kind)
{
    if (kind == QLatin1String("set"))
        return QStringLiteral("Modify Skin Settings");
    return kind == QLatin1String("sound") ? QStringLiteral("Modify Sound") : QStringLiteral("Modify Variable");
}

// Carries out one step on the controller and makes the matching change in expected. Apart from
// "undo" and "save", a step is a marker, a kind and its arguments, parted by single spaces, so no
// value may contain a space.
void run(SkinListFixture &fixture, ZvSkinController &controller, const QString &step, Expected &expected)
{
    if (step == QLatin1String("undo")) {
        // Only the index moves. The undone step keeps its text and state because it can still be
        // redone; the next "+" is what drops it.
        controller.undoStack->undo();
        --expected.index;
        return;
    }
    if (step == QLatin1String("save")) {
        // Marks the present index as clean. Nothing in expected changes, but QUndoStack doesn't
        // merge into the command at its clean index, so the edit after a save has to be a "+"
        // step.
        controller.undoStack->setClean();
        return;
    }
    // The first character is the marker, so "+set 0 700" gives "set", "0" and "700".
    const QStringList words = step.mid(1).split(QLatin1Char(' '));
    const QString &kind = words.at(0);
    if (kind == QLatin1String("set"))
        setting(controller, words.at(1).toInt(), words.at(2));
    else if (kind == QLatin1String("sound"))
        sound(fixture, controller, words.at(1).toInt(), words.at(2), words.at(3));
    else
        variable(fixture, controller, words.at(1).toInt(), words.at(2), words.at(3));
    // A push first drops the steps that were undone. For "+set 1 400", "+set 0 700", "undo", "+set
    // 0 720" the index is 1 before the last step: one text and two states are kept, then one of
    // each is added and the index becomes 2.
    if (step.startsWith(QLatin1Char('+'))) {
        expected.texts = expected.texts.mid(0, expected.index);
        expected.states = expected.states.mid(0, expected.index + 1);
        expected.texts.append(textOf(kind));
        // An empty place, so that the assignment after this block has an entry to fill.
        expected.states.append(QString());
        ++expected.index;
    }
    // For a "=" step this overwrites the state of the step on top. After "+set 0 700" and "=set 0
    // 701" the states are the start and 701; 700 is gone, so one undo has to lead straight back to
    // the start.
    expected.states[expected.index] = snapshot(fixture);
}

} // namespace

// Qt Test runs each slot ending in _data first, then calls the slot of the same name once for
// every row. Each row builds its own fixture and controller, so rows don't affect one another.
class TestSkinUndoSequences : public QObject
{
    Q_OBJECT

private slots:
    void merging_data();
    void merging();
    void logLines_data();
    void logLines();
};

// Each row spells out which edits are expected to join. A wrong marker shows up as a wrong count
// of commands or as a wrong state on the way back.
void TestSkinUndoSequences::merging_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("width dragged") << QStringList{ "+set 0 700", "=set 0 701", "=set 0 702" };
    // Going back to property 2 starts a third step: an edit can only join the command on top, and
    // that one now belongs to property 3.
    QTest::newRow("grid, margin, grid") << QStringList{ "+set 2 5", "=set 2 6", "+set 3 1", "=set 3 2", "+set 2 7" };
    // Text settings don't join, even when the same property is edited several times in a row.
    QTest::newRow("notes typed") << QStringList{ "+set 8 a", "+set 8 ab", "+set 8 abc" };
    QTest::newRow("style sheet and language typed")
        << QStringList{ "+set 7 x", "+set 7 <empty>", "+set 9 d", "+set 9 de" };
    QTest::newRow("width, save, width") << QStringList{ "+set 0 700", "save", "+set 0 710", "=set 0 720" };
    // The undo leaves index 0, so there is no command before the next edit to join, and 720 is a
    // new step.
    QTest::newRow("width, undo, width") << QStringList{ "+set 0 700", "=set 0 710", "undo", "+set 0 720",
                                                        "=set 0 730" };
    // Here a command is left after the undo, but it is the one for property 1, so the edit of
    // property 0 still doesn't join.
    QTest::newRow("height, width, undo, width")
        << QStringList{ "+set 1 400", "+set 0 700", "undo", "+set 0 720", "=set 0 730" };
    QTest::newRow("sound level dragged") << QStringList{ "+sound 0 level 3", "=sound 0 level 4", "=sound 0 level 5" };
    QTest::newRow("sound id typed") << QStringList{ "+sound 0 id a", "=sound 0 id ab", "=sound 0 id abc" };
    // Loop edits join each other, and so do level edits, but a change of field on the same sound
    // starts a new step.
    QTest::newRow("sound loop, then level")
        << QStringList{ "+sound 0 loop 2", "=sound 0 loop 3", "+sound 0 level 2", "=sound 0 level 1" };
    // The third edit goes back to sound 0, but sound 1 is on top of the stack, so it can't join
    // the first.
    QTest::newRow("two sounds by turns") << QStringList{ "+sound 0 level 2", "+sound 1 level 3", "+sound 0 level 4",
                                                         "=sound 0 level 5" };
    QTest::newRow("sound, setting, sound") << QStringList{ "+sound 0 level 2", "+set 0 700", "+sound 0 level 3" };
    QTest::newRow("sound, save, sound") << QStringList{ "+sound 2 loop 0", "save", "+sound 2 loop 4" };
    QTest::newRow("sound, undo, sound") << QStringList{ "+sound 1 id q", "=sound 1 id qr", "undo", "+sound 1 id z",
                                                        "=sound 1 id zz" };
    QTest::newRow("number typed") << QStringList{ "+var 0 value 1", "=var 0 value 12", "=var 0 value 123" };
    // Unlike the number typed into variable 0, each edit of this variable's value stays a step of
    // its own.
    QTest::newRow("text typed") << QStringList{ "+var 2 value h", "+var 2 value he" };
    QTest::newRow("number, rename, number")
        << QStringList{ "+var 0 value 1", "+var 0 name z", "+var 0 value 2", "=var 0 value 3" };
    QTest::newRow("two numbers by turns") << QStringList{ "+var 0 value 1", "+var 1 value 2", "+var 0 value 3" };
    QTest::newRow("number, save, number") << QStringList{ "+var 0 value 1", "save", "+var 0 value 2" };
    QTest::newRow("number, undo, number")
        << QStringList{ "+var 0 value 1", "=var 0 value 2", "undo", "+var 0 value 3", "=var 0 value 4" };
    QTest::newRow("descriptions") << QStringList{ "+var 0 desc d", "+var 0 desc e" };
    // Giving the value it already has is neither ignored nor joined: it makes a second step, and
    // the 6 after it a third.
    QTest::newRow("same value again") << QStringList{ "+var 0 value 5", "+var 0 value 5", "+var 0 value 6" };
    // Variable 2 has its value edits kept apart in the "text typed" row. Once its type is set to 1
    // they join, so the type at the time of the edit counts. The edit of the type itself isn't
    // joined by the first value.
    QTest::newRow("text made a number, then typed")
        << QStringList{ "+var 2 type 1", "+var 2 value 7", "=var 2 value 8" };
    QTest::newRow("all three by turns") << QStringList{ "+set 0 700", "+sound 0 level 2", "+var 0 value 1",
                                                        "=var 0 value 2", "+set 0 710" };
}

// The stack after the sequence, then every step undone and redone: each step gives back the state
// before it and the state after its last joined edit.
void TestSkinUndoSequences::merging()
{
    QFETCH(QStringList, steps);
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    Expected expected;
    // Must come before the first step: it fills entry 0, which the last undo is compared with.
    expected.states.append(snapshot(fixture));
    for (const QString &step : steps)
        run(fixture, controller, step, expected);

    // The count includes steps that are undone but not dropped, while the index counts the applied
    // ones, so both are checked.
    QCOMPARE(controller.undoStack->count(), expected.texts.size());
    QCOMPARE(controller.undoStack->index(), expected.index);
    for (int i = 0; i < expected.texts.size(); ++i)
        QCOMPARE(controller.undoStack->text(i), expected.texts.at(i));
    QCOMPARE(snapshot(fixture), expected.states.at(expected.index));
    // For "+set 0 700", "save", "+set 0 710", "=set 0 720" the states are start, 700 and 720: the
    // first undo must give 700 and the second the start.
    for (int i = expected.index - 1; i >= 0; --i) {
        controller.undoStack->undo();
        QCOMPARE(snapshot(fixture), expected.states.at(i));
    }
    // Begins at index 0, where the loop above ended, and redoes the whole stack, so each state
    // after the first is reached a second time, now from below.
    for (int i = 1; i <= expected.texts.size(); ++i) {
        controller.undoStack->redo();
        QCOMPARE(snapshot(fixture), expected.states.at(i));
    }
}

// A row holds the edit as a function, the name of the command class, the parameter types of its
// constructor without the final QUndoCommand*, and the labels that end each of its log lines.
void TestSkinUndoSequences::logLines_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("labels");
    const QString settings = QStringLiteral("ModifySkinSettingsCommand");
    const QString externalFile = QStringLiteral("SkinModel2SPtr, SkinFileListRef<SkinExternalFile>, int, "
                                                "SkinExternalFile*");
    const QString localFile = QStringLiteral("SkinModel2SPtr, SkinFileListRef<SkinLocalFile>, int, SkinLocalFile*");
    QTest::newRow("skin setting, number")
        << Call([](auto &, auto &c) { c.slotModifySkinSettings(700, SkinPropertyCodes::CanvasWidth); }) << settings
        << QStringLiteral("SkinModel2SPtr, int, SkinPropertyCodes::CanvasProperties")
        << QStringLiteral("  | Property:  0  | New Value:  700");
    // A text value stands in quotes in the log, while the number in the row above doesn't.
    QTest::newRow("skin setting, text") << Call([](auto &, auto &c) {
        c.slotModifySkinSettings(QStringLiteral("n"), SkinPropertyCodes::CanvasSkinNotes);
    }) << settings << QStringLiteral("SkinModel2SPtr, QString, SkinPropertyCodes::CanvasProperties")
                                        << QStringLiteral("  | Property:  8  | New Value:  \"n\"");
    // Index 1 is the sound with the id "s2". The label names the sound and the code of the changed
    // property, not the new level.
    QTest::newRow("sound") << Call([](auto &f, auto &c) { sound(f, c, 1, QStringLiteral("level"), "3"); })
                           << QStringLiteral("ModifySoundUndoCommand")
                           << QStringLiteral("SkinModel2SPtr, SkinSound*, SkinSound*, "
                                             "SkinPropertyCodes::PropertiesElements")
                           << QStringLiteral("  | Id:  \"s2\"  | Modified Property:  99");
    QTest::newRow("variable") << Call([](auto &f, auto &c) { variable(f, c, 0, QStringLiteral("value"), "4"); })
                              << QStringLiteral("ModifyVariableUndoCommand")
                              << QStringLiteral("SkinModel2SPtr, SkinVariable*, SkinVariable*")
                              << QStringLiteral("  | Variable Name:  \"x\"");
    const QString logicBlock = QStringLiteral("CreateModifyLogicBlockUndoCommand");
    const QString logicBlockParameters = QStringLiteral("SkinModel2SPtr, SkinElementSPtr, SkinElementLogicBlockSPtr");
    QTest::newRow("logic block, new") << Call([](auto &f, auto &c) {
        c.slotCreateLogicBlockForElement(f.b, f.elementBlock(f.b, LogicPropertyAlpha));
    }) << logicBlock << logicBlockParameters
                                      << QStringLiteral("  | Logic Property:  5");
    // A block that replaces one goes through the same slot and command as a new one, so the rows
    // differ only in the element and the property number.
    QTest::newRow("logic block, replaced") << Call([](auto &f, auto &c) {
        c.slotCreateLogicBlockForElement(f.a, f.elementBlock(f.a, LogicPropertyPosition));
    }) << logicBlock << logicBlockParameters
                                           << QStringLiteral("  | Logic Property:  0");
    // The slot takes no element as an argument and works on the model's selection, so that has to
    // be set first.
    QTest::newRow("move element") << Call([](auto &f, auto &c) {
        f.model->selection = { f.a };
        c.slotMoveSelectedElements(5, 6);
    }) << QStringLiteral("MoveElementUndoCommand")
                                  << QStringLiteral("SkinModel2SPtr, SkinElementSPtr, float, float")
                                  << QStringLiteral("  | Element Id:  \"a\"");
    QTest::newRow("resize element") << Call([](auto &f, auto &c) {
        f.model->selection = { f.a };
        c.slotResizeSelectedElements(0, 0, 5, 6);
    }) << QStringLiteral("ResizeElementUndoCommand")
                                    << QStringLiteral("SkinModel2SPtr, SkinElementResizable*, float, float")
                                    << QStringLiteral("  | Element Id:  \"a\"");
    // The label gives the moved element first and its new parent second.
    QTest::newRow("reparent element") << Call([](auto &f, auto &c) {
        f.model->selection = { f.a };
        c.slotRearrangeSelectedElements(f.b, -1);
    }) << QStringLiteral("ReparentElementUndoCommand")
                                      << QStringLiteral("SkinModel2SPtr, SkinElementSPtr, SkinElementSPtr")
                                      << QStringLiteral("  | Element Id:  \"a\"  | Parent Element Id:  \"b\"");
    QTest::newRow("external file of the skin") << Call([](auto &f, auto &c) {
        c.slotModifyExternalFile(1, SkinListFixture::externalFile(QStringLiteral("n.js")), &f.model->externalFiles);
    }) << QStringLiteral("ModifyExternalFileUndoCommand")
                                               << externalFile << QStringLiteral("  | External File:  \"n.js\"");
    // The same command serves the skin's own list and that of a code element. The caller chooses
    // by the list pointer it passes, and the signature in the log is the same for both.
    QTest::newRow("external file of a code element") << Call([](auto &f, auto &c) {
        c.slotModifyExternalFile(0, SkinListFixture::externalFile(QStringLiteral("n.css")), &f.codeOf()->externalFiles);
    }) << QStringLiteral("ModifyExternalFileUndoCommand")
                                                     << externalFile << QStringLiteral("  | External File:  \"n.css\"");
    QTest::newRow("local file of the skin") << Call([](auto &f, auto &c) {
        c.slotModifyLocalFile(2, SkinListFixture::localFile(QStringLiteral("n.txt")), &f.model->localFiles);
    }) << QStringLiteral("ModifyLocalFileUndoCommand")
                                            << localFile << QStringLiteral("  | Local File:  \"n.txt\"");
    QTest::newRow("local file of a code element") << Call([](auto &f, auto &c) {
        c.slotModifyLocalFile(1, SkinListFixture::localFile(QStringLiteral("m.txt")), &f.codeOf()->localFiles);
    }) << QStringLiteral("ModifyLocalFileUndoCommand")
                                                  << localFile << QStringLiteral("  | Local File:  \"m.txt\"");
}

// The log lines of a command pushed, undone and redone: its constructor's, redo's and undo's
// signatures as the compiler writes them, and its labels.
void TestSkinUndoSequences::logLines()
{
    QFETCH(Call, call);
    QFETCH(QString, command);
    QFETCH(QString, parameters);
    QFETCH(QString, labels);
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    // Has to exist before the call, or the constructor's line and that of the first redo would be
    // missed.
    UndoLogCatcher log;
    call(fixture, controller);
    controller.undoStack->undo();
    controller.undoStack->redo();
    // The labels are added after arg() has run, so a percent sign in them could not be taken for a
    // placeholder.
    const QString redo = QStringLiteral("SkinUndoLog:  virtual void %1::redo()").arg(command) + labels;
    // Four lines, though only undo and redo are called above: pushing a command runs its redo at
    // once. The order is constructor, redo, undo, redo. The two-argument arg() fills both places
    // of %1 in the constructor's name in one go.
    const QStringList expected{ QStringLiteral("SkinUndoLog:  %1::%1(%2, QUndoCommand*)").arg(command, parameters) +
                                    labels,
                                redo, QStringLiteral("SkinUndoLog:  virtual void %1::undo()").arg(command) + labels,
                                redo };
    QCOMPARE(UndoLogCatcher::lines(), expected);
}

// Starts a QCoreApplication only, so the tests need no display.
QTEST_GUILESS_MAIN(TestSkinUndoSequences)
#include "tst_skinundosequences.moc"
