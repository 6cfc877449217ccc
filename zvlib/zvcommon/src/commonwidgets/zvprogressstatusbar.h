#pragma once

#include "progress/zvprogress.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

// A progress shown by a bar and a label that the owner places in a status bar.
// Draws only from updateUI() (the owner's tick) and only after a change.
class ZvProgressStatusBar : public ZvProgress
{
    Q_OBJECT
public:
    ZvProgressStatusBar();
    ~ZvProgressStatusBar() override;

    void setMaximum(int maximum) override;
    void setLabel(const QString &label) override;
    void setValue(int value) override;
    void start() override;
    void stop() override;
    void reportError(const QString &error) override;
    // Sets processEvents and the visible flag without touching the widgets.
    virtual void start(bool processEvents);

    // Created without a parent; the owner places them.
    QPointer<QProgressBar> bar;
    QPointer<QLabel> labelWidget;

public slots:
    void updateUI();

private:
    QElapsedTimer m_eventTimer;
    bool m_dirty = false;
};
