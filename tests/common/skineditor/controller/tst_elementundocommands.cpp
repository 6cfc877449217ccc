/*
 * Drives the undo commands that create, move, resize, delete, reparent, rearrange, paste and
 * convert skin elements, and checks the document after redo and undo. A typical test builds a
 * model, adds elements, pushes a command on a QUndoStack, whose push() runs redo() at once, and
 * then compares ids, offsets, sizes, selection and active element. Many pushes go through
 * checkSkinUndoRoundTrip, which takes them as a lambda. The last tests cover lifetime: commands
 * must not keep the document alive, and elements must be freed whichever of stack and document
 * goes first.
 */
#include "support/skincontrollertestutil.h"
#include "support/skinroundtrip.h"

#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/zvskinimage.h"
#include "skineditor/controller/createelementundocommand.h"
#include "skineditor/controller/elementreplaceundocommands.h"
#include "skineditor/controller/elementtreeundocommands.h"

#include <QBuffer>
#include <QImageReader>
#include <QUndoStack>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

using Tool = SkinEditorTools::ElementTool;
using ElementPtr = QSharedPointer<SkinElement>;

// Gives a borrowed pointer that is valid while the element lives. The dynamic_cast yields null for
// kinds without a width and height, and createIds relies on that null to tell hotspots and markers
// apart.
SkinElementResizable *sized(const ElementPtr &e) { return dynamic_cast<SkinElementResizable *>(e.data()); }

// Flattens the child list to ids, so one comparison covers both which children are present and
// their order.
QStringList childIds(const ElementPtr &parent)
{
    QStringList ids;
    for (const ElementPtr &child : parent->children)
        ids << child->id;
    return ids;
}

// Builds a real encoded PNG in memory, so no test depends on a picture file on disk.
QByteArray pngBytes(int w, int h, const QColor &colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // A new QImage has undefined contents; the fill makes the picture definite before it is
    // encoded.
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into bytes, so the array is complete as soon as save() returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

ZvSkinImage skinImage(int w, int h)
{
    ZvSkinImage image;
    image.setRawImage(pngBytes(w, h, Qt::red), QStringLiteral("pic.png"));
    return image;
}

// Width and height also form the view box, so one drawing unit is one pixel of natural size. For 4
// and 2 the view box is '0 0 4 2'.
QByteArray svgOf(int w, int h, const QString &body)
{
    // The first arg() replaces both %1 and the second both %2. The body goes in last, so a percent
    // sign followed by a digit inside it is not taken for a placeholder.
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='%2' viewBox='0 0 %1 %2'>%3</svg>")
        .arg(w)
        .arg(h)
        .arg(body)
        .toUtf8();
}

} // namespace

// Qt Test runs a slot ending in _data before the slot of the same name, which then runs once per
// row. The class has no fields: each test builds its own model, so no test depends on what another
// left behind.
class TestElementUndoCommands : public QObject
{
    Q_OBJECT

private slots:
    void createPosition_data();
    void createPosition();
    void createSizes_data();
    void createSizes();
    void createIds();
    void createPayload();
    void createUndoState();
    void createWithoutKind_data();
    void createWithoutKind();
    void movePercentOffsets();
    void resize_data();
    void resize();
    void deleteKeepsIndex();
    void deleteKeepsComments_data();
    void deleteKeepsComments();
    void reparentKeepsPlace();
    void reparentIntoOwnSubtree();
    void rearrange_data();
    void rearrange();
    void rearrangeOutsideList();
    void paste();
    void pasteUndoWithActiveChild();
    void convertImage();
    void convertImageChildren();
    void convertSvg_data();
    void convertSvg();
    void convertSvgPixels();
    void convertHugeSvg();
    void resetImageSize_data();
    void resetImageSize();
    void documentGone();
    void ownership_data();
    void ownership();
};

void TestElementUndoCommands::createPosition_data()
{
    // With passParent and active both false the command gets neither a parent nor an active
    // element to fall back on, which leaves the root.
    QTest::addColumn<bool>("passParent");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QPointF>("offsets");
    QTest::addColumn<QString>("parentId");
    QTest::newRow("parent passed") << true << false << QPointF(50, 30) << "P";
    QTest::newRow("active element") << false << true << QPointF(50, 30) << "P";
    QTest::newRow("root") << false << false << QPointF(250, 180) << QString();
}

// A rectangle drawn at 250, 180 lands at 50, 30 inside a parent at 200, 150, or unchanged
// under the root.
void TestElementUndoCommands::createPosition()
{
    QFETCH(bool, passParent);
    QFETCH(bool, active);
    QFETCH(QPointF, offsets);
    QFETCH(QString, parentId);
    QSharedPointer<SkinModel2> model = newModel();
    auto p = add<SkinElementContainer>(model, model->root, "P");
    p->setX(200);
    p->setY(150);
    if (active)
        model->setActiveElement(p);
    // Declared after the model, so it is destroyed first and its commands are deleted while the
    // document still exists. The other order is covered by ownership().
    QUndoStack stack;
    auto *command =
        new CreateElementUndoCommand(model, Tool::ToolRectangle, 250, 180, 40, 30, passParent ? p : ElementPtr());
    // From here the stack owns the command. The raw pointer stays usable as long as the command is
    // on the stack, even while it is undone.
    stack.push(command);
    const ElementPtr created = command->element();
    QVERIFY(created);
    QCOMPARE(created->parent.toStrongRef()->id, parentId);
    // The stored offsets are compared rather than x() and y(), because they are what the choice of
    // parent changes.
    QCOMPARE(QPointF(created->m_dx, created->m_dy), offsets);
    QCOMPARE(model->activeElement, created);
    QCOMPARE(model->selection, QList<ElementPtr>{ created });
}

