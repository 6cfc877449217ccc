// The VR scope's element logic blocks and modifiers.
#include "vrskin/vrskinbase.h"

#include "vrskin/vrskin.h"
#include "vrskin/vrskintargetedaction.h"
#include "vrskinelements/vrskinelementrectangle.h"
#include "vrskinelements/vrskinelementtext.h"

#include "skinscript/actions/actioncodehelpers.h"
#include "skinscript/javascriptskin.h"
#include "skinscript/jsskinelement.h"
#include "skinscript/skintext.h"

#include "config/zvlogicvocabulary.h"
#include "skin/actions/skinelementmodifier.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/skinelement.h"
#include "skinscript/logic/elementlogicblocks.h"
#include "skinscript/logic/logicconditions.h"
#include "text/zvtexttools.h"

#include <algorithm>

namespace {

// Six significant digits turn a stored float such as 0.1f, which is 0.10000000149 as a double,
// back into 0.1. QString::number uses a decimal point whatever the locale, so the result can stand
// in a script as a number; large values come out like 1.23457e+06, which a script reads as well.
QString num(double value) { return QString::number(value, 'g', 6); }

// Gives the script expression for a source, with %1 for the factor and %2 for the offset. The
// outer brackets let a target divide or negate the whole of it. In the two cosine forms the factor
// multiplies the angle in degrees and the offset is added in radians inside the cosine: factor 1
// and offset 0 at pan 60 give 0.5. In the tangent forms both act on the result: a field of view of
// 90 with factor 2 and offset 0.5 gives 2.5. An unlisted source gives an empty text, on which
// getModifier skips the modifier.
QString modifierSource(SkinElementModifierSource source)
{
    switch (source) {
    case ModifierSourcePan: return QStringLiteral("(%1 * player.getPanN() + %2)");
    case ModifierSourcePanNorth: return QStringLiteral("(%1 * player.getPanNorth() + %2)");
    case ModifierSourceCosPan: return QStringLiteral("(Math.cos(%1*player.getPan()*Math.PI/180.0 + %2))");
    case ModifierSourceTilt: return QStringLiteral("(%1 * player.getTilt() + %2)");
    case ModifierSourceCosTilt: return QStringLiteral("(Math.cos(%1*player.getTilt()*Math.PI/180.0 + %2))");
    case ModifierSourceFov: return QStringLiteral("(%1 * player.getFov() + %2)");
    case ModifierSourceTanFov: return QStringLiteral("(Math.tan(player.getFov()/2.0*Math.PI/180.0)*%1 + %2)");
    case ModifierSourceInvTanFov: return QStringLiteral("(1.0/Math.tan(player.getFov()/2.0*Math.PI/180.0)*%1 + %2)");
    case ModifierSourceLoading: return QStringLiteral("(%1 * player.getPercentLoaded() + %2)");
    case ModifierSourceRoll: return QStringLiteral("(%1 * player.getRoll() + %2)");
    default: return QString();
    }
}

// Gives the statement that applies a source, with %1 for the element's uid and %2 for the source
// expression. The scale forms write all three axes, so an axis that is not driven is put at 1.0.
// An unlisted type gives an empty text, as in modifierSource.
QString modifierTarget(SkinElementModifierType type)
{
    switch (type) {
    // The rotation keeps the source's sign, unlike the element's own angle.
    case ModifierTypeRotate: return QStringLiteral("me._%1.rotation.z = THREE.Math.degToRad(%2);");
    case ModifierTypeScale: return QStringLiteral("me._%1.scale.set(%2, %2, 1.0);");
    case ModifierTypeScaleX: return QStringLiteral("me._%1.scale.set(%2, 1.0, 1.0);");
    case ModifierTypeScaleY: return QStringLiteral("me._%1.scale.set(1.0, %2, 1.0);");
    case ModifierTypeMoveX:
        // The position is worked out from the resting place in userData.x plus the offset that
        // scaling currently causes, not from the present position. The line runs again and again,
        // so adding to the present position would make the object drift. The expression counts in
        // hundredths of a scene unit: a result of 50 moves the object by 0.5.
        return QStringLiteral("me._%1.position.x = me._%1.userData.x + me._%1.userData.curScaleOffX + (%2 / 100.0)");
    case ModifierTypeMoveY:
        return QStringLiteral("me._%1.position.y = me._%1.userData.y + me._%1.userData.curScaleOffY + (%2 / 100.0)");
    default: return QString();
    }
}

QStringList scaleCorrection(const QString &o)
{
    return { QStringLiteral("%1.position.x = (%1.position.x - %1.userData.curScaleOffX) + scaleOffX;").arg(o),
             QStringLiteral("%1.userData.curScaleOffX = scaleOffX;").arg(o),
             QStringLiteral("%1.position.y = (%1.position.y - %1.userData.curScaleOffY) + scaleOffY;").arg(o),
             QStringLiteral("%1.userData.curScaleOffY = scaleOffY;").arg(o) };
}

// VR objects take no logic for corner radii (fixed in their geometry), the tab order or CSS classes
// (page elements only).
bool vrHasLogicProperty(SkinElementLogicProperty property)
{
    return property != LogicPropertyBorderRadius && property != LogicPropertyImageBorderRadius &&
           property != LogicPropertyTabIndex && property != LogicPropertyCssClasses;
}

} // namespace

