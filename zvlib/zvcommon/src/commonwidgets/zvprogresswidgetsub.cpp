/*
 * One progress row whose value may be set from another thread. The value is kept twice: an atomic
 * copy that any thread may write, and the inherited m_value, which is updated on the row's own
 * thread only. A dirty flag links the two, and timerSubEvent() clears it and draws. On its own
 * thread a row also redraws and processes events by itself when enough time has passed, so that
 * long work does not freeze the display.
 */
#include "commonwidgets/zvprogresswidgetsub.h"

#include "commonwidgets/zvprogresswidget.h"
#include "system/zvsystemtools.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QThread>

namespace {
constexpr qint64 RefreshIntervalMs = 100;
constexpr qint64 EventLoopIntervalMs = 100;
} // namespace

ZvProgressWidgetSub::ZvProgressWidgetSub(ZvProgressWidget *widget, int index, QLabel *label, QProgressBar *bar)
    : m_bar(bar)
    , m_labelWidget(label)
    , m_index(index)
    , m_widget(widget)
{
}

void ZvProgressWidgetSub::setMaximum(int maximum)
{
    // Repeated calls with the same maximum, as made for each async update, leave the bar alone.
    if (maximum == m_maximum)
        return;
    m_maximum = maximum;
    if (m_bar)
        m_bar->setMaximum(maximum * factor());
}

void ZvProgressWidgetSub::setLabel(const QString &label)
{
    m_label = label;
    markDirty();
}

// With the widget gone there is nobody left to cancel, so the work is told to stop.
bool ZvProgressWidgetSub::canceled() const { return m_widget ? m_widget->canceled() : true; }

void ZvProgressWidgetSub::setCanceled(bool canceled)
{
    if (m_widget)
        m_widget->setCanceled(canceled);
}

int ZvProgressWidgetSub::value() const { return m_sharedValue.load(); }

void ZvProgressWidgetSub::setValue(int value)
{
    m_sharedValue.store(value);
    zvCoffeinShot();
    if (QThread::currentThread() != thread()) {
        // The flag is raised after the value is stored. In the opposite order a tick in between
        // could clear the flag, draw the old value and leave the new one unseen.
        m_dirty.store(true);
        return;
    }
    m_value = value;
    markDirty();
    // The timer becomes valid in start(), and only if event processing was already on, so a row
    // that was not started that way runs no events here.
    if (m_processEvents && m_lastEvents.isValid() && m_lastEvents.elapsed() > EventLoopIntervalMs) {
        // Restarted before the events run: a setValue() called from one of them then finds the
        // interval fresh and does not nest another round.
        m_lastEvents.start();
        QCoreApplication::processEvents();
    }
}

void ZvProgressWidgetSub::start()
{
    setRowShown(true);
    setValue(0);
    if (m_processEvents) {
        m_lastEvents.start();
        QCoreApplication::processEvents();
    }
}

void ZvProgressWidgetSub::stop()
{
    if (m_index > 0)
        setRowShown(false);
    // Rows left open by nested steps, for example after an early return, are hidden along with
    // this one.
    closeAllSubProgress();
}

void ZvProgressWidgetSub::reportError(const QString &error)
{
    if (m_widget)
        m_widget->reportError(error);
}

QSharedPointer<ZvProgress> ZvProgressWidgetSub::getSubProgress()
{
    if (!m_widget)
        return {};
    QSharedPointer<ZvProgressWidgetSub> below = m_widget->row(m_index + 1);
    // Has to happen before the nested step calls start(), which reads the setting. Row 4 has no
    // row below and returns null.
    if (below)
        below->setProcessEvents(true);
    return below;
}

void ZvProgressWidgetSub::closeAllSubProgress()
{
    if (m_widget)
        m_widget->closeAllSubProgress(m_index);
}

void ZvProgressWidgetSub::markDirty()
{
    m_dirty.store(true);
    if (QThread::currentThread() != thread())
        return; // the widgets are drawn on their own thread only
    // Serves work that keeps the timer from ticking. If the last drawing was 120 ms ago the row is
    // drawn here, at 80 ms it waits. Before the first tick m_lastRefresh is invalid, so the first
    // drawing comes from the timer.
    if (m_lastRefresh.isValid() && m_lastRefresh.elapsed() > RefreshIntervalMs)
        timerSubEvent();
}

void ZvProgressWidgetSub::timerSubEvent()
{
    // Flag first, value second: a value stored by another thread in between raises the flag again
    // and is picked up by the next tick.
    if (!m_dirty.exchange(false))
        return;
    m_value = m_sharedValue.load();
    m_lastRefresh.start();
    if (m_bar)
        m_bar->setValue(offset() + value());
    if (!m_labelWidget)
        return;
    const QString text = header().isEmpty() ? label() : header() + QStringLiteral("</br>") + label();
    const QString elided = QFontMetrics(m_labelWidget->font()).elidedText(text, Qt::ElideRight, m_labelWidget->width());
    m_labelWidget->setText(elided);
    m_labelWidget->setToolTip(elided != text ? text : QString());
}

void ZvProgressWidgetSub::setRowShown(bool shown)
{
    if (m_bar)
        m_bar->setVisible(shown);
    if (m_labelWidget)
        m_labelWidget->setVisible(shown);
}