void TestElementUndoCommands::createSizes_data()
{
    // The tool travels as an int, since a test column needs a type known to Qt's meta-type system;
    // the test casts it back.
    QTest::addColumn<int>("tool");
    QTest::addColumn<QSizeF>("given");
    QTest::addColumn<QSizeF>("expected");
    QTest::newRow("click keeps the default") << int(Tool::ToolRectangle) << QSizeF(0, 0) << QSizeF(100, 20);
    // Each axis is decided on its own: a width of 5 is too small to count and leaves 100, while a
    // height of 6 is taken over.
    QTest::newRow("5 keeps, 6 is applied") << int(Tool::ToolText) << QSizeF(5, 6) << QSizeF(100, 6);
    QTest::newRow("drawn") << int(Tool::ToolContainer) << QSizeF(70, 40) << QSizeF(70, 40);
}

void TestElementUndoCommands::createSizes()
{
    QFETCH(int, tool);
    QFETCH(QSizeF, given);
    QFETCH(QSizeF, expected);
    QSharedPointer<SkinModel2> model = newModel();
    QUndoStack stack;
    auto *command = new CreateElementUndoCommand(model, Tool(tool), 10, 10, float(given.width()), float(given.height()),
                                                 ElementPtr());
    stack.push(command);
    SkinElementResizable *r = sized(command->element());
    QVERIFY(r);
    QCOMPARE(QSizeF(r->width, r->height), expected);
}

// Ids count up from 1; an undone element is out of the tree, so its id is free again.
// Hotspot templates and markers get a position only.
void TestElementUndoCommands::createIds()
{
    QSharedPointer<SkinModel2> model = newModel();
    QUndoStack stack;
    QStringList ids;
    for (int i = 0; i < 3; ++i) {
        auto *command = new CreateElementUndoCommand(model, Tool::ToolRectangle, 0, 0, 0, 0, ElementPtr());
        stack.push(command);
        ids << command->element()->id;
        // The new element has become active, and without a passed parent the active element serves
        // as parent. Deselecting gives each round the same start, so all three land under the
        // root.
        model->deselect();
    }
    QCOMPARE(ids, QStringList({ "Rectangle 1", "Rectangle 2", "Rectangle 3" }));
    stack.undo();
    auto *again = new CreateElementUndoCommand(model, Tool::ToolRectangle, 0, 0, 0, 0, ElementPtr());
    // Pushing after an undo deletes the undone command, and with it the stack's hold on the former
    // "Rectangle 3".
    stack.push(again);
    QCOMPARE(again->element()->id, QStringLiteral("Rectangle 3"));

    for (Tool tool : { Tool::ToolHotspot, Tool::ToolMarker }) {
        model->deselect();
        auto *command = new CreateElementUndoCommand(model, tool, 12, 13, 300, 300, ElementPtr());
        stack.push(command);
        // The 300 by 300 passed above has nowhere to go, as these kinds have no size to set.
        QVERIFY(!sized(command->element()));
        // Placed as the kind places itself at that canvas point.
        ElementPtr reference = tool == Tool::ToolHotspot ? add<SkinElementHotspot>(model, ElementPtr())
                                                         : add<SkinElementMarker>(model, ElementPtr());
        reference->setX(12);
        reference->setY(13);
        QCOMPARE(QPointF(command->element()->m_dx, command->element()->m_dy),
                 QPointF(reference->m_dx, reference->m_dy));
        // The rectangles made earlier do not use up numbers here: the first hotspot and the first
        // marker each start at 1.
        QVERIFY(command->element()->id.endsWith(QLatin1String(" 1")));
    }
}

// An image from bytes keeps the file unchanged (format 2); a button keeps its default.
void TestElementUndoCommands::createPayload()
{
    QSharedPointer<SkinModel2> model = newModel();
    QUndoStack stack;
    auto *image = new CreateElementUndoCommand(model, Tool::ToolImage, 0, 0, 8, 8, ElementPtr());
    // The payload has to be set between construction and push(), because push() runs redo() at
    // once and the element is built with what the command holds by then.
    image->skinImage = skinImage(8, 8);
    image->sourceFilename = QStringLiteral("/pics/a.png");
    stack.push(image);
    auto *button = new CreateElementUndoCommand(model, Tool::ToolButton, 0, 0, 8, 8, ElementPtr());
    button->skinImage = skinImage(8, 8);
    button->sourceFilename = QStringLiteral("/pics/a.png");
    stack.push(button);
    auto *i = static_cast<SkinElementImage *>(image->element().data());
    auto *b = static_cast<SkinElementImage *>(button->element().data());
    QCOMPARE(i->imageFormat, 2);
    // The expected value comes from a freshly built button, so the test follows the class default
    // instead of repeating a number.
    QCOMPARE(b->imageFormat, SkinElementButton(model).imageFormat);
    QCOMPARE(i->images.first()->sourceFile, QStringLiteral("/pics/a.png"));
    QCOMPARE(i->images.first()->qImage().size(), QSize(8, 8));
    // A button has three picture slots even though one picture was given; the conversion tests
    // below fill them one by one.
    QCOMPARE(b->images.size(), 3);
    auto *svg = new CreateElementUndoCommand(model, Tool::ToolSvg, 0, 0, 8, 8, ElementPtr());
    svg->svgData = svgOf(8, 8, QString());
    svg->sourceFilename = QStringLiteral("s.svg");
    stack.push(svg);
    QCOMPARE(static_cast<SkinElementSvg *>(svg->element().data())->normalSvg, svgOf(8, 8, QString()));
}

