#ifndef HOTSPOTPROPERTIESWIDGET_H
#define HOTSPOTPROPERTIESWIDGET_H

#include "docks/zvobjectwidget.h"
#include "project/elements/zvobjectelementhotspot.h"

// Stand-in until the real panel lands: the slots and signals the properties dock uses,
// and nothing behind them.
class HotspotPropertiesWidget : public ZvObjectWidget
{
    Q_OBJECT
public:
    HotspotPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent) : ZvObjectWidget(controller, parent) {}

    ZvObjectElementHotspot *activeHotspot() const { return m_hotspot.data(); }
    void setActiveHotspotElement(QSharedPointer<ZvObjectElementHotspot> hotspot) { m_hotspot = hotspot; }

public slots:
    void updateValues() {}

private:
    QSharedPointer<ZvObjectElementHotspot> m_hotspot;
};

#endif // HOTSPOTPROPERTIESWIDGET_H
