/*
 * Shows just a text in the dock; the object name is the key QMainWindow::saveState stores a dock
 * under.
 */
#include "mainwindow/controlpanelstandindock.h"

#include "mainwindow/standintext.h"

ControlPanelStandInDock::ControlPanelStandInDock(const QString &title, const QString &objectName, const QString &coming,
                                                 QWidget *parent)
    : ZvDockWidget(title, QString(), parent)
{
    setObjectName(objectName);
    setWidget(standInText(coming, this));
}
