/*
 * Stores and restores the settings of a repeating container and splits its table rows. Saving lets
 * the container write its part first and then adds the cloner settings; loading follows the same
 * order and consults the skin's version at the end. Table rows stay whole strings in memory, and
 * the static getters cut out one column when asked.
 */
#include "skin/elements/skinelementcloner.h"

#include "config/klvconfigskinelement.h"
#include "skin/skin.h"
#include "skin/skinnumbers.h"

SkinElementCloner::SkinElementCloner(QSharedPointer<Skin> skin)
    : SkinElementContainer(skin)
{
}

SkinElementCloner::~SkinElementCloner() = default;

// The three getters each split the whole row and drop two of the parts. From "t1|Hall|Big|old"
// they return "t1", "Hall" and "Big|old".
QString SkinElementCloner::getTagFromTableRow(const QString &row)
{
    QString tag, title, description;
    KlvConfigSkinElement::splitClonerTableRow(row, &tag, &title, &description);
    return tag;
}

QString SkinElementCloner::getTitleFromTableRow(const QString &row)
{
    QString tag, title, description;
    KlvConfigSkinElement::splitClonerTableRow(row, &tag, &title, &description);
    return title;
}

QString SkinElementCloner::getDescriptionFromTableRow(const QString &row)
{
    QString tag, title, description;
    KlvConfigSkinElement::splitClonerTableRow(row, &tag, &title, &description);
    return description;
}

void SkinElementCloner::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementContainer::save(record, archive, counter);
    // Replaces the container type that the base save has just set.
    record->setElementType(ElementTypeCloner);
    record->setClonerDirection(clonerDirection);
    record->writeValueInteger("clonerinvert", clonerInvert ? 1 : 0);
    record->writeValueInteger("clonercenter", clonerCenter ? 1 : 0);
    record->writeValueInteger("clonerinvertorder", clonerInvertOrder ? 1 : 0);
    record->writeValueInteger("clonerautosize", clonerAutoSize ? 1 : 0);
    record->writeValueInteger("clonertransition", clonerTransition ? 1 : 0);
    record->writeValueFloat("clonertransitiontime", clonerTransitionTime);
    record->writeValueFloat("clonerrepeat", clonerRepeat);
    record->setClonerRepeatUnit(clonerRepeatUnit);
    record->setClonerSource(clonerSource);
    record->setClonerFilterTagList(clonerFilterTags);
    record->writeValueString("clonerfilterhsskinid", clonerFilterHsSkinId);
    // The key speaks of titles, but complete rows with tag and description go in.
    record->writeValueStringList("clonertitles", clonerTableContent);
    record->writeValueInteger("clonerexpose", clonerExpose ? 1 : 0);
    record->writeValueString("clonerexposedescription", clonerExposeDescription);
    record->writeValueInteger("clonerinherittags", clonerInheritTags ? 1 : 0);
    record->writeValueInteger("clonerskipempty", clonerSkipEmpty ? 1 : 0);
    record->writeValueInteger("clonerscrolltoview", clonerScrollToView ? 1 : 0);
}

void SkinElementCloner::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    // The strong reference keeps the skin alive until its version is checked at the end. If the
    // skin is already gone, nothing is read and the element keeps its present values.
    const QSharedPointer<Skin> owner = skin.toStrongRef();
    if (!owner)
        return;
    // Must come before the mask is forced for old skins, or a mask read by the base could replace
    // it.
    SkinElementContainer::load(record, archive);
    clonerDirection = record->clonerDirection();
    clonerInvert = record->readValueInteger("clonerinvert", 0) != 0;
    clonerCenter = record->readValueInteger("clonercenter", 0) != 0;
    clonerInvertOrder = record->readValueInteger("clonerinvertorder", 0) != 0;
    clonerAutoSize = record->readValueInteger("clonerautosize", 0) != 0;
    clonerTransition = record->readValueInteger("clonertransition", 0) != 0;
    clonerTransitionTime = SkinNumbers::readFloat(*record, "clonertransitiontime", 1.0);
    // A record without this key gives 0, whereas a newly built cloner starts with 1.
    clonerRepeat = float(SkinNumbers::readFloat(*record, "clonerrepeat", 0));
    clonerRepeatUnit = record->clonerRepeatUnit();
    clonerSource = record->clonerSource();
    clonerFilterTags = record->clonerFilterTagList();
    clonerFilterHsSkinId = record->readValueString("clonerfilterhsskinid", QString());
    clonerTableContent = record->readValueStringList("clonertitles", QStringList());
    clonerExpose = record->readValueInteger("clonerexpose", 0) != 0;
    clonerExposeDescription = record->readValueString("clonerexposedescription", QString());
    // This flag and the two after it are on when their key is missing, so a record needs an
    // explicit 0 to switch them off.
    clonerInheritTags = record->readValueInteger("clonerinherittags", 1) != 0;
    clonerSkipEmpty = record->readValueInteger("clonerskipempty", 1) != 0;
    clonerScrollToView = record->readValueInteger("clonerscrolltoview", 1) != 0;
    // Cloners of old skins clip their clones.
    if (owner->version <= 2)
        mask = true;
}

SkinElementType SkinElementCloner::elementType() const { return ElementTypeCloner; }
