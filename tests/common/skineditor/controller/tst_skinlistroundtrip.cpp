/*
 * Runs each edit of a table once and checks its undo step in two ways: by the bytes of the saved
 * skin and by the identity of the listed objects. listEdits() pairs a callback with the undo text
 * it has to leave, and everySlot() applies it to a fresh fixture, a fake host and a controller.
 * The shared helper checkSkinUndoRoundTrip() gets the edit as a callback together with the
 * expected entries. The test itself then compares the object pointers after one more undo and
 * redo.
 */
#include "support/skinlisttestutil.h"
#include "support/skinroundtrip.h"

#include "skineditor/controller/zvskincontroller.h"

#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <functional>

namespace {

// One slot call on a fresh fixture, with the undo entry texts it must leave.
struct ListEdit
{
    // Becomes the name of the test row, so it has to tell the skin's and the code element's
    // variants apart.
    const char *name;
    // Holds one text for each expected entry. The test asks for exactly one entry, so each row
    // lists one.
    QStringList texts;
    // The folder is a temporary directory of the row; only the sound edits write into it.
    std::function<void(SkinListFixture &, ZvSkinController &, const QString &folder)> call;
};

using F = SkinListFixture;
using C = ZvSkinController;

// Called once to name the rows and again in each of them, with the index as the only link between
// the two. A new edit has to leave one undo entry and must change the saved skin, or the test
// fails.
QList<ListEdit> listEdits()
{
    // Fills in source, type, target and value, so that the rows creating and modifying an action
    // have content to save.
    const auto action = [](const F &f) {
        QSharedPointer<SkinElementAction> made(new SkinElementAction(f.a));
        made->actionSource = ActionSourceClick;
        made->actionType = ActionTypeSetVariableValue;
        made->actionTarget = QStringLiteral("x");
        made->actionValue = QStringLiteral("5");
        return made;
    };
    // The factor 2.5 is exact in a float, so rounding plays no part when saved bytes are compared.
    const auto modifier = [](const F &f) {
        QSharedPointer<SkinElementModifier> made(new SkinElementModifier(f.a));
        made->type = ModifierTypeScale;
        made->source = ModifierSourcePan;
        made->factor = 2.5f;
        return made;
    };
    // Returns a plain pointer that goes straight to slotModifyVariable(), which puts this very
    // object into the list.
    const auto renamed = [](const F &f, int index, const QString &name) {
        SkinVariable *copy = f.copyOfVariable(index);
        copy->name = name;
        return copy;
    };
    // Creates the file in the row's folder and returns what writeSoundFile() gives for it, ready
    // to be passed to a sound slot.
    const auto sound = [](const QString &folder, const QString &name) {
        return writeSoundFile(folder + QLatin1Char('/') + name);
    };
    const QString settings = QStringLiteral("Modify Skin Settings");
    // The new values have to differ from those of the fixture. Width 900, for example, would leave
    // the saved skin unchanged if the fixture already had that width, and clearing the style sheet
    // needs one to clear.
    return {
        { "settings: width",
          { settings },
          [](F &, C &c, auto) { c.slotModifySkinSettings(900, SkinPropertyCodes::CanvasWidth); } },
        { "settings: grid",
          { settings },
          [](F &, C &c, auto) { c.slotModifySkinSettings(12, SkinPropertyCodes::CanvasGrid); } },
        { "settings: right margin",
          { settings },
          [](F &, C &c, auto) { c.slotModifySkinSettings(7, SkinPropertyCodes::CanvasMarginRight); } },
        { "settings: notes",
          { settings },
          [](F &, C &c, auto) {
              c.slotModifySkinSettings(QStringLiteral("Notes"), SkinPropertyCodes::CanvasSkinNotes);
          } },
        { "settings: style sheet cleared",
          { settings },
          [](F &, C &c, auto) { c.slotModifySkinSettings(QString(), SkinPropertyCodes::CanvasStylesheet); } },
        { "settings: language",
          { settings },
          [](F &, C &c, auto) { c.slotModifySkinSettings(QStringLiteral("de"), SkinPropertyCodes::CanvasLanguage); } },
        { "create action",
          { QStringLiteral("Create Action") },
          [action](F &f, C &c, auto) { c.slotCreateAction(f.a, action(f)); } },
        { "modify action",
          { QStringLiteral("Modify Action") },
          [action](F &f, C &c, auto) { c.slotModifyAction(f.a, action(f), 1); } },
        { "rearrange action",
          { QStringLiteral("Rearrange Action") },
          [](F &f, C &c, auto) { c.slotRearrangeAction(f.a, f.a->actions.at(0), 3); } },
        { "delete action",
          { QStringLiteral("Delete Action") },
          [](F &f, C &c, auto) { c.slotDeleteAction(f.a, f.a->actions.at(1)); } },
        { "create modifier",
          { QStringLiteral("Create Modifier") },
          [modifier](F &f, C &c, auto) { c.slotCreateModifier(f.a, modifier(f)); } },
        { "modify modifier",
          { QStringLiteral("Modify Modifier") },
          [modifier](F &f, C &c, auto) { c.slotModifyModifier(f.a, modifier(f), f.a->modifiers.at(1)); } },
        { "rearrange modifier",
          { QStringLiteral("Rearrange Modifier") },
          [](F &f, C &c, auto) { c.slotRearrangeModifier(f.a, f.a->modifiers.at(2), 0); } },
        { "delete modifier",
          { QStringLiteral("Delete Modifier") },
          [](F &f, C &c, auto) { c.slotDeleteModifier(f.a, f.a->modifiers.at(0)); } },
        { "delete all actions",
          { QStringLiteral("Delete All Actions") },
          [](F &f, C &c, auto) {
              // False deletes actions, true in the next row modifiers. The elements are selected
              // in opposite order in the two rows, and undo has to restore both elements either
              // way.
              f.model->selection = { f.b, f.a };
              c.slotDeleteActionsModifiers(false);
          } },
        { "delete all modifiers",
          { QStringLiteral("Delete All Modifiers") },
          [](F &f, C &c, auto) {
              f.model->selection = { f.a, f.b };
              c.slotDeleteActionsModifiers(true);
          } },
        { "create logic blocks",
          { QStringLiteral("Create Logic Blocks") },
          [](F &f, C &c, auto) {
              // This slot and the ones that modify and remove blocks work on the selection, so it
              // is set first. The variants for one element take that element as an argument and
              // need no selection.
              f.model->selection = { f.a, f.b };
              c.slotCreateLogicBlock(f.elementBlock(f.a, LogicPropertyAlpha));
          } },
        { "create logic block for element",
          { QStringLiteral("Create Logic Block") },
          [](F &f, C &c, auto) { c.slotCreateLogicBlockForElement(f.b, f.elementBlock(f.b, LogicPropertyVisible)); } },
        { "modify logic block",
          { QStringLiteral("Modify Logic Block") },
          [](F &f, C &c, auto) {
              f.model->selection = { f.a };
              auto block = f.elementBlock(f.a, LogicPropertyPosition);
              // Gives the block a difference from a freshly built one, so the modification can
              // show up in the saved skin.
              block->transitionEnabled = true;
              c.slotModifyLogicBlock(block);
          } },
        { "modify logic block of element",
          { QString() },
          [](F &f, C &c, auto) { c.slotModifyLogicBlockOfElement(f.a, f.elementBlock(f.a, LogicPropertyAlpha)); } },
        { "remove logic block",
          { QStringLiteral("Delete Logic Blocks") },
          [](F &f, C &c, auto) {
              // Two elements are selected, but the block passed belongs to the first; the whole
              // removal has to be one entry.
              f.model->selection = { f.a, f.b };
              c.slotRemoveLogicBlock(f.elementBlock(f.a, LogicPropertyAlpha));
          } },
        { "create variable",
          { QStringLiteral("Create Variable") },
          [](F &, C &c, auto) {
              // The new variable goes in as a plain pointer that the test does not keep, so the
              // controller's side has to take care of it from here on.
              c.slotCreateVariable(F::variable(QStringLiteral("z"), VariableTypeBoolean, QStringLiteral("true")));
          } },
        { "modify variable",
          { QStringLiteral("Modify Variable") },
          [renamed](F &f, C &c, auto) { c.slotModifyVariable(f.var(2), renamed(f, 2, QStringLiteral("title"))); } },
        { "delete variable",
          { QStringLiteral("Delete Variable") },
          [](F &f, C &c, auto) { c.slotDeleteVariable(f.var(1)); } },
        { "delete all variables",
          { QStringLiteral("Delete Variables") },
          [](F &, C &c, auto) { c.slotDeleteAllVariables(); } },
        { "rearrange variable",
          { QStringLiteral("Rearrange Variable") },
          [](F &, C &c, auto) { c.slotRearrangeVariable(2, 0); } },
        { "create variable logic block",
          { QStringLiteral("Create Logic Block for Variable") },
          [](F &f, C &c, auto) {
              // The variable passed to the slot and the one the block is built for are the same;
              // the rows for modifying and removing use variable 2 instead.
              c.slotCreateVariableLogicBlock(f.var(0), F::variableBlock(f.var(0), QStringLiteral("gone")));
          } },
        { "modify variable logic block",
          { QStringLiteral("Modify Logic Block for Variable") },
          [](F &f, C &c, auto) {
              auto block = F::variableBlock(f.var(2));
              // Changed before the block is handed over, so that it differs from what
              // variableBlock() builds by default.
              block->transitionTime = 250;
              c.slotModifyVariableLogicBlock(f.var(2), block);
          } },
        { "remove variable logic block",
          { QStringLiteral("Remove Logic Block for Variable") },
          [](F &f, C &c, auto) { c.slotRemoveVariableLogicBlock(f.var(2)); } },
        { "skin: add external file",
          { QStringLiteral("Add External File") },
          [](F &f, C &c, auto) {
              // The second argument selects the list to edit, here the one of the skin.
              c.slotAddExternalFile(F::externalFile(QStringLiteral("new.js")), &f.model->externalFiles);
          } },
        { "skin: remove external file",
          { QStringLiteral("Remove External File") },
          [](F &f, C &c, auto) { c.slotRemoveExternalFile(f.model->externalFiles.at(1), &f.model->externalFiles); } },
        { "skin: modify external file",
          { QStringLiteral("Modify External File") },
          [](F &f, C &c, auto) {
              // Modifying addresses an entry by its index, 2 being the third one, and rearranging
              // takes two indexes. Removing takes the entry's pointer instead.
              c.slotModifyExternalFile(2, F::externalFile(QStringLiteral("other.css")), &f.model->externalFiles);
          } },
        { "skin: rearrange external file",
          { QStringLiteral("Rearrange External File") },
          [](F &f, C &c, auto) { c.slotRearrangeExternalFile(0, 2, &f.model->externalFiles); } },
        { "skin: add local file",
          { QStringLiteral("Add Local File") },
          [](F &f, C &c, auto) {
              c.slotAddLocalFile(F::localFile(QStringLiteral("four.txt")), &f.model->localFiles);
          } },
        { "skin: modify local file",
          { QStringLiteral("Modify Local File") },
          [](F &f, C &c, auto) {
              c.slotModifyLocalFile(1, F::localFile(QStringLiteral("renamed.png")), &f.model->localFiles);
          } },
        { "skin: remove local file",
          { QStringLiteral("Remove Local File") },
          [](F &f, C &c, auto) { c.slotRemoveLocalFile(f.model->localFiles.at(0), &f.model->localFiles); } },
        { "code: add external file",
          { QStringLiteral("Add External File") },
          [](F &f, C &c, auto) {
              // The same slots again, now on a code element's list. The undo texts are the same as
              // for the skin, so only the row name shows which list failed.
              c.slotAddExternalFile(F::externalFile(QStringLiteral("new.js")), &f.codeOf()->externalFiles);
          } },
        { "code: remove external file",
          { QStringLiteral("Remove External File") },
          [](F &f, C &c, auto) {
              // These lists hold smart pointers, so the plain pointer the slot expects comes from
              // data().
              c.slotRemoveExternalFile(f.codeOf()->externalFiles.at(0).data(), &f.codeOf()->externalFiles);
          } },
        { "code: modify external file",
          { QStringLiteral("Modify External File") },
          [](F &f, C &c, auto) {
              c.slotModifyExternalFile(1, F::externalFile(QStringLiteral("other.js")), &f.codeOf()->externalFiles);
          } },
        { "code: rearrange external file",
          { QStringLiteral("Rearrange External File") },
          [](F &f, C &c, auto) { c.slotRearrangeExternalFile(1, 0, &f.codeOf()->externalFiles); } },
        { "code: add local file",
          { QStringLiteral("Add Local File") },
          [](F &f, C &c, auto) {
              c.slotAddLocalFile(F::localFile(QStringLiteral("l3.txt")), &f.codeOf()->localFiles);
          } },
        { "code: modify local file",
          { QStringLiteral("Modify Local File") },
          [](F &f, C &c, auto) {
              c.slotModifyLocalFile(0, F::localFile(QStringLiteral("l9.txt")), &f.codeOf()->localFiles);
          } },
        { "code: remove local file",
          { QStringLiteral("Remove Local File") },
          [](F &f, C &c, auto) {
              c.slotRemoveLocalFile(f.codeOf()->localFiles.at(1).data(), &f.codeOf()->localFiles);
          } },
        { "add sound through the chooser",
          { QStringLiteral("Add Sound") },
          [sound](F &, C &c, const QString &folder) {
              // The answer has to be in place before the slot runs, since the slot asks the host
              // for the file. The cast holds because everySlot() passes a FakeSkinEditorHost as
              // the controller's parent; a controller built without that host could not run this
              // row.
              static_cast<FakeSkinEditorHost *>(c.parent())->answer = { sound(folder,
                                                                              QStringLiteral("intro.theme.mp3")) };
              c.slotAddSound();
          } },
        { "add one sound",
          { QStringLiteral("Add Sound") },
          [sound](F &, C &c, const QString &folder) {
              // Takes the file directly, so the host's answer is not needed here.
              c.slotAddOneSound(sound(folder, QStringLiteral("click.mp3")));
          } },
        { "add dropped sounds",
          { QStringLiteral("Add Sounds") },
          [sound](F &, C &c, const QString &folder) {
              // Both files must end up in one entry, and its text is the plural "Add Sounds".
              c.slotAddMultipleSounds(
                  { sound(folder, QStringLiteral("one.mp3")), sound(folder, QStringLiteral("two.mp3")) });
          } },
        { "modify sound",
          { QStringLiteral("Modify Sound") },
          [](F &f, C &c, auto) {
              // The change is made in a copy, and the property code passed along says which field
              // was edited. The listed sound keeps its old level until the slot runs.
              SkinSound *copy = f.copyOfSound(1);
              copy->level = 0.25f;
              c.slotModifySound(f.model->sounds.at(1), copy,
                                SkinPropertyCodes::PropertiesElements(SkinPropertyCodes::SoundPropertyLevel));
          } },
        { "delete sound",
          { QStringLiteral("Delete Sound") },
          [](F &f, C &c, auto) { c.slotDeleteSound(f.model->sounds.at(1)); } },
    };
}

} // namespace

class TestSkinListRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void everySlot_data();
    void everySlot();
};

void TestSkinListRoundTrip::everySlot_data()
{
    QTest::addColumn<int>("row");
    const QList<ListEdit> edits = listEdits();
    // Only the index goes into the row; the test fetches the callback and the texts from a new
    // table.
    for (int i = 0; i < edits.size(); ++i)
        QTest::newRow(edits.at(i).name) << i;
}

// Each slot's step: its undo entry and text, the saved skin byte for byte after every undo and
// redo, and the very same objects in every list after undo and redo.
void TestSkinListRoundTrip::everySlot()
{
    QFETCH(int, row);
    const ListEdit edit = listEdits().at(row);
    QTemporaryDir folder;
    // Sound rows write files into this folder, so without it they would fail for a reason that has
    // nothing to do with undo.
    QVERIFY(folder.isValid());
    SkinListFixture fixture;
    // Declared before the controller because locals are destroyed in reverse order. The
    // controller, a child of the host, is then gone before the host would delete its children.
    FakeSkinEditorHost host;
    ZvSkinController controller(fixture.model, &host);
    // Pointers of the fixture's objects, taken before the edit, to be compared with the list after
    // the undo.
    const QList<const void *> before = fixture.identities();
    QList<const void *> pushed;
    const QMap<QString, QByteArray> saved = savedSkinMembers(fixture.model);
    QMap<QString, QByteArray> savedAfterPush;

    // The callback notes the pointers and the saved bytes right after the edit, before the helper
    // moves the undo stack. The 1 is the expected number of entries.
    checkSkinUndoRoundTrip(
        fixture.model, controller.undoStack,
        [&] {
            edit.call(fixture, controller, folder.path());
            pushed = fixture.identities();
            savedAfterPush = savedSkinMembers(fixture.model);
        },
        1, edit.texts);
    // A failed check inside the helper returns from the helper only, so the test has to stop
    // itself here.
    if (QTest::currentTestFailed())
        return;
    // Every edit shows in the saved skin, so the round trip checks something.
    QVERIFY(savedAfterPush != saved);
    // The helper leaves the step applied, and its undos and redos must have brought back the
    // objects of the first push.
    QCOMPARE(fixture.identities(), pushed);
    // Equal bytes would also come from fresh copies of the old entries; the pointers show that the
    // originals are back. Later commands on the stack may still refer to those objects, so a copy
    // would not do.
    controller.undoStack->undo();
    QCOMPARE(fixture.identities(), before);
    // The redo likewise has to list the objects of the first push again instead of creating new
    // ones.
    controller.undoStack->redo();
    QCOMPARE(fixture.identities(), pushed);
}

QTEST_GUILESS_MAIN(TestSkinListRoundTrip)
#include "tst_skinlistroundtrip.moc"
