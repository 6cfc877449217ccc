#pragma once

#include <QObject>

class QSocketNotifier;

// SIGINT and SIGTERM end a window run through the event loop, so that what writes its
// settings when destroyed (the shortcut registry) still does. A modal dialog open at that
// moment (a start-up dialog too) is closed first, so the signal is never lost in its loop.
class RundivoQuitOnSignal : public QObject
{
    Q_OBJECT
public:
    explicit RundivoQuitOnSignal(QObject *parent = nullptr);
    ~RundivoQuitOnSignal() override;

    // A signal came; before the main loop runs, main() quits as soon as it starts.
    bool requested() const { return m_requested; }

private:
    QSocketNotifier *m_notifier = nullptr;
    bool m_requested = false;
};
