// The generators of the simple element kinds: sized elements and containers, rectangles, texts,
// images and SVG, Lottie animations, hotspot templates, node markers and timers, as exact lines.
#include "support/elementtestutil.h"

#include "imagehelpers/zvimagehelpers.h"
#include "skin/actions/skinelementaction.h"
#include "skin/elements/zvskinimage.h"
#include "skinscript/elements/jsskinelementabstractrectangle.h"
#include "skinscript/elements/jsskinelementimage.h"
#include "skinscript/elements/jsskinelementresizable.h"
#include "skinscript/elements/jsskinelementtext.h"
#include "skinscript/skintext.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

#include <functional>

using Setup = std::function<void(SkinElement *)>;
// QTest keeps the cells of a data row as meta type values, so the std::function alias has to be
// declared before addColumn<Setup>() and QFETCH can use it. The macro specializes a Qt template
// and must therefore stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(Setup)

namespace {

// T appears in no parameter, so the caller must name it. The result is typed as the base class,
// which is why the tests cast back with as<> or static_cast before they set fields of a kind.
// Tests with several elements pass ids of their own, because the id becomes part of the script's
// names, such as me._open for "open".
template <typename T>
QSharedPointer<SkinElement> make(const QSharedPointer<Skin> &skin, const QString &id = QStringLiteral("e"))
{
    return addNew<T>(skin, skin->root, id);
}

// Keeps the matching lines in their order and with their repeats, so a comparison with a one-line
// list, or a size of 1, also proves that the line was written just once. The prefix is matched
// from the first character, so an indented line does not count.
QStringList lines(const QStringList &list, const QString &prefix)
{
    QStringList out;
    for (const QString &line : list) {
        if (line.startsWith(prefix))
            out << line;
    }
    return out;
}

} // namespace

// QTest calls the private slots in the order of their declaration and feeds each test from the
// slot with the same name plus _data, once per row. The tests share no state: each builds its own
// skin, sets the model fields, makes a GeneratorRun from the skin and compares the lines that the
// generator of one element returns. A changed space or quote in a generator is therefore enough to
// fail a test.
class TestJsSkinElementKinds : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this slot once before the other slots, so the setup is in place before the first
    // element is made. If it failed, QTest would skip the tests.
    void initTestCase() { installPlaceholders(); }

    void sizes_data();
    void sizes();
    void imageRadius_data();
    void imageRadius();
    void container();
    void rectangle_data();
    void rectangle();
    void textCss_data();
    void textCss();
    void textDiv();
    void textContent();
    void images();
    void imageFormats();
    void svg();
    void lottie();
    void hotspotTemplate();
    void marker();
    void markerPlacement_data();
    void markerPlacement();
    void timer_data();
    void timer();
    void hostileScript();
};

// The width column holds the expected text both of the formatted getter and of the css entry. An
// empty text means that the entry must be missing from the map. The setups receive the base
// pointer and cast it unchecked, which holds because sizes() passes an image element and that is a
// SkinElementResizable.
void TestJsSkinElementKinds::sizes_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("width");
    QTest::addColumn<bool>("overflow");
    QTest::newRow("pixels") << Setup([](SkinElement *e) { static_cast<SkinElementResizable *>(e)->width = 200; })
                            << "200px" << false;
    // The unit is set along with the number: the same width field gives px in the first row and %
    // here.
    QTest::newRow("percent") << Setup([](SkinElement *e) {
        auto *r = static_cast<SkinElementResizable *>(e);
        r->wUnit = ElementUnitPercent;
        r->width = 50;
    }) << "50%" << false;
    // 133.2 has no exact float value, the nearest one being about 133.199997, so this row proves
    // that the number is rounded when it is turned into text.
    QTest::newRow("fraction") << Setup([](SkinElement *e) { static_cast<SkinElementResizable *>(e)->width = 133.2f; })
                              << "133.2px" << false;
    // The result depends on the window that sizes() sets: 50 percent of its 640 pixels are 320.
    // Changing that window size means changing this text too.
    QTest::newRow("rows as pixels") << Setup([](SkinElement *e) {
        auto *r = static_cast<SkinElementResizable *>(e);
        r->wUnit = ElementUnitRows;
        r->width = 50;
    }) << "320px" << false;
    // The minus gets a space on both sides, since CSS calc() does not take "100%-" as a
    // subtraction. The unclosed bracket is passed on as it is: the text is reformatted but not
    // completed.
    QTest::newRow("raw css") << Setup([](SkinElement *e) {
        auto *r = static_cast<SkinElementResizable *>(e);
        r->useWidthCSS = true;
        r->widthCSS = QStringLiteral("calc(100%-");
    }) << "calc(100% - " << false;
    // The value ends up inside a single-quoted script string, so its quotes must be escaped.
    // Unescaped, it would close the string, add an assignment to x and open a new string, which
    // can still be valid script. The exact comparison has to catch that, as a syntax check may
    // pass.
    QTest::newRow("raw css quoted") << Setup([](SkinElement *e) {
        auto *r = static_cast<SkinElementResizable *>(e);
        r->useWidthCSS = true;
        r->widthCSS = QStringLiteral("1px';x='");
    }) << "1px\\';x=\\'" << false;
    // With raw CSS switched on and no text given, there is no fallback to the numeric width of
    // 100: the width entry is left out altogether.
    QTest::newRow("raw css empty") << Setup([](SkinElement *e) {
        static_cast<SkinElementResizable *>(e)->useWidthCSS = true;
    }) << "" << false;
    // The mask leaves the width alone, so 100px is the width of an element nobody resized. What it
    // adds is the overflow entry.
    QTest::newRow("mask") << Setup([](SkinElement *e) { static_cast<SkinElementResizable *>(e)->mask = true; })
                          << "100px" << true;
}

void TestJsSkinElementKinds::sizes()
{
    QFETCH(Setup, setup);
    QFETCH(QString, width);
    QFETCH(bool, overflow);
    QSharedPointer<Skin> skin = newSkin();
    skin->setWindowSize(640, 480);
    auto e = make<SkinElementImage>(skin);
    // The row's setup changes the model before the run is made from the skin, so the generator
    // meets the finished element.
    setup(e.data());
    GeneratorRun run(skin);
    const QMap<QString, QString> css = run.js(e)->getCssProperties();
    QCOMPARE(run.js(e)->getWidthCSSFormatted(), width);
    QCOMPARE(css.value(QStringLiteral("width")), width);
    // QMap::value() gives an empty string both for a missing key and for an empty entry. This line
    // tells the two apart: for "raw css empty" the key itself must be absent.
    QCOMPARE(css.contains(QStringLiteral("width")), !width.isEmpty());
    QCOMPARE(css.value(QStringLiteral("overflow")), overflow ? QStringLiteral("hidden") : QString());
    // An empty result means that the check found nothing to report. The second argument is given
    // here and elsewhere for pieces of a script, while hostileScript() leaves it out for the
    // complete one.
    QCOMPARE(nodeCheck(joined(run.js(e)->getInitCssCode()), true), QString());
}

// The values column is used just for the split rows. The single rows pass an empty list, which
// imageRadius() takes as "leave the element's own values alone".
void TestJsSkinElementKinds::imageRadius_data()
{
    QTest::addColumn<bool>("split");
    QTest::addColumn<int>("single");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QStringList>("expected");
    // A radius of 0 writes no line at all, so an image without rounding adds nothing to the
    // script.
    QTest::newRow("single 0") << false << 0 << QList<int>{} << QStringList();
    QTest::newRow("single 6") << false << 6 << QList<int>{} << QStringList{ "hs+='border-radius: 6px;';" };
    // Four zeros, like four values of -1 in the next row, produce nothing either: the line needs a
    // corner above 0. A rectangle behaves differently, see "split radius zeros" in
    // rectangle_data().
    QTest::newRow("split zeros") << true << 0 << QList<int>{ 0, 0, 0, 0 } << QStringList();
    QTest::newRow("split unset") << true << 0 << QList<int>{ -1, -1, -1, -1 } << QStringList();
    QTest::newRow("split one") << true << 0 << QList<int>{ 8, -1, -1, -1 }
                               << QStringList{ "hs+='border-radius: 8px -1px -1px -1px;';" };
}

