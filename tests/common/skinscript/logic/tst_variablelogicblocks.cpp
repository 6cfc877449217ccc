// Logic blocks of skin variables: the function per variable type and property type in both
// modes, the root and hotspot-template passes, the binding, and names and values from outside.
#include "logictestutil.h"

#include "skin/elements/skinelementhotspot.h"

#include <QtTest>

namespace {

// Checks the JavaScript that the generator writes for logic blocks attached to skin variables.
// Each test builds a small skin, gives its variables blocks through addVariableBlock and runs the
// generator on it. The function definition then stands under "_init" of a scope's codeMap, and the
// calls to it stand under the names of the events that trigger it. The helpers cut one function
// body out of "_init" or run the root pass alone, so a test can compare exact lines. Generated
// code also goes through nodeCheck, because lines can match and still not parse together.
const QString H = QStringLiteral("me.hotspot ? me.hotspot.id : (player.hotspot ? player.hotspot.id : '')");
// A viewer 1200 wide meets both conditions, one 800 wide meets narrow alone, and one 400 wide
// meets neither. Tests list wide first, so the order of the branches decides which value a 1200
// wide viewer gets.
const Cond wide = widthOver(1024);
const Cond narrow = widthOver(500);

// The function body as defined under "_init", one TAB less.
QStringList body(const QStringList &init, const QString &object)
{
    // The whole line must match, so object has to be spelled as the generator writes it, with
    // brackets and escapes where the name needs them.
    const qsizetype start = init.indexOf(object + QStringLiteral(".logicBlock = function() {"));
    if (start < 0)
        return {};
    QStringList lines;
    // The function ends at the first brace without a TAB. Braces of inner blocks are indented and
    // so do not end the loop.
    for (qsizetype i = start + 1; i < init.size() && init.at(i) != QLatin1String("}"); ++i)
        lines << init.at(i).mid(1);
    return lines;
}

// The value lines (two TABs) of the branches and the closing, in order.
QStringList valueLines(const QStringList &lines)
{
    QStringList values;
    // Conditions and state assignments sit one TAB deep and are left out. The closing line of an
    // additive block is recognised by its "delta);" ending even when it is one TAB deep.
    for (const QString &line : lines)
        if (line.startsWith(QLatin1String("\t\t")) || (line.startsWith('\t') && line.contains("delta);")))
            values << line.trimmed();
    return values;
}

// Runs the root pass alone, without building a whole script. The events are registered before the
// block code is generated, and the map is returned by value, so it does not depend on the local
// generator.
QMap<QString, QStringList> rootCode(const QSharedPointer<Skin> &skin)
{
    auto generator = prepared(skin);
    generator->registerVariableEvents();
    generator->rootScope->scopeKind = JavaScriptSkinBase::RootScope;
    generator->rootScope->addVariablesLogicBlockCode();
    return generator->rootScope->codeMap;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. It calls values() once for
// each row that values_data() adds.
class TestVariableLogicBlocks : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test function.
    void initTestCase() { installPlaceholders(); }
    void booleanFunction();
    void values_data();
    void values();
    void passes();
    void binding();
    void emptyBlock();
};

// Pins the complete function for a boolean variable with two branches. A width of 1200 gives state
// 0 and sets true, 800 gives state 1 and sets false, and 400 gives state -1 and sets the initial
// value again.
void TestVariableLogicBlocks::booleanFunction()
{
    QSharedPointer<Skin> skin = newSkin();
    auto *flag = fixtureVariable(skin, QStringLiteral("flag"), VariableTypeBoolean, QStringLiteral("false"));
    addVariableBlock(flag, { { "true", { wide } }, { "false", { narrow } } });
    const QMap<QString, QStringList> code = rootCode(skin);
    const QStringList init = code.value("_init");
    // The start state -1 equals the state of the else branch. If no condition holds on the first
    // call, the comparison finds no change and nothing is set.
    QCOMPARE(init.mid(0, 3), (QStringList{ "me._variable_flag = {};", "me._variable_flag.zvCurrentLogicState = -1;",
                                           "me._variable_flag.logicBlock = function() {" }));
    QCOMPARE(body(init, "me._variable_flag"),
             (QStringList{ "var newLogicState_flag;",
                           "if (",
                           "\t((player.getViewerSize().width > 1024))",
                           ")",
                           "{",
                           "\tnewLogicState_flag = 0;",
                           "}",
                           "else if (",
                           "\t((player.getViewerSize().width > 500))",
                           ")",
                           "{",
                           "\tnewLogicState_flag = 1;",
                           "}",
                           "else {",
                           "\tnewLogicState_flag = -1;",
                           "}",
                           "if (me._variable_flag.zvCurrentLogicState != newLogicState_flag) {",
                           "\tme._variable_flag.zvCurrentLogicState = newLogicState_flag;",
                           "\tif (me._variable_flag.zvCurrentLogicState == 0) {",
                           "\t\tplayer.setVariableValue('flag', true);",
                           "\t}",
                           "\telse if (me._variable_flag.zvCurrentLogicState == 1) {",
                           "\t\tplayer.setVariableValue('flag', false);",
                           "\t}",
                           "\telse {",
                           "\t\tplayer.setVariableValue('flag', false);",
                           "\t}",
                           "}" }));
    // No start-up call: it first runs on its events.
    QVERIFY(!init.contains("me._variable_flag.logicBlock();"));
    // Both conditions depend on the viewer size, but the event gets one call, not one per
    // condition.
    QCOMPARE(code.value("sizechanged"), QStringList{ "me._variable_flag.logicBlock();" });
    // nodeCheck gives an empty string when the code parses. The second argument is true where the
    // lines are a fragment and not a whole script.
    QCOMPARE(nodeCheck(joined(init), true), QString());
}

// The enum values travel as int columns and values() casts them back. The expected lists hold the
// value of each branch and then the closing line.
void TestVariableLogicBlocks::values_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("propertyType");
    QTest::addColumn<bool>("additive");
    QTest::addColumn<QStringList>("expected");
    const int none = VariablePropertyTypeNone;
    QTest::newRow("text") << int(VariableTypeText) << none << false
                          << QStringList{ "player.setVariableValue('v', 'a\\'b');",
                                          "player.setVariableValue('v', 'c');",
                                          "player.setVariableValue('v', 'i\\'nit');" };
    // Neither a'b nor c is a number, so both stay quoted strings although the variable is numeric.
    QTest::newRow("number") << int(VariableTypeNumber) << none << false
                            << QStringList{ "player.setVariableValue('v', 'a\\'b');",
                                            "player.setVariableValue('v', 'c');",
                                            "player.setVariableValue('v', 'i\\'nit');" };
    // The target is a property of a hotspot, found at run time by the expression in H. The closing
    // line takes the property's default value from the player instead of the initial value i'nit.
    QTest::newRow("hotspot property") << int(VariableTypeText) << int(VariablePropertyTypeHotspot) << false
                                      << QStringList{ "player.setHotspotPropValue(player.getCurrentNode(), " + H +
                                                          ", 'v', 'a\\'b');",
                                                      "player.setHotspotPropValue(player.getCurrentNode(), " + H +
                                                          ", 'v', 'c');",
                                                      "player.setHotspotPropValue(player.getCurrentNode(), " + H +
                                                          ", 'v', player.getCustomPropertyDefaultValue('v'));" };
    // The function is still written for this type, but it sets nothing.
    QTest::newRow("hotspot type") << int(VariableTypeHotspot) << none << false << QStringList{};
    // Branches add to delta instead of setting the variable. The closing line then sets the
    // initial value plus delta in one call.
    QTest::newRow("additive number") << int(VariableTypeNumber) << none << true
                                     << QStringList{ "delta += 'a\\'b';", "delta += 'c';",
                                                     "player.setVariableValue('v', 'i\\'nit' + delta);" };
    QTest::newRow("additive text") << int(VariableTypeText) << none << true
                                   << QStringList{ "delta += 'a\\'b';", "delta += 'c';",
                                                   "player.setVariableValue('v', 'i\\'nit' + delta);" };
    // A boolean has no sum, so the additive flag leaves no value lines and no delta at all.
    QTest::newRow("additive boolean") << int(VariableTypeBoolean) << none << true << QStringList{};
    QTest::newRow("additive hotspot property")
        << int(VariableTypeNumber) << int(VariablePropertyTypeHotspot) << true
        << QStringList{ "delta += 'a\\'b';", "delta += 'c';",
                        "player.setHotspotPropValue(player.getCurrentNode(), " + H +
                            ", 'v', player.getCustomPropertyDefaultValue('v') + delta);" };
}

