#ifndef LEVELSPROPERTIESWIDGET_H
#define LEVELSPROPERTIESWIDGET_H

#include "docks/zvobjectwidget.h"

#include <QColor>

class ZvObjectElementMaskPoly;

class LevelsPropertiesWidget : public ZvObjectWidget
{
    Q_OBJECT
public:
    LevelsPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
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