void TestJsSkinElementKinds::imageRadius()
{
    QFETCH(bool, split);
    QFETCH(int, single);
    QFETCH(QList<int>, values);
    QFETCH(QStringList, expected);
    QSharedPointer<Skin> skin = newSkin();
    auto e = make<SkinElementImage>(skin);
    auto *r = as<SkinElementResizable>(e);
    r->splitImageBorderRadius = split;
    r->imageBorderRadius = single;
    if (!values.isEmpty())
        r->imageBorderRadiusSplitValues = values;
    GeneratorRun run(skin);
    // run.js() returns the generator by its base type, and getImageBorderCss() belongs to the
    // resizable one. static_cast does not check this: the cast is right because the element is an
    // image. With an element of another family it would be undefined behaviour and not a null
    // pointer.
    QCOMPARE(static_cast<JsSkinElementResizable *>(run.js(e))->getImageBorderCss(), expected);
}

// Three containers in one skin: one fitted to the safe area of the screen, one that is not
// permeable and one left at its defaults. The last shows that the extra lines of the others come
// from the changed fields.
void TestJsSkinElementKinds::container()
{
    QSharedPointer<Skin> skin = newSkin();
    auto safe = make<SkinElementContainer>(skin, QStringLiteral("safe"));
    as<SkinElementContainer>(safe)->useSafeArea = true;
    // Anchors count row by row through a grid of three by three, from 0 at the top left over 4 in
    // the centre to 8 at the bottom right.
    safe->anchor = 8;
    auto solid = make<SkinElementContainer>(skin, QStringLiteral("solid"));
    solid->permeable = false;
    auto open = make<SkinElementContainer>(skin, QStringLiteral("open"));
    GeneratorRun run(skin);
    // The box starts at the left inset and its width gives up both horizontal insets, so it ends
    // before the right one. On a screen 800 wide with insets of 44 and 34 it starts at 44, is 722
    // wide and ends at 766, which is 34 short of the edge. Top and height work the same way.
    const QMap<QString, QString> css = run.js(safe)->getCssProperties();
    QCOMPARE(css.value(QStringLiteral("left")), QStringLiteral("env(safe-area-inset-left)"));
    QCOMPARE(css.value(QStringLiteral("top")), QStringLiteral("env(safe-area-inset-top)"));
    QCOMPARE(css.value(QStringLiteral("right")), QStringLiteral("0px"));
    QCOMPARE(css.value(QStringLiteral("bottom")), QStringLiteral("0px"));
    QCOMPARE(css.value(QStringLiteral("width")),
             QStringLiteral("calc(100% - env(safe-area-inset-left) - env(safe-area-inset-right))"));
    QCOMPARE(css.value(QStringLiteral("height")),
             QStringLiteral("calc(100% - env(safe-area-inset-top) - env(safe-area-inset-bottom))"));
    // The line must be the last one of the create code, after the element exists as el.
    QCOMPARE(run.js(solid)->getInitCreateCode().last(), QStringLiteral("el.zvPermeable=false;"));
    // The whole list is compared, so a new default line in the create code of a container shows up
    // here first.
    QCOMPARE(run.js(open)->getInitCreateCode(), QStringList{ "el=me._open=document.createElement('div');" });
}

// The lists are compared with their order, so they fix which lines appear and in which sequence.
// The rows change one aspect at a time from the default: a white background and a black border of
// 1px.
void TestJsSkinElementKinds::rectangle_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("default") << Setup([](SkinElement *) {})
                             << QStringList{ "hs+='background : #ffffff;';", "hs+='border : 1px solid #000000;';" };
    // A border width of 0 still writes the border line, with 0px.
    QTest::newRow("border 0") << Setup([](SkinElement *e) {
        static_cast<SkinElementRectangle *>(e)->m_borderWidth = 0;
    }) << QStringList{ "hs+='background : #ffffff;';", "hs+='border : 0px solid #000000;';" };
    // An alpha below 255 switches the colour from the hex form to rgba, with the alpha as a
    // fraction: 254 / 255 = 0.996078. The next row, with alpha 255, stays at #abcdef.
    QTest::newRow("alpha 254") << Setup([](SkinElement *e) {
        static_cast<SkinElementRectangle *>(e)->backgroundColor = QColor(255, 0, 16, 254);
    }) << QStringList{ "hs+='background : rgba(255,0,16,0.996078);';", "hs+='border : 1px solid #000000;';" };
    QTest::newRow("alpha 255") << Setup([](SkinElement *e) {
        static_cast<SkinElementRectangle *>(e)->backgroundColor = QColor(171, 205, 239);
    }) << QStringList{ "hs+='background : #abcdef;';", "hs+='border : 1px solid #000000;';" };
    // A disabled background drops its line and does not write a transparent colour instead.
    QTest::newRow("no background") << Setup([](SkinElement *e) {
        static_cast<SkinElementRectangle *>(e)->backgroundEnabled = false;
    }) << QStringList{ "hs+='border : 1px solid #000000;';" };
    // Separate widths split the short border entry into colour, style and width. The translucent
    // border, 120 / 255 = 0.470588, also adds the two background-clip lines: CSS paints a
    // background under the border by default, so it would shine through without padding-box.
    QTest::newRow("split widths, translucent colour")
        << Setup([](SkinElement *e) {
               auto *r = static_cast<SkinElementRectangle *>(e);
               r->splitBorderWidth = true;
               r->borderWidthSplitValues = { 1, 2, 3, 4 };
               r->borderColor = QColor(0, 0, 255, 120);
           })
        << QStringList{ "hs+=cssPrefix + 'background-clip : padding-box;';",
                        "hs+='background-clip : padding-box;';",
                        "hs+='background : #ffffff;';",
                        "hs+='border-color : rgba(0,0,255,0.470588);';",
                        "hs+='border-style : solid;';",
                        "hs+='border-width : 1px 2px 3px 4px;';" };
    // One colour with an alpha below 255 is enough for the background-clip lines, here the second
    // with alpha 0. In a split list the opaque colours are written as rgba too, unlike the hex
    // form of a single colour. The width stays a single 1px because only the colours are split.
    QTest::newRow("split colours, one translucent") << Setup([](SkinElement *e) {
        auto *r = static_cast<SkinElementRectangle *>(e);
        r->splitBorderColor = true;
        r->borderColorSplitValues = { QColor(255, 0, 0), QColor(0, 255, 0, 0), QColor(0, 0, 255), QColor(1, 2, 3) };
    })
                                                    << QStringList{ "hs+=cssPrefix + 'background-clip : padding-box;';",
                                                                    "hs+='background-clip : padding-box;';",
                                                                    "hs+='background : #ffffff;';",
                                                                    "hs+='border-color : rgba(255,0,0,1) "
                                                                    "rgba(0,255,0,0) rgba(0,0,255,1) rgba(1,2,3,1);';",
                                                                    "hs+='border-style : solid;';",
                                                                    "hs+='border-width : 1px;';" };
    // The radius line comes after the border. The default row has no such line, so a single radius
    // of 0 is left out.
    QTest::newRow("radius") << Setup([](SkinElement *e) { static_cast<SkinElementRectangle *>(e)->borderRadius = 5; })
                            << QStringList{ "hs+='background : #ffffff;';", "hs+='border : 1px solid #000000;';",
                                            "hs+='border-radius : 5px;';" };
    // Splitting forces the line even when all four corners are 0. The same values on an image
    // write nothing, see imageRadius_data().
    QTest::newRow("split radius zeros") << Setup([](SkinElement *e) {
        auto *r = static_cast<SkinElementRectangle *>(e);
        r->splitBorderRadius = true;
        r->borderRadiusSplitValues = { 0, 0, 0, 0 };
    })
                                        << QStringList{ "hs+='background : #ffffff;';",
                                                        "hs+='border : 1px solid #000000;';",
                                                        "hs+='border-radius : 0px 0px 0px 0px;';" };
}

