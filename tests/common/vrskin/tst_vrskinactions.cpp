// The VR script of actions aimed at elements and at the player's sounds and media.
#include "support/skinscriptfixtures.h"

#include "vrskin/vrskin.h"
#include "vrskin/vrskinbase.h"
#include "vrskintesting.h"

#include <QtTest>

namespace {

// A source button, targets a and btn, a video and a reference element with offsets.
struct Fixture
{
    // Members are initialised in the order they are declared below, so skin has to stay first: the
    // other initialisers add their element to skin->root.
    Fixture()
        : skin(newSkin())
        , source(addNew<SkinElementButton>(skin, skin->root, QStringLiteral("src")))
        , a(addNew<SkinElementRectangle>(skin, skin->root, QStringLiteral("a")))
        , btn(addNew<SkinElementButton>(skin, skin->root, QStringLiteral("btn")))
        , ref(addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("ref")))
        , video(addNew<SkinElementVideo>(skin, skin->root, QStringLiteral("vid")))
    {
        // The fractions show how an offset is converted when an element serves as a position
        // value: the row "setposition of an element" expects 12 and -3, so both are cut towards
        // zero. Rounding would turn 12.7 into 13.
        ref->m_dx = 12.7;
        ref->m_dy = -3.5;
    }
    // Attaches one action to source, generates its script in the root scope and returns the lines
    // with the generated names of a and source replaced. A time of -1 stands for a transition time
    // that is not set.
    QStringList lines(SkinElementActionType type, const QString &target, const QString &value, int time = -1)
    {
        auto action = addSkinAction(source, ActionSourceClick, type, target);
        action->actionValue = value;
        action->actionTransitionTime = time;
        VrSkin generator(skin, QStringLiteral("images"), false);
        generator.createSkinElements();
        VrSkinBase scope(&generator);
        QStringList out = scope.getTargetedAction(action, source, skin->root);
        // Several tests call this function repeatedly on one Fixture. Without the clearing, the
        // actions of earlier calls would still hang on source when the next generator is built.
        source->actions.clear();
        // Identifiers as the test writes them.
        for (QString &line : out)
            line.replace(QStringLiteral("me._") + a->uid + QLatin1Char('.'), QStringLiteral("me._a."))
                .replace(QStringLiteral("me._") + source->uid + QLatin1Char('.'), QStringLiteral("me._src."));
        // The dot at the end of both search texts keeps a uid from matching the start of a longer
        // one: "me._1." is not found in "me._12.". The names of btn, ref and video stay as
        // generated, so videoVisibility() builds its name from the uid.
        return out;
    }
    QSharedPointer<Skin> skin;
    QSharedPointer<SkinElement> source;
    QSharedPointer<SkinElement> a;
    QSharedPointer<SkinElement> btn;
    QSharedPointer<SkinElement> ref;
    QSharedPointer<SkinElement> video;
};

// These lines follow scale.set() in both scale rows. The shift of the previous scaling is taken
// off the position before the new one is added, so repeated scaling does not drift: at position
// 0.35 with an old shift of 0.25 and a new one of 0, the element ends at 0.10.
const QStringList scaleTail{
    QStringLiteral("var scaleOffX = 0;"),
    QStringLiteral("var scaleOffY = 0;"),
    QStringLiteral("me._a.position.x = (me._a.position.x - me._a.userData.curScaleOffX) + scaleOffX;"),
    QStringLiteral("me._a.userData.curScaleOffX = scaleOffX;"),
    QStringLiteral("me._a.position.y = (me._a.position.y - me._a.userData.curScaleOffY) + scaleOffY;"),
    QStringLiteral("me._a.userData.curScaleOffY = scaleOffY;")
};

} // namespace

class TestVrSkinActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlaceholders(); }

    void exactLines_data();
    void exactLines();
    void patterns();
    void transitionTime();
    void videoVisibility();
    void cloneScopeTargets();
    void everythingParses();
};

