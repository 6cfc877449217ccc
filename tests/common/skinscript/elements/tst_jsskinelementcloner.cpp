// The complex kinds' class tree and the cloner generator: state, data lines, filters, the update
// function, paging, automatic sizing and events, as exact lines; hostile texts parse.
#include "support/elementtestutil.h"

#include "skin/elements/skinelementswf.h"
#include "skinscript/elements/jsskinelementcloner.h"
#include "skinscript/javascriptskin.h"

#include <QtTest>

#include <functional>
#include <typeinfo>

using Setup = std::function<void(SkinElementCloner *)>;
// Qt Test keeps the values of a data row in QVariant form, so addColumn<Setup> and QFETCH(Setup,
// ...) need a metatype for the std::function. The macro specialises a Qt template and therefore
// has to stand at global scope, ahead of the unnamed namespace.
Q_DECLARE_METATYPE(Setup)

namespace {

// Takes the dynamic type of a non-null generator and turns its mangled name into a plain class
// name. In the Itanium ABI a global class is its length followed by its name, so
// "19JsSkinElementCloner" becomes "JsSkinElementCloner". A class inside a namespace, or a compiler
// with another naming scheme, would not reduce to the bare name this way.
QString className(JsSkinElement *js)
{
    QString name = QString::fromLatin1(typeid(*js).name());
    // The emptiness test has to come first, because at(0) on an empty string is out of range.
    while (!name.isEmpty() && name.at(0).isDigit())
        name.remove(0, 1);
    return name;
}

// A cloner "cl" at the top of a skin with one text in its template.
struct ClonerRun
{
    // With no setup the cloner keeps the values addNew gives it, and several tests rely on those
    // defaults: hotspots as source and the horizontal direction. The setup runs before the
    // GeneratorRun is built, so the generator is created for an element that is already
    // configured.
    explicit ClonerRun(const Setup &setup = {})
        : skin(newSkin())
    {
        element = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("cl"));
        addNew<SkinElementText>(skin, element, QStringLiteral("label"));
        if (setup)
            setup(as<SkinElementCloner>(element));
        run.reset(new GeneratorRun(skin));
    }
    // The cast yields null if the generator for the element is not a cloner generator, and
    // create() dereferences the result without a check. The returned pointer belongs to run and
    // must not outlive this object.
    JsSkinElementCloner *js() const { return dynamic_cast<JsSkinElementCloner *>(run->js(element)); }
    // Returns the lines by value, which is why tests can write ClonerRun(setup).create() on a
    // temporary and keep the list after the skin and the generator are gone.
    QStringList create() const { return js()->getInitCreateCode(); }
    // Members are destroyed in reverse order, so run goes first, while the element and the skin it
    // was built from still exist.
    QSharedPointer<Skin> skin;
    QSharedPointer<SkinElement> element;
    std::unique_ptr<GeneratorRun> run;
};

// The lines from the one that starts with first up to the one after it that starts with last.
QStringList between(const QStringList &lines, const QString &first, const QString &last)
{
    // The index -1 means "not found yet" and also ends the search loop at the first match. Both
    // ends are compared as prefixes and both are part of the result. Take the lines a, b, c, d
    // with first "b" and last "d": from is 1, the second loop stops at i = 3, and mid(1, 3) gives
    // b, c, d.
    qsizetype from = -1;
    for (qsizetype i = 0; i < lines.size() && from < 0; ++i) {
        if (lines.at(i).startsWith(first))
            from = i;
    }
    // A missing start and a missing end both give an empty list. A comparison with expected lines
    // then fails, and a test that wants a block to be absent can check isEmpty().
    if (from < 0)
        return {};
    // The search for the end starts one line after the start, so a first line that also matches
    // the end prefix does not close its own range. Since the test is a prefix test, "}" matches an
    // unindented brace, while "\t}" matches "\t} else {" as well.
    for (qsizetype i = from + 1; i < lines.size(); ++i) {
        if (lines.at(i).startsWith(last))
            return lines.mid(from, i - from + 1);
    }
    return {};
}

// The data lines: everything after the update function.
QStringList dataLines(const QStringList &lines)
{
    // indexOf compares whole lines here, not prefixes. The closers inside the update function are
    // indented, so the first line that is exactly "}" after the header is the end of that
    // function, and the lines from end + 1 on are the data.
    const qsizetype start = lines.indexOf(QStringLiteral("el.zvUpdate = function(filter) {"));
    const qsizetype end = lines.indexOf(QStringLiteral("}"), start);
    // A missing header or closing brace gives an empty list instead of a slice from a wrong place;
    // start is tested first because end means nothing without it.
    return start < 0 || end < 0 ? QStringList() : lines.mid(end + 1);
}

} // namespace

// Qt Test runs the private slots in declaration order and calls a slot named x_data once to fill
// the table for x. initTestCase runs before the others. The tests build their own skins, so apart
// from what initTestCase installs they hand nothing on to one another, and the order of the slots
// is free.
class TestJsSkinElementCloner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlaceholders(); }

    void complexKinds_data();
    void complexKinds();
    void flashDiv();
    void properties_data();
    void properties();
    void sections();
    void dataLines_data();
    void dataLines();
    void count_data();
    void count();
    void inheritedFilters();
    void changeTest_data();
    void changeTest();
    void sources_data();
    void sources();
    void loopBody_data();
    void loopBody();
    void paging_data();
    void paging();
    void autoPosition();
    void events();
    void cssAndViewer();
    void noSkin();
    void markerTemplate();
    void hostileScript();
};

// The eight kinds of the complex element generators: the class the factory makes, the border, and
// image generation that writes nothing of its own.
void TestJsSkinElementCloner::complexKinds_data()
{
    // The column type and the type streamed into it must match exactly, so the enum values are
    // cast to int in the rows. The string literals are the exception: Qt Test has an overload that
    // stores a const char pointer as a QString.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("generator");
    QTest::addColumn<int>("border");
    // The border column is what getBorder() must return after complexKinds() has put a border
    // width of 3 on the rectangle kinds. A 3 shows that the generator passes the element's width
    // on, and a 0 that it reports none.
    QTest::newRow("cloner") << int(ElementTypeCloner) << "JsSkinElementCloner" << 0;
    QTest::newRow("external") << int(ElementTypeExternal) << "JsSkinElementExternal" << 3;
    QTest::newRow("button") << int(ElementTypeButton) << "JsSkinElementButton" << 0;
    QTest::newRow("video") << int(ElementTypeVideo) << "JsSkinElementVideo" << 0;
    QTest::newRow("seekbar") << int(ElementTypeSeekbar) << "JsSkinElementSeekbar" << 3;
    QTest::newRow("pdf") << int(ElementTypePdf) << "JsSkinElementPdf" << 3;
    QTest::newRow("code") << int(ElementTypeCode) << "JsSkinElementCode" << 0;
    QTest::newRow("swf") << int(ElementTypeSwf) << "JsSkinElementSwf" << 0;
}

void TestJsSkinElementCloner::complexKinds()
{
    QFETCH(int, kind);
    QFETCH(QString, generator);
    QFETCH(int, border);
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> e;
    // The data row carries just a number, so the element class is picked here. The default branch
    // takes the Flash kind and also whatever has no case of its own; a row for a new kind needs
    // its own case, or the class name comparison fails.
    switch (kind) {
    case ElementTypeCloner: e = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("e")); break;
    case ElementTypeExternal: e = addNew<SkinElementExternal>(skin, skin->root, QStringLiteral("e")); break;
    case ElementTypeButton: e = addNew<SkinElementButton>(skin, skin->root, QStringLiteral("e")); break;
    case ElementTypeVideo: e = addNew<SkinElementVideo>(skin, skin->root, QStringLiteral("e")); break;
    case ElementTypeSeekbar: e = addNew<SkinElementSeekbar>(skin, skin->root, QStringLiteral("e")); break;
    case ElementTypePdf: e = addNew<SkinElementPdf>(skin, skin->root, QStringLiteral("e")); break;
    case ElementTypeCode: e = addNew<SkinElementCode>(skin, skin->root, QStringLiteral("e")); break;
    default: e = addNew<SkinElementSwf>(skin, skin->root, QStringLiteral("e")); break;
    }
    // The cast is null for kinds that are not rectangles, and those are left alone. The width 3
    // differs from the 0 that other kinds report, so the border check can tell a passed-on width
    // from a missing one.
    if (auto *r = dynamic_cast<SkinElementAbstractRectangle *>(e.data()))
        r->m_borderWidth = 3;
    // A fresh and empty directory, so that whatever is found in it after generateImages() must
    // have been written by that call. It is declared before run and is therefore removed after the
    // generator has been destroyed.
    QTemporaryDir out;
    GeneratorRun run(skin);
    run.generator->outputPath = out.path();
    // Deleted through the base pointer, as the generator deletes its own.
    std::unique_ptr<JsSkinElement> js(JsSkinElement::factory(run.generator->rootScope, e, false));
    // The factory returns the base type; the comparison needs the dynamic type, which className()
    // reads through typeid.
    QCOMPARE(className(js.get()), generator);
    QCOMPARE(js->getBorder(), border);
    QCOMPARE(js->getPadding(), 0);
    // auto makes a copy of the map here. A reference would follow changes made by
    // generateImages(), and the comparison two lines down would then compare the map with itself.
    const auto files = run.generator->fileMap;
    QVERIFY(js->generateImages(QSharedPointer<ZvProgress>()));
    QCOMPARE(run.generator->fileMap, files);
    // AllEntries covers both files and directories, and NoDotAndDotDot drops the two entries that
    // are present even in an empty directory, so an empty list means that nothing was written.
    QVERIFY(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    QVERIFY(js->scope == run.generator->rootScope);
}

