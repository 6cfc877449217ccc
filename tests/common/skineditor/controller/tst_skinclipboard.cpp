/*
 * Drives cut, copy and paste of a skin controller through the system clipboard and checks the
 * written text, the resulting model and the undo stack. A test builds an Editor, fills the host's
 * lists or the model's selection, then calls slotCutCopy or slotPaste. Copied content leaves the
 * model as XML text on the clipboard, and a paste reads that text back into the same or another
 * model. The clipboard is the one state that outlives an Editor, so it is cleared before a test
 * starts. Selection and active element must be set before the controller call, because they decide
 * what is taken and where it lands.
 */
#include "support/skincontrollertestutil.h"
#include "support/skinroundtrip.h"

#include "skin/actions/skinelementaction.h"
#include "skin/actions/skinelementmodifier.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementtext.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/resources/skinlocalfile.h"
#include "skin/resources/skinvariable.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/controller/zvskineditorhost.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QDomDocument>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

#include <cmath>

namespace {

using ElementPtr = QSharedPointer<SkinElement>;
using ActionPtr = QSharedPointer<SkinElementAction>;

// The editor window as the clipboard reads it: the panel's selected rows.
struct PanelHost : QObject, ZvSkinEditorHost
{
    // Public so that a test can fill a list before it calls the controller, and clear it again to
    // let the next kind of content be chosen. The getters below hand out copies of the current
    // lists.
    QList<ActionPtr> actions;
    QList<QSharedPointer<SkinElementModifier>> modifiers;
    QList<QSharedPointer<SkinVariable>> variables;
    // The window queries that are not about selected rows answer with fixed neutral values, so
    // differences between tests come from the lists and the model alone.
    QString lastUsedDirectory() const override { return QString(); }
    void setLastUsedDirectory(const QString &) override {}
    int canvasElementState() const override { return 0; }
    SkinEditorTools::ElementTool canvasTool() const override { return SkinEditorTools::ToolSelect; }
    QList<ActionPtr> selectedActions() const override { return actions; }
    QList<QSharedPointer<SkinElementModifier>> selectedModifiers() const override { return modifiers; }
    QList<QSharedPointer<SkinVariable>> selectedVariables() const override { return variables; }
};

// A list's variable as the panel hands it: the list keeps owning it.
QSharedPointer<SkinVariable> listed(SkinVariable *variable)
{
    // The deleter does nothing because the model's variable list holds raw pointers. A normal
    // shared pointer would delete the variable when its last copy goes away and leave a dangling
    // entry in the list.
    return QSharedPointer<SkinVariable>(variable, [](SkinVariable *) {});
}

// A document with its controller, answering signalDeselect as the editor window does.
struct Editor
{
    // The order of these members matters. The controller is built from the model and the host's
    // address, so it comes last, and since members are destroyed in reverse order it also goes
    // away while both still exist.
    QSharedPointer<SkinModel2> model = newModel();
    PanelHost host;
    ZvSkinController controller{ model, &host };
    Editor() { QObject::connect(&controller, &ZvSkinController::signalDeselect, model.data(), &SkinModel2::deselect); }
    QUndoStack *stack() { return controller.undoStack.data(); }
    // Appends straight to the model, past the undo stack, so that setup leaves the stack empty and
    // a test can count just the entries made by the controller. The list owns the variable; the
    // returned pointer is for reading and further setup.
    SkinVariable *variable(const QString &name, const QString &value = QStringLiteral("0"))
    {
        auto *v = new SkinVariable;
        v->name = name;
        v->initValue = value;
        model->variables.append(v);
        return v;
    }
    // Keeps the order of the model's list, so a comparison checks where a pasted variable was put
    // as well as its name.
    QStringList variableNames() const
    {
        QStringList names;
        for (const SkinVariable *v : model->variables)
            names << v->name;
        return names;
    }
    // Replaces the selection instead of extending it, and an empty list clears it. The order of
    // the arguments is the order of selecting, which shows up later as the order of the records in
    // the copied text.
    void select(const QList<ElementPtr> &elements)
    {
        model->deselect();
        for (const ElementPtr &e : elements)
            model->selectElement(e);
    }
    // False copies and true cuts. The text is read back from the system clipboard, so the result
    // is what another window would receive.
    QString copy()
    {
        controller.slotCutCopy(false);
        return QGuiApplication::clipboard()->text();
    }
};

// Adds an element to the parent first and positions it afterwards, with x and y given on the
// canvas and not relative to the parent. For example, an element put at 110, 60 in a container at
// 100, 50 ends up with the offset 10, 10.
template <typename T>
ElementPtr placed(const QSharedPointer<SkinModel2> &model, const ElementPtr &parent, const QString &id, float x,
                  float y, float w = 40, float h = 30)
{
    ElementPtr e = add<T>(model, parent, id);
    // Width and height exist on resizable elements; for other kinds w and h are ignored.
    if (auto *r = dynamic_cast<SkinElementResizable *>(e.data())) {
        r->width = w;
        r->height = h;
    }
    e->setX(x);
    e->setY(y);
    return e;
}

void setClipboardText(const QString &text) { QGuiApplication::clipboard()->setText(text); }

// Direct children in document order, without descending, so a comparison checks both the names and
// the stacking of one level.
QStringList childIds(const ElementPtr &parent)
{
    QStringList ids;
    for (const ElementPtr &child : parent->children)
        ids << child->id;
    return ids;
}

// Lists the tags of direct child elements in order, skipping text and comments, so a test can
// check where a key stands and not just that it exists.
QStringList childTags(const QDomElement &element)
{
    QStringList tags;
    for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        tags << c.tagName();
    return tags;
}

// The document is static so that it outlives the element returned from it. The next call parses
// into the same document, so finish reading one result before parsing another text.
QDomElement parsed(const QString &text)
{
    static QDomDocument doc;
    doc.setContent(text);
    return doc.documentElement();
}

// Builds a condition with a trigger and a variable name and hangs it into the expression. The
// expression itself still has to be appended to a filter or logic block by the caller, otherwise
// the controller never meets it.
QSharedPointer<SkinElementLogicCondition> condition(const QSharedPointer<SkinElementLogicExpression> &expression,
                                                    SkinElementLogicTrigger trigger, const QString &variable)
{
    QSharedPointer<SkinElementLogicCondition> c(new SkinElementLogicCondition(expression));
    c->logicTrigger = trigger;
    c->variableName = variable;
    expression->conditions.append(c);
    return c;
}

// Encodes a plain coloured picture in memory. The format is named explicitly because a buffer has
// no file name to derive it from, and the buffer has to be open for writing before the image is
// saved.
QByteArray pngBytes(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The CRC-32 that PNG chunks carry, computed bit by bit from the lowest bit upwards. The register
// starts with all bits set and is inverted at the end, as the PNG standard requires.
quint32 pngCrc(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (char byte : bytes) {
        // The cast matters where char is signed. A byte such as 0x86, which occurs in the width
        // 100000, would otherwise be sign-extended and disturb the upper 24 bits of the register.
        crc ^= quint8(byte);
        // Eight rounds use up one byte: the register moves right by one bit, and the polynomial is
        // mixed in when the bit shifted out was set.
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    return crc ^ 0xffffffffu;
}

// Overwrites four existing bytes with the value, highest byte first, as PNG stores its numbers.
// The shifts run 24, 16, 8, 0, so 100000 (0x000186a0) becomes 00 01 86 a0. The array must already
// reach to at + 3.
void putBigEndian(QByteArray &bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (24 - 8 * i)) & 0xff);
}

// A well-formed PNG whose header claims 100000 x 100000 pixels.
QByteArray hugePngHeader()
{
    // Starts from a real one-pixel picture, so the signature and the remaining chunks are valid
    // and the claimed size is the one thing out of the ordinary.
    QByteArray bytes = pngBytes(1, 1, Qt::red);
    // IHDR: length at 8, tag at 12, width at 16, height at 20, CRC of tag and data at 29.
    putBigEndian(bytes, 16, 100000);
    putBigEndian(bytes, 20, 100000);
    // Has to come after both sizes are written, because the checksum covers them. The 17 bytes are
    // the 4 of the tag and 13 of data, from 12 to 28, which puts the checksum at 29. With the old
    // checksum a decoder could refuse the header as damaged, and the size would not be tested.
    putBigEndian(bytes, 29, pngCrc(bytes.mid(12, 17)));
    return bytes;
}

// Builds a minimal record as text. Nothing is escaped, so type and id must be plain names, while
// more takes ready-made XML. The three values are filled in by one arg call, so a percent sign
// inside more is not taken for a placeholder.
QString elementRecord(const QString &type, const QString &id, const QString &more = QString())
{
    return QStringLiteral("<element><type>%1</type><id>%2</id>%3</element>").arg(type, id, more);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. A test works on Editors of its own, so no model or undo stack carries
// over to the next.
class TestSkinClipboard : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before a test and before a data row. Without it a paste could pick up
    // what an earlier test left on the clipboard.
    void init() { QGuiApplication::clipboard()->clear(); }

    // The texts written for each root, as other windows and later sessions read them.
    void copyGoldenTexts_data()
    {
        // The root name does double duty: it labels the row and selects which content the test
        // marks as selected.
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("expected");
        QTest::newRow("actions") << "actions" << QString::fromLatin1(goldenActions);
        QTest::newRow("modifiers") << "modifiers" << QString::fromLatin1(goldenModifiers);
        QTest::newRow("variables") << "variables" << QString::fromLatin1(goldenVariables);
        QTest::newRow("skin") << "skin" << QString::fromLatin1(goldenSkin);
    }
    // All rows build the same document and differ only in what is selected, so a difference in the
    // text comes from the chosen root. The text must match character for character, including
    // indentation and the final newline.
    void copyGoldenTexts()
    {
        QFETCH(QString, root);
        QFETCH(QString, expected);
        Editor editor;
        ElementPtr box = placed<SkinElementContainer>(editor.model, editor.model->root, "box", 100, 50, 200, 100);
        // The long fraction pins down number formatting: 20.123456 is written as 20.1235, with six
        // significant digits. The same happens to the modifier's factor below, while the action's
        // value is a string and keeps all its digits.
        ElementPtr rect = placed<SkinElementRectangle>(editor.model, box, "r", 110, 60, 20.123456f, 10);
        ActionPtr action = addSkinAction(rect, ActionSourceClick, ActionTypeSetVariableValue, "v");
        action->actionValue = "1.23456789";
        QSharedPointer<SkinElementModifier> modifier(new SkinElementModifier(rect));
        modifier->type = ModifierTypeRotate;
        modifier->source = ModifierSourcePan;
        modifier->factor = 1.23456789f;
        rect->modifiers.append(modifier);
        SkinVariable *v = editor.variable("v", "7");
        // Nothing refers to this variable, so it must not appear in any of the expected texts.
        editor.variable("unused");
        editor.model->setActiveElement(rect);
        // One list is filled per row. The skin row leaves all three empty and selects the
        // rectangle, because a filled action, modifier or variable list could decide the root
        // instead.
        if (root == "actions")
            editor.host.actions = { action };
        else if (root == "modifiers")
            editor.host.modifiers = { modifier };
        else if (root == "variables")
            editor.host.variables = { listed(v) };
        else
            editor.select({ rect });
        // Taken before the copy to show that copying only reads: the saved skin stays byte for
        // byte the same and nothing lands on the undo stack.
        const QMap<QString, QByteArray> before = savedSkinMembers(editor.model);
        const QString text = editor.copy();
        QCOMPARE(text, expected);
        QCOMPARE(savedSkinMembers(editor.model), before);
        QCOMPARE(editor.stack()->count(), 0);
    }

    // Actions win over modifiers, modifiers over variables, elements over variables.
    void copyChoosesRoot()
    {
        Editor editor;
        ElementPtr a = placed<SkinElementRectangle>(editor.model, editor.model->root, "a", 0, 0);
        ActionPtr action = addSkinAction(a, ActionSourceClick, ActionTypeHome);
        QSharedPointer<SkinElementModifier> modifier(new SkinElementModifier(a));
        modifier->source = ModifierSourcePan;
        a->modifiers.append(modifier);
        SkinVariable *v = editor.variable("v");
        // Everything is selected at once. The steps below remove the current winner one at a time,
        // so the next kind in the ranking comes to light.
        editor.host.actions = { action };
        editor.host.modifiers = { modifier };
        editor.host.variables = { listed(v) };
        editor.select({ a });
        QCOMPARE(parsed(editor.copy()).tagName(), QStringLiteral("actions"));
        editor.host.actions.clear();
        QCOMPARE(parsed(editor.copy()).tagName(), QStringLiteral("modifiers"));
        editor.host.modifiers.clear();
        QCOMPARE(parsed(editor.copy()).tagName(), QStringLiteral("skin"));
        editor.select({});
        const QDomElement variables = parsed(editor.copy());
        QCOMPARE(variables.tagName(), QStringLiteral("variables"));
        // A variables text has an elements child ahead of the variables, here with nothing
        // selected to put into it.
        QCOMPARE(childTags(variables), QStringList({ "elements", "variable" }));
        editor.host.variables.clear();
        // With nothing left to copy the clipboard is still written. It holds an empty skin root
        // and not the text of the previous copy.
        QCOMPARE(editor.copy(), QStringLiteral("<skin/>\n"));
    }

    // Checks the structure of element records: their order, nested children, the two kinds of
    // position, and embedded picture data.
    void copyElementRecords()
    {
        Editor editor;
        ElementPtr box = placed<SkinElementContainer>(editor.model, editor.model->root, "box", 100, 50, 200, 100);
        ElementPtr inner = placed<SkinElementRectangle>(editor.model, box, "inner", 130, 70);
        ElementPtr top = placed<SkinElementRectangle>(editor.model, editor.model->root, "top", 5, 6);
        // The selection names a child together with its container, and not in document order. Two
        // records are expected, top and then box: the order of selection is kept, and inner gets
        // no record of its own because it already travels inside box.
        editor.select({ top, inner, box });
        const QDomElement root = parsed(editor.copy());
        QCOMPARE(childTags(root), QStringList({ "element", "element" }));
        const QDomElement first = root.firstChildElement();
        const QDomElement second = first.nextSiblingElement();
        QCOMPARE(first.firstChildElement("id").text(), QStringLiteral("top"));
        // The container travels once, with its child inside.
        QCOMPARE(second.firstChildElement("id").text(), QStringLiteral("box"));
        QCOMPARE(second.firstChildElement("element").firstChildElement("id").text(), QStringLiteral("inner"));
        // Canvas positions where the offsets were; the inner record keeps its stored offset.
        QCOMPARE(second.firstChildElement("element").firstChildElement("x").text(), QStringLiteral("30"));
        // The element sits directly in the root, so its position is a canvas position already and
        // no relative placement is recorded.
        QCOMPARE(first.firstChildElement("x").text(), QStringLiteral("5"));
        QCOMPARE(first.firstChildElement("userelpos").text(), QStringLiteral("false"));
        QStringList tags = childTags(second);
        // The relative keys close the record, even after the nested child elements. The position
        // on the canvas, by contrast, stays at its usual place near the id; in the full expected
        // text x follows two tags after it.
        QCOMPARE(tags.mid(tags.size() - 3), QStringList({ "xrel", "yrel", "userelpos" }));
        QVERIFY(tags.indexOf("element") < tags.indexOf("xrel"));
        QVERIFY(tags.indexOf("x") < tags.indexOf("id") + 5);

        // Copied without its container, the child becomes a top-level record and carries both
        // positions: 130 on the canvas, and 130 - 100 = 30 inside the container. A later paste can
        // then choose between them.
        editor.select({ inner });
        const QDomElement nested = parsed(editor.copy()).firstChildElement();
        QCOMPARE(nested.firstChildElement("x").text(), QStringLiteral("130"));
        QCOMPARE(nested.firstChildElement("xrel").text(), QStringLiteral("30"));
        QCOMPARE(nested.firstChildElement("userelpos").text(), QStringLiteral("true"));

        // The picture travels inline.
        ElementPtr pic = placed<SkinElementImage>(editor.model, editor.model->root, "pic", 0, 0);
        // The comparison is with the encoded bytes handed to the image, so the copy has to pass
        // them on as they are. Decoding and encoding again could give different bytes for the same
        // picture.
        const QByteArray png = pngBytes(3, 2, Qt::red);
        static_cast<SkinElementImage *>(pic.data())->images.first()->setRawImage(png, "p.png");
        editor.select({ pic });
        const QDomElement picture = parsed(editor.copy()).firstChildElement();
        QCOMPARE(QByteArray::fromBase64(picture.firstChildElement("image").text().toLatin1()), png);
    }

    // Follows the ways an element can depend on a variable: an action's target, a filter
    // condition, a logic block, and another variable's own logic block. The variable x is referred
    // to nowhere and must stay out of the result.
    void variableClosure()
    {
        Editor editor;
        for (const char *name : { "t", "x", "u", "z", "w", "v", "q" })
            editor.variable(QString::fromLatin1(name));
        ElementPtr e = placed<SkinElementRectangle>(editor.model, editor.model->root, "e", 0, 0);
        addSkinAction(e, ActionSourceClick, ActionTypeSetVariableValue, "v");
        ActionPtr filtered = addSkinAction(e, ActionSourceClick, ActionTypeHome);
        QSharedPointer<SkinElementLogicExpression> filter(
            new SkinElementLogicExpression(&filtered->filterExpressions, e));
        // This trigger is the player's width, yet w is expected in the result, whereas z with the
        // same trigger in a logic block is not. Filters and logic blocks are therefore collected
        // by different rules.
        condition(filter, LogicTriggerPlayerWidth, "w");
        filtered->filterExpressions.append(filter);
        QSharedPointer<SkinElementLogicBlock> block(new SkinElementLogicBlock(e, LogicPropertyAlpha));
        QSharedPointer<SkinElementLogicExpression> expression(
            new SkinElementLogicExpression(block.data(), LogicPropertyAlpha));
        condition(expression, LogicTriggerVariable, "u");
        condition(expression, LogicTriggerPlayerWidth, "z"); // not a variable trigger
        block->expressions.append(expression);
        e->logicBlocks.append(block);
        SkinVariable *u = editor.model->findVariable("u");
        // The second step of the chain: e needs u through its logic block, and u in turn needs t.
        // Collecting has to go on from the variables it finds, or t would be missing after a
        // paste.
        u->logicBlock.reset(new SkinElementLogicBlock(u));
        QSharedPointer<SkinElementLogicExpression> ue(
            new SkinElementLogicExpression(u->logicBlock.data(), LogicPropertyAlpha));
        condition(ue, LogicTriggerVariable, "t");
        u->logicBlock->expressions.append(ue);
        ElementPtr code = placed<SkinElementCode>(editor.model, editor.model->root, "code", 0, 0);
        // A code element names its variables in JSON inside the leading comment. Of the three
        // entries q alone counts: nothere is not a variable of the model, and 3 is not a string.
        static_cast<SkinElementCode *>(code.data())->code =
            "/*!\n{\"zvvariables\": [\"q\", \"nothere\", 3]}\n*/\nrun();";

        editor.select({ e });
        // The order of discovery: v from the action, w from the filter, u from the logic block,
        // and t last because it is reached through u.
        QCOMPARE(editor.controller.variablesFromSelectedElements(), QStringList({ "v", "w", "u", "t" }));
        QDomElement root = parsed(editor.copy());
        QStringList written;
        for (QDomElement c = root.firstChildElement("variable"); !c.isNull(); c = c.nextSiblingElement("variable"))
            written << c.firstChildElement("name").text();
        // The text holds the same four variables the other way round, which here is also their
        // order in the model's list.
        QCOMPARE(written, QStringList({ "t", "u", "w", "v" }));

        editor.select({ code });
        QCOMPARE(editor.controller.variablesFromSelectedElements(), QStringList({ "q" }));
    }

    // One row per kind of content that can be cut, with the expected undo text and the structure
    // of the undo entry.
    void cutTexts_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("children"); // commands inside the entry
        // Zero children means that the entry is a single command. Two elements give a parent entry
        // with one command for each, and the action and the variable are wrapped in a parent even
        // when there is just one.
        QTest::newRow("one element") << "one"
                                     << "Cut Element \"a\"" << 0;
        QTest::newRow("two elements") << "two"
                                      << "Cut Elements" << 2;
        QTest::newRow("one action") << "action"
                                    << "Cut Action" << 1;
        QTest::newRow("one variable") << "variable"
                                      << "Cut Variable" << 1;
    }
    // A cut must be one undo step whatever was selected. The round trip helper runs it, expects
    // one entry with the given text and leaves the cut applied, so the checks afterwards look at
    // the document without the cut content.
    void cutTexts()
    {
        QFETCH(QString, what);
        QFETCH(QString, text);
        QFETCH(int, children);
        Editor editor;
        ElementPtr a = placed<SkinElementRectangle>(editor.model, editor.model->root, "a", 1, 2);
        ElementPtr b = placed<SkinElementRectangle>(editor.model, editor.model->root, "b", 3, 4);
        ActionPtr action = addSkinAction(a, ActionSourceClick, ActionTypeHome);
        SkinVariable *v = editor.variable("v");
        editor.model->setActiveElement(a);
        if (what == "one")
            editor.select({ a });
        else if (what == "two")
            editor.select({ b, a });
        else if (what == "action")
            editor.host.actions = { action };
        else
            editor.host.variables = { listed(v) };
        checkSkinUndoRoundTrip(editor.model, editor.stack(), [&] { editor.controller.slotCutCopy(true); }, 1, { text });
        // A failed check inside the helper returns from the helper alone. The test has to stop by
        // itself, since the stack might hold no command for the next line to read.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(editor.stack()->command(0)->childCount(), children);
        if (what == "one" || what == "two") {
            // The other element must survive a single cut. Neither selection nor active element
            // may still point at something that has left the document.
            QCOMPARE(childIds(editor.model->root), what == "one" ? QStringList({ "b" }) : QStringList());
            QVERIFY(editor.model->selection.isEmpty());
            QVERIFY(!editor.model->activeElement);
        }
        if (what == "action")
            QVERIFY(a->actions.isEmpty());
    }

