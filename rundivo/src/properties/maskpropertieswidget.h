#ifndef MASKPROPERTIESWIDGET_H
#define MASKPROPERTIESWIDGET_H

#include "docks/zvobjectwidget.h"

#include <QColor>

class ZvObjectElementMaskPoly;

class MaskPropertiesWidget : public ZvObjectWidget
{
    Q_OBJECT
public:
    MaskPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
        : ZvObjectWidget(controller, parent)
    {
    }
    void setActiveMaskElement(QSharedPointer<ZvObjectElementMaskPoly> polygon) { m_polygon = polygon; }

signals:
    void signalEyedropperMode(bool on);

public slots:
    void updateValues() {}
    void setSampledColor(QColor, QColor) {}

private:
    QSharedPointer<ZvObjectElementMaskPoly> m_polygon;
};

#endif
