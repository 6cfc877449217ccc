/*
 * Lists the project's hotspots as rows of kind, id and title, and keeps the row selection and the
 * project's active element in step. updateHotspotsTable copies the hotspots into m_hotspots, and
 * row numbers index that copy, so it has to be reloaded when the project's elements change. A
 * selection made in the table goes out through setActiveHotspot, and a change of the active
 * element comes in through activeHotspotChanged. Deleting one row leaves by signal, while deleting
 * the selection goes to the controller directly.
 */
#include "hotspotlist/hotspotstable.h"

#include "commonwidgets/zvmodalseam.h"
#include "controller/zvobjectprojectcontroller.h"
#include "imagehelpers/zvimagehelpers.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/elements/zvobjectelementpolyhotspot.h"
#include "project/model/zvobjectproject.h"
#include "system/zvgeneralsettings.h"
#include "viewer/zvhotspottooltip.h"
#include "widgets/zvdialogtools.h"

#include <QHelpEvent>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

HotspotsTable::HotspotsTable(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
    : ZvEditTable(parent)
    , m_controller(controller)
{
    const bool dark = zvGeneralSetting(QStringLiteral("darktheme"), true).toBool();

    multiSelection = true;
    showAddRow = false;
    showRowHandles = false;
    leftMargin = 1;
    showDeleteIcons = true;
    rightMargin = 16;
    showEmptyRow = true;
    rowHeight = 24;
    itemName = tr("Hotspot");
    // The base's starting width assumes its own margins; with ours the columns share 30 : 70 : 150.
    tableWidth = leftMargin + rightMargin + 1;

    // The order fixes the column numbers that getValueForRowColumn and getIconForRowColumn test.
    // Of 250 units in all, Type takes 12 percent, ID 28 and Title 60.
    addColumn(tr("Type"), 30);
    addColumn(tr("ID"), 70);
    addColumn(tr("Title"), 150);

    const QSize iconSize(19, 19);
    m_pointIcon = zvHiDPIPixmap(
        this, dark ? QStringLiteral(":/images/list_point_hs_white.png") : QStringLiteral(":/images/list_point_hs.png"),
        iconSize, false);
    m_polygonIcon = zvHiDPIPixmap(this,
                                  dark ? QStringLiteral(":/images/list_polygon_hs_white.png")
                                       : QStringLiteral(":/images/list_polygon_hs.png"),
                                  iconSize, false);

    // activeHotspotChanged writes selectedRows without emitting this signal, so the two directions
    // do not call each other in a loop.
    connect(this, &ZvEditTable::selectionChanged, this, &HotspotsTable::setActiveHotspot);
    updateTableHeight();
}

HotspotsTable::~HotspotsTable() { delete m_tooltip.data(); }

// The controller is held weakly. A controller that is gone and one without a project both give
// null, so callers need a single check.
ZvObjectProjectSPtr HotspotsTable::liveProject() const
{
    const QSharedPointer<ZvObjectProjectController> controller = m_controller.toStrongRef();
    return controller ? controller->project() : ZvObjectProjectSPtr();
}

QString HotspotsTable::getValueForRowColumn(int row, int column)
{
    if (row < 0 || row >= m_hotspots.size())
        return QString();
    const ZvObjectElementHotspot *hotspot = m_hotspots[row].data();
    switch (column) {
    // Whatever is not a polygon counts as a point hotspot. A third kind would need its own branch
    // here, in the icon choice and in the delete text.
    case 0: return qobject_cast<const ZvObjectElementPolyHotspot *>(hotspot) ? tr("Poly Hotspot") : tr("Point Hotspot");
    case 1: return hotspot->id;
    case 2: return hotspot->title;
    default: return QString();
    }
}

QPixmap *HotspotsTable::getIconForRowColumn(int row, int column, Qt::Alignment &, QString &)
{
    if (column != 0 || row < 0 || row >= m_hotspots.size())
        return nullptr;
    // Points at a member pixmap that stays owned by the table; null means the cell has no icon.
    return qobject_cast<ZvObjectElementPolyHotspot *>(m_hotspots[row].data()) ? &m_polygonIcon : &m_pointIcon;
}

// Rows open no editor, and rearrangeElement below leaves them in the order of the project's
// element list.
void HotspotsTable::openEditor(int) {}

void HotspotsTable::rearrangeElement(int, int) {}

void HotspotsTable::deleteElement(int row)
{
    if (row < 0 || row >= m_hotspots.size())
        return;
    // A copy of the shared pointer, not a reference: a receiver may reload m_hotspots while the
    // signal is still being handled.
    const QSharedPointer<ZvObjectElementHotspot> hotspot = m_hotspots[row];
    const QString text = qobject_cast<ZvObjectElementPolyHotspot *>(hotspot.data()) ? tr("Delete Polygon Hotspot")
                                                                                    : tr("Delete Point Hotspot");
    emit signalDeleteHotspot(text, hotspot);
}

void HotspotsTable::updateHotspotsTable()
{
    const ZvObjectProjectSPtr project = liveProject();
    if (!project)
        return;
    m_hotspots.clear();
    for (const QSharedPointer<ZvObjectElement> &element : qAsConst(project->elements)) {
        // Masks share the element list but are not hotspots.
        if (QSharedPointer<ZvObjectElementHotspot> hotspot = element.objectCast<ZvObjectElementHotspot>())
            m_hotspots.append(hotspot);
    }
    // Has to be set before the selection is trimmed, since the test reads it. With four rows left,
    // a selection of 1 and 4 shrinks to 1.
    rowCount = int(m_hotspots.size());
    // Rows that are gone (an undone creation leaves no active-element change) stay unselected.
    selectedRows.erase(
        std::remove_if(selectedRows.begin(), selectedRows.end(), [this](int row) { return row >= rowCount; }),
        selectedRows.end());
    updateTableHeight();
}

void HotspotsTable::activeHotspotChanged()
{
    const ZvObjectProjectSPtr project = liveProject();
    if (!project)
        return;
    // Cleared first, so no active element, or an active one that is not a hotspot, ends in an
    // empty selection.
    selectedRows.clear();
    if (auto *active = qobject_cast<ZvObjectElementHotspot *>(project->activeElement.data())) {
        for (int i = 0; i < m_hotspots.size(); ++i) {
            if (m_hotspots[i].data() == active) {
                selectedRows = { i };
                selectionAnchor = i;
                break;
            }
        }
    }
    update();
    hideTooltip();
}

void HotspotsTable::setActiveHotspot()
{
    const ZvObjectProjectSPtr project = liveProject();
    if (!project)
        return;
    if (selectedRows.isEmpty()) {
        project->setActiveObjectElement({});
        return;
    }
    // Only the first entry becomes active, however many rows are selected.
    const int row = selectedRows.first();
    if (row >= 0 && row < m_hotspots.size())
        project->setActiveObjectElement(m_hotspots[row]);
}

void HotspotsTable::deleteHotspots()
{
    const QSharedPointer<ZvObjectProjectController> controller = m_controller.toStrongRef();
    if (!controller || !controller->project())
        return;
    // Collected first: each deletion reloads the table and shifts the rows.
    QList<QSharedPointer<ZvObjectElementHotspot>> doomed;
    for (int row : qAsConst(selectedRows)) {
        if (row >= 0 && row < m_hotspots.size())
            doomed.append(m_hotspots[row]);
    }
    if (doomed.isEmpty())
        return;
    // Several deletions are bracketed so that one undo brings them all back; a single one needs no
    // macro. Begin and end have to stay paired, so no return may come between them.
    const bool several = doomed.size() > 1;
    if (several)
        controller->slotBeginUndoMacro(tr("Delete Hotspots"));
    for (const QSharedPointer<ZvObjectElementHotspot> &hotspot : qAsConst(doomed))
        controller->slotDeleteObjectElement(tr("Delete Hotspot"), hotspot);
    if (several)
        controller->slotEndUndoMacro();
}

void HotspotsTable::showContextMenu(const QPoint &pos)
{
    const ZvObjectProjectSPtr project = liveProject();
    if (!project)
        return;
    const int line = pos.y() / rowHeight;
    hoverRow = line - 1;
    if (line < 1 || line > rowCount + 1)
        return;
    const int row = line - 1;
    if (row < rowCount) {
        // The press may have put the row alone into the selection already; the active
        // element and the anchor still have to follow it.
        const bool aloneAlready = selectedRows.size() == 1 && selectedRows.first() == row;
        // A click inside a selection of several rows keeps it, so Delete applies to all of them.
        if (!selectedRows.contains(row) || (aloneAlready && project->activeElement != m_hotspots.value(row))) {
            selectedRows = { row };
            selectionAnchor = row;
            update();
            setActiveHotspot();
        }
    }
    if (selectedRows.isEmpty())
        return;
    QMenu menu(this);
    QAction *remove = menu.addAction(QIcon(QStringLiteral(":/images/actions/remove.png")), tr("Delete"));
    menuOpen = true;
    QPointer<HotspotsTable> self(this);
    QAction *chosen = ZvModalSeam::execMenu(&menu, mapToGlobal(pos));
    if (!self)
        return;
    menuOpen = false;
    if (chosen == remove)
        deleteHotspots();
}

bool HotspotsTable::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip || !liveProject())
        return ZvEditTable::event(event);
    // The table's own tool tip: the hotspot's card in place of shortened cell texts.
    if (hoverRow >= 0 && hoverRow < m_hotspots.size() && !m_tooltip) {
        const ZvObjectProjectSPtr project = liveProject();
        QWidget *tip = getTooltipWidget(m_hotspots[hoverRow].data(), project);
        if (tip) {
            m_tooltip = tip;
            const QPoint global = static_cast<QHelpEvent *>(event)->globalPos();
            // The tip sits 20 pixels right of and below the adjusted point: a cursor at (300, 200)
            // that needs no shift puts it at (320, 220).
            const QSize hint = tip->sizeHint();
            int x = global.x();
            int y = global.y();
            if (screen())
                keepWidgetOnScreen(screen(), x, y, hint.width(), hint.height(), 20);
            tip->move(x + 20, y + 20);
            tip->show();
            m_tooltipShown = true;
        }
    }
    // Handled even when no card was made, so the base class never shows its own tip while a
    // project is open.
    return true;
}

void HotspotsTable::mouseMoveEvent(QMouseEvent *event)
{
    // Clearing the flag on the first move starts one timer per shown tip, not one for each mouse
    // event. The card stays up for another half second.
    if (m_tooltipShown) {
        m_tooltipShown = false;
        QTimer::singleShot(500, this, &HotspotsTable::hideTooltip);
    }
    ZvEditTable::mouseMoveEvent(event);
}

// Calls QWidget directly and so bypasses any focus handling in ZvEditTable.
void HotspotsTable::focusOutEvent(QFocusEvent *event) { QWidget::focusOutEvent(event); }

void HotspotsTable::hideTooltip()
{
    // The timer may fire after another caller has already removed the tip, so finding none is a
    // normal case.
    if (!m_tooltip)
        return;
    m_tooltip->hide();
    delete m_tooltip.data();
    m_tooltip = nullptr;
}
