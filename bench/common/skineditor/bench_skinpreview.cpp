// The live preview's cost to the GUI thread on the canvas bench's 500-element skin.
// BM_PreviewCopy: the copy a preview request takes on the GUI thread, structural (1) against the
// file route it replaced (0: the skin written to XML with its pictures and read back). The two
// alternate within one run; the counters give the median wall and thread processor time.
// BM_PreviewRequest: a whole request as the preview makes it (the copy, then the queued call
// to the worker on its thread), its GUI-thread share, and the longest gap of a 1 ms probe timer
// on the GUI thread while the worker generates and writes the folder, with the GUI thread's
// processor time meanwhile (under load a gap is mostly the thread waiting for a core).
// Runs offscreen.
#include "benchcanvasskin.h"
#include "support/benchsmoke.h"
#include "support/skinscripttestutil.h"

#include "config/zvconfigmaps.h"
#include "media/zip/zipfile.h"
#include "progress/zvprogress.h"
#include "skineditor/preview/updatepreviewworker.h"
#include "support/benchwait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QSharedPointer<SkinModel2> benchSkin()
{
    QSharedPointer<SkinModel2> model(new SkinModel2());
    model->setSkinWPtr(model);
    model->clear();
    benchskin::generate(model, false);
    return model;
}

QSharedPointer<SkinModel2> emptyModel()
{
    QSharedPointer<SkinModel2> copy(new SkinModel2());
    copy->setSkinWPtr(copy);
    return copy;
}

// Argument: structural copy (1) or through the file (0), alternating with the other in one run.
void BM_PreviewCopy(benchmark::State &state)
{
    const QSharedPointer<SkinModel2> model = benchSkin();
    std::vector<double> wall[2], cpu[2];
    QElapsedTimer timer;
    for (auto _ : state) {
        for (int round = 0; round < 2; ++round) {
            const int way = round == 0 ? int(state.range(0)) : 1 - int(state.range(0));
            QSharedPointer<SkinModel2> copy = emptyModel();
            const double cpuStart = threadCpuMs();
            timer.start();
            if (way == 1) {
                copy->clone(model.data());
            } else {
                ZipFile archive;
                const QByteArray xml = model->xmlString(&archive);
                copy->loadXml(xml, &archive);
            }
            wall[way].push_back(double(timer.nsecsElapsed()) / 1e6);
            cpu[way].push_back(threadCpuMs() - cpuStart);
            benchmark::DoNotOptimize(copy->count());
        }
    }
    const int way = int(state.range(0));
    state.counters["median_ms"] = median(wall[way]);
    state.counters["cpu_ms"] = median(cpu[way]);
    state.counters["other_way_cpu_ms"] = median(cpu[1 - way]);
    state.counters["elements"] = double(model->count() - 1);
}
BENCHMARK(BM_PreviewCopy)->Arg(1)->Arg(0)->Iterations(benchCount(15))->Unit(benchmark::kMillisecond);

void BM_PreviewRequest(benchmark::State &state)
{
    installPlaceholders();
    const QSharedPointer<SkinModel2> model = benchSkin();
    QTemporaryDir folder;
    QSharedPointer<ZvProgress> progress(new ZvProgress());
    QThread thread;
    auto *worker = new UpdatePreviewWorker(folder.path(), QSharedPointer<ZvProject>(), progress);
    worker->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
    thread.start();

    std::vector<double> request, requestCpu, stall, page, guiCpu;
    for (auto _ : state) {
        bool done = false;
        QObject context;
        QObject::connect(worker, &UpdatePreviewWorker::signalFilesUpdated, &context, [&](bool, bool) { done = true; });
        QElapsedTimer toPage;
        toPage.start();
        // What SkinPreview::slotTimer does for a request.
        const double cpuStart = threadCpuMs();
        QElapsedTimer timer;
        timer.start();
        QSharedPointer<SkinModel2> copy = emptyModel();
        copy->clone(model.data());
        copy->fileName = model->fileName;
        copy->moveToThread(&thread);
        QMetaObject::invokeMethod(worker, "generatePreviewFiles", Qt::QueuedConnection,
                                  Q_ARG(QSharedPointer<SkinModel2>, copy));
        copy.reset();
        request.push_back(double(timer.nsecsElapsed()) / 1e6);
        requestCpu.push_back(threadCpuMs() - cpuStart);

        qint64 longest = 0;
        QElapsedTimer gap;
        gap.start();
        QTimer probe;
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] { longest = qMax(longest, gap.restart()); });
        probe.start();
        const double waitCpu = threadCpuMs();
        benchWaitFor([&done] { return bool(done); }, 600000);
        guiCpu.push_back(threadCpuMs() - waitCpu);
        probe.stop();
        stall.push_back(double(longest));
        page.push_back(double(toPage.nsecsElapsed()) / 1e6);
    }
    thread.quit();
    thread.wait();
    state.counters["request_ms"] = median(request);
    state.counters["request_cpu_ms"] = median(requestCpu);
    state.counters["longest_stall_ms"] = *std::max_element(stall.begin(), stall.end());
    state.counters["generation_ms"] = median(page);
    // The GUI thread's processor time while the worker ran, the probe timer's own included.
    state.counters["gui_cpu_during_ms"] = median(guiCpu);
}
BENCHMARK(BM_PreviewRequest)->Iterations(benchCount(5))->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initConfigMaps();
    qRegisterMetaType<QSharedPointer<SkinModel2>>("QSharedPointer<SkinModel2>");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
