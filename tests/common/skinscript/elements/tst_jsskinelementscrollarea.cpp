// The scroll area generator: content CSS, structure by scroll-bar mode, drag and inertia blocks,
// and the update function's size lines, as exact lines.
#include "support/elementtestutil.h"

#include "skinscript/elements/jsskinelementscrollarea.h"

#include <QtTest>

namespace {

// Puts a scroll area with id "a" under the skin root. It returns the base pointer that the
// GeneratorRun lookup takes, so tests cast back with as<SkinElementScrollarea> to set more fields,
// and they do so before they build the run.
QSharedPointer<SkinElement> area(const QSharedPointer<Skin> &skin, float w = 400, float h = 300)
{
    auto e = addNew<SkinElementScrollarea>(skin, skin->root, QStringLiteral("a"));
    auto *a = as<SkinElementScrollarea>(e);
    a->width = w;
    a->height = h;
    // The border adds to the content size, so it starts at zero: an inner height of 200 then comes
    // out as 200px, while the row that sets a border of 2 expects 202px.
    a->m_borderWidth = 0;
    return e;
}

// The cast is unchecked, so e has to be a scroll area of the skin that the run was built from, as
// area() returns.
JsSkinElementScrollarea *js(const GeneratorRun &run, const QSharedPointer<SkinElement> &e)
{
    return static_cast<JsSkinElementScrollarea *>(run.js(e));
}

} // namespace

class TestJsSkinElementScrollarea : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once before the first test function, so the placeholders are in place
    // before any skin is built.
    void initTestCase() { installPlaceholders(); }

    void contentCss_data();
    void contentCss();
    void structure_data();
    void structure();
    void dragAndInertia();
    void updateSizes_data();
    void updateSizes();
};

void TestJsSkinElementScrollarea::contentCss_data()
{
    QTest::addColumn<int>("alignment");
    // Enum values travel through the tables as int and are cast back in the test body.
    QTest::addColumn<int>("widthUnit");
    QTest::addColumn<float>("innerWidth");
    QTest::addColumn<int>("border");
    QTest::addColumn<QStringList>("expected");
    // Alignment 4 puts the content's corner at 50% and pulls it back by half its own size: 300 / 2
    // gives the -150px margin and 200 / 2 the -100px one.
    QTest::newRow("centred") << 4 << int(ElementUnitPixels) << 300.0f << 0
                             << QStringList{ "hs+='height : 200px;';",       "hs+='left : 50%;';",
                                             "hs+='margin-left : -150px;';", "hs+='margin-top : -100px;';",
                                             "hs+='overflow-x : hidden;';",  "hs+='overflow-y : hidden;';",
                                             "hs+='position : absolute;';",  "hs+='top : 50%;';",
                                             "hs+='width : 300px;';" };
    // The content is 500 wide in an area of 400, so horizontally it starts at left 0 instead of
    // hanging from the right edge. Its height of 200 fits into 300 and keeps bottom 0. The border
    // of 2 is added to both sizes, giving 502 and 202.
    QTest::newRow("bottom right, wider") << 8 << int(ElementUnitPixels) << 500.0f << 2
                                         << QStringList{ "hs+='bottom : 0px;';",        "hs+='height : 202px;';",
                                                         "hs+='left : 0px;';",          "hs+='overflow-x : hidden;';",
                                                         "hs+='overflow-y : hidden;';", "hs+='position : absolute;';",
                                                         "hs+='width : 502px;';" };
    // A raw CSS width has no number to align with, and the row expects left 0px. The value lands
    // inside a single-quoted JavaScript string, so the quotes around the 2 must come out escaped.
    QTest::newRow("raw css") << 2 << int(ElementUnitRawCss) << 0.0f << 0
                             << QStringList{ "hs+='height : 200px;';",
                                             "hs+='left : 0px;';",
                                             "hs+='overflow-x : hidden;';",
                                             "hs+='overflow-y : hidden;';",
                                             "hs+='position : absolute;';",
                                             "hs+='top : 0px;';",
                                             "hs+='width : calc(1px + \\'2\\');';" };
}