// Writes one statement per modifier into the timer code, in the order of the element's list, so
// the values follow the view continuously. Factor and offset go in as fixed numbers at generation
// time; only the player value is read when the script runs.
void VrSkinBase::getModifier(QSharedPointer<SkinElement> element)
{
    if (!element)
        return;
    QStringList lines;
    const QString &id = element->uid;
    for (const QSharedPointer<SkinElementModifier> &modifier : std::as_const(element->modifiers)) {
        if (!modifier)
            continue;
        const QString source = modifierSource(modifier->source);
        const QString target = modifierTarget(modifier->type);
        // Both halves are needed; with one of them empty the statement would be incomplete and
        // would stop the whole script from parsing.
        if (source.isEmpty() || target.isEmpty())
            continue;
        lines << target.arg(id, source.arg(num(double(modifier->factor)), num(double(modifier->offset))));
        // The range test relies on the scale types lying next to each other in the enum, with
        // ModifierTypeScale first and ModifierTypeScaleY last.
        if (modifier->type >= ModifierTypeScale && modifier->type <= ModifierTypeScaleY) {
            const QString o = QStringLiteral("me._") + id;
            // The offsets depend on the scale just set, so they are worked out and applied after
            // the scale statement, in the same timer run.
            lines << getScaleOffsetsCode(element, o) << scaleCorrection(o);
        }
    }
    if (!lines.isEmpty())
        codeMap[JavaScriptSkin::onTimerEv].append(lines);
}

// Goes through the shared property table and writes a block for each property the element has
// logic for. The table's word becomes the suffix of the state variables, so the words must differ:
// two properties with the same word would share one zvCurrentLogicState on the object and hide
// each other's changes.
void VrSkinBase::addElementLogicBlockCode(QSharedPointer<SkinElement> element)
{
    if (!element)
        return;
    for (const ElementLogicPropertyName &p : elementLogicProperties()) {
        if (!vrHasLogicProperty(p.property))
            continue;
        if (const QSharedPointer<SkinElementLogicBlock> block = element->getLogicBlockForProperty(p.property))
            appendElementLogicBlockCode(element, p.property, block, QString::fromLatin1(p.word));
    }
}

// Writes the target value into userData under the property's transition name and then the
// transition itself, so the value is in place when the transition code runs. The value is inserted
// as a script expression without quotes: a number, a variable such as deltaX, or an object
// literal. The element is passed both as the one that owns the transition and as its target, since
// a logic block changes only its own element.
QStringList VrSkinBase::logicTransition(const QSharedPointer<SkinElement> &element, const SkinElementLogicBlock &block,
                                        SkinTransitionProperty property, const QString &value)
{
    const QString &id = element->uid;
    const QString n = transitionPropertyNames.value(property);
    QStringList lines{ QStringLiteral("\t\tme._%1.userData.transitionValue_%2 = %3;").arg(id, n, value) };
    lines << srcIntend(getTransitionCode(element, property, block.transitionTimingFunction, block.transitionTime,
                                         block.transitionDelay, element, QStringLiteral("me._") + id),
                       2);
    return lines;
}

