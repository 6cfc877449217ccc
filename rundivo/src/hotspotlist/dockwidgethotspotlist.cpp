/*
 * Builds a scrollable dock with two create buttons above a hotspot table, and turns button clicks
 * and the table's delete requests into controller calls. A new hotspot gets its id from the
 * project, goes to the controller with an undo text and then becomes the active element. Refreshes
 * and selection changes are passed straight to the table, which holds the rows. The slots that
 * need the controller or the project fetch them at the time of the call and return early when one
 * is null.
 */
#include "hotspotlist/dockwidgethotspotlist.h"

#include "controller/zvobjectprojectcontroller.h"
#include "hotspotlist/hotspotstable.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/elements/zvobjectelementpolyhotspot.h"
#include "project/model/zvobjectproject.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

DockWidgetHotspotList::DockWidgetHotspotList(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
    : ZvObjectDockWidget(controller, tr("Hotspot List"), QStringLiteral(":/images/Toolbar_Listview.png"), parent)
{
    setObjectName(QStringLiteral("dockWidgetHotspotList"));
    scrollArea = new QScrollArea(this);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setWidgetResizable(true);
    setWidget(scrollArea);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    auto *content = new QWidget(scrollArea);
    auto *layout = new QVBoxLayout(content);
    layout->addSpacing(10);
    auto *grid = new QGridLayout;
    createLabel = new QLabel(tr("Create Hotspot:"), content);
    grid->addWidget(createLabel, 0, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addSpacing(10);
    pointButton = new QPushButton(content);
    pointButton->setIcon(QIcon(QStringLiteral(":/images/Tool_PointHS.png")));
    pointButton->setIconSize(QSize(32, 32));
    pointButton->setToolTip(tr("Create Point Hotspot"));
    buttons->addWidget(pointButton);
    buttons->addSpacing(5);
    polygonButton = new QPushButton(content);
    polygonButton->setIcon(QIcon(QStringLiteral(":/images/Tool_PolyHS.png")));
    polygonButton->setIconSize(QSize(32, 32));
    polygonButton->setToolTip(tr("Create Polygon Hotspot"));
    buttons->addWidget(polygonButton);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 1);
    grid->setColumnStretch(1, 10);
    layout->addLayout(grid);
    layout->addSpacing(20);
    connect(pointButton, &QPushButton::clicked, this, &DockWidgetHotspotList::slotEmitCreateHotspot);
    connect(polygonButton, &QPushButton::clicked, this, &DockWidgetHotspotList::slotEmitCreateHotspot);

    // The dock is only the first parent: adding the table to the layout moves it under content, so
    // it scrolls with the buttons.
    hotspotsTable = new HotspotsTable(controller, this);
    // Carries single-row deletions only; deleting the table's selection calls the controller
    // directly.
    connect(hotspotsTable, &HotspotsTable::signalDeleteHotspot, this, &DockWidgetHotspotList::slotEmitDeleteHotspot);
    layout->addWidget(hotspotsTable);
    layout->addStretch();
    scrollArea->setWidget(content);
    hotspotsTable->scrollArea = scrollArea;
    hotspotsTable->updateHotspotsTable();
}

void DockWidgetHotspotList::updateHotspotsTable() { hotspotsTable->updateHotspotsTable(); }

void DockWidgetHotspotList::activeHotspotChanged() { hotspotsTable->activeHotspotChanged(); }

void DockWidgetHotspotList::projectInputModified()
{
    const ZvObjectProjectSPtr current = project();
    if (!current)
        return;
    // A 3D model input hides the label and both buttons, and any other input brings them back. The
    // table stays visible either way, so hotspots already there can still be selected and deleted.
    const bool creatable = current->inputType() != InputType3dModel;
    createLabel->setVisible(creatable);
    pointButton->setVisible(creatable);
    polygonButton->setVisible(creatable);
}

void DockWidgetHotspotList::slotVisibilityChanged(bool visible)
{
    // Showing the dock reloads the rows from the project. Hiding it closes the tip, which is
    // placed in screen coordinates apart from the table.
    if (visible)
        hotspotsTable->updateHotspotsTable();
    else
        hotspotsTable->hideTooltip();
}

void DockWidgetHotspotList::slotEmitCreateHotspot()
{
    const QSharedPointer<ZvObjectProjectController> owner = controller();
    const ZvObjectProjectSPtr current = project();
    if (!owner || !current)
        return;
    QSharedPointer<ZvObjectElementHotspot> hotspot;
    QString text;
    // The clicked button decides the kind. With any other sender, or none, the slot leaves without
    // using up an id.
    if (sender() == pointButton) {
        hotspot = QSharedPointer<ZvObjectElementPointHotspot>::create();
        hotspot->id = current->getNewElementId(ObjectElementPoint);
        text = tr("Create Point Hotspot");
    } else if (sender() == polygonButton) {
        hotspot = QSharedPointer<ZvObjectElementPolyHotspot>::create();
        hotspot->id = current->getNewElementId(ObjectElementPolygon);
        text = tr("Create Polygon Hotspot");
    } else {
        return;
    }
    // Adding comes before activating: the table finds the active element by searching its rows, so
    // a hotspot it has not listed yet would select nothing.
    owner->slotCreateObjectElement(text, hotspot, true);
    current->setActiveObjectElement(hotspot);
}

void DockWidgetHotspotList::slotEmitDeleteHotspot(QString text, QSharedPointer<ZvObjectElementHotspot> hotspot)
{
    const QSharedPointer<ZvObjectProjectController> owner = controller();
    if (!owner || !project() || !hotspot)
        return;
    owner->slotDeleteObjectElement(text, hotspot);
}
