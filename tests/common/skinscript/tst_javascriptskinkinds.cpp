// What the generator reads of the element kinds: cloner sources, sizes and tables, hotspot
// distortion, unloading on hide, clone templates named by markers, code elements' CSS.
#include "support/skinscriptfixtures.h"

#include "skinscript/javascriptskinbase.h"

#include <QtTest>

namespace {

// Gives each test a skin whose embedded stylesheet is empty. codeElementCss sets the sheet again
// afterwards, as the sheet is its subject.
QSharedPointer<Skin> plainSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    skin->embeddedStylesheet.clear();
    return skin;
}

// The cast is not checked at run time, so pass only elements that were added as SkinElementCloner.
// The pointer is borrowed, and the shared pointer must stay alive while it is used.
SkinElementCloner *asCloner(const QSharedPointer<SkinElement> &e) { return static_cast<SkinElementCloner *>(e.data()); }

} // namespace

// Each test sets fields on the elements first and builds a generator afterwards, then reads the
// result from a scope, from the whole script or from the elements themselves.
class TestJavaScriptSkinKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlaceholders(); }

    void cloneClassHead_data();
    void cloneClassHead();
    void cloneClassSize();
    void clonerTables();
    void hotspotDistort();
    void unloadOnHide();
    void markerTemplates();
    void codeElementCss();
};

// One row for each cloner source. The source decides the first constructor argument (a node id, a
// hotspot id or a table item), what the clone stores from it, and how its elements tell whether
// they are active.
void TestJavaScriptSkinKinds::cloneClassHead_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("identity");
    QTest::addColumn<QString>("active");
    QTest::newRow("nodes") << 0 << "function SkinCloner_cl_Class(nodeId, parentScope, zvParent, parameter) {"
                           << "\tme.zvNodeId=nodeId;"
                           << "\t\t\treturn player.getCurrentNode()==me.zvNodeId;";
    // A clone made from a table row is active according to its tag, so its script first rules out
    // the case where the tag is not found.
    QTest::newRow("table") << 1 << "function SkinCloner_cl_Class(item, parentScope, zvParent, parameter) {"
                           << "\tme.zvNodeCount = item['nodecount'];"
                           << "\t\t\tif (tags.indexOf(me.zvTag) == -1) return false;";
    QTest::newRow("translations") << 2 << "function SkinCloner_cl_Class(item, parentScope, zvParent, parameter) {"
                                  << "\tme.zvTitle = item['title'];"
                                  << "\t\t\treturn true;";
    QTest::newRow("hotspots") << 3 << "function SkinCloner_cl_Class(hotspotId, parentScope, zvParent, parameter) {"
                              << "\tme.hotspot = player.getHotspot(hotspotId);"
                              << "\t\t\treturn true;";
    QTest::newRow("floor plans") << 4 << "function SkinCloner_cl_Class(item, parentScope, zvParent, parameter) {"
                                 << "\tme.zvTag = item['tag'];"
                                 << "\t\t\treturn true;";
}

void TestJavaScriptSkinKinds::cloneClassHead()
{
    QFETCH(int, source);
    QFETCH(QString, head);
    QFETCH(QString, identity);
    QFETCH(QString, active);
    QSharedPointer<Skin> skin = plainSkin();
    auto cloner = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("cl"));
    // The number from the row is turned into the enum directly, so the rows depend on the numeric
    // values: 1 is the table source, for example.
    asCloner(cloner)->clonerSource = SkinElementClonerSource(source);
    addNew<SkinElementText>(skin, cloner, QStringLiteral("t"));
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    const QStringList lines = generator.findBase(cloner)->getCode();
    QCOMPARE(lines.first(), head);
    QVERIFY(lines.contains(identity));
    QVERIFY(lines.contains(active));
    // Looking for single lines does not show that the class fits together, so its syntax is
    // checked for each source as well.
    QVERIFY2(nodeCheck(joined(lines), true).isEmpty(), qPrintable(nodeCheck(joined(lines), true)));
}