// Values from the skin file stand in literals: quotes escaped, numbers bare only when plain.
void TestVariableLogicBlocks::values()
{
    QFETCH(int, type);
    QFETCH(int, propertyType);
    QFETCH(bool, additive);
    QFETCH(QStringList, expected);
    QSharedPointer<Skin> skin = newSkin();
    // The quote in the initial value tests escaping in the closing line, as a'b does in the first
    // branch.
    auto *v = fixtureVariable(skin, QStringLiteral("v"), SkinVariableType(type), QStringLiteral("i'nit"));
    v->propertyType = SkinVariablePropertyType(propertyType);
    addVariableBlock(v, { { "a'b", { wide } }, { "c", { narrow } } }, additive);
    auto generator = prepared(skin);
    JavaScriptSkinBase *scope = generator->rootScope;
    // A variable with the hotspot property type belongs to the hotspot class pass. The scope kind
    // must be set before the code is generated, or the pass would leave this variable out.
    if (propertyType == VariablePropertyTypeHotspot)
        scope->scopeKind = JavaScriptSkinBase::HotspotClass;
    scope->addVariablesLogicBlockCode();
    const QStringList lines = body(scope->codeMap.value("_init"), "me._variable_v");
    // Rows that expect no value lines would also pass if the function were missing, so its
    // presence is checked first.
    QVERIFY(!lines.isEmpty());
    QCOMPARE(valueLines(lines), expected);
    // The same skin again with plain numbers: 2 and -1.5e3 now stand bare, while c in the second
    // branch stays quoted.
    if (type == VariableTypeNumber && !additive) {
        v->initValue = QStringLiteral("-1.5e3");
        v->logicBlock->expressions.first()->newValue = QStringLiteral("2");
        // A new generator starts with its own codeMap, so the lines of the first run do not mix
        // with these.
        auto again = prepared(skin);
        again->rootScope->addVariablesLogicBlockCode();
        QCOMPARE(valueLines(body(again->rootScope->codeMap.value("_init"), "me._variable_v")),
                 (QStringList{ "player.setVariableValue('v', 2);", "player.setVariableValue('v', 'c');",
                               "player.setVariableValue('v', -1.5e3);" }));
    }
    if (additive && type == VariableTypeNumber)
        QVERIFY(lines.contains("var delta = 0;"));
    if (additive && type == VariableTypeBoolean)
        QVERIFY(!joined(lines).contains("delta"));
    QCOMPARE(nodeCheck(joined(scope->codeMap.value("_init")), true), QString());
}

