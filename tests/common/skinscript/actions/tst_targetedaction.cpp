// Actions aimed at elements: target references in every kind of code scope, element loops of
// pattern targets, and the exact lines of the geometry, appearance, content and media types.
#include "support/actiontestutil.h"

#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skinscript/actions/actioncodehelpers.h"
#include "skinscript/actions/targetedaction.h"
#include "skinscript/skintext.h"

#include <QtTest>

namespace {

// One element of every kind the action types tell apart, all in the root scope.
QSharedPointer<Skin> kindsSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    // The acting element of the tests: lines(), pdfPages(), textContent() and unreachableMedia()
    // look it up by this name and make it the owner of their action, so renaming it breaks all
    // four.
    auto top = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("top"));
    addNew<SkinElementContainer>(skin, top, QStringLiteral("box"));
    addNew<SkinElementScrollarea>(skin, skin->root, QStringLiteral("area"));
    auto txt = addNew<SkinElementText>(skin, skin->root, QStringLiteral("txt"));
    // An auto-sized text takes a new size on its inner me._txt__text element, while txt2 below,
    // without the flag, takes it on me._txt2 itself.
    static_cast<SkinElementText *>(txt.data())->autoSize = true;
    addNew<SkinElementText>(skin, skin->root, QStringLiteral("txt2"));
    auto pct = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("pct"));
    // Percent units make a size action write '50%' where the plain box gets '50px' for the same
    // value.
    static_cast<SkinElementResizable *>(pct.data())->wUnit = ElementUnitPercent;
    static_cast<SkinElementResizable *>(pct.data())->hUnit = ElementUnitPercent;
    auto mid = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("mid"));
    // This anchor makes size actions write left and top as well, as calc(50% - half the new size),
    // so that the element stays centred when its size changes.
    mid->anchor = 4;
    addNew<SkinElementExternal>(skin, skin->root, QStringLiteral("ext"));
    auto ext2 = addNew<SkinElementExternal>(skin, skin->root, QStringLiteral("ext2"));
    // Showing ext reloads its src from zvText, and clearing this flag on ext2 leaves those
    // assignments out. The two "show ... external" rows need one element of each sort.
    static_cast<SkinElementExternal *>(ext2.data())->unloadOnHide = false;
    auto list = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("list"));
    // These two sit inside a cloner, so code of the root scope has no direct name for them.
    // unreachableMedia() depends on that.
    addNew<SkinElementVideo>(skin, list, QStringLiteral("cvid"));
    addNew<SkinElementLottie>(skin, list, QStringLiteral("clot"));
    addNew<SkinElementTimer>(skin, skin->root, QStringLiteral("tim"));
    addNew<SkinElementVideo>(skin, skin->root, QStringLiteral("vid"));
    addNew<SkinElementSeekbar>(skin, skin->root, QStringLiteral("bar"));
    addNew<SkinElementPdf>(skin, skin->root, QStringLiteral("pdf"));
    addNew<SkinElementImage>(skin, skin->root, QStringLiteral("img"));
    addNew<SkinElementLottie>(skin, skin->root, QStringLiteral("lot"));
    auto lotb = addNew<SkinElementLottie>(skin, skin->root, QStringLiteral("lotb"));
    // Stopping a backwards animation means jumping to its last frame instead of calling stop(),
    // which is why lot and lotb exist side by side.
    static_cast<SkinElementLottie *>(lotb.data())->animationBackwards = true;
    auto hs = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("hs"));
    addNew<SkinElementContainer>(skin, hs, QStringLiteral("hsbox"));
    addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("btn1"));
    addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("btn2"));
    auto spot = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("spot"));
    // Fractions of both signs show how a position is made whole: 12.7 becomes 12 and -3.2 becomes
    // -3, so the value is cut towards zero. Rounding would give 13, and rounding down would give
    // -4.
    spot->m_dx = 12.7;
    spot->m_dy = -3.2;
    return skin;
}

QStringList transition(const QString &r, const QString &spec)
{
    // The spec is split at single spaces into duration, timing function and delay: "200ms linear
    // 100ms" gives "200ms", "linear" and "100ms". A second space between two parts would produce
    // an empty part.
    return addTransition(r, spec.section(' ', 0, 0), spec.section(' ', 1, 1), spec.section(' ', 2, 2));
}

QStringList loop(const QString &pattern, bool regex, const QStringList &body)
{
    // The pattern is put between the quotes as it is, so it must not contain a quote or a
    // backslash that the generator would escape. The second argument of findElements tells a
    // regular expression from a plain name.
    QStringList lines{ QStringLiteral("var list=me.findElements(\"%1\",%2);").arg(pattern, regex ? "true" : "false"),
                       "while(list.length>0) {", "\tvar e=list.pop();" };
    // Body lines go one tab deeper. An empty body still gives the complete loop of four lines,
    // which the "no branch pattern" row uses.
    for (const QString &line : body)
        lines << "\t" + line;
    lines << "}";
    return lines;
}

QString transform(const QString &r)
{
    // arg() replaces each %1 with the same reference, so the element that is styled is also the
    // one whose parameter is read.
    return QStringLiteral("%1.style.transform=parameterToTransform(%1.zvParameter);").arg(r);
}

QString visible(const QString &r)
{
    // Opacity alone does not make an element visible: zvVisible, which show and hide maintain,
    // decides, so an element hidden by an action stays hidden when its opacity changes.
    return QStringLiteral("%1.style.visibility=%1.zvVisible?'inherit':'hidden';").arg(r);
}

QStringList tabbed(const QStringList &lines)
{
    QStringList out;
    for (const QString &line : lines)
        out << "\t" + line;
    return out;
}

QStringList &writtenLines()
{
    // The list lives as long as the process and is handed out by reference, so lines() and
    // textContent() can append to it and writtenLinesParse() sees the sum of all rows that passed.
    static QStringList lines;
    return lines;
}

} // namespace

class TestTargetedAction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlaceholders(); }
    void lines_data();
    void lines();
    void references();
    void pdfPages();
    void textContent();
    void unreachableMedia();
    // Qt Test runs the slots in the order they are declared, so this one has to stay last. Run
    // alone by name it finds an empty list and fails on its size check.
    void writtenLinesParse();
};

