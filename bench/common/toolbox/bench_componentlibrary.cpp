// The component library on a large library made once in the build folder: 300 packages with
// 200 KB previews and component XML of 100 KB to 1 MB, 2,000 icons (SVG and PNG, 300 with
// state files) and 100 Lottie files. The scan to its end signal with 1, 2 and all threads,
// against the same reads on the calling thread (every package read whole, the preview decoded,
// the XML parsed); the worst lateness of a 5 ms GUI-thread timer while it runs; resident memory
// after the scan and after 200 icon pictures; pictures per second for the toolbox's tiles.
#include "support/benchsmoke.h"
#include "system/zvgeneralsettings.h"
#include "toolbox/library/componentlibrary.h"
#include "toolbox/package/componentpackage.h"
#include "toolbox/package/componentpicturequeue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <ctime>

#include <benchmark/benchmark.h>

namespace {

QString libraryRoot() { return QCoreApplication::applicationDirPath() + QStringLiteral("/componentbench"); }

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

QByteArray noisePng(int side, quint32 seed)
{
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator gen(seed);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = 0xff000000u | (gen.generate() & 0x3f3f3f3fu);
    }
    return pngBytes(image);
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

// Made once; a marker file says it is complete.
void makeLibrary()
{
    const QDir root(libraryRoot());
    if (QFile::exists(root.filePath(QStringLiteral("complete"))))
        return;
    QDir(libraryRoot()).removeRecursively();
    const QByteArray preview = noisePng(250, 1); // about 200 KB
    for (int i = 0; i < 300; ++i) {
        const QString category = QStringLiteral("Category%1").arg(i % 10);
        root.mkpath(category);
        const int kb = 100 + (i * 37) % 925;
        const QByteArray element = "<element><type>text</type><id>e</id><text>lorem ipsum</text></element>";
        QByteArray xml = "<?xml version='1.0' encoding='utf-8'?>\n<skin><elements>";
        xml += element.repeated(kb * 1024 / element.size());
        xml += "</elements></skin>";
        writeNewComponentPackage(root.filePath(QStringLiteral("%1/c%2.zvskc").arg(category).arg(i)), xml,
                                 QImage::fromData(preview),
                                 newComponentInfo(QStringLiteral("Component %1").arg(i), QStringLiteral("Bench")));
    }
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'><path d='M4 4h16v16H4z' "
                           "fill='#336699'/><circle cx='12' cy='12' r='5' fill='#fff'/></svg>";
    const QByteArray png = noisePng(96, 2);
    for (int i = 0; i < 2000; ++i) {
        const QString category = QStringLiteral("Icons%1").arg(i % 10);
        root.mkpath(category);
        const bool isSvg = i % 2 == 0;
        const QString base = root.filePath(QStringLiteral("%1/icon%2").arg(category).arg(i));
        const QString ext = isSvg ? QStringLiteral(".svg") : QStringLiteral(".png");
        writeFile(base + ext, isSvg ? svg : png);
        if (i < 300) {
            writeFile(base + QStringLiteral("_o") + ext, isSvg ? svg : png);
            writeFile(base + QStringLiteral("_a") + ext, isSvg ? svg : png);
        }
    }
    for (int i = 0; i < 100; ++i)
        writeFile(root.filePath(QStringLiteral("Icons%1/anim%2.json").arg(i % 10).arg(i)), "{\"v\":\"5.7.4\"}");
    writeFile(root.filePath(QStringLiteral("complete")), "yes");
}

// The worst lateness of a 5 ms timer on the calling thread while the loop runs, and the most
// processor time the thread used between two ticks: on a busy machine the lateness also counts
// the time the thread waited for a core, the processor time only the thread's own work.
struct StallProbe
{
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 lastBusy = 0;
    qint64 worst = 0;
    qint64 worstBusy = 0;
    static qint64 threadNanoseconds()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }
    StallProbe()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            const qint64 busy = threadNanoseconds();
            worst = qMax(worst, now - last - 5000000);
            worstBusy = qMax(worstBusy, busy - lastBusy);
            last = now;
            lastBusy = busy;
        });
        clock.start();
        lastBusy = threadNanoseconds();
        timer.start();
    }
};

