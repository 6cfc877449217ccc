#ifndef VIEWINGPARAMETERSPROPERTIESWIDGET_H
#define VIEWINGPARAMETERSPROPERTIESWIDGET_H

#include "properties/propspanel.h"

// Stand-in until the real panel lands: the slots and signals the properties dock uses,
// and nothing behind them.
class ViewingParametersPropertiesWidget : public PropsPanel
{
    Q_OBJECT
public:
    ViewingParametersPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent) : PropsPanel(controller, parent) {}

public slots:
    void updateValues() {}
};

#endif // VIEWINGPARAMETERSPROPERTIESWIDGET_H
