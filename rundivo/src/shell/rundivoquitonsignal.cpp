#include "shell/rundivoquitonsignal.h"

#include "shell/rundivoprojectrecovery.h"
#include "shell/rundivoshelllog.h"

#include "commonwidgets/zvprogressstatusbar.h"
#include "controller/zvobjectprojectcontroller.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "skin/model/skinmodel2.h"
#include "skineditor/window/dialogskin2.h"
#include "skineditor/window/skinautobackup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDialog>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QUndoStack>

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

bool skinModified(const DialogSkin2 *editor)
{
    return !editor->undoStack->isClean() || editor->fileName != editor->model->fileName ||
           editor->model->elementsDropped;
}

// The editor's backup is its crash recovery: a written one keeps its record for the next start.
void keepSkin(DialogSkin2 *editor)
{
    const bool modified = skinModified(editor);
    if (!editor->backup) {
        if (!modified)
            return;
        // Backups switched off: this one is still better than losing the edits.
        editor->backup = new SkinAutoBackup(editor);
    }
    editor->backup->wait();
    if (!modified) {
        editor->backup->removeRecord();
        return;
    }
    if (!editor->backup->start(editor->model.data(), editor->fileName))
        qCWarning(zvShellLog) << "quit: the skin backup could not start";
    editor->backup->wait();
}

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

void RundivoQuitOnSignal::keepOpenWork()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<DlgObjectMainWindow *>(widget)) {
            if (const ZvResult<> kept = RundivoProjectRecovery::keep(window); !kept)
                qCWarning(zvShellLog).noquote() << "quit: the project could not be kept:" << kept.error();
        } else if (auto *editor = qobject_cast<DialogSkin2 *>(widget)) {
            keepSkin(editor);
        }
    }
}

void RundivoQuitOnSignal::endNow()
{
    if (!m_ending) {
        m_ending = true;
        keepOpenWork();
        RundivoProjectRecovery::keepOwnRecords();
        // Running work (an export) stops as a confirmed close stops it, not at its own end.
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
            if (editor && editor->isVisible() && !skinModified(editor))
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
    // Not quit(): that closes the windows, and a window with unsaved work would ask.
    QCoreApplication::exit(0);
}

void RundivoQuitOnSignal::sessionSaves()
{
    qCDebug(zvShellLog) << "the session saves";
    keepOpenWork();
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
