/*
 * Stores and restores a grouping element that adds one safe area flag to the resizable base.
 */
#include "skin/elements/skinelementcontainer.h"

#include "config/klvconfigskinelement.h"

SkinElementContainer::SkinElementContainer(QSharedPointer<Skin> skin)
    : SkinElementResizable(skin)
{
    permeable = true;
}

SkinElementContainer::~SkinElementContainer() = default;

void SkinElementContainer::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementResizable::save(record, archive, counter);
    // Set after the base save; a derived class such as the cloner then replaces it in the same
    // way.
    record->setElementType(ElementTypeContainer);
    record->writeValueInteger("usesafearea", useSafeArea ? 1 : 0);
}

void SkinElementContainer::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementResizable::load(record, archive);
    // A missing key leaves the flag off.
    useSafeArea = record->readValueInteger("usesafearea", 0) != 0;
}

SkinElementType SkinElementContainer::elementType() const { return ElementTypeContainer; }
