/*
 * Drives ZvSkinController directly on small models built in each test and checks what its edits
 * leave in the elements and on the undo stack. An edit is given as a copy element carrying the new
 * value plus a code for the property, or as a new logic block for an element. The tests cover the
 * texts of the steps, merging, macros, the order of logic blocks and the log, and then the limits
 * of the controller's life: the model released before it, and its own destruction with a command
 * still on the stack.
 */
#include "support/skincontrollertestutil.h"
#include "support/skinroundtrip.h"

#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementtext.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/controller/zvskineditorhost.h"

#include <QUndoStack>
#include <QtTest>

namespace {

// Makes the carrier of a colour edit: a text element that isn't added to the model and has only
// its colour set. The property code passed along with it tells the slot which value is meant.
QSharedPointer<SkinElementText> textCopy(const QSharedPointer<SkinModel2> &model, const QColor &color)
{
    QSharedPointer<SkinElementText> copy(new SkinElementText(model));
    copy->textColor = color;
    return copy;
}

// The cast is unchecked, so the element has to be a SkinElementText; any other kind would be
// undefined behaviour.
QColor textColour(const QSharedPointer<SkinElement> &element)
{
    return static_cast<SkinElementText *>(element.data())->textColor;
}

// Each call makes a separate object, even for the same element and property. The list comparisons
// below go by pointer, so they tell two such blocks apart.
QSharedPointer<SkinElementLogicBlock> block(const QSharedPointer<SkinElement> &element,
                                            SkinElementLogicProperty property)
{
    return QSharedPointer<SkinElementLogicBlock>(new SkinElementLogicBlock(element, property));
}

} // namespace

class TestZvSkinController : public QObject
{
    Q_OBJECT

private slots:
    void undoTexts_data();
    void undoTexts();
    void expandedElement();
    void mergingThroughTheStack();
    void colourEditRoundTrip();
    void hostIsTheParent();
    void macrosNest();
    void logicBlockInsideMacro();
    void logicBlockOrder();
    void logicBlockLog();
    void documentGone();
    void destructionCallsNoReceiver();
};

// The element's id is in the text only when the edit goes through a selection of one. An edit of a
// given element has the plain singular text, however many are selected.
void TestZvSkinController::undoTexts_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("oneElement");
    QTest::addColumn<QString>("text");
    QTest::newRow("one selected") << 1 << false << QStringLiteral("Modify Element \"first\"");
    QTest::newRow("two selected") << 2 << false << QStringLiteral("Modify Elements");
    QTest::newRow("given element, two selected") << 2 << true << QStringLiteral("Modify Element");
    QTest::newRow("given element, one selected") << 1 << true << QStringLiteral("Modify Element");
}

void TestZvSkinController::undoTexts()
{
    QFETCH(int, selected);
    QFETCH(bool, oneElement);
    QFETCH(QString, text);
    QSharedPointer<SkinModel2> model = newModel();
    auto first = add<SkinElementText>(model, model->root, QStringLiteral("first"));
    // Added in every row. With a given element it is this one that is edited, also when the
    // selection holds just the first, which shows that the selection plays no part there.
    auto second = add<SkinElementText>(model, model->root, QStringLiteral("second"));
    model->selection = selected == 1 ? QList<QSharedPointer<SkinElement>>{ first }
                                     : QList<QSharedPointer<SkinElement>>{ first, second };
    ZvSkinController controller(model);
    if (oneElement)
        controller.slotModifyElement(second, textCopy(model, Qt::blue), SkinPropertyCodes::ElementTextColor);
    else
        controller.slotModifySelectedElements(textCopy(model, Qt::blue), SkinPropertyCodes::ElementTextColor);
    QCOMPARE(controller.undoStack->count(), 1);
    QCOMPARE(controller.undoStack->text(0), text);
    if (oneElement) {
        QCOMPARE(textColour(second), QColor(Qt::blue));
        QVERIFY(textColour(first) != QColor(Qt::blue));
    } else {
        QCOMPARE(textColour(first), QColor(Qt::blue));
        // Covers both selection rows: the second element must turn blue when it was selected and
        // must not when it wasn't.
        QCOMPARE(textColour(second) == QColor(Qt::blue), selected == 2);
    }
    // Needs a default text colour other than blue, or these checks could not tell an undone edit
    // from a standing one.
    controller.undoStack->undo();
    QVERIFY(textColour(first) != QColor(Qt::blue));
    QVERIFY(textColour(second) != QColor(Qt::blue));
}