void TestTargetedAction::lines_data()
{
    // QFETCH in lines() finds these columns by name and type, so a change here needs the same
    // change there.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("value2");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("time");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QStringList>("lines");
    // A time of -1 stands for "not set" and lets the action type use its own duration. The
    // defaults keep value2, time and delay out of the rows that do not need them.
    const auto row = [](const char *name, int type, const QString &value, const QString &target,
                        const QStringList &lines, const QString &value2 = QString(), int time = -1, int delay = 0) {
        // The stream order must follow the addColumn() order, which differs from the parameter
        // order of the lambda: value2 comes third here but is passed after the expected lines.
        QTest::newRow(name) << type << value << value2 << target << time << delay << lines;
    };
    const QString box = QStringLiteral("me._box");
    const QString none = QStringLiteral("me._box.style.transition='none';");
    const QString area = QStringLiteral("me._area");

    // Position.
    row("setposition", ActionTypeSetPosition, "10/20", "box",
        { none, "me._box.zvParameter.rx=10;me._box.zvParameter.ry=20;", transform(box) });
    // A value that is neither a pair nor the name of an element gives no code at all, not even the
    // line that resets the transition.
    row("setposition names nothing", ActionTypeSetPosition, "nowhere", "box", {});
    // The position is read from the element while the code is written, so the script holds the
    // fixed numbers 12 and -3 and no reference to spot.
    row("setposition names an element", ActionTypeSetPosition, "spot", "box",
        { none, "me._box.zvParameter.rx=12;me._box.zvParameter.ry=-3;", transform(box) });
    // Each half is judged by itself: 10 is written as a bare number, abc as a quoted string.
    row("setposition not a number", ActionTypeSetPosition, "10/abc", "box",
        { none, "me._box.zvParameter.rx=10;me._box.zvParameter.ry=\"abc\";", transform(box) });
    // The value is divided at the slash although it is a script, so it yields the two expressions
    // w and 2, not the quotient w/2.
    row("setposition script part", ActionTypeSetPosition, "javascript:w/2", "box",
        { none, "me._box.zvParameter.rx=w;me._box.zvParameter.ry=2;", transform(box) });
    // With the time unset, a changed position moves for 1000 ms. Opacity and scale use 500 ms in
    // the same case.
    row("changeposition", ActionTypeChangePosition, "10/20", "box",
        transition(box, "1000ms ease-out 0ms") +
            QStringList{ "me._box.zvParameter.rx=10;me._box.zvParameter.ry=20;", transform(box) });
    // The flag holds the state before the click. On the first click it is not set, so the else
    // branch moves the box to 10/20 and the last line sets the flag; the second click takes the
    // first branch back to 0/0.
    row("toggleposition", ActionTypeTogglePosition, "10/20", "box",
        QStringList{ "var flag=me._box.zvPositonActive;" } + transition(box, "1000ms ease-out 0ms") +
            QStringList{ "if (flag) {", "\tme._box.zvParameter.rx=0;me._box.zvParameter.ry=0;", "} else {",
                         "\tme._box.zvParameter.rx=10;me._box.zvParameter.ry=20;", "}", "\t" + transform(box),
                         "me._box.zvPositonActive=!flag;" });
    // The third and fourth parts are limits for x and y. The sign of the step is tested in the
    // script: with the positive step 5 the limit 100 is an upper bound, so rx at 98 goes to 103
    // and is set back to 100. Otherwise the limit is a lower bound.
    row("setrelativeposition limits", ActionTypeSetRelativePosition, "5/0/100/50", "box",
        { none, "me._box.zvParameter.rx+=5;me._box.zvParameter.ry+=0;", "if (5>0) {",
          "\tif (me._box.zvParameter.rx>100) me._box.zvParameter.rx=100;", "} else {",
          "\tif (me._box.zvParameter.rx<100) me._box.zvParameter.rx=100;", "}", "if (0>0) {",
          "\tif (me._box.zvParameter.ry>50) me._box.zvParameter.ry=50;", "} else {",
          "\tif (me._box.zvParameter.ry<50) me._box.zvParameter.ry=50;", "}", transform(box) });
    // Without the two limit parts the clamping blocks disappear altogether.
    row("setrelativeposition", ActionTypeSetRelativePosition, "5/0", "box",
        { none, "me._box.zvParameter.rx+=5;me._box.zvParameter.ry+=0;", transform(box) });
    // A negative step keeps its sign after the operator, giving "+=-5", and the time of 200
    // replaces the default duration.
    row("changerelativeposition", ActionTypeChangeRelativePosition, "-5/5", "box",
        transition(box, "200ms ease-out 0ms") +
            QStringList{ "me._box.zvParameter.rx+=-5;me._box.zvParameter.ry+=5;", transform(box) },
        QString(), 200);
    // The offsets are summed up to the nearest ancestor that has zvScrollIntoView. That ancestor's
    // own offset is not added, because the loop breaks first: a box at 10 in a parent at 30,
    // inside the scrolling ancestor, is reported at 40.
    row("scrollintoview", ActionTypeScrollIntoView, "", "box",
        { "var scrollOffX = me._box.offsetLeft;", "var scrollOffY = me._box.offsetTop;",
          "var domRect = me._box.getBoundingClientRect();", "var parentEl = me._box.parentElement;",
          "while (parentEl) {", "\tif (parentEl.zvScrollIntoView) {",
          "\t\tparentEl.zvScrollIntoView(scrollOffX, scrollOffY, domRect.width, domRect.height);", "\t\tbreak;", "\t}",
          "\tscrollOffX += parentEl.offsetLeft;", "\tscrollOffY += parentEl.offsetTop;",
          "\tparentEl = parentEl.parentElement;", "}" });
    // Rotation and scale.
    row("setrotation", ActionTypeSetRotation, "45", "box", { none, "me._box.zvParameter.a=\"45\";", transform(box) });
    // The angle is written as a quoted string, unlike the bare numbers of positions and scales.
    // The reset in the toggle row below is a bare 0.
    row("changerotation", ActionTypeChangeRotation, "45", "box",
        transition(box, "1000ms ease-out 0ms") + QStringList{ "me._box.zvParameter.a=\"45\";", transform(box) });
    row("togglerotation", ActionTypeToggleRotation, "90", "box",
        QStringList{ "var flag=me._box.zvAngleActive;" } + transition(box, "1000ms ease-out 0ms") +
            QStringList{ "if (flag) {", "\tme._box.zvParameter.a=0;", "} else {", "\tme._box.zvParameter.a=\"90\";",
                         "}", "\t" + transform(box), "me._box.zvAngleActive=!flag;" });
    // A single number serves both axes, so "2" sets sx and sy. A scroll area must also recompute
    // its own layout after scaling, which a plain container does not get here.
    row("setscale scroll area", ActionTypeSetScale, "2", "area",
        { "me._area.style.transition='none';", "me._area.zvParameter.sx=2;me._area.zvParameter.sy=2;", transform(area),
          "if (me._area.zvUpdatePosition) me._area.zvUpdatePosition();", "skin.updateSize(me._area);" });
    row("changescale", ActionTypeChangeScale, "2/3", "box",
        transition(box, "500ms ease-out 100ms") +
            QStringList{ "me._box.zvParameter.sx=2;me._box.zvParameter.sy=3;", transform(box),
                         "setTimeout(function() {skin.updateSize(me._box);}, 149);" },
        QString(), -1, 100);
    // The timeout runs after the handler has returned, when me may refer to something else. The
    // script therefore saves me in that and the element in el, and restores me before calling
    // zvUpdatePosition.
    row("togglescale scroll area", ActionTypeToggleScale, "2", "area",
        QStringList{ "var flag=me._area.zvScaleActive;" } + transition(area, "500ms ease-out 0ms") +
            QStringList{ "if (flag) {", "\tme._area.zvParameter.sx=1;me._area.zvParameter.sy=1;", "} else {",
                         "\tme._area.zvParameter.sx=2;me._area.zvParameter.sy=2;", "}", "me._area.zvScaleActive=!flag;",
                         "\t" + transform(area), "var that = me;", "var el = me._area;",
                         "setTimeout(function() {me = that; el.zvUpdatePosition();}, 49);",
                         "setTimeout(function() {skin.updateSize(me._area);}, 49);" });
    row("scrollby", ActionTypeScrollBy, "100/-50", "area",
        { "if (me._area.zvScrollByX && me._area.zvScrollByY) {", "\tme._area.zvScrollByXSmooth(100);",
          "\tme._area.zvScrollByYSmooth(-50);", "}" });
    row("setzindex", ActionTypeSetZIndex, "5", "box", { "me._box.style.zIndex = \"5\";" });
    // Size.
    row("setsize percent", ActionTypeSetSize, "50/25", "pct",
        { "me._pct.style.transition='none';", "me._pct.style.width = '50%';", "me._pct.style.height = '25%';",
          "me._pct.zvUpdatePosition();", "skin.updateSize(me._pct);" });
    // The size lines are followed by zvUpdatePosition and then updateSize. Both come after the
    // styles because they have to work with the new size.
    row("setsize pixels", ActionTypeSetSize, "50/25", "box",
        { none, "me._box.style.width = '50px';", "me._box.style.height = '25px';", "me._box.zvUpdatePosition();",
          "skin.updateSize(me._box);" });
    // The inner text element gets the transition and the size, but the position and size updates
    // still go to the outer element.
    row("changesize auto-sized text", ActionTypeChangeSize, "50/25", "txt",
        transition("me._txt__text", "1000ms ease-out 0ms") +
            QStringList{ "me._txt__text.style.width = '50px';", "me._txt__text.style.height = '25px';",
                         "me._txt.zvUpdatePosition();", "skin.updateSize(me._txt);" });
    row("changesize text", ActionTypeChangeSize, "50/25", "txt2",
        transition("me._txt2__text", "1000ms ease-out 0ms") +
            QStringList{ "me._txt2.style.width = '50px';", "me._txt2.style.height = '25px';",
                         "me._txt2.zvUpdatePosition();", "skin.updateSize(me._txt2);" });
    // The script half cannot be computed while the code is written, so it is joined into the CSS
    // text at run time: with h equal to 30, top becomes calc(50% - (30px / 2)).
    row("setsize centred script", ActionTypeSetSize, "50/javascript:h", "mid",
        { "me._mid.style.transition='none';", "me._mid.style.width = '50px';",
          "me._mid.style.left = 'calc(50% - (50px / 2))';", "me._mid.style.height = '' + h + 'px';",
          "me._mid.style.top = 'calc(50% - (' + h + 'px / 2))';", "me._mid.zvUpdatePosition();",
          "skin.updateSize(me._mid);" });
    // The delayed calls wait until the animation has gone by: 250 is the time of 200 plus 50, and
    // 350 is the time plus the delay of 100 plus 50. lines() switches the timing function to
    // linear for this row.
    row("changesize timed", ActionTypeChangeSize, "10/10", "box",
        transition(box, "200ms linear 100ms") +
            QStringList{ "me._box.style.width = '10px';", "me._box.style.height = '10px';", "var that = me;",
                         "var el = me._box;", "setTimeout(function() {me = that; el.zvUpdatePosition();}, 250);",
                         "setTimeout(function() {skin.updateSize(me._box);}, 350);" },
        QString(), 200, 100);
    // A hotspot is a template for its instances, and a size action on it writes nothing, not even
    // the transition line.
    row("setsize hotspot template", ActionTypeSetSize, "10/10", "hs", {});
    // A size needs both halves; a lone number is not applied to width and height alike, as a scale
    // would be.
    row("setsize names nothing", ActionTypeSetSize, "10", "box", {});
    // Inside a loop the element is known just as e, so the inner text element is reached through
    // e.zvTextDiv instead of the fixed name me._txt__text.
    row("setsize text in a loop", ActionTypeSetSize, "10/10", "%txt",
        loop("txt", false,
             { "e.style.transition='none';", "e.zvTextDiv.style.width = '10px';", "e.zvTextDiv.style.height = '10px';",
               "e.zvUpdatePosition();", "skin.updateSize(e);" }));
    // Patterns.
    row("setzindex pattern", ActionTypeSetZIndex, "3", "#btn[0-9]",
        loop("btn[0-9]", true, { "e.style.zIndex = \"3\";" }));
    // Patterns are matched against the skin while the code is written, and one without a match
    // leaves no loop behind.
    row("hide unmatched pattern", ActionTypeHide, "", "%nobody", {});
    // The loop is written before the action type is looked at, so a type without code for elements
    // still leaves an empty loop.
    row("no branch pattern", ActionTypeMapZoomIn, "", "%box", loop("box", false, {}));
    row("no target", ActionTypeHide, "", "", {});
    row("unknown target", ActionTypeHide, "", "nobody", {});
    // Opacity.
    row("setalpha", ActionTypeSetAlpha, "0.5", "box", { none, "me._box.style.opacity='0.5';", visible(box) });
    // The comma is turned into a point, because CSS would reject '0,5' and leave the opacity
    // unchanged.
    row("setalpha decimal comma", ActionTypeSetAlpha, "0,5", "box",
        { none, "me._box.style.opacity='0.5';", visible(box) });
    // The placeholder is not evaluated here and gives an opacity of 0. With zero the visibility
    // line is a fixed 'hidden' and does not ask zvVisible.
    row("setalpha placeholder", ActionTypeSetAlpha, "$ap", "box",
        { none, "me._box.style.opacity='0';", "me._box.style.visibility='hidden';" });
    row("changealpha", ActionTypeChangeAlpha, "1", "box",
        transition(box, "500ms ease-out 0ms") + QStringList{ "me._box.style.opacity='1';", visible(box) });
    // A time of 0 is a real value and is written as 0ms; it must not be taken for the unset -1,
    // which gives 500ms in the row above.
    row("changealpha immediate", ActionTypeChangeAlpha, "1", "box",
        transition(box, "0ms ease-out 0ms") + QStringList{ "me._box.style.opacity='1';", visible(box) }, QString(), 0);
    // The way back leads to the fixed opacity 1, not to the value the element had before. Each
    // branch renews the visibility after setting its opacity.
    row("togglealpha", ActionTypeToggleAlpha, "0.2", "box",
        QStringList{ "var flag=me._box.zvOpacitiyActive;" } + transition(box, "500ms ease-out 0ms") +
            QStringList{ "if (flag) {", "\tme._box.style.opacity='1';", "\t" + visible(box), "} else {",
                         "\tme._box.style.opacity='0.2';", "\t" + visible(box), "}",
                         "me._box.zvOpacitiyActive=!flag;" });
    row("setalpha loop", ActionTypeSetAlpha, "0.5", "%box",
        loop("box", false, { "e.style.transition='none';", "e.style.opacity='0.5';", visible("e") }));
    // Visibility, click, layout.
    row("hide", ActionTypeHide, "", "box", { none, "me._box.style.visibility='hidden';", "me._box.zvVisible=false;" });
    // An element with opacity 0 stays 'hidden' although zvVisible becomes true, so that an
    // invisible element takes no clicks. An empty opacity style means it was never set and counts
    // as opaque.
    row("show", ActionTypeShow, "", "box",
        { none,
          "me._box.style.visibility=(Number(me._box.style.opacity)>0||!me._box.style.opacity)?'inherit':'hidden';",
          "me._box.zvVisible=true;" });
    row("show unloading external", ActionTypeShow, "", "ext",
        { "me._ext.zvSubElement.src=me._ext.zvText;", "me._ext.style.transition='none';",
          "me._ext.style.visibility=(Number(me._ext.style.opacity)>0||!me._ext.style.opacity)?'inherit':'hidden';",
          "me._ext.zvVisible=true;", "me._ext.zvSubElement.src=me._ext.zvText;" });
    row("show external", ActionTypeShow, "", "ext2",
        { "me._ext2.style.transition='none';",
          "me._ext2.style.visibility=(Number(me._ext2.style.opacity)>0||!me._ext2.style.opacity)?'inherit':'hidden';",
          "me._ext2.zvVisible=true;" });
    // Unlike the other toggles, this one inverts zvVisible first and reads the flag afterwards, so
    // here the flag is the new state and no closing assignment is needed.
    row("togglevisible", ActionTypeToggleVisible, "", "box",
        { "me._box.zvVisible = !me._box.zvVisible;", "var flag=me._box.zvVisible;", none,
          "me._box.style.visibility=((flag)&&(Number(me._box.style.opacity)>0||!me._box.style.opacity))?'inherit':'"
          "hidden';" });
    // The handler is called with the element as this, as a browser would do for a real click.
    row("triggerclick", ActionTypeTriggerClick, "", "img", { "me._img.onclick.call(me._img);" });
    // Adding or removing an element changes the layout around it. The walk goes from the parent up
    // to the skin's own div and does not stop at the first hit, so with nested cloners and scroll
    // areas each of them is laid out again.
    const QStringList walk{ "var p = me._box.parentElement;",
                            "while (p != null && p!==this.divSkin) {",
                            "\tif (p.zvType && p.zvType == 'cloner') {",
                            "\t\tif (p.zvAutoPosition) {",
                            "\t\t\tp.zvAutoPosition(false);",
                            "\t\t}",
                            "\t}",
                            "\tif (p.zvType && p.zvType == 'scrollarea') {",
                            "\t\tif (p.zvUpdatePosition) {",
                            "\t\t\tp.zvUpdatePosition();",
                            "\t\t}",
                            "\t}",
                            "\tp = p.parentElement;",
                            "}" };
    row("add", ActionTypeAdd, "", "box", QStringList{ "me._box.style['display']='inline';" } + walk);
    row("remove", ActionTypeRemove, "", "box", QStringList{ "me._box.style['display']='none';" } + walk);
    // Content.
    row("settext external alt", ActionTypeSetText, "alt", "ext",
        { "me._ext.zvAltText = \"alt\";", "me._ext.zvUpdateText();" }, "1");
    // A relative path gets basePath in front of it. Slashes inside string literals are written as
    // \/, which JavaScript reads as a plain slash.
    row("settext external relative", ActionTypeSetText, "images/a.png", "ext",
        { "me._ext.zvSetImage(basePath + \"images\\/a.png\");" });
    // A full address is used without basePath. The second value "abc" does not select the
    // alternative text, as "1" does in the first row of this group.
    row("settext external address", ActionTypeSetText, "https://x/a.png", "ext",
        { "me._ext.zvSetImage(\"https:\\/\\/x\\/a.png\");" }, "abc");
    // A script is written as a bare expression, and nothing is put in front of its result.
    row("settext external script", ActionTypeSetText, "javascript:url", "ext", { "me._ext.zvSetImage(url);" });
    // An empty value is known while the code is written, so the test for an empty text that the
    // next row expects is left out and the cloner gets an empty list at once.
    row("settext cloner empty", ActionTypeSetText, "", "list",
        { "me._list.zvText=\"\";", "me._list.zvUpdate([]);", "skin.updateSize(skin.divSkin);" });
    // The split happens in the script: "a,b" reaches zvUpdate as a list of two items. The empty
    // case is tested apart because splitting '' would give one empty item instead of none.
    row("settext cloner", ActionTypeSetText, "a,b", "list",
        { "me._list.zvText=\"a,b\";", "if (me._list.zvText=='') {", "\tme._list.zvUpdate([]);", "} else {",
          "\tme._list.zvUpdate(me._list.zvText.split(','));", "}", "skin.updateSize(skin.divSkin);" });
    // The value is in seconds and the timeout in milliseconds, so "2" becomes 2000. Renewing the
    // timestamp makes the timer count from the moment of the action.
    row("settext timer", ActionTypeSetText, "2", "tim",
        { "me._tim.zvTimeout=Number(\"2\") * 1000.0;", "me._tim.zvTimestamp=skin.zvCurrentTime;" });
    row("settext media", ActionTypeSetText, "media/v.mp4", "vid", { "me._vid.zvInitMedia(\"media\\/v.mp4\");" });
    // For a seek bar the text is the id of a media element. The id must be stored before the bar
    // connects to it, and the playback display is updated last.
    row("settext seek bar", ActionTypeSetText, "vid", "bar",
        { "me._bar.zvMediaId = \"vid\";", "me._bar.zvConnectToMediaEl();", "me._bar.updatePlayback();" });
    // With the second value "2" the text is a file to open, with "1" it is a page number, which
    // pdfPages() covers.
    row("settext pdf file", ActionTypeSetText, "doc.pdf", "pdf", { "me._pdf.zvInitPdf(\"doc.pdf\");" }, "2");
    row("settext image", ActionTypeSetText, "x", "img", {});
    // Media and sound.
    row("stopsound id", ActionTypeStopSound, "", "snd", { "\tplayer.stopSound(\"snd\");" });
    // No element is called snd, so the target goes to the player as a sound id. The leading tab
    // belongs to the expected text even though no block surrounds the line.
    row("playsound id", ActionTypePlaySound, "1", "snd", { "\tplayer.playSound(\"snd\",\"1\");" });
    row("pausesound id", ActionTypePauseSound, "", "snd", { "\tplayer.pauseSound(\"snd\");" });
    row("playpausesound id", ActionTypePlayPauseSound, "0", "snd", { "\tplayer.playPauseSound(\"snd\",\"0\");" });
    // The target exists, but a container cannot play anything, so its name is handed to the player
    // just like an unknown id.
    row("playstopsound other kind", ActionTypePlayStopSound, "0", "box", { "\tplayer.playStopSound(\"box\",\"0\");" });
    // The sign becomes the operator and the amount is written without it: 5 gives "+ 5", and -2.5
    // in the next row gives "- 2.5".
    row("seek forward", ActionTypeSeekSound, "5", "snd",
        { "\tplayer.soundSetTime(\"snd\", player.soundGetTime(\"snd\") + 5);" });
    row("seek back", ActionTypeSeekSound, "-2.5", "snd",
        { "\tplayer.soundSetTime(\"snd\", player.soundGetTime(\"snd\") - 2.5);" });
    // An empty value counts as 0, and zero takes the minus branch, hence "- 0". The placeholder
    // row below ends in the same line.
    row("seek empty", ActionTypeSeekSound, "", "snd",
        { "\tplayer.soundSetTime(\"snd\", player.soundGetTime(\"snd\") - 0);" });
    row("seek placeholder", ActionTypeSeekSound, "$ap", "snd",
        { "\tplayer.soundSetTime(\"snd\", player.soundGetTime(\"snd\") - 0);" });
    row("speed id", ActionTypeMediaSpeed, "-2", "snd", { "\tplayer.soundSetPlaybackRate(\"snd\", -2);" });
    row("activatesound", ActionTypeActivateSound, "1", "vid", { "player.activateSound(\"vid\",\"1\");" });
    row("mediavisibility", ActionTypeMediaVisibility, "1", "snd", { "player.setMediaVisibility(\"snd\",\"1\",-1);" });
    // Unlike hide, a sound action whose pattern matches no element still writes code: the text
    // goes to the player as an id, percent sign included.
    row("pattern without match", ActionTypePauseSound, "", "%nobody", { "\tplayer.pauseSound(\"%nobody\");" });
    // The player library takes direction and speed apart, so -2 is split into direction -1 and
    // speed 2. Zero, in the next row, counts as forward.
    row("lottie speed back", ActionTypeMediaSpeed, "-2", "lot",
        { "me._lot.zvLottie.setDirection(-1);", "me._lot.zvLottie.setSpeed(2);" });
    row("lottie speed zero", ActionTypeMediaSpeed, "0", "lot",
        { "me._lot.zvLottie.setDirection(1);", "me._lot.zvLottie.setSpeed(0);" });
    // The value counts how often to play, while Lottie's loop counts the repeats after the first
    // run: 3 becomes 2 and 1 becomes 0. Zero and anything that is not a number mean endless,
    // written as true.
    for (const auto &[value, loopText] : { std::pair{ "0", "true" },
                                           { "", "true" },
                                           { "abc", "true" },
                                           { "$ap", "true" },
                                           { "1", "0" },
                                           { "3", "2" } }) {
        // The empty value gets a word of its own so that its row can be told apart in the output.
        // The array is a named local because constData() points into it during the call.
        const QByteArray name = QByteArray("lottie play ") + (*value ? value : "empty");
        row(name.constData(), ActionTypePlaySound, value, "lot",
            { QStringLiteral("me._lot.zvLottie.loop = %1;").arg(loopText), "me._lot.zvLottie.play();" });
    }
    row("lottie stop", ActionTypeStopSound, "", "lot", { "me._lot.zvLottie.stop();" });
    // getDuration(true) returns frames, not seconds, and the second argument of goToAndStop says
    // that the position is a frame number, so the two have to stay together.
    row("lottie stop backwards", ActionTypeStopSound, "", "lotb",
        { "me._lotb.zvLottie.goToAndStop(me._lotb.zvLottie.getDuration(true), true);" });
    row("lottie pause", ActionTypePauseSound, "", "lot", { "me._lot.zvLottie.pause();" });
    row("lottie playpause", ActionTypePlayPauseSound, "", "lot", { "me._lot.zvLottie.togglePause();" });
    // The animation's own isPaused state decides here, so no toggle flag is kept on the element.
    row("lottie playstop backwards", ActionTypePlayStopSound, "", "lotb",
        { "if (me._lotb.zvLottie.isPaused) {", "\tme._lotb.zvLottie.play();", "} else {",
          "\tme._lotb.zvLottie.goToAndStop(me._lotb.zvLottie.getDuration(true), true);", "}" });
    // Seconds are converted to frames: at 30 frames per second 1.5 moves 45 frames on. The result
    // is kept between 0 and the last frame, and the outer braces confine seekPosition so that two
    // seeks can stand in one handler.
    row("lottie seek", ActionTypeSeekSound, "1.5", "lot",
        { "{", "\tlet seekPosition = me._lot.zvLottie.currentFrame + (me._lot.zvLottie.frameRate * 1.5);",
          "\tseekPosition = Math.max(seekPosition, 0);",
          "\tseekPosition = Math.min(seekPosition, me._lot.zvLottie.totalFrames - 1);",
          "\tif (me._lot.zvLottie.isPaused) {", "\t\tme._lot.zvLottie.goToAndStop(seekPosition, true);", "\t} else {",
          "\t\tme._lot.zvLottie.goToAndPlay(seekPosition, true);", "\t}", "}" });
    // Builds the frame shared by the media rows. Callers pass lines that are already indented,
    // three tabs for youtube, two for vimeo and one for player. A YouTube player may not be ready
    // yet, so its call is kept in a function and tried again every 100 ms until it is.
    const auto apiPlayer = [](const QStringList &youtube, const QStringList &vimeo, const QString &player) {
        return QStringList{ "if (me._vid.zvApiPlayer) {", "\tif (me._vid.zvApiPlayerType == 'youtube') {",
                            "\t\tlet youtubeMediaFunction = function() {" } +
               youtube +
               QStringList{ "\t\t};",
                            "\t\tif (me._vid.zvApiPlayerReady) {",
                            "\t\t\tyoutubeMediaFunction();",
                            "\t\t} else {",
                            "\t\t\tlet youtubeApiInterval = setInterval(function() {",
                            "\t\t\t\tif (me._vid.zvApiPlayerReady) {",
                            "\t\t\t\t\tclearInterval(youtubeApiInterval);",
                            "\t\t\t\t\tyoutubeMediaFunction();",
                            "\t\t\t\t}",
                            "\t\t\t}, 100);",
                            "\t\t}",
                            "\t} else if (me._vid.zvApiPlayerType == 'vimeo') {" } +
               vimeo + QStringList{ "\t}", "} else {", player, "}" };
    };
    row("media play", ActionTypePlaySound, "1", "vid",
        apiPlayer({ "\t\t\tme._vid.zvApiPlayer.playVideo();" }, { "\t\tme._vid.zvApiPlayer.play();" },
                  "\tplayer.playSound(\"vid\",\"1\");"));
    // Stopping is written as pausing and then going back to 0, in the same order for both
    // services.
    row("media stop", ActionTypeStopSound, "", "vid",
        apiPlayer({ "\t\t\tme._vid.zvApiPlayer.pauseVideo();", "\t\t\tme._vid.zvApiPlayer.seekTo(0);" },
                  { "\t\tme._vid.zvApiPlayer.pause();", "\t\tme._vid.zvApiPlayer.setCurrentTime(0);" },
                  "\tplayer.stopSound(\"vid\");"));
    // State 1 of the YouTube player means playing. Vimeo answers through a promise, so its
    // decision has to be made inside the then() callback.
    row("media playstop", ActionTypePlayStopSound, "", "vid",
        apiPlayer({ "\t\t\tif (me._vid.zvApiPlayer.getPlayerState() == 1) {",
                    "\t\t\t\tme._vid.zvApiPlayer.pauseVideo();", "\t\t\t\tme._vid.zvApiPlayer.seekTo(0);",
                    "\t\t\t} else {", "\t\t\t\tme._vid.zvApiPlayer.playVideo();", "\t\t\t}" },
                  { "\t\tvar promise = me._vid.zvApiPlayer.getPaused();", "\t\tpromise.then(function(result) {",
                    "\t\t\tif (result == true) {", "\t\t\t\tme._vid.zvApiPlayer.play();", "\t\t\t} else {",
                    "\t\t\t\tme._vid.zvApiPlayer.pause();", "\t\t\t\tme._vid.zvApiPlayer.setCurrentTime(0);", "\t\t\t}",
                    "\t\t});" },
                  "\tplayer.playStopSound(\"vid\",\"\");"));
    // YouTube returns the current time at once, Vimeo through a promise. In both, as in the player
    // line, -3 becomes "- 3".
    row("media seek", ActionTypeSeekSound, "-3", "vid",
        apiPlayer({ "\t\t\tme._vid.zvApiPlayer.seekTo(me._vid.zvApiPlayer.getCurrentTime() - 3, true);" },
                  { "\t\tvar promise = me._vid.zvApiPlayer.getCurrentTime();", "\t\tpromise.then(function(result) {",
                    "\t\t\tme._vid.zvApiPlayer.setCurrentTime(result - 3);", "\t\t});" },
                  "\tplayer.soundSetTime(\"vid\", player.soundGetTime(\"vid\") - 3);"));
    row("media speed", ActionTypeMediaSpeed, "1.5", "vid",
        apiPlayer({ "\t\t\tme._vid.zvApiPlayer.setPlaybackRate(1.5);" },
                  { "\t\tme._vid.zvApiPlayer.setPlaybackRate(1.5);" }, "\tplayer.soundSetPlaybackRate(\"vid\", 1.5);"));
}

