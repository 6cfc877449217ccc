#include "mainwindow/controlpanelstandindock.h"

#include <QLabel>

ControlPanelStandInDock::ControlPanelStandInDock(const QString &title, const QString &objectName, QWidget *parent)
    : ZvDockWidget(title, QString(), parent)
{
    setObjectName(objectName);
    setWidget(new QLabel(title, this));
}
