// Code scopes: the root scope's code, the element walk, the class scopes, and the small
// generators of opacity, visibility and text updates.
#include "support/skinscripttestutil.h"

#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/resources/skinvariable.h"
#include "skinscript/javascriptskinbase.h"
#include "skinscript/jsskinelement.h"
#include "skinscript/skintext.h"
#include "text/zvtexttools.h"

#include <QtTest>

namespace {

// Gives a test a skin from newSkin() with its embedded stylesheet emptied. Elements are added to
// it before a generator is built on it.
QSharedPointer<Skin> plainSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    skin->embeddedStylesheet.clear();
    return skin;
}

// The lines of "_init" that attach elements, in order.
QStringList attachLines(const QStringList &lines)
{
    // A line is kept when it holds "appendChild(" and, once trimmed, begins with "me.". A line
    // starting with "el." is dropped. Trimming lets lines taken from codeMap and lines taken from
    // a finished class, which are indented more deeply, be compared with the same expected text.
    QStringList out;
    for (const QString &line : lines) {
        if (line.contains(QLatin1String("appendChild(")) && line.trimmed().startsWith(QLatin1String("me.")))
            out << line.trimmed();
    }
    return out;
}

// The result is a plain pointer that the tests use while the generator is alive and do not delete.
// It is the scope that writes the class of that element, as opposed to rootScope, which writes the
// skin itself.
JavaScriptSkinBase *scopeOf(JavaScriptSkin &generator, const QSharedPointer<SkinElement> &element)
{
    return generator.findBase(element);
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in "_data" is the exception: it
// supplies the rows for the slot of the same name, which then runs once per row.
class TestJavaScriptSkinBase : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the placeholders are in place before a
    // generator or a SkinText is evaluated.
    void initTestCase() { installPlaceholders(); }

    void rootScopeCode();
    void walkOrder();
    void clonerWalks();
    void classesAndEvents();
    void cloneClassTimer();
    void smallOperations();
    void appenders();
    void elementAlpha_data();
    void elementAlpha();
    void visibilityProperties();
    void updateTextFunctions();
    void cssCalcCenter_data();
    void cssCalcCenter();
    void colorValues_data();
    void colorValues();
};

// Fills the root scope's codeMap by hand and checks what getCode makes of each kind of key:
// "_lateinit" lines come out directly, "varchanged_" keys become player listeners, and the other
// two keys leave no trace.
void TestJavaScriptSkinBase::rootScopeCode()
{
    QSharedPointer<Skin> skin = plainSkin();
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    JavaScriptSkinBase *root = generator.rootScope;
    root->codeMap[QStringLiteral("_lateinit")] << QStringLiteral("late();");
    root->codeMap[QStringLiteral("varchanged__under")] << QStringLiteral("v();");
    // The quote must come out escaped in the listener's name, or the script string would end after
    // the "a". The space needs no escape and is kept.
    root->codeMap[QStringLiteral("varchanged_a'b c")] << QStringLiteral("w();");
    // Timer code is not part of what getCode returns for the root scope, so "tick();" is missing
    // from the expected lines.
    root->codeMap[QStringLiteral("_timer")] << QStringLiteral("tick();");
    // Subscripting alone inserts the key with an empty list. An event without code must not
    // produce an empty listener.
    root->codeMap[QStringLiteral("tilesready")];
    const QStringList lines = root->getCode();
    // The two listeners stand in the order of their sorted keys: "_" (0x5F) comes before "a"
    // (0x61), so "varchanged__under" is first although both share the prefix.
    const QStringList expected = {
        "\tlate();", "\tplayer.addListener('varchanged__under', function(event) {",  "\t\tv();",
        "\t});",     "\tplayer.addListener('varchanged_a\\'b c', function(event) {", "\t\tw();",
        "\t});",
    };
    QCOMPARE(lines, expected);
    QCOMPARE(root->scopeKind, 0);
    // An empty string from nodeCheck means that the script was accepted, otherwise its text
    // becomes the failure message. The second argument is true where the lines come from one scope
    // or helper, and is left out where a whole generated script is checked.
    QVERIFY2(nodeCheck(joined(lines), true).isEmpty(), qPrintable(nodeCheck(joined(lines), true)));
}