// Generates the same cloner twice. With no height set by the test, the clone's div gets one short
// cssText; once heightCSS has a value, position and size are written line by line.
void TestJavaScriptSkinKinds::cloneClassSize()
{
    QSharedPointer<Skin> skin = plainSkin();
    auto cloner = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("cl"));
    auto *c = asCloner(cloner);
    c->useWidthCSS = true;
    c->useHeightCSS = true;
    // The mask is what brings "overflow: hidden" into the style, cutting off content that reaches
    // beyond the clone.
    c->mask = true;
    {
        JavaScriptSkin generator(skin, QStringLiteral("images"), false);
        generator.createSkinElements();
        const QStringList lines = generator.findBase(cloner)->getCode();
        QVERIFY(lines.contains(QStringLiteral("\t\tme.__div.style.cssText='visibility: inherit; overflow: hidden;';")));
        QVERIFY(!joined(lines).contains(QLatin1String("me.__div.style.position")));
    }
    // The single quotes are there to test escaping: the size goes into a quoted script string,
    // which they would otherwise end.
    c->heightCSS = QStringLiteral("calc(10px + 'x')");
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    const QStringList lines = generator.findBase(cloner)->getCode();
    // The expected block starts three lines below this one, so a line added between them moves it.
    const qsizetype position = lines.indexOf(QStringLiteral("\t\tme.__div.style.position='absolute';"));
    QVERIFY(position > 0);
    // The sizes from the parameter object come last, and the later assignment wins: the CSS values
    // serve as a start and are replaced by the size the clone is given.
    QCOMPARE(
        lines.mid(position + 3, 4),
        QStringList({ "\t\tme.__div.style.width='';", "\t\tme.__div.style.height='calc(10px + \\'x\\')';",
                      "\t\tme.__div.style.width=parameter.width;", "\t\tme.__div.style.height=parameter.height;" }));
    QVERIFY2(nodeCheck(joined(lines), true).isEmpty(), qPrintable(nodeCheck(joined(lines), true)));
}

// Sets tables by name on the generator and checks which cloners take them over. The content "old"
// makes it visible when a cloner was left alone.
void TestJavaScriptSkinKinds::clonerTables()
{
    QSharedPointer<Skin> skin = plainSkin();
    auto a = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("a"));
    auto b = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("b"));
    auto named = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("n"));
    auto hidden = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("h"));
    for (const auto &e : { a, b, named, hidden }) {
        asCloner(e)->clonerSource = ElementClonerSourceTable;
        // Only "h" is not exposed, so its table in the configuration must have no effect.
        asCloner(e)->clonerExpose = e != hidden;
        asCloner(e)->clonerTableContent = { QStringLiteral("old") };
    }
    // The description takes the place of the element's id as the name to look up, so "n" receives
    // the table of "b".
    asCloner(named)->clonerExposeDescription = QStringLiteral("b");
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.clonerTables = { { QStringLiteral("a"), QStringLiteral("x\\y") },
                               { QStringLiteral("b"), QStringLiteral("z\\") },
                               { QStringLiteral("h"), QStringLiteral("never") },
                               { QStringLiteral("nobody"), QStringLiteral("q") } };
    generator.setClonerTablesFromConfiguration();
    QCOMPARE(asCloner(a)->clonerTableContent, QStringList({ "x", "y" }));
    QCOMPARE(asCloner(b)->clonerTableContent, QStringList({ "z", "" }));
    QCOMPARE(asCloner(named)->clonerTableContent, QStringList({ "z", "" }));
    QCOMPARE(asCloner(hidden)->clonerTableContent, QStringList({ "old" }));
}

void TestJavaScriptSkinKinds::hotspotDistort()
{
    QSharedPointer<Skin> skin = plainSkin();
    auto templ = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("ht"));
    auto *h = static_cast<SkinElementHotspot *>(templ.data());
    h->distort = true;
    // A distance of 0 must still be written out, since the class is expected to set zv3dDistance
    // whenever distortion is on.
    h->distortDistance = 0;
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    QStringList lines = generator.findBase(templ)->getCode();
    QVERIFY(lines.contains(QStringLiteral("\tme.zvUse3d=true;")));
    QVERIFY(lines.contains(QStringLiteral("\tme.zv3dDistance=0;")));
    // 0.5 has an exact binary form, so the float is printed without extra digits. A value like
    // 0.1f could show some when widened to double.
    h->distortDistance = 0.5f;
    JavaScriptSkin again(skin, QStringLiteral("images"), false);
    again.createSkinElements();
    lines = again.findBase(templ)->getCode();
    QVERIFY(lines.contains(QStringLiteral("\tme.zv3dDistance=0.5;")));
}

