// The VR skin script's frame: the generator, its scopes and the root scope's element walk.
#include "support/skinscriptfixtures.h"
#include "vrskintesting.h"

#include "app/core/zvbuildinfo.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementvideo.h"
#include "skinscript/jsskinelement.h"
#include "skinscript/skintext.h"
#include "vrskin/vrskin.h"
#include "vrskin/vrskinbase.h"
#include "vrskin/vrskincloneelement.h"
#include "vrskin/vrskincloneparent.h"
#include "vrskin/vrskinhotspot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// The element lines of a walk that carry the given prefix, trimmed.
QStringList linesWith(const QStringList &lines, const QString &prefix)
{
    // Leading tabs are dropped before the prefix test, so nesting depth plays no part. Order and
    // repeats are kept, which lets callers compare the result with a complete expected list, for
    // example two equal "el.translateZ(0.020);" lines in walkCounters.
    QStringList out;
    for (const QString &line : lines) {
        if (line.trimmed().startsWith(prefix))
            out << line.trimmed();
    }
    return out;
}

// Runs a script in node and returns what it prints.
QByteArray runNode(const QString &script)
{
    // The directory and the script in it are deleted when dir goes out of scope, so node has to
    // finish before this function returns.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("run.js")));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(script.toUtf8());
    // QFile buffers its writes. Without the close, node could start on an empty or cut-off script.
    file.close();
    QProcess node;
    node.start(QStringLiteral("node"), { file.fileName() });
    // A failed start, a run of more than 60 seconds and a non-zero exit code all end here. The
    // "failed: " text is not JSON, so a caller that parses the output gets an empty array and
    // stops at its size check.
    if (!node.waitForFinished(60000) || node.exitCode() != 0)
        return "failed: " + node.readAllStandardError();
    return node.readAllStandardOutput().trimmed();
}

} // namespace

// Qt Test runs the private slots in this order, and a slot ending in _data supplies the rows for
// the test of the same name. Each test builds its own skin and generator, so one can be changed or
// run alone without touching the others.
class TestVrSkin : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test.
    void initTestCase() { installPlaceholders(); }

    void canvasSize();
    void frameDeclarations_data();
    void frameDeclarations();
    void marginsAndEmptyLines();
    void frameOrder();
    void translations();
    void bannerFileName();
    void elementVrPosition();
    void scopesBreadthFirst();
    void walkCounters();
    void attachLinesPerScopeKind();
    void leftOutOfTheWalk();
    void listenersInKeyOrder();
    void alphaAndVisibility_data();
    void alphaAndVisibility();
    void textFunction();
    void markerSwitching();
    void inheritedHandlersInUserData();
    void scriptsParse();
    void goldenScripts_data();
    void goldenScripts();
};

void TestVrSkin::canvasSize()
{
    QSharedPointer<Skin> skin = newSkin();
    // This size must not survive: the VrSkin constructor sets the skin to 800 by 600. The
    // generated position code uses the same two numbers for a parent without a size, so the canvas
    // and that fallback have to stay equal.
    skin->setWindowSize(1024, 768);
    VrSkin generator(skin, QStringLiteral("images"), false);
    QCOMPARE(skin->windowWidth(), 800);
    QCOMPARE(skin->windowHeight(), 600);
    // Both counters start at zero and the walk adds a step before an element uses them, so the
    // first element gets render order 1 and depth 0.010, as walkCounters shows.
    QCOMPARE(generator.currentRenderOrder, 0);
    QCOMPARE(generator.currentTranslateZ, 0.0f);
}

void TestVrSkin::frameDeclarations_data()
{
    // The four rows cover each combination, so a declaration that appears for the wrong element
    // type is caught as well as one that is missing.
    QTest::addColumn<bool>("marker");
    QTest::addColumn<bool>("hotspot");
    QTest::newRow("neither") << false << false;
    QTest::newRow("marker") << true << false;
    QTest::newRow("hotspot template") << false << true;
    QTest::newRow("both") << true << true;
}

void TestVrSkin::frameDeclarations()
{
    QFETCH(bool, marker);
    QFETCH(bool, hotspot);
    QSharedPointer<Skin> skin = newSkin();
    // The marker and the hotspot sit inside a container, not directly under the root, so the
    // generator has to look below the top level to find them.
    auto box = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("box"));
    if (marker)
        addNew<SkinElementMarker>(skin, box, QStringLiteral("marker"));
    if (hotspot)
        addNew<SkinElementHotspot>(skin, box, QStringLiteral("template"));
    const QStringList lines = vrScript(skin);
    // contains() compares whole lines, including the tab. Comparing it with the flag tests both
    // directions: the declaration is there with the element and absent without it.
    QCOMPARE(lines.contains(QStringLiteral("\tvar nodeMarker=[];")), marker);
    QCOMPARE(lines.contains(QStringLiteral("\tvar activeNodeMarker=[];")), marker);
    QCOMPARE(lines.contains(QStringLiteral("\tvar hotspotTemplates={};")), hotspot);
    // The listener is needed even without markers because it refreshes me.zvUserdata, which the
    // marker code reads for its tags. With no marker that assignment is its entire body; with one,
    // the switching code is added to it.
    const QStringList changeNode =
        block(lines, QStringLiteral("\tplayer.addListener('changenode', function() {"), QStringLiteral("\t});"));
    QVERIFY(!changeNode.isEmpty());
    if (!marker)
        QCOMPARE(changeNode,
                 QStringList({ QStringLiteral("\tplayer.addListener('changenode', function() {"),
                               QStringLiteral("\t\tme.zvUserdata=player.userdata;"), QStringLiteral("\t});") }));
    else
        QVERIFY(changeNode.contains(QStringLiteral("\t\tactiveNodeMarker=newMarker;")));
    // An empty string from nodeCheck is the passing result; any other text appears in the failure
    // message.
    QCOMPARE(nodeCheck(joined(lines)), QString());
}

