// The editor document: signals, selection, extent, ids and scopes, action targets, icons,
// translation folder, clones, and the warnings of elements and variables.
#include "support/skintestutil.h"
#include "support/threadtimes.h"

#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Each test gets its documents from here. The shared pointer has to exist before the model can be
// given a reference to itself, so the order of these lines is fixed.
QSharedPointer<SkinModel2> newModel()
{
    initConfigMaps();
    QSharedPointer<SkinModel2> model(new SkinModel2());
    // Without this reference the document cannot set itself up; a plain Skin that lacks it ignores
    // clear() altogether.
    model->setSkinWPtr(model);
    return model;
}

// Wraps addNew for the editor document. The cast yields a pointer with the same reference count,
// so the model does not get a second, competing owner.
template <typename T>
QSharedPointer<SkinElement> add(const QSharedPointer<SkinModel2> &model, const QSharedPointer<SkinElement> &parent,
                                const QString &id = QString())
{
    return addNew<T>(model.staticCast<Skin>(), parent, id);
}

// Builds an expression with a single condition that names a variable. The block may be null, as
// for the filters of an action; the property then falls back to LogicPropertyPosition.
QSharedPointer<SkinElementLogicExpression> variableExpression(SkinElementLogicBlock *block, const QString &name)
{
    QSharedPointer<SkinElementLogicExpression> expression(
        new SkinElementLogicExpression(block, block ? block->logicProperty : LogicPropertyPosition));
    QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition(expression));
    condition->logicTrigger = LogicTriggerVariable;
    condition->variableName = name;
    expression->conditions.append(condition);
    return expression;
}

// The block is created first because the expression is built from it, and is attached to the
// element last. Nothing checks whether the name exists, so tests use this for known, unknown and
// empty names alike.
void addVariableBlock(const QSharedPointer<SkinElement> &element, SkinElementLogicProperty property,
                      const QString &name)
{
    QSharedPointer<SkinElementLogicBlock> block(new SkinElementLogicBlock(element, property));
    block->expressions.append(variableExpression(block.data(), name));
    element->logicBlocks.append(block);
}

// The model's list takes the raw pointer and the caller gets the same one back, valid for as long
// as the variable exists. Two calls with one name would add two variables.
SkinVariable *addVariable(const QSharedPointer<SkinModel2> &model, const QString &name)
{
    auto *variable = new SkinVariable();
    variable->name = name;
    model->variables.append(variable);
    return variable;
}

// An element without an entry yields an empty list here, so this cannot tell a missing entry from
// an empty one. Tests that care about a missing entry ask contains() instead.
QList<SkinElementWarning> warningsOf(const QSharedPointer<SkinModel2> &model, const QSharedPointer<SkinElement> &e)
{
    return model->elementWarnings.value(e);
}

} // namespace

// Each slot builds its own documents, so the tests share no model. The warning tests follow one
// path: fill the document, run a generate call, then read the maps it leaves behind. The one
// change to the whole process is in fileWarnings, which moves the current folder to the root and
// leaves it there.
class TestSkinModel2 : public QObject
{
    Q_OBJECT

private slots:
    // The trailing underscore is needed because Qt defines signals as a macro.
    void signals_();
    void extent();
    void treeQuestions();
    void idUse();
    void scopes();
    void uniqueIds();
    void actionTargets();
    void translationsFolder();
    void elementPixmaps();
    void cloneIsIndependent();
    void loadKeepsWarnings();
    void elementWarnings();
    void fileWarnings();
    void variableWarnings();
    void indexedScopesAgree();
    void speed();
};