// A legacy Flash element is a sized div: creation, position, size and nothing else.
void TestJsSkinElementCloner::flashDiv()
{
    QSharedPointer<Skin> skin = newSkin();
    auto e = addNew<SkinElementSwf>(skin, skin->root, QStringLiteral("f"));
    as<SkinElementSwf>(e)->width = 120;
    as<SkinElementSwf>(e)->height = 30;
    // The offset from the left edge shows up as the "left" property: m_dx = 5 gives "5px", next to
    // "120px" and "30px" from the width and height.
    e->m_dx = 5;
    GeneratorRun run(skin);
    JsSkinElement *js = run.js(e);
    QCOMPARE(js->getInitCreateCode(), QStringList{ "el=me._f=document.createElement('div');" });
    const QMap<QString, QString> css = js->getCssProperties();
    QCOMPARE(css.value("left"), QStringLiteral("5px"));
    QCOMPARE(css.value("width"), QStringLiteral("120px"));
    QCOMPARE(css.value("height"), QStringLiteral("30px"));
    QVERIFY(js->getViewerInitCode().isEmpty() && js->getLateInitCode().isEmpty() && js->getLoadedCode().isEmpty());
    // getEvents() delivers its result by filling eventCode, so it has to run before the map is
    // looked at; an empty map without this call would prove nothing.
    js->getEvents();
    QVERIFY(js->eventCode.isEmpty());
}

void TestJsSkinElementCloner::properties_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("expected");
    // The expected property lines are assembled in pieces, because the parts that vary lie between
    // the fixed ones: an optional zvPermeable line and the repeat come before the tail, and the
    // width and height come between the tail and the end.
    const QStringList tail{ "el.zvNumRows = 0;", "el.zvNumCols = 0;", "el.zvCloneOffset = 0;",
                            "el.zvCloneOffsetChanged = false;" };
    const QStringList end{ "el.zvUpdating = false;", "el.zvFilter = [];", "el.zvFilterHsSkinId = '';",
                           "el.zvInstances = [];", "el.zvNumFilterPassed = 0;" };
    QTest::newRow("permeable") << Setup([](SkinElementCloner *c) {
        c->permeable = true;
    }) << (QStringList{ "el.zvNumRepeat = 1;" } + tail + QStringList{ "el.zvWidth = 100;", "el.zvHeight = 20;" } + end);
    // The zvPermeable line is written just for the false case; a permeable cloner starts directly
    // with zvNumRepeat, as the row above expects.
    QTest::newRow("not permeable") << Setup([](SkinElementCloner *c) { c->permeable = false; })
                                   << (QStringList{ "el.zvPermeable=false;", "el.zvNumRepeat = 1;" } + tail +
                                       QStringList{ "el.zvWidth = 100;", "el.zvHeight = 20;" } + end);
    // A single row fills the free width of its parent, so the stored repeat of 3 columns is
    // dropped and 100 is written. The count formula divides zvNumRepeat by 100.0, which makes 100
    // stand for the whole free width.
    QTest::newRow("single row ignores the repeat") << Setup([](SkinElementCloner *c) {
        c->permeable = true;
        c->clonerDirection = ElementDirectionSingleRow;
        c->clonerRepeat = 3;
        c->clonerRepeatUnit = ElementUnitColumns;
    })
                                                   << (QStringList{ "el.zvNumRepeat = 100;" } + tail +
                                                       QStringList{ "el.zvWidth = 100;", "el.zvHeight = 20;" } + end);
    // Six significant digits are kept. The float 33.3f is not exactly 33.3 as a double, but prints
    // as 33.3; 1234567 turns into 1.23457e+06, which JavaScript reads as a number but which has
    // lost the last digit. Printing with more digits would change these lines.
    QTest::newRow("numbers like %g") << Setup([](SkinElementCloner *c) {
        c->permeable = true;
        c->clonerRepeat = 33.3f;
        c->width = 1234567;
        c->height = 2.5f;
    })
                                     << (QStringList{ "el.zvNumRepeat = 33.3;" } + tail +
                                         QStringList{ "el.zvWidth = 1.23457e+06;", "el.zvHeight = 2.5;" } + end);
}

void TestJsSkinElementCloner::properties()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, expected);
    const QStringList lines = ClonerRun(setup).create();
    QCOMPARE(lines.first(), QStringLiteral("el=me._cl=document.createElement('div');"));
    // Compares as many lines as the row lists, starting right after the creation line. Extra lines
    // behind them are not noticed here; the order of the later blocks is the subject of
    // sections().
    QCOMPARE(lines.mid(1, expected.size()), expected);
}

// Creation, properties, paging, automatic sizing, filter function, update, data: in that order.
void TestJsSkinElementCloner::sections()
{
    const QStringList lines = ClonerRun([](SkinElementCloner *c) {
                                  c->clonerDirection = ElementDirectionSingleRow;
                                  c->clonerAutoSize = true;
                                  c->clonerSource = ElementClonerSourceNodes;
                              }).create();
    const QStringList heads{ "el.zvNumRepeat = 100;",
                             "el.zvGoUp = function() {",
                             "el.zvGoDown = function() {",
                             "el.zvAutoPosition = function(init) {",
                             "el.getFilteredNodes = function(tourNodes, filter) {",
                             "el.zvUpdate = function(filter) {" };
    // Starts below index 0, so the first head may be at any found position. indexOf returns -1 for
    // a missing head, and -1 is not greater than last, so one comparison catches both a missing
    // block and a block in the wrong place.
    qsizetype last = -1;
    for (const QString &head : heads) {
        const qsizetype at = lines.indexOf(head);
        QVERIFY2(at > last, qPrintable(head));
        last = at;
    }
    // The filter array is written twice: once among the properties, so that it exists before the
    // functions are defined, and once at the start of the data lines. With no filter tags set and
    // the nodes source, that second one is also the very last line.
    QCOMPARE(lines.count(QStringLiteral("el.zvFilter = [];")), 2);
    QCOMPARE(lines.last(), QStringLiteral("el.zvFilter = [];"));
    // The filter function depends on the source. A nodes cloner gets getFilteredNodes, a hotspot
    // cloner getFilteredHotspots, and the translations cloner below gets neither.
    QVERIFY(!lines.contains(QStringLiteral("el.getFilteredHotspots = function(pointHotspots, filter) {")));

    // Horizontal cloners page nothing; without automatic sizing there is no such function.
    const QStringList plain =
        ClonerRun([](SkinElementCloner *c) { c->clonerSource = ElementClonerSourceTranslations; }).create();
    QVERIFY(!plain.contains(QStringLiteral("el.zvGoUp = function() {")));
    QVERIFY(!plain.contains(QStringLiteral("el.zvAutoPosition = function(init) {")));
    QVERIFY(!plain.contains(QStringLiteral("el.getFilteredNodes = function(tourNodes, filter) {")));
    QVERIFY(!plain.contains(QStringLiteral("el.getFilteredHotspots = function(pointHotspots, filter) {")));
    const QStringList hotspots =
        ClonerRun([](SkinElementCloner *c) { c->clonerSource = ElementClonerSourceHotspots; }).create();
    // The range ends at the function's own brace, because the inner ones are indented. The
    // expected function gives the list back unchanged for an empty skin id; otherwise it looks up
    // each hotspot and keeps the ids whose skinid equals the filter.
    QCOMPARE(between(hotspots, "el.getFilteredHotspots", "}"),
             QStringList({ "el.getFilteredHotspots = function(pointHotspots, filter) {",
                           "\tif (filter == '') return pointHotspots;", "\tvar filteredHotspots = [];",
                           "\tfor (var i = 0; i < pointHotspots.length; i++) {",
                           "\t\tvar curHs = player.getHotspot(pointHotspots[i]);", "\t\tif (curHs.skinid == filter) {",
                           "\t\t\tfilteredHotspots.push(pointHotspots[i]);", "\t\t}", "\t}",
                           "\treturn filteredHotspots;", "}" }));
    // The creation code never runs the update itself.
    QVERIFY(!lines.contains(QStringLiteral("me._cl.zvUpdate();")));
}

