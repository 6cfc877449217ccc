// The script generator over synthetic skins of 100, 1,000 and 5,000 elements: getCode,
// generateImages and saveFiles should grow about linearly; a preview refresh of a 200-element
// skin with 20 unchanged pictures should stay well inside the preview's 200 ms merge interval.
#include "config/zvconfigmaps.h"
#include "progress/zvprogress.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/skin.h"
#include "skin/skinelement.h"
#include "skinscript/javascriptskin.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Takes over the raw pointer, which must not belong to another shared pointer yet. The id is set
// before the element joins its parent, and the result can serve as the next parent.
QSharedPointer<SkinElement> add(SkinElement *made, const QSharedPointer<SkinElement> &parent, const QString &id)
{
    QSharedPointer<SkinElement> e(made);
    e->self = e;
    e->id = id;
    parent->addElement(e);
    return e;
}

// Containers of ten texts, with a hotspot template and a cloner every 100 elements.
QSharedPointer<Skin> build(int count)
{
    initConfigMaps();
    QSharedPointer<Skin> skin(new Skin());
    skin->selfRef = skin;
    skin->clear();
    // The counter supplies both the id numbers and the stopping point, so no number is used twice.
    // build(10) makes h1, b2 and t3 to t9: the inner loop checks the count too and leaves the last
    // box short of ten texts.
    int made = 1;
    while (made < count) {
        QSharedPointer<SkinElement> parent = skin->root;
        if (made % 100 == 1)
            parent = add(new SkinElementHotspot(skin), skin->root, QStringLiteral("h%1").arg(made));
        else if (made % 100 == 51)
            parent = add(new SkinElementCloner(skin), skin->root, QStringLiteral("c%1").arg(made));
        ++made;
        QSharedPointer<SkinElement> box =
            add(new SkinElementContainer(skin), parent, QStringLiteral("b%1").arg(made++));
        for (int i = 0; i < 10 && made < count; ++i, ++made)
            add(new SkinElementText(skin), box, QStringLiteral("t%1").arg(made));
    }
    return skin;
}

