// What the page gets of a skin's keyboard and assistive values, and of its media addresses: the
// lines in the script and the warnings the export shows, naming the elements.
#include "logic/logictestutil.h"
#include "support/skinscriptfixtures.h"

#include <QtTest>

#include <functional>

using Build = std::function<void(const QSharedPointer<Skin> &)>;
// Needed for the "build" column, whose values are functions. It stands at global scope because the
// macro specialises a Qt template.
Q_DECLARE_METATYPE(Build)

namespace {

// The cast is unchecked, so T must be the type the element was created with. The returned pointer
// owns nothing and is valid only while the skin holds the element.
template <typename T> T *as(const QSharedPointer<SkinElement> &element) { return static_cast<T *>(element.data()); }

// Adds the element directly under the root and returns it as the base type. Values such as
// tabIndex or ariaLabel can be set on that at once, while those of one kind, such as scrollBar,
// need as<T>() first.
template <typename T> QSharedPointer<SkinElement> top(const QSharedPointer<Skin> &skin, const QString &id)
{
    return addNew<T>(skin, skin->root, id);
}

// A hotspot template "ht" whose one text shows the hotspot's title and description.
QSharedPointer<SkinElement> textTemplate(const QSharedPointer<Skin> &skin)
{
    auto templ = top<SkinElementHotspot>(skin, QStringLiteral("ht"));
    auto text = addNew<SkinElementText>(skin, templ, QStringLiteral("ht text"));
    as<SkinElementText>(text)->text = QStringLiteral("$(hs) / $(hd)");
    // Returns the template, not the text. Rows that change the text reach it through
    // children.first(), so it has to stay the first child.
    return templ;
}

// values() cuts these at "|" and looks for each part separately. A row puts the quoted ids in
// front: "'e'|" + tabWarning becomes the three parts "'e'", "positive tab index" and "tab index
// 0".
const QString tabWarning = QStringLiteral("positive tab index|tab index 0");
const QString detailsWarning = QStringLiteral("\"ARIA details\"|left out");
const QString mediaWarning = QStringLiteral("data: addresses|media-src 'self' data:");

} // namespace

class TestSkinPageValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlaceholders(); }

    // Qt Test pairs these two by name: values() runs once for each row that values_data() adds.
    void values_data();
    void values();
};

