/*
 * Turns an element's logic blocks into script functions that test a block's expressions and
 * restyle the element only when the outcome differs from the last one. addElementLogicBlocks
 * computes one transition text and hands it to the scope with each block; writeElementLogicBlock
 * builds a function body; bindElementLogicBlock names the function, runs it at init and late init
 * and attaches it to the events it depends on. The last outcome lives in zvCurrentLogicState or
 * zvConditionsTrue fields on the script element, whose starting values come from
 * initialLogicStates, so the name suffixes must agree between these places.
 */
#include "skinscript/logic/elementlogicblocks.h"

#include "skinscript/javascriptskin.h"
#include "skinscript/javascriptskinbase.h"
#include "skinscript/jsskinelement.h"
#include "skinscript/logic/logicconditions.h"
#include "skinscript/logic/logicpropertylines.h"

#include "config/zvvariablevocabulary.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/skinelement.h"
#include "text/zvtexttools.h"

#include <algorithm>

namespace {

// "entry 300ms ease 0ms" with the block's numbers, or "entry 0s" when its transition is off.
QString timed(const QString &entry, const SkinElementLogicBlock &block, bool enabled)
{
    if (!enabled)
        return entry + QStringLiteral(" 0s");
    // The multi-argument arg() replaces all four places in one pass, so a percent sign inside an
    // inserted text is not taken for a place marker.
    return QStringLiteral("%1 %2ms %3 %4ms")
        .arg(entry, QString::number(block.transitionTime), timingFunctionCss.value(block.transitionTimingFunction),
             QString::number(block.transitionDelay));
}

QString timed(const QString &entry, const SkinElementLogicBlock &block)
{
    return timed(entry, block, block.transitionEnabled);
}

// Keeps the text a valid comma-separated CSS list: the first entry goes in bare, later ones after
// ", ".
void addEntry(QString &text, const QString &entry)
{
    if (!text.isEmpty())
        text += QStringLiteral(", ");
    text += entry;
}

} // namespace

// The list is built once and its order is the order in which the blocks are handed to the scope.
// The words become suffixes of script names, "Size" giving zvCurrentLogicStateSize, so a word that
// also stands in the table of initialLogicStates must be spelled alike there.
const QList<ElementLogicPropertyName> &elementLogicProperties()
{
    static const QList<ElementLogicPropertyName> properties{ { LogicPropertyPosition, "Position" },
                                                             { LogicPropertySize, "Size" },
                                                             { LogicPropertyScaling, "Scaling" },
                                                             { LogicPropertyAngle, "Angle" },
                                                             { LogicPropertyVisible, "Visible" },
                                                             { LogicPropertyAlpha, "Alpha" },
                                                             { LogicPropertyBackgroundColor, "BackgroundColor" },
                                                             { LogicPropertyBorderColor, "BorderColor" },
                                                             { LogicPropertyBorderRadius, "BorderRadius" },
                                                             { LogicPropertyImageBorderRadius, "ImageBorderRadius" },
                                                             { LogicPropertyText, "Text" },
                                                             { LogicPropertyTextColor, "TextColor" },
                                                             { LogicPropertyClonerRepeat, "ClonerRepeat" },
                                                             { LogicPropertyExternalUrl, "ExternalUrl" },
                                                             { LogicPropertyPdfFile, "PdfFile" },
                                                             { LogicPropertyTabIndex, "TabIndex" },
                                                             { LogicPropertyCssClasses, "CssClasses" } };
    return properties;
}