    // An active element is not a selected one, so it stays in the document and no undo entry
    // appears. The cut still has two effects: it clears the active element and writes an empty
    // skin text to the clipboard.
    void cutWithNothingSelected()
    {
        Editor editor;
        ElementPtr a = placed<SkinElementRectangle>(editor.model, editor.model->root, "a", 1, 2);
        editor.model->setActiveElement(a);
        editor.controller.slotCutCopy(true);
        QCOMPARE(editor.stack()->count(), 0);
        QVERIFY(!editor.model->activeElement);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("<skin/>\n"));
    }

    // Skin A to skin B through the system clipboard, and back to the same text.
    void copyBetweenSkins()
    {
        Editor a;
        ElementPtr box = placed<SkinElementContainer>(a.model, a.model->root, "box", 100, 50, 200, 100);
        ElementPtr pic = placed<SkinElementImage>(a.model, box, "pic", 120, 70, 3, 2);
        static_cast<SkinElementImage *>(pic.data())->images.first()->setRawImage(pngBytes(3, 2, Qt::red), "p.png");
        static_cast<SkinElementImage *>(pic.data())->imageFormat = 2;
        // The rectangle's action sets v, so v has to travel with the elements and keep its start
        // value 42. The variable other is used by neither element and must not arrive in the
        // second skin.
        ElementPtr r = placed<SkinElementRectangle>(a.model, a.model->root, "r", 7, 9);
        addSkinAction(r, ActionSourceClick, ActionTypeSetVariableValue, "v");
        a.variable("other");
        a.variable("v", "42");
        a.select({ r, box });
        const QString text = a.copy();

        // A second model with its own controller; the clipboard is all the two share.
        Editor b;
        b.controller.slotPaste(false);
        // The text holds r before box, and after the paste the children are box, r. Records are
        // pasted in reverse order of the text.
        QCOMPARE(childIds(b.model->root), QStringList({ "box", "r" }));
        QCOMPARE(b.variableNames(), QStringList({ "v" }));
        QCOMPARE(b.model->findVariable("v")->initValue, QStringLiteral("42"));
        const ElementPtr box2 = b.model->root->children.at(0);
        const ElementPtr r2 = b.model->root->children.at(1);
        const ElementPtr pic2 = box2->children.value(0);
        QVERIFY(pic2);
        QCOMPARE(QPointF(r2->x(), r2->y()), QPointF(7, 9));
        QCOMPARE(QPointF(box2->x(), box2->y()), QPointF(100, 50));
        QCOMPARE(QPointF(pic2->x(), pic2->y()), QPointF(120, 70));
        // Saved, the picture members are the same bytes.
        const QMap<QString, QByteArray> savedA = savedSkinMembers(a.model);
        const QMap<QString, QByteArray> savedB = savedSkinMembers(b.model);
        // The XML member is left out because the skins differ there: the first also has the
        // variable other. The count after the loop makes sure that a picture was really compared.
        QStringList media;
        for (auto it = savedA.cbegin(); it != savedA.cend(); ++it) {
            if (it.key() != QLatin1String("skin.xml")) {
                media << it.key();
                QCOMPARE(savedB.value(it.key()), it.value());
            }
        }
        QCOMPARE(media.size(), 1);

        // Selecting in the order of the first copy, r and then box, is needed to get the same text
        // again. Document order would swap the records.
        b.select({ r2, box2 });
        QCOMPARE(b.copy(), text);
    }

    // Both pastes read the same text, and the second has to avoid button as well as button_1. The
    // action points at its own element by name, so its target must follow the new id, or the
    // copies would act on the original.
    void pastingTwiceRenames()
    {
        Editor editor;
        ElementPtr button = placed<SkinElementRectangle>(editor.model, editor.model->root, "button", 30, 40);
        addSkinAction(button, ActionSourceClick, ActionTypeSetAlpha, "button");
        editor.select({ button });
        editor.copy();
        editor.controller.slotPaste(false);
        editor.controller.slotPaste(false);
        QCOMPARE(childIds(editor.model->root), QStringList({ "button", "button_1", "button_2" }));
        for (const ElementPtr &e : editor.model->root->children) {
            QCOMPARE(e->actions.first()->actionTarget, e->id);
            // No shift is applied: a copy lies exactly on top of the original.
            QCOMPARE(QPointF(e->x(), e->y()), QPointF(30, 40));
        }
        QCOMPARE(editor.stack()->text(1), QStringLiteral("Paste Element \"button_2\""));
    }

    // A paste of many elements is one gesture: the document works out its extent and warnings
    // once, at the end, and they are those of the whole paste (also after undo and redo).
    void pasteRecomputesOnce()
    {
        Editor a;
        QList<ElementPtr> all;
        for (int i = 0; i < 60; ++i)
            all << placed<SkinElementRectangle>(a.model, a.model->root, QStringLiteral("r%1").arg(i), 10 * i, 5);
        // No element is called nowhere, so this action produces the one warning that the pasted
        // document should have.
        addSkinAction(all.last(), ActionSourceClick, ActionTypeSetAlpha, "nowhere");
        a.select(all);
        a.copy();

        Editor b;
        // Connected before the paste so that it catches all its signals. The limit of 10 is loose
        // on purpose: it allows a few notifications for the gesture as a whole but fails if the 60
        // elements notify one by one.
        QSignalSpy changed(b.model.data(), &SkinModel2::changed);
        b.controller.slotPaste(false);
        QCOMPARE(b.model->root->children.size(), 60);
        QVERIFY2(changed.count() < 10, qPrintable(QString::number(changed.count()))); // not one per element
        // Looked up by id, since the place of an element after the paste depends on the paste
        // order.
        ElementPtr withAction;
        for (const ElementPtr &e : b.model->root->children)
            if (e->id == QLatin1String("r59"))
                withAction = e;
        QVERIFY(withAction);
        QVERIFY(b.model->elementWarnings.contains(withAction));
        QCOMPARE(b.model->elementWarnings.size(), 1);

        b.stack()->undo();
        QVERIFY(b.model->root->children.isEmpty());
        QVERIFY(b.model->elementWarnings.isEmpty());
        b.stack()->redo();
        // The pointer was taken before the undo, so this also demands that redo brings back the
        // same element object and not a new one with the same id.
        QVERIFY(b.model->elementWarnings.contains(withAction));
    }

    // When the clipboard offers a picture and text together, the picture wins and a single image
    // element is made.
    void pasteImageBeforeTextAndEmptyText()
    {
        Editor editor;
        auto *mime = new QMimeData;
        QImage image(8, 6, QImage::Format_ARGB32);
        image.fill(Qt::green);
        mime->setImageData(image);
        mime->setText("some text");
        // The clipboard takes ownership of the mime data, so it must not be deleted here.
        QGuiApplication::clipboard()->setMimeData(mime);
        checkSkinUndoRoundTrip(editor.model, editor.stack(), [&] { editor.controller.slotPaste(false); }, 1,
                               { "Create Image Element" });
        QCOMPARE(editor.model->root->children.size(), 1);
        QCOMPARE(editor.model->root->children.first()->elementType(), ElementTypeImage);
        auto *made = static_cast<SkinElementImage *>(editor.model->root->children.first().data());
        QCOMPARE(made->imageFormat, 0);
        // The picture came from the clipboard and not from disk, so no source file may be
        // recorded.
        QCOMPARE(made->images.first()->sourceFile, QString());

        // Empty text does nothing: no empty text element and no new entry beside the one for the
        // picture.
        setClipboardText(QString());
        editor.controller.slotPaste(false);
        QCOMPARE(editor.stack()->count(), 1);
    }

    // The undo structure depends on the number of pasted actions. Several actions are gathered in
    // one entry for all elements, while a single action gives one entry for each of the three
    // elements.
    void pasteActions_data()
    {
        QTest::addColumn<int>("actions");
        QTest::addColumn<int>("entries");
        QTest::newRow("two actions, one macro") << 2 << 1;
        QTest::newRow("one action, a step per element") << 1 << 3;
    }
    // Pasted actions go to the selected elements, and each element receives all of them in the
    // order of the text.
    void pasteActions()
    {
        QFETCH(int, actions);
        QFETCH(int, entries);
        Editor editor;
        QList<ElementPtr> targets;
        for (const char *id : { "a", "b", "c" })
            targets << placed<SkinElementRectangle>(editor.model, editor.model->root, id, 0, 0);
        QString records;
        // Numbered targets t0, t1 make the actions distinguishable, so their order can be checked
        // on each element.
        for (int i = 0; i < actions; ++i)
            records += QStringLiteral(
                           "<action><type>home</type><source>click</source><actiontarget>t%1</actiontarget></action>")
                           .arg(i);
        setClipboardText("<actions>" + records + "</actions>");

        // Nothing selected: nothing, even with an element active.
        editor.model->setActiveElement(targets.first());
        editor.controller.slotPaste(false);
        QCOMPARE(editor.stack()->count(), 0);

        editor.select(targets);
        checkSkinUndoRoundTrip(
            editor.model, editor.stack(), [&] { editor.controller.slotPaste(false); }, entries);
        if (QTest::currentTestFailed())
            return;
        if (actions == 2) {
            QCOMPARE(editor.stack()->text(0), QStringLiteral("Paste Actions"));
            // Two actions for three elements make six commands inside the one entry.
            QCOMPARE(editor.stack()->command(0)->childCount(), 6);
        } else {
            QCOMPARE(editor.stack()->text(2), QStringLiteral("Paste Action"));
        }
        for (const ElementPtr &e : targets) {
            QCOMPARE(e->actions.size(), actions);
            QCOMPARE(e->actions.last()->actionTarget, QStringLiteral("t%1").arg(actions - 1));
            // An action refers back to its element. The pasted one must refer to the element it
            // was added to, so the three elements cannot share one action object.
            QCOMPARE(e->actions.first()->element.toStrongRef(), e);
        }
    }

    // Variables pasted by themselves never overwrite: count and count_1 are taken, so the new one
    // becomes count_2 with its own value, and the existing values stay. This differs from
    // variables that accompany elements, which are matched by name.
    void pasteVariablesRenames()
    {
        Editor editor;
        editor.variable("count", "1");
        editor.variable("count_1", "2");
        setClipboardText("<variables><elements/><variable><name>count</name><type>number</type>"
                         "<initvalue>9</initvalue></variable></variables>");
        checkSkinUndoRoundTrip(editor.model, editor.stack(), [&] { editor.controller.slotPaste(false); }, 1,
                               { "Paste Variables" });
        QCOMPARE(editor.variableNames(), QStringList({ "count", "count_1", "count_2" }));
        QCOMPARE(editor.model->findVariable("count")->initValue, QStringLiteral("1"));
        QCOMPARE(editor.model->findVariable("count_2")->initValue, QStringLiteral("9"));
    }

    // Covers an element paste into a container together with the variables in the same text. An
    // existing variable of the same name is reused with its value, and a missing one is created
    // within the same undo entry.
    void pasteElementsOrderAndVariables()
    {
        Editor editor;
        SkinVariable *existing = editor.variable("known", "old");
        ElementPtr target = placed<SkinElementContainer>(editor.model, editor.model->root, "target", 10, 10, 300, 300);
        editor.select({ target });
        // The active element decides the container that receives the paste; the true passed to
        // slotPaste asks for pasting into it.
        editor.model->setActiveElement(target);
        setClipboardText("<skin>" + elementRecord("rectangle", "A", "<x>20</x><y>30</y>") +
                         elementRecord("rectangle", "B", "<x>40</x><y>50</y>") +
                         "<variable><name>known</name><initvalue>new</initvalue></variable>"
                         "<variable><name>fresh</name><initvalue>1</initvalue></variable></skin>");
        checkSkinUndoRoundTrip(editor.model, editor.stack(), [&] { editor.controller.slotPaste(true); }, 1,
                               { "Paste Elements" });
        if (QTest::currentTestFailed())
            return;
        // The text has A before B, and the children come out as B, A, the same reversal as in a
        // paste into the root.
        QCOMPARE(childIds(target), QStringList({ "B", "A" }));
        QCOMPARE(editor.model->activeElement->id, QStringLiteral("B"));
        QCOMPARE(editor.model->selection, QList<ElementPtr>({ target->children.at(0), target->children.at(1) }));
        // The record has no relative placement, so 20, 30 is taken as a canvas position although
        // the container sits at 10, 10.
        QCOMPARE(QPointF(target->children.at(1)->x(), target->children.at(1)->y()), QPointF(20, 30));
        QCOMPARE(editor.variableNames(), QStringList({ "known", "fresh" }));
        QCOMPARE(existing->initValue, QStringLiteral("old"));
        // Undone, the created variable goes too (the round trip compared the files).
        editor.stack()->undo();
        QCOMPARE(editor.variableNames(), QStringList({ "known" }));

        // One element: the macro names it.
        setClipboardText("<skin>" + elementRecord("rectangle", "C") + "</skin>");
        // Pushing after the undo discards the undone entry, so the newest one is found through the
        // stack's index and not through a fixed number.
        editor.controller.slotPaste(false);
        QCOMPARE(editor.stack()->text(editor.stack()->index() - 1), QStringLiteral("Paste Element \"C\""));
        // One command inside the entry, for the element itself, as no variable had to be created.
        QCOMPARE(editor.stack()->command(editor.stack()->index() - 1)->childCount(), 1);
        QCOMPARE(childIds(editor.model->root).last(), QStringLiteral("C"));

        // Variables without an element paste nothing.
        const int index = editor.stack()->index();
        // Variables under a skin root exist to serve the elements beside them. With no element
        // present they are not created, unlike those under a variables root.
        setClipboardText("<skin><variable><name>lonely</name></variable></skin>");
        editor.controller.slotPaste(false);
        QCOMPARE(editor.stack()->index(), index);
        QVERIFY(!editor.model->findVariable("lonely"));
    }

    // Where a pasted element lands: its canvas place, or inside containers its stored offsets.
    void placement_data()
    {
        QTest::addColumn<bool>("fromContainer");
        QTest::addColumn<bool>("intoContainer");
        QTest::addColumn<QPointF>("expected");
        // Copied at (130, 80) inside a container at (100, 50), offset (30, 30); the other container is at (400, 300).
        QTest::newRow("container to container keeps offsets") << true << true << QPointF(430, 330);
        QTest::newRow("container to root keeps canvas place") << true << false << QPointF(130, 80);
        QTest::newRow("root to container keeps canvas place") << false << true << QPointF(130, 80);
        QTest::newRow("root to root") << false << false << QPointF(130, 80);
    }
    // The source lies at the same canvas position in all rows, and only its parent and the paste
    // target change. The offsets win only when both are containers: 400 + 30 and 300 + 30 give
    // 430, 330.
    void placement()
    {
        QFETCH(bool, fromContainer);
        QFETCH(bool, intoContainer);
        QFETCH(QPointF, expected);
        Editor editor;
        ElementPtr source = placed<SkinElementContainer>(editor.model, editor.model->root, "src", 100, 50, 200, 200);
        ElementPtr other = placed<SkinElementContainer>(editor.model, editor.model->root, "dst", 400, 300, 200, 200);
        ElementPtr copied =
            placed<SkinElementRectangle>(editor.model, fromContainer ? source : editor.model->root, "e", 130, 80);
        editor.select({ copied });
        editor.copy();
        // Cleared so that the active element alone names the target; a null one stands for the
        // root.
        editor.select({});
        editor.model->setActiveElement(intoContainer ? other : ElementPtr());
        checkSkinUndoRoundTrip(editor.model, editor.stack(), [&] { editor.controller.slotPaste(intoContainer); });
        if (QTest::currentTestFailed())
            return;
        const ElementPtr parent = intoContainer ? other : editor.model->root;
        const ElementPtr pasted = parent->children.last();
        // The original is still in the document, so the copy gets a new id even under a different
        // parent.
        QCOMPARE(pasted->id, QStringLiteral("e_1"));
        QCOMPARE(QPointF(pasted->x(), pasted->y()), expected);
        QVERIFY(!editor.model->selection.contains(other));
    }

    // A logicblock text meets a selected action here, and its expressions are appended to the
    // filter the action already has: one of its own and two pasted make three.
    void pasteActionFilter()
    {
        Editor editor;
        ElementPtr e = placed<SkinElementRectangle>(editor.model, editor.model->root, "e", 0, 0);
        ActionPtr action = addSkinAction(e, ActionSourceClick, ActionTypeHome);
        QSharedPointer<SkinElementLogicExpression> own(new SkinElementLogicExpression(&action->filterExpressions, e));
        condition(own, LogicTriggerVariable, "mine");
        action->filterExpressions.append(own);
        editor.select({ e });
        editor.model->setActiveElement(e);
        editor.host.actions = { action };
        setClipboardText(
            "<logicblock><expression><condition><logictrigger>variable</logictrigger><variablename>p1</variablename>"
            "</condition></expression><expression><condition><logictrigger>variable</logictrigger>"
            "<variablename>p2</variablename></condition></expression></logicblock>");
        checkSkinUndoRoundTrip(editor.model, editor.stack(), [&] { editor.controller.slotPaste(false); }, 1,
                               { "Paste Action Filter" });
        if (QTest::currentTestFailed())
            return;
        // Read from the element again because the paste puts a changed action in place of the old
        // one. The pointer held above still refers to the earlier object.
        const ActionPtr changed = e->actions.first();
        QCOMPARE(changed->filterExpressions.size(), 3);
        QCOMPARE(changed->filterExpressions.at(0)->conditions.first()->variableName, QStringLiteral("mine"));
        QCOMPARE(changed->filterExpressions.at(2)->conditions.first()->variableName, QStringLiteral("p2"));
        // The action the panel held keeps its filter.
        QCOMPARE(action->filterExpressions.size(), 1);
    }

    // Text that is not XML becomes a text element as it stands, with tags and ampersand kept. The
    // container is active and selected, but slotPaste(false) still places the new element in the
    // root.
    void pasteTextAndIgnoredRoots()
    {
        Editor editor;
        ElementPtr box = placed<SkinElementContainer>(editor.model, editor.model->root, "box", 50, 50);
        editor.model->setActiveElement(box);
        editor.select({ box });
        const QString text = QStringLiteral("Hello <b>world</b> & more");
        setClipboardText(text);
        checkSkinUndoRoundTrip(editor.model, editor.stack(), [&] { editor.controller.slotPaste(false); }, 1,
                               { "Create Text Element via Paste" });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(editor.model->root->children.size(), 2);
        auto *made = dynamic_cast<SkinElementText *>(editor.model->root->children.last().data());
        QVERIFY(made);
        QCOMPARE(made->text, text);

        // These are well-formed but have a root that cannot be pasted here. They must be ignored,
        // not turned into a text element that shows the markup.
        for (const char *ignored : { "<conditions><condition/></conditions>", "<other/>" }) {
            setClipboardText(QString::fromLatin1(ignored));
            editor.controller.slotPaste(false);
            QCOMPARE(editor.stack()->count(), 1);
        }
    }

    // Clipboard text from anywhere: no crash, no hang, no huge allocation, no half-made paste.
    void hostileText_data()
    {
        // An empty list of ids means that the whole text is refused. The other rows are accepted,
        // with damaged pictures reported as warnings.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ids"); // elements in the root afterwards; none: refused
        QTest::addColumn<int>("warnings");
        // A chain of 300 containers, each inside the one before. The text is well-formed and its
        // kinds are known, so it is the depth alone that leads to refusal.
        QString deep = QStringLiteral("<skin>");
        for (int i = 0; i < 300; ++i)
            deep += QStringLiteral("<element><type>container</type>");
        for (int i = 0; i < 300; ++i)
            deep += QStringLiteral("</element>");
        deep += QStringLiteral("</skin>");
        QTest::newRow("nested too deeply") << deep << QStringList() << 0;
        // A short text that would grow enormously if expanded: each entity repeats the one below
        // it eight times, so a11 means 8 to the power of 11, about 8.6 billion, copies of a0. It
        // must be refused before that happens.
        QString bomb = QStringLiteral("<!DOCTYPE skin [<!ENTITY a0 \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\">");
        for (int i = 1; i < 12; ++i)
            bomb += QStringLiteral("<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">").arg(i).arg(i - 1);
        bomb += QStringLiteral("]><skin><element><type>text</type><id>&a11;</id></element></skin>");
        QTest::newRow("entity expansion") << bomb << QStringList() << 0;
        // Records with an unknown type or none at all are left out without a warning, and the
        // usable one beside them is still pasted.
        QTest::newRow("unknown kinds skipped")
            << "<skin>" + elementRecord("nonsense", "bad") + "<element><id>nokind</id></element>" +
                   elementRecord("rectangle", "good") + "</skin>"
            << QStringList({ "good" }) << 0;
        // When no record can be loaded, nothing is left to paste, so no undo entry may be made
        // either.
        QTest::newRow("no loadable element")
            << "<skin>" + elementRecord("nonsense", "bad") + "</skin>" << QStringList() << 0;
        QTest::newRow("broken base64") << "<skin>" + elementRecord("image", "p", "<image>!!!not*base64</image>") +
                                              "</skin>"
                                       << QStringList({ "p" }) << 1;
        // The signature and header take up the first 33 bytes, so at 60 bytes the size still reads
        // as 40 x 40, while the picture data is incomplete. The element is kept without a picture.
        QTest::newRow("truncated picture")
            << "<skin>" +
                   elementRecord("image", "p", "<image>" + pngBytes(40, 40, Qt::red).left(60).toBase64() + "</image>") +
                   "</skin>"
            << QStringList({ "p" }) << 1;
        // The header alone would ask for 10 billion pixels, so the claimed size has to be judged
        // before memory is reserved for the picture.
        QTest::newRow("huge declared picture")
            << "<skin>" + elementRecord("image", "p", "<image>" + hugePngHeader().toBase64() + "</image>") + "</skin>"
            << QStringList({ "p" }) << 1;
    }
    void hostileText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, ids);
        QFETCH(int, warnings);
        Editor editor;
        (void)editor.model->takeWarnings();
        const QMap<QString, QByteArray> before = savedSkinMembers(editor.model);
        setClipboardText(text);
        editor.controller.slotPaste(false);
        // Warnings from building the model were drained above, so this counts those of the paste
        // alone.
        const int warned = int(editor.model->takeWarnings().size());
        QCOMPARE(childIds(editor.model->root), ids);
        QCOMPARE(warned, warnings);
        // A refused text must leave no trace, neither an undo entry nor a change in the saved
        // skin.
        if (ids.isEmpty()) {
            QCOMPARE(editor.stack()->count(), 0);
            QCOMPARE(savedSkinMembers(editor.model), before);
            return;
        }
        QCOMPARE(editor.stack()->count(), 1);
        if (warnings > 0) {
            auto *image = static_cast<SkinElementImage *>(editor.model->root->children.first().data());
            // The element exists but has no decoded picture, so the damaged data costs the picture
            // and not the whole paste.
            QVERIFY(image->images.first()->qImage().isNull());
        }
    }

    void hostilePositionsReadAsZero_data()
    {
        QTest::addColumn<QString>("value");
        // Two sorts of bad number: abc is no number at all, while the others parse as or turn into
        // values that are not finite. 1e39 is beyond the largest float, about 3.4e38, and would
        // become infinite there.
        for (const char *value : { "nan", "inf", "-inf", "1e39", "abc" })
            QTest::newRow(value) << QString::fromLatin1(value);
    }
    void hostilePositionsReadAsZero()
    {
        QFETCH(QString, value);
        Editor editor;
        ElementPtr box = placed<SkinElementContainer>(editor.model, editor.model->root, "box", 0, 0, 100, 100);
        editor.model->setActiveElement(box);
        // One arg call fills all four places, so the canvas position and the offset are bad
        // together and neither can cover for the other.
        const QString keys =
            QStringLiteral("<x>%1</x><y>%1</y><userelpos>true</userelpos><xrel>%1</xrel><yrel>%1</yrel>").arg(value);
        setClipboardText("<skin>" + elementRecord("rectangle", "e", keys) + "</skin>");
        editor.controller.slotPaste(true);
        QCOMPARE(box->children.size(), 1);
        const ElementPtr e = box->children.first();
        QCOMPARE(e->dx(), 0.0);
        QCOMPARE(e->dy(), 0.0);
        // Canvas positions are checked besides the offsets, because one value that is not finite
        // would spread through any sum it enters.
        QVERIFY(std::isfinite(e->x()) && std::isfinite(e->y()));
        const QByteArray xml = savedSkinMembers(editor.model).value("skin.xml");
        // Searches the whole saved text, so no name used in this skin may contain these letters.
        QVERIFY(!xml.contains("nan") && !xml.contains("inf"));
    }

    // More than three million letters come before the first angle bracket. Deciding that this is
    // not XML must not cut the text short or lose it.
    void megabytesOfPlainText()
    {
        Editor editor;
        const QString text = QString(3 * 1024 * 1024, QLatin1Char('a')) + QStringLiteral(" < not xml");
        setClipboardText(text);
        editor.controller.slotPaste(false);
        QCOMPARE(editor.model->root->children.size(), 1);
        QCOMPARE(static_cast<SkinElementText *>(editor.model->root->children.first().data())->text, text);
    }

    // New names have to be checked against those given earlier in the same paste as well as
    // against the model. The first keeps v, the second gets v_1 and the last v_999, and all
    // thousand are undone in one step.
    void thousandNamesakes()
    {
        Editor editor;
        QString text = QStringLiteral("<variables><elements/>");
        for (int i = 0; i < 1000; ++i)
            text += QStringLiteral("<variable><name>v</name></variable>");
        text += QStringLiteral("</variables>");
        setClipboardText(text);
        QElapsedTimer clock;
        clock.start();
        editor.controller.slotPaste(false);
        QCOMPARE(editor.model->variables.size(), 1000);
        QCOMPARE(editor.model->variables.at(0)->name, QStringLiteral("v"));
        QCOMPARE(editor.model->variables.at(1)->name, QStringLiteral("v_1"));
        QCOMPARE(editor.model->variables.at(999)->name, QStringLiteral("v_999"));
        QCOMPARE(editor.stack()->count(), 1);
        editor.stack()->undo();
        QVERIFY(editor.model->variables.isEmpty());
    }

    // File names in a pasted code element are data: kept as given, written nowhere.
    void localFileNamesStayData()
    {
        // The working directory is a subdirectory of a temporary one, so the relative name ../x
        // would land inside the temporary directory, where a stray file can be noticed.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.filePath("."));
        QDir(dir.path()).mkdir("work");
        QDir::setCurrent(dir.filePath("work"));
        Editor editor;
        setClipboardText("<skin>" +
                         elementRecord("code", "c",
                                       "<localfile><filename>../x</filename><binfilename>" +
                                           QByteArray("X").toBase64() +
                                           "</binfilename></localfile><localfile><filename>/etc/passwd</filename>"
                                           "<binfilename>" +
                                           QByteArray("root").toBase64() + "</binfilename></localfile>") +
                         "</skin>");
        editor.controller.slotPaste(false);
        // Restored before the checks, since a failing check leaves the function at once and later
        // tests would then run in a directory that has been removed.
        QDir::setCurrent(previous);
        QCOMPARE(childIds(editor.model->root), QStringList({ "c" }));
        auto *code = static_cast<SkinElementCode *>(editor.model->root->children.first().data());
        QStringList names;
        for (const auto &file : code->localFiles)
            names << file->fileName;
        // The names come back unchanged, with their path parts. Neither shortening them nor
        // writing the file contents to disk is part of a paste.
        QCOMPARE(names, QStringList({ "../x", "/etc/passwd" }));
        QVERIFY(!QFileInfo::exists(dir.filePath("x")));
        // Lists everything in the temporary directory, so a file written there under any other
        // name would be noticed too.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList({ "work" }));
    }

