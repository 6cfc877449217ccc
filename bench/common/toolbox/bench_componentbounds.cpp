// Component packages made to cost: a package whose component.xml is 60 MB of tiny elements (under
// the 64 MB member cap, about 100 KB on disk), read and refused as an insert reads it; and a
// library of 300 packages, 40 of them with a preview of a 16 x 16 PNG followed by 60 MB of
// zeros, scanned to its end signal. Reports the refusal's time, the process's peak during the scan
// and its resident memory after the scan and after 50 full previews shown.
#include "media/zip/zipfile.h"
#include "support/benchsmoke.h"
#include "system/zvgeneralsettings.h"
#include "toolbox/library/componentlibrary.h"
#include "toolbox/package/componentpackage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

namespace {

QString benchRoot() { return QCoreApplication::applicationDirPath() + QStringLiteral("/componentbounds"); }
QString libraryRoot() { return benchRoot() + QStringLiteral("/library"); }
QString hostilePackage() { return benchRoot() + QStringLiteral("/tiny-elements.zvskc"); }

// Reads one figure from the process's status file: a line "VmRSS:   51200 kB" yields 51200.
// Returns 0 when the file can't be opened or lacks the field, so a zero counter means no reading.
qint64 statusKiB(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The colon is part of the match, so a longer field name that begins the same way is not
    // taken.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Starts the process's peak anew (Linux 4.0 and later), so that the peak is the scan's own.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // If the open fails nothing changes, and the peak still covers the process's earlier work,
    // such as making the packages.
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void writePackage(const QString &path, const QByteArray &xml, const QByteArray &preview, const QString &title)
{
    ZipFile zip;
    zip.addFile(xml, QStringLiteral("component.xml"));
    zip.addFile(preview, QStringLiteral("preview.png"));
    zip.addFile(newComponentInfo(title, QStringLiteral("Bench")), QStringLiteral("info.xml"));
    zip.save(path);
}

QByteArray smallPng(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(0xff336699u);
    return pngBytes(image);
}

// Made once; a marker file says it is complete.
void makeFiles()
{
    const QDir root(benchRoot());
    // Only the marker is checked, not the contents: after a change to the packages made below,
    // delete the folder or the old ones are used again.
    if (QFile::exists(root.filePath(QStringLiteral("complete"))))
        return;
    QDir(benchRoot()).removeRecursively();
    root.mkpath(QStringLiteral("library"));
    const QByteArray open = "<?xml version='1.0' encoding='utf-8'?>\n<skin><elements>";
    const QByteArray close = "</elements></skin>";
    // The empty element is four bytes long, so dividing 60 MiB by 4 gives 15,728,640 copies. One
    // short pattern repeated compresses very well, which keeps the package small.
    QByteArray tiny = open + QByteArray("<a/>").repeated(int((qint64(60) << 20) / 4)) + close;
    writePackage(hostilePackage(), tiny, smallPng(16), QStringLiteral("Tiny elements"));
    tiny.clear();

    const QByteArray element = "<element><type>text</type><id>e</id><text>lorem ipsum</text></element>";
    const QByteArray xml = open + element.repeated(100 * 1024 / element.size()) + close;
    const QByteArray preview = smallPng(200);
    // The PNG is complete before the zeros start, so the picture stays 16 x 16 while the member
    // unpacks to more than 60 MiB.
    const QByteArray bomb = smallPng(16) + QByteArray(60 << 20, '\0');
    for (int i = 0; i < 300; ++i) {
        const QString category = QStringLiteral("Category%1").arg(i % 10);
        QDir(libraryRoot()).mkpath(category);
        // Remainders 0 and 7 each occur 20 times in 300, which makes the 40 padded previews. They
        // fall into categories 0, 2, 5 and 7, ten in each.
        writePackage(QDir(libraryRoot()).filePath(QStringLiteral("%1/c%2.zvskc").arg(category).arg(i)), xml,
                     i % 15 == 0 || i % 15 == 7 ? bomb : preview, QStringLiteral("Component %1").arg(i));
    }
    // Written last, so an interrupted run leaves no marker and the next one starts over.
    QFile marker(root.filePath(QStringLiteral("complete")));
    if (marker.open(QIODevice::WriteOnly))
        marker.write("yes");
}

void BM_HostilePackageRefused(benchmark::State &state)
{
    makeFiles();
    double worst = 0;
    bool named = false;
    for (auto _ : state) {
        // A clock of its own catches the slowest single pass, which the benchmark's mean would
        // hide.
        QElapsedTimer clock;
        clock.start();
        const ComponentLibrary::WidgetXml result = ComponentLibrary::parseWidgetXml(hostilePackage());
        worst = qMax(worst, double(clock.nsecsElapsed()) / 1e9);
        // Counts as refused only when there is no document and the error contains the file's name.
        // It is assigned anew in each pass, so the counter shows the last one.
        named = result.document.isNull() && result.error.contains(QLatin1String("tiny-elements.zvskc"));
        if (state.iterations() == 0)
            state.SetLabel(result.error.toStdString());
    }
    state.counters["worst_s"] = worst;
    state.counters["refused_and_named"] = named ? 1 : 0;
    if (!named)
        state.SkipWithError("the package was not refused with its name");
}
BENCHMARK(BM_HostilePackageRefused)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(benchCount(5));

void BM_HostileLibraryScan(benchmark::State &state)
{
    makeFiles();
    // Has to follow makeFiles, whose 60 MiB buffers would otherwise count towards the peak when
    // the packages are made in this run.
    resetPeak();
    const qint64 before = statusKiB("VmRSS");
    qint64 after = 0;
    qint64 afterPreviews = 0;
    int widgets = 0;
    for (auto _ : state) {
        ComponentLibrary library;
        QEventLoop loop;
        QObject::connect(&library, &ComponentLibrary::scanFinished, &loop, &QEventLoop::quit);
        library.updateItemsLists();
        loop.exec();
        widgets = library.widgets().size();
        after = statusKiB("VmRSS");
        // The images are held until the pass ends, so the reading below includes up to 50 of them,
        // with the library still alive.
        QList<QImage> shown;
        for (int i = 0; i < 50 && i < widgets; ++i)
            shown << library.widgets().at(i)->fullPreview();
        afterPreviews = statusKiB("VmRSS");
    }
    state.counters["packages"] = widgets;
    state.counters["rss_MB_before"] = double(before) / 1024;
    state.counters["rss_MB_after_scan"] = double(after) / 1024;
    state.counters["rss_MB_after_previews"] = double(afterPreviews) / 1024;
    // Read after the loop, so the peak spans the previews as well as the scans.
    state.counters["peak_MB"] = double(statusKiB("VmHWM")) / 1024;
}
BENCHMARK(BM_HostileLibraryScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(benchCount(2));

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin when the application object is constructed, so this must come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName(QStringLiteral("RundivoBench"));
    // Points the library at the packages made here. The path comes from applicationDirPath(),
    // which needs the application object to exist.
    zvSetGeneralSetting(QStringLiteral("skin/componentsdir"), libraryRoot());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