void TestJsSkinElementScrollarea::contentCss()
{
    QFETCH(int, alignment);
    QFETCH(int, widthUnit);
    QFETCH(float, innerWidth);
    QFETCH(int, border);
    QFETCH(QStringList, expected);
    QSharedPointer<Skin> skin = newSkin();
    auto e = area(skin);
    auto *a = as<SkinElementScrollarea>(e);
    a->alignment = alignment;
    a->innerWidthUnit = SkinElementUnit(widthUnit);
    a->innerWidth = innerWidth;
    // Set for every row, though just the raw CSS row expects it. The pixel rows thereby show that
    // the text is ignored for other units.
    a->innerWidthCss = QStringLiteral("calc(1px + '2')");
    a->innerHeightUnit = ElementUnitPixels;
    a->innerHeight = 200;
    a->m_borderWidth = border;
    GeneratorRun run(skin);
    const QStringList create = js(run, e)->getInitCreateCode();
    // mid(1, ...) drops the opening line of the slice and then takes as many lines as the row
    // lists. The comparison depends on order, and the rows list the properties alphabetically, so
    // a new property has to go into its sorted place.
    QCOMPARE(slice(create, "hs ='';", "els.style.cssText=hs;").mid(1, expected.size()), expected);
    QVERIFY(create.contains(QStringLiteral("hs+=\"\";")));
    // An empty string means that the script passed the check. Comparing with QString() instead of
    // testing for emptiness makes QtTest print the reported text when it fails.
    QCOMPARE(nodeCheck(joined(create), true), QString());
}

void TestJsSkinElementScrollarea::structure_data()
{
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // Lines wanted in each row, including the one with both bars off: dragging and the scroll
    // functions do not depend on a scroll bar being there.
    const QStringList always{ "el.zvIsDragging = false;", "me._a.zvScrollByX = function(diffX) {",
                              "me._a.zvScrollByYSmooth = function(diffY) {",
                              "me._a.zvScrollIntoView = function(posX, posY, width, height) {",
                              "els.onmousedown = me._a__content.mousetouchstart;" };
    // Without bars there is no scroll position to start at zero, no wheel listener and no corner
    // piece between the bars.
    QTest::newRow("no bars") << int(ElementScrollbarNo) << int(ElementScrollbarNo) << always
                             << QStringList{ "me._a.zvScrollPosX = 0;", "me._a.zvScrollPosY = 0;",
                                             "el.addEventListener('wheel', function(e) {",
                                             "elCornerBg = me._a__cornerBg = document.createElement('div');" };
    // The bar runs along the bottom over the full area width of 400. Its thickness of 15px comes
    // from the element's defaults, as the test sets none. It starts hidden, and the wheel handler
    // must read deltaX and not deltaY.
    QTest::newRow("horizontal")
        << int(ElementScrollbarYes) << int(ElementScrollbarNo)
        << always +
               QStringList{
                   "me._a.zvScrollPosX = 0;", "\tvar wheelDelta = Math.sign(e.deltaX);",
                   "elCornerBg = me._a__cornerBg = document.createElement('div');",
                   "elHorScrollBg.style.cssText = 'position: absolute; left: 0px; bottom: 0px; visibility: "
                   "hidden; width: 400px; height: 15px; background-color: rgba(128,128,128,1); pointer-events: auto;';"
               }
        << QStringList{ "me._a.zvScrollPosY = 0;", "\tvar wheelDelta = Math.sign(e.deltaY);" };
    // Uses the Auto mode where the horizontal row uses Yes, so the two rows together cover both
    // ways of having a bar. This one runs down the right edge over the full height of 300.
    QTest::newRow("vertical")
        << int(ElementScrollbarNo) << int(ElementScrollbarAuto)
        << always +
               QStringList{
                   "me._a.zvScrollPosY = 0;",
                   "\tvar wheelDelta = Math.sign(e.deltaY);",
                   "\tif (e.offsetY < me._a.zvScrollPosY) {",
                   "\tif ((t[0].clientY - rect.top) < me._a.zvScrollPosY) {",
                   "\telVertScrollFg.onpointerdown = elVertScrollFg.ontouchstart;",
                   "elVertScrollBg.style.cssText = 'position: absolute; right: 0px; top: 0px; visibility: "
                   "hidden; width: 15px; height: 300px; background-color: rgba(128,128,128,1); pointer-events: auto;';"
               }
        << QStringList{ "me._a.zvScrollPosX = 0;", "elHorScrollFg.onmousedown = function(e) {" };
}

