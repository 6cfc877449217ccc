// Element logic blocks: the transition text, the function frame in both modes, the lines of
// every property, the binding to events and element handlers, and the initial states.
#include "logictestutil.h"

#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skinscript/jsskinelement.h"
#include "skinscript/logic/elementlogicblocks.h"

#include <QtTest>

namespace {

// Element variants for the data rows, which store them as int. Most name one element class.
// PercentBox is a container with a width of 50 percent, and the two AutoText kinds are one text
// class with word wrap off or on.
enum Kind {
    PercentBox,
    Container,
    Rectangle,
    Image,
    AutoText,
    AutoTextWrap,
    Cloner,
    ScrollArea,
    Video,
    Pdf,
    External,
    Seekbar,
    Timer,
    Marker
};

// Adds an element of the given kind under the parent and returns it. The id defaults to "e", which
// is why the expected scripts speak of me._e. Container has no case of its own and is made by the
// default branch, as is any number outside the enum.
QSharedPointer<SkinElement> addKind(const QSharedPointer<Skin> &skin, const QSharedPointer<SkinElement> &parent,
                                    int kind, const QString &id = QStringLiteral("e"))
{
    switch (kind) {
    case Rectangle: return addNew<SkinElementRectangle>(skin, parent, id);
    case Image: return addNew<SkinElementImage>(skin, parent, id);
    case AutoText:
    case AutoTextWrap: {
        auto e = addNew<SkinElementText>(skin, parent, id);
        auto *t = static_cast<SkinElementText *>(e.data());
        // Both text kinds size themselves to their content. Word wrap is the one difference, and
        // it decides whether a size block restores the width to 'auto' or to the element's own
        // width.
        t->autoSize = true;
        t->wordWrap = kind == AutoTextWrap;
        return e;
    }
    case Cloner: return addNew<SkinElementCloner>(skin, parent, id);
    case ScrollArea: return addNew<SkinElementScrollarea>(skin, parent, id);
    case Video: return addNew<SkinElementVideo>(skin, parent, id);
    case Pdf: return addNew<SkinElementPdf>(skin, parent, id);
    case External: return addNew<SkinElementExternal>(skin, parent, id);
    case Seekbar: return addNew<SkinElementSeekbar>(skin, parent, id);
    case Timer: return addNew<SkinElementTimer>(skin, parent, id);
    case Marker: return addNew<SkinElementMarker>(skin, parent, id);
    // A percent width lets a row prove that an unchanged half of a size value keeps its unit:
    // "-/5" must write 50% and not 50px.
    case PercentBox: {
        auto e = addNew<SkinElementContainer>(skin, parent, id);
        auto *r = static_cast<SkinElementResizable *>(e.data());
        r->wUnit = ElementUnitPercent;
        r->width = 50;
        return e;
    }
    default: return addNew<SkinElementContainer>(skin, parent, id);
    }
}

// The body of a block function as the scope defined it, one TAB less.
QStringList functionBody(const QStringList &init, const QString &head)
{
    // The head has to equal a whole line. The body ends at the first "}" without a tab, so the
    // closing braces of nested blocks, which are indented, do not end it early. Each body line
    // loses its first character, the tab of the function level. A head that is not found gives an
    // empty list.
    const qsizetype start = init.indexOf(head);
    if (start < 0)
        return {};
    QStringList body;
    for (qsizetype i = start + 1; i < init.size() && init.at(i) != QLatin1String("}"); ++i)
        body << init.at(i).mid(1);
    return body;
}

// Lines strictly between the line and the next line equal to end.
QStringList between(const QStringList &lines, const QString &from, const QString &end = QStringLiteral("\t}"))
{
    // The default end is a brace with exactly one tab, so a deeper "\t\t}" stays part of the
    // result. A missing start line gives a list with a "<no ...>" text instead of an empty list.
    // Otherwise a row that expects an empty branch would pass although the branch was never
    // written.
    const qsizetype start = lines.indexOf(from);
    if (start < 0)
        return { QStringLiteral("<no %1>").arg(from) };
    QStringList part;
    for (qsizetype i = start + 1; i < lines.size() && lines.at(i) != end; ++i)
        part << lines.at(i);
    return part;
}

// Own texts of the element's generator in expected lines: %W %H width and height, %X %Y position.
QStringList own(QStringList lines, JsSkinElement *js)
{
    // The expected lines arrive as a copy and are filled in place. Width, height and position come
    // from the generator's own element, so the tests compare how a block uses these texts, not how
    // they are formatted. Other percent signs, such as "%1" in the text row, stay as they are.
    for (QString &line : lines) {
        line.replace(QLatin1String("%W"), js->getWidthCSSFormatted());
        line.replace(QLatin1String("%H"), js->getHeightCSSFormatted());
        line.replace(QLatin1String("%X"), js->xPosCSSFormattedEvaluated());
        line.replace(QLatin1String("%Y"), js->yPosCSSFormattedEvaluated());
    }
    return lines;
}

// Result of one generator run. It owns the skin and the generator, because js is a plain pointer
// obtained from that generator and must not outlive it. Members are destroyed in reverse order, so
// the generator goes before the skin. Because of the unique_ptr, a Run can be moved but not
// copied.
struct Run
{
    QSharedPointer<Skin> skin;
    std::unique_ptr<JavaScriptSkin> generator;
    QMap<QString, QStringList> code;
    JsSkinElement *js = nullptr;
};

// Writes the logic blocks of one element and collects what they produced. The blocks must be on
// the element before the call. The code map is read after the blocks are written, while code bound
// to the element's own handlers is found in js->eventCode.
Run writeBlocks(const QSharedPointer<Skin> &skin, const QSharedPointer<SkinElement> &element)
{
    Run run;
    run.skin = skin;
    run.generator = prepared(skin);
    run.generator->rootScope->addElementLogicBlockCode(element);
    run.code = run.generator->rootScope->codeMap;
    run.js = run.generator->jsElement(element.data());
    return run;
}

// The usual condition of a block whose trigger does not matter to the test. It is written as
// "((player.getViewerSize().width > 1024))" and makes the block run on "sizechanged".
const Cond wide = widthOver(1024);

using Blocks = QList<QPair<int, bool>>;

} // namespace

class TestElementLogicBlocks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlaceholders(); }
    void transitionText_data();
    void transitionText();
    void exclusiveFrame();
    void additiveFrame();
    void blocksWithoutExpressions();
    void propertyLines_data();
    void propertyLines();
    void additiveLines_data();
    void additiveLines();
    void transitionNodes();
    void binding();
    void mediaAndTimerBinding();
    void initialStates();
    void hotspotTemplateRoot();
};

