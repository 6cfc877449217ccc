/*
 * Drives the skin controller's slots on a small skin document and checks three things after each
 * call: the document's lists, the undo stack and the lines the undo commands log. A test builds a
 * SkinListFixture, gives its model to a ZvSkinController, calls a slot and then steps the undo
 * stack back, and in some tests forward again. Table-driven tests take their rows from the slot of
 * the same name ending in _data; where values can't describe the edit, the row carries a Call to
 * run on a fresh fixture and controller. Lists are mostly compared by pointer, so an undo has to
 * bring back the same objects, not equal copies.
 */
#include "support/skinlisttestutil.h"

#include "skineditor/controller/skinactionundocommands.h"
#include "skineditor/controller/zvskincontroller.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <functional>

namespace {

// Spells a list as letters, so that a failed comparison reads as an order and not as pointers. The
// letter is the item's position in names, the list as it stood before the edit: item 0 is A, item
// 2 is C. An item that names doesn't hold has index -1 and shows as '@', the character before 'A',
// so a foreign object can't pass for a known one.
QString order(const QList<QSharedPointer<SkinElementAction>> &actions,
              const QList<QSharedPointer<SkinElementAction>> &names)
{
    QStringList letters;
    for (const auto &action : actions)
        letters << QString(QLatin1Char('A' + names.indexOf(action)));
    return letters.join(QLatin1Char(' '));
}

// The same spelling for modifiers, which lets rearrange() use one expected string for both kinds
// of list.
QString order(const QList<QSharedPointer<SkinElementModifier>> &modifiers,
              const QList<QSharedPointer<SkinElementModifier>> &names)
{
    QStringList letters;
    for (const auto &modifier : modifiers)
        letters << QString(QLatin1Char('A' + names.indexOf(modifier)));
    return letters.join(QLatin1Char(' '));
}

// Makes an action that belongs to the element but is in no list yet; a slot, or a direct append,
// has to put it there. The target stays empty unless the test is about the names an action refers
// to.
QSharedPointer<SkinElementAction> action(const QSharedPointer<SkinElement> &element, SkinElementActionType type,
                                         const QString &target = QString())
{
    QSharedPointer<SkinElementAction> made(new SkinElementAction(element));
    made->actionSource = ActionSourceClick;
    made->actionType = type;
    made->actionTarget = target;
    return made;
}

using Call = std::function<void(SkinListFixture &, ZvSkinController &)>;

} // namespace

// Needed for Call to be a column type: QTest keeps row values as QVariant-like data looked up by
// metatype, so addColumn<Call>() and QFETCH(Call, ...) don't compile without it. It has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Call)

// Actions, modifiers, logic blocks and variables through the controller's slots, and what every
// list slot refuses.
class TestSkinElementListEdits : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs private slots as tests in the order of declaration. One ending in _data is not a
    // test itself; it runs first to fill the rows of the slot whose name it extends, so the two
    // names have to change together.
    void rearrange_data();
    void rearrange();
    void deleteAllActions();
    void modifyActionInPlace();
    void warningsFollowActionsOnly();
    void logLabels_data();
    void logLabels();
    void logSignatures_data();
    void logSignatures();

    // Blocks on elements act on the model's selection, which these tests set before the call; the
    // block of a variable is set on the variable passed in.
    void logicBlocksToTheSelection_data();
    void logicBlocksToTheSelection();
    void removeLogicBlocks_data();
    void removeLogicBlocks();
    void variableLogicBlock();

    void createVariable();
    void deleteVariable();
    void deleteAllVariables_data();
    void deleteAllVariables();
    void rearrangeVariables_data();
    void rearrangeVariables();
    void renameRaisesTheActionWarning();
    void renameMovesTheBlockOwner();

    // The negative cases: the document is there but the arguments don't fit it, or the document
    // itself has been destroyed under a living controller.
    void refused_data();
    void refused();
    void documentGone();
};

// The rows run once for actions and once for modifiers with the same expected letters, which works
// because rearrange() makes both lists four items long.
void TestSkinElementListEdits::rearrange_data()
{
    QTest::addColumn<bool>("modifiers");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("newIndex");
    QTest::addColumn<QString>("result");
    for (bool modifiers : { false, true }) {
        const char *kind = modifiers ? "modifiers" : "actions";
        // The new index names a gap in the list as it is before the move. Gap 2 of A B C D lies
        // between B and C, so A goes there and the result is B A C D; gap 3 lies before D and
        // gives B C A D. Removing A first and then inserting at 2 would give B C A D for this row
        // instead.
        QTest::addRow("%s: A to 2", kind) << modifiers << 0 << 2 << QStringLiteral("B A C D");
        QTest::addRow("%s: A to 3", kind) << modifiers << 0 << 3 << QStringLiteral("B C A D");
        QTest::addRow("%s: A to 4", kind) << modifiers << 0 << 4 << QStringLiteral("B C D A");
        // An index beyond the end is not refused here but ends up at the end, with the same result
        // as gap 4.
        QTest::addRow("%s: A to 10", kind) << modifiers << 0 << 10 << QStringLiteral("B C D A");
        QTest::addRow("%s: D to 0", kind) << modifiers << 3 << 0 << QStringLiteral("D A B C");
        // The gaps on both sides of B, 1 before it and 2 behind it, leave the order as it was. A
        // step is still expected, since rearrange() reads its text and undoes and redoes it.
        QTest::addRow("%s: B to 1", kind) << modifiers << 1 << 1 << QStringLiteral("A B C D");
        QTest::addRow("%s: B to 2", kind) << modifiers << 1 << 2 << QStringLiteral("A B C D");
    }
}