void TestJsSkinElementScrollarea::structure()
{
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QSharedPointer<Skin> skin = newSkin();
    auto e = area(skin);
    as<SkinElementScrollarea>(e)->horScrollbar = SkinElementScrollbar(horizontal);
    as<SkinElementScrollarea>(e)->vertScrollbar = SkinElementScrollbar(vertical);
    GeneratorRun run(skin);
    const QStringList lines = js(run, e)->getInitCreateCode();
    // contains() on a string list matches whole entries, so the leading tabs in the table count. A
    // change of indentation in the generator fails here.
    for (const QString &line : present)
        QVERIFY2(lines.contains(line), qPrintable(line));
    for (const QString &line : absent)
        QVERIFY2(!lines.contains(line), qPrintable(line));
    // The loaded code is the same single line for each combination of bars.
    QCOMPARE(js(run, e)->getLoadedCode(), QStringList{ "me._a.zvUpdatePosition();" });
    QCOMPARE(js(run, e)->getCssProperties().value(QStringLiteral("overflow")), QStringLiteral("hidden"));
    // The test sets no corner radius, and then the key has to be absent, not present with a zero
    // value.
    QVERIFY(!js(run, e)->getCssProperties().contains(QStringLiteral("border-radius")));
    QCOMPARE(nodeCheck(joined(lines), true), QString());
}

void TestJsSkinElementScrollarea::dragAndInertia()
{
    QSharedPointer<Skin> skin = newSkin();
    auto e = area(skin);
    GeneratorRun run(skin);
    QStringList x;
    // The function appends to the list it is given, so an empty one is passed to see its lines
    // alone.
    js(run, e)->addInertiaXCode(x);
    // Every 50 ms the speed shrinks to 65% and the content moves by it, until it drops below one
    // pixel. A start speed of 10 runs 6.5, 4.225, 2.746, 1.785, 1.160, 0.754 and so ends on the
    // sixth tick, about 300 ms later. The scroll call stands before the test, so the last small
    // step is still made.
    QCOMPARE(x, QStringList({ "\t\tlet inertiaInterval = setInterval(function() {",
                              "\t\t\tme._a.zvDragInertiaX *= 0.65;", "\t\t\tme._a.zvScrollByX(me._a.zvDragInertiaX);",
                              "\t\t\tif (Math.abs(me._a.zvDragInertiaX) < 1.0) {",
                              "\t\t\t\tclearInterval(inertiaInterval);", "\t\t\t}", "\t\t\t}, 50);" }));
    QStringList y;
    js(run, e)->addInertiaYCode(y);
    // Index 2 is the scroll call in the list above; here it must name the other axis in both the
    // function and the speed.
    QCOMPARE(y.at(2), QStringLiteral("\t\t\tme._a.zvScrollByY(me._a.zvDragInertiaY);"));
    QStringList drag;
    js(run, e)->addContentDragCode(drag);
    // The total is tied to the tail check below, which starts at index 48 and expects five lines.
    // Adding or removing a line means changing both numbers.
    QCOMPARE(drag.size(), 53);
    // The release is caught on the document while a drag lasts.
    QVERIFY(drag.contains(QStringLiteral("\tdocument.addEventListener('mouseup', me._a__content.mousetouchend);")));
    // removeEventListener() needs the very function object that was added, which is why both lines
    // name the stored mousetouchend and not an inline function.
    QVERIFY(drag.contains(QStringLiteral("\tdocument.removeEventListener('mouseup', me._a__content.mousetouchend);")));
    // Movement on either axis is enough, but it must exceed 10: a shift of exactly 10 is still a
    // click, 11 is a drag. This keeps a slightly unsteady press from counting as a drag.
    QVERIFY(drag.contains(QStringLiteral("\tif (Math.abs(eventX - me._a.zvDragStartX) > 10 || Math.abs(eventY - "
                                         "me._a.zvDragStartY) > 10) me._a.zvIsDragging = true;")));
    QCOMPARE(drag.mid(48), QStringList({ "els.onmousedown = me._a__content.mousetouchstart;",
                                         "els.ontouchstart = me._a__content.mousetouchstart;",
                                         "if (player.getOS() == 1 && navigator.maxTouchPoints > 0) {",
                                         "\tels.onpointerdown = me._a__content.mousetouchstart;", "}" }));
}

