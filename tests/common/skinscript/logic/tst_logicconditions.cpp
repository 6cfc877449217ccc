// Conditions of logic expressions as script: trigger reads, comparison forms, variables by type
// and property type, placeholders, script compare values, and the combinations a skin file can
// hold that the editor does not offer.
#include "logictestutil.h"

#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementimage.h"

#include <QtTest>

namespace {

// Hotspot id lookup that several expected texts splice in: the element's own hotspot first, then
// the player's, then an empty string. The comparisons are exact, so a change of even one space in
// the generated lookup has to be repeated here.
const QString H = QStringLiteral("me.hotspot ? me.hotspot.id : (player.hotspot ? player.hotspot.id : '')");

// Keeps the skin, the two elements under test and the generator alive together for one test.
// Members are destroyed in reverse order, so the generator goes before the elements and the skin
// it was prepared from.
struct Fixture
{
    QSharedPointer<Skin> skin;
    QSharedPointer<SkinElement> box;
    QSharedPointer<SkinElement> image;
    std::unique_ptr<JavaScriptSkin> generator;
};

// Builds a fresh skin with "img" nested in "box", so element triggers and parent triggers give
// different names in the script. The generator is prepared last, once the skin holds every element
// and variable.
Fixture fixture()
{
    Fixture f;
    f.skin = newSkin();
    f.box = addNew<SkinElementContainer>(f.skin, f.skin->root, QStringLiteral("box"));
    f.image = addNew<SkinElementImage>(f.skin, f.box, QStringLiteral("img"));
    fixtureVariable(f.skin, QStringLiteral("tv"), VariableTypeText, QStringLiteral("x"));
    fixtureVariable(f.skin, QStringLiteral("nv"), VariableTypeNumber, QStringLiteral("1"));
    fixtureVariable(f.skin, QStringLiteral("bv"), VariableTypeBoolean, QStringLiteral("true"));
    // Type and property type are separate: "ut" is a text variable, but its property type sends
    // the read through getNodeUserdataPropValue instead of getVariableValue.
    fixtureVariable(f.skin, QStringLiteral("ut"), VariableTypeText, QString())->propertyType =
        VariablePropertyTypeUserData;
    // Same split for a number: "hn" is read with getHotspotPropValue, while its number type still
    // wraps the compare value in Number().
    fixtureVariable(f.skin, QStringLiteral("hn"), VariableTypeNumber, QString())->propertyType =
        VariablePropertyTypeHotspot;
    // Here the type itself is hotspot and the property type is left alone, so the read stays a
    // plain getVariableValue and the value is compared as text.
    fixtureVariable(f.skin, QStringLiteral("ht"), VariableTypeHotspot, QString());
    f.generator = prepared(f.skin);
    return f;
}

} // namespace

class TestLogicConditions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other test functions, so the placeholders are in place
    // before the first fixture is built.
    void initTestCase() { installPlaceholders(); }
    void conditions_data();
    void conditions();
    void operators();
    void ifStatement();
    void triggerTable();
    void everyCombinationParses();
};