// Undo restores the active element of before and leaves the expanded mode of the new element;
// redo puts the very same object back.
void TestElementUndoCommands::createUndoState()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto a = add<SkinElementContainer>(model, model->root, "A");
    auto b = add<SkinElementRectangle>(model, model->root, "B");
    model->setActiveElement(a);
    QUndoStack stack;
    // The root is passed explicitly, as A is active and would otherwise become the parent.
    auto *command = new CreateElementUndoCommand(model, Tool::ToolContainer, 5, 5, 50, 50, model->root);
    checkSkinUndoRoundTrip(model, &stack, [&] { stack.push(command); });
    const ElementPtr created = command->element();
    // Expanding the new element sets up the case where undo takes away the very element the
    // expanded mode depends on.
    model->setExpandElement(created);
    stack.undo();
    QVERIFY(!model->expanded);
    QCOMPARE(model->activeElement, a);
    stack.redo();
    // Compares pointers, not contents. Later commands on the stack may refer to this object, so a
    // rebuilt copy would leave them working on an element outside the tree.
    QCOMPARE(command->element(), created);
    QCOMPARE(model->root->children.last(), created);
    // The container already present has the id "A", so it does not occupy a number and counting
    // still starts at 1.
    QCOMPARE(created->id, QStringLiteral("Container 1"));

    // Without an active element before, the first selected one becomes active.
    model->deselect();
    auto *second = new CreateElementUndoCommand(model, Tool::ToolText, 1, 1, 0, 0, model->root);
    stack.push(second);
    // B comes first and the element about to vanish second, so undo has a surviving element to
    // make active.
    model->selection = { b, second->element() };
    stack.undo();
    QCOMPARE(model->activeElement, b);
}

void TestElementUndoCommands::createWithoutKind_data()
{
    QTest::addColumn<int>("tool");
    QTest::newRow("select") << int(Tool::ToolSelect);
    QTest::newRow("node image") << int(Tool::ToolNodeImage);
    QTest::newRow("map") << int(Tool::ToolMap);
}

// Tools without an element kind build nothing and leave selection and active element alone.
void TestElementUndoCommands::createWithoutKind()
{
    QFETCH(int, tool);
    QSharedPointer<SkinModel2> model = newModel();
    auto a = add<SkinElementRectangle>(model, model->root, "A");
    model->selection = { a };
    model->setActiveElement(a);
    QUndoStack stack;
    // The command goes onto the stack like any other, so both redo and undo have to cope with
    // having no element.
    auto *command = new CreateElementUndoCommand(model, Tool(tool), 1, 1, 10, 10, ElementPtr());
    checkSkinUndoRoundTrip(model, &stack, [&] { stack.push(command); });
    QVERIFY(!command->element());
    QCOMPARE(model->selection, QList<ElementPtr>{ a });
    QCOMPARE(model->activeElement, a);
}

// Anchored at the bottom right with percent offsets, a move shifts the canvas place; undo puts
// back the very offsets, not ones a hundredth off.
void TestElementUndoCommands::movePercentOffsets()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto e = add<SkinElementRectangle>(model, model->root, "e");
    e->anchor = 8;
    e->m_xUnit = e->m_yUnit = ElementUnitPercent;
    e->m_dx = 3.33;
    e->m_dy = 7.77;
    // Taken before the push, as the canvas place is derived from offsets, units and anchor and
    // changes with the move.
    const QPointF before(e->x(), e->y());
    QUndoStack stack;
    checkSkinUndoRoundTrip(model, &stack, [&] { stack.push(new MoveElementUndoCommand(model, e, 3, -2)); });
    // QUndoStack::redo() does nothing when no command is undone, so this ensures the moved state
    // whichever way the round trip ended. The same line has that role in the tests below.
    stack.redo();
    // The tolerance covers the rounding of percent offsets: 3 to the right and 2 up need not be
    // exactly expressible in them.
    QVERIFY(qAbs(e->x() - before.x() - 3) < 0.1);
    QVERIFY(qAbs(e->y() - before.y() + 2) < 0.1);
    stack.undo();
    // QCOMPARE allows floating-point values only a tiny relative difference, so 3.34 in place of
    // 3.33 would fail. Undo therefore has to restore saved offsets; moving back by -3 and 2 could
    // round differently.
    QCOMPARE(e->m_dx, 3.33);
    QCOMPARE(e->m_dy, 7.77);
}

void TestElementUndoCommands::resize_data()
{
    QTest::addColumn<int>("parentWidth");
    QTest::addColumn<int>("unit");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("dw");
    QTest::addColumn<float>("expected");
    // The step dw is in pixels while the width is in percent of the parent: 20 of 200 pixels are
    // 10 percent, so 25 becomes 35.
    QTest::newRow("percent step") << 200 << 1 << 25.0f << 20.0f << 35.0f;
    QTest::newRow("floor of 10 pixels") << 200 << 0 << 30.0f << -100.0f << 10.0f;
    // Here -100 pixels are -50 percent and 30 would become -20, so the floor applies. It is the
    // number 10 in the element's own unit, not 10 pixels converted to percent.
    QTest::newRow("floor of 10 percent") << 200 << 1 << 30.0f << -100.0f << 10.0f;
    // A step cannot be turned into a percentage of a parent 0 wide, so the width stays at 25
    // instead of coming from a division by zero.
    QTest::newRow("parent without width") << 0 << 1 << 25.0f << 20.0f << 25.0f;
    // The old value lies below the floor of 10. Redo gives 5 + 10 = 15, and undo must bring back 5
    // without applying the floor to it.
    QTest::newRow("old 5 percent comes back") << 200 << 1 << 5.0f << 20.0f << 15.0f;
}

