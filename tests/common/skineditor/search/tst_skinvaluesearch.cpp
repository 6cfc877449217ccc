// The value, variable and tag searches, the variable renaming in place and the renaming of
// pasted element ids.
#include "searchtestutil.h"

#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementvideo.h"

#include <QtTest>

namespace {

// The variable counterpart of addBlock: a variable holds a single block, so a second call replaces
// the first instead of appending.
QSharedPointer<SkinElementLogicBlock>
addVariableBlock(SkinVariable *variable, const QList<QSharedPointer<SkinElementLogicCondition>> &conditions)
{
    variable->logicBlock.reset(new SkinElementLogicBlock(variable));
    QSharedPointer<SkinElementLogicExpression> expression(
        new SkinElementLogicExpression(variable->logicBlock.data(), LogicPropertyVariable));
    // A value that none of the searched terms match, so hits in this block can come only from its
    // conditions.
    expression->newValue = QStringLiteral("1");
    expression->conditions = conditions;
    variable->logicBlock->expressions.append(expression);
    return variable->logicBlock;
}

// The cast is unchecked, so the element must have been created as a SkinElementText.
SkinElementText *asText(const QSharedPointer<SkinElement> &element)
{
    return static_cast<SkinElementText *>(element.data());
}

// A document with one kind of content per fixture name.
QSharedPointer<SkinModel2> makeFixture(const QString &fixture)
{
    // A fixture name that matches no branch returns the document just as newModel made it, so a
    // misspelt name shows up as missing hits rather than as an error.
    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<SkinElement> root = model->root;
    if (fixture == QLatin1String("links")) {
        QSharedPointer<SkinElement> c = add<SkinElementContainer>(model, root, "c");
        // Two links on one element: the value in braces points to a node and is expected to give
        // no hit, while the plain address below is expected to be found.
        addSkinAction(c, ActionSourceClick, ActionTypeGotoUrl)->actionValue = "{node2}";
        addSkinAction(c, ActionSourceClick, ActionTypeGotoUrl)->actionValue = "gallery.html";
    } else if (fixture == QLatin1String("youtube") || fixture == QLatin1String("video url")) {
        QSharedPointer<SkinElement> v = add<SkinElementVideo>(model, root, "v");
        auto *video = static_cast<SkinElementVideo *>(v.data());
        // Both fixtures fill in the same file and poster and differ only in this type, so a
        // difference in the hits comes from the type alone.
        video->videoType = fixture == QLatin1String("youtube") ? ElementVideoTypeYoutube : ElementVideoTypeUrl;
        video->fileOrUrl = "clip.mp4";
        video->posterFile = "clip.jpg";
    } else if (fixture == QLatin1String("variables")) {
        // A lambda rather than a shared list, so that each variable gets a condition object of its
        // own.
        const auto onHello = [] { return QList{ makeCondition(LogicTriggerVariable, "other", "hello") }; };
        addVariableBlock(addVariable(model, "greeting", VariableTypeText, "hello world"), onHello());
        // Same initial value and same condition as the Text variable above. The type is the one
        // difference that can decide which of the two texts is reported.
        addVariableBlock(addVariable(model, "amount", VariableTypeNumber, "hello world"), onHello());
    } else if (fixture == QLatin1String("filter")) {
        QSharedPointer<SkinElement> c = add<SkinElementContainer>(model, root, "c");
        QSharedPointer<SkinElementAction> action = addSkinAction(c, ActionSourceClick, ActionTypeSetText, "x");
        // The same variable twice in one expression, to show that a filter gives one hit and not
        // one per condition.
        addFilter(action,
                  { makeCondition(LogicTriggerVariable, "count"), makeCondition(LogicTriggerVariable, "count") });
    } else if (fixture == QLatin1String("cloner")) {
        QSharedPointer<SkinElement> c = add<SkinElementCloner>(model, root, "list");
        // Columns are split by '|': the tag, the title and the description. The first row matches
        // "total" in two columns, the second in none.
        static_cast<SkinElementCloner *>(c.data())->clonerTableContent = { "r1|Total title|Total text",
                                                                           "r2|Other|None" };
    } else if (fixture == QLatin1String("text")) {
        asText(add<SkinElementText>(model, root, "t"))->text = "Total $(*count)";
    } else if (fixture == QLatin1String("conditions")) {
        QSharedPointer<SkinElement> c = add<SkinElementContainer>(model, root, "c");
        const auto onCount = [] {
            return QList{ makeCondition(LogicTriggerVariable, "count"), makeCondition(LogicTriggerVariable, "count") };
        };
        // The same pair of conditions goes into an element's block and a variable's block, because
        // the two are reported differently.
        addBlock(c, LogicPropertyVisible, "true", onCount());
        addVariableBlock(addVariable(model, "total", VariableTypeNumber), onCount());
    } else if (fixture == QLatin1String("tags")) {
        QSharedPointer<SkinElement> c = add<SkinElementCloner>(model, root, "list");
        auto *cloner = static_cast<SkinElementCloner *>(c.data());
        // Of the two filter tags only "sale" matches the term, so a hit has to name the single tag
        // it was found in.
        cloner->clonerFilterTags = { "new", "sale" };
        cloner->clonerTableContent = { "sale1|A|B" };
        // Braces mark a node link, which the tag search is expected to pass over even though the
        // word inside matches; the marker below has a plain tag and is reported.
        static_cast<SkinElementMarker *>(add<SkinElementMarker>(model, root, "m1").data())->nodeId = "{sale}";
        static_cast<SkinElementMarker *>(add<SkinElementMarker>(model, root, "m2").data())->nodeId = "salenode";
        addBlock(c, LogicPropertyVisible, "true", { makeCondition(LogicTriggerTags, QString(), "sale") });
        addFilter(addSkinAction(c, ActionSourceClick, ActionTypeSetText, "x"),
                  { makeCondition(LogicTriggerClonerTag, QString(), "sale") });
    } else if (fixture == QLatin1String("values")) {
        QSharedPointer<SkinElement> t = add<SkinElementText>(model, root, "t");
        // Clearing the text keeps any initial text of the element out of the results, so the first
        // hit is the CSS class.
        asText(t)->text = QString();
        t->cssClasses = "hello-class";
        addBlock(t, LogicPropertyText, "Hello $(*name) there",
                 { makeCondition(LogicTriggerHost, QString(), "hello.com") });
        addSkinAction(t, ActionSourceClick, ActionTypeSetText, "x")->actionValue = "hello";
        // For this action type the value to set sits in the second value field, while the target
        // "v" names the variable.
        QSharedPointer<SkinElementAction> set = addSkinAction(t, ActionSourceClick, ActionTypeSetVariableValue, "v");
        set->actionValue2 = "hello";
        addFilter(set, { makeCondition(LogicTriggerPlaceholder, QString(), "hello") });
    }
    return model;
}

} // namespace