QString elementLogicTransition(const SkinElement &element)
{
    const auto blockOf = [&](SkinElementLogicProperty p) { return element.getLogicBlockForProperty(p); };
    // The anchor counts row by row through a grid of three columns: 5 is column 2, row 1, and 7 is
    // column 1, row 2.
    const int column = element.anchor % 3;
    const int row = element.anchor / 3;
    QString text;
    // The entry has to name the edge the element is placed by. Anchor 8 gives "right" and
    // "bottom", anchor 4 gives "left" and "top", as the middle column and row use the left and top
    // edges.
    if (const auto position = blockOf(LogicPropertyPosition)) {
        addEntry(text, timed(column == 2 ? QStringLiteral("right") : QStringLiteral("left"), *position));
        addEntry(text, timed(row == 2 ? QStringLiteral("bottom") : QStringLiteral("top"), *position));
    }
    if (const auto size = blockOf(LogicPropertySize)) {
        if (!size->transitionEnabled) {
            addEntry(text, QStringLiteral("width 0s, height 0s"));
        } else {
            addEntry(text, timed(QStringLiteral("width"), *size));
            addEntry(text, timed(QStringLiteral("height"), *size));
            // In the middle column or row, left or top is eased with the size block's timing too,
            // so a shift that goes with the resize runs in step with it.
            if (column == 1)
                addEntry(text, timed(QStringLiteral("left"), *size));
            if (row == 1)
                addEntry(text, timed(QStringLiteral("top"), *size));
        }
    }
    if (const auto scaling = blockOf(LogicPropertyScaling))
        addEntry(text, timed(QStringLiteral("transform"), *scaling));
    if (const auto angle = blockOf(LogicPropertyAngle))
        addEntry(text, timed(QStringLiteral("transform"), *angle));
    if (const auto alpha = blockOf(LogicPropertyAlpha))
        addEntry(text, timed(QStringLiteral("opacity"), *alpha));
    if (const auto background = blockOf(LogicPropertyBackgroundColor))
        addEntry(text, timed(QStringLiteral("background-color"), *background));
    if (const auto border = blockOf(LogicPropertyBorderColor))
        addEntry(text, timed(QStringLiteral("border-color"), *border));
    // Both radius blocks share the one CSS property, so they get one entry. It is timed as soon as
    // either block has its transition on; the numbers come from the border radius block when there
    // is one, otherwise from the image's. The dereference of imageRadius is covered by the outer
    // test.
    const auto radius = blockOf(LogicPropertyBorderRadius);
    const auto imageRadius = blockOf(LogicPropertyImageBorderRadius);
    if (radius || imageRadius) {
        const bool enabled = (radius && radius->transitionEnabled) || (imageRadius && imageRadius->transitionEnabled);
        addEntry(text, timed(QStringLiteral("border-radius"), radius ? *radius : *imageRadius, enabled));
    }
    if (const auto color = blockOf(LogicPropertyTextColor))
        addEntry(text, timed(QStringLiteral("color"), *color));
    return text;
}

void addElementLogicBlocks(JavaScriptSkinBase *scope, const QSharedPointer<SkinElement> &element)
{
    if (!scope || !element)
        return;
    // Computed once before the loop, since every block's function has to set the same full list.
    const QString transition = elementLogicTransition(*element);
    for (const ElementLogicPropertyName &p : elementLogicProperties()) {
        if (const QSharedPointer<SkinElementLogicBlock> block = element->getLogicBlockForProperty(p.property))
            scope->appendElementLogicBlockCode(element, p.property, block, QString::fromLatin1(p.word), transition);
    }
}