void TestVrSkinActions::exactLines_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected");
    // Dividing by 100 turns pixels into scene units, so 10 becomes 0.1. The two texts are inserted
    // as they are, which lets a row pass a number with its own quotes.
    const auto pos = [](const QString &x, const QString &y) {
        return QStringList{
            QStringLiteral("me._a.position.x = me._a.userData.x + me._a.userData.curScaleOffX + (%1 / 100.0);").arg(x),
            // Down by Y, as stated, while the animated moves go up.
            QStringLiteral("me._a.position.y = me._a.userData.y + me._a.userData.curScaleOffY - (%1 / 100.0);").arg(y)
        };
    };
    QTest::newRow("setposition") << int(ActionTypeSetPosition) << "a"
                                 << "10/20" << pos("10", "20");
    // A comma is accepted as the decimal sign, but that number comes out in quotes. JavaScript's
    // division turns it back into a number: "10.5" / 100.0 is 0.105.
    QTest::newRow("setposition comma") << int(ActionTypeSetPosition) << "a"
                                       << "10,5/20" << pos("\"10.5\"", "20");
    // A value that names an element takes over that element's offsets. Behind the minus of the y
    // line, -3 becomes a move up by 0.03.
    QTest::newRow("setposition of an element") << int(ActionTypeSetPosition) << "a"
                                               << "ref" << pos("12", "-3");
    QTest::newRow("setposition of nothing") << int(ActionTypeSetPosition) << "a"
                                            << "nowhere" << QStringList();
    QTest::newRow("setscale") << int(ActionTypeSetScale) << "a"
                              << "2" << QStringList{ QStringLiteral("me._a.scale.set(2, 2, 1.0);") } + scaleTail;
    // One number scales both axes, two scale them separately. Here 0,5 becomes a bare 0.5, without
    // the quotes a position gets, because set() stores its arguments as they come.
    QTest::newRow("setscale two") << int(ActionTypeSetScale) << "a"
                                  << "2/0,5"
                                  << QStringList{ QStringLiteral("me._a.scale.set(2, 0.5, 1.0);") } + scaleTail;
    // The deltas are pixels from the base position in userData, with the step included. For a base
    // of 1.0 and a position of 1.05, a step of 10 gives 105 + 10 - 100 = 15. The y step is
    // subtracted because y points up in the scene.
    const QStringList relative{
        QStringLiteral("var deltaX = (me._a.position.x * 100.0) + 10 - (me._a.userData.x * 100.0);"),
        QStringLiteral("var deltaY = (me._a.position.y * 100.0) - 0 - (me._a.userData.y * 100.0);")
    };
    // deltaY already counts upwards, so it is added here, where pos() subtracts.
    const QStringList relativeSet{
        QStringLiteral("me._a.position.x = me._a.userData.x + me._a.userData.curScaleOffX + (deltaX / 100.0);"),
        QStringLiteral("me._a.position.y = me._a.userData.y + me._a.userData.curScaleOffY + (deltaY / 100.0);")
    };
    // The third and fourth parts limit the deltas, and the sign of the step decides the direction
    // of the comparison. Without a scale shift, steps of 10 from the base give 10, 20, 30, 40 and
    // 50; the sixth would give 60 and is set back to 50.
    QTest::newRow("setrelativeposition limits") << int(ActionTypeSetRelativePosition) << "a"
                                                << "10/0/50/20"
                                                << relative + QStringList{ "if (10 > 0) {",
                                                                           "\tif (deltaX > 50) deltaX = 50;",
                                                                           "} else {",
                                                                           "\tif (deltaX < 50) deltaX = 50;",
                                                                           "}",
                                                                           "if (0 > 0) {",
                                                                           "\tif (deltaY < -20) deltaY = -20;",
                                                                           "} else {",
                                                                           "\tif (deltaY > -20) deltaY = -20;",
                                                                           "}" } +
                                                       relativeSet;
    // With three parts the lone limit 50 is left out and the move has no bounds.
    QTest::newRow("setrelativeposition three parts") << int(ActionTypeSetRelativePosition) << "a"
                                                     << "10/0/50" << relative + relativeSet;
    QTest::newRow("sound, no target") << int(ActionTypePlaySound) << ""
                                      << "1" << QStringList{ QStringLiteral("player.playSound(\"\",\"1\");") };
    // Sounds are addressed by their id in the player, so snd needs no element in the fixture. The
    // sign of the value becomes the operator: -5 is written as "- 5".
    QTest::newRow("seek back") << int(ActionTypeSeekSound) << "snd"
                               << "-5"
                               << QStringList{ "player.soundSetTime(\"snd\", player.soundGetTime(\"snd\") - 5);" };
    QTest::newRow("seek on") << int(ActionTypeSeekSound) << "snd"
                             << "5" << QStringList{ "player.soundSetTime(\"snd\", player.soundGetTime(\"snd\") + 5);" };
    // Zero takes the same branch as negative values and is written as "- 0", which leaves the time
    // unchanged.
    QTest::newRow("seek 0") << int(ActionTypeSeekSound) << "snd"
                            << "0" << QStringList{ "player.soundSetTime(\"snd\", player.soundGetTime(\"snd\") - 0);" };
    QTest::newRow("mediavisibility unset time") << int(ActionTypeMediaVisibility) << "vid"
                                                << "1" << QStringList{ "player.setMediaVisibility(\"vid\",\"1\",-1);" };
    QTest::newRow("triggerclick") << int(ActionTypeTriggerClick) << "a"
                                  << ""
                                  << QStringList{ "if (me._a.userData.onclick) me._a.userData.onclick.call(me._a);" };
    // After the opacity is set, visible is worked out again from the element's own flag, so a
    // hidden element stays hidden. The ?true:false turns a missing flag into a plain false.
    QTest::newRow("setalpha") << int(ActionTypeSetAlpha) << "a"
                              << "0,5"
                              << QStringList{ "me._a.userData.setOpacity(0.5);",
                                              "me._a.visible=me._a.userData.visible?true:false;" };
    // Here the target exists but the action type has no lines for it; in the next row the type has
    // lines but the target is not found. Both must give an empty list.
    QTest::newRow("no row") << int(ActionTypePlay) << "a"
                            << "" << QStringList();
    QTest::newRow("no element") << int(ActionTypeHide) << "missing"
                                << "" << QStringList();
}