// Builds a tree with one element of each sort that the walk treats differently, then reads the
// order of creation and attachment from "_init". A second skin repeats the scroll area as the top
// of a class of its own.
void TestJavaScriptSkinBase::walkOrder()
{
    QSharedPointer<Skin> skin = plainSkin();
    auto a = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("A"));
    addNew<SkinElementContainer>(skin, a, QStringLiteral("B"));
    auto c = addNew<SkinElementScrollarea>(skin, a, QStringLiteral("C"));
    addNew<SkinElementContainer>(skin, c, QStringLiteral("D"));
    auto hidden = addNew<SkinElementContainer>(skin, a, QStringLiteral("hidden"));
    // The flag takes out the whole subtree: neither this container nor "under hidden" below it
    // gives an attach line.
    hidden->notInHtml5Flag = true;
    addNew<SkinElementContainer>(skin, hidden, QStringLiteral("under hidden"));
    addNew<SkinElementHotspot>(skin, a, QStringLiteral("ht"));
    auto templ = addNew<SkinElementContainer>(skin, a, QStringLiteral("templ"));
    // The mark has to be set before the generator is built, because that is when the skin's
    // elements are sorted into scopes.
    markAsCloneTemplate(skin, templ);

    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    // The returned lines are dropped. The call is made for its side effect of filling
    // codeMap["_init"], which is read next.
    generator.rootScope->getCode();
    const QStringList init = generator.rootScope->codeMap.value(QStringLiteral("_init"));
    // Children are attached before their parent is: B goes into A, D into C, C into A, and at last
    // A into divSkin. D lands in "me._c__content", since a scroll area takes its children in an
    // inner element and not in itself.
    QCOMPARE(attachLines(init), QStringList({ "me._a.appendChild(me._b);", "me._c__content.appendChild(me._d);",
                                              "me._a.appendChild(me._c);", "me.divSkin.appendChild(me._a);" }));
    // Each element's setup stands before its children's.
    const qsizetype createA = init.indexOf(QStringLiteral("el=me._a=document.createElement('div');"));
    const qsizetype createB = init.indexOf(QStringLiteral("el=me._b=document.createElement('div');"));
    // This also fails when B is missing: indexOf then gives -1, and a createA of 0 or more is not
    // below that.
    QVERIFY(createA >= 0 && createA < createB);
    // The root element stands for the skin's own div, so no variable is made for it. The hotspot
    // and the clone template are absent as well, as each is written by a scope of its own.
    QVERIFY(!joined(init).contains(QLatin1String("me._rootelement")));
    QVERIFY(!joined(init).contains(QLatin1String("me._hidden")));
    QVERIFY(!joined(init).contains(QLatin1String("me._ht=")));
    QVERIFY(!joined(init).contains(QLatin1String("me._templ=")));

    // The clone template writes its own class, attaching to itself even as a scroll area.
    QSharedPointer<Skin> skin2 = plainSkin();
    auto area = addNew<SkinElementScrollarea>(skin2, skin2->root, QStringLiteral("area"));
    markAsCloneTemplate(skin2, area);
    addNew<SkinElementContainer>(skin2, area, QStringLiteral("child"));
    JavaScriptSkin generator2(skin2, QStringLiteral("images"), false);
    generator2.createSkinElements();
    JavaScriptSkinBase *cls = scopeOf(generator2, area);
    // A class taken straight from its scope starts without indentation. In the output of
    // generator.getCode() the same kind of line carries one more tab.
    const QStringList classLines = cls->getCode();
    QCOMPARE(classLines.at(0), QStringLiteral("function SkinElement_area_Class(parentScope,zvParent) {"));
    // The position is fixed, so a line added to or removed from the head of the class moves this
    // block and fails the test. The function hands the search to the skin, so a lookup made inside
    // a clone is not limited to that clone.
    QCOMPARE(classLines.mid(11, 5), QStringList({ "\t", "\tme.findElements=function(id,regex) {",
                                                  "\t\treturn skin.findElements(id,regex);", "\t}", "\t" }));
    QCOMPARE(attachLines(classLines), QStringList({ "me._area.appendChild(me._child);" }));
    // The kinds seen in these tests are 0 for the root scope, 2 for a cloner and 3 for a clone
    // template.
    QCOMPARE(cls->scopeKind, 3);
}