void TestVrSkin::marginsAndEmptyLines()
{
    QSharedPointer<Skin> skin = newSkin();
    // Four different values are used so that a swapped pair shows up. The call takes them as left,
    // top, right, bottom.
    skin->marginLeft = 10;
    skin->marginTop = 20;
    skin->marginRight = 30;
    skin->marginBottom = 40;
    addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("box"));
    const QStringList lines = vrScript(skin);
    const qsizetype margins = lines.indexOf(QStringLiteral("\tplayer.setMargins(10,20,30,40);"));
    QVERIFY(margins > 0);
    QCOMPARE(lines.at(margins + 1), QStringLiteral("\t"));
    // Inside the skin function no line is empty: an empty body line is one tab.
    const qsizetype start = lines.indexOf(QStringLiteral("function rundivoSkin(player,base) {"));
    QVERIFY(start > 0);
    // The loop starts after the function header because the banner above it does contain a truly
    // empty line. It stops before the last line, which is compared on its own below.
    for (qsizetype i = start + 1; i < lines.size() - 1; ++i)
        QVERIFY2(!lines.at(i).isEmpty(), qPrintable(QString::number(i)));
    QCOMPARE(lines.last(), QStringLiteral("};"));
}

void TestVrSkin::frameOrder()
{
    QSharedPointer<Skin> skin = newSkin();
    auto box = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("box"));
    addNew<SkinElementImage>(skin, box, QStringLiteral("pic"));
    const QStringList lines = vrScript(skin);
    QCOMPARE(lines.at(0), QStringLiteral("// Zevrin Software - VR - Skin"));
    QVERIFY(lines.at(1).startsWith(QLatin1String("// ")));
    QVERIFY(lines.at(3).startsWith(QLatin1String("// Generated ")));
    QCOMPARE(lines.at(4), QString());
    QCOMPARE(lines.at(5), QStringLiteral("function rundivoSkin(player,base) {"));
    // The order checks below join several positions in one condition and would only report
    // "false". The warning names the line that was not found, whose position is then -1.
    const auto at = [&](const QString &line) {
        const qsizetype i = lines.indexOf(line);
        if (i < 0)
            qWarning() << "missing" << line;
        return i;
    };
    const qsizetype add = at(QStringLiteral("\tthis.addSkin=(function() {"));
    const qsizetype remove = at(QStringLiteral("\tthis.removeSkin=function() {"));
    const qsizetype node = at(QStringLiteral("\tplayer.addListener('changenode', function() {"));
    const qsizetype timer = at(QStringLiteral("\tme.skinTimerEvent=function() {"));
    const qsizetype enter = at(QStringLiteral("\tplayer.addListener('entervr', function() { me.addSkin(); "
                                              "player.triggerEvent('changenode'); });"));
    // Since add must be above zero and each later position must be larger than the one before,
    // this chain also fails if any of the five lines is missing.
    QVERIFY(add > 0 && add < remove && remove < node && node < timer && timer < enter);
    // addSkin is a function expression in parentheses, so it closes with "});" where removeSkin
    // closes with a plain brace. This pins removeSkin directly behind it.
    QCOMPARE(lines.at(remove - 1), QStringLiteral("\t});"));
    QCOMPARE(lines.at(enter + 1), QStringLiteral("\tplayer.addListener('exitvr', function() { me.removeSkin(); });"));
    // The timer function is called once as the skin is set up, outside VR too. The guard in its
    // first line makes it return while the player is not in VR or no skin group exists.
    QCOMPARE(lines.at(enter + 2), QStringLiteral("\tme.skinTimerEvent();"));
    QCOMPARE(lines.at(timer + 1), QStringLiteral("\t\tif (!player.isInVR() || !me.skinGroup) return;"));
    // The objects are built inside addSkin, parent after its children's attach lines.
    const qsizetype attachPic = at(QStringLiteral("\t\tme._box.add(me._pic);"));
    const qsizetype attachBox = at(QStringLiteral("\t\tme.skinGroup.add(me._box);"));
    QVERIFY(add < attachPic && attachPic < attachBox && attachBox < remove);
    // The opacity is set after the box has been attached to the skin group, so it comes later than
    // the lines that build the tree.
    QVERIFY(at(QStringLiteral("\t\tme._box.userData.setOpacity(1.00);")) > attachBox);
}