void TestElementUndoCommands::resize()
{
    QFETCH(int, parentWidth);
    QFETCH(int, unit);
    QFETCH(float, width);
    QFETCH(float, dw);
    QFETCH(float, expected);
    QSharedPointer<SkinModel2> model = newModel();
    auto p = add<SkinElementContainer>(model, model->root, "p");
    sized(p)->width = float(parentWidth);
    auto e = add<SkinElementRectangle>(model, p, "e");
    SkinElementResizable *r = sized(e);
    r->wUnit = SkinElementUnit(unit);
    r->width = width;
    QUndoStack stack;
    // The command takes the bare pointer r; the local e and the parent's child list keep the
    // element alive.
    checkSkinUndoRoundTrip(model, &stack, [&] { stack.push(new ResizeElementUndoCommand(model, r, dw, 0)); });
    stack.redo();
    QCOMPARE(r->width, expected);
    stack.undo();
    QCOMPARE(r->width, width);
}

// Undoing the delete of the first of three children puts it back first, drawn below the others.
void TestElementUndoCommands::deleteKeepsIndex()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto a = add<SkinElementRectangle>(model, model->root, "A");
    add<SkinElementRectangle>(model, model->root, "B");
    add<SkinElementRectangle>(model, model->root, "C");
    // Gives A a subtree, which has to leave and return together with it.
    add<SkinElementRectangle>(model, a, "child");
    QUndoStack stack;
    checkSkinUndoRoundTrip(model, &stack, [&] { stack.push(new DeleteElementUndoCommand(model, a)); });
    stack.redo();
    QCOMPARE(childIds(model->root), QStringList({ "B", "C" }));
    stack.undo();
    QCOMPARE(childIds(model->root), QStringList({ "A", "B", "C" }));
    QCOMPARE(a->children.size(), 1);

    // An element without a parent: nothing changes.
    ElementPtr loose = add<SkinElementRectangle>(model, ElementPtr(), "loose");
    // The delete of A is undone at this point, so this push discards it and the stack holds just
    // the new command.
    checkSkinUndoRoundTrip(model, &stack, [&] { stack.push(new DeleteElementUndoCommand(model, loose)); });
}

void TestElementUndoCommands::deleteKeepsComments_data()
{
    QTest::addColumn<QString>("list"); // where the elements are: "root" or the container's id
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("saved"); // the comments and ids in the saved file, in order
    QTest::newRow("list, the first") << "root"
                                     << "A"
                                     << "about B,B,C";
    QTest::newRow("list, the one commented") << "root"
                                             << "B"
                                             << "A,C";
    // The container's own id is saved ahead of its children, hence the leading N. The comment
    // before B survives the removal of A, its neighbour above.
    QTest::newRow("container's children, the first") << "N"
                                                     << "A"
                                                     << "N,about B,B,C";
    QTest::newRow("container's children, the one commented") << "N"
                                                             << "B"
                                                             << "N,A,C";
}

// A comment written before an element of a hand-written file stays with it when another is
// deleted, and goes with it when it is: undo gives back the file as it was.
void TestElementUndoCommands::deleteKeepsComments()
{
    QFETCH(QString, list);
    QFETCH(QString, deleted);
    QFETCH(QString, saved);
    const QString records = QStringLiteral("<element><type>rectangle</type><id>A</id></element>"
                                           "<!--about B--><element><type>rectangle</type><id>B</id></element>"
                                           "<element><type>rectangle</type><id>C</id></element>");
    // The same three records are placed either directly in the list or inside container N, so both
    // levels are held to the same rule.
    const QString elements = list == QLatin1String("root")
                                 ? records
                                 : QStringLiteral("<element><type>container</type><id>N</id>%1</element>").arg(records);
    QSharedPointer<SkinModel2> model = newModel();
    QCOMPARE(model->loadXml(QStringLiteral("<skin><elements>%1</elements></skin>").arg(elements).toUtf8(), nullptr), 0);
    const ElementPtr element = model->root->findElement(deleted, false);
    QVERIFY(element);
    QUndoStack stack;
    checkSkinUndoRoundTrip(model, &stack, [&] { stack.push(new DeleteElementUndoCommand(model, element)); });
    // A failed check inside a helper returns from the helper alone and the test would run on. This
    // stops it here, before later comparisons add misleading failures.
    QVERIFY(!QTest::currentTestFailed());
    stack.redo();
    QStringList found;
    QXmlStreamReader reader(model->xmlString(nullptr));
    // atEnd() also turns true on a parse error, so malformed output ends the loop with a shorter
    // list and the comparison below fails.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isComment())
            found << reader.text().toString();
        else if (reader.isStartElement() && reader.name() == QLatin1String("id"))
            found << reader.readElementText();
    }
    QCOMPARE(found.join(QLatin1Char(',')), saved);
}