// Nests one cloner inside another and checks that each scope stops at the next cloner: it creates
// and attaches the cloner element, and leaves what lies below to the cloner's own class.
void TestJavaScriptSkinBase::clonerWalks()
{
    QSharedPointer<Skin> skin = plainSkin();
    auto outer = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("outer"));
    static_cast<SkinElementCloner *>(outer.data())->clonerSource = ElementClonerSourceNodes;
    auto item = addNew<SkinElementContainer>(skin, outer, QStringLiteral("item"));
    auto inner = addNew<SkinElementCloner>(skin, item, QStringLiteral("inner"));
    addNew<SkinElementContainer>(skin, inner, QStringLiteral("leaf"));
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    // This has to come before the codeMap reads below, because the "_init" lists of the three
    // scopes are filled while the code is generated.
    const QStringList script = generator.getCode();
    const QString all = joined(script);
    QVERIFY2(nodeCheck(all).isEmpty(), qPrintable(nodeCheck(all)));

    JavaScriptSkinBase *outerScope = scopeOf(generator, outer);
    JavaScriptSkinBase *innerScope = scopeOf(generator, inner);
    QCOMPARE(outerScope->scopeKind, 2);
    // The root scope writes the outer cloner itself, not its children.
    QCOMPARE(attachLines(generator.rootScope->codeMap.value(QStringLiteral("_init"))),
             QStringList({ "me.divSkin.appendChild(me._outer);" }));
    // The outer class writes the inner cloner and attaches it, not the inner cloner's children.
    QCOMPARE(attachLines(outerScope->codeMap.value(QStringLiteral("_init"))),
             QStringList({ "me._item.appendChild(me._inner);", "me.__div.appendChild(me._item);" }));
    // Inside a cloner class the top elements go into "me.__div", the clone's own div, where the
    // root scope would use "me.divSkin".
    QCOMPARE(attachLines(innerScope->codeMap.value(QStringLiteral("_init"))),
             QStringList({ "me.__div.appendChild(me._leaf);" }));
    const qsizetype cls =
        script.indexOf(QStringLiteral("\tfunction SkinCloner_outer_Class(nodeId, parentScope, zvParent, parameter) {"));
    QVERIFY(cls > 0);
    // The offsets count from the class's first line: 1 is the line that keeps "this", 7 the one
    // that stores the node id. A new line in between means new offsets here.
    QCOMPARE(script.at(cls + 1), QStringLiteral("\t\tvar me=this;"));
    QCOMPARE(script.at(cls + 7), QStringLiteral("\t\tme.zvNodeId=nodeId;"));
    QVERIFY(script.contains(QStringLiteral("\t\t\tme.__div.style.position='absolute';")));
    // Elements inside a cloner over nodes compare the current node with the id their clone was
    // made for, so each clone answers for its own node.
    QVERIFY(script.contains(QStringLiteral("\t\t\t\treturn player.getCurrentNode()==me.zvNodeId;")));
}