void TestJsSkinElementCloner::dataLines_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("no tags") << Setup([](SkinElementCloner *c) { c->clonerSource = ElementClonerSourceNodes; })
                             << QStringList{ "el.zvFilter = [];" };
    QTest::newRow("two tags") << Setup([](SkinElementCloner *c) {
        c->clonerSource = ElementClonerSourceNodes;
        c->clonerFilterTags = { "a b", "c" };
    }) << QStringList{ "el.zvFilter = [];", "el.zvFilter[0] = \"a b\";", "el.zvFilter[1] = \"c\";" };
    // Both quote kinds, the backslash and the line break are escaped for a JavaScript string, and
    // é becomes \xe9. "</" is written as "<\/", which JavaScript reads as the same text but which
    // does not end an inline script block in HTML. The %1 has to come through unchanged, which
    // would not happen if a later QString::arg call took it for its own placeholder.
    QTest::newRow("hostile tag") << Setup([](SkinElementCloner *c) {
        c->clonerSource = ElementClonerSourceNodes;
        c->clonerFilterTags = { "a\"b'c\\d\n</script>\u00e9%1" };
    }) << QStringList{ "el.zvFilter = [];", "el.zvFilter[0] = \"a\\\"b\\'c\\\\d\\n<\\/script>\\xe9%1\";" };
    // A row is split at its first two bars into tag, title and description. Without a title the
    // tag is used twice ("only"), a missing description is empty, and further bars stay in the
    // description, so "t|T|d|e" ends with "d|e". The comma after the last entry adds no element to
    // a JavaScript array.
    QTest::newRow("table") << Setup([](SkinElementCloner *c) {
        c->clonerSource = ElementClonerSourceTable;
        c->clonerTableContent = { "only", "t|T", "t|T|d|e", "q\"t|say \"hi\"|" };
    })
                           << QStringList{ "el.zvFilter = [];",
                                           "el.zvTagTable = [",
                                           "\t{tag:\"only\",title:\"only\",description:\"\"},",
                                           "\t{tag:\"t\",title:\"T\",description:\"\"},",
                                           "\t{tag:\"t\",title:\"T\",description:\"d|e\"},",
                                           "\t{tag:\"q\\\"t\",title:\"say \\\"hi\\\"\",description:\"\"},",
                                           "\t];" };
    // The rows are written in their stored order and reversed by an extra statement when the
    // script runs, so the expected table still lists a before b.
    QTest::newRow("table reversed") << Setup([](SkinElementCloner *c) {
        c->clonerSource = ElementClonerSourceTable;
        c->clonerInvertOrder = true;
        c->clonerTableContent = { "a", "b" };
    })
                                    << QStringList{ "el.zvFilter = [];",
                                                    "el.zvTagTable = [",
                                                    "\t{tag:\"a\",title:\"a\",description:\"\"},",
                                                    "\t{tag:\"b\",title:\"b\",description:\"\"},",
                                                    "\t];",
                                                    "\tel.zvTagTable = el.zvTagTable.reverse();" };
    // The list starts empty in the creation code. The configloaded handler fills it from the
    // player and then updates the cloner, as events() checks; floor plans work the same way.
    QTest::newRow("translations") << Setup([](SkinElementCloner *c) {
        c->clonerSource = ElementClonerSourceTranslations;
    }) << QStringList{ "el.zvFilter = [];", "el.zvTranslations = [];" };
    // The skin id replaces the empty zvFilterHsSkinId that the properties wrote earlier. The
    // update function falls back to this field when it is called without a filter object.
    QTest::newRow("hotspots") << Setup([](SkinElementCloner *c) {
        c->clonerSource = ElementClonerSourceHotspots;
        c->clonerFilterHsSkinId = QStringLiteral("x\"y");
    }) << QStringList{ "el.zvFilter = [];", "el.zvFilterHsSkinId = \"x\\\"y\";" };
    QTest::newRow("floor plans") << Setup([](SkinElementCloner *c) { c->clonerSource = ElementClonerSourceFloorplans; })
                                 << QStringList{ "el.zvFilter = [];", "el.zvFloorplans = [];" };
}

void TestJsSkinElementCloner::dataLines()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, expected);
    QCOMPARE(::dataLines(ClonerRun(setup).create()), expected);
}

void TestJsSkinElementCloner::count_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QStringList>("expected");
    // If the parent carries the zvskin_subelement class, the measurement moves one level up, and a
    // scroll area found there supplies zvAvailableHeight in place of its clientHeight. Otherwise
    // the parent's own clientHeight is taken. The width variant further down is built the same
    // way.
    const QString parentHeight =
        QStringLiteral("\tvar parentHeight = me._cl.parentNode.classList.contains('zvskin_subelement') ? "
                       "(me._cl.parentNode.parentNode.classList.contains('zvskin_scrollarea') ? "
                       "me._cl.parentNode.parentNode.zvAvailableHeight "
                       ": me._cl.parentNode.parentNode.clientHeight) : me._cl.parentNode.clientHeight;");
    // After the measurement, a height of 0 is replaced by that of the grandparent, if there is
    // one. The count is then the requested share of the space below the cloner's top edge. With a
    // parent height of 500, offsetTop 100, a repeat of 50 and an offsetHeight of 40 this is
    // floor((400 * 50 / 100) / 40) = 5 rows.
    const QStringList heightFormula{ parentHeight,
                                     "\tif (parentHeight == 0 && me._cl.parentNode.parentNode) parentHeight = "
                                     "me._cl.parentNode.parentNode.clientHeight;",
                                     "\tcurNumRows = Math.floor(((parentHeight - me._cl.offsetTop) * "
                                     "me._cl.zvNumRepeat / 100.0) / me._cl.offsetHeight);" };
    const QString parentWidth =
        QStringLiteral("\tvar parentWidth = me._cl.parentNode.classList.contains('zvskin_subelement') ? "
                       "(me._cl.parentNode.parentNode.classList.contains('zvskin_scrollarea') ? "
                       "me._cl.parentNode.parentNode.zvAvailableWidth "
                       ": me._cl.parentNode.parentNode.clientWidth) : me._cl.parentNode.clientWidth;");
    // Same calculation across. With the repeat of 100 that a single row gets, a parent width of
    // 950, offsetLeft 50 and an offsetWidth of 100 give floor((900 * 100 / 100) / 100) = 9
    // columns.
    const QStringList widthFormula{ parentWidth,
                                    "\tif (parentWidth == 0 && me._cl.parentNode.parentNode) parentWidth = "
                                    "me._cl.parentNode.parentNode.clientWidth;",
                                    "\tcurNumCols = Math.floor(((parentWidth - me._cl.offsetLeft) * me._cl.zvNumRepeat "
                                    "/ 100.0) / me._cl.offsetWidth);" };
    const QString rows = QStringLiteral("\tvar curNumRows = 0;");
    // The count starts at 0, so a unit without a formula of its own ends up as 1 through this
    // line. It also catches a share that is smaller than one item and the Infinity that comes from
    // dividing by an offsetHeight of 0.
    const QString rowsMin = QStringLiteral("\tif (curNumRows < 1 || curNumRows == Infinity) curNumRows = 1;");
    const QString cols = QStringLiteral("\tvar curNumCols = 0;");
    const QString colsMin = QStringLiteral("\tif (curNumCols < 1 || curNumCols == Infinity) curNumCols = 1;");
    const int h = ElementDirectionHorizontal, v = ElementDirectionVertical;
    QTest::newRow("horizontal rows") << h << int(ElementUnitRows)
                                     << QStringList{ rows, "\tcurNumRows = me._cl.zvNumRepeat;", rowsMin };
    QTest::newRow("horizontal pixels") << h << int(ElementUnitPixels)
                                       << QStringList{ rows, "\tcurNumRows = me._cl.zvNumRepeat / me._cl.offsetHeight;",
                                                       rowsMin };
    // Columns say nothing about how many rows a horizontal cloner has, so no formula is written
    // between the start value and the lower limit, and the count becomes 1. Auto behaves the same
    // way, as do rows and raw CSS for a vertical cloner.
    QTest::newRow("horizontal columns") << h << int(ElementUnitColumns) << QStringList{ rows, rowsMin };
    QTest::newRow("horizontal auto") << h << int(ElementUnitAuto) << QStringList{ rows, rowsMin };
    QTest::newRow("horizontal percent") << h << int(ElementUnitPercent)
                                        << (QStringList{ rows } + heightFormula + QStringList{ rowsMin });
    // The unit is rows, yet the percentage formula is expected: a single column does not look at
    // the unit. The single row at the end of the table shows the same with pixels.
    QTest::newRow("single column") << int(ElementDirectionSingleColumn) << int(ElementUnitRows)
                                   << (QStringList{ rows } + heightFormula + QStringList{ rowsMin });
    QTest::newRow("vertical columns") << v << int(ElementUnitColumns)
                                      << QStringList{ cols, "\tcurNumCols = me._cl.zvNumRepeat;", colsMin };
    QTest::newRow("vertical pixels") << v << int(ElementUnitPixels)
                                     << QStringList{ cols, "\tcurNumCols = me._cl.zvNumRepeat / me._cl.offsetWidth;",
                                                     colsMin };
    QTest::newRow("vertical rows") << v << int(ElementUnitRows) << QStringList{ cols, colsMin };
    QTest::newRow("vertical raw css") << v << int(ElementUnitRawCss) << QStringList{ cols, colsMin };
    QTest::newRow("vertical percent") << v << int(ElementUnitPercent)
                                      << (QStringList{ cols } + widthFormula + QStringList{ colsMin });
    QTest::newRow("single row") << int(ElementDirectionSingleRow) << int(ElementUnitPixels)
                                << (QStringList{ cols } + widthFormula + QStringList{ colsMin });
}