// The element keeps its canvas rectangle; undo restores parent, position and offsets exactly.
void TestElementUndoCommands::reparentKeepsPlace()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto n = add<SkinElementContainer>(model, model->root, "N");
    n->setX(33);
    n->setY(21);
    add<SkinElementRectangle>(model, model->root, "A");
    auto e = add<SkinElementRectangle>(model, model->root, "E");
    add<SkinElementRectangle>(model, model->root, "Z");
    e->m_xUnit = ElementUnitPercent;
    e->m_dx = 12.34;
    e->m_dy = 56;
    // Canvas coordinates, which must survive the change of parent even though the stored offsets
    // count from the parent and have to change.
    const QRectF place(e->x(), e->y(), e->w(), e->h());
    QUndoStack stack;
    checkSkinUndoRoundTrip(model, &stack, [&] { stack.push(new ReparentElementUndoCommand(model, e, n)); });
    stack.redo();
    QCOMPARE(e->parent.toStrongRef(), n);
    // A tolerance again, since x is stored in percent and is recalculated for N.
    QVERIFY(qAbs(e->x() - place.x()) < 0.1 && qAbs(e->y() - place.y()) < 0.1);
    stack.undo();
    // E returns between A and Z. Appending it at the end would change the drawing order.
    QCOMPARE(childIds(model->root), QStringList({ "N", "A", "E", "Z" }));
    QCOMPARE(e->m_dx, 12.34);
}

// Both moves have to be refused: A under its own child B, and A under itself. Children are held by
// strong pointers, so either would close a ring that is cut off from the root and keeps itself
// alive.
void TestElementUndoCommands::reparentIntoOwnSubtree()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto a = add<SkinElementContainer>(model, model->root, "A");
    auto b = add<SkinElementContainer>(model, a, "B");
    QUndoStack stack;
    checkSkinUndoRoundTrip(
        model, &stack,
        [&] {
            stack.push(new ReparentElementUndoCommand(model, a, b));
            stack.push(new ReparentElementUndoCommand(model, a, a));
        },
        2);
    QCOMPARE(a->parent.toStrongRef(), model->root);
    QCOMPARE(b->parent.toStrongRef(), a);
}

void TestElementUndoCommands::rearrange_data()
{
    QTest::addColumn<QString>("moved");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("expected");
    // The index counts positions in the list before the element is taken out. Position 3 is in
    // front of D; once A is removed that place is 2, which gives B, C, A, D.
    QTest::newRow("A to 3") << "A" << 3 << QStringList({ "B", "C", "A", "D" });
    QTest::newRow("D to 0") << "D" << 0 << QStringList({ "D", "A", "B", "C" });
    QTest::newRow("B to 4") << "B" << 4 << QStringList({ "A", "C", "D", "B" });
    // An index past the end is treated like the end, so 5 gives the same order as 4 in a list of
    // four.
    QTest::newRow("B to 5") << "B" << 5 << QStringList({ "A", "C", "D", "B" });
}

void TestElementUndoCommands::rearrange()
{
    QFETCH(QString, moved);
    QFETCH(int, index);
    QFETCH(QStringList, expected);
    QSharedPointer<SkinModel2> model = newModel();
    for (const QString id : { "A", "B", "C", "D" })
        add<SkinElementRectangle>(model, model->root, id);
    const ElementPtr element = model->root->findElement(moved, false);
    QUndoStack stack;
    // Needed for as long as lines are read; lines() is static, so the variable itself is not
    // mentioned again.
    UndoLogCatcher log;
    checkSkinUndoRoundTrip(model, &stack, [&] { stack.push(new RearrangeElementUndoCommand(model, element, index)); });
    stack.redo();
    QCOMPARE(childIds(model->root), expected);
    // The log shows the index as it was passed, before any adjustment for the removed element or
    // the end of the list: "B to 5" logs 5.
    QVERIFY2(UndoLogCatcher::lines().last().endsWith(QStringLiteral("New Index:  %1").arg(index)),
             qPrintable(UndoLogCatcher::lines().last()));
    stack.undo();
    QCOMPARE(childIds(model->root), QStringList({ "A", "B", "C", "D" }));
}

// An element that is not among its parent's children moves nothing either way.
void TestElementUndoCommands::rearrangeOutsideList()
{
    QSharedPointer<SkinModel2> model = newModel();
    for (const QString id : { "A", "B" })
        add<SkinElementRectangle>(model, model->root, id);
    ElementPtr stray = add<SkinElementRectangle>(model, ElementPtr(), "S");
    // Sets one half of the link only: S names the root as its parent, but the root's child list
    // does not contain S. Looking it up there finds no position.
    stray->parent = model->root;
    QUndoStack stack;
    checkSkinUndoRoundTrip(
        model, &stack,
        [&] {
            stack.push(new RearrangeElementUndoCommand(model, stray, 0));
            // The target A is a valid parent, so it is the failed lookup of S in its old list that
            // has to stop this move.
            stack.push(new ReparentElementUndoCommand(model, stray, model->root->children.first()));
        },
        2);
    QCOMPARE(childIds(model->root), QStringList({ "A", "B" }));
}

// The constructor names a missing parent "Null", redo and undo the root; two pastes without
// an active element select both and activate the first; undo and redo insert once.
void TestElementUndoCommands::paste()
{
    QSharedPointer<SkinModel2> model = newModel();
    // Gives the root a name that can be recognised in the log lines below.
    model->root->id = QStringLiteral("root");
    ElementPtr a = add<SkinElementRectangle>(model, ElementPtr(), "A");
    ElementPtr b = add<SkinElementRectangle>(model, ElementPtr(), "B");
    QUndoStack stack;
    UndoLogCatcher log;
    checkSkinUndoRoundTrip(
        model, &stack,
        [&] {
            stack.push(new PasteElementUndoCommand(model, a, ElementPtr()));
            stack.push(new PasteElementUndoCommand(model, b, ElementPtr()));
        },
        2);
    QVERIFY(UndoLogCatcher::lines().first().endsWith(QLatin1String("Parent Element Id:  \"Null\"")));
    QVERIFY(UndoLogCatcher::lines().at(1).endsWith(QLatin1String("Parent Element Id:  \"root\"")));
    QCOMPARE(model->selection, QList<ElementPtr>({ a, b }));
    QCOMPARE(model->activeElement, a);
    // Each id appears once although the round trip has undone and redone both commands: redo must
    // not insert an element that is already there.
    QCOMPARE(childIds(model->root), QStringList({ "A", "B" }));
    stack.undo();
    stack.undo();
    QVERIFY(model->selection.isEmpty());
    QVERIFY(!model->activeElement);
    QVERIFY(model->root->children.isEmpty());
}