void BM_Scan(benchmark::State &state)
{
    makeLibrary();
    qint64 worst = 0;
    qint64 worstBusy = 0;
    qint64 resident = 0;
    int widgets = 0;
    for (auto _ : state) {
        ComponentLibrary library;
        library.setThreadCount(int(state.range(0)));
        StallProbe probe;
        QEventLoop loop;
        QObject::connect(&library, &ComponentLibrary::scanFinished, &loop, &QEventLoop::quit);
        library.updateItemsLists();
        loop.exec();
        worst = qMax(worst, probe.worst);
        worstBusy = qMax(worstBusy, probe.worstBusy);
        widgets = library.widgets().size();
        resident = residentKiB();
    }
    state.counters["packages"] = widgets;
    state.counters["worst_stall_ms"] = double(worst) / 1e6;
    state.counters["worst_busy_ms"] = double(worstBusy) / 1e6;
    state.counters["rss_MB_after"] = double(resident) / 1024;
}
BENCHMARK(BM_Scan)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(benchCount(3));

// Every read on the calling thread, keeping every parsed XML and full preview as records once did.
void BM_ScanOnCallingThread(benchmark::State &state)
{
    makeLibrary();
    qint64 resident = 0;
    for (auto _ : state) {
        QList<QDomDocument> kept;
        QList<QImage> previews;
        const QDir root(libraryRoot());
        for (const QString &category :
             root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
            const QDir dir(root.filePath(category));
            for (const QFileInfo &file :
                 dir.entryInfoList({ QStringLiteral("*.zvskc*") }, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
                const ComponentPackage package = readComponentPackage(file.absoluteFilePath());
                previews << decodeComponentPicture(package.previewPng);
                kept << componentSkinDocument(package);
            }
        }
        resident = residentKiB();
        benchmark::DoNotOptimize(kept.size());
    }
    state.counters["rss_MB_after"] = double(resident) / 1024;
}
BENCHMARK(BM_ScanOnCallingThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(benchCount(3));

// A page of 60 icon tiles at 120 px (three state pictures each), through the queue, and then
// 200 icons' pictures kept as tiles keep them.
void BM_IconTilePage(benchmark::State &state)
{
    makeLibrary();
    ComponentLibrary library;
    library.waitForScan();
    const qreal ratio = qreal(state.range(0));
    ComponentPictureQueue queue;
    QList<QImage> kept;
    int pictures = 0;
    for (auto _ : state) {
        QEventLoop loop;
        int left = 0;
        kept.clear();
        QObject::connect(&queue, &ComponentPictureQueue::pictureReady, &loop, [&](quint64, const QImage &image) {
            kept << image;
            if (--left == 0)
                loop.quit();
        });
        quint64 key = 0;
        for (int i = 0; i < 200 && i < library.icons().size(); ++i) {
            const SkinIcon *icon = library.icons().at(i);
            for (const QString &file : { icon->filename, icon->overFilename, icon->activeFilename }) {
                if (file.isEmpty())
                    continue;
                ComponentPictureQueue::Request r;
                r.file = file;
                r.type = icon->fileType;
                r.size = QSize(100, 100);
                r.ratio = ratio;
                r.shown = i < 60;
                queue.request(++key, r);
                ++left;
            }
        }
        pictures = left;
        loop.exec();
        QObject::disconnect(&queue, nullptr, &loop, nullptr);
    }
    state.counters["pictures_per_s"] = benchmark::Counter(pictures, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["rss_MB_after_200_icons"] = double(residentKiB()) / 1024;
}
BENCHMARK(BM_IconTilePage)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(benchCount(3));

void BM_FittedPreviews(benchmark::State &state)
{
    makeLibrary();
    ComponentLibrary library;
    library.waitForScan();
    ComponentPictureQueue queue;
    for (auto _ : state) {
        QEventLoop loop;
        int left = library.widgets().size();
        QObject::connect(&queue, &ComponentPictureQueue::pictureReady, &loop, [&] {
            if (--left == 0)
                loop.quit();
        });
        quint64 key = 0;
        for (const SkinWidget *w : library.widgets()) {
            ComponentPictureQueue::Request r;
            r.kind = ComponentPictureQueue::FittedPreview;
            r.source = w->preview;
            r.size = QSize(120, 90);
            r.ratio = 2;
            queue.request(++key, r);
        }
        loop.exec();
        QObject::disconnect(&queue, nullptr, &loop, nullptr);
    }
    state.counters["pictures_per_s"] =
        benchmark::Counter(double(library.widgets().size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FittedPreviews)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(benchCount(3));

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName(QStringLiteral("RundivoBench"));
    zvSetGeneralSetting(QStringLiteral("skin/componentsdir"), libraryRoot());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