private:
    // The expected texts are defined after the class, which also fixes their lengths. They are
    // compared in full, so a change to a key, its order or the indentation of the written format
    // has to be repeated in them.
    static const char goldenActions[];
    static const char goldenModifiers[];
    static const char goldenVariables[];
    static const char goldenSkin[];
};

// The text begins right behind the opening parenthesis and ends with a newline, just as the copy
// writes it. The action value keeps its nine digits because it is stored as a string.
const char TestSkinClipboard::goldenActions[] = R"(<actions>
  <action>
    <source>click</source>
    <type>setvariablevalue</type>
    <actionvalue>1.23456789</actionvalue>
    <actiontarget>v</actiontarget>
    <actiontransitiontime>-1</actiontransitiontime>
    <actiontransitiontimingfunction>easeout</actiontransitiontimingfunction>
    <actiontransitiondelay>0</actiontransitiondelay>
  </action>
</actions>
)";
// The factor set as 1.23456789 appears rounded to six significant digits.
const char TestSkinClipboard::goldenModifiers[] = R"(<modifiers>
  <modifier>
    <type>rotate</type>
    <source>pan</source>
    <offset>0</offset>
    <factor>1.23457</factor>
  </modifier>
</modifiers>
)";
// The elements child comes first and is empty here, as no element is selected in that row.
const char TestSkinClipboard::goldenVariables[] = R"(<variables>
  <elements/>
  <variable>
    <name>v</name>
    <type>number</type>
    <initvalue>7</initvalue>
    <propertytype>none</propertytype>
    <expose>0</expose>
  </variable>