void TestJsSkinElementCloner::count()
{
    QFETCH(int, direction);
    QFETCH(int, unit);
    QFETCH(QStringList, expected);
    const QStringList lines = ClonerRun([&](SkinElementCloner *c) {
                                  c->clonerDirection = SkinElementDirection(direction);
                                  c->clonerRepeatUnit = SkinElementUnit(unit);
                              }).create();
    // This line serves as the anchor of the update function: the guards stand in the four lines
    // before it and the count starts right after it.
    const qsizetype at = lines.indexOf(QStringLiteral("\tvar el=me._cl;"));
    QVERIFY(at > 0);
    // No update before the cloner has a parent (a logic block's first run comes earlier).
    QCOMPARE(lines.mid(at - 4, 5),
             QStringList({ "el.zvUpdate = function(filter) {", "\tif(me._cl.zvUpdating == true) return;",
                           "\tif (!me._cl.parentNode) return;", "\tme._cl.zvUpdating = true;", "\tvar el=me._cl;" }));
    QCOMPARE(lines.mid(at + 1, expected.size()), expected);
}

// Tags and filters of enclosing cloners join the filter, addressed through the instances' scopes.
void TestJsSkinElementCloner::inheritedFilters()
{
    QSharedPointer<Skin> skin = newSkin();
    // The tree is top > mid > box > inner and other, plus intempl inside a hotspot template. box
    // is a plain container between two cloners: it must add no filter line and no extra
    // parentScope step to what inner expects.
    auto top = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("top"));
    auto mid = addNew<SkinElementCloner>(skin, top, QStringLiteral("mid"));
    auto box = addNew<SkinElementContainer>(skin, mid, QStringLiteral("box"));
    auto inner = addNew<SkinElementCloner>(skin, box, QStringLiteral("inner"));
    auto other = addNew<SkinElementCloner>(skin, box, QStringLiteral("other"));
    auto templ = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("T"));
    auto inTempl = addNew<SkinElementCloner>(skin, templ, QStringLiteral("intempl"));
    for (const auto &e : { top, mid, inner, other, inTempl })
        as<SkinElementCloner>(e)->clonerSource = ElementClonerSourceTable;
    as<SkinElementCloner>(other)->clonerSource = ElementClonerSourceNodes;
    as<SkinElementCloner>(other)->clonerInheritTags = false;
    GeneratorRun run(skin);
    // Generates the creation code anew on each call, so changes made to the elements between two
    // comparisons show up without a new GeneratorRun. The range runs from the test of the argument
    // to the sort; for a cloner without a sort line it would be empty.
    const auto filterLines = [&](const QSharedPointer<SkinElement> &e) {
        return between(run.js(e)->getInitCreateCode(), "\tif (typeof filter=='object') {", "\tfilter=filter.sort();");
    };
    // An object passed to the update replaces the stored filter; with another argument, or none,
    // the stored filter is used.
    const QStringList head{ "\tif (typeof filter=='object') {", "\t\tel.zvFilter = filter;", "\t} else {",
                            "\t\tfilter = el.zvFilter;", "\t};" };
    // The walk goes outwards from inner. For each enclosing cloner it adds the tag of the instance
    // and then that cloner's own filter, and one more parentScope is put in front per cloner
    // passed. The cloner's own me.zvTag comes after these. The sort at the end is needed because
    // the change test compares the filters position by position, so the same tags in another order
    // would otherwise count as a change.
    QCOMPARE(filterLines(inner),
             head + QStringList({ "\tif (parentScope.zvTag) filter.push(parentScope.zvTag);",
                                  "\tfilter=filter.concat(parentScope._mid.zvFilter);",
                                  "\tif (parentScope.parentScope.zvTag) filter.push(parentScope.parentScope.zvTag);",
                                  "\tfilter=filter.concat(parentScope.parentScope._top.zvFilter);",
                                  "\tif (me.zvTag) filter.push(me.zvTag);", "\tfilter=filter.sort();" }));
    // The middle cloner does not inherit: the walk stops adding above it.
    as<SkinElementCloner>(mid)->clonerInheritTags = false;
    // mid still contributes its own tag and filter, as inner itself inherits; what disappears are
    // the two lines for top, which inner would have reached through mid.
    QCOMPARE(filterLines(inner),
             head + QStringList({ "\tif (parentScope.zvTag) filter.push(parentScope.zvTag);",
                                  "\tfilter=filter.concat(parentScope._mid.zvFilter);",
                                  "\tif (me.zvTag) filter.push(me.zvTag);", "\tfilter=filter.sort();" }));
    QCOMPARE(filterLines(top),
             head + QStringList({ "\tif (me.zvTag) filter.push(me.zvTag);", "\tfilter=filter.sort();" }));
    // The hotspot template is not a cloner, so there is no enclosing tag or filter to walk to, and
    // the result equals that of the cloner at the top level.
    QCOMPARE(filterLines(inTempl),
             head + QStringList({ "\tif (me.zvTag) filter.push(me.zvTag);", "\tfilter=filter.sort();" }));
    // With inheritance switched off on the cloner itself, even the me.zvTag line is left out, and
    // just the stored or passed filter is sorted.
    QCOMPARE(filterLines(other), head + QStringList({ "\tfilter=filter.sort();" }));
    // Hotspot cloners take a skin id, unsorted; translations and floor plans take none.
    as<SkinElementCloner>(other)->clonerSource = ElementClonerSourceHotspots;
    // join() turns the passed array into text, since the hotspot filter compares one skin id:
    // ["x"] becomes "x". The end prefix "\t};" includes the semicolon, so the range runs past "\t}
    // else {".
    QCOMPARE(between(run.js(other)->getInitCreateCode(), "\tif (typeof filter=='object') {", "\t};"),
             QStringList({ "\tif (typeof filter=='object') {", "\t\tel.zvFilterHsSkinId = filter.join();", "\t} else {",
                           "\t\tfilter = el.zvFilterHsSkinId;", "\t};" }));
    // The filter is a string in this case, and JavaScript strings have no sort method, so a sort
    // line would stop the update with an error.
    QVERIFY(!run.js(other)->getInitCreateCode().contains(QStringLiteral("\tfilter=filter.sort();")));
    as<SkinElementCloner>(other)->clonerSource = ElementClonerSourceFloorplans;
    QVERIFY(between(run.js(other)->getInitCreateCode(), "\tif (typeof filter=='object') {", "\t};").isEmpty());
}

void TestJsSkinElementCloner::changeTest_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("expected");
    // True when nothing would change. The instance test comes first because zvCurrentFilter is
    // assigned further down in the update; it also forces the first build, as two empty filters
    // would count as equal. The length test is needed because every() runs over the new filter
    // alone: ["a"] against ["a", "b"] passes every(), and just the lengths 1 and 2 tell them
    // apart.
    const QString same = QStringLiteral("(el.zvInstances.length > 0) && (filter.length === el.zvCurrentFilter.length) "
                                        "&& (filter.every(function(value, index) "
                                        "{ return value === el.zvCurrentFilter[index] }) )");
    // The unchanged case has to clear zvUpdating before it returns, or later updates would be
    // refused. The else branch takes over the counted rows and resets the columns to 1, which the
    // loop raises as it starts new columns. The centre offsets are declared inside this branch
    // with var, so they are visible in the rest of the function too.
    const QStringList rowsElse{ "\t\tme._cl.zvUpdating = false;",
                                "\t\treturn;",
                                "\t} else {",
                                "\t\tel.zvNumCols = 1;",
                                "\t\tel.zvNumRows = curNumRows;",
                                "\tvar centerOffsetHor = 0;",
                                "\tvar centerOffsetVert = 0;" };
    const QStringList colsElse{ "\t\tme._cl.zvUpdating = false;",
                                "\t\treturn;",
                                "\t} else {",
                                "\t\tel.zvNumRows = 1;",
                                "\t\tel.zvNumCols = curNumCols;",
                                "\tvar centerOffsetHor = 0;",
                                "\tvar centerOffsetVert = 0;" };
    const QStringList end{ "\t\tme._cl.zvCloneOffsetChanged = false;", "\t}" };
    QTest::newRow("nodes") << Setup([](SkinElementCloner *c) { c->clonerSource = ElementClonerSourceNodes; })
                           << (QStringList{ "\tif ((el.zvNumRows == curNumRows) && " + same + ") {" } + rowsElse + end);
    // A hotspot cloner has the constant false in its condition, so it is rebuilt on each update
    // even if the column count stays the same.
    QTest::newRow("hotspots") << Setup([](SkinElementCloner *c) { c->clonerDirection = ElementDirectionVertical; })
                              << (QStringList{ "\tif ((el.zvNumCols == curNumCols) && false) {" } + colsElse + end);
    // Paging changes neither the count nor the filter. Without the zvCloneOffsetChanged term the
    // update started by zvGoUp or zvGoDown would return early and the page would stay as it was.
    // The flag is cleared at the end of the else branch, once the change has been taken up.
    QTest::newRow("single row, paged") << Setup([](SkinElementCloner *c) {
        c->clonerDirection = ElementDirectionSingleRow;
        c->clonerSource = ElementClonerSourceTable;
    })
                                       << (QStringList{ "\tif ((el.zvNumCols == curNumCols) && " + same +
                                                        " && (!me._cl.zvCloneOffsetChanged)) {" } +
                                           colsElse + end);
    // Centring puts a constant false in place of the paging term, so the row is laid out anew on
    // each update. The first offset is half of what is left over beside whole items: with 950
    // pixels free and items 100 wide, 950 % 100 = 50 gives 25. It uses the parentWidth measured
    // for the column count.
    QTest::newRow("single row, centred")
        << Setup([](SkinElementCloner *c) {
               c->clonerDirection = ElementDirectionSingleRow;
               c->clonerCenter = true;
               c->clonerSource = ElementClonerSourceTranslations;
           })
        << (QStringList{ "\tif ((el.zvNumCols == curNumCols) && false && false) {" } + colsElse +
            QStringList{ "\tcenterOffsetHor = ((parentWidth - me._cl.offsetLeft) % me._cl.offsetWidth) / 2;" } + end);
    QTest::newRow("single column, centred")
        << Setup([](SkinElementCloner *c) {
               c->clonerDirection = ElementDirectionSingleColumn;
               c->clonerCenter = true;
               c->clonerSource = ElementClonerSourceNodes;
           })
        << (QStringList{ "\tif ((el.zvNumRows == curNumRows) && " + same + " && false) {" } + rowsElse +
            QStringList{ "\tcenterOffsetVert = ((parentHeight - me._cl.offsetTop) % me._cl.offsetHeight) / 2;" } + end);
}