// The new index counts places before the move; undo restores the order, also after a redo.
void TestSkinElementListEdits::rearrange()
{
    QFETCH(bool, modifiers);
    QFETCH(int, item);
    QFETCH(int, newIndex);
    QFETCH(QString, result);
    SkinListFixture fixture;
    // The fixture's modifiers need a fourth to match the letters A to D in the rows. It is added
    // before the lists are copied below, or it would have no letter of its own.
    QSharedPointer<SkinElementModifier> fourth(new SkinElementModifier(fixture.a));
    fixture.a->modifiers.append(fourth);
    // These copies fix which object is which letter. Qt lists share their data until one is
    // changed, so the edit leaves the copies in the old order.
    const auto actions = fixture.a->actions;
    const auto allModifiers = fixture.a->modifiers;
    ZvSkinController controller(fixture.model);
    if (modifiers)
        controller.slotRearrangeModifier(fixture.a, allModifiers.at(item), newIndex);
    else
        controller.slotRearrangeAction(fixture.a, actions.at(item), newIndex);
    // QUndoStack::text() gives an empty string for an index without a step, so this also proves
    // that a step was pushed.
    QCOMPARE(controller.undoStack->text(0),
             modifiers ? QStringLiteral("Rearrange Modifier") : QStringLiteral("Rearrange Action"));
    // Reads the list anew at each call, so the same helper serves after the edit, the undo and the
    // redo.
    auto current = [&] {
        return modifiers ? order(fixture.a->modifiers, allModifiers) : order(fixture.a->actions, actions);
    };
    QCOMPARE(current(), result);
    // The second round undoes a step that has been redone, which shows whether redo leaves the
    // command with the right place to go back to.
    for (int round = 0; round < 2; ++round) {
        controller.undoStack->undo();
        QCOMPARE(current(), QStringLiteral("A B C D"));
        controller.undoStack->redo();
        QCOMPARE(current(), result);
    }
}

// Elements with three and with no actions: one step of three deletes, each of which found its
// action first in the list; undo brings the same actions back in order.
void TestSkinElementListEdits::deleteAllActions()
{
    SkinListFixture fixture;
    // The second selected element takes the first three actions and the first one is emptied. The
    // step should then have 0 + 3 children, the empty element adding none.
    fixture.b->actions = fixture.a->actions.mid(0, 3);
    fixture.a->actions.clear();
    const auto actions = fixture.b->actions;
    fixture.model->selection = { fixture.a, fixture.b };
    ZvSkinController controller(fixture.model);
    // With false the slot deletes actions, as the step's text confirms.
    controller.slotDeleteActionsModifiers(false);
    QCOMPARE(controller.undoStack->count(), 1);
    QCOMPARE(controller.undoStack->text(0), QStringLiteral("Delete All Actions"));
    const QUndoCommand *macro = controller.undoStack->command(0);
    QCOMPARE(macro->childCount(), 3);
    // Index 0 in all three shows that each deletion looked up its action after the one before had
    // run: the third action starts at index 2 and is at 0 once two are gone. Built in advance,
    // they would have recorded 0, 1 and 2. QUndoCommand undoes children last to first, so the
    // third, second and first action are each put back at 0, which restores the order.
    for (int i = 0; i < 3; ++i) {
        const auto *deletion = dynamic_cast<const DeleteActionUndoCommand *>(macro->child(i));
        QVERIFY(deletion);
        QCOMPARE(deletion->recordedIndex(), 0);
    }
    QVERIFY(fixture.b->actions.isEmpty());
    controller.undoStack->undo();
    QCOMPARE(fixture.b->actions, actions);
    QVERIFY(fixture.a->actions.isEmpty());
}

// Modifying swaps the whole action object at the given index. The size and the neighbours at 0 and
// 2 show that nothing was inserted or shifted, and undo has to return the former object, since the
// lists are compared by pointer.
void TestSkinElementListEdits::modifyActionInPlace()
{
    SkinListFixture fixture;
    const auto before = fixture.a->actions;
    ZvSkinController controller(fixture.model);
    const auto edited = action(fixture.a, ActionTypeZoomOut);
    controller.slotModifyAction(fixture.a, edited, 1);
    QCOMPARE(fixture.a->actions.size(), 4);
    QCOMPARE(fixture.a->actions.at(1), edited);
    QCOMPARE(fixture.a->actions.at(0), before.at(0));
    QCOMPARE(fixture.a->actions.at(2), before.at(2));
    controller.undoStack->undo();
    QCOMPARE(fixture.a->actions, before);
}

// Actions name targets, so their commands recompute the element warnings at once; modifier
// commands leave the warnings as they found them.
void TestSkinElementListEdits::warningsFollowActionsOnly()
{
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    // The starting state matters: without it, the warning found after the next call might have
    // been there all along.
    QVERIFY(!fixture.model->elementWarnings.contains(fixture.b));
    // The target names nothing in the document, which is what brings the element into the
    // warnings. Undo, redo and then the deletion must each update them without a call to
    // generateElementWarnings() from the test.
    controller.slotCreateAction(fixture.b, action(fixture.b, ActionTypeSetAlpha, QStringLiteral("nowhere")));
    QVERIFY(fixture.model->elementWarnings.contains(fixture.b));
    controller.undoStack->undo();
    QVERIFY(!fixture.model->elementWarnings.contains(fixture.b));
    controller.undoStack->redo();
    QVERIFY(fixture.model->elementWarnings.contains(fixture.b));
    controller.slotDeleteAction(fixture.b, fixture.b->actions.at(0));
    QVERIFY(!fixture.model->elementWarnings.contains(fixture.b));

    // A stale state (an action added behind the document's back) stays through modifier edits.
    fixture.b->actions.append(action(fixture.b, ActionTypeSetAlpha, QStringLiteral("nowhere")));
    // Create, rearrange, modify and delete follow one another here, so that a recomputation in one
    // of the four modifier commands would find the appended action and add the warning.
    QSharedPointer<SkinElementModifier> modifier(new SkinElementModifier(fixture.b));
    controller.slotCreateModifier(fixture.b, modifier);
    controller.slotRearrangeModifier(fixture.b, modifier, 0);
    // The replacement comes first and the listed modifier second. Afterwards the list holds the
    // replacement, which is why the deletion below fetches its modifier from the list and doesn't
    // use the old variable.
    controller.slotModifyModifier(fixture.b, QSharedPointer<SkinElementModifier>(new SkinElementModifier(fixture.b)),
                                  modifier);
    controller.slotDeleteModifier(fixture.b, fixture.b->modifiers.at(0));
    QVERIFY(!fixture.model->elementWarnings.contains(fixture.b));
    // The counterpart to the check above: the same stale element gets its warning as soon as an
    // action command runs, so its absence until now was due to the modifier commands and not to
    // the action being valid.
    controller.slotModifyAction(fixture.b, action(fixture.b, ActionTypeSetAlpha, QStringLiteral("still nowhere")), 0);
    QVERIFY(fixture.model->elementWarnings.contains(fixture.b));
}

