#pragma once

#include "docks/zvobjectwidget.h"

// Stand-in until the real panel lands: the slots and signals the properties dock uses,
// and nothing behind them.
class CapturePropertiesWidget : public ZvObjectWidget
{
    Q_OBJECT
public:
    CapturePropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
        : ZvObjectWidget(controller, parent)
    {
    }

public slots:
    void updateValues() {}
};
