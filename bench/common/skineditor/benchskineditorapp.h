// The application a skin editor window bench runs under: offscreen, test-mode settings in a
// folder of its own, the shortcut registry the window needs.
#pragma once

#include "app/gui/zvapplication.h"
#include "app/shortcuts/commonshortcuts.h"
#include "app/shortcuts/zvglobalshortcuts.h"
#include "config/zvconfigmaps.h"

#include "commonwidgets/zvmodalseam.h"

#include <QDialog>
#include <QEventLoop>
#include <QProgressDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

class SkinEditorBenchApplication : public ZvApplication
{
public:
    using ZvApplication::ZvApplication;
    QWidget *mainAppWindow() override { return nullptr; }
    ZvGlobalShortcuts *globalShortcuts() override { return &registry; }
    ZvGlobalShortcuts registry;
};

// A file job's progress dialog is waited out, as the user waits for it; any other dialog has no
// answer in a bench, so it ends the run naming the dialog.
inline int waitForProgressDialogs(QDialog *dialog)
{
    auto *progress = qobject_cast<QProgressDialog *>(dialog);
    if (!progress)
        qFatal("Modal dialog opened in a bench: %s \"%s\"", dialog->metaObject()->className(),
               qPrintable(dialog->windowTitle()));
    QEventLoop loop;
    QObject::connect(progress, &QDialog::finished, &loop, &QEventLoop::quit);
    loop.exec();
    return progress->result();
}

// Runs the benchmarks named on the command line; prepare runs first, with the application made
// (and may answer dialogs otherwise).
inline int runSkinEditorBench(int argc, char **argv, const std::function<void()> &prepare = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    SkinEditorBenchApplication app(argc, argv);
    zvApp = &app;
    initConfigMaps();
    registerCommonShortcuts(&app.registry);
    ZvModalSeam::setHandler(waitForProgressDialogs);
    if (prepare)
        prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