</variables>
)";
// x and y are the canvas position 110, 60, while xrel and yrel at the end are the offsets in the
// container at 100, 50, so both are 10. The variable v follows the element because its action sets
// it. The tags alpha and Alpha are two different keys, since XML distinguishes case.
const char TestSkinClipboard::goldenSkin[] = R"(<skin>
  <element>
    <type>rectangle</type>
    <id>r</id>
    <highlightcolor>none</highlightcolor>
    <x>110</x>
    <y>60</y>
    <usexposcss>0</usexposcss>
    <useyposcss>0</useyposcss>
    <xunit>pixels</xunit>
    <yunit>pixels</yunit>
    <alpha>1</alpha>
    <Alpha>1</Alpha>
    <angle>0</angle>
    <scalex>1</scalex>
    <scaley>1</scaley>
    <visible>1</visible>
    <center>4</center>
    <width>20.1235</width>
    <height>10</height>
    <anchor>0</anchor>
    <zindex>-10000</zindex>
    <permeable>0</permeable>
    <handcursor>0</handcursor>
    <cursor>inherit</cursor>
    <notinhtml5>0</notinhtml5>
    <keycode>-1</keycode>
    <notranslation>0</notranslation>
    <tabindex>-1</tabindex>
    <ariahidden>0</ariahidden>
    <guihide>0</guihide>
    <guitreeclose>0</guitreeclose>
    <guilock>0</guilock>
    <action>
      <source>click</source>
      <type>setvariablevalue</type>
      <actionvalue>1.23456789</actionvalue>
      <actiontarget>v</actiontarget>
      <actiontransitiontime>-1</actiontransitiontime>
      <actiontransitiontimingfunction>easeout</actiontransitiontimingfunction>
      <actiontransitiondelay>0</actiontransitiondelay>
    </action>
    <modifier>
      <type>rotate</type>
      <source>pan</source>
      <offset>0</offset>
      <factor>1.23457</factor>
    </modifier>
    <usewidthcss>0</usewidthcss>
    <useheightcss>0</useheightcss>
    <wunit>pixels</wunit>
    <hunit>pixels</hunit>
    <mask>0</mask>
    <imageborderradius>0</imageborderradius>
    <splitimageborderradius>0</splitimageborderradius>
    <imageborderradiussplitvalues>-1</imageborderradiussplitvalues>
    <imageborderradiussplitvalues>-1</imageborderradiussplitvalues>
    <imageborderradiussplitvalues>-1</imageborderradiussplitvalues>
    <imageborderradiussplitvalues>-1</imageborderradiussplitvalues>
    <bordercolor>#000000</bordercolor>
    <splitbordercolor>0</splitbordercolor>
    <bordercolorsplitvalues>#ff000000</bordercolorsplitvalues>
    <bordercolorsplitvalues>#ff000000</bordercolorsplitvalues>
    <bordercolorsplitvalues>#ff000000</bordercolorsplitvalues>
    <bordercolorsplitvalues>#ff000000</bordercolorsplitvalues>
    <backgroundcolor>#ffffff</backgroundcolor>
    <borderwidth>1</borderwidth>
    <splitborderwidth>0</splitborderwidth>
    <borderwidthsplitvalues>-1</borderwidthsplitvalues>
    <borderwidthsplitvalues>-1</borderwidthsplitvalues>
    <borderwidthsplitvalues>-1</borderwidthsplitvalues>
    <borderwidthsplitvalues>-1</borderwidthsplitvalues>
    <backgroundenabled>1</backgroundenabled>
    <borderradius>0</borderradius>
    <splitborderradius>0</splitborderradius>
    <borderradiussplitvalues>-1</borderradiussplitvalues>
    <borderradiussplitvalues>-1</borderradiussplitvalues>
    <borderradiussplitvalues>-1</borderradiussplitvalues>
    <borderradiussplitvalues>-1</borderradiussplitvalues>
    <xrel>10</xrel>
    <yrel>10</yrel>
    <userelpos>true</userelpos>
  </element>
  <variable>
    <name>v</name>
    <type>number</type>
    <initvalue>7</initvalue>
    <propertytype>none</propertytype>
    <expose>0</expose>
  </variable>
</skin>
)";

// Creates the application object that the system clipboard depends on and runs the tests. The moc
// output is included below because the class with Q_OBJECT is declared in a source file and not in
// a header.
QTEST_MAIN(TestSkinClipboard)
#include "tst_skinclipboard.moc"
