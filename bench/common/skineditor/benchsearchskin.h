/*
 * Builds the same skin model in memory on each run from an element index and a seeded generator.
 * makeSkin prepares the model, lets addElements fill its root and then appends the variables. For
 * each index addElements picks a parent among the containers already placed, has makeKind choose
 * the class from the last digit, and passes the element on to addActions and, for some indexes,
 * addLogicBlock. These calls share one Lcg by reference, so adding or moving a draw changes
 * whatever is drawn after it. Cross-references are ids and names kept as text, so they can name
 * things created later.
 */
#pragma once

// A large skin made in code for the search benchmarks: 2,000 elements of mixed kinds nested six
// deep, one to three actions each, a few hundred logic blocks and 200 variables. Every tenth element
// carries the word "tenthmark" in its notes; every id starts with "elem_".

#include "config/zvconfigmaps.h"
#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"
#include "support/benchsmoke.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

namespace benchsearch {

// A smoke run's skin has a tenth of them.
const int elementCount = benchSize(2000, 200);
const int variableCount = benchSize(200, 20);
constexpr int maxDepth = 6;

// Deterministic pseudo-random numbers, the same skin on every run.
class Lcg
{
public:
    explicit Lcg(quint32 seed)
        : m_state(seed)
    {
    }
    int next(int bound)
    {
        // The unsigned product wraps modulo 2^32 by definition, so the sequence doesn't depend on
        // the platform. From seed 77 the state becomes 1142072648, the shift leaves 4461221, and
        // next(200) returns 21.
        m_state = m_state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat in short cycles, so eight are dropped. The 24
        // bits left fit an int, and the result lies in 0 to bound - 1; bound must be above zero.
        return int((m_state >> 8) % quint32(bound));
    }

private:
    quint32 m_state;
};

inline QSharedPointer<SkinElementLogicCondition> condition(SkinElementLogicTrigger trigger, const QString &variable,
                                                           const QString &compareValue)
{
    QSharedPointer<SkinElementLogicCondition> c(new SkinElementLogicCondition());
    c->logicTrigger = trigger;
    c->variableName = variable;
    c->compareValue = compareValue;
    return c;
}

// Returns an object nobody owns yet, which the caller must put in a shared pointer. Texts and
// external elements draw one number from rng, markers two and the other kinds none.
inline SkinElement *makeKind(int i, const QSharedPointer<Skin> &skin, Lcg &rng)
{
    switch (i % 10) {
    case 0:
    case 1: return new SkinElementContainer(skin);
    case 2: {
        auto *cloner = new SkinElementCloner(skin);
        cloner->clonerFilterTags = { QStringLiteral("tag%1").arg(i % 17), QStringLiteral("sale") };
        cloner->clonerTableContent = { QStringLiteral("r%1|Title %1|Description of row %1").arg(i),
                                       QStringLiteral("s%1|Other title|Other description").arg(i) };
        return cloner;
    }
    case 3: {
        auto *text = new SkinElementText(skin);
        text->text = QStringLiteral("Label %1 shows $(*var_%2) of the object").arg(i).arg(rng.next(variableCount));
        return text;
    }
    case 4: {
        auto *marker = new SkinElementMarker(skin);
        // Drawn from the whole skin's range, so a marker can name an element of another kind,
        // itself, or one not created yet.
        marker->normalCloneId = QStringLiteral("elem_%1").arg(rng.next(elementCount));
        marker->activeCloneId = QStringLiteral("elem_%1").arg(rng.next(elementCount));
        marker->nodeId = QStringLiteral("node%1").arg(i);
        return marker;
    }
    case 5: {
        auto *video = new SkinElementVideo(skin);
        // Indexes here end in 5, so the remainder is 5 or 15: element 25 becomes a URL video,
        // element 35 a file video.
        video->videoType = i % 20 == 5 ? ElementVideoTypeUrl : ElementVideoTypeFile;
        video->fileOrUrl = QStringLiteral("media/clip%1.mp4").arg(i);
        video->posterFile = QStringLiteral("media/poster%1.jpg").arg(i);
        return video;
    }
    case 6: {
        auto *external = new SkinElementExternal(skin);
        external->url =
            QStringLiteral("https://example.org/page%1.html?v=$(*var_%2)").arg(i).arg(rng.next(variableCount));
        return external;
    }
    case 7: {
        auto *pdf = new SkinElementPdf(skin);
        pdf->pdfFile = QStringLiteral("media/document%1.pdf").arg(i);
        return pdf;
    }
    case 8: {
        auto *seekbar = new SkinElementSeekbar(skin);
        // Three below an index ending in 8 is one ending in 5, which is a video: element 18 names
        // elem_15.
        seekbar->mediaElement = QStringLiteral("elem_%1").arg(i - 3);
        return seekbar;
    }
    default: {
        // Only indexes ending in 9 get here, and they alternate: 9 and 29 become code, 19 and 39
        // rectangles.
        if (i % 20 == 9) {
            auto *code = new SkinElementCode(skin);
            code->code = QStringLiteral("/* element %1 */ function update%1() { return %1; }").arg(i);
            return code;
        }
        return new SkinElementRectangle(skin);
    }
    }
}

inline void addActions(const QSharedPointer<SkinElement> &element, int i, Lcg &rng)
{
    const int count = 1 + rng.next(3);
    for (int a = 0; a < count; ++a) {
        QSharedPointer<SkinElementAction> action(new SkinElementAction(element));
        action->actionSource = ActionSourceClick;
        switch (rng.next(4)) {
        // The target's last digit fixes its kind: a draw of 41 aims the element's first action at
        // elem_418, a seek bar, and a later one at elem_413, a text.
        case 0:
            action->actionType = ActionTypeSetText;
            // Aimed at a seek bar (kind 8) or at another element.
            action->actionTarget = QStringLiteral("elem_%1").arg(rng.next(elementCount / 10) * 10 + (a == 0 ? 8 : 3));
            action->actionValue = QStringLiteral("elem_%1").arg(rng.next(elementCount));
            break;
        case 1:
            action->actionType = ActionTypeGotoUrl;
            action->actionValue =
                rng.next(2) ? QStringLiteral("{node%1}").arg(i) : QStringLiteral("page%1.html").arg(i);
            break;
        case 2:
            action->actionType = ActionTypeSetVariableValue;
            action->actionTarget = QStringLiteral("var_%1").arg(rng.next(variableCount));
            action->actionValue2 = QStringLiteral("$(*var_%1) + 1").arg(rng.next(variableCount));
            break;
        default:
            action->actionType = ActionTypeSetText;
            action->actionTarget = QStringLiteral("elem_%1").arg(rng.next(elementCount));
            action->actionValue = QStringLiteral("Value %1").arg(i);
            action->actionVariableName = QStringLiteral("var_%1").arg(rng.next(variableCount));
            break;
        }
        if (rng.next(4) == 0) {
            QSharedPointer<SkinElementLogicExpression> filter(
                new SkinElementLogicExpression(&action->filterExpressions, element));
            filter->conditions = { condition(LogicTriggerVariable,
                                             QStringLiteral("var_%1").arg(rng.next(variableCount)),
                                             QStringLiteral("%1").arg(i % 7)),
                                   condition(LogicTriggerTags, QString(), QStringLiteral("tag%1").arg(i % 17)) };
            action->filterExpressions.append(filter);
        }
        element->actions.append(action);
    }
}

inline void addLogicBlock(const QSharedPointer<SkinElement> &element, int i, Lcg &rng)
{
    const SkinElementLogicProperty property =
        dynamic_cast<SkinElementText *>(element.data()) ? LogicPropertyText : LogicPropertyVisible;
    QSharedPointer<SkinElementLogicBlock> block(new SkinElementLogicBlock(element, property));
    for (int e = 0; e < 2; ++e) {
        // The expression gets the same property as its block, and newValue is worded to suit it: a
        // sentence for a text, the word false for visibility. Only the sentence costs an extra
        // draw.
        QSharedPointer<SkinElementLogicExpression> expression(new SkinElementLogicExpression(block.data(), property));
        expression->newValue = property == LogicPropertyText
                                   ? QStringLiteral("Now $(*var_%1)").arg(rng.next(variableCount))
                                   : QStringLiteral("false");
        expression->conditions = {
            condition(LogicTriggerVariable, QStringLiteral("var_%1").arg(rng.next(variableCount)),
                      QStringLiteral("%1").arg(i % 5)),
            condition(LogicTriggerHost, QString(), QStringLiteral("host%1.example.org").arg(e))
        };
        block->expressions.append(expression);
    }
    element->logicBlocks.append(block);
}

// Elements under parent: ids "elem_<first>" on, of the kinds, actions and blocks of the big skin.
inline QList<QSharedPointer<SkinElement>> addElements(const QSharedPointer<Skin> &skin,
                                                      const QSharedPointer<SkinElement> &parent, int first, int count,
                                                      quint32 seed)
{
    // A generator of its own keeps the result independent of earlier calls: the same arguments
    // give the same elements.
    Lcg rng(seed);
    QList<QSharedPointer<SkinElement>> created;
    // Slot d lists the containers placed at depth d, where an element of depth d + 1 finds its
    // possible parents. The slots fill as the loop runs, so a parent always precedes its children.
    QList<QList<QSharedPointer<SkinElement>>> containersAt(maxDepth);
    for (int i = first; i < first + count; ++i) {
        int depth = rng.next(maxDepth);
        // Moves up until the level above has a container. With only elem_0 placed, a drawn depth
        // of 4 falls to 1; for the very first element it falls to 0.
        while (depth > 0 && containersAt[depth - 1].isEmpty())
            --depth;
        const QSharedPointer<SkinElement> under =
            depth == 0 ? parent : containersAt[depth - 1].at(rng.next(int(containersAt[depth - 1].size())));
        QSharedPointer<SkinElement> element(makeKind(i, skin, rng));
        // self is assigned from the existing shared pointer. A second one made from the raw
        // address would count separately and delete the element twice.
        element->self = element;
        element->id = QStringLiteral("elem_%1").arg(i);
        if (i % 10 == 0)
            element->notes = QStringLiteral("tenthmark: check element %1").arg(i);
        if (i % 4 == 0)
            element->cssClasses = QStringLiteral("skin-item item-%1").arg(i % 9);
        addActions(element, i, rng);
        if (i % 6 == 0)
            addLogicBlock(element, i, rng);
        if (under)
            under->addElement(element);
        created.append(element);
        // Containers at depth 5 are left out, as their children would reach depth 6. Listing the
        // element after its parent was chosen keeps it from becoming its own parent.
        if (depth < maxDepth - 1 && dynamic_cast<SkinElementContainer *>(element.data()))
            containersAt[depth].append(element);
    }
    return created;
}

inline QSharedPointer<SkinModel2> makeSkin()
{
    initConfigMaps();
    QSharedPointer<SkinModel2> model(new SkinModel2());
    model->setSkinWPtr(model);
    addElements(model, model->root, 0, elementCount, 20261217u);
    // A separate generator keeps the variables' draws the same however many numbers the elements
    // used.
    Lcg rng(77u);
    for (int v = 0; v < variableCount; ++v) {
        auto *variable = new SkinVariable();
        variable->name = QStringLiteral("var_%1").arg(v);
        variable->type = v % 2 ? VariableTypeNumber : VariableTypeText;
        variable->initValue = QStringLiteral("%1").arg(v);
        variable->description = QStringLiteral("Variable number %1").arg(v);
        // A fifth of the variables get a rule: var_15 is a number that starts at 15, with 16 as
        // its new value for when the drawn variable equals 1.
        if (v % 5 == 0) {
            variable->logicBlock.reset(new SkinElementLogicBlock(variable));
            QSharedPointer<SkinElementLogicExpression> expression(
                new SkinElementLogicExpression(variable->logicBlock.data(), LogicPropertyVariable));
            expression->newValue = QStringLiteral("%1").arg(v + 1);
            expression->conditions = { condition(
                LogicTriggerVariable, QStringLiteral("var_%1").arg(rng.next(variableCount)), QStringLiteral("1")) };
            variable->logicBlock->expressions.append(expression);
        }
        model->variables.append(variable);
    }
    return model;
}

} // namespace benchsearch
