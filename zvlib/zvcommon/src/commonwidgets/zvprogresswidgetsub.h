#pragma once

#include "progress/zvprogress.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include <atomic>

class ZvProgressWidget;

// One row of a ZvProgressWidget: a label and a bar showing this progress.
// Redraws at most about every 100 ms; the widget's 50 ms timer catches up.
// Work on another thread may set the value and read canceled(): the row then only stores
// the value, and the widget's timer shows it on the widget's thread.
class ZvProgressWidgetSub : public ZvProgress
{
    Q_OBJECT
public:
    ZvProgressWidgetSub(ZvProgressWidget *widget, int index, QLabel *label, QProgressBar *bar);

    void setMaximum(int maximum) override;
    void setLabel(const QString &label) override;
    bool canceled() const override;
    void setCanceled(bool canceled) override;
    int value() const override;
    void setValue(int value) override;
    void start() override;
    void stop() override;
    void reportError(const QString &error) override;
    QSharedPointer<ZvProgress> getSubProgress() override;
    void closeAllSubProgress() override;

    void timerSubEvent(); // refresh, only when something changed
    void markDirty();

    int index() const { return m_index; }
    QProgressBar *progressBar() const { return m_bar; }
    QLabel *labelWidget() const { return m_labelWidget; }

private:
    void setRowShown(bool shown);

    std::atomic<int> m_sharedValue{ 0 };
    std::atomic<bool> m_dirty{ false };
    QElapsedTimer m_lastRefresh;
    QElapsedTimer m_lastEvents; // monotonic, unlike a wall-clock time
    QPointer<QProgressBar> m_bar;
    QPointer<QLabel> m_labelWidget;
    int m_index = 0;
    QPointer<ZvProgressWidget> m_widget;
};
