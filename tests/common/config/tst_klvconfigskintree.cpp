// The skin configuration tree: which child elements become nodes, adding and
// removing them, ownership, and a whole skin written and read back.
#include "config/klvconfigskin.h"
#include "config/klvconfigskinelement.h"
#include "config/klvconfigskinelementaction.h"
#include "config/klvconfigskinelementlogic.h"
#include "config/klvconfigskinelementlogiccondition.h"
#include "config/klvconfigskinelementlogicexpression.h"
#include "config/klvconfigskinelementmodifier.h"
#include "config/klvconfigskinexternalfile.h"
#include "config/klvconfigskinexternalizedcolor.h"
#include "config/klvconfigskinexternalizedsubcolor.h"
#include "config/klvconfigskinlocalfile.h"
#include "config/klvconfigskinsound.h"
#include "config/klvconfigskinvariable.h"

#include <QDomDocument>
#include <QFile>
#include <QMetaProperty>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// ZV_TEST_SOURCE_DIR has to be a string literal macro, because it is joined with "/data/" at
// compile time. The name "skin.xml" therefore gives <source dir>/data/skin.xml, whatever directory
// the test is started from.
QString fixturePath(const QString &name) { return QStringLiteral(ZV_TEST_SOURCE_DIR "/data/") + name; }

// Returns false both when the file can't be opened and when its content doesn't parse, so one
// QVERIFY around the call covers both cases. Without that check a test would go on with an empty
// document.
bool loadDocument(QDomDocument &doc, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The explicit bool() lets this compile whether setContent returns a plain bool or a result
    // object that converts to bool only explicitly.
    return bool(doc.setContent(&file));
}

// For short XML literals inside the tests. The result of setContent is not looked at, so the text
// passed in must be well formed; otherwise the later checks on the tree are what fails.
QDomDocument parse(const QString &xml)
{
    QDomDocument doc;
    doc.setContent(xml);
    return doc;
}

// Tag names of the direct child elements in document order, duplicates included; text nodes,
// comments and deeper levels are skipped. For <skin><sound><id/></sound><elements/></skin> it
// gives "sound", "elements". The tests use it to check position as well as presence.
QStringList childTags(const QDomNode &node)
{
    QStringList tags;
    for (QDomElement e = node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        tags << e.tagName();
    return tags;
}

// Every declared property of the node's own class, source to target.
void copyProperties(const ZvConfigNode *from, ZvConfigNode *to)
{
    // Starting at propertyOffset() leaves out properties inherited from base classes, such as
    // objectName. The property list comes from the source object alone, so both nodes must be of
    // the same class.
    const QMetaObject *mo = from->metaObject();
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        // Goes through QVariant and the property's own setter, so each value lands in the target's
        // XML the way a normal edit would put it there. Values the callers copy with their own
        // setters, such as units, types and sources, are handled outside this helper.
        p.write(to, p.read(from));
    }
}

// Counterpart of copyProperties with the same range of properties and the same need for two nodes
// of one class.
void compareProperties(const ZvConfigNode *a, const ZvConfigNode *b)
{
    const QMetaObject *mo = a->metaObject();
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        // QFAIL records the failure and returns from this function only. The calling function
        // carries on, so one run can report differences from several nodes; the message names
        // class and property to tell them apart.
        if (p.read(a) != p.read(b))
            QFAIL(qPrintable(
                QStringLiteral("%1.%2 differs").arg(QLatin1String(mo->className()), QLatin1String(p.name()))));
    }
}

// Appends to the target, so it must be a freshly added expression; existing conditions would stay
// and shift the order that compareExpression relies on.
void copyExpression(const KlvConfigSkinElementLogicExpression *from, KlvConfigSkinElementLogicExpression *to)
{
    copyProperties(from, to);
    for (const KlvConfigSkinElementLogicCondition *c : from->conditions) {
        // The add call returns the new node already attached to the target, so the setters below
        // write straight into the target document.
        KlvConfigSkinElementLogicCondition *n = to->addChildLogicCondition();
        copyProperties(c, n);
        n->setLogicTrigger(c->logicTrigger());
        n->setLogicComparison(c->logicComparison());
        n->setLogicOperator(c->logicOperator());
    }
}

// Used for the logic blocks of elements and for the single block of a variable. Timing function
// and logic property are set by hand next to the generic copy, and compareLogic checks the same
// two by hand.
void copyLogic(const KlvConfigSkinElementLogic *from, KlvConfigSkinElementLogic *to)
{
    copyProperties(from, to);
    to->setLogicProperty(from->logicProperty());
    to->setTransitionTimingFunction(from->transitionTimingFunction());
    for (const KlvConfigSkinElementLogicExpression *e : from->expressions)
        copyExpression(e, to->addChildLogicExpression());
}

