/*
 * Generates the script code of one scope, which is either the skin's root or a class made for a
 * hotspot or clone. The element walk collects lines in codeMap under event keys, and getCode()
 * writes the root's maps out as initialisation and listeners. Around that stand builders for
 * visibility, opacity, text and transitions, whose snippets work together at run time through
 * fields in each object's userData. Names such as transitionValue_posx or curScaleOffX therefore
 * have to stay the same wherever they are written and read.
 */
#include "vrskin/vrskinbase.h"

#include "vrskin/vrskin.h"
#include "vrskin/vrskintargetedaction.h"
#include "vrskinelements/vrskinelement.h"

#include "skinscript/javascriptskin.h"
#include "skinscript/skinscriptmodel.h"
#include "skinscript/skintext.h"

#include "skin/elements/skinelementtext.h"
#include "skin/skin.h"
#include "skin/skinelement.h"
#include "text/zvtexttools.h"

VrSkinBase::VrSkinBase(VrSkin *generator)
    : JavaScriptSkinBase(generator)
    , vrSkin(generator)
{
    // Element state lives in each object's userData, and the inherited code addresses it there.
    userData = true;
    // These names become part of the generated script: "posx" appears in the variable
    // transition_posx, in the record's property field and in the holder's transitionValue_posx.
    // Code that writes a target value has to use the same name.
    transitionPropertyNames.insert(TransitionPositionX, QStringLiteral("posx"));
    transitionPropertyNames.insert(TransitionPositionY, QStringLiteral("posy"));
    transitionPropertyNames.insert(TransitionScale, QStringLiteral("scale"));
    transitionPropertyNames.insert(TransitionAngle, QStringLiteral("angle"));
    transitionPropertyNames.insert(TransitionAlpha, QStringLiteral("alpha"));
    transitionPropertyNames.insert(TransitionBackgroundColor, QStringLiteral("backgroundcolor"));
    transitionPropertyNames.insert(TransitionBorderColor, QStringLiteral("bordercolor"));
    transitionPropertyNames.insert(TransitionTextColor, QStringLiteral("textcolor"));
}

// Delegates first, so a class scope starts with the same userData setting and property names as
// the root. Without a parent the generator is null, which is why the walk tests vrSkin before it
// writes to it.
VrSkinBase::VrSkinBase(VrSkinBase *parent, SkinElement *element, ScopeKind kind)
    : VrSkinBase(parent ? parent->vrSkin : nullptr)
{
    scopeKind = kind;
    attach(parent, element);
}

VrSkinBase::~VrSkinBase() = default;

// Gives null for an element without a generator as well as for one whose generator is not a VR
// one, so callers test the result.
VrSkinElement *VrSkinBase::getVrElement(QSharedPointer<SkinElement> element) const
{
    return dynamic_cast<VrSkinElement *>(getJsElement(element));
}

// ---- the element walk ----

void VrSkinBase::getJavaScript(QSharedPointer<SkinElement> element, QSharedPointer<SkinElement> scopeRoot, bool skip)
{
    // The walk starts at render order 1.
    getJavaScript(element, scopeRoot, 1, skip);
}