// Table-driven tests: each slot ending in _data supplies the rows for the slot of the same name,
// and Qt Test runs that slot once per row. The last test and resultFields stand alone, since they
// check several objects together instead of one text.
class TestSkinValueSearch : public QObject
{
    Q_OBJECT

private slots:
    void searches_data();
    void searches();
    void resultFields();
    void referenceMark_data();
    void referenceMark();
    void renameInPlace_data();
    void renameInPlace();
    void replaceElementIds_data();
    void replaceElementIds();
    void replaceElementIdsDoesNotChain();
};

// Every row names a fixture, a scope and a term, and lists the exact hits in order. The strings
// have the form made by describe, with the hit in bold, so a changed label, order or number of
// hits fails the row.
void TestSkinValueSearch::searches_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("scope");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QStringList>("expected");

    // The column is an int, so the enumerators are converted here once; the test casts them back
    // to a scope.
    const int values = ZvSkinSearch::Values;
    const int variables = ZvSkinSearch::Variables;
    // The action value is "{node2}", which contains the term, so the empty list shows that node
    // links are left out.
    QTest::newRow("node link never reported") << "links" << values << "node2" << QStringList{};
    QTest::newRow("address reported") << "links" << values << "gallery"
                                      << QStringList{
                                             "ActionValue: Action (Mouse Click -> Go to URL) - URL: <b>gallery</b>.html"
                                         };
    // With the YouTube type "clip.mp4" also contains the term but is not reported; the next row
    // has the same data with an address type and gives both hits.
    QTest::newRow("youtube: the poster only")
        << "youtube" << values << "clip" << QStringList{ "PosterFrameFile: Poster Frame File: <b>clip</b>.jpg" };
    QTest::newRow("video address and poster")
        << "video url" << values << "clip"
        << QStringList{ "VideoFile: File: <b>clip</b>.mp4", "PosterFrameFile: Poster Frame File: <b>clip</b>.jpg" };
    // Two variables with two matching texts each could give four hits, but two are expected: the
    // initial value from the Text variable and the compare value from the Number variable.
    QTest::newRow("init value of Text only, compare value of others only")
        << "variables" << values << "hello"
        << QStringList{ "VariableInitValue: Variable Init Value: <b>hello</b> world",
                        "LogicCompareValue: Logic Block - Trigger (Variable) - Compare Value: <b>hello</b>" };
    QTest::newRow("two filter conditions, one hit")
        << "filter" << variables << "count"
        << QStringList{ "ActionFilterVariable: Action (Mouse Click -> Set Value) - Action Filter - Variable in "
                        "Condition: <b>count</b>" };
    // One row of the table gives two hits, told apart by their target. Both carry the row's tag
    // "r1" as key, which is what describe prints in square brackets.
    QTest::newRow("cloner row title and description")
        << "cloner" << values << "total"
        << QStringList{ "TableTitle: Table Title - Tag (r1): <b>Total</b> title [r1]",
                        "TableDescription: Table Description - Tag (r1): <b>Total</b> text [r1]" };
    // The same text and term as in the next row. The scope decides whether the hit is a plain Text
    // one or a TextVariable one, and so what a later replace acts on.
    QTest::newRow("text reference under Everywhere")
        << "text" << int(ZvSkinSearch::Everywhere) << "count" << QStringList{ "Text: Text: Total $(*<b>count</b>)" };
    QTest::newRow("text reference under Variables")
        << "text" << variables << "count" << QStringList{ "TextVariable: Text: Total $(*<b>count</b>)" };
    // Three hits from four matching conditions: two from the element's block and one from the
    // variable's. The elements come before the variables.
    QTest::newRow("block conditions: every one; a variable's: the first")
        << "conditions" << variables << "count"
        << QStringList{ "LogicConditionVariable: Logic Block (Visible) - Variable in Condition: <b>count</b>",
                        "LogicConditionVariable: Logic Block (Visible) - Variable in Condition: <b>count</b>",
                        "LogicConditionVariable: Logic Block - Variable in Condition: <b>count</b>" };
    // The element "list" gives its filter tag, table tag, block condition and action filter before
    // the marker "m2" gives its tag. "m1" is missing because its tag is a node link. The first two
    // hits carry the full tag as key, such as "sale1" for a hit on "sale".
    QTest::newRow("tags")
        << "tags" << int(ZvSkinSearch::Tags) << "sale"
        << QStringList{ "FilterTag: Filter Tag: <b>sale</b> [sale]", "TableTag: Table Tag: <b>sale</b>1 [sale1]",
                        "LogicCompareValue: Logic Block (Visible) - Trigger (Tags) - Compare Value: <b>sale</b>",
                        "ActionFilterCompareValue: Action (Mouse Click -> Set Value) - Action Filter - Trigger "
                        "(Cloner Tag/ID) - Compare Value: <b>sale</b>",
                        "MarkerTag: Marker Tag: <b>sale</b>node" };
    // One element with a match in six places, which fixes the order within an element: CSS
    // classes, logic blocks, then the actions in turn, each with its value before its filter. The
    // last two hits come from the same action.
    QTest::newRow("values in step order")
        << "values" << values << "hello"
        << QStringList{ "CssClasses: CSS Classes: <b>hello</b>-class",
                        "LogicValue: Logic Block (Text) - Text: <b>Hello</b> $(*name) there",
                        "LogicCompareValue: Logic Block (Text) - Trigger (Host) - Compare Value: <b>hello</b>.com",
                        "ActionValue: Action (Mouse Click -> Set Value) - Action Value: <b>hello</b>",
                        "ActionVariableValue: Action (Mouse Click -> Set Variable Value) - Action Value: <b>hello</b>",
                        "ActionFilterCompareValue: Action (Mouse Click -> Set Variable Value) - Action Filter - "
                        "Trigger (Placeholder) - Compare Value: <b>hello</b>" };
}