// Follows event code from a clone scope up to its parent: getCode turns each key into a method of
// the clone class and adds to the parent's codeMap a loop that calls this method on each instance.
void TestJavaScriptSkinBase::classesAndEvents()
{
    QSharedPointer<Skin> skin = plainSkin();
    auto cloner = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("cl"));
    addNew<SkinElementContainer>(skin, cloner, QStringLiteral("x"));
    auto hotspot = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("hs"));
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    JavaScriptSkinBase *clone = scopeOf(generator, cloner);
    clone->codeMap[QStringLiteral("varchanged_a'b")] << QStringLiteral("a();");
    clone->codeMap[QStringLiteral("changenode")] << QStringLiteral("n();");
    const QStringList lines = clone->getCode();
    // "changenode" can be part of a script name, so the method is written with a dot. The key with
    // the quote needs brackets and an escaped string, as checked two lines further down.
    const qsizetype first = lines.indexOf(QStringLiteral("\t\tme.zvEvent_changenode=function(event) {"));
    QVERIFY(first > 0);
    QCOMPARE(lines.at(first + 1), QStringLiteral("\t\t\tn();"));
    // Each one-line handler takes three lines: header, body and closing brace. The next header
    // therefore stands at first + 3, and "changenode" sorts before "varchanged_a'b".
    QCOMPARE(lines.at(first + 3), QStringLiteral("\t\tme['zvEvent_varchanged_a\\'b']=function(event) {"));
    // Nobody in this test wrote to the root's map. The loop was put there by clone->getCode(), so
    // reading the map before that call would find nothing under this key.
    QCOMPARE(generator.rootScope->codeMap.value(QStringLiteral("changenode")),
             QStringList({ "for(var i = 0; i < me._cl.zvInstances.length; i++) {",
                           "\tme._cl.zvInstances[i].zvEvent_changenode(event);", "}" }));
    // Index 1 is the body of the three-line loop. The call must use the same bracket form and
    // escaping as the definition, or it would miss the method.
    QCOMPARE(generator.rootScope->codeMap.value(QStringLiteral("varchanged_a'b")).at(1),
             QStringLiteral("\tme._cl.zvInstances[i]['zvEvent_varchanged_a\\'b'](event);"));
    QVERIFY2(nodeCheck(joined(lines), true).isEmpty(), qPrintable(nodeCheck(joined(lines), true)));

    JavaScriptSkinBase *hs = scopeOf(generator, hotspot);
    hs->codeMap[QStringLiteral("_timer")] << QStringLiteral("t();");
    const QStringList hsLines = hs->getCode();
    QCOMPARE(hsLines.first(), QStringLiteral("function SkinHotspotClass_hs(parentScope,hotspot) {"));
    // The timer function is defined first and then called once at the end of the constructor, so
    // its code runs as soon as a hotspot is made. After that "me.__div" is pointed at the
    // hotspot's element.
    QCOMPARE(hsLines.mid(hsLines.size() - 6),
             QStringList({ "\t\tme.hotspotTimerEvent=function() {", "\t\t\tt();", "\t\t}",
                           "\t\tme.hotspotTimerEvent();", "\t\tme.__div = me._hs;" })
                 << QStringLiteral("};"));
    QVERIFY2(nodeCheck(joined(hsLines), true).isEmpty(), qPrintable(nodeCheck(joined(hsLines), true)));
}

// Runs getCode twice on the same clone scope, first without and then with timer code, to show that
// the parent gets a loop when there is something to call.
void TestJavaScriptSkinBase::cloneClassTimer()
{
    QSharedPointer<Skin> skin = plainSkin();
    auto cloner = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("cl"));
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    JavaScriptSkinBase *clone = scopeOf(generator, cloner);
    QStringList lines = clone->getCode();
    // No event code: nothing reaches the parent.
    QVERIFY(generator.rootScope->codeMap.isEmpty());
    clone->codeMap[QStringLiteral("_timer")] << QStringLiteral("tick();");
    // The first getCode left its setup lines here. Removing them lets the second run begin without
    // them, while the timer code added above stays.
    clone->codeMap.remove(QStringLiteral("_init"));
    lines = clone->getCode();
    QVERIFY(lines.contains(QStringLiteral("\t\tme.zvTimerEvent=function() {")));
    QVERIFY(lines.contains(QStringLiteral("\t\t\ttick();")));
    // The timer loop differs from the event loops in passing no argument. It goes under the
    // parent's "_timer" key, whose code the root's getCode leaves out, as rootScopeCode shows.
    QCOMPARE(generator.rootScope->codeMap.value(QStringLiteral("_timer")),
             QStringList({ "for(var i = 0; i < me._cl.zvInstances.length; i++) {",
                           "\tme._cl.zvInstances[i].zvTimerEvent();", "}" }));
}