void TestJsSkinElementCloner::changeTest()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, expected);
    const QStringList lines = ClonerRun(setup).create();
    // This range ends at "\t} else {", since that line also starts with "\t}". It just has to be
    // non-empty, which shows that the condition was found.
    const QStringList got = between(lines, "\tif ((el.zvNum", "\t}");
    // The range here stops at the line that clears the flag, one line before the branch closes,
    // and the closing brace is added by hand to match the expected list. That the brace is really
    // in the script is checked just below, on the line before zvCurrentFilter.
    QCOMPARE(between(lines, "\tif ((el.zvNum", "\t\tme._cl.zvCloneOffsetChanged = false;") + QStringList{ "\t}" },
             expected);
    QVERIFY(!got.isEmpty());
    // Reset follows at once.
    const qsizetype at = lines.indexOf(QStringLiteral("\tel.zvCurrentFilter = filter;"));
    QCOMPARE(lines.at(at - 1), QStringLiteral("\t}"));
    // The filter is stored for the next change test, and the old instances are dropped from the
    // list and from the page. Without removing the child nodes the loop would append the new
    // instances behind the old ones, and zvAutoPosition, which addresses childNodes by number,
    // would move the wrong elements.
    QCOMPARE(lines.mid(at, 7), QStringList({ "\tel.zvCurrentFilter = filter;", "\tel.zvInstances = [];",
                                             "\tif (el.hasChildNodes() == true) {", "\t\twhile (el.firstChild) {",
                                             "\t\t\tel.removeChild(el.firstChild);", "\t\t}", "\t}" }));
}

void TestJsSkinElementCloner::sources_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("expected");
    // These counters start anew for each build: the position in the grid, the index handed to an
    // instance, and the switch that ends a page.
    const QStringList start{ "\tvar row = 0;", "\tvar column = 0;", "\tvar currentIndex = 0;",
                             "\tvar keepCloning = true;" };
    QTest::newRow("nodes") << Setup([](SkinElementCloner *c) { c->clonerSource = ElementClonerSourceNodes; })
                           << (QStringList{ "\tvar tourNodes = player.getNodeIds();" } + start +
                               QStringList{ "\ttourNodes = me._cl.getFilteredNodes(tourNodes, filter);",
                                            "\tme._cl.zvNumFilterPassed = tourNodes.length;",
                                            "\tfor (var i = 0; i < tourNodes.length; i++) {",
                                            "\t\tvar nodeId = tourNodes[i];",
                                            "\t\tvar nodeData = player.getNodeUserdata(nodeId);" });
    // The list is reversed before it is filtered, and the centring comes after the filter because
    // it needs the number of nodes that remain. If they all fit, their common width replaces the
    // leftover offset: with 950 pixels free and 3 items of 100, (950 - 300) / 2 = 325. If they do
    // not fit, the earlier offset stays.
    QTest::newRow("nodes reversed, centred row")
        << Setup([](SkinElementCloner *c) {
               c->clonerSource = ElementClonerSourceNodes;
               c->clonerInvertOrder = true;
               c->clonerDirection = ElementDirectionSingleRow;
               c->clonerCenter = true;
           })
        << (QStringList{ "\tvar tourNodes = player.getNodeIds();", "\ttourNodes = tourNodes.reverse();" } + start +
            QStringList{
                "\ttourNodes = me._cl.getFilteredNodes(tourNodes, filter);", "\tnumNodes = tourNodes.length;",
                "\tif ((parentWidth - me._cl.offsetLeft) > (me._cl.offsetWidth * numNodes)) {",
                "\t\tcenterOffsetHor = ((parentWidth - me._cl.offsetLeft) - (me._cl.offsetWidth * numNodes)) / 2;",
                "\t}", "\tme._cl.zvNumFilterPassed = tourNodes.length;",
                "\tfor (var i = 0; i < tourNodes.length; i++) {", "\t\tvar nodeId = tourNodes[i];",
                "\t\tvar nodeData = player.getNodeUserdata(nodeId);" });
    // No source and no direction are set, so this row also relies on hotspots being the default
    // source. The loop reads no user data, as the ids belong to hotspots and not to nodes.
    QTest::newRow("hotspots reversed")
        << Setup([](SkinElementCloner *c) { c->clonerInvertOrder = true; })
        << (QStringList{ "\tvar pointHotspots = player.getPointHotspotIds();",
                         "\tpointHotspots = pointHotspots.reverse();" } +
            start +
            QStringList{ "\tpointHotspots = me._cl.getFilteredHotspots(pointHotspots, filter);",
                         "\tme._cl.zvNumFilterPassed = pointHotspots.length;",
                         "\tfor (var i = 0; i < pointHotspots.length; i++) {", "\t\tvar nodeId = pointHotspots[i];" });
    // Translations have no node ids, so an object with tag and title is built and handed to the
    // instance in the place of an id. The column centres with parentHeight, which the row count
    // has measured before.
    QTest::newRow("translations, centred column")
        << Setup([](SkinElementCloner *c) {
               c->clonerSource = ElementClonerSourceTranslations;
               c->clonerDirection = ElementDirectionSingleColumn;
               c->clonerCenter = true;
           })
        << (start +
            QStringList{
                "\tnumNodes = el.zvTranslations.length;",
                "\tif ((parentHeight - me._cl.offsetTop) > (me._cl.offsetHeight * numNodes)) {",
                "\t\tcenterOffsetVert = ((parentHeight - me._cl.offsetTop) - (me._cl.offsetHeight * numNodes)) / 2;",
                "\t}", "\tme._cl.zvNumFilterPassed = el.zvTranslations.length;",
                "\tfor (var i = 0; i < el.zvTranslations.length; i++) {", "\t\tvar cItem = el.zvTranslations[i];",
                "\t\tvar nodeId = {};", "\t\tnodeId['tag'] = cItem.langCode;",
                "\t\tnodeId['title'] = cItem.langName;" });
    QTest::newRow("floor plans") << Setup([](SkinElementCloner *c) { c->clonerSource = ElementClonerSourceFloorplans; })
                                 << (start + QStringList{ "\tme._cl.zvNumFilterPassed = el.zvFloorplans.length;",
                                                          "\tfor (var i = 0; i < el.zvFloorplans.length; i++) {",
                                                          "\t\tvar cItem = player.getMapDetails(el.zvFloorplans[i]);",
                                                          "\t\tvar nodeId = {};",
                                                          "\t\tnodeId['tag'] = el.zvFloorplans[i];",
                                                          "\t\tnodeId['title'] = cItem.title;" });
    // For each table row this counts the nodes that carry the row's tag and also all tags of the
    // filter; an empty row tag fits every node. Take node 1 with tag a, node 2 with tags a and b,
    // the filter ["b"] and the row a: node 1 fails the filter, node 2 passes, so nodecount is 1
    // and firstnode is node 2.
    const QStringList table{ "\tme._cl.zvNumFilterPassed = 0;",
                             "\tvar firstNode;",
                             "\tfor (var i = 0; i < el.zvTagTable.length; i++) {",
                             "\t\tvar cItem = el.zvTagTable[i];",
                             "\t\tfirstNode = '';",
                             "\t\tcItem.nodecount = 0;",
                             "\t\tfor (var j=0; j < tourNodes.length; j++) {",
                             "\t\t\tvar nodeData = player.getNodeUserdata(tourNodes[j]);",
                             "\t\t\tif ((nodeData['tags'].indexOf(cItem.tag) != -1) || (cItem.tag=='')) {",
                             "\t\t\t\tvar passed = true;",
                             "\t\t\t\tif (filter.length > 0) {",
                             "\t\t\t\t\tfor (var k=0; k < filter.length; k++) {",
                             "\t\t\t\t\t\tif (nodeData['tags'].indexOf(filter[k].trim()) == -1) passed = false;",
                             "\t\t\t\t\t}",
                             "\t\t\t\t}",
                             "\t\t\t\tif (passed) {",
                             "\t\t\t\t\tcItem.nodecount++;",
                             "\t\t\t\t\tif (firstNode == '') firstNode = tourNodes[j];",
                             "\t\t\t\t}",
                             "\t\t\t}",
                             "\t\t}",
                             "\t\tcItem.firstnode=firstNode;" };
    // zvNumFilterPassed is raised behind the test for empty rows, so skipped rows do not count
    // towards paging.
    const QStringList tableItem{ "\t\tme._cl.zvNumFilterPassed++;",
                                 "\t\tvar nodeId = {};",
                                 "\t\tnodeId['tag'] = cItem.tag;",
                                 "\t\tnodeId['title'] = cItem.title;",
                                 "\t\tnodeId['description'] = cItem.description;",
                                 "\t\tnodeId['nodecount'] = cItem.nodecount;",
                                 "\t\tnodeId['firstnode'] = cItem.firstnode;" };
    // How many rows pass is known only once the loop has run, so the block that centres by the
    // number of items is not expected for a table, although centring is switched on.
    QTest::newRow("table, centred row: no centring")
        << Setup([](SkinElementCloner *c) {
               c->clonerSource = ElementClonerSourceTable;
               c->clonerDirection = ElementDirectionSingleRow;
               c->clonerCenter = true;
           })
        << (QStringList{ "\tvar tourNodes = player.getNodeIds();" } + start + table +
            QStringList{ "\t\tif (cItem.nodecount == 0) continue;" } + tableItem);
    // Without the skip the continue line vanishes and rows with a nodecount of 0 are cloned and
    // counted too. The row above expects that line without setting the option, so skipping is the
    // default here.
    QTest::newRow("table keeps empty rows") << Setup([](SkinElementCloner *c) {
        c->clonerSource = ElementClonerSourceTable;
        c->clonerSkipEmpty = false;
    }) << (QStringList{ "\tvar tourNodes = player.getNodeIds();" } + start + table + tableItem);
}

