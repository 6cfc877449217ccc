// The element generator base: factory, appenders, tree queries, creation, style, init code,
// position texts and the activation code, as exact lines.
#include "support/elementtestutil.h"

#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementswf.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skinscript/elements/jsskinelementpdf.h"
#include "skinscript/elements/jsskinelementvideo.h"

#include <QtTest>

#include <functional>
#include <typeinfo>

using Setup = std::function<void(const QSharedPointer<Skin> &, const QSharedPointer<SkinElement> &)>;
// Lets a function object travel through a test data column, which stores its values as QVariant.
// The declaration has to stand at global scope and before the first addColumn<Setup>.
Q_DECLARE_METATYPE(Setup)

namespace {

// The pointer must not be null: typeid looks through it to find the object's real class, not the
// declared one. A name such as "17JsSkinElementText" becomes "JsSkinElementText".
QString className(JsSkinElement *js)
{
    // Mangled names of classes at namespace scope: length, then the name.
    QString name = QString::fromLatin1(typeid(*js).name());
    // A class name cannot start with a digit, so stripping stops exactly where the name begins.
    // The emptiness test guards the access to the first character.
    while (!name.isEmpty() && name.at(0).isDigit())
        name.remove(0, 1);
    return name;
}

// Puts the element directly below the root. The default id suits tests with a single element;
// those with more pass distinct ids, because the generated script names its members after them, as
// in me._box.
template <typename T>
QSharedPointer<SkinElement> make(const QSharedPointer<Skin> &skin, const QString &id = QStringLiteral("e"))
{
    return addNew<T>(skin, skin->root, id);
}

// Only the trigger is filled in, the rest of the action keeps its defaults. That is enough for
// activation(), which looks at which kinds of trigger an element has.
void addAction(const QSharedPointer<SkinElement> &element, SkinElementActionSource source)
{
    auto action = QSharedPointer<SkinElementAction>::create(element);
    action->actionSource = source;
    element->actions.append(action);
}

} // namespace

// Qt Test runs the private slots in declared order, after initTestCase, and feeds a slot from its
// "_data" partner once per row. Each test builds its own skin, completes the tree and the
// properties, and only then creates the GeneratorRun, from which it takes the generator of each
// element. Keep that order in new tests, so the generator works on the finished skin. No state
// passes between the tests apart from the placeholders.
class TestJsSkinElementBase : public QObject
{
    Q_OBJECT

private slots:
    // The placeholders are installed once, before any generator exists. rawPositions() relies on
    // them to turn $(ap) into script.
    void initTestCase() { installPlaceholders(); }

    void factory_data();
    void factory();
    void factoryFlags();
    void appenders();
    void treeQueries();
    void createCode();
    void styleCode_data();
    void styleCode();
    void cssPropertyLines();
    void initCode();
    void dataUrl();
    void position_data();
    void position();
    void rawPositions();
    void borders();
    void activation();
};

// The kind is kept as int so that the enumerators can be stored in a plain column. Each row here
// needs a matching case in factory().
void TestJsSkinElementBase::factory_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("generator");
    const QList<QPair<int, const char *>> rows = {
        { ElementTypeElement, "JsSkinElement" },
        { ElementTypeContainer, "JsSkinElementContainer" },
        { ElementTypeText, "JsSkinElementText" },
        { ElementTypeRectangle, "JsSkinElementRectangle" },
        { ElementTypeScrollArea, "JsSkinElementScrollarea" },
        { ElementTypeImage, "JsSkinElementImage" },
        { ElementTypeButton, "JsSkinElementButton" },
        { ElementTypeSvg, "JsSkinElementSvg" },
        { ElementTypeLottie, "JsSkinElementLottie" },
        { ElementTypeHotspot, "JsSkinElementHotspot" },
        { ElementTypeMark, "JsSkinElementMarker" },
        { ElementTypeTimer, "JsSkinElementTimer" },
        { ElementTypeCloner, "JsSkinElementCloner" },
        { ElementTypeExternal, "JsSkinElementExternal" },
        { ElementTypeSeekbar, "JsSkinElementSeekbar" },
        { ElementTypePdf, "JsSkinElementPdf" },
        { ElementTypeVideo, "JsSkinElementVideo" },
        { ElementTypeCode, "JsSkinElementCode" },
        { ElementTypeSwf, "JsSkinElementSwf" },
        { ElementTypeResizeable, "JsSkinElement" },
    };
    // Skips the 13 characters of "JsSkinElement" to get a short row name, so "JsSkinElementText"
    // is listed as "Text". Each generator name has to be at least that long and start with that
    // prefix; a name of exactly 13 characters leaves an empty string.
    for (const auto &row : rows)
        QTest::newRow(row.second + 13) << row.first << QString::fromLatin1(row.second);
}