void TestJavaScriptSkinBase::smallOperations()
{
    QSharedPointer<Skin> skin = plainSkin();
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    JavaScriptSkinBase *root = generator.rootScope;
    QList<PlayerEvent> events;
    QString text = QStringLiteral("a");
    // The last argument is read and written. Here the new name equals the old one, so there is no
    // change to react to and the list stays empty.
    root->addPlayerEvent(&events, PlayerEventConfigLoaded, QStringLiteral("a"), text);
    QVERIFY(events.isEmpty());
    // "b" differs from "a": the event is added to the list and the text is replaced by "b".
    root->addPlayerEvent(&events, PlayerEventConfigLoaded, QStringLiteral("b"), text);
    QCOMPARE(events, QList<PlayerEvent>({ PlayerEventConfigLoaded }));
    QCOMPARE(text, QStringLiteral("b"));
    // The event is already in the list, so it is not added again, and the text keeps "b" although
    // "c" differs.
    root->addPlayerEvent(&events, PlayerEventConfigLoaded, QStringLiteral("c"), text);
    QCOMPARE(text, QStringLiteral("b"));
    // A null list is accepted and leaves the text alone, so a caller need not have a list to fill.
    root->addPlayerEvent(nullptr, PlayerEventPositionChanged, QStringLiteral("d"), text);
    QCOMPARE(text, QStringLiteral("b"));

    QMap<QString, QStringList> map;
    // A missing key is created by the first call, and a second call appends to the list instead of
    // replacing it: "1", "2" and then "3".
    JavaScriptSkinBase::appendStringListMap(&map, QStringLiteral("k"), { "1", "2" });
    QCOMPARE(map.value(QStringLiteral("k")), QStringList({ "1", "2" }));
    JavaScriptSkinBase::appendStringListMap(&map, QStringLiteral("k"), { "3" });
    QCOMPARE(map.value(QStringLiteral("k")), QStringList({ "1", "2", "3" }));

    // Ties event number 100 to the variable "v". Number 11 needs no such entry, as it leads to
    // "configloaded" by itself.
    generator.variableEvents.insert(100, QStringLiteral("v"));
    root->codeMapAppendCode(11, { "loaded();" });
    root->codeMapAppendCode(100, { "changed();" });
    // Number 101 has no entry in variableEvents. The code is not dropped but filed under the bare
    // prefix "varchanged_", with no name after it.
    root->codeMapAppendCode(101, { "unknown();" });
    QCOMPARE(root->codeMap.value(QStringLiteral("configloaded")), QStringList({ "loaded();" }));
    QCOMPARE(root->codeMap.value(QStringLiteral("varchanged_v")), QStringList({ "changed();" }));
    QCOMPARE(root->codeMap.value(QStringLiteral("varchanged_")), QStringList({ "unknown();" }));
    // The base scope has nothing to write for visibility and hands action code back unchanged.
    QCOMPARE(root->setElementVisibility(QStringLiteral("x"), true), QStringList());
    QCOMPARE(root->filterActionCode({}, { "a" }), QStringList({ "a" }));
    // A null element gives a null result, so callers can pass on a failed lookup and test the
    // outcome.
    QCOMPARE(root->getJsElement(QSharedPointer<SkinElement>()), nullptr);
    QVERIFY(!root->getProject());
    auto project = QSharedPointer<TestProject>::create();
    generator.project = project;
    // Project and output path are read through the generator at the time of the call. Setting them
    // after the scope was created is therefore enough for the scope to see them.
    QCOMPARE(root->getProject(), project.staticCast<ZvProject>());

    root->addImage(QStringLiteral("images/a.png"), "a", true);
    QCOMPARE(generator.preloadList, QStringList({ "images/a.png" }));
    generator.outputPath = QStringLiteral("/out");
    QCOMPARE(root->outputPath(), QStringLiteral("/out"));
}