// Builds the body of one branch of a logic block, indented to sit inside the branch. A null value
// stands for the final else branch and puts the element's own setting back; otherwise the text is
// the new value of the matching expression. An empty result is fine: the branch then does nothing,
// but the state change is still recorded by the surrounding code.
QStringList VrSkinBase::logicValueCode(const QSharedPointer<SkinElement> &element, const SkinElementLogicBlock &block,
                                       const QString *value)
{
    // A transition with a time of 0 is written as a direct assignment.
    const bool animated = block.transitionEnabled && block.transitionTime > 0;
    const QString &id = element->uid;
    const QString el = QStringLiteral("me._") + id;
    const bool reset = value == nullptr;
    QStringList lines;
    // Appends the lines that set one colour, either as a transition or at once. Colour and opacity
    // are kept apart because QColor::name() gives only the rgb part: red with an alpha of 128
    // becomes '#ff0000' and 0.501961. For the direct form the object needs both the named setter
    // and the same name with Alpha added, such as setBackgroundColorAlpha. The redraw of the text
    // is requested only in the direct form.
    const auto colour = [&](const QColor &c, SkinTransitionProperty property, const QString &setter, bool updateText) {
        const QString n = transitionPropertyNames.value(property);
        if (animated) {
            lines << QStringLiteral("\t\tme._%1.userData.transitionValue_%2 = {};").arg(id, n)
                  << QStringLiteral("\t\tme._%1.userData.transitionValue_%2.color = new THREE.Color('%3');")
                         .arg(id, n, c.name())
                  << QStringLiteral("\t\tme._%1.userData.transitionValue_%2.alpha = %3;").arg(id, n, num(c.alphaF()));
            lines << srcIntend(getTransitionCode(element, property, block.transitionTimingFunction,
                                                 block.transitionTime, block.transitionDelay, element, el),
                               2);
            return;
        }
        lines << QStringLiteral("\t\tme._%1.userData.%2(new THREE.Color('%3'));").arg(id, setter, c.name())
              << QStringLiteral("\t\tme._%1.userData.%2Alpha(%3);").arg(id, setter, num(c.alphaF()));
        if (updateText)
            lines << QStringLiteral("\t\tme._%1.userData.zvUpdateText(true);").arg(id);
    };
    const auto *rectangle = dynamic_cast<const SkinElementAbstractRectangle *>(element.data());
    // Colour lines only where the object has the setters: a script calling a missing one throws
    // and stops every block after it.
    auto *vrRectangle = dynamic_cast<VrSkinElementRectangle *>(getVrElement(element));
    // A dynamic_cast of a null pointer gives null, so for an element without a VR rectangle object
    // this flag and the next two are false and the colour cases write nothing.
    const bool vrText = dynamic_cast<VrSkinElementText *>(vrRectangle) != nullptr;
    // A text object counts as having a background whether or not it is filled, and as having no
    // border even if one is set.
    const bool hasBackground = vrRectangle && (vrText || vrRectangle->isFilled());
    const bool hasBorder = vrRectangle && !vrText && vrRectangle->hasBorder();
    const auto *text = dynamic_cast<const SkinElementText *>(element.data());
    const auto *external = dynamic_cast<const SkinElementExternal *>(element.data());
    const auto *video = dynamic_cast<const SkinElementVideo *>(element.data());
    switch (block.logicProperty) {
    // The value has the form x/y, and a part of "-" keeps the element's own coordinate. Any unit
    // other than pixels is read as a percentage of the parent's size: with a parent 400 wide,
    // "25/-" gives x 100 and leaves y alone. Without a parent a percentage gives 0. The element's
    // own values come from dxInPx and dyInPx and need no conversion.
    case LogicPropertyPosition: {
        QString x;
        QString y;
        if (reset) {
            x = num(element->dxInPx());
            y = num(element->dyInPx());
        } else {
            const QStringList parts = value->split(QLatin1Char('/'));
            // A value without a slash names no complete position, so the branch stays empty and
            // the object keeps its place.
            if (parts.size() < 2)
                break;
            const QSharedPointer<SkinElement> parent = element->parent.toStrongRef();
            const auto part = [&](const QString &p, bool horizontal) {
                if (p == QLatin1String("-"))
                    return num(horizontal ? element->dxInPx() : element->dyInPx());
                const SkinElementUnit unit = horizontal ? element->xUnit() : element->yUnit();
                if (unit != ElementUnitPixels) {
                    const double size = parent ? double(horizontal ? parent->w() : parent->h()) : 0.0;
                    return num(strToFloat(p) * size / 100.0);
                }
                return QString::number(strToInt(p));
            };
            x = part(parts.at(0), true);
            y = part(parts.at(1), false);
        }
        const QString pos = reset ? QStringLiteral("elPos") : QStringLiteral("newPos");
        // The pixel position is turned into scene coordinates when the script runs, by the skin's
        // own function, so the generator holds no layout rules for VR.
        lines << QStringLiteral("\t\tvar %1 = skin.getElementVrPosition(me._%2, %3, %4);").arg(pos, id, x, y);
        if (animated) {
            // A position transition takes the distance still to go, in hundredths of a scene unit,
            // and not the destination: from 0.5 to 0.8 the value is 30. The distance is measured
            // from where the object is at that moment, which may be halfway through an earlier
            // move.
            lines << QStringLiteral("\t\tvar deltaX = (%1.x - me._%2.position.x) * 100.0;").arg(pos, id)
                  << logicTransition(element, block, TransitionPositionX, QStringLiteral("deltaX"))
                  << QStringLiteral("\t\tvar deltaY = (%1.y - me._%2.position.y) * 100.0;").arg(pos, id)
                  << logicTransition(element, block, TransitionPositionY, QStringLiteral("deltaY"));
        } else {
            lines << QStringLiteral("\t\tme._%1.position.x = %2.x;").arg(id, pos)
                  << QStringLiteral("\t\tme._%1.position.y = %2.y;").arg(id, pos);
        }
        break;
    }
    // Two factors separated by a slash, where "-" keeps the element's own factor: "2/-" on an
    // element with scale 1 and 1 gives 2 and 1. A value with fewer than two parts writes nothing.
    case LogicPropertyScaling: {
        double sx = element->scaleX;
        double sy = element->scaleY;
        if (!reset) {
            const QStringList parts = value->split(QLatin1Char('/'));
            if (parts.size() < 2)
                break;
            sx = parts.at(0) == QLatin1String("-") ? element->scaleX : strToFloat(parts.at(0));
            sy = parts.at(1) == QLatin1String("-") ? element->scaleY : strToFloat(parts.at(1));
        }
        if (animated) {
            lines << logicTransition(element, block, TransitionScale,
                                     QStringLiteral("{x: %1, y: %2, z: 1.0}").arg(num(sx), num(sy)));
        } else {
            // The scale must be set before the offsets are worked out, and the offsets before the
            // correction that uses them.
            lines << QStringLiteral("\t\t%1.scale.set(%2, %3, 1.0);").arg(el, num(sx), num(sy))
                  << srcIntend(getScaleOffsetsCode(element, el), 2) << srcIntend(scaleCorrection(el), 2);
        }
        break;
    }
    case LogicPropertyAngle: {
        // The value reads integers only; the element's own angle keeps its decimals.
        const QString angle = reset ? num(element->angle) : QString::number(strToInt(*value));
        // The transition gets the angle in degrees as it stands, while the direct line negates it
        // and converts it to radians itself.
        if (animated)
            lines << logicTransition(element, block, TransitionAngle, angle);
        else
            lines << QStringLiteral("\t\tme._%1.rotation.z = -THREE.Math.degToRad(%2);").arg(id, angle);
        break;
    }
    // Only the exact text "true" shows the element; any other value, an empty one included, hides
    // it.
    case LogicPropertyVisible: {
        const bool visible = reset ? element->visible : *value == QLatin1String("true");
        lines << setElementVisibility(el, visible);
        // A video with unloadOnHide gives up its medium when hidden, by being set to an empty
        // source. When it is shown, the medium is loaded again from zvVideoSource, but only if it
        // is marked as not loaded, so a running video is not restarted.
        if (!visible && video && video->unloadOnHide)
            lines << QStringLiteral("\t\tme._%1.userData.zvInitMedia('');").arg(id);
        if (visible && video)
            lines << QStringLiteral("\t\tif (me._%1.userData.zvVideoNotLoaded) {").arg(id)
                  << QStringLiteral("\t\t\tme._%1.userData.zvInitMedia(me._%1.userData.zvVideoSource);").arg(id)
                  << QStringLiteral("\t\t}");
        break;
    }
    case LogicPropertyAlpha: {
        // The parsed number: a text such as "0,5" would be a comma expression.
        const double alpha = reset ? double(element->alpha) : strToFloat(*value);
        if (animated)
            lines << logicTransition(element, block, TransitionAlpha, num(alpha));
        else
            lines << setElementAlpha(element, alpha, QString());
        break;
    }
    case LogicPropertyBackgroundColor:
        if (!hasBackground)
            break;
        // The last argument is the text pointer used as a flag: for a text element a direct change
        // of the background also asks for the text to be redrawn. On a reset the colour comes from
        // the element itself, which must then be a rectangle.
        if (!reset)
            colour(strToColorValue(*value), TransitionBackgroundColor, QStringLiteral("setBackgroundColor"), text);
        else if (rectangle)
            colour(rectangle->backgroundColor, TransitionBackgroundColor, QStringLiteral("setBackgroundColor"), text);
        break;
    case LogicPropertyBorderColor:
        if (!hasBorder)
            break;
        if (!reset)
            colour(strToColorValue(*value), TransitionBorderColor, QStringLiteral("setBorderColor"), false);
        else if (rectangle)
            colour(rectangle->borderColor, TransitionBorderColor, QStringLiteral("setBorderColor"), false);
        break;
    // A reset needs a text element to take the original text from, whereas a new value is written
    // for whatever element carries the block. The script therefore tests for zvUpdateText first,
    // and an object without it only has its position updated, if it can do that. The new text
    // function is put in place before zvUpdateText is called, as the call would otherwise draw the
    // former text.
    case LogicPropertyText: {
        if (reset && !text)
            break;
        SkinText skinText(reset ? text->text : *value);
        fullEvaluationString(&skinText, true);
        lines
            << QStringLiteral("\t\tif (me._%1.userData.zvUpdateText) {").arg(id)
            << srcIntend(getUpdateTextFunction(el, &skinText), 2)
            << QStringLiteral("\t\tme._%1.userData.zvUpdateText();").arg(id) << QStringLiteral("\t\t} else {")
            << QStringLiteral("\t\t\tif (me._%1.userData.zvUpdatePosition) me._%1.userData.zvUpdatePosition();").arg(id)
            << QStringLiteral("\t\t}");
        break;
    }
    case LogicPropertyTextColor:
        if (!vrText)
            break;
        // Text colour asks for a redraw in the direct form, unlike the border colour.
        if (!reset)
            colour(strToColorValue(*value), TransitionTextColor, QStringLiteral("setTextColor"), true);
        else if (text)
            colour(text->textColor, TransitionTextColor, QStringLiteral("setTextColor"), true);
        break;
    case LogicPropertyExternalUrl: {
        if (!external)
            break;
        // A literal, escaped; loaded through the object's own loader.
        const QString url = reset ? external->url : *value;
        // The address is tested for being absolute before it is quoted, so images/a.jpg gets
        // basePath in front and /a.jpg does not.
        const QString literal = QStringLiteral("\"%1\"").arg(encodeJson(url));
        // Uid and address go in with a single arg call. Two calls in a row would take a percent
        // sequence inside the address, such as %20, for a placeholder of the second call.
        lines << (vrIsAbsoluteAddress(url) ? QStringLiteral("\t\tme._%1.userData.zvSetUrl(%2);")
                                           : QStringLiteral("\t\tme._%1.userData.zvSetUrl(basePath + %2);"))
                     .arg(id, literal);
        break;
    }
    default: break;
    }
    return lines;
}

