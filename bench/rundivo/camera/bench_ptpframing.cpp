// The PTP framing over the virtual camera: GetObject of a 25 MB picture beside a plain memcpy of
// the same bytes as the floor, a Nikon live view of 100 frames of 300 KB, and the worst lateness
// of a 5 ms GUI timer while the download runs.
#include "camera/ptp/zvptpcameracontrolusb.h"
#include "camera/ptp/zvptpdevice.h"
#include "camera/ptp/zvptptransport.h"
#include "camera/ptp/zvptpvirtualcamera.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

constexpr qint64 PictureSize = 25 * 1000 * 1000;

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
    ticker.stop();
    state.SetBytesProcessed(state.iterations() * PictureSize);
    state.counters["worst_lateness_ms"] = double(worst);
}
BENCHMARK(BM_GetObject25MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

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
    return 0;
}