// Generates an element and then its children, depth first. The counter is passed by value, so a
// subtree does not advance its siblings. If the root holds A and B, and A holds A1, then A gets
// order 1 and depth 0.01, while A1 and B both get order 2 and depth 0.02. With skipSelf set, the
// element's own setup, actions and modifiers are left out but its children are still visited.
void VrSkinBase::getJavaScript(QSharedPointer<SkinElement> element, QSharedPointer<SkinElement> scopeRoot, int counter,
                               bool skipSelf)
{
    if (!element)
        return;
    if (!skipSelf) {
        getElementSetup(element);
        getActions(element, scopeRoot);
        getModifier(element);
    }
    // A cloner is entered in just one case: when this scope is the clone class and the cloner is
    // its root. Met anywhere else, its own code is generated and the walk stops there.
    const bool isScopeRoot = element == scopeRoot;
    // A cloner's children belong to its clone class, as in the ordinary walk.
    if (SkinScriptModel::isCloner(element.data()) && (scopeKind != CloneClass || !isScopeRoot))
        return;
    for (const QSharedPointer<SkinElement> &child : element->children) {
        // Set before the recursion, because the child's setup code is generated at the start of
        // that call and takes its depth and order from these fields.
        if (vrSkin) {
            vrSkin->currentTranslateZ = float(counter * 0.01);
            vrSkin->currentRenderOrder = counter;
        }
        // A child skipped here takes its whole subtree with it and uses up no render order.
        // Hotspot templates and clone parents are among them, as they have scopes of their own
        // that generate their content.
        if (!child || child->notInHTML5() || child->isCloneParent || SkinScriptModel::isHotspotTemplate(child.data()) ||
            !VrSkinElement::buildsObject(child.data()))
            continue;
        ++counter;
        // The child's code goes in ahead of the line that attaches it, so the object exists when
        // add() runs. For A containing A1 the order is: create A, create A1, add A1 to A, add A to
        // its parent.
        getJavaScript(child, scopeRoot, counter, false);
        QString line;
        // Below the scope's root, a child is added to its parent element's object. Directly under
        // the root it depends on the scope: a clone class adds to its __obj, hotspot and clone
        // template classes to the root element's own object, and the skin itself to skinGroup,
        // since no object is built for the skin's root.
        if (!isScopeRoot)
            line = QStringLiteral("me._%1.add(me._%2);").arg(element->uid, child->uid);
        else if (scopeKind == CloneClass)
            line = QStringLiteral("me.__obj.add(me._%1);").arg(child->uid);
        else if (scopeKind == HotspotClass || scopeKind == CloneTemplateClass)
            line = QStringLiteral("me._%1.add(me._%2);").arg(element->uid, child->uid);
        else
            line = QStringLiteral("me.skinGroup.add(me._%1);").arg(child->uid);
        codeMap[JavaScriptSkin::onInitEv].append(line);
    }
}

// Sorts an element's code by the moment it has to run. An element without a VR generator adds
// nothing, yet the walk still goes on to its children.
void VrSkinBase::getElementSetup(QSharedPointer<SkinElement> element)
{
    VrSkinElement *vr = getVrElement(element);
    if (!vr)
        return;
    codeMap[JavaScriptSkin::onInitEv].append(vr->getInitCode());
    codeMap[JavaScriptSkin::onInitEv].append(vr->getIsActiveCode());
    codeMap[JavaScriptSkin::onInitEv].append(vr->getNodeIdCode());
    // Late code is kept apart because getCode() writes it after the complete initialisation, when
    // the other objects of the scope exist and can be referred to.
    codeMap[JavaScriptSkin::onLateInitEv].append(vr->getLateInitCode());
    codeMap[JavaScriptSkin::onViewerInitEv].append(vr->getViewerInitCode());
    codeMap[JavaScriptSkin::onLoadedEv].append(vr->getLoadedCode());
}

// Wraps the code collected for each event key in one player listener, so elements that react to
// the same event share it and run in the order in which the walk met them.
QStringList VrSkinBase::listenerLines() const
{
    QStringList lines;
    for (const QString &key : eventKeys()) {
        lines << QStringLiteral("\tplayer.addListener('%1', function() {").arg(encodeJson(key));
        lines << srcIntend(codeMap.value(key), 2);
        lines << QStringLiteral("\t});");
    }
    return lines;
}

// This version serves the root scope. The walk appends to the maps, so a second call would put the
// same code in twice.
QStringList VrSkinBase::getCode()
{
    const QSharedPointer<Skin> skin = getSkin();
    if (!skin || !skin->root)
        return {};
    scopeKind = RootScope;
    // The root element itself is skipped: the player's skin group takes its place, and its
    // children are added to that group.
    getJavaScript(skin->root, skin->root, 1, true);
    // Has to stand between the walk and the reading of the maps, so that code it contributes is
    // part of the lines built below.
    addVariablesLogicBlockCode();
    QStringList lines = srcIntend(codeMap.value(JavaScriptSkin::onInitEv), 1);
    lines << srcIntend(codeMap.value(JavaScriptSkin::onLateInitEv), 1);
    lines << listenerLines();
    return lines;
}

// ---- small code builders ----