// Each kind gets its own generator; derived kinds (text, button, cloner) are tested before their
// bases, and an abstract kind gets the base generator instead of stopping the process.
void TestJsSkinElementBase::factory()
{
    QFETCH(int, kind);
    QFETCH(QString, generator);
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> e;
    // There is no default case. A kind without a case would leave the element null, and the final
    // check would catch it, because a generator without an element has empty init code.
    switch (kind) {
    // The root that newSkin() provides stands for the plain element kind, so nothing is added to
    // the tree.
    case ElementTypeElement: e = skin->root; break;
    case ElementTypeContainer: e = make<SkinElementContainer>(skin); break;
    case ElementTypeText: e = make<SkinElementText>(skin); break;
    case ElementTypeRectangle: e = make<SkinElementRectangle>(skin); break;
    case ElementTypeScrollArea: e = make<SkinElementScrollarea>(skin); break;
    case ElementTypeImage: e = make<SkinElementImage>(skin); break;
    case ElementTypeButton: e = make<SkinElementButton>(skin); break;
    case ElementTypeSvg: e = make<SkinElementSvg>(skin); break;
    case ElementTypeLottie: e = make<SkinElementLottie>(skin); break;
    case ElementTypeHotspot: e = make<SkinElementHotspot>(skin); break;
    case ElementTypeMark: e = make<SkinElementMarker>(skin); break;
    case ElementTypeTimer: e = make<SkinElementTimer>(skin); break;
    case ElementTypeCloner: e = make<SkinElementCloner>(skin); break;
    case ElementTypeExternal: e = make<SkinElementExternal>(skin); break;
    case ElementTypeSeekbar: e = make<SkinElementSeekbar>(skin); break;
    case ElementTypePdf: e = make<SkinElementPdf>(skin); break;
    case ElementTypeVideo: e = make<SkinElementVideo>(skin); break;
    case ElementTypeCode: e = make<SkinElementCode>(skin); break;
    case ElementTypeSwf: e = make<SkinElementSwf>(skin); break;
    case ElementTypeResizeable: e = make<SkinElementResizable>(skin); break;
    }
    GeneratorRun run(skin);
    // The factory hands over ownership of a raw pointer, hence the unique_ptr. It is declared
    // after the run and so destroyed before it, while the root scope is still there.
    std::unique_ptr<JsSkinElement> js(JsSkinElement::factory(run.generator->rootScope, e, false));
    QCOMPARE(className(js.get()), generator);
    QCOMPARE(js->element, e);
    // Even the kinds that fall back to the base generator have to write something.
    QVERIFY(!js->getInitCode().isEmpty());
}

// The preview flag is given once, to the run, and must arrive in each element's generator. The
// casts also prove the concrete type: a wrong one gives null, which the checks test before looking
// at the fields.
void TestJsSkinElementBase::factoryFlags()
{
    QSharedPointer<Skin> skin = newSkin();
    auto pdf = make<SkinElementPdf>(skin, QStringLiteral("p"));
    auto video = make<SkinElementVideo>(skin, QStringLiteral("v"));
    GeneratorRun run(skin, true);
    auto *p = dynamic_cast<JsSkinElementPdf *>(run.js(pdf));
    auto *v = dynamic_cast<JsSkinElementVideo *>(run.js(video));
    QVERIFY(p && p->isPreview && p->pdfOutputPath.isEmpty());
    QVERIFY(v && v->isPreview && v->mediaSource.isEmpty());
    // An empty element pointer is accepted: the result is a base generator that holds no element
    // and writes no code, so a caller gets an object and not null.
    std::unique_ptr<JsSkinElement> none(JsSkinElement::factory(run.generator->rootScope, {}, true));
    QCOMPARE(className(none.get()), QStringLiteral("JsSkinElement"));
    QVERIFY(!none->element);
    QVERIFY(none->getInitCode().isEmpty());
}

