/*
 * Generates the JavaScript of one skin scope: the root skin, a hotspot class, a clone class or a
 * clone template class, chosen by scopeKind. The element walk asks each element's script object,
 * the action writer and the modifier writer for lines, and these collect in codeMap under an event
 * key. getCode() then prints the map for the root scope, while eventFunctions() prints the event
 * part as methods. Texts take a second path: fullEvaluationString() turns a SkinText into a
 * JavaScript expression by running the placeholder passes for the scope. The generator supplies
 * the skin, the project, images and variable events, and most accessors fall back to an empty
 * result when it is null. The scope kind must be set before texts are evaluated or owners looked
 * up, since both branch on it.
 */
#include "skinscript/javascriptskinbase.h"

#include "skinscript/actions/elementactions.h"
#include "skinscript/actions/playeractioncode.h"
#include "skinscript/actions/targetedaction.h"
#include "skinscript/javascriptskin.h"
#include "skinscript/jsskinelement.h"
#include "skinscript/logic/actionfilter.h"
#include "skinscript/logic/elementlogicblocks.h"
#include "skinscript/logic/elementmodifiers.h"
#include "skinscript/logic/logicconditions.h"
#include "skinscript/logic/variablelogicblocks.h"
#include "skinscript/skinscriptmodel.h"
#include "skinscript/skintext.h"
#include "skinscript/zvskinscriptlog.h"

#include "app/core/zvproject.h"
#include "config/zvprojectvocabulary.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/resources/skinvariable.h"
#include "skin/skin.h"
#include "skin/skinelement.h"
#include "text/zvtexttools.h"

#include <QDebug>
#include <QRegularExpression>

#include <cmath>

namespace {

QString numberText(double value)
{
    // printf would write "nan" or "inf" here, and neither is a JavaScript number or a CSS value.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return QString::asprintf("%g", value);
}

// Distance keywords in metres, kilometres, feet, miles and yards, in the order they are replaced.
const struct
{
    const char *keyword;
    // Text placed right after the distance in metres. It is empty for metres themselves, and
    // evaluationClonerString() tests for that to choose a simpler expression.
    const char *factor;
} distances[] = {
    { "hDm", "" }, { "hDk", " * 0.001" }, { "hDf", " * 3.28084" }, { "hDmi", " * 0.000621371" }, { "hDy", " * 1.09361" }
};

// Appends each line n tabs further in, without an intermediate copy of the list. Each line is
// copied by prepending, which leaves room in front for the tabs the enclosing code adds later.
void appendIndented(QStringList &to, const QStringList &lines, int n)
{
    const QString tabs(n, QLatin1Char('\t'));
    // Space is reserved just for an empty target. Reserving the exact size on every append would
    // defeat the list's own growth and reallocate each time.
    if (to.isEmpty())
        to.reserve(lines.size());
    for (const QString &line : lines) {
        QString copy = line;
        // The copy shares its data with the source line until this call detaches it, so the
        // caller's list keeps its own text.
        copy.prepend(tabs);
        to.append(std::move(copy));
    }
}

// Tells whether a name can follow a dot in JavaScript. Only ASCII letters, digits, "_" and "$" are
// accepted, so a name with an umlaut takes the bracket form, which is also valid.
bool isIdentifier(const QString &name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    return identifier.match(name).hasMatch();
}

} // namespace

JavaScriptSkinBase::JavaScriptSkinBase(JavaScriptSkin *generator)
    : generator(generator)
{
}

JavaScriptSkinBase::~JavaScriptSkinBase() = default;

// Links this scope to its parent and to the element it is generated for. The generator must
// already be set, or scopeElement keeps its old value. The parent's list is not checked for
// duplicates, so attach a scope once.
void JavaScriptSkinBase::attach(JavaScriptSkinBase *parent, SkinElement *element)
{
    parentScope = parent;
    if (const QSharedPointer<Skin> skin = getSkin())
        scopeElement = skin->getSkinElementSPtr(element);
    if (parent)
        parent->childScopes.append(this);
}

// Builds a property access that works for names of any form: object "me" with name "size" gives
// me.size, and with "my-size" gives me['my-size']. The bracket form escapes the name because it
// stands inside a string literal.
QString JavaScriptSkinBase::memberAccess(const QString &object, const QString &name)
{
    if (isIdentifier(name))
        return object + QLatin1Char('.') + name;
    return object + QStringLiteral("['") + encodeJson(name) + QStringLiteral("']");
}

// Lists the keys that become event handlers. Code stored under a key with a leading underscore is
// left out, so it reaches the output only where a caller fetches it from codeMap by name.
QStringList JavaScriptSkinBase::eventKeys() const
{
    QStringList keys;
    for (auto it = codeMap.constBegin(); it != codeMap.constEnd(); ++it) {
        // Empty entries are common, because appending an empty list through codeMap[key] still
        // creates the key. Without this test they would turn into handlers with no body.
        if (!it.key().startsWith(QLatin1Char('_')) && !it.value().isEmpty())
            keys << it.key();
    }
    return keys;
}

// Writes each event's code as a method. The head is pasted after the member name and must open the
// function body, since only the closing brace is added here: key "a" with head " = function() {"
// gives me.zvEvent_a = function() { ... };
QStringList JavaScriptSkinBase::eventFunctions(const QString &head) const
{
    QStringList lines;
    for (const QString &key : eventKeys()) {
        lines << QLatin1Char('\t') + memberAccess(QStringLiteral("me"), QStringLiteral("zvEvent_") + key) + head;
        appendIndented(lines, codeMap.value(key), 2);
        lines << QStringLiteral("\t};");
    }
    return lines;
}

