// The live preview regenerates "skin.js" every 200 ms while the user edits: a 200-element skin,
// half of them cloners of every source and direction (each with a text as its template), should
// generate well inside that, below 20 ms. The median of the repetitions is the figure to watch.
#include "config/zvconfigmaps.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementtext.h"
#include "skin/skin.h"
#include "skin/skinelement.h"
#include "skinscript/javascriptskin.h"
#include "skinscript/jsskinelement.h"

#include <benchmark/benchmark.h>

namespace {

QSharedPointer<SkinElement> add(SkinElement *made, const QSharedPointer<SkinElement> &parent, const QString &id)
{
    QSharedPointer<SkinElement> e(made);
    e->self = e;
    e->id = id;
    parent->addElement(e);
    return e;
}

QSharedPointer<Skin> clonerSkin(int cloners)
{
    initConfigMaps();
    QSharedPointer<Skin> skin(new Skin());
    skin->selfRef = skin;
    skin->clear();
    QSharedPointer<SkinElement> parent = skin->root;
    for (int i = 0; i < cloners; ++i) {
        auto *c = new SkinElementCloner(skin);
        c->clonerSource = SkinElementClonerSource(i % 5);
        c->clonerDirection = SkinElementDirection((i / 5) % 4);
        c->clonerAutoSize = c->clonerTransition = i % 2;
        c->clonerCenter = i % 3 == 0;
        c->clonerFilterTags = { QStringLiteral("tag%1").arg(i), QStringLiteral("all") };
        c->clonerTableContent = { QStringLiteral("a|Title A|Text"), QStringLiteral("b|Title \"B\"") };
        const QSharedPointer<SkinElement> cloner = add(c, parent, QStringLiteral("c%1").arg(i));
        add(new SkinElementText(skin), cloner, QStringLiteral("t%1").arg(i));
        // Every tenth cloner nests the next ones, so inherited filters are written too.
        parent = i % 10 == 0 ? cloner : (i % 10 == 9 ? skin->root : parent);
    }
    return skin;
}

void BM_clonerPreview(benchmark::State &state)
{
    const QSharedPointer<Skin> skin = clonerSkin(int(state.range(0)) / 2);
    for (auto _ : state) {
        JavaScriptSkin generator(skin, QStringLiteral("images"), true);
        generator.createSkinElements();
        benchmark::DoNotOptimize(generator.getCode());
    }
}
BENCHMARK(BM_clonerPreview)->Arg(200)->Repetitions(5)->Unit(benchmark::kMillisecond);

// The cloners' own share: creation and event code of the same hundred cloners, without the scopes.
void BM_clonerCreateCode(benchmark::State &state)
{
    const QSharedPointer<Skin> skin = clonerSkin(int(state.range(0)) / 2);
    JavaScriptSkin generator(skin, QStringLiteral("images"), true);
    generator.createSkinElements();
    QList<JsSkinElement *> cloners;
    for (int i = 0; i < int(state.range(0)) / 2; ++i) {
        if (const QSharedPointer<SkinElement> e = skin->root->findElement(QStringLiteral("c%1").arg(i), false))
            cloners << generator.jsElement(e.data());
    }
    for (auto _ : state) {
        for (JsSkinElement *js : cloners) {
            benchmark::DoNotOptimize(js->getInitCreateCode());
            js->eventCode.clear();
            js->getEvents();
        }
    }
}
BENCHMARK(BM_clonerCreateCode)->Arg(200)->Repetitions(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
