#pragma once

#include "commonwidgets/zvasyncprogressdialogsub.h"
#include "progress/zvasyncprogress.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QWeakPointer>

class QLabel;
class QProgressBar;
class QVBoxLayout;

// Follows many asynchronous progresses by polling them on a 50 ms timer: the main
// bar counts ended ones, up to eight rows show running ones. Holds them weakly.
class ZvAsyncProgressDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MaxRows = 8;

    // Always a top-level window, whatever parent is passed.
    explicit ZvAsyncProgressDialog(QWidget *parent = nullptr);
    ~ZvAsyncProgressDialog() override;

    void addNewSubElement();

    int rowCount() const { return m_rows.size(); }
    ZvAsyncProgressDialogSub *row(int index) const { return m_rows.value(index); }
    QProgressBar *mainBar() const { return m_mainBar; }
    QLabel *mainLabel() const { return m_mainLabel; }

public slots:
    virtual bool canceled() const;
    virtual void setCanceled(bool canceled);
    virtual bool collectErrors() const;
    virtual void setCollectErrors(bool collect);
    virtual int mainMaximum() const;
    virtual void setMainMaximum(int maximum);
    virtual void setMainLabel(const QString &label);
    virtual void reportError(const QString &error);
    virtual bool showCollectedErrors();
    virtual int mainValue() const;
    virtual void setMainValue(int value);
    virtual void addAsyncProgress(QWeakPointer<ZvAsyncProgress> progress);
    void cancelPressed();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    QVBoxLayout *m_subLayout = nullptr;
    bool m_canceled = false;
    bool m_collectErrors = false;
    int m_mainMaximum = 0;
    int m_mainValue = 0;
    QStringList m_errors;
    QProgressBar *m_mainBar = nullptr;
    QLabel *m_mainLabel = nullptr;
    QList<ZvAsyncProgressDialogSub *> m_rows; // owned
    QList<QWeakPointer<ZvAsyncProgress>> m_progresses;
};