void TestJsSkinElementScrollarea::updateSizes_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<float>("value");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("pixels") << int(ElementUnitPixels) << 500.0f
                            << QStringList{ "\tvar contentWidth = 500;",
                                            "\tthis.zvContent.style.width = contentWidth + 'px';" };
    // The percentage becomes a factor, 50 to 0.5, and is applied to the area's client width when
    // the script runs, so the content follows a resized area.
    QTest::newRow("percent") << int(ElementUnitPercent) << 50.0f
                             << QStringList{ "\tvar contentWidth = me._a.clientWidth * 0.5;",
                                             "\tthis.zvContent.style.width = contentWidth + 'px';" };
    // Numbers are written with six significant digits, so 1234567 is pinned as 1.23457e+06, which
    // JavaScript reads as 1234570.
    QTest::newRow("large") << int(ElementUnitPixels) << 1234567.0f
                           << QStringList{ "\tvar contentWidth = 1.23457e+06;",
                                           "\tthis.zvContent.style.width = contentWidth + 'px';" };
    // Row and column units have no meaning of their own for the content size; 40 goes out as 40
    // pixels.
    QTest::newRow("rows as pixels") << int(ElementUnitRows) << 40.0f
                                    << QStringList{ "\tvar contentWidth = 40;",
                                                    "\tthis.zvContent.style.width = contentWidth + 'px';" };
    QTest::newRow("columns as pixels") << int(ElementUnitColumns) << 40.0f
                                       << QStringList{ "\tvar contentWidth = 40;",
                                                       "\tthis.zvContent.style.width = contentWidth + 'px';" };
    // The order is reversed here: the script can't know what calc() yields, so it sets the style
    // first and then reads the width back from the laid-out element.
    QTest::newRow("raw css") << int(ElementUnitRawCss) << 0.0f
                             << QStringList{ "\tthis.zvContent.style.width = 'calc(1px + \\'2\\')';",
                                             "\tvar contentWidth = this.zvContent.clientWidth;" };
    // The width comes from the extent that the script itself has measured, so the stored value of
    // 0 must not appear.
    QTest::newRow("auto") << int(ElementUnitAuto) << 0.0f
                          << QStringList{ "\tvar contentWidth = maxX - minX;",
                                          "\tthis.zvContent.style.width = contentWidth + 'px';" };
}

void TestJsSkinElementScrollarea::updateSizes()
{
    QFETCH(int, unit);
    QFETCH(float, value);
    QFETCH(QStringList, expected);
    QSharedPointer<Skin> skin = newSkin();
    auto e = area(skin);
    auto *a = as<SkinElementScrollarea>(e);
    a->innerWidthUnit = SkinElementUnit(unit);
    a->innerWidth = value;
    a->innerWidthCss = QStringLiteral("calc(1px + '2')");
    // With both bars off no bar code follows the size lines, which lets the tail of the function
    // be compared exactly.
    a->horScrollbar = a->vertScrollbar = ElementScrollbarNo;
    GeneratorRun run(skin);
    // Called for its side effect: the result is dropped and the lines are read from eventCode
    // afterwards.
    js(run, e)->getEvents();
    const QStringList lines = js(run, e)->eventCode.value(QStringLiteral("sizechanged"));
    const qsizetype at = lines.indexOf(QStringLiteral("\tthis.zvContent.style.top = this.zvContentTopOffset + 'px';"));
    // indexOf() gives -1 when the anchor line is missing. Without this test, mid(at + 1, 2) would
    // then compare the first two lines of the function and fail with a misleading message.
    QVERIFY(at > 0);
    QCOMPARE(lines.mid(at + 1, 2), expected);
    // Both modes "no": the re-layout test follows the placement lines directly.
    QCOMPARE(lines.mid(lines.size() - 5),
             QStringList({ "\tif(horScrollWasVisible != me._a.zvHorScrollVisible || vertScrollWasVisible != "
                           "me._a.zvVertScrollVisible) {",
                           "\t\tskin.updateSize(me._a);", "\t\tme._a.zvUpdatePosition();", "\t}", "}" }));
    // The lines are joined first so that this searches for a fragment anywhere in the text; on the
    // list, contains() would match whole lines only.
    QVERIFY(!joined(lines).contains(QStringLiteral("__horScrollBg")));
    QCOMPARE(nodeCheck(joined(lines), true), QString());
}

// Runs with a QCoreApplication and needs no display. The .moc include below is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestJsSkinElementScrollarea)
#include "tst_jsskinelementscrollarea.moc"