// The counterpart of visibilityProperties in the other test program: here both elements keep their
// content when hidden.
void TestJavaScriptSkinKinds::unloadOnHide()
{
    QSharedPointer<Skin> skin = plainSkin();
    auto video = addNew<SkinElementVideo>(skin, skin->root, QStringLiteral("v"));
    auto external = addNew<SkinElementExternal>(skin, skin->root, QStringLiteral("x"));
    static_cast<SkinElementVideo *>(video.data())->unloadOnHide = false;
    static_cast<SkinElementExternal *>(external.data())->unloadOnHide = false;
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    JavaScriptSkinBase *root = generator.rootScope;
    QVERIFY(root->initElementsVisibilityProperties(video, false, false, QStringLiteral("r")).isEmpty());
    // The if and else lines are still written, but with empty branches, which is valid script that
    // does nothing. Neither the source is set nor is it cleared.
    QCOMPARE(root->initElementsVisibilityProperties(external, true, true, QStringLiteral("r")),
             QStringList({ "if (r.zvVisible) {", "} else {", "}" }));
}

void TestJavaScriptSkinKinds::markerTemplates()
{
    QSharedPointer<Skin> skin = plainSkin();
    auto marker = addNew<SkinElementMarker>(skin, skin->root, QStringLiteral("m"));
    auto normal = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("normal"));
    addNew<SkinElementContainer>(skin, normal, QStringLiteral("inside"));
    // The marker names its template by id. Nothing in this test marks the container itself.
    static_cast<SkinElementMarker *>(marker.data())->normalCloneId = QStringLiteral("normal");
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    // Checked between the constructor and createSkinElements, which shows that the constructor
    // resolves the marker's id. The scopes made in the next step can rely on the flag.
    QVERIFY(normal->isCloneParent);
    generator.createSkinElements();
    QVERIFY(generator.findBase(normal));
    const QStringList lines = generator.getCode();
    QVERIFY(lines.contains(QStringLiteral("\tfunction SkinElement_normal_Class(parentScope,zvParent) {")));
    // The template must exist as a class only. If the skin attached it as well, it would show up
    // once outside the markers.
    QVERIFY(!lines.contains(QStringLiteral("\t\tme.divSkin.appendChild(me._normal);")));
    QVERIFY2(nodeCheck(joined(lines)).isEmpty(), qPrintable(nodeCheck(joined(lines))));
}

void TestJavaScriptSkinKinds::codeElementCss()
{
    // A blank embedded sheet keeps the code elements' CSS.
    QSharedPointer<Skin> skin = plainSkin();
    // Spaces alone count as no stylesheet, so the CSS found in code elements is still written.
    skin->embeddedStylesheet = QStringLiteral("  ");
    auto code = addNew<SkinElementCode>(skin, skin->root, QStringLiteral("code"));
    // The CSS sits in a style tag inside a comment of the code, from where the generator picks it
    // up.
    static_cast<SkinElementCode *>(code.data())->code =
        QStringLiteral("/*! <style>.c { color: 'blue'; }</style> */\nvar x=1;");
    const QStringList lines = generateScript(skin);
    // The single quotes of the CSS become escaped double quotes, as the whole sheet is put into a
    // single-quoted script string: 'blue' turns into \"blue\". On failure the last 1500 characters
    // of the script are shown.
    QVERIFY2(lines.contains(QStringLiteral("\ths='.c { color: \\\"blue\\\"; }';")),
             qPrintable(joined(lines).right(1500)));
    QVERIFY2(nodeCheck(joined(lines)).isEmpty(), qPrintable(nodeCheck(joined(lines))));
}

QTEST_GUILESS_MAIN(TestJavaScriptSkinKinds)
#include "tst_javascriptskinkinds.moc"