JsSkinElement *JavaScriptSkinBase::getJsElement(QSharedPointer<SkinElement> element) const
{
    if (!generator || !element)
        return nullptr;
    return generator->jsElement(element.data());
}

// Takes a strong reference from the generator's weak one, so the skin stays alive while the caller
// holds the result. It is null without a generator or once the skin is gone, and callers have to
// test for that.
QSharedPointer<Skin> JavaScriptSkinBase::getSkin() const
{
    return generator ? generator->skin.toStrongRef() : QSharedPointer<Skin>();
}

QSharedPointer<ZvProject> JavaScriptSkinBase::getProject() const
{
    return generator ? generator->project.toStrongRef() : QSharedPointer<ZvProject>();
}

QStringList JavaScriptSkinBase::setElementVisibility(const QString &, bool) { return {}; }

void JavaScriptSkinBase::addPlayerEvent(QList<PlayerEvent> *events, PlayerEvent event, const QString &newText,
                                        QString &text)
{
    if (!events || newText == text || events->contains(event))
        return;
    events->append(event);
    text = newText;
}

void JavaScriptSkinBase::addImage(const QString &name, const QByteArray &data, bool preload)
{
    if (generator)
        generator->addImage(name, data, preload);
}

void JavaScriptSkinBase::addSvgImage(const QString &name, const QByteArray &data, QSize size, bool)
{
    if (generator)
        generator->addSvgImage(name, data, size, false);
}

QString JavaScriptSkinBase::outputPath() const { return generator ? generator->outputPath : QString(); }

// Adds lines to the list under the key and creates the entry if it is missing, even when there are
// no lines to add.
void JavaScriptSkinBase::appendStringListMap(QMap<QString, QStringList> *map, const QString &key,
                                             const QStringList &lines)
{
    if (map)
        (*map)[key].append(lines);
}

// Returns a JavaScript expression, not an id: the scope's own hotspot comes first, then the
// player's current one, then an empty string. The conditional has no brackets around it, so use it
// as a complete function argument and not as part of a larger expression.
QString JavaScriptSkinBase::getHotspotIdStringForState()
{
    return QStringLiteral("me.hotspot ? me.hotspot.id : (player.hotspot ? player.hotspot.id : '')");
}

// ---- root scope code and the element walk ----

QStringList JavaScriptSkinBase::getCode()
{
    const QSharedPointer<Skin> skin = getSkin();
    if (!skin || !skin->root)
        return {};
    // Set before any code is produced, because the owner names, the appendChild target and the
    // text placeholders all depend on it.
    scopeKind = RootScope;
    // Variable logic goes in ahead of the walk, so under a shared key its lines come before those
    // of the elements. Everything is appended to codeMap, which is not cleared here; a second call
    // would add the same code again.
    addVariablesLogicBlockCode();
    // The root is passed as its own scope root with skip set: it gets no setup, actions or
    // modifiers, and only its children are written.
    getJavaScript(skin->root, skin->root, true);
    QStringList lines;
    // Init code is printed straight into the function body, ahead of late init code, so late code
    // can rely on the elements that the init code created.
    appendIndented(lines, codeMap.value(JavaScriptSkin::onInitEv), 1);
    appendIndented(lines, codeMap.value(JavaScriptSkin::onLateInitEv), 1);
    for (const QString &key : eventKeys()) {
        lines << QStringLiteral("\tplayer.addListener('%1', function(event) {").arg(encodeJson(key));
        appendIndented(lines, codeMap.value(key), 2);
        lines << QStringLiteral("\t});");
    }
    return lines;
}

// Walks the element tree depth first. An element's own setup, actions and modifiers are written
// before its children, and a child's whole subtree is written before the line that appends the
// child to its parent. The script therefore never refers to an element it has not created yet.
void JavaScriptSkinBase::getJavaScript(QSharedPointer<SkinElement> element, QSharedPointer<SkinElement> scopeRoot,
                                       bool skip)
{
    if (!element)
        return;
    if (!skip) {
        getElementSetup(element);
        getActions(element, scopeRoot);
        getModifier(element);
    }
    const bool isRoot = element == scopeRoot;
    // The children of a cloner belong to its clone class. In any other scope the walk stops here;
    // only the clone class that has this cloner as its root goes on to the children.
    if (SkinScriptModel::isCloner(element.data()) && (scopeKind != CloneClass || !isRoot))
        return;
    for (const QSharedPointer<SkinElement> &child : element->children) {
        // Clone parents and hotspot templates are passed over along with their whole subtrees, as
        // are elements that are not meant for HTML5.
        if (!child || child->notInHTML5() || child->isCloneParent || SkinScriptModel::isHotspotTemplate(child.data()))
            continue;
        const QString childId = child->uid;
        getJavaScript(child, scopeRoot, false);
        QString line;
        // Chooses the DOM parent. For element a with child b the usual line is
        // me._a.appendChild(me._b); while a scroll area takes the child into me._a__content.
        // Children of the scope root go to me.divSkin in the root scope and to me.__div in a clone
        // class.
        if (!isRoot) {
            if (SkinScriptModel::isScrollArea(element.data()))
                line = QStringLiteral("me._%1__content.appendChild(me._%2);").arg(element->uid, childId);
            else
                line = QStringLiteral("me._%1.appendChild(me._%2);").arg(element->uid, childId);
        } else if (scopeKind == RootScope) {
            line = QStringLiteral("me.divSkin.appendChild(me._%1);").arg(childId);
        } else if (scopeKind == CloneClass) {
            line = QStringLiteral("me.__div.appendChild(me._%1);").arg(childId);
        } else {
            line = QStringLiteral("me._%1.appendChild(me._%2);").arg(element->uid, childId);
        }
        codeMap[JavaScriptSkin::onInitEv].append(line);
    }
}

