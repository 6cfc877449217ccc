// Positions and sizes kept by an open geometry pass follow every edit of an ancestor, its undo
// and its redo: a chain of groups sized in percent, a pixel-sized leaf at the bottom, each edit
// made on the top group while a pass is open.
#include "support/skincontrollertestutil.h"

#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/skingeometrypass.h"
#include "skineditor/controller/skinelementcopy.h"
#include "skineditor/controller/zvskincontroller.h"

#include <QUndoStack>
#include <QtTest>

namespace {

using ElementPtr = QSharedPointer<SkinElement>;

// The cast is unchecked, so pass it only elements that really are SkinElementResizable; here that
// means the containers and the rectangle built by the test.
SkinElementResizable *sized(const ElementPtr &e) { return static_cast<SkinElementResizable *>(e.data()); }

// Each value needs a data row and a case in the switch. A value without a case would leave the
// skin unedited, which a row expecting movement reports as a failure.
enum class Edit { Resize, WidthPercent, HeightPercent, PercentToPixels, Move, WindowWidth, Reparent };

} // namespace

// Lets QtTest store an Edit in a data column and QFETCH read it back. The macro has to stand at
// global scope, hence its place after the anonymous namespace.
Q_DECLARE_METATYPE(Edit)

class TestSkinGeometryPass : public QObject
{
    Q_OBJECT

private slots:
    void ancestorEditsReachKeptGeometry_data();
    void ancestorEditsReachKeptGeometry();
};

// QtTest pairs this with the test by the _data suffix; the test body then runs once per row, each
// time on a new model and controller.
void TestSkinGeometryPass::ancestorEditsReachKeptGeometry_data()
{
    QTest::addColumn<Edit>("edit");
    // A change of unit keeps the size in pixels: nothing below moves.
    QTest::addColumn<bool>("moves");
    QTest::newRow("resize") << Edit::Resize << true;
    QTest::newRow("width in percent") << Edit::WidthPercent << true;
    QTest::newRow("height in percent") << Edit::HeightPercent << true;
    QTest::newRow("percent to pixels") << Edit::PercentToPixels << false;
    QTest::newRow("move") << Edit::Move << true;
    QTest::newRow("window width") << Edit::WindowWidth << true;
    QTest::newRow("reparent") << Edit::Reparent << true;
}

void TestSkinGeometryPass::ancestorEditsReachKeptGeometry()
{
    QFETCH(Edit, edit);
    QFETCH(bool, moves);
    QSharedPointer<SkinModel2> model = newModel();
    model->setWindowWidth(800);
    model->setWindowHeight(600);
    ZvSkinController controller(model);
    // Destination for the reparent row. Its size and x offset give the chain a different parent
    // box from the root's.
    const ElementPtr side = add<SkinElementContainer>(model, model->root, QStringLiteral("side"));
    sized(side)->width = 400;
    sized(side)->height = 300;
    side->setX(350);
    QList<ElementPtr> chain;
    ElementPtr parent = model->root;
    // Each group is the parent of the next, so a change to the first has to pass through three
    // more percent-sized levels before it reaches the leaf.
    for (int i = 0; i < 4; ++i) {
        const ElementPtr group = add<SkinElementContainer>(model, parent, QStringLiteral("g%1").arg(i));
        SkinElementResizable *box = sized(group);
        box->wUnit = ElementUnitPercent;
        box->hUnit = ElementUnitPercent;
        box->width = 80;
        box->height = 90;
        group->anchor = 4;
        chain << group;
        parent = group;
    }
    const ElementPtr leaf = add<SkinElementRectangle>(model, parent, QStringLiteral("leaf"));
    sized(leaf)->width = 10;
    sized(leaf)->height = 10;
    leaf->anchor = 8;
    const ElementPtr top = chain.first();

    // Samples twelve floats: x, y, w and h of the second group, the last group and the leaf. The
    // edited top group is left out, so a difference shows that the edit travelled down.
    const auto geometry = [&] {
        QList<float> values;
        for (const ElementPtr &e : { chain.at(1), chain.last(), leaf })
            values << e->x() << e->y() << e->w() << e->h();
        return values;
    };
    // Read with no pass open, as the reference for the values read inside one.
    const QList<float> before = geometry();

    QList<float> keptAfter;
    {
        const SkinGeometryPass pass;
        // This read has to come before the edit: it gives the pass geometry to keep, which the
        // edit must then replace.
        QCOMPARE(geometry(), before);
        model->selection = { top };
        model->setActiveElement(top);
        switch (edit) {
        case Edit::Resize: controller.slotResizeSelectedElements(0, 0, 40, 20); break;
        case Edit::PercentToPixels: {
            // The edit is made on a copy, and the slot gets the copy plus the code of the one
            // property to take from it. Top must stay untouched until then, or undo would have no
            // old value to restore.
            ElementPtr carrier = copySkinElement(*top);
            sized(carrier)->wUnit = ElementUnitPixels;
            controller.slotModifySelectedElements(carrier, SkinPropertyCodes::ElementWidthUnit);
            break;
        }
        case Edit::Move: controller.slotMoveSelectedElements(7, -3); break;
        case Edit::WidthPercent: {
            ElementPtr carrier = copySkinElement(*top);
            sized(carrier)->width = 50;
            controller.slotModifySelectedElements(carrier, SkinPropertyCodes::ElementWidth);
            break;
        }
        case Edit::HeightPercent: {
            ElementPtr carrier = copySkinElement(*top);
            sized(carrier)->height = 40;
            controller.slotModifySelectedElements(carrier, SkinPropertyCodes::ElementHeight);
            break;
        }
        case Edit::WindowWidth: controller.slotModifySkinSettings(1000, SkinPropertyCodes::CanvasWidth); break;
        case Edit::Reparent: controller.slotRearrangeSelectedElements(side, 0); break;
        }
        // Must be read while the pass is still open; the same read after the closing brace would
        // no longer test kept values.
        keptAfter = geometry();
    }
    const QList<float> after = geometry();
    // The != is an exact float comparison, so the unit change must reproduce identical numbers,
    // while the other rows must alter at least one.
    QCOMPARE(after != before, moves);
    QCOMPARE(keptAfter, after);

    QList<float> keptUndone;
    {
        const SkinGeometryPass pass;
        QCOMPARE(geometry(), after);
        // A single undo has to restore everything, so each edit must arrive on the stack as one
        // step.
        controller.undoStack->undo();
        keptUndone = geometry();
    }
    QCOMPARE(keptUndone, before);
    QCOMPARE(geometry(), before);

    {
        const SkinGeometryPass pass;
        QCOMPARE(geometry(), before);
        controller.undoStack->redo();
        // Compared inside the pass, after the read above has filled it with the undone geometry.
        QCOMPARE(geometry(), after);
    }
    QCOMPARE(geometry(), after);
}

QTEST_GUILESS_MAIN(TestSkinGeometryPass)

#include "tst_skingeometrypass.moc"
