// The VR script of element logic blocks, their events, and modifiers.
#include "support/skinscriptfixtures.h"
#include "vrskintesting.h"

#include "vrskin/vrskin.h"
#include "vrskin/vrskinbase.h"

#include <QtTest>

namespace {

// Each value becomes one expression with a single condition that compares against "true", so the
// position of a value in the list is also the state number the script uses for it. An empty list
// gives a block without expressions, which entryOrder relies on.
QSharedPointer<SkinElementLogicBlock> addBlock(const QSharedPointer<SkinElement> &element,
                                               SkinElementLogicProperty property, const QStringList &values,
                                               SkinElementLogicTrigger trigger = LogicTriggerMouseOver)
{
    QSharedPointer<SkinElementLogicBlock> block(new SkinElementLogicBlock(element, property));
    for (const QString &value : values) {
        QSharedPointer<SkinElementLogicExpression> e(new SkinElementLogicExpression(block.data(), property));
        e->newValue = value;
        QSharedPointer<SkinElementLogicCondition> c(new SkinElementLogicCondition);
        c->logicTrigger = trigger;
        c->compareValue = QStringLiteral("true");
        e->conditions << c;
        block->expressions << e;
    }
    // Blocks are kept in the order of the calls. entryOrder uses this to show that the script does
    // not follow that order.
    element->logicBlocks << block;
    return block;
}

// The scope's code after the element's blocks, and its identifier.
struct Generated
{
    // Script lines keyed by the event they belong to, such as "_init", "_timer" or "changenode".
    QMap<QString, QStringList> code;
    QString id;
    // The start-up code without the function's indentation.
    QStringList body() const
    {
        // A copy, so code keeps its tabs. value() returns an empty list when there is no "_init"
        // entry and does not add one.
        QStringList lines = code.value(QStringLiteral("_init"));
        // Only one tab goes. Deeper levels keep the rest, which is why the expected lines in the
        // tests still start with one or two tabs.
        for (QString &line : lines)
            if (line.startsWith(QLatin1Char('\t')))
                line.remove(0, 1);
        return lines;
    }
};

// Drives the scope by hand for one element: logic blocks first, then modifiers, both into the same
// codeMap. The result holds its own copy of the map because generator and scope end with this
// function.
Generated generate(const QSharedPointer<Skin> &skin, const QSharedPointer<SkinElement> &element)
{
    VrSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    VrSkinBase scope(&generator);
    scope.addElementLogicBlockCode(element);
    scope.getModifier(element);
    return { scope.codeMap, element->uid };
}

} // namespace

// Qt Test runs the private slots as test functions. A slot ending in _data fills the rows for the
// slot of the same name, which then runs once per row; initTestCase runs once before them all.
class TestVrSkinLogic : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlaceholders(); }

    void twoExpressions();
    void applyLines_data();
    void applyLines();
    void resetLines();
    void events();
    void entryOrder();
    void modifiers_data();
    void modifiers();
};