void TestSkinValueSearch::searches()
{
    QFETCH(QString, fixture);
    QFETCH(int, scope);
    QFETCH(QString, term);
    QFETCH(QStringList, expected);

    // Comparing whole lists checks the count, the order and the text at once, and describe frees
    // the results even when the comparison fails.
    QCOMPARE(describe(runSearch(makeFixture(fixture), term, ZvSkinSearch::SearchScope(scope))), expected);
}

// What Replace needs besides the text: the action, the block and the trigger of each hit.
void TestSkinValueSearch::resultFields()
{
    QSharedPointer<SkinModel2> model = makeFixture("values");
    // The fixture adds a single element under the root, so the first child is the one that all the
    // hits must point to.
    QSharedPointer<SkinElement> t = model->root->children.first();
    const QList<SearchResult *> results = runSearch(model, "hello", ZvSkinSearch::Values);
    // The indexes used below rely on the order fixed by the "values in step order" row. The size
    // is checked first because a failed QCOMPARE leaves the function before any index is used.
    QCOMPARE(results.size(), 6);
    for (SearchResult *r : results) {
        QCOMPARE(r->element, t);
        QVERIFY(r->checked);
        // A hit inside an element has no variable; the variable hits further down are the reverse,
        // with a variable and a null element.
        QCOMPARE(r->variable, nullptr);
    }
    // The CSS class hit does not come from an action, which the index shows as -1. Real indexes
    // start at 0, so 0 must not be read as "none".
    QCOMPARE(results[0]->actionIndex, -1);
    QCOMPARE(results[1]->logicBlock, t->logicBlocks.first());
    // The field is a plain int, so the trigger is converted for the comparison.
    QCOMPARE(results[2]->conditionTrigger, int(LogicTriggerHost));
    QCOMPARE(results[3]->actionIndex, 0);
    QCOMPARE(results[4]->actionIndex, 1);
    // The value hit and the filter hit of the second action share index 1; the target and the
    // trigger tell them apart.
    QCOMPARE(results[5]->actionIndex, 1);
    QCOMPARE(results[5]->conditionTrigger, int(LogicTriggerPlaceholder));
    qDeleteAll(results);

    QSharedPointer<SkinModel2> variables = makeFixture("variables");
    // The term occurs in texts and not in variable names, yet the Variables scope finds the same
    // two places as the Values scope does.
    const QList<SearchResult *> hits = runSearch(variables, "hello", ZvSkinSearch::Variables);
    QCOMPARE(hits.size(), 2);
    QCOMPARE(hits[0]->variable, variables->variables[0]);
    QCOMPARE(hits[0]->element, QSharedPointer<SkinElement>());
    // The second hit belongs to the Number variable and carries the variable's own block, the same
    // shared object and not a copy.
    QCOMPARE(hits[1]->logicBlock, variables->variables[1]->logicBlock);
    qDeleteAll(hits);
}

