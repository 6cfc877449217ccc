#pragma once

#include "config/zvactionvocabulary.h"
#include "config/zvconfignode.h"

// An element property driven continuously by a quantity of the player:
// value = source * factor + offset.
class KlvConfigSkinElementModifier : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(float offset READ offset WRITE setOffset)
    Q_PROPERTY(float factor READ factor WRITE setFactor)
public:
    explicit KlvConfigSkinElementModifier(QDomNode node);
    explicit KlvConfigSkinElementModifier(ZvXmlNode *xml);

    float offset() const;
    void setOffset(float offset);
    float factor() const;
    void setFactor(float factor);

    // 0 has no keyword: it is written as an empty text.
    SkinElementModifierType type() const;
    void setType(SkinElementModifierType type);
    SkinElementModifierSource source() const;
    void setSource(SkinElementModifierSource source);
};