void TestVrSkinActions::exactLines()
{
    QFETCH(int, type);
    QFETCH(QString, target);
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    // A new fixture for each row keeps the rows independent. The time argument is left out below,
    // so the rows run with the unset time.
    Fixture f;
    QCOMPARE(f.lines(SkinElementActionType(type), target, value), expected);
}

void TestVrSkinActions::patterns()
{
    Fixture f;
    // The % prefix searches by plain id and the # prefix below by regular expression, which shows
    // in the second argument of findElements(). Each pop() shortens the list, and that ends the
    // loop.
    QCOMPARE(f.lines(ActionTypeHide, QStringLiteral("%btn"), QString()),
             (QStringList{ "var list=me.findElements(\"btn\",false);", "while(list.length>0) {", "\tlet e=list.pop();",
                           "\te.visible=false;", "\te.userData.visible=false;", "}" }));
    // A toggle over several elements reads the state once, from the first match and before the
    // loop, so the matches move together even if their states differ. The length check covers a
    // pattern without matches.
    const QStringList toggle = f.lines(ActionTypeToggleAlpha, QStringLiteral("#^btn.*"), QStringLiteral("0.2"));
    QCOMPARE(toggle.mid(0, 6),
             (QStringList{ "var list=me.findElements(\"^btn.*\",true);", "if (list.length>0) {", "\tvar e=list[0];",
                           "\tvar flag=e.zvOpacitiyActive;", "}", "while(list.length>0) {" }));
    // The end value is kept on the source of the action, not on the target. Both 1 and 0.2 appear
    // because flag decides the direction at run time.
    QVERIFY(toggle.contains(QStringLiteral("\tme._src.userData.transitionValue_alpha = 1;")));
    QVERIFY(toggle.contains(QStringLiteral("\tme._src.userData.transitionValue_alpha = 0.2;")));
    QCOMPARE(toggle.at(toggle.size() - 2), QStringLiteral("\te.zvOpacitiyActive=!flag;"));
    // For a pattern, an action type without element lines still gets the loop with nothing but the
    // pop() in it; for a plain target it gives an empty list.
    QCOMPARE(f.lines(ActionTypePlay, QStringLiteral("%btn"), QString()),
             (QStringList{ "var list=me.findElements(\"btn\",false);", "while(list.length>0) {", "\tlet e=list.pop();",
                           "}" }));
    QCOMPARE(f.lines(ActionTypeStopSound, QStringLiteral("%btn"), QString()),
             (QStringList{ "var list=me.findElements(\"btn\",false);", "while(list.length>0) {", "\tlet e=list.pop();",
                           "\tplayer.stopSound(\"%btn\");", "}" }));
}