// Copies one element with its whole subtree. A new value or list kind has to be added both here
// and in compareElement, or the round trip in wholeSkinWriteAndRead won't notice when it gets
// lost.
void copyElement(const KlvConfigSkinElement *from, KlvConfigSkinElement *to)
{
    to->setElementType(from->elementType());
    copyProperties(from, to);
    to->setXUnit(from->xUnit());
    to->setYUnit(from->yUnit());
    to->setWUnit(from->wUnit());
    to->setHUnit(from->hUnit());
    to->setClonerRepeatUnit(from->clonerRepeatUnit());
    to->setInnerWidthUnit(from->innerWidthUnit());
    to->setInnerHeightUnit(from->innerHeightUnit());
    to->setCursor(from->cursor());
    to->setFontWeight(from->fontWeight());
    to->setClonerDirection(from->clonerDirection());
    to->setClonerSource(from->clonerSource());
    to->setHorScrollbar(from->horScrollbar());
    to->setVertScrollbar(from->vertScrollbar());
    to->setLottieHover(from->lottieHover());
    to->setLottieScaling(from->lottieScaling());
    to->setExternalScaling(from->externalScaling());
    to->setTimerType(from->timerType());
    to->setTimerRepeat(from->timerRepeat());
    to->setVideoType(from->videoType());
    // The lists follow once the values are set, because new nodes are appended to the end of the
    // element. Order is kept within each list, but not between lists: a modifier that stood before
    // an action in the source ends up after it. compareElement goes list by list, so that doesn't
    // matter to it.
    for (const KlvConfigSkinElementAction *a : from->actions) {
        KlvConfigSkinElementAction *n = to->addChildAction();
        copyProperties(a, n);
        n->setActionType(a->actionType());
        n->setActionSource(a->actionSource());
        n->setActionTransitionTimingFunction(a->actionTransitionTimingFunction());
        // Action filters are the same expression type that logic blocks use, so both go through
        // copyExpression.
        for (const KlvConfigSkinElementLogicExpression *e : a->filterExpressions)
            copyExpression(e, n->addChildFilterExpression());
    }
    for (const KlvConfigSkinElementModifier *m : from->modifiers) {
        KlvConfigSkinElementModifier *n = to->addChildModifier();
        copyProperties(m, n);
        n->setType(m->type());
        n->setSource(m->source());
    }
    for (const KlvConfigSkinElementLogic *l : from->logicBlocks)
        copyLogic(l, to->addChildLogicBlock());
    // The recursion ends at elements whose childElements list is empty. The child is attached to
    // the target before it is filled, so it is written in place at every depth.
    for (const KlvConfigSkinElement *child : from->childElements)
        copyElement(child, to->addChildElement());
    for (const KlvConfigSkinExternalFile *f : from->externalFiles) {
        KlvConfigSkinExternalFile *n = to->addExternalFile();
        copyProperties(f, n);
        n->setFileType(f->fileType());
    }
    for (const KlvConfigSkinLocalFile *f : from->localFiles)
        copyProperties(f, to->addLocalFile());
}

// A skin written the way the skin document does: values, element tree, lists.
void copySkin(const KlvConfigSkin *from, KlvConfigSkin *to)
{
    // The skin's own values come before the sound, variable, file and colour nodes. The tag order
    // checked in wholeSkinWriteAndRead depends on this sequence and on that of the loops below.
    copyProperties(from, to);
    // The target's constructor has already made its rootElement, so the children are added to that
    // one and no second container is created.
    for (const KlvConfigSkinElement *e : from->rootElement->childElements)
        copyElement(e, to->rootElement->addChildElement());
    for (const KlvConfigSkinSound *s : from->sounds)
        copyProperties(s, to->addNewSound());
    for (const KlvConfigSkinVariable *v : from->variables) {
        KlvConfigSkinVariable *n = to->addNewVariable();
        copyProperties(v, n);
        n->setType(v->type());
        n->setPropertyType(v->propertyType());
        // Calling addLogicBlock creates a tag, so it runs only when the source variable has a
        // block. A null logicBlock stays null in the copy, which the later comparison of the two
        // pointers as bools expects.
        if (v->logicBlock)
            copyLogic(v->logicBlock, n->addLogicBlock());
    }
    for (const KlvConfigSkinExternalFile *f : from->externalFiles) {
        KlvConfigSkinExternalFile *n = to->addNewExternalFile();
        copyProperties(f, n);
        n->setFileType(f->fileType());
    }
    for (const KlvConfigSkinLocalFile *f : from->localFiles)
        copyProperties(f, to->addNewLocalFile());
    for (const KlvConfigSkinExternalizedColor *c : from->externalizedColors) {
        KlvConfigSkinExternalizedColor *n = to->addNewExternalizedColor();
        copyProperties(c, n);
        // Sub-colours hang below the new colour, not below the skin, so this list is copied while
        // both parents are at hand.
        for (const KlvConfigSkinExternalizedSubColor *s : c->subColors) {
            KlvConfigSkinExternalizedSubColor *ns = n->addNewSubColor();
            copyProperties(s, ns);
            ns->setColorCategory(s->colorCategory());
        }
    }
}

// The size check comes first on purpose: QCOMPARE returns from this function on a mismatch, so the
// loop never indexes past the end of the shorter list.
void compareExpression(const KlvConfigSkinElementLogicExpression *a, const KlvConfigSkinElementLogicExpression *b)
{
    compareProperties(a, b);
    QCOMPARE(a->conditions.size(), b->conditions.size());
    for (int i = 0; i < a->conditions.size(); ++i) {
        compareProperties(a->conditions[i], b->conditions[i]);
        QCOMPARE(a->conditions[i]->logicTrigger(), b->conditions[i]->logicTrigger());
        QCOMPARE(a->conditions[i]->logicComparison(), b->conditions[i]->logicComparison());
        QCOMPARE(a->conditions[i]->logicOperator(), b->conditions[i]->logicOperator());
    }
}

