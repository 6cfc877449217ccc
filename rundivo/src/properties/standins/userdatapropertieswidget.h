#ifndef USERDATAPROPERTIESWIDGET_H
#define USERDATAPROPERTIESWIDGET_H

#include "properties/propspanel.h"

// Stand-in until the real panel lands: the slots and signals the properties dock uses,
// and nothing behind them.
class UserdataPropertiesWidget : public PropsPanel
{
    Q_OBJECT
public:
    UserdataPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent) : PropsPanel(controller, parent) {}

public slots:
    void updateValues() {}
};

#endif // USERDATAPROPERTIESWIDGET_H