// Each row pairs an edit with the text its log lines must contain. Blanks count: the two after a
// colon come from a label that ends in a blank plus the one QDebug adds, and rows differ in
// whether one or two stand before the bar, as the labels of the commands do.
void TestSkinElementListEdits::logLabels_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("fields");
    // QDebug puts one blank between items: a label with its own leading blank shows two.
    QTest::newRow("create action") << Call([](auto &f, auto &c) {
        // Enum values are logged as numbers, so ActionTypeZoomOut appears as 6; a change in the
        // order of the enum would show up in these rows.
        c.slotCreateAction(f.a, action(f.a, ActionTypeZoomOut));
    }) << QStringLiteral(" | Element Id:  \"a\"  | Action Type:  6");
    QTest::newRow("delete action") << Call([](auto &f, auto &c) { c.slotDeleteAction(f.a, f.a->actions.at(0)); })
                                   << QStringLiteral(" | Element Id:  \"a\" | Action Type:  31");
    QTest::newRow("modify action") << Call([](auto &f, auto &c) {
        c.slotModifyAction(f.a, action(f.a, ActionTypeZoomOut), 2);
    }) << QStringLiteral(" | Element Id:  \"a\"");
    QTest::newRow("rearrange action") << Call([](auto &f, auto &c) {
        // The log carries the new index as it was passed, counted before the move: the action from
        // 0 ends up at 2, but the line says 3.
        c.slotRearrangeAction(f.a, f.a->actions.at(0), 3);
    }) << QStringLiteral(" | Element Id:  \"a\" | Old Index:  0  | New Index:  3");
    QTest::newRow("create modifier") << Call([](auto &f, auto &c) {
        QSharedPointer<SkinElementModifier> modifier(new SkinElementModifier(f.a));
        modifier->type = ModifierTypeScale;
        c.slotCreateModifier(f.a, modifier);
    }) << QStringLiteral(" | Element Id:  \"a\" | Type:  2");
    QTest::newRow("delete modifier") << Call([](auto &f, auto &c) { c.slotDeleteModifier(f.a, f.a->modifiers.at(0)); })
                                     << QStringLiteral(" | Element Id:  \"a\"  | Type:  1");
    QTest::newRow("modify modifier") << Call([](auto &f, auto &c) {
        c.slotModifyModifier(f.a, QSharedPointer<SkinElementModifier>(new SkinElementModifier(f.a)),
                             f.a->modifiers.at(1));
    }) << QStringLiteral(" | Element Id:  \"a\"");
    QTest::newRow("rearrange modifier") << Call([](auto &f, auto &c) {
        c.slotRearrangeModifier(f.a, f.a->modifiers.at(2), 0);
    }) << QStringLiteral(" | Element Id:  \"a\"  | Old Index:  2  | New Index:  0");
    QTest::newRow("remove logic block") << Call([](auto &f, auto &c) {
        // The slot works on the selection, so an element has to be selected for a command to be
        // made. With one element there is one child and thus the three lines that logLabels()
        // counts.
        f.model->selection = { f.a };
        c.slotRemoveLogicBlock(f.elementBlock(f.a, LogicPropertyAlpha));
    }) << QStringLiteral(" | Logic Property:  5");
    QTest::newRow("create variable") << Call([](auto &, auto &c) {
        c.slotCreateVariable(SkinListFixture::variable(QStringLiteral("n"), VariableTypeText, QString()));
    }) << QStringLiteral(" | Variable Name:  \"n\"");
    QTest::newRow("modify variable") << Call([](auto &f, auto &c) {
        // The log is expected to name the variable being replaced, so it says x although the copy
        // is already called renamed. The copy is handed over to the slot and not deleted here.
        SkinVariable *copy = f.copyOfVariable(0);
        copy->name = QStringLiteral("renamed");
        c.slotModifyVariable(f.var(0), copy);
    }) << QStringLiteral(" | Variable Name:  \"x\"");
    QTest::newRow("delete variable") << Call([](auto &f, auto &c) { c.slotDeleteVariable(f.var(1)); })
                                     << QStringLiteral(" | Variable Name:  \"y\"");
    QTest::newRow("rearrange variable") << Call([](auto &, auto &c) { c.slotRearrangeVariable(2, 0); })
                                        << QStringLiteral(" | Old Index:  2  | New Index:  0");
    // This row has no field to look for, so it checks for the class name, which the line of each
    // of the three calls contains.
    QTest::newRow("variable logic block") << Call([](auto &f, auto &c) { c.slotRemoveVariableLogicBlock(f.var(2)); })
                                          << QStringLiteral("DeleteVariableLogicBlockUndoCommand::");
    QTest::newRow("add local file") << Call([](auto &f, auto &c) {
        c.slotAddLocalFile(SkinListFixture::localFile(QStringLiteral("n.txt")), &f.model->localFiles);
    }) << QStringLiteral(" | Local File:  \"n.txt\"");
    QTest::newRow("rearrange external file")
        << Call([](auto &f, auto &c) { c.slotRearrangeExternalFile(3, 1, &f.model->externalFiles); })
        << QStringLiteral(" | Old Index:  3  | New Index:  1");
    QTest::newRow("remove external file") << Call([](auto &f, auto &c) {
        c.slotRemoveExternalFile(f.model->externalFiles.at(2), &f.model->externalFiles);
    }) << QStringLiteral(" | External File:  \"c.js\"");
    // The sound is logged by the id of the listed one. The copy is unchanged; the property code
    // passed along is what the line reports as modified.
    QTest::newRow("modify sound") << Call([](auto &f, auto &c) {
        c.slotModifySound(f.model->sounds.at(1), f.copyOfSound(1),
                          SkinPropertyCodes::PropertiesElements(SkinPropertyCodes::SoundPropertyLoop));
    }) << QStringLiteral(" | Id:  \"s2\"  | Modified Property:  100");
    QTest::newRow("delete sound") << Call([](auto &f, auto &c) { c.slotDeleteSound(f.model->sounds.at(0)); })
                                  << QStringLiteral(" | Id:  \"s1\"");
    // The argument's type picks the overload: an int is logged bare, while a QString in the next
    // row is logged in quotes, as QDebug prints strings.
    QTest::newRow("skin settings") << Call([](auto &, auto &c) {
        c.slotModifySkinSettings(900, SkinPropertyCodes::CanvasWidth);
    }) << QStringLiteral(" | Property:  0  | New Value:  900");
    QTest::newRow("skin settings text") << Call([](auto &, auto &c) {
        c.slotModifySkinSettings(QStringLiteral("de"), SkinPropertyCodes::CanvasLanguage);
    }) << QStringLiteral(" | Property:  9  | New Value:  \"de\"");
}

