// The PTP framing over the virtual camera: GetObject of a 25 MB picture beside a plain memcpy of
// the same bytes as the floor, a Nikon live view of 100 frames of 300 KB, and the worst lateness
// of a 5 ms GUI timer while the download runs.
#include "camera/ptp/zvptpcameracontrolusb.h"
#include "camera/ptp/zvptpdevice.h"
#include "camera/ptp/zvptptransport.h"
#include "camera/simulators/zvptpvirtualcamera.h"
#include "camera/simulators/zvptpvirtualdevice.h"
#include "support/benchsmoke.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr qint64 PictureSize = 25 * 1000 * 1000;

// Processor time of the whole process (GUI thread, the transport's threads and the virtual
// camera), which a loaded machine does not stretch the way it stretches wall time.
double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// What the last run measured, for the aims printed at the end.
struct Results
{
    double megabytesPerSecond = 0;
    double megabytesPerCpuSecond = 0;
    double worstLatenessMs = -1;
} results;

void runUntil(const bool &flag)
{
    while (!flag)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void BM_GetObject25MB(benchmark::State &state)
{
    auto camera = std::make_shared<ZvPtpVirtualCamera>(ZvPtpVirtualCamera::Profile::Generic, 512);
    camera->setImageSize(PictureSize);
    ZvPtpTransport transport(camera);
    bool opened = false;
    auto open = std::make_shared<ZvPtpTransaction>();
    open->code = 0x1002;
    open->onDone = [&opened] { opened = true; };
    transport.submit(open);
    runUntil(opened);
    camera->externalShot();
    // The camera draws its picture once, before the clock starts: a real camera has it ready.
    camera->imageBytes(1);

    // The GUI timer that must stay on time while the picture comes.
    QElapsedTimer clock;
    qint64 last = -1;
    qint64 worst = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (last >= 0)
            worst = qMax(worst, now - last - 5);
        last = now;
    });
    clock.start();
    ticker.start(5);
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = processCpuSeconds();
    const long faultsBefore = minorFaults();
    for (auto _ : state) {
        bool done = false;
        auto get = std::make_shared<ZvPtpTransaction>();
        get->code = 0x1009;
        get->params = { 0x10001 };
        get->onDone = [&done] { done = true; };
        transport.submit(get);
        runUntil(done);
        if (get->replyData.size() != PictureSize)
            state.SkipWithError("short picture");
        benchmark::DoNotOptimize(get->replyData.constData());
    }
    const double cpu = processCpuSeconds() - cpuBefore;
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    ticker.stop();
    const double megabytes = double(state.iterations()) * double(PictureSize) / 1e6;
    state.SetBytesProcessed(state.iterations() * PictureSize);
    state.counters["worst_lateness_ms"] = double(worst);
    state.counters["process_cpu_ms_per_picture"] = cpu * 1000.0 / double(state.iterations());
    state.counters["MB_per_cpu_s"] = megabytes / cpu;
    state.counters["page_faults_per_picture"] = double(minorFaults() - faultsBefore) / double(state.iterations());
    results.megabytesPerSecond = megabytes / seconds;
    results.megabytesPerCpuSecond = megabytes / cpu;
    results.worstLatenessMs = double(worst);
}
BENCHMARK(BM_GetObject25MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_Memcpy25MB(benchmark::State &state)
{
    const QByteArray source(PictureSize, 'x');
    for (auto _ : state) {
        QByteArray target(PictureSize, Qt::Uninitialized);
        std::memcpy(target.data(), source.constData(), size_t(PictureSize));
        benchmark::DoNotOptimize(target.constData());
    }
    state.SetBytesProcessed(state.iterations() * PictureSize);
}
BENCHMARK(BM_Memcpy25MB)->Unit(benchmark::kMillisecond);

void BM_NikonLiveView100Frames(benchmark::State &state)
{
    auto device = std::make_shared<ZvPtpVirtualCamera>(ZvPtpVirtualCamera::Profile::Nikon, 512);
    device->setLiveViewFrameSize(300 * 1000);
    ZvPtpCameraControlUsb camera(std::make_unique<ZvPtpVirtualDevice>(device, QStringLiteral("bench")));
    camera.openSession();
    camera.getDeviceInfo();
    camera.startLiveView();
    int frames = 0;
    QObject::connect(&camera, &ZvCameraControl::newLiveViewImageRaw, [&frames](const QByteArray &) { ++frames; });
    for (auto _ : state) {
        frames = 0;
        while (frames < 100) {
            camera.requestLiveViewImage();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations() * 100), benchmark::Counter::kIsRate);
    camera.stopLiveView();
}
BENCHMARK(BM_NikonLiveView100Frames)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The first picture loads the JPEG writer; that is no part of a transfer.
    ZvPtpVirtualCamera::drawJpeg(1, 64, 48);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (results.worstLatenessMs < 0)
        return 0;
    // The aims, judged on wall time: on a quiet machine processor and wall time agree.
    double load[3] = {};
    getloadavg(load, 3);
    const bool speed = results.megabytesPerSecond >= 500;
    const bool lateness = results.worstLatenessMs < 20;
    std::printf("GetObject 25 MB: %.0f MB/s (%.0f MB per processor second), aim at least 500: %s\n",
                results.megabytesPerSecond, results.megabytesPerCpuSecond, speed ? "met" : "NOT MET");
    std::printf("5 ms GUI timer, worst lateness during the downloads: %.0f ms, aim under 20: %s\n",
                results.worstLatenessMs, lateness ? "met" : "NOT MET");
    std::printf("load average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    // A smoke run only shows that the bench still runs; on a busy machine its speed says nothing.
    if (benchSmoke())
        return 0;
    return speed && lateness ? 0 : 1;
}
