/*
 * Builds small skins in memory, lets ZvSkinColors collect their colours, gives some entries a new
 * colour and checks what applyColors() writes to the elements and to the controller's undo stack.
 * The collection is filled when ZvSkinColors is constructed, so the elements, their colours and
 * their logic blocks are set up before it. Setting newColor on an entry changes nothing in the
 * skin; the write comes with applyColors(), as one macro on the undo stack. The export cases hand
 * over the exposed colours first and may then give values by title.
 */
#include "skincolorstestutil.h"

#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/resources/skinexternalizedcolor.h"

#include <QProcess>
#include <QUndoStack>
#include <QtTest>

namespace {

const QColor red(255, 0, 0);
const QColor blue(0, 0, 255);
const QColor grey(0x11, 0x22, 0x33);

QSharedPointer<SkinElement> text(const QSharedPointer<SkinModel2> &model, const QString &id, const QColor &color)
{
    auto element = add<SkinElementText>(model, model->root, id);
    auto *t = static_cast<SkinElementText *>(element.data());
    t->textColor = color;
    t->backgroundColor = t->borderColor = grey;
    return element;
}

QColor textColour(const QSharedPointer<SkinElement> &element)
{
    return static_cast<SkinElementText *>(element.data())->textColor;
}

// Appends a block with one expression per value, in the order given. Blocks keep the order of the
// calls, which the tests rely on for first() and last(). The returned pointer lets a test tell the
// old block object from a replacement.
QSharedPointer<SkinElementLogicBlock> logic(const QSharedPointer<SkinElement> &element,
                                            SkinElementLogicProperty property, const QStringList &values)
{
    QSharedPointer<SkinElementLogicBlock> block(new SkinElementLogicBlock(element, property));
    for (const QString &value : values) {
        QSharedPointer<SkinElementLogicExpression> expression(new SkinElementLogicExpression(block.data(), property));
        expression->newValue = value;
        block->expressions.append(expression);
    }
    element->logicBlocks.append(block);
    return block;
}

// Goes by the original colour and ignores the category, so one call covers text, rectangle,
// logic-block and SVG entries alike. Alpha counts in the comparison: translucent red does not
// match opaque red.
void setAll(ZvSkinColors &colors, const QColor &from, const QColor &to)
{
    for (ZvSkinColor *entry : colors.colors) {
        if (entry->originalColor == from)
            entry->newColor = to;
    }
}

// The commands of the one macro on the stack, by property code (-1 for logic-block commands).
QList<int> macroCodes(const QUndoStack &stack)
{
    QList<int> codes;
    // With no step or with several the list is empty, so a match with a non-empty list also proves
    // that exactly one step was pushed.
    if (stack.count() != 1)
        return codes;
    const QUndoCommand *macro = stack.command(0);
    for (int i = 0; i < macro->childCount(); ++i)
        codes.append(macro->child(i)->id());
    return codes;
}

// Lists a colour as exposed in the model, with a single sub-colour for one category and the ids it
// applies to. The id "*" stands for the whole skin.
SkinExternalizedColor *expose(const QSharedPointer<SkinModel2> &model, const QString &title, const QColor &color,
                              SkinColorCategory category, const QStringList &ids)
{
    auto *colour = new SkinExternalizedColor();
    colour->title = title;
    colour->subColors.append(new SkinSubColor(color, qMakePair(category, ids)));
    model->externalizedColors.append(colour);
    return colour;
}

} // namespace

class TestZvSkinColorsApply : public QObject
{
    Q_OBJECT

private slots:
    void oneUndoStep();
    void unchangedEntriesWriteNothing();
    void categoriesStayApart();
    void exportOnlyNamedElements();
    void lottieReferences();
    void logicExpressions();
    void svgStatesOnlyWhenChanged();
    void skinOrControllerGone();
};

