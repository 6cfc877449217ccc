#include "shell/rundivoquitonsignal.h"

#include "shell/rundivoprojectrecovery.h"
#include "shell/rundivoshelllog.h"

#include "capture/zvscriptwatchdog.h"
#include "commonwidgets/zvprogressstatusbar.h"
#include "controller/zvobjectprojectcontroller.h"
#include "export/templates/htmltemplate.h"
#include "export/zvexportmessages.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "output/zvexportjob.h"
#include "project/model/zvobjectproject.h"
#include "skineditor/window/dialogskin2.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_pipe[2] = { -1, -1 };

extern "C" void onQuitSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe work here: the event loop reads the byte.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
}

constexpr int quitSignals[] = { SIGINT, SIGTERM, SIGHUP };
// What each signal did before; one ignored when the program started (nohup, a background job)
// stays ignored.
struct sigaction previousActions[std::size(quitSignals)] = {};

} // namespace

RundivoQuitOnSignal::RundivoQuitOnSignal(QObject *parent)
    : QObject(parent)
{
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::commitDataRequest, this, &RundivoQuitOnSignal::sessionSaves);
        connect(application, &QGuiApplication::saveStateRequest, this, &RundivoQuitOnSignal::sessionSaves);
        application->installEventFilter(this);
    }
    if (g_pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) {
        qCWarning(zvShellLog) << "quit on signal: no socket pair";
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(g_pipe[1], &byte, 1);
        qCDebug(zvShellLog) << "quit on signal";
        m_requested = true;
        endNow();
    });
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(quitSignals); ++i) {
        sigaction(quitSignals[i], nullptr, &previousActions[i]);
        if (previousActions[i].sa_handler != SIG_IGN)
            sigaction(quitSignals[i], &action, nullptr);
    }
}

RundivoQuitOnSignal::~RundivoQuitOnSignal()
{
    for (std::size_t i = 0; i < std::size(quitSignals); ++i)
        sigaction(quitSignals[i], &previousActions[i], nullptr);
}

bool RundivoQuitOnSignal::keepOpenWork()
{
    bool kept = true;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<DlgObjectMainWindow *>(widget)) {
            if (const ZvResult<> done = RundivoProjectRecovery::keep(window); !done) {
                kept = false;
                const QString name = window->objectProject() ? window->objectProject()->projectFilename() : QString();
                // Critical: said on standard error too, as whoever ended the run may not read the log.
                qCCritical(zvShellLog).noquote()
                    << "quit: the unsaved changes to"
                    << (name.isEmpty() ? QStringLiteral("an untitled project") : QDir::toNativeSeparators(name))
                    << "could not be kept:" << done.error();
            }
        } else if (auto *editor = qobject_cast<DialogSkin2 *>(widget); editor && !editor->keepUnsavedWork()) {
            kept = false;
            qCCritical(zvShellLog).noquote()
                << "quit: the unsaved changes to the skin"
                << (editor->fileName.isEmpty() ? QStringLiteral("(untitled)")
                                               : QDir::toNativeSeparators(editor->fileName))
                << "could not be kept: its backup could not be written";
        }
    }
    return kept;
}

void RundivoQuitOnSignal::endNow()
{
    if (!m_ending) {
        m_ending = true;
        if (!keepOpenWork())
            m_exitCode = 1;
        RundivoProjectRecovery::keepOwnRecords();
        // A device script's code on the stack (a loop that waits on its events) would hold the
        // end up to its own bound: every engine is interrupted, as a quit of the application does.
        ZvScriptWatchdog::instance()->interruptAll();
        // Exports stop as at their Cancel, a page template's run with its runner, and their
        // later messages wait for no box: all before the dialogs below close, as a box closed
        // would let the run go on.
        ZvExportJob::cancelAll();
        ZvExportMessages::setEnding(true);
        HtmlTemplate::stopRuns();
        // Running work stops as a confirmed close stops it, not at its own end.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<DlgObjectMainWindow *>(widget); window && window->statusProgress())
                window->statusProgress()->setCanceled(true);
        }
        // A dialog's own loop would swallow the quit: the dialogs go first, innermost first.
        for (int guard = 0; guard < 16; ++guard) {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                break;
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
            if (QApplication::activeModalWidget() == modal)
                break;
        }
        // Windows with nothing unsaved close as they always did (their settings, their place);
        // the others stay open, as closing them would ask. Editors first: their project window
        // would only hide them.
        QList<QPointer<QWidget>> clean;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *editor = qobject_cast<DialogSkin2 *>(widget);
            if (editor && editor->isVisible() && !editor->hasUnsavedWork())
                clean.prepend(editor);
            auto *window = qobject_cast<DlgObjectMainWindow *>(widget);
            if (window && window->isVisible() && window->controller() && window->controller()->isClean())
                clean.append(window);
        }
        for (const QPointer<QWidget> &window : std::as_const(clean)) {
            if (window)
                window->close();
        }
    }
    // Not quit(): that closes the windows, and a window with unsaved work would ask. The status
    // tells whoever ended the run that some work was not kept.
    QCoreApplication::exit(m_exitCode);
}

void RundivoQuitOnSignal::sessionSaves()
{
    qCDebug(zvShellLog) << "the session saves";
    if (!keepOpenWork())
        m_exitCode = 1;
    m_sessionEnding = true;
}

bool RundivoQuitOnSignal::eventFilter(QObject *watched, QEvent *event)
{
    // The session's quit after its save request, and the quit that closing the last window asks
    // for while the run ends.
    if ((m_sessionEnding || m_ending) && event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        endNow();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
