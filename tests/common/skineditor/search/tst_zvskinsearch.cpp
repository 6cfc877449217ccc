// The search engine's matching, highlighting and excerpts, the id, note, target and element-reference
// searches, and the order of a whole run.
#include "searchtestutil.h"

#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementtext.h"

#include <QtTest>

// Checks the engine from the inside out: first the text functions alone, then the search of a
// single element, then whole runs over a document, and last an engine whose document has been
// destroyed.
class TestZvSkinSearch : public QObject
{
    Q_OBJECT

private slots:
    void matching_data();
    void matching();
    void elementSearches_data();
    void elementSearches();
    void searchElementsByScope_data();
    void searchElementsByScope();
    void seekbarValueTakesFirstIdDepthFirst();
    void runOrder();
    void documentGone();
};

// The first column picks the engine method: "compare" and "reference" expect "true" or "false",
// "highlight" and "excerpt" expect the resulting text. Keeping all of them as strings lets one
// table serve the four.
void TestZvSkinSearch::matching_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("term");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // White space is trimmed and collapsed and case is ignored before the whole texts are
    // compared: "  My   Button " becomes "My Button", which equals "my button".
    QTest::newRow("exact on simplified text") << "compare"
                                              << "my button" << true << "  My   Button "
                                              << "true";
    QTest::newRow("exact is not containment") << "compare"
                                              << "mybutton" << true << "Play mybutton now"
                                              << "false";
    QTest::newRow("contains ignoring case") << "compare"
                                            << "MyButton" << false << "Play mybutton now"
                                            << "true";
    // The double space and the tab in the text each count as one space, so a term typed with
    // single spaces still matches.
    QTest::newRow("term with a space") << "compare"
                                       << "my button" << false << "Play  my\tbutton now"
                                       << "true";
    // The same collapsing applies inside a reference, where the name is split over two lines.
    QTest::newRow("reference across white space") << "reference"
                                                  << "user name" << false << "Hi $(*user\n  name)"
                                                  << "true";
    QTest::newRow("no hit") << "compare"
                            << "slider" << false << "Play mybutton now"
                            << "false";
    QTest::newRow("reference") << "reference"
                               << "username" << false << "Hello $(*UserName)!"
                               << "true";
    // The whole text does not equal the term, so a true result shows that the exact setting does
    // not apply to the text around a reference.
    QTest::newRow("reference ignores exact") << "reference"
                                             << "username" << true << "Hello $(*UserName)!"
                                             << "true";
    // Without the asterisk $(UserName) is not a variable reference, although the name itself
    // matches.
    QTest::newRow("not a reference") << "reference"
                                     << "username" << false << "Hello $(UserName)"
                                     << "false";

    // The result is rich text: angle brackets of the text itself are escaped, and the only real
    // tags are the bold ones added around a hit.
    QTest::newRow("escapes around a hit") << "highlight"
                                          << "b" << false << "a<b>c"
                                          << "a&lt;<b>b</b>&gt;c";
    // The line break is dropped without a space in its place, hence "one" and "line" touch in the
    // expected text.
    QTest::newRow("joins lines") << "highlight"
                                 << "one" << false << "line one\nline two"
                                 << "line <b>one</b>line two";
    QTest::newRow("keeps the text's case") << "highlight"
                                           << "VIDEO1" << false << "Video1 and video1"
                                           << "<b>Video1</b> and <b>video1</b>";
    QTest::newRow("ampersand escaped") << "highlight"
                                       << "T" << false << "AT&T"
                                       << "A<b>T</b>&amp;<b>T</b>";
    // The term is matched in the raw text and the hit is escaped afterwards, so the bold tags
    // enclose the complete entity.
    QTest::newRow("ampersand as the term") << "highlight"
                                           << "&" << false << "AT&T"
                                           << "AT<b>&amp;</b>T";
    // The text has no "lt"; it appears only once '<' has been escaped. Searching after escaping
    // would put tags inside the entity and break the markup.
    QTest::newRow("never inside an entity") << "highlight"
                                            << "lt" << false << "a<b"
                                            << "a&lt;b";
    // The reverse case: the text really contains the letters "lt", so they are marked, and its own
    // ampersand is escaped to show the text as it was written.
    QTest::newRow("entity text shown as written") << "highlight"
                                                  << "lt" << false << "&lt;"
                                                  << "&amp;<b>lt</b>;";
    // The scan goes on behind a hit: "aaa" has "aa" at 0 and at 1, but the second overlaps the
    // first and is left as plain text.
    QTest::newRow("hits do not overlap") << "highlight"
                                         << "aa" << false << "aaa"
                                         << "<b>aa</b>a";

    // The hit is at 50 in 100 characters. The excerpt keeps 15 characters on either side: it
    // starts at 35 and is 15 + 3 + 15 = 33 long, with dots at both ends because text is cut off on
    // both.
    const QString hundred = QString(50, QLatin1Char('a')) + QStringLiteral("xyz") + QString(47, QLatin1Char('b'));
    QTest::newRow("excerpt in the middle")
        << "excerpt"
        << "xyz" << false << hundred << QStringLiteral("...") + hundred.mid(35, 33) + QStringLiteral("...");
    // The hit is at 15, so the excerpt starts at exactly 0 and has no dots in front. This is the
    // last position for which nothing is cut off on the left.
    const QString early = QString(15, QLatin1Char('a')) + QStringLiteral("xyz") + QString(82, QLatin1Char('b'));
    QTest::newRow("excerpt near the start") << "excerpt"
                                            << "xyz" << false << early << early.left(33) + "...";
    // The text is 40 long with the hit at 30. The excerpt starts at 15 and would reach to 48, past
    // the end, so it runs to the last character without dots behind it.
    const QString late = QString(30, QLatin1Char('a')) + QStringLiteral("xyz") + QString(7, QLatin1Char('b'));
    QTest::newRow("excerpt near the end") << "excerpt"
                                          << "xyz" << false << late << "..." + late.mid(15);
    // Nothing is cut off, but the double space is still collapsed.
    QTest::newRow("short text whole") << "excerpt"
                                      << "short" << false << "a  short text"
                                      << "a short text";
}

