// The image viewer as the user drives it, offscreen: a 1600 x 1000 viewer
// rendered into a QImage per frame. Fixtures (made once into the build folder):
// a 20000 x 10000 tiled TIFF with a pyramid (our writer, 512 tiles) loaded lazily,
// and a 6000 x 4000 JPEG loaded plain and tiled. Each case runs with processing
// off and with crop, levels, sharpening (60, 1.2) and two feathered masks.
//   pan:      bar steps of a tenth of the view at the fitting zoom, 0.25, 1 and 3
//   zoom:     the zoom steps from the fitting zoom to 400 % and back (first and final frame)
//   cold:     a freshly opened 200 MP tiled image to its first frame
//   repaint:  a repaint without regeneration (what a crop drag costs)
//   edit:     a levels change at the fitting zoom: the whole view processed again
//   wheel:    a wheel event over the image
//   literal:  the whole-image pre-scale and a screen conversion per paint (the baseline)
//   floor:    the tiled painter drawing the same view raw from the pyramid
// Counters: median and 95th percentile per frame, the GUI thread's worst stall
// (a 5 ms timer's lateness), peak memory against the tile-cache limit.
#include <benchmark/benchmark.h>

#include "../../benchpicture.h"
#include "config/zvconfigmaps.h"
#include "core/zvimage.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectlevels.h"
#include "project/config/rdvconfigobjectmasks.h"
#include "project/config/rdvconfigobjectsharpen.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/elements/zvobjectelementmaskpoly.h"
#include "project/model/zvobjectproject.h"
#include "support/benchsmoke.h"
#include "tiled/zvimagepainter.h"
#include "tiled/zvtiledimage.h"
#include "tiled/zvtiledimagemanager.h"
#include "viewer/zvobjectimageviewer.h"
#include "viewer/zvobjectimagewidget.h"
#include "viewer/zvviewerlevels.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QScrollBar>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const QSize viewSize(1600, 1000);

long peakRssMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6)) / 1024;
    return 0;
}

// Fine procedural detail: a little checker of 3 pixels over smooth colour.
void paintDetail(uchar *d, int x, int y, int n)
{
    for (int i = 0; i < n; ++i, ++x, d += 4) {
        const int fine = ((x / 3 + y / 3) & 1) ? 24 : -24;
        d[0] = uchar(qBound(0, 128 + int(90 * std::sin(x * 0.0007)) + fine, 255));
        d[1] = uchar(qBound(0, 128 + int(90 * std::cos(y * 0.0011)) + fine, 255));
        d[2] = uchar(qBound(0, 128 + int(80 * std::sin((x + y) * 0.0005)) - fine, 255));
        d[3] = 255;
    }
}

QString fixtureDir()
{
    const QString dir = QString::fromUtf8(ZV_BENCH_FIXTURES);
    QDir().mkpath(dir);
    return dir;
}

