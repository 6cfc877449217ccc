// The canvas over a skin of one text element of 4, 16 or 64 MB of wrapped words, in a scroll
// area of 1600 x 1000: open_ms is the time from the canvas's making to its first finished
// paint (the text laid out cold), repaint_ms one repaint after it, laid_out the characters the
// canvas laid out for both and peak_rss_mb the process's peak memory so far. The second
// argument switches the limit to what can show off (0) or on (1). One iteration a run: use
// --benchmark_repetitions=3 for medians. Runs offscreen.
#include "skineditor/canvas/editorscrollarea.h"
#include "skineditor/canvas/skineditor2.h"
#include "skineditor/controller/zvskincontroller.h"
#include "support/benchlargeskin.h"
#include "support/benchsmoke.h"
#include "support/benchwidgets.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

QString words(qsizetype megabytes)
{
    // One byte a character in the saved file, in lines of a few hundred.
    const QString line =
        QStringLiteral("The quick brown fox jumps over the lazy dog. ").repeated(8) + QLatin1Char('\n');
    return line.repeated(megabytes * 1024 * 1024 / line.size());
}

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_CanvasHugeText(benchmark::State &state)
{
    // A smoke run lays out one megabyte: the 64 MB row without the limit alone took it past its
    // bound on a busy machine.
    const QString text = words(benchSize<qsizetype>(state.range(0), 1));
    for (auto _ : state) {
        QSharedPointer<SkinModel2> model = benchlarge::emptySkin();
        QSharedPointer<ZvSkinController> controller(new ZvSkinController(model));
        auto *shown = new SkinElementText(model);
        shown->setX(40);
        shown->setY(40);
        shown->width = 400;
        shown->height = 300;
        shown->text = text;
        shown->wordWrap = true;
        benchlarge::add(shown, model->root, QStringLiteral("text"));

        QElapsedTimer clock;
        clock.start();
        EditorScrollArea area(model);
        auto *canvas = new SkinEditor2(controller, model, nullptr);
        canvas->paintCache().setTextLimit(state.range(1) != 0);
        area.setWidget(canvas);
        QObject::connect(model.data(), &SkinModel2::changed, canvas, &SkinEditor2::slotUpdateEditor);
        model->update();
        area.show();
        area.resize(1600 + area.width() - area.viewport()->width(), 1000 + area.height() - area.viewport()->height());
        QApplication::processEvents();
        canvas->repaint();
        const double open = double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        canvas->repaint();
        const double repaint = double(clock.nsecsElapsed()) / 1e6;
        state.counters["open_ms"] = open;
        state.counters["repaint_ms"] = repaint;
        state.counters["laid_out"] = double(canvas->paintCache().laidOutCharacters());
        state.counters["peak_rss_mb"] = peakRssMb();
    }
}
BENCHMARK(BM_CanvasHugeText)
    ->Args({ 4, 1 })
    ->Args({ 16, 1 })
    ->Args({ 64, 1 })
    ->Args({ 4, 0 })
    ->Args({ 16, 0 })
    ->Args({ 64, 0 })
    ->Iterations(benchCount(1))
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return runWidgetBenchmarks(argc, argv); }