// Compares the block's values, then its expressions pairwise by position. Order counts: the same
// expressions in another order are reported as different.
void compareLogic(const KlvConfigSkinElementLogic *a, const KlvConfigSkinElementLogic *b)
{
    compareProperties(a, b);
    QCOMPARE(a->logicProperty(), b->logicProperty());
    QCOMPARE(a->transitionTimingFunction(), b->transitionTimingFunction());
    QCOMPARE(a->expressions.size(), b->expressions.size());
    for (int i = 0; i < a->expressions.size(); ++i)
        compareExpression(a->expressions[i], b->expressions[i]);
}

// Mirror of copyElement. A failed QCOMPARE leaves only this call, so the remaining checks of this
// element are skipped, while the parent's loop goes on with the next sibling.
void compareElement(const KlvConfigSkinElement *a, const KlvConfigSkinElement *b)
{
    compareProperties(a, b);
    QCOMPARE(a->elementType(), b->elementType());
    QCOMPARE(a->xUnit(), b->xUnit());
    QCOMPARE(a->yUnit(), b->yUnit());
    QCOMPARE(a->wUnit(), b->wUnit());
    QCOMPARE(a->hUnit(), b->hUnit());
    QCOMPARE(a->clonerRepeatUnit(), b->clonerRepeatUnit());
    QCOMPARE(a->innerWidthUnit(), b->innerWidthUnit());
    QCOMPARE(a->innerHeightUnit(), b->innerHeightUnit());
    QCOMPARE(a->cursor(), b->cursor());
    QCOMPARE(a->fontWeight(), b->fontWeight());
    QCOMPARE(a->clonerDirection(), b->clonerDirection());
    QCOMPARE(a->clonerSource(), b->clonerSource());
    QCOMPARE(a->horScrollbar(), b->horScrollbar());
    QCOMPARE(a->vertScrollbar(), b->vertScrollbar());
    QCOMPARE(a->lottieHover(), b->lottieHover());
    QCOMPARE(a->lottieScaling(), b->lottieScaling());
    QCOMPARE(a->externalScaling(), b->externalScaling());
    QCOMPARE(a->timerType(), b->timerType());
    QCOMPARE(a->timerRepeat(), b->timerRepeat());
    QCOMPARE(a->videoType(), b->videoType());
    QCOMPARE(a->actions.size(), b->actions.size());
    for (int i = 0; i < a->actions.size(); ++i) {
        compareProperties(a->actions[i], b->actions[i]);
        QCOMPARE(a->actions[i]->actionType(), b->actions[i]->actionType());
        QCOMPARE(a->actions[i]->actionSource(), b->actions[i]->actionSource());
        QCOMPARE(a->actions[i]->actionTransitionTimingFunction(), b->actions[i]->actionTransitionTimingFunction());
        // The number of filters is checked for each action before its inner loop, for the same
        // reason as the outer list sizes: the loop indexes both sides with a's count.
        QCOMPARE(a->actions[i]->filterExpressions.size(), b->actions[i]->filterExpressions.size());
        for (int j = 0; j < a->actions[i]->filterExpressions.size(); ++j)
            compareExpression(a->actions[i]->filterExpressions[j], b->actions[i]->filterExpressions[j]);
    }
    QCOMPARE(a->modifiers.size(), b->modifiers.size());
    for (int i = 0; i < a->modifiers.size(); ++i) {
        compareProperties(a->modifiers[i], b->modifiers[i]);
        QCOMPARE(a->modifiers[i]->type(), b->modifiers[i]->type());
        QCOMPARE(a->modifiers[i]->source(), b->modifiers[i]->source());
    }
    QCOMPARE(a->logicBlocks.size(), b->logicBlocks.size());
    for (int i = 0; i < a->logicBlocks.size(); ++i)
        compareLogic(a->logicBlocks[i], b->logicBlocks[i]);
    QCOMPARE(a->externalFiles.size(), b->externalFiles.size());
    for (int i = 0; i < a->externalFiles.size(); ++i) {
        compareProperties(a->externalFiles[i], b->externalFiles[i]);
        QCOMPARE(a->externalFiles[i]->fileType(), b->externalFiles[i]->fileType());
    }
    QCOMPARE(a->localFiles.size(), b->localFiles.size());
    for (int i = 0; i < a->localFiles.size(); ++i)
        compareProperties(a->localFiles[i], b->localFiles[i]);
    // Children come last, so differences in an element's own values are reported before those in
    // its subtree.
    QCOMPARE(a->childElements.size(), b->childElements.size());
    for (int i = 0; i < a->childElements.size(); ++i)
        compareElement(a->childElements[i], b->childElements[i]);
}

} // namespace

// QtTest runs each private slot as a test, in the order declared. The tests build their own
// documents and nodes and share no members; the config maps filled in initTestCase are the one
// setup they have in common.
class TestKlvConfigSkinTree : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void emptyRootGetsElementsContainer();
    void fixtureBuildsEveryList();
    void onlyFirstElementsContainerCounts();
    void tagsAreCaseSensitive();
    void variableHoldsLastLogicBlock();
    void variableLogicBlockAddAndRemove();
    void removeFromAnotherRoot();
    void removeAllKeepsNodesReadable();
    void subColorsAddAndRemove();
    void elementRebuildKeepsDocument();
    void rootRebuildDoesNotDuplicate();
    void addedChildStandsAfterValues();
    void deletingNodeLeavesElement();
    void clipboardFragments();
    void wholeSkinWriteAndRead();
};