// Sorts the element's code by the stage at which it has to run. The creation code comes first in
// the init block, so the active-state and node-id code after it finds the element in place.
void JavaScriptSkinBase::getElementSetup(QSharedPointer<SkinElement> element)
{
    JsSkinElement *js = getJsElement(element);
    if (!js)
        return;
    codeMap[JavaScriptSkin::onInitEv].append(js->getInitCode());
    codeMap[JavaScriptSkin::onInitEv].append(js->getIsActiveCode());
    codeMap[JavaScriptSkin::onInitEv].append(js->getNodeIdCode());
    codeMap[JavaScriptSkin::onLateInitEv].append(js->getLateInitCode());
    codeMap[JavaScriptSkin::onViewerInitEv].append(js->getViewerInitCode());
    codeMap[JavaScriptSkin::onLoadedEv].append(js->getLoadedCode());
}

void JavaScriptSkinBase::addScriptEvents(QSharedPointer<SkinElement> element)
{
    if (JsSkinElement *js = getJsElement(element)) {
        js->getEvents();
        js->getActivationEvents();
    }
}

// The cast to int cuts off fractions towards zero, so a value of 10.9 becomes 10 and -0.5 becomes
// 0.
QRect JavaScriptSkinBase::getElementRect(QSharedPointer<SkinElement> element)
{
    if (!element)
        return QRect();
    const float left = element->rx();
    const float top = element->ry();
    return QRect(int(left), int(top), int(element->w()), int(element->h()));
}

// Moves the corner out by half of the left and top border and takes half of the combined borders
// off the size. With rx() 100, a left border of 4, w() 200 and 8 of horizontal border in all, left
// is 98 and width is 196.
QRect JavaScriptSkinBase::getDivRectangle(SkinElementRectangle *rectangle)
{
    const QSharedPointer<Skin> skin = getSkin();
    if (!skin || !rectangle)
        return QRect();
    const int left = int(rectangle->rx() - float(rectangle->borderWidthLeft() / 2));
    const int top = int(rectangle->ry() - float(rectangle->borderWidthTop() / 2));
    const int width = int(rectangle->w() - float(rectangle->borderWidthHorCombined() / 2));
    const int height = int(rectangle->h() - float(rectangle->borderWidthVertCombined() / 2));
    return QRect(left, top, width, height);
}

// ---- slots that belong to the action, logic-block and modifier code ----

QStringList JavaScriptSkinBase::getTargetedAction(QSharedPointer<SkinElementAction> action,
                                                  QSharedPointer<SkinElement> element,
                                                  QSharedPointer<SkinElement> scopeRoot)
{
    return TargetedAction(this, action, element, scopeRoot).lines();
}

// Delays the position update until the transition is over. The duration is in milliseconds and 50
// are added as a margin, so 500 gives a timeout of 550 and the element is not measured while it
// still moves.
QStringList JavaScriptSkinBase::getUpdatePositionAfterTransitionCode(const QString &reference, double duration)
{
    // "me" restored: the position code may run in a class scope after another scope's code.
    return {
        QStringLiteral("var that = me;"), QStringLiteral("var el = %1;").arg(reference),
        QStringLiteral("setTimeout(function() {me = that; el.zvUpdatePosition();}, %1);").arg(numberText(duration + 50))
    };
}

// Uses the same 50 ms margin as the position variant. The call goes through skin with an explicit
// reference, so "me" needs no saving.
QStringList JavaScriptSkinBase::getUpdateSizeAfterTransitionCode(const QString &reference, double duration)
{
    return {
        QStringLiteral("setTimeout(function() {skin.updateSize(%1);}, %2);").arg(reference, numberText(duration + 50))
    };
}

QStringList JavaScriptSkinBase::getGlobalAction(QSharedPointer<SkinElementAction> action)
{
    return action ? playerActionCode(this, *action) : QStringList();
}

void JavaScriptSkinBase::addElementLogicBlockCode(QSharedPointer<SkinElement> element)
{
    addElementLogicBlocks(this, element);
}

void JavaScriptSkinBase::appendElementLogicBlockCode(QSharedPointer<SkinElement> element, SkinElementLogicProperty,
                                                     QSharedPointer<SkinElementLogicBlock> block, const QString &a,
                                                     const QString &b)
{
    writeElementLogicBlock(this, element, block, a, b);
}

void JavaScriptSkinBase::appendElementLogicBlockCodeToEvent(QSharedPointer<SkinElement> element,
                                                            QSharedPointer<SkinElementLogicBlock> block,
                                                            const QStringList &lines)
{
    // The helper takes the block by reference, so a null pointer has to stop here.
    if (block)
        bindElementLogicBlock(this, element, *block, lines);
}

void JavaScriptSkinBase::addVariablesLogicBlockCode() { addVariableLogicBlocks(this); }

void JavaScriptSkinBase::appendVariableLogicBlockCode(SkinVariable *variable)
{
    if (variable)
        writeVariableLogicBlock(this, *variable);
}

void JavaScriptSkinBase::appendVariableLogicBlockCodeToEvent(QSharedPointer<SkinElementLogicBlock> block,
                                                             const QStringList &lines)
{
    if (block)
        bindVariableLogicBlock(this, *block, lines);
}

// Files lines under the key for a numeric event id. Ids up to 99 are player events with a fixed
// name. Larger ids stand for variables: the name the generator holds for the id is put after the
// variable-changed prefix, which gives each named variable a key of its own.
void JavaScriptSkinBase::codeMapAppendCode(int event, const QStringList &lines)
{
    QString key;
    if (event <= 99)
        key = playerEventMap.value(PlayerEvent(event));
    else
        key = JavaScriptSkin::onVariableChangedEv + (generator ? generator->variableEvents.value(event) : QString());
    codeMap[key].append(lines);
}