// The spy counts up over the whole test, so each number below is the previous one plus the signals
// of the calls in between. Adding a call in the middle shifts every later number.
void TestSkinModel2::signals_()
{
    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<SkinElement> a = add<SkinElementContainer>(model, model->root, "a");
    QSharedPointer<SkinElement> b = add<SkinElementContainer>(model, model->root, "b");
    // Created after the two elements were added, so signals from the setup are not counted.
    QSignalSpy spy(model.data(), &SkinModel2::changed);

    // The root cannot become the active element, yet the call still reports one change.
    model->setActiveElement(model->root);
    QVERIFY(!model->activeElement);
    QCOMPARE(spy.count(), 1);
    // The root is never part of the selection, so neither call does anything and no signal
    // follows.
    model->selectElement(model->root);
    model->deselectElement(model->root);
    QCOMPARE(spy.count(), 1);
    // Selecting twice counts once: the second call finds the element already selected and neither
    // adds it again nor signals.
    model->selectElement(a);
    model->selectElement(a);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(model->selection.size(), 1);
    // b was never selected, so this is silent too.
    model->deselectElement(b);
    QCOMPARE(spy.count(), 2);
    model->deselectElement(a);
    QCOMPARE(spy.count(), 3);

    // Clicking an element in the tree: deselect, then activate (two changes).
    static_cast<SkinElementResizable *>(a.data())->width = 50;
    static_cast<SkinElementResizable *>(a.data())->height = 25;
    model->changeActiveElement(a);
    QCOMPARE(spy.count(), 5);
    QCOMPARE(model->activeElement, a);
    QCOMPARE(model->selection, QList<QSharedPointer<SkinElement>>{ a });
    // Activating the element stored its width divided by its height, 50 / 25 = 2.0.
    QCOMPARE(static_cast<SkinElementResizable *>(a.data())->aspectRatio, 2.0f);
    // An empty pointer clears the active element and the selection together with a single signal.
    model->changeActiveElement({});
    QCOMPARE(spy.count(), 6);
    QVERIFY(model->selection.isEmpty());

    // Each of these three calls signals once, from 6 to 9, even with the root or a null sound as
    // argument.
    model->setTargetHighlightElement(model->root);
    model->setActiveSound(nullptr);
    model->update();
    QCOMPARE(spy.count(), 9);
    // With nothing expanded, an empty pointer is no change and stays silent.
    model->setExpandElement({});
    QCOMPARE(spy.count(), 9);

    QSignalSpy variables(model.data(), &SkinModel2::variableSelected);
    SkinVariable *v = addVariable(model, "v");
    model->selectVariable(v);
    QCOMPARE(variables.count(), 1);
    // The signal passes on the variable's own pointer, not a copy, so a receiver can edit the
    // variable through it.
    QCOMPARE(variables.first().first().value<SkinVariable *>(), v);
}

// The extent is the window rectangle, grown by whatever sticks out of it, or the area of one
// container while that container is expanded.
void TestSkinModel2::extent()
{
    QSharedPointer<SkinModel2> model = newModel();
    // Puts the four edges into one list, in the order left, top, right, bottom, so a failure
    // concerns the whole rectangle.
    auto extentOf = [&] {
        return QList<double>{ model->extent.left, model->extent.top, model->extent.right, model->extent.bottom };
    };
    QCOMPARE(extentOf(), QList<double>({ 0, 0, 640, 480 }));
    QSharedPointer<SkinElement> sized = add<SkinElementContainer>(model, model->root);
    static_cast<SkinElementResizable *>(sized.data())->width = 50;
    sized->setX(700);
    // Moving an element does not bring the extent up to date in this test; the call is made after
    // each round of changes.
    model->updateExtent();
    // The right edge is 700 + 50 = 750. The other edges stay those of the 640 by 480 window.
    QCOMPARE(extentOf(), QList<double>({ 0, 0, 750, 480 }));
    // Moved back inside the window, so that only the marker affects the next result.
    sized->setX(0);
    QSharedPointer<SkinElement> plain = add<SkinElementMarker>(model, model->root);
    plain->setX(700);
    plain->setY(-10);
    model->updateExtent();
    // The marker adds just its position: 700 becomes the right edge and -10 the top. An extent can
    // therefore start at negative coordinates.
    QCOMPARE(extentOf(), QList<double>({ 0, -10, 700, 480 }));
    plain->setX(0);
    plain->setY(0);

    QSharedPointer<SkinElement> container = add<SkinElementContainer>(model, model->root);
    auto *c = static_cast<SkinElementResizable *>(container.data());
    c->width = 200;
    c->height = 100;
    container->setX(100);
    container->setY(50);
    QSharedPointer<SkinElement> child = add<SkinElementContainer>(model, container);
    static_cast<SkinElementResizable *>(child.data())->width = 60;
    child->setX(260);
    child->setY(60);
    QSignalSpy spy(model.data(), &SkinModel2::changed);
    model->setExpandElement(container);
    QVERIFY(model->expanded);
    // The container covers 100 to 300 across and 50 to 150 down. The child's position counts in
    // document coordinates, so its right edge is 260 + 60 = 320, not 100 + 260 + 60, and it widens
    // the extent. The window plays no part here.
    QCOMPARE(extentOf(), QList<double>({ 100, 50, 320, 150 }));
    // Expanding the root means leaving the expanded view, which brings the window's extent back.
    model->setExpandElement(model->root);
    QVERIFY(!model->expanded);
    QCOMPARE(extentOf(), QList<double>({ 0, 0, 640, 480 }));
    // One signal for each of the two calls. Both also recomputed the extent themselves, with no
    // call to updateExtent().
    QCOMPARE(spy.count(), 2);
}