void TestJsSkinElementKinds::rectangle()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, expected);
    QSharedPointer<Skin> skin = newSkin();
    auto e = make<SkinElementRectangle>(skin);
    setup(e.data());
    GeneratorRun run(skin);
    // getRectCss() is reached through the abstract rectangle generator, so the cast is valid just
    // for elements whose generator derives from it, as that of a rectangle does.
    auto *js = static_cast<JsSkinElementAbstractRectangle *>(run.js(e));
    QCOMPARE(js->getRectCss(), expected);
    // The element's own style holds the same lines, in the same order, among its other entries.
    const QStringList style = run.js(e)->getInitCssCode();
    // Picks the expected lines out of the full style and keeps repeats. A line that is missing,
    // doubled or moved makes the lists differ, while unrelated entries between them do not matter.
    QStringList found;
    for (const QString &line : style) {
        if (expected.contains(line))
            found << line;
    }
    QCOMPARE(found, expected);
}

// An auto-sized text has no height known in advance, and without wrapping no width either, so
// centring cannot be done with pixels and is left to a transform in percent of the real size. With
// wrapping the width is fixed, so the horizontal part becomes 0px and just the height is still
// shifted by half. The expected texts include the closing semicolon, since the map value carries
// it.
void TestJsSkinElementKinds::textCss_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QString>("transform");
    QTest::newRow("centre") << 4 << false << "translate(-50%, -50%);";
    QTest::newRow("centre wrapped") << 4 << true << "translate(0px, -50%);";
    QTest::newRow("top left") << 0 << false << "";
    QTest::newRow("top centre") << 1 << false << "translate(-50%, 0px);";
}

void TestJsSkinElementKinds::textCss()
{
    QFETCH(int, anchor);
    QFETCH(bool, wrap);
    QFETCH(QString, transform);
    QSharedPointer<Skin> skin = newSkin();
    auto e = make<SkinElementText>(skin);
    auto *t = as<SkinElementText>(e);
    t->autoSize = true;
    t->wordWrap = wrap;
    t->borderRadius = 8;
    t->textColor = QColor(10, 20, 30);
    e->anchor = anchor;
    GeneratorRun run(skin);
    const QMap<QString, QString> css = run.js(e)->getCssProperties();
    QCOMPARE(css.value(QStringLiteral("transform")), transform);
    // For the top left anchor nothing has to be shifted and the key must be absent, which value()
    // alone could not show.
    QCOMPARE(css.contains(QStringLiteral("transform")), !transform.isEmpty());
    QCOMPARE(css.value(QStringLiteral("height")), QStringLiteral("auto"));
    // Wrapping needs a given width to break lines at, so the width stays at its base of 100px,
    // while an unwrapped text takes the width of its content.
    QCOMPARE(css.value(QStringLiteral("width")), wrap ? QStringLiteral("calc(100px + 2px)") : QStringLiteral("auto"));
    QCOMPARE(css.value(QStringLiteral("color")), QStringLiteral("rgba(10,20,30,1)"));
    // Border and radius go on the text div.
    QVERIFY(!css.contains(QStringLiteral("border")) && !css.contains(QStringLiteral("border-radius")));
    const QStringList init = run.js(e)->getInitCode();
    QVERIFY(init.contains(QStringLiteral("hs+='border-radius : 8px;';")));
    QVERIFY(init.contains(QStringLiteral("hs+='height: auto;';")));
    // The inner div of an auto-sized text must stay in the normal flow. An absolutely positioned
    // div would not count towards the size of its parent, whose auto height would then collapse.
    QVERIFY(!init.contains(QStringLiteral("hs+='position: absolute;';")));
}

// Three texts cover the branches of the inner div: a is vertically centred and cut with an
// ellipsis, b wraps and scrolls, c sizes itself. The getters are called on generators of the same
// run.
void TestJsSkinElementKinds::textDiv()
{
    QSharedPointer<Skin> skin = newSkin();
    auto a = make<SkinElementText>(skin, QStringLiteral("a"));
    auto *ta = as<SkinElementText>(a);
    ta->borderRadius = 8;
    ta->splitPadding = true;
    ta->paddingSplitValues = { 4, 6, 10, 6 };
    ta->textAlignVert = 1;
    ta->elide = true;
    ta->defaultFont = false;
    ta->fontSize = 12;
    ta->fontWeight = ElementTextWeightBold;
    ta->textAlign = 3;
    a->permeable = true;
    // The raw inner style starts and ends with spaces and contains a line break and double quotes.
    // The result is trimmed, has a space for the break and escapes the quotes: a real line break
    // would end the script string too early.
    a->cssStylesInner = QStringLiteral(" color:\n\"red\"; ");
    a->tabIndex = 3;
    auto b = make<SkinElementText>(skin, QStringLiteral("b"));
    auto *tb = as<SkinElementText>(b);
    tb->splitBorderRadius = true;
    // Four different corners for one padding value: the result for b below is 3.
    tb->borderRadiusSplitValues = { 3, 12, 0, 5 };
    tb->elide = true;
    tb->wordWrap = true;
    tb->textAlignVert = 2;
    tb->scrollBar = true;
    auto c = make<SkinElementText>(skin, QStringLiteral("c"));
    as<SkinElementText>(c)->borderRadius = 3;
    as<SkinElementText>(c)->elide = true;
    as<SkinElementText>(c)->autoSize = true;
    GeneratorRun run(skin);
    // A rounded border needs extra padding to keep the text out of the corners: a radius of 8
    // gives 2, the corners of b give 3, and a radius of 3 is too small to give any. These values
    // come back in the padding lines below.
    QCOMPARE(run.js(a)->getPadding(), 2);
    QCOMPARE(run.js(b)->getPadding(), 3);
    QCOMPARE(run.js(c)->getPadding(), 0);
    // The slice includes its first and last line. The padding is the element's 4, 6, 10, 6 plus 2
    // on each side, giving 6, 8, 12, 8. Vertical centring is done with top 50% and a shift back by
    // half the div's own height. The ellipsis needs overflow hidden and nowrap to take effect. The
    // raw inner style comes last, so it can override the generated entries before it.
    QCOMPARE(
        slice(run.js(a)->getInitCode(), "hs += 'box-sizing: border-box;';", "els.style.cssText=hs;"),
        QStringList({ "hs += 'box-sizing: border-box;';", "hs+='width: 100%;';", "hs+='height: auto;';",
                      "hs+='max-height: 100%;';", "hs+='pointer-events: none;';", "hs+='font-size: 12px;';",
                      "hs+='font-weight: bold;';", "hs+='text-align: justify;';", "hs+='position: absolute;';",
                      "hs+='top: 50%;';", "hs+='transform: translate(0, -50%);';", "hs+='white-space: nowrap;';",
                      "hs+='padding: 6px 8px 12px 8px;';", "hs+='overflow: hidden;';",
                      "hs+='text-overflow: ellipsis;';", "hs+=\"color: \\\"red\\\";\";", "els.style.cssText=hs;" }));
    // The inner div, els, must not receive the tab index in the create code, although the element
    // has one.
    QVERIFY(!run.js(a)->getInitCreateCode().contains(QStringLiteral("els.setAttribute('tabindex', '3');")));
    // Bottom alignment pins the div to the lower edge and needs no transform. Although elide is
    // set, no ellipsis is written, because this text wraps. The overflow-y line has to follow
    // overflow, which would otherwise reset it. The padding is the 3 from the corners alone.
    QCOMPARE(slice(run.js(b)->getInitCode(), "hs+='text-align: center;';", "els.style.cssText=hs;"),
             QStringList({ "hs+='text-align: center;';", "hs+='position: absolute;';", "hs+='bottom: 0px;';",
                           "hs+='white-space: pre-line;';", "hs+='padding: 3px;';", "hs+='overflow: hidden;';",
                           "hs+='overflow-y: auto;';", "els.style.cssText=hs;" }));
    const QStringList cInit = run.js(c)->getInitCode();
    QVERIFY(cInit.contains(QStringLiteral("hs+='white-space: nowrap;';")));
    // Eliding has no meaning for a box that grows with its text, so auto size wins over elide.
    QVERIFY(!cInit.contains(QStringLiteral("hs+='text-overflow: ellipsis;';")));
    // For an auto-sized text the formatted getters return 0px, while the css map in textCss() says
    // auto. Code that computes with the formatted size cannot rely on it to be the real one.
    QCOMPARE(run.js(c)->getWidthCSSFormatted(), QStringLiteral("0px"));
    QCOMPARE(run.js(c)->getHeightCSSFormatted(), QStringLiteral("0px"));
}

