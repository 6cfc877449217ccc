/*
 * One progress row that stores label, maximum and value and marks itself dirty, leaving the
 * drawing to refresh(). Cancel state and errors go to the dock, which all rows share. Showing and
 * hiding is not deferred: start() and stop() act on the widgets at once and so belong on the GUI
 * thread.
 */
#include "commonwidgets/zvprogressdockwidgetsub.h"

#include "commonwidgets/zvprogressdockwidget.h"
#include "system/zvcommonlog.h"
#include "system/zvsystemtools.h"

#include <QDebug>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

ZvProgressDockWidgetSub::ZvProgressDockWidgetSub(ZvProgressDockWidget *dock, int index, QLabel *label,
                                                 QProgressBar *bar)
    : m_bar(bar)
    , m_labelWidget(label)
    , m_index(index)
    , m_dock(dock)
{
}

void ZvProgressDockWidgetSub::setMaximum(int maximum)
{
    m_maximum = maximum;
    m_dirty = true;
}

void ZvProgressDockWidgetSub::setLabel(const QString &label)
{
    m_label = label;
    m_dirty = true;
}

// Reports canceled once the dock is gone, so that an operation still holding the row comes to an
// end.
bool ZvProgressDockWidgetSub::canceled() const { return m_dock ? m_dock->canceled() : true; }

void ZvProgressDockWidgetSub::setCanceled(bool canceled)
{
    if (m_dock)
        m_dock->setCanceled(canceled);
}

void ZvProgressDockWidgetSub::setValue(int value)
{
    m_value = value;
    zvCoffeinShot();
    m_dirty = true;
}

void ZvProgressDockWidgetSub::start()
{
    // A nested step appears when its operation starts it.
    setRowShown(true);
    setValue(0);
}

void ZvProgressDockWidgetSub::stop()
{
    // Row 0 stays visible after its operation ends; only rows of nested steps disappear.
    if (m_index > 0)
        setRowShown(false);
}

void ZvProgressDockWidgetSub::reportError(const QString &error)
{
    if (m_dock)
        m_dock->reportError(error);
}

QSharedPointer<ZvProgress> ZvProgressDockWidgetSub::getSubProgress()
{
    if (!m_dock)
        return {};
    // Below both this row and the level handed out, so a step never gets its own row back.
    return m_dock->row(std::max(m_index, m_dock->currentLevel) + 1);
}

void ZvProgressDockWidgetSub::refresh()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    // The maximum goes first because QProgressBar ignores a value outside its range. Going from
    // maximum 100 to 500 with value 250, the opposite order would lose the 250.
    if (m_bar)
        m_bar->setMaximum(maximum() * factor());
    const QString text = header().isEmpty() ? label() : header() + QStringLiteral("</br>") + label();
    if (m_labelWidget) {
        const QString elided =
            QFontMetrics(m_labelWidget->font()).elidedText(text, Qt::ElideRight, m_labelWidget->width());
        m_labelWidget->setText(elided);
        // The full text becomes the tooltip only when the label had to cut it; otherwise an older
        // tooltip is cleared.
        m_labelWidget->setToolTip(elided != text ? text : QString());
    }
    if (m_bar)
        m_bar->setValue(offset() + value());
    qCDebug(zvCommonLog).noquote() << QStringLiteral("Progress: ") + text;
}

void ZvProgressDockWidgetSub::setRowShown(bool shown)
{
    if (m_bar)
        m_bar->setVisible(shown);
    if (m_labelWidget)
        m_labelWidget->setVisible(shown);
}