void TestElementLogicBlocks::transitionText_data()
{
    // The anchor decides which style properties a position block moves: 0 uses left and top, 8
    // uses right and bottom, and 4 centres the element with calc() on left and top.
    QTest::addColumn<int>("anchor");
    // property:enabled per block, time 300, ease, delay 0 unless the property is listed as delayed
    QTest::addColumn<Blocks>("blocks");
    QTest::addColumn<QString>("expected");
    using B = Blocks;
    // An enabled block lists time, easing and delay for each style property it touches. A disabled
    // one is still listed, with 0s, so alpha appears here as "opacity 0s".
    QTest::newRow("position and alpha, anchor 8")
        << 8 << B{ { LogicPropertyPosition, true }, { LogicPropertyAlpha, false } }
        << "right 300ms ease 0ms, bottom 300ms ease 0ms, opacity 0s";
    // On a centred element the position is calculated from the size, so a size transition also has
    // to cover left and top. The next row shows that anchor 0 needs width and height alone.
    QTest::newRow("size, anchor 4")
        << 4 << B{ { LogicPropertySize, true } }
        << "width 300ms ease 0ms, height 300ms ease 0ms, left 300ms ease 0ms, top 300ms ease 0ms";
    QTest::newRow("size, anchor 0") << 0 << B{ { LogicPropertySize, true } }
                                    << "width 300ms ease 0ms, height 300ms ease 0ms";
    QTest::newRow("size disabled") << 4 << B{ { LogicPropertySize, false } } << "width 0s, height 0s";
    // Scaling and angle both act on transform, so it is listed twice. The scaling entry comes
    // first although the angle block was added first: the order follows the properties, not the
    // blocks.
    QTest::newRow("scaling and angle") << 0 << B{ { LogicPropertyAngle, false }, { LogicPropertyScaling, true } }
                                       << "transform 300ms ease 0ms, transform 0s";
    // The two radius properties share one border-radius entry. It is expected here because the
    // image block is enabled, yet with 100ms, the time that the test gives to the border radius
    // block. With the image block alone, as in the next row, the entry carries that block's 300ms.
    QTest::newRow("radius disabled, image radius enabled")
        << 0 << B{ { LogicPropertyBorderRadius, false }, { LogicPropertyImageBorderRadius, true } }
        << "border-radius 100ms ease 0ms";
    QTest::newRow("image radius alone") << 0 << B{ { LogicPropertyImageBorderRadius, true } }
                                        << "border-radius 300ms ease 0ms";
    // Visibility has no transition entry, so a block for it leaves the text empty, even when
    // enabled.
    QTest::newRow("visible alone") << 0 << B{ { LogicPropertyVisible, true } } << "";
    // The blocks are added as text, border, background and listed as background, border, text,
    // which again shows the fixed order by property.
    QTest::newRow("colours") << 0
                             << B{ { LogicPropertyTextColor, true },
                                   { LogicPropertyBorderColor, false },
                                   { LogicPropertyBackgroundColor, true } }
                             << "background-color 300ms ease 0ms, border-color 0s, color 300ms ease 0ms";
}

void TestElementLogicBlocks::transitionText()
{
    QFETCH(int, anchor);
    QFETCH(Blocks, blocks);
    QFETCH(QString, expected);
    QSharedPointer<Skin> skin = newSkin();
    auto e = addKind(skin, skin->root, Rectangle);
    e->anchor = anchor;
    for (const auto &b : blocks) {
        auto block = addBlock(e, SkinElementLogicProperty(b.first), { { "1", { wide } } });
        block->transitionEnabled = b.second;
        // The border radius block gets a time of its own, so the expected text reveals which block
        // a shared entry took its time from. The value "1" and the condition play no part in the
        // text.
        block->transitionTime = b.first == LogicPropertyBorderRadius ? 100 : 300;
    }
    QCOMPARE(elementLogicTransition(*e), expected);
}

void TestElementLogicBlocks::exclusiveFrame()
{
    QSharedPointer<Skin> skin = newSkin();
    auto e = addKind(skin, skin->root, Container);
    // An own x position other than 0 makes the "-" in "-/0" visible: that half keeps the element's
    // 5px, while the 0 after the slash is written as 0px.
    e->m_dx = 5;
    // Both conditions can hold at once, and their order decides. At a width of 1100 the first
    // branch wins with state 0, at 800 the second gives state 1, and at 400 no condition holds and
    // the state is -1.
    addBlock(e, LogicPropertyPosition, { { "10/20", { wide } }, { "-/0", { widthOver(500) } } });
    // A second block of the same property is never used.
    addBlock(e, LogicPropertyPosition, { { "99/99", { wide } } });
    Run run = writeBlocks(skin, e);
    const QStringList init = run.code.value("_init");
    // The function first works out the new state and touches the styles only when it differs from
    // the stored one, so frequent calls cost little. The transition is set before the values, or
    // the change would not use it. The last branch handles state -1 and returns the element to its
    // own position.
    const QStringList expected = own({ "var newLogicStatePosition;",
                                       "if (",
                                       "\t((player.getViewerSize().width > 1024))",
                                       ")",
                                       "{",
                                       "\tnewLogicStatePosition = 0;",
                                       "}",
                                       "else if (",
                                       "\t((player.getViewerSize().width > 500))",
                                       ")",
                                       "{",
                                       "\tnewLogicStatePosition = 1;",
                                       "}",
                                       "else {",
                                       "\tnewLogicStatePosition = -1;",
                                       "}",
                                       "if (me._e.zvCurrentLogicStatePosition != newLogicStatePosition) {",
                                       "\tme._e.zvCurrentLogicStatePosition = newLogicStatePosition;",
                                       "\tme._e.style.transition='left 0s, top 0s';",
                                       "\tif (me._e.zvCurrentLogicStatePosition == 0) {",
                                       "\t\tme._e.style.left='10px';",
                                       "\t\tme._e.style.top='20px';",
                                       "\t}",
                                       "\telse if (me._e.zvCurrentLogicStatePosition == 1) {",
                                       "\t\tme._e.style.left='5px';",
                                       "\t\tme._e.style.top='0px';",
                                       "\t}",
                                       "\telse {",
                                       "\t\tme._e.style.left='%X';",
                                       "\t\tme._e.style.top='%Y';",
                                       "\t}",
                                       "}" },
                                     run.js);
    QCOMPARE(functionBody(init, "me._e.logicBlock_position = function() {"), expected);
    // The block is run once directly after its definition, as the last line of "_init", and again
    // from "_lateinit".
    QCOMPARE(init.mid(init.size() - 1), QStringList{ "me._e.logicBlock_position();" });
    QCOMPARE(init.count("me._e.logicBlock_position = function() {"), 1);
    QCOMPARE(run.code.value("_lateinit"), QStringList{ "me._e.logicBlock_position();" });
    // Two conditions depend on the viewer width, but the handler calls the function once. A second
    // call would find the state unchanged.
    QCOMPARE(run.code.value("sizechanged"), QStringList{ "me._e.logicBlock_position();" });
    QCOMPARE(nodeCheck(joined(init), true), QString());
}