void TestZvSkinSearch::matching()
{
    QFETCH(QString, op);
    QFETCH(QString, term);
    QFETCH(bool, exact);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    // The text functions get their input as arguments, so an empty document is enough and only the
    // term and the exact setting matter.
    ZvSkinSearch engine(newModel());
    engine.term = term;
    engine.exactMatch = exact;
    QString actual;
    // The second argument of compareTerm chooses between matching the text itself and matching the
    // names inside $(*...).
    if (op == QLatin1String("compare") || op == QLatin1String("reference"))
        actual = engine.compareTerm(text, op == QLatin1String("reference")) ? "true" : "false";
    else if (op == QLatin1String("highlight"))
        actual = engine.highlightTerm(text);
    else
        actual = engine.textExcerpt(text);
    QCOMPARE(actual, expected);
}

void TestZvSkinSearch::elementSearches_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("scope");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("id") << "id" << int(ZvSkinSearch::Ids) << "button"
                        << QStringList{ "ElementId: Element ID: My<b>Button</b>" };
    // The note contains a line break and a double space; both appear as single spaces in the
    // result, and the ampersand is escaped.
    QTest::newRow("notes") << "notes" << int(ZvSkinSearch::Notes) << "button"
                           << QStringList{ "ElementNotes: Element Notes: Check the <b>button</b> &amp; the bar" };
    // Both actions have the target "Button1", but that of Set Variable Value names a variable, so
    // one hit is expected.
    QTest::newRow("action targets skip variable targets")
        << "targets" << int(ZvSkinSearch::ActionTargets) << "Button1"
        << QStringList{ "ActionTarget: Action (Mouse Click -> Set Value) - Target: <b>Button1</b>" };
    // The hit shows the id in its own case, not in the case of the term.
    QTest::newRow("exact id ignores case")
        << "exact" << int(ZvSkinSearch::Ids) << "mybutton" << QStringList{ "ElementId: Element ID: <b>MyButton</b>" };
    QTest::newRow("exact id is whole") << "exact" << int(ZvSkinSearch::Ids) << "button" << QStringList{};
}