void TestZvSkinController::expandedElement()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto text = add<SkinElementText>(model, model->root, QStringLiteral("open"));
    ZvSkinController controller(model);
    controller.slotModifySelectedElements(textCopy(model, Qt::red), SkinPropertyCodes::ElementTextColor);
    QCOMPARE(textColour(text) == QColor(Qt::red), false); // nothing selected, nothing expanded

    // The selection is still empty, so the only thing that can lead the edit to the element is its
    // being expanded.
    model->expanded = true;
    model->expandElement = text;
    controller.slotModifySelectedElements(textCopy(model, Qt::green), SkinPropertyCodes::ElementTextColor);
    QCOMPARE(textColour(text), QColor(Qt::green));
    // One element changes, yet the text is the plural one, as the selection doesn't hold exactly
    // one. The newest entry is read, so it doesn't matter here whether the first call pushed
    // anything.
    QCOMPARE(controller.undoStack->text(controller.undoStack->count() - 1), QStringLiteral("Modify Elements"));
}

// Two edits join when they change the same property of the same selected elements. The third has
// the same property but a smaller selection, so it stays apart.
void TestZvSkinController::mergingThroughTheStack()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto a = add<SkinElementText>(model, model->root, QStringLiteral("a"));
    auto b = add<SkinElementText>(model, model->root, QStringLiteral("b"));
    const QColor start = textColour(a);
    ZvSkinController controller(model);
    model->selection = { a, b };
    controller.slotModifySelectedElements(textCopy(model, Qt::red), SkinPropertyCodes::ElementTextColor);
    controller.slotModifySelectedElements(textCopy(model, Qt::blue), SkinPropertyCodes::ElementTextColor);
    QCOMPARE(controller.undoStack->count(), 1);
    model->selection = { a };
    controller.slotModifySelectedElements(textCopy(model, Qt::green), SkinPropertyCodes::ElementTextColor);
    QCOMPARE(controller.undoStack->count(), 2);
    // Takes back the green only. The element turns blue, the last colour of the joined step; red
    // is no longer a stop of its own, and the next undo goes to the start colour of both elements.
    controller.undoStack->undo();
    QCOMPARE(textColour(a), QColor(Qt::blue));
    controller.undoStack->undo();
    QCOMPARE(textColour(a), start);
    QCOMPARE(textColour(b), start);
}

// The edit is handed over as a function for the helper to run, so the selection has to be in place
// beforehand. The rectangle stands beside the edited text and isn't selected.
void TestZvSkinController::colourEditRoundTrip()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto a = add<SkinElementText>(model, model->root, QStringLiteral("a"));
    add<SkinElementRectangle>(model, model->root, QStringLiteral("r"));
    ZvSkinController controller(model);
    model->selection = { a };
    checkSkinUndoRoundTrip(model, controller.undoStack, [&] {
        controller.slotModifySelectedElements(textCopy(model, Qt::red), SkinPropertyCodes::ElementTextColor);
    });
}

void TestZvSkinController::hostIsTheParent()
{
    // The interface is the second base, so its part of the object has an address of its own. The
    // cast in the comparison below makes that adjustment. The returned values just fill the pure
    // interface; the test checks none of them.
    struct Host : QObject, ZvSkinEditorHost
    {
        QString lastUsedDirectory() const override { return QStringLiteral("/tmp"); }
        void setLastUsedDirectory(const QString &) override {}
        int canvasElementState() const override { return 2; }
        SkinEditorTools::ElementTool canvasTool() const override { return SkinEditorTools::ToolImage; }
        QList<QSharedPointer<SkinElementAction>> selectedActions() const override { return {}; }
        QList<QSharedPointer<SkinElementModifier>> selectedModifiers() const override { return {}; }
        QList<QSharedPointer<SkinVariable>> selectedVariables() const override { return {}; }
    } host;
    QSharedPointer<SkinModel2> model = newModel();
    // The host is declared before this controller, so it is destroyed after it and the
    // controller's pointer stays valid throughout.
    ZvSkinController hosted(model, &host);
    QCOMPARE(hosted.host(), static_cast<ZvSkinEditorHost *>(&host));
    // Without a second argument there is no host, and host() returns null.
    ZvSkinController alone(model);
    QCOMPARE(alone.host(), nullptr);
}