// The body works in two steps: it first evaluates the expressions into a local result, then
// compares that with the stored one and restyles only on a difference. An exclusive block stores
// the index of one expression and applies that one alone; an additive block stores the list of all
// expressions that hold and applies each of them.
void writeElementLogicBlock(JavaScriptSkinBase *scope, const QSharedPointer<SkinElement> &element,
                            const QSharedPointer<SkinElementLogicBlock> &block, const QString &nameWord,
                            const QString &transition)
{
    if (!scope || !element || !block)
        return;
    JsSkinElement *js = scope->getJsElement(element);
    if (!js)
        return;
    const bool additive = block->additiveMode;
    // An exclusive block without expressions would open its closing branch with no "if" before it.
    if (!additive && block->expressions.isEmpty())
        return;
    const LogicPropertyLines property(scope, element, js, *block);
    const QString &n = nameWord;
    const QString &id = element->uid;
    QStringList lines;
    // The delta variables are declared before any branch runs, so that several true expressions
    // can add to them and the closing lines can use the sums.
    if (additive)
        lines << QStringLiteral("var newConditionsTrue%1 = [];").arg(n) << property.deltaDeclarations();
    else
        lines << QStringLiteral("var newLogicState%1;").arg(n);
    // The variable name passed here must be the one declared just above, as the chain assigns its
    // result to it.
    appendLogicChain(scope, &lines, *block, element,
                     (additive ? QStringLiteral("newConditionsTrue") : QStringLiteral("newLogicState")) + n);
    const int count = int(block->expressions.size());
    if (!additive) {
        lines << QStringLiteral("if (me._%1.zvCurrentLogicState%2 != newLogicState%2) {").arg(id, n)
              << QStringLiteral("\tme._%1.zvCurrentLogicState%2 = newLogicState%2;").arg(id, n);
    } else {
        // Script arrays compare by identity, so two lists with equal contents would still count as
        // different; their JSON texts compare by content. [0,2] after [0,2] therefore changes
        // nothing, while [0] after [0,2] restyles.
        lines << QStringLiteral(
                     "if (JSON.stringify(me._%1.zvConditionsTrue%2) != JSON.stringify(newConditionsTrue%2)) {")
                     .arg(id, n)
              << QStringLiteral("\tme._%1.zvConditionsTrue%2 = newConditionsTrue%2;").arg(id, n);
    }
    // Set before any property changes below, so that those changes already run with the block's
    // timing.
    lines << QStringLiteral("\tme.%1.style.transition='%2';").arg(property.transitionNode(), transition);
    for (int i = 0; i < count; ++i) {
        // The loop index is the state number in the script. A null expression keeps its place and
        // is applied with an empty value, so the numbers of those after it do not shift.
        const QSharedPointer<SkinElementLogicExpression> &expression = block->expressions.at(i);
        if (additive)
            lines << QStringLiteral("\tif (me._%1.zvConditionsTrue%2.includes(%3)) {").arg(id, n).arg(i);
        else
            lines << QStringLiteral("\t%1 (me._%2.zvCurrentLogicState%3 == %4) {")
                         .arg(i == 0 ? QStringLiteral("if") : QStringLiteral("else if"), id, n)
                         .arg(i);
        lines << property.apply(expression ? expression->newValue : QString());
        lines << QStringLiteral("\t}");
    }
    // For an exclusive block the closing lines are the case where no expression matched. For an
    // additive block they stand outside the branches and run after every change, including one to
    // an empty list.
    if (!additive)
        lines << QStringLiteral("\telse {") << property.closing() << QStringLiteral("\t}");
    else
        lines << property.closing();
    lines << QStringLiteral("}");
    scope->appendElementLogicBlockCodeToEvent(element, block, lines);
}

