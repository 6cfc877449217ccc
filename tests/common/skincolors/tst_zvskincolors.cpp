/*
 * Checks how ZvSkinColors gathers colours from a skin model, sorts them into categories and owns
 * the resulting entries. The collecting tests build a model in memory, paint its elements with a
 * few known colours, construct a ZvSkinColors on it and look at the entries. A neutral grey fills
 * the colours a case does not care about, which keeps the expected lists short. Two further tests
 * call static functions directly: one parses the colour values of logic blocks, the other asks
 * which categories fit an element. No test needs a controller, so the constructor is given a null
 * one.
 */
#include "skincolorstestutil.h"

#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogicexpression.h"

#include <QtTest>

namespace {

// Its name with alpha is #ff112233, the string the expected lists are built from, so the two have
// to change together.
const QColor grey(0x11, 0x22, 0x33);

// Every colour of a box set to one value, so only the colours a fixture names show.
void paint(const QSharedPointer<SkinElement> &element, const QColor &background, const QColor &other = grey)
{
    auto *box = static_cast<SkinElementAbstractRectangle *>(element.data());
    box->backgroundColor = background;
    box->borderColor = other;
    if (auto *text = dynamic_cast<SkinElementText *>(element.data()))
        text->textColor = other;
}

// Gives the element one block with an expression per value, in the given order. An expression
// receives its block as a raw pointer, while the block's list shares ownership of the expressions.
void addLogic(const QSharedPointer<SkinElement> &element, SkinElementLogicProperty property, const QStringList &values)
{
    QSharedPointer<SkinElementLogicBlock> block(new SkinElementLogicBlock(element, property));
    for (const QString &value : values) {
        QSharedPointer<SkinElementLogicExpression> expression(new SkinElementLogicExpression(block.data(), property));
        expression->newValue = value;
        block->expressions.append(expression);
    }
    element->logicBlocks.append(block);
}

} // namespace

class TestZvSkinColors : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // per row, so both names have to be changed together.
    void collection_data();
    void collection();
    void selectionScope();
    void duplicatesAndOwnership();
    void logicValues_data();
    void logicValues();
    void categoryOfKinds_data();
    void categoryOfKinds();
};

void TestZvSkinColors::collection_data()
{
    QTest::addColumn<int>("fixture");
    // Each string is a colour in #aarrggbb form and a category name, or master for the entry that
    // heads the colour. Colours come in ascending text order: #80ff0000, then #ff112233, then
    // #ffff0000.
    QTest::addColumn<QStringList>("expected");
    const QString g = QStringLiteral("#ff112233");
    // The root element brings no colours, so the result is empty, without even a master.
    QTest::newRow("root only") << 0 << QStringList();
    // Both texts carry the same colours in the same categories, so the second one adds nothing to
    // the list.
    QTest::newRow("two texts, one background") << 1
                                               << QStringList{ g + " master", g + " texttext", g + " textborder",
                                                               "#ffffff00 master", "#ffffff00 textbackground" };
    // Under one key the master comes first, then the entry added last.
    QTest::newRow("rectangle and text, one background")
        << 2
        << QStringList{ "#ff0000ff master", "#ff0000ff textbackground", "#ff0000ff rectanglebackground", g + " master",
                        g + " texttext",    g + " textborder",          g + " rectangleborder" };
    // Alpha is part of the key: the two reds differ only there, yet each gets its own master.
    QTest::newRow("alpha 255 and 128") << 3 << QStringList{ "#80ff0000 master", "#80ff0000 rectanglebackground",
                                                            g + " master",      g + " rectangleborder",
                                                            "#ffff0000 master", "#ffff0000 rectanglebackground" };
    QTest::newRow("logic values") << 4
                                  << QStringList{ "#80ff0000 master", "#80ff0000 texttextlb", g + " master",
                                                  g + " texttext",    g + " textborder",      g + " textbackground",
                                                  "#ffff0000 master", "#ffff0000 texttextlb" };
    QTest::newRow("PDF viewer as a rectangle")
        << 5
        << QStringList{ "#ff00ff00 master", "#ff00ff00 rectanglebackground", g + " master", g + " rectangleborder" };
    // The shared colour 4, 4, 4 shows the order under one key: the seek bar is collected last and
    // so follows the master directly, then come the external element and the scroll area.
    QTest::newRow("kinds in their own categories") << 6
                                                   << QStringList{ "#ff010101 master",
                                                                   "#ff010101 scrollareascrollbarsforeground",
                                                                   "#ff020202 master",
                                                                   "#ff020202 scrollareascrollbarsbackground",
                                                                   "#ff030303 master",
                                                                   "#ff030303 scrollareascrollbarscorner",
                                                                   "#ff040404 master",
                                                                   "#ff040404 seekbarplayhead",
                                                                   "#ff040404 seekbardownload",
                                                                   "#ff040404 seekbarplayback",
                                                                   "#ff040404 seekbarbackground",
                                                                   "#ff040404 externalimagebackground",
                                                                   "#ff040404 scrollareabackground",
                                                                   g + " master",
                                                                   g + " seekbarborder",
                                                                   g + " externalimageborder",
                                                                   g + " scrollareaborder" };
}