// The flag is true where the name was found inside $(*...) in a longer text and false where the
// field is the bare name. A replace needs to know which, as only part of the text may change in
// the first case.
void TestSkinValueSearch::referenceMark_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("reference");

    QTest::newRow("action value") << int(SearchResult::ActionValue) << true;
    QTest::newRow("second value") << int(SearchResult::ActionVariableValue) << true;
    QTest::newRow("address") << int(SearchResult::ExternalUrl) << true;
    QTest::newRow("text") << int(SearchResult::TextVariable) << true;
    QTest::newRow("bare name") << int(SearchResult::ActionSourceVariable) << false;
}

// One document holds all five fields at once and each row picks its own hit by target, so the rows
// also show that the fields do not disturb one another.
void TestSkinValueSearch::referenceMark()
{
    QFETCH(int, target);
    QFETCH(bool, reference);

    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<SkinElement> t = add<SkinElementText>(model, model->root, "t");
    asText(t)->text = "Count: $(*count)";
    QSharedPointer<SkinElementAction> action = addSkinAction(t, ActionSourceClick, ActionTypeSetText, "x");
    action->actionValue = "Hi $(*count)";
    action->actionValue2 = "x$(*count)";
    // This field is the name itself without $(*...), the one case here that expects no reference
    // mark.
    action->actionVariableName = "count";
    static_cast<SkinElementExternal *>(add<SkinElementExternal>(model, model->root, "web").data())->url =
        "page.html?n=$(*count)";

    const QList<SearchResult *> results = runSearch(model, "count", ZvSkinSearch::Variables);
    // Several results are expected here, so the hit is looked up by its target rather than by
    // position.
    const auto hit =
        std::find_if(results.cbegin(), results.cend(), [&](SearchResult *r) { return r->target == target; });
    // Must come before the iterator is dereferenced: QVERIFY returns from the function when the
    // target was not found.
    QVERIFY(hit != results.cend());
    QCOMPARE((*hit)->variableReference, reference);
    qDeleteAll(results);
}