// Each appender adds lines to the eventCode list of one event key. The tests on the keys
// themselves matter because the generated script reacts to these names.
void TestJsSkinElementBase::appenders()
{
    QSharedPointer<Skin> skin = newSkin();
    auto e = make<SkinElementContainer>(skin);
    GeneratorRun run(skin);
    JsSkinElement *js = run.js(e);
    // Repeated calls add to the same list in call order, and the single string form joins the same
    // list as the string list form.
    js->onClick(QStringList{ "a", "b" });
    js->onClick(QStringList{ "c" });
    js->onClick(QStringLiteral("d"));
    QCOMPARE(js->eventCode.value(QStringLiteral("click")), QStringList({ "a", "b", "c", "d" }));
    // The variable's name becomes part of the key, so code for different variables stays in
    // separate lists.
    js->onVariableChanged(QStringLiteral("speed"), { "s" });
    js->onVariableChanged(QStringLiteral("size"), { "z" });
    QCOMPARE(js->eventCode.value(QStringLiteral("varchanged_speed")), QStringList({ "s" }));
    QCOMPARE(js->eventCode.value(QStringLiteral("varchanged_size")), QStringList({ "z" }));
    // The order of these three checks is the point: asking hasOnPressed() answers false but leaves
    // an empty entry behind. After such a question, the presence of a key does not show that there
    // is code for it.
    QVERIFY(!js->eventCode.contains(QStringLiteral("pressed")));
    QVERIFY(!js->hasOnPressed());
    QVERIFY(js->eventCode.contains(QStringLiteral("pressed")));
    QVERIFY(!js->hasActivateCode());
    // Deactivation code alone is enough for hasActivateCode() to answer true, though nothing was
    // added for activation.
    js->onDeactivate({ "x" });
    QVERIFY(js->hasActivateCode());
    // Several keys cannot be guessed from the method name, such as "sizechanged" for onUpdateSize
    // or "tilesready" for onLoadedLevels, so the pairs are spelled out. Member pointers let one
    // loop call them.
    const QList<QPair<void (JsSkinElement::*)(QStringList), const char *>> keys = {
        { &JsSkinElement::onLoaded, "configloaded" },     { &JsSkinElement::onLateInit, "_lateinit" },
        { &JsSkinElement::onEnterVr, "entervr" },         { &JsSkinElement::onUpdateSize, "sizechanged" },
        { &JsSkinElement::onConditionTimer, "c_timer" },  { &JsSkinElement::onMouseEnter, "mouseover" },
        { &JsSkinElement::onLoadedLevels, "tilesready" }, { &JsSkinElement::onMediaEnded, "mediaended" }
    };
    for (const auto &k : keys) {
        (js->*k.first)({ QStringLiteral("line") });
        // The list must hold exactly one line, so no key in the table may be used earlier in this
        // test or occur twice.
        QCOMPARE(js->eventCode.value(QLatin1String(k.second)), QStringList{ QStringLiteral("line") });
    }
}

// The two cloners have different sources, so the answer for the innermost element shows which of
// them was found.
void TestJsSkinElementBase::treeQueries()
{
    QSharedPointer<Skin> skin = newSkin();
    auto plain = make<SkinElementContainer>(skin, QStringLiteral("plain"));
    auto outer = make<SkinElementCloner>(skin, QStringLiteral("outer"));
    as<SkinElementCloner>(outer)->clonerSource = ElementClonerSourceTable;
    auto inner = addNew<SkinElementCloner>(skin, outer, QStringLiteral("inner"));
    as<SkinElementCloner>(inner)->clonerSource = ElementClonerSourceTranslations;
    auto deep = addNew<SkinElementText>(skin, inner, QStringLiteral("deep"));
    auto templ = make<SkinElementHotspot>(skin, QStringLiteral("templ"));
    GeneratorRun run(skin);
    // Outside any cloner the answer is 5 and not an error, so callers have to treat that value as
    // "no cloner".
    QCOMPARE(run.js(plain)->clonerSource(), 5);
    QCOMPARE(run.js(outer)->clonerSource(), int(ElementClonerSourceTable));
    // The nearest cloner going upwards wins: the text sits in both, and gets the inner one's
    // source.
    QCOMPARE(run.js(deep)->clonerSource(), int(ElementClonerSourceTranslations));
    // A cloner counts as being inside a cloner, just as a hotspot template below counts as being
    // inside a template: the search starts at the element itself.
    QVERIFY(run.js(outer)->inCloner());
    QVERIFY(!run.js(plain)->inCloner());
    QVERIFY(run.js(templ)->inHotspotTemplate());
    QVERIFY(!run.js(deep)->inHotspotTemplate());
}

// Creation code depends on where the element sits. Expected lines are compared as a whole list, so
// an extra line fails as well.
void TestJsSkinElementBase::createCode()
{
    QSharedPointer<Skin> skin = newSkin();
    auto top = make<SkinElementContainer>(skin, QStringLiteral("top"));
    // The apostrophe has to arrive escaped in the single-quoted script string; otherwise it would
    // end the string early.
    top->ariaDescription = QStringLiteral("it's");
    auto area = make<SkinElementScrollarea>(skin, QStringLiteral("area"));
    auto box = addNew<SkinElementContainer>(skin, area, QStringLiteral("box"));
    auto deep = addNew<SkinElementRectangle>(skin, box, QStringLiteral("deep"));
    GeneratorRun run(skin);
    QCOMPARE(run.js(top)->getInitCreateCode(),
             QStringList({ "el=me._top=document.createElement('div');", "el.zvUpdateAria = function() {",
                           "\tme._top.setAttribute('aria-description', player._('it\\'s'));", "}" }));
    // The creation code only defines zvUpdateAria; the call that sets the description for the
    // first time is part of the style code, which therefore has to run after it.
    QVERIFY(run.js(top)->getInitCssCode().contains(QStringLiteral("el.zvUpdateAria();")));
    // The scroll area itself gets no isDragging function, only what lies inside it.
    QVERIFY(!joined(run.js(area)->getInitCreateCode()).contains(QStringLiteral("isDragging")));
    // The element is two levels below the scroll area, so the whole chain of ancestors counts and
    // not just the parent. The generated loop steps to the parent before its first test, so the
    // element's own flag is not looked at, and it ends with false once there is no further parent.
    QCOMPARE(run.js(deep)->getInitCreateCode(),
             QStringList({ "el=me._deep=document.createElement('div');", "el.isDragging = function() {",
                           "\tlet scrollerParent = me._deep;",
                           "\twhile ((scrollerParent = scrollerParent.parentNode) != null) {",
                           "\t\tif (scrollerParent.hasOwnProperty('zvIsDragging') && scrollerParent.zvIsDragging == "
                           "true) return true;",
                           "\t}", "\treturn false;", "}" }));
}