// QtTest calls this slot once before the first test, so the maps are ready before any skin is
// parsed and before elementTypeMap is read.
void TestKlvConfigSkinTree::initTestCase() { initConfigMaps(); }

// Building a skin on an empty root changes the document: the constructor adds the missing
// "elements" container. The lists are empty but rootElement is not null, so code may use it
// without a check.
void TestKlvConfigSkinTree::emptyRootGetsElementsContainer()
{
    QDomDocument doc;
    doc.appendChild(doc.createElement(QStringLiteral("skin")));
    KlvConfigSkin skin(doc.documentElement());
    QCOMPARE(childTags(doc.documentElement()), QStringList({ "elements" }));
    QVERIFY(skin.rootElement);
    // Comparing QDomNode objects tests identity, not equal content, so this proves that
    // rootElement works on the very tag in the document and not on a copy.
    QVERIFY(skin.rootElement->node == doc.documentElement().firstChild());
    QVERIFY(skin.sounds.isEmpty() && skin.variables.isEmpty() && skin.externalFiles.isEmpty() &&
            skin.localFiles.isEmpty() && skin.externalizedColors.isEmpty());
    QVERIFY(skin.rootElement->childElements.isEmpty() && skin.rootElement->actions.isEmpty());
}

// Fixes what data/skin.xml must contain. Other tests reuse the file and count on these numbers,
// for example 2 sounds, 2 variables and 21 top-level elements, so a change to the fixture has to
// be carried through to them.
void TestKlvConfigSkinTree::fixtureBuildsEveryList()
{
    QDomDocument doc;
    QVERIFY(loadDocument(doc, fixturePath(QStringLiteral("skin.xml"))));
    KlvConfigSkin skin(doc.documentElement());

    QCOMPARE(skin.width(), 1024);
    QCOMPARE(skin.sounds.size(), 2);
    QCOMPARE(skin.sounds[0]->id(), QStringLiteral("snd1"));
    QCOMPARE(skin.sounds[1]->loop(), 1);
    QCOMPARE(skin.sounds[1]->frame(), 3000);
    QCOMPARE(skin.variables.size(), 2);
    QVERIFY(skin.variables[0]->logicBlock);
    QCOMPARE(int(skin.variables[0]->logicBlock->logicProperty()), int(LogicPropertyVisible));
    QCOMPARE(skin.variables[0]->logicBlock->expressions.size(), 1);
    // The second variable has no logic block on purpose, so that the null case goes through the
    // whole write and read test too.
    QVERIFY(!skin.variables[1]->logicBlock);
    QCOMPARE(skin.externalFiles.size(), 1);
    QCOMPARE(skin.localFiles.size(), 2);
    QCOMPARE(skin.localFiles[0]->fileName(), QStringLiteral("logo.png"));
    QCOMPARE(skin.localFiles[1]->fileName(), QStringLiteral("font.woff"));
    QCOMPARE(skin.externalizedColors.size(), 1);
    QCOMPARE(skin.externalizedColors[0]->subColors.size(), 2);
    QCOMPARE(int(skin.externalizedColors[0]->subColors[0]->colorCategory()), int(ColorCategoryTextText));
    QCOMPARE(skin.externalizedColors[0]->subColors[1]->color(), QColor(Qt::white));

    // One element of every kind; the button sits in the container.
    const QList<KlvConfigSkinElement *> &top = skin.rootElement->childElements;
    QCOMPARE(top.size(), 21);
    // Runs parallel to top: kinds[i] is the type name of top[i], so an index found here can be
    // used on top.
    QStringList kinds;
    for (const KlvConfigSkinElement *e : top)
        kinds << elementTypeMap.value(e->elementType());
    QCOMPARE(kinds.size(), 21);
    // value() returns an empty string for a type that is not in the map, so this catches an
    // element whose type has no name.
    QVERIFY(!kinds.contains(QString()));
    // indexOf gives the first match and -1 when there is none, so the fixture must have a
    // container at top level; the same goes for "text" and "code" below.
    KlvConfigSkinElement *container = top[kinds.indexOf(QStringLiteral("container"))];
    QCOMPARE(container->childElements.size(), 1);
    QCOMPARE(container->childElements[0]->elementType(), ElementTypeButton);

    KlvConfigSkinElement *text = top[kinds.indexOf(QStringLiteral("text"))];
    QCOMPARE(text->actions.size(), 2);
    QCOMPARE(text->modifiers.size(), 1);
    QCOMPARE(text->logicBlocks.size(), 1);
    QCOMPARE(text->actions[0]->filterExpressions.size(), 1);
    QCOMPARE(text->actions[0]->filterExpressions[0]->conditions.size(), 1);
    QCOMPARE(int(text->actions[0]->filterExpressions[0]->conditions[0]->logicOperator()), int(LogicOperatorOr));
    QCOMPARE(int(text->actions[1]->actionSource()), int(ActionSourceDeactivate));
    QCOMPARE(int(text->actions[1]->actionType()), int(ActionTypeToggleVisible));
    QCOMPARE(int(text->modifiers[0]->source()), int(ModifierSourceRoll));
    KlvConfigSkinElementLogic *logic = text->logicBlocks[0];
    QVERIFY(logic->transitionEnabled());
    QCOMPARE(logic->expressions.size(), 2);
    QCOMPARE(logic->expressions[0]->conditions.size(), 2);
    QCOMPARE(int(logic->expressions[0]->conditions[0]->logicComparison()), int(LogicComparisonLowerEqual));
    QCOMPARE(int(logic->expressions[0]->conditions[1]->logicTrigger()), int(LogicTriggerPlayerWidth));
    // An expression without conditions is still a node of its own and keeps its place in the list.
    QVERIFY(logic->expressions[1]->conditions.isEmpty());

    KlvConfigSkinElement *code = top[kinds.indexOf(QStringLiteral("code"))];
    QCOMPARE(code->externalFiles.size(), 1);
    QCOMPARE(int(code->externalFiles[0]->fileType()), int(ExternalFileTypeJs));
    QCOMPARE(code->localFiles.size(), 1);
    QCOMPARE(code->localFiles[0]->binFileName(), QStringLiteral("__cb_3.css"));
}