// The first column is a key into the table of fields in the test. Rows with equal before and after
// texts check that nothing is renamed.
void TestSkinValueSearch::renameInPlace_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // The word "counter" also begins with the searched name. Only the part inside $(*...) may
    // change, so "counter $(*count)" becomes "counter $(*count_1)" and not "count_1er
    // $(*count_1)".
    QTest::newRow("action value") << "value"
                                  << "counter $(*count)"
                                  << "counter $(*count_1)";
    QTest::newRow("second value") << "value2"
                                  << "counter $(*count)"
                                  << "counter $(*count_1)";
    QTest::newRow("address") << "url"
                             << "counter.html?c=$(*count)"
                             << "counter.html?c=$(*count_1)";
    QTest::newRow("text") << "text"
                          << "count: $(*count)"
                          << "count: $(*count_1)";
    QTest::newRow("logic text") << "logic text"
                                << "counter $(*count)"
                                << "counter $(*count_1)";
    // Renaming respects case, unlike the searches that report hits: a reference to "Count" is
    // another variable than "count" and stays.
    QTest::newRow("reference of another case") << "value"
                                               << "$(*Count)"
                                               << "$(*Count)";
    QTest::newRow("source variable") << "source"
                                     << "count"
                                     << "count_1";
    // A bare name has to match as a whole, so "counter" is not turned into "count_1er".
    QTest::newRow("longer name") << "source"
                                 << "counter"
                                 << "counter";
    // The target of a Set Variable Value action names a variable, so it belongs to this renaming
    // and not to the renaming of element ids.
    QTest::newRow("set variable target") << "set target"
                                         << "count"
                                         << "count_1";
    // A search reports one hit for the whole filter, but a rename has to reach every condition, or
    // the filter would still refer to the old name.
    QTest::newRow("both filter conditions") << "filter"
                                            << "count"
                                            << "count_1";
    QTest::newRow("logic condition") << "logic condition"
                                     << "count"
                                     << "count_1";
}