void TestJsSkinElementKinds::textContent()
{
    QSharedPointer<Skin> skin = newSkin();
    auto script = make<SkinElementText>(skin, QStringLiteral("script"));
    // The prefix is recognized whatever its case, the spaces around the expression are dropped and
    // the missing semicolon is added. The next element already ends in a semicolon and must not
    // get a second one.
    as<SkinElementText>(script)->text = QStringLiteral("JavaScript:  1 + 2  ");
    auto scriptSemi = make<SkinElementText>(skin, QStringLiteral("semi"));
    as<SkinElementText>(scriptSemi)->text = QStringLiteral("javascript:f();");
    auto plain = make<SkinElementText>(skin, QStringLiteral("plain"));
    as<SkinElementText>(plain)->text = QStringLiteral("Say \"hi\"");
    auto live = make<SkinElementText>(skin, QStringLiteral("live"));
    as<SkinElementText>(live)->text = QStringLiteral("$(ap) / $(ut)");
    GeneratorRun run(skin);
    const QStringList s = run.js(script)->getInitCode();
    // Compares everything after the style assignment. If that line were missing, indexOf() would
    // return -1 and mid(0) the whole list, so the comparison would still fail. A script expression
    // is assigned once, without an update function.
    QCOMPARE(s.mid(s.indexOf(QStringLiteral("els.style.cssText=hs;")) + 1),
             QStringList({ "els.innerHTML=1 + 2;", "el.appendChild(els);" }));
    QVERIFY(run.js(scriptSemi)->getInitCode().contains(QStringLiteral("els.innerHTML=f();")));
    const QStringList p = run.js(plain)->getInitCode();
    // Plain text passes through player._(), and the function compares the result with the stored
    // text, so the div is rewritten and repositioned just when it changed. The exact list also
    // shows that a text without placeholders registers no listener: the function is called once
    // and then the div is appended.
    QCOMPARE(p.mid(p.indexOf(QStringLiteral("els.style.cssText=hs;")) + 1),
             QStringList({ "me._plain.zvUpdateText=function() {", "\tvar params = [];",
                           "\tvar hs = player._(\"Say \\\"hi\\\"\", params);", "\tif (hs!=this.zvText) {",
                           "\t\tthis.zvText=hs;", "\t\tthis.zvTextDiv.innerHTML=hs;",
                           "\t\tif (this.zvUpdatePosition) this.zvUpdatePosition();", "\t}", "}",
                           "me._plain.zvUpdateText();", "el.appendChild(els);" }));
    // Placeholders make the text depend on the player's state, so the update function also has to
    // be hung on the events that can change it.
    const QStringList l = run.js(live)->getInitCode();
    QVERIFY(l.contains(QStringLiteral("player.addListener('positionchanged', function() {")));
    QVERIFY(l.contains(QStringLiteral("player.addListener('configloaded', function() {")));
    QCOMPARE(nodeCheck(joined(l), true), QString());
    // A text that depends on the timer gets that one listener only.
    struct TimerScope : JavaScriptSkinBase
    {
        using JavaScriptSkinBase::JavaScriptSkinBase;
        // Replaces the evaluation of the placeholders with a fixed expression and three events at
        // once. This way the choice of listeners is tested without a text that would really
        // produce this combination.
        void evaluationString(SkinText *text) override
        {
            text->evaluation = QStringLiteral("\"\"+x+\"\"");
            text->events = { PlayerEventChangeNode, PlayerEventTimer, PlayerEventPositionChanged };
        }
    } scope(run.generator.get());
    // Built directly on the scope above and not taken from run.js(), so that it calls the
    // overridden method. It is given plain pointers to the scope and the element, and both outlive
    // it here.
    JsSkinElementText timed(&scope, live.data());
    QCOMPARE(lines(timed.getInitCode(), QStringLiteral("player.addListener(")),
             QStringList{ "player.addListener('timer', function() {" });
}

// Follows one image on each side of the 10000 byte limit: the smaller goes into the script as
// base64, the larger into the generator's file map with a path in the script.
void TestJsSkinElementKinds::images()
{
    QSharedPointer<Skin> skin = newSkin();
    const auto imageElement = [&](const QString &id, const QImage &picture) {
        auto e = make<SkinElementImage>(skin, id);
        auto image = QSharedPointer<ZvSkinImage>::create();
        image->setImage(picture);
        as<SkinElementImage>(e)->images = { image };
        return e;
    };
    // Sizes just below and at the inline limit, found by growing a noise image.
    QImage small;
    QImage large;
    // Noise hardly compresses, so the PNG grows with the height. The loop ends at the first
    // picture of 10000 bytes or more, and small then holds the one just before it. If no height
    // below 200 reached the limit, large would stay null and the checks on the file would fail.
    for (int h = 1; h < 200 && (small.isNull() || large.isNull()); ++h) {
        const QImage candidate = noiseImage(40, h, 7);
        const int size = getImagePNG(candidate).size();
        if (size < 10000)
            small = candidate;
        else if (large.isNull())
            large = candidate;
    }
    auto inl = imageElement(QStringLiteral("inl"), small);
    auto file = imageElement(QStringLiteral("file"), large);
    // The missing semicolon is deliberate input: the expected style line below has it added. The
    // alt text holds both kinds of quotes, and both come out escaped.
    file->cssStylesInner = QStringLiteral("opacity: 0.5");
    as<SkinElementImage>(file)->lazyLoading = true;
    as<SkinElementImage>(file)->altText = QStringLiteral("it's \"big\"");
    as<SkinElementImage>(file)->imageBorderRadius = 4;
    GeneratorRun run(skin);
    const QStringList i = run.js(inl)->getInitCode();
    QVERIFY(i.contains(QStringLiteral("els=me._inl__img=document.createElement('img');")));
    QVERIFY(lines(i, QStringLiteral("hs='data:image/png;base64,")).size() == 1);
    // This has to be checked before the code of the second image is generated, because that call
    // puts its file into the same map.
    QVERIFY(run.generator->fileMap.isEmpty());
    const QStringList f = run.js(file)->getInitCode();
    // The raw inner style is joined to the fixed style, and the radius is added before cssText is
    // set. The alternative text is set by an update function, since it is translated by
    // player._(). The function also covers the images for the over and active states, but asks
    // first whether they exist.
    QCOMPARE(slice(f, "els=me._file__img=document.createElement('img');", "me._file.zvUpdateText();"),
             QStringList({ "els=me._file__img=document.createElement('img');",
                           "els.loading = 'lazy';",
                           "hs=basePath + 'images\\/file.png';",
                           "els.setAttribute('src',hs);",
                           "els.zvNormalSrc=hs;",
                           "hs ='';",
                           "hs += 'position: absolute;top: 0px;left: 0px;width: 100%;height: "
                           "100%;-webkit-user-drag:none;pointer-events:none;opacity: 0.5;';",
                           "hs+='border-radius: 4px;';",
                           "els.style.cssText = hs;",
                           "els.className='zvskin zvskin_image';",
                           "els['ondragstart']=function() { return false; };",
                           "player.checkLoaded.push(els);",
                           "el.appendChild(els);",
                           "el.zvSubElement = els;",
                           "me._file.zvUpdateText=function() {",
                           "\tlet altText = player._('it\\'s \\\"big\\\"');",
                           "\tme._file.zvSubElement.setAttribute('alt', altText);",
                           "\tif (me._file.zvSubElementOver) {",
                           "\t\tme._file.zvSubElementOver.setAttribute('alt', altText);",
                           "\t}",
                           "\tif (me._file.zvSubElementActive) {",
                           "\t\tme._file.zvSubElementActive.setAttribute('alt', altText);",
                           "\t}",
                           "}",
                           "me._file.zvUpdateText();" }));
    // The file is named after the element id, and the map must hold nothing else, so the inlined
    // picture has not been written as a file as well.
    QCOMPARE(run.generator->fileMap.keys(), QStringList{ "images/file.png" });
    QVERIFY(run.generator->fileMap.value(QStringLiteral("images/file.png")).size() >= 10000);
    QCOMPARE(nodeCheck(joined(f), true), QString());
}