void TestJavaScriptSkinBase::appenders()
{
    QSharedPointer<Skin> skin = plainSkin();
    auto e = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("e"));
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    JsSkinElement *js = generator.rootScope->getJsElement(e);
    QVERIFY(js);
    // The "pressed" key is present from the start, so the key by itself does not count as a
    // handler. Code that looks at eventCode directly has to tell these cases apart too.
    QVERIFY(!js->hasOnPressed());
    QVERIFY(js->eventCode.contains(QStringLiteral("pressed")));
    QVERIFY(!js->hasActivateCode());
    // The loaded-levels call and the key onTilesReadyEv lead to the same "tilesready" list, so "a"
    // and "b" end up together in the order they were added.
    js->onLoadedLevels({ "a" });
    js->eventCode[JavaScriptSkin::onTilesReadyEv] << QStringLiteral("b");
    QCOMPARE(js->eventCode.value(QStringLiteral("tilesready")), QStringList({ "a", "b" }));
    // Code for leaving the active state is enough to make hasActivateCode true; none was given for
    // entering it.
    js->onDeactivate({ "d();" });
    QVERIFY(js->hasActivateCode());
    js->onVariableChanged(QStringLiteral("_x"), { "v();" });
    // The double underscore is the prefix "varchanged_" followed by the variable's own leading
    // "_".
    QCOMPARE(js->eventCode.value(QStringLiteral("varchanged__x")), QStringList({ "v();" }));
    js->onClick(QStringLiteral("one();"));
    // The overload for a list adds to the same entry as the one for a single string, after the
    // code already there.
    js->onClick(QStringList{ "two();", "three();" });
    QCOMPARE(js->eventCode.value(QStringLiteral("click")), QStringList({ "one();", "two();", "three();" }));
    QVERIFY(!js->inCloner());
    // Outside a cloner the source is 5, one past the values 0 to 4 that the cloner sources use, so
    // it cannot be taken for one of them.
    QCOMPARE(js->clonerSource(), 5);
    // The two bytes of "ab" become "YWI=" in Base64, with one "=" as padding. The result is
    // already a quoted script string, so it can be put into code as it stands.
    QCOMPARE(js->encodeAsDataURL(QString(), "ab", QStringLiteral("image/png")),
             QStringList({ "'data:image/png;base64,YWI='" }));

    auto cloner = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("cl"));
    static_cast<SkinElementCloner *>(cloner.data())->clonerSource = ElementClonerSourceTable;
    auto inside = addNew<SkinElementContainer>(skin, cloner, QStringLiteral("in"));
    // The first generator made its elements before the cloner was added, so a new one is built for
    // the enlarged skin.
    JavaScriptSkin second(skin, QStringLiteral("images"), false);
    second.createSkinElements();
    JsSkinElement *inner = second.rootScope->getJsElement(inside);
    QVERIFY(inner->inCloner());
    QCOMPARE(inner->clonerSource(), 1);
}

// The order of the values in a row must follow the order of the columns, and QFETCH finds each
// column by its name and type.
void TestJavaScriptSkinBase::elementAlpha_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("alpha");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("zero") << 0 << 0.0 << "me._e"
                          << QStringList({ "me._e.style.opacity='0';", "me._e.style.visibility='hidden';" });
    // Any opacity above zero leaves the choice to zvVisible: 0.01 is nearly transparent, but an
    // element switched off by other code must stay hidden.
    QTest::newRow("small") << 0 << 0.01 << "me._e"
                           << QStringList({ "me._e.style.opacity='0.01';",
                                            "me._e.style.visibility=me._e.zvVisible?'inherit':'hidden';" });
    QTest::newRow("root default") << 0 << 1.0 << ""
                                  << QStringList({ "me._e.style.opacity='1';",
                                                   "me._e.style.visibility=me._e.zvVisible?'inherit':'hidden';" });
    // With the reference left to the scope, kind 0 finds the element through "me", while a clone
    // scope of kind 2 goes through "skin".
    QTest::newRow("clone default") << 2 << 0.5 << ""
                                   << QStringList({ "skin._e.style.opacity='0.5';",
                                                    "skin._e.style.visibility=skin._e.zvVisible?'inherit':'hidden';" });
    // NaN is treated like zero, so the element is hidden and no "nan" reaches the style.
    QTest::newRow("not a number") << 0 << qQNaN() << "r"
                                  << QStringList({ "r.style.opacity='0';", "r.style.visibility='hidden';" });
}

void TestJavaScriptSkinBase::elementAlpha()
{
    QFETCH(int, kind);
    QFETCH(double, alpha);
    QFETCH(QString, reference);
    QFETCH(QStringList, expected);
    QSharedPointer<Skin> skin = plainSkin();
    auto e = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("e"));
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    // Overwriting the kind lets the root scope answer as a clone scope would, without a cloner
    // being built for it.
    generator.rootScope->scopeKind = kind;
    QCOMPARE(generator.rootScope->setElementAlpha(e, alpha, reference), expected);
}