void TestElementUndoCommands::pasteUndoWithActiveChild()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto other = add<SkinElementRectangle>(model, model->root, "other");
    ElementPtr top = add<SkinElementContainer>(model, ElementPtr(), "top");
    ElementPtr child = add<SkinElementRectangle>(model, top, "child");
    QUndoStack stack;
    stack.push(new PasteElementUndoCommand(model, top, ElementPtr()));
    // The child lies inside the pasted container, so undo has to drop the whole subtree from the
    // selection and not just top. Of the three, other remains and takes over as active element
    // from the removed child.
    model->selection = { child, other, top };
    model->setActiveElement(child);
    stack.undo();
    QCOMPARE(model->selection, QList<ElementPtr>{ other });
    QCOMPARE(model->activeElement, other);
}

// The second of three children, selected second and active, becomes a button in its place.
void TestElementUndoCommands::convertImage()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto first = add<SkinElementRectangle>(model, model->root, "first");
    auto image = add<SkinElementImage>(model, model->root, "pic");
    add<SkinElementRectangle>(model, model->root, "third");
    auto *i = static_cast<SkinElementImage *>(image.data());
    // The image element starts out with an entry in its picture list, so the first can be filled
    // without adding one.
    i->images.first()->setRawImage(pngBytes(4, 3, Qt::blue), QStringLiteral("b.png"));
    i->setX(17);
    i->width = 40;
    QSharedPointer<SkinElementAction> action = addSkinAction(image, ActionSourceClick, ActionTypePanLeft);
    model->selection = { first, image };
    model->setActiveElement(image);
    QUndoStack stack;
    checkSkinUndoRoundTrip(model, &stack, [&] { stack.push(new ConvertToButtonUndoCommand(model, i)); });
    stack.redo();
    const ElementPtr button = model->root->children.at(1);
    auto *b = dynamic_cast<SkinElementButton *>(button.data());
    QVERIFY(b);
    QCOMPARE(button->id, QStringLiteral("pic"));
    // The button takes over the image's place in the selection too, at index 1 behind first.
    QCOMPARE(model->selection.at(1), button);
    QCOMPARE(model->activeElement, button);
    QCOMPARE(button->x(), 17.0f);
    QCOMPARE(b->width, 40.0f);
    // The list holds pointers, so this demands the very same action object, moved over and not
    // copied.
    QCOMPARE(button->actions, QList<QSharedPointer<SkinElementAction>>{ action });
    QCOMPARE(b->images.first()->qImage().size(), QSize(4, 3));
    QVERIFY(b->images.at(1)->qImage().isNull() && b->images.at(2)->qImage().isNull());
    stack.undo();
    // Undo must return the original object, since older commands on a stack may still refer to it.
    QCOMPARE(model->root->children.at(1), image);
    QCOMPARE(model->activeElement, image);
}

void TestElementUndoCommands::convertImageChildren()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto image = add<SkinElementImage>(model, model->root, "pic");
    auto c1 = add<SkinElementRectangle>(model, image, "c1");
    auto c2 = add<SkinElementRectangle>(model, image, "c2");
    QUndoStack stack;
    stack.push(new ConvertToButtonUndoCommand(model, static_cast<SkinElementImage *>(image.data())));
    ElementPtr button = model->root->children.first();
    QCOMPARE(childIds(button), QStringList({ "c1", "c2" }));
    // A child reaches its parent through a weak pointer that does not follow the child lists by
    // itself. It must be set again on redo and on undo, or it would point at an element that is no
    // longer in the tree.
    QCOMPARE(c1->parent.toStrongRef(), button);
    QCOMPARE(c2->parent.toStrongRef(), button);
    stack.undo();
    QCOMPARE(c1->parent.toStrongRef(), image);
    QCOMPARE(c2->parent.toStrongRef(), image);
    stack.redo();
    // Looked up again, so the test holds whether redo reuses the former button or builds another.
    button = model->root->children.first();
    QVERIFY(button != image);
    QCOMPARE(c2->parent.toStrongRef(), button);
}

void TestElementUndoCommands::convertSvg_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("50 x 20") << 50.0f << QSize(100, 40);
    // The size is doubled before it is made whole: 10.6 gives 21.2 and then 21. Rounding first
    // would give 22, and cutting off first 20.
    QTest::newRow("10.6 wide") << 10.6f << QSize(21, 40);
}

