#pragma once

#include "commonwidgets/zvprogresswidgetsub.h"
#include "progress/zvasyncprogress.h"

#include <QList>
#include <QSharedPointer>
#include <QStringList>
#include <QWidget>

#include <atomic>

class QDialogButtonBox;
class QVBoxLayout;

// A stack of five progress rows with a Cancel button. Row 0 serves the operation,
// the rows below serve its nested steps (getSubProgress).
class ZvProgressWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int RowCount = 5;

    explicit ZvProgressWidget(QWidget *parent = nullptr, bool startHidden = false);

    // The row at currentLevel, or null when currentLevel is outside the rows.
    QSharedPointer<ZvProgress> getProgress();
    QSharedPointer<ZvProgressWidgetSub> row(int index) const;
    QDialogButtonBox *buttonBox() const { return m_buttons; }

    // Row handed out by getProgress(); raise it to give a nested operation a lower row.
    int currentLevel = 0;

public slots:
    virtual void closeAllSubProgress(int level);
    virtual bool canceled() const;
    virtual void setCanceled(bool canceled);
    virtual bool collectErrors() const;
    virtual void setCollectErrors(bool collect);
    virtual void reportError(const QString &error);
    virtual bool showCollectedErrors();
    virtual void connectToAsync(QSharedPointer<ZvAsyncProgress> async, bool deleteWhenFinished);
    virtual void disableCancel();
    void cancelPressed();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    QVBoxLayout *m_layout = nullptr;
    std::atomic<bool> m_canceled{ false }; // read by work on other threads
    bool m_shown = false;
    bool m_collectErrors = false;
    QStringList m_errors;
    QDialogButtonBox *m_buttons = nullptr;
    QList<QSharedPointer<ZvProgressWidgetSub>> m_rows;
};
