/*
 * Gives the dock the caller's object name and makes a word-wrapped label its whole content, owned
 * by the dock.
 */
#include "mainwindow/mainwindowstandindock.h"

#include "mainwindow/standintext.h"

MainWindowStandInDock::MainWindowStandInDock(const QString &title, const QString &icon, const QString &objectName,
                                             const QString &coming, QWidget *parent)
    : ZvDockWidget(title, icon, parent)
{
    setObjectName(objectName);
    setWidget(standInText(coming, this));
}
