/*
 * Checks what "Replace" in the search dialog writes into the document and onto the undo stack. A
 * test builds elements and variables, searches with find(), may uncheck hit lines, then lets the
 * fixture's replace() click the button and compares the changed fields. The hits listed at the
 * click decide what is changed, so the search has to come first and unchecking has to fall between
 * the two. Whatever one click changes forms a single undo step, and a click that changes nothing
 * leaves the stack alone. Variable renames must also pass the naming rules, and refused ones are
 * reported in a message box.
 */
#include "searchdialogtestutil.h"

#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementtext.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"

#include <QMessageBox>
#include <QtTest>

namespace {

// The cast is not checked: pass only elements created as SkinElementText. The pointer is borrowed
// and lives as long as the element.
SkinElementText *textOf(const QSharedPointer<SkinElement> &element)
{
    return static_cast<SkinElementText *>(element.data());
}

// Unchecked like textOf(), for elements created as SkinElementCloner.
SkinElementCloner *clonerOf(const QSharedPointer<SkinElement> &element)
{
    return static_cast<SkinElementCloner *>(element.data());
}

// A condition on tags keeps its text in compareValue and is given an empty variable name; one on a
// variable uses both. That makes the name and the compared value two separate places for a
// replacement to reach.
QSharedPointer<SkinElementLogicCondition> condition(SkinElementLogicTrigger trigger, const QString &variable,
                                                    const QString &compareValue)
{
    QSharedPointer<SkinElementLogicCondition> c(new SkinElementLogicCondition());
    c->logicTrigger = trigger;
    c->variableName = variable;
    c->compareValue = compareValue;
    return c;
}

// The expression is given a pointer to the action's own list, so the action has to outlive it. The
// action must already belong to a living element, because its weak reference is resolved here.
void addFilter(const QSharedPointer<SkinElementAction> &action,
               const QList<QSharedPointer<SkinElementLogicCondition>> &conditions)
{
    QSharedPointer<SkinElementLogicExpression> expression(
        new SkinElementLogicExpression(&action->filterExpressions, action->element.toStrongRef()));
    expression->conditions = conditions;
    action->filterExpressions.append(expression);
}

// Collects the texts of the boxes shown while it lives.
struct BoxRecorder
{
    BoxRecorder()
    {
        // The handler answers in place of the user, so a modal box does not block the test. It
        // captures this, which is why the destructor has to take it out again.
        ZvModalSeam::setHandler([this](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            // Stored as "title: text". A dialog that is not a message box is recorded as an empty
            // string, so it still counts and fails the check on the title.
            boxes << (box ? box->windowTitle() + QStringLiteral(": ") + box->text() : QString());
            return int(QMessageBox::Ok);
        });
    }
    ~BoxRecorder() { ZvModalSeam::setHandler({}); }
    QStringList boxes;
};

} // namespace

// The two _data slots supply the rows for the tests of the same name. Each run has a fixture of
// its own, so the undo stack starts empty and its count can be compared with fixed numbers.
class TestDlgSkinSearchReplace : public QObject
{
    Q_OBJECT

private slots:
    void edgeCases_data();
    void edgeCases();
    void oneStepUndoRedo();
    void nothingToChangeAddsNoStep();
    void referenceHitsKeepLongerNames();
    void variableNameRules_data();
    void variableNameRules();
    void goneVariableAndElementArePassedOver();
};

