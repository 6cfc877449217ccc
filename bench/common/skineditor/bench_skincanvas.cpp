// The skin canvas in its scroll area with a 1600 x 1000 viewport, over a skin of 500 elements
// generated from a seed: the time of a full viewport repaint at 100 % and at 400 % scrolled
// to the middle, with warm caches and with cold ones (the first paint after loading), beside
// the same paint without culling and caches, and beside a widget filling 500 plain
// rectangles as the floor. Medians and 95th percentiles are reported as counters.
// The drag benchmarks time one mouse move each, from the event to the finished frame, with the
// grid and the guides on: an element dragged across the view in 100 steps, a corner resize and
// a rubber band over the whole skin, with the drag's own region repainted (1) or, as the
// baseline, the whole canvas (0); and the guide search alone. The photo drop times dropping 20
// photographs of 6000 x 4000 (hard links to one file), with the controller (1) and without it
// (0): the canvas's own share. median_ms is the drop event itself; stall_ms the longest the GUI
// thread went unserved until the pictures were in, done_ms the time until then and gui_cpu_ms
// the GUI thread's processor time meanwhile.
// Beside the wall-clock medians of the paint and drag runs, gui_cpu_ms is the median processor
// time of the GUI thread and cpu_ms that of the whole process (Qt hands large fills to its pool
// threads): on a loaded machine these are the figures to compare.
// Runs offscreen.
#include "benchcanvasskin.h"
#include "config/zvconfigmaps.h"
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/elements/zvskinimage.h"
#include "skin/model/skinmodel2.h"
#include "skineditor/canvas/editorscrollarea.h"
#include "skineditor/canvas/skineditor2.h"
#include "skineditor/controller/zvskincontroller.h"
#include "support/benchsmoke.h"
#include "support/benchwait.h"
#include "support/benchwidgets.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QLinearGradient>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

using benchskin::generate;

struct CanvasBench
{
    explicit CanvasBench(bool plainOnly)
        : model(new SkinModel2())
    {
        initConfigMaps();
        model->setSkinWPtr(model);
        controller.reset(new ZvSkinController(model));
        generate(model, plainOnly);
        area.reset(new EditorScrollArea(model));
        canvas = new SkinEditor2(controller, model, nullptr);
        area->setWidget(canvas);
        QObject::connect(model.data(), &SkinModel2::changed, canvas, &SkinEditor2::slotUpdateEditor);
        model->update();
        area->show();
        area->resize(1600 + area->width() - area->viewport()->width(),
                     1000 + area->height() - area->viewport()->height());
        if (!plainOnly)
            canvas->guideElements.insert(model->root->children.at(60), SkinEditor2::GuideLeft);
        QApplication::processEvents();
    }
    void setZoom(double zoom)
    {
        canvas->zoom = zoom;
        canvas->slotUpdateEditor();
        QApplication::processEvents();
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum() / 2);
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
        QApplication::processEvents();
    }

    QSharedPointer<SkinModel2> model;
    QSharedPointer<ZvSkinController> controller;
    QScopedPointer<EditorScrollArea> area;
    SkinEditor2 *canvas = nullptr;
};

double cpuMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Wall-clock and processor time of each timed step.
class StepTimer
{
public:
    void start()
    {
        m_wall.start();
        m_thread = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        m_process = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    }
    void stop()
    {
        wall.push_back(double(m_wall.nsecsElapsed()) / 1e6);
        thread.push_back(cpuMs(CLOCK_THREAD_CPUTIME_ID) - m_thread);
        process.push_back(cpuMs(CLOCK_PROCESS_CPUTIME_ID) - m_process);
    }
    std::vector<double> wall;
    std::vector<double> thread;
    std::vector<double> process;

private:
    QElapsedTimer m_wall;
    double m_thread = 0;
    double m_process = 0;
};

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void reportTimes(benchmark::State &state, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    if (times.empty())
        return;
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p95_ms"] = times[std::min(times.size() - 1, times.size() * 95 / 100)];
}

