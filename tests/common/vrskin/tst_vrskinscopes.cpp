// The VR script classes: hotspot, clone and clone-template scopes, the hotspot code, and the
// hotspot-template, node-marker and timer elements that live in them.
#include "support/skinscriptfixtures.h"
#include "vrskintesting.h"

#include "vrskin/vrskin.h"
#include "vrskin/vrskinbase.h"
#include "vrskin/vrskinhotspot.h"
#include "vrskinelements/vrskinelementmarker.h"
#include "vrskinelements/vrskinelementtimer.h"

#include <QtTest>

namespace {

struct Generated
{
    QStringList script;
    QStringList rootInit;
};

// The list is taken by value, so the caller keeps its indented lines. Tests that care about the
// order of lines and not about nesting depth compare the result.
QStringList trimmed(QStringList lines)
{
    for (QString &line : lines)
        line = line.trimmed();
    return lines;
}

// The cast is unchecked, so the element must have been created as a SkinElementMarker. The
// returned pointer is borrowed from the shared pointer, which has to stay alive meanwhile.
SkinElementMarker *marker(const QSharedPointer<SkinElement> &e) { return static_cast<SkinElementMarker *>(e.data()); }
// Same contract as marker(): the caller guarantees the element's kind and keeps it alive.
SkinElementTimer *timer(const QSharedPointer<SkinElement> &e) { return static_cast<SkinElementTimer *>(e.data()); }

// A generator whose scopes exist, for calling one element generator or scope at a time.
struct Fixture
{
    // The tests add and configure their elements before they construct a Fixture, because the
    // constructor at once builds the generators and scopes from the skin as it stands.
    explicit Fixture(QSharedPointer<Skin> s)
        : skin(std::move(s))
        , generator(skin, QStringLiteral("images"), false)
    {
        // js() and scope() look up what this call creates, so it has to come before either of
        // them.
        generator.createSkinElements();
    }
    JsSkinElement *js(const QSharedPointer<SkinElement> &e) const { return generator.jsElement(e.data()); }
    // For a cloner, a hotspot template or a clone template this gives the scope of the element's
    // own class, whose getCode() returns that class alone. The cast down to VrSkinBase is
    // unchecked.
    VrSkinBase *scope(const QSharedPointer<SkinElement> &e) const
    {
        return static_cast<VrSkinBase *>(generator.findBase(e));
    }
    // Must stay declared before the generator: members are initialised in declaration order, and
    // the generator is constructed from this member after the constructor argument has been moved
    // into it.
    QSharedPointer<Skin> skin;
    VrSkin generator;
};

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Every test makes its own skin, so none depends on what another left behind. Some ask
// a single scope or element generator for its lines, others search the whole script.
class TestVrSkinScopes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test function.
    void initTestCase() { installPlaceholders(); }

    void hotspotChain_data();
    void hotspotChain();
    void hotspotEventsForwarded();
    void hotspotDistance_data();
    void hotspotDistance();
    void cloneClass_data();
    void cloneClass();
    void cloneForwarding();
    void unbuiltClonerForwardsNothing();
    void nestedTemplatesGetClasses();
    void cloneTemplateBody();
    void classOrder();
    void timerStart_data();
    void timerStart();
    void timerFormulas();
    void markerWithoutTemplates_data();
    void markerWithoutTemplates();
    void markerWithTemplates();
    void templateOffsets_data();
    void templateOffsets();
    void markerClick_data();
    void markerClick();
    void hostileIdsParse();
};

void TestVrSkinScopes::hotspotChain_data()
{
    QTest::addColumn<QStringList>("templates");
    // This row still has a cloner and a clone template in the skin, so scopes exist but none of
    // them belongs to a hotspot template.
    QTest::newRow("none, only clone scopes") << QStringList();
    QTest::newRow("one") << QStringList{ "A" };
    QTest::newRow("three") << QStringList{ "A", "B", "C" };
}