// With two containers, the first one alone supplies the children: 1 element with id "a", although
// three <element> tags exist in all. The second container is neither merged nor removed, so the
// document still shows both.
void TestKlvConfigSkinTree::onlyFirstElementsContainerCounts()
{
    QDomDocument doc = parse(QStringLiteral("<skin><elements><element><id>a</id></element></elements>"
                                            "<elements><element><id>b</id></element><element/></elements></skin>"));
    KlvConfigSkin skin(doc.documentElement());
    QCOMPARE(skin.rootElement->childElements.size(), 1);
    QCOMPARE(skin.rootElement->childElements[0]->id(), QStringLiteral("a"));
    QCOMPARE(childTags(doc.documentElement()), QStringList({ "elements", "elements" }));
}

void TestKlvConfigSkinTree::tagsAreCaseSensitive()
{
    // Each wrongly cased tag sits where the right one would count. Even names that look natural in
    // camel case, such as localFile and logicBlock, are ignored, because the node tags are all
    // lower case.
    QDomDocument doc = parse(
        QStringLiteral("<skin><Elements/><Sound/><VARIABLE/><localFile/><externalizedColor/>"
                       "<elements><Element/><Action/><element><Modifier/><logicBlock/></element></elements></skin>"));
    KlvConfigSkin skin(doc.documentElement());
    QVERIFY(skin.sounds.isEmpty() && skin.variables.isEmpty() && skin.localFiles.isEmpty() &&
            skin.externalizedColors.isEmpty());
    // The capitalised <Elements/> comes first in the document, yet the later lower-case container
    // is the one taken.
    QCOMPARE(skin.rootElement->node.toElement().tagName(), QStringLiteral("elements"));
    QCOMPARE(skin.rootElement->childElements.size(), 1);
    QVERIFY(skin.rootElement->actions.isEmpty());
    QVERIFY(skin.rootElement->childElements[0]->modifiers.isEmpty());
    QVERIFY(skin.rootElement->childElements[0]->logicBlocks.isEmpty());
}

// Opposite rule to the "elements" container: a variable has room for one block, and when the
// document holds several, the last one wins. The two blocks carry times 1 and 2, and 2 is what
// comes out.
void TestKlvConfigSkinTree::variableHoldsLastLogicBlock()
{
    QDomDocument doc = parse(QStringLiteral("<variable><logicblock><transitiontime>1</transitiontime></logicblock>"
                                            "<logicblock><transitiontime>2</transitiontime></logicblock></variable>"));
    KlvConfigSkinVariable variable(doc.documentElement());
    QVERIFY(variable.logicBlock);
    QCOMPARE(variable.logicBlock->transitionTime(), 2);
}

void TestKlvConfigSkinTree::variableLogicBlockAddAndRemove()
{
    QDomDocument doc = parse(QStringLiteral("<skin><variable><name>v</name></variable></skin>"));
    KlvConfigSkin skin(doc.documentElement());
    KlvConfigSkinVariable *variable = skin.variables.at(0);
    QVERIFY(!variable->logicBlock);
    variable->removeLogicBlock(); // nothing held: nothing happens
    QCOMPARE(childTags(variable->node), QStringList({ "name" }));

    KlvConfigSkinElementLogic *block = variable->addLogicBlock();
    QCOMPARE(variable->logicBlock, block);
    block->setTransitionTime(250);
    // Fills the block two levels deep, so that the check after removal covers grandchildren as
    // well as the block itself.
    block->addChildLogicExpression()->addChildLogicCondition()->setCompareValue(QStringLiteral("1"));
    QCOMPARE(childTags(variable->node), QStringList({ "name", "logicblock" }));

    // Removal does two things, both checked here: it clears the pointer and takes the tag out of
    // the variable's XML. The "name" value next to it stays.
    variable->removeLogicBlock();
    QVERIFY(!variable->logicBlock);
    QCOMPARE(childTags(variable->node), QStringList({ "name" }));
    // The removed node stays alive and readable until the variable goes.
    QCOMPARE(block->transitionTime(), 250);
    QCOMPARE(block->expressions.at(0)->conditions.at(0)->compareValue(), QStringLiteral("1"));

    // A second block can be added after removal.
    variable->addLogicBlock()->setTransitionTime(10);
    QCOMPARE(childTags(variable->node), QStringList({ "name", "logicblock" }));
    QCOMPARE(variable->logicBlock->transitionTime(), 10);
}