// A row holds a change to the element, lines that must occur and lines that must not. Only whole
// lines count, so the spacing, as in 'opacity : 0;' against 'z-index: 0;', is part of the
// expectation.
void TestJsSkinElementBase::styleCode_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    const auto none = [](const QSharedPointer<Skin> &, const QSharedPointer<SkinElement> &) {};
    // Values at their default are left out: no z-index line with -10000 appears, and without
    // rotation there is no transform. Visibility and the transform origin are written anyway.
    QTest::newRow("defaults") << Setup(none)
                              << QStringList{ "hs ='';", "hs+='pointer-events:auto;';", "el.style.cssText=hs;",
                                              "el.style.transformOrigin='50% 50%';", "hs+='visibility : inherit;';" }
                              << QStringList{ "hs+='z-index: -10000;';",
                                              "el.style.transform=parameterToTransform(el.zvParameter);" };
    // Zero is a real z-index and has to be written, not taken for "not set".
    QTest::newRow("z-index 0") << Setup([](auto, auto e) { e->zIndex = 0; }) << QStringList{ "hs+='z-index: 0;';" }
                               << QStringList();
    QTest::newRow("permeable") << Setup([](auto, auto e) { e->permeable = true; })
                               << QStringList{ "hs+='pointer-events:none;';" }
                               << QStringList{ "hs+='pointer-events:auto;';" };
    // Centre positions are numbered from 0 in the top left corner to 8 in the bottom right one.
    // The default case above shows the middle, 50% 50%.
    QTest::newRow("centre 8") << Setup([](auto, auto e) { e->center = 8; })
                              << QStringList{ "el.style.transformOrigin='100% 100%';" } << QStringList();
    QTest::newRow("centre 0") << Setup([](auto, auto e) { e->center = 0; })
                              << QStringList{ "el.style.transformOrigin='0% 0%';" } << QStringList();
    QTest::newRow("angle") << Setup([](auto, auto e) { e->angle = 10; })
                           << QStringList{ "el.style.transform=parameterToTransform(el.zvParameter);" }
                           << QStringList();
    // A fully transparent element is hidden as well, although its visible flag is still set.
    QTest::newRow("alpha 0") << Setup([](auto, auto e) { e->alpha = 0; })
                             << QStringList{ "hs+='opacity : 0;';", "hs+='visibility : hidden;';" } << QStringList();
    // The value is a float, which would read 0.300000012 if printed with more digits after
    // widening; the script must get the short 0.3.
    QTest::newRow("alpha 0.3") << Setup([](auto, auto e) { e->alpha = 0.3f; })
                               << QStringList{ "hs+='opacity : 0.3;';", "hs+='visibility : inherit;';" }
                               << QStringList();
    QTest::newRow("invisible") << Setup([](auto, auto e) { e->visible = false; })
                               << QStringList{ "hs+='visibility : hidden;';" } << QStringList{ "hs+='opacity : 1;';" };
    QTest::newRow("cursor") << Setup([](auto, auto e) { e->cursor = ElementCursorPointer; })
                            << QStringList{ "hs+='cursor : pointer;';" } << QStringList();
    // This cursor setting does not leave the line out; it writes the default cursor.
    QTest::newRow("cursor none") << Setup([](auto, auto e) { e->cursor = ElementCursorNone; })
                                 << QStringList{ "hs+='cursor : default;';" } << QStringList();
    // Free style text is tidied before it enters a quoted script string: outer blanks go, the line
    // break goes, because it would be a syntax error there, and the apostrophes become escaped
    // double quotes.
    QTest::newRow("css styles") << Setup([](auto, auto e) { e->cssStyles = QStringLiteral(" color:\n 'red';  "); })
                                << QStringList{ "hs+='color: \\\"red\\\";';" } << QStringList();
    // The apostrophes in the role must stay part of the value. Unescaped, the first would close
    // the string and the rest would be read as script.
    QTest::newRow("role") << Setup([](auto, auto e) { e->ariaRole = QStringLiteral("x');alert('1"); })
                          << QStringList{ "el.setAttribute('role', 'x\\');alert(\\'1');" } << QStringList();
    QTest::newRow("hidden for aria") << Setup([](auto, auto e) { e->ariaHidden = true; })
                                     << QStringList{ "el.setAttribute('aria-hidden', 'true');" } << QStringList();
    QTest::newRow("apostrophe key") << Setup([](auto, auto e) { e->keyCode = Qt::Key_Apostrophe; })
                                    << QStringList{ "el.setAttribute('aria-keyshortcuts', '\\'');" } << QStringList();
    QTest::newRow("key") << Setup([](auto, auto e) { e->keyCode = Qt::Key_F5; })
                         << QStringList{ "el.setAttribute('aria-keyshortcuts', 'F5');" } << QStringList();
    QTest::newRow("tabindex 0") << Setup([](auto, auto e) { e->tabIndex = 0; })
                                << QStringList{ "el.setAttribute('tabindex', '0');" } << QStringList();
    // Logic on the tab index makes the attribute appear even though the element sets no index of
    // its own; it starts at -1, which keeps the element out of the tab order.
    QTest::newRow("tabindex logic") << Setup([](auto, auto e) {
        e->logicBlocks.append(QSharedPointer<SkinElementLogicBlock>::create(e, LogicPropertyTabIndex));
    }) << QStringList{ "el.setAttribute('tabindex', '-1');" }
                                    << QStringList();
}