// Writes the script of one block: work out the number of the expression that applies, compare it
// with the number stored on the object, and act only when it has changed. Two expressions give an
// if for state 0, an else if for state 1 and an else that restores the element's own value. The
// comparison matters because the block is called from many events: without it each call would
// start the transitions afresh. The property parameter is unnamed, as the block carries its
// property itself.
void VrSkinBase::appendElementLogicBlockCode(QSharedPointer<SkinElement> element, SkinElementLogicProperty,
                                             QSharedPointer<SkinElementLogicBlock> block, QString suffix)
{
    // Without expressions the chain would open its else branch with no test before it.
    if (!element || !block || block->expressions.isEmpty())
        return;
    const QString &id = element->uid;
    const QString &s = suffix;
    QStringList lines{ QStringLiteral("var newLogicState%1;").arg(s) };
    // The chain has to yield one state number, so additive mode is switched off, and on a copy
    // because the block belongs to the element and is used by others after this.
    SkinElementLogicBlock exclusive = *block;
    exclusive.additiveMode = false;
    appendLogicChain(this, &lines, exclusive, element, QStringLiteral("newLogicState") + s);
    lines << QStringLiteral("if (me._%1.zvCurrentLogicState%2 != newLogicState%2) {").arg(id, s)
          << QStringLiteral("\tme._%1.zvCurrentLogicState%2 = newLogicState%2;").arg(id, s);
    for (int i = 0; i < block->expressions.size(); ++i) {
        // A null expression still gets its branch, with an empty value, so the numbers in the
        // tests stay equal to the positions in the list.
        const QSharedPointer<SkinElementLogicExpression> &expression = block->expressions.at(i);
        const QString value = expression ? expression->newValue : QString();
        lines << QStringLiteral("\t%1 (me._%2.zvCurrentLogicState%3 == %4) {")
                     .arg(i == 0 ? QStringLiteral("if") : QStringLiteral("else if"), id, s)
                     .arg(i)
              << logicValueCode(element, *block, &value) << QStringLiteral("\t}");
    }
    lines << QStringLiteral("\telse {") << logicValueCode(element, *block, nullptr) << QStringLiteral("\t}")
          << QStringLiteral("}");
    appendElementLogicBlockCodeToEvent(element, block, lines);
}

