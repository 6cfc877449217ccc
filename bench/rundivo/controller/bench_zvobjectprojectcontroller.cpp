// An import through the controller (one macro of addImage calls on a grid as wide
// as the import) with its undo and redo, beside the same number of empty commands,
// and a named grid going from four states to one and back.
#include "controller/zvobjectprojectcontroller.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

namespace {

// Counts what views would react to, as the window's docks and viewer do.
struct SignalCounter
{
    // The three signals share one count. The lambdas hold this and have no context object, so the
    // counter must stay at its address and outlive the last signal.
    explicit SignalCounter(ZvObjectProject *project)
    {
        QObject::connect(project, &ZvObjectProject::inputModified, [this] { ++count; });
        QObject::connect(project, &ZvObjectProject::dimensionsChanged, [this] { ++count; });
        QObject::connect(project, &ZvObjectProject::imagesUpdated, [this] { ++count; });
    }
    long count = 0;
};

// Starts from the empty project in the resources and brings it to the wanted grid through the
// controller's own modify step, as a user's change would.
std::unique_ptr<ZvObjectProjectController> makeController(int columns, int rows = 1, int states = 1)
{
    auto controller = std::make_unique<ZvObjectProjectController>();
    (void)controller->project()->load(QStringLiteral(":/resources/new_project.rdvx"), {});
    auto *input = new ZvObjectInput(controller->project());
    input->columns = columns;
    input->rows = rows;
    input->states = states;
    controller->slotModifyObjectInput(QStringLiteral("Modify Project Dimensions"), input, InputDimensions);
    // Drops the resizing step, so that the benchmarks begin with an empty undo stack.
    controller->clearUndoStack();
    return controller;
}

// Pads the number to four digits, 7 giving image_0007.jpg, so name order equals number order up to
// 9999. Only names are made, no files.
QStringList importNames(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("/shots/vase/image_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
    return names;
}

// Time per imported image of the import, its undo and its redo.
void BM_ImportUndoRedo(benchmark::State &state)
{
    // Used both as the grid's width and as the number of images, so image i has its own column i.
    const int count = int(state.range(0));
    const QStringList names = importNames(count);
    double import = 0, undo = 0, redo = 0;
    long signalCount = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto controller = makeController(count);
        // Connected after makeController, so the resizing of the grid is not counted.
        SignalCounter counter(controller->project().data());
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        // The macro turns all the addImage calls into one undo step; without it the single undo()
        // below would take back one image only.
        controller->slotBeginUndoMacro(QStringLiteral("Add Images"));
        for (int i = 0; i < count; ++i)
            controller->addImage(names[i], {}, i, false);
        controller->slotEndUndoMacro();
        auto end = std::chrono::steady_clock::now();
        import += std::chrono::duration<double>(end - start).count();
        // Each span starts where the one before ended, so no time falls between import, undo and
        // redo.
        start = end;
        controller->undoStack()->undo();
        end = std::chrono::steady_clock::now();
        undo += std::chrono::duration<double>(end - start).count();
        start = end;
        controller->undoStack()->redo();
        end = std::chrono::steady_clock::now();
        redo += std::chrono::duration<double>(end - start).count();
        // Overwritten and not summed: the counter shows the signals of one import with its undo
        // and redo.
        signalCount = counter.count;
        state.PauseTiming();
        // Destroyed while paused and while the counter still lives, so teardown is not timed and
        // late signals find a valid counter.
        controller.reset();
        state.ResumeTiming();
    }
    // Images handled over all iterations. With one iteration of 500 images, an import of 0.5 s
    // gives 0.5 / 500 * 1e6 = 1000 us per image.
    const double runs = double(state.iterations()) * count;
    state.counters["import_us_per_image"] = import / runs * 1e6;
    state.counters["undo_us_per_image"] = undo / runs * 1e6;
    state.counters["redo_us_per_image"] = redo / runs * 1e6;
    state.counters["signals"] = double(signalCount);
}
BENCHMARK(BM_ImportUndoRedo)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same number of empty commands in one macro, undone and redone.
void BM_EmptyCommands(benchmark::State &state)
{
    const int count = int(state.range(0));
    double total = 0;
    for (auto _ : state) {
        QUndoStack stack;
        const auto start = std::chrono::steady_clock::now();
        stack.beginMacro(QStringLiteral("Add Images"));
        // push() takes ownership and runs the command's redo() at once. The commands have no id,
        // so they are not merged and the macro keeps all of them.
        for (int i = 0; i < count; ++i)
            stack.push(new QUndoCommand(QStringLiteral("Insert Input Image")));
        stack.endMacro();
        stack.undo();
        stack.redo();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Covers push, undo and redo together, so it compares with the sum of the three import
    // counters.
    state.counters["us_per_command"] = total / (double(state.iterations()) * count) * 1e6;
}
BENCHMARK(BM_EmptyCommands)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A named 72 x 10 x 4 grid to 72 x 10 x 1 (undo step) and back.
void BM_GridStatesChange(benchmark::State &state)
{
    auto controller = makeController(72, 10, 4);
    const ZvObjectProjectSPtr project = controller->project();
    // Names every image, so that the states taken away hold data which the undo has to bring back.
    for (int i = 0; i < project->images.size(); ++i)
        project->images[i]->fileName = QStringLiteral("/shots/vase/image_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
    SignalCounter counter(project.data());
    for (auto _ : state) {
        auto *input = new ZvObjectInput(project);
        input->states = 1;
        controller->slotModifyObjectInput(QStringLiteral("Modify Project States"), input, InputStates);
        // Restores the four states, so each iteration starts from the same grid.
        controller->undoStack()->undo();
        controller->clearUndoStack();
    }
    // 72 * 10 * 4 = 2880. The size is tested first, so last() is not called on an empty list; the
    // name shows that contents came back, not just cells.
    if (project->images.size() != 2880 || project->images.last()->fileName.isEmpty())
        state.SkipWithError("the grid did not come back");
}
BENCHMARK(BM_GridStatesChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Points the standard paths at test locations, away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    // Discards Qt's messages, so console output does not add to the times.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    initObjectConfigMaps();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
