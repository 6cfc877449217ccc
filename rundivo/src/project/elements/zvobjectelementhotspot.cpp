/*
 * Moves the link data of a hotspot between elements and to and from the project file's item.
 * Copying runs through the assignment, which takes the link fields from assignLinkData() and then
 * rebuilds the custom-property list; the point and polygon kinds call assignLinkData() directly in
 * their own assignments and so leave that list alone. Reading an item also settles link types that
 * it leaves unknown.
 */
#include "project/elements/zvobjectelementhotspot.h"

#include "config/zvconfigcustompropsvalues.h"
#include "config/zvconfigcustompropvalue.h"
#include "config/zvelementvocabulary.h"
#include "config/zvkeywordlookup.h"
#include "project/config/rdvconfigobjecthotspotitem.h"

ZvObjectElementHotspot::ZvObjectElementHotspot(const ZvObjectElementHotspot &other)
    : ZvObjectElement(other)
{
    *this = other;
}

ZvObjectElementHotspot &ZvObjectElementHotspot::operator=(const ZvObjectElementHotspot &other)
{
    if (this == &other)
        return *this;
    assignLinkData(other);
    // The source list is read after this clear, so without the self-check above, assigning a
    // hotspot to itself would lose its values.
    customProps.clear();
    for (const QSharedPointer<ZvCustomPropValue> &value : other.customProps)
        customProps.append(QSharedPointer<ZvCustomPropValue>::create(*value));
    return *this;
}

void ZvObjectElementHotspot::assignLinkData(const ZvObjectElementHotspot &other)
{
    id = other.id;
    skinId = other.skinId;
    title = other.title;
    description = other.description;
    url = other.url;
    target = other.target;
    linkType = other.linkType;
    linkSubType = other.linkSubType;
    reuseColumn = other.reuseColumn;
    reuseRow = other.reuseRow;
    reuseState = other.reuseState;
}

void ZvObjectElementHotspot::addCustomProp(const QString &variableName, const QString &value)
{
    customProps.append(QSharedPointer<ZvCustomPropValue>::create(ZvCustomPropValue{ variableName, value }));
}

// Answers the first record of that name, or -1. As addCustomProp() accepts duplicates, a later
// record of the same name is not found here.
int ZvObjectElementHotspot::getCustomPropIndex(const QString &variableName) const
{
    for (int i = 0; i < customProps.size(); ++i) {
        if (customProps[i]->variableName == variableName)
            return i;
    }
    return -1;
}

void ZvObjectElementHotspot::elementToCfg(RdvConfigObjectHotspotItem *item) const
{
    item->setId(id);
    item->setTitle(title);
    item->setDescription(description);
    item->setLinkType(linkType);
    item->setLinkSubType(linkSubType);
    item->setUrl(url);
    item->setTarget(target);
    item->setSkinId(skinId);
    item->setReuseColumn(reuseColumn);
    item->setReuseRow(reuseRow);
    item->setReuseState(reuseState);
    for (const QSharedPointer<ZvCustomPropValue> &value : customProps) {
        ZvConfigCustomPropValue *node = item->customProps->addNewCustomPropValue();
        node->setVariableName(value->variableName);
        node->setPropValue(value->propValue);
    }
}

// Expects a hotspot without custom properties: the text and link fields are replaced, but the
// records at the end are appended.
void ZvObjectElementHotspot::cfgToElement(RdvConfigObjectHotspotItem *item)
{
    description = item->description();
    id = item->id();
    skinId = item->skinId();
    title = item->title();
    url = item->url();
    target = item->target();

    const HotspotLinkType storedType = item->linkType();
    linkType = storedType;
    // The address settles an unknown type: an empty url gives HotspotLinkInfo, other text
    // HotspotLinkUrl. This is why url is read first.
    if (linkType == HotspotLinkUnknown)
        linkType = url.isEmpty() ? HotspotLinkInfo : HotspotLinkUrl;

    linkSubType = item->linkSubType();
    if (linkSubType == HotspotLinkSubUnknown) {
        // Files from before the sub-type existed: the skin's video template tells the source.
        static const QMap<SkinElementVideoType, HotspotLinkSubType> fromVideoType = {
            { ElementVideoTypeFile, HotspotLinkSubVideoFile },
            { ElementVideoTypeUrl, HotspotLinkSubVideoUrl },
            { ElementVideoTypeVimeo, HotspotLinkSubVideoVimeo },
            { ElementVideoTypeYoutube, HotspotLinkSubVideoYoutube },
        };
        const SkinElementVideoType videoType = zvMapValue(videoTypeSkinId, skinId, SkinElementVideoType(-1));
        // A mapped video type decides the sub-type whatever the link type is. Otherwise only a
        // stored video link falls back to the file source; a link stored as HotspotLinkUrl without
        // a mapped type stays HotspotLinkSubUnknown.
        if (fromVideoType.contains(videoType))
            linkSubType = fromVideoType.value(videoType);
        else if (storedType == HotspotLinkVideo)
            linkSubType = HotspotLinkSubVideoFile;
    }

    reuseColumn = item->reuseColumn();
    reuseRow = item->reuseRow();
    reuseState = item->reuseState();
    for (const ZvConfigCustomPropValue *node : item->customProps->customPropValues)
        addCustomProp(node->variableName(), node->propValue());
}

QSharedPointer<ZvObjectElement> ZvObjectElementHotspot::cloneElement() const
{
    return QSharedPointer<ZvObjectElementHotspot>::create(*this);
}