void TestVrSkinActions::transitionTime()
{
    Fixture f;
    // Not set: one second; 0: at the first step.
    const QStringList unset = f.lines(ActionTypeChangePosition, QStringLiteral("a"), QStringLiteral("10/20"));
    // The stored value is the distance still to go in pixels, measured from the present position
    // and not from the base. With a base of 1.0, no shift and a position of 1.05, a target of 10
    // gives (1.1 - 1.05) * 100 = 5.
    QCOMPARE(unset.first(), QStringLiteral("me._src.userData.transitionValue_posx = ((me._a.userData.x + "
                                           "me._a.userData.curScaleOffX + (10 / 100.0)) - me._a.position.x) * 100.0;"));
    QVERIFY(unset.contains(
        QStringLiteral("\t\tlet percentDone = 1.0 * (currentTime - transition_posx.startTime) / 1000;")));
    QVERIFY(unset.contains(QStringLiteral("me._src.userData.transitionValue_posy = ((me._a.userData.y + "
                                          "me._a.userData.curScaleOffY + (20 / 100.0)) - me._a.position.y) * 100.0;")));
    // A time of 0 must not reach the division, since 0 / 0 is NaN in JavaScript. A comparison with
    // the start time takes its place and jumps from 0.0 to 1.0. The two braces counted below
    // belong to the x and y transitions.
    const QStringList none = f.lines(ActionTypeChangePosition, QStringLiteral("a"), QStringLiteral("10/20"), 0);
    QVERIFY(
        none.contains(QStringLiteral("\t\tlet percentDone = (currentTime >= transition_posx.startTime) ? 1.0 : 0.0;")));
    // Each transition stands in its own block, so two of one property in one handler parse.
    QCOMPARE(none.count(QStringLiteral("{")), 2);
}

void TestVrSkinActions::videoVisibility()
{
    Fixture f;
    const QStringList hide = f.lines(ActionTypeHide, QStringLiteral("vid"), QString());
    const QString v = QStringLiteral("me._") + f.video->uid;
    QCOMPARE(hide.first(), QStringLiteral("%1.userData.zvInitMedia('');").arg(v));
    // The stored source is loaded only while zvVideoNotLoaded is set, so showing a video that is
    // already loaded does not load it again.
    const QStringList show = f.lines(ActionTypeShow, QStringLiteral("vid"), QString());
    QCOMPARE(show.mid(0, 3),
             (QStringList{ QStringLiteral("if (%1.userData.zvVideoNotLoaded) {").arg(v),
                           QStringLiteral("\t%1.userData.zvInitMedia(%1.userData.zvVideoSource);").arg(v), "}" }));
    const QStringList toggle = f.lines(ActionTypeToggleVisible, QStringLiteral("vid"), QString());
    QCOMPARE(toggle.mid(5, 3), (QStringList{ "else {", QStringLiteral("\t%1.userData.zvInitMedia('');").arg(v), "}" }));
    // A group's opacity sits in userData: the test reads a material only where there is one.
    QCOMPARE(toggle.last(), QStringLiteral("%1.visible=((flag)&&((%1.material ? %1.material.opacity : "
                                           "%1.userData.opacity)>0))?true:false;")
                                .arg(v));
}

