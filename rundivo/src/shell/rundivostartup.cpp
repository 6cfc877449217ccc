#include "shell/rundivostartup.h"

#include "shell/rundivoapplication.h"
#include "shell/rundivoshelllog.h"

#include "controller/zvobjectprojectcontroller.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "skineditor/window/dialogskin2.h"
#include "startup/rundivocommandline.h"
#include "system/zvgeneralsettings.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

DlgObjectMainWindow *RundivoStartup::openFirstWindow(RundivoApplication *application, const RundivoCommandLine &line)
{
    auto *window = qobject_cast<DlgObjectMainWindow *>(application->mainAppWindow());
    if (!window) {
        qCDebug(zvShellLog) << "open new main window";
        window = application->newObjectWindow(line.files.value(0), true, false);
    }
    if (!line.templateFile.isEmpty() && window->controller() && window->controller()->isNew()) {
        window->show();
        window->loadFile(line.templateFile, false);
    }
    window->show();
    return window;
}

void RundivoStartup::offerSkinRecovery(DlgObjectMainWindow *window)
{
    const QPointer<DlgObjectMainWindow> first(window);
    // Asked from the event loop, so that the first window is on screen behind the question.
    QTimer::singleShot(0, window, [first] {
        if (!first)
            return;
        DialogSkin2::offerRecovery(first->objectProject());
        // The capture runs of an untitled project; a named one offers its own as it opens.
        if (first && first->objectProject() && first->objectProject()->projectFilename().isEmpty())
            first->offerCaptureRecovery();
    });
}

void RundivoStartup::applyQuitRule(RundivoApplication *application)
{
    if (zvGeneralSetting(QStringLiteral("quitlastwindow"), true).toBool())
        QObject::connect(application, &QGuiApplication::lastWindowClosed, application, &QCoreApplication::quit);
}
