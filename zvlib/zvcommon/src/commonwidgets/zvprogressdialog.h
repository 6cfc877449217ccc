#pragma once

#include "progress/zvasyncprogress.h"

#include <QDialog>
#include <QPointer>

class ZvProgressWidget;

// Window shown while a synchronous operation runs on the GUI thread; shows itself
// at once. The caller hands getProgress() to the operation.
class ZvProgressDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ZvProgressDialog(QWidget *parent = nullptr);

    QSharedPointer<ZvProgress> getProgress();

    QPointer<ZvProgressWidget> widget;

public slots:
    virtual void connectToAsync(QSharedPointer<ZvAsyncProgress> async, bool deleteWhenFinished);
    virtual void disableCancel();
    virtual bool collectErrors() const;
    virtual void setCollectErrors(bool collect);
    virtual bool showCollectedErrors();

    // Escape and the window's close button cancel the operation; the caller
    // destroys the dialog when the operation has returned.
    void reject() override;
};