// Two values on one property must give an if / else if chain that picks state 0 or 1, followed by
// a change check and one apply branch per state.
void TestVrSkinLogic::twoExpressions()
{
    QSharedPointer<Skin> skin = newSkin();
    auto box = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("box"));
    // The element's own flag is off, so the reset branch has to write the hidden line and cannot
    // be mistaken for the branch of the first value, "true".
    box->visible = false;
    addBlock(box, LogicPropertyVisible, { QStringLiteral("true"), QStringLiteral("false") });
    const Generated g = generate(skin, box);
    const QString o = QStringLiteral("me._") + g.id;
    const QStringList body = g.body();
    const QString text = body.join(QLatin1Char('\n'));
    // value() gives an empty string past the end, so a script that is too short fails the
    // comparison instead of stopping the run.
    QCOMPARE(body.value(1), QStringLiteral("var newLogicStateVisible;"));
    QVERIFY(body.value(2).startsWith(QStringLiteral("if (")));
    // The state is the index of the matching expression: "true" is 0 and "false" is 1.
    QVERIFY(body.contains(QStringLiteral("\tnewLogicStateVisible = 1;")));
    QVERIFY(text.contains(QStringLiteral("\nelse if (")));
    // The apply lines sit behind this comparison, so they run only when the state has changed.
    QVERIFY(text.contains(QStringLiteral("\nif (%1.zvCurrentLogicStateVisible != newLogicStateVisible) {").arg(o)));
    // Showing an element still depends on its opacity: at 0 it stays invisible. The value comes
    // from the material if there is one, otherwise from userData.
    const QString shown =
        QStringLiteral("%1.visible=((%1.material ? %1.material.opacity : %1.userData.opacity)>0)?true:false;").arg(o);
    const QString hidden = QStringLiteral("%1.visible=false;").arg(o);
    QCOMPARE(
        g.body().mid(g.body().indexOf(QStringLiteral("\tif (%1.zvCurrentLogicStateVisible == 0) {").arg(o)) + 1, 2),
        (QStringList{ shown, QStringLiteral("%1.userData.visible=true;").arg(o) }));
    // contains() on a string list compares whole entries, so this asks for a line with no tab left
    // in front of it.
    QVERIFY(g.body().contains(hidden));
    // The reset branch brings back the element's own flag: hidden.
    const qsizetype reset = g.body().lastIndexOf(QStringLiteral("\telse {"));
    QCOMPARE(g.body().value(reset + 1), hidden);
    // Nothing calls the block at start-up; only its events do.
    QVERIFY(!g.body().contains(QStringLiteral("%1.logicBlock_visible();").arg(o)));
}