void JavaScriptSkinBase::appendIfStatement(QStringList *lines, QSharedPointer<SkinElementLogicExpression> expression,
                                           QSharedPointer<SkinElement> element, bool flag)
{
    if (expression)
        appendLogicIfStatement(this, lines, *expression, element, flag);
}

// A missing condition becomes "(false)" and not an empty string, so the if statement built around
// it stays valid JavaScript and its branch is not taken.
QString JavaScriptSkinBase::getIfConditionString(QSharedPointer<SkinElementLogicCondition> condition,
                                                 QSharedPointer<SkinElement> element, bool flag)
{
    return condition ? logicConditionString(this, *condition, element, flag) : QStringLiteral("(false)");
}

QString JavaScriptSkinBase::getStringComparisonString(SkinElementLogicComparison comparison, const QString &a,
                                                      const QString &b)
{
    return logicStringComparison(comparison, a, b);
}

QString JavaScriptSkinBase::getTriggerString(QSharedPointer<SkinElement> element, SkinElementLogicTrigger trigger)
{
    return logicTriggerString(this, element, trigger);
}

QStringList JavaScriptSkinBase::getInitLogicStates(QSharedPointer<SkinElement> element)
{
    return element ? initialLogicStates(*element) : QStringList();
}

void JavaScriptSkinBase::getActions(QSharedPointer<SkinElement> element, QSharedPointer<SkinElement> scopeRoot)
{
    writeElementActions(this, element, scopeRoot);
}

// Without an action there is nothing to filter by, and the lines come back unchanged.
QStringList JavaScriptSkinBase::filterActionCode(QSharedPointer<SkinElementAction> action, const QStringList &lines)
{
    return action ? filterLogicActionCode(this, *action, lines) : lines;
}

void JavaScriptSkinBase::getModifier(QSharedPointer<SkinElement> element) { writeElementModifiers(this, element); }

// ---- opacity, visibility and text updates ----

QString JavaScriptSkinBase::defaultOwner(const QSharedPointer<SkinElement> &element) const
{
    switch (scopeKind) {
    case HotspotClass:
        return element && element->findParentOfType<SkinElementHotspot>() ? QStringLiteral("me")
                                                                          : QStringLiteral("skin");
    case CloneClass: return QStringLiteral("skin");
    default: return QStringLiteral("me");
    }
}

// Writes the script that sets an element's opacity along with its visibility. Pass either an
// element or a reference: the reference is derived from the element when empty, and with neither
// the lines would start with a bare dot.
QStringList JavaScriptSkinBase::setElementAlpha(QSharedPointer<SkinElement> element, double alpha, QString reference)
{
    if (reference.isEmpty() && element)
        reference = QStringLiteral("%1._%2").arg(defaultOwner(element), element->uid);
    QStringList lines;
    lines << QStringLiteral("%1.style.opacity='%2';").arg(reference, numberText(alpha));
    // Visibility follows opacity because a fully transparent element would still catch mouse
    // events, which a hidden one does not. With an alpha of 0.5 the element appears only if
    // zvVisible is set, so fading in does not reveal one that was switched off.
    if (alpha > 0) {
        lines << QStringLiteral("%1.style.visibility=%1.zvVisible?'inherit':'hidden';").arg(reference);
        lines << initElementsVisibilityProperties(element, true, false, reference);
    } else {
        lines << QStringLiteral("%1.style.visibility='hidden';").arg(reference);
        lines << initElementsVisibilityProperties(element, false, false, reference);
    }
    return lines;
}

// Writes the load and unload code that goes with showing or hiding external content, media and
// PDFs. With toggle set, both variants are written and the script picks one by zvVisible at run
// time; the visible argument then has no effect.
QStringList JavaScriptSkinBase::initElementsVisibilityProperties(QSharedPointer<SkinElement> element, bool visible,
                                                                 bool toggle, QString reference)
{
    const bool external = dynamic_cast<SkinElementExternal *>(element.data()) != nullptr;
    const bool media = dynamic_cast<SkinElementVideo *>(element.data()) != nullptr;
    const bool pdf = dynamic_cast<SkinElementPdf *>(element.data()) != nullptr;
    // This also covers a null element: the casts yield null for it, and the function returns
    // before the element is used.
    if (!external && !media && !pdf)
        return {};
    if (reference.isEmpty())
        reference = QStringLiteral("%1._%2").arg(defaultOwner(element), element->uid);
    const bool unload = SkinScriptModel::unloadOnHide(element.data());
    QStringList shown;
    QStringList hidden;
    // The source is set again only if hiding clears it. Content that stays loaded while hidden
    // must not be reloaded each time it is shown.
    if (external && unload)
        shown << QStringLiteral("%1.zvSubElement.src=%1.zvText;").arg(reference);
    if (media)
        // Shown before its first load (a logic block at start-up) it has no source yet:
        // loading then would request the address "undefined".
        shown << QStringLiteral("if (%1.zvVideoNotLoaded && %1.zvVideoSource !== undefined) {").arg(reference)
              << QStringLiteral("\t%1.zvInitMedia(%1.zvVideoSource);").arg(reference) << QStringLiteral("}");
    // A PDF is loaded when it is first shown, guarded by zvPdfNotLoaded, whether or not it is
    // unloaded on hiding.
    if (pdf)
        shown << QStringLiteral("if (%1.zvPdfNotLoaded) {").arg(reference)
              << QStringLiteral("\t%1.zvInitPdf(%1.zvPdfSource);").arg(reference) << QStringLiteral("}");
    if (external && unload)
        hidden << QStringLiteral("%1.zvSubElement.src='';").arg(reference);
    if (media && unload)
        hidden << QStringLiteral("%1.zvInitMedia('');").arg(reference);
    if (pdf && unload)
        hidden << QStringLiteral("if (%1.zvInitPdf) %1.zvInitPdf();").arg(reference);
    // Both branches are written even if one is empty; an external element that stays loaded gives
    // an if and else without content.
    if (toggle) {
        QStringList lines;
        lines << QStringLiteral("if (%1.zvVisible) {").arg(reference) << srcIntend(shown, 1)
              << QStringLiteral("} else {") << srcIntend(hidden, 1) << QStringLiteral("}");
        return lines;
    }
    return visible ? shown : hidden;
}