void TestJsSkinElementBase::styleCode()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QSharedPointer<Skin> skin = newSkin();
    auto e = make<SkinElementContainer>(skin);
    // The flag is cleared before the row's change is applied, so the "permeable" row can set it
    // again. Both steps come before the run is created.
    e->permeable = false;
    setup(skin, e);
    GeneratorRun run(skin);
    const QStringList lines = run.js(e)->getInitCssCode();
    // On a mismatch the message shows the missing line together with the full output, which helps
    // when only the spacing differs.
    for (const QString &line : present)
        QVERIFY2(lines.contains(line), qPrintable(line + QStringLiteral("\n in \n") + joined(lines)));
    for (const QString &line : absent)
        QVERIFY2(!lines.contains(line), qPrintable(line));
    // The exact lines say nothing about the script as a whole, so it also goes through nodeCheck,
    // where an empty answer counts as a pass.
    QCOMPARE(nodeCheck(joined(lines), true), QString());
}

// Two marks steer the output. An "@" before a property writes it twice, with the browser prefix
// and without. A "!" before a value makes the rest a script expression, joined with plus signs and
// not quoted.
void TestJsSkinElementBase::cssPropertyLines()
{
    // The map sorts its keys, and "@" comes before the letters. That is why background-clip is
    // expected first and color last, whatever the order here.
    QMap<QString, QString> css{ { "@transform", "!me.x" }, { "color", "red" }, { "@background-clip", "padding-box" } };
    QCOMPARE(JsSkinElement::cssPropertyLines(css),
             QStringList({ "hs+=cssPrefix + 'background-clip : padding-box;';", "hs+='background-clip : padding-box;';",
                           "hs+=cssPrefix + 'transform : ' + me.x + ';';", "hs+='transform : ' + me.x + ';';",
                           "hs+='color : red;';" }));
    // A text element with a scroll bar states its tab index on the text div only.
    QSharedPointer<Skin> skin = newSkin();
    // With a scroll bar there are two nested divs. If both had a tab index, the keyboard would
    // stop twice at one element, so the outer one must have none. The line expected for the text
    // div holds 0, not the 3 set here.
    auto text = make<SkinElementText>(skin);
    text->tabIndex = 3;
    as<SkinElementText>(text)->scrollBar = true;
    GeneratorRun run(skin);
    QVERIFY(!joined(run.js(text)->getInitCssCode()).contains(QStringLiteral("tabindex")));
    QVERIFY(run.js(text)->getInitCreateCode().contains(QStringLiteral("els.setAttribute('tabindex', '0');")));
}