// Construction, redo and undo each write one line with the command's labels exactly as written.
void TestSkinElementListEdits::logLabels()
{
    QFETCH(Call, call);
    QFETCH(QString, fields);
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    // Has to exist before the call, because the constructor's line and the first redo's line are
    // both written while the slot runs.
    UndoLogCatcher log;
    call(fixture, controller);
    controller.undoStack->undo();
    const QStringList lines = UndoLogCatcher::lines();
    // One line from the constructor, one from the redo that QUndoStack::push() performs at once,
    // and one from the undo above. A slot that built a second command, or a command that logged
    // twice, would change the count.
    QCOMPARE(lines.size(), 3);
    for (const QString &line : lines)
        QVERIFY2(line.contains(fields), qPrintable(line));
    QVERIFY(lines.at(1).contains(QLatin1String("::redo()")));
    QVERIFY(lines.at(2).contains(QLatin1String("::undo()")));
}

// The parameters column leaves out the final QUndoCommand*, which logSignatures() adds for all
// rows.
void TestSkinElementListEdits::logSignatures_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("parameters");
    // This local string hides the helper function of the same name, which is why the lambdas below
    // write ::action.
    const QString action = QStringLiteral("SkinModel2SPtr, SkinElementSPtr, SkinElementActionSPtr");
    const QString modifier = QStringLiteral("SkinModel2SPtr, SkinElementSPtr, SkinElementModifierSPtr");
    QTest::newRow("create action") << Call([](auto &f, auto &c) {
        c.slotCreateAction(f.a, ::action(f.a, ActionTypeZoomOut));
    }) << QStringLiteral("CreateActionUndoCommand")
                                   << action;
    QTest::newRow("modify action") << Call([](auto &f, auto &c) {
        c.slotModifyAction(f.a, ::action(f.a, ActionTypeZoomOut), 1);
    }) << QStringLiteral("ModifyActionUndoCommand")
                                   << action + QStringLiteral(", int");
    QTest::newRow("rearrange action") << Call([](auto &f, auto &c) {
        c.slotRearrangeAction(f.a, f.a->actions.at(0), 2);
    }) << QStringLiteral("RearrangeActionUndoCommand")
                                      << action + QStringLiteral(", int");
    QTest::newRow("delete action") << Call([](auto &f, auto &c) { c.slotDeleteAction(f.a, f.a->actions.at(0)); })
                                   << QStringLiteral("DeleteActionUndoCommand") << action;
    QTest::newRow("create modifier") << Call([](auto &f, auto &c) {
        c.slotCreateModifier(f.a, QSharedPointer<SkinElementModifier>(new SkinElementModifier(f.a)));
    }) << QStringLiteral("CreateModifierUndoCommand")
                                     << modifier;
    // The replaced modifier is passed as an object, where the action row above passes an index,
    // hence the second SkinElementModifierSPtr in place of int.
    QTest::newRow("modify modifier") << Call([](auto &f, auto &c) {
        c.slotModifyModifier(f.a, QSharedPointer<SkinElementModifier>(new SkinElementModifier(f.a)),
                             f.a->modifiers.at(0));
    }) << QStringLiteral("ModifyModifierUndoCommand")
                                     << modifier + QStringLiteral(", SkinElementModifierSPtr");
    QTest::newRow("rearrange modifier") << Call([](auto &f, auto &c) {
        c.slotRearrangeModifier(f.a, f.a->modifiers.at(2), 0);
    }) << QStringLiteral("RearrangeModifierUndoCommand")
                                        << modifier + QStringLiteral(", int");
    QTest::newRow("delete modifier") << Call([](auto &f, auto &c) { c.slotDeleteModifier(f.a, f.a->modifiers.at(0)); })
                                     << QStringLiteral("DeleteModifierUndoCommand") << modifier;
    QTest::newRow("delete logic block") << Call([](auto &f, auto &c) {
        // As in logLabels_data(), the selection decides which elements get a command; the passed
        // block supplies the property.
        f.model->selection = { f.a };
        c.slotRemoveLogicBlock(f.elementBlock(f.a, LogicPropertyAlpha));
    }) << QStringLiteral("DeleteLogicBlockUndoCommand")
                                        << QStringLiteral("SkinModel2SPtr, SkinElementSPtr, SkinElementLogicProperty");
    QTest::newRow("variable logic block") << Call([](auto &f, auto &c) {
        c.slotCreateVariableLogicBlock(f.var(0), SkinListFixture::variableBlock(f.var(0)));
    }) << QStringLiteral("CreateModifyVariableLogicBlockUndoCommand")
                                          << QStringLiteral("SkinModel2SPtr, SkinVariable*, SkinElementLogicBlockSPtr");
    QTest::newRow("remove variable logic block")
        << Call([](auto &f, auto &c) { c.slotRemoveVariableLogicBlock(f.var(2)); })
        << QStringLiteral("DeleteVariableLogicBlockUndoCommand") << QStringLiteral("SkinModel2SPtr, SkinVariable*");
    QTest::newRow("create variable") << Call([](auto &, auto &c) {
        c.slotCreateVariable(SkinListFixture::variable(QStringLiteral("n"), VariableTypeText, QString()));
    }) << QStringLiteral("CreateVariableUndoCommand")
                                     << QStringLiteral("SkinModel2SPtr, SkinVariable*");
    QTest::newRow("delete variable") << Call([](auto &f, auto &c) { c.slotDeleteVariable(f.var(1)); })
                                     << QStringLiteral("DeleteVariableUndoCommand")
                                     << QStringLiteral("SkinModel2SPtr, SkinVariable*");
    QTest::newRow("rearrange variable") << Call([](auto &, auto &c) { c.slotRearrangeVariable(2, 0); })
                                        << QStringLiteral("RearrangeVariableUndoCommand")
                                        << QStringLiteral("SkinModel2SPtr, int, int");
    // The file rows use lists of the model and lists of the code element in turn. Both are
    // expected to reach the command as the same SkinFileListRef, so the signature doesn't depend
    // on which one was passed.
    QTest::newRow("add external file") << Call([](auto &f, auto &c) {
        c.slotAddExternalFile(SkinListFixture::externalFile(QStringLiteral("n.js")), &f.model->externalFiles);
    }) << QStringLiteral("AddExternalFileUndoCommand")
                                       << QStringLiteral("SkinModel2SPtr, SkinFileListRef<SkinExternalFile>, "
                                                         "SkinExternalFile*");
    QTest::newRow("remove external file") << Call([](auto &f, auto &c) {
        // The code element's list holds shared pointers and the slot takes a plain one, hence
        // data(); the model's own lists hold plain pointers and need no such step.
        c.slotRemoveExternalFile(f.codeOf()->externalFiles.at(0).data(), &f.codeOf()->externalFiles);
    }) << QStringLiteral("RemoveExternalFileUndoCommand")
                                          << QStringLiteral("SkinModel2SPtr, SkinFileListRef<SkinExternalFile>, "
                                                            "SkinExternalFile*");
    QTest::newRow("rearrange external file")
        << Call([](auto &f, auto &c) { c.slotRearrangeExternalFile(0, 1, &f.model->externalFiles); })
        << QStringLiteral("RearrangeExternalFileUndoCommand")
        << QStringLiteral("SkinModel2SPtr, SkinFileListRef<SkinExternalFile>, int, int");
    QTest::newRow("add local file") << Call([](auto &f, auto &c) {
        c.slotAddLocalFile(SkinListFixture::localFile(QStringLiteral("n.txt")), &f.codeOf()->localFiles);
    }) << QStringLiteral("AddLocalFileUndoCommand")
                                    << QStringLiteral("SkinModel2SPtr, SkinFileListRef<SkinLocalFile>, SkinLocalFile*");
    QTest::newRow("remove local file") << Call([](auto &f, auto &c) {
        c.slotRemoveLocalFile(f.model->localFiles.at(0), &f.model->localFiles);
    }) << QStringLiteral("RemoveLocalFileUndoCommand")
                                       << QStringLiteral("SkinModel2SPtr, SkinFileListRef<SkinLocalFile>, "
                                                         "SkinLocalFile*");
    QTest::newRow("delete sound") << Call([](auto &f, auto &c) { c.slotDeleteSound(f.model->sounds.at(0)); })
                                  << QStringLiteral("DeleteSoundUndoCommand")
                                  << QStringLiteral("SkinModel2SPtr, SkinSound*");
}