// Writes the zvUpdateText method of a text element. The format and the arguments are JavaScript
// expressions and are pasted unquoted. They are joined by concatenation because user text may
// contain sequences such as "%1", which arg() would take for markers. Without a text the method
// yields an empty string.
QStringList JavaScriptSkinBase::getUpdateTextFunction(const QString &reference, SkinText *text)
{
    QStringList lines;
    lines << reference + QStringLiteral(".zvUpdateText=function() {");
    lines << QStringLiteral("\tvar params = [];");
    if (text) {
        for (const QString &argument : std::as_const(text->arguments)) {
            // An argument that already calls player._() is not wrapped in a second call, which
            // would look up the translated text once more.
            if (argument.contains(QLatin1String("player._(")))
                lines << QStringLiteral("\tparams.push(String(") + argument + QStringLiteral("));");
            else
                lines << QStringLiteral("\tparams.push(player._(String(") + argument + QStringLiteral(")));");
        }
    }
    lines << QStringLiteral("\tvar hs = player._(") + (text ? text->format : QStringLiteral("\"\"")) +
                 QStringLiteral(", params);");
    // The DOM is touched only when the text has changed. The position is updated last, since the
    // element's size can depend on the new content.
    lines << QStringLiteral("\tif (hs!=this.zvText) {") << QStringLiteral("\t\tthis.zvText=hs;")
          << QStringLiteral("\t\tthis.zvTextDiv.innerHTML=hs;")
          << QStringLiteral("\t\tif (this.zvUpdatePosition) this.zvUpdatePosition();") << QStringLiteral("\t}")
          << QStringLiteral("}");
    return lines;
}

// Writes a zvUpdateText method that refreshes the alt text of an image. altText goes between
// single quotes as it is, so it must arrive already escaped. The over and active images are
// optional, and the script tests for each before setting it.
QStringList JavaScriptSkinBase::getImageUpdateTextFunction(const QString &reference, const QString &altText)
{
    const QString &r = reference;
    return {
        r + QStringLiteral(".zvUpdateText=function() {"),
        QStringLiteral("\tlet altText = player._('") + altText + QStringLiteral("');"),
        QStringLiteral("\t") + r + QStringLiteral(".zvSubElement.setAttribute('alt', altText);"),
        QStringLiteral("\tif (") + r + QStringLiteral(".zvSubElementOver) {"),
        QStringLiteral("\t\t") + r + QStringLiteral(".zvSubElementOver.setAttribute('alt', altText);"),
        QStringLiteral("\t}"),
        QStringLiteral("\tif (") + r + QStringLiteral(".zvSubElementActive) {"),
        QStringLiteral("\t\t") + r + QStringLiteral(".zvSubElementActive.setAttribute('alt', altText);"),
        QStringLiteral("\t}"),
        QStringLiteral("}"),
    };
}

// Writes a centred left or top position and leaves out the terms that are zero. Size "100px",
// border 4 and offset "10px" give calc(50% - (100px / 2) + (4px / 2) + 10px); with border 0 and
// offset "0px" only calc(50% - (100px / 2)) is left.
void JavaScriptSkinBase::getCssCalcCenterString(QStringList &lines, int indent, bool horizontal,
                                                const QString &reference, const QString &size, int border,
                                                const QString &offset) const
{
    const QString tabs(qMax(indent, 0), QLatin1Char('\t'));
    const QString side = horizontal ? QStringLiteral("left") : QStringLiteral("top");
    // Only these two spellings count as zero. Another form such as "0.0px" takes the long
    // expression, which gives the same position.
    const bool zero = offset == QLatin1String("0px") || offset == QLatin1String("0%");
    QString line;
    // Plain concatenation: "50%" must not be read as a marker.
    if (zero && border == 0)
        line = reference + QStringLiteral(".style.") + side + QStringLiteral(" = 'calc(50% - (") + size +
               QStringLiteral(" / 2))';");
    else if (zero)
        line = reference + QStringLiteral(".style.") + side + QStringLiteral(" = 'calc(50% - (") + size +
               QStringLiteral(" / 2) + (") + QString::number(border) + QStringLiteral("px / 2))';");
    else
        line = reference + QStringLiteral(".style.") + side + QStringLiteral(" = 'calc(50% - (") + size +
               QStringLiteral(" / 2) + (") + QString::number(border) + QStringLiteral("px / 2) + ") + offset +
               QStringLiteral(")';");
    lines << tabs + line;
}

// Reads a colour written as red/green/blue with an optional alpha: "255/128/0" is opaque orange.
// Fewer than three parts, or a channel outside 0 to 255, give an invalid QColor, which callers can
// test with isValid(). A part that is not a number counts as 0.
QColor strToColorValue(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() < 3) {
        qCWarning(zvSkinScriptLog) << text << " is not a color value!";
        return QColor();
    }
    const int r = parts.at(0).toInt();
    const int g = parts.at(1).toInt();
    const int b = parts.at(2).toInt();
    if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255)
        return QColor();
    QColor color(r, g, b, 255);
    // Alpha is clamped where the other channels are rejected: "255/128/0/300" is accepted with
    // alpha 255.
    if (parts.size() > 3)
        color.setAlpha(qBound(0, parts.at(3).toInt(), 255));
    return color;
}