void reportTimes(benchmark::State &state, const StepTimer &timer)
{
    if (timer.wall.empty())
        return;
    reportTimes(state, timer.wall);
    state.counters["gui_cpu_ms"] = median(timer.thread);
    state.counters["cpu_ms"] = median(timer.process);
}

// Arguments: zoom in percent, savings on (1) or off (0), cold caches (1).
void BM_CanvasRepaint(benchmark::State &state)
{
    CanvasBench bench(false);
    bench.setZoom(double(state.range(0)) / 100.0);
    const bool savings = state.range(1) != 0;
    const bool cold = state.range(2) != 0;
    bench.canvas->setPaintSavings(savings);
    bench.canvas->repaint();
    StepTimer timer;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            bench.canvas->setPaintSavings(true);
            state.ResumeTiming();
        }
        timer.start();
        bench.canvas->repaint();
        timer.stop();
    }
    reportTimes(state, timer);
}
BENCHMARK(BM_CanvasRepaint)
    ->Args({ 100, 1, 0 })
    ->Args({ 400, 1, 0 })
    ->Args({ 100, 1, 1 })
    ->Args({ 100, 0, 0 })
    ->Args({ 400, 0, 0 })
    ->Unit(benchmark::kMillisecond);

// The floor: the same canvas over 500 plain filled rectangles.
void BM_CanvasPlainRectangles(benchmark::State &state)
{
    CanvasBench bench(true);
    bench.setZoom(double(state.range(0)) / 100.0);
    StepTimer timer;
    for (auto _ : state) {
        timer.start();
        bench.canvas->repaint();
        timer.stop();
    }
    reportTimes(state, timer);
}
BENCHMARK(BM_CanvasPlainRectangles)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