// Builds the chain root, a, b, c. The parent questions look at all ancestors but not at the
// element itself, so each is asked once for a descendant and once for the element that carries the
// flag.
void TestSkinModel2::treeQuestions()
{
    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<SkinElement> a = add<SkinElementContainer>(model, model->root, "a");
    QSharedPointer<SkinElement> b = add<SkinElementContainer>(model, a, "b");
    QSharedPointer<SkinElement> c = add<SkinElementContainer>(model, b, "c");
    QVERIFY(!model->parentSelected(c));
    model->selectElement(a);
    QVERIFY(model->parentSelected(c));
    // a is itself selected, but none of its ancestors is.
    QVERIFY(!model->parentSelected(a));
    QVERIFY(model->parentGuiVisible(c));
    a->guiVisible = false;
    QVERIFY(!model->parentGuiVisible(c));
    // Hiding a affects what lies below it; the answer for a depends on its ancestors only.
    QVERIFY(model->parentGuiVisible(a));
    QVERIFY(!model->parentGuiLocked(c));
    b->guiLocked = true;
    QVERIFY(model->parentGuiLocked(c));
    // Likewise for locking: b is locked itself, but nothing above it is.
    QVERIFY(!model->parentGuiLocked(b));
    QVERIFY(model->isChildOfElement(c, a));
    // Any depth counts, and the root is an ancestor like any other.
    QVERIFY(model->isChildOfElement(c, model->root));
    QVERIFY(!model->isChildOfElement(a, c));
    QVERIFY(!model->isChildOfElement({}, a));
    // Created with no parent, so the way up ends at once without meeting the root.
    QSharedPointer<SkinElement> loose = addNew<SkinElementContainer>(model.staticCast<Skin>(), {});
    QVERIFY(!model->isChildOfElement(loose, model->root));
}

// A plain text has to equal an id exactly, including case. A leading # makes the rest a regular
// expression, and a leading % finds the rest inside an id.
void TestSkinModel2::idUse()
{
    QSharedPointer<SkinModel2> model = newModel();
    QVERIFY(!model->isElementIdUsed("#"));
    // Elements without an id do not count: the bare #, whose empty pattern would match any text,
    // still finds nothing.
    add<SkinElementContainer>(model, model->root, "");
    QVERIFY(!model->isElementIdUsed("#"));
    add<SkinElementContainer>(model, model->root, "btn_play");
    QVERIFY(model->isElementIdUsed("btn_play"));
    QVERIFY(!model->isElementIdUsed("Btn_play"));
    QVERIFY(model->isElementIdUsed("#^btn"));
    // "play" occurs inside "btn_play", so this matches, while the anchored "#^play" below fails
    // because the id starts with "btn".
    QVERIFY(model->isElementIdUsed("%play"));
    QVERIFY(!model->isElementIdUsed("#^play"));
    // A lone bracket after the prefix is simply not found; it causes no error.
    QVERIFY(!model->isElementIdUsed("%["));
    // The same question as at the start, now answered with yes because an element with an id
    // exists.
    QVERIFY(model->isElementIdUsed("#"));
}

// Ids have to be unique within a scope, not in the whole document. The subtree of a hotspot and
// that of an outermost cloner each form one, and everything else is the global part.
void TestSkinModel2::scopes()
{
    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<SkinElement> h1 = add<SkinElementHotspot>(model, model->root, "h");
    QSharedPointer<SkinElement> h2 = add<SkinElementHotspot>(model, model->root, "h");
    QSharedPointer<SkinElement> t1 = add<SkinElementText>(model, h1, "Title");
    QSharedPointer<SkinElement> t2 = add<SkinElementText>(model, h2, "Title");
    // The two titles sit in different hotspots, so they do not clash with each other.
    QVERIFY(model->isElementIdUniqueInScope(t1));
    QVERIFY(model->isElementIdUniqueInScope(t2));
    // The templates themselves belong to the global part.
    QVERIFY(!model->isElementIdUniqueInScope(h1));
    // No element means no clash.
    QVERIFY(model->isElementIdUniqueInScope({}));

    // A global id must differ from those inside the templates as well, so this one title makes t1
    // and itself ambiguous at the same time.
    QSharedPointer<SkinElement> global = add<SkinElementText>(model, model->root, "Title");
    QVERIFY(!model->isElementIdUniqueInScope(t1));
    QVERIFY(!model->isElementIdUniqueInScope(global));
    // Takes the clash away again, so the cloner checks below start from unique titles.
    global->id = "Other";

    // Two cloners nested in one outermost cloner share a scope; a template and an outside cloner do not.
    QSharedPointer<SkinElement> outer = add<SkinElementCloner>(model, model->root, "outer");
    QSharedPointer<SkinElement> inner1 = add<SkinElementCloner>(model, outer, "inner1");
    QSharedPointer<SkinElement> inner2 = add<SkinElementCloner>(model, outer, "inner2");
    QSharedPointer<SkinElement> x1 = add<SkinElementText>(model, inner1, "x");
    QSharedPointer<SkinElement> x2 = add<SkinElementText>(model, inner2, "x");
    // inner1 and inner2 do not open scopes of their own, because the outermost cloner decides; the
    // two x elements therefore clash.
    QVERIFY(!model->isElementIdUniqueInScope(x1));
    QSharedPointer<SkinElement> other = add<SkinElementCloner>(model, model->root, "other");
    QSharedPointer<SkinElement> inCloner = add<SkinElementText>(model, other, "Title");
    // This title shares its id with t1 and t2, but a cloner's scope and a hotspot's scope are kept
    // apart.
    QVERIFY(model->isElementIdUniqueInScope(inCloner));
    QVERIFY(model->isElementIdUniqueInScope(t1));
}