// Each row lists the lines that must follow the opening of the state 0 branch, with O in place of
// the element's name. An empty list means the branch closes at once. A time of -1 turns the
// transition off.
void TestVrSkinLogic::applyLines_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("property");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("time");
    QTest::addColumn<QStringList>("expected");
    // The dash keeps the element's own x. With the 400 by 200 parent set up in applyLines, the own
    // 30 % gives 120 and the new 50 % gives 100.
    QTest::newRow("position dash on percent")
        << "percent" << int(LogicPropertyPosition) << "-/50" << -1
        << QStringList{ "\t\tvar newPos = skin.getElementVrPosition(O, 120, 100);", "\t\tO.position.x = newPos.x;",
                        "\t\tO.position.y = newPos.y;" };
    // A position needs both parts; a single number writes nothing into the branch.
    QTest::newRow("position without slash") << "box" << int(LogicPropertyPosition) << "50" << -1 << QStringList();
    // The dash keeps the element's scaleY of 1.5. With a transition the target is stored first and
    // a nested block opens; the closing "\t\t{" entry tells applyLines to stop comparing there.
    QTest::newRow("scale with transition")
        << "box" << int(LogicPropertyScaling) << "0.5/-" << 300
        << QStringList{ "\t\tO.userData.transitionValue_scale = {x: 0.5, y: 1.5, z: 1.0};", "\t\t{" };
    // After a direct scale the old offset is taken off the position before the new one is added,
    // so repeated changes do not add up. With x at 100, a current offset of 10 and a new one of 0,
    // x becomes 90.
    QTest::newRow("scale at once") << "box" << int(LogicPropertyScaling) << "0.5/-" << -1
                                   << QStringList{
                                          "\t\tO.scale.set(0.5, 1.5, 1.0);",
                                          "\t\tvar scaleOffX = 0;",
                                          "\t\tvar scaleOffY = 0;",
                                          "\t\tO.position.x = (O.position.x - O.userData.curScaleOffX) + scaleOffX;",
                                          "\t\tO.userData.curScaleOffX = scaleOffX;",
                                          "\t\tO.position.y = (O.position.y - O.userData.curScaleOffY) + scaleOffY;",
                                          "\t\tO.userData.curScaleOffY = scaleOffY;"
                                      };
    QTest::newRow("angle with decimals") << "box" << int(LogicPropertyAngle) << "45.7" << -1
                                         << QStringList{ "\t\tO.rotation.z = -THREE.Math.degToRad(0);" };
    // A decimal comma is accepted: "0,5" is written as 0.5.
    QTest::newRow("alpha with transition") << "box" << int(LogicPropertyAlpha) << "0,5" << 300
                                           << QStringList{ "\t\tO.userData.transitionValue_alpha = 0.5;", "\t\t{" };
    // A transition that is enabled but lasts 0 takes the direct path, without a stored target or a
    // nested block.
    QTest::newRow("time 0 sets at once") << "box" << int(LogicPropertyAlpha) << "0.5" << 0
                                         << QStringList{ "O.userData.setOpacity(0.5);",
                                                         "O.visible=O.userData.visible?true:false;" };
    // Three parts leave out the alpha, which then is 1. Text elements also need zvUpdateText after
    // a colour change; the rectangle row below has no such line.
    QTest::newRow("background on text")
        << "text" << int(LogicPropertyBackgroundColor) << "255/0/0" << -1
        << QStringList{ "\t\tO.userData.setBackgroundColor(new THREE.Color('#ff0000'));",
                        "\t\tO.userData.setBackgroundColorAlpha(1);", "\t\tO.userData.zvUpdateText(true);" };
    QTest::newRow("background on rectangle")
        << "rectangle" << int(LogicPropertyBackgroundColor) << "255/0/0" << -1
        << QStringList{ "\t\tO.userData.setBackgroundColor(new THREE.Color('#ff0000'));",
                        "\t\tO.userData.setBackgroundColorAlpha(1);" };
    QTest::newRow("background on a group")
        << "box" << int(LogicPropertyBackgroundColor) << "255/0/0" << -1 << QStringList();
    // The fourth part is an alpha from 0 to 255: 51 / 255 = 0.2.
    QTest::newRow("text colour") << "text" << int(LogicPropertyTextColor) << "0/255/0/51" << -1
                                 << QStringList{ "\t\tO.userData.setTextColor(new THREE.Color('#00ff00'));",
                                                 "\t\tO.userData.setTextColorAlpha(0.2);",
                                                 "\t\tO.userData.zvUpdateText(true);" };
    // The comparison is case-sensitive, so only a lower-case "true" shows the element.
    QTest::newRow("True hides") << "box" << int(LogicPropertyVisible) << "True" << -1
                                << QStringList{ "O.visible=false;", "O.userData.visible=false;" };
    // A relative address gets basePath in front, an absolute one does not. In both, slashes and
    // quotes are escaped for the script string.
    QTest::newRow("relative address") << "external" << int(LogicPropertyExternalUrl) << "pics/a\"b.png" << -1
                                      << QStringList{ "\t\tO.userData.zvSetUrl(basePath + \"pics\\/a\\\"b.png\");" };
    QTest::newRow("absolute address") << "external" << int(LogicPropertyExternalUrl) << "https://x/a.png" << -1
                                      << QStringList{ "\t\tO.userData.zvSetUrl(\"https:\\/\\/x\\/a.png\");" };
}

