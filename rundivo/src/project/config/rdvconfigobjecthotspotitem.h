#pragma once

#include "config/zvconfignode.h"
#include "project/config/rdvobjectconfigmaps.h"

class RdvConfigObject3DVector;
class RdvConfigObjectHotspotPointItem;
class RdvConfigObjectHotspotPolyItem;
class ZvConfigCustomPropsValues;

// Element "hotspot": one hotspot of the project with its custom-property values,
// its point in space and its positions or outlines per image.
class RdvConfigObjectHotspotItem : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QString id READ id WRITE setId)
    Q_PROPERTY(QString skinId READ skinId WRITE setSkinId)
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString description READ description WRITE setDescription)
    Q_PROPERTY(QString url READ url WRITE setUrl)
    Q_PROPERTY(QString target READ target WRITE setTarget)
    Q_PROPERTY(bool reuseColumn READ reuseColumn WRITE setReuseColumn)
    Q_PROPERTY(bool reuseRow READ reuseRow WRITE setReuseRow)
    Q_PROPERTY(bool reuseState READ reuseState WRITE setReuseState)
    Q_PROPERTY(QString customImage READ customImage WRITE setCustomImage)
    Q_PROPERTY(int width READ width WRITE setWidth)
    Q_PROPERTY(int height READ height WRITE setHeight)
    Q_PROPERTY(bool useDefaultColor READ useDefaultColor WRITE setUseDefaultColor)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(int itemType READ itemType WRITE setItemType)
public:
    explicit RdvConfigObjectHotspotItem(QDomNode node);
    ~RdvConfigObjectHotspotItem() override;

    void deleteCfgChilds() override;
    void createCfgChilds() override;

    QString id() const;
    void setId(const QString &value);
    QString skinId() const;
    void setSkinId(const QString &value);
    QString title() const;
    void setTitle(const QString &value);
    QString description() const;
    void setDescription(const QString &value);
    QString url() const;
    void setUrl(const QString &value);
    QString target() const;
    void setTarget(const QString &value);
    HotspotLinkType linkType() const;
    void setLinkType(HotspotLinkType value);
    HotspotLinkSubType linkSubType() const;
    void setLinkSubType(HotspotLinkSubType value);
    bool reuseColumn() const;
    void setReuseColumn(bool value);
    bool reuseRow() const;
    void setReuseRow(bool value);
    bool reuseState() const;
    void setReuseState(bool value);
    QString customImage() const;
    void setCustomImage(const QString &value);
    int width() const;
    void setWidth(int value);
    int height() const;
    void setHeight(int value);
    bool useDefaultColor() const;
    void setUseDefaultColor(bool value);
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor &value);
    QColor borderColor() const;
    void setBorderColor(const QColor &value);
    HotspotItemType itemType() const;
    void setItemType(HotspotItemType value);
    void setItemType(int value) { setItemType(HotspotItemType(value)); }

    RdvConfigObjectHotspotPointItem *addNewPointHSItem();
    RdvConfigObjectHotspotPolyItem *addNewPolyHSItem();
    // Moves every position and outline by minus (x, y), the origin of a crop rectangle.
    void applyCrop(int x, int y);

    ZvConfigCustomPropsValues *customProps = nullptr;
    RdvConfigObject3DVector *vector = nullptr;
    QList<RdvConfigObjectHotspotPointItem *> pointItems;
    QList<RdvConfigObjectHotspotPolyItem *> polyItems;
};