void TestVrSkinScopes::hotspotChain()
{
    QFETCH(QStringList, templates);
    QSharedPointer<Skin> skin = newSkin();
    for (const QString &id : templates)
        addNew<SkinElementHotspot>(skin, skin->root, id);
    // The cloner and the clone template are present in every row, to show that the chain lists
    // hotspot classes only and passes over the other kinds of scope.
    auto cloner = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("list"));
    addNew<SkinElementContainer>(skin, cloner, QStringLiteral("item"));
    auto part = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("part"));
    markAsCloneTemplate(skin, part);
    Fixture f(skin);
    f.generator.getCode();
    // getCode ran it once already; a second call builds the same lines from the same scopes.
    const QStringList code = f.generator.getHotspotCode();
    // Without a hotspot template neither function is written, not even an empty addSkinHotspot.
    if (templates.isEmpty()) {
        QVERIFY(code.isEmpty());
        return;
    }
    QStringList expected{ "me.addSkinHotspot=function(hotspot) {", "\tvar hsinst = null;" };
    // Builds one if block per template, joined by else. For A, B and C that gives three if lines
    // and two "} else" lines; the last block is closed after the loop.
    for (qsizetype i = 0; i < templates.size(); ++i) {
        if (i > 0)
            expected << "\t} else";
        const QString id = templates.at(i);
        // The id is compared in its original case while the class name uses the lower-case form,
        // so 'A' is matched but SkinHotspotClass_a is constructed. The instance list for an id is
        // created when its first hotspot arrives.
        expected << QStringLiteral("\tif (hotspot.skinid=='%1') {").arg(id)
                 << QStringLiteral("\t\thotspot.skinid = '%1';").arg(id)
                 << QStringLiteral("\t\thsinst = new SkinHotspotClass_%1(me, hotspot);").arg(id.toLower())
                 << "\t\tif (!hotspotTemplates.hasOwnProperty(hotspot.skinid)) {"
                 << "\t\t\thotspotTemplates[hotspot.skinid] = [];"
                 << "\t\t}"
                 << "\t\thotspotTemplates[hotspot.skinid].push(hsinst);";
    }
    // A skinid that matches no template leaves hsinst null, and the function then returns null
    // instead of an object. Removing the hotspots drops all instance lists at once.
    expected << "\t}"
             << "\treturn (hsinst ? hsinst.__obj : null);"
             << "}"
             << "me.removeSkinHotspots=function() {"
             << "\thotspotTemplates = {};"
             << "}";
    QCOMPARE(code, expected);
}

void TestVrSkinScopes::hotspotEventsForwarded()
{
    QSharedPointer<Skin> skin = newSkin();
    auto quiet = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("quiet"));
    auto busy = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("busy"));
    // Gives the root scope activity code of its own for changenode, so that the test can check
    // where the forwarded calls stand relative to it.
    addSkinAction(addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("own")), ActionSourceActivate,
                  ActionTypePanLeft);
    Fixture f(skin);
    // Code that elements of the class collected for player events and for the timer.
    VrSkinBase *scope = f.scope(busy);
    scope->codeMap[QStringLiteral("mouseover")] << QStringLiteral("over();");
    scope->codeMap[QStringLiteral("click")] << QStringLiteral("clicked();");
    scope->codeMap[QStringLiteral("changenode")] << QStringLiteral("changed();");
    // The index operator alone inserts the key with an empty list. Such an event must get neither
    // a function in the class nor a call from the root, which the last check of this test
    // confirms.
    scope->codeMap[QStringLiteral("empty")];
    scope->codeMap[JavaScriptSkin::onTimerEv] << QStringLiteral("ticked();");
    // Late-init code belongs in the class body and is not an event, so the class "quiet" contains
    // the line but gets no event or timer function and no forwarding loop in the root.
    f.scope(quiet)->codeMap[JavaScriptSkin::onLateInitEv] << QStringLiteral("late();");
    // The map entries have to be in place before this call, since the class functions and the
    // root's forwarding loops are both derived from them.
    const QStringList script = f.generator.getCode();

    const QStringList quietClass = block(script, "\tfunction SkinHotspotClass_quiet(parentScope,hotspot) {", "\t};");
    QVERIFY(!quietClass.isEmpty());
    QVERIFY(!quietClass.join('\n').contains("zvEvent_"));
    QVERIFY(!quietClass.join('\n').contains("zvTimerEvent"));
    QVERIFY(quietClass.contains("\t\tlate();"));
    QVERIFY(!script.join('\n').contains("hotspotTemplates['quiet']"));

    const QStringList busyClass = block(script, "\tfunction SkinHotspotClass_busy(parentScope,hotspot) {", "\t};");
    QStringList functions;
    // Three tabs is the depth of the class body inside the full script, so the filter picks up
    // functions assigned to the instance and skips more deeply nested lines.
    for (const QString &line : busyClass) {
        if (line.contains("=function() {") && line.startsWith("\t\t\tme."))
            functions << line.trimmed();
    }
    // The functions come out in alphabetical order of the event names, not in the order in which
    // the test filled the map (mouseover, click, changenode). The timer function follows the
    // events.
    QCOMPARE(functions, QStringList({ "me.zvEvent_changenode=function() {", "me.zvEvent_click=function() {",
                                      "me.zvEvent_mouseover=function() {", "me.zvTimerEvent=function() {" }));
    QVERIFY(busyClass.contains("\t\t\t\tclicked();"));
    // The tail of the class: its root object, the hotspot and the flag.
    QCOMPARE(busyClass.mid(busyClass.size() - 4),
             QStringList({ "\t\t\tme.__obj = me._busy;", "\t\t\tme.__obj.userData.hotspot = hotspot;",
                           "\t\t\tme.__obj.userData.fromSkin = true;", "\t};" }));

    // The root runs every instance's code in its listener, ahead of its own lines.
    const QStringList listener = trimmed(block(script, "\t\tplayer.addListener('changenode', function() {", "\t\t});"));
    // Index 0 is the addListener line, so the slice starts at the first line of the listener's
    // body. The hasOwnProperty test is needed because hotspotTemplates has no 'busy' entry until a
    // hotspot of that kind is added, and loses it again in removeSkinHotspots.
    QCOMPARE(listener.mid(1, 6),
             QStringList({ "if (hotspotTemplates.hasOwnProperty('busy')) {",
                           "for(var i = 0; i < hotspotTemplates['busy'].length; i++) {",
                           "hotspotTemplates['busy'][i].zvEvent_changenode();", "}", "}",
                           "if (me._own.userData.zvLastIsActive!=me._own.userData.zvIsActive()) {" }));
    QVERIFY(script.join('\n').contains("hotspotTemplates['busy'][i].zvTimerEvent();"));
    QVERIFY(!script.join('\n').contains("zvEvent_empty"));
}