void TestElementLogicBlocks::additiveFrame()
{
    QSharedPointer<Skin> skin = newSkin();
    auto e = addKind(skin, skin->root, Container);
    e->anchor = 8;
    e->m_dx = 10;
    e->m_dy = 7;
    // In an additive block the values are summed instead of chosen. At a width of 1100 both
    // conditions hold: deltaX is 1+3=4 and deltaY is 2+4=6, which gives right 14px and bottom 13px
    // from the own position 10/7. At 800 only the second counts, giving 13px and 11px.
    addBlock(e, LogicPropertyPosition, { { "1/2", { wide } }, { "3/4", { widthOver(500) } } }, true);
    Run run = writeBlocks(skin, e);
    const QStringList body = functionBody(run.code.value("_init"), "me._e.logicBlock_position = function() {");
    // The conditions are separate ifs without else, and each pushes its index. The two arrays are
    // compared as JSON text because JavaScript compares arrays by identity, so a newly built list
    // would always count as changed. The deltas start at 0 on each call and are added to the own
    // position, so repeated runs do not drift.
    QCOMPARE(body,
             (QStringList{
                 "var newConditionsTruePosition = [];",
                 "var deltaX = 0;",
                 "var deltaY = 0;",
                 "if (",
                 "\t((player.getViewerSize().width > 1024))",
                 ")",
                 "{",
                 "\tnewConditionsTruePosition.push(0);",
                 "}",
                 "if (",
                 "\t((player.getViewerSize().width > 500))",
                 ")",
                 "{",
                 "\tnewConditionsTruePosition.push(1);",
                 "}",
                 "if (JSON.stringify(me._e.zvConditionsTruePosition) != JSON.stringify(newConditionsTruePosition)) {",
                 "\tme._e.zvConditionsTruePosition = newConditionsTruePosition;",
                 "\tme._e.style.transition='right 0s, bottom 0s';",
                 "\tif (me._e.zvConditionsTruePosition.includes(0)) {",
                 "\t\tdeltaX += 1;",
                 "\t\tdeltaY += 2;",
                 "\t}",
                 "\tif (me._e.zvConditionsTruePosition.includes(1)) {",
                 "\t\tdeltaX += 3;",
                 "\t\tdeltaY += 4;",
                 "\t}",
                 "\tme._e.style.right=(10+deltaX) + 'px';",
                 "\tme._e.style.bottom=(7+deltaY) + 'px';",
                 "}" }));
    QCOMPARE(nodeCheck(joined(run.code.value("_init")), true), QString());
}

void TestElementLogicBlocks::blocksWithoutExpressions()
{
    QSharedPointer<Skin> skin = newSkin();
    auto e = addKind(skin, skin->root, Container);
    // Exclusive: "else {" with no "if" would not parse; nothing is written.
    addBlock(e, LogicPropertyAlpha, {});
    // Additive: a valid function that only records the empty list.
    addBlock(e, LogicPropertyAngle, {}, true);
    Run run = writeBlocks(skin, e);
    const QStringList init = run.code.value("_init");
    // The name must not occur in "_init" at all, not even as a call, because calling a function
    // that was never defined would stop the script.
    QVERIFY(!joined(init).contains("logicBlock_alpha"));
    QVERIFY(init.contains("me._e.logicBlock_angle = function() {"));
    QCOMPARE(nodeCheck(joined(init), true), QString());
}

