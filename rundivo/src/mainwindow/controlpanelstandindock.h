#pragma once

#include "app/docks/zvdockwidget.h"

// Holds the place of a camera's or a turntable's floating control panel until the capture
// panels land.
class ControlPanelStandInDock : public ZvDockWidget
{
    Q_OBJECT
public:
    ControlPanelStandInDock(const QString &title, const QString &objectName, const QString &coming, QWidget *parent);
};
