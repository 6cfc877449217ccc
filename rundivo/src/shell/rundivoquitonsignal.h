#pragma once

#include <QObject>

class QSocketNotifier;

// SIGINT, SIGTERM and SIGHUP end a window run through the event loop, so that what writes its
// settings when destroyed (the shortcut registry) still does, within moments and asking
// nothing: unsaved projects are kept as recovery copies, unsaved skins as skin editor backups,
// and the open windows are left as they are (closing them would ask). The session's save
// request keeps that work the same way, and its quit that follows ends the run so too.
class RundivoQuitOnSignal : public QObject
{
    Q_OBJECT
public:
    explicit RundivoQuitOnSignal(QObject *parent = nullptr);
    ~RundivoQuitOnSignal() override;

    // A signal came; before the main loop runs, main() ends the run as soon as it starts.
    bool requested() const { return m_requested; }

    // Keeps the unsaved work of every window; what could not be kept is said on standard error
    // and in the log, and the result is false.
    static bool keepOpenWork();
    // Keeps the work, stops running scripts, closes the open dialogs and ends the event loops:
    // with status 1 when some work could not be kept.
    void endNow();
    // The session asks for the work to be saved: kept, and its quit then ends the run.
    void sessionSaves();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSocketNotifier *m_notifier = nullptr;
    bool m_requested = false;
    bool m_sessionEnding = false;
    bool m_ending = false;
    int m_exitCode = 0;
};