void TestElementLogicBlocks::propertyLines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("property");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("transition"); // -1 off, else the time; the delay is 100
    QTest::addColumn<QStringList>("apply");
    QTest::addColumn<QStringList>("restore"); // empty: not compared

    // Stands for "do not compare" in the restore column. In the apply column the same empty list
    // is a real expectation, an empty branch. Three rows whose names end in "on an image" or "on a
    // container" do compare an empty restore list.
    const QStringList none;
    QTest::newRow("position right bottom")
        << int(Container) << 8 << int(LogicPropertyPosition) << "10/20" << -1
        << QStringList{ "\t\tme._e.style.right='10px';", "\t\tme._e.style.bottom='20px';" }
        << QStringList{ "\t\tme._e.style.right='%X';", "\t\tme._e.style.bottom='%Y';" };
    // A centred position is an offset from the middle. The x value 0 adds no term, while the y
    // value 10 adds "+ 10px" to the calc() text.
    QTest::newRow("position centred")
        << int(Container) << 4 << int(LogicPropertyPosition) << "0/10" << -1
        << QStringList{ "\t\tme._e.style.left = 'calc(50% - (%W / 2))';",
                        "\t\tme._e.style.top = 'calc(50% - (%H / 2) + (0px / 2) + 10px)';" }
        << QStringList{ "\t\tme._e.style.left='%X';", "\t\tme._e.style.top='%Y';" };
    // A position needs two parts separated by a slash. "15" has one, so the branch is written but
    // stays empty.
    QTest::newRow("position without pair")
        << int(Container) << 0 << int(LogicPropertyPosition) << "15" << -1 << none << none;
    // A cloner takes plain numbers in zvWidth and zvHeight and lays itself out in zvUpdate(), so
    // that call has to follow both assignments. The way back sets the style of the element
    // directly.
    QTest::newRow("size on a cloner") << int(Cloner) << 0 << int(LogicPropertySize) << "50/60" << -1
                                      << QStringList{ "\t\tme._e.zvWidth=50;", "\t\tme._e.zvHeight=60;",
                                                      "\t\tme._e.zvUpdate();", "\t\tskin.updateSize(me._e);" }
                                      << QStringList{ "\t\tme._e.style.width='%W';", "\t\tme._e.style.height='%H';",
                                                      "\t\tskin.updateSize(me._e);" };
    // An auto-sized text gets its size on the inner text node, not on the element itself. Its own
    // size is not a number, so both dimensions return to 'auto'.
    QTest::newRow("size auto text") << int(AutoText) << 4 << int(LogicPropertySize) << "50/60" << -1
                                    << QStringList{ "\t\tme._e__text.style.width='50px';",
                                                    "\t\tme._e__text.style.height='60px';",
                                                    "\t\tskin.updateSize(me._e);" }
                                    << QStringList{ "\t\tme._e__text.style.width='auto';",
                                                    "\t\tme._e__text.style.height='auto';",
                                                    "\t\tskin.updateSize(me._e);" };
    // With word wrap the text has a fixed width of its own. The centred left position is therefore
    // rewritten from the new width when the block applies, and from the own width when it is
    // restored. The height still goes back to 'auto'.
    QTest::newRow("size auto text with wrap")
        << int(AutoTextWrap) << 4 << int(LogicPropertySize) << "50/60" << -1
        << QStringList{ "\t\tme._e__text.style.width='50px';", "\t\tme._e__text.style.height='60px';",
                        "\t\tme._e.style.left = 'calc(50% - (50px / 2) + (2px / 2))';", "\t\tskin.updateSize(me._e);" }
        << QStringList{ "\t\tme._e__text.style.width='%W';", "\t\tme._e__text.style.height='auto';",
                        "\t\tme._e.style.left = 'calc(50% - (%W / 2) + (2px / 2))';", "\t\tskin.updateSize(me._e);" };
    // The "-" keeps the element's own width of 100px. The size update has to wait until the
    // transition has ended: 450 ms is 50 ms more than the 300 ms time plus the 100 ms delay.
    // Without a transition the same call is made at once.
    QTest::newRow("size after a transition")
        << int(Container) << 0 << int(LogicPropertySize) << "-/5" << 300
        << QStringList{ "\t\tme._e.style.width='100px';", "\t\tme._e.style.height='5px';",
                        "\t\tsetTimeout(function() {skin.updateSize(me._e);}, 450);" }
        << none;
    // "-" keeps the stored width with its own unit.
    QTest::newRow("size in percent") << int(PercentBox) << 0 << int(LogicPropertySize) << "-/5" << -1
                                     << QStringList{ "\t\tme._e.style.width='50%';", "\t\tme._e.style.height='5px';",
                                                     "\t\tskin.updateSize(me._e);" }
                                     << none;
    // The missing half of "2/-" falls back to the own scale of 1. The timed form stores me and the
    // element first and puts me back when the timer fires, since me may refer to something else by
    // then. The position update at 350 ms comes before the size update at 450 ms.
    QTest::newRow("scaling on a scroll area, timed")
        << int(ScrollArea) << 0 << int(LogicPropertyScaling) << "2/-" << 300
        << QStringList{ "\t\tme._e.zvParameter.sx = 2;",
                        "\t\tme._e.zvParameter.sy = 1;",
                        "\t\tme._e.style.transform=parameterToTransform(me._e.zvParameter);",
                        "\t\tvar that = me;",
                        "\t\tvar el = me._e;",
                        "\t\tsetTimeout(function() {me = that; el.zvUpdatePosition();}, 350);",
                        "\t\tsetTimeout(function() {skin.updateSize(me._e);}, 450);" }
        << none;
    // Without a transition the position update runs immediately, guarded by a test that the
    // function exists. Both scale factors are set before the transform is built from them.
    QTest::newRow("scaling on a scroll area, at once")
        << int(ScrollArea) << 0 << int(LogicPropertyScaling) << "0.5/0.25" << -1
        << QStringList{ "\t\tme._e.zvParameter.sx = 0.5;", "\t\tme._e.zvParameter.sy = 0.25;",
                        "\t\tme._e.style.transform=parameterToTransform(me._e.zvParameter);",
                        "\t\tif (me._e.zvUpdatePosition) me._e.zvUpdatePosition();", "\t\tskin.updateSize(me._e);" }
        << QStringList{ "\t\tme._e.zvParameter.sx = 1;", "\t\tme._e.zvParameter.sy = 1;",
                        "\t\tme._e.style.transform=parameterToTransform(me._e.zvParameter);",
                        "\t\tif (me._e.zvUpdatePosition) me._e.zvUpdatePosition();", "\t\tskin.updateSize(me._e);" };
    QTest::newRow("angle 45") << int(Image) << 0 << int(LogicPropertyAngle) << "45" << -1
                              << QStringList{ "\t\tme._e.zvParameter.a = 45;",
                                              "\t\tme._e.style.transform=parameterToTransform(me._e.zvParameter);" }
                              << QStringList{ "\t\tme._e.zvParameter.a = 0;",
                                              "\t\tme._e.style.transform=parameterToTransform(me._e.zvParameter);" };
    // The angle is taken as a whole number. A fraction is not rounded to 45 or 46 but gives 0.
    QTest::newRow("angle 45.5") << int(Image) << 0 << int(LogicPropertyAngle) << "45.5" << -1
                                << QStringList{ "\t\tme._e.zvParameter.a = 0;",
                                                "\t\tme._e.style.transform=parameterToTransform(me._e.zvParameter);" }
                                << none;
    // Only the exact text "true" counts, so "True" hides the element. The way back shows it again
    // unless its opacity is 0, so that the visible block does not override what an alpha block has
    // hidden. zvVisible records the wish for the alpha block to read.
    QTest::newRow("visible True")
        << int(Container) << 0 << int(LogicPropertyVisible) << "True" << -1
        << QStringList{ "\t\tme._e.style.visibility=\"hidden\";", "\t\tme._e.zvVisible=false;" }
        << QStringList{
               "\t\tme._e.style.visibility=(Number(me._e.style.opacity)>0||!me._e.style.opacity)?'inherit':'hidden';",
               "\t\tme._e.zvVisible=true;"
           };
    // A video that has not been loaded yet is loaded when it is shown, provided a source is known.
    QTest::newRow("visible video")
        << int(Video) << 0 << int(LogicPropertyVisible) << "true" << -1
        << QStringList{ "\t\tme._e.style.visibility=(Number(me._e.style.opacity)>0||!me._e.style.opacity)?'inherit':'"
                        "hidden';",
                        "\t\tif (me._e.zvVideoNotLoaded && me._e.zvVideoSource !== undefined) {",
                        "\t\t\tme._e.zvInitMedia(me._e.zvVideoSource);", "\t\t}", "\t\tme._e.zvVisible=true;" }
        << none;
    // The element must stay visible while it fades, so it is hidden by a timer at 605 ms: 500 ms
    // time plus 100 ms delay plus 5 ms. The callback looks at the opacity again, so an element
    // that was faded back in meanwhile is not hidden. On the way back, zvVisible keeps an element
    // hidden that the visible block has switched off.
    QTest::newRow("alpha 0, timed") << int(Container) << 0 << int(LogicPropertyAlpha) << "0" << 500
                                    << QStringList{ "\t\tsetTimeout(function() { if (me._e.style.opacity == 0.0) { "
                                                    "me._e.style.visibility=\"hidden\"; } }, 605);",
                                                    "\t\tme._e.style.opacity=0;" }
                                    << QStringList{ "\t\tme._e.style.visibility=me._e.zvVisible?'inherit':'hidden';",
                                                    "\t\tme._e.style.opacity=1;" };
    // Without a transition the hiding is immediate. A PDF element also gets its init function
    // called, without an address, if it has one.
    QTest::newRow("alpha 0 on a PDF") << int(Pdf) << 0 << int(LogicPropertyAlpha) << "0" << -1
                                      << QStringList{ "\t\tme._e.style.visibility=\"hidden\";",
                                                      "\t\tif (me._e.zvInitPdf) me._e.zvInitPdf();",
                                                      "\t\tme._e.style.opacity=0;" }
                                      << none;
    // A plain number is copied as it was typed, so ".5" does not turn into "0.5". Any opacity
    // above 0 makes the element visible again, subject to zvVisible.
    QTest::newRow("alpha .5 as stored")
        << int(Container) << 0 << int(LogicPropertyAlpha) << ".5" << -1
        << QStringList{ "\t\tme._e.style.visibility=me._e.zvVisible?'inherit':'hidden';",
                        "\t\tme._e.style.opacity=.5;" }
        << none;
    // A decimal comma is read as a point and the number is written anew. Copied as typed, "0,5"
    // would be a comma expression in JavaScript, and the opacity would end up as 0.
    QTest::newRow("alpha not a plain number")
        << int(Container) << 0 << int(LogicPropertyAlpha) << "0,5" << -1
        << QStringList{ "\t\tme._e.style.visibility=me._e.zvVisible?'inherit':'hidden';",
                        "\t\tme._e.style.opacity=0.5;" }
        << none;
    // A text that does not read as a number becomes 0, and the element is then treated like any
    // other with alpha 0, that is, hidden. No part of the text ends up in the script.
    QTest::newRow("alpha hostile") << int(Container) << 0 << int(LogicPropertyAlpha) << "1;alert(1)" << -1
                                   << QStringList{ "\t\tme._e.style.visibility=\"hidden\";",
                                                   "\t\tme._e.style.opacity=0;" }
                                   << none;
    // The fourth part is an alpha from 0 to 255 and is written as a fraction: 120/255 = 0.470588.
    // A colour with three parts is opaque and gets 1.
    QTest::newRow("background colour") << int(Rectangle) << 0 << int(LogicPropertyBackgroundColor) << "0/0/0/120" << -1
                                       << QStringList{ "\t\tme._e.style.backgroundColor=\"rgba(0,0,0,0.470588)\";" }
                                       << QStringList{ "\t\tme._e.style.backgroundColor=\"rgba(255,255,255,1)\";" };
    // An image has no background colour of its own to return to, so the branch for state -1 is
    // expected to be empty. The row name makes the test compare this.
    QTest::newRow("background colour on an image")
        << int(Image) << 0 << int(LogicPropertyBackgroundColor) << "1/2/3" << -1
        << QStringList{ "\t\tme._e.style.backgroundColor=\"rgba(1,2,3,1)\";" } << QStringList{};
    // Individual border colours need all four parts. With three, the first colour is used for the
    // whole border. The next row gives four, and they are written in the order they are stored.
    QTest::newRow("border colour, three parts")
        << int(Rectangle) << 0 << int(LogicPropertyBorderColor) << "1/2/3|4/5/6|7/8/9" << -1
        << QStringList{ "\t\tme._e.style.borderColor=\"rgba(1,2,3,1)\";" } << none;
    QTest::newRow("border colour, four parts")
        << int(Rectangle) << 0 << int(LogicPropertyBorderColor) << "1/2/3|4/5/6|7/8/9|0/0/0/0" << -1
        << QStringList{ "\t\tme._e.style.borderColor=\"rgba(1,2,3,1) rgba(4,5,6,1) rgba(7,8,9,1) rgba(0,0,0,0)\";" }
        << none;
    // Each of the four parts gets its own px unit. A single value, as in the next row, is written
    // once for all corners.
    QTest::newRow("border radius four") << int(Rectangle) << 0 << int(LogicPropertyBorderRadius) << "4|4|0|0" << -1
                                        << QStringList{ "\t\tme._e.style.borderRadius=\"4px 4px 0px 0px\";" }
                                        << QStringList{ "\t\tme._e.style.borderRadius=\"0px\";" };
    QTest::newRow("border radius one") << int(Rectangle) << 0 << int(LogicPropertyBorderRadius) << "6" << -1
                                       << QStringList{ "\t\tme._e.style.borderRadius=\"6px\";" } << none;
    // A radius that is not a number is still written, but its quotes are escaped, so the text
    // stays inside the JavaScript string.
    QTest::newRow("border radius hostile")
        << int(Rectangle) << 0 << int(LogicPropertyBorderRadius) << "6\";alert(1);\"" << -1
        << QStringList{ "\t\tme._e.style.borderRadius=\"6\\\";alert(1);\\\"px\";" } << none;
    QTest::newRow("text colour on an auto text") << int(AutoText) << 0 << int(LogicPropertyTextColor) << "255/0/0" << -1
                                                 << QStringList{ "\t\tme._e.style.color=\"rgba(255,0,0,1)\";" }
                                                 << QStringList{ "\t\tme._e.style.color=\"rgba(0,0,0,1)\";" };
    QTest::newRow("cloner repeat") << int(Cloner) << 0 << int(LogicPropertyClonerRepeat) << "3" << -1
                                   << QStringList{ "\t\tme._e.zvNumRepeat = 3;", "\t\tme._e.zvUpdate();" }
                                   << QStringList{ "\t\tme._e.zvNumRepeat = 1;", "\t\tme._e.zvUpdate();" };
    // Slashes and single quotes are escaped, and the $(hid) placeholder leaves the string and
    // becomes an expression. Because it stands at the end of the address, an empty string literal
    // follows it.
    QTest::newRow("external url")
        << int(External) << 0 << int(LogicPropertyExternalUrl) << "http://x/?a='b'&n=$(hid)" << -1
        << QStringList{ "\t\tme._e.zvSetImage(\"http:\\/\\/x\\/?a=\\'b\\'&n=\"+player.hotspot.id+\"\");" } << none;
    // A file is copied into "media/" with the element's own and addressed there, percent-encoded.
    QTest::newRow("pdf file") << int(Pdf) << 0 << int(LogicPropertyPdfFile) << "docs/a'b.pdf" << -1
                              << QStringList{ "\t\tme._e.zvInitPdf('media\\/a%27b.pdf');" } << none;
    // An address with a scheme is passed on unchanged apart from the escaped slashes. It gets no
    // "media/" prefix, unlike the file in the row before.
    QTest::newRow("pdf address") << int(Pdf) << 0 << int(LogicPropertyPdfFile) << "https://x.invalid/a.pdf" << -1
                                 << QStringList{ "\t\tme._e.zvInitPdf('https:\\/\\/x.invalid\\/a.pdf');" } << none;
    // A property that the element type does not support leaves both branches empty, but the
    // function itself is still written and has to parse. The row after this one checks the same
    // for a repeat count on a container.
    QTest::newRow("pdf file on an image")
        << int(Image) << 0 << int(LogicPropertyPdfFile) << "a.pdf" << -1 << QStringList{} << QStringList{};
    QTest::newRow("cloner repeat on a container")
        << int(Container) << 0 << int(LogicPropertyClonerRepeat) << "3" << -1 << QStringList{} << QStringList{};
    QTest::newRow("tab index -1") << int(Container) << 0 << int(LogicPropertyTabIndex) << "-1" << -1
                                  << QStringList{ "\t\tme._e.setAttribute('tabindex', '-1');" }
                                  << QStringList{ "\t\tme._e.setAttribute('tabindex', '-1');" };
    // A text that is not a number gives tab index 0, while -1 in the row before is a valid value
    // and is kept.
    QTest::newRow("tab index abc") << int(Container) << 0 << int(LogicPropertyTabIndex) << "abc" << -1
                                   << QStringList{ "\t\tme._e.setAttribute('tabindex', '0');" } << none;
    // Blanks around the commas are dropped and the names are joined with spaces. className
    // replaces the complete list, so the two base classes are written each time. The trailing
    // space on the way back is what remains when the element has no classes of its own.
    QTest::newRow("css classes") << int(Image) << 0 << int(LogicPropertyCssClasses) << "a, b,c" << -1
                                 << QStringList{ "\t\tme._e.className = 'zvskin zvskin_image a b c';" }
                                 << QStringList{ "\t\tme._e.className = 'zvskin zvskin_image ';" };
    // The placeholder $(ap) becomes %1 in the text, and its value is pushed to params, so the
    // translated text can place it freely. The block replaces the update function and calls it at
    // once. That function touches the document only when the resulting text has changed.
    QTest::newRow("text") << int(AutoText) << 0 << int(LogicPropertyText) << "pan $(ap)" << -1
                          << QStringList{ "\t\tif (me._e.zvUpdateText) {",
                                          "\t\tme._e.zvUpdateText=function() {",
                                          "\t\t\tvar params = [];",
                                          "\t\t\tparams.push(player._(String(player.getPanN().toFixed(1))));",
                                          "\t\t\tvar hs = player._(\"pan %1\", params);",
                                          "\t\t\tif (hs!=this.zvText) {",
                                          "\t\t\t\tthis.zvText=hs;",
                                          "\t\t\t\tthis.zvTextDiv.innerHTML=hs;",
                                          "\t\t\t\tif (this.zvUpdatePosition) this.zvUpdatePosition();",
                                          "\t\t\t}",
                                          "\t\t}",
                                          "\t\tme._e.zvUpdateText();",
                                          "\t\t} else {",
                                          "\t\t\tif (me._e.zvUpdatePosition) me._e.zvUpdatePosition();",
                                          "\t\t}" }
                          << none;
}