void TestVrSkinScopes::hotspotDistance_data()
{
    QTest::addColumn<bool>("distort");
    QTest::addColumn<float>("distance");
    QTest::addColumn<QString>("written");
    // An empty expected text stands for no distortion lines at all, even though a distance is set
    // on the template.
    QTest::newRow("off") << false << 500.0f << QString();
    QTest::newRow("500") << true << 500.0f << "500";
    QTest::newRow("250.5") << true << 250.5f << "250.5";
    // One million needs seven digits, more than the six significant ones written, so it appears in
    // exponent form. JavaScript reads 1e+06 as the same number.
    QTest::newRow("one million") << true << 1e6f << "1e+06";
}

void TestVrSkinScopes::hotspotDistance()
{
    QFETCH(bool, distort);
    QFETCH(float, distance);
    QFETCH(QString, written);
    QSharedPointer<Skin> skin = newSkin();
    auto templ = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("t"));
    static_cast<SkinElementHotspot *>(templ.data())->distort = distort;
    static_cast<SkinElementHotspot *>(templ.data())->distortDistance = distance;
    Fixture f(skin);
    // Asked for directly, the class is indented one tab less than inside the full script, hence
    // two tabs here where the event test expects three.
    const QStringList lines = f.scope(templ)->getCode();
    const qsizetype obj = lines.indexOf("\t\tme.__obj = me._t;");
    QVERIFY(obj > 0);
    QStringList between = lines.mid(obj + 1, lines.indexOf("\t\tme.__obj.userData.hotspot = hotspot;") - obj - 1);
    if (written.isEmpty())
        QVERIFY(between.isEmpty());
    else
        QCOMPARE(between, QStringList({ "me.__obj.userData.zvUse3d=true;",
                                        QStringLiteral("me.__obj.userData.zv3dDistance=%1;").arg(written) }));
}

// Only the table source passes a whole item to the class; the other sources pass a node id and
// share the same two lines.
void TestVrSkinScopes::cloneClass_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QStringList>("cloneLines");
    const QStringList node{ "\tme.zvNodeId=nodeId;", "\tme.zvTitle=parameter.title;" };
    // A table item describes a group of nodes, so title, description and count come from the item
    // and its 'firstnode' becomes the node id of the clone.
    QTest::newRow("table") << int(ElementClonerSourceTable) << "item"
                           << QStringList{ "\tme.zvTag = item['tag'];", "\tme.zvTitle = item['title'];",
                                           "\tme.zvDescription = item['description'];",
                                           "\tme.zvNodeCount = item['nodecount'];",
                                           "\tme.zvNodeId=item['firstnode'];" };
    QTest::newRow("nodes") << int(ElementClonerSourceNodes) << "nodeId" << node;
    QTest::newRow("translations") << int(ElementClonerSourceTranslations) << "nodeId" << node;
    QTest::newRow("hotspots") << int(ElementClonerSourceHotspots) << "nodeId" << node;
    QTest::newRow("floorplans") << int(ElementClonerSourceFloorplans) << "nodeId" << node;
}

void TestVrSkinScopes::cloneClass()
{
    QFETCH(int, source);
    QFETCH(QString, parameter);
    QFETCH(QStringList, cloneLines);
    QSharedPointer<Skin> skin = newSkin();
    auto cloner = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("list"));
    static_cast<SkinElementCloner *>(cloner.data())->clonerSource = SkinElementClonerSource(source);
    // The cloner needs a child, because the checks at the end look for the child's creation code
    // and for its being added to the clone's group.
    addNew<SkinElementContainer>(skin, cloner, QStringLiteral("item"));
    Fixture f(skin);
    const QStringList lines = f.scope(cloner)->getCode();
    QStringList head{
        QStringLiteral("function SkinCloner_list_Class(%1, parentScope, zvParent, parameter) {").arg(parameter),
        "\tvar me=this;",
        "\tme.parentScope=parentScope;",
        "\tme.zvParent=zvParent;",
        "\tme.findElements=skin.findElements;",
        "\tme.zvIndex=parameter.index;"
    };
    // The user data is fetched through me.zvNodeId, so the source-specific lines that set this id
    // must come first for every kind of source.
    head << cloneLines << "\tme.zvUserdata=skin.player.getNodeUserdata(me.zvNodeId);"
         << "\tme.zvUserdata.nodeId=me.zvNodeId;"
         << "\tme.elementMouseDown={};"
         << "\tme.elementMouseOver={};"
         << "\t\tme.__obj = new THREE.Group;"
         << "\t\tme.__obj.name = 'list_subElement';"
         << "\t\tme.__obj.position.x = parameter.left;"
         << "\t\tme.__obj.position.y = parameter.top;"
         << "\t\tme.__obj.userData.zvIsActive = function() {";
    // The head is compared line by line up to the start of the activity function; the rest of the
    // class is covered by the looser searches below.
    QCOMPARE(lines.mid(0, head.size()), head);
    // Only the children: no creation code of the cloner itself.
    QVERIFY(!lines.join('\n').contains("el.name = 'list'"));
    QVERIFY(lines.join('\n').contains("el.name = 'item'"));
    QVERIFY(lines.contains("\tme.__obj.add(me._item);"));
    QCOMPARE(lines.last(), QStringLiteral("};"));
}