// Format 0 gives PNG, 1 gives JPEG, and 2 keeps the bytes as they were loaded. The pictures are
// small enough to be inlined, so the result can be read from the data URL.
void TestJsSkinElementKinds::imageFormats()
{
    QSharedPointer<Skin> skin = newSkin();
    QImage picture = noiseImage(8, 8, 3);
    QByteArray webp;
    {
        QBuffer buffer(&webp);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "WEBP");
    }
    const auto element = [&](const QString &id, int format, int quality, const QByteArray &raw = QByteArray(),
                             const QString &name = QString()) {
        auto e = make<SkinElementImage>(skin, id);
        auto image = QSharedPointer<ZvSkinImage>::create();
        // Without raw bytes the decoded picture is set. That is also what happens to the WebP
        // element when the plugin is missing, and its comparison is skipped further down.
        if (raw.isEmpty())
            image->setImage(picture);
        else
            image->setRawImage(raw, name);
        as<SkinElementImage>(e)->images = { image };
        as<SkinElementImage>(e)->imageFormat = format;
        as<SkinElementImage>(e)->quality = quality;
        return e;
    };
    auto kept = element(QStringLiteral("kept"), 2, 90, tinyGif(), QStringLiteral("a.gif"));
    auto keptWebp = element(QStringLiteral("keptwebp"), 2, 90, webp, QStringLiteral("b.webp"));
    auto reencoded = element(QStringLiteral("reencoded"), 0, 90, tinyGif(), QStringLiteral("a.gif"));
    auto png = element(QStringLiteral("png"), 0, 90);
    auto jpeg = element(QStringLiteral("jpeg"), 1, 30);
    GeneratorRun run(skin);
    auto *img = static_cast<JsSkinElementImage *>(run.js(jpeg));
    QStringList j;
    img->getImageCode(QStringLiteral("n"), j, 0);
    // Start of image and the JFIF header (24 base64 digits): the metadata after them carries the
    // time of writing, so its length, and the bytes from there on, may differ from run to run.
    const QString expectedJpeg =
        QStringLiteral("hs='data:image/jpeg;base64,") + QString::fromLatin1(getImageJpeg(picture, 30).toBase64());
    // The script text before the data is 27 characters long: 4 for hs=' and 23 for the data URL
    // header. The 24 base64 digits after it stand for 18 bytes. A change to the prefix moves this
    // boundary.
    QVERIFY2(j.first().startsWith(expectedJpeg.left(27 + 24)), qPrintable(j.first().left(80)));
    QStringList p;
    static_cast<JsSkinElementImage *>(run.js(png))->getImageCode(QStringLiteral("n"), p, 0);
    QVERIFY(p.first().startsWith(QStringLiteral("hs='data:image/png;base64,")));
    QStringList k;
    static_cast<JsSkinElementImage *>(run.js(kept))->getImageCode(QStringLiteral("n"), k, 0);
    // With format 2 the quality of 90 has no influence: the output is the base64 text of the very
    // same bytes, with the type of the original. The element reencoded starts from the same GIF
    // but asks for format 0 and comes out as PNG.
    QCOMPARE(k, QStringList{ "hs='data:image/gif;base64," + QString::fromLatin1(tinyGif().toBase64()) + "';" });
    QStringList r;
    static_cast<JsSkinElementImage *>(run.js(reencoded))->getImageCode(QStringLiteral("n"), r, 0);
    QVERIFY(r.first().startsWith(QStringLiteral("hs='data:image/png;base64,")));
    if (!webp.isEmpty()) {
        QStringList w;
        static_cast<JsSkinElementImage *>(run.js(keptWebp))->getImageCode(QStringLiteral("n"), w, 0);
        QCOMPARE(w, QStringList{ "hs='data:image/webp;base64," + QString::fromLatin1(webp.toBase64()) + "';" });
    }
    // This is the size of the element, 100 by 20 by default, and not that of the picture, which is
    // 8 by 8.
    QCOMPARE(static_cast<JsSkinElementImage *>(run.js(png))->getImageSize(), QSize(100, 20));
}

// Three elements with one, two and three state images show which mouse handlers are needed to
// switch between them. getEvents() fills eventCode, so it is called before each look into that
// map.
void TestJsSkinElementKinds::svg()
{
    QSharedPointer<Skin> skin = newSkin();
    const QByteArray svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10'/></svg>";
    auto only = make<SkinElementSvg>(skin, QStringLiteral("only"));
    as<SkinElementSvg>(only)->normalSvg = svg;
    auto pressed = make<SkinElementSvg>(skin, QStringLiteral("pressed"));
    as<SkinElementSvg>(pressed)->normalSvg = svg;
    as<SkinElementSvg>(pressed)->activeSvg = svg;
    auto all = make<SkinElementSvg>(skin, QStringLiteral("all"));
    as<SkinElementSvg>(all)->normalSvg = svg;
    // The trailing spaces leave the drawing unchanged but lift the data over 10000 bytes, so that
    // just the over image becomes a file while the other two stay inline.
    as<SkinElementSvg>(all)->overSvg = svg + QByteArray(10000, ' ');
    as<SkinElementSvg>(all)->activeSvg = svg;
    // A width with a fraction, to pin down the rounding of the rendered picture: 40.5 becomes 41
    // below.
    as<SkinElementSvg>(all)->setW(40.5f);
    GeneratorRun run(skin);
    run.js(only)->getEvents();
    QVERIFY(run.js(only)->eventCode.isEmpty());
    run.js(pressed)->getEvents();
    // Without an over image there is one picture to return to on release, so the active image is
    // hidden and no touch query is written.
    QCOMPARE(run.js(pressed)->eventCode.value(QStringLiteral("mouseup")),
             QStringList{ "me._pressed__imga.style.visibility='hidden';" });
    QVERIFY(
        !joined(run.js(pressed)->eventCode.value(QStringLiteral("mouseup"))).contains(QStringLiteral("getHasTouch")));
    run.js(all)->getEvents();
    QCOMPARE(run.js(all)->eventCode.value(QStringLiteral("mouseover")),
             QStringList({ "me._all__img.style.visibility='hidden';", "me._all__imgo.style.visibility='inherit';" }));
    QCOMPARE(run.js(all)->eventCode.value(QStringLiteral("mouseout")),
             QStringList({ "me._all__img.style.visibility='inherit';", "me._all__imgo.style.visibility='hidden';",
                           "me._all__imga.style.visibility='hidden';" }));
    // After the release a mouse is still over the element, so the over image returns. A touch
    // leaves no pointer hovering, so there the normal image is shown.
    QCOMPARE(run.js(all)->eventCode.value(QStringLiteral("mouseup")),
             QStringList({ "me._all__imga.style.visibility='hidden';", "if (skin.player.getHasTouch()) {",
                           "\tme._all__img.style.visibility='inherit';", "} else {",
                           "\tme._all__imgo.style.visibility='inherit';", "}" }));
    QCOMPARE(run.js(all)->eventCode.value(QStringLiteral("mousedown")),
             QStringList({ "me._all__imga.style.visibility='inherit';", "me._all__imgo.style.visibility='hidden';" }));
    const QStringList create = run.js(all)->getInitCreateCode();
    // The over image starts hidden and takes its path directly from basePath, while the two inline
    // ones, checked below, are set through hs.
    QCOMPARE(slice(create, "elo=me._all__imgo=document.createElement('img');", "el.zvSubElementOver = elo;"),
             QStringList({ "elo=me._all__imgo=document.createElement('img');", "elo.className='zvskin zvskin_svg';",
                           "me._all__imgo.setAttribute('src',basePath + 'images\\/all__o.svg');",
                           "elo.style.cssText='position: absolute;top: 0px;left: 0px;width: 100%;height: "
                           "100%;-webkit-user-drag:none;visibility:hidden;pointer-events:none;;';",
                           "elo['ondragstart']=function() { return false; };", "elo.setAttribute('alt', 'all');",
                           "el.appendChild(elo);", "el.zvSubElementOver = elo;" }));
    QVERIFY(create.contains(QStringLiteral("me._all__img.setAttribute('src',hs);")));
    QVERIFY(create.contains(QStringLiteral("me._all__imga.setAttribute('src',hs);")));
    QVERIFY(!create.contains(QStringLiteral("player.checkLoaded.push(els);")));
    QVERIFY(run.generator->fileMap.contains(QStringLiteral("images/all__o.svg")));
    // Besides the SVG a PNG rendering is stored under the same name. If it were missing,
    // fromData() would give a null image with size 0 by 0 and the comparison would fail.
    const QImage rendering = QImage::fromData(run.generator->fileMap.value(QStringLiteral("images/all__o.png")));
    QCOMPARE(rendering.size(), QSize(41, 20));
    QCOMPARE(nodeCheck(joined(create), true), QString());
}