void TestVrSkinActions::cloneScopeTargets()
{
    // outer cloner > template > box > inner cloner (with a button); the target sits in the
    // outer template. A cloner directly in the outer template climbs from itself.
    QSharedPointer<Skin> skin = newSkin();
    auto outer = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("outer"));
    auto outerItem = addNew<SkinElementContainer>(skin, outer, QStringLiteral("outerItem"));
    auto target = addNew<SkinElementText>(skin, outerItem, QStringLiteral("t"));
    auto box = addNew<SkinElementContainer>(skin, outerItem, QStringLiteral("box"));
    auto nested = addNew<SkinElementCloner>(skin, box, QStringLiteral("nested"));
    auto direct = addNew<SkinElementCloner>(skin, outerItem, QStringLiteral("direct"));
    VrSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    // Both cloners expect a single .parentScope although nested lies one container deeper than
    // direct. The path counts clone scopes, not parents in the skin tree, so the box must not add
    // a hop.
    for (const auto &[cloner, hops] :
         { std::pair{ nested, QStringLiteral(".parentScope") }, std::pair{ direct, QStringLiteral(".parentScope") } }) {
        auto item = addNew<SkinElementButton>(skin, cloner, QStringLiteral("item"));
        auto action = addSkinAction(item, ActionSourceClick, ActionTypeHide, QStringLiteral("t"));
        VrSkinBase scope(&generator);
        // The kind has to be set before the lines are made. Fixture::lines() leaves it at its
        // default and gets names that start directly at me.
        scope.scopeKind = JavaScriptSkinBase::CloneClass;
        const QStringList lines = scope.getTargetedAction(action, item, cloner);
        QCOMPARE(lines.value(0), QStringLiteral("me%1._%2.visible=false;").arg(hops, target->uid));
    }
}

namespace {

// One element of every kind that builds an object, below parent; ids carry the prefix.
QList<QSharedPointer<SkinElement>> everyKind(const QSharedPointer<Skin> &skin,
                                             const QSharedPointer<SkinElement> &parent, const QString &prefix)
{
    // The prefixes keep the ids of the four sets apart and form the names that everythingParses()
    // aims at, such as rrectangle, rtext and crectangle.
    QList<QSharedPointer<SkinElement>> out{
        addNew<SkinElementContainer>(skin, parent, prefix + QStringLiteral("container")),
        addNew<SkinElementRectangle>(skin, parent, prefix + QStringLiteral("rectangle")),
        addNew<SkinElementText>(skin, parent, prefix + QStringLiteral("text")),
        addNew<SkinElementImage>(skin, parent, prefix + QStringLiteral("image")),
        addNew<SkinElementButton>(skin, parent, prefix + QStringLiteral("button")),
        addNew<SkinElementSvg>(skin, parent, prefix + QStringLiteral("svg")),
        addNew<SkinElementExternal>(skin, parent, prefix + QStringLiteral("external")),
        addNew<SkinElementVideo>(skin, parent, prefix + QStringLiteral("video")),
        addNew<SkinElementTimer>(skin, parent, prefix + QStringLiteral("timer")),
    };
    for (const auto &e : out)
        setSize(e, 40, 30);
    return out;
}

} // namespace