void TestVrSkinScopes::cloneForwarding()
{
    QSharedPointer<Skin> skin = newSkin();
    auto top = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("top"));
    auto templ = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("t"));
    // This cloner lies inside the hotspot template, so its surrounding scope is the hotspot class.
    // Its events must be forwarded there and not in the root, where no me._inner exists.
    auto inner = addNew<SkinElementCloner>(skin, templ, QStringLiteral("inner"));
    addSkinAction(addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("own")), ActionSourceActivate,
                  ActionTypePanLeft);
    Fixture f(skin);
    f.scope(top)->codeMap[QStringLiteral("changenode")] << QStringLiteral("topChanged();");
    f.scope(inner)->codeMap[QStringLiteral("changenode")] << QStringLiteral("innerChanged();");
    f.scope(inner)->codeMap[JavaScriptSkin::onTimerEv] << QStringLiteral("innerTicked();");
    const QStringList script = trimmed(f.generator.getCode());
    const qsizetype listener = script.indexOf("player.addListener('changenode', function() {");
    QVERIFY(listener > 0);
    // The cloner's instances are reached through the list on its object. No hasOwnProperty guard
    // is needed as for hotspots, since each cloner object gets an empty list when it is created.
    QCOMPARE(script.mid(listener + 1, 3),
             QStringList({ "for(var i = 0; i < me._top.userData.zvInstances.length; i++) {",
                           "me._top.userData.zvInstances[i].zvEvent_changenode();", "}" }));
    // The forwarding loop takes the three lines after the listener's opening, so the root's own
    // activity check has to come later than listener + 3.
    QVERIFY(script.indexOf("if (me._own.userData.zvLastIsActive!=me._own.userData.zvIsActive()) {", listener) >
            listener + 3);
    // Inside the hotspot class, into its own event function and its timer function.
    const qsizetype fn = script.indexOf("me.zvEvent_changenode=function() {",
                                        script.indexOf("function SkinHotspotClass_t(parentScope,hotspot) {"));
    QVERIFY(fn > 0);
    QCOMPARE(script.mid(fn + 1, 3), QStringList({ "for(var i = 0; i < me._inner.userData.zvInstances.length; i++) {",
                                                  "me._inner.userData.zvInstances[i].zvEvent_changenode();", "}" }));
    // Starting from the event function keeps the search behind the start of the hotspot class. The
    // loop header is at tick + 1 and the call at tick + 2.
    const qsizetype tick = script.indexOf("me.zvTimerEvent=function() {", fn);
    QVERIFY(tick > 0);
    QCOMPARE(script.at(tick + 2), QStringLiteral("me._inner.userData.zvInstances[i].zvTimerEvent();"));
    // Each cloner object carries its (empty) instance list.
    QVERIFY(script.contains("me._top.userData.zvInstances=[];"));
    QVERIFY(script.contains("me._inner.userData.zvInstances=[];"));
}

// A cloner its surrounding scope does not build has no object whose instances could be read.
void TestVrSkinScopes::unbuiltClonerForwardsNothing()
{
    QSharedPointer<Skin> skin = newSkin();
    auto hidden = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("hidden"));
    hidden->notInHtml5Flag = true;
    auto box = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("box"));
    box->notInHtml5Flag = true;
    auto below = addNew<SkinElementCloner>(skin, box, QStringLiteral("below"));
    Fixture f(skin);
    // Both cloners get code that would normally be forwarded, so the missing loops below are due
    // to the missing objects and not to an empty map.
    for (const auto &cloner : { hidden, below })
        f.scope(cloner)->codeMap[QStringLiteral("changenode")] << QStringLiteral("changed();");
    const QString script = f.generator.getCode().join('\n');
    // The class function is still written for a cloner that is not built; only the access to its
    // instances is left out.
    QVERIFY(script.contains("function SkinCloner_hidden_Class("));
    QVERIFY(!script.contains("me._hidden.userData.zvInstances"));
    QVERIFY(!script.contains("me._below.userData.zvInstances"));
    QCOMPARE(nodeCheck(script), QString());
}

