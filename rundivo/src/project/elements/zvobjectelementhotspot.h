#pragma once

#include "config/zvprojectvocabulary.h"
#include "project/elements/zvcustompropvalue.h"
#include "project/elements/zvobjectelement.h"

#include <QList>
#include <QString>

class RdvConfigObjectHotspotItem;

// The link and text data of both hotspot kinds. A plain hotspot is only made as
// a scratch copy: its assignment is the one way custom-property values change.
class ZvObjectElementHotspot : public ZvObjectElement
{
    Q_OBJECT
public:
    ZvObjectElementHotspot() = default;
    // Copies make new custom-property records: two hotspots never share one.
    ZvObjectElementHotspot(const ZvObjectElementHotspot &other);
    ZvObjectElementHotspot &operator=(const ZvObjectElementHotspot &other);

    // Appends without looking for an existing record of that name.
    void addCustomProp(const QString &variableName, const QString &value);
    int getCustomPropIndex(const QString &variableName) const;

    void elementToCfg(RdvConfigObjectHotspotItem *item) const;
    void cfgToElement(RdvConfigObjectHotspotItem *item);

    QSharedPointer<ZvObjectElement> cloneElement() const override;

    QString id;
    QString skinId;
    QString title;
    QString description;
    QString url;
    QString target;
    HotspotLinkType linkType = HotspotLinkUrl;
    HotspotLinkSubType linkSubType = HotspotLinkSubUnknown;
    bool reuseColumn = false;
    bool reuseRow = false;
    bool reuseState = false;
    QList<QSharedPointer<ZvCustomPropValue>> customProps;

protected:
    // The six texts, link fields and flags; not the custom properties.
    void assignLinkData(const ZvObjectElementHotspot &other);
};
