#include "config/klvconfigskinelementmodifier.h"

#include "config/zvkeywordlookup.h"

KlvConfigSkinElementModifier::KlvConfigSkinElementModifier(QDomNode node)
    : ZvConfigNode(node)
{
}

KlvConfigSkinElementModifier::KlvConfigSkinElementModifier(ZvXmlNode *xml)
    : ZvConfigNode(xml)
{
}

float KlvConfigSkinElementModifier::offset() const { return float(readValueFloat("offset", 0.0)); }
void KlvConfigSkinElementModifier::setOffset(float offset) { writeValueFloat("offset", double(offset)); }

float KlvConfigSkinElementModifier::factor() const { return float(readValueFloat("factor", 1.0)); }
void KlvConfigSkinElementModifier::setFactor(float factor) { writeValueFloat("factor", double(factor)); }

SkinElementModifierType KlvConfigSkinElementModifier::type() const
{
    return readKeyword("type", modifierTypeMap, readValueString("type", QStringLiteral("none")), ModifierTypeNone);
}
void KlvConfigSkinElementModifier::setType(SkinElementModifierType type)
{
    writeValueString("type", zvMapText(modifierTypeMap, type));
}

SkinElementModifierSource KlvConfigSkinElementModifier::source() const
{
    return readKeyword("source", modifierSourceMap, readValueString("source", QStringLiteral("none")),
                       ModifierSourceNone);
}
void KlvConfigSkinElementModifier::setSource(SkinElementModifierSource source)
{
    writeValueString("source", zvMapText(modifierSourceMap, source));
}