void TestZvSkinSearch::elementSearches()
{
    QFETCH(QString, fixture);
    QFETCH(int, scope);
    QFETCH(QString, term);
    QFETCH(QStringList, expected);

    QSharedPointer<SkinModel2> model = newModel();
    // All rows share this element. Only "targets" adds actions and only "exact" changes the
    // matching; the other fixture names have no effect on the setup.
    QSharedPointer<SkinElement> e = add<SkinElementText>(model, model->root, "MyButton");
    e->notes = "Check the\n button  & the bar";
    if (fixture == QLatin1String("targets")) {
        addSkinAction(e, ActionSourceClick, ActionTypeSetText, "Button1");
        addSkinAction(e, ActionSourceClick, ActionTypeSetVariableValue, "Button1");
    }
    const bool exact = fixture == QLatin1String("exact");
    QCOMPARE(describe(runSearch(model, term, ZvSkinSearch::SearchScope(scope), exact)), expected);
}

void TestZvSkinSearch::searchElementsByScope_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<QStringList>("expected");

    // These three hits are expected in both scopes; the Elements row puts the id and the target in
    // front of them.
    const QStringList references{
        "CloneAsNormal: Clone As Normal: <b>knob</b>_normal",
        "CloneAsActive: Clone As Active: <b>knob</b>_active",
        "ActionValue: Action (Mouse Click -> Set Value) - Value: <b>knob</b>video",
    };
    // Here searchElements reports neither the id nor the target, although both contain the term.
    QTest::newRow("Everywhere: the references only") << int(ZvSkinSearch::Everywhere) << references;
    QTest::newRow("Elements: id and targets first")
        << int(ZvSkinSearch::Elements)
        << QStringList{ "ElementId: Element ID: <b>knob</b>",
                        "ActionTarget: Action (Mouse Click -> Set Value) - Target: <b>knob</b>bar" } +
               references;
}

void TestZvSkinSearch::searchElementsByScope()
{
    QFETCH(int, scope);
    QFETCH(QStringList, expected);

    QSharedPointer<SkinModel2> model = newModel();
    // The seek bar has to exist in the document for the action value to count as an element
    // reference. Its own id contains the term too, but it is not the element being searched.
    add<SkinElementSeekbar>(model, model->root, "knobbar");
    QSharedPointer<SkinElement> knob = add<SkinElementMarker>(model, model->root, "knob");
    auto *marker = static_cast<SkinElementMarker *>(knob.data());
    marker->normalCloneId = "knob_normal";
    marker->activeCloneId = "knob_active";
    addSkinAction(knob, ActionSourceClick, ActionTypeSetText, "knobbar")->actionValue = "knobvideo";

    ZvSkinSearch engine(model);
    engine.term = "knob";
    engine.scope = ZvSkinSearch::SearchScope(scope);
    QList<SearchResult *> results;
    engine.searchElements(knob, results);
    // Has to come before describe, which deletes the results. The last hit is the value of the
    // first action, hence index 0.
    QCOMPARE(results.last()->actionIndex, 0);
    QCOMPARE(describe(results), expected);
}

// The lookup of a Set Value target is findElement's: the first namesake depth first, here a text
// nested in the first container, not the seek bar that a breadth-first walk would meet first.
void TestZvSkinSearch::seekbarValueTakesFirstIdDepthFirst()
{
    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<SkinElement> group = add<SkinElementContainer>(model, model->root, "group");
    add<SkinElementText>(model, group, "bar");
    add<SkinElementSeekbar>(model, model->root, "bar");
    // The control case: this id is unique and belongs to a seek bar, so a value aimed at it is a
    // reference.
    add<SkinElementSeekbar>(model, model->root, "realbar");
    QSharedPointer<SkinElement> button = add<SkinElementText>(model, model->root, "button");
    addSkinAction(button, ActionSourceClick, ActionTypeSetText, "bar")->actionValue = "movie";
    // Both actions carry the same value, so the hit text alone cannot tell which one was reported;
    // the index checked below does.
    addSkinAction(button, ActionSourceClick, ActionTypeSetText, "realbar")->actionValue = "movie";

    const QStringList expected{ "ActionValue: Action (Mouse Click -> Set Value) - Value: <b>movie</b>" };
    QCOMPARE(describe(runSearch(model, "movie", ZvSkinSearch::Elements)), expected);
    ZvSkinSearch engine(model);
    engine.term = "movie";
    QList<SearchResult *> results;
    engine.searchElements(button, results);
    QCOMPARE(results.size(), 1);
    // Index 1 is the action aimed at "realbar". Index 0 would mean that the lookup had found the
    // seek bar named "bar" instead of the nested text.
    QCOMPARE(results.first()->actionIndex, 1);
    QCOMPARE(describe(results), expected);
}