void TestVrSkinScopes::nestedTemplatesGetClasses()
{
    QSharedPointer<Skin> skin = newSkin();
    auto cloner = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("list"));
    addNew<SkinElementHotspot>(skin, cloner, QStringLiteral("in cloner"));
    auto outer = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("outer"));
    addNew<SkinElementHotspot>(skin, outer, QStringLiteral("in outer"));
    const QStringList script = trimmed(vrScript(skin));
    // Spaces in an id become underscores in the class name, so "in cloner" gives
    // SkinHotspotClass_in_cloner.
    for (const char *uid : { "in_cloner", "in_outer", "outer" }) {
        // The count matches whole lines. However deep a template lies, its class is defined once
        // and has one branch in addSkinHotspot.
        QCOMPARE(script.count(QStringLiteral("function SkinHotspotClass_%1(parentScope,hotspot) {").arg(uid)), 1);
        QCOMPARE(script.count(QStringLiteral("hsinst = new SkinHotspotClass_%1(me, hotspot);").arg(uid)), 1);
    }
    // The enclosing classes leave the inner templates out of their walk.
    QCOMPARE(script.count("el.name = 'in outer';"), 1);
    QCOMPARE(script.count("el.name = 'in cloner';"), 1);
}

void TestVrSkinScopes::cloneTemplateBody()
{
    QSharedPointer<Skin> skin = newSkin();
    auto part = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("part"));
    markAsCloneTemplate(skin, part);
    Fixture f(skin);
    const QStringList lines = f.scope(part)->getCode();
    // The class calls zvElementNodeId() on the parent while it is being constructed, so whatever
    // creates a clone must have given its object that function beforehand. Markers define it in
    // their node id code and pass their own object as zvParent.
    QCOMPARE(lines.mid(0, 17),
             QStringList({ "function SkinElement_part_Class(parentScope,zvParent) {", "\tvar me=this;",
                           "\tvar flag=false;", "\tme.parentScope=parentScope;", "\tme.zvParent=zvParent;",
                           "\tvar nodeId=zvParent.userData.zvElementNodeId();", "\tme.zvNodeId=nodeId;",
                           "\tme.zvUserdata=skin.player.getNodeUserdata(nodeId);", "\tme.zvUserdata.nodeId=nodeId;",
                           "\tme.elementMouseDown={};", "\tme.elementMouseOver={};", "\t",
                           "\tme.findElements=function(id,regex) {", "\t\treturn skin.findElements(id,regex);", "\t}",
                           "\t", "\tel = new THREE.Group();" }));
    QCOMPARE(lines.last(), QStringLiteral("};"));
}

// The expected order is removeSkin, then the class of the nested scope, then the class that
// encloses it, and last the function that creates hotspots.
void TestVrSkinScopes::classOrder()
{
    QSharedPointer<Skin> skin = newSkin();
    auto a = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("A"));
    addNew<SkinElementCloner>(skin, a, QStringLiteral("B"));
    const QStringList script = trimmed(vrScript(skin));
    const qsizetype remove = script.indexOf("this.removeSkin=function() {");
    const qsizetype b = script.indexOf("function SkinCloner_b_Class(nodeId, parentScope, zvParent, parameter) {");
    const qsizetype classA = script.indexOf("function SkinHotspotClass_a(parentScope,hotspot) {");
    const qsizetype hotspots = script.indexOf("me.addSkinHotspot=function(hotspot) {");
    // With removeSkin found at a positive index, the chain below also fails for a line that is
    // missing, because indexOf gives -1 for it.
    QVERIFY(remove > 0);
    QVERIFY2(remove < b && b < classA && classA < hotspots,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(remove).arg(b).arg(classA).arg(hotspots)));
}

void TestVrSkinScopes::timerStart_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("permeable");
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<QStringList>("loaded");
    // This timer is created inactive with a provisional timeout. Its loaded code then replaces
    // both values, so that the configured 1234 counts from the moment of loading.
    QTest::newRow("loaded") << int(ElementTimerTypeLoaded) << false
                            << QStringList{ "el.userData.zvPermeable=false;",
                                            "el.userData.zvTimestamp=skin.zvCurrentTime;",
                                            "el.userData.zvLastIsActive=false;", "el.userData.zvTimeout=3600000;" }
                            << QStringList{ "me._t.userData.zvTimestamp=skin.zvCurrentTime;",
                                            "me._t.userData.zvTimeout=1234;" };
    // Starts at creation with the configured timeout and is marked as already active. A permeable
    // element writes no zvPermeable line, so only three lines are expected.
    QTest::newRow("init, permeable") << int(ElementTimerTypeInit) << true
                                     << QStringList{ "el.userData.zvTimestamp=skin.zvCurrentTime;",
                                                     "el.userData.zvLastIsActive=true;", "el.userData.zvTimeout=1234;" }
                                     << QStringList();
    // A zero timestamp means not started. The one-shot formula gives 0 + 1234 >=
    // skin.zvCurrentTime, which is false once the clock is past 1234; the toggle formula tests for
    // zero explicitly.
    const QStringList notStarted{ "el.userData.zvPermeable=false;", "el.userData.zvTimestamp=0;",
                                  "el.userData.zvLastIsActive=false;", "el.userData.zvTimeout=1234;" };
    QTest::newRow("inactiveplayer") << int(ElementTimerTypeInactivePlayer) << false << notStarted << QStringList();
    QTest::newRow("manual") << int(ElementTimerTypeManual) << false << notStarted << QStringList();
}