// Each row names a fixture built in edgeCases(), the search, the replacement and the joined text
// expected afterwards. A new fixture name needs a branch both where the document is built and
// where the state is read, or it falls into the "notes" case.
void TestDlgSkinSearchReplace::edgeCases_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("scope");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("uncheckKey"); // hits with this key stay unchecked
    QTest::addColumn<QString>("expected");
    // Matching ignores case and takes every occurrence in a field: "myBtn_btn" has two. The
    // replacement goes in exactly as typed, whatever the case of the text it replaces.
    QTest::newRow("id") << "id" << int(ZvSkinSearch::Ids) << "Btn"
                        << "Button"
                        << ""
                        << "myButton_Button";
    // An empty replacement is allowed for IDs and deletes the hits: "myBtn_btn" becomes "my_".
    // Variable names are stricter, see variableNameRules_data().
    QTest::newRow("empty replacement") << "id" << int(ZvSkinSearch::Ids) << "btn"
                                       << ""
                                       << ""
                                       << "my_";
    // In the variables scope only the name inside a $(*...) reference is a hit, in any case, so
    // the plain word "counted" keeps its "count".
    QTest::newRow("text variable") << "text" << int(ZvSkinSearch::Variables) << "count"
                                   << "total"
                                   << ""
                                   << "$(*total) of $(*total) counted";
    // Each table line is a hit of its own, with its first cell as key. Unchecking "b" leaves the
    // second line alone although its title matches too.
    QTest::newRow("table title") << "table" << int(ZvSkinSearch::Values) << "First"
                                 << "One"
                                 << "b"
                                 << "a|One|x,b|First|y";
    // Tags are separate hits with the tag as key. "red" becomes "blu" + "d" = "blud", while the
    // unchecked "reed" stays.
    QTest::newRow("filter tag") << "tags" << int(ZvSkinSearch::Tags) << "re"
                                << "blu"
                                << "reed"
                                << "blud,reed";
    // The description is searched along with the name, so both change in one step.
    QTest::newRow("variable name and description") << "variable" << int(ZvSkinSearch::Variables) << "speed"
                                                   << "pace"
                                                   << ""
                                                   << "pace|pace value";
    // ID and notes are two lines of the same row. Unchecking one must not hold back the other.
    QTest::newRow("unchecked line") << "notes" << int(ZvSkinSearch::Everywhere) << "btn"
                                    << "key"
                                    << "notes"
                                    << "mykey|my btn note";
}

void TestDlgSkinSearchReplace::edgeCases()
{
    QFETCH(QString, fixture);
    QFETCH(int, scope);
    QFETCH(QString, term);
    QFETCH(QString, replacement);
    QFETCH(QString, uncheckKey);
    QFETCH(QString, expected);
    SearchFixture f;
    QSharedPointer<SkinElement> element;
    SkinVariable *variable = nullptr;
    if (fixture == QLatin1String("id")) {
        element = add<SkinElement>(f.model, f.model->root, QStringLiteral("myBtn_btn"));
    } else if (fixture == QLatin1String("text")) {
        element = add<SkinElementText>(f.model, f.model->root, QStringLiteral("t"));
        textOf(element)->text = QStringLiteral("$(*count) of $(*COUNT) counted");
    } else if (fixture == QLatin1String("table")) {
        element = add<SkinElementCloner>(f.model, f.model->root, QStringLiteral("c"));
        clonerOf(element)->clonerTableContent = QStringList({ "a|First|x", "b|First|y" });
    } else if (fixture == QLatin1String("tags")) {
        element = add<SkinElementCloner>(f.model, f.model->root, QStringLiteral("c"));
        clonerOf(element)->clonerFilterTags = QStringList({ "red", "reed" });
    } else if (fixture == QLatin1String("variable")) {
        variable = addVariable(f.model, QStringLiteral("speed"), QStringLiteral("speed value"));
    } else {
        element = add<SkinElement>(f.model, f.model->root, QStringLiteral("mybtn"));
        element->notes = QStringLiteral("my btn note");
    }
    // The document is complete before the dialog opens and searches, so the hits cover all of it.
    f.open();
    f.find(ZvSkinSearch::SearchScope(scope), term);
    if (!uncheckKey.isEmpty())
        f.uncheck([&](const SearchResult *hit) {
            // Table lines and tags are told apart by key. The notes line is picked by its target
            // instead, with "notes" in the data serving as a marker.
            return hit->key == uncheckKey ||
                   (uncheckKey == QLatin1String("notes") && hit->target == SearchResult::ElementNotes);
        });
    // The fixture turns replace mode on only now; the boxes unchecked above must keep their state
    // through that switch.
    f.replace(replacement);

    QString state;
    if (fixture == QLatin1String("id"))
        state = element->id;
    else if (fixture == QLatin1String("text"))
        state = textOf(element)->text;
    else if (fixture == QLatin1String("table"))
        state = clonerOf(element)->clonerTableContent.join(QLatin1Char(','));
    else if (fixture == QLatin1String("tags"))
        state = clonerOf(element)->clonerFilterTags.join(QLatin1Char(','));
    else if (fixture == QLatin1String("variable"))
        state = f.model->variables.first()->name + QLatin1Char('|') + f.model->variables.first()->description;
    else
        state = element->id + QLatin1Char('|') + element->notes;
    QCOMPARE(state, expected);
    // One step even where several fields or lines changed, as in the variable case with its name
    // and description.
    QCOMPARE(f.controller->undoStack->count(), 1);
    QCOMPARE(f.controller->undoStack->text(0), QStringLiteral("Replace Text"));
    Q_UNUSED(variable);
}