void TestZvSkinSearch::runOrder()
{
    QSharedPointer<SkinModel2> model = newModel();
    // The root's id matches the term but is missing from the expected order, which shows that a
    // run starts with the root's children.
    model->root->id = "xroot";
    QSharedPointer<SkinElement> a = add<SkinElementContainer>(model, model->root, "xa");
    QSharedPointer<SkinElement> b = add<SkinElementContainer>(model, model->root, "xb");
    QSharedPointer<SkinElement> a1 = add<SkinElementContainer>(model, a, "xa1");
    add<SkinElementText>(model, a1, "xa11");
    add<SkinElementText>(model, b, "xb1");
    add<SkinElementContainer>(model, model->root, "other");
    addVariable(model, "xvar", VariableTypeNumber);
    // Like the container "other", this variable does not match. It must leave no empty group
    // behind, because the loop below takes the first result of each group.
    addVariable(model, "yvar", VariableTypeNumber);
    addVariable(model, "xlast", VariableTypeNumber);

    ZvSkinSearch engine(model);
    engine.term = "x";
    const QList<QList<SearchResult *>> groups = engine.searchDocument();
    QStringList order;
    for (const QList<SearchResult *> &group : groups) {
        // A group belongs to one element or one variable. The element is null for a variable, so
        // the name is used instead; it has to be read before the group is deleted.
        order << (group.first()->element ? group.first()->element->id : group.first()->variable->name);
        qDeleteAll(group);
    }
    // Breadth first by level: "xa" and "xb", then their children "xa1" and "xb1", then the
    // grandchild "xa11". The variables follow in the order of their list.
    QCOMPARE(order, (QStringList{ "xa", "xb", "xa1", "xb1", "xa11", "xvar", "xlast" }));

    // Scopes that leave variables out.
    QCOMPARE(describe(runSearch(model, "xvar", ZvSkinSearch::Ids)), QStringList{});
    // The Values scope does report a variable by its name, while the Ids scope above finds nothing
    // for the same term.
    QCOMPARE(describe(runSearch(model, "xvar", ZvSkinSearch::Values)),
             QStringList{ "VariableName: Variable Name: <b>xvar</b>" });
}

// The engine must cope with a document that is destroyed while it still exists: searching finds
// nothing and renaming changes nothing, without a crash.
void TestZvSkinSearch::documentGone()
{
    QSharedPointer<SkinModel2> model = newModel();
    add<SkinElementSeekbar>(model, model->root, "bar");
    QSharedPointer<SkinElement> knob = add<SkinElementMarker>(model, model->root, "knob");
    // Id, clone id and action target all equal the term, so each would give a hit or be renamed if
    // the engine went on without its document.
    static_cast<SkinElementMarker *>(knob.data())->normalCloneId = "knob";
    addSkinAction(knob, ActionSourceClick, ActionTypeSetText, "knob");

    ZvSkinSearch engine(model);
    engine.term = "knob";
    engine.scope = ZvSkinSearch::Elements;
    // Clearing the children and then dropping the pointer releases the document, while the local
    // pointer keeps this one element alive for the calls below.
    model->root->children.clear();
    model.reset();

    QList<SearchResult *> results;
    engine.searchElements(knob, results);
    QVERIFY(results.isEmpty());
    engine.replacement = "knob_1";
    // The second round repeats the call in replacing mode, where a mistake would show as a changed
    // field and not as a result.
    engine.replaceInPlace = true;
    engine.searchElements(knob, results);
    QList<QSharedPointer<SkinElement>> pasted{ knob };
    engine.replaceElementIds({ { "knob", "knob_1" } }, pasted);
    QVERIFY(results.isEmpty());
    // The three fields that a rename could have touched still hold their old values after both the
    // in-place search and replaceElementIds.
    QCOMPARE(knob->id, QString("knob"));
    QCOMPARE(static_cast<SkinElementMarker *>(knob.data())->normalCloneId, QString("knob"));
    QCOMPARE(knob->actions.first()->actionTarget, QString("knob"));
    QVERIFY(engine.searchDocument().isEmpty());
}

QTEST_GUILESS_MAIN(TestZvSkinSearch)
#include "tst_zvskinsearch.moc"