// Covers a plain animation, one that plays on hover and back again, and one that loops on hover.
// The options object, the frame data behind it and the late listeners are compared as exact lines.
void TestJsSkinElementKinds::lottie()
{
    QSharedPointer<Skin> skin = newSkin();
    auto plain = make<SkinElementLottie>(skin, QStringLiteral("plain"));
    as<SkinElementLottie>(plain)->animationData = "{}";
    auto hover = make<SkinElementLottie>(skin, QStringLiteral("hover"));
    auto *h = as<SkinElementLottie>(hover);
    h->animationHoverAction = ElementLottieHoverPlayOnceAndBack;
    h->animationLoopCount = 0;
    h->animationSpeed = 0.5;
    h->animationAlignment = 4;
    h->animationScaling = ElementScalingMax;
    // Playing backwards needs a starting point at the end: from frame 0 there would be nothing
    // left to play. The script therefore jumps to the last frame once the data is ready, with
    // getDuration(true) giving the length in frames.
    h->animationBackwards = true;
    // The frame rate, the start and the end are read from the animation data. Here 5.2 gives the
    // first frame 5, and the 60.3 frames up to 65.5 give a total of 60. The empty object of the
    // plain element gives zeros.
    h->animationData = R"({"fr":25,"ip":5.2,"op":65.5,"layers":[]})";
    auto fill = make<SkinElementLottie>(skin, QStringLiteral("fill"));
    as<SkinElementLottie>(fill)->animationScaling = ElementScalingFill;
    // The script counts the repeats after the first play, so 3 is written as loop: 2. A count of
    // 0, as for hover above, is written as loop: true and has no end.
    as<SkinElementLottie>(fill)->animationLoopCount = 3;
    as<SkinElementLottie>(fill)->animationHoverAction = ElementLottieHoverPlayLoop;
    GeneratorRun run(skin);
    QCOMPARE(run.js(plain)->getInitCreateCode(),
             QStringList({ "el=me._plain=document.createElement('div');", "el.zvLottie = skin.zvLottieAnimation({",
                           "\tcontainer: me._plain,", "\tpath: basePath + 'images\\/plain.json',", "\tautoplay: true,",
                           "\tloop: 0,", "\trendererSettings: {", "\t\tpreserveAspectRatio: 'xMinYMin meet'", "\t}",
                           "}, { frameRate: 0, totalFrames: 0, firstFrame: 0 });" }));
    QCOMPARE(run.generator->fileMap.value(QStringLiteral("images/plain.json")), QByteArray("{}"));
    QVERIFY(run.js(plain)->getLateInitCode().isEmpty());
    QCOMPARE(run.js(plain)->getCssProperties().value(QStringLiteral("background")), QStringLiteral("rgba(0,0,0,0)"));
    const QStringList c = run.js(hover)->getInitCreateCode();
    // The first four lines, with the container and the path, have the same shape as for plain and
    // are skipped. Alignment 4 is the middle of the same grid as the anchors and gives xMidYMid,
    // and the scaling by the larger side gives slice. A hover action turns autoplay off.
    QCOMPARE(c.mid(4),
             QStringList({ "\tautoplay: false,", "\tloop: true,", "\trendererSettings: {",
                           "\t\tpreserveAspectRatio: 'xMidYMid slice'", "\t}",
                           // The frames the loaded animation would tell, for its stand-in.
                           "}, { frameRate: 25, totalFrames: 60, firstFrame: 5 });", "el.zvLottie.setSpeed(0.5);",
                           "el.zvLottie.setDirection(-1);", "el.zvLottie.addEventListener('data_ready', function() {",
                           "\tme._hover.zvLottie.goToAndStop(me._hover.zvLottie.getDuration(true), true);", "});" }));
    // The late code sets loop to false again, although the options said true, because this hover
    // action plays just once. Leaving the element turns the direction round and plays back to the
    // start, where the complete listener sets it forward for the next time.
    QCOMPARE(run.js(hover)->getLateInitCode(),
             QStringList({ "me._hover.zvLottie.loop = false;", "me._hover.addEventListener('mouseenter', function() {",
                           "\tme._hover.zvLottie.stop();", "\tme._hover.zvLottie.setDirection(1);",
                           "\tme._hover.zvLottie.play();", "});",
                           "me._hover.zvLottie.addEventListener('complete', function() {",
                           "\tif(me._hover.zvLottie.currentFrame == 0) {", "\t\tme._hover.zvLottie.setDirection(1);",
                           "\t}", "});", "me._hover.addEventListener('mouseleave', function() {",
                           "\tme._hover.zvLottie.setDirection(-1);", "\tme._hover.zvLottie.play();", "});" }));
    const QStringList f = run.js(fill)->getInitCreateCode();
    QVERIFY(f.contains(QStringLiteral("\tloop: 2,")) && f.contains(QStringLiteral("\t\tpreserveAspectRatio: 'none'")));
    QVERIFY(f.contains(QStringLiteral("\tautoplay: false,")));
    QCOMPARE(run.js(fill)->getLateInitCode().mid(6),
             QStringList({ "me._fill.addEventListener('mouseleave', function() {",
                           "\tme._fill.zvLottie.goToAndStop(0);", "});" }));
    // The looping hover action overrides the loop count of 3 with true. On leaving, this animation
    // jumps back to frame 0 and does not play in reverse.
    QCOMPARE(run.js(fill)->getLateInitCode().first(), QStringLiteral("me._fill.zvLottie.loop = true;"));
}

// The node is taken from the hotspot's url when that is written in braces: for "{node5}" with 7
// characters, substr(1, 5) gives node5. For another url the function asks the parent element, and
// without such a parent the player's current node is used.
void TestJsSkinElementKinds::hotspotTemplate()
{
    QSharedPointer<Skin> skin = newSkin();
    auto templ = make<SkinElementHotspot>(skin, QStringLiteral("templ"));
    GeneratorRun run(skin);
    QCOMPARE(run.js(templ)->getNodeIdCode(),
             QStringList({ "el.zvElementNodeId=function() {",
                           "\tif (me.hotspot.url!='' && me.hotspot.url.charAt(0)=='{') { // }",
                           "\t\treturn me.hotspot.url.substr(1, me.hotspot.url.length - 2);", "\t} else {",
                           "\t\tif ((this.parentNode) && (this.parentNode.zvElementNodeId)) {",
                           "\t\t\treturn this.parentNode.zvElementNodeId();", "\t\t} else {",
                           "\t\t\treturn player.getCurrentNode();", "\t\t}", "\t}", "}" }));
}