void TestVrSkin::translations()
{
    QSharedPointer<Skin> skin = newSkin();
    addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("box"));
    // With no translation text, neither the addTranslations call nor the language line that
    // depends on it may be written.
    const QStringList none = vrScript(skin);
    QVERIFY(linesWith(none, QStringLiteral("player.addTranslations")).isEmpty());
    QVERIFY(linesWith(none, QStringLiteral("if (!player.languageSet)")).isEmpty());

    // Texts reach the script escaped for their literal, as in "skin.js".
    const QString text = hostileText(QStringLiteral("{\"de\":1}"));
    const QStringList lines = vrScript(skin, text);
    // The expected line escapes the text with encodeJson. indexOf needs the whole call as one list
    // entry, so a raw line break left in the text would make this fail.
    const qsizetype i = lines.indexOf(QStringLiteral("\tplayer.addTranslations('%1')").arg(encodeJson(text)));
    QVERIFY(i > 0);
    QCOMPARE(lines.at(i + 1),
             QStringLiteral("\tif (!player.languageSet) player.setLanguage(window.navigator.language);"));
    // The translations are the last statements of the skin function; its closing line follows at
    // once.
    QCOMPARE(lines.at(i + 2), QStringLiteral("};"));
    QCOMPARE(nodeCheck(joined(lines)), QString());
}

void TestVrSkin::bannerFileName()
{
    QSharedPointer<Skin> skin = newSkin();
    // JavaScript ends a "//" comment at a line feed, a carriage return, U+2028 or U+2029, and
    // whatever follows would run as code. The generator drops the folder and those four
    // characters, so "na", "me" and "x" join to "namex", while the two non-ASCII letters stay.
    skin->fileName = QStringLiteral("/skins/folder/na\nme\u2028x\u2029\r\u00e9\u4e2d.zvsk");
    const QStringList lines = vrScript(skin);
    QCOMPARE(lines.at(2), QStringLiteral("// Filename: name") + QStringLiteral("x\u00e9\u4e2d.zvsk"));
    QCOMPARE(lines.at(1), QStringLiteral("// ") + zvAppVerRevText(zvBuildRevisionNumber()));
    QCOMPARE(nodeCheck(joined(lines)), QString());
}

void TestVrSkin::elementVrPosition()
{
    // The function code comes from a static method, so no skin or generator is needed here.
    const QStringList lines = VrSkin::getElementVrPositionFunctionCode();
    QCOMPARE(lines.first(), QStringLiteral("this.getElementVrPosition = function(el, x, y) {"));
    QCOMPARE(lines.at(1), QStringLiteral("\tvar vrPos = {x: 0, y: 0};"));
    // There are three horizontal and three vertical anchors. A hundred pixels make one unit, so
    // dividing a size by 200 gives half of it in units. Positions are centres: at the left anchor
    // half the parent is subtracted, then the offset and half the element's own width are added.
    // Vertical signs are reversed because y grows upwards.
    const QStringList cases{
        QStringLiteral("\t\tvrPos.x = (renderableEl ? el.parent.position.x : 0) - ((renderableEl ? "
                       "el.parent.userData.width : 800) / 200.0) + (x / 100.0) + (el.userData.width / 200.0);"),
        QStringLiteral("\t\tvrPos.x = (renderableEl ? el.parent.position.x : 0) + (x / 100.0);"),
        QStringLiteral("\t\tvrPos.x = (renderableEl ? el.parent.position.x : 0) + ((renderableEl ? "
                       "el.parent.userData.width : 800) / 200.0) - (x / 100.0) - (el.userData.width / 200.0);"),
        QStringLiteral("\t\tvrPos.y = (renderableEl ? el.parent.position.y : 0) + ((renderableEl ? "
                       "el.parent.userData.height : 600) / 200.0) - (y / 100.0) - (el.userData.height / 200.0);"),
        QStringLiteral("\t\tvrPos.y = (renderableEl ? el.parent.position.y : 0) - (y / 100.0);"),
        QStringLiteral("\t\tvrPos.y = (renderableEl ? el.parent.position.y : 0) - ((renderableEl ? "
                       "el.parent.userData.height : 600) / 200.0) + (y / 100.0) + (el.userData.height / 200.0);"),
    };
    for (const QString &line : cases) {
        const qsizetype i = lines.indexOf(line);
        QVERIFY2(i > 0, qPrintable(line));
        // The break has to follow directly, otherwise the next anchor's formula would overwrite
        // the value.
        QCOMPARE(lines.at(i + 1), QStringLiteral("\t\tbreak;"));
    }

    // Run: a top-level element (its parent, the skin group, has no size) sits on the canvas.
    const QString script =
        QStringLiteral("var skin = {};\n(function() {\n") + joined(lines).replace("this.", "skin.") +
        QStringLiteral("\n})();\n"
                       "function obj(parent, h, v, w, hh) { return { parent: parent, userData: { hanchor: h, "
                       "vanchor: v, width: w, height: hh, curScaleOffX: 0, curScaleOffY: 0 } }; }\n"
                       "var group = { type: 'Group', position: {x: 0, y: 0}, userData: {} };\n"
                       "var sized = { type: 'Group', position: {x: 1, y: 1}, userData: {width: 200, height: "
                       "100} };\n"
                       "var out = [];\n"
                       "[[0,0],[1,1],[2,2]].forEach(function(a) { var p = "
                       "skin.getElementVrPosition(obj(group, a[0], a[1], 100, 100), 10, 20); "
                       "out.push([p.x, p.y]); });\n"
                       "var p = skin.getElementVrPosition(obj(sized, 0, 0, 100, 50), 0, 0); "
                       "out.push([p.x, p.y]);\n"
                       "console.log(JSON.stringify(out));\n");
    // In the script "this." became "skin.", so the function can be reached from outside its
    // wrapper. If node fails, its output does not parse and the size check below stops the test
    // before any element is read.
    const QJsonArray result = QJsonDocument::fromJson(runNode(script)).array();
    QCOMPARE(result.size(), 4);
    // The expected sums and the script's sums may add their terms in a different order, so the
    // results are compared with a small tolerance, not for equality.
    const auto near = [](const QJsonValue &v, double x, double y) {
        const QJsonArray a = v.toArray();
        return qAbs(a.at(0).toDouble() - x) < 1e-9 && qAbs(a.at(1).toDouble() - y) < 1e-9;
    };
    // The group has no width or height, so 800 by 600 applies: half of that is 4 by 3 units.
    // Offsets 10 and 20 become 0.1 and 0.2 and half of the 100 pixel element is 0.5, which gives x
    // -3.4 and y 2.3. Anchor 2 mirrors this to 3.4 and -2.3.
    QVERIFY(near(result.at(0), -4 + 0.1 + 0.5, 3 - 0.2 - 0.5));
    QVERIFY(near(result.at(1), 0.1, -0.2));
    QVERIFY(near(result.at(2), 4 - 0.1 - 0.5, -3 + 0.2 + 0.5));
    // This parent has its own size and position, so both replace the canvas values: x is 1 - 1 +
    // 0.5 = 0.5 and y is 1 + 0.5 - 0.25 = 1.25.
    QVERIFY(near(result.at(3), 1 - 1 + 0.5, 1 + 0.5 - 0.25));
}

