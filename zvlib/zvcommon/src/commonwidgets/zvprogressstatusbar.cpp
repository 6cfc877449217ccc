/*
 * A progress that keeps its state in memory and copies it to a bar and a label when the owner
 * calls updateUI(). While event processing is switched on, setValue() also runs the event loop now
 * and then, so that the owner's tick can fire during work on the GUI thread. The two widgets may
 * be destroyed before this object, so they are checked before use.
 */
#include "commonwidgets/zvprogressstatusbar.h"

#include "commonwidgets/zvprogresserrorbox.h"
#include "system/zvsystemtools.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>

namespace {
constexpr qint64 EventLoopIntervalMs = 20;
}

ZvProgressStatusBar::ZvProgressStatusBar()
    : bar(new QProgressBar)
    , labelWidget(new QLabel(QStringLiteral("-")))
{
    bar->setMaximum(100);
    bar->setValue(0);
    m_eventTimer.start();
}

ZvProgressStatusBar::~ZvProgressStatusBar()
{
    // Widgets the owner never placed belong to nobody else.
    if (bar && !bar->parent())
        delete bar;
    if (labelWidget && !labelWidget->parent())
        delete labelWidget;
}

void ZvProgressStatusBar::setMaximum(int maximum)
{
    m_maximum = maximum;
    m_dirty = true;
}

void ZvProgressStatusBar::setLabel(const QString &label)
{
    m_label = label;
    m_dirty = true;
}

void ZvProgressStatusBar::setValue(int value)
{
    m_value = value;
    zvCoffeinShot();
    m_dirty = true;
    // The change is marked dirty before events run, so a tick among them already draws it. The
    // timer restarts only afterwards, which leaves more than 20 ms of work between two rounds
    // however long the events took. Slots run in here can re-enter the caller.
    if (m_processEvents && m_eventTimer.elapsed() > EventLoopIntervalMs) {
        QCoreApplication::processEvents();
        m_eventTimer.restart();
    }
}

void ZvProgressStatusBar::start()
{
    if (bar)
        bar->show();
    if (labelWidget)
        labelWidget->show();
    setValue(0);
}

void ZvProgressStatusBar::start(bool processEvents)
{
    // Only prepares the state: start() without an argument is what shows the widgets.
    m_processEvents = processEvents;
    m_visible = true;
}

void ZvProgressStatusBar::stop()
{
    if (bar)
        bar->hide();
    if (labelWidget)
        labelWidget->hide();
    // Event processing ends with the operation; the next one has to ask for it again.
    m_processEvents = false;
}

void ZvProgressStatusBar::reportError(const QString &error) { ZvProgressErrorBox::showError(nullptr, error); }

void ZvProgressStatusBar::updateUI()
{
    if (!m_dirty)
        return;
    // Cleared before drawing. The maximum is set ahead of the value below, because the bar drops
    // values beyond its range.
    m_dirty = false;
    if (bar)
        bar->setMaximum(maximum() * factor());
    if (labelWidget) {
        const QString text = header().isEmpty() ? label() : header() + QStringLiteral(" - ") + label();
        const QString elided = QFontMetrics(labelWidget->font()).elidedText(text, Qt::ElideRight, labelWidget->width());
        labelWidget->setText(elided);
        labelWidget->setToolTip(elided != text ? text : QString());
    }
    if (bar)
        bar->setValue(offset() + value());
}