// The result is the base name, the separator and the first free number, counting from 1. The
// second request gives "Container 2" because "Container 1" exists by then.
void TestSkinModel2::uniqueIds()
{
    QSharedPointer<SkinModel2> model = newModel();
    add<SkinElementContainer>(model, model->root, "Container");
    QCOMPARE(model->getUniqueId("Container", QLatin1Char(' ')), QStringLiteral("Container 1"));
    add<SkinElementContainer>(model, model->root, "Container 1");
    QCOMPARE(model->getUniqueId("Container", QLatin1Char(' ')), QStringLiteral("Container 2"));
    // A number is added even though "btn" itself is still free; the base name is never returned
    // bare here.
    QCOMPARE(model->getUniqueId("btn", QLatin1Char('_')), QStringLiteral("btn_1"));
}

// What makes a target valid depends on the type of the action: an element id, a keyword or a
// pattern for some, a variable name for others, and no check at all for the rest.
void TestSkinModel2::actionTargets()
{
    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<SkinElement> e = add<SkinElementContainer>(model, model->root, "e");
    addVariable(model, "score");
    // Every call adds one more action to e and asks about that one. The actions pile up during the
    // test, but each question concerns only the new action.
    auto valid = [&](SkinElementActionType type, const QString &target) {
        return model->isActionTargetValid(addSkinAction(e, ActionSourceClick, type, target));
    };
    QVERIFY(valid(ActionTypeHide, "$self"));
    QVERIFY(valid(ActionTypeHide, "_parent"));
    // Keywords are case-sensitive, and no element has this text as its id yet.
    QVERIFY(!valid(ActionTypeHide, "$Self"));
    // An empty target counts as valid.
    QVERIFY(valid(ActionTypeHide, ""));
    QVERIFY(valid(ActionTypeHide, "e"));
    // A target may be a pattern with the same # prefix that isElementIdUsed understands.
    QVERIFY(valid(ActionTypeHide, "#^e$"));
    // Once an element really has this id, the target rejected above becomes valid as an ordinary
    // id.
    add<SkinElementContainer>(model, model->root, "$Self");
    QVERIFY(valid(ActionTypeHide, "$Self"));
    // The document has no sounds at all, so this shows that the target of this type is not looked
    // up.
    QVERIFY(valid(ActionTypePlaySound, "anything"));
    // "score" is the name of a variable and not of any element, so this type is checked against
    // the variables.
    QVERIFY(valid(ActionTypeSetVariableValue, "score"));
    QVERIFY(!valid(ActionTypeSetVariableValue, "missing"));
    QCOMPARE(model->getActionTargetString(addSkinAction(e, ActionSourceClick, ActionTypeHide, "e")),
             QStringLiteral("e"));
    // Types without a target show none and are always valid.
    QCOMPARE(model->getActionTargetString(addSkinAction(e, ActionSourceClick, ActionTypeNone, "e")), QString());
    // Unlike the same text on a hide action, a missing name is no problem here, because this type
    // does not use its target.
    QVERIFY(valid(ActionTypeNone, "nothing"));
}

// The folder lies next to the skin file, and its name is the file name up to the first dot plus
// "_translations": "dark.alt.zvsk" gives "dark_translations". The path is worked out from fileName
// alone; neither file nor folder has to exist.
void TestSkinModel2::translationsFolder()
{
    QSharedPointer<SkinModel2> model = newModel();
    model->fileName = "/skins/dark.alt.zvsk";
    QCOMPARE(model->translationsFolder().path(), QStringLiteral("/skins/dark_translations"));
}

