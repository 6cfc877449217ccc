#pragma once

#include "config/zvactionvocabulary.h"
#include "skin/skinkeptxml.h"

#include <QSharedPointer>
#include <QWeakPointer>

class KlvConfigSkinElementModifier;
class SkinElement;

// Binds a transform of an element to a player quantity: source * factor + offset.
class SkinElementModifier
{
public:
    explicit SkinElementModifier(QSharedPointer<SkinElement> element);

    // keepUnknown: what the reader does not know of the record is kept (a file being opened).
    void loadCfg(KlvConfigSkinElementModifier *node, bool keepUnknown = false);
    void saveCfg(KlvConfigSkinElementModifier *node) const;

    SkinElementModifierType type = ModifierTypeNone;
    SkinElementModifierSource source = ModifierSourceNone;
    float offset = 0.0f;
    float factor = 1.0f;
    QWeakPointer<SkinElement> element;
    SkinKeptXml kept;
};