// ---- placeholder texts ----

void JavaScriptSkinBase::fullEvaluationString(SkinText *text, bool script)
{
    if (!text)
        return;
    // A text with this prefix, in any letter case, is script already. The 11 characters of the
    // prefix are cut off and the rest is used as it stands, without quoting or placeholder
    // replacement.
    if (script && text->sourceText.toLower().startsWith(QLatin1String("javascript:"))) {
        const QString code = text->sourceText.mid(11).trimmed();
        text->sourceText = text->evaluation = text->format = code;
        return;
    }
    QString processed = text->sourceText;
    if (const QSharedPointer<ZvProject> project = getProject())
        processed = project->processTextField(processed);
    else
        processed = ZvProject::processTextFieldStatic(processed, nullptr);
    const QString literal = QLatin1Char('"') + encodeJson(processed) + QLatin1Char('"');
    text->sourceText = text->evaluation = text->format = literal;
    // A cloner that clones hotspots needs the hotspot keywords as well, even though its scope is
    // not a hotspot class.
    const bool hotspotCloner = scopeElement && SkinScriptModel::isCloner(scopeElement.data()) &&
                               SkinScriptModel::clonerSource(scopeElement.data()) == ElementClonerSourceHotspots;
    // The scope passes must run before the general one, as they handle some of the same keywords.
    // In a hotspot class the title becomes me.hotspot.title; if evaluationString() came first, it
    // would become player.hotspot.title, the hotspot that is active in the player.
    if (scopeKind == HotspotClass || hotspotCloner)
        evaluationHotspotString(text);
    if (scopeKind == CloneClass)
        evaluationClonerString(text);
    if (scopeKind == CloneTemplateClass)
        evaluationClassString(text);
    evaluationString(text);
    text->cleanEvString();
}

// Replaces the keywords that have a meaning in any scope. Most are paired with the player event
// that goes with the value, such as a position change for pan and tilt or download progress for
// the loading figures.
void JavaScriptSkinBase::evaluationString(SkinText *text)
{
    if (!text || !text->sourceText.contains(QLatin1Char('$')))
        return;
    const auto key = [](Placeholder p) { return placeholderMap.value(p); };
    text->replacePlaceholder(key(PlaceholderPan), QStringLiteral("player.getPanN().toFixed(1)"),
                             PlayerEventPositionChanged);
    text->replacePlaceholder(key(PlaceholderTilt), QStringLiteral("player.getTilt().toFixed(1)"),
                             PlayerEventPositionChanged);
    text->replacePlaceholder(key(PlaceholderFov), QStringLiteral("player.getFov().toFixed(2)"),
                             PlayerEventPositionChanged);
    text->replacePlaceholder(key(PlaceholderZoom), QStringLiteral("player.getZoom().toFixed(2)"),
                             PlayerEventPositionChanged);
    text->replacePlaceholder(key(PlaceholderColumns), QStringLiteral("player.getColumnsCount()"),
                             PlayerEventConfigLoaded);
    text->replacePlaceholder(key(PlaceholderRows), QStringLiteral("player.getRowsCount()"), PlayerEventConfigLoaded);
    text->replacePlaceholder(key(PlaceholderStates), QStringLiteral("player.getStatesCount()"),
                             PlayerEventConfigLoaded);
    text->replacePlaceholder(key(PlaceholderColumn), QStringLiteral("player.getX()"), PlayerEventPositionChanged);
    text->replacePlaceholder(key(PlaceholderRow), QStringLiteral("player.getY()"), PlayerEventPositionChanged);
    text->replacePlaceholder(key(PlaceholderState), QStringLiteral("player.getState()"), PlayerEventViewStateChanged);
    text->replacePlaceholder(key(PlaceholderPercentLoaded),
                             QStringLiteral("(player.getPercentLoaded()*100.0).toFixed(0)"),
                             PlayerEventDownloadProgress);
    // Bytes and kilobytes are the loaded fraction scaled to fixed totals. A fraction of 0.25 shows
    // as 25000 of 100000 bytes, 25.0 of 100.0 kilobytes and 25 percent.
    text->replacePlaceholder(key(PlaceholderBytesLoaded),
                             QStringLiteral("(player.getPercentLoaded()*100000.0).toFixed(0)"),
                             PlayerEventDownloadProgress);
    text->replacePlaceholder(key(PlaceholderBytesTotal), QStringLiteral("(100000.0).toFixed(0)"),
                             PlayerEventDownloadProgress);
    text->replacePlaceholder(key(PlaceholderKiloBytesLoaded),
                             QStringLiteral("(player.getPercentLoaded()*100.0).toFixed(1)"),
                             PlayerEventDownloadProgress);
    text->replacePlaceholder(key(PlaceholderKiloBytesTotal), QStringLiteral("(100.0).toFixed(1)"),
                             PlayerEventDownloadProgress);
    text->replacePlaceholder(QStringLiteral("r"), QStringLiteral("player.getBasePath()"), true);
    text->replacePlaceholder(QStringLiteral("sr"), QStringLiteral("basePath"), true);
    text->replacePlaceholder(QStringLiteral("ver"), QStringLiteral("navigator.appVersion"), true);
    evaluationUserdataString(text);
    // Refers to the player's active hotspot, hence the event for its change. In hotspot scopes
    // these keywords were handled earlier with me.hotspot.
    text->replacePlaceholder(key(PlaceholderHotspotTitle), QStringLiteral("player.hotspot.title"),
                             PlayerEventActiveHotspotChanged);
    text->replacePlaceholder(key(PlaceholderHotspotDescription), QStringLiteral("player.hotspot.description"),
                             PlayerEventActiveHotspotChanged);
    text->replacePlaceholder(key(PlaceholderHotspotUrl), QStringLiteral("player.hotspot.url"),
                             PlayerEventActiveHotspotChanged);
    text->replacePlaceholder(key(PlaceholderHotspotTarget), QStringLiteral("player.hotspot.target"),
                             PlayerEventActiveHotspotChanged);
    text->replacePlaceholder(key(PlaceholderHotspotId), QStringLiteral("player.hotspot.id"),
                             PlayerEventActiveHotspotChanged);
    evaluationVariablesString(text);
}