// The first element pins down the complete init code and its order, the two text elements add
// single lines that differ.
void TestJsSkinElementBase::initCode()
{
    QSharedPointer<Skin> skin = newSkin();
    auto box = make<SkinElementContainer>(skin, QStringLiteral("box"));
    box->anchor = 4;
    // The offsets are added to the centred position, and the sign moves into the operator: 2.5
    // gives "+ 2.5px" and -3 gives "- 3px". Half of the size plus border is taken off first, so
    // the element's middle lands on the anchor.
    box->m_dx = 2.5;
    box->m_dy = -3;
    box->angle = 45;
    box->scaleX = 0.3f;
    box->cssClasses = QStringLiteral("a, b");
    as<SkinElementContainer>(box)->permeable = false;
    // The quote in the id has to be escaped in the double-quoted zvId string. The class lists "a,
    // b" and "a,b", with and without a blank, must both come out as "a b".
    auto text = make<SkinElementText>(skin, QStringLiteral("t\"x"));
    text->cssClasses = QStringLiteral("a,b");
    text->anchor = 4;
    // The width of auto-sized text is not known when the script is written, so a centred one
    // cannot subtract half of it in pixels. It is moved back by half its own size through the
    // translate in "def" instead, which stays empty for the box.
    as<SkinElementText>(text)->autoSize = true;
    auto plain = make<SkinElementText>(skin, QStringLiteral("plain"));
    GeneratorRun run(skin);
    // The style properties come sorted by name, with pointer-events added after them. Assigning
    // cssText replaces the whole inline style, so the transform origin and the transform have to
    // follow that line; set earlier, they would be wiped out.
    QCOMPARE(run.js(box)->getInitCode(), QStringList({ "el=me._box=document.createElement('div');",
                                                       "el.zvPermeable=false;",
                                                       "el.zvId=\"box\";",
                                                       "el.zvDx=2.5;",
                                                       "el.zvDy=-3;",
                                                       "el.zvParameter={ rx:0,ry:0,a:45,sx:0.3,sy:1,def:'' };",
                                                       "el.zvVisible=true;",
                                                       "el.className=\"zvskin zvskin_container a b\";",
                                                       "el.zvType='container';",
                                                       "hs ='';",
                                                       "hs+='height : 20px;';",
                                                       "hs+='left : calc(50% - ((100px + 0px) / 2) + 2.5px);';",
                                                       "hs+='position : absolute;';",
                                                       "hs+='top : calc(50% - ((20px + 0px) / 2) - 3px);';",
                                                       "hs+='visibility : inherit;';",
                                                       "hs+='width : 100px;';",
                                                       "hs+='pointer-events:auto;';",
                                                       "el.style.cssText=hs;",
                                                       "el.style.transformOrigin='50% 50%';",
                                                       "el.style.transform=parameterToTransform(el.zvParameter);" }));
    const QStringList t = run.js(text)->getInitCode();
    QVERIFY(t.contains(QStringLiteral("el.zvId=\"t\\\"x\";")));
    QVERIFY(t.contains(QStringLiteral("el.className=\"zvskin zvskin_text a b\";")));
    QVERIFY(t.contains(QStringLiteral("el.zvParameter={ rx:0,ry:0,a:0,sx:1,sy:1,def:'translate(-50%, -50%) ' };")));
    // Without extra classes the blank after the type class remains. It is harmless in a class
    // list, but it belongs to the exact line.
    QVERIFY(run.js(plain)->getInitCode().contains(QStringLiteral("el.className=\"zvskin zvskin_text \";")));
}

void TestJsSkinElementBase::dataUrl()
{
    QSharedPointer<Skin> skin = newSkin();
    GeneratorRun run(skin);
    JsSkinElement *js = run.js(skin->root);
    // Base64 turns 3 bytes into 4 characters, so 675 bytes make 900: exactly two pieces of 450
    // without padding, the edge case for the splitting.
    const QByteArray bytes(675, 'x'); // 900 base64 characters
    const QString b64 = QString::fromLatin1(bytes.toBase64());
    QCOMPARE(b64.size(), 900);
    const QString first = b64.left(450);
    const QString second = b64.mid(450);
    // Without a variable name the result is a bare expression, with no assignment and no
    // semicolon, for use inside a longer statement. Each piece ends with a plus sign, so an empty
    // string has to close the sum.
    QCOMPARE(js->encodeAsDataURL(QString(), bytes, QStringLiteral("image/png")),
             QStringList({ "'data:image/png;base64," + first + "'+", "\t'" + second + "'+", "\t''" }));
    QCOMPARE(js->encodeAsDataURL(QStringLiteral("hs"), bytes, QStringLiteral("image/png")),
             QStringList({ "hs='data:image/png;base64," + first + "'+", "\t'" + second + "'+", "\t'';" }));
    // Empty data still gives a complete statement, with only the header of the data URL.
    QCOMPARE(js->encodeAsDataURL(QStringLiteral("hs"), QByteArray(), QStringLiteral("image/gif")),
             QStringList({ "hs='data:image/gif;base64,';" }));
    // Four bytes become eight characters with padding, which fit on one line, so there is no plus
    // sign and no closing empty string.
    QCOMPARE(js->encodeAsDataURL(QString(), "abcd", QStringLiteral("image/gif")),
             QStringList({ "'data:image/gif;base64,YWJjZA=='" }));
}

// Anchors count row by row from 0 at the top left to 8 at the bottom right. The remainder by 3
// gives the column and the quotient the row: 7 is column 1, row 2, so bottom centre. The middle
// column is expressed through "left", and the middle row through "top".
void TestJsSkinElementBase::position_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("vertical");
    QTest::newRow("left px") << 0 << 10.0 << int(ElementUnitPixels) << "left"
                             << "10px"
                             << "top";
    QTest::newRow("right percent") << 2 << 10.0 << int(ElementUnitPercent) << "right"
                                   << "10%"
                                   << "top";
    QTest::newRow("centre negative") << 4 << -10.0 << int(ElementUnitPixels) << "left"
                                     << "calc(50% - ((100px + 0px) / 2) - 10px)"
                                     << "top";
    // A zero offset keeps the plus sign and its term, so the expression has the same shape for any
    // offset.
    QTest::newRow("centre zero") << 4 << 0.0 << int(ElementUnitPixels) << "left"
                                 << "calc(50% - ((100px + 0px) / 2) + 0px)"
                                 << "top";
    QTest::newRow("bottom centre") << 7 << 12.5 << int(ElementUnitPercent) << "left"
                                   << "calc(50% - ((100px + 0px) / 2) + 12.5%)"
                                   << "bottom";
    // Rows, columns and the automatic unit are written as a percentage.
    QTest::newRow("rows") << 0 << 3.0 << int(ElementUnitRows) << "left"
                          << "3%"
                          << "top";
    QTest::newRow("columns") << 6 << 3.0 << int(ElementUnitColumns) << "left"
                             << "3%"
                             << "bottom";
    // Large numbers come out in exponent form, because the number is printed with six significant
    // digits. CSS accepts that notation.
    QTest::newRow("auto") << 8 << 1e6 << int(ElementUnitAuto) << "right"
                          << "1e+06%"
                          << "bottom";
}

