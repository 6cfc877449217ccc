// Background rendering of thumbnails: the whole grid with progress, the
// refresh passes of the window's tick, and edits made while workers render.
#include "support/pipelinetesting.h"

#include "progress/zvprogress.h"
#include "project/elements/zvobjectelementmaskpoly.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// Records what it is told and on which thread.
class RecordingProgress : public ZvProgress
{
public:
    void step() override
    {
        ZvProgress::step();
        threads.insert(QThread::currentThread());
    }
    void stop() override
    {
        ZvProgress::stop();
        stopped = true;
        threads.insert(QThread::currentThread());
    }
    // A set keeps one entry per thread, so twelve steps from one thread leave one entry, and a
    // call from a worker would add a second and fail the comparison in loadAllWithProgress.
    QSet<QThread *> threads;
    bool stopped = false;
};

// The column count is part of the file name, so grids of different widths can share m_dir: image 1
// of 2 is t_2_1.png, image 1 of 4 is t_4_1.png.
QSharedPointer<ZvObjectProject> gridProject(const QTemporaryDir &dir, int columns, QSize size = QSize(300, 200))
{
    auto project = newTestProject(columns, 1, 1);
    for (int i = 0; i < columns; ++i)
        addTestImage(*project, i, dir.filePath(QStringLiteral("t_%1_%2.png").arg(columns).arg(i)),
                     testPicture(size.width(), size.height()));
    return project;
}

// Runs refresh passes until nothing is stale and the pool is idle.
void refreshAll(ZvObjectProject &project)
{
    QDeadlineTimer deadline(30000);
    // Both conditions are needed: an image stops counting as stale when its job starts, so the
    // pool must also run empty. On the deadline the loop just ends, and the caller's checks decide
    // the result.
    while ((project.findUpdateThumbnail() || project.threadPool->activeThreadCount() > 0) && !deadline.hasExpired()) {
        project.updateThumbnailsTimer();
        QTest::qWait(2);
    }
    project.threadPool->waitForDone();
    QCoreApplication::processEvents();
}

} // namespace

class TestZvObjectThumbnails : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void loadAllWithProgress();
    void cancelStopsTheRest();
    void twoRequestsRenderOnce();
    void passUsesOnlyIdleThreads();
    void deletedFile();
    void destroyingWaitsForJobs();
    void destroyingLetsGoOfQueuedLoads();
    void editsWhileRendering();

private:
    QScopedPointer<ProjectTestScope> m_scope;
    QTemporaryDir m_dir;
};

void TestZvObjectThumbnails::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
}

void TestZvObjectThumbnails::loadAllWithProgress()
{
    const auto project = gridProject(m_dir, 12);
    auto progress = QSharedPointer<RecordingProgress>::create();
    project->loadThumbnails(progress);
    QCOMPARE(progress->label(), QStringLiteral("Loading Thumbnails"));
    QCOMPARE(progress->maximum(), 12);
    // The label and maximum above are read before any event runs, so loadThumbnails must set them
    // before it returns. This wait runs the event loop, which the steps need to reach this thread.
    QTRY_VERIFY_WITH_TIMEOUT(progress->stopped, 30000);
    QCOMPARE(progress->value(), 12);
    // Steps and the end arrive on the project's thread.
    QCOMPARE(progress->threads, (QSet<QThread *>{ QThread::currentThread() }));
    // Scaled to a width of 256, a 300 by 200 picture is 256 * 200 / 300 = 170.67 high, and the
    // expected height is that value cut to 170, not rounded to 171.
    for (const auto &image : project->images)
        QCOMPARE(image->thumbnailImage().size(), QSize(256, 170));
    // Every processor: the thumbnails render side by side on all of them.
    QCOMPARE(project->threadPool->maxThreadCount(), QThread::idealThreadCount());
    QCOMPARE(project->threadPool->threadPriority(), QThread::LowPriority);
    // The project time is the first image's file time ("$t").
    QCOMPARE(project->expandVariables(QStringLiteral("$t")),
             QLocale::system().toString(project->images[0]->recordedFileTime(), QLocale::ShortFormat));
}