// Writes a single block with one value under one condition and compares the two branches that
// matter: state 0, where the value applies, and the final else, where the element gets its own
// value back.
void TestElementLogicBlocks::propertyLines()
{
    QFETCH(int, kind);
    QFETCH(int, anchor);
    QFETCH(int, property);
    QFETCH(QString, value);
    QFETCH(int, transition);
    QFETCH(QStringList, apply);
    QFETCH(QStringList, restore);
    QSharedPointer<Skin> skin = newSkin();
    auto e = addKind(skin, skin->root, kind);
    e->anchor = anchor;
    auto block = addBlock(e, SkinElementLogicProperty(property), { { value, { wide } } });
    // A transition of -1 switches the block's transition off, and qMax keeps the time from going
    // negative. The delay of 100 is set in either case, so rows without a transition also show
    // that it has no effect there.
    block->transitionEnabled = transition >= 0;
    block->transitionTime = qMax(transition, 0);
    block->transitionDelay = 100;
    Run run = writeBlocks(skin, e);
    const QString keyword = logicPropertyMap.value(SkinElementLogicProperty(property));
    const QStringList body =
        functionBody(run.code.value("_init"), QStringLiteral("me._e.logicBlock_%1 = function() {").arg(keyword));
    // The state variable spells the property differently from the function name, so it is taken
    // from the first line of the body: "var newLogicStatePosition;" without its first 17
    // characters and the final semicolon leaves "Position".
    QCOMPARE(
        between(body, QStringLiteral("\tif (me._e.zvCurrentLogicState%1 == 0) {").arg(body.first().mid(17).chopped(1))),
        own(apply, run.js));
    // An empty restore list normally means that the row makes no statement about the way back. The
    // rows recognised by these name parts do expect an empty branch, so renaming them changes what
    // is tested.
    if (!restore.isEmpty() || QByteArray(QTest::currentDataTag()).contains(" on an image") ||
        QByteArray(QTest::currentDataTag()).contains("on a container"))
        QCOMPARE(between(body, QStringLiteral("\telse {")), own(restore, run.js));
    QCOMPARE(nodeCheck(joined(run.code.value("_init")), true), QString());
}