void JavaScriptSkinBase::evaluationHotspotString(SkinText *text)
{
    if (!text)
        return;
    const auto key = [](Placeholder p) { return placeholderMap.value(p); };
    const PlayerEvent loaded = PlayerEventConfigLoaded;
    text->replacePlaceholder(key(PlaceholderHotspotTitle), QStringLiteral("player._(me.hotspot.title)"), loaded);
    text->replacePlaceholder(key(PlaceholderHotspotDescription), QStringLiteral("player._(me.hotspot.description)"),
                             loaded);
    text->replacePlaceholder(key(PlaceholderHotspotUrl), QStringLiteral("player._(me.hotspot.url)"), loaded);
    text->replacePlaceholder(key(PlaceholderHotspotTarget), QStringLiteral("player._(me.hotspot.target)"), loaded);
    text->replacePlaceholder(QStringLiteral("hi"), QStringLiteral("me.hotspot.id"), loaded);
    text->replacePlaceholder(key(PlaceholderHotspotPan), QStringLiteral("me.hotspot.pan"), loaded);
    text->replacePlaceholder(key(PlaceholderHotspotTilt), QStringLiteral("me.hotspot.tilt"), loaded);
    text->replacePlaceholder(QStringLiteral("cnode"), QStringLiteral("me.zvUserdata.nodeid"), loaded);
    text->replacePlaceholder(key(PlaceholderHotspotCustomImage), QStringLiteral("me.hotspot.customimage"), loaded);
    text->replacePlaceholder(key(PlaceholderHotspotId), QStringLiteral("me.hotspot.id"), loaded);
    text->replacePlaceholder(key(PlaceholderHotspotSkinId), QStringLiteral("me.hotspot.skinid"), loaded);
    // Each unit comes in two forms: with ":" and a number of decimals, and plain with one decimal.
    // A distance of 1500 under hDk gives 1500 * 0.001 and is shown as "1.5".
    for (const auto &d : distances) {
        const QString keyword = QString::fromLatin1(d.keyword);
        // arg() fills the lowest marker first, so the factor goes into %1 and %2 is left for the
        // decimals. Below, %2 becomes either a bare "%", the slot for the parameter, or "1".
        const QString value =
            QStringLiteral("(Number(me.hotspot.distance%1)).toFixed(%2)").arg(QString::fromLatin1(d.factor));
        text->replacePlaceholderWithParam(keyword + QStringLiteral(":%"), value.arg(QStringLiteral("%")), loaded);
        text->replacePlaceholder(keyword, value.arg(QStringLiteral("1")), loaded);
    }
}

void JavaScriptSkinBase::evaluationClonerString(SkinText *text)
{
    if (!text)
        return;
    const auto key = [](Placeholder p) { return placeholderMap.value(p); };
    // This value brings its own quotes: they close the surrounding literal, join the node id and
    // open the literal again. The text "{"+me.zvNodeId+"}" then evaluates to {node3} for a node id
    // of node3.
    text->replacePlaceholder(key(PlaceholderHotspotUrl), QStringLiteral("{\"+me.zvNodeId+\"}"), false);
    text->replacePlaceholder(key(PlaceholderHotspotTitle), QStringLiteral("me.zvUserdata.title"), true);
    for (const auto &d : distances) {
        const QString keyword = QString::fromLatin1(d.keyword);
        const QString factor = QString::fromLatin1(d.factor);
        // With a factor, the product is bracketed so that toFixed() applies to the converted
        // distance and not to the factor alone.
        const QString value =
            factor.isEmpty()
                ? QStringLiteral("player.getNodeDistance(player.getCurrentNode(), me.zvNodeId).toFixed(%1)")
                : QStringLiteral("(player.getNodeDistance(player.getCurrentNode(), me.zvNodeId)") + factor +
                      QStringLiteral(").toFixed(%1)");
        text->replacePlaceholderWithParam(keyword + QStringLiteral(":%"), value.arg(QStringLiteral("%")));
        text->replacePlaceholder(keyword, value.arg(QStringLiteral("1")), true);
    }
    text->replacePlaceholder(key(PlaceholderClonerTag), QStringLiteral("me.zvTag"), PlayerEventClonerChanged);
    text->replacePlaceholder(QStringLiteral("cptag"), QStringLiteral("me.parentScope.zvTag"), true);
    text->replacePlaceholder(QStringLiteral("cpptag"), QStringLiteral("me.parentScope.parentScope.zvTag"), true);
    text->replacePlaceholder(key(PlaceholderClonerTitle), QStringLiteral("me.zvTitle"), PlayerEventClonerChanged);
    text->replacePlaceholder(key(PlaceholderClonerDescription), QStringLiteral("me.zvDescription"),
                             PlayerEventClonerChanged);
    text->replacePlaceholder(QStringLiteral("cnode"), QStringLiteral("me.zvNodeId"), true);
    evaluationUserdataString(text);
}

