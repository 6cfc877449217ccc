// The program's entry point: prepares the process, reads the command line and runs
// batch generation or the first project window.

#include "export/gui/zvexportmessageboxes.h"
#include "shell/rundivoapplication.h"
#include "shell/rundivoquitonsignal.h"
#include "shell/rundivoruntimefolder.h"
#include "shell/rundivoshelllog.h"
#include "shell/rundivosingleinstance.h"
#include "shell/rundivostartup.h"
#include "startup/rundivobatch.h"
#include "startup/rundivocommandline.h"
#include "startup/rundivolog.h"
#include "startup/rundivoversion.h"

#include "app/core/zvbuildinfo.h"

#include "config/zvconfigmaps.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "skineditor/preview/skinpreviewscheme.h"
#include "viewer/three/zvthreemodelscheme.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

#include <QIcon>

#include <cstdio>

int main(int argc, char *argv[])
{
    qSetMessagePattern(QStringLiteral("%{file}(%{line}): %{message}"));

    // The same reading as below, made before the application object exists: a batch run
    // on a machine without a display must choose the offscreen platform first.
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    const RundivoCommandLine preScan = RundivoCommandLine::parse(rawArguments);
    // Answered from the command line alone: no display, no settings, no window.
    if (preScan.help) {
        std::printf("%s", qPrintable(RundivoCommandLine::helpText()));
        return 0;
    }
    if (preScan.version) {
        std::printf("%s (build %s, %s)\n", qPrintable(getAppNameVersion()), qPrintable(zvBuildRevisionNumber()),
                    qPrintable(zvBuildCommitId()));
        return 0;
    }
    if (preScan.batchWithoutFiles()) {
        std::fprintf(stderr, "rundivo: -x needs a project file to generate\n%s\n",
                     qPrintable(RundivoCommandLine::usageLine()));
        return 2;
    }
    // Before anything asks Qt for the runtime folder (the single-instance socket, the platform).
    RundivoRuntimeFolder::ensure();
    if (RundivoCommandLine::needsOffscreenPlatform(preScan))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool batch = preScan.batch && !preScan.files.isEmpty();
    // A window start hands its files to the running instance, if there is one, and ends.
    // -x runs never do, nor starts with a template (the instance would not know it).
    const bool mayHandOver = !preScan.batch && preScan.templateFile.isEmpty();
    if (mayHandOver && RundivoSingleInstance::handOver(preScan.files))
        return 0;
    if (!batch) {
        const QString missing = RundivoCommandLine::missingDisplay();
        if (!missing.isEmpty()) {
            std::fprintf(stderr, "rundivo: cannot open a window: %s.\n%s\n", qPrintable(missing),
                         qPrintable(RundivoCommandLine::batchHint()));
            return 1;
        }
    }

    // Debug lines go nowhere until --debug asks for the log, also those of the start-up.
    qInstallMessageHandler(rundivoNullMessageOutput);
    // The 3D model view's and the skin preview's web engine need these before the application
    // object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    ZvThreeModelScheme::registerScheme();
    SkinPreviewScheme::registerScheme();
    rundivoSetOpeningDisplay(!batch);
    RundivoApplication application(argc, argv, batch);
    rundivoSetOpeningDisplay(false);
    app = &application;
    zvApp = &application;

    QCoreApplication::setAttribute(Qt::AA_DontShowIconsInMenus, true);
    QSettings settings;
    Q_UNUSED(settings)
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/rundivo_icon_512.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.zevrin_software.rundivo"));

    initConfigMaps();
    initObjectConfigMaps();
    qCDebug(zvShellLog) << "Release";

    // Our own plug-ins come first; Qt's own folders stay reachable (image formats).
    const QString plugins = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../plugins")).absolutePath();
    if (QFileInfo(plugins).isDir())
        QCoreApplication::addLibraryPath(plugins);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (!batch) {
        application.createDefaultMenu();
        // A template's errors and alerts as boxes; a batch run prints them with the output's.
        zvInstallExportMessageBoxes();
    }

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const RundivoCommandLine line = RundivoCommandLine::parse(arguments);
    for (int i = 0; i < arguments.size(); ++i) {
        qCDebug(zvShellLog).noquote() << "arg" << arguments.at(i);
        if (i == line.debugFrom)
            qInstallMessageHandler(rundivoLogFileOutput);
    }

    if (line.batch && !line.files.isEmpty())
        return RundivoBatch::run(line);

    zvInstallTemplateConsentQuestion();
    RundivoQuitOnSignal quitOnSignal;
    RundivoSingleInstance instance;
    if (mayHandOver) {
        QObject::connect(&instance, &RundivoSingleInstance::handedOver, &application,
                         &RundivoApplication::openHandedOver);
        if (!instance.listen())
            qCDebug(zvShellLog) << "single instance: another instance listens; this one runs on its own";
    }
    RundivoStartup::offerSkinRecovery(RundivoStartup::openFirstWindow(&application, line));
    RundivoStartup::applyQuitRule(&application);
    // A signal during a start-up dialog, before the loop ran, ends the run as soon as it starts.
    if (quitOnSignal.requested())
        QTimer::singleShot(0, &quitOnSignal, &RundivoQuitOnSignal::endNow);
    return QApplication::exec();
}