// The three lines of a command carry its own signatures, as the compiler writes them: its
// constructor, then its redo and undo.
void TestSkinElementListEdits::logSignatures()
{
    QFETCH(Call, call);
    QFETCH(QString, command);
    QFETCH(QString, parameters);
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    UndoLogCatcher log;
    call(fixture, controller);
    controller.undoStack->undo();
    const QStringList lines = UndoLogCatcher::lines();
    QCOMPARE(lines.size(), 3);
    // The class name fills %1 twice and the parameters fill %2, so the row for deleting a sound
    // expects "DeleteSoundUndoCommand::DeleteSoundUndoCommand(SkinModel2SPtr, SkinSound*,
    // QUndoCommand*)".
    const QString constructor = QStringLiteral("SkinUndoLog:  %1::%1(%2, QUndoCommand*)").arg(command, parameters);
    // Only the start is compared, since the command's own fields, which logLabels() covers, follow
    // the signature.
    QVERIFY2(lines.at(0).startsWith(constructor), qPrintable(lines.at(0)));
    QVERIFY2(lines.at(1).startsWith(QStringLiteral("SkinUndoLog:  virtual void %1::redo()").arg(command)),
             qPrintable(lines.at(1)));
    QVERIFY2(lines.at(2).startsWith(QStringLiteral("SkinUndoLog:  virtual void %1::undo()").arg(command)),
             qPrintable(lines.at(2)));
}

// The text turns plural from two elements on. With nothing selected a step is still pushed, in the
// singular and without children.
void TestSkinElementListEdits::logicBlocksToTheSelection_data()
{
    QTest::addColumn<bool>("modify");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("text");
    QTest::newRow("create, one") << false << 1 << QStringLiteral("Create Logic Block");
    QTest::newRow("create, three") << false << 3 << QStringLiteral("Create Logic Blocks");
    QTest::newRow("modify, one") << true << 1 << QStringLiteral("Modify Logic Block");
    QTest::newRow("modify, three") << true << 3 << QStringLiteral("Modify Logic Blocks");
    QTest::newRow("create, none") << false << 0 << QStringLiteral("Create Logic Block");
}

// The one block object goes to every selected element in one step; a replaced block comes back
// where it stood.
void TestSkinElementListEdits::logicBlocksToTheSelection()
{
    QFETCH(bool, modify);
    QFETCH(int, selected);
    QFETCH(QString, text);
    SkinListFixture fixture;
    const QList<QSharedPointer<SkinElement>> elements = { fixture.a, fixture.b, fixture.code };
    // The first elements of the list are selected, so the row's count is also the number of child
    // commands expected.
    fixture.model->selection = elements.mid(0, selected);
    // Taken once the setup is finished, so that the comparison after undo sees just what the slot
    // changed.
    const QList<const void *> before = fixture.identities();
    ZvSkinController controller(fixture.model);
    const auto block = fixture.elementBlock(fixture.a, LogicPropertyAlpha);
    if (modify)
        controller.slotModifyLogicBlock(block);
    else
        controller.slotCreateLogicBlock(block);
    QCOMPARE(controller.undoStack->count(), 1);
    QCOMPARE(controller.undoStack->text(0), text);
    QCOMPARE(controller.undoStack->command(0)->childCount(), selected);
    // Compares the pointers: the elements share the very block passed in and don't get copies of
    // it.
    for (int i = 0; i < selected; ++i)
        QCOMPARE(elements.at(i)->getLogicBlockForProperty(LogicPropertyAlpha), block);
    controller.undoStack->undo();
    QCOMPARE(fixture.identities(), before);
}

// The text follows the number of selected elements and not the number of blocks removed. Two
// elements without a block therefore still give the plural, on a step with no children.
void TestSkinElementListEdits::removeLogicBlocks_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("withBlock");
    QTest::addColumn<QString>("text");
    QTest::newRow("one with a block") << 1 << 1 << QStringLiteral("Delete Logic Block");
    QTest::newRow("three, two with a block") << 3 << 2 << QStringLiteral("Delete Logic Blocks");
    QTest::newRow("two, none with a block") << 2 << 0 << QStringLiteral("Delete Logic Blocks");
}