void TestVrSkinActions::everythingParses()
{
    // Every action type aimed plainly, at itself, at its parent and by id and pattern, from the
    // root, a hotspot template, a clone class and a clone template; every logic property with and
    // without transition on every kind; every modifier source and target. One syntax check.
    QSharedPointer<Skin> skin = newSkin();
    auto hotspot = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("hs"));
    auto cloner = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("list"));
    auto item = addNew<SkinElementContainer>(skin, cloner, QStringLiteral("item"));
    auto cloneTemplate = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("ct"));
    cloneTemplate->isCloneParent = true;
    auto m = addNew<SkinElementMarker>(skin, skin->root, QStringLiteral("m"));
    static_cast<SkinElementMarker *>(m.data())->normalCloneId = QStringLiteral("ct");
    QList<QSharedPointer<SkinElement>> all = everyKind(skin, skin->root, QStringLiteral("r"));
    for (const auto &[parent, prefix] :
         { std::pair{ hotspot, QStringLiteral("h") }, std::pair{ item, QStringLiteral("c") },
           std::pair{ cloneTemplate, QStringLiteral("t") } })
        all << everyKind(skin, parent, prefix);
    const QStringList targets{ QStringLiteral("rrectangle"), QStringLiteral("$self"), QStringLiteral("$parent"),
                               QStringLiteral("%rtext"),     QStringLiteral("#^r.*"), QStringLiteral("crectangle") };
    const QStringList values{ QStringLiteral("10/20"), QStringLiteral("0,5"), QStringLiteral("rtext"),
                              QStringLiteral("10/0/50/20"), QStringLiteral("5") };
    // The counter runs on across sources and types. With six targets and five values the pairing
    // shifts from source to source, and thirty actions in a row meet every pair of target and
    // value.
    int n = 0;
    for (const QString &type : actionTypeMap.values()) {
        const SkinElementActionType t = actionTypeMap.key(type);
        for (const QSharedPointer<SkinElement> &source : all) {
            // Only buttons act as sources. There is one in each of the four sets, which makes 24
            // actions for each type.
            if (!dynamic_cast<SkinElementButton *>(source.data()))
                continue;
            for (const QString &target : targets) {
                auto a = addSkinAction(source, ActionSourceClick, t, target);
                a->actionValue = values.at(n++ % values.size());
                // The counter has already been raised here, so the first action gets 0, the second
                // 200 and the third the unset -1, and then the cycle repeats.
                a->actionTransitionTime = n % 3 == 0 ? -1 : (n % 3 == 1 ? 0 : 200);
            }
        }
    }
    // These 15 properties, with and without transition, make 30 logic blocks on each element. A
    // new property has to be added to this list by hand.
    const QList<int> properties{
        LogicPropertyPosition,     LogicPropertySize,    LogicPropertyScaling,         LogicPropertyAngle,
        LogicPropertyVisible,      LogicPropertyAlpha,   LogicPropertyBackgroundColor, LogicPropertyBorderColor,
        LogicPropertyBorderRadius, LogicPropertyText,    LogicPropertyTextColor,       LogicPropertyClonerRepeat,
        LogicPropertyExternalUrl,  LogicPropertyPdfFile, LogicPropertyTabIndex
    };
    for (const QSharedPointer<SkinElement> &e : all) {
        for (int property : properties) {
            for (bool transition : { false, true }) {
                QSharedPointer<SkinElementLogicBlock> block(
                    new SkinElementLogicBlock(e, SkinElementLogicProperty(property)));
                block->transitionEnabled = transition;
                block->transitionTime = 300;
                // The values probe the conversion: a part without a number, four parts as for a
                // colour with alpha, a decimal comma, and a quote that would end a JavaScript
                // string early if it were not escaped.
                for (const QString &value : { QStringLiteral("-/50"), QStringLiteral("255/0/0/128"),
                                              QStringLiteral("0,5"), QStringLiteral("a\"b") }) {
                    QSharedPointer<SkinElementLogicExpression> x(
                        new SkinElementLogicExpression(block.data(), block->logicProperty));
                    x->newValue = value;
                    QSharedPointer<SkinElementLogicCondition> c(new SkinElementLogicCondition);
                    c->logicTrigger = transition ? LogicTriggerActive : LogicTriggerMouseOver;
                    c->compareValue = QStringLiteral("true");
                    x->conditions << c;
                    block->expressions << x;
                }
                e->logicBlocks << block;
            }
        }
        // Both loops walk the enumerations by number, which needs consecutive values. A value
        // added after ModifierSourceRoll or ModifierTypeMoveY is not covered until the bound is
        // moved.
        for (int source = ModifierSourceNone; source <= ModifierSourceRoll; ++source) {
            for (int type = ModifierTypeNone; type <= ModifierTypeMoveY; ++type) {
                QSharedPointer<SkinElementModifier> modifier(new SkinElementModifier(e));
                modifier->source = SkinElementModifierSource(source);
                modifier->type = SkinElementModifierType(type);
                modifier->factor = 0.1f;
                e->modifiers << modifier;
            }
        }
    }
    const QString script = vrScript(skin).join(QLatin1Char('\n'));
    // An empty script would pass the syntax check too. These four texts prove that transitions,
    // patterns, logic blocks and modifiers reached the script.
    QVERIFY(script.contains(QLatin1String("transition_posx")));
    QVERIFY(script.contains(QLatin1String("var list=me.findElements(")));
    QVERIFY(script.contains(QLatin1String(".logicBlock_textcolor = function() {")));
    QVERIFY(script.contains(QLatin1String("player.getRoll()")));
    QCOMPARE(nodeCheck(script), QString());
}

QTEST_GUILESS_MAIN(TestVrSkinActions)
#include "tst_vrskinactions.moc"