// The skin is built outside the timed loop, but each pass makes a fresh generator, so the figure
// includes its construction and createSkinElements as well as getCode.
void BM_getCode(benchmark::State &state)
{
    const QSharedPointer<Skin> skin = build(int(state.range(0)));
    for (auto _ : state) {
        JavaScriptSkin generator(skin, QStringLiteral("images"), false);
        generator.createSkinElements();
        benchmark::DoNotOptimize(generator.getCode());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_getCode)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(3000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Only generateImages is timed, after createSkinElements and getCode have run once. The passes
// share one generator, so whatever state it keeps carries over from pass to pass.
void BM_generateImages(benchmark::State &state)
{
    const QSharedPointer<Skin> skin = build(int(state.range(0)));
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    generator.getCode();
    auto progress = QSharedPointer<ZvProgress>::create();
    for (auto _ : state)
        generator.generateImages(progress);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_generateImages)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

// One picture of 2 KiB per ten elements, saved again unchanged.
void BM_saveFiles(benchmark::State &state)
{
    QTemporaryDir dir;
    // The skin stays tiny because the pictures are the load here: an argument of 100 gives 10 of
    // them, 5000 gives 500.
    JavaScriptSkin generator(build(10), QStringLiteral("images"), false);
    generator.outputPath = dir.path();
    // Each picture has its own fill byte up to index 255; from 256 on the bytes repeat, while the
    // names stay distinct.
    for (int i = 0; i < state.range(0) / 10; ++i)
        generator.addImage(QStringLiteral("images/p%1.png").arg(i), QByteArray(2048, char(i)), false);
    // This first save puts the files on disk, so the timed passes meet content that is already
    // there. If it fails, the error is set before the loop, which then runs no pass.
    if (!generator.saveFiles())
        state.SkipWithError("the pictures could not be written");
    for (auto _ : state)
        benchmark::DoNotOptimize(generator.saveFiles().ok());
    // N is the nominal element count, ten times the number of pictures.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_saveFiles)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

// The live preview's whole run for a 200-element skin whose 20 pictures did not change.
void BM_previewRefresh(benchmark::State &state)
{
    // Shared by the passes of one run: the first finds the folder empty, later ones find the same
    // bytes under the same names.
    QTemporaryDir dir;
    const QSharedPointer<Skin> skin = build(200);
    for (auto _ : state) {
        JavaScriptSkin generator(skin, QStringLiteral("images"), true);
        generator.createSkinElements();
        generator.outputPath = dir.path();
        const QStringList lines = generator.getCode();
        for (int i = 0; i < 20; ++i)
            generator.addImage(QStringLiteral("images/p%1.png").arg(i), QByteArray(20000, char(i)), false);
        generator.generateImages(QSharedPointer<ZvProgress>());
        if (!generator.saveFiles())
            state.SkipWithError("the pictures could not be written");
        benchmark::DoNotOptimize(lines.join(QLatin1Char('\n')).toUtf8());
    }
}
BENCHMARK(BM_previewRefresh)->Unit(benchmark::kMillisecond);

// The complex kinds as the live preview regenerates them every 200 ms: 200 elements, half of
// them cloners, the rest media players of every source, seek bars, external content with
// placeholders and user code with properties.
QSharedPointer<Skin> buildComplex()
{
    initConfigMaps();
    QSharedPointer<Skin> skin(new Skin());
    skin->selfRef = skin;
    skin->clear();
    // Each round adds one cloner and one element of the kind chosen by i % 4, so the others come
    // to 25 of each kind. The prefix letter keeps ids apart that share a number, as in c5 and s5.
    for (int i = 0; i < 100; ++i) {
        const QString n = QString::number(i);
        add(new SkinElementCloner(skin), skin->root, QStringLiteral("c") + n);
        switch (i % 4) {
        case 0: {
            auto *v = new SkinElementVideo(skin);
            // Only every fourth i comes here, so i / 4 numbers the videos: v0, v4, v8 and v12 get
            // the values 0 to 3, and v16 starts again at 0.
            v->videoType = SkinElementVideoType(i / 4 % 4);
            v->fileOrUrl = QStringLiteral("clips/clip %1.mp4").arg(i);
            v->videoId = QStringLiteral("id%1&t=10").arg(i);
            add(v, skin->root, QStringLiteral("v") + n);
            break;
        }
        case 1: {
            auto *bar = new SkinElementSeekbar(skin);
            // Names the video added one round earlier, so the target already exists: s5 points at
            // v4.
            bar->mediaElement = QStringLiteral("v%1").arg(i - 1);
            add(bar, skin->root, QStringLiteral("s") + n);
            break;
        }
        case 2: {
            auto *x = new SkinElementExternal(skin);
            x->url = QStringLiteral("images/$(ut)-%1.png").arg(i);
            x->externalScaling = ElementScalingMin;
            add(x, skin->root, QStringLiteral("x") + n);
            break;
        }
        default: {
            auto *code = new SkinElementCode(skin);
            code->code = QStringLiteral("/*! <style>.a{}</style> */\nel.innerHTML = el.zvproperties.title;");
            code->codeProps = { { QStringLiteral("title"), QStringLiteral("t") }, { QStringLiteral("n"), 3 } };
            code->codePropsTypes = { { QStringLiteral("title"), QStringLiteral("text") },
                                     { QStringLiteral("n"), QStringLiteral("spinbox") } };
            add(code, skin->root, QStringLiteral("k") + n);
            break;
        }
        }
    }
    return skin;
}

// The argument is the preview flag, not a size: 1 generates for the live preview, 0 does not. Both
// runs use the same kind of skin, so their figures can be compared directly.
void BM_complexKinds(benchmark::State &state)
{
    const QSharedPointer<Skin> skin = buildComplex();
    for (auto _ : state) {
        JavaScriptSkin generator(skin, QStringLiteral("images"), state.range(0) != 0);
        generator.createSkinElements();
        benchmark::DoNotOptimize(generator.getCode());
    }
}
BENCHMARK(BM_complexKinds)->ArgName("preview")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
