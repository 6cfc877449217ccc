// Opening the custom-property add button's menu over a 20 MB output skin made mostly of
// pictures: the first opening starts reading the skin on the pool (timed: the GUI thread's
// part; the entries' arrival is counted apart), a later one finds its variables known.
#include "config/zvconfigmaps.h"
#include "customprops/zvaddcustompropbutton.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectproject.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"
#include "support/benchwait.h"
#include "support/noiseskin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Opens the menu by emitting its aboutToShow signal, with no popup on screen, and watches the skin
// submenu fill. Both benchmarks share one Fixture, which writes the skin, points a project at it
// and builds the button for that project. The skin cache belongs to the button's class:
// BM_MenuFirstOpening clears it before each opening to force a read, while BM_MenuLaterOpening
// fills it once before its loop. skinLoadCount() tells in both whether the file was read.
struct Fixture
{
    Fixture()
    {
        const QString skin = dir.filePath(QStringLiteral("large.zvsk"));
        const QSharedPointer<SkinModel2> model = noisePictureSkin(20);
        // Even numbers become hotspot variables and odd ones user data, 20 of each, so half are of
        // the kind the button is made for.
        for (int i = 0; i < 40; ++i) {
            auto *variable = new SkinVariable;
            variable->name = QStringLiteral("var%1").arg(i);
            variable->type = VariableTypeText;
            variable->propertyType = i % 2 ? VariablePropertyTypeUserData : VariablePropertyTypeHotspot;
            model->variables.append(variable);
        }
        if (!model->save(skin, false))
            qFatal("the skin is not written");
        size = QFileInfo(skin).size();
        project = ZvObjectProjectSPtr::create();
        (void)project->initFromConfigString(
            QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rundivoconfig><object><output><htmlcss><skinfile>%1"
                "</skinfile></htmlcss></output></object></rundivoconfig>\n")
                .arg(skin));
        button.reset(new ZvAddCustomPropButton(project, VariablePropertyTypeUserData));
    }
    // Declared first and so destroyed last: button and project are gone before the skin's folder
    // is removed.
    QTemporaryDir dir;
    qint64 size = 0;
    ZvObjectProjectSPtr project;
    QScopedPointer<ZvAddCustomPropButton> button;
};

// Built at the first call, when main has already made the QApplication that the button needs.
Fixture &fixture()
{
    static Fixture made;
    return made;
}

// Until the skin submenu holds the variables in place of the reading note.
void waitForEntries(ZvAddCustomPropButton &button)
{
    QMenu *submenu = button.menu()->actions().at(1)->menu();
    // The note is a single disabled entry. Any other number of entries, even none, or a single
    // enabled one ends the wait.
    benchWaitFor([submenu] { return submenu->actions().size() != 1 || submenu->actions().at(0)->isEnabled(); }, 600000);
}

void BM_MenuFirstOpening(benchmark::State &state)
{
    Fixture &f = fixture();
    double entriesMs = 0;
    for (auto _ : state) {
        ZvAddCustomPropButton::clearSkinCache();
        const int loads = ZvAddCustomPropButton::skinLoadCount();
        // Runs on through PauseTiming, so entriesMs holds the opening and the wait, while the
        // benchmark's own time stops after the opening.
        QElapsedTimer clock;
        clock.start();
        emit f.button->menu()->aboutToShow();
        state.PauseTiming();
        waitForEntries(*f.button);
        entriesMs += clock.elapsed();
        // Exactly one more load proves that the opening did not use the cache.
        if (ZvAddCustomPropButton::skinLoadCount() != loads + 1)
            state.SkipWithError("the skin was not read");
        state.ResumeTiming();
    }
    state.counters["skinMB"] = double(f.size) / 1e6;
    state.counters["entriesMs"] = entriesMs / double(state.iterations());
}

void BM_MenuLaterOpening(benchmark::State &state)
{
    Fixture &f = fixture();
    // Fills the cache outside the timed loop, also when this benchmark is run alone.
    emit f.button->menu()->aboutToShow();
    waitForEntries(*f.button);
    const int loads = ZvAddCustomPropButton::skinLoadCount();
    for (auto _ : state)
        emit f.button->menu()->aboutToShow();
    // 0 when all the timed openings were served from the cache.
    state.counters["skinLoads"] = ZvAddCustomPropButton::skinLoadCount() - loads;
}

} // namespace

BENCHMARK(BM_MenuFirstOpening)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_MenuLaterOpening)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    initConfigMaps();
    initObjectConfigMaps();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