QString bigTiff()
{
    // A smoke run's is a tenth of the size in pixels.
    const int width = benchSize(20000, 6000), height = benchSize(10000, 3000);
    const QString name = QStringLiteral("/big_%1x%2").arg(width).arg(height);
    const QString path = fixtureDir() + name + QStringLiteral(".tif");
    if (QFileInfo::exists(path))
        return path;
    ZvTiledImage image;
    image.init(width, height, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    for (int y = 0; y < image.height(); ++y) {
        if ((y & 511) == 0)
            image.lockRow(y);
        for (int x0 = 0; x0 < image.width(); x0 += 512)
            paintDetail(image.data(unsigned(x0), unsigned(y), true), x0, y, std::min(512, image.width() - x0));
        if ((y & 511) == 511 || y == image.height() - 1) {
            image.unlockRow(y);
            image.cleanCache();
        }
    }
    image.buildPyramid({});
    image.m_options.insert("compress", "deflate");
    const QString part = fixtureDir() + name + QStringLiteral(".part.tif");
    if (!image.save(part, {}))
        qFatal("cannot write %s", qPrintable(part));
    QFile::rename(part, path);
    return path;
}

QString photoJpeg()
{
    // A smoke run's is a sixth of the size in pixels: on a busy machine the full photo's decode in
    // every case took the run past its bound.
    const int width = benchSize(6000, 2400), height = benchSize(4000, 1600);
    const QString path = fixtureDir() + QStringLiteral("/photo_%1x%2.jpg").arg(width).arg(height);
    if (QFileInfo::exists(path))
        return path;
    ZvImage image(width, height, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    paintBenchPicture(&image);
    const ZvResult<> saved = image.save(path, {});
    if (!saved)
        qFatal("cannot write the bench photo %s: %s", qPrintable(path), qPrintable(saved.error()));
    return path;
}

QSharedPointer<ZvImage> loadImage(const QString &path, bool tiled)
{
    QSharedPointer<ZvImage> image =
        tiled ? QSharedPointer<ZvImage>(new ZvTiledImage) : QSharedPointer<ZvImage>::create();
    image->m_options.insert("lazyload", true);
    image->load(path, {});
    return image;
}

QSharedPointer<ZvObjectProject> benchProject(QSize imageSize, bool processing)
{
    auto project = QSharedPointer<ZvObjectProject>::create();
    (void)project->load(QStringLiteral(":/resources/new_project.rdvx"), {});
    project->init(1, 1, 1, 1);
    RdvConfigObjectImageProcessing *p = project->config->imageProcessing;
    p->crop->setEnable(processing);
    p->levels->setEnable(processing);
    p->sharpen->setEnable(processing);
    p->masks->setEnable(processing);
    p->transform->setEnable(false);
    if (processing) {
        const int w = imageSize.width();
        const int h = imageSize.height();
        p->crop->setXpos(w / 20);
        p->crop->setYpos(h / 20);
        p->crop->setWidth(w - w / 10);
        p->crop->setHeight(h - h / 10);
        p->levels->setBlackPoint(12);
        p->levels->setGamma(1.2f);
        p->levels->setWhitePoint(240);
        p->sharpen->setAmount(60);
        p->sharpen->setRadius(1.2);
        p->sharpen->setThreshold(0);
        p->masks->setFeather(12);
        p->masks->setColor(QColor(255, 255, 255));
        for (int k = 0; k < 2; ++k) {
            auto poly = QSharedPointer<ZvObjectElementMaskPoly>::create();
            const int x0 = w / 8 + k * w / 2;
            poly->points = QPolygon({ QPoint(x0, h / 8), QPoint(x0 + w / 4, h / 6), QPoint(x0 + w / 6, h / 3) });
            project->elements.append(poly);
        }
    }
    return project;
}

struct Stats
{
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    double percentile(double q) const
    {
        if (ms.empty())
            return 0;
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        return s[std::min(s.size() - 1, size_t(q * double(s.size() - 1) + 0.5))];
    }
};

// The longest gap between ticks of a 5 ms timer on the GUI thread, beyond its interval.
class StallProbe : public QObject
{
public:
    StallProbe()
    {
        timer.setInterval(5);
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, this, [this]() {
            const qint64 now = clock.nsecsElapsed();
            if (last > 0)
                worst = std::max(worst, double(now - last) / 1e6 - 5.0);
            last = now;
        });
        clock.start();
        timer.start();
    }
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    double worst = 0;
};

struct Fixture
{
    QString name;
    QString (*make)(); // the fixture's file, made on first use
    bool tiled;
    QString path() const { return make(); }
};

std::vector<Fixture> fixtures;

float fitZoom(const ZvImage &image)
{
    return std::min(float(viewSize.width() - 40) / float(image.width()),
                    float(viewSize.height() - 40) / float(image.height()));
}

struct Session
{
    QSharedPointer<ZvObjectProject> project;
    std::unique_ptr<ZvObjectImageViewer> viewer;
    QSharedPointer<ZvImage> image;
    QImage frame{ viewSize, QImage::Format_ARGB32_Premultiplied };

    // zoom 0: open at 100 %; below 0: at the fitting zoom.
    Session(const Fixture &f, bool processing, float openZoom = 0.0f)
    {
        image = loadImage(f.path(), f.tiled);
        project = benchProject(QSize(image->width(), image->height()), processing);
        viewer = std::make_unique<ZvObjectImageViewer>(project, nullptr);
        viewer->resize(viewSize);
        viewer->show();
        QApplication::processEvents();
        if (openZoom < 0)
            viewer->setZoom(fitZoom(*image));
        viewer->setImage(image);
    }
    void render() { viewer->render(&frame); }
    // Lets refinements (levels, tiles) arrive and be shown.
    void settle(int maxMs = 20000)
    {
        QElapsedTimer t;
        t.start();
        ZvViewerLevels *levels = viewer->imageLevels();
        while (t.elapsed() < maxMs) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            const int before = viewer->counters.visibleImages;
            QThread::msleep(20);
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            if (!levels->chainRunning() && before == viewer->counters.visibleImages)
                break;
        }
    }
};