// Each variable in exactly one pass, by its property type; the hotspot class starts at -100.
void TestVariableLogicBlocks::passes()
{
    QSharedPointer<Skin> skin = newSkin();
    // Without a hotspot element there would be no hotspot class for the prop block to go into.
    addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("hs"));
    auto *plain = fixtureVariable(skin, QStringLiteral("plain"), VariableTypeNumber, QStringLiteral("1"));
    auto *prop = fixtureVariable(skin, QStringLiteral("prop"), VariableTypeNumber, QStringLiteral("1"));
    prop->propertyType = VariablePropertyTypeHotspot;
    addVariableBlock(plain, { { "2", { wide } } });
    addVariableBlock(prop, { { "2", { wide } } });
    const QString script = joined(generateScript(skin));
    // Counting shows that neither pass repeats the other's variable, which a test with contains
    // would miss.
    QCOMPARE(script.count("me._variable_plain = {};"), 1);
    QCOMPARE(script.count("me._variable_prop = {};"), 1);
    // No branch gives -100, so the first call in a hotspot instance finds a change even when the
    // else state -1 applies.
    QVERIFY(script.contains("me._variable_prop.zvCurrentLogicState = -100;"));
    QVERIFY(script.contains("me._variable_plain.zvCurrentLogicState = -1;"));
    QCOMPARE(nodeCheck(script), QString());
}

