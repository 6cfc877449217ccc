/*
 * Turns a parsed command line into the first window and then offers back work that an earlier run
 * left behind. The recovery questions run nested event loops in which windows can go away, so the
 * first window is held by a guarded pointer and tested again after each of them. Questions and new
 * editors are placed relative to the skin editor in front, which frontWindow() looks up afresh
 * each time.
 */
#include "shell/rundivostartup.h"

#include "shell/rundivoapplication.h"
#include "shell/rundivoprojectrecovery.h"
#include "shell/rundivoshelllog.h"

#include "controller/zvobjectprojectcontroller.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "project/model/zvobjectproject.h"
#include "skineditor/window/dialogskin2.h"
#include "startup/rundivocommandline.h"
#include "system/zvgeneralsettings.h"

#include <QApplication>
#include <QDebug>
#include <QPointer>
#include <QTimer>

namespace {

void bringToFront(QWidget *window)
{
    window->raise();
    window->activateWindow();
}

} // namespace

DlgObjectMainWindow *RundivoStartup::openFirstWindow(RundivoApplication *application, const RundivoCommandLine &line)
{
    // A window that exists already is taken as it is, and the files of the command line are not
    // loaded into it here. Without files, value(0) hands an empty name to the new window.
    auto *window = qobject_cast<DlgObjectMainWindow *>(application->mainAppWindow());
    if (!window) {
        qCDebug(zvShellLog) << "open new main window";
        window = application->newObjectWindow(line.files.value(0), true, false);
    }
    // A project that was loaded from a file is not new, so the template cannot replace it.
    if (!line.templateFile.isEmpty() && window->controller() && window->controller()->isNew()) {
        window->show();
        window->loadFile(line.templateFile, false);
    }
    window->show();
    // A skin named on the command line is what the user came for.
    if (QWidget *front = frontWindow(window); front != window)
        bringToFront(front);
    return window;
}

// With a window, an editor counts when it is visible and has that window as parent; with null, any
// visible editor does. The result is null when there is neither an editor nor a window.
QWidget *RundivoStartup::frontWindow(DlgObjectMainWindow *window)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *editor = qobject_cast<DialogSkin2 *>(widget);
        if (editor && editor->isVisible() && (!window || editor->parentWidget() == window))
            return editor;
    }
    return window;
}

void RundivoStartup::offerSkinRecovery(DlgObjectMainWindow *window)
{
    const QPointer<DlgObjectMainWindow> first(window);
    // Asked from the event loop, so that the first window is on screen behind the question.
    QTimer::singleShot(0, window, [first] {
        if (!first)
            return;
        const QList<DialogSkin2 *> opened = DialogSkin2::offerRecovery(first->objectProject(), frontWindow(first));
        for (DialogSkin2 *editor : opened)
            bringToFront(editor);
        if (!first)
            return;
        // A copy of a named project goes into its window, else into the untouched first window,
        // else into a new one.
        auto *application = qobject_cast<RundivoApplication *>(QCoreApplication::instance());
        // Each record looks for its window in turn: a clean one showing the same project file,
        // then the first window while its project is new, then a newly made one. A window with
        // unsaved changes is passed over, so the copy does not overwrite them.
        RundivoProjectRecovery::offer(
            RundivoProjectRecovery::pending(), frontWindow(first),
            [first, application](const RundivoProjectRecovery::Record &record) -> DlgObjectMainWindow * {
                if (application) {
                    for (QObject *entry : application->windows()) {
                        auto *shown = qobject_cast<DlgObjectMainWindow *>(entry);
                        if (shown && !record.projectFile.isEmpty() && shown->controller() &&
                            shown->controller()->isClean() &&
                            shown->objectProject()->projectFilename() == record.projectFile)
                            return shown;
                    }
                }
                if (first && first->controller() && first->controller()->isNew())
                    return first;
                return application ? application->newObjectWindow() : nullptr;
            });
        // The capture runs of an untitled project; a named one offers its own as it opens.
        if (first && first->objectProject() && first->objectProject()->projectFilename().isEmpty())
            first->offerCaptureRecovery();
    });
}

void RundivoStartup::offerProjectRecovery(DlgObjectMainWindow *window)
{
    // An untitled project has no file name to match records against, so nothing is offered for it.
    const ZvObjectProjectSPtr project = window ? window->objectProject() : ZvObjectProjectSPtr();
    if (!project || project->projectFilename().isEmpty())
        return;
    const QList<RundivoProjectRecovery::Record> records = RundivoProjectRecovery::pending(project->projectFilename());
    RundivoProjectRecovery::offer(records, frontWindow(window),
                                  [window](const RundivoProjectRecovery::Record &) { return window; });
}

void RundivoStartup::applyQuitRule(RundivoApplication *application)
{
    // The setting is read at this call; changing it later does not add or remove the connection.
    if (zvGeneralSetting(QStringLiteral("quitlastwindow"), true).toBool())
        QObject::connect(application, &QGuiApplication::lastWindowClosed, application, &QCoreApplication::quit);
}
