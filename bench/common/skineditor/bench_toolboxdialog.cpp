// The components toolbox on a large library made once in the build folder: 300 packages with
// 200 KB previews, 2,000 icons (SVG and PNG, 300 with state files) and 100 Lottie files, every
// category shown. Offscreen into a QImage: from the editor's request (scan, then show) to the
// first painted frame and to the frame where every shown tile has its picture; the components
// and icons views scrolled row by row and page by page; the size slider swept from 80 to 250; a
// tab switch; the worst lateness of a 5 ms GUI-thread timer. The baselines follow the literal
// path: the scan on the GUI thread before the first frame, each preview rescaled at every paint,
// the shown icons' pictures rendered on the GUI thread. The toolbox opens twice: by itself in a
// process that has painted nothing yet, and from a shown editor window, as the user opens it.
#include "benchskineditorapp.h"
#include "support/benchsmoke.h"

#include "app/gui/zvapplication.h"
#include "config/zvconfigmaps.h"
#include "skin/model/skinmodel2.h"
#include "skineditor/toolboxdialog/comptoolboxthumbnail.h"
#include "skineditor/toolboxdialog/dialogskinwidgets.h"
#include "skineditor/toolboxdialog/itemsthumbnailview.h"
#include "skineditor/toolboxdialog/widgetscategoriesview.h"
#include "skineditor/window/dialogskin2.h"
#include "support/benchwait.h"
#include "system/zvgeneralsettings.h"
#include "toolbox/library/componentlibrary.h"
#include "toolbox/package/componentpackage.h"
#include "toolbox/package/componentpicturequeue.h"
#include "toolbox/package/componentpictures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>

namespace {
QString libraryRoot() { return QCoreApplication::applicationDirPath() + QStringLiteral("/toolboxbench"); }

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

QImage noise(int side, quint32 seed)
{
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator gen(seed);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = 0xff000000u | (gen.generate() & 0x3f3f3f3fu);
    }
    return image;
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
    const QImage preview = noise(250, 1);
    for (int i = 0; i < 300; ++i) {
        const QString category = QStringLiteral("Category%1").arg(i % 10);
        root.mkpath(category);
        const QByteArray xml = "<?xml version='1.0' encoding='utf-8'?>\n<skin><elements/></skin>";
        writeNewComponentPackage(root.filePath(QStringLiteral("%1/c%2.zvskc").arg(category).arg(i)), xml, preview,
                                 newComponentInfo(QStringLiteral("Component %1").arg(i), QStringLiteral("Bench")));
    }
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'><path d='M4 4h16v16H4z' "
                           "fill='#336699'/><circle cx='12' cy='12' r='5' fill='#fff'/></svg>";
    const QByteArray png = pngBytes(noise(96, 2));
    for (int i = 0; i < 2000; ++i) {
        const QString category = QStringLiteral("Category%1").arg(i % 10);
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
        writeFile(root.filePath(QStringLiteral("Category%1/anim%2.json").arg(i % 10).arg(i)), "{\"v\":\"5.7.4\"}");
    writeFile(root.filePath(QStringLiteral("complete")), "yes");
}

// The worst lateness of a 5 ms timer on the GUI thread, and the most processor time the thread
// used between two ticks: on a busy machine the lateness also counts the time the thread waited
// for a core, the processor time only the thread's own work. The bench's own renders into a
// QImage are the measuring instrument, not the toolbox's work: the window has painted itself by
// then, so their time is left out of both, and reported on its own.
struct StallProbe
{
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 lastBusy = 0;
    qint64 worst = 0;
    qint64 worstBusy = 0;
    qint64 worstWithRenders = 0;
    qint64 renderWall = 0; // bench renders since the last tick
    qint64 renderBusy = 0;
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
            worstWithRenders = qMax(worstWithRenders, now - last - 5000000);
            worst = qMax(worst, now - last - renderWall - 5000000);
            worstBusy = qMax(worstBusy, busy - lastBusy - renderBusy);
            last = now;
            lastBusy = busy;
            renderWall = 0;
            renderBusy = 0;
        });
        clock.start();
        lastBusy = threadNanoseconds();
        timer.start();
    }
    void leaveOut(qint64 wall, qint64 busy)
    {
        renderWall += wall;
        renderBusy += busy;
    }
};

struct Stats
{
    QList<double> ms;
    void add(qint64 ns) { ms.append(double(ns) / 1e6); }
    double at(double q)
    {
        if (ms.isEmpty())
            return 0;
        std::sort(ms.begin(), ms.end());
        return ms.at(qMin(ms.size() - 1, int(q * ms.size())));
    }
    void report(benchmark::State &state, const std::string &name)
    {
        state.counters[name + "_median_ms"] = at(0.5);
        state.counters[name + "_p95_ms"] = at(0.95);
    }
};