// Builds one element of the row's kind with a single one-value block, then cuts the state 0 branch
// out of the start-up code and compares it line by line.
void TestVrSkinLogic::applyLines()
{
    QFETCH(QString, kind);
    QFETCH(int, property);
    QFETCH(QString, value);
    QFETCH(int, time);
    QFETCH(QStringList, expected);
    QSharedPointer<Skin> skin = newSkin();
    auto parent = addNew<SkinElementRectangle>(skin, skin->root, QStringLiteral("parent"));
    setSize(parent, 400, 200);
    QSharedPointer<SkinElement> e;
    // Both "box" and "percent" end up as containers in the last branch.
    if (kind == QLatin1String("text"))
        e = addNew<SkinElementText>(skin, parent, QStringLiteral("e"));
    else if (kind == QLatin1String("rectangle"))
        e = addNew<SkinElementRectangle>(skin, parent, QStringLiteral("e"));
    else if (kind == QLatin1String("external"))
        e = addNew<SkinElementExternal>(skin, parent, QStringLiteral("e"));
    else
        e = addNew<SkinElementContainer>(skin, parent, QStringLiteral("e"));
    if (kind == QLatin1String("percent")) {
        e->setXUnit(ElementUnitPercent);
        e->setYUnit(ElementUnitPercent);
        e->setDx(30);
    }
    e->scaleY = 1.5f;
    auto block = addBlock(e, SkinElementLogicProperty(property), { value });
    // -1 means no transition, while 0 means enabled with no duration. qMax keeps the -1 out of
    // transitionTime.
    block->transitionEnabled = time >= 0;
    block->transitionTime = qMax(time, 0);
    const Generated g = generate(skin, e);
    QStringList lines = g.body();
    // The uid is only known at run time, so the name is replaced by O to let the rows use fixed
    // text.
    for (QString &line : lines)
        line.replace(QStringLiteral("me._") + g.id, QStringLiteral("O"));
    // The pattern accepts the state variable of any property. The element has one block, so the
    // first match is the right branch.
    const qsizetype start =
        lines.indexOf(QRegularExpression(QStringLiteral("^\tif \\(O\\.zvCurrentLogicState\\w+ == 0\\) \\{$")));
    QVERIFY2(start > 0, qPrintable(lines.join('\n')));
    // Takes one line more than expected, so that the end of the branch can be checked too.
    const QStringList applied = lines.mid(start + 1, expected.size() + 1);
    QCOMPARE(applied.mid(0, expected.size()), expected);
    // The next line must close the branch, which catches surplus lines. Rows that end in an open
    // transition block are exempt. isEmpty() comes first because last() must not be called on an
    // empty list.
    if (expected.isEmpty() || expected.last() != QLatin1String("\t\t{"))
        QCOMPARE(applied.value(expected.size()), QStringLiteral("\t}"));
}

// Checks the branch that restores the element's own values, once for a property the container has
// and once for one it does not.
void TestVrSkinLogic::resetLines()
{
    QSharedPointer<Skin> skin = newSkin();
    auto box = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("box"));
    box->angle = 12.5f;
    addBlock(box, LogicPropertyAngle, { QStringLiteral("30") });
    addBlock(box, LogicPropertyText, { QStringLiteral("x") });
    const Generated g = generate(skin, box);
    const QString o = QStringLiteral("me._") + g.id;
    const QStringList body = g.body();
    // The element's own angle keeps its decimals.
    QVERIFY(body.contains(QStringLiteral("\t\t%1.rotation.z = -THREE.Math.degToRad(12.5);").arg(o)));
    QVERIFY(body.contains(QStringLiteral("\t\t%1.rotation.z = -THREE.Math.degToRad(30);").arg(o)));
    // A text block on a container: the apply code, no reset lines.
    const qsizetype start = body.indexOf(QStringLiteral("%1.logicBlock_text = function() {").arg(o));
    // Without this check a start of -1 would make the next indexOf search from the last line.
    QVERIFY(start >= 0);
    // The search begins at the text block because the angle block has an else branch of its own.
    const qsizetype reset = body.indexOf(QStringLiteral("\telse {"), start);
    QCOMPARE(body.value(reset + 1), QStringLiteral("\t}"));
}

