#pragma once

#include "commonwidgets/zvprogressdockwidgetsub.h"

#include <QDockWidget>
#include <QList>
#include <QSharedPointer>

class QDialogButtonBox;

// A dock window with five progress rows and a Cancel button.
class ZvProgressDockWidget : public QDockWidget
{
    Q_OBJECT
public:
    static constexpr int RowCount = 5;

    explicit ZvProgressDockWidget(QWidget *parent = nullptr);

    // The row at currentLevel, or null when currentLevel is outside the rows.
    QSharedPointer<ZvProgress> getProgress();
    QSharedPointer<ZvProgressDockWidgetSub> row(int index) const;
    QDialogButtonBox *buttonBox() const { return m_buttons; }

    int currentLevel = 0;

public slots:
    virtual bool canceled() const;
    virtual void setCanceled(bool canceled);
    virtual void reportError(const QString &error);
    void cancelPressed();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    bool m_canceled = false;
    bool m_shown = false;
    QDialogButtonBox *m_buttons = nullptr;
    QList<QSharedPointer<ZvProgressDockWidgetSub>> m_rows;
};