void TestJsSkinElementCloner::sources()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, expected);
    const QStringList lines = ClonerRun(setup).create();
    // The 7 steps over the reset lines that changeTest() has compared. A missing anchor gives -1 +
    // 7 = 6, which the check from > 7 below rejects.
    const qsizetype from = lines.indexOf(QStringLiteral("\tel.zvCurrentFilter = filter;")) + 7;
    // The lines from here on are the same for the sources and belong to loopBody(), so the slice
    // ends right before this one.
    const qsizetype to = lines.indexOf(QStringLiteral("\t\tif (!keepCloning || i < me._cl.zvCloneOffset) continue;"));
    QVERIFY(from > 7 && to > from);
    QCOMPARE(lines.mid(from, to - from), expected);
}

void TestJsSkinElementCloner::loopBody_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("expected");
    // Items before the page offset are passed over, as are those after a full page. It is a
    // continue and not a break because a table counts its passing rows inside this same loop,
    // ahead of this line; leaving early would make zvNumFilterPassed too small, and zvGoUp would
    // find no next page.
    const QString first = QStringLiteral("\t\tif (!keepCloning || i < me._cl.zvCloneOffset) continue;");
    // Positions are the centre offset plus the row or column times the item size. With a zvHeight
    // of 20 and no centring, row 2 has its top at 40px.
    const QString top = QStringLiteral("\t\tparameter.top = centerOffsetVert + (row * me._cl.zvHeight) + 'px';");
    const QString left = QStringLiteral("\t\tparameter.left = centerOffsetHor + (column * me._cl.zvWidth) + 'px';");
    const QStringList size{ "\t\tparameter.width=me._cl.zvWidth + 'px';",
                            "\t\tparameter.height=me._cl.zvHeight + 'px';" };
    // index counts the instances made in this build and not the position in the source, so it
    // starts at 0 on each page. It is passed before currentIndex is raised.
    const QStringList make{ "\t\tparameter.index=currentIndex;",
                            "\t\tvar inst = new SkinCloner_cl_Class(nodeId, me, el, parameter);",
                            "\t\tcurrentIndex++;" };
    // zvObj links the div back to its instance; the c_changenode handler uses it to find the child
    // that shows the current node.
    const QStringList add{ "\t\tel.zvInstances.push(inst);", "\t\tel.appendChild(inst.__div);",
                           "\t\tinst.__div.zvObj=inst;", "\t\tskin.updateSize(inst.__div);" };
    // Inverting a horizontal cloner negates the column, so new columns grow to the left while rows
    // still run down. Rows are filled first: with zvNumRows = 2 the items go to (row 0, column 0),
    // (1, 0), (0, 1), and the wrap after the second item raises zvNumCols from 1 to 2.
    QTest::newRow("horizontal inverted")
        << Setup([](SkinElementCloner *c) { c->clonerInvert = true; })
        << (QStringList{ first, "\t\tvar parameter={};", top,
                         "\t\tparameter.left = centerOffsetHor + (-column * me._cl.zvWidth) + 'px';" } +
            size + make + add +
            QStringList{ "\t\trow++;", "\t\tif (row >= el.zvNumRows) {", "\t\t\trow = 0;", "\t\t\tcolumn++;",
                         "\t\t\tel.zvNumCols++;", "\t\t}", "\t}" });
    // The vertical cloner is the mirror case: the row is negated and the columns are filled first.
    // A percentage width makes the instance '100%' wide, while the height stays in pixels.
    QTest::newRow("vertical inverted, percent wide")
        << Setup([](SkinElementCloner *c) {
               c->clonerDirection = ElementDirectionVertical;
               c->clonerInvert = true;
               c->wUnit = ElementUnitPercent;
           })
        << (QStringList{ first, "\t\tvar parameter={};",
                         "\t\tparameter.top = centerOffsetVert + (-row * me._cl.zvHeight) + 'px';", left,
                         "\t\tparameter.width='100%';", "\t\tparameter.height=me._cl.zvHeight + 'px';" } +
            make + add +
            QStringList{ "\t\tcolumn++;", "\t\tif (column >= el.zvNumCols) {", "\t\t\tcolumn = 0;", "\t\t\trow++;",
                         "\t\t\tel.zvNumRows++;", "\t\t}", "\t}" });
    // The inversion is ignored, as neither position carries a minus sign. Automatic sizing starts
    // the div at a width of 0, which lets scrollWidth later report the width of the content. A
    // full row does not wrap but clears keepCloning, and this ends the page. The nodes source also
    // passes on the title from its user data.
    QTest::newRow("single row never inverts, sizes itself")
        << Setup([](SkinElementCloner *c) {
               c->clonerDirection = ElementDirectionSingleRow;
               c->clonerInvert = true;
               c->clonerAutoSize = true;
               c->hUnit = ElementUnitPercent;
               c->clonerSource = ElementClonerSourceNodes;
           })
        << (QStringList{ first, "\t\tvar parameter={};", top, left, "\t\tparameter.width=me._cl.zvWidth + 'px';",
                         "\t\tparameter.height='100%';", "\t\tparameter.index=currentIndex;",
                         "\t\tparameter.title=nodeData['title'];",
                         "\t\tvar inst = new SkinCloner_cl_Class(nodeId, me, el, parameter);", "\t\tcurrentIndex++;",
                         "\t\tinst.__div.style['width'] = '0px';" } +
            add +
            QStringList{ "\t\tcolumn++;", "\t\tif (column >= el.zvNumCols) {", "\t\t\tkeepCloning = false;", "\t\t}",
                         "\t}" });
    // The counterpart in the other direction: the height starts at 0 instead of the width, and a
    // full column ends the page.
    QTest::newRow("single column sizes rows")
        << Setup([](SkinElementCloner *c) {
               c->clonerDirection = ElementDirectionSingleColumn;
               c->clonerAutoSize = true;
           })
        << (QStringList{ first, "\t\tvar parameter={};", top, left } + size + make +
            QStringList{ "\t\tinst.__div.style['height'] = '0px';" } + add +
            QStringList{ "\t\trow++;", "\t\tif (row >= el.zvNumRows) {", "\t\t\tkeepCloning = false;", "\t\t}",
                         "\t}" });
}

void TestJsSkinElementCloner::loopBody()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, expected);
    const QStringList lines = ClonerRun(setup).create();
    const qsizetype from = lines.indexOf(QStringLiteral("\t\tif (!keepCloning || i < me._cl.zvCloneOffset) continue;"));
    QVERIFY(from > 0);
    QCOMPARE(lines.mid(from, expected.size()), expected);
}

// Paging steps by the page of the mode and stops before an empty page (as written, "_hasUp" used
// zvNumCols in both modes and zvGoUp "<=").
void TestJsSkinElementCloner::paging_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("step");
    // The step is the length of a page. A single row has zvNumRows = 1 and a page of zvNumCols
    // items; for a single column the two are swapped.
    QTest::newRow("single row") << int(ElementDirectionSingleRow) << "zvNumCols";
    QTest::newRow("single column") << int(ElementDirectionSingleColumn) << "zvNumRows";
}