void TestVrSkin::scopesBreadthFirst()
{
    QSharedPointer<Skin> skin = newSkin();
    auto a = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("A"));
    auto inner = addNew<SkinElementCloner>(skin, a, QStringLiteral("inner"));
    auto item = addNew<SkinElementContainer>(skin, inner, QStringLiteral("item"));
    auto b = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("B"));
    auto templ = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("templ"));
    addNew<SkinElementContainer>(skin, templ, QStringLiteral("templ child"));
    // A plain container gets a scope of its own only through this mark. It must be set before
    // createSkinElements, which builds the scopes.
    markAsCloneTemplate(skin, templ);
    VrSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    const QList<JavaScriptSkinBase *> scopes = generator.getBaseList();
    // A, B and templ lie directly under the root and come first, in skin order. The cloner inside
    // A follows them, although a depth-first search would have put it second. The containers
    // "item" and "templ child" add no scope.
    QCOMPARE(scopes.size(), 4);
    QVERIFY(dynamic_cast<VrSkinHotspot *>(scopes.at(0)));
    QVERIFY(dynamic_cast<VrSkinCloneElement *>(scopes.at(1)));
    QVERIFY(dynamic_cast<VrSkinCloneParent *>(scopes.at(2)));
    QVERIFY(dynamic_cast<VrSkinCloneElement *>(scopes.at(3)));
    QCOMPARE(scopes.at(0)->scopeElement, a);
    QCOMPARE(scopes.at(1)->scopeElement, b);
    QCOMPARE(scopes.at(2)->scopeElement, templ);
    QCOMPARE(scopes.at(3)->scopeElement, inner);
    // A nested scope points to the scope around it, here the one of hotspot A.
    QCOMPARE(scopes.at(3)->parentScope, scopes.at(0));
    // An element belongs to its nearest scope, so the item is in the inner cloner's scope and not
    // in A's. An element that opens a scope is itself registered in that scope, as the next two
    // lines show.
    QCOMPARE(generator.jsElement(item.data())->scope, scopes.at(3));
    QCOMPARE(generator.jsElement(a.data())->scope, scopes.at(0));
    QCOMPARE(generator.jsElement(b.data())->scope, scopes.at(1));
    for (JavaScriptSkinBase *scope : scopes) {
        QVERIFY(scope->userData);
        QCOMPARE(static_cast<VrSkinBase *>(scope)->vrSkin, &generator);
    }
    // The root scope is not part of getBaseList, so it needs a check of its own.
    QVERIFY(generator.rootScope->userData);
}

