// Actions aimed at the player: the exact lines of every type, with the edge cases of their values.
#include "support/actiontestutil.h"

#include "skin/elements/skinelementcontainer.h"
#include "skin/resources/skinvariable.h"

#include <QtTest>

namespace {

// Members are destroyed in reverse order, so the generator goes before the button and the skin it
// was prepared from. Keep the skin first.
struct Fixture
{
    QSharedPointer<Skin> skin;
    QSharedPointer<SkinElement> button;
    std::unique_ptr<JavaScriptSkin> generator;
};

// Builds a skin with one button and a variable for each case the variable rows need. The name a'b
// tests escaping, and "seen" is a property of hotspots and not a plain variable, so it is read and
// written through other player calls.
Fixture fixture()
{
    Fixture f;
    f.skin = newSkin();
    f.button = addNew<SkinElementContainer>(f.skin, f.skin->root, QStringLiteral("button"));
    const struct
    {
        const char *name;
        SkinVariableType type;
        SkinVariablePropertyType property;
    } variables[] = { { "count", VariableTypeNumber, VariablePropertyTypeNone },
                      { "label", VariableTypeText, VariablePropertyTypeNone },
                      { "flag", VariableTypeBoolean, VariablePropertyTypeNone },
                      { "spot", VariableTypeHotspot, VariablePropertyTypeNone },
                      { "seen", VariableTypeBoolean, VariablePropertyTypeHotspot },
                      { "a'b", VariableTypeNumber, VariablePropertyTypeNone } };
    for (const auto &v : variables) {
        auto *variable = new SkinVariable;
        variable->name = QString::fromUtf8(v.name);
        variable->type = v.type;
        variable->propertyType = v.property;
        f.skin->variables.append(variable);
    }
    // The generator is prepared after the variables have been added, so it starts from the
    // finished skin.
    f.generator = prepared(f.skin);
    return f;
}

// Every line the tables wrote, checked by one node run at the end.
QStringList &writtenLines()
{
    // The list is static because each row builds its own fixture; this is the one thing that lives
    // from row to row and slot to slot.
    static QStringList lines;
    return lines;
}

} // namespace

// Qt Test runs slots in the order of their declaration. writtenLinesParse must stay last, because
// it checks what lines() and variables() collected; run on its own it finds an empty list and
// fails.
class TestPlayerActionCode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlaceholders(); }
    void lines_data();
    void lines();
    void variables_data();
    void variables();
    void margins();
    void notForThePlayer();
    void writtenLinesParse();
};