void TestKlvConfigSkinTree::removeFromAnotherRoot()
{
    QDomDocument doc = parse(QStringLiteral("<x><skin><sound><id>a</id></sound></skin>"
                                            "<skin><sound><id>b</id></sound></skin></x>"));
    // Both skins live in one document, so the sound of the second belongs to the same QDomDocument
    // as the first; what has to count is membership in the skin's own list.
    QDomElement first = doc.documentElement().firstChildElement();
    KlvConfigSkin a(first);
    KlvConfigSkin b(first.nextSiblingElement());
    // Removing a foreign node or null must change neither the lists nor the XML of either skin.
    a.removeSound(b.sounds.at(0));
    a.removeSound(nullptr);
    QCOMPARE(a.sounds.size(), 1);
    QCOMPARE(b.sounds.size(), 1);
    // "elements" stands behind "sound" because each constructor appended the container to a root
    // that already had a sound.
    QCOMPARE(childTags(a.node), QStringList({ "sound", "elements" }));
    QCOMPARE(childTags(b.node), QStringList({ "sound", "elements" }));
    QCOMPARE(b.sounds.at(0)->id(), QStringLiteral("b"));
}

void TestKlvConfigSkinTree::removeAllKeepsNodesReadable()
{
    QDomDocument doc;
    QVERIFY(loadDocument(doc, fixturePath(QStringLiteral("skin.xml"))));
    KlvConfigSkin skin(doc.documentElement());
    // A copy of the list of pointers, because removeAllVariables empties the member. The pointers
    // themselves stay valid while the skin object exists.
    const QList<KlvConfigSkinVariable *> removed = skin.variables;
    skin.removeAllVariables();
    QVERIFY(skin.variables.isEmpty());
    // An empty list alone would not prove the tags are gone, so the document is searched as well.
    QVERIFY(doc.documentElement().firstChildElement(QStringLiteral("variable")).isNull());
    QCOMPARE(removed[0]->name(), QStringLiteral("s-name"));
    QVERIFY(removed[0]->logicBlock);
    // Removing again is harmless.
    skin.removeVariable(removed[0]);

    // Takes one out by pointer first, leaving 1 of the 2 sounds, so that single removal and
    // removeAllSounds are both exercised on the same list.
    skin.removeSound(skin.sounds.at(1));
    QCOMPARE(skin.sounds.size(), 1);
    skin.removeAllSounds();
    skin.removeAllExternalFiles();
    skin.removeAllLocalFiles();
    skin.removeAllExternalizedColors();
    QVERIFY(skin.sounds.isEmpty() && skin.externalFiles.isEmpty() && skin.localFiles.isEmpty() &&
            skin.externalizedColors.isEmpty());
    const QStringList tags = childTags(doc.documentElement());
    for (const char *tag : { "sound", "variable", "externalfile", "localfile", "externalizedcolor" })
        QVERIFY(!tags.contains(QLatin1String(tag)));
    // Clearing the lists must not touch the element tree, whose container is a sibling of the
    // removed tags.
    QVERIFY(tags.contains(QStringLiteral("elements")));
}

void TestKlvConfigSkinTree::subColorsAddAndRemove()
{
    QDomDocument doc;
    doc.appendChild(doc.createElement(QStringLiteral("skin")));
    KlvConfigSkin skin(doc.documentElement());
    KlvConfigSkinExternalizedColor *color = skin.addNewExternalizedColor();
    color->setTitle(QStringLiteral("Accent"));
    KlvConfigSkinExternalizedSubColor *a = color->addNewSubColor();
    KlvConfigSkinExternalizedSubColor *b = color->addNewSubColor();
    a->setColor(Qt::red);
    b->setColor(Qt::blue);
    QCOMPARE(childTags(color->node), QStringList({ "title", "subcolor", "subcolor" }));
    // Removing the first of two checks that the right tag goes: b must remain in the list, and a
    // must still return its colour after it has been detached.
    color->removeSubColor(a);
    QCOMPARE(color->subColors, QList<KlvConfigSkinExternalizedSubColor *>({ b }));
    QCOMPARE(childTags(color->node), QStringList({ "title", "subcolor" }));
    QCOMPARE(a->color(), QColor(Qt::red));
    // Only the sub-colours go; the colour's own "title" value has to survive.
    color->removeAllSubColors();
    QVERIFY(color->subColors.isEmpty());
    QCOMPARE(childTags(color->node), QStringList({ "title" }));
}

void TestKlvConfigSkinTree::elementRebuildKeepsDocument()
{
    QDomDocument doc;
    QVERIFY(loadDocument(doc, fixturePath(QStringLiteral("skin.xml"))));
    KlvConfigSkin skin(doc.documentElement());
    KlvConfigSkinElement *root = skin.rootElement;
    // The serialised text of the whole document serves as a snapshot, so any added, lost or moved
    // tag shows up in a single string comparison.
    const QString before = doc.toString();
    QStringList ids;
    for (const KlvConfigSkinElement *e : root->childElements)
        ids << e->id();

    // Drops the config objects without touching their XML. This is the difference from the remove
    // methods, which take the tags out as well, and it is what allows createCfgChilds to build the
    // same list again.
    root->deleteCfgChilds();
    QVERIFY(root->childElements.isEmpty());
    QCOMPARE(doc.toString(), before);
    root->createCfgChilds();
    QStringList rebuilt;
    for (const KlvConfigSkinElement *e : root->childElements)
        rebuilt << e->id();
    QCOMPARE(rebuilt, ids);

    // Fetched from the rebuilt list, not from one kept earlier, since deleteCfgChilds has dropped
    // the former children. The index from ids fits because both lists were just found to be equal.
    KlvConfigSkinElement *text = root->childElements.at(ids.indexOf(QStringLiteral("text1")));
    // Rebuilds in one call. The counts must stay at 2 and 2; a rebuild that didn't clear the lists
    // first would give 4 actions.
    text->updateCfgChilds();
    QCOMPARE(text->actions.size(), 2);
    QCOMPARE(text->logicBlocks.at(0)->expressions.size(), 2);
    QCOMPARE(doc.toString(), before);
}