// One offscreen frame of a widget: the events that paint the window, then the bench's copy of
// it, which the probe leaves out.
qint64 frame(QWidget *widget, QImage &into, StallProbe *probe = nullptr)
{
    QElapsedTimer t;
    t.start();
    QCoreApplication::processEvents();
    const qint64 renderStart = t.nsecsElapsed();
    const qint64 busyStart = StallProbe::threadNanoseconds();
    into.fill(Qt::black);
    widget->render(&into);
    const qint64 total = t.nsecsElapsed();
    if (probe)
        probe->leaveOut(total - renderStart, StallProbe::threadNanoseconds() - busyStart);
    return total;
}

bool allShownHavePictures(WidgetsThumbnailView *view)
{
    for (WidgetThumbnail *tile : view->thumbnails) {
        if (tile->isVisible() && !tile->widget->preview.isNull() && !tile->hasPicture())
            return false;
    }
    return true;
}

struct OpenTimes
{
    qint64 firstFrame = 0;
    qint64 allPictures = 0;
    qint64 worstStall = 0;
    qint64 worstBusy = 0;
    qint64 worstWithRenders = 0;
};

// From the request to the first frame, then every category shown (the bench library has no
// built-in one, so none is active after the scan) and on to the frame where every shown tile
// has its picture. The probe ticks once more after that frame, so the last stretch counts too.
OpenTimes measureOpen(DialogSkinWidgets *toolbox, QImage &image, const std::function<void()> &request)
{
    OpenTimes times;
    StallProbe probe;
    QElapsedTimer clock;
    clock.start();
    request();
    frame(toolbox, image, &probe);
    times.firstFrame = clock.nsecsElapsed();
    benchWaitFor([toolbox] { return toolbox->library()->isScanned(); }, 600000);
    toolbox->categoriesView->selectAllCategories();
    benchWaitFor([toolbox] { return allShownHavePictures(toolbox->widgetsView); }, 600000);
    frame(toolbox, image, &probe);
    times.allPictures = clock.nsecsElapsed();
    const qint64 tick = probe.last;
    benchWaitFor([&probe, tick] { return probe.last != tick; }, 600000);
    times.worstStall = probe.worst;
    times.worstBusy = probe.worstBusy;
    times.worstWithRenders = probe.worstWithRenders;
    return times;
}

struct OpenStats
{
    Stats first, all, stall, busy, withRenders;
    void add(const OpenTimes &t)
    {
        first.add(t.firstFrame);
        all.add(t.allPictures);
        stall.add(t.worstStall);
        busy.add(t.worstBusy);
        withRenders.add(t.worstWithRenders);
    }
    void report(benchmark::State &state)
    {
        first.report(state, "first_frame");
        all.report(state, "every_shown_picture");
        state.counters["worst_stall_ms"] = stall.at(1.0);
        state.counters["worst_busy_ms"] = busy.at(1.0);
        state.counters["worst_stall_with_bench_renders_ms"] = withRenders.at(1.0);
    }
};

std::unique_ptr<DialogSkinWidgets> openToolbox(QImage &image, OpenTimes *times = nullptr)
{
    // The editor window builds its toolbox with itself; the request starts at the scan.
    auto toolbox = std::make_unique<DialogSkinWidgets>(nullptr, QSharedPointer<ZvProject>(),
                                                       QSharedPointer<SkinModel2>(new SkinModel2()));
    toolbox->library()->setThreadCount(2);
    toolbox->pictureQueue()->setThreadCount(2);
    toolbox->resize(1600, 1000);
    QCoreApplication::processEvents();
    DialogSkinWidgets *box = toolbox.get();
    const OpenTimes t = measureOpen(box, image, [box] {
        box->updateItemsLists();
        box->show();
    });
    if (times)
        *times = t;
    return toolbox;
}

void BM_OpenToolbox(benchmark::State &state)
{
    makeLibrary();
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    OpenStats stats;
    for (auto _ : state) {
        OpenTimes t;
        auto toolbox = openToolbox(image, &t);
        stats.add(t);
    }
    stats.report(state);
    state.counters["peak_resident_MiB"] = double(residentKiB()) / 1024.0;
}
BENCHMARK(BM_OpenToolbox)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(benchCount(3));