void TestTargetedAction::lines()
{
    QFETCH(int, type);
    QFETCH(QString, value);
    QFETCH(QString, value2);
    QFETCH(QString, target);
    QFETCH(int, time);
    QFETCH(int, delay);
    QFETCH(QStringList, lines);
    // Each row builds its own skin and generator, so a row cannot influence the next one.
    QSharedPointer<Skin> skin = kindsSkin();
    auto generator = prepared(skin);
    const QSharedPointer<SkinElement> top = skin->root->findElement(QStringLiteral("top"), false);
    auto action = makeAction(top, SkinElementActionType(type), value, value2, target);
    action->actionTransitionTime = time;
    action->actionTransitionDelay = delay;
    // The table has no column for the timing function. This pair of values picks out the
    // "changesize timed" row; the row with time 200 and no delay keeps ease-out.
    if (time == 200 && delay == 100)
        action->actionTransitionTimingFunction = TimingFunctionLinear;
    const QStringList written = generator->rootScope->getTargetedAction(action, top, skin->root);
    QCOMPARE(written, lines);
    // QCOMPARE returns from the function on a mismatch, so lines of a failed row are not
    // collected.
    writtenLines() << written;
}

void TestTargetedAction::references()
{
    QSharedPointer<Skin> skin = newSkin();
    auto top = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("top"));
    auto hs = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("hs"));
    auto hsbox = addNew<SkinElementContainer>(skin, hs, QStringLiteral("hsbox"));
    auto outer = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("outer"));
    auto row = addNew<SkinElementContainer>(skin, outer, QStringLiteral("row"));
    auto rowlabel = addNew<SkinElementContainer>(skin, row, QStringLiteral("rowlabel"));
    auto inner = addNew<SkinElementCloner>(skin, row, QStringLiteral("inner"));
    auto cell = addNew<SkinElementContainer>(skin, inner, QStringLiteral("cell"));
    auto deep = addNew<SkinElementContainer>(skin, cell, QStringLiteral("deep"));
    // The third cloner level: leaf sits in innermost, that in a clone of inner, and that in a
    // clone of outer. This depth is needed to see more than one parentScope step.
    auto innermost = addNew<SkinElementCloner>(skin, deep, QStringLiteral("innermost"));
    auto leaf = addNew<SkinElementContainer>(skin, innermost, QStringLiteral("leaf"));
    auto direct = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("direct"));
    // No container lies between these two cloners, unlike outer and inner, which have row between
    // them.
    auto nested = addNew<SkinElementCloner>(skin, direct, QStringLiteral("nested"));
    auto nestedItem = addNew<SkinElementContainer>(skin, nested, QStringLiteral("nesteditem"));
    auto sibling = addNew<SkinElementContainer>(skin, direct, QStringLiteral("sibling"));
    auto templ = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("templ"));
    auto inTempl = addNew<SkinElementContainer>(skin, templ, QStringLiteral("intempl"));
    markAsCloneTemplate(skin, templ);
    // The tree and the template mark are complete before the generator is prepared, because the
    // scopes looked up below come from it.
    auto generator = prepared(skin);
    JavaScriptSkinBase *root = generator->rootScope;
    const auto scope = [&](const QSharedPointer<SkinElement> &element, int kind) {
        JavaScriptSkinBase *s = generator->findBase(element);
        if (s)
            s->scopeKind = kind; // as the scope's code run sets it
        return s;
    };
    JavaScriptSkinBase *hotspot = scope(hs, JavaScriptSkinBase::HotspotClass);
    JavaScriptSkinBase *innerClass = scope(inner, JavaScriptSkinBase::CloneClass);
    JavaScriptSkinBase *innermostClass = scope(innermost, JavaScriptSkinBase::CloneClass);
    JavaScriptSkinBase *nestedClass = scope(nested, JavaScriptSkinBase::CloneClass);
    JavaScriptSkinBase *templClass = scope(templ, JavaScriptSkinBase::CloneTemplateClass);
    // The references below use these pointers directly; a missing scope ends the test here instead
    // of crashing it.
    QVERIFY(hotspot && innerClass && innermostClass && nestedClass && templClass);

    // Resolves the target from the owner's place in the tree and then asks how code of scope s
    // would name it. That way $self and $parent follow the owner, while the prefix follows the
    // scope.
    const auto reference = [](JavaScriptSkinBase *s, const QSharedPointer<SkinElement> &scopeRoot,
                              const QSharedPointer<SkinElement> &owner, const QString &target) {
        return TargetedAction::elementReference(s, scopeRoot, owner->findTargetElement(target, false));
    };
    QCOMPARE(reference(root, skin->root, top, "$self"), QStringLiteral("me._top"));
    QCOMPARE(reference(root, skin->root, top, "hsbox"), QStringLiteral("me._hsbox"));
    // The expected message has to be registered before the call that prints it. The test also
    // fails if the message does not come.
    QTest::ignoreMessage(QtWarningMsg, "Target is in a cloner/hotspot so it cannot be directly accessible!!!!");
    // A cloner's content exists once per clone, so the root scope has no single name for cell and
    // gets an empty reference. hsbox, inside a hotspot, is still reachable.
    QCOMPARE(reference(root, skin->root, top, "cell"), QString());
    QCOMPARE(reference(hotspot, hs, hsbox, "top"), QStringLiteral("skin._top"));
    QCOMPARE(reference(hotspot, hs, hsbox, "$self"), QStringLiteral("me._hsbox"));
    // The parent of hsbox is the hotspot itself, and it is named through skin, not through me.
    QCOMPARE(reference(hotspot, hs, hsbox, "$parent"), QStringLiteral("skin._hs"));
    // rowlabel belongs to a clone of outer, one cloner further out, so the path takes one
    // parentScope step. Elements outside all cloners, such as top, are reached through skin
    // instead.
    QCOMPARE(reference(innerClass, inner, cell, "rowlabel"), QStringLiteral("me.parentScope._rowlabel"));
    QCOMPARE(reference(innerClass, inner, cell, "top"), QStringLiteral("skin._top"));
    // Each cloner between leaf and the target adds one step: cell is one cloner out, and rowlabel,
    // in the next check, is two.
    QCOMPARE(reference(innermostClass, innermost, leaf, "cell"), QStringLiteral("me.parentScope._cell"));
    QCOMPARE(reference(innermostClass, innermost, leaf, "rowlabel"),
             QStringLiteral("me.parentScope.parentScope._rowlabel"));
    // A cloner right inside another cloner: the walk tests that cloner itself.
    QCOMPARE(reference(nestedClass, nested, nestedItem, "sibling"), QStringLiteral("me.parentScope._sibling"));
    QCOMPARE(reference(templClass, templ, inTempl, "top"), QStringLiteral("skin._top"));
    QCOMPARE(reference(templClass, templ, inTempl, "$self"), QStringLiteral("me._intempl"));
    QCOMPARE(reference(hotspot, hs, hsbox, "leaf"), QString());

    // The whole action in a clone class: hide of an element one cloner out.
    auto hide = makeAction(cell, ActionTypeHide, QString(), QString(), QStringLiteral("rowlabel"));
    QCOMPARE(innerClass->getTargetedAction(hide, cell, inner),
             (QStringList{ "me.parentScope._rowlabel.style.transition='none';",
                           "me.parentScope._rowlabel.style.visibility='hidden';",
                           "me.parentScope._rowlabel.zvVisible=false;" }));
    QTest::ignoreMessage(QtWarningMsg, "Target is in a cloner/hotspot so it cannot be directly accessible!!!!");
    hide->actionTarget = QStringLiteral("leaf");
    // An empty reference drops the whole action, so no half-written line reaches the script.
    QCOMPARE(root->getTargetedAction(hide, top, skin->root), QStringList());
}