// Puts the term into every kind of field the search covers here and replaces it once. Comparing
// the whole XML before and after catches a field that undo or redo forgets, which checks of single
// fields could miss.
void TestDlgSkinSearchReplace::oneStepUndoRedo()
{
    SearchFixture f;
    auto text = add<SkinElementText>(f.model, f.model->root, QStringLiteral("redText"));
    textOf(text)->text = QStringLiteral("Red and red");
    text->notes = QStringLiteral("red note");
    text->cssClasses = QStringLiteral("red");
    // The action targets the element's own ID. Both are hits, so the reference still fits after
    // the rename: "redText" becomes "blueText" in both places.
    auto action = addSkinAction(text, ActionSourceClick, ActionTypeSetText, QStringLiteral("redText"));
    action->actionValue = QStringLiteral("very red");
    addFilter(action, { condition(LogicTriggerTags, QString(), QStringLiteral("red")),
                        condition(LogicTriggerVariable, QStringLiteral("red"), QStringLiteral("1")) });
    QSharedPointer<SkinElementLogicBlock> block(new SkinElementLogicBlock(text, LogicPropertyText));
    QSharedPointer<SkinElementLogicExpression> expression(
        new SkinElementLogicExpression(block.data(), LogicPropertyText));
    // The logic block carries the term in the new value and in the condition's variable name, two
    // levels below the element.
    expression->newValue = QStringLiteral("red text");
    expression->conditions = { condition(LogicTriggerVariable, QStringLiteral("red"), QStringLiteral("0")) };
    block->expressions.append(expression);
    text->logicBlocks.append(block);
    addVariable(f.model, QStringLiteral("red"), QStringLiteral("the red one"));
    f.model->variables.first()->type = VariableTypeText;
    f.model->variables.first()->initValue = QStringLiteral("red");
    // Taken after the document is complete and before the first command, so it is the exact state
    // that undo has to bring back.
    const QByteArray before = f.model->xmlString(nullptr);

    DlgSkinSearch &d = f.open();
    f.find(ZvSkinSearch::Everywhere, QStringLiteral("red"));
    const int runs = d.searchRuns;
    // Connected after the search, so that only signals caused by the replacement are counted.
    QSignalSpy changed(f.model.data(), &SkinModel2::changed);
    f.replace(QStringLiteral("blue"));
    // One macro: the document tells of the change once, when it ends, and the dialog searches once.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(d.searchRuns, runs + 1);

    QCOMPARE(f.controller->undoStack->count(), 1);
    QCOMPARE(f.controller->undoStack->text(0), QStringLiteral("Replace Text"));
    QCOMPARE(text->id, QStringLiteral("blueText"));
    // "Red" matches "red" but its capital is not carried over, since the replacement is inserted
    // as typed.
    QCOMPARE(textOf(text)->text, QStringLiteral("blue and blue"));
    QCOMPARE(text->notes, QStringLiteral("blue note"));
    QCOMPARE(text->cssClasses, QStringLiteral("blue"));
    // Fetched again from the element, because the replacement puts a changed copy in place of the
    // old action. The pointer from the setup still refers to the old one.
    const QSharedPointer<SkinElementAction> changedAction = text->actions.first();
    QCOMPARE(changedAction->actionTarget, QStringLiteral("blueText"));
    QCOMPARE(changedAction->actionValue, QStringLiteral("very blue"));
    QCOMPARE(changedAction->filterExpressions.first()->conditions.at(0)->compareValue, QStringLiteral("blue"));
    QCOMPARE(changedAction->filterExpressions.first()->conditions.at(1)->variableName, QStringLiteral("blue"));
    // The old action has to keep its text, down to its nested conditions: a copy that shared them
    // would change both, and undo would have nothing to go back to.
    QCOMPARE(action->filterExpressions.first()->conditions.at(0)->compareValue, QStringLiteral("red"));
    QCOMPARE(text->logicBlocks.size(), 1);
    QCOMPARE(text->logicBlocks.first()->expressions.first()->newValue, QStringLiteral("blue text"));
    QCOMPARE(text->logicBlocks.first()->expressions.first()->conditions.first()->variableName, QStringLiteral("blue"));
    // Read from the model again after the command, not kept from the setup.
    SkinVariable *variable = f.model->variables.first();
    QCOMPARE(variable->name, QStringLiteral("blue"));
    QCOMPARE(variable->description, QStringLiteral("the blue one"));
    QCOMPARE(variable->initValue, QStringLiteral("blue"));
    const QByteArray after = f.model->xmlString(nullptr);

    f.controller->undoStack->undo();
    // Undo must restore every field at once, and redo must give the same bytes as the first run.
    QCOMPARE(f.model->xmlString(nullptr), before);
    f.controller->undoStack->redo();
    QCOMPARE(f.model->xmlString(nullptr), after);
}

