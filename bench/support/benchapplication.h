// The application a project-window bench runs under, its fixture folder and a wait on the event
// loop.
#pragma once

#include "app/gui/zvapplication.h"
#include "commonwidgets/zvmodalseam.h"
#include "config/zvconfigmaps.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "support/benchwait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

class BenchApplication : public ZvApplication
{
public:
    using ZvApplication::ZvApplication;
    QWidget *mainAppWindow() override { return nullptr; }
};

struct BenchSetup
{
    // Only the virtual PTP camera: no real camera sources, no network search.
    bool virtualCamera = false;
    // Drops every log line, so the bench's table is all it prints.
    bool quiet = false;
};

// Runs the benchmarks named on the command line under an offscreen application, with the test
// mode's settings cleared and every modal dialog answered with 0.
inline int runBenchApplication(int argc, char **argv, BenchSetup setup = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (setup.virtualCamera) {
        qputenv("RUNDIVO_CAMERA_DEVICES", "");
        qputenv("RUNDIVO_CAMERA_DISCOVERY", "off");
        qputenv("RUNDIVO_SIMULATED_CAMERAS", "ptp");
    }
    QStandardPaths::setTestModeEnabled(true);
    BenchApplication app(argc, argv);
    zvApp = &app;
    if (setup.quiet)
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    initConfigMaps();
    initObjectConfigMaps();
    QCoreApplication::setOrganizationName(QStringLiteral("ZevrinSoftware"));
    QCoreApplication::setApplicationName(QStringLiteral("RundivoBench"));
    QSettings().clear();
    ZvModalSeam::setHandler([](QDialog *) { return 0; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The bench's files, in a folder below the working folder named after the program; removed at
// exit.
inline QTemporaryDir *benchFixtureFolder()
{
    static QTemporaryDir dir(QDir::currentPath() + QLatin1Char('/') +
                             QFileInfo(QCoreApplication::applicationFilePath()).baseName() + QStringLiteral("_XXXXXX"));
    return &dir;
}