void TestJsSkinElementCloner::paging()
{
    QFETCH(int, direction);
    QFETCH(QString, step);
    const QStringList lines = ClonerRun([&](SkinElementCloner *c) {
                                  c->clonerDirection = SkinElementDirection(direction);
                                  c->clonerAutoSize = true;
                              }).create();
    // With 10 items and 4 columns, zvGoUp moves the offset from 0 to 4 and 8 and stops there,
    // since 8 + 4 is not below 10. On the way back Math.max catches an offset smaller than the
    // page, which can happen after the page has grown: 4 - 6 = -2 becomes 0. The flag has to be
    // set before zvUpdate(), or the change test would return early.
    QStringList expected{ "el.zvGoUp = function() {",
                          "\tif (me._cl.zvCloneOffset + me._cl.%1 < me._cl.zvNumFilterPassed) {",
                          "\t\tme._cl.zvCloneOffset += me._cl.%1;",
                          "\t\tme._cl.zvCloneOffsetChanged = true;",
                          "\t\tme._cl.zvUpdate();",
                          "\t}",
                          "}",
                          "el.zvGoDown = function() {",
                          "\tif (me._cl.zvCloneOffset > 0) {",
                          "\t\tme._cl.zvCloneOffset -= me._cl.%1;",
                          "\t\tme._cl.zvCloneOffset = Math.max(me._cl.zvCloneOffset, 0);",
                          "\t\tme._cl.zvCloneOffsetChanged = true;",
                          "\t\tme._cl.zvUpdate();",
                          "\t}",
                          "}" };
    expected.replaceInStrings(QStringLiteral("%1"), step);
    const qsizetype at = lines.indexOf(expected.first());
    QCOMPARE(lines.mid(at, expected.size()), expected);
    // The two published page variables stand directly above this line, hence end - 2. cl_hasUp
    // uses the same comparison as zvGoUp, so the variable agrees with what the function would do.
    // zvUpdating is cleared before clonerchanged is triggered, so a listener that calls zvUpdate()
    // is not turned away by the guard.
    const qsizetype end = lines.indexOf(QStringLiteral("\tme._cl.zvNodeCount = me._cl.zvNumFilterPassed;"));
    QCOMPARE(
        lines.mid(end - 2, 8),
        QStringList(
            { "\tplayer.setVariableValue('cl_hasDown', me._cl.zvCloneOffset > 0);",
              QStringLiteral(
                  "\tplayer.setVariableValue('cl_hasUp', me._cl.zvCloneOffset + me._cl.%1 < me._cl.zvNumFilterPassed);")
                  .arg(step),
              "\tme._cl.zvNodeCount = me._cl.zvNumFilterPassed;", "\tme._cl.zvAutoPosition(true);",
              "\tme._cl.zvUpdating = false;", "\tplayer.triggerEvent('clonerchanged');",
              "\tif (me._cl.parentNode && me._cl.parentNode.classList.contains('zvskin_subelement') && "
              "me._cl.parentNode.parentNode.classList.contains('zvskin_scrollarea')) "
              "me._cl.parentNode.parentNode.zvUpdatePosition();",
              "}" }));
    // Horizontal cloners neither page nor publish pages.
    const QStringList grid = ClonerRun().create();
    QVERIFY(!grid.join('\n').contains(QStringLiteral("_hasUp")));
    QVERIFY(!grid.contains(QStringLiteral("el.zvGoDown = function() {")));
}

void TestJsSkinElementCloner::autoPosition()
{
    const auto function = [](const Setup &setup) {
        return between(ClonerRun(setup).create(), "el.zvAutoPosition = function(init) {", "}");
    };
    // The children are visited column by column, in the order in which the loop of a horizontal
    // cloner created them. A width of 0 is set before scrollWidth is read, so that the content is
    // measured and not an earlier width. With contents 30 and 50 wide in one column the next
    // column starts at 50. The numElements test is needed as the grid can have more cells than
    // instances: 3 items in 2 rows make 2 columns and 4 cells.
    QCOMPARE(function([](SkinElementCloner *c) { c->clonerAutoSize = true; }),
             QStringList({ "el.zvAutoPosition = function(init) {", "\tvar currXPos = 0;",
                           "\tvar numElements = me._cl.zvInstances.length;", "\tvar currElement = 0;",
                           "\tfor (var i=0; i<me._cl.zvNumCols; i++) {", "\t\tvar colMaxWidth = 0;",
                           "\t\tfor (var j=0; j<me._cl.zvNumRows; j++) {", "\t\t\tif (numElements>currElement) {",
                           "\t\t\t\tme._cl.childNodes[currElement].style['left'] = currXPos + 'px';",
                           "\t\t\t\tme._cl.childNodes[currElement].style['width'] ='0px';",
                           "\t\t\t\tcolMaxWidth = Math.max(colMaxWidth, me._cl.childNodes[currElement].scrollWidth);",
                           "\t\t\t\tme._cl.childNodes[currElement].style['width'] = colMaxWidth + 'px';", "\t\t\t}",
                           "\t\t\tcurrElement++;", "\t\t}", "\t\tcurrXPos += colMaxWidth;", "\t}", "}" }));
    // With a transition the style is set only if init is false; the update itself passes true, so
    // a fresh build is placed without movement. The timer waits for the length of the transition,
    // 0.5 seconds giving 500 milliseconds, and then walks up to divSkin and lets the scroll areas
    // on the way update their position.
    QCOMPARE(
        function([](SkinElementCloner *c) {
            c->clonerAutoSize = true;
            c->clonerDirection = ElementDirectionVertical;
            c->clonerTransition = true;
            c->clonerTransitionTime = 0.5;
        }),
        QStringList(
            { "el.zvAutoPosition = function(init) {",
              "\tvar currYPos = 0;",
              "\tvar numElements = me._cl.zvInstances.length;",
              "\tvar currElement = 0;",
              "\tfor (var i=0; i<me._cl.zvNumRows; i++) {",
              "\t\tvar rowMaxHeight = 0;",
              "\t\tfor (var j=0; j<me._cl.zvNumCols; j++) {",
              "\t\t\tif (numElements > currElement) {",
              "\t\t\t\tif (!init) {",
              "\t\t\t\t\tif (me._cl.childNodes[currElement].clientHeight < me._cl.childNodes[currElement].scrollHeight "
              "&& "
              "currElement < (numElements - 1)) {",
              "\t\t\t\t\t\tme._cl.childNodes[currElement].style.transition = 'top ' + 0.5 + 's, height ' + 0.5 + 's';",
              "\t\t\t\t\t} else {",
              "\t\t\t\t\t\tme._cl.childNodes[currElement].style.transition = 'top ' + 0.5 + 's';",
              "\t\t\t\t\t}",
              "\t\t\t\t}",
              "\t\t\t\tme._cl.childNodes[currElement].style.overflow = 'hidden';",
              "\t\t\t\tme._cl.childNodes[currElement].style['top'] = currYPos + 'px';",
              "\t\t\t\tme._cl.childNodes[currElement].style['height'] ='0px';",
              "\t\t\t\trowMaxHeight = Math.max(rowMaxHeight, me._cl.childNodes[currElement].scrollHeight);",
              "\t\t\t\tme._cl.childNodes[currElement].style['height'] = rowMaxHeight + 'px';",
              "\t\t\t}",
              "\t\t\tcurrElement++;",
              "\t\t}",
              "\t\tcurrYPos += rowMaxHeight;",
              "\t}",
              "\tsetTimeout(function() {",
              "\t\tvar p = me._cl.parentElement;",
              "\t\twhile (p != null && p !== me.divSkin) {",
              "\t\t\tif (p.zvType && p.zvType == 'scrollarea') {",
              "\t\t\t\tif (p.zvUpdatePosition) {",
              "\t\t\t\t\tp.zvUpdatePosition();",
              "\t\t\t\t}",
              "\t\t\t}",
              "\t\t\tp = p.parentElement;",
              "\t\t}",
              "\t}, 500);",
              "}" }));
    // A single row takes the horizontal form of the function, so its transition covers left and
    // width instead of top and height, and 1.25 seconds give a timer of 1250 milliseconds.
    const QStringList singleRow = ClonerRun([](SkinElementCloner *c) {
                                      c->clonerAutoSize = true;
                                      c->clonerDirection = ElementDirectionSingleRow;
                                      c->clonerTransition = true;
                                      c->clonerTransitionTime = 1.25;
                                  }).create();
    QVERIFY(singleRow.contains(
        "\t\t\t\t\t\tme._cl.childNodes[currElement].style.transition = 'left ' + 1.25 + 's, width ' + 1.25 + 's';"));
    QVERIFY(singleRow.contains("\t}, 1250);"));
}