void TestDlgSkinSearchReplace::nothingToChangeAddsNoStep()
{
    SearchFixture f;
    auto element = add<SkinElement>(f.model, f.model->root, QStringLiteral("myBtn"));
    element->notes = QStringLiteral("mybtn");
    DlgSkinSearch &d = f.open();
    f.find(ZvSkinSearch::Everywhere, QStringLiteral("btn"));
    QCOMPARE(d.resultWidgets.first()->results.size(), 2);
    // With all lines unchecked the button still works, but no empty macro may land on the undo
    // stack.
    f.uncheck([](const SearchResult *) { return true; });
    f.replace(QStringLiteral("x"));
    QCOMPARE(f.controller->undoStack->count(), 0);

    // Only the field whose text changes gets a command.
    f.find(ZvSkinSearch::Everywhere, QStringLiteral("Btn"));
    // A new search makes new rows with their boxes checked. The ID "myBtn" already reads as it
    // would after the replacement, so only the notes "mybtn" change, which is the one child
    // command checked below.
    f.replace(QStringLiteral("Btn"));
    QCOMPARE(f.controller->undoStack->count(), 1);
    QCOMPARE(f.controller->undoStack->command(0)->childCount(), 1);
    QCOMPARE(element->notes, QStringLiteral("myBtn"));
    QCOMPARE(element->id, QStringLiteral("myBtn"));

    // Now nothing would change: no step.
    f.find(ZvSkinSearch::Everywhere, QStringLiteral("Btn"));
    f.replace(QStringLiteral("Btn"));
    QCOMPARE(f.controller->undoStack->count(), 1);
}