// The same trigger leads to different events depending on the element type, so the test counts the
// calls under each event.
void TestVrSkinLogic::events()
{
    QSharedPointer<Skin> skin = newSkin();
    auto marker = addNew<SkinElementMarker>(skin, skin->root, QStringLiteral("m"));
    auto video = addNew<SkinElementVideo>(skin, skin->root, QStringLiteral("v"));
    auto plain = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("p"));
    addBlock(marker, LogicPropertyAlpha, { QStringLiteral("0.5") }, LogicTriggerActive);
    addBlock(video, LogicPropertyAlpha, { QStringLiteral("0.5") }, LogicTriggerActive);
    addBlock(plain, LogicPropertyAlpha, { QStringLiteral("0.5") }, LogicTriggerMouseOverParent);
    const QString script = vrScript(skin).join(QLatin1Char('\n'));
    const QString markerCall = QStringLiteral("me._%1.logicBlock_alpha();").arg(marker->uid);
    const QString videoCall = QStringLiteral("me._%1.logicBlock_alpha();").arg(video->uid);
    const Generated m = generate(skin, marker);
    const Generated v = generate(skin, video);
    // Merges the lines of both elements for one event. The uid in markerCall and videoCall tells
    // them apart again, and filter() matches part of a line, so wrapped or indented calls count as
    // well.
    const auto listener = [&](const QString &event) { return m.code.value(event) + v.code.value(event); };
    QCOMPARE(listener(QStringLiteral("changenode")).filter(markerCall).size(), 2);
    QCOMPARE(listener(QStringLiteral("changenode")).filter(videoCall).size(), 1);
    QCOMPARE(listener(QStringLiteral("configloaded")).filter(videoCall).size(), 1);
    // The guard lets the call through when no arguments are given or when they name this element's
    // own video, so another video's events do not trigger it.
    const QString wrapped = QStringLiteral("if (typeof args == 'undefined' || args['video'] == me._%1__vid) { %2 };")
                                .arg(video->uid, videoCall);
    for (const QString &event :
         { QStringLiteral("videoended"), QStringLiteral("videopaused"), QStringLiteral("videostarted") })
        QVERIFY2(listener(event).join('\n').contains(wrapped), qPrintable(event));
    // The parent's mouse-over: defined, never called.
    QVERIFY(script.contains(QStringLiteral("me._%1.logicBlock_alpha = function() {").arg(plain->uid)));
    // The definition reads "logicBlock_alpha = function()", so the text with "();" directly after
    // the name can only match a call.
    QVERIFY(!script.contains(QStringLiteral("me._%1.logicBlock_alpha();").arg(plain->uid)));
}

// The blocks are added in mixed order, but the functions come out as position, size, pdffile.
// Border radius and tab index get no function on this element.
void TestVrSkinLogic::entryOrder()
{
    QSharedPointer<Skin> skin = newSkin();
    auto box = addNew<SkinElementRectangle>(skin, skin->root, QStringLiteral("box"));
    addBlock(box, LogicPropertyPdfFile, { QStringLiteral("a.pdf") });
    addBlock(box, LogicPropertyBorderRadius, { QStringLiteral("4") });
    addBlock(box, LogicPropertySize, { QStringLiteral("10/10") });
    addBlock(box, LogicPropertyPosition, { QStringLiteral("1/2") });
    addBlock(box, LogicPropertyTabIndex, { QStringLiteral("1") });
    const QStringList defined = generate(skin, box).body().filter(QStringLiteral(" = function() {"));
    const QString o = QStringLiteral("me._") + box->uid;
    QCOMPARE(defined, (QStringList{ o + ".logicBlock_position = function() {", o + ".logicBlock_size = function() {",
                                    o + ".logicBlock_pdffile = function() {" }));
    // An empty block writes nothing.
    QSharedPointer<Skin> other = newSkin();
    auto empty = addNew<SkinElementContainer>(other, other->root, QStringLiteral("e"));
    // With no expressions the map stays without any key, not even an empty "_init" list.
    addBlock(empty, LogicPropertyAlpha, {});
    QVERIFY(generate(other, empty).code.isEmpty());
}