// Compares the icon of each element kind with the resource image it should come from, scaled in
// the same way.
void TestSkinModel2::elementPixmaps()
{
    QSharedPointer<SkinModel2> model = newModel();
    // No element and the root both yield a null pixmap, so a caller has to be ready for one.
    QVERIFY(model->elementPixmap({}, 30).isNull());
    QVERIFY(model->elementPixmap(model->root, 30).isNull());
    const QList<QSharedPointer<SkinElement>> elements = {
        add<SkinElementScrollarea>(model, model->root), add<SkinElementExternal>(model, model->root),
        add<SkinElementText>(model, model->root),       add<SkinElementSeekbar>(model, model->root),
        add<SkinElementRectangle>(model, model->root),  add<SkinElementButton>(model, model->root),
        add<SkinElementImage>(model, model->root),      add<SkinElementContainer>(model, model->root),
        add<SkinElementSvg>(model, model->root),        add<SkinElementLottie>(model, model->root),
        add<SkinElementPdf>(model, model->root),        add<SkinElementHotspot>(model, model->root),
        add<SkinElementMarker>(model, model->root),     add<SkinElementTimer>(model, model->root),
        add<SkinElementCloner>(model, model->root),     add<SkinElementVideo>(model, model->root),
        add<SkinElementCode>(model, model->root)
    };
    // Paired with the elements above by position, and also the middle part of the resource file
    // name. A new kind has to go into both lists at the same place.
    const QStringList names = { "scrollarea", "external",  "text",   "seekbar", "rectangle", "button",
                                "image",      "container", "svg",    "lottie",  "pdf",       "hotspot",
                                "marker",     "timer",     "cloner", "video",   "code" };
    QSet<qint64> distinct;
    for (int i = 0; i < elements.size(); ++i) {
        const QPixmap pixmap = model->elementPixmap(elements.at(i), 30);
        QVERIFY2(!pixmap.isNull(), qPrintable(names.at(i)));
        // size() counts device pixels, so with a pixel ratio of 2 an icon of 30 has to hold 60 by
        // 60 pixels.
        QCOMPARE(pixmap.size(), QSize(30, 30) * pixmap.devicePixelRatio());
        const QPixmap expected(QStringLiteral(":/images/element_%1.png").arg(names.at(i)));
        QVERIFY2(!expected.isNull(), qPrintable(names.at(i)));
        // Pixels are compared one by one, so the expected image needs the same smooth scaling and
        // ignored aspect ratio as the model uses.
        QCOMPARE(pixmap.toImage(),
                 expected.scaled(pixmap.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation).toImage());
        distinct.insert(expected.cacheKey());
    }
    // Each separately loaded image has its own cache key, so the number also fails when an entry
    // is dropped from the lists or a name is listed twice.
    QCOMPARE(distinct.size(), 17);
}

// A cloned document shares no elements with its source, unlike a copied element, whose children
// stay shared. The changes go in both directions, since a one-way check could miss a shared part.
void TestSkinModel2::cloneIsIndependent()
{
    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<SkinElement> text = add<SkinElementText>(model, model->root, "title");
    static_cast<SkinElementText *>(text.data())->text = "Hello";
    QSharedPointer<SkinModel2> copy = newModel();
    copy->clone(model.data());
    // The cast gives null both when nothing is found and when the element has another type; the
    // next line catches either case. The raw pointer stays valid because the tree of the copy
    // holds the element.
    auto *copied = dynamic_cast<SkinElementText *>(copy->root->findElement("title", false).data());
    QVERIFY(copied);
    QCOMPARE(copied->text, QStringLiteral("Hello"));
    copied->text = "Changed";
    copy->root->children.first()->id = "renamed";
    QCOMPARE(static_cast<SkinElementText *>(text.data())->text, QStringLiteral("Hello"));
    QCOMPARE(text->id, QStringLiteral("title"));
    // Now the other way round: a change to the source must not reach the copy.
    static_cast<SkinElementText *>(text.data())->text = "Again";
    QCOMPARE(copied->text, QStringLiteral("Changed"));
}

// Shows that load() brings the warnings up to date by itself, as no generate call appears in this
// test.
void TestSkinModel2::loadKeepsWarnings()
{
    QTemporaryDir dir;
    QSharedPointer<SkinModel2> source = newModel();
    add<SkinElementContainer>(source, source->root, "Button");
    add<SkinElementContainer>(source, source->root, "Button");
    const QString path = dir.filePath("two.zvsk");
    QVERIFY(source->save(path, false));

    QSharedPointer<SkinModel2> model = newModel();
    // Selects an element that the load is about to replace. The selection must be empty
    // afterwards, or it would keep pointing at an element that is no longer in the document.
    model->selectElement(add<SkinElementContainer>(model, model->root));
    QVERIFY(model->load(path));
    QVERIFY(model->selection.isEmpty());
    // Both elements are named "Button" and each gets the warning, not only the second one.
    QCOMPARE(model->elementWarnings.size(), 2);
    for (const QList<SkinElementWarning> &list : qAsConst(model->elementWarnings))
        QCOMPARE(list, QList<SkinElementWarning>{ ElementWarningIdNotUnique });
    // A failed load still regenerates for what the document holds.
    QVERIFY(!model->load(dir.filePath("missing.zvsk")));
    // The file does not exist, and the two elements from the successful load are still there with
    // their warnings.
    QCOMPARE(model->elementWarnings.size(), 2);
}

