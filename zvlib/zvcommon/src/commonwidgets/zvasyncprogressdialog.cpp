/*
 * Shows the state of registered progresses by reading them at each timer tick, so they need not
 * know the dialog. addAsyncProgress() only queues a weak pointer; timerEvent() later drops ended
 * entries, advances the main bar for them and writes the running ones into rows. Cancelling takes
 * the same path: the button sets a flag, and the next tick hands it to the progresses still
 * running.
 */
#include "commonwidgets/zvasyncprogressdialog.h"

#include "commonwidgets/zvprogresserrorbox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

ZvAsyncProgressDialog::ZvAsyncProgressDialog(QWidget *)
    : QDialog(nullptr)
{
    setWindowTitle(tr("Progress"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    // Cancel only raises the flag; it does not close the dialog.
    connect(buttons, &QDialogButtonBox::rejected, this, &ZvAsyncProgressDialog::cancelPressed);

    m_mainLabel = new QLabel(QStringLiteral("-"), this);
    m_mainBar = new QProgressBar(this);
    m_mainBar->setMaximum(100);
    m_mainBar->setValue(0);

    auto *outer = new QVBoxLayout(this);
    auto *mainLayout = new QVBoxLayout;
    mainLayout->addWidget(m_mainLabel);
    mainLayout->addWidget(m_mainBar);
    outer->addLayout(mainLayout);
    m_subLayout = new QVBoxLayout;
    outer->addLayout(m_subLayout);
    outer->addStretch();
    outer->addWidget(buttons);

    // Runs for the dialog's whole life. timerEvent() does not look at the timer id, so a second
    // timer on this object would trigger the same polling.
    startTimer(50, Qt::CoarseTimer);
    resize(400, height());
}

// The rows have no parent object and are deleted here, while their bars and labels are child
// widgets of the dialog and go with it.
ZvAsyncProgressDialog::~ZvAsyncProgressDialog() { qDeleteAll(m_rows); }

void ZvAsyncProgressDialog::addNewSubElement() { m_rows.append(new ZvAsyncProgressDialogSub(m_subLayout)); }

bool ZvAsyncProgressDialog::canceled() const { return m_canceled; }
void ZvAsyncProgressDialog::setCanceled(bool canceled) { m_canceled = canceled; }
bool ZvAsyncProgressDialog::collectErrors() const { return m_collectErrors; }
void ZvAsyncProgressDialog::setCollectErrors(bool collect) { m_collectErrors = collect; }
int ZvAsyncProgressDialog::mainMaximum() const { return m_mainMaximum; }

void ZvAsyncProgressDialog::setMainMaximum(int maximum)
{
    m_mainMaximum = maximum;
    m_mainBar->setMaximum(maximum);
}

void ZvAsyncProgressDialog::setMainLabel(const QString &label) { m_mainLabel->setText(label); }

void ZvAsyncProgressDialog::reportError(const QString &error)
{
    if (m_collectErrors)
        m_errors.append(error);
    else
        ZvProgressErrorBox::showError(this, error);
}

bool ZvAsyncProgressDialog::showCollectedErrors()
{
    // The result tells the caller whether there was anything to show.
    if (m_errors.isEmpty())
        return false;
    ZvProgressErrorBox::showCollected(this, m_errors);
    return true;
}

int ZvAsyncProgressDialog::mainValue() const { return m_mainValue; }

void ZvAsyncProgressDialog::setMainValue(int value)
{
    m_mainValue = value;
    m_mainBar->setValue(value);
}

void ZvAsyncProgressDialog::addAsyncProgress(QWeakPointer<ZvAsyncProgress> progress) { m_progresses.append(progress); }

void ZvAsyncProgressDialog::cancelPressed() { setCanceled(true); }

void ZvAsyncProgressDialog::timerEvent(QTimerEvent *)
{
    // The main bar must hold every request seen, ended or running, or it would
    // ignore the steps beyond its maximum.
    const int seen = std::max(m_mainBar->value(), 0) + int(m_progresses.size());
    if (m_mainMaximum < seen)
        setMainMaximum(seen);
    int count = 0;
    for (auto it = m_progresses.begin(); it != m_progresses.end();) {
        const QSharedPointer<ZvAsyncProgress> progress = it->toStrongRef();
        // An expired pointer counts as ended too, so a progress destroyed without setting
        // hasFinished still advances the main bar.
        if (!progress || progress->hasFinished) {
            it = m_progresses.erase(it);
            m_mainBar->setValue(m_mainBar->value() + 1);
            continue;
        }
        // Progresses beyond the last row get no display but are still polled for their end and for
        // cancelling.
        if (count < MaxRows) {
            if (count >= m_rows.size())
                addNewSubElement();
            // Rows are assigned by position at each tick: when the first of three progresses ends,
            // the second moves up into row 0.
            ZvAsyncProgressDialogSub *row = m_rows.at(count);
            row->setSubVisible(true);
            const QString header = progress->header();
            row->setLabel(header.isEmpty() ? progress->label() : header + QStringLiteral(": ") + progress->label());
            // Maximum first: a bar ignores a value beyond its old maximum.
            row->setMaximum(progress->maximum());
            row->setValue(progress->value());
        }
        // Only a Cancel is passed on: a request cancelled elsewhere stays cancelled.
        if (m_canceled)
            progress->setCanceled(true);
        ++count;
        ++it;
    }
    // Surplus rows are hidden rather than deleted, ready for later progresses.
    for (int i = count; i < m_rows.size(); ++i)
        m_rows.at(i)->setSubVisible(false);
}
