// A window's import of 500 hard links to one 6000 x 4000 JPEG: the GUI-thread time of the
// import and the longest stall of the event loop during it, the time until the last
// thumbnail is rendered, beside 500 empty commands pushed in one macro (the floor); the idle
// tick, and opening a large project with many hotspots.
#include "controller/zvobjectprojectcontroller.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "support/benchapplication.h"
#include "support/benchshots.h"
#include "support/benchsmoke.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

QStringList importFiles(int count)
{
    static QStringList files;
    if (files.size() != count)
        files = benchCameraShots(QDir(benchFixtureFolder()->path()), QStringLiteral("shot_"), count, 4);
    return files;
}

void BM_Import(benchmark::State &state)
{
    const QStringList files = importFiles(int(state.range(0)));
    double stall = 0;
    double stallCpu = 0;
    double lastThumbnail = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto *window = new DlgObjectMainWindow;
        window->show();
        QCoreApplication::processEvents();
        StallProbe probe;
        QElapsedTimer timer;
        state.ResumeTiming();
        timer.start();
        probe.start();
        window->loadDroppedImages(files, -1);
        state.PauseTiming();
        probe.tick();
        stall = std::max(stall, probe.longest / 1000.0);
        stallCpu = std::max(stallCpu, probe.longestCpu / 1000.0);
        // The 50 ms tick hands stale thumbnails to the project's pool until none is left.
        benchWaitForThumbnails(window->objectProject(), timer, 600000);
        lastThumbnail = timer.elapsed();
        window->controller()->cleanUndoStack();
        window->close();
        delete window;
        state.ResumeTiming();
    }
    state.counters["longest_stall_ms"] = stall;
    state.counters["longest_stall_cpu_ms"] = stallCpu;
    state.counters["last_thumbnail_ms"] = lastThumbnail;
}
BENCHMARK(BM_Import)->Arg(benchSize(500, 50))->Iterations(benchCount(3))->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EmptyCommandsFloor(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        ZvObjectProjectController controller;
        controller.slotBeginUndoMacro(QStringLiteral("Insert Input Images"));
        for (int i = 0; i < count; ++i)
            controller.slotAddUndoDummy(QStringLiteral("Insert Input Image"));
        controller.slotEndUndoMacro();
        benchmark::DoNotOptimize(controller.undoStack()->count());
    }
}
BENCHMARK(BM_EmptyCommandsFloor)->Arg(benchSize(500, 50))->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening a 72 x 10 project with 1,000 point hotspots (each placed in every column of its row):
// a new window, the project loaded into it, until the window has painted.
QString hotspotProject()
{
    const QString file = benchFixtureFolder()->filePath(QStringLiteral("hotspots.rdvx"));
    if (QFile::exists(file))
        return file;
    ZvObjectProject project;
    (void)project.load(QStringLiteral(":/resources/new_project.rdvx"), {});
    project.init(72, 10, 1, 1);
    for (int h = 0; h < 1000; ++h) {
        auto hotspot = QSharedPointer<ZvObjectElementPointHotspot>::create();
        hotspot->id = QStringLiteral("Point%1").arg(h, 4, 10, QLatin1Char('0'));
        hotspot->title = QStringLiteral("Hotspot %1").arg(h);
        for (int c = 0; c < 72; ++c) {
            auto *item = new ZvObjectElementPointHotspot::PointHotspotItem;
            item->column = c;
            item->row = h % 10;
            item->x = 10 + (h * 7 + c * 3) % 900;
            item->y = 10 + (h * 13) % 600;
            hotspot->positions << item;
        }
        project.elements << hotspot;
    }
    project.updateToConfig();
    (void)project.save(file, {});
    return file;
}

void BM_OpenHotspotProject(benchmark::State &state)
{
    const QString file = hotspotProject();
    for (auto _ : state) {
        auto *window = new DlgObjectMainWindow;
        const int opened = window->openProjectFile(file, false);
        window->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        const qsizetype loaded = window->objectProject()->elements.size();
        window->controller()->cleanUndoStack();
        window->close();
        delete window;
        state.ResumeTiming();
        if (loaded != 1000) {
            state.SkipWithError(
                qPrintable(QStringLiteral("%1 hotspots loaded (open gave %2)").arg(loaded).arg(opened)));
            break;
        }
    }
}
BENCHMARK(BM_OpenHotspotProject)->Iterations(benchCount(3))->Unit(benchmark::kMillisecond)->UseRealTime();

// One tick of an idle window on an open 72 x 10 project.
void BM_IdleTick(benchmark::State &state)
{
    DlgObjectMainWindow window;
    const ZvObjectProjectSPtr project = window.objectProject();
    project->init(72, 10, 1, 1);
    project->updateToConfig();
    QTimerEvent tick(0);
    for (auto _ : state)
        QCoreApplication::sendEvent(&window, &tick);
}
BENCHMARK(BM_IdleTick)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) { return runBenchApplication(argc, argv); }
