// The script of VR transitions and scale corrections, line by line.
#include "support/skinscriptfixtures.h"

#include "vrskin/vrskin.h"
#include "vrskin/vrskinbase.h"

#include <QtTest>

namespace {

// Members initialise in the order they are declared, so the order is part of the setup: the skin
// exists before elements are added to its root, and the generator exists before the scope takes
// its address. The generator also has to outlive the scope, which this order gives at destruction
// too.
struct Fixture
{
    Fixture()
        : skin(newSkin())
        , text(addNew<SkinElementText>(skin, skin->root, QStringLiteral("label")))
        , box(addNew<SkinElementRectangle>(skin, skin->root, QStringLiteral("box")))
        , generator(skin, QStringLiteral("images"), false)
        , scope(&generator)
    {
        // Runs in the body, once both elements have been added, and before a test asks the scope
        // for code.
        generator.createSkinElements();
    }
    QSharedPointer<Skin> skin;
    QSharedPointer<SkinElement> text;
    QSharedPointer<SkinElement> box;
    VrSkin generator;
    VrSkinBase scope;
};

// Drops the first and last entry and cuts one character from each line between them: "{",
// "\tbreak;", "}" becomes "break;". Deeper lines keep their remaining tabs, which is why expected
// lines still start with "\t" inside loops and the interval callback.
QStringList stripped(const QStringList &lines)
{
    // The block's own braces and indentation aside.
    QStringList out;
    // Written as i + 1 < size so that an empty or one-line list gives an empty result.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i)
        out << lines[i].mid(1);
    return out;
}

} // namespace

class TestVrSkinTransitions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlaceholders(); }

    void linearAlpha();
    void colourStart_data();
    void colourStart();
    void scaleCorrection_data();
    void scaleCorrection();
    void timingLines_data();
    void timingLines();
    void noDuration();
    void unknownProperty();
};

// Pins the whole block for one simple case. The text is the first argument and only supplies the
// target value; the box is the element that is cancelled, read and faded, through the name in o.
void TestVrSkinTransitions::linearAlpha()
{
    Fixture f;
    const QString b = f.box->uid;
    const QString o = QStringLiteral("me._") + b;
    const QStringList lines =
        f.scope.getTransitionCode(f.text, TransitionAlpha, TimingFunctionLinear, 500, 0, f.box, o);
    // stripped() discards the outer lines unseen, so the braces are checked here. They matter to
    // the script: they keep `let transition_alpha` local to this block.
    QCOMPARE(lines.first(), QStringLiteral("{"));
    QCOMPARE(lines.last(), QStringLiteral("}"));
    const QString t = f.text->uid;
    // The order is part of the check: a running alpha transition is cancelled before the new
    // record is made, and the record is pushed last. With 500 ms, a tick 250 ms after the start
    // gives percentDone 0.5, so a fade from 1 to 0 sets 0.5. The upper clamp makes the final tick
    // land exactly on the target.
    const QStringList expected{
        QStringLiteral("for (var i = 0; i < %1.userData.transitions.length; i++) {").arg(o),
        QStringLiteral("\tif (%1.userData.transitions[i].property == 'alpha') {").arg(o),
        QStringLiteral("\t\tclearInterval(%1.userData.transitions[i].interval);").arg(o),
        QStringLiteral("\t\t%1.userData.transitions.splice(i, 1);").arg(o),
        QStringLiteral("\t\tbreak;"),
        QStringLiteral("\t}"),
        QStringLiteral("}"),
        QStringLiteral("let transition_alpha = {};"),
        QStringLiteral("transition_alpha.property = 'alpha';"),
        QStringLiteral("transition_alpha.startTime = Date.now();"),
        QStringLiteral("transition_alpha.startAlpha = %1.material ? %1.material.opacity : %1.userData.opacity;").arg(o),
        QStringLiteral("transition_alpha.target = me._%1.userData.transitionValue_alpha;").arg(t),
        QStringLiteral("transition_alpha.interval = setInterval(() => {"),
        QStringLiteral("\tlet currentTime = Date.now() - 0;"),
        QStringLiteral("\tlet percentDone = 1.0 * (currentTime - transition_alpha.startTime) / 500;"),
        QStringLiteral("\tpercentDone = Math.max(percentDone, 0.0);"),
        QStringLiteral("\tpercentDone = Math.min(percentDone, 1.0);"),
        QStringLiteral("\tlet tfval = percentDone;"),
        QStringLiteral("\t%1.userData.setOpacity(transition_alpha.startAlpha + (transition_alpha.target - "
                       "transition_alpha.startAlpha) * tfval);")
            .arg(o),
        QStringLiteral("\tif (percentDone >= 1.0) {"),
        QStringLiteral("\t\tclearInterval(transition_alpha.interval);"),
        QStringLiteral("\t\t%1.userData.transitions.splice(%1.userData.transitions.indexOf(transition_alpha), 1);")
            .arg(o),
        QStringLiteral("\t}"),
        QStringLiteral("}, 20);"),
        QStringLiteral("%1.userData.transitions.push(transition_alpha);").arg(o),
    };
    QCOMPARE(stripped(lines), expected);
}

