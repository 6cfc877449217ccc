#include "mainwindow/mainwindowstandindock.h"

#include <QLabel>

MainWindowStandInDock::MainWindowStandInDock(const QString &title, const QString &icon, const QString &objectName,
                                             QWidget *parent)
    : ZvDockWidget(title, icon, parent)
{
    setObjectName(objectName);
    setWidget(new QLabel(title, this));
}