// Qt Test pairs this table with conditions() by the _data suffix and runs that function once per
// row. A row must stream its values in column order and with the exact column type, which is why
// the enum values are cast to int.
void TestLogicConditions::conditions_data()
{
    QTest::addColumn<int>("trigger");
    QTest::addColumn<int>("comparison");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withElement");
    QTest::addColumn<QString>("expected");

    const int eq = LogicComparisonEqual;
    // The usual shape is an outer pair of parentheses for the condition and an inner one for the
    // comparison. Text methods add a third pair.
    QTest::newRow("plain number") << int(LogicTriggerPlayerWidth) << int(LogicComparisonGreater) << "1024"
                                  << "" << true << "((player.getViewerSize().width > 1024))";
    // A value that is just a placeholder turns into the expression behind it, without quotes, so
    // two live values are compared.
    QTest::newRow("plain, placeholder value") << int(LogicTriggerHotspotXPos) << eq << "$(hid)"
                                              << "" << true << "((me.hotspot.pxp == player.hotspot.id))";
    QTest::newRow("plain, number unquoted") << int(LogicTriggerHotspotXPos) << eq << "95"
                                            << "" << true << "((me.hotspot.pxp == 95))";
    QTest::newRow("plain, boolean") << int(LogicTriggerFullscreen) << eq << "true"
                                    << "" << true << "((player.getIsFullscreen() == true))";
    QTest::newRow("tags contain") << int(LogicTriggerTags) << int(LogicComparisonContain) << "abc"
                                  << "" << true << "((me.zvUserdata.tags.indexOf(\"abc\") != -1))";
    QTest::newRow("tags notcontain") << int(LogicTriggerTags) << int(LogicComparisonNotContain) << "abc"
                                     << "" << true << "((me.zvUserdata.tags.indexOf(\"abc\") == -1))";
    QTest::newRow("tags equal") << int(LogicTriggerTags) << eq << "abc"
                                << "" << true << "((me.zvUserdata.tags.indexOf(\"abc\") == -1))";
    QTest::newRow("boolean variable") << int(LogicTriggerVariable) << eq << "false"
                                      << "bv" << true << "((player.getVariableValue('bv') == false))";
    // Number variables wrap the value as Number("3"), unlike plain triggers, which take a numeric
    // value bare as in "> 1024".
    QTest::newRow("number variable") << int(LogicTriggerVariable) << int(LogicComparisonGreater) << "3"
                                     << "nv" << true << "((player.getVariableValue('nv') > Number(\"3\")))";
    // The parentheses around the read make the method call apply to the whole of it, not just to
    // its last part.
    QTest::newRow("text variable contain")
        << int(LogicTriggerVariable) << int(LogicComparisonContain) << "x"
        << "tv" << true << "(((player.getVariableValue('tv')).indexOf(\"x\") != -1))";
    // For a regular expression the roles swap: the value becomes the pattern object and the
    // variable's read becomes the argument of test().
    QTest::newRow("text variable regexp")
        << int(LogicTriggerVariable) << int(LogicComparisonRegExp) << "^a"
        << "tv" << true << "(((new RegExp(\"^a\")).test(player.getVariableValue('tv'))))";
    QTest::newRow("userdata variable")
        << int(LogicTriggerVariable) << int(LogicComparisonStartWith) << "a"
        << "ut" << true << "(((player.getNodeUserdataPropValue(me.zvUserdata.nodeid, 'ut')).startsWith(\"a\")))";
    // A hotspot property needs both the current node and a hotspot id, so H sits in the middle of
    // the call.
    QTest::newRow("hotspot property number")
        << int(LogicTriggerVariable) << int(LogicComparisonLower) << "2"
        << "hn" << true << "((player.getHotspotPropValue(player.getCurrentNode(), " + H + ", 'hn') < Number(\"2\")))";
    // A name that matches no variable of the skin is still read at run time, with H as an extra
    // argument. The empty value becomes '' so that the comparison keeps a right side.
    QTest::newRow("missing variable, empty value")
        << int(LogicTriggerVariable) << eq << ""
        << "nope" << true << "((player.getVariableValue('nope', " + H + ") == ''))";
    // The placeholder stays a quoted string, but the value is a bare number, so JavaScript
    // converts the string and compares numerically. In the text row below both sides are quoted
    // and compare as strings.
    QTest::newRow("numeric placeholder") << int(LogicTriggerPlaceholder) << int(LogicComparisonGreater) << "5"
                                         << "$(hdg)" << true << "((\"$(hdg)\" > 5))";
    QTest::newRow("text placeholder") << int(LogicTriggerPlaceholder) << eq << "a"
                                      << "$(hc)" << true << "((\"$(hc)\" == \"a\"))";
    QTest::newRow("state") << int(LogicTriggerState) << eq << "1"
                           << "" << true << "((player.getViewState() == 1))";
    QTest::newRow("viewstate") << int(LogicTriggerViewState) << eq << "1"
                               << "" << true << "((player.getViewState() == 1))";
    // The prefix and the surrounding blanks are dropped and the rest goes in as code: " foo() "
    // becomes foo(), not a string.
    QTest::newRow("script compare value") << int(LogicTriggerNodeId) << eq << "javascript: foo() "
                                          << "" << true << "((player.getCurrentNode() == foo()))";
    QTest::newRow("host endwith") << int(LogicTriggerHost) << int(LogicComparisonEndWith) << ".org"
                                  << "" << true << "(((window.location.hostname).endsWith(\".org\")))";
    // Mouse state is looked up by element name. This trigger uses the element's own name, 'img',
    // the parent variant below uses 'box'.
    QTest::newRow("mouseover") << int(LogicTriggerMouseOver) << eq << "true"
                               << "" << true << "((me.elementMouseOver['img'] == true))";
    QTest::newRow("mousedownparent") << int(LogicTriggerMouseDownParent) << eq << "true"
                                     << "" << true << "((me.elementMouseDown['box'] == true))";
    QTest::newRow("active") << int(LogicTriggerActive) << eq << "true"
                            << "" << true << "((me._img.zvIsActive() == true))";
    QTest::newRow("visited") << int(LogicTriggerVisited) << eq << "true"
                             << "" << true << "((player.nodeVisited(me._img.zvElementNodeId()) == true))";
    QTest::newRow("clonercount") << int(LogicTriggerClonerCount) << int(LogicComparisonGreater) << "2"
                                 << "" << true << "((skin._img.zvNodeCount > 2))";
    // Fixes of combinations that gave no valid script.
    QTest::newRow("ordering on a text trigger") << int(LogicTriggerHost) << int(LogicComparisonGreater) << "a"
                                                << "" << true << "((window.location.hostname > \"a\"))";
    // The numeric value stays bare even for a text variable, so the order is numeric: a variable
    // holding "10" is not <= 3, though as strings "10" sorts before "3".
    QTest::newRow("ordering on a text variable") << int(LogicTriggerVariable) << int(LogicComparisonLowerEqual) << "3"
                                                 << "tv" << true << "((player.getVariableValue('tv') <= 3))";
    // A number has no indexOf or endsWith, so the read is wrapped in String() first. Text reads
    // above need no wrapping.
    QTest::newRow("text comparison on a plain trigger")
        << int(LogicTriggerPan) << int(LogicComparisonContain) << "5"
        << "" << true << "(((String(player.getPanN())).indexOf(\"5\") != -1))";
    QTest::newRow("text comparison on a number variable")
        << int(LogicTriggerVariable) << int(LogicComparisonEndWith) << "5"
        << "nv" << true << "(((String(player.getVariableValue('nv'))).endsWith(\"5\")))";
    QTest::newRow("hotspot-type variable as text") << int(LogicTriggerVariable) << eq << "x"
                                                   << "ht" << true << "((player.getVariableValue('ht') == \"x\"))";
    // With no element there is no name to look up, so the read becomes the constant false. The
    // condition still parses and does not hold.
    QTest::newRow("mouseover without element") << int(LogicTriggerMouseOver) << eq << "true"
                                               << "" << false << "((false == true))";
    QTest::newRow("active without element") << int(LogicTriggerActive) << eq << "true"
                                            << "" << false << "((false == true))";
    // A trigger without a read makes the whole condition false, instead of leaving a comparison
    // with no left side.
    QTest::newRow("unknown trigger") << 77 << eq << "1"
                                     << "" << true << "(false)";
    // Outside texts stay inside their literals.
    QTest::newRow("hostile plain value") << int(LogicTriggerPan) << eq << "1) || alert(1"
                                         << "" << true << "((player.getPanN() == \"1) || alert(1\"))";
    // The single quotes of the name are escaped because it lands in a single-quoted literal, so
    // the parenthesis after the first quote cannot close the call.
    QTest::newRow("hostile variable name")
        << int(LogicTriggerVariable) << eq << "1"
        << "a')+x('" << true << "((player.getVariableValue('a\\')+x(\\'', " + H + ") == 1))";
    // Both kinds of quote are escaped, although only the double quote could end this literal.
    QTest::newRow("quote in a text value") << int(LogicTriggerNodeId) << eq << "a\"b'c"
                                           << "" << true << "((player.getCurrentNode() == \"a\\\"b\\'c\"))";
}

