/*
 * Manages a column of collapsible groups. A header gets its saved open state when it is added, and
 * the states are written back in the destructor. The headers' signals drive the solo mode: opening
 * one group closes the others, and a mode change at one header is passed on to all. The list holds
 * plain pointers, so an added header must live as long as the panel.
 */
#include "widgets/zvpropspanel.h"

#include "widgets/zvcollapseheader.h"

#include <QPointer>
#include <QSettings>
#include <QVBoxLayout>

ZvPropsPanel::ZvPropsPanel(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
}

ZvPropsPanel::~ZvPropsPanel()
{
    // The headers are our children and still alive here, before QWidget deletes them.
    QSettings settings;
    for (ZvCollapseHeader *header : std::as_const(m_headers))
        settings.setValue(openStateKey(header->title()), header->isOpen());
}

// Spaces become underscores, so "My Group" is stored under "My_Group"; groups with the same title
// share one entry.
QString ZvPropsPanel::openStateKey(const QString &title)
{
    return QStringLiteral("mainwindow/savedPropsPanelOpen/") +
           QString(title).replace(QLatin1Char(' '), QLatin1Char('_'));
}

void ZvPropsPanel::addPropertiesHeader(ZvCollapseHeader *header, bool defaultOpen)
{
    const bool open = QSettings().value(openStateKey(header->title()), defaultOpen).toBool();
    // Set before the signals are connected, so restoring a group can't close the others in solo
    // mode.
    header->setIsOpen(open, true);
    header->setSoloMode(m_soloMode);
    m_headers.append(header);
    connect(this, &ZvPropsPanel::signalToggleSoloMode, header, &ZvCollapseHeader::setSoloMode);
    connect(header, &ZvCollapseHeader::toggled, this, &ZvPropsPanel::slotPropertiesHeaderToggled);
    connect(header, &ZvCollapseHeader::toggleSoloMode, this, &ZvPropsPanel::slotPropertiesHeaderSoloMode);
}

// Groups that are open stay open; solo mode takes effect when one is next opened.
void ZvPropsPanel::setSoloMode(bool solo)
{
    for (ZvCollapseHeader *header : std::as_const(m_headers))
        header->setSoloMode(solo);
    m_soloMode = solo;
}

void ZvPropsPanel::slotPropertiesHeaderToggled(bool value)
{
    // Closing a group ends here, so closing the others below doesn't start another round.
    if (!value || !m_soloMode)
        return;
    // sender() is null when the slot is called directly, and every group would then be closed;
    // openPropertiesHeader takes the header as an argument instead.
    QObject *source = sender();
    for (ZvCollapseHeader *header : std::as_const(m_headers))
        header->setIsOpen(header == source, true);
}

void ZvPropsPanel::slotPropertiesHeaderSoloMode(bool solo)
{
    m_soloMode = solo;
    emit signalToggleSoloMode(solo);
}

void ZvPropsPanel::openPropertiesHeader(ZvCollapseHeader *h)
{
    h->setIsOpen(true, true);
    if (!m_soloMode)
        return;
    for (ZvCollapseHeader *header : std::as_const(m_headers))
        header->setIsOpen(header == h, true);
}