// Calls the helper for each element type that loads content of its own, with varying flags and
// with both a given and a default reference.
void TestJavaScriptSkinBase::visibilityProperties()
{
    QSharedPointer<Skin> skin = plainSkin();
    auto video = addNew<SkinElementVideo>(skin, skin->root, QStringLiteral("v"));
    auto external = addNew<SkinElementExternal>(skin, skin->root, QStringLiteral("x"));
    auto pdf = addNew<SkinElementPdf>(skin, skin->root, QStringLiteral("p"));
    auto plain = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("c"));
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    JavaScriptSkinBase *root = generator.rootScope;
    QVERIFY(root->initElementsVisibilityProperties(plain, true, true, QString()).isEmpty());
    // The script loads the media when a source is known and nothing has been loaded yet, so
    // showing the video again does not start a second load.
    QCOMPARE(root->initElementsVisibilityProperties(video, true, false, QStringLiteral("r")),
             QStringList({ "if (r.zvVideoNotLoaded && r.zvVideoSource !== undefined) {",
                           "\tr.zvInitMedia(r.zvVideoSource);", "}" }));
    // The external element gets its address when it becomes visible and an empty one when it is
    // hidden, which unloads the page.
    QCOMPARE(root->initElementsVisibilityProperties(external, false, true, QString()),
             QStringList({ "if (me._x.zvVisible) {", "\tme._x.zvSubElement.src=me._x.zvText;", "} else {",
                           "\tme._x.zvSubElement.src='';", "}" }));
    // The function is tested before the call, because it may not be defined on the element yet.
    QCOMPARE(root->initElementsVisibilityProperties(pdf, false, false, QStringLiteral("r")),
             QStringList({ "if (r.zvInitPdf) r.zvInitPdf();" }));
    // At opacity zero a video gets a third line that empties its media, so it does not go on
    // playing unseen.
    QCOMPARE(root->setElementAlpha(video, 0, QStringLiteral("r")),
             QStringList({ "r.style.opacity='0';", "r.style.visibility='hidden';", "r.zvInitMedia('');" }));
}

// Checks the generated functions that refresh a text, first without placeholders, then with two,
// and last for the alternative text of an image.
void TestJavaScriptSkinBase::updateTextFunctions()
{
    QSharedPointer<Skin> skin = plainSkin();
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    JavaScriptSkinBase *root = generator.rootScope;
    SkinText empty(QStringLiteral("plain"));
    // This must run before getUpdateTextFunction: it leaves the template and its parameters in the
    // SkinText, and the second call reads them from there.
    root->fullEvaluationString(&empty, false);
    // The function writes innerHTML and updates the position when the new text differs from the
    // one stored in zvText, so repeated calls with the same result leave the page alone.
    QCOMPARE(root->getUpdateTextFunction(QStringLiteral("me._t"), &empty),
             QStringList({ "me._t.zvUpdateText=function() {", "\tvar params = [];",
                           "\tvar hs = player._(\"plain\", params);", "\tif (hs!=this.zvText) {", "\t\tthis.zvText=hs;",
                           "\t\tthis.zvTextDiv.innerHTML=hs;",
                           "\t\tif (this.zvUpdatePosition) this.zvUpdatePosition();", "\t}", "}" }));
    SkinText text(QStringLiteral("$(ut) at $(ap)"));
    root->fullEvaluationString(&text, false);
    const QStringList lines = root->getUpdateTextFunction(QStringLiteral("me._t"), &text);
    // Each placeholder becomes one pushed parameter, in the order of the text: "$(ut)" is %1 and
    // "$(ap)" is %2. Changing the order of the pushes would swap the values in the translated
    // string.
    QCOMPARE(lines.at(2), QStringLiteral("\tparams.push(String(player._(me.zvUserdata.title)));"));
    QCOMPARE(lines.at(3), QStringLiteral("\tparams.push(player._(String(player.getPanN().toFixed(1))));"));
    QCOMPARE(lines.at(4), QStringLiteral("\tvar hs = player._(\"%1 at %2\", params);"));
    QVERIFY2(nodeCheck(joined(lines), true).isEmpty(), qPrintable(nodeCheck(joined(lines), true)));

    // The text passes through encodeJson before the call, so the apostrophe arrives as \' and does
    // not end the script string early.
    const QStringList image =
        root->getImageUpdateTextFunction(QStringLiteral("me._i"), encodeJson(QStringLiteral("it's")));
    // The size is checked first because at() must not be given an index outside the list.
    QCOMPARE(image.size(), 10);
    QCOMPARE(image.at(1), QStringLiteral("\tlet altText = player._('it\\'s');"));
    QCOMPARE(image.at(2), QStringLiteral("\tme._i.zvSubElement.setAttribute('alt', altText);"));
    QVERIFY2(nodeCheck(joined(image), true).isEmpty(), qPrintable(nodeCheck(joined(image), true)));
}