// Checks each row twice: against the exact expected text, then as an if statement through node.
// Each row gets its own fixture, so no generator state carries over from the row before.
void TestLogicConditions::conditions()
{
    QFETCH(int, trigger);
    QFETCH(int, comparison);
    QFETCH(QString, value);
    QFETCH(QString, name);
    QFETCH(bool, withElement);
    QFETCH(QString, expected);
    Fixture f = fixture();
    Cond c;
    c.trigger = SkinElementLogicTrigger(trigger);
    c.comparison = SkinElementLogicComparison(comparison);
    c.value = value;
    c.name = name;
    // The last argument marks the final condition of an expression, which leaves out the trailing
    // operator. Rows without an element pass a null pointer.
    const QString text = f.generator->rootScope->getIfConditionString(
        makeCondition(c), withElement ? f.image : QSharedPointer<SkinElement>(), true);
    QCOMPARE(text, expected);
    // An empty result from nodeCheck means success. This also catches an expected text that was
    // itself written with bad syntax.
    QCOMPARE(nodeCheck(QStringLiteral("if ") + text + QStringLiteral(" {}"), true), QString());
}

// When more conditions follow, the operator is appended with a blank on both sides, so the next
// condition's text can be joined on directly.
void TestLogicConditions::operators()
{
    Fixture f = fixture();
    Cond c = widthOver(1024);
    c.op = LogicOperatorOr;
    QCOMPARE(f.generator->rootScope->getIfConditionString(makeCondition(c), f.image, false),
             QStringLiteral("((player.getViewerSize().width > 1024)) || "));
    c.op = LogicOperatorAnd;
    QCOMPARE(f.generator->rootScope->getIfConditionString(makeCondition(c), f.image, false),
             QStringLiteral("((player.getViewerSize().width > 1024)) && "));
}