// Defines the block as a function on the object in the init code and then adds a call of it to
// each event that can change its outcome. The body exists once, however many events there are. An
// element without a script object gets neither the function nor the calls.
void VrSkinBase::appendElementLogicBlockCodeToEvent(QSharedPointer<SkinElement> element,
                                                    QSharedPointer<SkinElementLogicBlock> block,
                                                    const QStringList &lines)
{
    JsSkinElement *js = getJsElement(element);
    if (!js || !block)
        return;
    const QString &id = element->uid;
    const QString keyword = logicPropertyMap.value(block->logicProperty);
    codeMap[JavaScriptSkin::onInitEv] << QStringLiteral("me._%1.logicBlock_%2 = function() {").arg(id, keyword)
                                      << srcIntend(lines, 1) << QStringLiteral("}");
    const QString call = QStringLiteral("me._%1.logicBlock_%2();").arg(id, keyword);
    // Without a generator the block is asked with an empty map, so no events of variables are
    // known to it.
    QList<int> events =
        block->getLogicBlockEventsList(generator ? generator->variableEvents : QMap<int, QString>()).values();
    // Sorted, so that the script is the same on every run.
    std::sort(events.begin(), events.end());
    const SkinElement *e = element.data();
    for (int event : std::as_const(events)) {
        switch (event) {
        // The condition has to be tested both when hovering starts and when it ends, otherwise the
        // element would stay in its hover state. The end of a touch counts as an end too.
        case PlayerEventMouseOver:
            js->onMouseEnter(QStringList{ call });
            js->onMouseOut(QStringList{ call });
            js->onTouchEnd(QStringList{ call });
            break;
        // A press can end by release, by the pointer leaving the element or by the end of a touch,
        // and each of these has to run the block again.
        case PlayerEventMouseDown:
            js->onMouseDown(QStringList{ call });
            js->onMouseUp(QStringList{ call });
            js->onMouseOut(QStringList{ call });
            js->onTouchEnd(QStringList{ call });
            break;
        // These two add no call here; they are listed so that they do not fall into the default
        // case, which would add them to the code map as ordinary player events.
        case PlayerEventMouseOverParent:
        case PlayerEventMouseDownParent: break;
        // What makes an element active depends on its kind, so the events do too: timers use their
        // condition timer, markers the change of node, videos and seekbars the events of their
        // medium. Apart from seekbars, all kinds are called on PlayerEventActive as well.
        case PlayerEventActive: {
            const bool seekbar = dynamic_cast<const SkinElementSeekbar *>(e) != nullptr;
            const bool video = dynamic_cast<const SkinElementVideo *>(e) != nullptr;
            if (dynamic_cast<const SkinElementTimer *>(e))
                js->onConditionTimer({ call });
            else if (dynamic_cast<const SkinElementMarker *>(e))
                codeMapAppendCode(PlayerEventChangeNode, { call });
            if (video || seekbar) {
                codeMapAppendCode(PlayerEventConfigLoaded, { call });
                // A video owns its media object, while a seekbar refers to the one it controls.
                const QString media =
                    video ? QStringLiteral("me._%1__vid").arg(id) : QStringLiteral("me._%1.mediaEl").arg(id);
                // Media events are raised for every medium, so the call is made only if the event
                // names this element's own. A call without arguments carries no such name and goes
                // through.
                const QString line =
                    QStringLiteral("if (typeof args == 'undefined' || args['video'] == %1) { %2 };").arg(media, call);
                for (int mediaEvent : { PlayerEventVideoEnded, PlayerEventVideoPaused, PlayerEventVideoStarted })
                    codeMapAppendCode(mediaEvent, { line });
            }
            if (!seekbar)
                codeMapAppendCode(PlayerEventActive, { call });
            break;
        }
        default: codeMapAppendCode(event, { call }); break;
        }
    }
}