void TestZvSkinColorsApply::oneUndoStep()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto t = text(model, QStringLiteral("t"), red);
    auto r = add<SkinElementRectangle>(model, model->root, QStringLiteral("r"));
    static_cast<SkinElementRectangle *>(r.data())->backgroundColor = red;
    auto oldBlock =
        logic(r, LogicPropertyBackgroundColor, { QStringLiteral("255/0/0/255"), QStringLiteral("1/2/3/255") });
    logic(r, LogicPropertyAlpha, { QStringLiteral("0.5") });
    auto svg = add<SkinElementSvg>(model, model->root, QStringLiteral("svg"));
    static_cast<SkinElementSvg *>(svg.data())->normalSvg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect fill=\"#ff0000\"/></svg>";
    const QByteArray before = model->xmlString(nullptr);

    QSharedPointer<ZvSkinController> controller(new ZvSkinController(model));
    ZvSkinColors colors(controller, model);
    setAll(colors, red, blue);
    colors.applyColors();
    QCOMPARE(controller->undoStack->count(), 1);
    QCOMPARE(controller->undoStack->text(0), QStringLiteral("Colorize Elements"));
    QCOMPARE(textColour(t), blue);
    QCOMPARE(static_cast<SkinElementRectangle *>(r.data())->backgroundColor, blue);
    // The replacement is appended and does not take the old position: the blocks [red, alpha]
    // become [alpha, blue]. The count stays 2, and last() is the new block.
    QCOMPARE(r->logicBlocks.size(), 2);
    QVERIFY(!r->logicBlocks.contains(oldBlock));
    QCOMPARE(r->logicBlocks.last()->expressions.first()->newValue, QStringLiteral("0/0/255/255"));
    QVERIFY(static_cast<SkinElementSvg *>(svg.data())->normalSvg.contains("#0000ff"));
    const QByteArray after = model->xmlString(nullptr);

    controller->undoStack->undo();
    QCOMPARE(model->xmlString(nullptr), before);
    // Undo brings back the old block object itself, at its old index 0, ahead of the alpha block.
    QCOMPARE(r->logicBlocks.first(), oldBlock);
    controller->undoStack->redo();
    QCOMPARE(model->xmlString(nullptr), after);
}

// A new entry has newColor equal to originalColor, so applyColors() finds nothing to write and
// must not push an empty macro. A fresh undo stack is clean, and a pushed step would end that.
void TestZvSkinColorsApply::unchangedEntriesWriteNothing()
{
    QSharedPointer<SkinModel2> model = newModel();
    text(model, QStringLiteral("t"), red);
    QSharedPointer<ZvSkinController> controller(new ZvSkinController(model));
    ZvSkinColors colors(controller, model);
    colors.applyColors();
    QCOMPARE(controller->undoStack->count(), 0); // no step to undo that changes nothing
    QVERIFY(controller->undoStack->isClean());
}

// A rectangle-background entry leaves a text of the same background alone, and an element
// already changed to another value is not matched again.
void TestZvSkinColorsApply::categoriesStayApart()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto t = text(model, QStringLiteral("t"), grey);
    static_cast<SkinElementText *>(t.data())->backgroundColor = red;
    auto r = add<SkinElementRectangle>(model, model->root, QStringLiteral("r"));
    static_cast<SkinElementRectangle *>(r.data())->backgroundColor = red;
    QSharedPointer<ZvSkinController> controller(new ZvSkinController(model));
    ZvSkinColors colors(controller, model);
    entryOf(colors, ColorCategoryRectangleBackground, red)->newColor = blue;
    colors.applyColors();
    QCOMPARE(static_cast<SkinElementRectangle *>(r.data())->backgroundColor, blue);
    QCOMPARE(static_cast<SkinElementText *>(t.data())->backgroundColor, red);
    QCOMPARE(macroCodes(*controller->undoStack), QList<int>{ 44 });
}

// The two ids differ in the case of one letter and both texts are red. The sub-colour names
// button1, so Button1 keeps its red: ids are compared with regard to case.
void TestZvSkinColorsApply::exportOnlyNamedElements()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto named = text(model, QStringLiteral("button1"), red);
    auto other = text(model, QStringLiteral("Button1"), red);
    expose(model, QStringLiteral("Brand"), red, ColorCategoryTextText, { QStringLiteral("button1") });
    QSharedPointer<ZvSkinController> controller(new ZvSkinController(model));
    ZvSkinColors colors(controller, model);
    // Marks the entries with the titles they are exposed under. It has to come before
    // setColorsFromExternalizedColors(), which finds the entries by title.
    colors.setExternalizedColorsForExport(model->externalizedColors);
    // The value is read as 0xAARRGGBB: alpha ff, red 00, green 00 and blue ff make opaque blue.
    colors.setColorsFromExternalizedColors({ { QStringLiteral("Brand"), QVariant(0xff0000ffu) } });
    colors.applyColors();
    QCOMPARE(textColour(named), blue);
    QCOMPARE(textColour(other), red);
}