void TestVrSkin::walkCounters()
{
    QSharedPointer<Skin> skin = newSkin();
    auto a = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("a"));
    addNew<SkinElementContainer>(skin, a, QStringLiteral("a1"));
    addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("b"));
    auto skipped = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("skipped"));
    // The skipped element stands between b and c on purpose: if it or the hotspot template used up
    // a number, c would no longer get 3.
    skipped->notInHtml5Flag = true;
    addNew<SkinElementContainer>(skin, skipped, QStringLiteral("below skipped"));
    addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("template"));
    addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("c"));
    auto tail = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("tail"));
    tail->notInHtml5Flag = true;
    VrSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    const QStringList lines = generator.rootScope->getCode();
    // The flag removes the whole subtree, so "below skipped" is missing too although its own flag
    // is not set. The hotspot template belongs to its own class, not to the root's code.
    QCOMPARE(linesWith(lines, QStringLiteral("el.name = ")),
             QStringList({ QStringLiteral("el.name = 'a';"), QStringLiteral("el.name = 'a1';"),
                           QStringLiteral("el.name = 'b';"), QStringLiteral("el.name = 'c';") }));
    // Each child starts one step above its parent and siblings count on from there. Here a gets
    // 0.010, its child a1 gets 0.020, and b gets 0.020 as well because it follows a and not a1.
    // The render order below runs in step: 1, 2, 2, 3.
    QCOMPARE(linesWith(lines, QStringLiteral("el.translateZ(")),
             QStringList({ QStringLiteral("el.translateZ(0.010);"), QStringLiteral("el.translateZ(0.020);"),
                           QStringLiteral("el.translateZ(0.020);"), QStringLiteral("el.translateZ(0.030);") }));
    QCOMPARE(linesWith(lines, QStringLiteral("el.renderOrder = ")),
             QStringList({ QStringLiteral("el.renderOrder = 1;"), QStringLiteral("el.renderOrder = 2;"),
                           QStringLiteral("el.renderOrder = 2;"), QStringLiteral("el.renderOrder = 3;") }));
    // The skipped children rewrote the counters last without counting.
    QCOMPARE(generator.currentRenderOrder, 4);
    QCOMPARE(generator.currentTranslateZ, 0.04f);
}

void TestVrSkin::attachLinesPerScopeKind()
{
    QSharedPointer<Skin> skin = newSkin();
    auto box = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("box"));
    addNew<SkinElementContainer>(skin, box, QStringLiteral("inner"));
    auto templ = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("tmpl"));
    addNew<SkinElementContainer>(skin, templ, QStringLiteral("in tmpl"));
    auto cloner = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("list"));
    addNew<SkinElementContainer>(skin, cloner, QStringLiteral("item"));
    auto part = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("part"));
    addNew<SkinElementContainer>(skin, part, QStringLiteral("in part"));
    markAsCloneTemplate(skin, part);
    VrSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    const QStringList root = generator.rootScope->getCode();
    // Only the box and the cloner are attached to the skin group. The hotspot template and the
    // clone template are absent here because their own classes build them.
    QCOMPARE(
        linesWith(root, QStringLiteral("me.skinGroup.add(")),
        QStringList({ QStringLiteral("me.skinGroup.add(me._box);"), QStringLiteral("me.skinGroup.add(me._list);") }));
    QCOMPARE(linesWith(root, QStringLiteral("me._box.add(")), QStringList{ QStringLiteral("me._box.add(me._inner);") });
    // The cloner's children belong to its clone class; the root builds the cloner once, as a container.
    QVERIFY(linesWith(root, QStringLiteral("el.name = 'item'")).isEmpty());
    QCOMPARE(linesWith(root, QStringLiteral("el.name = 'list'")).size(), 1);

    auto *cloneScope = static_cast<VrSkinBase *>(generator.findBase(cloner));
    // The kind has to be set before getJavaScript, since it decides the name of the object that
    // children are attached to. In a clone class that is me.__obj, while the hotspot and clone
    // template classes below use the element's own name. getJavaScript stores its lines in
    // codeMap, so they are read from there afterwards.
    cloneScope->scopeKind = JavaScriptSkinBase::CloneClass;
    cloneScope->getJavaScript(cloner, cloner, 1, true);
    QCOMPARE(linesWith(cloneScope->codeMap.value(JavaScriptSkin::onInitEv), QStringLiteral("me.__obj.add(")),
             QStringList{ QStringLiteral("me.__obj.add(me._item);") });
    auto *hotspotScope = static_cast<VrSkinBase *>(generator.findBase(templ));
    hotspotScope->scopeKind = JavaScriptSkinBase::HotspotClass;
    hotspotScope->getJavaScript(templ, templ, 1, true);
    // The space in "in tmpl" turns into an underscore in the script name, giving me._in_tmpl.
    QCOMPARE(linesWith(hotspotScope->codeMap.value(JavaScriptSkin::onInitEv), QStringLiteral("me._tmpl.add(")),
             QStringList{ QStringLiteral("me._tmpl.add(me._in_tmpl);") });
    auto *templateScope = static_cast<VrSkinBase *>(generator.findBase(part));
    templateScope->scopeKind = JavaScriptSkinBase::CloneTemplateClass;
    templateScope->getJavaScript(part, part, 1, true);
    QCOMPARE(linesWith(templateScope->codeMap.value(JavaScriptSkin::onInitEv), QStringLiteral("me._part.add(")),
             QStringList{ QStringLiteral("me._part.add(me._in_part);") });
    // The root leaves the clone template and its subtree to their class.
    QVERIFY(linesWith(root, QStringLiteral("el.name = 'part'")).isEmpty());
    QVERIFY(linesWith(root, QStringLiteral("el.name = 'in part'")).isEmpty());
}