// The order of calls matters here, since the generators collect into eventCode and getCode() has
// already run over the elements. The test clears that state where the later checks need it empty.
void TestJsSkinElementKinds::marker()
{
    QSharedPointer<Skin> skin = newSkin();
    auto normal = make<SkinElementContainer>(skin, QStringLiteral("normal"));
    auto active = make<SkinElementContainer>(skin, QStringLiteral("active"));
    addNew<SkinElementText>(skin, active, QStringLiteral("label"));
    auto both = make<SkinElementMarker>(skin, QStringLiteral("both"));
    auto *b = as<SkinElementMarker>(both);
    // The quote in the node id has to come out escaped in each place where the id is written, in
    // the create code as well as in the click handler.
    b->nodeId = QStringLiteral("{n'1}");
    b->normalCloneId = QStringLiteral("normal");
    b->activeCloneId = QStringLiteral("active");
    auto onlyActive = make<SkinElementMarker>(skin, QStringLiteral("onlyactive"));
    as<SkinElementMarker>(onlyActive)->activeCloneId = QStringLiteral("active");
    // Refers to a template that is not in the skin, to show that a marker with a missing normal
    // clone still gets its active one.
    as<SkinElementMarker>(onlyActive)->normalCloneId = QStringLiteral("missing");
    auto clicked = make<SkinElementMarker>(skin, QStringLiteral("clicked"));
    as<SkinElementMarker>(clicked)->nodeId = QStringLiteral("tag");
    auto action = QSharedPointer<SkinElementAction>::create(clicked);
    action->actionSource = ActionSourceClick;
    clicked->actions.append(action);
    GeneratorRun run(skin);
    run.generator->getCode();
    QCOMPARE(run.js(both)->getInitCreateCode().mid(1),
             QStringList({ "el.zvMarkerNodeId='{n\\'1}';", "el.zvMarkerInstances = [];", "nodeMarker.push(el);" }));
    QCOMPARE(run.js(both)->getIsActiveCode(),
             QStringList({ "me._both.zvIsActive=function() {", "\treturn this.zvIsMarkerActive==true;", "}" }));
    QCOMPARE(run.js(both)->getNodeIdCode(),
             QStringList({ "el.zvElementNodeId=function() {", "\tvar hs=String(this.zvMarkerNodeId);",
                           "\tif (hs.charAt(0)=='{') { // }", "\t\treturn hs.substr(1, hs.length - 2);", "\t}",
                           "\treturn '';", "}" }));
    // Leaves the marker without actions, so that the click line checked at the end comes from its
    // node id. The event map is emptied too, so the loop below sees just what getLateInitCode()
    // adds.
    both->actions.clear();
    JsSkinElement *js = run.js(both);
    js->eventCode.clear();
    const QStringList late = js->getLateInitCode();
    QCOMPARE(
        late.mid(0, 8),
        QStringList({ "var clonedNormalElement = new SkinElement_normal_Class(this,me._both);",
                      "me._both__normal = clonedNormalElement._normal;", "me._both__normalInst = clonedNormalElement;",
                      "me._both__normal.style.visibility='inherit';", "me._both__normal.style.left='0px';",
                      "me._both__normal.style.top='0px';", "me._both.zvMarkerNormal=me._both__normal;",
                      "me._both.zvMarkerInstances.push(clonedNormalElement);" }));
    // The last 13 lines put the clones into the marker. Each is inserted before the first child,
    // the active one first, so the normal clone ends up in front of it in the child list and the
    // marker's own children follow both. Later siblings are painted on top, so swapping the two
    // blocks would change what covers what.
    QCOMPARE(
        late.mid(late.size() - 13),
        QStringList({ "if (me._both.firstChild) {", "\tme._both.insertBefore(me._both__active,me._both.firstChild);",
                      "} else {", "\tme._both.appendChild(me._both__active);", "}", "if (me._both.firstChild) {",
                      "\tme._both.insertBefore(me._both__normal,me._both.firstChild);", "} else {",
                      "\tme._both.appendChild(me._both__normal);", "}",
                      "for (var i = 0; i < me._both.childNodes.length; i++) {",
                      "\tme._both.zvMarkerInstances.push(me._both.childNodes[i]);", "}" }));
    // Keys of the template scopes with lines are forwarded; "_" keys never.
    for (auto it = js->eventCode.constBegin(); it != js->eventCode.constEnd(); ++it) {
        QVERIFY(!it.key().startsWith(QLatin1Char('_')));
        for (const QString &line : it.value())
            QVERIFY(line.startsWith(QStringLiteral("me._both__normalInst.zvEvent_")) ||
                    line.startsWith(QStringLiteral("me._both__activeInst.zvEvent_")));
    }
    const QStringList o = run.js(onlyActive)->getLateInitCode();
    // A null takes the place of the missing normal clone, so the first entry of zvMarkerInstances
    // still belongs to the normal state.
    QCOMPARE(o.mid(0, 2),
             QStringList({ "me._onlyactive.zvMarkerNormal=null;", "me._onlyactive.zvMarkerInstances.push(null);" }));
    QVERIFY(
        o.contains(QStringLiteral("\tme._onlyactive.insertBefore(me._onlyactive__active,me._onlyactive.firstChild);")));
    QVERIFY(!joined(o).contains(QStringLiteral("__normal,")));
    run.js(onlyActive)->getEvents();
    // A marker without a node id has no node to open and gets no click handler.
    QVERIFY(!run.js(onlyActive)->eventCode.contains(QStringLiteral("click")));
    run.js(clicked)->getEvents();
    // This marker has a click action of its own and a node id without braces. Its click code must
    // not open a node.
    QVERIFY(!joined(run.js(clicked)->eventCode.value(QStringLiteral("click"))).contains(QStringLiteral("openNext")));
    js->getEvents();
    QCOMPARE(js->eventCode.value(QStringLiteral("click")), QStringList{ "player.openNext('{n\\'1}');" });
    js->getActivationEvents();
    QVERIFY(!js->eventCode.contains(QStringLiteral("configloaded")));
}

// The clone is shifted so that the anchor point of its template falls on the marker: by nothing
// for anchor 0, by half the size for 4 and by the whole size for 8. The odd size shows that halves
// are cut towards zero, 20.5 to 20 and 10.5 to 10. A border counts on both sides: 40 + 2 * 2 = 44
// and 20 + 2 * 2 = 24.
void TestJsSkinElementKinds::markerPlacement_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<int>("border");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::newRow("anchor 8") << 8 << 40.0f << 20.0f << 0 << "-40px"
                              << "-20px";
    QTest::newRow("anchor 0") << 0 << 40.0f << 20.0f << 0 << "0px"
                              << "0px";
    QTest::newRow("anchor 4 odd") << 4 << 41.0f << 21.0f << 0 << "-20px"
                                  << "-10px";
    QTest::newRow("anchor 8 border") << 8 << 40.0f << 20.0f << 2 << "-44px"
                                     << "-24px";
}

void TestJsSkinElementKinds::markerPlacement()
{
    QFETCH(int, anchor);
    QFETCH(float, width);
    QFETCH(float, height);
    QFETCH(int, border);
    QFETCH(QString, left);
    QFETCH(QString, top);
    QSharedPointer<Skin> skin = newSkin();
    auto templ = make<SkinElementRectangle>(skin, QStringLiteral("templ"));
    templ->anchor = anchor;
    as<SkinElementRectangle>(templ)->setW(width);
    as<SkinElementRectangle>(templ)->setH(height);
    // Set for each row, also when it is 0, because a rectangle has a border of 1 by default and
    // that would make the shift 2 larger.
    as<SkinElementRectangle>(templ)->m_borderWidth = border;
    auto marker = make<SkinElementMarker>(skin, QStringLiteral("m"));
    as<SkinElementMarker>(marker)->normalCloneId = QStringLiteral("templ");
    GeneratorRun run(skin);
    const QStringList late = run.js(marker)->getLateInitCode();
    QVERIFY(late.contains(QStringLiteral("me._m__normal.style.left='%1';").arg(left)));
    QVERIFY(late.contains(QStringLiteral("me._m__normal.style.top='%1';").arg(top)));
}

