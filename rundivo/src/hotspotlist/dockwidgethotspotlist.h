/*
 * Declares a dock whose slots receive project and selection notices for the table, and create and
 * delete requests for the controller.
 */
#pragma once

#include "docks/zvobjectdockwidget.h"
#include "project/elements/zvobjectelementhotspot.h"

class HotspotsTable;
class QLabel;
class QPushButton;
class QScrollArea;

// The Hotspot List dock: Create buttons for both hotspot kinds above the table of hotspots.
class DockWidgetHotspotList : public ZvObjectDockWidget
{
    Q_OBJECT
public:
    DockWidgetHotspotList(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);

    // The widgets here are set in the constructor and owned through Qt parents, so the dock does
    // not delete them.
    HotspotsTable *hotspotsTable = nullptr;
    QLabel *createLabel = nullptr;
    QPushButton *pointButton = nullptr;
    QPushButton *polygonButton = nullptr;
    QScrollArea *scrollArea = nullptr;

public slots:
    void updateHotspotsTable();
    void activeHotspotChanged();
    void projectInputModified();
    void slotVisibilityChanged(bool visible);
    // Depends on sender(), so it has to be reached through a button's signal.
    void slotEmitCreateHotspot();
    void slotEmitDeleteHotspot(QString text, QSharedPointer<ZvObjectElementHotspot> hotspot);
};