void TestPlayerActionCode::lines_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("value2");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("lines");
    // The parameter types let a row give its lines as a plain braced list, which the << operator
    // would not take.
    const auto row = [](const char *name, int type, const QString &value, const QString &value2, const QString &target,
                        const QStringList &lines) {
        QTest::newRow(name) << type << value << value2 << target << lines;
    };
    // Steps: an empty or negative value counts as one step in the type's direction.
    row("panleft empty", ActionTypePanLeft, "", "", "", { "player.changePanLog(1,true);" });
    // A negative step is not turned round: -3 becomes 1, the same as the empty value.
    row("panleft negative", ActionTypePanLeft, "-3", "", "", { "player.changePanLog(1,true);" });
    // The sign comes from the type. Panning right is negative, so 2.5 becomes -2.5.
    row("panright 2.5", ActionTypePanRight, "2.5", "", "", { "player.changePanLog(-2.5,true);" });
    row("tiltup", ActionTypeTiltUp, "2", "", "", { "player.changeTiltLog(2,true);" });
    // -2 is first replaced by one step, and the direction then makes it -1.
    row("tiltdown negative", ActionTypeTiltDown, "-2", "", "", { "player.changeTiltLog(-1,true);" });
    // A decimal comma is read as a point, and zooming in means a smaller field of view: "0,5"
    // becomes -0.5.
    row("zoomin", ActionTypeZoomIn, "0,5", "", "", { "player.changeFovLog(-0.5,true);" });
    row("zoomout empty", ActionTypeZoomOut, "", "", "", { "player.changeFovLog(1,true);" });
    row("home", ActionTypeHome, "", "", "", { "player.setDefaultView();" });
    row("movehome empty second", ActionTypeMoveHome, "2", "", "", { "player.moveToDefaultView(2,0);" });
    row("movehome", ActionTypeMoveHome, "1.5", "3", "", { "player.moveToDefaultView(1.5,3);" });
    // An empty script leaves the argument out, while an empty value, two rows up, is written as 0.
    row("movehome empty script", ActionTypeMoveHome, "1", "javascript:", "", { "player.moveToDefaultView(1);" });
    row("setview", ActionTypeSetView, "10/20/30", "", "", { "player.setPanTiltFov(10,20,30);" });
    row("setview decimal comma", ActionTypeSetView, "1,5/2/3", "", "", { "player.setPanTiltFov(1.5,2,3);" });
    // The script prefix counts for its own part only. The text is split at the slashes into
    // Math.max(player.getPan(),1), 2 and 3, and the comma inside the first part is left alone.
    row("setview player expression", ActionTypeSetView, "javascript:Math.max(player.getPan(),1)/2/3", "", "",
        { "player.setPanTiltFov(Math.max(player.getPan(),1),2,3);" });
    // "1)" is not a number, so it is written as a quoted text and its bracket cannot close the
    // call early.
    row("setview text stays a literal", ActionTypeSetView, "1)/2/3", "", "", { "player.setPanTiltFov(\"1)\",2,3);" });
    // With three parts the speed comes from the second value and the arguments are quoted. From
    // four parts on, the rows below take the speed from the fourth part and write bare numbers.
    row("moveto three parts", ActionTypeMoveTo, "10/20/30", "2", "", { "player.moveTo(\"10\",\"20\",\"30\",\"2\");" });
    row("moveto four parts", ActionTypeMoveTo, "10/20/30/1.5", "", "", { "player.moveTo(10, 20, 30, 1.5);" });
    // A fifth part without a sixth is dropped; the two are written only together.
    row("moveto five parts", ActionTypeMoveTo, "10/20/30/1.5/9", "", "", { "player.moveTo(10, 20, 30, 1.5);" });
    row("moveto six parts", ActionTypeMoveTo, "10/20/30/1.5/2/0,5", "", "",
        { "player.moveTo(10, 20, 30, 1.5, 2, 0.5);" });
    row("changeviewstate", ActionTypeChangeViewState, "2", "0.5", "", { "player.changeViewState(\"2\",0.5);" });
    row("changeviewermode", ActionTypeChangeViewerMode, "1", "", "", { "player.changeViewMode(1);" });
    row("changeprojection", ActionTypeChangeProjection, "4", "1,5", "", { "player.changeProjectionEx(4,1.5);" });
    row("setzoom", ActionTypeSetZoom, "3", "", "", { "player.setZoom(3);" });
    // The slashes are escaped inside the literal; script reads \/ as a plain slash, so the address
    // stays the same.
    row("gotourl", ActionTypeGotoUrl, "https://example.org/", "_blank", "",
        { "player.openUrl(\"https:\\/\\/example.org\\/\",\"_blank\");" });
    // The prefix is found in any case, and the trimmed script replaces the whole openUrl call.
    row("gotourl script any case", ActionTypeGotoUrl, "JavaScript: alert(1) ", "", "", { "alert(1)" });
    row("gotonext", ActionTypeGotoNext, "{n2}", "", "", { "player.openNext(\"{n2}\",\"\");" });
    // This special text is not a node id: it turns the action into goBack, with the second value
    // as its argument.
    row("gotonext back", ActionTypeGotoNext, "{$(goback)}", "tgt", "", { "player.goBack(\"tgt\");" });
    row("togglefullscreen", ActionTypeToggleFullscreen, "", "", "", { "player.toggleFullscreen();" });
    row("enterfullscreen", ActionTypeEnterFullscreen, "", "", "", { "player.enterFullscreen();" });
    row("exitfullscreen", ActionTypeExitFullscreen, "", "", "", { "player.exitFullscreen();" });
    row("startautorotate", ActionTypeStartAutorotate, "0.4/5/true", "", "", { "player.startAutorotate(0.4,5,true);" });
    // An empty value gives a call without arguments, not one with zeros.
    row("startautorotate empty", ActionTypeStartAutorotate, "", "", "", { "player.startAutorotate();" });
    row("stopautorotate", ActionTypeStopAutorotate, "", "", "", { "player.stopAutorotate();" });
    row("toggleautorotate", ActionTypeToggleAutorotate, "", "", "", { "player.toggleAutorotate();" });
    row("play", ActionTypePlay, "", "", "", { "player.videoPanoPlay();" });
    row("stop", ActionTypeStop, "", "", "", { "player.videoPanoStop();" });
    row("pause", ActionTypePause, "", "", "", { "player.videoPanoPause();" });
    row("forward empty", ActionTypeForward, "", "", "", { "player.setVideoPanoTime(player.getVideoPanoTime()+15);" });
    // Zero counts like an empty value and falls back to 15.
    row("forward zero", ActionTypeForward, "0", "", "", { "player.setVideoPanoTime(player.getVideoPanoTime()+15);" });
    row("forward 3", ActionTypeForward, "3", "", "", { "player.setVideoPanoTime(player.getVideoPanoTime()+3);" });
    row("rewind", ActionTypeRewind, "", "", "", { "player.setVideoPanoTime(player.getVideoPanoTime()-15);" });
    // A negative value is kept here, in brackets: without them the two minus signs would join into
    // the -- operator and the line would not parse.
    row("rewind negative", ActionTypeRewind, "-5", "", "",
        { "player.setVideoPanoTime(player.getVideoPanoTime()-(-5));" });
    row("stepforward", ActionTypeStepForward, "", "", "",
        { "player.setVideoPanoTime(player.getVideoPanoTime()+1.0);" });
    row("stepbackward", ActionTypeStepBackward, "", "", "",
        { "player.setVideoPanoTime(player.getVideoPanoTime()-1.0);" });
    row("startanimation", ActionTypeStartAnimation, "intro", "", "", { "player.startAnimation(\"intro\");" });
    row("lensflares", ActionTypeLensflares, "1", "", "", { "player.changeLensflares(1);" });
    row("entervr", ActionTypeEnterVr, "", "", "", { "player.enterVR();" });
    row("exitvr", ActionTypeExitVr, "", "", "", { "player.exitVR();" });
    row("togglevr", ActionTypeToggleVr, "", "", "", { "player.toggleVR();" });
    row("changelanguage", ActionTypeChangeLanguage, "de", "", "", { "player.setLanguage(\"de\");" });
    row("setautorotatefilter", ActionTypeSetAutorotateFilter, "tag", "", "",
        { "player.setAutorotateNodeFilter(\"tag\");" });
    row("resumeanimation", ActionTypeResumeAnimation, "a", "", "", { "player.resumeAnimation(\"a\");" });
    row("pauseautorotate", ActionTypePauseAutorotate, "", "", "", { "player.pauseAutorotate();" });
    row("resumeautorotate", ActionTypeResumeAutorotate, "", "", "", { "player.resumeAutorotate();" });
    row("startautoplay", ActionTypeStartAutoplay, "", "", "", { "player.startAutoplayMedia();" });
    row("vrskinvisibility", ActionTypeVrSkinVisibility, "1", "", "", { "player.setVRSkinVisibility(\"1\");" });
    row("setvolume", ActionTypeSetVolume, "0.5", "", "snd", { "player.setVolume(\"snd\",0.5);" });
    // Unlike the steps of pan, tilt and zoom, a negative volume change keeps its sign.
    row("changevolume", ActionTypeChangeVolume, "-0.1", "", "_main", { "player.changeVolume(\"_main\",-0.1);" });
    row("mute", ActionTypeMute, "", "", "snd", { "player.mute(\"snd\");" });
    row("unmute", ActionTypeUnmute, "", "", "snd", { "player.unmute(\"snd\");" });
    row("togglemuted", ActionTypeToggleMuted, "", "", "snd", { "player.toggleMuted(\"snd\");" });
    row("polygon mode", ActionTypeChangePolygonMode, "2", "", "", { "player.changePolygonMode(2);" });
    row("polygon mode pair", ActionTypeChangePolygonMode, "1/3", "", "", { "player.changePolygonMode(1,3);" });
    // The modes 4, 5 and 6 act on the one polygon named by the second value. The part after the
    // slash in "6/1" is then not used.
    row("polygon show one", ActionTypeChangePolygonMode, "4", "p1", "", { "player.showOnePolyHotspot(\"p1\");" });
    row("polygon hide one", ActionTypeChangePolygonMode, "5", "p1", "", { "player.hideOnePolyHotspot(\"p1\");" });
    row("polygon toggle one", ActionTypeChangePolygonMode, "6/1", "p1", "", { "player.toggleOnePolyHotspot(\"p1\");" });
    // Eight digits hold alpha first: 0x80 is 128, and 128 / 255 gives 0.501961, while ff0000 is
    // the colour. Six digits mean full alpha, written as 1.
    row("polygon colors", ActionTypeChangePolygonColor, "p1", "#80ff0000/#ffffff", "",
        { "player.changePolyHotspotColor(\"p1\", 0xff0000, 0.501961, 0xffffff, 1);" });
    // The action needs two readable colours. A single one, free text or the three-digit form
    // writes no code, so outside text cannot get into the call, where colours stand unquoted.
    row("polygon one color", ActionTypeChangePolygonColor, "p1", "#ff0000", "", {});
    row("polygon bad color", ActionTypeChangePolygonColor, "p1", "#ff0000/red);x(", "", {});
    row("polygon short color", ActionTypeChangePolygonColor, "p1", "#fff/#000", "", {});
    // Fewer than three parts give no code. With exactly three, the next row, the transition time
    // is filled in as 1.0.
    row("transition two parts", ActionTypeTransition, "fade/1", "", "", {});
    row("transition three parts", ActionTypeTransition, "fade/1/2", "", "",
        { "player.setTransition({type:\"fade\", before:1, after:2, transitiontime:1.0});" });
    row("transition four parts", ActionTypeTransition, "fade/1/2/0,5", "", "",
        { "player.setTransition({type:\"fade\", before:1, after:2, transitiontime:0.5});" });
    // The later parts are added as named fields. true and the numbers are written bare, the colour
    // as a quoted text.
    row("transition nine parts", ActionTypeTransition, "fade/1/2/0.5/true/30/2/1/#fff", "", "",
        { "player.setTransition({type:\"fade\", before:1, after:2, transitiontime:0.5, waitfortransition:true, "
          "zoomedfov:30, zoomspeed:2, softedge:1, dipcolor:\"#fff\"});" });
    // A wait value that is neither a number nor a truth value is kept as a quoted text.
    row("transition wait as text", ActionTypeTransition, "fade/1/2/1/maybe", "", "",
        { "player.setTransition({type:\"fade\", before:1, after:2, transitiontime:1, waitfortransition:\"maybe\"});" });
    // The numbers run against intuition: 0 switches the gyro on and 1 switches it off. A number
    // that has no row of its own, such as 7, writes nothing.
    row("gyro on", ActionTypeGyro, "0", "", "", { "player.setUseGyro(true);" });
    row("gyro off", ActionTypeGyro, "1", "", "", { "player.setUseGyro(false);" });
    row("gyro toggle", ActionTypeGyro, "2", "", "", { "player.setUseGyro(!(player.getUseGyro()));" });
    row("gyro two arguments", ActionTypeGyro, "3", "", "", { "player.setUseGyro(true, false);" });
    row("gyro unknown", ActionTypeGyro, "7", "", "", {});
    // A placeholder is replaced by its script expression, which must stay outside quotes to be
    // evaluated.
    row("placeholder in a value", ActionTypeStartAnimation, "$ap", "", "",
        { "player.startAnimation(player.getPanN().toFixed(1));" });
}