QStringList VrSkinBase::setElementVisibility(const QString &reference, bool visible)
{
    // A group has no material: its own opacity decides.
    const QString first =
        visible ? QStringLiteral("%1.visible=((%1.material ? %1.material.opacity : %1.userData.opacity)>0)?true:false;")
                      .arg(reference)
                : QStringLiteral("%1.visible=false;").arg(reference);
    // userData.visible records what was asked for, while the object's visible flag is what is
    // drawn. An object told to show at opacity 0 stays hidden but remembers the request, and
    // setElementAlpha() shows it once its opacity rises.
    return { first, QStringLiteral("%1.userData.visible=%2;")
                        .arg(reference, visible ? QStringLiteral("true") : QStringLiteral("false")) };
}

// Sets the opacity and brings the visible flag into line with it. Above 0 the object returns to
// the state last requested in userData.visible, so raising the opacity does not reveal an element
// that was hidden on purpose. At 0 it is hidden outright, leaving the request untouched. Without a
// reference, the element's member name me._ plus uid is used.
QStringList VrSkinBase::setElementAlpha(QSharedPointer<SkinElement> element, double alpha, QString reference)
{
    if (reference.isEmpty() && element)
        reference = QStringLiteral("me._") + element->uid;
    QStringList lines{ QStringLiteral("%1.userData.setOpacity(%2);").arg(reference, QString::number(alpha, 'g', 6)) };
    if (alpha > 0)
        lines << QStringLiteral("%1.visible=%1.userData.visible?true:false;").arg(reference);
    else
        lines << QStringLiteral("%1.visible=false;").arg(reference);
    return lines;
}

// The arguments and the format are pasted in as script expressions, so they are evaluated again at
// each call and follow changed variables. Called as a method of userData, the function keeps its
// state there through "this". Passing force repaints even when the text is the same, as a change
// of colour needs. A null text gives no function.
QStringList VrSkinBase::getUpdateTextFunction(const QString &reference, SkinText *text)
{
    if (!text)
        return {};
    QStringList lines{ reference + QStringLiteral(".userData.zvUpdateText=function(force) {"),
                       QStringLiteral("\tvar params = [];") };
    for (const QString &argument : std::as_const(text->arguments))
        lines << QStringLiteral("\tparams.push(player._(String(") + argument + QStringLiteral(")));");
    lines << QStringLiteral("\tvar hs = player._(") + text->format + QStringLiteral(", params);")
          // zvText holds the stripped value: the value as evaluated is kept apart, so that a text
          // with markup paints again only when it changes.
          << QStringLiteral("\tif (hs!=this.zvTextSource || force) {") << QStringLiteral("\t\tthis.zvTextSource=hs;")
          << QStringLiteral("\t\tthis.zvText=") + reference + QStringLiteral(".userData.zvStripTags(hs);")
          << QStringLiteral("\t\tthis.zvRenderText();") << QStringLiteral("\t}") << QStringLiteral("}");
    return lines;
}

// ---- transitions ----

QStringList VrSkinBase::getScaleOffsetsCode(QSharedPointer<SkinElement> element, QString objectExpression)
{
    // An object scales about its centre, so keeping another point fixed takes a shift. center
    // counts a 3 x 3 grid by rows: the remainder is the column, the quotient the row, and 4, the
    // middle, needs none. For center 0, width 200 and scale 0.5, the left edge would move from -1
    // to -0.5; scaleOffX = -(200 - 100) / 200 = -0.5 puts it back. The vertical signs are reversed
    // because y grows upwards.
    QStringList lines{ QStringLiteral("var scaleOffX = 0;"), QStringLiteral("var scaleOffY = 0;") };
    const int center = element ? element->center : 4;
    const QString &o = objectExpression;
    switch (center % 3) {
    case 0:
        lines << QStringLiteral("scaleOffX = -(%1.userData.width - (%1.userData.width * %1.scale.x)) / 200.0;").arg(o);
        break;
    case 2:
        lines << QStringLiteral("scaleOffX = (%1.userData.width - (%1.userData.width * %1.scale.x)) / 200.0;").arg(o);
        break;
    default: break;
    }
    switch (center / 3) {
    case 0:
        lines << QStringLiteral("scaleOffY = (%1.userData.height - (%1.userData.height * %1.scale.y)) / 200.0;").arg(o);
        break;
    case 2:
        lines
            << QStringLiteral("scaleOffY = -(%1.userData.height - (%1.userData.height * %1.scale.y)) / 200.0;").arg(o);
        break;
    default: break;
    }
    return lines;
}

