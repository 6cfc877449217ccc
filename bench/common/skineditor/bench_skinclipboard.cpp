// Copy and paste through the system clipboard (offscreen) of 500 and 1,000 elements, 100 of them
// images holding their own 256 x 256 PNG and 20 SVG elements, against loading the same content
// from a skin file (archive, XML parse, picture decode) as the floor. Paste goes into an empty skin
// and into the skin it was copied from, where every id clashes and is renamed.
#include "config/zvconfigmaps.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/zvskinimage.h"
#include "skin/model/skinmodel2.h"
#include "skineditor/controller/zvskincontroller.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QUndoStack>

#include <benchmark/benchmark.h>

namespace {

// contentSkin fills by index: 0 to 99 become images, 100 to 119 SVG elements and everything from
// 120 on rectangles. A skin of fewer than 120 elements would lack part of the mix.
constexpr int imageCount = 100;
constexpr int svgCount = 20;

// The application is made on the first call and kept, so every benchmark can call this before it
// touches the clipboard. The argument array is static too, because Qt keeps references to argc and
// argv for as long as the application lives.
QGuiApplication &application()
{
    static int argc = 1;
    static char name[] = "bench_skinclipboard";
    static char *argv[] = { name, nullptr };
    // This has to come before the constructor below, which is where Qt picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

QSharedPointer<SkinModel2> emptySkin()
{
    initConfigMaps();
    QSharedPointer<SkinModel2> model(new SkinModel2());
    model->setSkinWPtr(model);
    return model;
}

// The seed changes hue and position, so no two of the 100 pictures are alike: seed 10 gives hue
// 370 % 360 = 10 and a left edge of 18.
QByteArray png(int seed)
{
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setBrush(QColor::fromHsv(seed * 37 % 360, 200, 230));
    painter.drawEllipse(QRect(8 + seed % 20, 8, 200, 240));
    // The painter must let go of the image before it is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QSharedPointer<SkinModel2> contentSkin(int elementCount)
{
    QSharedPointer<SkinModel2> model = emptySkin();
    for (int i = 0; i < elementCount; ++i) {
        SkinElement *made = nullptr;
        if (i < imageCount) {
            auto *image = new SkinElementImage(model);
            image->images.first()->setRawImage(png(i), QStringLiteral("p.png"));
            made = image;
        } else if (i < imageCount + svgCount) {
            auto *svg = new SkinElementSvg(model);
            // Indices 100 to 119 give radii 10 to 29, so each SVG element has its own source.
            svg->normalSvg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\">"
                                            "<circle cx=\"32\" cy=\"32\" r=\"%1\"/></svg>")
                                 .arg(10 + i % 20)
                                 .toUtf8();
            made = svg;
        } else {
            made = new SkinElementRectangle(model);
        }
        QSharedPointer<SkinElement> element(made);
        element->self = element;
        element->id = QStringLiteral("element %1").arg(i);
        model->root->addElement(element);
        // The elements stand in rows of 40, 20 apart: element 45 lands at x 100, y 20.
        element->setX(float(i % 40 * 20));
        element->setY(float(i / 40 * 20));
    }
    return model;
}

void selectAll(const QSharedPointer<SkinModel2> &model)
{
    // Starting from an empty list keeps a second call from listing elements twice. The direct
    // children of the root are enough, since contentSkin nests nothing.
    model->selection.clear();
    for (const QSharedPointer<SkinElement> &element : model->root->children)
        model->selection.append(element);
}

void BM_LoadFloor(benchmark::State &state)
{
    application();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("content.zvsk"));
    // The skin is built and written once, before the loop, so that only opening it is timed. The
    // file goes with the temporary directory when the function returns.
    if (!contentSkin(int(state.range(0)))->save(path, false)) {
        state.SkipWithError("the skin is not written");
        return;
    }
    for (auto _ : state) {
        QSharedPointer<SkinModel2> model = emptySkin();
        if (!model->load(path)) {
            state.SkipWithError("the skin does not open");
            break;
        }
        benchmark::DoNotOptimize(model->root->children.size());
    }
}

void BM_Copy(benchmark::State &state)
{
    application();
    QSharedPointer<SkinModel2> model = contentSkin(int(state.range(0)));
    ZvSkinController controller(model);
    selectAll(model);
    for (auto _ : state)
        controller.slotCutCopy(false);
    // A QString holds two bytes a character, so a text of 1,000,000 characters counts as 2 MB.
    state.counters["clipboard_MB"] = double(QGuiApplication::clipboard()->text().size()) * 2 / 1e6;
}

void BM_PasteIntoEmpty(benchmark::State &state)
{
    application();
    QSharedPointer<SkinModel2> source = contentSkin(int(state.range(0)));
    ZvSkinController copier(source);
    selectAll(source);
    // One copy before the loop serves every iteration, as each paste reads the same clipboard
    // content.
    copier.slotCutCopy(false);
    for (auto _ : state) {
        state.PauseTiming();
        // Each paste gets a new skin, made off the clock; reusing one would let the ids of the
        // previous paste clash and the skin grow.
        QSharedPointer<SkinModel2> model = emptySkin();
        auto *controller = new ZvSkinController(model);
        state.ResumeTiming();
        controller->slotPaste(false);
        state.PauseTiming();
        benchmark::DoNotOptimize(model->root->children.size());
        delete controller;
        state.ResumeTiming();
    }
}

void BM_PasteIntoSource(benchmark::State &state)
{
    application();
    for (auto _ : state) {
        state.PauseTiming();
        // The paste adds to its own source, so the source is rebuilt each time. Otherwise the
        // second iteration would paste into a skin that is already larger.
        QSharedPointer<SkinModel2> model = contentSkin(int(state.range(0)));
        auto *controller = new ZvSkinController(model);
        selectAll(model);
        controller->slotCutCopy(false);
        model->selection.clear();
        state.ResumeTiming();
        controller->slotPaste(false);
        state.PauseTiming();
        state.counters["elements"] = double(model->root->children.size());
        delete controller;
        state.ResumeTiming();
    }
}

} // namespace

// Only the number of rectangles differs between the two sizes, 380 against 880; the 100 images and
// 20 SVG elements are the same in both, so the time should not be read as a cost per element.
BENCHMARK(BM_LoadFloor)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copy)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteIntoEmpty)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteIntoSource)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