void TestSkinValueSearch::renameInPlace()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, after);

    QSharedPointer<SkinModel2> model = newModel();
    // The label and the external element are nested in this container, so the rename reaches them
    // only by walking down from it.
    QSharedPointer<SkinElement> group = add<SkinElementContainer>(model, model->root, "group");
    QSharedPointer<SkinElement> label = add<SkinElementText>(model, group, "label");
    QSharedPointer<SkinElement> web = add<SkinElementExternal>(model, group, "web");
    // Emptied so that the text holds a variable name only in the row that writes one there.
    asText(label)->text = QString();
    QSharedPointer<SkinElementAction> setText = addSkinAction(label, ActionSourceClick, ActionTypeSetText, "x");
    QSharedPointer<SkinElementAction> setVariable = addSkinAction(label, ActionSourceClick, ActionTypeSetVariableValue);
    // The conditions start without a variable name; the row under test fills both in through the
    // pointers below.
    addFilter(setText,
              { makeCondition(LogicTriggerVariable, QString()), makeCondition(LogicTriggerVariable, QString()) });
    QSharedPointer<SkinElementLogicBlock> block =
        addBlock(label, LogicPropertyText, QString(), { makeCondition(LogicTriggerVariable, QString()) });
    const QSharedPointer<SkinElementLogicExpression> filter = setText->filterExpressions.first();

    // Each key maps to the addresses of the members it stands for, so one loop can write and check
    // any field. The pointers stay valid because the objects are held by shared pointers until the
    // end of the test. The "filter" key has two addresses; the others have one.
    QHash<QString, QList<QString *>> fields{
        { "value", { &setText->actionValue } },
        { "value2", { &setText->actionValue2 } },
        { "url", { &static_cast<SkinElementExternal *>(web.data())->url } },
        { "text", { &asText(label)->text } },
        { "logic text", { &block->expressions.first()->newValue } },
        { "source", { &setText->actionVariableName } },
        { "set target", { &setVariable->actionTarget } },
        { "filter", { &filter->conditions[0]->variableName, &filter->conditions[1]->variableName } },
        { "logic condition", { &block->expressions.first()->conditions.first()->variableName } },
    };
    // An unknown key would yield an empty list and both loops would do nothing, so each field name
    // in the rows has to be present in the table.
    for (QString *f : fields.value(field))
        *f = before;

    // As the component drop renames a variable of the dropped elements.
    ZvSkinSearch engine(model);
    // The search methods read these public fields when they run, so all of them are set before the
    // first call.
    engine.term = "count";
    engine.replacement = "count_1";
    engine.exactMatch = true;
    // Switches the engine from collecting hits to writing the replacement straight into the
    // fields.
    engine.replaceInPlace = true;
    engine.scope = ZvSkinSearch::Variables;
    QList<SearchResult *> results;
    // searchVariables handles one element at a time, so the caller supplies the walk: breadthFirst
    // lists the container and its descendants.
    for (const QSharedPointer<SkinElement> &e : ZvSkinSearch::breadthFirst({ group }))
        engine.searchVariables(e, results);
    // In this mode nothing is collected even where a field was renamed, so there is nothing to
    // delete.
    QVERIFY(results.isEmpty());
    for (QString *f : fields.value(field))
        QCOMPARE(*f, after);
}

// As in the renaming of variables, the first column selects a field and equal texts mean that it
// must stay. Here the names are element ids, so the rows also cover fields that look alike but
// hold something else.
void TestSkinValueSearch::replaceElementIds_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("target") << "target"
                            << "button"
                            << "button_1";
    // Ids are renamed only on an exact match of case, even though an exact search for an id
    // ignores case.
    QTest::newRow("target in another case stays") << "target"
                                                  << "Button"
                                                  << "Button";
    // Spaces around the id do not prevent the match and are kept: " button " becomes " button_1 ",
    // not "button_1".
    QTest::newRow("target with spaces") << "target"
                                        << " button "
                                        << " button_1 ";
    // The id has to be the whole target. Otherwise "button2", another element, would become
    // "button_12".
    QTest::newRow("target containing the id") << "target"
                                              << "button2"
                                              << "button2";
    // This target names a variable that merely has the same name as the element.
    QTest::newRow("variable target stays") << "set target"
                                           << "button"
                                           << "button";
    QTest::newRow("descendant id") << "child id"
                                   << "button"
                                   << "button_1";
    QTest::newRow("clone as normal") << "normal"
                                     << "button"
                                     << "button_1";
    QTest::newRow("clone as active") << "active"
                                     << "button"
                                     << "button_1";
    // The value of an action aimed at a seek bar is treated as an element id and renamed along.
    // The next row has the same value aimed at a text, where it is ordinary content and stays.
    QTest::newRow("value aimed at a seek bar") << "seek value"
                                               << "button"
                                               << "button_1";
    QTest::newRow("value aimed elsewhere stays") << "text value"
                                                 << "button"
                                                 << "button";
}