void TestZvSkinColors::collection()
{
    QFETCH(int, fixture);
    QFETCH(QStringList, expected);
    QSharedPointer<SkinModel2> model = newModel();
    const auto root = model->root;
    // The numbers are those of the fixture column. Fixture 0 has no case and leaves the model with
    // its root alone.
    switch (fixture) {
    case 1:
        paint(add<SkinElementText>(model, root, "t1"), Qt::yellow);
        paint(add<SkinElementText>(model, root, "t2"), Qt::yellow);
        break;
    case 2:
        paint(add<SkinElementRectangle>(model, root, "r"), Qt::blue);
        paint(add<SkinElementText>(model, root, "t"), Qt::blue);
        break;
    case 3:
        paint(add<SkinElementRectangle>(model, root, "a"), QColor(255, 0, 0, 255));
        paint(add<SkinElementRectangle>(model, root, "b"), QColor(255, 0, 0, 128));
        break;
    case 4: {
        auto text = add<SkinElementText>(model, root, "t");
        paint(text, grey);
        // The first value gives #80ff0000. The second has three parts and gives no entry. In the
        // third, 300 is limited to 255 and x counts as 0, which gives #ffff0000.
        addLogic(text, LogicPropertyTextColor,
                 { QStringLiteral("255/0/0/128"), QStringLiteral("255/0/0"), QStringLiteral("300/x/0/255") });
        addLogic(text, LogicPropertyAlpha, { QStringLiteral("1/2/3/4") }); // not a colour property
        break;
    }
    case 5: paint(add<SkinElementPdf>(model, root, "pdf"), Qt::green); break;
    case 6: {
        const QColor shared(4, 4, 4);
        auto area = add<SkinElementScrollarea>(model, root, "area");
        paint(area, shared);
        auto *a = static_cast<SkinElementScrollarea *>(area.data());
        a->scrollbarForeground = QColor(1, 1, 1);
        a->scrollbarBackground = QColor(2, 2, 2);
        a->scrollbarsCorner = QColor(3, 3, 3);
        paint(add<SkinElementExternal>(model, root, "ext"), shared);
        auto seek = add<SkinElementSeekbar>(model, root, "seek");
        paint(seek, shared);
        auto *s = static_cast<SkinElementSeekbar *>(seek.data());
        s->playbackProgressColor = s->downloadProgressColor = s->playheadColor = shared;
        add<SkinElementImage>(model, root, "image"); // no colours
        break;
    }
    default: break;
    }
    // Colours are collected during construction, so the model has to be complete by now.
    ZvSkinColors colors(QSharedPointer<ZvSkinController>(), model);
    QCOMPARE(describe(colors), expected);
    // Collecting alone must not change a colour, and each entry, masters included, must have the
    // collection as its QObject parent, which deletes it in the end.
    for (ZvSkinColor *entry : colors.colors) {
        QCOMPARE(entry->newColor, entry->originalColor);
        QCOMPARE(entry->parent(), &colors);
    }
}

// A selected scroll area gives its own colours, not those of its children.
void TestZvSkinColors::selectionScope()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto area = add<SkinElementScrollarea>(model, model->root, "area");
    paint(area, Qt::blue);
    auto *a = static_cast<SkinElementScrollarea *>(area.data());
    a->scrollbarForeground = a->scrollbarBackground = a->scrollbarsCorner = grey;
    paint(add<SkinElementText>(model, area, "child"), Qt::red);
    ZvSkinColors colors(QSharedPointer<ZvSkinController>(), model, { area });
    // The child's red background would appear under this key if collecting went down into the
    // scroll area.
    QVERIFY(!colors.colors.contains(QStringLiteral("#ffff0000")));
    QVERIFY(entryOf(colors, ColorCategoryScrollAreaBackground, Qt::blue));
    // The selection holds just the area, while allElements also lists the child, after its parent.
    QCOMPARE(colors.elements.size(), 1);
    QCOMPARE(colors.allElements.size(), 2);
    QCOMPARE(colors.allElements.at(1)->id, QStringLiteral("child"));

    // A container has no colours of its own: selected alone, it gives nothing.
    auto container = add<SkinElementContainer>(model, model->root, "box");
    paint(add<SkinElementText>(model, container, "inside"), Qt::green);
    // The green background of the text inside would show up here if a container passed on the
    // colours of its children.
    ZvSkinColors boxColors(QSharedPointer<ZvSkinController>(), model, { container });
    QVERIFY(boxColors.colors.isEmpty());
}