void TestTargetedAction::pdfPages()
{
    QSharedPointer<Skin> skin = kindsSkin();
    const QSharedPointer<SkinElement> top = skin->root->findElement(QStringLiteral("top"), false);
    // The second value "1" turns the text into a page number, here page 3.
    auto page = makeAction(top, ActionTypeSetText, QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("pdf"));
    // It asks every 50 ms for 20 s at most, then gives up and marks the document missing.
    const QStringList first{ "let pdfTries_1 = 0;",
                             "let pdfInterval_1 = setInterval(() => {",
                             "\tif (me._pdf__pdf.contentWindow.PDFViewerApplication && "
                             "me._pdf__pdf.contentWindow.PDFViewerApplication.initialized && "
                             "me._pdf__pdf.contentWindow.PDFViewerApplication.downloadComplete && "
                             "me._pdf__pdf.contentWindow.PDFViewerApplication.pdfViewer._pageViewsReady) {",
                             "\t\tme._pdf.zvSetCurrentPage(Number(\"3\"));",
                             "\t\tclearInterval(pdfInterval_1);",
                             "\t} else if (++pdfTries_1 >= 400) {",
                             "\t\tclearInterval(pdfInterval_1);",
                             "\t\tif (me._pdf.zvPdfGiveUp) me._pdf.zvPdfGiveUp();",
                             "\t}",
                             "}, 50);" };
    for (int run = 0; run < 2; ++run) {
        // Each run numbers from 1: the script does not depend on the runs before it.
        auto generator = prepared(skin);
        const QStringList one = generator->rootScope->getTargetedAction(page, top, skin->root);
        QCOMPARE(one, first);
        // The second call on the same generator must number its variables 2. The let names of both
        // blocks share one scope, and a repeated name would be a syntax error.
        const QStringList two = generator->rootScope->getTargetedAction(page, top, skin->root);
        QCOMPARE(two.at(1), QStringLiteral("let pdfInterval_2 = setInterval(() => {"));
        QCOMPARE(two.at(4), QStringLiteral("\t\tclearInterval(pdfInterval_2);"));
        // Both blocks are checked as one script, since a clash of their names does not show in
        // either block alone.
        QCOMPARE(nodeCheck((one + two).join('\n'), true), QString());
    }
}