void TestElementLogicBlocks::additiveLines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("property");
    QTest::addColumn<QStringList>("apply");
    QTest::addColumn<QStringList>("closing");
    // The deltas are added to the own size of 100. With the value 10/20 the width becomes 110px
    // and left becomes calc(50% - (110px / 2)), so the element stays centred while it grows.
    QTest::newRow("size") << int(Container) << 4 << int(LogicPropertySize)
                          << QStringList{ "\t\tdeltaW += 10;", "\t\tdeltaH += 20;" }
                          << QStringList{ "\tme._e.style.width=(100+deltaW) + 'px';",
                                          "\tme._e.style.height=(100+deltaH) + 'px';",
                                          "\tme._e.style.left = 'calc(50% - (' + (100+deltaW) +'px / 2))';",
                                          "\tme._e.style.top = 'calc(50% - (' + (100+deltaH) +'px / 2))';",
                                          "\t\tskin.updateSize(me._e);" };
    // The angle has a single delta, added to the own angle of 0.
    QTest::newRow("angle") << int(Container) << 0 << int(LogicPropertyAngle) << QStringList{ "\t\tdeltaAngle += 10;" }
                           << QStringList{ "\tme._e.zvParameter.a = 0 + deltaAngle;",
                                           "\tme._e.style.transform=parameterToTransform(me._e.zvParameter);" };
    // The sum is placed inside the calc() text, so the deltas 10 and 20 shift the element from its
    // centred position instead of replacing it.
    QTest::newRow("position centred")
        << int(Container) << 4 << int(LogicPropertyPosition) << QStringList{ "\t\tdeltaX += 10;", "\t\tdeltaY += 20;" }
        << QStringList{ "\tme._e.style.left = 'calc(50% - (%W / 2) + (0px / 2) + ' + (0+deltaX) + 'px)';",
                        "\tme._e.style.top = 'calc(50% - (%H / 2) + (0px / 2) + ' + (0+deltaY) + 'px)';" };
    // Scaling has no additive form: the holding lines, then the own values.
    QTest::newRow("scaling") << int(Container) << 0 << int(LogicPropertyScaling)
                             << QStringList{ "\t\tme._e.zvParameter.sx = 10;", "\t\tme._e.zvParameter.sy = 20;",
                                             "\t\tme._e.style.transform=parameterToTransform(me._e.zvParameter);",
                                             "\t\tskin.updateSize(me._e);" }
                             << QStringList{ "\t\tme._e.zvParameter.sx = 1;", "\t\tme._e.zvParameter.sy = 1;",
                                             "\t\tme._e.style.transform=parameterToTransform(me._e.zvParameter);",
                                             "\t\tskin.updateSize(me._e);" };
}