// Handles the few keywords a clone template class knows: the node link, the title and the user
// data. The tag, distance and parent scope keywords are left to evaluationClonerString().
void JavaScriptSkinBase::evaluationClassString(SkinText *text)
{
    if (!text)
        return;
    text->replacePlaceholder(placeholderMap.value(PlaceholderHotspotUrl), QStringLiteral("{\"+me.zvNodeId+\"}"), false);
    text->replacePlaceholder(placeholderMap.value(PlaceholderHotspotTitle), QStringLiteral("me.zvUserdata.title"),
                             true);
    evaluationUserdataString(text);
}

void JavaScriptSkinBase::evaluationUserdataString(SkinText *text)
{
    if (!text || !text->sourceText.contains(QLatin1Char('$')))
        return;
    const QString &source = text->sourceText;
    const PlayerEvent loaded = PlayerEventConfigLoaded;
    // Each ending supplies the bracket that closes "player._(" in the loops below, giving for
    // example player._(me.zvUserdata.title). The order must match both codes and keys, as all
    // three are read with the same index; a new entry also needs the loop limits raised.
    static const char *const endings[] = { ".title)",     ".description)", ".author)",      ".datetime)",
                                           ".copyright)", ".source)",      ".information)", ".comment)" };
    if (source.contains(QLatin1String("$u")) || source.contains(QLatin1String("$(u"))) {
        const Placeholder codes[] = { PlaceholderUserdataTitle,       PlaceholderUserdataDescription,
                                      PlaceholderUserdataAuthor,      PlaceholderUserdataDateTime,
                                      PlaceholderUserdataCopyright,   PlaceholderUserdataSource,
                                      PlaceholderUserdataInformation, PlaceholderUserdataComment };
        for (int i = 0; i < 8; ++i)
            text->replacePlaceholder(placeholderMap.value(codes[i]),
                                     QStringLiteral("player._(me.zvUserdata") + QLatin1String(endings[i]), loaded);
        text->replacePlaceholder(QStringLiteral("utag"), QStringLiteral("me.zvUserdata.tags"), loaded);
    }
    text->replacePlaceholderWithParam(QStringLiteral("alt:%"), QStringLiteral("(me.zvUserdata.altitude).toFixed(%)"),
                                      loaded);
    // Converts metres to feet before rounding: an altitude of 100 gives 328.084, shown with the
    // requested number of decimals.
    text->replacePlaceholderWithParam(QStringLiteral("altf:%"),
                                      QStringLiteral("(me.zvUserdata.altitude * 3.28084).toFixed(%)"), loaded);
    // These keywords read the user data of the node addressed as '_first' instead of the scope's
    // own node.
    if (source.contains(QLatin1String("$uf")) || source.contains(QLatin1String("$(uf"))) {
        static const char *const keys[] = { "uft", "ufd", "ufa", "ufe", "ufc", "ufs", "ufi", "ufo" };
        for (int i = 0; i < 8; ++i)
            text->replacePlaceholder(
                QString::fromLatin1(keys[i]),
                QStringLiteral("player._(player.getNodeUserdata('_first')") + QLatin1String(endings[i]), loaded);
    }
}

// Replaces variable placeholders one at a time, searching the evaluation text from the start in
// each round, first for "$(*" and then for "$(;".
void JavaScriptSkinBase::evaluationVariablesString(SkinText *text)
{
    if (!text)
        return;
    const QSharedPointer<Skin> skin = getSkin();
    if (!skin)
        return;
    for (;;) {
        qsizetype start = text->evaluation.indexOf(QLatin1String("$(*"));
        if (start < 0)
            start = text->evaluation.indexOf(QLatin1String("$(;"));
        if (start < 0)
            return;
        const qsizetype end = text->evaluation.indexOf(QLatin1Char(')'), start);
        if (end < 0)
            return;
        // The three characters of the marker are skipped: in "$(*size)" the bracket is found at 7,
        // so 4 characters from position 3 give "size".
        const QString name = text->evaluation.mid(start + 3, end - start - 3);
        // The name was escaped with the rest of the text: the variable's own name is its unescaped form.
        SkinVariable *variable = nullptr;
        for (SkinVariable *candidate : skin->variables) {
            if (candidate && encodeJson(candidate->name) == name) {
                variable = candidate;
                break;
            }
        }
        // An unknown name has to end the loop. The text would stay as it is, and the next round
        // would find the same marker again.
        if (!variable)
            return;
        // name is still in its escaped form, so it can go straight into the quoted argument. Both
        // values are passed to one arg() call, which keeps a "%" in the name from being read as a
        // marker.
        QString value = QStringLiteral("player.getVariableValue('%1', %2)").arg(name, getHotspotIdStringForState());
        // Within a class, user data and hotspot variables are read for the instance's own node or
        // hotspot. In the root scope these types go through getVariableValue() like the rest.
        if (scopeKind != RootScope) {
            if (variable->propertyType == VariablePropertyTypeUserData)
                value = QStringLiteral("player.getNodeUserdataPropValue(me.zvUserdata.nodeid, '") + name +
                        QStringLiteral("')");
            else if (variable->propertyType == VariablePropertyTypeHotspot)
                value = QStringLiteral("player.getHotspotPropValue(player.getCurrentNode(), ") +
                        getHotspotIdStringForState() + QStringLiteral(", '") + name + QStringLiteral("')");
        }
        if (generator)
            generator->registerVariableEvent(variable);
        const QString before = text->evaluation;
        text->replaceVariablePlaceholder(variable, value, generator);
        // If the replacement changed nothing, going on would repeat the same round without end.
        if (text->evaluation == before)
            return;
    }
}