void TestVrSkinLogic::modifiers_data()
{
    QTest::addColumn<QList<int>>("modifiers"); // source, target pairs
    QTest::addColumn<float>("factor");
    QTest::addColumn<float>("offset");
    QTest::addColumn<QStringList>("expected");
    // The position correction that follows every scale line, in the same form as in the "scale at
    // once" row above.
    const QStringList tail{ "var scaleOffX = 0;",
                            "var scaleOffY = 0;",
                            "O.position.x = (O.position.x - O.userData.curScaleOffX) + scaleOffX;",
                            "O.userData.curScaleOffX = scaleOffX;",
                            "O.position.y = (O.position.y - O.userData.curScaleOffY) + scaleOffY;",
                            "O.userData.curScaleOffY = scaleOffY;" };
    QTest::newRow("none") << QList<int>{} << 1.0f << 0.0f << QStringList();
    // Mouse sources write nothing into the timer code, whatever their target is.
    QTest::newRow("mouse only") << QList<int>{ ModifierSourceMouseX, ModifierTypeRotate, ModifierSourceMouseY,
                                               ModifierTypeMoveX }
                                << 1.0f << 0.0f << QStringList();
    QTest::newRow("target none") << QList<int>{ ModifierSourcePan, ModifierTypeNone } << 1.0f << 0.0f << QStringList();
    // Factor first, then offset: a pan of 20 gives 2 * 20 + 10 = 50 degrees.
    QTest::newRow("compass") << QList<int>{ ModifierSourcePan, ModifierTypeRotate } << 2.0f << 10.0f
                             << QStringList{ "O.rotation.z = THREE.Math.degToRad((2 * player.getPanN() + 10));" };
    // The float 0.1f must be written as 0.1, without rounding digits. Moves are divided by 100: a
    // tilt of 20 gives (2 - 0.5) / 100 = 0.015, on top of the base y and the current scale offset.
    QTest::newRow("factor 0.1") << QList<int>{ ModifierSourceTilt, ModifierTypeMoveY } << 0.1f << -0.5f
                                << QStringList{ "O.position.y = O.userData.y + O.userData.curScaleOffY + ((0.1 * "
                                                "player.getTilt() + -0.5) / 100.0)" };
    // Each scale modifier writes its own set call, with 1.0 on the other axes, and its own copy of
    // the tail, in list order. For the inverse tangent, a field of view of 90 gives 1 / tan(45°) =
    // 1.
    QTest::newRow("two scales")
        << QList<int>{ ModifierSourceFov, ModifierTypeScaleX, ModifierSourceInvTanFov, ModifierTypeScaleY } << 1.0f
        << 0.0f
        << QStringList{ "O.scale.set((1 * player.getFov() + 0), 1.0, 1.0);" } + tail +
               QStringList{ "O.scale.set(1.0, (1.0/Math.tan(player.getFov()/2.0*Math.PI/180.0)*1 "
                            "+ 0), 1.0);" } +
               tail;
}

void TestVrSkinLogic::modifiers()
{
    QFETCH(QList<int>, modifiers);
    QFETCH(float, factor);
    QFETCH(float, offset);
    QFETCH(QStringList, expected);
    QSharedPointer<Skin> skin = newSkin();
    auto compass = addNew<SkinElementImage>(skin, skin->root, QStringLiteral("compass"));
    // Steps through the flat list two at a time; i + 1 keeps the read of the target inside the
    // list. All modifiers of a row share one factor and offset.
    for (qsizetype i = 0; i + 1 < modifiers.size(); i += 2) {
        QSharedPointer<SkinElementModifier> m(new SkinElementModifier(compass));
        m->source = SkinElementModifierSource(modifiers[i]);
        m->type = SkinElementModifierType(modifiers[i + 1]);
        m->factor = factor;
        m->offset = offset;
        compass->modifiers << m;
    }
    // The image has no logic blocks, so what ends up in the map comes from its modifiers.
    const Generated g = generate(skin, compass);
    // No list at all under "_timer" when nothing is written.
    QCOMPARE(g.code.contains(QStringLiteral("_timer")), !expected.isEmpty());
    QStringList lines = g.code.value(QStringLiteral("_timer"));
    for (QString &line : lines)
        line.replace(QStringLiteral("me._") + g.id, QStringLiteral("O"));
    QCOMPARE(lines, expected);
}

// Runs the tests without a GUI application. The moc file has to be included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestVrSkinLogic)
#include "tst_vrskinlogic.moc"