// "O" is the object name the test passes in. The start line depends on both the property and the
// kind of element, while the setter depends on the property alone.
void TestVrSkinTransitions::colourStart_data()
{
    QTest::addColumn<int>("property");
    QTest::addColumn<bool>("onText");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("setter");
    QTest::addColumn<bool>("updatesText");
    QTest::newRow("background on text")
        << int(TransitionBackgroundColor) << true
        << "transition_backgroundcolor.startBackgroundColor = O.userData.backgroundColor;"
        << "\tO.userData.setBackgroundColor(new THREE.Color(newRed, newGreen, newBlue));" << true;
    QTest::newRow("background on rectangle")
        << int(TransitionBackgroundColor) << false
        << "transition_backgroundcolor.startBackgroundColor = O.material.color;"
        << "\tO.userData.setBackgroundColor(new THREE.Color(newRed, newGreen, newBlue));" << false;
    QTest::newRow("border") << int(TransitionBorderColor) << false
                            << "transition_bordercolor.startBorderColor = O.userData.border.material.color;"
                            << "\tO.userData.setBorderColor(new THREE.Color(newRed, newGreen, newBlue));" << false;
    // Changing the text colour asks for a text update even when the target is a rectangle; a
    // background change asks for it only on a text element.
    QTest::newRow("text colour on rectangle")
        << int(TransitionTextColor) << false << "transition_textcolor.startTextColor = O.userData.textColor;"
        << "\tO.userData.setTextColor(new THREE.Color(newRed, newGreen, newBlue));" << true;
}

void TestVrSkinTransitions::colourStart()
{
    QFETCH(int, property);
    QFETCH(bool, onText);
    QFETCH(QString, start);
    QFETCH(QString, setter);
    QFETCH(bool, updatesText);
    Fixture f;
    const QStringList lines =
        stripped(f.scope.getTransitionCode(f.box, SkinTransitionProperty(property), TimingFunctionEase, 300, 0,
                                           onText ? f.text : f.box, QStringLiteral("O")));
    QVERIFY2(lines.contains(start), qPrintable(lines.join('\n')));
    // indexOf gives -1 for a missing line, and the check below also rules out 0, so reading the
    // line before the setter stays inside the list.
    const qsizetype set = lines.indexOf(setter);
    QVERIFY(set > 0);
    // The three channels before the setter, then the alpha delta and its setter.
    QVERIFY(lines[set - 1].startsWith(QStringLiteral("\tlet newBlue = ")));
    QVERIFY(lines[set + 1].startsWith(QStringLiteral("\tlet deltaAlpha = ")));
    // Three lines after the setter, past the alpha delta and its setter. Comparing truth values
    // lets the rows with false also prove that no update stands here.
    QCOMPARE(lines[set + 3] == QStringLiteral("\tO.userData.zvUpdateText(true);"), updatesText);
}