void TestVrSkin::leftOutOfTheWalk()
{
    QSharedPointer<Skin> skin = newSkin();
    auto seek = addNew<SkinElementSeekbar>(skin, skin->root, QStringLiteral("seek"));
    addNew<SkinElementContainer>(skin, seek, QStringLiteral("under seek"));
    auto pdf = addNew<SkinElementPdf>(skin, skin->root, QStringLiteral("pdf"));
    addNew<SkinElementContainer>(skin, pdf, QStringLiteral("under pdf"));
    addNew<SkinElementCode>(skin, skin->root, QStringLiteral("code"));
    auto online = addNew<SkinElementVideo>(skin, skin->root, QStringLiteral("online"));
    // The online type is what excludes this video. The second video keeps its default type and is
    // the only element in this skin that the walk builds.
    static_cast<SkinElementVideo *>(online.data())->videoType = ElementVideoTypeVimeo;
    auto file = addNew<SkinElementVideo>(skin, skin->root, QStringLiteral("file"));
    // The action gives the seekbar a handler to write, so the search below also covers event code
    // that might name me._seek, not just the lines that build objects.
    addSkinAction(seek, ActionSourceActivate, ActionTypeSetPosition);
    VrSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    const QStringList lines = generator.rootScope->getCode();
    // Before, the children's attach lines named objects that were never made.
    for (const char *id : { "seek", "under_seek", "pdf", "under_pdf", "code", "online" })
        QVERIFY2(!joined(lines).contains(QStringLiteral("me._") + QLatin1String(id)), id);
    QCOMPARE(linesWith(lines, QStringLiteral("me.skinGroup.add(")),
             QStringList{ QStringLiteral("me.skinGroup.add(me._file);") });
    // Four top-level elements come before the file video, yet it gets render order 1: elements
    // left out do not use up a number.
    QVERIFY(lines.contains(QStringLiteral("\tel.renderOrder = 1;")));
    Q_UNUSED(file)
}

void TestVrSkin::listenersInKeyOrder()
{
    QSharedPointer<Skin> skin = newSkin();
    VrSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    JavaScriptSkinBase *root = generator.rootScope;
    // The keys are filled in the opposite order to the expected output, so the test fails if
    // listeners are written in order of insertion.
    root->codeMap[QStringLiteral("positionchanged")] << QStringLiteral("p();");
    root->codeMap[QStringLiteral("configloaded")] << QStringLiteral("c();");
    root->codeMap[JavaScriptSkin::onTimerEv] << QStringLiteral("t();");
    // The bare index adds the key with an empty list. An event without lines must not produce a
    // listener, and none is expected below.
    root->codeMap[QStringLiteral("changenode")];
    // The timer lines do not become a player listener. They are left out here and appear in the
    // body of me.skinTimerEvent when the generator writes the full script.
    QCOMPARE(root->getCode(), QStringList({ QStringLiteral("\tplayer.addListener('configloaded', function() {"),
                                            QStringLiteral("\t\tc();"), QStringLiteral("\t});"),
                                            QStringLiteral("\tplayer.addListener('positionchanged', function() {"),
                                            QStringLiteral("\t\tp();"), QStringLiteral("\t});") }));
    const QStringList script = generator.getCode();
    const qsizetype timer = script.indexOf(QStringLiteral("\tme.skinTimerEvent=function() {"));
    QCOMPARE(script.at(timer + 3), QStringLiteral("\t\tt();"));
}

void TestVrSkin::alphaAndVisibility_data()
{
    QTest::addColumn<double>("alpha");
    QTest::addColumn<QStringList>("expected");
    // Alpha 0 hides the object outright. Any other value in the table leaves visibility to the
    // flag in userData, so an element that was hidden on purpose does not reappear when only its
    // opacity changes.
    QTest::newRow("0") << 0.0
                       << QStringList{ QStringLiteral("me._box.userData.setOpacity(0);"),
                                       QStringLiteral("me._box.visible=false;") };
    QTest::newRow("0.25") << 0.25
                          << QStringList{ QStringLiteral("me._box.userData.setOpacity(0.25);"),
                                          QStringLiteral("me._box.visible=me._box.userData.visible?true:false;") };
    QTest::newRow("1") << 1.0
                       << QStringList{ QStringLiteral("me._box.userData.setOpacity(1);"),
                                       QStringLiteral("me._box.visible=me._box.userData.visible?true:false;") };
}

