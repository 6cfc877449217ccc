// Element edits through the skin controller. A slider drag (100 merged alpha pushes over 500
// selected elements) against copying those 500 elements, the copies each push takes for undo;
// one step over 500 of 2,000 elements (delete with undo and redo, align, match size) against as
// many empty undo commands in one macro; the longest pause of a GUI-thread timer while the Image
// tool imports 20 large JPEGs (hard links to one file). One edit step in the editor window with
// all it refreshes (canvas, tree, properties panel), on 5,000 small elements and on 300 nested
// groups.
#include "benchsearchskin.h"
#include "benchskineditorapp.h"
#include "support/benchlargeskin.h"
#include "support/benchsmoke.h"

#include "skineditor/canvas/skineditor2.h"
#include "skineditor/window/dialogskin2.h"

#include "skin/elements/skinelementrectangle.h"
#include "skineditor/controller/skinelementcopy.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/controller/zvskineditorhost.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

#include <memory>

#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {

// A window that answers every file chooser with the same files.
struct FilesHost : QObject, ZvSkinEditorHost
{
    // Must be filled before the tool runs. The chooser override returns this list whatever it is
    // asked for, so no dialog opens and the import runs unattended.
    QStringList files;
    QString lastUsedDirectory() const override { return QString(); }
    void setLastUsedDirectory(const QString &) override {}
    int canvasElementState() const override { return 0; }
    SkinEditorTools::ElementTool canvasTool() const override { return SkinEditorTools::ToolSelect; }
    QList<QSharedPointer<SkinElementAction>> selectedActions() const override { return {}; }
    QList<QSharedPointer<SkinElementModifier>> selectedModifiers() const override { return {}; }
    QList<QSharedPointer<SkinVariable>> selectedVariables() const override { return {}; }
    QStringList chooseOpenFiles(const QString &, const QString &, const QString &) override { return files; }
};

// The flat skin, the selection in the big skin and the empty-command floor all use this number,
// which is what makes their times comparable. Change it for all of them together.
constexpr int selectedCount = 500;

// Every element made here is also selected, so a step on the selection touches the whole skin.
QSharedPointer<SkinModel2> flatSkin()
{
    initConfigMaps();
    QSharedPointer<SkinModel2> model(new SkinModel2());
    model->setSkinWPtr(model);
    for (int i = 0; i < selectedCount; ++i) {
        QSharedPointer<SkinElement> e(new SkinElementRectangle(model));
        e->self = e;
        e->id = QStringLiteral("r%1").arg(i);
        // Rows of 40, with 15 across and 25 down: element 45 lands at x 75, y 25.
        e->setX(float(i % 40) * 15);
        e->setY(float(i / 40) * 25);
        model->root->addElement(e);
        model->selection.append(e);
    }
    model->setActiveElement(model->selection.first());
    return model;
}

// Every fourth element of the big skin, in tree order, is selected.
QSharedPointer<SkinModel2> bigSkinWithSelection()
{
    QSharedPointer<SkinModel2> model = benchsearch::makeSkin();
    QList<QSharedPointer<SkinElement>> all;
    // Taking from the front and appending children at the back walks the tree level by level, so a
    // parent comes before its children. The root is walked but not collected, so it can't end up
    // selected.
    QList<QSharedPointer<SkinElement>> queue{ model->root };
    while (!queue.isEmpty()) {
        const QSharedPointer<SkinElement> e = queue.takeFirst();
        if (e != model->root)
            all.append(e);
        queue.append(e->children);
    }
    // The 500th pick is index 499 * 4 = 1996, so the skin needs at least 1,997 elements below its
    // root; with fewer the loop ends early with a smaller selection.
    for (int i = 0; i < all.size() && model->selection.size() < selectedCount; i += 4)
        model->selection.append(all.at(i));
    model->setActiveElement(model->selection.first());
    return model;
}

void BM_SliderDragPush(benchmark::State &state)
{
    QSharedPointer<SkinModel2> model = flatSkin();
    ZvSkinController controller(model);
    QSharedPointer<SkinElement> carrier = copySkinElement(*model->selection.first());
    int tick = 0;
    for (auto _ : state) {
        // The carrier only transports the new value; the property code passed along with it says
        // which field to apply. Making it is part of the timed push.
        carrier = copySkinElement(*model->selection.first());
        // The alpha climbs by a hundredth a tick and wraps: tick 37 gives 0.37, tick 99 gives 0.99
        // and tick 100 starts again at 0.
        carrier->alpha = float(tick++ % 100) / 100.0f;
        controller.slotModifySelectedElements(carrier, SkinPropertyCodes::ElementAlpha);
        // A hundred pushes make one drag. Clearing the stack here, off the clock, makes the next
        // push begin a new entry instead of joining the finished drag.
        if (tick % 100 == 0) {
            state.PauseTiming();
            controller.undoStack->clear();
            state.ResumeTiming();
        }
    }
    // Shows whether the pushes merged: a drag that merged leaves one entry, however many ticks it
    // had. A run that ends exactly on a multiple of 100 has just been cleared and reports 0.
    state.counters["entries"] = double(controller.undoStack->count());
}

