// Element edits through the skin controller. A slider drag (100 merged alpha pushes over 500
// selected elements) against copying those 500 elements, the copies each push takes for undo;
// one step over 500 of 2,000 elements (delete with undo and redo, align, match size) against as
// many empty undo commands in one macro.
#include "benchsearchskin.h"

#include "skin/elements/skinelementrectangle.h"
#include "skineditor/controller/skinelementcopy.h"
#include "skineditor/controller/zvskincontroller.h"

#include <QUndoStack>

#include <benchmark/benchmark.h>

namespace {

constexpr int selectedCount = 500;

QSharedPointer<SkinModel2> flatSkin()
{
    initConfigMaps();
    QSharedPointer<SkinModel2> model(new SkinModel2());
    model->setSkinWPtr(model);
    for (int i = 0; i < selectedCount; ++i) {
        QSharedPointer<SkinElement> e(new SkinElementRectangle(model));
        e->self = e;
        e->id = QStringLiteral("r%1").arg(i);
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
    QList<QSharedPointer<SkinElement>> queue{ model->root };
    while (!queue.isEmpty()) {
        const QSharedPointer<SkinElement> e = queue.takeFirst();
        if (e != model->root)
            all.append(e);
        queue.append(e->children);
    }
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
        carrier = copySkinElement(*model->selection.first());
        carrier->alpha = float(tick++ % 100) / 100.0f;
        controller.slotModifySelectedElements(carrier, SkinProperties::ElementAlpha);
        if (tick % 100 == 0) {
            state.PauseTiming();
            controller.undoStack->clear();
            state.ResumeTiming();
        }
    }
    state.counters["entries"] = double(controller.undoStack->count());
}

void BM_CopySelection(benchmark::State &state)
{
    QSharedPointer<SkinModel2> model = flatSkin();
    for (auto _ : state) {
        QList<QSharedPointer<SkinElement>> copies;
        for (const QSharedPointer<SkinElement> &e : model->selection)
            copies.append(copySkinElement(*e));
        benchmark::DoNotOptimize(copies);
    }
}

void BM_DeleteUndoRedo(benchmark::State &state)
{
    QSharedPointer<SkinModel2> model = bigSkinWithSelection();
    const QList<QSharedPointer<SkinElement>> selection = model->selection;
    ZvSkinController controller(model);
    for (auto _ : state) {
        model->selection = selection;
        controller.slotDeleteSelectedElements();
        controller.undoStack->undo();
        controller.undoStack->redo();
        state.PauseTiming();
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
        controller.slotAlignElements(step++ % 2 ? ZvSkinController::Left : ZvSkinController::Right);
        state.PauseTiming();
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
        stack.beginMacro(QStringLiteral("Empty"));
        for (int i = 0; i < selectedCount; ++i)
            stack.push(new QUndoCommand());
        stack.endMacro();
        state.PauseTiming();
        stack.clear();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_SliderDragPush)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopySelection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteUndoRedo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Align)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyCommands)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
