#ifndef CROPPROPERTIESWIDGET_H
#define CROPPROPERTIESWIDGET_H

#include "docks/zvobjectwidget.h"

#include <QColor>

class ZvObjectElementMaskPoly;

class CropPropertiesWidget : public ZvObjectWidget
{
    Q_OBJECT
public:
    CropPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
        : ZvObjectWidget(controller, parent)
    {
    }

signals:
    void signalEyedropperMode(bool on);

public slots:
    void updateValues() {}
    void setSampledColor(QColor, QColor) {}

private:
    QSharedPointer<ZvObjectElementMaskPoly> m_polygon;
};

#endif