void TestZvSkinColorsApply::lottieReferences()
{
    QSharedPointer<SkinModel2> model = newModel();
    text(model, QStringLiteral("t"), red);
    auto lottieElement = add<SkinElementLottie>(model, model->root, QStringLiteral("anim"));
    auto *lottie = static_cast<SkinElementLottie *>(lottieElement.data());
    const QString ref = QStringLiteral("{<zvColor['Brand']>}");
    // The reference stands three times, so replacing just the first one would fail. The title
    // Other is not exposed and its reference must survive. The accented and Japanese letters check
    // that the bytes are handled as UTF-8.
    lottie->animationData =
        QStringLiteral("{\"nm\":\"Ünïcødé 日本 ✓\",\"c\":{\"k\":%1},\"d\":[%1,%1],\"o\":\"{<zvColor['Other']>}\"}")
            .arg(ref)
            .toUtf8();
    lottie->animationSourceFile = QStringLiteral("/anim.json");
    auto quiet = add<SkinElementLottie>(model, model->root, QStringLiteral("quiet"));
    static_cast<SkinElementLottie *>(quiet.data())->animationData = "{\"v\":1}";
    expose(model, QStringLiteral("Brand"), red, ColorCategoryTextText, { QStringLiteral("*") });

    QSharedPointer<ZvSkinController> controller(new ZvSkinController(model));
    ZvSkinColors colors(controller, model);
    colors.setExternalizedColorsForExport(model->externalizedColors);
    colors.setColorsFromExternalizedColors({ { QStringLiteral("Brand"), QVariant(0xffff8000u) } });
    colors.applyColors();
    // 0xffff8000 gives red 1, green 128/255, blue 0 and alpha 1. The digits 0.501960813999176 are
    // 128/255 rounded to a float and printed with 15 significant digits.
    const QString expected =
        QStringLiteral("{\"nm\":\"Ünïcødé 日本 ✓\",\"c\":{\"k\":[1,0.501960813999176,0,1]},"
                       "\"d\":[[1,0.501960813999176,0,1],[1,0.501960813999176,0,1]],\"o\":\"{<zvColor['Other']>}\"}");
    QCOMPARE(QString::fromUtf8(lottie->animationData), expected);
    QCOMPARE(lottie->animationSourceFile, QStringLiteral("/anim.json"));
    // The id is counted and not compared with a full list, because the text colour's own command
    // sits in the same macro.
    QCOMPARE(macroCodes(*controller->undoStack).count(191), 1);

    QProcess node;
    node.start(QStringLiteral("node"),
               { QStringLiteral("-e"), QStringLiteral("JSON.parse(require('fs').readFileSync(0, 'utf8'))") });
    QVERIFY(node.waitForStarted(30000));
    node.write(lottie->animationData);
    // Node reads its input to the end. With the channel left open it would go on waiting, and
    // waitForFinished() would run into its 30 second limit.
    node.closeWriteChannel();
    QVERIFY(node.waitForFinished(30000));
    QCOMPARE(node.exitCode(), 0);

    controller->undoStack->undo();
    QVERIFY(QString::fromUtf8(lottie->animationData).contains(ref));
}

// Blocks are not edited in place: a block with a matching expression is replaced as a whole by one
// with the new values. Two expressions match here, and the block is still replaced once.
void TestZvSkinColorsApply::logicExpressions()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto t = text(model, QStringLiteral("t"), grey);
    auto first = logic(t, LogicPropertyPosition, { QStringLiteral("10/20") });
    // Two values match the red entry and one is green. The last has three parts instead of four,
    // so it is not taken as red although its numbers are the same, and it is carried over
    // unchanged.
    auto block = logic(t, LogicPropertyTextColor,
                       { QStringLiteral("255/0/0/255"), QStringLiteral("0/255/0/255"), QStringLiteral("255/0/0/255"),
                         QStringLiteral("255/0/0") });
    QSharedPointer<ZvSkinController> controller(new ZvSkinController(model));
    ZvSkinColors colors(controller, model);
    entryOf(colors, ColorCategoryTextTextLb, red)->newColor = blue;
    colors.applyColors();
    QCOMPARE(macroCodes(*controller->undoStack), (QList<int>{ -1, -1 }));
    QCOMPARE(t->logicBlocks.size(), 2);
    QCOMPARE(t->logicBlocks.first(), first);
    QStringList values;
    for (const auto &expression : t->logicBlocks.last()->expressions)
        values.append(expression->newValue);
    QCOMPARE(values, (QStringList{ "0/0/255/255", "0/255/0/255", "0/0/255/255", "255/0/0" }));
    // The old block is left as it was; undo brings it back in its place.
    QCOMPARE(block->expressions.first()->newValue, QStringLiteral("255/0/0/255"));
    controller->undoStack->undo();
    QCOMPARE(t->logicBlocks, (QList<QSharedPointer<SkinElementLogicBlock>>{ first, block }));
}