void TestElementLogicBlocks::additiveLines()
{
    QFETCH(int, kind);
    QFETCH(int, anchor);
    QFETCH(int, property);
    QFETCH(QStringList, apply);
    QFETCH(QStringList, closing);
    QSharedPointer<Skin> skin = newSkin();
    auto e = addKind(skin, skin->root, kind);
    e->anchor = anchor;
    // The expected size lines contain 100+deltaH, so the height is set here instead of relying on
    // a default. The cast holds because the rows use containers.
    static_cast<SkinElementResizable *>(e.data())->height = 100;
    addBlock(e, SkinElementLogicProperty(property), { { "10/20", { wide } } }, true);
    // The shared value "10/20" is a pair, but an angle is one number, so it is replaced before the
    // code is written.
    if (property == LogicPropertyAngle)
        e->logicBlocks.first()->expressions.first()->newValue = QStringLiteral("10");
    Run run = writeBlocks(skin, e);
    const QString keyword = logicPropertyMap.value(SkinElementLogicProperty(property));
    const QStringList body =
        functionBody(run.code.value("_init"), QStringLiteral("me._e.logicBlock_%1 = function() {").arg(keyword));
    // The pattern leaves the property part of the variable name open, so one search serves all
    // rows. The branch cannot be the first line, since the condition list is always declared
    // before it.
    const qsizetype branch =
        body.indexOf(QRegularExpression("^\tif \\(me\\._e\\.zvConditionsTrue.*includes\\(0\\)\\) \\{$"));
    QVERIFY(branch > 0);
    const qsizetype end = body.indexOf("\t}", branch);
    QCOMPARE(body.mid(branch + 1, end - branch - 1), own(apply, run.js));
    // The closing lines lie between the end of the branch and the last brace, which closes the
    // surrounding if. With two closing lines that brace sits at end+3, the body has end+4 lines,
    // and the length works out as 2.
    QCOMPARE(body.mid(end + 1, body.size() - end - 2), own(closing, run.js));
    QCOMPARE(nodeCheck(joined(run.code.value("_init")), true), QString());
}

// An auto text with these three blocks has to set its transition on three nodes: the inner text,
// the sub element and the element itself. Each gets the same complete text, which covers all
// blocks, because setting the style replaces what was there before.
void TestElementLogicBlocks::transitionNodes()
{
    QSharedPointer<Skin> skin = newSkin();
    auto e = addKind(skin, skin->root, AutoText);
    addBlock(e, LogicPropertyTextColor, { { "1/2/3", { wide } } });
    addBlock(e, LogicPropertyImageBorderRadius, { { "3", { wide } } });
    addBlock(e, LogicPropertyAlpha, { { "1", { wide } } });
    Run run = writeBlocks(skin, e);
    const QString init = joined(run.code.value("_init"));
    const QString transition = elementLogicTransition(*e);
    QVERIFY(init.contains("\tme._e__text.style.transition='" + transition + "';"));
    QVERIFY(init.contains("\tme._e.zvSubElement.style.transition='" + transition + "';"));
    QVERIFY(init.contains("\tme._e.style.transition='" + transition + "';"));
}

// Checks which events call a block. Each block gets a trigger of its own kind, so a call found
// under an event points back to one condition. Player events are looked up in the code map and the
// element's own mouse events in eventCode.
void TestElementLogicBlocks::binding()
{
    QSharedPointer<Skin> skin = newSkin();
    auto parent = addKind(skin, skin->root, Container, QStringLiteral("p"));
    auto e = addKind(skin, parent, Image);
    Cond pan{ LogicTriggerPan, LogicComparisonGreater, "10" };
    Cond tilt{ LogicTriggerTilt, LogicComparisonGreater, "10" };
    Cond tags{ LogicTriggerTags, LogicComparisonContain, "a" };
    Cond active{ LogicTriggerActive, LogicComparisonEqual, "true" };
    Cond over{ LogicTriggerMouseOver, LogicComparisonEqual, "true" };
    Cond down{ LogicTriggerMouseDown, LogicComparisonEqual, "true" };
    Cond parentOver{ LogicTriggerMouseOverParent, LogicComparisonEqual, "true" };
    // No variable named "nowhere" is added to the skin. The block that depends on it is still
    // expected to be bound, to "changenode", "configloaded" and "sizechanged".
    Cond missing{ LogicTriggerVariable, LogicComparisonEqual, "1", LogicOperatorAnd, "nowhere" };
    addBlock(e, LogicPropertyPosition, { { "1/1", { pan, tilt } } });
    addBlock(e, LogicPropertyScaling, { { "1/1", { tags } }, { "2/2", { active } } });
    addBlock(e, LogicPropertyAlpha, { { "1", { over } } });
    addBlock(e, LogicPropertyAngle, { { "1", { down } } });
    addBlock(e, LogicPropertyVisible, { { "true", { parentOver } } });
    addBlock(e, LogicPropertyTabIndex, { { "1", { missing } } });
    Run run = writeBlocks(skin, e);
    const auto call = [](const char *p) { return QStringLiteral("me._e.logicBlock_%1();").arg(QLatin1String(p)); };
    // Pan and tilt both report through the same event, and the block is called once for them.
    QCOMPARE(run.code.value("positionchanged"), QStringList{ call("position") });
    // Tags and the active state each add their own call here, so scaling appears twice. The
    // repetition does no harm, since the second call finds the state unchanged.
    QCOMPARE(run.code.value("changenode"), (QStringList{ call("scaling"), call("scaling"), call("tabindex") }));
    QCOMPARE(run.code.value("configloaded"), QStringList{ call("tabindex") });
    QCOMPARE(run.code.value("sizechanged"), QStringList{ call("tabindex") });
    QCOMPARE(run.js->eventCode.value("mouseover"), QStringList{ call("alpha") });
    // The mouse-down block is also bound to "mouseout", so the pressed state can end when the
    // pointer leaves. Angle comes before alpha although it was added later, again in the order of
    // the properties.
    QCOMPARE(run.js->eventCode.value("mouseout"), (QStringList{ call("angle"), call("alpha") }));
    QCOMPARE(run.js->eventCode.value("mousedown"), QStringList{ call("angle") });
    QCOMPARE(run.js->eventCode.value("mouseup"), QStringList{ call("angle") });
    // The parent trigger: defined and run at start-up only; the parent's handlers call it.
    QCOMPARE(run.code.value("_init").count(call("visible")), 1);
    QCOMPARE(run.code.value("_lateinit").count(call("visible")), 1);
    // Names that start with an underscore are skipped because "_init" and "_lateinit" are checked
    // just above. Under any other event a call would be wrong, so the failing key is printed.
    for (auto it = run.code.constBegin(); it != run.code.constEnd(); ++it)
        if (!it.key().startsWith('_'))
            QVERIFY2(!it.value().contains(call("visible")), qPrintable(it.key()));
}

