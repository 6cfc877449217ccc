/*
 * Wraps a progress widget in a modal window that shows itself on construction without blocking, so
 * the caller can go on with its work. The slots pass through to the inner widget, which can delete
 * itself once an asynchronous operation finishes; hence the null check in each of them. Closing by
 * the user becomes a cancel request and does not hide the window.
 */
#include "commonwidgets/zvprogressdialog.h"

#include "commonwidgets/zvprogresswidget.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

ZvProgressDialog::ZvProgressDialog(QWidget *parent)
    : QDialog(parent)
{
    // Window modality needs a visible parent to block. With no parent or a hidden one, the whole
    // application is blocked instead.
    setWindowModality(parent && parent->isVisible() ? Qt::WindowModal : Qt::ApplicationModal);
    setWindowTitle(tr("Progress"));
    auto *layout = new QVBoxLayout(this);
    widget = new ZvProgressWidget(this, false);
    layout->addWidget(widget);
    show();
}

QSharedPointer<ZvProgress> ZvProgressDialog::getProgress()
{
    return widget ? widget->getProgress() : QSharedPointer<ZvProgress>();
}

void ZvProgressDialog::connectToAsync(QSharedPointer<ZvAsyncProgress> async, bool deleteWhenFinished)
{
    if (widget)
        widget->connectToAsync(async, deleteWhenFinished);
}

void ZvProgressDialog::disableCancel()
{
    if (widget)
        widget->disableCancel();
}

bool ZvProgressDialog::collectErrors() const { return widget && widget->collectErrors(); }

void ZvProgressDialog::setCollectErrors(bool collect)
{
    if (widget)
        widget->setCollectErrors(collect);
}

bool ZvProgressDialog::showCollectedErrors() { return widget && widget->showCollectedErrors(); }

void ZvProgressDialog::reject()
{
    if (!widget)
        return;
    // Escape follows the Cancel button, also when the owner disabled it.
    const QPushButton *cancel = widget->buttonBox()->button(QDialogButtonBox::Cancel);
    // QDialog::reject() is deliberately not called: the window stays up until the operation has
    // noticed the cancel flag and returned.
    if (cancel && cancel->isEnabled())
        widget->cancelPressed();
}