// The body becomes the function logicBlock_ plus the property keyword on the element, and
// everything else attached here is just a call to it. Repeated calls are cheap because the body
// compares its outcome with the stored one before it touches any style.
void bindElementLogicBlock(JavaScriptSkinBase *scope, const QSharedPointer<SkinElement> &element,
                           const SkinElementLogicBlock &block, const QStringList &body)
{
    if (!scope || !element)
        return;
    JsSkinElement *js = scope->getJsElement(element);
    if (!js)
        return;
    const QString &id = element->uid;
    const QString keyword = logicPropertyMap.value(block.logicProperty);
    const QString call = QStringLiteral("me._%1.logicBlock_%2();").arg(id, keyword);
    QStringList &init = scope->codeMap[JavaScriptSkin::onInitEv];
    // The definition has to come before its first call, which follows directly in the same init
    // code. The late init call evaluates the conditions again once more of the page has been set
    // up.
    init << QStringLiteral("me._%1.logicBlock_%2 = function() {").arg(id, keyword) << srcIntend(body, 1)
         << QStringLiteral("}") << call;
    scope->codeMap[JavaScriptSkin::onLateInitEv] << call;

    // Without a generator there are no variable events to pass, so the block is asked with an
    // empty map.
    QList<int> events =
        block.getLogicBlockEventsList(scope->generator ? scope->generator->variableEvents : QMap<int, QString>())
            .values();
    // Sorted, so that the script is the same on every run.
    std::sort(events.begin(), events.end());
    for (int event : events) {
        switch (event) {
        case PlayerEventMouseOverParent:
        case PlayerEventMouseDownParent:
            // The parent's mouse handlers call the block.
            break;
        case PlayerEventMouseOver:
            // Entering and leaving both change the outcome, so the same call goes to both
            // handlers.
            js->onMouseEnter(call);
            js->onMouseOut(call);
            break;
        case PlayerEventMouseDown:
            js->onMouseDown(call);
            js->onMouseUp(call);
            // A button released outside the element sends it no mouse up, so leaving it also
            // evaluates the block again.
            js->onMouseOut(call);
            break;
        // What "active" follows depends on the element's kind. A timer adds the condition timer, a
        // marker the node change, and a video or seekbar the media events; all but the seekbar
        // also listen to the general active event.
        case PlayerEventActive: {
            const SkinElement *e = element.data();
            if (dynamic_cast<const SkinElementTimer *>(e))
                js->onConditionTimer({ call });
            if (dynamic_cast<const SkinElementMarker *>(e))
                scope->codeMapAppendCode(PlayerEventChangeNode, { call });
            const bool video = dynamic_cast<const SkinElementVideo *>(e) != nullptr;
            const bool seekbar = dynamic_cast<const SkinElementSeekbar *>(e) != nullptr;
            if (video || seekbar) {
                scope->codeMapAppendCode(PlayerEventConfigLoaded, { call });
                const QString media =
                    video ? QStringLiteral("me._%1__vid").arg(id) : QStringLiteral("me._%1.mediaEl").arg(id);
                // Media events name the video they concern, and the test lets through only this
                // element's own. A call without arguments passes as well, so the block can also be
                // run without an event. The media expression is read when the event fires, not
                // when the script is written.
                const QString line =
                    QStringLiteral("if (typeof args == 'undefined' || args['video'] == %1) { %2 };").arg(media, call);
                for (int mediaEvent : { PlayerEventVideoEnded, PlayerEventVideoPaused, PlayerEventVideoStarted })
                    scope->codeMapAppendCode(mediaEvent, { line });
            }
            if (!seekbar)
                scope->codeMapAppendCode(PlayerEventActive, { call });
            break;
        }
        default: scope->codeMapAppendCode(event, { call }); break;
        }
    }
}

// Gives each block a starting value for its change test. -1 is no expression index, so a first
// outcome of 0 counts as a change and is applied. An additive block starts with an empty list, so
// it restyles only once some expression holds.
QStringList initialLogicStates(const SkinElement &element)
{
    struct Row
    {
        SkinElementLogicProperty property;
        const char *word;
        bool additiveForm;
    };
    static const Row rows[] = { { LogicPropertyPosition, "Position", true },
                                { LogicPropertySize, "Size", true },
                                { LogicPropertyScaling, "Scaling", false },
                                { LogicPropertyAngle, "Angle", true },
                                { LogicPropertyVisible, "Visible", false },
                                { LogicPropertyAlpha, "Alpha", false },
                                { LogicPropertyBackgroundColor, "BackgroundColor", false },
                                { LogicPropertyBorderColor, "BorderColor", false },
                                { LogicPropertyText, "Text", false },
                                { LogicPropertyTextColor, "TextColor", false },
                                { LogicPropertyClonerRepeat, "ClonerRepeat", false },
                                { LogicPropertyExternalUrl, "ExternalUrl", false },
                                { LogicPropertyPdfFile, "PdfFile", false },
                                { LogicPropertyTabIndex, "TabIndex", false },
                                { LogicPropertyCssClasses, "CssClasses", false } };
    QStringList lines;
    for (const Row &row : rows) {
        const QSharedPointer<SkinElementLogicBlock> block = element.getLogicBlockForProperty(row.property);
        if (!block)
            continue;
        const QString word = QString::fromLatin1(row.word);
        // The list form needs both the row's flag and the block's additive mode: an additive
        // position block yields zvConditionsTruePosition = [], an exclusive one
        // zvCurrentLogicStatePosition = -1.
        if (row.additiveForm && block->additiveMode)
            lines << QStringLiteral("me._%1.zvConditionsTrue%2 = [];").arg(element.uid, word);
        else
            lines << QStringLiteral("me._%1.zvCurrentLogicState%2 = -1;").arg(element.uid, word);
    }
    return lines;
}