void report(benchmark::State &state, const Stats &s, const StallProbe *probe = nullptr)
{
    state.counters["median ms"] = s.percentile(0.5);
    state.counters["p95 ms"] = s.percentile(0.95);
    if (probe)
        state.counters["worst stall ms"] = probe->worst;
    state.counters["peak RSS MiB"] = double(peakRssMiB());
    state.counters["cache limit MiB"] = double(tiledImageManager->memoryLimit());
}

// One timed frame: the change, then the view rendered; then the events it left.
void timedFrame(benchmark::State &state, Session &s, Stats &stats, const std::function<void()> &change)
{
    QElapsedTimer t;
    t.start();
    change();
    s.render();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    stats.add(ms);
    state.SetIterationTime(ms / 1000.0);
    QApplication::processEvents();
}

void pan(benchmark::State &state, Fixture f, bool processing, float zoomOrFit)
{
    Session s(f, processing);
    const float zoom = zoomOrFit > 0 ? zoomOrFit : fitZoom(*s.image);
    s.viewer->setZoom(zoom);
    s.settle();
    QScrollBar *bar = s.viewer->horizontalBar()->isHidden() ? s.viewer->verticalBar() : s.viewer->horizontalBar();
    // A range shorter than the step (24 MP at 0.25 has 40 pixels to scroll) is stepped by its
    // whole length, so that every step shows a new frame.
    const int step = std::max(1, std::min(bar->pageStep() / 10, bar->maximum()));
    Stats stats;
    StallProbe probe;
    for (auto _ : state) {
        int next = bar->value() + step;
        if (next > bar->maximum() || bar->isHidden())
            next = 0;
        timedFrame(state, s, stats, [&]() {
            if (bar->isHidden())
                s.viewer->generateVisibleImage(true); // nothing to scroll at the fitting zoom: one frame
            else
                bar->setValue(next);
        });
    }
    report(state, stats, &probe);
    state.counters["kept pictures"] = s.viewer->counters.keptPictures;
    state.counters["reused pictures"] = s.viewer->counters.reusedPictures;
}

// What a drag of the levels' gamma costs at the fitting zoom: nothing of the last picture
// can be kept, the view is processed whole.
void edit(benchmark::State &state, Fixture f)
{
    Session s(f, true);
    s.viewer->setZoom(fitZoom(*s.image));
    s.settle();
    RdvConfigObjectLevels *levels = s.project->config->imageProcessing->levels;
    Stats stats;
    StallProbe probe;
    int k = 0;
    for (auto _ : state) {
        timedFrame(state, s, stats, [&]() {
            levels->setGamma((k++ & 1) ? 1.2f : 1.25f);
            s.viewer->updateImage();
        });
    }
    report(state, stats, &probe);
}

// The zoom box's entries after "Fit".
const std::vector<float> zoomSteps = { 0.10f, 0.15f, 0.25f, 0.33f, 0.50f, 0.66f, 1.0f, 2.0f, 3.0f, 4.0f };

void zoomLadder(benchmark::State &state, Fixture f, bool processing)
{
    Session s(f, processing);
    const float fit = fitZoom(*s.image);
    std::vector<float> ladder{ fit };
    for (float z : zoomSteps)
        if (z > fit)
            ladder.push_back(z);
    for (size_t i = ladder.size() - 1; i-- > 0;)
        ladder.push_back(ladder[i]);
    s.viewer->setZoom(fit);
    s.settle();
    Stats first;
    Stats final;
    StallProbe probe;
    for (auto _ : state) {
        for (size_t i = 1; i < ladder.size(); ++i) {
            QElapsedTimer t;
            t.start();
            s.viewer->setZoom(ladder[i]);
            s.render();
            first.add(double(t.nsecsElapsed()) / 1e6);
            s.settle();
            s.render();
            final.add(double(t.nsecsElapsed()) / 1e6);
        }
        state.SetIterationTime(0.001);
    }
    report(state, first, &probe);
    state.counters["final median ms"] = final.percentile(0.5);
    state.counters["final p95 ms"] = final.percentile(0.95);
}

