/*
 * Turns an element's modifiers into timer script that rebuilds its CSS transform on every tick.
 * For each modifier, one template gives the arithmetic that reads the player and another gives the
 * transform function around it; modifierLine joins the two, and writeElementModifiers appends the
 * results to the scope's timer code. A modifier without a template for its source or type is
 * dropped, and an element left with no lines gets no code at all.
 */
#include "skinscript/logic/elementmodifiers.h"

#include "skinscript/actions/actioncodehelpers.h"
#include "skinscript/javascriptskin.h"
#include "skinscript/javascriptskinbase.h"

#include "skin/actions/skinelementmodifier.h"
#include "skin/skinelement.h"

namespace {

const char *sourceTemplate(SkinElementModifierSource source)
{
    switch (source) {
    case ModifierSourcePan: return "%1 * player.getPanN() + %2";
    case ModifierSourcePanNorth: return "%1 * player.getPanNorth() + %2";
    case ModifierSourceCosPan: return "Math.cos(%1*player.getPan()*Math.PI/180.0 + %2)";
    case ModifierSourceTilt: return "%1 * player.getTilt() + %2";
    case ModifierSourceCosTilt: return "Math.cos(%1*player.getTilt()*Math.PI/180.0 + %2)";
    case ModifierSourceFov: return "%1 * player.getFov() + %2";
    case ModifierSourceTanFov: return "Math.tan(player.getFov()/2.0*Math.PI/180.0)*%1 + %2";
    case ModifierSourceInvTanFov: return "1.0/Math.tan(player.getFov()/2.0*Math.PI/180.0)*%1 + %2";
    case ModifierSourceMouseX: return "%1 * player.mouse.x + %2";
    case ModifierSourceMouseY: return "%1 * player.mouse.y + %2";
    case ModifierSourceLoading: return "%1 * player.getPercentLoaded() + %2";
    case ModifierSourceRoll: return "%1 * player.getRoll() + %2";
    default: return nullptr;
    }
}

// These texts land inside a single-quoted script string, so each one closes the quote before %1
// and opens it again after.
const char *typeTemplate(SkinElementModifierType type)
{
    switch (type) {
    case ModifierTypeRotate: return "rotate(' + (-1.0*%1) + 'deg)";
    case ModifierTypeScale: return "scale(' + %1 + ')";
    case ModifierTypeScaleX: return "scale(' + %1 + ',1.0)";
    case ModifierTypeScaleY: return "scale(1.0,' + %1 + ')";
    case ModifierTypeMoveX: return "translate(' + %1 + 'px,0px)";
    case ModifierTypeMoveY: return "translate(0px,' + %1 + 'px)";
    default: return nullptr;
    }
}

} // namespace

QString modifierLine(const SkinElementModifier &modifier)
{
    const char *source = sourceTemplate(modifier.source);
    const char *type = typeTemplate(modifier.type);
    if (!source || !type)
        return QString();
    // scriptNumber writes a non-finite factor or offset as 0.
    const QString value =
        QString::fromLatin1(source).arg(scriptNumber(double(modifier.factor)), scriptNumber(double(modifier.offset)));
    // The parentheses keep the sum in one piece. Without them rotate's -1.0 would multiply only
    // the first term, and after a string the + before the offset would join text. Factor 2 and
    // offset 1 on the north pan, with scale, give hs+='scale(' + (2 * player.getPanNorth() + 1) +
    // ') ';
    return QStringLiteral("hs+='") + QString::fromLatin1(type).arg(QLatin1Char('(') + value + QLatin1Char(')')) +
           QStringLiteral(" ';");
}

void writeElementModifiers(JavaScriptSkinBase *scope, const QSharedPointer<SkinElement> &element)
{
    if (!scope || !element)
        return;
    QStringList modifiers;
    // The order is kept because CSS applies transform functions in sequence: a move after a rotate
    // runs along the turned axes.
    for (const QSharedPointer<SkinElementModifier> &modifier : element->modifiers) {
        if (!modifier)
            continue;
        const QString line = modifierLine(*modifier);
        if (!line.isEmpty())
            modifiers << line;
    }
    if (modifiers.isEmpty())
        return;
    const QString &id = element->uid;
    QStringList &timer = scope->codeMap[JavaScriptSkin::onTimerEv];
    timer << QStringLiteral("var hs='';") << QStringLiteral("if (me._%1.zvParameter) {").arg(id)
          << QStringLiteral("\ths+=parameterToTransform(me._%1.zvParameter) + ' ';").arg(id) << QStringLiteral("}")
          << modifiers << QStringLiteral("me._%1.style.transform=hs;").arg(id);
}