// The create column leaves out the first line, which makes the element. The id "t" is fixed in the
// expected texts and must match the one in timer().
void TestJsSkinElementKinds::timer_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<bool>("permeable");
    QTest::addColumn<QStringList>("create");
    QTest::addColumn<QStringList>("loaded");
    QTest::addColumn<QString>("test");
    // The timer is active up to and including the end of its timeout: with a timestamp of 1000 and
    // a timeout of 5000 it is active until the clock shows 6000.
    const QString oneShot = QStringLiteral("\treturn (me._t.zvTimestamp + me._t.zvTimeout) >= skin.zvCurrentTime;");
    QTest::newRow("init") << int(ElementTimerTypeInit) << 0 << true
                          << QStringList{ "el.zvTimestamp=skin.zvCurrentTime;", "el.zvLastIsActive=true;",
                                          "el.zvTimeout=5000;" }
                          << QStringList() << oneShot;
    // The start counts from loading, which has not happened yet when the element is made. It
    // therefore begins with a much longer timeout, and the loaded code then sets both the
    // timestamp and the real 5000.
    QTest::newRow("loaded") << int(ElementTimerTypeLoaded) << 0 << false
                            << QStringList{ "el.zvPermeable=false;", "el.zvTimestamp=skin.zvCurrentTime;",
                                            "el.zvLastIsActive=false;", "el.zvTimeout=3600000;" }
                            << QStringList{ "me._t.zvTimestamp=skin.zvCurrentTime;", "me._t.zvTimeout=5000;" }
                            << oneShot;
    // With repeat the active and inactive phases alternate, each one timeout long. For a timestamp
    // of 1000, the time 4000 gives 0 and is active, 7000 gives 1 and is inactive, 11000 gives 2
    // and is active again. A timestamp of 0 means not started and is tested first.
    QTest::newRow("inactive player") << int(ElementTimerTypeInactivePlayer) << 1 << true
                                     << QStringList{ "el.zvTimestamp=0;", "el.zvLastIsActive=false;",
                                                     "el.zvTimeout=5000;" }
                                     << QStringList()
                                     << "\treturn (me._t.zvTimestamp==0 ? false : (Math.floor((skin.zvCurrentTime - "
                                        "me._t.zvTimestamp) / me._t.zvTimeout) % 2 == 0));";
    QTest::newRow("manual") << int(ElementTimerTypeManual) << 0 << true
                            << QStringList{ "el.zvTimestamp=0;", "el.zvLastIsActive=false;", "el.zvTimeout=5000;" }
                            << QStringList() << oneShot;
}

void TestJsSkinElementKinds::timer()
{
    QFETCH(int, type);
    QFETCH(int, repeat);
    QFETCH(bool, permeable);
    QFETCH(QStringList, create);
    QFETCH(QStringList, loaded);
    QFETCH(QString, test);
    QSharedPointer<Skin> skin = newSkin();
    auto t = make<SkinElementTimer>(skin, QStringLiteral("t"));
    // The columns hold plain integers, so the enums need no meta type declaration of their own,
    // and they are converted back here.
    as<SkinElementTimer>(t)->timerType = SkinElementTimerType(type);
    as<SkinElementTimer>(t)->timerRepeat = SkinElementTimerRepeat(repeat);
    t->permeable = permeable;
    auto action = QSharedPointer<SkinElementAction>::create(t);
    action->actionSource = ActionSourceActivate;
    t->actions.append(action);
    GeneratorRun run(skin);
    QCOMPARE(run.js(t)->getInitCreateCode().mid(1), create);
    QCOMPARE(run.js(t)->getLoadedCode(), loaded);
    QCOMPARE(run.js(t)->getIsActiveCode(), QStringList({ "me._t.zvIsActive=function() {", test, "}" }));
    run.js(t)->getActivationEvents();
    // Even with an action bound to activation, this call adds no event code for a timer.
    QVERIFY(run.js(t)->eventCode.isEmpty());
}

// Hostile texts in every field the element generators write: the script still parses.
void TestJsSkinElementKinds::hostileScript()
{
    QSharedPointer<Skin> skin = newSkin();
    const QString h = hostileText(QStringLiteral("h"));
    QList<QSharedPointer<SkinElement>> all;
    // The later lines reach the elements by index, so their order must be kept: the number behind
    // the id is the index plus one. The numbers also keep the ids different from each other.
    all << make<SkinElementContainer>(skin, h + QStringLiteral("1"))
        << make<SkinElementText>(skin, h + QStringLiteral("2"))
        << make<SkinElementScrollarea>(skin, h + QStringLiteral("3"))
        << make<SkinElementImage>(skin, h + QStringLiteral("4")) << make<SkinElementSvg>(skin, h + QStringLiteral("5"))
        << make<SkinElementLottie>(skin, h + QStringLiteral("6"))
        << make<SkinElementMarker>(skin, h + QStringLiteral("7"))
        << make<SkinElementTimer>(skin, h + QStringLiteral("8"))
        << make<SkinElementRectangle>(skin, h + QStringLiteral("9"));
    for (const auto &e : all) {
        e->ariaRole = e->ariaLabel = e->ariaDescription = e->ariaDetails = h;
        e->cssClasses = e->cssStyles = e->cssStylesInner = h;
        // The key is the apostrophe, the character that would end a single-quoted script string.
        e->keyCode = Qt::Key_Apostrophe;
        e->m_useXPosCSS = e->m_useYPosCSS = true;
        e->m_xPosCSS = h;
        // Combines a live placeholder, an unclosed calc() and the hostile text, so the position
        // takes the path of an evaluated expression and still has to be quoted properly.
        e->m_yPosCSS = QStringLiteral("calc(1px + $(ap)px ") + h;
        // The cast gives null for elements that have no size of this kind, and those are skipped.
        if (auto *r = dynamic_cast<SkinElementResizable *>(e.data())) {
            r->useWidthCSS = r->useHeightCSS = true;
            r->widthCSS = r->heightCSS = h;
        }
    }
    // The placeholder makes the generator write an update function with listeners around the
    // hostile text, and not just one assignment.
    as<SkinElementText>(all.at(1))->text = h + QStringLiteral("$(ap)");
    auto *area = as<SkinElementScrollarea>(all.at(2));
    area->innerWidthUnit = area->innerHeightUnit = ElementUnitRawCss;
    area->innerWidthCss = area->innerHeightCss = h;
    as<SkinElementImage>(all.at(3))->altText = h;
    as<SkinElementSvg>(all.at(4))->altText = h;
    as<SkinElementSvg>(all.at(4))->normalSvg = "<svg xmlns='http://www.w3.org/2000/svg'/>";
    as<SkinElementMarker>(all.at(6))->nodeId = h;
    // Must equal the id of the first element, which is marked as a clone template in the next
    // step. In this way the hostile id also goes into the code that creates the clone.
    as<SkinElementMarker>(all.at(6))->normalCloneId = h + QStringLiteral("1");
    markAsCloneTemplate(skin, all.at(0));
    GeneratorRun run(skin);
    const QStringList script = run.generator->getCode();
    QCOMPARE(nodeCheck(joined(script)), QString());
    // The update function of the scroll area, as the action code wraps it.
    JsSkinElement *js = run.js(all.at(2));
    js->getEvents();
    QCOMPARE(nodeCheck(joined(js->eventCode.value(QStringLiteral("sizechanged"))), true), QString());
}

// Starts the tests with a QCoreApplication, so no display is needed: QImage works without one,
// which QPixmap would not. The moc file has to be included after the class, because Q_OBJECT is
// used in a source file and not in a header, and its name must follow that of this source file.
QTEST_GUILESS_MAIN(TestJsSkinElementKinds)
#include "tst_jsskinelementkinds.moc"