void TestSkinPageValues::values_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // Each warning: "|"-separated parts it holds, the quoted element ids among them.
    QTest::addColumn<QStringList>("warnings");
    // Has no receiver in front, so as an absent text it rules out both "el.setAttribute" and
    // "els.setAttribute".
    const QString focusable = QStringLiteral("setAttribute('tabindex', '0');");

    // The lambda gets its own copy of the shared pointer, which still leads to the same skin, so
    // its edits reach the skin under test. Zero isn't a positive index, so no warning is expected.
    QTest::newRow("tab index 0 stays") << Build([](auto skin) { top<SkinElementContainer>(skin, "e")->tabIndex = 0; })
                                       << QStringList{ "el.setAttribute('tabindex', '0');" } << QStringList()
                                       << QStringList();
    // The warning list has one entry for two elements, so a separate warning for each would fail
    // the count in values().
    QTest::newRow("positive tab indices are 0, both named in one warning")
        << Build([](auto skin) {
               top<SkinElementContainer>(skin, "e")->tabIndex = 3;
               top<SkinElementRectangle>(skin, "f")->tabIndex = 1;
           })
        << QStringList{ "el.setAttribute('tabindex', '0');" }
        << QStringList{ "setAttribute('tabindex', '3')", "setAttribute('tabindex', '1')" }
        << QStringList{ "'e', 'f'|" + tabWarning };
    // The index comes from logic: 2 while the player is wider than 100. The script must set 0 for
    // that case and -1 for the other, and the warning must appear although the element itself has
    // no positive index.
    QTest::newRow("positive tab index of a logic block") << Build([](auto skin) {
        auto e = top<SkinElementContainer>(skin, "e");
        auto block = QSharedPointer<SkinElementLogicBlock>::create(e, LogicPropertyTabIndex);
        auto expression = QSharedPointer<SkinElementLogicExpression>::create(block.data(), LogicPropertyTabIndex);
        expression->newValue = QStringLiteral("2");
        auto condition = QSharedPointer<SkinElementLogicCondition>::create();
        condition->logicTrigger = LogicTriggerPlayerWidth;
        condition->logicComparison = LogicComparisonGreater;
        condition->compareValue = QStringLiteral("100");
        expression->conditions << condition;
        block->expressions << expression;
        e->logicBlocks << block;
    }) << QStringList{ "me._e.setAttribute('tabindex', '0');", "me._e.setAttribute('tabindex', '-1');" }
                                                         << QStringList{ "setAttribute('tabindex', '2')" }
                                                         << QStringList{ "'e'|" + tabWarning };

    // A scrolling text takes the focus on "els", the inner element. The absent text doesn't clash
    // with the expected line, because "els.set" doesn't contain "el.set".
    QTest::newRow("scrolling text") << Build([](auto skin) {
        as<SkinElementText>(top<SkinElementText>(skin, "t"))->scrollBar = true;
    }) << QStringList{ "els.setAttribute('tabindex', '0');" }
                                    << QStringList{ "el.setAttribute('tabindex'" } << QStringList();
    QTest::newRow("scrolling text, positive tab index") << Build([](auto skin) {
        auto t = top<SkinElementText>(skin, "t");
        as<SkinElementText>(t)->scrollBar = true;
        t->tabIndex = 2;
    }) << QStringList{ "els.setAttribute('tabindex', '0');" }
                                                        << QStringList{ "setAttribute('tabindex', '2')" }
                                                        << QStringList{ "'t'|" + tabWarning };
    QTest::newRow("text without a scroll bar") << Build([](auto skin) { top<SkinElementText>(skin, "t"); })
                                               << QStringList() << QStringList{ focusable } << QStringList();
    QTest::newRow("external content with scroll bars") << Build([](auto skin) {
        auto *x = as<SkinElementExternal>(top<SkinElementExternal>(skin, "x"));
        x->externalClip = x->externalScrollbars = true;
    }) << QStringList{ "el.setAttribute('tabindex', '0');" }
                                                       << QStringList() << QStringList();
    // The counterpart of the row above: clipping without scroll bars must not make the content
    // focusable.
    QTest::newRow("clipped external content") << Build([](auto skin) {
        auto *x = as<SkinElementExternal>(top<SkinElementExternal>(skin, "x"));
        x->externalClip = true;
        x->externalScrollbars = false;
    }) << QStringList() << QStringList{ focusable }
                                              << QStringList();

    // The element named by the details is added after the one that refers to it, so the name can't
    // be resolved until the script is written. Both the id and the attribute pointing to it must
    // appear.
    QTest::newRow("details naming an element") << Build([](auto skin) {
        top<SkinElementContainer>(skin, "a")->ariaDetails = QStringLiteral("notes");
        top<SkinElementText>(skin, "notes");
    }) << QStringList{ "el.id='zvskin-notes';", "me._a.setAttribute('aria-details', 'zvskin-notes');" }
                                               << QStringList() << QStringList();
    // The text matches no element id, so neither the attribute nor an update function may be
    // written, and the warning names the element.
    QTest::newRow("details of free text") << Build([](auto skin) {
        top<SkinElementContainer>(skin, "a")->ariaDetails = QStringLiteral("See the notes below");
    }) << QStringList() << QStringList{ "aria-details", "el.zvUpdateAria = function" }
                                          << QStringList{ "'a'|" + detailsWarning };
    // "ht text" does exist, but inside a template that is repeated for each hotspot. An id must be
    // unique in a page, so the name can't be used and no id may be written.
    QTest::newRow("details naming an element each hotspot repeats") << Build([](auto skin) {
        top<SkinElementContainer>(skin, "a")->ariaDetails = QStringLiteral("ht text");
        textTemplate(skin);
    }) << QStringList() << QStringList{ "aria-details", "el.id=" } << QStringList{ "'a'|" + detailsWarning };

    // The leading space and the capitals are deliberate: the scheme must be recognised after
    // trimming and without regard to case.
    QTest::newRow("clip from a data: address") << Build([](auto skin) {
        auto *clip = as<SkinElementVideo>(top<SkinElementVideo>(skin, "clip"));
        clip->videoType = ElementVideoTypeUrl;
        clip->fileOrUrl = QStringLiteral(" DATA:audio/wav;base64,UklGRiQAAABXQVZF");
    }) << QStringList() << QStringList() << QStringList{ "'clip'|" + mediaWarning };
    // Here "data:" stands in the middle of a path, so a plain search for it would warn wrongly.
    QTest::newRow("clip from a file") << Build([](auto skin) {
        as<SkinElementVideo>(top<SkinElementVideo>(skin, "clip"))->fileOrUrl = QStringLiteral("clips/data:a.wav");
    }) << QStringList() << QStringList()
                                      << QStringList();

    // The instance is named by its content; the player names the others by the hotspot's title.
    const QStringList named{ "me.__div.setAttribute('tabindex', '0');",
                             "me.__div.setAttribute('role', hotspot.url ? 'link' : 'button');" };
    QTest::newRow("template that shows text")
        << Build([](auto skin) { textTemplate(skin); }) << named << QStringList() << QStringList();
    // A hidden text can't name the hotspot, so neither of the two lines may be written.
    QTest::newRow("template whose text is hidden")
        << Build([](auto skin) { textTemplate(skin)->children.first()->visible = false; }) << QStringList() << named
        << QStringList();
    // A tooltip: the title shows only while the pointer is over the hotspot.
    QTest::newRow("template whose text logic hides") << Build([](auto skin) {
        // The text starts visible and only the logic block hides it, while the pointer is not over
        // the parent. Looking at the visible flag alone would miss this.
        addBlock(textTemplate(skin)->children.first(), LogicPropertyVisible,
                 { { QStringLiteral("false"),
                     { Cond(LogicTriggerMouseOverParent, LogicComparisonEqual, QStringLiteral("false")) } } });
    }) << QStringList() << named << QStringList();
    // The same case by opacity: alpha 0 while the pointer is elsewhere also leaves nothing to
    // read.
    QTest::newRow("template whose text logic fades") << Build([](auto skin) {
        addBlock(textTemplate(skin)->children.first(), LogicPropertyAlpha,
                 { { QStringLiteral("0"),
                     { Cond(LogicTriggerMouseOverParent, LogicComparisonEqual, QStringLiteral("false")) } } });
    }) << QStringList() << named << QStringList();
    // A picture inside a control named otherwise adds no word to its name.
    QTest::newRow("picture in a hotspot template")
        << Build([](auto skin) { addNew<SkinElementImage>(skin, textTemplate(skin), QStringLiteral("ht_url_icon")); })
        << QStringList{ "els.setAttribute('alt', '');" } << QStringList{ "'alt', 'ht_url_icon'" } << QStringList();
    // The label already names the button, so the picture gets an empty alt text instead of its id.
    QTest::newRow("picture in a labelled button") << Build([](auto skin) {
        auto button = top<SkinElementContainer>(skin, QStringLiteral("play"));
        button->ariaLabel = QStringLiteral("Play");
        addNew<SkinElementImage>(skin, button, QStringLiteral("play_icon"));
    }) << QStringList{ "els.setAttribute('alt', '');" }
                                                  << QStringList{ "'alt', 'play_icon'" } << QStringList();
    // With no named control around it, the picture falls back to its id as alt text.
    QTest::newRow("picture alone") << Build([](auto skin) { top<SkinElementImage>(skin, QStringLiteral("logo")); })
                                   << QStringList{ "els.setAttribute('alt', 'logo');" } << QStringList()
                                   << QStringList();
    // The element's own index is written through "el", and the two lines for a named template must
    // both stay away.
    QTest::newRow("template with a tab index of its own")
        << Build([](auto skin) { textTemplate(skin)->tabIndex = 0; })
        << QStringList{ "el.setAttribute('tabindex', '0');" } << named << QStringList();
    // Takes the two lines apart by position: the tab index line, which is first, must remain,
    // while the role line, which is last, gives way to the role set here. Their order in the list
    // matters.
    QTest::newRow("template that shows text, with a role of its own")
        << Build([](auto skin) { textTemplate(skin)->ariaRole = QStringLiteral("link"); })
        << QStringList{ named.first() } << QStringList{ named.last() } << QStringList();
}