void TestLogicConditions::ifStatement()
{
    Fixture f = fixture();
    // One expression with a single condition, so the middle line of the statement is just that
    // condition, with no operator after it.
    auto block = addBlock(f.image, LogicPropertyAlpha, { { "1", { widthOver(1024) } } });
    QStringList lines;
    f.generator->rootScope->appendIfStatement(&lines, block->expressions.first(), f.image, false);
    QCOMPARE(lines, (QStringList{ "if (", "\t((player.getViewerSize().width > 1024))", ")" }));
    // appendIfStatement adds to the list it is given, so the list is emptied before each call to
    // keep first() and the full comparison meaningful.
    lines.clear();
    f.generator->rootScope->appendIfStatement(&lines, block->expressions.first(), f.image, true);
    QCOMPARE(lines.first(), QStringLiteral("else if ("));
    // An expression without conditions holds: "if ()" would not parse.
    block->expressions.first()->conditions.clear();
    lines.clear();
    f.generator->rootScope->appendIfStatement(&lines, block->expressions.first(), f.image, false);
    QCOMPARE(lines, (QStringList{ "if (", "\ttrue", ")" }));
}

// Every trigger reads something, a few with their exact expressions.
void TestLogicConditions::triggerTable()
{
    Fixture f = fixture();
    JavaScriptSkinBase *scope = f.generator->rootScope;
    // The keys are raw trigger numbers rather than enum names, so renumbering the enum fails here
    // too: 52 has to stay player.getX().
    const QMap<int, QString> some{
        { 0, "player.getViewerSize().width" },
        { 22, "player.getViewerSize().width / player.getViewerSize().height" },
        { 40, "Math.min(Math.min(me.hotspot.pxp, 100 - me.hotspot.pxp), Math.min(me.hotspot.pyp, "
              "100 - me.hotspot.pyp))" },
        { 43, "player.getMapsContainingNode(player.getCurrentNode()).length > 0" },
        { 52, "player.getX()" },
        { 59, "player.getHasZoom()" }
    };
    for (int t = 0; t < 60; ++t) {
        const QString text = scope->getTriggerString(f.image, SkinElementLogicTrigger(t));
        // These three depend on the name or value of a condition, which getTriggerString is not
        // given, so they must return an empty text. The check works both ways: an empty read from
        // any other trigger fails as well.
        const bool own = t == LogicTriggerTags || t == LogicTriggerVariable || t == LogicTriggerPlaceholder;
        QVERIFY2(text.isEmpty() == own, qPrintable(QString::number(t)));
        if (some.contains(t))
            QCOMPARE(text, some.value(t));
    }
    // The first number past the loop's range must give an empty text rather than some default
    // read.
    QCOMPARE(scope->getTriggerString(f.image, SkinElementLogicTrigger(60)), QString());
    // With this flag set, element access goes through userData. It is switched on last because it
    // stays set on the scope and would affect the reads checked above.
    scope->userData = true;
    QCOMPARE(scope->getTriggerString(f.image, LogicTriggerActive), QStringLiteral("me._img.userData.zvIsActive()"));
}

// Every trigger with every comparison and a plain, a text, a script and a hostile value: one node run.
void TestLogicConditions::everyCombinationParses()
{
    Fixture f = fixture();
    JavaScriptSkinBase *scope = f.generator->rootScope;
    QStringList script;
    // The sixth value combines both quotes, a backslash, a line break and unbalanced brackets,
    // each of which would break a literal or the statement if it were not escaped.
    const QStringList values{ "1", "abc", "$(hid) x", "", "javascript:1+1", "a'\"\\\n)(", "true" };
    const QStringList names{ "tv", "nv", "bv", "ut", "hn", "ht", "nope", "$(hdg)", "$(hc)" };
    int n = 0;
    // Runs to 60 inclusive, one past the numbers that have a read, so the unknown trigger is
    // parsed too.
    for (int t = 0; t < 61; ++t) {
        for (int c = 0; c <= 11; ++c) {
            for (const QString &value : values) {
                Cond cond;
                cond.trigger = SkinElementLogicTrigger(t);
                cond.comparison = SkinElementLogicComparison(c);
                cond.value = value;
                // The names rotate instead of adding another loop. Each trigger gets 12 * 7 = 84
                // conditions, and 7 values against 9 names repeat only after 63, so every value
                // meets every name within each trigger. Changing either list's length can break
                // that if the two share a factor.
                cond.name = names.at(n++ % names.size());
                for (bool element : { true, false })
                    script << QStringLiteral("if (") +
                                  scope->getIfConditionString(makeCondition(cond),
                                                              element ? f.image : QSharedPointer<SkinElement>(), true) +
                                  QStringLiteral(") {}");
            }
        }
    }
    // All 61 * 12 * 7 * 2 = 10248 statements go to node as one script, because starting a process
    // for each would be far too slow. One statement that does not parse fails the whole run.
    QCOMPARE(nodeCheck(joined(script), true), QString());
}

// The guiless main creates a QCoreApplication, so the test needs no display. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLogicConditions)
#include "tst_logicconditions.moc"
