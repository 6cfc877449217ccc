// The search window on the large skin: a refresh that lists every element, measured to the painted
// list, and Replace of 2,000 id hits with its undo and redo, against one macro of 2,000 commands
// that change nothing.
#include "benchsearchskin.h"
#include "support/benchsmoke.h"
#include "support/benchwidgets.h"

#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/searchdialog/dlgskinsearch.h"
#include "support/benchwait.h"
#include "support/skineditorwindowtesting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Times the real search dialog, driven from code over a generated skin. A DialogBench holds the
// model, controller, window and dialog for one benchmark; its idle() must come before a measured
// step so that a search left over from setup does not run inside it. The refresh and replace
// benchmarks clock their own work into a vector, which reportTimes sorts as its own copy and
// publishes as counters, while the typing benchmark watches how late a short timer fires. Widgets
// released by the dialog are destroyed explicitly between measurements.
void reportTimes(benchmark::State &state, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    if (times.empty())
        return;
    // With 7 samples this is index 3, the exact middle; an even number gives the upper of the two
    // middle values, and a single sample is both median and maximum.
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["max_ms"] = times.back();
}

struct DialogBench
{
    QSharedPointer<SkinModel2> model = benchsearch::makeSkin();
    QSharedPointer<ZvSkinController> controller{ new ZvSkinController(model) };
    FakeSkinEditorWindow window;
    // Initialised last because it takes the three members above. The destructor body deletes it
    // before those members go.
    DlgSkinSearch *dialog = new DlgSkinSearch(model, &window, controller);

    DialogBench()
    {
        dialog->resize(700, 900);
        dialog->show();
        QApplication::processEvents();
    }
    ~DialogBench() { delete dialog; }
    // Stops the dialog's timer and clears its pending flag, so that a refresh scheduled by earlier
    // calls cannot fire during the next measurement.
    void idle()
    {
        dialog->searchTimer.stop();
        dialog->refreshPending = false;
    }
    void paint()
    {
        // repaint() paints at once instead of queuing an update, which puts the painting inside
        // the caller's clock.
        dialog->scrollArea->viewport()->repaint();
        QApplication::processEvents();
    }
};

// Argument: the term ("elem" lists every element, "tenthmark" a tenth).
void BM_DialogRefresh(benchmark::State &state)
{
    DialogBench bench;
    const QString term = state.range(0) ? QStringLiteral("elem") : QStringLiteral("tenthmark");
    std::vector<double> times;
    for (auto _ : state) {
        bench.idle();
        QElapsedTimer timer;
        timer.start();
        bench.dialog->setSearchParams(ZvSkinSearch::Everywhere, term, false);
        bench.paint();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        // processEvents() does not deliver deferred deletes by itself, so without this call
        // widgets given to deleteLater() would pile up from one iteration to the next.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(bench.dialog->resultWidgets.size());
    reportTimes(state, times);
}
BENCHMARK(BM_DialogRefresh)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(benchCount(7));

// Typing a five-letter term at ten keys a second: the worst lateness of a 5 ms timer.
void BM_DialogTyping(benchmark::State &state)
{
    DialogBench bench;
    bench.dialog->refreshInterval = 500;
    for (auto _ : state) {
        bench.idle();
        bench.dialog->searchEdit->clear();
        QApplication::processEvents();
        qint64 worst = 0;
        QElapsedTimer clock;
        clock.start();
        qint64 last = clock.elapsed();
        // Declared after the locals its handler captures by reference, so the timer is destroyed
        // before they are.
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&]() {
            const qint64 now = clock.elapsed();
            // A tick 28 ms after the previous one counts as 28 - 5 = 23 ms late: that long the
            // event loop was busy elsewhere.
            worst = std::max(worst, now - last - 5);
            last = now;
        });
        tick.start(5);
        const QString word = QStringLiteral("elem_");
        // Five letters give 11 rounds: five that type and six that only serve events, so work
        // delayed up to about 600 ms past the last letter is still measured.
        for (int i = 1; i <= word.size() + 6; ++i) {
            if (i <= word.size())
                bench.dialog->searchEdit->setText(word.left(i));
            benchServeEventsFor(100);
        }
        tick.stop();
        state.counters["worst_lateness_ms"] = double(worst);
    }
}
BENCHMARK(BM_DialogTyping)->Unit(benchmark::kMillisecond)->Iterations(benchCount(1));

// Argument 1: Replace of every id hit, undo and redo; 0: one macro of as many commands that
// change nothing, undo and redo.
void BM_Replace(benchmark::State &state)
{
    const bool replace = state.range(0) != 0;
    std::vector<double> times;
    int changes = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Built anew in each iteration because the run ends on a redo, which leaves the ids
        // renamed.
        DialogBench bench;
        bench.idle();
        bench.dialog->setSearchParams(ZvSkinSearch::Ids, QStringLiteral("elem_"), false);
        bench.dialog->setReplaceMode(true);
        bench.dialog->replaceEdit->setText(QStringLiteral("item_"));
        bench.idle();
        const int runsBefore = bench.dialog->searchRuns;
        int changed = 0;
        // Connected after the setup, so the count covers only the edit, its undo and its redo.
        QObject::connect(bench.model.data(), &SkinModel2::changed, [&changed]() { ++changed; });
        // A copy, so the loop below stays valid even if the dialog rebuilds its own list while the
        // commands run.
        const QList<QSharedPointer<SkinElement>> elements = bench.dialog->skinElements;
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        if (replace) {
            bench.dialog->replaceButton->click();
        } else {
            // The macro groups the commands into one undo step, so the single undo() and redo()
            // below cover them all.
            bench.controller->slotBeginUndoMacro(QStringLiteral("Same"));
            for (const QSharedPointer<SkinElement> &element : elements) {
                QSharedPointer<SkinElement> carrier(new SkinElement(bench.model));
                carrier->id = element->id;
                bench.controller->slotModifyElement(element, carrier, SkinPropertyCodes::ElementId);
            }
            bench.controller->slotEndUndoMacro();
        }
        bench.controller->undoStack->undo();
        bench.controller->undoStack->redo();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        changes = changed;
        runs = bench.dialog->searchRuns - runsBefore;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["changed"] = double(changes);
    state.counters["engine_runs"] = double(runs);
    reportTimes(state, times);
}
BENCHMARK(BM_Replace)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(benchCount(1));

} // namespace

int main(int argc, char **argv) { return runWidgetBenchmarks(argc, argv); }
