// The components toolbox on a large library made once in the build folder: 300 packages with
// 200 KB previews, 2,000 icons (SVG and PNG, 300 with state files) and 100 Lottie files, every
// category shown. Offscreen into a QImage: from the editor's request (scan, then show) to the
// first painted frame and to the frame where every shown tile has its picture; the components
// and icons views scrolled row by row and page by page; the size slider swept from 80 to 250; a
// tab switch; the worst lateness of a 5 ms GUI-thread timer. The baseline paints the same rows
// rescaling each preview at every paint, as a tile without a cached picture would. The toolbox
// opens twice: by itself in a process that has painted nothing yet, and from a shown editor
// window, as the user opens it.
#include "app/gui/zvapplication.h"
#include "app/shortcuts/commonshortcuts.h"
#include "app/shortcuts/zvglobalshortcuts.h"
#include "config/zvconfigmaps.h"
#include "skin/model/skinmodel2.h"
#include "skineditor/toolboxdialog/comptoolboxthumbnail.h"
#include "skineditor/toolboxdialog/dialogskinwidgets.h"
#include "skineditor/toolboxdialog/itemsthumbnailview.h"
#include "skineditor/toolboxdialog/widgetscategoriesview.h"
#include "skineditor/window/dialogskin2.h"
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
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace {
// The editor window needs the application's shortcut registry.
class BenchApplication : public ZvApplication
{
public:
    using ZvApplication::ZvApplication;
    QWidget *mainAppWindow() override { return nullptr; }
    ZvGlobalShortcuts *globalShortcuts() override { return &registry; }
    ZvGlobalShortcuts registry;
};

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
// for a core, the processor time only the thread's own work.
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

// One offscreen frame of a widget.
qint64 frame(QWidget *widget, QImage &into)
{
    QElapsedTimer t;
    t.start();
    QCoreApplication::processEvents();
    into.fill(Qt::black);
    widget->render(&into);
    return t.nsecsElapsed();
}

bool allShownHavePictures(WidgetsThumbnailView *view)
{
    for (WidgetThumbnail *tile : view->thumbnails) {
        if (tile->isVisible() && !tile->widget->preview.isNull() && !tile->hasPicture())
            return false;
    }
    return true;
}

std::unique_ptr<DialogSkinWidgets> openToolbox(QImage &image, qint64 *firstFrame, qint64 *allPictures,
                                               qint64 *worstStall, qint64 *worstBusy = nullptr)
{
    // The editor window builds its toolbox with itself; the request starts at the scan.
    auto toolbox = std::make_unique<DialogSkinWidgets>(nullptr, QSharedPointer<ZvProject>(),
                                                       QSharedPointer<SkinModel2>(new SkinModel2()));
    toolbox->library()->setThreadCount(2);
    toolbox->pictureQueue()->setThreadCount(2);
    toolbox->resize(1600, 1000);
    QCoreApplication::processEvents();
    StallProbe probe;
    QElapsedTimer clock;
    clock.start();
    toolbox->updateItemsLists();
    toolbox->show();
    frame(toolbox.get(), image);
    if (firstFrame)
        *firstFrame = clock.nsecsElapsed();
    while (!toolbox->library()->isScanned())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    toolbox->categoriesView->selectAllCategories();
    while (!allShownHavePictures(toolbox->widgetsView))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    frame(toolbox.get(), image);
    if (allPictures)
        *allPictures = clock.nsecsElapsed();
    if (worstStall)
        *worstStall = probe.worst;
    if (worstBusy)
        *worstBusy = probe.worstBusy;
    return toolbox;
}

void BM_OpenToolbox(benchmark::State &state)
{
    makeLibrary();
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    Stats first, all, stall, busy;
    for (auto _ : state) {
        qint64 a = 0, b = 0, c = 0, d = 0;
        auto toolbox = openToolbox(image, &a, &b, &c, &d);
        first.add(a);
        all.add(b);
        stall.add(c);
        busy.add(d);
    }
    first.report(state, "first_frame");
    all.report(state, "every_shown_picture");
    state.counters["worst_stall_ms"] = stall.at(1.0);
    state.counters["worst_busy_ms"] = busy.at(1.0);
    state.counters["peak_resident_MiB"] = double(residentKiB()) / 1024.0;
}
BENCHMARK(BM_OpenToolbox)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The user's path: the editor window is shown and painted, then its toolbox command runs.
void BM_OpenToolboxFromEditor(benchmark::State &state)
{
    makeLibrary();
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    Stats first, all, stall, busy;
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
        StallProbe probe;
        QElapsedTimer clock;
        clock.start();
        editor->slotWidgetsToolbox();
        frame(toolbox, image);
        first.add(clock.nsecsElapsed());
        while (!toolbox->library()->isScanned())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        toolbox->categoriesView->selectAllCategories();
        while (!allShownHavePictures(toolbox->widgetsView))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        frame(toolbox, image);
        all.add(clock.nsecsElapsed());
        stall.add(probe.worst);
        busy.add(probe.worstBusy);
        toolbox->hide();
    }
    first.report(state, "first_frame");
    all.report(state, "every_shown_picture");
    state.counters["worst_stall_ms"] = stall.at(1.0);
    state.counters["worst_busy_ms"] = busy.at(1.0);
}
BENCHMARK(BM_OpenToolboxFromEditor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Scrolls a view row by row, then page by page, and paints the viewport after each step.
void scrollFrames(ItemsThumbnailView *view, Stats &rows, Stats &pages)
{
    QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar *bar = view->verticalScrollBar();
    for (int v = 0; v <= bar->maximum(); ++v) {
        QElapsedTimer t;
        t.start();
        bar->setValue(v);
        frame(view->viewport(), image);
        rows.add(t.nsecsElapsed());
    }
    for (int v = bar->maximum(); v >= 0; v -= bar->pageStep()) {
        QElapsedTimer t;
        t.start();
        bar->setValue(v);
        frame(view->viewport(), image);
        pages.add(t.nsecsElapsed());
    }
}

void BM_Scroll(benchmark::State &state)
{
    makeLibrary();
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    auto toolbox = openToolbox(image, nullptr, nullptr, nullptr);
    Stats rows, pages, iconRows, iconPages;
    qint64 worst = 0;
    for (auto _ : state) {
        StallProbe probe;
        toolbox->tabWidget->setCurrentIndex(0);
        scrollFrames(toolbox->widgetsView, rows, pages);
        toolbox->tabWidget->setCurrentIndex(1);
        scrollFrames(toolbox->iconsView, iconRows, iconPages);
        worst = qMax(worst, probe.worst);
    }
    rows.report(state, "components_row");
    pages.report(state, "components_page");
    iconRows.report(state, "icons_row");
    iconPages.report(state, "icons_page");
    state.counters["worst_stall_ms"] = double(worst) / 1e6;
}
BENCHMARK(BM_Scroll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The baseline: the shown rows painted with every preview rescaled at paint time.
void BM_ScrollBaselineRescaleAtPaint(benchmark::State &state)
{
    makeLibrary();
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    auto toolbox = openToolbox(image, nullptr, nullptr, nullptr);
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
BENCHMARK(BM_ScrollBaselineRescaleAtPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_SliderSweepAndTabSwitch(benchmark::State &state)
{
    makeLibrary();
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    auto toolbox = openToolbox(image, nullptr, nullptr, nullptr);
    Stats sweep, tabs;
    qint64 worst = 0;
    for (auto _ : state) {
        StallProbe probe;
        for (int v = 80; v <= 250; ++v) {
            QElapsedTimer t;
            t.start();
            toolbox->thumbSizeSlider->setValue(v);
            frame(toolbox.get(), image);
            sweep.add(t.nsecsElapsed());
        }
        for (int i = 0; i < 6; ++i) {
            QElapsedTimer t;
            t.start();
            toolbox->tabWidget->setCurrentIndex((i + 1) % 3);
            frame(toolbox.get(), image);
            tabs.add(t.nsecsElapsed());
        }
        worst = qMax(worst, probe.worst);
    }
    sweep.report(state, "slider_step");
    tabs.report(state, "tab_switch");
    state.counters["worst_stall_ms"] = double(worst) / 1e6;
}
BENCHMARK(BM_SliderSweepAndTabSwitch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    BenchApplication app(argc, argv);
    initConfigMaps();
    registerCommonShortcuts(&app.registry);
    zvSetGeneralSetting(QStringLiteral("skin/componentsdir"), libraryRoot());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