void TestTargetedAction::textContent()
{
    QSharedPointer<Skin> skin = kindsSkin();
    const QSharedPointer<SkinElement> top = skin->root->findElement(QStringLiteral("top"), false);
    auto generator = prepared(skin);
    auto text = makeAction(top, ActionTypeSetText, QStringLiteral("Pan $ap"), QString(), QStringLiteral("txt"));
    const QStringList lines = generator->rootScope->getTargetedAction(text, top, skin->root);
    SkinText evaluated(text->actionValue);
    // The expected function comes from the same generator calls the action should make, so the
    // comparison covers the indentation and the two closing lines, not the function's own text.
    generator->rootScope->fullEvaluationString(&evaluated, false);
    const QStringList function = generator->rootScope->getUpdateTextFunction(QStringLiteral("me._txt"), &evaluated);
    const QStringList expected =
        tabbed(function) + QStringList{ "me._txt.zvUpdateText();", "me._txt.zvTextDiv.scrollTop = 0;" };
    QCOMPARE(lines, expected);
    // Both sides of the comparison could be wrong together, so this checks separately that $ap was
    // turned into a player call.
    QVERIFY(lines.join('\n').contains("player.getPanN()"));
    writtenLines() << lines;
}

void TestTargetedAction::unreachableMedia()
{
    QSharedPointer<Skin> skin = kindsSkin();
    const QSharedPointer<SkinElement> top = skin->root->findElement(QStringLiteral("top"), false);
    auto generator = prepared(skin);
    auto play = makeAction(top, ActionTypePlaySound, QStringLiteral("0"), QString(), QStringLiteral("cvid"));
    QTest::ignoreMessage(QtWarningMsg, "Target is in a cloner/hotspot so it cannot be directly accessible!!!!");
    // A video that cannot be referenced still has an id the player understands, so the action
    // falls back to the player call.
    QCOMPARE(generator->rootScope->getTargetedAction(play, top, skin->root),
             QStringList{ "\tplayer.playSound(\"cvid\",\"0\");" });
    play->actionTarget = QStringLiteral("clot");
    // One registration covers one message, so the second call needs its own.
    QTest::ignoreMessage(QtWarningMsg, "Target is in a cloner/hotspot so it cannot be directly accessible!!!!");
    // A Lottie animation is driven through its element alone; without a reference there is nothing
    // to fall back to, and no code is written.
    QCOMPARE(generator->rootScope->getTargetedAction(play, top, skin->root), QStringList());
}

void TestTargetedAction::writtenLinesParse()
{
    // An empty script would parse without error, so the count makes sure that the rows really
    // delivered their lines.
    QVERIFY(writtenLines().size() > 200);
    // All lines are parsed as one script. Repeated var declarations are allowed there, and the let
    // variables in the collected lines stand inside blocks or functions, so they do not collide.
    QCOMPARE(nodeCheck(writtenLines().join('\n'), true), QString());
}

// Creates a core application without a GUI, so the test needs no display.
QTEST_GUILESS_MAIN(TestTargetedAction)
#include "tst_targetedaction.moc"