void TestZvSkinColors::duplicatesAndOwnership()
{
    QSharedPointer<SkinModel2> model = newModel();
    ZvSkinColors colors(QSharedPointer<ZvSkinController>(), model);
    // A QPointer becomes null when its object is deleted, which is how the test sees the twin go.
    // The twin equals the first entry in category and colour; the third differs in category and
    // must be kept.
    QPointer<ZvSkinColor> first = new ZvSkinColor(ColorCategoryTextText, Qt::red);
    QPointer<ZvSkinColor> twin = new ZvSkinColor(ColorCategoryTextText, Qt::red);
    QPointer<ZvSkinColor> other = new ZvSkinColor(ColorCategoryTextBorder, Qt::red);
    colors.addSkinColor(first);
    colors.addSkinColor(twin);
    colors.addSkinColor(other);
    QVERIFY(twin.isNull()); // an equal entry is dropped at once
    // These are the first and the third entry: the model gave none, and adding entries by hand
    // creates no master.
    QCOMPARE(colors.colors.size(), 2);
    QCOMPARE(colors.colors.values(QStringLiteral("#ffff0000")).first(), other.data());
    QCOMPARE(first->parent(), &colors);
}

void TestZvSkinColors::logicValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QColor>("color");
    // The parts are red, green, blue and alpha, in that order.
    QTest::newRow("translucent red") << "255/0/0/128" << QColor(255, 0, 0, 128);
    // Three parts and five parts both give an invalid colour, since exactly four are expected.
    QTest::newRow("three parts") << "255/0/0" << QColor();
    QTest::newRow("five parts") << "1/2/3/4/5" << QColor();
    QTest::newRow("clamped and not numbers") << "300/x/0/255" << QColor(255, 0, 0, 255);
    QTest::newRow("negative") << "-5/0/0/255" << QColor(0, 0, 0, 255);
    // Four empty parts count as 0 each. The result is a valid, fully transparent black, which does
    // not compare equal to the invalid QColor() of the rows above.
    QTest::newRow("empty parts") << "///" << QColor(0, 0, 0, 0);
    // The number does not fit an int, so it counts as 0 like any text that is not a number,
    // whereas 300 is limited to 255.
    QTest::newRow("huge") << "99999999999999999999/1/1/1" << QColor(0, 1, 1, 1);
}

void TestZvSkinColors::logicValues()
{
    QFETCH(QString, value);
    QFETCH(QColor, color);
    QCOMPARE(ZvSkinColors::logicValueColor(value), color);
}

void TestZvSkinColors::categoryOfKinds_data()
{
    QTest::addColumn<int>(
        "kind"); // -1 none, 0 rectangle, 1 PDF, 2 text, 3 scroll area, 4 external, 5 seek bar, 6 SVG, 7 image
    QTest::addColumn<QList<int>>("categories");
    // The lists hold the numeric values of SkinColorCategory, so inserting or moving an enumerator
    // shifts them. 0 is in every row, even the one without an element, and 22 to 24 are in none.
    const QList<int> rect = { 0, 1, 2, 3, 4 };
    QTest::newRow("no element") << -1 << QList<int>{ 0 };
    QTest::newRow("rectangle") << 0 << rect;
    QTest::newRow("PDF") << 1 << rect;
    QTest::newRow("text") << 2 << QList<int>{ 0, 5, 6, 7, 8, 9, 10 };
    QTest::newRow("scroll area") << 3 << QList<int>{ 0, 11, 12, 13, 14, 15, 16, 17 };
    QTest::newRow("external") << 4 << QList<int>{ 0, 18, 19, 20, 21 };
    QTest::newRow("seek bar") << 5 << QList<int>{ 0, 25, 26, 27, 28, 29 };
    QTest::newRow("SVG") << 6 << QList<int>{ 0, 30, 31, 32, 33, 34 };
    QTest::newRow("image") << 7 << QList<int>{ 0 };
}

void TestZvSkinColors::categoryOfKinds()
{
    QFETCH(int, kind);
    QFETCH(QList<int>, categories);
    QSharedPointer<SkinModel2> model = newModel();
    // Stays null for kind -1, which covers the call without an element.
    QSharedPointer<SkinElement> element;
    switch (kind) {
    case 0: element = add<SkinElementRectangle>(model, model->root); break;
    case 1: element = add<SkinElementPdf>(model, model->root); break;
    case 2: element = add<SkinElementText>(model, model->root); break;
    case 3: element = add<SkinElementScrollarea>(model, model->root); break;
    case 4: element = add<SkinElementExternal>(model, model->root); break;
    case 5: element = add<SkinElementSeekbar>(model, model->root); break;
    case 6: element = add<SkinElementSvg>(model, model->root); break;
    case 7: element = add<SkinElementImage>(model, model->root); break;
    default: break;
    }
    // Runs one step past both ends of the values in the table, 0 and 34, so that -1 and 35 are
    // seen to be refused for every kind.
    for (int c = -1; c <= 35; ++c)
        QCOMPARE(ZvSkinColors::elementHasColorCategory(element, SkinColorCategory(c)), categories.contains(c));
}

// The test class is declared in a source file, so the moc output has to be included below for its
// slots to be found.
QTEST_GUILESS_MAIN(TestZvSkinColors)
#include "tst_zvskincolors.moc"
