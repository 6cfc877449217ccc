// The levels histogram: the worker's count beside getHistogram alone, for a 24 MP 8-bit and a
// 50 MP 16-bit image, plain and tiled, and the longest GUI-thread stall of setImage while
// stepping through 36 images. The pattern test over 72 x 10 x 4 existing files beside a plain
// QFileInfo::exists loop over the same names. A pattern preview (36 x 3 x 2 grid) worked out in
// place beside the GUI thread's part of one handed to the pool, for the capture panel's default
// pattern and for one that runs into the script watchdog.
#include "controller/zvobjectprojectcontroller.h"
#include "core/zvimage.h"
#include "project/model/zvobjectproject.h"
#include "properties/histogramwidget.h"
#include "properties/projectpropertieswidget.h"
#include "properties/sequencepreview.h"
#include "properties/sequencepreviewrunner.h"
#include "support/benchsmoke.h"
#include "support/benchwait.h"
#include "tiled/zvtiledimage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

enum Kind { Plain8, Plain16, Tiled8, Tiled16 };

QSharedPointer<ZvImage> makeImage(Kind kind)
{
    const bool wide = kind == Plain16 || kind == Tiled16;
    // 24 MP (6000 x 4000) 8-bit, 50 MP (8660 x 5774) 16-bit.
    const int width = wide ? 8660 : 6000;
    const int height = wide ? 5774 : 4000;
    QSharedPointer<ZvImage> image;
    if (kind == Tiled8 || kind == Tiled16)
        image = QSharedPointer<ZvTiledImage>::create();
    else
        image = QSharedPointer<ZvImage>::create();
    image->init(width, height, wide ? ZvImageFormat16 : ZvImageFormat8, ZvColor(0.2f, 0.5f, 0.8f, 1));
    for (int y = 0; y < height; y += 97)
        for (int x = 0; x < width; x += 89)
            image->setPixel(x, y, float(x % 256) / 255.0f, float(y % 256) / 255.0f, 0.5f, 1);
    return image;
}

QSharedPointer<ZvImage> cachedImage(Kind kind)
{
    static QSharedPointer<ZvImage> images[4];
    if (!images[kind])
        images[kind] = makeImage(kind);
    return images[kind];
}

void BM_GetHistogram(benchmark::State &state)
{
    const QSharedPointer<ZvImage> image = cachedImage(Kind(state.range(0)));
    for (auto _ : state) {
        unsigned hist[4][256] = {};
        image->getHistogram(hist);
        benchmark::DoNotOptimize(hist);
    }
}

// From setImage to the count shown: the worker's whole time.
void BM_SetImageWorker(benchmark::State &state)
{
    auto controller = QSharedPointer<ZvObjectProjectController>::create();
    HistogramWidget widget(controller, nullptr);
    controller->project()->currentImage = cachedImage(Kind(state.range(0)));
    for (auto _ : state) {
        widget.setImage();
        benchWaitFor([&widget] { return !widget.isCounting(); }, 600000);
    }
}

// Stepping through 36 images (one image object shown 36 times, to bound the memory: each
// setImage is a new request all the same): the longest time a setImage call holds the GUI thread.
void BM_SetImageStall(benchmark::State &state)
{
    auto controller = QSharedPointer<ZvObjectProjectController>::create();
    HistogramWidget widget(controller, nullptr);
    const Kind kind = Kind(state.range(0));
    const QSharedPointer<ZvImage> first = cachedImage(kind);
    double longest = 0;
    for (auto _ : state) {
        for (int i = 0; i < 36; ++i) {
            controller->project()->currentImage = first;
            QElapsedTimer clock;
            clock.start();
            widget.setImage();
            QCoreApplication::processEvents();
            longest = std::max(longest, clock.nsecsElapsed() / 1e6);
        }
        benchWaitFor([&widget] { return !widget.isCounting(); }, 600000);
    }
    state.counters["longest_stall_ms"] = longest;
}

#define IMAGE_ARGS ArgName("kind")->Arg(Plain8)->Arg(Plain16)->Arg(Tiled8)->Arg(Tiled16)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_GetHistogram)->IMAGE_ARGS;
BENCHMARK(BM_SetImageWorker)->IMAGE_ARGS->UseRealTime();
BENCHMARK(BM_SetImageStall)->IMAGE_ARGS->UseRealTime()->Iterations(benchCount(3));

const QString pattern = QStringLiteral("'img_' + state + '_' + row + '_' + column + '.jpg'");

QString sequenceFolder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        for (int s = 0; s < 4; ++s)
            for (int r = 0; r < 10; ++r)
                for (int c = 0; c < 72; ++c) {
                    QFile file(dir.filePath(QStringLiteral("img_%1_%2_%3.jpg").arg(s).arg(r).arg(c)));
                    file.open(QIODevice::WriteOnly);
                }
        made = true;
    }
    return dir.path();
}

void BM_PatternTest(benchmark::State &state)
{
    const QString folder = sequenceFolder();
    for (auto _ : state) {
        const auto result = ProjectPropertiesWidget::testPattern(pattern, folder, 72, 10, 4, nullptr, nullptr);
        if (!result.missing.isEmpty())
            state.SkipWithError("a file is missing");
    }
}

void BM_FileExistsLoop(benchmark::State &state)
{
    const QDir folder(sequenceFolder());
    QStringList names;
    for (int s = 0; s < 4; ++s)
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 72; ++c)
                names << folder.filePath(QStringLiteral("img_%1_%2_%3.jpg").arg(s).arg(r).arg(c));
    for (auto _ : state) {
        int found = 0;
        for (const QString &name : std::as_const(names))
            found += QFileInfo::exists(name);
        benchmark::DoNotOptimize(found);
    }
}

const char *const previewPatterns[] = { "'image_'+lfill(column,3,'0')+'_'+lfill(row,3,'0')+'.jpg'", "while(1){}" };

void BM_PreviewInPlace(benchmark::State &state)
{
    const QString pattern = QString::fromLatin1(previewPatterns[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(sequencePreviewHtml(pattern, 36, 3, 2, nullptr));
}

void BM_PreviewRequest(benchmark::State &state)
{
    const QString pattern = QString::fromLatin1(previewPatterns[state.range(0)]);
    SequencePreviewRunner runner;
    for (auto _ : state) {
        runner.request(pattern, 36, 3, 2);
        state.PauseTiming();
        benchWaitFor([&runner] { return !runner.isBusy(); }, 600000);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_PatternTest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewInPlace)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(benchCount(5));
BENCHMARK(BM_PreviewRequest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(benchCount(5));
BENCHMARK(BM_FileExistsLoop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
