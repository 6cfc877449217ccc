/*
 * Builds a dock window with a fixed stack of progress rows and redraws them from a timer.
 * Operations write to the row objects, which only remember the values; each tick asks every row to
 * draw what changed. Cancel sets a flag that the rows read back through canceled(), so an
 * operation stops only if it polls.
 */
#include "commonwidgets/zvprogressdockwidget.h"

#include "commonwidgets/zvprogresserrorbox.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

ZvProgressDockWidget::ZvProgressDockWidget(QWidget *parent)
    : QDockWidget(parent)
{
    setWindowTitle(tr("Progress"));
    auto *frame = new QFrame(this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, frame);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &ZvProgressDockWidget::cancelPressed);

    auto *layout = new QVBoxLayout(frame);
    for (int i = 0; i < RowCount; ++i) {
        auto *label = new QLabel(QStringLiteral("-"), frame);
        auto *bar = new QProgressBar(frame);
        bar->setMaximum(100);
        bar->setValue(0);
        // Only the top row is visible from the beginning; a lower one appears when its start() is
        // called.
        if (i > 0) {
            label->hide();
            bar->hide();
        }
        layout->addWidget(label);
        layout->addWidget(bar);
        m_rows.append(QSharedPointer<ZvProgressDockWidgetSub>::create(this, i, label, bar));
    }
    layout->addStretch();
    layout->addWidget(m_buttons);
    setWidget(frame);
    startTimer(50, Qt::CoarseTimer);
}

QSharedPointer<ZvProgress> ZvProgressDockWidget::getProgress() { return row(currentLevel); }

QSharedPointer<ZvProgressDockWidgetSub> ZvProgressDockWidget::row(int index) const
{
    // An index past the last row, such as 5 with five rows, gives a null pointer. Rows rely on
    // this when asked for a step below the last one.
    if (index < 0 || index >= m_rows.size())
        return {};
    return m_rows.at(index);
}

bool ZvProgressDockWidget::canceled() const { return m_canceled; }
void ZvProgressDockWidget::setCanceled(bool canceled) { m_canceled = canceled; }

void ZvProgressDockWidget::reportError(const QString &error) { ZvProgressErrorBox::showError(this, error); }

void ZvProgressDockWidget::cancelPressed() { setCanceled(true); }

void ZvProgressDockWidget::timerEvent(QTimerEvent *)
{
    // The dock shows itself on the first tick only, so it stays closed if the user closes it
    // later. The tick needs a running event loop.
    if (!m_shown) {
        m_shown = true;
        show();
    }
    for (const auto &r : std::as_const(m_rows))
        r->refresh();
}