void BM_CopySelection(benchmark::State &state)
{
    QSharedPointer<SkinModel2> model = flatSkin();
    for (auto _ : state) {
        // The list lives for one iteration, so freeing the 500 copies is timed along with making
        // them.
        QList<QSharedPointer<SkinElement>> copies;
        for (const QSharedPointer<SkinElement> &e : model->selection)
            copies.append(copySkinElement(*e));
        benchmark::DoNotOptimize(copies);
    }
}

void BM_DeleteUndoRedo(benchmark::State &state)
{
    QSharedPointer<SkinModel2> model = bigSkinWithSelection();
    // Kept aside and put back before each delete, so that every iteration deletes the same
    // elements whatever the previous one did to the selection.
    const QList<QSharedPointer<SkinElement>> selection = model->selection;
    ZvSkinController controller(model);
    for (auto _ : state) {
        model->selection = selection;
        controller.slotDeleteSelectedElements();
        controller.undoStack->undo();
        controller.undoStack->redo();
        state.PauseTiming();
        // The redo left the elements deleted. This untimed undo brings them back, and it must run
        // before the clear, which throws away the command that can restore them.
        controller.undoStack->undo();
        controller.undoStack->clear();
        state.ResumeTiming();
    }
}

void BM_Align(benchmark::State &state)
{
    QSharedPointer<SkinModel2> model = bigSkinWithSelection();
    ZvSkinController controller(model);
    int step = 0;
    for (auto _ : state) {
        // Step 0 aligns right, step 1 left, and so on.
        controller.slotAlignElements(step++ % 2 ? ZvSkinController::Left : ZvSkinController::Right);
        state.PauseTiming();
        // Puts the elements back where they were, so each alignment has real moves to make instead
        // of finding them already in line.
        controller.undoStack->undo();
        controller.undoStack->clear();
        state.ResumeTiming();
    }
}

void BM_MatchSizes(benchmark::State &state)
{
    QSharedPointer<SkinModel2> model = bigSkinWithSelection();
    ZvSkinController controller(model);
    for (auto _ : state) {
        controller.slotMatchSizes(true, true);
        state.PauseTiming();
        // Without the undo the next iteration would start from sizes that already match.
        controller.undoStack->undo();
        controller.undoStack->clear();
        state.ResumeTiming();
    }
}

// The floor of one step: as many empty commands as the step pushes, in one macro.
void BM_EmptyCommands(benchmark::State &state)
{
    QUndoStack stack;
    for (auto _ : state) {
        // Commands pushed inside a macro become children of one command, so the 500 pushes end as
        // a single entry on the stack, which owns and later deletes them.
        stack.beginMacro(QStringLiteral("Empty"));
        for (int i = 0; i < selectedCount; ++i)
            stack.push(new QUndoCommand());
        stack.endMacro();
        state.PauseTiming();
        stack.clear();
        state.ResumeTiming();
    }
}

// The longest gap between ticks of a 1 ms timer while the Image tool imports the files.
void BM_ImageImportProbeGap(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("big0.jpg"));
    QImage picture(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        // The three channels repeat at different rhythms, so the picture has detail all over: x
        // 300, y 5 gives red 44, green 5 and blue 41.
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb(x % 256, y % 256, (x ^ y) % 256);
    }
    picture.save(first, "JPEG", 90);
    // Drops the 96 MB of pixels (6000 x 4000 x 4 bytes) before the import is measured.
    picture = QImage();
    QStringList files{ first };
    for (int i = 1; i < int(state.range(0)); ++i) {
        // Links in the same directory give the tool separate paths without encoding or storing the
        // JPEG again; a hard link can't cross file systems.
        const QString link = dir.filePath(QStringLiteral("big%1.jpg").arg(i));
        ::link(QFile::encodeName(first).constData(), QFile::encodeName(link).constData());
        files << link;
    }
    FilesHost host;
    host.files = files;
    qint64 longest = 0;
    for (auto _ : state) {
        QSharedPointer<SkinModel2> model = flatSkin();
        // flatSkin selects everything it makes, so the selection is dropped before the import.
        model->deselect();
        ZvSkinController controller(model, &host);
        QElapsedTimer clock;
        qint64 last = 0;
        longest = 0;
        QTimer probe;
        probe.setInterval(1);
        // The timer can only fire when the import lets the event loop run, so the time between two
        // ticks is how long the thread was held. Ticks at 1, 2 and 40 ms give a longest gap of 38.
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        clock.start();
        probe.start();
        controller.slotCreateElement(SkinEditorTools::ToolImage, 0, 0, 0, 0);
        // Counts the stretch after the last tick as well. If the import never let an event
        // through, no tick came and this is the length of the whole call.
        longest = std::max(longest, clock.elapsed() - last);
        probe.stop();
        state.counters["longest_gap_ms"] = double(longest);
        // Leaves out the 500 rectangles that were there before, so the counter shows what the
        // import added.
        state.counters["elements"] = double(model->root->children.size() - selectedCount);
        controller.setParent(nullptr);
    }
}