void TestJsSkinElementCloner::events()
{
    // Returns a copy of the event map, so the result stays valid after the ClonerRun ends with the
    // call. js() hands out the same generator both times; otherwise the lines added by getEvents()
    // would be missing from eventCode.
    const auto eventsOf = [](const Setup &setup) {
        ClonerRun run(setup);
        run.js()->getEvents();
        return run.js()->eventCode;
    };
    // Pixel sizes: only the update; no node-change code without scrolling; nodes load nothing.
    auto code = eventsOf([](SkinElementCloner *c) {
        c->clonerScrollToView = false;
        c->clonerSource = ElementClonerSourceNodes;
    });
    QCOMPARE(code.value("sizechanged"), QStringList{ "me._cl.zvUpdate();" });
    QVERIFY(!code.contains("c_changenode"));
    QVERIFY(!code.contains("configloaded"));

    // A percentage has to be turned into pixels before the update, because the loop multiplies
    // zvWidth and zvHeight by columns and rows. With a parent 800 wide, 50 percent give a zvWidth
    // of 400.
    code = eventsOf([](SkinElementCloner *c) {
        c->wUnit = ElementUnitPercent;
        c->width = 50;
        c->hUnit = ElementUnitPercent;
        c->height = 33.3f;
        c->clonerSource = ElementClonerSourceTranslations;
    });
    QCOMPARE(code.value("sizechanged"),
             QStringList({ "var pw = this.parentNode.clientWidth;", "this.zvWidth = (pw*50)/100.0;",
                           "var ph = this.parentNode.clientHeight;", "this.zvHeight = (ph*33.3)/100.0;",
                           "me._cl.zvUpdate();" }));
    // The handler looks for the child whose instance shows the current node and climbs from it to
    // divSkin. A scroll area is addressed before its own offset is added, so the position it gets
    // is relative to itself. A child at 20 inside a cloner at 100 is reported as 120 to a scroll
    // area that directly holds the cloner.
    QCOMPARE(code.value("c_changenode"),
             QStringList({ "var cnode=player.getCurrentNode();", "for(var i=0; i<me._cl.childNodes.length; i++) {",
                           "\tvar child=me._cl.childNodes[i];", "\tif (child.zvObj && child.zvObj.zvNodeId==cnode) {",
                           "        var childOffX = child.offsetLeft;", "        var childOffY = child.offsetTop;",
                           "\t\tvar p = child.parentElement;", "        while (p != null && p!==this.divSkin) {",
                           "\t\t\tif (p.zvType && p.zvType == 'scrollarea') {",
                           "\t\t\t\tp.zvScrollIntoView(childOffX, childOffY, child.clientWidth, child.clientHeight);",
                           "\t\t\t}", "\t\t\tchildOffX += p.offsetLeft;", "\t\t\tchildOffY += p.offsetTop;",
                           "\t\t\tp = p.parentElement;", "\t\t}", "\t}", "}" }));
    // The list has to be filled before the update, as the loop runs over zvTranslations and an
    // empty list would build nothing.
    QCOMPARE(code.value("configloaded"),
             QStringList({ "me._cl.zvTranslations = player.getProjectTranslations();", "me._cl.zvUpdate();" }));

    // The reversal stands between loading and updating. It works on the list just fetched from the
    // player, so the order in the creation code, where the list is empty, does not matter.
    code = eventsOf([](SkinElementCloner *c) {
        c->clonerSource = ElementClonerSourceFloorplans;
        c->clonerInvertOrder = true;
    });
    QCOMPARE(code.value("configloaded"),
             QStringList({ "me._cl.zvFloorplans = player.getFloorplanIDs();",
                           "me._cl.zvFloorplans = me._cl.zvFloorplans.reverse();", "me._cl.zvUpdate();" }));
    code = eventsOf([](SkinElementCloner *c) {
        c->clonerSource = ElementClonerSourceTranslations;
        c->clonerInvertOrder = true;
    });
    QCOMPARE(code.value("configloaded").at(1),
             QStringLiteral("me._cl.zvTranslations = me._cl.zvTranslations.reverse();"));
    // Lines already under a key stay first.
    ClonerRun run;
    // The line is added before getEvents() runs, which shows that the generator appends its own
    // lines to an existing key instead of replacing them.
    run.js()->onUpdateSize({ "before" });
    run.js()->getEvents();
    QCOMPARE(run.js()->eventCode.value("sizechanged"), QStringList({ "before", "me._cl.zvUpdate();" }));
}

void TestJsSkinElementCloner::cssAndViewer()
{
    // The mask is switched on to show that the overflow stays visible regardless. Instances are
    // placed by row and column and so lie outside the cloner's own box, where clipping would hide
    // them.
    ClonerRun run([](SkinElementCloner *c) { c->mask = true; });
    QCOMPARE(run.js()->getCssProperties().value("overflow"), QStringLiteral("visible"));
    // The first update runs from the viewer start code; sections() checks that the creation code
    // does not call it.
    QCOMPARE(run.js()->getViewerInitCode(), QStringList{ "me._cl.zvUpdate();" });
    // The qualified call on the right bypasses virtual dispatch and runs the base version, so the
    // comparison shows that the cloner's result does not differ from it.
    QCOMPARE(run.js()->getIsActiveCode(), run.js()->JsSkinElement::getIsActiveCode());
    QVERIFY(run.js()->getInitCode().contains(QStringLiteral("hs+='overflow : visible;';")));
}

// A scope whose skin is gone writes no creation lines.
void TestJsSkinElementCloner::noSkin()
{
    ClonerRun run;
    JsSkinElementCloner *js = run.js();
    // The code must be non-empty while the skin still exists; without this check the empty result
    // at the end could have another cause.
    QVERIFY(!js->getInitCreateCode().isEmpty());
    // Releases the elements held by the root before the last reference to the skin is given up.
    // run.element still keeps the cloner itself alive, and run still owns js, so the generator can
    // be called afterwards.
    run.skin->root->children.clear();
    run.skin.reset();
    // Confirms that the scope does not keep the skin alive on its own, which is the state the last
    // check needs.
    QVERIFY(!js->scope->getSkin());
    QVERIFY(js->getInitCreateCode().isEmpty());
}

// A cloner that a marker uses as its template has no div of its own in the skin's scope: the
// skin forwards no player events to its instances (as written, every event stopped at a missing div).
void TestJsSkinElementCloner::markerTemplate()
{
    QSharedPointer<Skin> skin = newSkin();
    auto cl = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("cl"));
    auto inner = addNew<SkinElementCloner>(skin, cl, QStringLiteral("inner"));
    addNew<SkinElementText>(skin, inner, QStringLiteral("label"));
    // The nested cloner's first build runs at viewer start, forwarded to each instance of the outer one.
    const QString forward = QStringLiteral("me._cl.zvInstances[i].zvEvent_viewerinit(event);");
    // This must be found before the cloner is marked. It proves that the search text is spelled as
    // the generator writes it, so that its absence further down says something.
    QVERIFY(joined(generateScript(skin)).contains(forward));
    markAsCloneTemplate(skin, cl);
    const QString script = joined(generateScript(skin));
    // The creation line begins with "el=me._cl=", and the search for a part of it is enough. The
    // second check is wider than the forward text above, as it excludes any access to the
    // instances through the skin's scope.
    QVERIFY(!script.contains(QStringLiteral("me._cl=document.createElement")));
    QVERIFY(!script.contains(QStringLiteral("me._cl.zvInstances")));
}

// Hostile tags, rows and skin ids, every source and direction, nested: the whole script parses.
void TestJsSkinElementCloner::hostileScript()
{
    QSharedPointer<Skin> skin = newSkin();
    const QString h = hostileText(QStringLiteral("h"));
    QSharedPointer<SkinElement> parent = skin->root;
    int n = 0;
    for (int source = 0; source < 5; ++source) {
        for (int direction = 0; direction < 4; ++direction) {
            // 5 sources times 4 directions make 20 cloners. n is raised in this call, so the names
            // end in 0 to 19 while the lines below see 1 to 20.
            auto e = addNew<SkinElementCloner>(skin, parent, h + QString::number(n++));
            auto *c = as<SkinElementCloner>(e);
            c->clonerSource = SkinElementClonerSource(source);
            c->clonerDirection = SkinElementDirection(direction);
            c->clonerFilterTags = { h, QStringLiteral("a b") };
            c->clonerFilterHsSkinId = h;
            // One, two and three parts per row, so that the hostile text passes through the tag,
            // the title and the description.
            c->clonerTableContent = { h, h + QLatin1Char('|') + h, h + QLatin1Char('|') + h + QLatin1Char('|') + h };
            // The switches are set together on even n, so the script contains cloners with all
            // five on and cloners with all five off.
            c->clonerAutoSize = c->clonerTransition = c->clonerCenter = c->clonerInvert = c->clonerInvertOrder =
                (n % 2) == 0;
            // Walks through the unit values 0 to 5 in turn, independent of the direction, so units
            // that have no formula for a direction occur as well.
            c->clonerRepeatUnit = SkinElementUnit(n % 6);
            c->wUnit = SkinElementUnit(n % 2);
            addNew<SkinElementText>(skin, e, h);
            // After the 5th, 10th, 15th and 20th cloner the next ones are placed inside it, which
            // nests cloners several levels deep and makes the generator write the parentScope
            // lines with hostile names. The text added just before stays beside them.
            if (n % 5 == 0)
                parent = e;
        }
    }
    GeneratorRun run(skin);
    const QStringList script = run.generator->getCode();
    // An empty result is the passing case; a message from the check would show up in the failed
    // comparison.
    QCOMPARE(nodeCheck(joined(script)), QString());
    // The syntax check cannot find this one: inside a JavaScript string the closing tag is valid,
    // but in an HTML page it would end the inline script block early.
    QVERIFY(!joined(script).contains(QStringLiteral("</script>")));
}

// Runs the tests with a QCoreApplication and without GUI support, so no display is needed. The
// .moc file has to be included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestJsSkinElementCloner)
#include "tst_jsskinelementcloner.moc"
