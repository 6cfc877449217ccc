// Canvas gestures in the editor window over 300 nested groups sized in percent, with a text in
// the innermost one: a mouse move dragging that text (from the event to the finished frame),
// the undo of such a drag, an arrow-key nudge of it, a mouse move of a rubber band over the
// whole skin, and the release that ends a drag. median_ms and max_ms are wall-clock times per
// step, gui_cpu_ms the median processor time of the GUI thread (the figure to compare on a
// loaded machine). Offscreen. With ZV_PERF_CTL naming perf's control fifo (perf record
// --control fifo:<path> -D -1), perf records only the timed steps.
#include "benchskineditorapp.h"
#include "support/benchlargeskin.h"
#include "support/benchsmoke.h"

#include "commonwidgets/zvmodalseam.h"
#include "skin/elements/skinelementtext.h"
#include "skineditor/canvas/skineditor2.h"
#include "skineditor/window/dialogskin2.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QUndoStack>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr int kLevels = 300;

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The window over the deep skin, shown offscreen, nothing selected.
struct DeepWindow
{
    QTemporaryDir dir;
    std::unique_ptr<DialogSkin2> window;
    SkinEditor2 *canvas = nullptr;
    QSharedPointer<SkinElement> text;

    DeepWindow()
    {
        QSharedPointer<SkinModel2> made = benchlarge::deepSkin(kLevels);
        auto *inner = new SkinElementText(made);
        inner->width = 12;
        inner->height = 8;
        inner->text = QStringLiteral("inner");
        benchlarge::add(inner, benchlarge::deepest(made)->parent.toStrongRef(), QStringLiteral("inner"))->setX(14);
        const QString path = dir.filePath(QStringLiteral("skin.zvsk"));
        if (!made->save(path, false))
            qFatal("the skin is not written");
        window.reset(new DialogSkin2(nullptr, QSharedPointer<ZvProject>(), true, false));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(1600, 1000);
        window->loadFile(path, path, true);
        window->show();
        canvas = window->canvas;
        text = window->model->root->findElement(QStringLiteral("inner"), false);
        if (!text)
            qFatal("no innermost text");
        QImage frame(window->size(), QImage::Format_ARGB32_Premultiplied);
        window->render(&frame);
        QCoreApplication::processEvents();
    }

    // A skin point in canvas widget pixels.
    QPointF local(QPointF skin) const
    {
        const QPoint offset = canvas->getCurrentOffset();
        return (skin + QPointF(offset)) * canvas->zoom;
    }
    QPointF textPoint() const { return QPointF(text->x() + 4, text->y() + 4); }