void TestZvObjectThumbnails::cancelStopsTheRest()
{
    const auto project = gridProject(m_dir, 12);
    auto progress = QSharedPointer<RecordingProgress>::create();
    progress->setCanceled(true);
    project->loadThumbnails(progress);
    QTRY_VERIFY_WITH_TIMEOUT(progress->stopped, 30000);
    // Cancelled before the start: nothing renders, yet every entry is stepped and the end comes.
    int rendered = 0;
    for (const auto &image : project->images)
        rendered += image->thumbnailImage().isNull() ? 0 : 1;
    QCOMPARE(rendered, 0);
    QCOMPARE(progress->value(), 12);
}

void TestZvObjectThumbnails::twoRequestsRenderOnce()
{
    const auto project = gridProject(m_dir, 4);
    QList<QSharedPointer<QSignalSpy>> spies;
    for (const auto &image : project->images)
        spies << QSharedPointer<QSignalSpy>::create(image.data(), &ZvObjectImage::newThumbnail);
    // Both requests come before the first pass, so one job per image answers them together. A pass
    // between them could start a job for the first request and leave a second one due.
    project->updateThumbnails();
    project->updateThumbnails();
    refreshAll(*project);
    for (const auto &spy : spies)
        QCOMPARE(spy->count(), 1);
    QVERIFY(!project->findUpdateThumbnail());
}

void TestZvObjectThumbnails::passUsesOnlyIdleThreads()
{
    const auto project = gridProject(m_dir, 6);
    project->threadPool->setMaxThreadCount(2);
    // The first two jobs wait on their images' locks, so both threads stay busy.
    project->images[0]->mutex.lock();
    project->images[1]->mutex.lock();
    project->updateThumbnails();
    // An image is stamped when its job starts, not when it ends: the two blocked images already
    // have a time at or past the request, so they count as started.
    const qint64 request = project->thumbnailRequestTime;
    project->updateThumbnailsTimer();
    int started = 0;
    for (const auto &image : project->images)
        started += image->thumbnailTime.load() >= request ? 1 : 0;
    QCOMPARE(started, 2);
    QCOMPARE(project->findUpdateThumbnail(), project->images[2]);
    project->updateThumbnailsTimer(); // still no idle thread
    QCOMPARE(project->findUpdateThumbnail(), project->images[2]);
    // Unlock before refreshAll: its final waitForDone has no time limit and would block for good
    // on a job that waits for one of these locks.
    project->images[0]->mutex.unlock();
    project->images[1]->mutex.unlock();
    refreshAll(*project);
    for (const auto &image : project->images)
        QVERIFY(!image->thumbnailImage().isNull());
}

void TestZvObjectThumbnails::deletedFile()
{
    const auto project = gridProject(m_dir, 2);
    project->updateThumbnails();
    refreshAll(*project);
    QVERIFY(!project->images[1]->thumbnailImage().isNull());
    // Created after the first render, so the spy counts only what the second one sends. The
    // thumbnail goes from a picture to null without newThumbnail.
    QSignalSpy spy(project->images[1].data(), &ZvObjectImage::newThumbnail);
    QVERIFY(QFile::remove(project->images[1]->fileName));
    project->updateThumbnails();
    refreshAll(*project);
    QVERIFY(project->images[1]->thumbnailImage().isNull());
    QCOMPARE(project->images[1]->recordedSize(), QSize(-1, -1));
    QCOMPARE(spy.count(), 0);
    QVERIFY(!project->images[0]->thumbnailImage().isNull());
}

void TestZvObjectThumbnails::destroyingWaitsForJobs()
{
    auto project = gridProject(m_dir, 16, QSize(1200, 800));
    // This copy keeps the images alive after the project is gone; otherwise their connections
    // could end with them and a late render would not be counted.
    QList<QSharedPointer<ZvObjectImage>> images = project->images;
    auto rendered = std::make_shared<std::atomic<int>>(0);
    // The direct connection counts on the thread that sends the signal. A queued one would raise
    // the count later, during qWait, and look like a job that outlived the project. The shared
    // counter is captured by value, so each slot keeps it alive.
    for (const auto &image : images)
        connect(
            image.data(), &ZvObjectImage::newThumbnail, image.data(), [rendered] { ++*rendered; },
            Qt::DirectConnection);
    project->loadThumbnails(QSharedPointer<RecordingProgress>::create());
    project.reset();
    const int atDestruction = rendered->load();
    QTest::qWait(200);
    QCOMPARE(rendered->load(), atDestruction);
}