void TestSkinElementListEdits::removeLogicBlocks()
{
    QFETCH(int, selected);
    QFETCH(int, withBlock);
    QFETCH(QString, text);
    SkinListFixture fixture;
    // The order differs from the previous test so that the element emptied below comes last. In
    // the row with three selected and two blocks, it is the one that must be passed over.
    const QList<QSharedPointer<SkinElement>> elements = { fixture.code, fixture.b, fixture.a };
    fixture.a->logicBlocks.clear();
    for (int i = 0; i < withBlock; ++i) {
        // The second block, for another property, stands behind the one to be removed. Undo has to
        // put the block back in front of it, and merely appending would show up in the identities.
        elements.at(i)->logicBlocks.append(fixture.elementBlock(elements.at(i), LogicPropertyVisible));
        elements.at(i)->logicBlocks.append(fixture.elementBlock(elements.at(i), LogicPropertyAngle));
    }
    fixture.model->selection = elements.mid(0, selected);
    const QList<const void *> before = fixture.identities();
    ZvSkinController controller(fixture.model);
    // The block passed is a new one that is in no element's list, so the slot has to find the
    // blocks to delete by property and not by pointer.
    controller.slotRemoveLogicBlock(fixture.elementBlock(fixture.a, LogicPropertyVisible));
    QCOMPARE(controller.undoStack->count(), 1);
    QCOMPARE(controller.undoStack->text(0), text);
    QCOMPARE(controller.undoStack->command(0)->childCount(), withBlock);
    // Covers the unselected elements too, which the setup leaves without such a block.
    for (const auto &element : elements)
        QVERIFY(!element->getLogicBlockForProperty(LogicPropertyVisible));
    controller.undoStack->undo();
    QCOMPARE(fixture.identities(), before);
}

// A variable gets a block, has it changed, then removed; every undo gives back the former block
// object, and the variable warnings follow each step.
void TestSkinElementListEdits::variableLogicBlock()
{
    SkinListFixture fixture;
    SkinVariable *x = fixture.var(0);
    ZvSkinController controller(fixture.model);
    // One block refers to a variable that doesn't exist and the other to y, which does. Going from
    // one to the other makes the variable's warning appear and vanish, so each step has something
    // to show.
    const auto broken = SkinListFixture::variableBlock(x, QStringLiteral("gone"));
    const auto valid = SkinListFixture::variableBlock(x, QStringLiteral("y"));
    controller.slotCreateVariableLogicBlock(x, broken);
    QCOMPARE(x->logicBlock, broken);
    QVERIFY(fixture.model->variableWarnings.contains(x));
    controller.slotModifyVariableLogicBlock(x, valid);
    QCOMPARE(x->logicBlock, valid);
    QVERIFY(!fixture.model->variableWarnings.contains(x));
    controller.slotRemoveVariableLogicBlock(x);
    QVERIFY(!x->logicBlock);
    QCOMPARE(controller.undoStack->text(0), QStringLiteral("Create Logic Block for Variable"));
    QCOMPARE(controller.undoStack->text(1), QStringLiteral("Modify Logic Block for Variable"));
    QCOMPARE(controller.undoStack->text(2), QStringLiteral("Remove Logic Block for Variable"));

    // Undoing the removal returns the valid block, the next undo the broken one along with its
    // warning, and the third leaves x without a block, as it began.
    controller.undoStack->undo();
    QCOMPARE(x->logicBlock, valid);
    controller.undoStack->undo();
    QCOMPARE(x->logicBlock, broken);
    QVERIFY(fixture.model->variableWarnings.contains(x));
    controller.undoStack->undo();
    QVERIFY(!x->logicBlock);
    QVERIFY(!fixture.model->variableWarnings.contains(x));
    // Redoes the three steps in one go; the last of them is the removal, so x ends without a block
    // again.
    controller.undoStack->setIndex(3);
    QVERIFY(!x->logicBlock);
}

void TestSkinElementListEdits::createVariable()
{
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    // The test gives this variable away: it belongs to the document while listed and to the undone
    // step after the undo, so it must not be deleted here.
    SkinVariable *made = SkinListFixture::variable(QStringLiteral("z"), VariableTypeNumber, QStringLiteral("1"));
    controller.slotCreateVariable(made);
    QCOMPARE(fixture.model->variables.size(), 4);
    QCOMPARE(fixture.model->variables.last(), made);
    controller.undoStack->undo();
    QVERIFY(!fixture.model->variables.contains(made));
    // The new edit drops the undone step, and with it the variable (LeakSanitizer watches).
    controller.slotRearrangeVariable(0, 1);
    // The count is 1 because QUndoStack deletes undone steps when a new one is pushed; had the
    // creation stayed, it would be 2.
    QCOMPARE(controller.undoStack->count(), 1);
}

void TestSkinElementListEdits::deleteVariable()
{
    SkinListFixture fixture;
    const QList<SkinVariable *> before = fixture.model->variables;
    ZvSkinController controller(fixture.model);
    controller.slotDeleteVariable(before.at(1));
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // two macro arguments.
    QCOMPARE(fixture.model->variables, (QList<SkinVariable *>{ before.at(0), before.at(2) }));
    controller.undoStack->undo();
    QCOMPARE(fixture.model->variables, before);
}

void TestSkinElementListEdits::deleteAllVariables_data()
{
    QTest::addColumn<bool>("empty");
    QTest::newRow("three variables") << false;
    QTest::newRow("no variables") << true;
}

void TestSkinElementListEdits::deleteAllVariables()
{
    QFETCH(bool, empty);
    SkinListFixture fixture;
    if (empty) {
        // The model holds plain pointers, so clearing the list alone would leak the variables.
        qDeleteAll(fixture.model->variables);
        fixture.model->variables.clear();
    }
    const QList<SkinVariable *> before = fixture.model->variables;
    ZvSkinController controller(fixture.model);
    UndoLogCatcher log;
    controller.slotDeleteAllVariables();
    QCOMPARE(controller.undoStack->count(), 1);
    QCOMPARE(controller.undoStack->text(0), QStringLiteral("Delete Variables"));
    // An empty document still gets its step, with no children. The cast is there because QCOMPARE
    // wants both sides to have the same type and childCount() returns int.
    QCOMPARE(controller.undoStack->command(0)->childCount(), int(before.size()));
    QVERIFY(fixture.model->variables.isEmpty());
    if (!empty) {
        QVERIFY(UndoLogCatcher::lines().at(1).contains(QLatin1String("\"x\"")));
        QVERIFY(UndoLogCatcher::lines().last().contains(QLatin1String("\"t\"")));
    }
    controller.undoStack->undo();
    QCOMPARE(fixture.model->variables, before);
}