void TestSkinValueSearch::replaceElementIds()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, after);

    QSharedPointer<SkinModel2> model = newModel();
    // The seek bar and the text are in the document itself, since the pasted actions aim at them
    // by id and the type of the target decides whether a value is an element reference.
    add<SkinElementSeekbar>(model, model->root, "bar");
    add<SkinElementText>(model, model->root, "label");
    // Pasted elements, not yet in the document.
    QSharedPointer<SkinElement> pasted = addNew<SkinElementContainer>(model, {}, "pasted");
    // The child and the marker hang below the pasted container, which is the only element handed
    // to the engine later.
    QSharedPointer<SkinElement> child = addNew<SkinElementText>(model, pasted, "child");
    QSharedPointer<SkinElement> marker = addNew<SkinElementMarker>(model, pasted, "marker");
    // Created without a target; the row under test writes one.
    QSharedPointer<SkinElementAction> target = addSkinAction(child, ActionSourceClick, ActionTypeSetText);
    QSharedPointer<SkinElementAction> setVariable = addSkinAction(child, ActionSourceClick, ActionTypeSetVariableValue);
    QSharedPointer<SkinElementAction> seek = addSkinAction(child, ActionSourceClick, ActionTypeSetText, "bar");
    QSharedPointer<SkinElementAction> text = addSkinAction(child, ActionSourceClick, ActionTypeSetText, "label");

    // One address per key. A missing key would give a null pointer, which is dereferenced below,
    // so each field name in the rows needs an entry here.
    const QHash<QString, QString *> fields{
        { "target", &target->actionTarget },
        { "set target", &setVariable->actionTarget },
        { "child id", &child->id },
        { "normal", &static_cast<SkinElementMarker *>(marker.data())->normalCloneId },
        { "active", &static_cast<SkinElementMarker *>(marker.data())->activeCloneId },
        { "seek value", &seek->actionValue },
        { "text value", &text->actionValue },
    };
    *fields.value(field) = before;

    ZvSkinSearch engine(model);
    QList<QSharedPointer<SkinElement>> elements{ pasted };
    // The second pair matches nothing in the elements; it is there so that a map with more than
    // one entry is used and an id without a match does no harm.
    engine.replaceElementIds({ { "button", "button_1" }, { "zzz", "zzz_1" } }, elements);
    QCOMPARE(*fields.value(field), after);
    // The call leaves its own settings in the engine. One that is used for an ordinary search
    // afterwards has to have them set anew, or it would go on replacing in place.
    QVERIFY(engine.exactMatch && engine.replaceInPlace);
    QCOMPARE(engine.scope, ZvSkinSearch::Elements);
}

// Each field is renamed once: 'a' -> 'b' and 'b' -> 'c' give 'b' and 'c', not 'c' twice.
void TestSkinValueSearch::replaceElementIdsDoesNotChain()
{
    QSharedPointer<SkinModel2> model = newModel();
    // The first element is the parent of the second, so handing over the parent alone also covers
    // the child.
    QSharedPointer<SkinElement> a = addNew<SkinElementContainer>(model, {}, "a");
    QSharedPointer<SkinElement> b = addNew<SkinElementText>(model, a, "b");
    // The two actions aim at each other's element, so ids and targets both have to go through the
    // overlapping pairs.
    addSkinAction(b, ActionSourceClick, ActionTypeSetText, "a");
    addSkinAction(a, ActionSourceClick, ActionTypeSetText, "b");

    ZvSkinSearch engine(model);
    QList<QSharedPointer<SkinElement>> elements{ a };
    engine.replaceElementIds({ { "a", "b" }, { "b", "c" } }, elements);
    QCOMPARE(a->id, QString("b"));
    QCOMPARE(b->id, QString("c"));
    // The target was "a" and has to follow the element now called "b". Applying the pairs one
    // after the other would take it on to "c", which is the other element.
    QCOMPARE(b->actions.first()->actionTarget, QString("b"));
    QCOMPARE(a->actions.first()->actionTarget, QString("c"));
}

// The GUI-less main is enough because no widgets or windows are created. The moc include after it
// is needed because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestSkinValueSearch)
#include "tst_skinvaluesearch.moc"
