/*
 * Stacks the progress rows over a Cancel button and drives their redraw with a timer. It holds
 * what the rows share: the cancel flag, the way errors are reported and the level from which
 * getProgress() takes its row. Work either writes to a row itself or is attached by
 * connectToAsync(), which feeds a row from signals. Errors are shown one by one or gathered for a
 * single box at the end.
 */
#include "commonwidgets/zvprogresswidget.h"

#include "commonwidgets/zvprogresserrorbox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

ZvProgressWidget::ZvProgressWidget(QWidget *parent, bool startHidden)
    : QWidget(parent)
    , m_layout(new QVBoxLayout)
{
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &ZvProgressWidget::cancelPressed);

    for (int i = 0; i < RowCount; ++i) {
        auto *label = new QLabel(QStringLiteral("-"), this);
        auto *bar = new QProgressBar(this);
        bar->setMaximum(100);
        bar->setValue(0);
        if (i > 0) {
            label->hide();
            bar->hide();
        }
        m_layout->addWidget(label);
        m_layout->addWidget(bar);
        m_rows.append(QSharedPointer<ZvProgressWidgetSub>::create(this, i, label, bar));
    }
    m_layout->addStretch();
    m_layout->addWidget(m_buttons);

    if (startHidden) {
        hide();
        // Claims the first showing as done, so the timer does not bring up a widget that was asked
        // to start hidden. The timer still refreshes its rows.
        m_shown = true;
    }
    startTimer(50, Qt::CoarseTimer);
    setLayout(m_layout);
}

QSharedPointer<ZvProgress> ZvProgressWidget::getProgress() { return row(currentLevel); }

QSharedPointer<ZvProgressWidgetSub> ZvProgressWidget::row(int index) const
{
    if (index < 0 || index >= m_rows.size())
        return {};
    return m_rows.at(index);
}

void ZvProgressWidget::closeAllSubProgress(int level)
{
    // Each stop() closes the rows below itself in turn. For level 2, row 3 also stops row 4 and
    // the loop then stops row 4 again, which merely hides it twice; the recursion ends because the
    // level rises with every call.
    for (int i = level + 1; i < m_rows.size(); ++i)
        m_rows.at(i)->stop();
}

bool ZvProgressWidget::canceled() const { return m_canceled; }
void ZvProgressWidget::setCanceled(bool canceled) { m_canceled = canceled; }
bool ZvProgressWidget::collectErrors() const { return m_collectErrors; }
void ZvProgressWidget::setCollectErrors(bool collect) { m_collectErrors = collect; }

void ZvProgressWidget::reportError(const QString &error)
{
    if (m_collectErrors)
        m_errors.append(error);
    else
        ZvProgressErrorBox::showError(this, error);
}

bool ZvProgressWidget::showCollectedErrors()
{
    // The return value tells whether a box was shown. The list is kept afterwards.
    if (m_errors.isEmpty())
        return false;
    ZvProgressErrorBox::showCollected(this, m_errors);
    return true;
}

void ZvProgressWidget::connectToAsync(QSharedPointer<ZvAsyncProgress> async, bool deleteWhenFinished)
{
    // The row is fixed here; changing currentLevel later does not redirect the updates.
    QSharedPointer<ZvProgressWidgetSub> target = row(currentLevel);
    if (!async || !target)
        return;
    target->setLabel(async->label());
    target->setMaximum(async->maximum());
    show();
    // The connection lasts as long as the async object, which may outlive this widget. A weak
    // pointer keeps the lambda from holding the row alive.
    QWeakPointer<ZvProgressWidgetSub> weakRow = target;
    connect(
        async.data(), &ZvAsyncProgress::progress, async.data(),
        [weakRow](int value, int maximum) {
            if (QSharedPointer<ZvProgressWidgetSub> r = weakRow.toStrongRef()) {
                // The maximum goes before the value, so that the value is within range when it is
                // drawn.
                r->setMaximum(maximum);
                r->setValue(value);
            }
        },
        Qt::DirectConnection);
    QPointer<ZvProgressWidget> self(this);
    connect(
        async.data(), &ZvAsyncProgress::finished, async.data(),
        [self, deleteWhenFinished](bool) {
            if (!self)
                return;
            // Inside a ZvProgressDialog this hides the inner widget, not the dialog, which remains
            // for its owner to destroy.
            self->hide();
            if (deleteWhenFinished)
                self->deleteLater();
        },
        Qt::DirectConnection);
}

void ZvProgressWidget::disableCancel()
{
    if (QPushButton *cancel = m_buttons->button(QDialogButtonBox::Cancel))
        cancel->setEnabled(false);
}

// Sets the flag and nothing else; the widget stays visible until the work has noticed and its
// owner removes it.
void ZvProgressWidget::cancelPressed() { setCanceled(true); }

void ZvProgressWidget::timerEvent(QTimerEvent *)
{
    if (!m_shown) {
        m_shown = true;
        show();
    }
    for (const auto &r : std::as_const(m_rows))
        r->timerSubEvent();
}
