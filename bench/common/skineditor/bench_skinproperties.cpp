// The properties panel's refresh, which runs inside every edit: the refresh with the fill for
// 1, 50 and 500 selected elements of mixed kinds; one arrow step in "X:" end to end (field,
// command, refresh) with 1 and 500 selected; and, as the floor, the same command pushed with
// no panel connected.
#include "config/zvconfigmaps.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementtext.h"
#include "skin/model/skinmodel2.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/properties/skinproperties.h"
#include "widgets/zvdoublespinbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSettings>
#include <QStandardPaths>
#include <QUndoStack>

#include <benchmark/benchmark.h>

namespace {

// count elements of four kinds, all selected, the first active.
QSharedPointer<SkinModel2> mixedSkin(int count)
{
    initConfigMaps();
    QSharedPointer<SkinModel2> model(new SkinModel2());
    model->setSkinWPtr(model);
    for (int i = 0; i < count; ++i) {
        QSharedPointer<SkinElement> e;
        switch (i % 4) {
        case 0: e.reset(new SkinElementRectangle(model)); break;
        case 1: e.reset(new SkinElementText(model)); break;
        case 2: e.reset(new SkinElementImage(model)); break;
        default: e.reset(new SkinElementContainer(model)); break;
        }
        e->self = e;
        e->id = QStringLiteral("e%1").arg(i);
        e->setDx(i % 7);
        e->alpha = (i % 3) ? 1.0f : 0.5f;
        model->root->addElement(e);
        model->selection.append(e);
    }
    model->setActiveElement(model->selection.first());
    return model;
}

struct Panel
{
    explicit Panel(int count, bool connected = true)
        : model(mixedSkin(count))
        , controller(new ZvSkinController(model))
    {
        if (!connected)
            return;
        panel = new SkinProperties(controller, model, nullptr, nullptr);
        QObject::connect(model.data(), &SkinModel2::changed, panel, &SkinProperties::slotUpdateProperties);
        panel->slotUpdateProperties();
    }
    ~Panel() { delete panel; }

    QSharedPointer<SkinModel2> model;
    QSharedPointer<ZvSkinController> controller;
    SkinProperties *panel = nullptr;
};

void BM_RefreshSelection(benchmark::State &state)
{
    Panel p(int(state.range(0)));
    for (auto _ : state)
        p.panel->slotUpdateProperties();
}
BENCHMARK(BM_RefreshSelection)->Arg(1)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_ArrowStepInX(benchmark::State &state)
{
    Panel p(int(state.range(0)));
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(p.panel->xSpin, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(p.panel->xSpin, &release);
    }
    state.counters["entries"] = double(p.controller->undoStack->count());
}
BENCHMARK(BM_ArrowStepInX)->Arg(1)->Arg(500)->Unit(benchmark::kMillisecond);

// The same code-2 command with nothing listening: what the panel adds is the rest.
void BM_XCommandWithoutPanel(benchmark::State &state)
{
    Panel p(int(state.range(0)), false);
    double x = 0;
    for (auto _ : state) {
        QSharedPointer<SkinElement> carrier(new SkinElement(p.model.staticCast<Skin>()));
        carrier->setXValue(float(++x));
        p.controller->slotModifySelectedElements(carrier, SkinPropertyCodes::ElementX);
    }
}
BENCHMARK(BM_XCommandWithoutPanel)->Arg(1)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The panel reads and writes its open groups: keep them out of the user's settings.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