// A state is replaced only when a colour in it changed: a state in another form keeps its
// source link and preview.
void TestZvSkinColorsApply::svgStatesOnlyWhenChanged()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto element = add<SkinElementSvg>(model, model->root, QStringLiteral("svg"));
    auto *svg = static_cast<SkinElementSvg *>(element.data());
    // The single quotes would not survive being saved by QDomDocument, which writes double ones.
    // Equal bytes afterwards show that this state was not written back.
    svg->normalSvg = "<?xml version='1.0'?>\n<svg xmlns='http://www.w3.org/2000/svg'>  <rect fill='#00ff00'/></svg>";
    svg->overSvg = "<svg xmlns='http://www.w3.org/2000/svg'><rect fill='#ff0000'/></svg>";
    svg->activeSvg = "<svg xmlns='http://www.w3.org/2000/svg'><rect fill='#0000ff'/></svg>";
    svg->normalSourceFile = svg->overSourceFile = svg->activeSourceFile = QStringLiteral("/src.svg");
    svg->normalPreview = svg->overPreview = svg->activePreview = QImage(2, 2, QImage::Format_ARGB32);
    const QByteArray normal = svg->normalSvg;
    const QByteArray active = svg->activeSvg;

    QSharedPointer<ZvSkinController> controller(new ZvSkinController(model));
    ZvSkinColors colors(controller, model);
    entryOf(colors, ColorCategorySvgFill, red)->newColor = QColor(255, 255, 0);
    colors.applyColors();
    QCOMPARE(macroCodes(*controller->undoStack), QList<int>{ 78 });
    QCOMPARE(svg->normalSvg, normal);
    QCOMPARE(svg->normalSourceFile, QStringLiteral("/src.svg"));
    QVERIFY(!svg->normalPreview.isNull());
    QCOMPARE(svg->activeSvg, active);
    QVERIFY(svg->overSvg.contains("#ffff00"));
    QVERIFY(svg->overSourceFile.isEmpty());
    QVERIFY(svg->overPreview.isNull());

    // For export, exposed colours whose value stays the same leave the states alone too.
    QSharedPointer<ZvSkinController> exporter(new ZvSkinController(model));
    // Green is the fill of normalSvg, so the exposed colour does have an entry. No value is given
    // for its title, so newColor stays equal to the original and nothing is written.
    expose(model, QStringLiteral("Brand"), QColor(0, 255, 0), ColorCategorySvgFill, { QStringLiteral("*") });
    ZvSkinColors exportColors(exporter, model);
    exportColors.setExternalizedColorsForExport(model->externalizedColors);
    exportColors.applyColors();
    QCOMPARE(svg->normalSvg, normal);
    QVERIFY(macroCodes(*exporter->undoStack).isEmpty());
}

// ZvSkinColors keeps neither the controller nor the skin alive, so either may go before it.
// applyColors() must then return without writing.
void TestZvSkinColorsApply::skinOrControllerGone()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto t = text(model, QStringLiteral("t"), red);
    QSharedPointer<ZvSkinController> controller(new ZvSkinController(model));
    QPointer<QUndoStack> stack = controller->undoStack;
    {
        ZvSkinColors colors(controller, model);
        setAll(colors, red, blue);
        controller.reset();
        colors.applyColors();
    }
    QVERIFY(stack.isNull());
    QCOMPARE(textColour(t), red);

    QSharedPointer<ZvSkinController> kept(new ZvSkinController(model));
    ZvSkinColors colors(kept, model);
    setAll(colors, red, blue);
    QWeakPointer<SkinModel2> weak = model;
    model.reset();
    // The test gives up its own references to the skin and its text. The weak pointer being null
    // proves that neither the colour collection nor the controller, both still in scope, keeps the
    // skin alive.
    t.reset();
    QVERIFY(weak.isNull());
    colors.applyColors();
    QCOMPARE(kept->undoStack->count(), 0);
}

QTEST_GUILESS_MAIN(TestZvSkinColorsApply)
#include "tst_zvskincolorsapply.moc"