// The user's path: the editor window is shown and painted, then its toolbox command runs.
void BM_OpenToolboxFromEditor(benchmark::State &state)
{
    makeLibrary();
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    OpenStats stats;
    for (auto _ : state) {
        std::unique_ptr<DialogSkin2> editor(new DialogSkin2(nullptr, QSharedPointer<ZvProject>(), true, false));
        editor->setAttribute(Qt::WA_DeleteOnClose, false);
        editor->resize(1600, 1000);
        editor->show();
        frame(editor.get(), image);
        DialogSkinWidgets *toolbox = editor->componentsToolbox();
        toolbox->library()->setThreadCount(2);
        toolbox->pictureQueue()->setThreadCount(2);
        toolbox->resize(1600, 1000);
        QCoreApplication::processEvents();
        DialogSkin2 *window = editor.get();
        stats.add(measureOpen(toolbox, image, [window] { window->slotWidgetsToolbox(); }));
        toolbox->hide();
    }
    stats.report(state);
}
BENCHMARK(BM_OpenToolboxFromEditor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(benchCount(3));

// The baseline of the open, the literal path: the library is scanned on the GUI thread before the
// window shows (each package read and its full preview decoded, each icon's state files looked
// up), and the first frame waits for it.
void BM_OpenBaselineSynchronousScan(benchmark::State &state)
{
    makeLibrary();
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    Stats first, stall;
    for (auto _ : state) {
        auto toolbox = std::make_unique<DialogSkinWidgets>(nullptr, QSharedPointer<ZvProject>(),
                                                           QSharedPointer<SkinModel2>(new SkinModel2()));
        toolbox->resize(1600, 1000);
        QCoreApplication::processEvents();
        StallProbe probe;
        QElapsedTimer clock;
        clock.start();
        QList<QImage> previews;
        for (const auto &entry : ComponentLibrary::getSkinWidgetsCategoriesFolders()) {
            const QDir dir(libraryRoot() + QLatin1Char('/') + entry.first);
            for (const QFileInfo &file : dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
                if (file.suffix() == QLatin1String("zvskc")) {
                    previews.append(decodeComponentPicture(readComponentPackage(file.filePath()).previewPng));
                } else if (file.suffix() != QLatin1String("json") &&
                           !ComponentLibrary::isIconStateFile(file.fileName().section(QLatin1Char('.'), 0, 0))) {
                    QString normal, over, active;
                    ComponentLibrary::getIconFilenames(file, normal, over, active);
                }
            }
        }
        toolbox->show();
        frame(toolbox.get(), image, &probe);
        first.add(clock.nsecsElapsed());
        const qint64 tick = probe.last;
        benchWaitFor([&probe, tick] { return probe.last != tick; }, 600000);
        stall.add(probe.worst);
    }
    first.report(state, "first_frame");
    state.counters["worst_stall_ms"] = stall.at(1.0);
}
BENCHMARK(BM_OpenBaselineSynchronousScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(benchCount(3));

// The Icons tab shown for the first time: through the picture queue, and, as the baseline, with
// the shown tiles' pictures rendered on the GUI thread as they show.
void BM_IconsFirstShown(benchmark::State &state)
{
    makeLibrary();
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    Stats queued, onGuiThread;
    for (auto _ : state) {
        auto toolbox = openToolbox(image);
        QElapsedTimer t;
        t.start();
        toolbox->tabWidget->setCurrentIndex(1);
        frame(toolbox.get(), image);
        queued.add(t.nsecsElapsed());
        t.restart();
        for (IconThumbnail *tile : toolbox->iconsView->thumbnails) {
            if (!tile->isVisible())
                continue;
            const QString files[] = { tile->icon->filename, tile->icon->overFilename, tile->icon->activeFilename };
            for (int picture = IconThumbnail::Normal; picture <= IconThumbnail::Active; ++picture) {
                if (!files[picture].isEmpty())
                    tile->pictureArrived(
                        picture, ComponentPictures::iconStatePicture(files[picture], tile->icon->fileType,
                                                                     tile->labelSize, tile->devicePixelRatioF()));
            }
        }
        frame(toolbox.get(), image);
        onGuiThread.add(t.nsecsElapsed());
    }
    queued.report(state, "tab_switch_queued");
    onGuiThread.report(state, "baseline_pictures_on_gui_thread");
}
BENCHMARK(BM_IconsFirstShown)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(benchCount(3));

// Scrolls a view row by row, then page by page, and paints the viewport after each step. Each
// step's wall time, and the GUI thread's processor time for it (a loaded machine inflates the
// first with the waits for a core).
struct FrameStats
{
    Stats wall, busy;
    void report(benchmark::State &state, const std::string &name)
    {
        wall.report(state, name);
        busy.report(state, name + "_cpu");
    }
};

template <typename Step> void timedFrame(FrameStats &into, Step step)
{
    QElapsedTimer t;
    t.start();
    const qint64 busy = StallProbe::threadNanoseconds();
    step();
    into.wall.add(t.nsecsElapsed());
    into.busy.add(StallProbe::threadNanoseconds() - busy);
}

void scrollFrames(ItemsThumbnailView *view, FrameStats &rows, FrameStats &pages, StallProbe &probe)
{
    QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar *bar = view->verticalScrollBar();
    for (int v = 0; v <= bar->maximum(); ++v) {
        timedFrame(rows, [&] {
            bar->setValue(v);
            frame(view->viewport(), image, &probe);
        });
    }
    for (int v = bar->maximum(); v >= 0; v -= bar->pageStep()) {
        timedFrame(pages, [&] {
            bar->setValue(v);
            frame(view->viewport(), image, &probe);
        });
    }
}

void BM_Scroll(benchmark::State &state)
{
    makeLibrary();
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    auto toolbox = openToolbox(image);
    FrameStats rows, pages, iconRows, iconPages;
    qint64 worst = 0, worstBusy = 0;
    for (auto _ : state) {
        StallProbe probe;
        toolbox->tabWidget->setCurrentIndex(0);
        scrollFrames(toolbox->widgetsView, rows, pages, probe);
        toolbox->tabWidget->setCurrentIndex(1);
        scrollFrames(toolbox->iconsView, iconRows, iconPages, probe);
        worst = qMax(worst, probe.worst);
        worstBusy = qMax(worstBusy, probe.worstBusy);
    }
    rows.report(state, "components_row");
    pages.report(state, "components_page");
    iconRows.report(state, "icons_row");
    iconPages.report(state, "icons_page");
    state.counters["worst_stall_ms"] = double(worst) / 1e6;
    state.counters["worst_busy_ms"] = double(worstBusy) / 1e6;
}
BENCHMARK(BM_Scroll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(benchCount(2));

// The baseline: the shown rows painted with every preview rescaled at paint time.
void BM_ScrollBaselineRescaleAtPaint(benchmark::State &state)
{
    makeLibrary();
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    auto toolbox = openToolbox(image);
    WidgetsThumbnailView *view = toolbox->widgetsView;
    QImage frameImage(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    Stats rows;
    for (auto _ : state) {
        QScrollBar *bar = view->verticalScrollBar();
        for (int v = 0; v <= bar->maximum(); ++v) {
            QElapsedTimer t;
            t.start();
            bar->setValue(v);
            QCoreApplication::processEvents();
            frameImage.fill(Qt::black);
            QPainter painter(&frameImage);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            for (WidgetThumbnail *tile : view->thumbnails) {
                if (!tile->isVisible())
                    continue;
                const QImage full = tile->widget->fullPreview();
                const QRect fit = ComponentPictures::fitComponentPreview(full.size(), tile->size());
                painter.drawImage(fit.translated(tile->pos()),
                                  full.scaled(fit.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            }
            rows.add(t.nsecsElapsed());
        }
    }
    rows.report(state, "components_row");
}
BENCHMARK(BM_ScrollBaselineRescaleAtPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(benchCount(2));

void BM_SliderSweepAndTabSwitch(benchmark::State &state)
{
    makeLibrary();
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    auto toolbox = openToolbox(image);
    FrameStats sweep, tabs;
    qint64 worst = 0, worstBusy = 0;
    for (auto _ : state) {
        StallProbe probe;
        for (int v = 80; v <= 250; ++v) {
            timedFrame(sweep, [&] {
                toolbox->thumbSizeSlider->setValue(v);
                frame(toolbox.get(), image, &probe);
            });
        }
        for (int i = 0; i < 6; ++i) {
            timedFrame(tabs, [&] {
                toolbox->tabWidget->setCurrentIndex((i + 1) % 3);
                frame(toolbox.get(), image, &probe);
            });
        }
        worst = qMax(worst, probe.worst);
        worstBusy = qMax(worstBusy, probe.worstBusy);
    }
    sweep.report(state, "slider_step");
    tabs.report(state, "tab_switch");
    state.counters["worst_stall_ms"] = double(worst) / 1e6;
    state.counters["worst_busy_ms"] = double(worstBusy) / 1e6;
}
BENCHMARK(BM_SliderSweepAndTabSwitch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(benchCount(2));

} // namespace

int main(int argc, char **argv)
{
    return runSkinEditorBench(argc, argv,
                              [] { zvSetGeneralSetting(QStringLiteral("skin/componentsdir"), libraryRoot()); });
}