void TestVrSkinScopes::timerStart()
{
    QFETCH(int, type);
    QFETCH(bool, permeable);
    QFETCH(QStringList, start);
    QFETCH(QStringList, loaded);
    QSharedPointer<Skin> skin = newSkin();
    auto t = addNew<SkinElementTimer>(skin, skin->root, QStringLiteral("t"));
    timer(t)->timerType = SkinElementTimerType(type);
    timer(t)->timeout = 1234;
    t->permeable = permeable;
    // An action for each direction makes the script contain code that depends on the timer's
    // change of activity, which the last part of the test looks for.
    addSkinAction(t, ActionSourceActivate, ActionTypePanLeft);
    addSkinAction(t, ActionSourceDeactivate, ActionTypePanLeft);
    Fixture f(skin);
    JsSkinElement *js = f.js(t);
    const QStringList create = js->getInitCreateCode();
    // The start lines must be the very end of the creation code. With four of them, position.x is
    // expected at size - 6 and position.y at size - 5, so nothing may come between the position
    // and the timer state.
    QCOMPARE(create.mid(create.size() - start.size()), start);
    QVERIFY(create.at(create.size() - start.size() - 2).startsWith("el.position.x = "));
    QVERIFY(create.at(create.size() - start.size() - 1).startsWith("el.position.y = "));
    QCOMPARE(js->getLoadedCode(), loaded);
    // Emptied so that whatever is in the map after the next call can only come from
    // getActivationEvents(), which must add nothing for a timer.
    js->eventCode.clear();
    js->getActivationEvents();
    QVERIFY(js->eventCode.isEmpty());
    // The action code's tick compares the activity instead, in the timer code.
    const QString script = vrScript(skin).join('\n');
    QVERIFY(script.contains("if (me._t.userData.zvLastIsActive!=me._t.userData.zvIsActive()) {"));
    QCOMPARE(nodeCheck(script), QString());
}

void TestVrSkinScopes::timerFormulas()
{
    QSharedPointer<Skin> skin = newSkin();
    auto once = addNew<SkinElementTimer>(skin, skin->root, QStringLiteral("once"));
    auto toggle = addNew<SkinElementTimer>(skin, skin->root, QStringLiteral("toggle"));
    timer(toggle)->timerRepeat = ElementTimerRepeatToggle;
    Fixture f(skin);
    // A one-shot timer is active up to and including its end: started at 1000 with a timeout of
    // 500, it is active at 1500 and inactive at 1501.
    QCOMPARE(f.js(once)->getIsActiveCode(),
             QStringList({ "me._once.userData.zvIsActive=function() {",
                           "\treturn (me._once.userData.zvTimestamp + me._once.userData.zvTimeout) >= "
                           "skin.zvCurrentTime;",
                           "}" }));
    // A toggling timer is active in every other interval. Started at 1000 with a timeout of 500,
    // it gives floor(0.4) = 0 at 1200, active; floor(1.2) = 1 at 1600, inactive; floor(2.2) = 2 at
    // 2100, active again.
    QCOMPARE(f.js(toggle)->getIsActiveCode(),
             QStringList({ "me._toggle.userData.zvIsActive=function() {",
                           "\treturn (me._toggle.userData.zvTimestamp==0 ? false : (Math.floor((skin.zvCurrentTime - "
                           "me._toggle.userData.zvTimestamp) / me._toggle.userData.zvTimeout) % 2 == 0));",
                           "}" }));
}

void TestVrSkinScopes::markerWithoutTemplates_data()
{
    QTest::addColumn<QString>("templateId");
    QTest::newRow("empty id") << "";
    QTest::newRow("no such element") << "nowhere";
    // Elements without a template class or an object: their class names would be undefined.
    QTest::newRow("hotspot template") << "template";
    QTest::newRow("kind without an object") << "pdf";
}

void TestVrSkinScopes::markerWithoutTemplates()
{
    QFETCH(QString, templateId);
    QSharedPointer<Skin> skin = newSkin();
    // Both elements are flagged as clone parents, so it is their kind that makes the marker refuse
    // them and not a missing flag.
    addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("template"))->isCloneParent = true;
    addNew<SkinElementPdf>(skin, skin->root, QStringLiteral("pdf"))->isCloneParent = true;
    auto m = addNew<SkinElementMarker>(skin, skin->root, QStringLiteral("m"));
    marker(m)->normalCloneId = templateId;
    marker(m)->activeCloneId = templateId;
    Fixture f(skin);
    // Null is pushed for each absent clone, so zvMarkerInstances keeps two entries, normal first
    // and active second. Code that walks the list has to expect null.
    QCOMPARE(f.js(m)->getLateInitCode(),
             QStringList({ "me._m.userData.zvMarkerNormal=null;", "me._m.userData.zvMarkerInstances.push(null);",
                           "me._m.userData.zvMarkerActive=null;", "me._m.userData.zvMarkerInstances.push(null);" }));
}