// A load still waiting for a thread when the project goes is dropped with all it holds.
void TestZvObjectThumbnails::destroyingLetsGoOfQueuedLoads()
{
    auto project = gridProject(m_dir, 4);
    // Every thread is busy until the load has let go of its progress object.
    const int threads = project->threadPool->maxThreadCount();
    QSemaphore busy;
    QSemaphore release;
    for (int i = 0; i < threads; ++i) {
        project->threadPool->start([&] {
            busy.release();
            release.acquire();
        });
    }
    // Returns once every blocker runs, so the load queued below cannot get a thread.
    busy.acquire(threads);
    auto progress = QSharedPointer<RecordingProgress>::create();
    const QWeakPointer<RecordingProgress> held = progress;
    project->loadThumbnails(progress);
    progress.reset();
    QVERIFY(!held.isNull());
    // The destructor waits for the busy threads: they are let go from outside.
    std::thread releaser([&] {
        // If the progress object is not let go within 5 seconds, the blockers are released anyway:
        // the destructor can then finish, and the last check fails instead of the test hanging.
        QDeadlineTimer deadline(5000);
        while (!held.isNull() && !deadline.hasExpired())
            QThread::msleep(5);
        release.release(threads);
    });
    // Must come before join: dropping the project is what frees the queued load, and joining first
    // would wait out the whole deadline.
    project.reset();
    releaser.join();
    QVERIFY(held.isNull());
}

void TestZvObjectThumbnails::editsWhileRendering()
{
    // The GUI thread edits everything the pipeline reads while the pool renders.
    const auto project = gridProject(m_dir, 8, QSize(400, 300));
    RdvConfigObjectImageProcessing *p = project->config->imageProcessing;
    p->masks->setEnable(true);
    p->masks->setFeather(4);
    p->levels->setEnable(true);
    p->transform->setEnable(true);
    project->loadThumbnails(QSharedPointer<RecordingProgress>::create());
    QSharedPointer<ZvObjectElementMaskPoly> poly;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 400 && timer.elapsed() < 8000; ++i) {
        p->crop->setEnable(i % 3 != 0);
        p->crop->setXpos(i % 50);
        p->crop->setWidth(200 + i % 100);
        p->crop->setHeight(150);
        p->levels->setGamma(1.0f + float(i % 10) / 10);
        p->masks->setMaskTop(i % 2 == 0);
        p->transform->addNewIndividualTransform(0, i % 8, 0)->setOffX(i % 7);
        // Even passes append a polygon and odd passes remove it, so the element list changes
        // length while workers may be reading it.
        if (poly) {
            project->elements.removeOne(poly);
            poly.reset();
        } else {
            poly = QSharedPointer<ZvObjectElementMaskPoly>::create();
            poly->points = QPolygon(QRect(10 + i % 30, 10, 60, 40));
            poly->reuseColumn = true;
            project->elements.append(poly);
        }
        // 40 is a multiple of 8, so each swap exchanges images 0 and 3: at i = 40 the indices are
        // 40 % 8 = 0 and 43 % 8 = 3. The full 400 passes make ten swaps.
        if (i % 40 == 0)
            project->swapImages(i % 8, (i + 3) % 8);
        project->updateThumbnails();
        project->updateThumbnailsTimer();
        (void)project->images[i % 8]->thumbnailImage();
        (void)project->images[(i + 1) % 8]->recordedSize();
        QCoreApplication::processEvents();
    }
    refreshAll(*project);
    for (const auto &image : project->images)
        QVERIFY(!image->thumbnailImage().isNull());
}

QTEST_MAIN(TestZvObjectThumbnails)
#include "tst_zvobjectthumbnails.moc"