void cold(benchmark::State &state, Fixture f, bool processing)
{
    Stats stats;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        Session s(f, processing, -1.0f);
        s.render();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        stats.add(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    report(state, stats);
}

void repaint(benchmark::State &state, Fixture f, bool processing)
{
    Session s(f, processing);
    s.viewer->setZoom(1.0f);
    s.viewer->setViewerMode(ViewerModeCrop);
    s.settle();
    Stats stats;
    int k = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // A crop drag: the rulers' limits and a repaint, no new picture.
        emit s.viewer->getImageWidget()->signalCropChanging(QRect(100 + (k++ & 7), 100, 4000, 3000));
        s.render();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        stats.add(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    report(state, stats);
}

void wheel(benchmark::State &state, Fixture f)
{
    Session s(f, false);
    Stats stats;
    for (auto _ : state) {
        QWheelEvent e(QPointF(500, 400), QPointF(500, 400), QPoint(0, 120), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QElapsedTimer t;
        t.start();
        QApplication::sendEvent(s.viewer->getImageWidget(), &e);
        QApplication::processEvents();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        stats.add(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    report(state, stats);
    state.counters["pictures made"] = s.viewer->counters.visibleImages;
}

// What the viewer would do without the reduced levels: the whole image resampled
// for the zoom, then per frame the region processed and converted for the screen.
void literal(benchmark::State &state, Fixture f, bool processing, float zoom)
{
    const QSharedPointer<ZvImage> image = loadImage(f.path(), f.tiled);
    const QSharedPointer<ZvObjectProject> project = benchProject(QSize(image->width(), image->height()), processing);
    QElapsedTimer t;
    t.start();
    auto scaled = QSharedPointer<ZvImage>::create();
    scaled->scaled(image, {}, unsigned(zoom * image->width()), unsigned(zoom * image->height()));
    const double prescale = double(t.nsecsElapsed()) / 1e6;
    QImage frame(viewSize, QImage::Format_ARGB32_Premultiplied);
    Stats stats;
    int x = 0;
    for (auto _ : state) {
        t.restart();
        const QRect rect(x, 0, viewSize.width() - 40, viewSize.height() - 40);
        const QSharedPointer<ZvImage> visible = project->processImage(scaled, rect, zoom, 0, 0, 0, QPointF());
        QPainter painter(&frame);
        painter.drawImage(20, 20, visible->toQImageCms(QByteArray()));
        painter.end();
        x = (x + (viewSize.width() - 40) / 10) % std::max(1, scaled->width() - rect.width());
        const double ms = double(t.nsecsElapsed()) / 1e6;
        stats.add(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    report(state, stats);
    state.counters["prescale ms"] = prescale;
}

// The floor: the tiled painter drawing the view raw from the pyramid.
void floorPainter(benchmark::State &state, Fixture f, float zoomOrFit)
{
    const QSharedPointer<ZvImage> image = loadImage(f.path(), true);
    const float zoom = zoomOrFit > 0 ? zoomOrFit : fitZoom(*image);
    ZvImagePainter painter;
    QImage frame(viewSize, QImage::Format_ARGB32_Premultiplied);
    const QRect target(20, 20, viewSize.width() - 40, viewSize.height() - 40);
    const int srcW = int((viewSize.width() - 40) / zoom);
    const int srcH = int((viewSize.height() - 40) / zoom);
    int x = 0;
    Stats stats;
    const auto draw = [&]() {
        QPainter p(&frame);
        painter.paint(&p, image, QRect(x, 0, std::min(srcW, image->width()), std::min(srcH, image->height())), target,
                      2.0);
    };
    for (auto _ : state) {
        // Untimed: the tiles of this view come in first, so the timed draw has them all.
        for (int round = 0; round < 200; ++round) {
            draw();
            if (painter.pendingLoads() == 0)
                break;
            while (painter.pendingLoads() > 0)
                QThread::msleep(2);
        }
        QElapsedTimer t;
        t.start();
        draw();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        stats.add(ms);
        state.SetIterationTime(ms / 1000.0);
        x = (x + srcW / 10) % std::max(1, image->width() - srcW);
        QApplication::processEvents();
    }
    report(state, stats);
}

// Sharpening alone on a view-sized picture: the part of a frame no region choice can save.
void sharpenView(benchmark::State &state)
{
    auto view =
        QSharedPointer<ZvImage>::create(viewSize.width(), viewSize.height(), ZvImageFormat8, ZvColor(0, 0, 0, 1));
    paintBenchPicture(view.data());
    Stats stats;
    for (auto _ : state) {
        auto out = QSharedPointer<ZvImage>::create(view->width(), view->height(), view->format(), ZvColor(0, 0, 0, 1));
        QElapsedTimer t;
        t.start();
        view->applyUnsharpMask(out, 0.6f, 1.2f, 0.0f);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        stats.add(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    report(state, stats);
}

void registerAll()
{
    benchmark::RegisterBenchmark("sharpen/1600x1000", sharpenView)
        ->UseManualTime()
        ->Iterations(benchCount(30))
        ->Unit(benchmark::kMillisecond);
    for (const Fixture &f : fixtures) {
        for (bool processing : { false, true }) {
            const std::string tag = f.name.toStdString() + (processing ? "/processing" : "/plain");
            const std::vector<std::pair<std::string, float>> zooms = {
                { "fit", 0.0f }, { "0.25", 0.25f }, { "1", 1.0f }, { "3", 3.0f }
            };
            for (const auto &z : zooms)
                benchmark::RegisterBenchmark(("pan/" + tag + "/" + z.first).c_str(), pan, f, processing, z.second)
                    ->UseManualTime()
                    ->Iterations(benchCount(40))
                    ->Unit(benchmark::kMillisecond);
            if (processing)
                benchmark::RegisterBenchmark(("edit/" + tag + "/fit").c_str(), edit, f)
                    ->UseManualTime()
                    ->Iterations(benchCount(40))
                    ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("zoom/" + tag).c_str(), zoomLadder, f, processing)
                ->UseManualTime()
                ->Iterations(benchCount(1))
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("repaint/" + tag).c_str(), repaint, f, processing)
                ->UseManualTime()
                ->Iterations(benchCount(40))
                ->Unit(benchmark::kMillisecond);
            if (f.tiled && f.name.startsWith(QLatin1String("200MP")))
                benchmark::RegisterBenchmark(("cold/" + tag).c_str(), cold, f, processing)
                    ->UseManualTime()
                    ->Iterations(benchCount(2))
                    ->Unit(benchmark::kMillisecond);
            if (f.name != QLatin1String("24MP-tiled"))
                benchmark::RegisterBenchmark(("literal/" + tag + "/0.25").c_str(), literal, f, processing, 0.25f)
                    ->UseManualTime()
                    ->Iterations(benchCount(f.tiled ? 5 : 20))
                    ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark(("wheel/" + f.name.toStdString()).c_str(), wheel, f)
            ->UseManualTime()
            ->Iterations(benchCount(50))
            ->Unit(benchmark::kMillisecond);
        if (f.tiled)
            for (float z : { 0.0f, 0.25f })
                benchmark::RegisterBenchmark(("floor/" + f.name.toStdString() + (z > 0 ? "/0.25" : "/fit")).c_str(),
                                             floorPainter, f, z)
                    ->UseManualTime()
                    ->Iterations(benchCount(40))
                    ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type >= QtWarningMsg && !text.contains(QLatin1String("propagateSizeHints")))
            fprintf(stderr, "%s\n", qPrintable(text));
    });
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("ZevrinSoftware"));
    QCoreApplication::setApplicationName(QStringLiteral("RundivoBench"));
    initConfigMaps();
    initObjectConfigMaps();
    fixtures = { { QStringLiteral("24MP-plain"), photoJpeg, false },
                 { QStringLiteral("24MP-tiled"), photoJpeg, true },
                 { QStringLiteral("200MP-tiled"), bigTiff, true } };
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
