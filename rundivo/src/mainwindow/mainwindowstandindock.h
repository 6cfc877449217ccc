#ifndef MAINWINDOWSTANDINDOCK_H
#define MAINWINDOWSTANDINDOCK_H

#include "app/docks/zvdockwidget.h"

#include <QList>
#include <QString>

// Holds the place of a dock of the project window whose own class has not landed yet (capture,
// light table, overview, output, hotspot list): the title, icon and object name,
// and the signals and slots the window connects.
class MainWindowStandInDock : public ZvDockWidget
{
    Q_OBJECT
public:
    MainWindowStandInDock(const QString &title, const QString &icon, const QString &objectName, QWidget *parent);

    int selectAllCount = 0;
    int deselectCount = 0;
    int updateCount = 0;

signals:
    void signalImagesDropped(QList<QString> files, int index);
    void signalSetCurrentView(int column, int row, int state);

public slots:
    void projectChanged() { ++updateCount; }
    void updateLightTable() { ++updateCount; }
    void updateValues() { ++updateCount; }
    void slotSelectAll() { ++selectAllCount; }
    void slotDeselect() { ++deselectCount; }
    void slotVisibilityChanged(bool) {}
};

#endif // MAINWINDOWSTANDINDOCK_H
