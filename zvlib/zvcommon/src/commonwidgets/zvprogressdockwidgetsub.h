#pragma once

#include "progress/zvprogress.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>

class ZvProgressDockWidget;

// One row of a ZvProgressDockWidget; the dock's timer draws it.
class ZvProgressDockWidgetSub : public ZvProgress
{
    Q_OBJECT
public:
    ZvProgressDockWidgetSub(ZvProgressDockWidget *dock, int index, QLabel *label, QProgressBar *bar);

    void setMaximum(int maximum) override;
    void setLabel(const QString &label) override;
    bool canceled() const override;
    void setCanceled(bool canceled) override;
    void setValue(int value) override;
    void start() override;
    void stop() override;
    void reportError(const QString &error) override;
    QSharedPointer<ZvProgress> getSubProgress() override;

    // Draws the row when it changed; called by the dock's timer.
    void refresh();

    int index() const { return m_index; }
    QProgressBar *progressBar() const { return m_bar; }
    QLabel *labelWidget() const { return m_labelWidget; }

private:
    void setRowShown(bool shown);

    // Weak: a row handed out to an operation may outlive the dock and its widgets.
    QPointer<QProgressBar> m_bar;
    QPointer<QLabel> m_labelWidget;
    int m_index = 0;
    bool m_dirty = false;
    QPointer<ZvProgressDockWidget> m_dock;
};
