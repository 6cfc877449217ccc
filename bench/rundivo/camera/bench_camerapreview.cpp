// The camera preview offscreen: setImage (histogram count, clipping view) plus one paint, per
// 1024 x 680 live view frame and per 6000 x 4000 review picture, in each display mode and both
// histogram sizes; beside a plain single pass over the same pixels as the floor.
#include "camera/widgets/zvcamerapreview.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

namespace {

// Draws two gradient pictures and times the camera preview taking them in with setImage() and
// painting them with render(), together and apart. runPreview() serves both picture sizes and
// reads the display mode and histogram size from the two benchmark arguments. plainPass() reads
// every pixel of the same pictures once for comparison, which relies on their 32-bit format.
QImage makePicture(int w, int h)
{
    QImage picture(w, h, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, w, h);
    // The channels run from 4 to 252, so the pixels spread over nearly the whole histogram.
    gradient.setColorAt(0, QColor(4, 8, 12));
    gradient.setColorAt(0.5, QColor(120, 160, 90));
    gradient.setColorAt(1, QColor(252, 250, 248));
    painter.fillRect(picture.rect(), gradient);
    return picture;
}

const QImage &frame()
{
    static const QImage picture = makePicture(1024, 680);
    return picture;
}

const QImage &review()
{
    // Drawn on the first call and kept until exit: 6000 x 4000 pixels of 4 bytes, 96 MB.
    static const QImage picture = makePicture(6000, 4000);
    return picture;
}

void runPreview(benchmark::State &state, const QImage &picture)
{
    ZvCameraPreview preview;
    preview.setAvailableSize(QSize(640, 480));
    // The argument is cast straight to the enum and also indexes the label list below, so the two
    // must keep the same order.
    preview.setDisplayMode(ZvCameraPreview::DisplayMode(state.range(0)));
    // Toggling depends on the state before it; it works here because each run has a new preview.
    if (state.range(1))
        preview.toggleHistogramSize();
    QImage target;
    for (auto _ : state) {
        preview.setImage(picture, 0, 0, 0);
        // Checked after setImage(), so the image follows the size the preview has by then. It
        // starts out null, so the first pass allocates it, and later passes only do so when the
        // size changes.
        if (target.size() != preview.size())
            target = QImage(preview.size(), QImage::Format_ARGB32_Premultiplied);
        preview.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel(QStringLiteral("%1, %2 histogram")
                       .arg(QStringList{ "normal", "highlights", "shadows" }.at(int(state.range(0))),
                            state.range(1) ? QStringLiteral("large") : QStringLiteral("small"))
                       .toStdString());
}

// The two halves of a review picture apart: setImage alone, and the paint alone.
void BM_ReviewSetImageOnly(benchmark::State &state)
{
    ZvCameraPreview preview;
    preview.setAvailableSize(QSize(640, 480));
    for (auto _ : state)
        preview.setImage(review(), 0, 0, 0);
}
void BM_ReviewPaintOnly(benchmark::State &state)
{
    ZvCameraPreview preview;
    preview.setAvailableSize(QSize(640, 480));
    // Comes before the target, which is made in the size the preview has with its picture set.
    preview.setImage(review(), 0, 0, 0);
    QImage target(preview.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        preview.render(&target);
}

// The picture is an argument, so it is drawn before the timed loop starts.
void BM_LiveViewFrame(benchmark::State &state) { runPreview(state, frame()); }
void BM_ReviewPicture(benchmark::State &state) { runPreview(state, review()); }

void plainPass(benchmark::State &state, const QImage &picture)
{
    for (auto _ : state) {
        // 64 bits are needed: 24 million pixels of up to 255 can reach 6.12 billion, more than 32
        // bits hold.
        quint64 sum = 0;
        for (int y = 0; y < picture.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                sum += line[x] & 0xFF;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_PlainPassFrame(benchmark::State &state) { plainPass(state, frame()); }
void BM_PlainPassReview(benchmark::State &state) { plainPass(state, review()); }

// Every mode with both histogram sizes, six runs.
BENCHMARK(BM_LiveViewFrame)->ArgsProduct({ { 0, 1, 2 }, { 0, 1 } })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPassFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReviewPicture)->ArgsProduct({ { 0, 1, 2 }, { 0, 1 } })->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPassReview)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReviewSetImageOnly)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReviewPaintOnly)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the QApplication is constructed, which picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
