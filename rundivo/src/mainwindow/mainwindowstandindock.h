#pragma once

#include "app/docks/zvdockwidget.h"
#include "camera/zvcameracontrol.h"
#include "capture/zvturntablecontrol.h"

#include <QList>
#include <QString>
#include <QStringList>

// Holds the place of a dock of the project window whose own class has not landed yet (capture,
// light table, overview, output, hotspot list): the title, icon and object name,
// and the signals and slots the window connects. Every slot call is recorded by name.
class MainWindowStandInDock : public ZvDockWidget
{
    Q_OBJECT
public:
    // coming: what the dock will offer, shown in its place.
    MainWindowStandInDock(const QString &title, const QString &icon, const QString &objectName, const QString &coming,
                          QWidget *parent);

    int selectAllCount = 0;
    int deselectCount = 0;
    int updateCount = 0;
    QStringList calls;

signals:
    void signalImagesDropped(QList<QString> files, int index);
    void signalSetCurrentView(int column, int row, int state);
    // The capture dock's requests to the window.
    void toggleCameraControlPanel(ZvCameraControl *camera);
    void removeCameraControlPanel(ZvCameraControl *camera);
    void toggleTurntableControlPanel(ZvTurntableControl *table);
    void removeTurntableControlPanel(ZvTurntableControl *table);
    void addLogMsg(QString msg, bool error);

public slots:
    void projectChanged() { record(QStringLiteral("projectChanged")); }
    void updateLightTable() { record(QStringLiteral("updateLightTable")); }
    void updateValues() { record(QStringLiteral("updateValues")); }
    void basePathChanged() { record(QStringLiteral("basePathChanged")); }
    void undoRedo() { record(QStringLiteral("undoRedo")); }
    void setZvloudOnlineStatus() { record(QStringLiteral("setZvloudOnlineStatus")); }
    void updateHotspotsTable() { record(QStringLiteral("updateHotspotsTable")); }
    void projectInputModified() { record(QStringLiteral("projectInputModified")); }
    void activeHotspotChanged() { record(QStringLiteral("activeHotspotChanged")); }
    void slotSelectAll() { ++selectAllCount; }
    void slotDeselect() { ++deselectCount; }
    void slotVisibilityChanged(bool) {}

private:
    void record(const QString &call)
    {
        ++updateCount;
        calls << call;
    }
};