void TestVrSkinScopes::markerWithTemplates()
{
    QSharedPointer<Skin> skin = newSkin();
    auto normal = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("normal"));
    setSize(normal, 100, 50);
    auto active = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("active"));
    setSize(active, 100, 50);
    // Anchor 4 is the centre, so the active clone sits at 0, 0 while the normal one, with the
    // default anchor, is shifted by half its size.
    active->anchor = 4;
    auto m = addNew<SkinElementMarker>(skin, skin->root, QStringLiteral("m"));
    marker(m)->normalCloneId = QStringLiteral("normal");
    marker(m)->activeCloneId = QStringLiteral("active");
    normal->isCloneParent = true;
    active->isCloneParent = true;
    Fixture f(skin);
    // The normal template's class has click code, the active one's only element code.
    f.scope(normal)->getCode();
    f.scope(normal)->codeMap[QStringLiteral("click")] << QStringLiteral("clicked();");
    f.scope(active)->getCode();
    f.scope(active)->codeMap[JavaScriptSkin::onTimerEv] << QStringLiteral("ticked();");
    JsSkinElement *js = f.js(m);
    // Cleared so that the checks on the event code, including the count of two keys, see only what
    // getLateInitCode() adds.
    js->eventCode.clear();
    // The order matters for the active clone: its visibility is first derived from its opacity and
    // then forced to false, so that the marker starts with the normal look. The Inst variables
    // keep the class instances, because the event functions belong to them and not to the objects.
    QCOMPARE(js->getLateInitCode(),
             QStringList({ "var clonedNormalElement = new SkinElement_normal_Class(this, me._m);",
                           "me._m__normal = clonedNormalElement._normal;",
                           "me._m__normalInst = clonedNormalElement;",
                           "me._m__normal.visible=((me._m__normal.material ? me._m__normal.material.opacity : "
                           "me._m__normal.userData.opacity)>0)?true:false;",
                           "me._m__normal.userData.visible=true;",
                           "me._m__normal.position.x = 0.5;",
                           "me._m__normal.position.y = -0.25;",
                           "me._m.userData.zvMarkerNormal=me._m__normal;",
                           "me._m.userData.zvMarkerInstances.push(clonedNormalElement);",
                           "var clonedActiveElement = new SkinElement_active_Class(this,me._m);",
                           "me._m__active = clonedActiveElement._active;",
                           "me._m__activeInst = clonedActiveElement;",
                           "me._m__active.visible=((me._m__active.material ? me._m__active.material.opacity : "
                           "me._m__active.userData.opacity)>0)?true:false;",
                           "me._m__active.userData.visible=true;",
                           "me._m__active.position.x = 0;",
                           "me._m__active.position.y = 0;",
                           "me._m__active.visible = false;",
                           "me._m__active.userData.visible = false;",
                           "me._m.userData.zvMarkerActive=me._m__active;",
                           "me._m.userData.zvMarkerInstances.push(clonedActiveElement);",
                           "me._m.add(me._m__active);",
                           "me._m.add(me._m__normal);" }));
    // Only the normal class has click code, so only its instance is called. A call to an event
    // function the active class does not define would fail at run time.
    QCOMPARE(js->eventCode.value(QStringLiteral("click")), QStringList{ "me._m__normalInst.zvEvent_click();" });
    // Only the active class has timer lines: its instance ticks with the marker's scope.
    QCOMPARE(js->eventCode.value(JavaScriptSkin::onTimerEv), QStringList{ "me._m__activeInst.zvTimerEvent();" });
    QCOMPARE(js->eventCode.size(), 2);
    // Only ids in braces count as nodes: "{n2}" has length 4, so substr(1, 2) returns "n2". A tag
    // such as "red" gives an empty string.
    QCOMPARE(js->getNodeIdCode(),
             QStringList({ "me._m.userData.zvElementNodeId=function() {",
                           "\tvar hs=String(me._m.userData.zvMarkerNodeId);", "\tif (hs.charAt(0)=='{') { // }",
                           "\t\treturn hs.substr(1, hs.length - 2);", "\t}", "\treturn '';", "}" }));
    // The comparison with true makes the result false as long as zvIsMarkerActive has not been
    // set.
    QCOMPARE(js->getIsActiveCode(),
             QStringList({ "me._m.userData.zvIsActive=function() {", "\treturn me._m.zvIsMarkerActive==true;", "}" }));
}

void TestVrSkinScopes::templateOffsets_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("border");
    QTest::addColumn<QPointF>("offset");
    // For the 100 by 50 element used here, half the size is 50 and 25 pixels. At 100 pixels per
    // unit that gives 0.5 and, as y points up in the scene, -0.25.
    QTest::newRow("top left") << 0 << 0 << QPointF(0.5, -0.25);
    QTest::newRow("centre") << 4 << 0 << QPointF(0, 0);
    QTest::newRow("bottom right") << 8 << 0 << QPointF(-0.5, 0.25);
    // The border is added to each half size: 50 + 2 = 52 gives 0.52, and 25 + 2 = 27 gives -0.27.
    QTest::newRow("top left, border 2") << 0 << 2 << QPointF(0.52, -0.27);
}