// Walks through the warnings in stages on one document. Each stage changes something and generates
// again, which also shows that outdated entries disappear.
void TestSkinModel2::elementWarnings()
{
    QSharedPointer<SkinModel2> model = newModel();
    addVariable(model, "known");
    QSharedPointer<SkinElement> e = add<SkinElementContainer>(model, model->root, "e");
    // Three identical mistakes lead to one warning: an element lists each kind once, however many
    // actions cause it.
    for (int i = 0; i < 3; ++i)
        addSkinAction(e, ActionSourceClick, ActionTypeHide, "missing");
    addSkinAction(e, ActionSourceClick, ActionTypeHide, "$parent");
    addSkinAction(e, ActionSourceClick, ActionTypeSetVariableValue, "nothere");
    model->generateElementWarnings();
    // The order in the list matters to this comparison; the target warning comes before the
    // variable warning.
    QCOMPARE(warningsOf(model, e),
             QList<SkinElementWarning>({ ElementWarningInvalidActionTarget, ElementWarningInvalidSetVariable }));
    // This map is filled only for logic blocks, and e has none.
    QVERIFY(!model->elementWarningProperties.contains(e));

    QSharedPointer<SkinElement> f = add<SkinElementContainer>(model, model->root, "f");
    // The type has no target, so the unknown variable name set next is the only thing wrong with
    // this action.
    QSharedPointer<SkinElementAction> named = addSkinAction(f, ActionSourceClick, ActionTypeNone, QString());
    named->actionVariableName = "gone";
    QSharedPointer<SkinElementAction> filtered = addSkinAction(f, ActionSourceClick, ActionTypeNone, QString());
    // Filters belong to an action, not to a logic block, hence the null block. The second
    // expression, with its empty name, must not add a warning.
    filtered->filterExpressions.append(variableExpression(nullptr, "gone"));
    filtered->filterExpressions.append(variableExpression(nullptr, ""));
    // Two of these four blocks name an unknown variable. That gives a single warning, while the
    // property map lists both properties in the order of the blocks. The known name and the empty
    // one add nothing.
    addVariableBlock(f, LogicPropertyVisible, "gone");
    addVariableBlock(f, LogicPropertyPosition, "gone");
    addVariableBlock(f, LogicPropertyAlpha, "known");
    addVariableBlock(f, LogicPropertyAngle, "");
    model->generateElementWarnings();
    QCOMPARE(warningsOf(model, f),
             QList<SkinElementWarning>({ ElementWarningInvalidActionVariable, ElementWarningInvalidActionFilterVariable,
                                         ElementWarningInvalidLogicVariable }));
    QCOMPARE(model->elementWarningProperties.value(f),
             QList<SkinElementLogicProperty>({ LogicPropertyVisible, LogicPropertyPosition }));

    // Deleting and restoring the variable the filter names.
    filtered->filterExpressions.first()->conditions.first()->variableName = "known";
    // With the action's variable name and the logic blocks gone, the filter is the only place left
    // that names a variable.
    named->actionVariableName.clear();
    f->logicBlocks.clear();
    model->generateElementWarnings();
    // An element with nothing to report has no entry at all, rather than an empty list.
    QVERIFY(!model->elementWarnings.contains(f));
    // Takes the variable out of the list without deleting it, so the same object can be put back
    // below.
    SkinVariable *known = model->variables.takeFirst();
    model->generateElementWarnings();
    QCOMPARE(warningsOf(model, f), QList<SkinElementWarning>{ ElementWarningInvalidActionFilterVariable });
    model->variables.append(known);
    model->generateElementWarnings();
    QVERIFY(!model->elementWarnings.contains(f));

    // Markers: clone ids anywhere in the tree count, inside hotspot templates too.
    QSharedPointer<SkinElement> templ = add<SkinElementHotspot>(model, model->root, "t");
    add<SkinElementContainer>(model, templ, "inTemplate");
    QSharedPointer<SkinElement> marker = add<SkinElementMarker>(model, model->root, "m");
    auto *m = static_cast<SkinElementMarker *>(marker.data());
    // This id belongs to the element inside the hotspot and is found, while "nowhere" is not. Only
    // the warning for the normal clone is left.
    m->activeCloneId = "inTemplate";
    m->normalCloneId = "nowhere";
    model->generateElementWarnings();
    QCOMPARE(warningsOf(model, marker), QList<SkinElementWarning>{ ElementWarningInvalidCloneNormal });
    m->normalCloneId.clear();
    // Ends in the letters of "inTemplate", apart from case, but is no element's whole id, so a
    // partial match is not enough. The cleared normal id brings no warning.
    m->activeCloneId = "Inintemplate";
    model->generateElementWarnings();
    QCOMPARE(warningsOf(model, marker), QList<SkinElementWarning>{ ElementWarningInvalidCloneActive });
    m->activeCloneId.clear();

    // These actions were the last source of warnings, so all three maps have to be empty now, with
    // no leftovers from earlier stages.
    e->actions.clear();
    model->generateElementWarnings();
    QVERIFY(model->elementWarnings.isEmpty());
    QVERIFY(model->elementWarningProperties.isEmpty());
    QVERIFY(model->variableWarnings.isEmpty());
}