// The rows fit a centre index that counts a three by three grid row by row: 0 top left, 1 top
// centre, 4 middle, 8 bottom right. The middle needs no offset, an edge needs one axis and a
// corner both. With width 200 and scale 1.5 the left case gives -(200 - 300) / 200 = 0.5, half the
// growth in units of a hundred, so the left edge stays where it was.
void TestVrSkinTransitions::scaleCorrection_data()
{
    QTest::addColumn<int>("center");
    QTest::addColumn<QStringList>("offsets");
    const QString left = QStringLiteral("scaleOffX = -(O.userData.width - (O.userData.width * O.scale.x)) / 200.0;");
    const QString right = QStringLiteral("scaleOffX = (O.userData.width - (O.userData.width * O.scale.x)) / 200.0;");
    const QString top = QStringLiteral("scaleOffY = (O.userData.height - (O.userData.height * O.scale.y)) / 200.0;");
    const QString bottom =
        QStringLiteral("scaleOffY = -(O.userData.height - (O.userData.height * O.scale.y)) / 200.0;");
    QTest::newRow("middle") << 4 << QStringList();
    QTest::newRow("top left") << 0 << QStringList{ left, top };
    QTest::newRow("bottom right") << 8 << QStringList{ right, bottom };
    QTest::newRow("top centre") << 1 << QStringList{ top };
}

void TestVrSkinTransitions::scaleCorrection()
{
    QFETCH(int, center);
    QFETCH(QStringList, offsets);
    Fixture f;
    // Set before either call below, since the offset lines are chosen from the element while the
    // code is generated.
    f.box->center = center;
    const QStringList declarations{ QStringLiteral("var scaleOffX = 0;"), QStringLiteral("var scaleOffY = 0;") };
    QCOMPARE(f.scope.getScaleOffsetsCode(f.box, QStringLiteral("O")), declarations + offsets);
    // Inside the scale step, after the scale line and before the position corrections; the
    // start is a copy, since the live vector changes with every step.
    const QStringList lines = stripped(
        f.scope.getTransitionCode(f.box, TransitionScale, TimingFunctionLinear, 300, 0, f.box, QStringLiteral("O")));
    QVERIFY(lines.contains(QStringLiteral("transition_scale.startScale = O.scale.clone();")));
    // A regular expression has to match the whole entry in QStringList::indexOf, hence the
    // trailing ".*" for the arguments.
    const qsizetype scale = lines.indexOf(QRegularExpression(QStringLiteral("^\tO\\.scale\\.set\\(.*")));
    QVERIFY(scale > 0);
    // The comparison is exact on indentation: unlike the scale line above them, the correction
    // lines carry no tab of their own once stripped.
    QCOMPARE(lines.mid(scale + 1, declarations.size() + offsets.size()), declarations + offsets);
    // Each step takes the previous offset out before adding the new one, so offsets do not pile up
    // over the ticks. With x at 3.5, an old offset of 0.5 and a new one of 0.8, x becomes 3.8. The
    // lines are expected for the middle row too, where the new offset is 0.
    QCOMPARE(lines.mid(scale + 1 + declarations.size() + offsets.size(), 4),
             (QStringList{ QStringLiteral("\tO.position.x = (O.position.x - O.userData.curScaleOffX) + scaleOffX;"),
                           QStringLiteral("\tO.userData.curScaleOffX = scaleOffX;"),
                           QStringLiteral("\tO.position.y = (O.position.y - O.userData.curScaleOffY) + scaleOffY;"),
                           QStringLiteral("\tO.userData.curScaleOffY = scaleOffY;") }));
}