void TestElementUndoCommands::convertSvg()
{
    QFETCH(float, width);
    QFETCH(QSize, expected);
    QSharedPointer<SkinModel2> model = newModel();
    auto svg = add<SkinElementSvg>(model, model->root, "svg");
    auto *s = static_cast<SkinElementSvg *>(svg.data());
    s->width = width;
    s->height = 20;
    // The drawing's natural 5 x 2 differs from the element's size on purpose: the picture must
    // follow the element.
    s->normalSvg = svgOf(5, 2, "<rect width='5' height='2' fill='red'/>");
    s->overSvg = svgOf(5, 2, "<rect width='5' height='2' fill='blue'/>");
    QUndoStack stack;
    checkSkinUndoRoundTrip(model, &stack, [&] { stack.push(new ConvertSVGToButtonUndoCommand(model, s)); });
    stack.redo();
    auto *b = dynamic_cast<SkinElementButton *>(model->root->children.first().data());
    QVERIFY(b);
    QCOMPARE(b->images.at(0)->qImage().size(), expected);
    QCOMPARE(b->images.at(1)->qImage().size(), expected);
    QCOMPARE(b->images.at(0)->extension(), QStringLiteral("png"));
    // Pictures 0 and 1 come from normalSvg and overSvg; with no third drawing set, the last slot
    // stays empty.
    QVERIFY(b->images.at(2)->qImage().isNull());
}

// The drawing is stretched over the whole picture on a transparent ground.
void TestElementUndoCommands::convertSvgPixels()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto svg = add<SkinElementSvg>(model, model->root, "svg");
    auto *s = static_cast<SkinElementSvg *>(svg.data());
    s->width = 40;
    s->height = 20;
    // A view box of 4 x 2 on an 80 x 40 picture makes one unit 20 pixels. Red covers x 0 to 40
    // over the full height, blue x 40 to 60 and y 0 to 20, and the rest stays unpainted.
    s->normalSvg = svgOf(4, 2,
                         "<rect x='0' y='0' width='2' height='2' fill='#ff0000'/>"
                         "<rect x='2' y='0' width='1' height='1' fill='#0000ff'/>");
    QUndoStack stack;
    stack.push(new ConvertSVGToButtonUndoCommand(model, s));
    const QImage image = static_cast<SkinElementButton *>(model->root->children.first().data())->images.at(0)->qImage();
    QCOMPARE(image.size(), QSize(80, 40));
    QCOMPARE(image.pixelColor(10, 20), QColor(255, 0, 0));
    QCOMPARE(image.pixelColor(50, 10), QColor(0, 0, 255));
    // Below the blue square, still within its columns; the next check is to the right of it. Both
    // would show a picture that was not cleared to transparent before drawing.
    QCOMPARE(image.pixelColor(50, 30).alpha(), 0);
    QCOMPARE(image.pixelColor(70, 10).alpha(), 0);
}

// Twice a huge element would need gigabytes: the picture stays within the allocation limit,
// in the element's proportions.
void TestElementUndoCommands::convertHugeSvg()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto svg = add<SkinElementSvg>(model, model->root, "svg");
    auto *s = static_cast<SkinElementSvg *>(svg.data());
    // Doubled, this is 200000 x 100000 pixels, about 80 GB at four bytes each, so the conversion
    // has to choose a smaller scale.
    s->width = 100000;
    s->height = 50000;
    s->normalSvg = svgOf(2, 1, "<rect width='2' height='1' fill='red'/>");
    QUndoStack stack;
    stack.push(new ConvertSVGToButtonUndoCommand(model, s));
    const QImage image = static_cast<SkinElementButton *>(model->root->children.first().data())->images.at(0)->qImage();
    QVERIFY(!image.isNull());
    // The limit is given in megabytes. The cast comes before the multiplication, so the product is
    // computed in 64 bits and cannot overflow an int.
    QVERIFY(qint64(image.sizeInBytes()) <= qint64(QImageReader::allocationLimit()) * 1024 * 1024);
    // Scaling both sides to whole pixels can shift the ratio slightly, hence the small margin
    // around 2.
    QVERIFY(qAbs(double(image.width()) / image.height() - 2.0) < 0.01);
}

void TestElementUndoCommands::resetImageSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("half");
    QTest::addColumn<QSizeF>("expected");
    QTest::newRow("640 x 480") << QSize(640, 480) << false << QSizeF(640, 480);
    QTest::newRow("640 x 480 halved") << QSize(640, 480) << true << QSizeF(320, 240);
    // Halves are cut off, not rounded up: 50.5 becomes 50 and 25.5 becomes 25.
    QTest::newRow("101 x 51 halved") << QSize(101, 51) << true << QSizeF(50, 25);
    // Half of 10 is 5, and a size of 5 or less is not applied. The numbers 50 and 30 stay,
    // although the units still change to pixels.
    QTest::newRow("10 x 10 halved keeps the numbers") << QSize(10, 10) << true << QSizeF(50, 30);
    // A negative size selects an SVG element in the test; the sign is turned round when the
    // drawing is built, so -24 means a 24 x 24 view box.
    QTest::newRow("svg view box") << QSize(-24, -24) << false << QSizeF(24, 24);
    QTest::newRow("svg view box halved") << QSize(-24, -24) << true << QSizeF(12, 12);
}

// From 50 % wide, a reset gives the picture's size in pixels; undo brings back the units and
// the old values.
void TestElementUndoCommands::resetImageSize()
{
    QFETCH(QSize, picture);
    QFETCH(bool, half);
    QFETCH(QSizeF, expected);
    QSharedPointer<SkinModel2> model = newModel();
    ElementPtr element;
    if (picture.width() > 0) {
        element = add<SkinElementImage>(model, model->root, "i");
        static_cast<SkinElementImage *>(element.data())
            ->images.first()
            ->setRawImage(pngBytes(picture.width(), picture.height(), Qt::green), "p.png");
    } else {
        element = add<SkinElementSvg>(model, model->root, "s");
        static_cast<SkinElementSvg *>(element.data())->normalSvg = svgOf(-picture.width(), -picture.height(), "");
    }
    SkinElementResizable *r = sized(element);
    r->wUnit = ElementUnitPercent;
    r->width = 50;
    r->height = 30;
    QUndoStack stack;
    checkSkinUndoRoundTrip(model, &stack, [&] { stack.push(new ResetImageSizeUndoCommand(model, r, half)); });
    stack.redo();
    QCOMPARE(r->wUnit, ElementUnitPixels);
    // The height was already in pixels, so this unit must come out the same after redo and after
    // undo.
    QCOMPARE(r->hUnit, ElementUnitPixels);
    QCOMPARE(QSizeF(r->width, r->height), expected);
    stack.undo();
    QCOMPARE(r->wUnit, ElementUnitPercent);
    QCOMPARE(r->hUnit, ElementUnitPixels);
    QCOMPARE(r->width, 50.0f);

    // An old width of 5 or less comes back too.
    r->width = 4;
    // The value 4 is one that a reset would decline to apply, so undo has to write it back without
    // that limit.
    stack.push(new ResetImageSizeUndoCommand(model, r, half));
    stack.undo();
    QCOMPARE(r->width, 4.0f);
}

