#include "shell/rundivostartup.h"

#include "shell/rundivoapplication.h"
#include "shell/rundivoshelllog.h"

#include "controller/zvobjectprojectcontroller.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "startup/rundivocommandline.h"
#include "system/zvgeneralsettings.h"

#include <QDebug>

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

void RundivoStartup::applyQuitRule(RundivoApplication *application)
{
    if (zvGeneralSetting(QStringLiteral("quitlastwindow"), true).toBool())
        QObject::connect(application, &QGuiApplication::lastWindowClosed, application, &QCoreApplication::quit);
}