// A macro begun inside another becomes part of it: the stack shows one entry with the outer text,
// and a single undo takes back both colours.
void TestZvSkinController::macrosNest()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto a = add<SkinElementText>(model, model->root, QStringLiteral("a"));
    const QColor start = textColour(a);
    ZvSkinController controller(model);
    controller.slotBeginUndoMacro(QStringLiteral("Outer"));
    controller.slotModifyElement(a, textCopy(model, Qt::red), SkinPropertyCodes::ElementTextColor);
    controller.slotBeginUndoMacro(QStringLiteral("Inner"));
    controller.slotModifyElement(a, textCopy(model, Qt::green), SkinPropertyCodes::ElementTextColor);
    // Each end closes the innermost open macro, so there must be as many ends as begins. While one
    // is still open, QUndoStack refuses to undo.
    controller.slotEndUndoMacro();
    controller.slotEndUndoMacro();
    QCOMPARE(controller.undoStack->count(), 1);
    QCOMPARE(controller.undoStack->text(0), QStringLiteral("Outer"));
    QCOMPARE(textColour(a), QColor(Qt::green));
    controller.undoStack->undo();
    QCOMPARE(textColour(a), start);
}

// Inside a macro the block's command becomes a child, so the entry has the macro's text, and
// undoing the macro takes the block out again.
void TestZvSkinController::logicBlockInsideMacro()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto a = add<SkinElementText>(model, model->root, QStringLiteral("a"));
    ZvSkinController controller(model);
    auto newBlock = block(a, LogicPropertyTextColor);
    controller.slotBeginUndoMacro(QStringLiteral("X"));
    controller.slotModifyLogicBlockOfElement(a, newBlock);
    controller.slotEndUndoMacro();
    QCOMPARE(controller.undoStack->count(), 1);
    QCOMPARE(controller.undoStack->text(0), QStringLiteral("X"));
    QCOMPARE(a->logicBlocks, QList<QSharedPointer<SkinElementLogicBlock>>{ newBlock });
    controller.undoStack->undo();
    QVERIFY(a->logicBlocks.isEmpty());
}

// [X (alpha), P] receiving Y holds [P, Y]; undo brings X back where it stood.
void TestZvSkinController::logicBlockOrder()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto a = add<SkinElementRectangle>(model, model->root, QStringLiteral("a"));
    // The same property as the block y made later, which is what makes y replace this one.
    auto x = block(a, LogicPropertyAlpha);
    auto p = block(a, LogicPropertyPosition);
    auto q = block(a, LogicPropertySize);
    a->logicBlocks = { x, p, q };
    const QByteArray saved = model->xmlString(nullptr);
    ZvSkinController controller(model);
    auto y = block(a, LogicPropertyAlpha);
    controller.slotModifyLogicBlockOfElement(a, y);
    // The new block goes to the end and not into the place of the old one, so undo has to remember
    // that x stood at index 0. The extra parentheses keep the commas in the braces from splitting
    // the macro's arguments.
    QCOMPARE(a->logicBlocks, (QList<QSharedPointer<SkinElementLogicBlock>>{ p, q, y }));
    controller.undoStack->undo();
    QCOMPARE(a->logicBlocks, (QList<QSharedPointer<SkinElementLogicBlock>>{ x, p, q }));
    // The saved skin has to match byte for byte as well, not just the list in memory.
    QCOMPARE(model->xmlString(nullptr), saved);
    controller.undoStack->redo();
    QCOMPARE(a->logicBlocks, (QList<QSharedPointer<SkinElementLogicBlock>>{ p, q, y }));

    // A block for a new property is appended; undo leaves the list as it was.
    auto z = block(a, LogicPropertyVisible);
    controller.slotModifyLogicBlockOfElement(a, z);
    QCOMPARE(a->logicBlocks, (QList<QSharedPointer<SkinElementLogicBlock>>{ p, q, y, z }));
    controller.undoStack->undo();
    QCOMPARE(a->logicBlocks, (QList<QSharedPointer<SkinElementLogicBlock>>{ p, q, y }));
}