// Without the document nothing changes and nothing is logged.
void TestElementUndoCommands::documentGone()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto a = add<SkinElementRectangle>(model, model->root, "A");
    auto b = add<SkinElementContainer>(model, model->root, "B");
    // The commands are built while the document exists but not pushed, so none has changed
    // anything yet. Without a stack, the test itself has to delete them.
    QList<QUndoCommand *> commands{ new MoveElementUndoCommand(model, a, 5, 5),
                                    new ResizeElementUndoCommand(model, sized(a), 5, 5),
                                    new DeleteElementUndoCommand(model, a),
                                    new ReparentElementUndoCommand(model, a, b),
                                    new RearrangeElementUndoCommand(model, a, 2),
                                    new PasteElementUndoCommand(model, a, b),
                                    new CreateElementUndoCommand(model, Tool::ToolText, 0, 0, 0, 0, b),
                                    new ResetImageSizeUndoCommand(model, sized(a), false) };
    QWeakPointer<SkinModel2> weak = model;
    model.reset();
    // Proves that neither the commands nor the elements still held here keep the document alive;
    // otherwise the loop below would test nothing.
    QVERIFY(!weak.toStrongRef());
    // Set up after the constructors have run, because they write log lines of their own, as
    // paste() shows.
    UndoLogCatcher log;
    for (QUndoCommand *command : commands) {
        command->redo();
        command->undo();
        delete command;
    }
    QVERIFY(UndoLogCatcher::lines().isEmpty());
}

void TestElementUndoCommands::ownership_data()
{
    QTest::addColumn<bool>("documentFirst");
    QTest::newRow("document destroyed first") << true;
    QTest::newRow("document destroyed last") << false;
}

// Every command pushed, undone, redone, then dropped by a new push, by clear() and by the
// stack's end; the elements go with the last holder.
void TestElementUndoCommands::ownership()
{
    QFETCH(bool, documentFirst);
    QSharedPointer<SkinModel2> model = newModel();
    // Allocated by hand so that the test can choose whether it is destroyed before or after the
    // document.
    auto *stack = new QUndoStack();
    // A weak pointer observes A without keeping it alive.
    QWeakPointer<SkinElement> watched;
    {
        auto a = add<SkinElementImage>(model, model->root, "A");
        auto b = add<SkinElementContainer>(model, model->root, "B");
        auto svg = add<SkinElementSvg>(model, model->root, "S");
        static_cast<SkinElementSvg *>(svg.data())->normalSvg = svgOf(4, 4, "");
        watched = a;
        stack->push(new MoveElementUndoCommand(model, a, 1, 1));
        stack->push(new ResizeElementUndoCommand(model, sized(a), 1, 1));
        stack->push(new ResetImageSizeUndoCommand(model, sized(a), true));
        stack->push(new ReparentElementUndoCommand(model, a, b));
        stack->push(new RearrangeElementUndoCommand(model, b, 0));
        stack->push(new ConvertSVGToButtonUndoCommand(model, static_cast<SkinElementSvg *>(svg.data())));
        stack->push(new CreateElementUndoCommand(model, Tool::ToolText, 0, 0, 0, 0, b));
        // The temporary pointer to P ends with this statement; while the paste is undone, the
        // command has to keep P alive.
        stack->push(new PasteElementUndoCommand(model, add<SkinElementText>(model, ElementPtr(), "P"), b));
        stack->push(new ConvertToButtonUndoCommand(model, static_cast<SkinElementImage *>(a.data())));
        stack->push(new DeleteElementUndoCommand(model, b));
        // Undoes all ten commands, and the next line redoes them, so each has been in both states
        // before it is dropped.
        stack->setIndex(0);
        stack->setIndex(stack->count());
        // Undoes the last five, from the SVG conversion on. The push that follows deletes them in
        // their undone state and leaves six commands.
        stack->setIndex(5);
        stack->push(new MoveElementUndoCommand(model, b, 1, 1));
        // clear() deletes the commands without undoing them, so the document keeps its state: A is
        // inside B.
        stack->clear();
        // Takes B out of the tree with A inside it. When the block ends and the local pointers are
        // gone, this command is what still holds them.
        stack->push(new DeleteElementUndoCommand(model, b));
    }
    if (documentFirst) {
        model.reset();
        delete stack;
    } else {
        delete stack;
        model.reset();
    }
    // A is still alive here if a command or element leaks, or if strong pointers form a ring.
    QVERIFY(!watched.toStrongRef());
}

// Runs without a GUI application, which is enough because the tests work on QImage and their
// drawings contain only rectangles. The moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestElementUndoCommands)
#include "tst_elementundocommands.moc"