// Here the target is the place after the move, unlike in rearrange_data(): moving a from 0 to 2
// gives b c a d, where the same numbers give B A C D for actions. The largest valid target is
// therefore the last index, and refused_data() has the row for one beyond it.
void TestSkinElementListEdits::rearrangeVariables_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("result");
    QTest::newRow("0 to 2") << 0 << 2 << QStringLiteral("b c a d");
    QTest::newRow("3 to 0") << 3 << 0 << QStringLiteral("d a b c");
    QTest::newRow("1 to 1") << 1 << 1 << QStringLiteral("a b c d");
}

void TestSkinElementListEdits::rearrangeVariables()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, result);
    SkinListFixture fixture;
    // The fixture's variables are replaced by four whose names are their letters, so that the
    // order can be read from the names.
    qDeleteAll(fixture.model->variables);
    fixture.model->variables.clear();
    for (const char *name : { "a", "b", "c", "d" })
        fixture.model->variables.append(
            SkinListFixture::variable(QString::fromLatin1(name), VariableTypeNumber, QStringLiteral("0")));
    auto names = [&] {
        QStringList all;
        for (const SkinVariable *v : qAsConst(fixture.model->variables))
            all << v->name;
        return all.join(QLatin1Char(' '));
    };
    ZvSkinController controller(fixture.model);
    // The move to its own place, 1 to 1, also counts as an edit and gets a step, as the text check
    // below requires.
    controller.slotRearrangeVariable(from, to);
    QCOMPARE(controller.undoStack->text(0), QStringLiteral("Rearrange Variable"));
    QCOMPARE(names(), result);
    controller.undoStack->undo();
    QCOMPARE(names(), QStringLiteral("a b c d"));
}

void TestSkinElementListEdits::renameRaisesTheActionWarning()
{
    SkinListFixture fixture;
    // The action refers to the variable by its name, x, and not by pointer, so a rename leaves it
    // pointing at nothing.
    fixture.b->actions.append(action(fixture.b, ActionTypeSetVariableValue, QStringLiteral("x")));
    // The append bypassed the controller, so the warnings are brought up to date by hand. The
    // check that follows then really says that the action is valid before the rename.
    fixture.model->generateElementWarnings();
    QVERIFY(!fixture.model->elementWarnings.contains(fixture.b));
    ZvSkinController controller(fixture.model);
    SkinVariable *copy = fixture.copyOfVariable(0);
    copy->name = QStringLiteral("renamed");
    // A variable command thus has to refresh the warnings of elements as well, on redo and on
    // undo.
    controller.slotModifyVariable(fixture.var(0), copy);
    QVERIFY(fixture.model->elementWarnings.contains(fixture.b));
    controller.undoStack->undo();
    QVERIFY(!fixture.model->elementWarnings.contains(fixture.b));
}

// Modifying a variable puts the new object in the list in place of the old one, while the logic
// block is shared by both and points back to its variable. That back pointer has to follow
// whichever object is listed, or the block would refer to a variable the document no longer holds.
void TestSkinElementListEdits::renameMovesTheBlockOwner()
{
    SkinListFixture fixture;
    SkinVariable *t = fixture.var(2);
    const auto block = t->logicBlock;
    QCOMPARE(block->variable, t);
    ZvSkinController controller(fixture.model);
    // The copy comes with the same block object, as the comparison after the edit confirms; the
    // edit moves the block's owner and doesn't clone the block.
    SkinVariable *copy = fixture.copyOfVariable(2);
    copy->name = QStringLiteral("title");
    controller.slotModifyVariable(t, copy);
    QCOMPARE(fixture.var(2), copy);
    QCOMPARE(copy->logicBlock, block);
    QCOMPARE(block->variable, copy);
    controller.undoStack->undo();
    QCOMPARE(fixture.var(2), t);
    QCOMPARE(block->variable, t);
}