void TestVariableLogicBlocks::binding()
{
    QSharedPointer<Skin> skin = newSkin();
    auto *count = fixtureVariable(skin, QStringLiteral("count"), VariableTypeNumber, QStringLiteral("0"));
    auto *prop = fixtureVariable(skin, QStringLiteral("prop"), VariableTypeText, QString());
    prop->propertyType = VariablePropertyTypeHotspot;
    // The space and the quote rule out dot notation, so the object is reached by brackets with an
    // escaped quote.
    auto *name = fixtureVariable(skin, QStringLiteral("a b'c"), VariableTypeNumber, QStringLiteral("0"));
    // One expression with three triggers: the block has to be called from the events of each of
    // them.
    addVariableBlock(name, { { "1",
                               { Cond{ LogicTriggerVariable, LogicComparisonEqual, "1", LogicOperatorAnd, "count" },
                                 Cond{ LogicTriggerVariable, LogicComparisonEqual, "x", LogicOperatorAnd, "prop" },
                                 Cond{ LogicTriggerMouseOver, LogicComparisonEqual, "true" } } } });
    Q_UNUSED(count);
    const QMap<QString, QStringList> code = rootCode(skin);
    const QString object = QStringLiteral("me['_variable_a b\\'c']");
    const QStringList call{ object + ".logicBlock();" };
    QCOMPARE(code.value("varchanged_count"), call);
    QCOMPARE(code.value("varchanged_prop"), call);
    QCOMPARE(code.value("configloaded"), call);
    QCOMPARE(code.value("changenode"), call);
    // Filed under the player-event text, in no element list; no element: the trigger reads false.
    QCOMPARE(code.value("mouseover"), call);
    // No element, so no active-hotspot event for the hotspot-property variable.
    QVERIFY(!code.contains("activehotspotchanged"));
    const QStringList init = code.value("_init");
    QCOMPARE(init.first(), object + " = {};");
    // The local variable needs a valid identifier, so the space and the quote in the name become
    // underscores.
    QVERIFY(init.contains("\tvar newLogicState_a_b_c;"));
    QVERIFY(joined(init).contains("\t((false == true))"));
    QCOMPARE(nodeCheck(joined(init), true), QString());
}

void TestVariableLogicBlocks::emptyBlock()
{
    QSharedPointer<Skin> skin = newSkin();
    // Without branches a plain block writes nothing, while the additive one below still gets its
    // function.
    addVariableBlock(fixtureVariable(skin, QStringLiteral("a"), VariableTypeNumber, QStringLiteral("0")), {});
    addVariableBlock(fixtureVariable(skin, QStringLiteral("b"), VariableTypeNumber, QStringLiteral("0")), {}, true);
    const QStringList init = rootCode(skin).value("_init");
    QVERIFY(!joined(init).contains("_variable_a"));
    QVERIFY(init.contains("me._variable_b.logicBlock = function() {"));
    QCOMPARE(nodeCheck(joined(init), true), QString());
}

// Supplies a main() with a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestVariableLogicBlocks)
#include "tst_variablelogicblocks.moc"