void TestKlvConfigSkinTree::rootRebuildDoesNotDuplicate()
{
    QDomDocument doc;
    QVERIFY(loadDocument(doc, fixturePath(QStringLiteral("skin.xml"))));
    KlvConfigSkin skin(doc.documentElement());
    // The skin was already filled by its constructor, so a second pass that only appended would
    // give 4 sounds and 42 elements instead of 2 and 21.
    skin.updateCfgChilds();
    QCOMPARE(skin.sounds.size(), 2);
    QCOMPARE(skin.variables.size(), 2);
    QCOMPARE(skin.localFiles.size(), 2);
    QCOMPARE(skin.rootElement->childElements.size(), 21);
}

// Tag order follows the order of the calls: new tags go to the end of the parent, while changing
// an existing value leaves its tag where it is. From id, x, adding an action, setting y and then x
// gives id, x, action, y.
void TestKlvConfigSkinTree::addedChildStandsAfterValues()
{
    QDomDocument doc = parse(QStringLiteral("<element><id>a</id><x>1</x></element>"));
    KlvConfigSkinElement element(doc.documentElement());
    KlvConfigSkinElementAction *action = element.addChildAction();
    QCOMPARE(element.actions, QList<KlvConfigSkinElementAction *>({ action }));
    QCOMPARE(int(action->actionType()), int(ActionTypeNone));
    element.setY(2); // new key: after the action
    element.setX(5); // existing key: in place
    QCOMPARE(childTags(element.node), QStringList({ "id", "x", "action", "y" }));
    // x() returns a float, and QCOMPARE wants the same type on both sides, hence the f suffix.
    QCOMPARE(element.x(), 5.0f);

    KlvConfigSkinElement *child = element.addChildElement();
    child->addChildModifier();
    child->addChildLogicBlock();
    child->addExternalFile();
    child->addLocalFile();
    element.addChildModifier();
    // The child element and the modifier land behind "y" in the order they were added; tags are
    // not grouped by kind.
    QCOMPARE(childTags(element.node), QStringList({ "id", "x", "action", "y", "element", "modifier" }));
    QCOMPARE(childTags(child->node), QStringList({ "modifier", "logicblock", "externalfile", "localfile" }));
}

void TestKlvConfigSkinTree::deletingNodeLeavesElement()
{
    QDomDocument doc;
    QVERIFY(loadDocument(doc, fixturePath(QStringLiteral("skin.xml"))));
    const QString before = doc.toString();
    // Created on the heap so that it can be destroyed while doc is still in scope and the XML
    // compared right afterwards.
    auto *skin = new KlvConfigSkin(doc.documentElement());
    QCOMPARE(doc.toString(), before); // "elements" already there: nothing added
    delete skin;
    QCOMPARE(doc.toString(), before);

    QDomElement text = doc.documentElement().firstChildElement(QStringLiteral("elements")).firstChildElement();
    // The same rule for an element built directly on its tag, without a skin or parent node around
    // it.
    auto *element = new KlvConfigSkinElement(text);
    delete element;
    QCOMPARE(doc.toString(), before);
}

void TestKlvConfigSkinTree::clipboardFragments()
{
    // Copied logic blocks, action filters and conditions: any tag is accepted;
    // only the children's tags decide.
    QDomDocument blocks =
        parse(QStringLiteral("<logicblock><logicproperty>size</logicproperty><expression><newvalue>1</newvalue>"
                             "<condition><logictrigger>visited</logictrigger></condition></expression></logicblock>"));
    // The nodes can be built on the root of a separate document, with no skin above them, and
    // parse their subtree the same way.
    KlvConfigSkinElementLogic logic(blocks.documentElement());
    QCOMPARE(int(logic.logicProperty()), int(LogicPropertySize));
    QCOMPARE(logic.expressions.at(0)->conditions.size(), 1);

    QDomDocument conditions =
        parse(QStringLiteral("<conditions><condition><comparevalue>a</comparevalue></condition>"
                             "<condition><comparevalue>b</comparevalue></condition></conditions>"));
    // Here the root tag is <conditions>, not <expression>, and both conditions are still picked up
    // in document order.
    KlvConfigSkinElementLogicExpression expression(conditions.documentElement());
    QCOMPARE(expression.conditions.size(), 2);
    QCOMPARE(expression.conditions.at(1)->compareValue(), QStringLiteral("b"));
}