void TestJsSkinElementBase::position()
{
    QFETCH(int, anchor);
    QFETCH(double, x);
    QFETCH(int, unit);
    QFETCH(QString, side);
    QFETCH(QString, text);
    QFETCH(QString, vertical);
    QSharedPointer<Skin> skin = newSkin();
    auto e = make<SkinElementRectangle>(skin);
    // The border width is part of the centred expression, so it is set to zero to give the "+ 0px"
    // that the rows expect.
    as<SkinElementRectangle>(e)->m_borderWidth = 0;
    e->anchor = anchor;
    e->m_dx = x;
    e->m_xUnit = SkinElementUnit(unit);
    GeneratorRun run(skin);
    const QMap<QString, QString> css = run.js(e)->getCssProperties();
    QCOMPARE(css.value(side), text);
    // Adds two truth values: exactly one of the two sides may be missing. An element with both
    // would be stretched or over-constrained, one with neither would have no position.
    QCOMPARE(css.value(QStringLiteral("left")).isEmpty() + css.value(QStringLiteral("right")).isEmpty(), 1);
    // Only the presence of the vertical side is checked; its value is not part of the rows.
    QVERIFY(css.contains(vertical));
}

// Covers positions given as CSS text in place of numbers. The text replaces the computed value
// even when it is empty.
void TestJsSkinElementBase::rawPositions()
{
    QSharedPointer<Skin> skin = newSkin();
    auto empty = make<SkinElementContainer>(skin, QStringLiteral("empty"));
    // With both texts empty the element gets no position at all, not even the "position" property.
    // With only the horizontal one empty, as in the next case, that property stays and "top" is
    // still computed.
    empty->m_useXPosCSS = empty->m_useYPosCSS = true;
    auto half = make<SkinElementContainer>(skin, QStringLiteral("half"));
    half->m_useXPosCSS = true;
    auto placeholder = make<SkinElementContainer>(skin, QStringLiteral("placeholder"));
    placeholder->m_useXPosCSS = true;
    placeholder->m_xPosCSS = QStringLiteral("calc(10px + $(ap)px)");
    auto hostile = make<SkinElementContainer>(skin, QStringLiteral("hostile"));
    hostile->m_useYPosCSS = true;
    // CSS requires blanks around a minus sign inside calc(), so they are added. The missing
    // bracket is not supplied: the text comes back as "calc(1px - ".
    hostile->m_yPosCSS = QStringLiteral("calc(1px-");
    hostile->m_useXPosCSS = true;
    hostile->m_xPosCSS = QStringLiteral("1px';alert(1);'");
    auto templ = make<SkinElementHotspot>(skin, QStringLiteral("templ"));
    auto marker = make<SkinElementMarker>(skin, QStringLiteral("marker"));
    GeneratorRun run(skin);
    const QMap<QString, QString> none = run.js(empty)->getCssProperties();
    QVERIFY(!none.contains(QStringLiteral("position")) && !none.contains(QStringLiteral("left")));
    const QMap<QString, QString> x = run.js(half)->getCssProperties();
    QVERIFY(x.contains(QStringLiteral("position")) && !x.contains(QStringLiteral("left")) &&
            x.contains(QStringLiteral("top")));
    QCOMPARE(run.js(placeholder)->xPosCSSFormatted(), QStringLiteral("calc(10px + $(ap)px)"));
    // The evaluated form closes the quoted string, adds the value as script and opens the string
    // again. It is therefore valid only inside a single-quoted script string, while the plain form
    // above keeps the placeholder.
    QCOMPARE(run.js(placeholder)->xPosCSSFormattedEvaluated(),
             QStringLiteral("calc(10px + '+player.getPanN().toFixed(1)+'px)"));
    QCOMPARE(run.js(hostile)->yPosCSSFormattedEvaluated(), QStringLiteral("calc(1px - "));
    QCOMPARE(run.js(hostile)->xPosCSSFormattedEvaluated(), QStringLiteral("1px\\';alert(1);\\'"));
    // Odd position text may give a useless style, but the generated script around it must still
    // parse.
    QCOMPARE(nodeCheck(joined(run.js(hostile)->getInitCssCode()), true), QString());
    // Templates and markers are reported with no extent in either direction, whatever size is
    // stored in them.
    for (const auto &e : { templ, marker }) {
        QCOMPARE(run.js(e)->getWidthCSSFormatted(), QStringLiteral("0px"));
        QCOMPARE(run.js(e)->getHeightCSSFormatted(), QStringLiteral("0px"));
    }
}