void TestPlayerActionCode::lines()
{
    QFETCH(int, type);
    QFETCH(QString, value);
    QFETCH(QString, value2);
    QFETCH(QString, target);
    QFETCH(QStringList, lines);
    // A new fixture for each row keeps state in the generator from leaking into the next one.
    Fixture f = fixture();
    const auto action = makeAction(f.button, SkinElementActionType(type), value, value2, target);
    const QStringList written = f.generator->rootScope->getGlobalAction(action);
    QCOMPARE(written, lines);
    // A failed comparison leaves the function before this line, so only lines that match their row
    // reach the final check.
    writtenLines() << written;
}

void TestPlayerActionCode::variables_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("line");
    const QString set = QStringLiteral("player.setVariableValue(");
    const QString get = QStringLiteral("player.getVariableValue(");
    const auto row = [](const QString &name, const QString &variable, const QString &operation, const QString &value,
                        const QString &line) {
        QTest::newRow(name.toUtf8().constData()) << variable << operation << value << line;
    };
    // The eleven operations, on numbers and texts.
    row("number set", "count", "0", "5", set + "'count', Number(\"5\"));");
    row("number add", "count", "1", "5", set + "'count', " + get + "'count') + Number(\"5\"));");
    row("number sub", "count", "2", "5", set + "'count', " + get + "'count') - Number(\"5\"));");
    row("number mul", "count", "3", "5", set + "'count', " + get + "'count') * Number(\"5\"));");
    row("number div", "count", "4", "5", set + "'count', " + get + "'count') / Number(\"5\"));");
    row("number mod", "count", "5", "5", set + "'count', " + get + "'count') % Number(\"5\"));");
    row("number max", "count", "6", "5", set + "'count', Math.max(" + get + "'count'), Number(\"5\")));");
    row("number min", "count", "7", "5", set + "'count', Math.min(" + get + "'count'), Number(\"5\")));");
    // And and or take the raw text without Number, unlike the arithmetic rows above.
    row("number and", "count", "8", "5", set + "'count', " + get + "'count') && \"5\");");
    row("number or", "count", "9", "5", set + "'count', " + get + "'count') || \"5\");");
    // Not has no use for a value, so the 5 does not appear in the line.
    row("number not", "count", "10", "5", set + "'count', !" + get + "'count'));");
    row("text set", "label", "0", "hi", set + "'label', \"hi\");");
    row("text add", "label", "1", "hi", set + "'label', " + get + "'label') + \"hi\");");
    // Subtracting a text removes it: replace with a text as its pattern takes out the first match
    // only.
    row("text sub", "label", "2", "hi", set + "'label', " + get + "'label').replace(\"hi\", ''));");
    row("text mul", "label", "3", "2", set + "'label', " + get + "'label') * Number(\"2\"));");
    row("boolean set true", "flag", "0", "true", set + "'flag', true);");
    row("boolean set false", "flag", "0", "false", set + "'flag', false);");
    // true and false are written as bare words; a placeholder is known only at run time and is
    // therefore wrapped in Boolean(...).
    row("boolean set placeholder", "flag", "0", "$ap", set + "'flag', Boolean(player.getPanN().toFixed(1)));");
    row("boolean add", "flag", "1", "1", set + "'flag', " + get + "'flag') + Number(\"1\"));");
    // An empty line in the table means that no code may be written. Setting a hotspot variable
    // writes none, while adding to one is treated like a number.
    row("hotspot set", "spot", "0", "x", "");
    row("hotspot add", "spot", "1", "x", set + "'spot', " + get + "'spot') + Number(\"x\"));");
    // An operation that is not a number is read as 0, which is set. A number past the last
    // operation, 10, writes nothing.
    row("operation no number", "count", "x", "5", set + "'count', Number(\"5\"));");
    row("operation unknown", "count", "11", "5", "");
    row("no such variable", "nothing", "0", "5", "");
    // The expression for the hotspot id comes from the scope class itself, so these rows test how
    // it is used and not its text.
    const QString hs = JavaScriptSkinBase::getHotspotIdStringForState();
    row("hotspot property", "seen", "0", "true",
        "player.setHotspotPropValue(player.getCurrentNode(), " + hs + ", 'seen', true);");
    row("hotspot property not", "seen", "10", "",
        "player.setHotspotPropValue(player.getCurrentNode(), " + hs +
            ", 'seen', !player.getHotspotPropValue(player.getCurrentNode(), " + hs + ", 'seen'));");
    // The quote in the name is escaped in both places. The value %2 must come out unchanged: a
    // chain of QString::arg calls would take it for a place marker.
    row("escaped name", "a'b", "1", "%2", set + "'a\\'b', " + get + "'a\\'b') + Number(\"%2\"));");
}