    void mouse(QEvent::Type type, QPointF skin, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF at = local(skin);
        QMouseEvent event(type, at, canvas->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
        QApplication::sendEvent(canvas, &event);
    }
    void key(Qt::Key k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(canvas, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QApplication::sendEvent(canvas, &release);
    }
    void settle() { QCoreApplication::processEvents(); }
};

// Turns perf's recording on or off, where asked for (ZV_PERF_CTL: perf's control fifo).
void perfControl(const char *command)
{
    static QFile *fifo = [] {
        const QString path = qEnvironmentVariable("ZV_PERF_CTL");
        auto *file = new QFile(path);
        if (!path.isEmpty() && !file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            qFatal("the perf control fifo does not open");
        return file;
    }();
    if (fifo->isOpen())
        fifo->write(QByteArray(command) + '\n');
}

struct Times
{
    std::vector<double> wall;
    std::vector<double> cpu;
    QElapsedTimer clock;
    double cpuStart = 0;

    void start()
    {
        perfControl("enable");
        cpuStart = threadCpuMs();
        clock.start();
    }
    void stop()
    {
        wall.push_back(double(clock.nsecsElapsed()) / 1e6);
        cpu.push_back(threadCpuMs() - cpuStart);
        perfControl("disable");
    }
    static double median(std::vector<double> v)
    {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    void report(benchmark::State &state) const
    {
        state.counters["median_ms"] = median(wall);
        state.counters["max_ms"] = wall.empty() ? 0 : *std::max_element(wall.begin(), wall.end());
        state.counters["gui_cpu_ms"] = median(cpu);
    }
};

enum Gesture { GestureMove = 0, GestureUndo = 1, GestureNudge = 2, GestureBand = 3, GestureRelease = 4 };

void BM_DeepCanvasGesture(benchmark::State &state)
{
    DeepWindow deep;
    const auto gesture = Gesture(state.range(0));
    Times times;
    int step = 0;
    const QPointF grip = deep.textPoint();
    // A small circle around the grip: the text stays inside its groups.
    const auto around = [&grip](int n) { return grip + QPointF(n % 7 - 3, n % 5 - 2); };
    switch (gesture) {
    case GestureMove:
        deep.mouse(QEvent::MouseButtonPress, grip);
        deep.settle();
        for (auto _ : state) {
            times.start();
            deep.mouse(QEvent::MouseMove, around(++step));
            deep.settle();
            times.stop();
        }
        deep.mouse(QEvent::MouseButtonRelease, around(step));
        break;
    case GestureUndo:
        for (auto _ : state) {
            state.PauseTiming();
            const QPointF from = deep.textPoint();
            deep.mouse(QEvent::MouseButtonPress, from);
            deep.mouse(QEvent::MouseMove, from + QPointF(2, 1));
            deep.mouse(QEvent::MouseMove, from + QPointF(3, 2));
            deep.mouse(QEvent::MouseButtonRelease, from + QPointF(3, 2));
            deep.settle();
            state.ResumeTiming();
            times.start();
            deep.window->undoStack->undo();
            deep.settle();
            times.stop();
        }
        break;
    case GestureRelease:
        for (auto _ : state) {
            state.PauseTiming();
            const QPointF from = deep.textPoint();
            deep.mouse(QEvent::MouseButtonPress, from);
            deep.mouse(QEvent::MouseMove, from + QPointF(2, 1));
            deep.settle();
            state.ResumeTiming();
            times.start();
            deep.mouse(QEvent::MouseButtonRelease, from + QPointF(2, 1));
            deep.settle();
            times.stop();
        }
        break;
    case GestureNudge:
        deep.mouse(QEvent::MouseButtonPress, grip);
        deep.mouse(QEvent::MouseButtonRelease, grip);
        deep.settle();
        for (auto _ : state) {
            times.start();
            deep.key(++step % 2 ? Qt::Key_Right : Qt::Key_Left);
            deep.settle();
            times.stop();
        }
        break;
    case GestureBand: {
        // Control starts a band anywhere; it spans the skin's window.
        const QPointF corner(1, 1);
        const QPointF span(deep.window->model->windowWidth() - 2, deep.window->model->windowHeight() - 2);
        deep.mouse(QEvent::MouseButtonPress, corner, Qt::ControlModifier);
        deep.settle();
        for (auto _ : state) {
            const double t = double(++step % 20 + 1) / 20.0;
            times.start();
            deep.mouse(QEvent::MouseMove, corner + span * t, Qt::ControlModifier);
            deep.settle();
            times.stop();
        }
        deep.mouse(QEvent::MouseButtonRelease, corner + span, Qt::ControlModifier);
        break;
    }
    }
    deep.settle();
    times.report(state);
}

} // namespace

BENCHMARK(BM_DeepCanvasGesture)
    ->ArgName("gesture")
    ->DenseRange(GestureMove, GestureRelease)
    ->Iterations(benchCount(30))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    // The open's progress runs as it would for the user; nothing else is asked here.
    return runSkinEditorBench(argc, argv, [] {
        ZvModalSeam::setHandler([](QDialog *dialog) {
            if (qobject_cast<QProgressDialog *>(dialog))
                return dialog->exec();
            qFatal("unexpected dialog %s", qPrintable(dialog->windowTitle()));
            return 0;
        });
    });
}