// editSteps runs from the first value to the last and passes each as a number, so the values must
// stay consecutive, with a new step placed between the two ends.
enum EditStep { StepMove, StepResize, StepProperty, StepUndo, StepRedo };

// The editor window over a generated skin (size < 0: that many nested levels), shown offscreen,
// with one element selected: the middle one of the flat skin, the middle group of the chain.
struct EditorWindow
{
    // Declared before the window so that it is destroyed after it: the skin file stays on disk
    // while the window that loaded it exists.
    QTemporaryDir dir;
    std::unique_ptr<DialogSkin2> window;
    QSharedPointer<SkinElement> element;

    explicit EditorWindow(int size)
    {
        QSharedPointer<SkinModel2> made = size < 0 ? benchlarge::deepSkin(-size) : benchlarge::flatSkin(size);
        const QString path = dir.filePath(QStringLiteral("skin.zvsk"));
        if (!made->save(path, false))
            qFatal("the skin is not written");
        window.reset(new DialogSkin2(nullptr, QSharedPointer<ZvProject>(), true, false));
        // The unique_ptr owns the window. If closing deleted it too, it would be freed twice.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(1600, 1000);
        window->loadFile(path, path, true);
        window->show();
        // Size 5000 picks el_2501 and size -300 picks level_150.
        const QString id =
            size < 0 ? QStringLiteral("level_%1").arg(-size / 2) : QStringLiteral("el_%1").arg(size / 2 + 1);
        element = window->model->root->findElement(id, false);
        window->model->selection = { element };
        window->model->setActiveElement(element);
        // The selection was written straight into the model, so the window is told of it here.
        window->slotSelectionChanged();
        QImage frame(window->size(), QImage::Format_ARGB32_Premultiplied);
        // Renders one full frame and then drains the queued events, so the work of the first paint
        // is done before any step is timed.
        window->render(&frame);
        paint();
    }

    // What the user waits for after a step: the queued refreshes and the paint of what they
    // marked, on the shown (offscreen) window.
    void paint() { QCoreApplication::processEvents(); }

    void step(EditStep kind, int n)
    {
        ZvSkinController *controller = window->controller.data();
        switch (kind) {
        // Odd n moves one way and even n back, so the element stays within one unit of its place
        // however many iterations run.
        case StepMove: controller->slotMoveSelectedElements(n % 2 ? 1 : -1, 0); break;
        case StepResize: controller->slotResizeSelectedElements(0, 0, n % 2 ? 1 : -1, 0); break;
        case StepProperty: {
            QSharedPointer<SkinElement> carrier = copySkinElement(*element);
            // Switching between two values makes each step a real change; setting the same alpha
            // again might leave nothing to do.
            carrier->alpha = n % 2 ? 0.5f : 1.0f;
            controller->slotModifySelectedElements(carrier, SkinPropertyCodes::ElementAlpha);
            break;
        }
        case StepUndo: window->undoStack->undo(); break;
        case StepRedo: window->undoStack->redo(); break;
        }
    }
};

void BM_WindowEditStep(benchmark::State &state)
{
    EditorWindow editor(int(state.range(0)));
    const auto kind = EditStep(state.range(1));
    int n = 0;
    for (auto _ : state) {
        // Undo and redo need something to act on, so a move is made first, off the clock, and for
        // redo also undone. The paint before the clock resumes drains the refreshes of that
        // preparation, which would otherwise be charged to the timed step.
        if (kind == StepUndo || kind == StepRedo) {
            state.PauseTiming();
            editor.step(StepMove, n);
            if (kind == StepRedo)
                editor.window->undoStack->undo();
            editor.paint();
            state.ResumeTiming();
        }
        editor.step(kind, ++n);
        // Part of the measurement: the step itself only queues much of the refresh, and that work
        // is done here.
        editor.paint();
    }
    state.counters["elements"] = double(editor.window->model->count());
}

void editSteps(benchmark::internal::Benchmark *bench)
{
    bench->ArgNames({ "size", "step" });
    // The sign picks the kind of skin: positive sizes are flat, negative ones nested. Two sizes by
    // five steps make ten rows.
    for (int size : { benchSize(5000, 500), benchSize(-300, -30) }) {
        for (int kind = StepMove; kind <= StepRedo; ++kind)
            bench->Args({ size, kind });
    }
    bench->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(benchCount(9))->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(BM_WindowEditStep)->Apply(editSteps);
// The argument is the number of files, the first included. One iteration is enough, because the
// result is the longest gap in the counter and a further iteration would overwrite it.
BENCHMARK(BM_ImageImportProbeGap)->Arg(benchSize(20, 2))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SliderDragPush)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopySelection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteUndoRedo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Align)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyCommands)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return runSkinEditorBench(argc, argv); }