// Rows for the formula that centres an element: half the parent minus half the width "w", then
// half the border, then the offset, with the last two parts left out when they are not needed.
void TestJavaScriptSkinBase::cssCalcCenter_data()
{
    QTest::addColumn<int>("indent");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("border");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QString>("line");
    QTest::newRow("zero") << 0 << true << 0 << "0%"
                          << "r.style.left = 'calc(50% - (w / 2))';";
    // The border of 2 adds "(2px / 2)", while the offset "0px" counts as zero and is dropped.
    QTest::newRow("border") << 2 << true << 2 << "0px"
                            << "\t\tr.style.left = 'calc(50% - (w / 2) + (2px / 2))';";
    // "0PX" is not recognised as zero because the comparison minds the case. With an offset to
    // write, the border part appears as well, even at 0px.
    QTest::newRow("capitals") << 0 << false << 0 << "0PX"
                              << "r.style.top = 'calc(50% - (w / 2) + (0px / 2) + 0PX)';";
    // An indent of -1 gives no tabs, the same as 0.
    QTest::newRow("offset") << -1 << false << 4 << "10%"
                            << "r.style.top = 'calc(50% - (w / 2) + (4px / 2) + 10%)';";
}

void TestJavaScriptSkinBase::cssCalcCenter()
{
    QFETCH(int, indent);
    QFETCH(bool, horizontal);
    QFETCH(int, border);
    QFETCH(QString, offset);
    QFETCH(QString, line);
    JavaScriptSkin generator(plainSkin(), QStringLiteral("images"), false);
    // The scope works here without createSkinElements, as the formula needs no elements. The
    // generator is declared first and so outlives the scope that points to it.
    JavaScriptSkinBase scope(&generator);
    // The entry already in the list shows that the helper appends its line and keeps what is
    // there.
    QStringList lines{ QStringLiteral("before") };
    scope.getCssCalcCenterString(lines, indent, horizontal, QStringLiteral("r"), QStringLiteral("w"), border, offset);
    QCOMPARE(lines, QStringList({ "before", line }));
}

void TestJavaScriptSkinBase::colorValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");
    QTest::newRow("rgba") << "255/0/0/128" << QColor(255, 0, 0, 128);
    QTest::newRow("rgb") << "1/2/3" << QColor(1, 2, 3);
    // Parts that are not numbers count as 0, so "a/b/c" is a valid black and not an invalid
    // colour.
    QTest::newRow("letters") << "a/b/c" << QColor(0, 0, 0);
    // A colour part above 255 makes the whole value invalid. Alpha is treated differently: in the
    // last row 999 is cut to 255, and the fifth part is ignored.
    QTest::newRow("out of range") << "256/0/0" << QColor();
    QTest::newRow("two parts") << "10/20" << QColor();
    QTest::newRow("alpha limited") << "1/2/3/999/7" << QColor(1, 2, 3, 255);
}

void TestJavaScriptSkinBase::colorValues()
{
    QFETCH(QString, text);
    QFETCH(QColor, color);
    // The message has to be announced before the call that prints it. The text must match exactly,
    // including both spaces, and the test fails if the warning does not come.
    if (text == QLatin1String("10/20"))
        QTest::ignoreMessage(QtWarningMsg, "\"10/20\"  is not a color value!");
    const QColor result = strToColorValue(text);
    // An invalid QColor also reads as black, so comparing rgba() alone could not tell it from the
    // "letters" row.
    QCOMPARE(result.isValid(), color.isValid());
    if (color.isValid())
        QCOMPARE(result.rgba(), color.rgba());
}

// The main function made here starts a core application without a GUI, so the tests need no
// display.
QTEST_GUILESS_MAIN(TestJavaScriptSkinBase)
#include "tst_javascriptskinbase.moc"