void TestPlayerActionCode::variables()
{
    QFETCH(QString, variable);
    QFETCH(QString, operation);
    QFETCH(QString, value);
    QFETCH(QString, line);
    Fixture f = fixture();
    // For this type the first value holds the operation, the second value the operand and the
    // target the variable's name.
    const auto action = makeAction(f.button, ActionTypeSetVariableValue, operation, value, variable);
    const QStringList written = f.generator->rootScope->getGlobalAction(action);
    QCOMPARE(written, line.isEmpty() ? QStringList() : QStringList{ line });
    writtenLines() << written;
}

void TestPlayerActionCode::margins()
{
    Fixture f = fixture();
    // The first value names the side and the second holds the amount with its unit, which is split
    // into 12 and 'px'.
    auto action = makeAction(f.button, ActionTypeMargin, QStringLiteral("top"), QStringLiteral("12px"));
    const QStringList immediate{ "{",
                                 "\tlet margins_top = {};",
                                 "\tmargins_top.top = {};",
                                 "\tmargins_top.top.value = 12;",
                                 "\tmargins_top.top.unit = 'px';",
                                 "\tplayer.setMargins(margins_top);",
                                 "}" };
    // Without a transition time no transition object is written. The braces around the lines keep
    // the let inside a block, so the same name can be declared again.
    QCOMPARE(f.generator->rootScope->getGlobalAction(action), immediate);

    action->actionValue2 = QStringLiteral("25 %");
    // The time above 0 is what adds the transition object, with the delay and the timing function
    // beside it. The blank in "25 %" is dropped when the unit is read.
    action->actionTransitionTime = 500;
    action->actionTransitionDelay = 100;
    action->actionTransitionTimingFunction = TimingFunctionLinear;
    const QStringList animated{ "{",
                                "\tlet margins_top = {};",
                                "\tmargins_top.top = {};",
                                "\tmargins_top.top.value = 25;",
                                "\tmargins_top.top.unit = '%';",
                                "\tmargins_top.transition = {};",
                                "\tmargins_top.transition.duration = 500;",
                                "\tmargins_top.transition.delay = 100;",
                                "\tmargins_top.transition.timingfunction = 'linear';",
                                "\tplayer.setMargins(margins_top);",
                                "}" };
    QCOMPARE(f.generator->rootScope->getGlobalAction(action), animated);
    // Two margin actions in one handler: each declares its object in its own block.
    QCOMPARE(nodeCheck((immediate + animated).join('\n'), true), QString());

    // The side is written into the script as a variable name and as a property, where it cannot be
    // quoted. A blank, a semicolon, a leading digit or an empty name would break or change the
    // code, so nothing is written.
    for (const QString &name :
         { QStringLiteral("a b"), QStringLiteral("x;alert(1)"), QStringLiteral("1st"), QString() }) {
        action->actionValue = name;
        QVERIFY2(f.generator->rootScope->getGlobalAction(action).isEmpty(), qPrintable(name));
    }
}

// getGlobalAction answers with an empty list for types that are not calls to the player, including
// numbers it does not know.
void TestPlayerActionCode::notForThePlayer()
{
    Fixture f = fixture();
    for (int type : { 0, 16, 24, 31, 35, 44, 45, 46, 53, 63, 68, 74, 77, 81, 84, 87, 88, 96, 1000 }) {
        // Both values and the target are filled in, so an empty result comes from the type and not
        // from missing input.
        const auto action = makeAction(f.button, SkinElementActionType(type), QStringLiteral("1"), QStringLiteral("1"),
                                       QStringLiteral("button"));
        QVERIFY2(f.generator->rootScope->getGlobalAction(action).isEmpty(), qPrintable(QString::number(type)));
    }
}

void TestPlayerActionCode::writtenLinesParse()
{
    // An empty script would parse without complaint, so this check makes sure that the tables
    // really delivered their lines.
    QVERIFY(writtenLines().size() > 80);
    // All lines are joined into one script and parsed in a single run, which spares a node process
    // for each row. A line must therefore also hold up next to its neighbours.
    QCOMPARE(nodeCheck(writtenLines().join('\n'), true), QString());
}

QTEST_GUILESS_MAIN(TestPlayerActionCode)
#include "tst_playeractioncode.moc"