void TestDlgSkinSearchReplace::referenceHitsKeepLongerNames()
{
    // Renaming "count" through the variables table's Rename: uses of "counter" stay.
    SearchFixture f;
    // "count" is the beginning of "counter", so replacing the term as plain text would turn
    // "counter" into "totaler".
    addVariable(f.model, QStringLiteral("count"));
    addVariable(f.model, QStringLiteral("counter"));
    auto element = add<SkinElementExternal>(f.model, f.model->root, QStringLiteral("e"));
    static_cast<SkinElementExternal *>(element.data())->url = QStringLiteral("https://x/$(*counter)/$(*count)");
    auto setText = addSkinAction(element, ActionSourceClick, ActionTypeSetText, QStringLiteral("e"));
    setText->actionValue = QStringLiteral("$(*counter) of $(*count)");
    // Here the target of the action is a variable name and not an element ID, so a rename has to
    // follow it too.
    auto setVariable = addSkinAction(element, ActionSourceClick, ActionTypeSetVariableValue, QStringLiteral("count"));
    f.open();
    // An exact search applies to the whole name within a reference. The field that holds the
    // reference may be longer, as the address and the action value are.
    f.find(ZvSkinSearch::Variables, QStringLiteral("count"), true);
    f.replace(QStringLiteral("total"));
    // Both references sit in one field, so the field is a hit and still only one of them may
    // change.
    QCOMPARE(static_cast<SkinElementExternal *>(element.data())->url,
             QStringLiteral("https://x/$(*counter)/$(*total)"));
    QCOMPARE(element->actions.at(0)->actionValue, QStringLiteral("$(*counter) of $(*total)"));
    QCOMPARE(element->actions.at(1)->actionTarget, QStringLiteral("total"));
    QCOMPARE(f.model->variables.at(0)->name, QStringLiteral("total"));
    QCOMPARE(f.model->variables.at(1)->name, QStringLiteral("counter"));
}

void TestDlgSkinSearchReplace::variableNameRules_data()
{
    // Names before, the replacement of "count", names after (sorted), the warning's lines (sorted).
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("warning");
    const QStringList names{ "countA", "COUNTB", "totalA" };
    // The search ignores case, so "COUNTB" is renamed as well and becomes "sumB". An empty warning
    // list means that no box is shown.
    QTest::newRow("allowed") << names << "sum" << QStringList{ "sumA", "sumB", "totalA" } << QStringList();
    // Refusal works name by name: "countA" would become "totalA", which exists, so it stays, while
    // "COUNTB" becomes "totalB" in the same run.
    QTest::newRow("taken") << names << "total" << QStringList{ "countA", "totalA", "totalB" }
                           << QStringList{ "Variable names must be unique!", "countA → totalA" };
    // The space makes both new names invalid, so nothing is renamed. The rule is stated once,
    // followed by one line for each refused name. Sorting goes by character code, so capitals come
    // before small letters.
    QTest::newRow("not letters") << names << "a b" << QStringList{ "COUNTB", "countA", "totalA" }
                                 << QStringList{ "COUNTB → a bB",
                                                 "Variable names may only contain letters, digits and _.",
                                                 "countA → a bA" };
    // The new name would be empty, which the rule on characters also covers. The line "count → "
    // therefore ends with nothing after the arrow.
    QTest::newRow("not empty") << QStringList{ "count", "x" } << "" << QStringList{ "count", "x" }
                               << QStringList{ "Variable names may only contain letters, digits and _.", "count → " };
    // Both names would become "xA", so the check has to include names given earlier in the same
    // run. "?" marks what depends on the order of renaming; the test works that part out itself.
    QTest::newRow("given earlier in the run") << QStringList{ "countA", "COUNTA" } << "x" << QStringList{ "?", "xA" }
                                              << QStringList{ "?", "Variable names must be unique!" };
}