// A child needs its parent's border width to place itself, so the question goes to the direct
// parent. Kinds without a border, and the root, which has no parent, answer 0.
void TestJsSkinElementBase::borders()
{
    QSharedPointer<Skin> skin = newSkin();
    auto rect = make<SkinElementRectangle>(skin, QStringLiteral("rect"));
    as<SkinElementRectangle>(rect)->m_borderWidth = 3;
    auto inRect = addNew<SkinElementContainer>(skin, rect, QStringLiteral("inrect"));
    auto box = make<SkinElementContainer>(skin, QStringLiteral("box"));
    auto inBox = addNew<SkinElementContainer>(skin, box, QStringLiteral("inbox"));
    GeneratorRun run(skin);
    QCOMPARE(run.js(inRect)->getParentBorder(), 3);
    QCOMPARE(run.js(inBox)->getParentBorder(), 0);
    QCOMPARE(run.js(skin->root)->getParentBorder(), 0);
    QCOMPARE(run.js(rect)->getBorder(), 3);
    QCOMPARE(run.js(box)->getBorder(), 0);
    QCOMPARE(run.js(rect)->getRectangle(), rect->rect());
}

// An element inside a hotspot template belongs to that hotspot's node, one outside to the node
// currently shown. The generated functions find out at run time by asking upwards through the
// parents.
void TestJsSkinElementBase::activation()
{
    QSharedPointer<Skin> skin = newSkin();
    auto top = make<SkinElementContainer>(skin, QStringLiteral("top"));
    auto templ = make<SkinElementHotspot>(skin, QStringLiteral("templ"));
    auto inTempl = addNew<SkinElementContainer>(skin, templ, QStringLiteral("intempl"));
    auto deep = addNew<SkinElementText>(skin, inTempl, QStringLiteral("deep"));
    // Only a deactivate action is given, so the text still gets the whole change check. The click
    // on the other element must not bring any activation code with it.
    addAction(deep, ActionSourceDeactivate);
    addAction(top, ActionSourceClick);
    GeneratorRun run(skin);
    // Outside a template there is no node of its own to compare with, so the function is a
    // constant false.
    QCOMPARE(run.js(top)->getIsActiveCode(),
             QStringList({ "me._top.zvIsActive=function() {", "\treturn false;", "}" }));
    QCOMPARE(run.js(top)->getNodeIdCode(),
             QStringList({ "el.zvElementNodeId=function() {", "\treturn player.getCurrentNode();", "}" }));
    // The template is where the upward search ends: it compares its own node with the current one,
    // and the elements below pass that answer on.
    QCOMPARE(run.js(templ)->getIsActiveCode(),
             QStringList({ "me._templ.zvIsActive=function() {",
                           "\treturn player.getCurrentNode()==this.zvElementNodeId();", "}" }));
    // The parent is asked only if it has such a function. Where it has none, the skin's own node
    // id is the last resort.
    QCOMPARE(run.js(inTempl)->getNodeIdCode(),
             QStringList({ "el.zvElementNodeId=function() {",
                           "\tif ((this.parentNode) && (this.parentNode.zvElementNodeId)) {",
                           "\t\treturn this.parentNode.zvElementNodeId();", "\t}", "\treturn me.zvNodeId;", "}" }));
    QCOMPARE(
        run.js(deep)->getIsActiveCode(),
        QStringList({ "me._deep.zvIsActive=function() {", "\tif ((this.parentNode) && (this.parentNode.zvIsActive)) {",
                      "\t\treturn this.parentNode.zvIsActive();", "\t}", "\treturn false;", "}" }));
    // Without activation or deactivation code nothing is registered, which keeps needless checks
    // out of the configloaded event.
    run.js(top)->getActivationEvents();
    QVERIFY(!run.js(top)->eventCode.contains(QStringLiteral("configloaded")));
    run.js(deep)->getActivationEvents();
    // The last state is stored and compared, so the handlers run on a change and not on each
    // event. While it is still unset it equals neither true nor false, so the first check calls a
    // handler in either case. Each handler is tested before the call, as an element may have only
    // one of them, like this one.
    QCOMPARE(run.js(deep)->eventCode.value(QStringLiteral("configloaded")),
             QStringList({ "if (me._deep.zvLastIsActive!=me._deep.zvIsActive()) {",
                           "\tme._deep.zvLastIsActive=me._deep.zvIsActive();", "\tif (me._deep.zvIsActive()) {",
                           "\t\tif (me._deep.zvActivate) me._deep.zvActivate();", "\t} else {",
                           "\t\tif (me._deep.zvDeactivate) me._deep.zvDeactivate();", "\t}", "}" }));
}

// Runs the tests on a plain core application without a window system. The moc output is included
// below because the test class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestJsSkinElementBase)
#include "tst_jsskinelementbase.moc"