// The same condition, "is active", is bound to different events depending on the element type,
// since each type becomes active in its own way.
void TestElementLogicBlocks::mediaAndTimerBinding()
{
    const Cond active{ LogicTriggerActive, LogicComparisonEqual, "true" };
    const QString call = QStringLiteral("me._e.logicBlock_alpha();");
    // The lists hold the expected code per event. The list ended is used for three events,
    // "videoended", "videopaused" and "videostarted", which must carry the same code.
    struct Case
    {
        int kind;
        QStringList changenode, configloaded, ended, timer;
    };
    // Media events reach the code of each interested element, so the call is guarded: it runs when
    // the event names this element's own video or comes without arguments. A seekbar compares with
    // the media element it controls instead.
    const QString video =
        QStringLiteral("if (typeof args == 'undefined' || args['video'] == me._e__vid) { %1 };").arg(call);
    const QString bar =
        QStringLiteral("if (typeof args == 'undefined' || args['video'] == me._e.mediaEl) { %1 };").arg(call);
    // A marker is bound twice to the node change, a seekbar not at all. A timer additionally uses
    // an event of its own, "c_timer", which is kept with the element.
    const QList<Case> cases{ { Marker, { call, call }, {}, {}, {} },
                             { Video, { call }, { call }, { video }, {} },
                             { Seekbar, {}, { call }, { bar }, {} },
                             { Timer, { call }, {}, {}, { call } } };
    for (const Case &c : cases) {
        QSharedPointer<Skin> skin = newSkin();
        auto e = addKind(skin, skin->root, c.kind);
        addBlock(e, LogicPropertyAlpha, { { "1", { active } } });
        Run run = writeBlocks(skin, e);
        QCOMPARE(run.code.value("changenode"), c.changenode);
        QCOMPARE(run.code.value("configloaded"), c.configloaded);
        QCOMPARE(run.code.value("videoended"), c.ended);
        QCOMPARE(run.code.value("videopaused"), c.ended);
        QCOMPARE(run.code.value("videostarted"), c.ended);
        QCOMPARE(run.js->eventCode.value("c_timer"), c.timer);
    }
}

void TestElementLogicBlocks::initialStates()
{
    QSharedPointer<Skin> skin = newSkin();
    auto e = addKind(skin, skin->root, Container);
    auto generator = prepared(skin);
    QCOMPARE(initialLogicStates(*e), QStringList());
    // A border radius block has no initial state line, so the list stays empty. Not every property
    // is given one.
    addBlock(e, LogicPropertyBorderRadius, { { "1", { wide } } });
    QCOMPARE(initialLogicStates(*e), QStringList());
    addBlock(e, LogicPropertyAlpha, { { "1", { wide } } });
    // Scaling is marked additive but starts with a state number like an exclusive block, because
    // it has no additive form. The position block, also additive, starts with an empty list of
    // true conditions.
    addBlock(e, LogicPropertyScaling, { { "1/1", { wide } } }, true);
    addBlock(e, LogicPropertyPosition, { { "1/1", { wide } } }, true);
    addBlock(e, LogicPropertySize, { { "1/1", { wide } } });
    addBlock(e, LogicPropertyCssClasses, { { "a", { wide } } });
    // The lines follow the order of the properties, not the order in which the blocks were added.
    // The value -1 is the state for "no condition holds", and the empty list is its additive
    // counterpart. A first run in which nothing applies therefore sees no change and leaves the
    // styles alone.
    QCOMPARE(initialLogicStates(*e),
             (QStringList{ "me._e.zvConditionsTruePosition = [];", "me._e.zvCurrentLogicStateSize = -1;",
                           "me._e.zvCurrentLogicStateScaling = -1;", "me._e.zvCurrentLogicStateAlpha = -1;",
                           "me._e.zvCurrentLogicStateCssClasses = -1;" }));
}

// The template root's own blocks are written in its class.
void TestElementLogicBlocks::hotspotTemplateRoot()
{
    QSharedPointer<Skin> skin = newSkin();
    auto templ = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("hs"));
    addBlock(templ, LogicPropertyAlpha, { { "0.5", { Cond{ LogicTriggerMouseOver, LogicComparisonEqual, "true" } } } });
    const QStringList script = generateScript(skin);
    // QStringList::indexOf compares a pattern with the whole line, so ".*" is needed on both sides
    // of the class name.
    const qsizetype klass = script.indexOf(QRegularExpression(".*function SkinHotspotClass_hs\\(.*"));
    const qsizetype definition =
        script.indexOf(QRegularExpression("\\t*me\\._hs\\.logicBlock_alpha = function\\(\\) \\{"));
    QVERIFY(klass >= 0);
    // The block has to be defined after the head of the class, where me._hs belongs to the single
    // hotspot instance.
    QVERIFY(definition > klass);
    QCOMPARE(nodeCheck(joined(script)), QString());
}

// The tests produce and compare text, so a main without GUI support is enough.
QTEST_GUILESS_MAIN(TestElementLogicBlocks)
#include "tst_elementlogicblocks.moc"