// Checks the files that elements refer to on a real temporary folder. Only their existence counts,
// so empty files are enough.
void TestSkinModel2::fileWarnings()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("media"));
    QFile present(dir.filePath("media/clip.mp4"));
    QVERIFY(present.open(QIODevice::WriteOnly));
    present.close();
    QFile pdfFile(dir.filePath("doc.pdf"));
    QVERIFY(pdfFile.open(QIODevice::WriteOnly));
    pdfFile.close();

    QSharedPointer<SkinModel2> model = newModel();
    // The skin itself is never saved; its name only supplies the folder from which relative paths
    // start.
    model->fileName = dir.filePath("skin.zvsk");
    QSharedPointer<SkinElement> video = add<SkinElementVideo>(model, model->root, "v");
    auto *v = static_cast<SkinElementVideo *>(video.data());
    QSharedPointer<SkinElement> pdf = add<SkinElementPdf>(model, model->root, "p");
    auto *p = static_cast<SkinElementPdf *>(pdf.data());
    v->fileOrUrl = "media/clip.mp4";
    // Never created, so it is the only missing file in the first round.
    v->posterFile = "media/poster.jpg";
    p->pdfFile = "doc.pdf";
    // Relative paths are taken against the skin file's folder, whatever the current folder.
    QDir::setCurrent(QDir::rootPath());
    model->generateElementWarnings();
    QCOMPARE(warningsOf(model, video), QList<SkinElementWarning>{ ElementWarningMissingPosterframeFile });
    QVERIFY(!model->elementWarnings.contains(pdf));
    // An absolute path works too. That a video stands in for the poster does not matter, as the
    // content is not looked at.
    v->posterFile = dir.filePath("media/clip.mp4");
    p->pdfFile = "media/missing.pdf";
    v->fileOrUrl = "gone.mp4";
    model->generateElementWarnings();
    QCOMPARE(warningsOf(model, video), QList<SkinElementWarning>{ ElementWarningMissingVideoFile });
    QCOMPARE(warningsOf(model, pdf), QList<SkinElementWarning>{ ElementWarningMissingPdfFile });
    // As a URL the same missing name is no longer looked up on disk, and the emptied PDF path next
    // to it is not reported either.
    v->videoType = ElementVideoTypeUrl;
    p->pdfFile.clear();
    model->generateElementWarnings();
    QVERIFY(model->elementWarnings.isEmpty());
}

// Variables can have a logic block of their own, whose conditions are checked against the same
// list of variables.
void TestSkinModel2::variableWarnings()
{
    QSharedPointer<SkinModel2> model = newModel();
    SkinVariable *self = addVariable(model, "self");
    self->logicBlock.reset(new SkinElementLogicBlock(self));
    // The variable refers to itself by name. That name exists, so there is no warning.
    self->logicBlock->expressions.append(variableExpression(self->logicBlock.data(), "self"));
    SkinVariable *broken = addVariable(model, "broken");
    broken->logicBlock.reset(new SkinElementLogicBlock(broken));
    broken->logicBlock->expressions.append(variableExpression(broken->logicBlock.data(), "nothing"));
    // Variables are checked by this separate call, which does not need generateElementWarnings()
    // to run first.
    model->generateVariableWarnings();
    QCOMPARE(model->variableWarnings.size(), 1);
    QCOMPARE(model->variableWarnings.value(broken), QList<SkinElementWarning>{ ElementWarningInvalidLogicVariable });
    // The same warning value has its own wording for variables, so a display has to pick the map
    // that fits the object.
    QCOMPARE(variableWarningName.value(ElementWarningInvalidLogicVariable),
             QStringLiteral("This variable has a logic block with invalid variables."));
    QCOMPARE(elementWarningName.value(ElementWarningIdNotUnique),
             QStringLiteral("The ID of this element is not unique."));
}