// Each curve maps progress 0 to 0 and 1 to 1 and differs between them. At 0.5, ease gives 0.5,
// easein about 0.29 and easeout about 0.71; easeinout gives 4 * 0.25^3 = 0.0625 at 0.25. The step
// row compares with exactly 1.0, which progress reaches because it is clamped.
void TestVrSkinTransitions::timingLines_data()
{
    QTest::addColumn<int>("timing");
    QTest::addColumn<QString>("line");
    QTest::newRow("ease") << int(TimingFunctionEase) << "\tlet tfval = -(Math.cos(Math.PI * percentDone) - 1) / 2;";
    QTest::newRow("easein") << int(TimingFunctionEaseIn) << "\tlet tfval = 1 - Math.cos((percentDone * Math.PI) / 2);";
    QTest::newRow("easeout") << int(TimingFunctionEaseOut) << "\tlet tfval = Math.sin((percentDone * Math.PI) / 2);";
    QTest::newRow("easeinout") << int(TimingFunctionEaseInOut)
                               << "\tlet tfval = (percentDone < 0.5 ? (4 * percentDone * percentDone * percentDone) : "
                                  "(1 - Math.pow(-2 * percentDone + 2, 3) / 2));";
    QTest::newRow("step") << int(TimingFunctionStep) << "\tlet tfval = (percentDone == 1.0 ? 1.0 : 0.0);";
}

void TestVrSkinTransitions::timingLines()
{
    QFETCH(int, timing);
    QFETCH(QString, line);
    Fixture f;
    const QStringList lines = stripped(f.scope.getTransitionCode(
        f.box, TransitionPositionY, SkinElementTimingFunction(timing), 250, 120, f.box, QStringLiteral("O")));
    const qsizetype at = lines.indexOf(line);
    QVERIFY(at > 0);
    // Four lines back, past the progress line and its two clamps. The delay of 120 is taken off
    // the clock, so 60 ms after the start progress is -60 / 250, clamped to 0, and the move ends
    // after 370 ms.
    QCOMPARE(lines[at - 4], QStringLiteral("\tlet currentTime = Date.now() - 120;"));
    // Moves up the scene by the displacement the record took at its start.
    QCOMPARE(lines[at + 1],
             QStringLiteral("\tO.position.y = transition_posy.startY + ((transition_posy.target / 100.0) * tfval);"));
}

// Without a positive duration, progress is a switch and not a quotient: 0 until the delay of 40 ms
// has passed, then 1. Dividing by -5 would make progress negative as time goes on, so the lower
// clamp would hold it at 0 and the interval would not finish.
void TestVrSkinTransitions::noDuration()
{
    Fixture f;
    for (int duration : { 0, -5 }) {
        const QStringList lines = stripped(f.scope.getTransitionCode(f.box, TransitionAngle, TimingFunctionEase,
                                                                     duration, 40, f.box, QStringLiteral("O")));
        QVERIFY(lines.contains(
            QStringLiteral("\tlet percentDone = (currentTime >= transition_angle.startTime) ? 1.0 : 0.0;")));
        // Looks for " / 0" and " / -5" in the whole block, so the duration may not appear as a
        // divisor in another line either.
        QVERIFY(!lines.join('\n').contains(QStringLiteral(" / ") + QString::number(duration)));
    }
}

void TestVrSkinTransitions::unknownProperty()
{
    Fixture f;
    const QStringList lines = stripped(f.scope.getTransitionCode(f.box, SkinTransitionProperty(9), TimingFunctionLinear,
                                                                 100, 0, f.box, QStringLiteral("O")));
    // Cancel 7, record 3, interval, progress 4, tfval, finish 5, push: nothing is read or set.
    QCOMPARE(lines.size(), 22);
    // Seven cancel lines and three record lines fill 0 to 9. The property adds no name, so the
    // variable is the bare prefix.
    QCOMPARE(lines[10], QStringLiteral("transition_.interval = setInterval(() => {"));
    QCOMPARE(lines[15], QStringLiteral("\tlet tfval = percentDone;"));
    // The finish check follows tfval directly, at the place where a known property has its setter
    // lines.
    QCOMPARE(lines[16], QStringLiteral("\tif (percentDone >= 1.0) {"));
}

QTEST_GUILESS_MAIN(TestVrSkinTransitions)
#include "tst_vrskintransitions.moc"
