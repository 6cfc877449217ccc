// Loading and saving a large project, and naming the images of a sequence.
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectinput.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A 72 x 10 image project with 1,000 point hotspots of ten positions each.
QString writeLargeProject(const QTemporaryDir &dir)
{
    ZvObjectProject project;
    (void)project.load(QStringLiteral(":/resources/new_project.rdvx"), {});
    // Comes before the naming loop, which takes its count from project.images.
    project.init(72, 10, 1, 1);
    // The index is padded with zeros to four digits, so image 7 becomes image_0007.jpg.
    for (int i = 0; i < project.images.size(); ++i)
        project.images[i]->fileName = QStringLiteral("/shots/vase/image_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
    for (int h = 0; h < 1000; ++h) {
        auto point = QSharedPointer<ZvObjectElementPointHotspot>::create();
        // Two digits is a minimum width, not a limit: h = 0 gives Point01 and h = 999 gives
        // Point1000, so the ids stay distinct.
        point->id = QStringLiteral("Point%1").arg(h + 1, 2, 10, QLatin1Char('0'));
        point->title = QStringLiteral("Hotspot %1").arg(h);
        point->url = QStringLiteral("https://example.org/%1").arg(h);
        point->addCustomProp(QStringLiteral("price"), QString::number(h));
        // Hotspot h = 57 at c = 3 gets { 3, 7, 0, 103, 207 }.
        for (int c = 0; c < 10; ++c)
            point->positions.append(
                new ZvObjectElementPointHotspot::PointHotspotItem{ c, h % 10, 0, 100 + c, 200 + h % 50 });
        project.elements.append(point);
    }
    // The file lives only as long as the caller's QTemporaryDir, whose destructor removes the
    // folder.
    const QString file = dir.filePath(QStringLiteral("large.rdvx"));
    (void)project.save(file, {});
    return file;
}

void BM_LoadLargeProject(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = writeLargeProject(dir);
    for (auto _ : state) {
        // A new project each pass keeps a load from starting on filled data; its construction and
        // destruction fall inside the timed loop.
        ZvObjectProject project;
        benchmark::DoNotOptimize(project.load(file, {}));
    }
}
BENCHMARK(BM_LoadLargeProject)->Unit(benchmark::kMillisecond);

void BM_SaveLargeProject(benchmark::State &state)
{
    QTemporaryDir dir;
    // Writing and loading happen once before the loop, so only the saves are timed, each to the
    // path the project was loaded from.
    const QString file = writeLargeProject(dir);
    ZvObjectProject project;
    (void)project.load(file, {});
    for (auto _ : state)
        benchmark::DoNotOptimize(project.save(file, {}));
}
BENCHMARK(BM_SaveLargeProject)->Unit(benchmark::kMillisecond);

void BM_SequenceFill36x18(benchmark::State &state)
{
    ZvObjectProject project;
    (void)project.load(QStringLiteral(":/resources/new_project.rdvx"), {});
    project.config->input->setInputType(InputTypeSequence);
    project.config->input->setSequencePattern(
        QStringLiteral("'img_' + fill(column,3,'0') + '_' + fill(row,2,'0') + '.jpg'"));
    project.init(36, 18, 1, 1);
    // The pattern and the grid stay fixed, so each pass names the same 36 x 18 images again.
    for (auto _ : state)
        project.setSequenceImageFilenames();
}
BENCHMARK(BM_SequenceFill36x18)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Discards Qt's messages of every type, which keeps them out of the benchmark's printed
    // results.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // Takes the library's own flags out of argv, so it has to run before the benchmarks are
    // selected and run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