// The warning pass counts namesakes per scope; it must agree with the rule asked per element.
void TestSkinModel2::indexedScopesAgree()
{
    QSharedPointer<SkinModel2> model = newModel();
    // The fixed seed gives the same tree on every run, so a failure can be repeated. Adding,
    // removing or reordering draws changes the whole tree.
    QRandomGenerator random(7);
    // The root sits at index 0, which is why the comparison further down starts at 1.
    QList<QSharedPointer<SkinElement>> parents{ model->root };
    for (int i = 0; i < 400; ++i) {
        // Any earlier element may become the parent, so hotspots and cloners also end up nested
        // inside each other.
        const QSharedPointer<SkinElement> parent = parents.at(random.bounded(parents.size()));
        // 400 elements share 25 ids, about 16 each, so clashes are frequent but depend on the
        // scopes.
        const QString id = QStringLiteral("id%1").arg(random.bounded(25));
        QSharedPointer<SkinElement> e;
        // The values 2 and 3 both fall to the default, so about half of the elements are plain
        // containers and a quarter each are hotspots and cloners.
        switch (random.bounded(4)) {
        case 0: e = add<SkinElementHotspot>(model, parent, id); break;
        case 1: e = add<SkinElementCloner>(model, parent, id); break;
        default: e = add<SkinElementContainer>(model, parent, id); break;
        }
        parents.append(e);
    }
    model->generateElementWarnings();
    int clashes = 0;
    for (int i = 1; i < parents.size(); ++i) {
        const bool warned = warningsOf(model, parents.at(i)).contains(ElementWarningIdNotUnique);
        // The single pass over the document and the question about one element are worked out
        // separately; they have to give the same answer for each element.
        QCOMPARE(warned, !model->isElementIdUniqueInScope(parents.at(i)));
        clashes += warned ? 1 : 0;
    }
    // Agreement would mean little if all elements clashed or none did, so both results have to
    // occur.
    QVERIFY(clashes > 0 && clashes < 400);
}

// Guards against the warning pass or the search for a free id growing with the square of the
// document size. The limits are wide on purpose, so a slow machine does not fail them.
void TestSkinModel2::speed()
{
    QSharedPointer<SkinModel2> model = newModel();
    QList<QSharedPointer<SkinElement>> parents{ model->root };
    for (int i = 0; i < 2000; ++i) {
        // Spreads the parents over the tree without a random generator. At i = 2 there are three
        // candidates, and 15838 % 3 = 1 picks the first added element. The largest product, 1999 *
        // 7919, still fits an int.
        QSharedPointer<SkinElement> parent = parents.at((i * 7919) % parents.size());
        // Every fiftieth element is a cloner, 40 in all, and 40 different ids are shared by 2000
        // elements. Scopes and clashes thus both add to the work being measured.
        QSharedPointer<SkinElement> e = i % 50 == 0
                                            ? add<SkinElementCloner>(model, parent, QStringLiteral("n%1").arg(i % 40))
                                            : add<SkinElementText>(model, parent, QStringLiteral("n%1").arg(i % 40));
        // Gives 400 elements an action. Ids end at n39, so the targets n40, n45, n50 and n55 do
        // not exist and the pass meets both valid and invalid ones.
        if (i % 5 == 0)
            addSkinAction(e, ActionSourceClick, ActionTypeHide, QStringLiteral("n%1").arg(i % 60));
        parents.append(e);
    }
    // Processor time of this thread: the waits for a core on a busy machine stay out of it.
    qint64 start = threadCpuMilliseconds();
    model->generateElementWarnings();
    const qint64 warnings = threadCpuMilliseconds() - start;
    // The bench holds the 20 ms figure; here only a quadratic walk (seconds) would fail.
    QVERIFY2(warnings < 200, qPrintable(QString::number(warnings)));

    QSharedPointer<SkinElement> pasteParent = add<SkinElementContainer>(model, model->root, "paste");
    qint64 slowest = 0;
    // Mimics pasting many buttons in a row: each new id has to step past all the numbers already
    // used. Only the search for the id is timed, not the insertion.
    for (int i = 0; i < 200; ++i) {
        start = threadCpuMilliseconds();
        const QString id = model->getUniqueId("Button", QLatin1Char('_'));
        // Keeps the slowest single call, so one bad search cannot hide in an average.
        slowest = qMax(slowest, threadCpuMilliseconds() - start);
        add<SkinElementButton>(model, pasteParent, id);
    }
    // Numbers start at 1 and none is skipped, so the two hundredth button carries 200.
    QCOMPARE(pasteParent->children.last()->id, QStringLiteral("Button_200"));
    QVERIFY2(slowest < 200, qPrintable(QString::number(slowest)));
}

// Unlike the other test program this one needs a GUI application, because pixmaps cannot be
// created without one.
QTEST_MAIN(TestSkinModel2)
#include "tst_skinmodel2.moc"
