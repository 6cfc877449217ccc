// Action filters around the action code, and the timer lines of element modifiers.
#include "logictestutil.h"

#include "skin/actions/skinelementmodifier.h"
#include "skin/elements/skinelementcontainer.h"
#include "skinscript/logic/elementmodifiers.h"

#include <QtTest>

#include <limits>

namespace {

// Builds one filter expression from the conditions and appends it to the action. Calls accumulate:
// after three calls the action carries three expressions, and the generated if joins them with ||
// in the order they were added. The expression is returned, but the action already holds it, so
// callers may drop the result.
QSharedPointer<SkinElementLogicExpression> filterExpression(const QSharedPointer<SkinElementAction> &action,
                                                            const QList<Cond> &conditions)
{
    // The expression gets the address of the list it will be appended to, and a strong reference
    // made from the action's weak one. The element must therefore still be alive here, or a null
    // pointer is passed.
    QSharedPointer<SkinElementLogicExpression> expression(
        new SkinElementLogicExpression(&action->filterExpressions, action->element.toStrongRef()));
    for (const Cond &c : conditions)
        expression->conditions << makeCondition(c);
    action->filterExpressions << expression;
    return expression;
}

// Type and source come in as plain ints so that a data row can also pass a value outside the enum,
// such as the 9 of the "unknown type" row. The modifier is appended to the element, so repeated
// calls stack up in call order.
QSharedPointer<SkinElementModifier> modifier(const QSharedPointer<SkinElement> &element, int type, int source,
                                             float factor = 1, float offset = 0)
{
    QSharedPointer<SkinElementModifier> m(new SkinElementModifier(element));
    m->type = SkinElementModifierType(type);
    m->source = SkinElementModifierSource(source);
    m->factor = factor;
    m->offset = offset;
    element->modifiers << m;
    return m;
}

} // namespace

class TestActionFilters : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once, before the first test function.
    void initTestCase() { installPlaceholders(); }
    void filters();
    void filteredActionInHandler();
    void modifierLines_data();
    void modifierLines();
    void modifierBlock();
};

void TestActionFilters::filters()
{
    QSharedPointer<Skin> skin = newSkin();
    auto owner = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("btn"));
    auto action = makeAction(owner, ActionTypeHome);
    auto generator = prepared(skin);
    JavaScriptSkinBase *scope = generator->rootScope;
    const QStringList code{ "player.setDefaultView();", "if (a) {", "\tb();", "}" };
    // Without filter expressions the code comes back unchanged, with no surrounding if and no
    // extra tab.
    QCOMPARE(scope->filterActionCode(action, code), code);

    // The operator of a condition joins it to the one after it: the Or of the first puts " || " at
    // the end of its line, while the operator of the last condition in an expression is not
    // written.
    filterExpression(action,
                     { Cond{ LogicTriggerMouseOver, LogicComparisonEqual, "true", LogicOperatorOr }, widthOver(1024) });
    // The filtered form wraps the code in an if and moves each code line one tab in, so "\tb();"
    // becomes "\t\tb();" and keeps its depth relative to the inner if.
    QCOMPARE(scope->filterActionCode(action, code),
             (QStringList{ "if (", "\t(", "\t\t((me.elementMouseOver['btn'] == true)) || ",
                           "\t\t((player.getViewerSize().width > 1024))", "\t)", ") {", "\tplayer.setDefaultView();",
                           "\tif (a) {", "\t\tb();", "\t}", "}" }));
    filterExpression(action, { Cond{ LogicTriggerActive, LogicComparisonEqual, "false" } });
    // An expression without conditions is written as true. Joined by || with the others, it lets
    // the action code run in any case.
    filterExpression(action, {});
    // An empty code list still gets its complete frame, ") {" followed directly by "}", which
    // shows the three groups without any body between them.
    const QStringList two = scope->filterActionCode(action, {});
    QCOMPARE(two, (QStringList{ "if (", "\t(", "\t\t((me.elementMouseOver['btn'] == true)) || ",
                                "\t\t((player.getViewerSize().width > 1024))", "\t)", "||", "\t(",
                                "\t\t((me._btn.zvIsActive() == false))", "\t)", "||", "\t(", "\t\ttrue", "\t)", ") {",
                                "}" }));
    QCOMPARE(nodeCheck(joined(scope->filterActionCode(action, code)), true), QString());
}

// The action code runs its filtered lines in the handler of its source.
void TestActionFilters::filteredActionInHandler()
{
    QSharedPointer<Skin> skin = newSkin();
    auto owner = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("btn"));
    auto action = makeAction(owner, ActionTypeHome);
    // The other test hands the action to filterActionCode itself. Here the generator gets just the
    // skin, so the action has to be in its owner's list to be found.
    owner->actions << action;
    filterExpression(action, { widthOver(10) });
    const QStringList script = generateScript(skin);
    const qsizetype handler = script.indexOf(QRegularExpression("^\\t*me\\._btn\\.onclick=function \\(e\\) \\{$"));
    QVERIFY(handler >= 0);
    // The handler's depth in the script is not fixed by the test. The text before the first "m" of
    // "me._btn" is its leading tabs, and their number shifts the expected lines, so a handler at
    // depth two is compared with lines moved in by two.
    const QString tabs = script.at(handler).section(QLatin1Char('m'), 0, 0);
    QCOMPARE(script.mid(handler + 1, 6), srcIntend({ "\tif (", "\t\t(", "\t\t\t((player.getViewerSize().width > 10))",
                                                     "\t\t)", "\t) {", "\t\tplayer.setDefaultView();" },
                                                   int(tabs.size())));
}