void TestVrSkin::alphaAndVisibility()
{
    QFETCH(double, alpha);
    QFETCH(QStringList, expected);
    QSharedPointer<Skin> skin = newSkin();
    auto box = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("box"));
    VrSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    // The same object in every scope kind when no expression is given.
    for (int kind : { 0, 1, 2, 3 }) {
        generator.rootScope->scopeKind = kind;
        QCOMPARE(generator.rootScope->setElementAlpha(box, alpha, QString()), expected);
    }
    // A given expression replaces the name derived from the element, so "o" stands where me._box
    // stood before.
    QCOMPARE(generator.rootScope->setElementAlpha(box, alpha, QStringLiteral("o")).first(),
             QStringLiteral("o.userData.setOpacity(%1);").arg(alpha));
    QCOMPARE(generator.rootScope->setElementVisibility(QStringLiteral("o"), false),
             QStringList({ QStringLiteral("o.visible=false;"), QStringLiteral("o.userData.visible=false;") }));
    // Showing an object with zero opacity keeps it undrawn but still records userData.visible as
    // true, so a later opacity above 0 can bring it back. The opacity comes from the material if
    // there is one, otherwise from userData.
    QCOMPARE(generator.rootScope->setElementVisibility(QStringLiteral("o"), true),
             QStringList(
                 { QStringLiteral("o.visible=((o.material ? o.material.opacity : o.userData.opacity)>0)?true:false;"),
                   QStringLiteral("o.userData.visible=true;") }));
}

void TestVrSkin::textFunction()
{
    QSharedPointer<Skin> skin = newSkin();
    VrSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    SkinText plain(QStringLiteral("Hello"));
    generator.rootScope->fullEvaluationString(&plain, false);
    // The generated function remembers the last source text and renders again only if that changed
    // or force is set. It compares the text before the tags are stripped, so a change in the
    // markup alone also triggers a new render.
    const QStringList lines = generator.rootScope->getUpdateTextFunction(QStringLiteral("me._t"), &plain);
    QCOMPARE(
        lines,
        QStringList({ QStringLiteral("me._t.userData.zvUpdateText=function(force) {"),
                      QStringLiteral("\tvar params = [];"), QStringLiteral("\tvar hs = player._(\"Hello\", params);"),
                      QStringLiteral("\tif (hs!=this.zvTextSource || force) {"),
                      QStringLiteral("\t\tthis.zvTextSource=hs;"),
                      QStringLiteral("\t\tthis.zvText=me._t.userData.zvStripTags(hs);"),
                      QStringLiteral("\t\tthis.zvRenderText();"), QStringLiteral("\t}"), QStringLiteral("}") }));
    SkinText withColumn(QStringLiteral("Column $col"));
    generator.rootScope->fullEvaluationString(&withColumn, false);
    const QStringList more = generator.rootScope->getUpdateTextFunction(QStringLiteral("me._t"), &withColumn);
    // The placeholder adds one line to the nine above: its value is pushed between the params
    // declaration and the lookup. String() turns the column number into text before it goes to
    // player._.
    QCOMPARE(more.size(), 10);
    QCOMPARE(more.at(2), QStringLiteral("\tparams.push(player._(String(player.getX())));"));
}

void TestVrSkin::markerSwitching()
{
    QSharedPointer<Skin> skin = newSkin();
    addNew<SkinElementMarker>(skin, skin->root, QStringLiteral("marker"));
    VrSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    // The generated lines are placed inside change() in the script below. activeNodeMarker is
    // declared outside it because each call compares the new matches with those of the call
    // before.
    QString body = joined(generator.getMarkerSwitchingCode());
    // The switching runs on stand-in markers: their activations are logged.
    const QString script =
        QStringLiteral("var log = [];\n"
                       "function marker(name, nodeId) { var o = { name: name, visible: true, userData: "
                       "{ zvMarkerNodeId: nodeId, zvActivate: function() { log.push('+' + name); }, "
                       "zvDeactivate: function() { log.push('-' + name); } } };\n"
                       "  o.userData.zvMarkerNormal = { visible: true, userData: { opacity: 1, visible: true } };\n"
                       "  o.userData.zvMarkerActive = { visible: false, userData: { opacity: 1, visible: false } };\n"
                       "  return o; }\n"
                       "var nodeMarker = [marker('n1', '{n1}'), marker('empty', '{}'), marker('tag', 'red'), "
                       "marker('n2', '{n2}')];\n"
                       "var activeNodeMarker = [];\n"
                       "var player = { node: '', getCurrentNode: function() { return this.node; } };\n"
                       "var me = { zvUserdata: { tags: [] } };\n"
                       "function change(node, tags) { player.node = node; me.zvUserdata.tags = tags; log.push('|' "
                       "+ node);\n") +
        body +
        QStringLiteral("\n}\n"
                       "change('', []); change('n1', []); change('n1', ['red']); change('', ['red']); change('', "
                       "[]); change('n2', []);\n"
                       "console.log(JSON.stringify([log, nodeMarker[0].userData.zvMarkerActive.visible, "
                       "nodeMarker[0].userData.zvMarkerNormal.visible, nodeMarker[3].zvIsMarkerActive]));\n");
    const QJsonArray result = QJsonDocument::fromJson(runNode(script)).array();
    QCOMPARE(result.size(), 4);
    QStringList log;
    for (const QJsonValue &v : result.at(0).toArray())
        log << v.toString();
    // An empty node matches no marker by braces; a marker that stays matched is left alone.
    QCOMPARE(log, QStringList({ "|", "|n1", "+n1", "|n1", "+tag", "|", "-n1", "|", "-tag", "|n2", "+n2" }));
    // After the run n1 is inactive again, so its active part is hidden and its normal part
    // visible. The flag read for n2 lies on the marker object itself, not in userData.
    QCOMPARE(result.at(1).toBool(), false);
    QCOMPARE(result.at(2).toBool(), true);
    QCOMPARE(result.at(3).toBool(), true);
}