void TestDlgSkinSearchReplace::variableNameRules()
{
    QFETCH(QStringList, before);
    QFETCH(QString, replacement);
    QFETCH(QStringList, after);
    QFETCH(QStringList, warning);
    SearchFixture f;
    for (const QString &name : before)
        addVariable(f.model, name);
    f.open();
    f.find(ZvSkinSearch::Variables, QStringLiteral("count"));
    // Must exist before the click, as the box is opened from within it.
    BoxRecorder recorder;
    f.replace(replacement);
    QStringList current;
    for (const SkinVariable *variable : f.model->variables)
        current << variable->name;
    current.sort();
    QStringList lines;
    if (!recorder.boxes.isEmpty()) {
        // All refusals share one box, even when several names or both rules are involved.
        QCOMPARE(recorder.boxes.size(), 1);
        QVERIFY(recorder.boxes.first().startsWith(QStringLiteral("Warning: ")));
        // Drops the nine characters of "Warning: " that the recorder and the title put in front,
        // then sorts the lines, because their order is not part of the rule.
        lines = recorder.boxes.first().mid(9).split(QLatin1Char('\n'));
        lines.sort();
    }
    if (after.first() == QLatin1String("?")) {
        // Which of the two is renamed first is not fixed; the other is refused and named.
        QCOMPARE(current.size(), 2);
        QVERIFY(current.contains(QStringLiteral("xA")));
        // One of the two names is "xA", so the other is the one refused, in its original spelling.
        const QString kept = current.at(current.at(0) == QLatin1String("xA") ? 1 : 0);
        QStringList expected{ kept + QStringLiteral(" → xA"), warning.last() };
        expected.sort();
        QCOMPARE(lines, expected);
        // Leaves early, since the lists for this row hold "?" and cannot be compared directly.
        return;
    }
    QCOMPARE(current, after);
    QCOMPARE(lines, warning);
}

// The list can be older than the document. A replacement from such a list must skip hits whose
// variable or element is gone and still carry out the others.
void TestDlgSkinSearchReplace::goneVariableAndElementArePassedOver()
{
    SearchFixture f;
    SkinVariable *gone = addVariable(f.model, QStringLiteral("count"));
    addVariable(f.model, QStringLiteral("counter"));
    auto stays = add<SkinElement>(f.model, f.model->root, QStringLiteral("countStays"));
    auto removed = add<SkinElement>(f.model, f.model->root, QStringLiteral("countGone"));
    DlgSkinSearch &d = f.open();
    f.find(ZvSkinSearch::Everywhere, QStringLiteral("count"));
    QCOMPARE(f.rows().size(), 4);
    // With the window open, the deletions below only mark a refresh as due, and the four old hits
    // stay listed until the click.
    d.searchTimer.start(); // the window is open: the list keeps its hits a while

    // The variable goes for good, the element leaves the tree, another command follows.
    f.controller->slotDeleteVariable(gone);
    // Clearing the stack drops the delete command, so undo can no longer bring the variable back
    // and its hit points to nothing that may be read.
    f.controller->undoStack->clear();
    f.model->selection = { removed };
    // This element is gone in another way: it is out of the tree, but the delete step and the
    // local pointer still keep it alive.
    f.controller->slotDeleteSelectedElements();
    f.controller->slotModifySkinSettings(400, SkinPropertyCodes::CanvasWidth);
    QCOMPARE(f.model->variables.size(), 1);

    const int steps = f.controller->undoStack->count();
    // Done by hand instead of with the fixture's replace(), which would stop the timer and clear
    // the pending refresh; here the window has to stay open at the click.
    d.setReplaceMode(true);
    d.replaceEdit->setText(QStringLiteral("n"));
    d.replaceButton->click();
    // One more step for the two hits that remain: "counter" becomes "n" + "er" and "countStays"
    // becomes "nStays".
    QCOMPARE(f.controller->undoStack->count(), steps + 1);
    QCOMPARE(f.model->variables.first()->name, QStringLiteral("ner"));
    QCOMPARE(stays->id, QStringLiteral("nStays"));
    // The deleted element keeps its ID, so undoing its deletion would bring it back as it was.
    QCOMPARE(removed->id, QStringLiteral("countGone"));
}

// Provides the QApplication and runs the slots, with the moc output included below for the class
// declared here.
QTEST_MAIN(TestDlgSkinSearchReplace)
#include "tst_dlgskinsearchreplace.moc"