// Takes the fixture through a full cycle: load, copy node by node into a new document, save, check
// with xmllint, load again and compare with the source. A value that is lost on writing or misread
// on loading shows up as a difference.
void TestKlvConfigSkinTree::wholeSkinWriteAndRead()
{
    QDomDocument source;
    QVERIFY(loadDocument(source, fixturePath(QStringLiteral("skin.xml"))));
    // Removes itself and the saved skin when it goes out of scope, so it must live until the end
    // of the test, past the second load.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("skin.xml"));
    {
        KlvConfigSkin from(source.documentElement());
        QDomDocument target;
        // Declares the encoding in the XML header, matching the UTF-8 bytes that toByteArray
        // produces below.
        target.appendChild(target.createProcessingInstruction(QStringLiteral("xml"),
                                                              QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
        target.appendChild(target.createElement(QStringLiteral("skin")));
        {
            // The inner scope destroys this skin before the document is saved, so the file also
            // shows that the XML outlives the config objects that wrote it.
            KlvConfigSkin to(target.documentElement());
            copySkin(&from, &to);
            const QStringList tags = childTags(to.node);
            // The root was empty when the constructor ran, so the container was created ahead of
            // every copied value.
            QCOMPARE(tags.first(), QStringLiteral("elements"));
            // The last nine tags are the skin value written last, "version", and the 8 list nodes:
            // 2 sounds, 2 variables, 1 external file, 2 local files and 1 colour, in the order of
            // the loops in copySkin.
            QCOMPARE(tags.mid(tags.size() - 9),
                     QStringList({ "version", "sound", "sound", "variable", "variable", "externalfile", "localfile",
                                   "localfile", "externalizedcolor" }));
        }
        // The enclosing scope closes the file, which flushes it. xmllint and the second load open
        // the same path, so they must come after the closing brace.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(target.toByteArray(2));
    }

    QProcess lint;
    // With --noout xmllint prints no document and exits with 0 if the file is well formed. This
    // checks the output with a parser other than Qt's. The tool must be installed at this path for
    // the test to pass.
    lint.start(QStringLiteral("/usr/bin/xmllint"), { QStringLiteral("--noout"), path });
    // Returns false if the process never started or is still running after 10 seconds, so both
    // cases fail here before the exit code is read.
    QVERIFY(lint.waitForFinished(10000));
    QCOMPARE(lint.exitStatus(), QProcess::NormalExit);
    QCOMPARE(lint.exitCode(), 0);

    QDomDocument written;
    QVERIFY(loadDocument(written, path));
    // Both sides are read afresh through the same constructors, so the comparison covers what a
    // user of the saved file would get, not the objects used for copying.
    KlvConfigSkin a(source.documentElement());
    KlvConfigSkin b(written.documentElement());
    compareProperties(&a, &b);
    compareElement(a.rootElement, b.rootElement);
    QCOMPARE(a.sounds.size(), b.sounds.size());
    for (int i = 0; i < a.sounds.size(); ++i)
        compareProperties(a.sounds[i], b.sounds[i]);
    QCOMPARE(a.variables.size(), b.variables.size());
    for (int i = 0; i < a.variables.size(); ++i) {
        compareProperties(a.variables[i], b.variables[i]);
        QCOMPARE(a.variables[i]->type(), b.variables[i]->type());
        QCOMPARE(a.variables[i]->propertyType(), b.variables[i]->propertyType());
        // Compares presence, not addresses. When it passes, a non-null block in a means there is
        // one in b too, so the call below never receives a null pointer.
        QCOMPARE(bool(a.variables[i]->logicBlock), bool(b.variables[i]->logicBlock));
        if (a.variables[i]->logicBlock)
            compareLogic(a.variables[i]->logicBlock, b.variables[i]->logicBlock);
    }
    QCOMPARE(a.externalFiles.size(), b.externalFiles.size());
    QCOMPARE(b.externalFiles[0]->fileType(), a.externalFiles[0]->fileType());
    QCOMPARE(a.localFiles.size(), b.localFiles.size());
    for (int i = 0; i < a.localFiles.size(); ++i)
        compareProperties(a.localFiles[i], b.localFiles[i]);
    QCOMPARE(a.externalizedColors.size(), b.externalizedColors.size());
    // The fixture has one externalized colour and one external file, so index 0 covers each list
    // completely.
    compareProperties(a.externalizedColors[0], b.externalizedColors[0]);
    QCOMPARE(a.externalizedColors[0]->subColors.size(), b.externalizedColors[0]->subColors.size());
    for (int i = 0; i < a.externalizedColors[0]->subColors.size(); ++i) {
        compareProperties(a.externalizedColors[0]->subColors[i], b.externalizedColors[0]->subColors[i]);
        QCOMPARE(a.externalizedColors[0]->subColors[i]->colorCategory(),
                 b.externalizedColors[0]->subColors[i]->colorCategory());
    }

    // Booleans come back as 1 and 0, the misspelt source as written today.
    const QString xml = written.toString();
    // Comparing the two trees can't show how values are spelt in the file, so the text is searched
    // directly. The second action of the text element has source ActionSourceDeactivate and type
    // ActionTypeToggleVisible; on disk these must read "deactivate" and "tooglevisible", letter
    // for letter.
    QVERIFY(xml.contains(QLatin1String("<expose>1</expose>")));
    QVERIFY(xml.contains(QLatin1String("<source>deactivate</source>")));
    QVERIFY(xml.contains(QLatin1String("<type>tooglevisible</type>")));
    QVERIFY(!xml.contains(QLatin1String("dectivate")));
}

// Provides main() with a QCoreApplication, so the tests run without a display. The moc file has to
// be included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestKlvConfigSkinTree)
#include "tst_klvconfigskintree.moc"
