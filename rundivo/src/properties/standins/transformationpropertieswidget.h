#ifndef TRANSFORMATIONPROPERTIESWIDGET_H
#define TRANSFORMATIONPROPERTIESWIDGET_H

#include "docks/zvobjectwidget.h"

// Stand-in until the real panel lands: the slots and signals the properties dock uses,
// and nothing behind them.
class TransformationPropertiesWidget : public ZvObjectWidget
{
    Q_OBJECT
public:
    TransformationPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent) : ZvObjectWidget(controller, parent) {}

    void focusDewobbleAnchorImage() {}

signals:
    void toggleIndividualTransformMode(bool on);
    void toggleDewobbleMajorMode(bool on);
    void toggleDewobbleMinorMode(bool on);
    void toggleRowOffsetMode(bool on);

public slots:
    void updateValues() {}
    void turnOffTransformModes() {}
};

#endif // TRANSFORMATIONPROPERTIESWIDGET_H