void TestVrSkin::inheritedHandlersInUserData()
{
    QSharedPointer<Skin> skin = newSkin();
    auto area = addNew<SkinElementScrollarea>(skin, skin->root, QStringLiteral("area"));
    auto inside = addNew<SkinElementContainer>(skin, area, QStringLiteral("inside"));
    // The proxy makes the generator write clauses that call this element's handlers, which are
    // checked further down.
    inside->hotspotProxy = QStringLiteral("*");
    addSkinAction(inside, ActionSourceClick, ActionTypePanLeft);
    addSkinAction(inside, ActionSourceEnter, ActionTypePanLeft);
    addSkinAction(inside, ActionSourceDeactivate, ActionTypePanLeft);
    const QString script = joined(vrScript(skin));
    QVERIFY(script.contains(QLatin1String("me._inside.userData.onclick=function (e) {")));
    QVERIFY(script.contains(QLatin1String("me._inside.userData.zvDeactivate=function () {")));
    // The element lies in a scroll area, and even so its handlers must not contain any reference
    // to isDragging.
    QVERIFY(!script.contains(QLatin1String("isDragging")));
    // The proxy clauses call the handlers where they live.
    QVERIFY(script.contains(QLatin1String("me._inside.userData.onclick();")));
    QVERIFY(script.contains(QLatin1String("me._inside.userData.onmouseenter();")));
    QVERIFY(!script.contains(QLatin1String("me._inside.onclick")));
    QCOMPARE(nodeCheck(script), QString());
}

void TestVrSkin::scriptsParse()
{
    QVERIFY(nodeCheck(joined(vrScript(basicSkin()))).isEmpty());
    const QString hostile = joined(vrScript(hostileSkin()));
    QCOMPARE(nodeCheck(hostile), QString());
    // The seed goes into the failure message, so the same arguments can be passed to randomSkin
    // again to look at the failing skin.
    for (quint32 seed = 1; seed <= 20; ++seed) {
        const QString script = joined(vrScript(randomSkin(seed, 60)));
        const QString check = nodeCheck(script);
        QVERIFY2(check.isEmpty(), qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(check)));
        // Page elements only as texts' canvases and videos' players, never as skin elements.
        static const QRegularExpression pageElement(
            QStringLiteral("document\\.createElement\\('(?!canvas'|video'|source')"));
        // The pattern matches createElement with any tag other than the three listed. The closing
        // quote is part of each alternative, so 'canvas' passes while 'div', or a longer name that
        // starts with "canvas", is reported.
        QVERIFY(!script.contains(pageElement));
        QVERIFY(!script.contains(QLatin1String(".style.")));
    }
}

void TestVrSkin::goldenScripts_data()
{
    QTest::addColumn<QString>("name");
    // The row name picks the skin and is also the file name under golden/, so a new row needs a
    // matching branch in the test and a file of its own.
    QTest::newRow("basic") << "basic";
    QTest::newRow("hostile") << "hostile";
}

// Whole scripts against files in golden/, version and date masked. ZV_UPDATE_GOLDEN=1 rewrites
// them (for a deliberate change of the generated lines; review the diff).
void TestVrSkin::goldenScripts()
{
    QFETCH(QString, name);
    QStringList lines = vrScript(name == QLatin1String("basic") ? basicSkin() : hostileSkin());
    // This must come before the two assignments, which index the list directly and need at least
    // four lines.
    QVERIFY(lines.size() > 4);
    lines[1] = QStringLiteral("// <version>");
    lines[3] = QStringLiteral("// Generated <date>");
    const QString script = joined(lines);
    // The syntax check runs before the update below, so a script that does not parse is not
    // written as the new golden file.
    QCOMPARE(nodeCheck(script), QString());
    const QString path = QStringLiteral(ZV_TEST_SOURCE_DIR "/golden/%1.js").arg(name);
    // An unset or non-numeric variable gives 0 and leaves the files alone.
    if (qEnvironmentVariableIntValue("ZV_UPDATE_GOLDEN")) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The file is closed as out leaves this block, so the data is on disk before the same path
        // is opened for reading. In an update run the comparison therefore sees the script just
        // written.
        out.write(script.toUtf8());
    }
    QFile golden(path);
    QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(path));
    // Comparing lists of lines lets the failure message point to the first differing line instead
    // of printing two whole scripts. The file is read without text mode, so a carriage return in
    // it would count as a difference.
    QCOMPARE(script.split(QLatin1Char('\n')), QString::fromUtf8(golden.readAll()).split(QLatin1Char('\n')));
}

// This main creates no GUI application, so the tests run without a display. The moc include after
// it is needed because the class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestVrSkin)
#include "tst_vrskin.moc"