void sendMouse(SkinEditor2 *canvas, QEvent::Type type, QPointF skin, Qt::KeyboardModifiers modifiers)
{
    const QPointF local = skin * canvas->zoom;
    QMouseEvent event(type, local, canvas->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
    QApplication::sendEvent(canvas, &event);
}

enum DragKind { DragMove = 0, DragResize = 1, DragBand = 2 };

// Arguments: the gesture, zoom in percent, the drag's own region (1) or the whole canvas (0).
void BM_CanvasDrag(benchmark::State &state)
{
    CanvasBench bench(false);
    bench.setZoom(double(state.range(1)) / 100.0);
    const DragKind kind = DragKind(state.range(0));
    SkinEditor2 *canvas = bench.canvas;
    canvas->setPaintSavings(state.range(2) != 0);
    canvas->snapToGrid = true;
    canvas->snapToGuides = true;
    // A top-level rectangle in the middle of the view.
    QSharedPointer<SkinElement> element;
    for (const QSharedPointer<SkinElement> &e : bench.model->root->children) {
        if (e->elementType() == ElementTypeRectangle && e->x() > 500 && e->x() < 700 && e->y() > 300 && e->y() < 500) {
            element = e;
            break;
        }
    }
    if (!element)
        element = bench.model->root->children.at(60);
    bench.model->deselect();
    bench.model->selection.append(element);
    bench.model->setActiveElement(element);
    QApplication::processEvents();

    QPointF start;
    QPointF span;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    switch (kind) {
    case DragMove:
        start = QPointF(element->x() + 2, element->y() + 2);
        span = QPointF(400 / canvas->zoom * 2, 250 / canvas->zoom * 2);
        break;
    case DragResize:
        start = QPointF(element->x() + element->w() + element->borderWidthHorCombined() + 3,
                        element->y() + element->h() + element->borderWidthVertCombined() + 3);
        span = QPointF(300 / canvas->zoom, 200 / canvas->zoom);
        break;
    case DragBand:
        // Control starts a band anywhere.
        start = QPointF(1, 1);
        span = QPointF(1278, 798);
        modifiers = Qt::ControlModifier;
        break;
    }
    StepTimer timer;
    int step = 0;
    sendMouse(canvas, QEvent::MouseButtonPress, start, modifiers);
    QApplication::processEvents();
    for (auto _ : state) {
        const double t = double(step % 100 + 1) / 100.0;
        ++step;
        timer.start();
        sendMouse(canvas, QEvent::MouseMove, start + span * t, modifiers);
        QApplication::processEvents();
        timer.stop();
    }
    sendMouse(canvas, QEvent::MouseButtonRelease, start + span * (double(step % 100) / 100.0), modifiers);
    reportTimes(state, timer);
}
BENCHMARK(BM_CanvasDrag)
    ->ArgsProduct({ { DragMove, DragResize, DragBand }, { 100, 400 }, { 1, 0 } })
    ->Iterations(benchCount(100))
    ->Unit(benchmark::kMillisecond);

// The guide search over the 500 elements for one dragged point.
void BM_GuideSearch(benchmark::State &state)
{
    CanvasBench bench(false);
    bench.canvas->snapToGuides = true;
    std::vector<double> times;
    QElapsedTimer timer;
    int n = 0;
    for (auto _ : state) {
        timer.start();
        benchmark::DoNotOptimize(bench.canvas->snapPointToGuides(QPoint(100 + n % 1000, 80 + n % 600), false));
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        ++n;
    }
    reportTimes(state, times);
}
BENCHMARK(BM_GuideSearch)->Unit(benchmark::kMicrosecond);

// Arguments: with the controller (1) or the canvas alone (0).
void BM_DropPhotos(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("photo0.jpg"));
    {
        QImage photo(6000, 4000, QImage::Format_RGB32);
        photo.fill(QColor(90, 140, 200));
        photo.save(first, "JPG", 80);
    }
    QList<QUrl> urls{ QUrl::fromLocalFile(first) };
    for (int i = 1; i < 20; ++i) {
        const QString link = dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
        if (!QFile::link(first, link) && ::link(first.toLocal8Bit().constData(), link.toLocal8Bit().constData()) != 0)
            QFile::copy(first, link);
        urls << QUrl::fromLocalFile(link);
    }
    std::vector<double> times, stalls, done, guiCpu;
    QElapsedTimer timer;
    const auto threadCpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    for (auto _ : state) {
        state.PauseTiming();
        CanvasBench bench(true);
        if (state.range(0) == 0)
            bench.controller.reset();
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        state.ResumeTiming();
        const double cpuStart = threadCpuMs();
        timer.start();
        QApplication::sendEvent(bench.canvas, &enter);
        QApplication::sendEvent(bench.canvas, &drop);
        QApplication::processEvents();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        // The pictures decode on the pool and go in when all are done: the longest gap of a
        // 1 ms probe timer until then is the GUI stall of the whole drop, the step included.
        qint64 longest = qint64(times.back());
        QElapsedTimer gap;
        gap.start();
        QTimer probe;
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] { longest = qMax(longest, gap.restart()); });
        probe.start();
        benchWaitFor([&bench] { return !bench.controller || !bench.controller->imageDropPending(); }, 600000);
        QApplication::processEvents();
        probe.stop();
        longest = qMax(longest, gap.elapsed());
        stalls.push_back(double(longest));
        done.push_back(double(timer.nsecsElapsed()) / 1e6);
        guiCpu.push_back(threadCpuMs() - cpuStart);
        state.counters["added"] = double(bench.model->root->count() - 501);
    }
    reportTimes(state, times);
    std::sort(stalls.begin(), stalls.end());
    std::sort(done.begin(), done.end());
    state.counters["stall_ms"] = stalls.back();
    state.counters["done_ms"] = done[done.size() / 2];
    // The GUI thread's processor time over the whole drop, the probe timer's included.
    std::sort(guiCpu.begin(), guiCpu.end());
    state.counters["gui_cpu_ms"] = guiCpu[guiCpu.size() / 2];
}
BENCHMARK(BM_DropPhotos)->Arg(1)->Arg(0)->Iterations(benchCount(3))->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return runWidgetBenchmarks(argc, argv); }