void TestVrSkinScopes::templateOffsets()
{
    QFETCH(int, anchor);
    QFETCH(int, border);
    QFETCH(QPointF, offset);
    QSharedPointer<Skin> skin = newSkin();
    auto templ = addNew<SkinElementRectangle>(skin, skin->root, QStringLiteral("r"));
    setSize(templ, 100, 50);
    templ->anchor = anchor;
    static_cast<SkinElementRectangle *>(templ.data())->m_borderWidth = border;
    // The offset is computed from the element alone, so this test needs no generator or scopes.
    const QPointF got = VrSkinElementMarker::templateOffset(*templ);
    // QCOMPARE allows doubles a small relative difference. Against an expected 0 that tolerance
    // vanishes, so the centre row demands exactly zero.
    QCOMPARE(got.x(), offset.x());
    QCOMPARE(got.y(), offset.y());
}

void TestVrSkinScopes::markerClick_data()
{
    QTest::addColumn<QString>("nodeId");
    QTest::addColumn<bool>("ownClick");
    QTest::addColumn<QStringList>("click");
    // The braces stay in the argument of openNext, unlike in zvElementNodeId, which strips them.
    QTest::newRow("node") << "{n2}" << false << QStringList{ "player.openNext('{n2}');" };
    QTest::newRow("tag") << "red" << false << QStringList{ "player.openNext('red');" };
    // A click action set on the marker replaces the default jump to its node, and the action
    // itself is not part of what getEvents() puts into eventCode here.
    QTest::newRow("own click action") << "{n2}" << true << QStringList();
    QTest::newRow("no node id") << "" << false << QStringList();
}

void TestVrSkinScopes::markerClick()
{
    QFETCH(QString, nodeId);
    QFETCH(bool, ownClick);
    QFETCH(QStringList, click);
    QSharedPointer<Skin> skin = newSkin();
    auto m = addNew<SkinElementMarker>(skin, skin->root, QStringLiteral("m"));
    marker(m)->nodeId = nodeId;
    if (ownClick)
        addSkinAction(m, ActionSourceClick, ActionTypePanLeft);
    Fixture f(skin);
    JsSkinElement *js = f.js(m);
    js->getEvents();
    // value() returns an empty list for a missing key, so the rows that expect no click code also
    // pass when the event has no entry at all.
    QCOMPARE(js->eventCode.value(QStringLiteral("click")), click);
    js->eventCode.clear();
    js->getActivationEvents();
    QVERIFY(js->eventCode.isEmpty());
}

// Ids, node ids and variable names that could break out of their strings.
void TestVrSkinScopes::hostileIdsParse()
{
    QSharedPointer<Skin> skin = newSkin();
    const QString bad = hostileText(QStringLiteral("id"));
    auto templ = addNew<SkinElementHotspot>(skin, skin->root, bad);
    addNew<SkinElementContainer>(skin, templ, bad + QStringLiteral("child"));
    auto part = addNew<SkinElementContainer>(skin, skin->root, bad + QStringLiteral("part"));
    part->isCloneParent = true;
    auto m = addNew<SkinElementMarker>(skin, skin->root, bad + QStringLiteral("marker"));
    marker(m)->normalCloneId = part->id;
    // The braces make the value a node id in form, with the awkward text inside them, so it passes
    // through the marker's click code.
    marker(m)->nodeId = QStringLiteral("{") + bad + QStringLiteral("}");
    addNew<SkinElementCloner>(skin, templ, bad + QStringLiteral("cloner"));
    fixtureVariable(skin, bad, VariableTypeText, bad)->propertyType = SkinVariablePropertyType(0);
    Fixture f(skin);
    // The variable's name becomes part of an event name, and with it part of a function name in
    // the class and of the call in the root.
    f.scope(templ)->codeMap[QStringLiteral("varchanged_") + bad] << QStringLiteral("changed();");
    const QString script = f.generator.getCode().join('\n');
    // Checks the whole script at once, so one badly quoted id in any class, listener or marker
    // line is enough to fail it.
    QCOMPARE(nodeCheck(script), QString());
    // Such an event name is no valid identifier, so the function is called through brackets and a
    // string, where plain names like changenode use the dot form. The single arg() fills both
    // places with the same encoded text.
    QVERIFY(
        script.contains(QStringLiteral("hotspotTemplates['%1'][i]['zvEvent_varchanged_%1']();").arg(encodeJson(bad))));
    QVERIFY(script.contains(QStringLiteral("if (hotspot.skinid=='%1') {").arg(encodeJson(bad))));
    QVERIFY(script.contains(QStringLiteral("player.openNext('%1');").arg(encodeJson(marker(m)->nodeId))));
}

// The guiless main creates a QCoreApplication, so the test runs without a display. The moc file
// has to be included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestVrSkinScopes)
#include "tst_vrskinscopes.moc"
