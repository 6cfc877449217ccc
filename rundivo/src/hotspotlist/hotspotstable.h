#pragma once

#include "project/elements/zvobjectelementhotspot.h"
#include "project/model/zvundoproperties.h"
#include "widgets/zvedittable.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QSharedPointer>
#include <QWeakPointer>

class ZvObjectProjectController;

// The project's point and polygon hotspots, one row each (kind, id, title). Its selection and
// the project's active element follow each other; deletions go out as requests.
class HotspotsTable : public ZvEditTable
{
    Q_OBJECT
public:
    HotspotsTable(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);
    ~HotspotsTable() override;

    QString getValueForRowColumn(int row, int column) override;
    QPixmap *getIconForRowColumn(int row, int column, Qt::Alignment &alignment, QString &toolTip) override;
    void openEditor(int row) override;
    void deleteElement(int row) override;
    void rearrangeElement(int from, int to) override;

    // Deletes the hotspots of all selected rows: one step, named for one or for several.
    void deleteHotspots();

    const QList<QSharedPointer<ZvObjectElementHotspot>> &hotspots() const { return m_hotspots; }
    QWidget *tooltipWidget() const { return m_tooltip; }
    const QPixmap &pointIcon() const { return m_pointIcon; }
    const QPixmap &polygonIcon() const { return m_polygonIcon; }

signals:
    void signalDeleteHotspot(QString text, QSharedPointer<ZvObjectElementHotspot> hotspot);

public slots:
    void updateHotspotsTable();
    void activeHotspotChanged();
    void hideTooltip();
    void showContextMenu(const QPoint &pos) override;
    void setActiveHotspot();

protected:
    bool event(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    // Unlike the base table, the selection stays when the focus goes elsewhere.
    void focusOutEvent(QFocusEvent *event) override;

private:
    ZvObjectProjectSPtr liveProject() const;

    QWeakPointer<ZvObjectProjectController> m_controller;
    QPixmap m_pointIcon;
    QPixmap m_polygonIcon;
    QPointer<QWidget> m_tooltip;
    bool m_tooltipShown = false;
    QList<QSharedPointer<ZvObjectElementHotspot>> m_hotspots;
};