void TestActionFilters::modifierLines_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("source");
    QTest::addColumn<float>("factor");
    QTest::addColumn<float>("offset");
    QTest::addColumn<QString>("expected");
    // Rotation negates the whole term, factor and offset included. The pan source reads getPanN(),
    // whereas the cosine row further down uses getPan().
    QTest::newRow("rotate pan") << int(ModifierTypeRotate) << int(ModifierSourcePan) << 1.0f << 0.0f
                                << "hs+='rotate(' + (-1.0*(1 * player.getPanN() + 0)) + 'deg) ';";
    // 0.1f is really about 0.10000000149, so printing it with the digits of a double would show
    // the error. The row requires the short form.
    QTest::newRow("0.1 written 0.1") << int(ModifierTypeScale) << int(ModifierSourceFov) << 0.1f << -1.0f
                                     << "hs+='scale(' + (0.1 * player.getFov() + -1) + ') ';";
    // For the cosine, factor and offset act on the angle inside the call, and the offset is added
    // in radians. In the inverse tangent row below they act on the result instead: at a field of
    // view of 90 degrees with factor 1 and offset 0, 1/tan(45 degrees) gives a scale of 1.
    QTest::newRow("cospan") << int(ModifierTypeScaleX) << int(ModifierSourceCosPan) << 2.0f << 0.5f
                            << "hs+='scale(' + (Math.cos(2*player.getPan()*Math.PI/180.0 + 0.5)) + ',1.0) ';";
    QTest::newRow("invtanfov") << int(ModifierTypeScaleY) << int(ModifierSourceInvTanFov) << 1.0f << 0.0f
                               << "hs+='scale(1.0,' + (1.0/Math.tan(player.getFov()/2.0*Math.PI/180.0)*1 + 0) + ') ';";
    // The exponent form 1e+07 is a valid JavaScript number, so large factors need no other
    // notation.
    QTest::newRow("mouse x") << int(ModifierTypeMoveX) << int(ModifierSourceMouseX) << 1e7f << 0.0f
                             << "hs+='translate(' + (1e+07 * player.mouse.x + 0) + 'px,0px) ';";
    QTest::newRow("loading") << int(ModifierTypeMoveY) << int(ModifierSourceLoading) << 100.0f << 0.0f
                             << "hs+='translate(0px,' + (100 * player.getPercentLoaded() + 0) + 'px) ';";
    // Infinity and NaN both become 0, because C++ texts such as inf or nan are not number literals
    // in JavaScript.
    QTest::newRow("non-finite factor") << int(ModifierTypeRotate) << int(ModifierSourceRoll)
                                       << std::numeric_limits<float>::infinity()
                                       << std::numeric_limits<float>::quiet_NaN()
                                       << "hs+='rotate(' + (-1.0*(0 * player.getRoll() + 0)) + 'deg) ';";
    // In this row and the two after it, a missing type, a missing source or an unknown type yields
    // an empty line, not an error.
    QTest::newRow("type none") << int(ModifierTypeNone) << int(ModifierSourcePan) << 1.0f << 0.0f << "";
    QTest::newRow("source none") << int(ModifierTypeRotate) << int(ModifierSourceNone) << 1.0f << 0.0f << "";
    QTest::newRow("unknown type") << 9 << int(ModifierSourcePan) << 1.0f << 0.0f << "";
}

void TestActionFilters::modifierLines()
{
    QFETCH(int, type);
    QFETCH(int, source);
    QFETCH(float, factor);
    QFETCH(float, offset);
    QFETCH(QString, expected);
    QSharedPointer<Skin> skin = newSkin();
    auto e = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("e"));
    QCOMPARE(modifierLine(*modifier(e, type, source, factor, offset)), expected);
    // The line adds to hs, so a declaration is put in front to make a script that stands on its
    // own. Rows that expect nothing have no script to check.
    if (!expected.isEmpty())
        QCOMPARE(nodeCheck("var hs='';\n" + expected, true), QString());
}

void TestActionFilters::modifierBlock()
{
    QSharedPointer<Skin> skin = newSkin();
    auto e = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("e"));
    auto generator = prepared(skin);
    // With no modifiers on the element, the call must leave no "_timer" entry behind. This also
    // means that the block compared below comes from the second call alone.
    generator->rootScope->getModifier(e);
    QVERIFY(!generator->rootScope->codeMap.contains("_timer"));
    // The modifier without a type adds no line of its own: three modifiers lead to two "hs+="
    // lines, in the order they were added.
    modifier(e, ModifierTypeNone, ModifierSourcePan);
    modifier(e, ModifierTypeRotate, ModifierSourcePan);
    modifier(e, ModifierTypeMoveY, ModifierSourceTilt, 2, 0);
    generator->rootScope->getModifier(e);
    // The transform style is assigned once, at the end. The element's own parameters go into hs
    // first and the modifiers follow, since separate assignments would overwrite each other.
    QCOMPARE(
        generator->rootScope->codeMap.value("_timer"),
        (QStringList{ "var hs='';", "if (me._e.zvParameter) {", "\ths+=parameterToTransform(me._e.zvParameter) + ' ';",
                      "}", "hs+='rotate(' + (-1.0*(1 * player.getPanN() + 0)) + 'deg) ';",
                      "hs+='translate(0px,' + (2 * player.getTilt() + 0) + 'px) ';", "me._e.style.transform=hs;" }));
}

// Supplies a main with a QCoreApplication and no GUI. The moc output is included after it because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestActionFilters)
#include "tst_actionfilters.moc"