// Each row passes one argument that doesn't fit the document. Items count as listed by pointer and
// for the list at hand: a copy with the same name, or an item from another element's list, is
// refused like an unknown one.
void TestSkinElementListEdits::refused_data()
{
    QTest::addColumn<Call>("call");
    QTest::newRow("skin settings, a number for a text code")
        << Call([](auto &, auto &c) { c.slotModifySkinSettings(3, SkinPropertyCodes::CanvasSkinNotes); });
    QTest::newRow("skin settings, a text for a number code")
        << Call([](auto &, auto &c) { c.slotModifySkinSettings(QStringLiteral("3"), SkinPropertyCodes::CanvasWidth); });
    // The element has four actions, so 4 is the first index past the end. Modifying doesn't fall
    // back to the last place the way rearranging does with a large index.
    QTest::newRow("modify action, index past the end")
        << Call([](auto &f, auto &c) { c.slotModifyAction(f.a, action(f.a, ActionTypeZoomOut), 4); });
    QTest::newRow("modify action, negative index")
        << Call([](auto &f, auto &c) { c.slotModifyAction(f.a, action(f.a, ActionTypeZoomOut), -1); });
    QTest::newRow("rearrange action of another element")
        << Call([](auto &f, auto &c) { c.slotRearrangeAction(f.b, f.a->actions.at(0), 1); });
    QTest::newRow("delete action of another element")
        << Call([](auto &f, auto &c) { c.slotDeleteAction(f.b, f.a->actions.at(0)); });
    QTest::newRow("modify modifier not listed") << Call([](auto &f, auto &c) {
        c.slotModifyModifier(f.a, QSharedPointer<SkinElementModifier>(new SkinElementModifier(f.a)),
                             QSharedPointer<SkinElementModifier>(new SkinElementModifier(f.a)));
    });
    QTest::newRow("rearrange modifier not listed")
        << Call([](auto &f, auto &c) { c.slotRearrangeModifier(f.b, f.a->modifiers.at(0), 0); });
    QTest::newRow("delete modifier not listed")
        << Call([](auto &f, auto &c) { c.slotDeleteModifier(f.b, f.a->modifiers.at(0)); });
    QTest::newRow("modify variable not listed") << Call([](auto &, auto &c) {
        // The stray variable stays with the test and is freed when the lambda ends, so the slot
        // must leave it alone. The replacement passed beside it is handed over, and the slot has
        // to free it when it refuses.
        std::unique_ptr<SkinVariable> stray(
            SkinListFixture::variable(QStringLiteral("q"), VariableTypeText, QString()));
        c.slotModifyVariable(stray.get(), SkinListFixture::variable(QStringLiteral("r"), VariableTypeText, QString()));
    });
    QTest::newRow("delete variable not listed") << Call([](auto &f, auto &c) {
        // A copy of a listed variable has the same name as the original, so a search by name would
        // delete the wrong object here.
        std::unique_ptr<SkinVariable> stray(f.copyOfVariable(0));
        c.slotDeleteVariable(stray.get());
    });
    // With three variables the last place is 2, as the target counts places after the move.
    QTest::newRow("rearrange variable past the end") << Call([](auto &, auto &c) { c.slotRearrangeVariable(0, 3); });
    QTest::newRow("variable block of a stray variable") << Call([](auto &f, auto &c) {
        std::unique_ptr<SkinVariable> stray(f.copyOfVariable(0));
        c.slotRemoveVariableLogicBlock(stray.get());
    });
    // The file is in the model's list, but the list passed is the code element's, and the file has
    // to be in that one.
    QTest::newRow("remove external file not listed") << Call(
        [](auto &f, auto &c) { c.slotRemoveExternalFile(f.model->externalFiles.at(0), &f.codeOf()->externalFiles); });
    QTest::newRow("modify external file past the end") << Call([](auto &f, auto &c) {
        c.slotModifyExternalFile(4, SkinListFixture::externalFile(QStringLiteral("n.js")), &f.model->externalFiles);
    });
    QTest::newRow("rearrange external file past the end")
        << Call([](auto &f, auto &c) { c.slotRearrangeExternalFile(0, 2, &f.codeOf()->externalFiles); });
    QTest::newRow("modify local file, negative index") << Call([](auto &f, auto &c) {
        c.slotModifyLocalFile(-1, SkinListFixture::localFile(QStringLiteral("n")), &f.codeOf()->localFiles);
    });
    QTest::newRow("remove local file not listed") << Call(
        [](auto &f, auto &c) { c.slotRemoveLocalFile(f.codeOf()->localFiles.at(0).data(), &f.model->localFiles); });
    QTest::newRow("modify sound not listed") << Call([](auto &f, auto &c) {
        // As with the variables, the stray copy remains the test's own, while the second copy goes
        // to the slot along with the call.
        std::unique_ptr<SkinSound> stray(f.copyOfSound(0));
        c.slotModifySound(stray.get(), f.copyOfSound(0),
                          SkinPropertyCodes::PropertiesElements(SkinPropertyCodes::SoundPropertyId));
    });
    QTest::newRow("delete sound not listed") << Call([](auto &f, auto &c) {
        std::unique_ptr<SkinSound> stray(f.copyOfSound(0));
        c.slotDeleteSound(stray.get());
    });
}

// An item its list does not hold, an index outside the list, or a settings code of the other
// overload: no step, no change, one debug line; what was handed over goes with the refusal
// (LeakSanitizer watches).
void TestSkinElementListEdits::refused()
{
    QFETCH(Call, call);
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    // Taken before the call, to show that a refusal leaves the document's objects and their order
    // alone.
    const QList<const void *> before = fixture.identities();
    // Has to be set up before the call. QTest fails the test if no matching message arrives, so
    // this demands a debug line and doesn't just silence it. The pattern rules out lines that
    // start with SkinUndoLog, so a command's log line can't stand in for the refusal's.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^(?!SkinUndoLog).+")));
    call(fixture, controller);
    QCOMPARE(controller.undoStack->count(), 0);
    QCOMPARE(fixture.identities(), before);
}

// With the document gone, undo and redo change and log nothing and the slots push nothing.
void TestSkinElementListEdits::documentGone()
{
    QTemporaryDir folder;
    // Held by pointer so that the document can be destroyed in mid-test while the controller and
    // its undo stack live on; elsewhere the fixture outlives the controller.
    auto fixture = std::make_unique<SkinListFixture>();
    ZvSkinController controller(fixture->model);
    // Five different kinds of command go on the stack, so that their undo and redo are all tried
    // without a document.
    controller.slotDeleteAction(fixture->a, fixture->a->actions.at(0));
    controller.slotDeleteVariable(fixture->var(0));
    controller.slotRemoveExternalFile(fixture->codeOf()->externalFiles.at(0).data(), &fixture->codeOf()->externalFiles);
    controller.slotDeleteSound(fixture->model->sounds.at(0));
    controller.slotModifySkinSettings(300, SkinPropertyCodes::CanvasWidth);
    // Leaves one step undone and four done when the document goes, so that steps in both states
    // lose it.
    controller.undoStack->undo();
    QCOMPARE(controller.undoStack->count(), 5);
    fixture.reset();
    // The controller holds the model weakly; a strong reference kept in it or in a command would
    // keep the document alive and make the rest of the test meaningless.
    QVERIFY(!controller.skinModel.toStrongRef());

    UndoLogCatcher log;
    // From index 4 this undoes four steps, then redoes all five and undoes three. The stack moves
    // its index as usual although the commands do nothing.
    controller.undoStack->setIndex(0);
    controller.undoStack->setIndex(5);
    controller.undoStack->setIndex(2);
    QVERIFY(UndoLogCatcher::lines().isEmpty());
    controller.slotDeleteAllVariables();
    controller.slotDeleteActionsModifiers(true);
    // The variable is handed over even though no document can take it, so the slot has to free it.
    controller.slotCreateVariable(SkinListFixture::variable(QStringLiteral("v"), VariableTypeText, QString()));
    // The sound file really exists, so the slot can't have turned it down for a missing file.
    controller.slotAddMultipleSounds({ writeSoundFile(folder.filePath(QStringLiteral("s.mp3"))) });
    controller.slotModifySkinSettings(QStringLiteral("x"), SkinPropertyCodes::CanvasSkinNotes);
    // Index 2 makes this check sharp: a push there would first drop the three undone steps and
    // leave a count of 3, not 5.
    QCOMPARE(controller.undoStack->count(), 5);
    QCOMPARE(controller.undoStack->index(), 2);
    QVERIFY(UndoLogCatcher::lines().isEmpty());
}

// Starts a QCoreApplication, so the tests run without a display. The include after it brings in
// the moc code, needed here because a class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestSkinElementListEdits)
#include "tst_skinelementlistedits.moc"