namespace {

QString timingLine(SkinElementTimingFunction timing)
{
    // Each curve maps 0 to 0 and 1 to 1, so a finished transition ends on its target. At a quarter
    // of the time, the ease curve gives about 0.146 and ease-in-out 4 x 0.25 cubed = 0.0625. The
    // step curve holds the start value until the time is up. A value outside the enumeration falls
    // through to linear.
    switch (timing) {
    case TimingFunctionEase: return QStringLiteral("\tlet tfval = -(Math.cos(Math.PI * percentDone) - 1) / 2;");
    case TimingFunctionLinear: return QStringLiteral("\tlet tfval = percentDone;");
    case TimingFunctionEaseIn: return QStringLiteral("\tlet tfval = 1 - Math.cos((percentDone * Math.PI) / 2);");
    case TimingFunctionEaseOut: return QStringLiteral("\tlet tfval = Math.sin((percentDone * Math.PI) / 2);");
    case TimingFunctionEaseInOut:
        return QStringLiteral("\tlet tfval = (percentDone < 0.5 ? (4 * percentDone * percentDone * percentDone) : "
                              "(1 - Math.pow(-2 * percentDone + 2, 3) / 2));");
    case TimingFunctionStep: return QStringLiteral("\tlet tfval = (percentDone == 1.0 ? 1.0 : 0.0);");
    }
    return QStringLiteral("\tlet tfval = percentDone;");
}

// The colour step: S and A name the start colour and alpha in the record, setter the userData
// function that takes the colour (its alpha setter carries the same name with "Alpha").
QStringList colourStepLines(const QString &o, const QString &p, const QString &s, const QString &a,
                            const QString &setter, bool updateText)
{
    // Blends the three channels and the alpha separately: from red 0.2 to 0.6 at tfval 0.5 gives
    // 0.4. The transition's target therefore has to be a record with color and alpha, not a plain
    // number.
    QStringList lines;
    const QStringList channels{ QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue") };
    const QStringList keys{ QStringLiteral("r"), QStringLiteral("g"), QStringLiteral("b") };
    for (int i = 0; i < 3; ++i) {
        lines << QStringLiteral("\tlet delta%1 = transition_%2.target.color.%3 - transition_%2.%4.%3;")
                     .arg(channels[i], p, keys[i], s);
        lines
            << QStringLiteral("\tlet new%1 = transition_%2.%3.%4 + (delta%1 * tfval);").arg(channels[i], p, s, keys[i]);
    }
    lines << QStringLiteral("\t%1.userData.%2(new THREE.Color(newRed, newGreen, newBlue));").arg(o, setter);
    lines << QStringLiteral("\tlet deltaAlpha = transition_%1.target.alpha - transition_%1.%2;").arg(p, a);
    lines << QStringLiteral("\t%1.userData.%2Alpha(transition_%3.%4 + (deltaAlpha * tfval));").arg(o, setter, p, a);
    // The text itself has not changed, so the repaint must be forced; otherwise the comparison in
    // zvUpdateText would skip it and the new colour would not show.
    if (updateText)
        lines << QStringLiteral("\t%1.userData.zvUpdateText(true);").arg(o);
    return lines;
}

} // namespace

// Writes the code that starts one transition. objectExpression names the object that moves, holder
// the element whose userData carries the target value, and target the element whose kind and
// centre shape the code. The steps are: stop a running transition of the same property, record the
// start, then let an interval write values until the time is up.
QStringList VrSkinBase::getTransitionCode(QSharedPointer<SkinElement> holder, SkinTransitionProperty property,
                                          SkinElementTimingFunction timing, int duration, int delay,
                                          QSharedPointer<SkinElement> target, QString objectExpression)
{
    const QString &o = objectExpression;
    const QString p = transitionPropertyNames.value(property);
    const QString h = holder ? holder->uid : QString();
    const bool targetIsText = dynamic_cast<SkinElementText *>(target.data()) != nullptr;
    // Two intervals writing the same property would fight over it, so the earlier one is cleared
    // and its record removed. The loop breaks straight after the splice, since the indexes have
    // moved and one record per property is all it has to find.
    QStringList lines{ QStringLiteral("for (var i = 0; i < %1.userData.transitions.length; i++) {").arg(o),
                       QStringLiteral("\tif (%1.userData.transitions[i].property == '%2') {").arg(o, p),
                       QStringLiteral("\t\tclearInterval(%1.userData.transitions[i].interval);").arg(o),
                       QStringLiteral("\t\t%1.userData.transitions.splice(i, 1);").arg(o),
                       QStringLiteral("\t\tbreak;"),
                       QStringLiteral("\t}"),
                       QStringLiteral("}"),
                       QStringLiteral("let transition_%1 = {};").arg(p),
                       QStringLiteral("transition_%1.property = '%1';").arg(p),
                       QStringLiteral("transition_%1.startTime = Date.now();").arg(p) };
    // The start is read from the object as it is now, so a transition that replaces one halfway
    // goes on from the place reached instead of jumping back.
    switch (property) {
    case TransitionPositionX: lines << QStringLiteral("transition_%1.startX = %2.position.x;").arg(p, o); break;
    case TransitionPositionY: lines << QStringLiteral("transition_%1.startY = %2.position.y;").arg(p, o); break;
    case TransitionAngle: lines << QStringLiteral("transition_%1.startAngle = %2.rotation.z;").arg(p, o); break;
    case TransitionAlpha:
        // A group has no material, so its opacity comes from userData, as in
        // setElementVisibility().
        lines << QStringLiteral("transition_%1.startAlpha = %2.material ? %2.material.opacity : %2.userData.opacity;")
                     .arg(p, o);
        break;
    case TransitionScale:
        // A copy: the live vector changes with every step.
        lines << QStringLiteral("transition_%1.startScale = %2.scale.clone();").arg(p, o);
        break;
    case TransitionBackgroundColor:
        // A text element keeps its background colour in userData, other elements in their
        // material.
        lines << (targetIsText ? QStringLiteral("transition_%1.startBackgroundColor = %2.userData.backgroundColor;")
                               : QStringLiteral("transition_%1.startBackgroundColor = %2.material.color;"))
                     .arg(p, o);
        lines
            << QStringLiteral("transition_%1.startBackgroundColorAlpha = %2.userData.backgroundColorAlpha;").arg(p, o);
        break;
    case TransitionBorderColor:
        lines << QStringLiteral("transition_%1.startBorderColor = %2.userData.border.material.color;").arg(p, o);
        lines << QStringLiteral("transition_%1.startBorderColorAlpha = %2.userData.borderColorAlpha;").arg(p, o);
        break;
    case TransitionTextColor:
        lines << QStringLiteral("transition_%1.startTextColor = %2.userData.textColor;").arg(p, o);
        lines << QStringLiteral("transition_%1.startTextColorAlpha = %2.userData.textColorAlpha;").arg(p, o);
        break;
    }
    // The target is taken when the transition starts: the holder's value may be written again
    // for the next target before this one's first step.
    if (!p.isEmpty())
        lines << QStringLiteral("transition_%1.target = me._%2.userData.transitionValue_%1;").arg(p, h);
    // The delay is taken off the clock instead of postponing the interval. With delay 200 and
    // duration 1000, a step 700 ms after the start gives (700 - 200) / 1000 = 0.5.
    lines << QStringLiteral("transition_%1.interval = setInterval(() => {").arg(p)
          << QStringLiteral("\tlet currentTime = Date.now() - %1;").arg(delay);
    // Without a duration the value jumps once the delay has passed (a division by 0 would never finish).
    if (duration > 0)
        lines << QStringLiteral("\tlet percentDone = 1.0 * (currentTime - transition_%1.startTime) / %2;")
                     .arg(p)
                     .arg(duration);
    else
        lines << QStringLiteral("\tlet percentDone = (currentTime >= transition_%1.startTime) ? 1.0 : 0.0;").arg(p);
    // While the delay lasts the fraction is negative, for example (100 - 200) / 1000 = -0.1, and
    // is raised to 0, which holds the start value. The upper limit matters as steps arrive about
    // every 20 ms and the last one usually overshoots.
    lines << QStringLiteral("\tpercentDone = Math.max(percentDone, 0.0);")
          << QStringLiteral("\tpercentDone = Math.min(percentDone, 1.0);") << timingLine(timing);
    switch (property) {
    // For a position the target is a distance in pixels from the start, not an end point: 50 moves
    // the object by 0.5 units. The other properties take the target as the final value.
    case TransitionPositionX:
        lines << QStringLiteral("\t%1.position.x = transition_%2.startX + ((transition_%2.target / 100.0) * tfval);")
                     .arg(o, p);
        break;
    case TransitionPositionY:
        lines << QStringLiteral("\t%1.position.y = transition_%2.startY + ((transition_%2.target / 100.0) * tfval);")
                     .arg(o, p);
        break;
    // The target is in degrees and changes sign on its way to rotation.z, so 90 ends at minus half
    // pi, a clockwise turn.
    case TransitionAngle:
        lines << QStringLiteral(
                     "\t%1.rotation.z = transition_%2.startAngle + (-THREE.Math.degToRad(transition_%2.target) "
                     "- transition_%2.startAngle) * tfval;")
                     .arg(o, p);
        break;
    case TransitionAlpha:
        lines << QStringLiteral("\t%1.userData.setOpacity(transition_%2.startAlpha + (transition_%2.target - "
                                "transition_%2.startAlpha) * tfval);")
                     .arg(o, p);
        break;
    case TransitionScale:
        lines << QStringLiteral("\t%1.scale.set(transition_%2.startScale.x + (transition_%2.target.x - "
                                "transition_%2.startScale.x) * tfval, transition_%2.startScale.y + "
                                "(transition_%2.target.y - transition_%2.startScale.y) * tfval, 1.0);")
                     .arg(o, p);
        // Has to follow scale.set(), because the offsets are worked out from the scale just
        // written.
        lines << getScaleOffsetsCode(target, o);
        // Takes the previous shift out before putting the new one in, since this runs at each step
        // and would otherwise add up. From x = 2.5 with a shift of -0.5, a new shift of -0.75
        // gives 2.5 + 0.5 - 0.75 = 2.25. curScaleOffX and curScaleOffY also serve
        // getElementVrPosition.
        lines << QStringLiteral("\t%1.position.x = (%1.position.x - %1.userData.curScaleOffX) + scaleOffX;").arg(o)
              << QStringLiteral("\t%1.userData.curScaleOffX = scaleOffX;").arg(o)
              << QStringLiteral("\t%1.position.y = (%1.position.y - %1.userData.curScaleOffY) + scaleOffY;").arg(o)
              << QStringLiteral("\t%1.userData.curScaleOffY = scaleOffY;").arg(o);
        break;
    case TransitionBackgroundColor:
        lines << colourStepLines(o, p, QStringLiteral("startBackgroundColor"),
                                 QStringLiteral("startBackgroundColorAlpha"), QStringLiteral("setBackgroundColor"),
                                 targetIsText);
        break;
    case TransitionBorderColor:
        lines << colourStepLines(o, p, QStringLiteral("startBorderColor"), QStringLiteral("startBorderColorAlpha"),
                                 QStringLiteral("setBorderColor"), false);
        break;
    case TransitionTextColor:
        lines << colourStepLines(o, p, QStringLiteral("startTextColor"), QStringLiteral("startTextColorAlpha"),
                                 QStringLiteral("setTextColor"), true);
        break;
    }
    // The check comes after the value was written, so the final step has already set the end value
    // when the interval is cleared. The record joins the transitions list after setInterval()
    // returns; script runs to completion before a timer fires, so the first step finds it there.
    lines << QStringLiteral("\tif (percentDone >= 1.0) {")
          << QStringLiteral("\t\tclearInterval(transition_%1.interval);").arg(p)
          << QStringLiteral("\t\t%1.userData.transitions.splice(%1.userData.transitions.indexOf(transition_%2), 1);")
                 .arg(o, p)
          << QStringLiteral("\t}") << QStringLiteral("}, 20);")
          << QStringLiteral("%1.userData.transitions.push(transition_%2);").arg(o, p);
    // A block of its own, so that two transitions of one property in one function declare
    // their record apart.
    QStringList block{ QStringLiteral("{") };
    block << srcIntend(lines, 1);
    block << QStringLiteral("}");
    return block;
}

// Passes this scope along, so the action's code is built with the scope's own builders and names.
QStringList VrSkinBase::getTargetedAction(QSharedPointer<SkinElementAction> action, QSharedPointer<SkinElement> element,
                                          QSharedPointer<SkinElement> scopeRoot)
{
    return vrTargetedActionLines(this, action, element, scopeRoot);
}