void TestSkinPageValues::values()
{
    QFETCH(Build, build);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QFETCH(QStringList, warnings);
    QSharedPointer<Skin> skin = newSkin();
    skin->embeddedStylesheet.clear();
    build(skin);
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    // Must run before the code and the warnings are read.
    generator.createSkinElements();
    const QString script = joined(generator.getCode());
    for (const QString &line : present)
        QVERIFY2(script.contains(line), qPrintable(line));
    for (const QString &text : absent)
        QVERIFY2(!script.contains(text), qPrintable(text));
    const QStringList told = generator.warnings();
    // Comes before the loop so that told.at(i) stays in range. For a row with an empty list it
    // demands that there be no warning at all.
    QCOMPARE(told.size(), warnings.size());
    for (int i = 0; i < warnings.size(); ++i) {
        // Warnings are matched by position, but the parts of one warning may stand anywhere in it
        // and in any order.
        for (const QString &part : warnings.at(i).split(QLatin1Char('|')))
            QVERIFY2(told.at(i).contains(part), qPrintable(part + QStringLiteral(" not in: ") + told.at(i)));
    }
    // The script as a whole must also pass the check, since the searches above look only at
    // fragments. Any text it returns fails the row and becomes the message.
    QVERIFY2(nodeCheck(script).isEmpty(), qPrintable(nodeCheck(script)));
}

QTEST_GUILESS_MAIN(TestSkinPageValues)
#include "tst_skinpagevalues.moc"
