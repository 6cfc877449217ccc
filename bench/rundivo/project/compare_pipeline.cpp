// Export-size views and thumbnails of a project of 36 photographs
// (6000 x 4000 JPEG, quality 92), timed beside libvips on the same files.
//
//   compare_pipeline [runs]     default 5 runs per side
//   compare_pipeline thumbnails FOLDER
//                               loadThumbnails of every JPEG in FOLDER, one column each, then exits:
//                               timed from outside beside vipsthumbnail -s 256 on the same files
//
// Rows: updateRawCache to 1600-pixel views at quality 85 (first run and an
// unchanged second run), libvips' vips_thumbnail + vips_jpegsave of the same
// files (one file per core, and one file at a time with libvips' own
// threads), and loadThumbnails (time to the last thumbnail, longest block of
// the GUI thread while it runs). Built only where pkg-config finds vips; the
// fixtures are written once into the build folder.
// Before any Qt header: glib names a member "signals", which Qt defines as a keyword.
#include <vips/vips.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/zvimage.h"
#include "progress/zvprogress.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"

#include "../../benchpicture.h"
#include "support/benchwait.h"

namespace {

const int Files = 36;
const QSize View(1600, 1067);
const int Quality = 85;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QStringList fixtures()
{
    const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/pipeline_fixtures"));
    QDir().mkpath(dir.path());
    QStringList files;
    const QString first = dir.filePath(QStringLiteral("view_00.jpg"));
    if (!QFileInfo::exists(first)) {
        ZvImage picture(6000, 4000, ZvImageFormat8, ZvColor(0, 0, 0, -1));
        paintBenchPicture(&picture);
        picture.m_options.insert(QByteArrayLiteral("quality"), 92);
        auto image = QSharedPointer<ZvImage>::create();
        image->clone(picture);
        std::printf("writing fixtures...\n");
        if (const ZvResult<> saved = image->save(first, {}); !saved) {
            std::fprintf(stderr, "%s\n", qPrintable(saved.error()));
            std::exit(1);
        }
    }
    for (int i = 0; i < Files; ++i) {
        const QString name = dir.filePath(QStringLiteral("view_%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        if (!QFileInfo::exists(name))
            QFile::copy(first, name);
        files << name;
    }
    return files;
}

void vipsView(const QString &file)
{
    VipsImage *thumb = nullptr;
    const QByteArray path = file.toLocal8Bit();
    if (vips_thumbnail(path.constData(), &thumb, View.width(), "height", View.height(), nullptr) != 0)
        vips_error_exit(nullptr);
    void *out = nullptr;
    size_t size = 0;
    if (vips_jpegsave_buffer(thumb, &out, &size, "Q", Quality, nullptr) != 0)
        vips_error_exit(nullptr);
    g_free(out);
    g_object_unref(thumb);
}

// The thumbnails of a folder's pictures; the wait sleeps in the event loop.
int thumbnailsOf(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({ QStringLiteral("*.jpg") }, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        std::fprintf(stderr, "no pictures in %s\n", qPrintable(folder));
        return 2;
    }
    ZvObjectProject project;
    (void)project.load(QStringLiteral(":/resources/new_project.rdvx"), {});
    project.init(int(names.size()), 1, 1, 1);
    for (int i = 0; i < names.size(); ++i)
        project.images[i]->fileName = dir.absoluteFilePath(names[i]);
    QElapsedTimer t;
    t.start();
    // Stopped by the load's end, on this thread. The loop sleeps while it waits: processEvents
    // with a time limit never waits for events, and a spinning loop takes a core from the work.
    struct EndProgress : ZvProgress
    {
        QEventLoop loop;
        bool ended = false;
        void stop() override
        {
            ended = true;
            loop.quit();
        }
    };
    auto progress = QSharedPointer<EndProgress>::create();
    project.loadThumbnails(progress);
    if (!progress->ended)
        progress->loop.exec();
    int made = 0;
    for (const auto &image : project.images)
        made += image->thumbnailImage().width() == 256 ? 1 : 0;
    std::printf("%d thumbnails of %d in %.1f ms, %d threads\n", made, int(names.size()), t.nsecsElapsed() / 1e6,
                project.threadPool->maxThreadCount());
    return made == names.size() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "thumbnails") == 0) {
        initObjectConfigMaps();
        return thumbnailsOf(QString::fromLocal8Bit(argv[2]));
    }
    if (VIPS_INIT(argv[0]))
        vips_error_exit(nullptr);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    initObjectConfigMaps();
    const QStringList files = fixtures();

    ZvObjectProject project;
    (void)project.load(QStringLiteral(":/resources/new_project.rdvx"), {});
    project.init(Files, 1, 1, 1);
    for (int i = 0; i < Files; ++i)
        project.images[i]->fileName = files[i];

    std::vector<double> first, second, vipsParallel, vipsSerial;
    for (int r = 0; r < runs; ++r) {
        project.clearRawCache();
        QElapsedTimer t;
        t.start();
        project.updateRawCache(Quality, 0, true, View, QSize(-1, -1), PreviewNone, {});
        first.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        project.updateRawCache(Quality, 0, true, View, QSize(-1, -1), PreviewNone, {});
        second.push_back(t.nsecsElapsed() / 1e6);

        vips_concurrency_set(1);
        t.restart();
        QtConcurrent::blockingMap(files, [](const QString &f) { vipsView(f); });
        vipsParallel.push_back(t.nsecsElapsed() / 1e6);
        vips_concurrency_set(0);
        t.restart();
        for (const QString &f : files)
            vipsView(f);
        vipsSerial.push_back(t.nsecsElapsed() / 1e6);
    }
    const double vipsBest = qMin(median(vipsParallel), median(vipsSerial));
    std::printf("threads %d, %d runs, medians\n", QThread::idealThreadCount(), runs);
    std::printf("updateRawCache 36 x 24 MP -> 1600 q%d, first run   %9.1f ms\n", Quality, median(first));
    std::printf("updateRawCache unchanged second run              %9.3f ms\n", median(second));
    std::printf("libvips thumbnail+jpegsave, one file per core    %9.1f ms\n", median(vipsParallel));
    std::printf("libvips thumbnail+jpegsave, files in turn        %9.1f ms\n", median(vipsSerial));
    std::printf("ratio ours / libvips (better of the two)         %9.2f\n", median(first) / vipsBest);

    // Thumbnails: the time to the last one, and the longest stretch in which
    // the GUI thread did not get to a 1 ms timer.
    std::vector<double> toLast, longestBlock, refreshToLast;
    qint64 longestTick = 0;
    for (int r = 0; r < runs; ++r) {
        for (const auto &image : project.images) {
            std::lock_guard<std::mutex> lock(image->dataMutex);
            image->thumbnail = QImage();
        }
        auto progress = QSharedPointer<ZvProgress>::create();
        QElapsedTimer t;
        t.start();
        qint64 last = 0;
        qint64 longest = 0;
        QTimer probe;
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = t.nsecsElapsed();
            longest = qMax(longest, now - last);
            last = now;
        });
        QTimer tick;
        tick.setInterval(50);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            QElapsedTimer one;
            one.start();
            project.updateThumbnailsTimer();
            longestTick = qMax(longestTick, one.nsecsElapsed());
        });
        probe.start();
        tick.start();
        last = t.nsecsElapsed();
        project.loadThumbnails(progress);
        auto done = [&] {
            for (const auto &image : project.images) {
                if (image->thumbnailImage().isNull())
                    return false;
            }
            return true;
        };
        benchWaitFor(done, 600000);
        toLast.push_back(t.nsecsElapsed() / 1e6);
        longestBlock.push_back(longest / 1e6);
        project.threadPool->waitForDone();
        QCoreApplication::processEvents();
        // A refresh after an edit: the window's tick hands the stale images out.
        t.restart();
        project.updateThumbnails();
        benchWaitFor([&] { return !project.findUpdateThumbnail() && project.threadPool->activeThreadCount() == 0; },
                     600000);
        project.threadPool->waitForDone();
        refreshToLast.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("loadThumbnails 36 x 24 MP, time to the last       %9.1f ms\n", median(toLast));
    std::printf("longest GUI-thread block while it runs           %9.2f ms\n", median(longestBlock));
    std::printf("refresh of all 36 by the 50 ms tick, to the last  %9.1f ms\n", median(refreshToLast));
    std::printf("longest tick (updateThumbnailsTimer)             %9.3f ms\n", longestTick / 1e6);
    vips_shutdown();
    return 0;
}