void TestZvSkinController::logicBlockLog()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto a = add<SkinElementRectangle>(model, model->root, QStringLiteral("a"));
    ZvSkinController controller(model);
    UndoLogCatcher log;
    // Pushing gives two lines, the constructor's and that of the redo it triggers; the undo below
    // gives the third.
    controller.slotModifyLogicBlockOfElement(a, block(a, LogicPropertyBackgroundColor));
    controller.undoStack->undo();
    const QStringList lines = UndoLogCatcher::lines();
    // A failed QCOMPARE leaves the test, so the loop can't read past the end of operations when
    // there are more lines than expected.
    QCOMPARE(lines.size(), 3);
    // In the order the lines are written. The opening bracket after the class name is found in the
    // constructor's line only, since in the other two the name is followed by "::".
    const QStringList operations = { QStringLiteral("CreateModifyLogicBlockUndoCommand("), QStringLiteral("::redo()"),
                                     QStringLiteral("::undo()") };
    for (int i = 0; i < lines.size(); ++i) {
        QVERIFY2(lines.at(i).startsWith(QLatin1String("SkinUndoLog:  ")), qPrintable(lines.at(i)));
        QVERIFY2(lines.at(i).contains(operations.at(i)), qPrintable(lines.at(i)));
        QVERIFY2(lines.at(i).endsWith(QLatin1String("  | Logic Property:  6")), qPrintable(lines.at(i)));
    }
}

// Once the model has been released, the controller must still accept calls: each edit has to be
// dropped without a new step or a log line.
void TestZvSkinController::documentGone()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto a = add<SkinElementText>(model, model->root, QStringLiteral("a"));
    ZvSkinController controller(model);
    controller.slotModifyLogicBlockOfElement(a, block(a, LogicPropertyTextColor));
    QCOMPARE(controller.undoStack->count(), 1);
    // Gives up the test's own reference to the model. The element stays alive through a, so the
    // slots below still get a valid element.
    model.reset();
    // Created after the first edit, whose lines would otherwise be in the log and make the check
    // for an empty one fail.
    UndoLogCatcher log;
    controller.slotModifyElement(a, textCopy(QSharedPointer<SkinModel2>(), Qt::red),
                                 SkinPropertyCodes::ElementTextColor);
    controller.slotModifySelectedElements(a, SkinPropertyCodes::ElementTextColor);
    controller.slotModifyLogicBlockOfElement(a, block(a, LogicPropertyBackgroundColor));
    QCOMPARE(controller.undoStack->count(), 1);
    controller.undoStack->undo();
    QCOMPARE(a->logicBlocks.size(), 1); // undo without the document changes nothing
    QVERIFY(UndoLogCatcher::lines().isEmpty());
}

// Deletes a controller that still has a command on its stack, and checks that the stack and the
// copy held by the command go with it while nobody is told.
void TestZvSkinController::destructionCallsNoReceiver()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto a = add<SkinElementText>(model, model->root, QStringLiteral("a"));
    // Watches the copy without keeping it alive, so it shows whether the command still holds it.
    QWeakPointer<SkinElement> heldByCommand;
    int calls = 0;
    // Turns null by itself when the stack is destroyed, which makes the check after the delete
    // possible.
    QPointer<QUndoStack> stack;
    {
        auto *controller = new ZvSkinController(model);
        stack = controller->undoStack;
        QSharedPointer<SkinElementText> copy = textCopy(model, Qt::red);
        heldByCommand = copy;
        controller->slotModifyElement(a, copy, SkinPropertyCodes::ElementTextColor);
        // With the test's reference gone, the copy can only live on through the command on the
        // stack.
        copy.reset();
        QVERIFY(heldByCommand);
        // Connected after the edit, so the count starts at 0 for the delete. QUndoStack clears
        // itself when destroyed, and clearing a stack with a command on it emits these signals;
        // the count staying 0 means they reached no receiver.
        QObject::connect(stack, &QUndoStack::indexChanged, [&calls] { ++calls; });
        QObject::connect(stack, &QUndoStack::cleanChanged, [&calls] { ++calls; });
        QObject::connect(stack, &QUndoStack::canUndoChanged, [&calls] { ++calls; });
        QObject::connect(stack, &QUndoStack::undoTextChanged, [&calls] { ++calls; });
        delete controller;
    }
    QCOMPARE(calls, 0);
    QVERIFY(stack.isNull());
    QVERIFY(!heldByCommand); // the command went with its copy
    // Destroying the stack doesn't undo its commands, so the edit stays in the model.
    QCOMPARE(textColour(a), QColor(Qt::red));
}

// The moc output is included after this because the class with Q_OBJECT is declared in a source
// file and not in a header.
QTEST_GUILESS_MAIN(TestZvSkinController)
#include "tst_zvskincontroller.moc"
