// The image viewer: scroll extent, bars and zoom; hand panning and the wheel;
// the relays of the image widget's requests; what each entry point recomputes;
// the visible image, the back image and the ruler limits.
#include "viewertesting.h"

#include "core/zvimagethreadpool.h"
#include "core/zvrun.h"
#include "project/elements/zvobjectelementmaskpoly.h"
#include "tiled/zvimagepainter.h"
#include "tiled/zvtiledimage.h"
#include "tiled/zvtiledlevelimage.h"
#include "viewer/zvviewerlevels.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QTemporaryDir>

#include <QSignalSpy>

namespace {
// A smooth picture: gradients without edges, so resampling differs little.
QImage smoothPicture(int width, int height)
{
    // Red runs from 40 to 199, green from 60 to 209 and blue from 200 down to 81, so nothing wraps
    // or clips. At a width of 1800 red rises by one about every 11 pixels, so neighbouring pixels
    // differ by at most 1 in a channel. That is why the tests that compare resampled pictures can
    // ask for a tolerance as small as 3 or 4.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(40 + 160 * x / width, 60 + 150 * y / height, 200 - 120 * x / width));
    return image;
}

// Fine detail that shows any pixel out of place: ramps and a checker of 6 pixels.
QImage detailPicture(int width, int height)
{
    // Moving the picture by a single column changes red by 3, apart from where it wraps, and
    // crossing a checker edge changes blue by 160. A strip placed one pixel off therefore fails an
    // exact comparison. The ramps are masked with 255 and wrap on purpose, so this picture does
    // not suit comparisons with a tolerance.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 3 + y) & 255, (y * 5 / 3) & 255, ((x / 6 + y / 6) & 1) ? 210 : 50));
    return image;
}

// picture as a tiled TIFF with its pyramid in dir, loaded lazily: nothing is read until
// drawn. Null when a step fails.
QSharedPointer<ZvImage> lazyTiledFile(const QTemporaryDir &dir, const QImage &picture)
{
    // The file in dir has to outlive the returned image, since tiles are read from it later.
    // Callers declare the QTemporaryDir before the image and the viewer, so that it is destroyed,
    // and its folder removed, after them.
    if (!picture.save(dir.filePath(QStringLiteral("source.png"))))
        return {};
    {
        // The inner block ends the life of the writing image before the TIFF is opened again, so
        // the result shares no tiles already in memory with it.
        ZvTiledImage source;
        if (!source.load(dir.filePath(QStringLiteral("source.png")), {}))
            return {};
        // Deflate is lossless, which the tests need that compare the pixels of a tiled image
        // exactly.
        source.m_options.insert("compress", "deflate");
        if (!source.save(dir.filePath(QStringLiteral("tiled.tif")), {}))
            return {};
    }
    QSharedPointer<ZvImage> tiled(new ZvTiledImage);
    // The option has to be in place before load runs. With the tiles read at load, the tests that
    // look for unread tiles would have nothing to find.
    tiled->m_options.insert("lazyload", true);
    return tiled->load(dir.filePath(QStringLiteral("tiled.tif")), {}) ? tiled : QSharedPointer<ZvImage>();
}

// A null pointer gives a null QImage with width and height 0, so a viewer without a picture shows
// up as a failed comparison and not as a crash.
QImage toQImage(const QSharedPointer<ZvImage> &image) { return image ? image->toQImage() : QImage(); }

// Returns the largest difference found in a single colour channel, leaving alpha out: (10, 20, 30)
// against (12, 15, 30) gives 5. The area must lie inside both images, and an empty area gives 0.
int maxDifference(const QImage &a, const QImage &b, const QRect &area)
{
    int worst = 0;
    // bottom() and right() of a QRect are the last row and column inside it, hence the comparison
    // with <=.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = qMax(worst,
                         qMax(qAbs(qRed(p) - qRed(q)), qMax(qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q)))));
        }
    return worst;
}

// The earlier snapshot comes first: the result is b minus a. Just the four counters of
// recomputeTable are filled in; tests that watch keptPictures or reusedPictures subtract those
// themselves.
ZvObjectImageViewer::Counters delta(const ZvObjectImageViewer::Counters &a, const ZvObjectImageViewer::Counters &b)
{
    ZvObjectImageViewer::Counters d;
    d.scrollExtent = b.scrollExtent - a.scrollExtent;
    d.rulerLimits = b.rulerLimits - a.rulerLimits;
    d.visibleImages = b.visibleImages - a.visibleImages;
    d.backImages = b.backImages - a.backImages;
    return d;
}

// Records wheel events that get past the viewer.
class WheelWatcher : public QWidget
{
public:
    // Stays 0 as long as the viewer, a child of this widget, accepts the wheel events sent to its
    // image widget.
    int wheels = 0;

protected:
    // Qt passes a wheel event that a widget ignores on to its parent, so one the viewer lets
    // through ends up here. Accepting it ends its way at this widget.
    void wheelEvent(QWheelEvent *event) override
    {
        ++wheels;
        event->accept();
    }
};

// Sends one left-button event straight to the target and returns after it has been handled, so
// results can be checked on the next line. The button fields follow Qt's rules: a move names no
// button of its own but reports the left one as held, and a release names the left button and
// reports none as held.
void sendMouse(QWidget *target, QEvent::Type type, QPoint pos, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &event);
}
// Keeps every thread of a pool busy until it goes out of scope: work queued there in the
// meantime waits, so where work runs can be told without racing it.
class PoolHold
{
public:
    // Starts as many blocking tasks as the pool has threads and returns once each of them is
    // running. With 4 threads it waits for 4 releases of the semaphore. If the pool is still busy
    // with other work, the constructor waits until that work has given up its threads, so it must
    // not be called from a thread of the same pool.
    explicit PoolHold(QThreadPool *pool)
        : m_pool(pool)
        , m_threads(pool->maxThreadCount())
    {
        // A local that the tasks use by reference. It can be local because the constructor does
        // not return before every task has released it.
        QSemaphore started;
        for (int i = 0; i < m_threads; ++i)
            m_pool->start([this, &started] {
                // First report that this thread is taken, then block on the gate. In the other
                // order the constructor would wait forever.
                started.release();
                m_gate.acquire();
            });
        // Without this wait some tasks could still be queued when the test goes on, and work
        // queued by the test might find a free thread.
        started.acquire(m_threads);
    }
    ~PoolHold()
    {
        // Opens the gate for each of the blocked tasks. What was queued behind them starts to run
        // from here on.
        m_gate.release(m_threads);
        // The tasks use m_gate, a member, so they have to be finished before the members are
        // destroyed. The wait also covers the work that had been held back, so the pool is idle
        // once the scope is left.
        m_pool->waitForDone();
    }

private:
    QThreadPool *m_pool;
    // Read once, so that the number of tasks started, awaited and released stays the same even if
    // the pool's limit is changed in between.
    int m_threads;
    QSemaphore m_gate;
};

} // namespace

// Qt Test calls initTestCase first and then the other private slots in the order they are
// declared. The tests build their own project and pictures and share just the project scope and
// the process-wide thread pools. Much is checked through the viewer's counters, which tell how
// often something was recomputed, kept or reused, and not only through pixels, since a needless
// recomputation shows the same picture.
class TestZvObjectImageViewer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void smallImageNoBars();
    void zoomKeepsScrollPosition();
    void hiddenBarZeroesScroll();
    void viewportHeightFollowsBar();
    void zoomOneNoReducedCopy();
    void reducedCopiesWaitForAStayingImage();
    void clampedBarIsReadBack();
    void handPanning();
    void wheelIsSwallowed();
    void rulersCropMode();
    void relays();
    void recomputeTable();
    void rulerLimitEdges();
    // Qt Test pairs a slot ending in _data with the slot of the same name without it and runs that
    // one once for each row added.
    void rulerLimitTable_data();
    void rulerLimitTable();
    void reducedRegion();
    void tiledRefines();
    void enlargedBlocks();
    void limitsOnlyKeepImage();
    void highlights();
    void backImage();
    void dewobbleWithoutAxis();
    void pipelinePicture();
    void scrolledReducedPicture();
    void pictureReusedUntilSettingsChange();
    void heldPictureKeepsItsPixels();
    void tilesBeyondViewPrefetched();
    void halfSizeLevelShownAsIs_data();
    void halfSizeLevelShownAsIs();
    void backgroundWorkLeavesSharedPools();
    void tiledPictureReadsOnlyItsTiles();
    void regionNeedsOnlyTilesItShows();
    void refinementRemakesOnlyCoarsePart();

private:
    // Set up once for the whole run and kept until the test object is destroyed, so it encloses
    // every test's project and viewer.
    std::unique_ptr<ProjectTestScope> scope;
};

void TestZvObjectImageViewer::initTestCase()
{
    scope = std::make_unique<ProjectTestScope>();
    initObjectConfigMaps();
    // QSignalSpy stores arguments as QVariant and needs the element pointer's type registered
    // under the name used in the signals. relays() reads such an argument back from a spy.
    qRegisterMetaType<ZvObjectElementSPtr>("ZvObjectElementSPtr");
}

void TestZvObjectImageViewer::smallImageNoBars()
{
    const auto project = newTestProject();
    auto viewer = shownViewer(project, QSize(300, 200));
    QVERIFY(viewer);
    // Without an image there is nothing to scroll either, so both bars start hidden.
    QVERIFY(viewer->horizontalBar()->isHidden());
    QVERIFY(viewer->verticalBar()->isHidden());
    viewer->setImage(flatImage(100, 80, qRgb(200, 40, 40)));
    QVERIFY(viewer->horizontalBar()->isHidden());
    QVERIFY(viewer->verticalBar()->isHidden());
    // In the middle of the view: 100 x 80 in 300 x 200 begins at (100, 60).
    const QImage shot = grabWidget(*viewer);
    // The image covers columns 100 to 199 and rows 60 to 139. The two corner pixels must have its
    // colour, and the pixel one step outside each of the four sides must not, which pins down both
    // position and size.
    QCOMPARE(shot.pixel(100, 60), qRgb(200, 40, 40));
    QCOMPARE(shot.pixel(199, 139), qRgb(200, 40, 40));
    QVERIFY(shot.pixel(99, 60) != qRgb(200, 40, 40));
    QVERIFY(shot.pixel(100, 59) != qRgb(200, 40, 40));
    QVERIFY(shot.pixel(200, 139) != qRgb(200, 40, 40));
    QVERIFY(shot.pixel(199, 140) != qRgb(200, 40, 40));
}

// scrollX and scrollY are in image pixels, the bar values in pixels of the zoomed image. A zoom
// has to keep the former and convert the latter: image column 300 is bar value 300 at zoom 1 and
// 600 at zoom 2.
void TestZvObjectImageViewer::zoomKeepsScrollPosition()
{
    const auto project = newTestProject();
    auto viewer = shownViewer(project, QSize(400, 300));
    QVERIFY(viewer);
    viewer->setImage(flatImage(2000, 1500, qRgb(90, 90, 90)));
    QApplication::processEvents();
    viewer->horizontalBar()->setValue(300);
    viewer->verticalBar()->setValue(200);
    QCOMPARE(viewer->scrollX, 300);
    QCOMPARE(viewer->scrollY, 200);
    viewer->setZoom(2.0f);
    QCOMPARE(viewer->horizontalBar()->value(), 600);
    QCOMPARE(viewer->verticalBar()->value(), 400);
    QCOMPARE(viewer->scrollX, 300);
    QCOMPARE(viewer->scrollY, 200);
    // The image widget holds its own copy of the scroll position, which has to agree with the
    // viewer's, or the painting and the bars would drift apart.
    QCOMPARE(viewer->getImageWidget()->scrollX, 300);
    QCOMPARE(viewer->getImageWidget()->scrollY, 200);
}

// At zoom 0.1 the image takes 200 x 150 and with its margins of 20 on each side 240 x 190, which
// fits into 400 x 300. Once the bars are gone the user has no means to scroll back, so the old
// position has to be dropped in the viewer and in the widget alike.
void TestZvObjectImageViewer::hiddenBarZeroesScroll()
{
    const auto project = newTestProject();
    auto viewer = shownViewer(project, QSize(400, 300));
    QVERIFY(viewer);
    viewer->setImage(flatImage(2000, 1500, qRgb(90, 90, 90)));
    QApplication::processEvents();
    viewer->horizontalBar()->setValue(300);
    viewer->verticalBar()->setValue(200);
    viewer->setZoom(0.1f);
    QVERIFY(viewer->horizontalBar()->isHidden());
    QVERIFY(viewer->verticalBar()->isHidden());
    QCOMPARE(viewer->scrollX, 0);
    QCOMPARE(viewer->scrollY, 0);
    QCOMPARE(viewer->getImageWidget()->scrollX, 0);
    QCOMPARE(viewer->getImageWidget()->scrollY, 0);
}

void TestZvObjectImageViewer::viewportHeightFollowsBar()
{
    const auto project = newTestProject();
    auto viewer = shownViewer(project, QSize(400, 300));
    QVERIFY(viewer);
    // Wider than the view, not taller: only the horizontal bar.
    viewer->setImage(flatImage(1000, 100, qRgb(90, 90, 90)));
    // The bar's height depends on the platform's style, so it is asked for and not written as a
    // number.
    const int bar = viewer->horizontalBar()->sizeHint().height();
    QVERIFY(!viewer->horizontalBar()->isHidden());
    QVERIFY(viewer->verticalBar()->isHidden());
    // viewportHeight is right as soon as setImage returns, while the widget's real height is
    // looked at after events have been processed, when the layout has had its turn.
    QCOMPARE(viewer->viewportHeight, 300 - bar);
    QApplication::processEvents();
    QCOMPARE(viewer->getImageWidget()->height(), viewer->viewportHeight);
    // The width shrinks to 250, or 290 with the margins, which fits into 400. The horizontal bar
    // goes and its height is given back to the view.
    viewer->setZoom(0.25f);
    QVERIFY(viewer->horizontalBar()->isHidden());
    QCOMPARE(viewer->viewportHeight, 300);
}

// At zoom 1 the full image is drawn directly, so scrolling must neither build a reduced region nor
// start the chain of half-size copies. The step to 0.5 at the end shows that regionsMade() does
// count once a reduced region is needed.
void TestZvObjectImageViewer::zoomOneNoReducedCopy()
{
    const auto project = newTestProject();
    auto viewer = shownViewer(project, QSize(400, 300));
    QVERIFY(viewer);
    viewer->setImage(flatImage(1200, 900, qRgb(90, 90, 90)));
    viewer->setZoom(1.0f);
    viewer->horizontalBar()->setValue(100);
    ZvViewerLevels *levels = viewer->imageLevels();
    QCOMPARE(levels->regionsMade(), 0);
    QCOMPARE(levels->readyLevels(), 0);
    QVERIFY(!levels->chainRunning());
    viewer->setZoom(0.5f);
    QVERIFY(levels->regionsMade() > 0);
}

void TestZvObjectImageViewer::reducedCopiesWaitForAStayingImage()
{
    // Stepping through images: one replaced at once gets no half-size copies; the one that
    // stays gets them a moment later, and is drawn from the full image meanwhile.
    const auto project = newTestProject();
    auto viewer = shownViewer(project, QSize(400, 300));
    QVERIFY(viewer);
    // Set before the first image, so that each image below arrives at a reduced zoom and asks for
    // copies at once.
    viewer->setZoom(0.25f);
    ZvViewerLevels *levels = viewer->imageLevels();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 5; ++i) {
        viewer->setImage(flatImage(1600, 1200, qRgb(40 * i, 90, 90)));
        // chainRunning() is already true while the chain is merely waiting to begin; readyLevels()
        // tells whether a copy is finished.
        QVERIFY(levels->chainRunning());
        QCOMPARE(levels->readyLevels(), 0);
        QTest::qWait(20);
    }
    const QSharedPointer<ZvImage> kept = viewer->image;
    // The five rounds take about 100 ms. On a slow machine they may last so long that copies are
    // rightly ready, so the check is made only when little time has passed.
    if (clock.elapsed() < 250)
        QCOMPARE(levels->readyLevels(), 0);
    QVERIFY(viewer->visibleImage);
    QTRY_VERIFY_WITH_TIMEOUT(levels->readyLevels() > 0 && !levels->chainRunning(), 30000);
    // The finished copies have to belong to the image that stayed, not to one of those replaced in
    // the loop.
    QCOMPARE(levels->image(), kept);
}

// For a view W wide the bar's maximum is the zoomed width plus 40 less W. At zoom 2 that is 2040 -
// W, which puts scrollX at 1020 - W / 2; at zoom 1 the maximum is 1040 - W, which is less. The bar
// clamps the value, and the viewer must take its scroll position from the clamped bar and not keep
// the one it asked for.
void TestZvObjectImageViewer::clampedBarIsReadBack()
{
    const auto project = newTestProject();
    auto viewer = shownViewer(project, QSize(400, 300));
    QVERIFY(viewer);
    viewer->setImage(flatImage(1000, 800, qRgb(90, 90, 90)));
    viewer->setZoom(2.0f);
    QApplication::processEvents();
    QScrollBar *h = viewer->horizontalBar();
    h->setValue(h->maximum());
    QCOMPARE(viewer->scrollX, qRound(h->maximum() / 2.0));
    viewer->setZoom(1.0f); // the range shrinks below the position
    QCOMPARE(h->value(), h->maximum());
    QCOMPARE(viewer->scrollX, qRound(double(h->value())));
    QCOMPARE(viewer->getImageWidget()->scrollX, viewer->scrollX);
}

// The events go to the image widget, the surface under the mouse, while the bars that must move
// belong to the viewer.
void TestZvObjectImageViewer::handPanning()
{
    const auto project = newTestProject();
    auto viewer = shownViewer(project, QSize(400, 300));
    QVERIFY(viewer);
    viewer->setImage(flatImage(1500, 1200, qRgb(90, 90, 90)));
    QApplication::processEvents();
    QScrollBar *h = viewer->horizontalBar();
    QScrollBar *v = viewer->verticalBar();
    h->setValue(200);
    v->setValue(200);
    QWidget *surface = viewer->getImageWidget();
    // Without Control nothing moves.
    sendMouse(surface, QEvent::MouseButtonPress, QPoint(100, 100), Qt::NoModifier);
    sendMouse(surface, QEvent::MouseMove, QPoint(80, 70), Qt::NoModifier);
    sendMouse(surface, QEvent::MouseButtonRelease, QPoint(80, 70), Qt::NoModifier);
    QCOMPARE(h->value(), 200);
    QCOMPARE(v->value(), 200);
    // With it, both bars move by the delta: dragging the image left scrolls right.
    sendMouse(surface, QEvent::MouseButtonPress, QPoint(100, 100), Qt::ControlModifier);
    QCOMPARE(viewer->cursor().shape(), Qt::ClosedHandCursor);
    sendMouse(surface, QEvent::MouseMove, QPoint(80, 70), Qt::ControlModifier);
    // From (100, 100) to (80, 70) the mouse goes 20 left and 30 up, so the bars go from 200 to 220
    // and to 230. At zoom 1 scrollX and scrollY take the same values.
    QCOMPARE(h->value(), 220);
    QCOMPARE(v->value(), 230);
    QCOMPARE(viewer->scrollX, 220);
    QCOMPARE(viewer->scrollY, 230);
    // Control is no longer held at the release. The pan must end all the same, or the closed hand
    // would stay on.
    sendMouse(surface, QEvent::MouseButtonRelease, QPoint(80, 70), Qt::NoModifier);
    QCOMPARE(viewer->cursor().shape(), Qt::ArrowCursor);
}

// The viewer is placed in a watching parent, so that a wheel event it does not accept can be seen
// there. The raw pointer is deleted by the panel, its parent.
void TestZvObjectImageViewer::wheelIsSwallowed()
{
    const auto project = newTestProject();
    WheelWatcher panel;
    panel.resize(420, 320);
    auto *viewer = new ZvObjectImageViewer(project, &panel);
    viewer->resize(402, 302);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    viewer->setImage(flatImage(1500, 1200, qRgb(90, 90, 90)));
    QApplication::processEvents();
    // At 100 the bar has room in both directions, so an unwanted scroll would show whichever way
    // it went.
    viewer->verticalBar()->setValue(100);
    const ZvObjectImageViewer::Counters before = viewer->counters;
    QSignalSpy zoomIn(viewer, &ZvObjectImageViewer::signalZoomIn);
    QSignalSpy rulerZoom(viewer, &ZvObjectImageViewer::signalRulerZoom);
    // One notch upwards with Control held, a gesture that programs often use for zooming. Here it
    // must cause no zoom, no scroll, no ruler signal and no new picture.
    QWheelEvent wheel(QPointF(50, 50), QPointF(viewer->mapToGlobal(QPoint(50, 50))), QPoint(0, 120), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewer->getImageWidget(), &wheel);
    QCOMPARE(panel.wheels, 0);
    QCOMPARE(viewer->verticalBar()->value(), 100);
    QCOMPARE(viewer->zoom, 1.0f);
    QCOMPARE(zoomIn.count(), 0);
    QCOMPARE(rulerZoom.count(), 0);
    QCOMPARE(viewer->counters.visibleImages, before.visibleImages);
}

void TestZvObjectImageViewer::rulersCropMode()
{
    const auto project = newTestProject();
    ZvObjectImageViewer viewer(project, nullptr);
    QSignalSpy spy(&viewer, &ZvObjectImageViewer::signalRulersCropMode);
    // Walks the modes by their numeric values, so it relies on them being consecutive from
    // ViewerModeNormal to ViewerModePolyHotspots. takeFirst() empties the spy again, so that a
    // count of 1 means exactly one signal for each mode change.
    for (int mode = ViewerModeNormal; mode <= ViewerModePolyHotspots; ++mode) {
        viewer.setViewerMode(ViewerMode(mode));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.takeFirst().at(0).toBool(), mode == ViewerModeCrop);
    }
    viewer.setDewobbleMode(true, DewobbleMajor);
    viewer.setDewobbleMode(false, DewobbleMajor);
    // Entering and leaving dewobble mode each send the signal once, with false both times, as
    // neither state is the crop mode.
    QCOMPARE(spy.count(), 2);
    QVERIFY(!spy.at(0).at(0).toBool() && !spy.at(1).at(0).toBool());
    // Leaving dewobble mode keeps the axis until the next mode change.
    QCOMPARE(viewer.viewerMode, ViewerModeNormal);
    QCOMPARE(viewer.dewobbleType, DewobbleMajor);
    viewer.setViewerMode(ViewerModeNormal);
    QCOMPARE(viewer.dewobbleType, DewobbleNone);
}

// Emits the image widget's signals by hand and checks that the viewer passes them on with the same
// arguments, and what it does itself on the way. No mouse input is involved, so the values can be
// made all different, which shows up swapped arguments.
void TestZvObjectImageViewer::relays()
{
    const auto project = newTestProject(4, 2, 1);
    project->config->imageProcessing->transform->setEnable(true);
    auto viewer = shownViewer(project, QSize(300, 200));
    QVERIFY(viewer);
    viewer->setImage(flatImage(200, 100, qRgb(90, 90, 90)));
    viewer->setDewobbleBackImage(flatImage(200, 100, qRgb(10, 90, 90)));
    viewer->setViewerMode(ViewerModeIndividualOffset);
    ZvObjectImageWidget *w = viewer->getImageWidget();

    QSignalSpy crop(viewer.get(), &ZvObjectImageViewer::signalCropChanged);
    emit w->signalCropChanged(1, 2, 3, 4, CropMouse);
    QCOMPARE(crop.count(), 1);
    QCOMPARE(crop.at(0), (QList<QVariant>{ 1, 2, 3, 4, QVariant::fromValue(CropMouse) }));

    QSignalSpy ind(viewer.get(), &ZvObjectImageViewer::signalModifyIndividualTransform);
    emit w->signalModifyIndividualTransform(QStringLiteral("Move"), 5, 6, 1, 2, 0, true);
    QCOMPARE(ind.count(), 1);
    QCOMPARE(ind.at(0), (QList<QVariant>{ QStringLiteral("Move"), 5, 6, 1, 2, 0, true }));

    QSignalSpy dew(viewer.get(), &ZvObjectImageViewer::signalModifyDewobbleTransform);
    emit w->signalModifyDewobbleTransform(QStringLiteral("D"), 1, 2, 3, 4, 5, 6, 7, 8, 0, false);
    QCOMPARE(dew.count(), 1);
    // Eleven arguments: the name, eight offsets, the index and the flag. The eighth offset, at
    // position 8, is probed because a shift anywhere before it would change its value.
    QCOMPARE(dew.at(0).size(), 11);
    QCOMPARE(dew.at(0).at(8).toInt(), 8);

    QSignalSpy colour(viewer.get(), &ZvObjectImageViewer::signalColorSampled);
    emit w->signalColorSampled(QColor(1, 2, 3), QColor(4, 5, 6));
    QCOMPARE(colour.count(), 1);
    QCOMPARE(colour.at(0).at(1).value<QColor>(), QColor(4, 5, 6));

    QSignalSpy noMenu(viewer.get(), &ZvObjectImageViewer::signalDontShowContextMenu);
    QSignalSpy clicked(viewer.get(), &ZvObjectImageViewer::signalObjectClicked);
    emit w->signalDontShowContextMenu();
    emit w->signalObjectClicked();
    QCOMPARE(noMenu.count(), 1);
    QCOMPARE(clicked.count(), 1);

    QSignalSpy created(viewer.get(), &ZvObjectImageViewer::signalCreateObjectElement);
    QSignalSpy deleted(viewer.get(), &ZvObjectImageViewer::signalDeleteObjectElement);
    QSignalSpy modified(viewer.get(), &ZvObjectImageViewer::signalModifyObjectElement);
    auto element = QSharedPointer<ZvObjectElementMaskPoly>::create();
    int builds = viewer->counters.visibleImages;
    emit w->signalCreateObjectElement(QStringLiteral("Add"), element);
    emit w->signalDeleteObjectElement(QStringLiteral("Remove"), element);
    emit w->signalModifyObjectElement(QStringLiteral("Edit"), element, element, ObjectElementProperty(32));
    QCOMPARE(created.count(), 1);
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(modified.count(), 1);
    QCOMPARE(created.at(0).at(1).value<ZvObjectElementSPtr>(), ZvObjectElementSPtr(element));
    // Creating, deleting and modifying an element make one new picture each, which gives three.
    // The picture depends on the elements, as masks are painted into it.
    QCOMPARE(viewer->counters.visibleImages, builds + 3);

    QSignalSpy changing(viewer.get(), &ZvObjectImageViewer::signalCropChanging);
    emit w->signalCropChanging(QRect(5, 6, 70, 80));
    QCOMPARE(changing.count(), 1);
    // Besides passing the signal on, the viewer takes over the rectangle as its own while the drag
    // is still under way.
    QCOMPARE(viewer->cropRect, QRect(5, 6, 70, 80));

    // Two slots on one signal: the back image is rebuilt before the ruler limits.
    for (int which = 0; which < 2; ++which) {
        // Notes the back image counter at the moment the ruler limits are sent. A list of exactly
        // one entry, back + 1, proves both that the back image was already rebuilt by then and
        // that the limits were sent just once.
        QList<int> backAtLimits;
        auto c = connect(viewer.get(), &ZvObjectImageViewer::signalRulerLimitsHor, viewer.get(),
                         [&]() { backAtLimits << viewer->counters.backImages; });
        const int back = viewer->counters.backImages;
        if (which == 0)
            emit w->signalDewobbleChanged();
        else
            emit w->signalIndOffChanged();
        // The lambda refers to the list of this round, so the connection has to go before the list
        // does.
        disconnect(c);
        QCOMPARE(backAtLimits, (QList<int>{ back + 1 }));
    }
}

// Counts how often each entry point recomputes the scroll extent, the ruler limits, the visible
// picture and the back image. The numbers are exact, so a missing recomputation fails as well as a
// superfluous one. When an entry point is changed on purpose, its row has to be changed with it.
void TestZvObjectImageViewer::recomputeTable()
{
    const auto project = newTestProject(4, 2, 1);
    project->config->imageProcessing->transform->setEnable(true);
    auto viewer = shownViewer(project, QSize(300, 200));
    QVERIFY(viewer);
    viewer->setImage(flatImage(800, 600, qRgb(90, 90, 90)));
    // With a back image set, the rows that are to rebuild it have something to rebuild; without
    // one the counter does not move, as backImage() shows.
    viewer->setDewobbleBackImage(flatImage(800, 600, qRgb(10, 90, 90)));
    QApplication::processEvents();
    ZvObjectImageWidget *w = viewer->getImageWidget();
    // One entry point and how many times each part must be recomputed when it is called once.
    struct Row
    {
        const char *entry;
        std::function<void()> run;
        int extent, limits, visible, back;
    };
    // The rows share one viewer and run in order, so a row starts in the mode the one before it
    // left behind. The last row, for instance, needs the offset mode entered just above it. A new
    // row in the middle can therefore change the expected numbers of those after it.
    const QList<Row> rows = {
        { "setZoom", [&] { viewer->setZoom(1.0f); }, 1, 1, 1, 0 },
        { "updateImage", [&] { viewer->updateImage(); }, 1, 1, 1, 0 },
        { "setCropRectangle", [&] { viewer->setCropRectangle(); }, 1, 1, 1, 0 },
        { "setViewerMode", [&] { viewer->setViewerMode(ViewerModeMasks); }, 1, 1, 1, 0 },
        { "resize", [&] { viewer->resize(viewer->size() + QSize(10, 0)); }, 1, 1, 1, 0 },
        { "scroll bar", [&] { viewer->horizontalBar()->setValue(50); }, 0, 1, 1, 0 },
        { "setDisplayMode", [&] { viewer->setDisplayMode(DisplayNormal); }, 0, 1, 1, 0 },
        { "element created", [&] { emit w->signalCreateObjectElement(QString(), {}); }, 0, 1, 1, 0 },
        { "crop dragged", [&] { emit w->signalCropChanging(QRect(10, 10, 100, 100)); }, 0, 1, 0, 0 },
        { "slotIndTransChanged", [&] { viewer->slotIndTransChanged(); }, 0, 1, 0, 1 },
        { "slotDewobbleTransformChanged", [&] { viewer->slotDewobbleTransformChanged(); }, 0, 1, 0, 1 },
        { "setDewobbleMode(true)", [&] { viewer->setDewobbleMode(true, DewobbleMajor); }, 0, 0, 0, 1 },
        { "setHelperAlpha", [&] { viewer->setHelperAlpha(40); }, 0, 0, 0, 1 },
        { "setViewerMode(offset)", [&] { viewer->setViewerMode(ViewerModeIndividualOffset); }, 1, 1, 1, 2 },
        { "offset dragged in offset mode", [&] { emit w->signalIndOffChanged(); }, 0, 1, 0, 1 },
    };
    for (const Row &row : rows) {
        const ZvObjectImageViewer::Counters before = viewer->counters;
        row.run();
        // Delivers events still pending, so that work put off by a call is counted in its own row
        // and not in the next one.
        QApplication::processEvents();
        const ZvObjectImageViewer::Counters d = delta(before, viewer->counters);
        QVERIFY2(d.scrollExtent == row.extent && d.rulerLimits == row.limits && d.visibleImages == row.visible &&
                     d.backImages == row.back,
                 qPrintable(QStringLiteral("%1: extent %2 limits %3 visible %4 back %5")
                                .arg(QLatin1String(row.entry))
                                .arg(d.scrollExtent)
                                .arg(d.rulerLimits)
                                .arg(d.visibleImages)
                                .arg(d.backImages)));
    }
}

// A limits signal carries the ruler value at the first visible pixel, the value at the end of the
// visible part, and the place on the widget where the image begins. Zero lies in the middle of the
// 1000 x 800 image, so its left edge reads -500 and its top edge -400.
void TestZvObjectImageViewer::rulerLimitEdges()
{
    const auto project = newTestProject();
    auto viewer = shownViewer(project, QSize(600, 900));
    QVERIFY(viewer);
    QSignalSpy hor(viewer.get(), &ZvObjectImageViewer::signalRulerLimitsHor);
    QSignalSpy vert(viewer.get(), &ZvObjectImageViewer::signalRulerLimitsVert);
    viewer->setImage(flatImage(1000, 800, qRgb(90, 90, 90)));
    QApplication::processEvents();
    QVERIFY(!viewer->horizontalBar()->isHidden());
    QVERIFY(viewer->verticalBar()->isHidden());
    // Not scrolled: drawn 20 in, the bar's width less the margin shown; upright, all of it in the middle.
    QCOMPARE(hor.last(), (QList<QVariant>{ -500, 80, 20 }));
    QCOMPARE(vert.last(), (QList<QVariant>{ -400, 400, (viewer->getImageWidget()->height() - 800) / 2 }));
    // The view is 600 wide and the margin takes 20 of it, so 580 image columns are visible: -500 +
    // 580 = 80, the upper limit above.
    QCOMPARE(viewer->visibleImage->width(), 580);
    viewer->horizontalBar()->setValue(100);
    // Bar value 100 less the margin of 20 makes column 80 the first one visible: 80 - 500 = -420,
    // and 600 columns further on 180. The margin is scrolled out, so the image begins at 0.
    QCOMPARE(hor.last(), (QList<QVariant>{ -420, 180, 0 }));
    QCOMPARE(viewer->getImageWidget()->imageOffsetX, 0);
    QCOMPARE(viewer->visibleImage->width(), 600);
    // The right end: 20 blank columns of margin.
    viewer->horizontalBar()->setValue(viewer->horizontalBar()->maximum());
    // 1000 columns and two margins of 20 less the 600 of the view leave 440. The first column is
    // then 420, which reads -80, and the 580 columns left of the image end at 500.
    QCOMPARE(viewer->scrollX, 440);
    QCOMPARE(hor.last(), (QList<QVariant>{ -80, 500, 0 }));
    QCOMPARE(viewer->visibleImage->width(), 580);
}

void TestZvObjectImageViewer::rulerLimitTable_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("type");
    QTest::newRow("crop region") << int(ViewerModeNormal) << int(DewobbleNone);
    QTest::newRow("whole image, crop") << int(ViewerModeCrop) << int(DewobbleNone);
    QTest::newRow("whole image, individual offset") << int(ViewerModeIndividualOffset) << int(DewobbleNone);
    QTest::newRow("whole image, row offset") << int(ViewerModeDewobble) << int(DewobbleRowOffset);
    QTest::newRow("whole image, major axis") << int(ViewerModeDewobble) << int(DewobbleMajor);
    QTest::newRow("whole image, minor axis") << int(ViewerModeDewobble) << int(DewobbleMinor);
}

// Recalculates the lower ruler limit of each mode by hand and compares it with what the viewer
// sends. The offsets are different primes, so a wrong or forgotten one changes the sum and cannot
// easily be made up for by another.
void TestZvObjectImageViewer::rulerLimitTable()
{
    QFETCH(int, mode);
    QFETCH(int, type);
    // Current view column 1, row 1 of a 4 x 2 grid; every offset a different prime.
    const auto project = newTestProject(4, 2, 1);
    setCrop(*project, QRect(30, 20, 300, 200));
    setIndividualOffset(*project, 1, 1, 0, 3, 5);   // (ix, iy)
    setIndividualOffset(*project, 1, 0, 0, 11, 13); // front image of the major axis: (jx, jy)
    RdvConfigObjectTransformDewobble *d = project->config->imageProcessing->transform->addNewDewobbleTransform(1, 0);
    d->setAnchorImage(0);
    d->setMajorOffX(17);
    d->setMajorOffY(19);
    d->setMinorOffX(23);
    d->setMinorOffY(29);
    d->setRowOffX(31);
    d->setRowOffY(37);
    int dx = 0, dy = 0;
    project->getDewobbleOffset(dx, dy, 1, 1, 0);
    // If the dewobble offset at this column and row were zero, a limit that left it out would pass
    // unnoticed.
    QVERIFY(dx != 0 || dy != 0);
    // Small enough that the image reaches beyond the view on all sides in each mode. Both bars can
    // then take the positions set below, and the margin is scrolled out of sight.
    auto viewer = shownViewer(project, QSize(150, 100));
    QVERIFY(viewer);
    // Column 1 and row 1 are the place for which the individual, row and dewobble offsets were set
    // above. It has to be selected before the limits are worked out.
    viewer->setColumnRowState(1, 1, 0);
    viewer->setImage(flatImage(800, 600, qRgb(90, 90, 90)));
    if (mode == ViewerModeDewobble)
        viewer->setDewobbleMode(true, DewobbleType(type));
    else
        viewer->setViewerMode(ViewerMode(mode));
    viewer->setScrollBars();
    QApplication::processEvents();
    viewer->horizontalBar()->setValue(100);
    viewer->verticalBar()->setValue(50);
    // Created after the mode change and the scrolling, so that the spies hold only the signal of
    // the call that follows.
    QSignalSpy hor(viewer.get(), &ZvObjectImageViewer::signalRulerLimitsHor);
    QSignalSpy vert(viewer.get(), &ZvObjectImageViewer::signalRulerLimitsVert);
    viewer->generateVisibleImage(false);
    // The first visible column and row of the scrolled area once the margin is taken off: 80 and
    // 30.
    const int srcX0 = 100 - 20;
    const int srcY0 = 50 - 20;
    const int ix = 3, iy = 5, jx = 11, jy = 13, rx = 31, ry = 37;
    const int cx1 = 30, cy1 = 20, cW = 300, cH = 200;
    int lowX = 0;
    int lowY = 0;
    // Packs mode and type into one number, which works as long as the types stay below 10. The
    // cases without a type are met only if DewobbleNone is 0; otherwise lowX and lowY would stay 0
    // and the comparison would fail.
    switch (mode * 10 + type) {
    case ViewerModeNormal * 10: {
        // The enabled crop: moved by all offsets of the image (individual, row and dewobble).
        const int cropW = cW;
        const int cropH = cH;
        // Only the crop is shown, so its position and the offsets cancel out and just its size
        // counts: 80 - 150 = -70 across and 30 - 100 = -70 down.
        lowX = srcX0 - cropW / 2;
        lowY = srcY0 - cropH / 2;
        break;
    }
    case ViewerModeCrop * 10:
        // The whole image is shown and zero lies in the middle of the crop without any offsets: 80
        // - 30 - 150 = -100 across and 30 - 20 - 100 = -90 down.
        lowX = srcX0 - cx1 - cW / 2;
        lowY = srcY0 - cy1 - cH / 2;
        break;
    case ViewerModeIndividualOffset * 10:
        // Zero follows the crop as moved by the individual, the dewobble and the row offset
        // together: 80 - 150 - (30 + 3 + dx + 31) = -134 - dx.
        lowX = srcX0 - cW / 2 - (cx1 + ix + dx + rx);
        lowY = srcY0 - cH / 2 - (cy1 + iy + dy + ry);
        break;
    case ViewerModeDewobble * 10 + DewobbleRowOffset:
        lowX = srcX0 - cW / 2 - (cx1 + ix + dx + rx);
        lowY = srcY0 - cH / 2 - (cy1 + iy + dy + ry);
        break;
    case ViewerModeDewobble * 10 + DewobbleMajor:
        // The major axis is measured from its front image, so that image's own offset (11, 13)
        // counts and not the current one's (3, 5): 80 - 150 - (30 + 17 + 11) = -128.
        lowX = srcX0 - cW / 2 - (cx1 + 17 + jx);
        lowY = srcY0 - cH / 2 - (cy1 + 19 + jy);
        break;
    case ViewerModeDewobble * 10 + DewobbleMinor:
        // Only the axis offset moves the crop here, with no individual offset added: 80 - 150 -
        // (30 + 23) = -123.
        lowX = srcX0 - cW / 2 - (cx1 + 23);
        lowY = srcY0 - cH / 2 - (cy1 + 29);
        break;
    }
    QCOMPARE(hor.count(), 1);
    QCOMPARE(hor.at(0).at(0).toInt(), lowX);
    QCOMPARE(vert.at(0).at(0).toInt(), lowY);
    // The margin is scrolled out, so the image begins at the widget's edge and the span between
    // the two limits is the full width or height of the view.
    QCOMPARE(hor.at(0).at(2).toInt(), 0);
    QCOMPARE(hor.at(0).at(1).toInt() - lowX, viewer->getImageWidget()->width());
    QCOMPARE(vert.at(0).at(1).toInt() - lowY, viewer->viewportHeight);
}

void TestZvObjectImageViewer::reducedRegion()
{
    // Against the literal path: the whole image resampled, the region cut from it.
    const auto project = newTestProject();
    auto viewer = shownViewer(project, QSize(400, 300));
    QVERIFY(viewer);
    const QSharedPointer<ZvImage> image = viewerImage(smoothPicture(1800, 1400));
    viewer->setImage(image);
    viewer->setZoom(0.5f);
    QApplication::processEvents();
    // An odd position: 301 / 0.5 is image column 602, less the margin of 40 image pixels 562, and
    // 562 * 0.5 = 281 is where the cut from the whole image has to begin.
    viewer->horizontalBar()->setValue(301);
    viewer->verticalBar()->setValue(155);
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->imageLevels()->chainRunning(), 30000);
    // Made again now that the half-size copies are finished; the picture from before may have been
    // drawn from the full image.
    viewer->generateVisibleImage(true);
    const int srcX = viewer->scrollX - qRound(20 / 0.5f);
    const int srcY = viewer->scrollY - qRound(20 / 0.5f);
    const QImage visible = toQImage(viewer->visibleImage);
    QCOMPARE(visible.width(), viewer->getImageWidget()->width());
    auto whole = QSharedPointer<ZvImage>::create();
    // 1800 x 1400 at half size. The reference is resampled in one go, so a difference can come
    // only from the way the viewer puts its region together.
    whole->scaled(image, {}, 900u, 700u);
    const QImage literal =
        whole->toQImage().copy(int(srcX * 0.5f), int(srcY * 0.5f), visible.width(), visible.height());
    QVERIFY2(maxDifference(visible, literal, visible.rect()) <= 3,
             qPrintable(QString::number(maxDifference(visible, literal, visible.rect()))));

    // Scrolled to the right end at a zoom with no level of its own.
    viewer->setZoom(0.3f);
    // At the top the margin is in view, so the picture begins at image row 0, and the cut below
    // can use 0 as well.
    viewer->verticalBar()->setValue(0);
    viewer->horizontalBar()->setValue(viewer->horizontalBar()->maximum());
    const QImage end = toQImage(viewer->visibleImage);
    // 20 / 0.3 does not come out even and is rounded to 67 image pixels. The viewer's start has to
    // be worked out with the same rounding, or the cut would be off by a pixel.
    const int sx = viewer->scrollX - qRound(20 / 0.3f);
    auto whole3 = QSharedPointer<ZvImage>::create();
    whole3->scaled(image, {}, 540u, 420u);
    const QImage literal3 = whole3->toQImage().copy(int(sx * 0.3f), 0, end.width(), end.height());
    // The outermost ring of pixels is left out of the comparison here, unlike at 50 %.
    QVERIFY2(maxDifference(end, literal3, end.rect().adjusted(1, 1, -1, -1)) <= 4,
             qPrintable(QString::number(maxDifference(end, literal3, end.rect().adjusted(1, 1, -1, -1)))));
}

void TestZvObjectImageViewer::tiledRefines()
{
    QTemporaryDir dir;
    const QImage picture = smoothPicture(3000, 2000);
    const QSharedPointer<ZvImage> tiled = lazyTiledFile(dir, picture);
    QVERIFY(tiled);

    const auto project = newTestProject();
    auto viewer = shownViewer(project, QSize(400, 300));
    QVERIFY(viewer);
    // Set before the image, so that the very first picture is already a reduced one. At 0.3 the
    // image measures 900 x 600, the size of the reference below.
    viewer->setZoom(0.3f);
    viewer->setImage(tiled);
    QVERIFY(viewer->visibleImage); // the first frame does not wait for tiles
    // A scroll while they load processes only what came into view.
    const int kept = viewer->counters.keptPictures;
    viewer->horizontalBar()->setValue(viewer->horizontalBar()->value() + 7);
    QCOMPARE(viewer->counters.keptPictures, kept + 1);
    // Taken after the scroll. No call below asks for a picture, so a higher count can come only
    // from the viewer's own refinement.
    const int firstBuilds = viewer->counters.visibleImages;
    // Tiles arrive in the background and the view refines on its own.
    QTRY_VERIFY_WITH_TIMEOUT(viewer->counters.visibleImages > firstBuilds, 30000);
    QTest::qWait(300);
    QTRY_VERIFY_WITH_TIMEOUT(maxDifference(
                                 toQImage(viewer->visibleImage),
                                 [&] {
                                     // Worked out anew at each poll, because the size to cut comes
                                     // from the picture shown at that moment. The bar stands at 7,
                                     // less than the margin of 20, so the picture still begins at
                                     // the image's first column and row.
                                     auto whole = QSharedPointer<ZvImage>::create();
                                     whole->scaled(viewerImage(picture), {}, 900u, 600u);
                                     return whole->toQImage().copy(0, 0, viewer->visibleImage->width(),
                                                                   viewer->visibleImage->height());
                                 }(),
                                 QRect(1, 1, 300, 200)) <= 4,
                             30000);

    // Enlarged: the full-resolution tiles are not in yet; the coarser levels stand in
    // until they arrive, then the picture is exact (each pixel a 2 x 2 block).
    QVERIFY(viewer->imageLevels()->mustWaitFor(QRect(0, 0, 200, 150)));
    // The zoom has to produce exactly one picture at once, although the tiles it needs are known
    // to be missing. Refinements may raise the counter only afterwards.
    const int before = viewer->counters.visibleImages;
    viewer->setZoom(2.0f);
    QVERIFY(viewer->visibleImage);
    QCOMPARE(viewer->counters.visibleImages, before + 1);
    const auto exact = [&]() {
        const QImage v = toQImage(viewer->visibleImage);
        for (const QPoint p : { QPoint(0, 0), QPoint(101, 57), QPoint(150, 110) })
            if (v.pixel(2 * p.x(), 2 * p.y()) != picture.pixel(p) ||
                v.pixel(2 * p.x() + 1, 2 * p.y() + 1) != picture.pixel(p))
                return false;
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(exact(), 30000);
}

void TestZvObjectImageViewer::enlargedBlocks()
{
    const auto project = newTestProject();
    auto viewer = shownViewer(project, QSize(300, 200));
    QVERIFY(viewer);
    QImage picture(400, 300, QImage::Format_ARGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            picture.setPixel(x, y, qRgb((x * 37) & 255, (y * 53) & 255, (x + y) & 255));
    viewer->setImage(viewerImage(picture));
    viewer->setZoom(2.0f);
    QApplication::processEvents();
    // An odd position again: 101 / 2 rounds up to image column 51, and the margin is 10 image
    // pixels at this zoom, so the picture begins at column 41. Down, 60 gives 30 and the first row
    // is 20.
    viewer->horizontalBar()->setValue(101);
    viewer->verticalBar()->setValue(60);
    const QImage visible = toQImage(viewer->visibleImage);
    const int srcX = viewer->scrollX - 10;
    const int srcY = viewer->scrollY - 10;
    // Looks at the first and the last pixel of each 2 x 2 block. The condition leaves out a block
    // cut off at the end of an odd width or height. Neighbouring pixels have quite different
    // colours, so a picture blended between them would fail.
    for (int y = 0; y + 1 < visible.height(); y += 2)
        for (int x = 0; x + 1 < visible.width(); x += 2) {
            const QRgb p = picture.pixel(srcX + x / 2, srcY + y / 2);
            QCOMPARE(visible.pixel(x, y), p);
            QCOMPARE(visible.pixel(x + 1, y + 1), p);
        }
}

// With false, generateVisibleImage works out and sends the ruler limits and leaves the picture
// alone. Comparing the pointers, in the viewer and in the widget, shows that not even an equal new
// picture was made.
void TestZvObjectImageViewer::limitsOnlyKeepImage()
{
    const auto project = newTestProject();
    auto viewer = shownViewer(project, QSize(300, 200));
    QVERIFY(viewer);
    viewer->setImage(flatImage(500, 400, qRgb(90, 90, 90)));
    const QSharedPointer<ZvImage> before = viewer->visibleImage;
    QSignalSpy hor(viewer.get(), &ZvObjectImageViewer::signalRulerLimitsHor);
    QSignalSpy vert(viewer.get(), &ZvObjectImageViewer::signalRulerLimitsVert);
    viewer->generateVisibleImage(false);
    QCOMPARE(hor.count(), 1);
    QCOMPARE(vert.count(), 1);
    QCOMPARE(viewer->visibleImage, before);
    QCOMPARE(viewer->getImageWidget()->visibleImage, before);
}

void TestZvObjectImageViewer::highlights()
{
    const auto project = newTestProject();
    auto viewer = shownViewer(project, QSize(300, 200));
    QVERIFY(viewer);
    // Three stripes, each 10 wide: nearly white with all channels at 245 or more, one with red at
    // 239, and pure white.
    QImage picture(30, 10, QImage::Format_ARGB32);
    picture.fill(qRgb(255, 255, 255));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            picture.setPixel(x, y, qRgb(250, 245, 255));
            picture.setPixel(x + 10, y, qRgb(239, 255, 255));
        }
    const QSharedPointer<ZvImage> image = viewerImage(picture);
    viewer->setImage(image);
    viewer->setDisplayMode(DisplayHighlights);
    const QImage visible = toQImage(viewer->visibleImage);
    // In this mode the first stripe is coloured, the second turns black and pure white stays as it
    // is.
    QCOMPARE(visible.pixel(5, 5), qRgb(213, 42, 127));
    QCOMPARE(visible.pixel(15, 5), qRgb(0, 0, 0));
    QCOMPARE(visible.pixel(25, 5), qRgb(255, 255, 255));
    const QImage shot = grabWidget(*viewer);
    const ZvObjectImageWidget *w = viewer->getImageWidget();
    // The same pixel on the screen. An image of 30 x 10 stands in the middle of the view, so its
    // place has to be taken from the widget's offsets.
    QCOMPARE(shot.pixel(w->imageOffsetX + 5, w->imageOffsetY + 5), qRgb(213, 42, 127));
    // The overlay never reaches the image itself (the processed picture shares its pixels).
    QCOMPARE(image->toQImage(), picture);
    viewer->setDisplayMode(DisplayNormal);
    QCOMPARE(toQImage(viewer->visibleImage).pixel(5, 5), qRgb(250, 245, 255));
}

void TestZvObjectImageViewer::backImage()
{
    const auto project = newTestProject(4, 1, 1);
    setIndividualOffset(*project, 0, 3, 0, 7, 5); // the last column: the back of column 0
    auto viewer = shownViewer(project, QSize(300, 200));
    QVERIFY(viewer);
    viewer->setImage(flatImage(100, 80, qRgb(90, 90, 90)));
    viewer->setViewerMode(ViewerModeIndividualOffset);
    const int backBuilds = viewer->counters.backImages;
    // Without a back image a change of the opacity must not count as a rebuild, and the widget
    // must not be given one.
    viewer->setHelperAlpha(50); // no back image: nothing changes
    QCOMPARE(viewer->counters.backImages, backBuilds);
    QVERIFY(!viewer->getImageWidget()->dewobbleBackImage);

    const QImage back = smoothPicture(100, 80);
    viewer->setDewobbleBackImage(viewerImage(back));
    // Entering the mode once more makes the visible back image from the picture just set.
    viewer->setViewerMode(ViewerModeIndividualOffset);
    const QImage visibleBack = toQImage(viewer->getImageWidget()->dewobbleBackImage);
    QCOMPARE(visibleBack.size(), QSize(100, 80));
    // The back picture is moved by its own image's offset (7, 5), so its pixel (7, 5) comes to lie
    // at the corner and (57, 45) at (50, 40). The size stays at 100 x 80 although the far edges
    // have nothing left to show.
    QCOMPARE(visibleBack.pixel(0, 0), back.pixel(7, 5));
    QCOMPARE(visibleBack.pixel(50, 40), back.pixel(57, 45));

    // Entering the major axis places the back image by that axis at once:
    // twice the axis offset (20, 0) to the left, plus the back image's own offset.
    RdvConfigObjectTransformDewobble *d = project->config->imageProcessing->transform->addNewDewobbleTransform(0, 0);
    d->setMajorOffX(20);
    setIndividualOffset(*project, 0, 2, 0, 3, 0); // column 2: the back of the major axis from anchor 0
    viewer->setDewobbleMode(true, DewobbleMajor);
    const QImage axisBack = toQImage(viewer->getImageWidget()->dewobbleBackImage);
    // Column 50 less twice the axis offset of 20 plus the back image's offset of 3 is column 13 of
    // the back picture.
    QCOMPARE(axisBack.pixel(50, 10), back.pixel(50 - 40 + 3, 10));
}

void TestZvObjectImageViewer::dewobbleWithoutAxis()
{
    const auto project = newTestProject(4, 1, 1);
    setCrop(*project, QRect(20, 10, 60, 40));
    project->config->imageProcessing->transform->setEnable(true);
    auto viewer = shownViewer(project, QSize(300, 200));
    QVERIFY(viewer);
    viewer->setImage(flatImage(100, 80, qRgb(90, 90, 90)));
    viewer->setDewobbleMode(true, DewobbleNone);
    viewer->setScrollBars();
    // Without an axis the scroll extent is still that of the whole 100 x 80 image with a margin of
    // 20 on each side, while the picture itself is just the 60 x 40 crop.
    QCOMPARE(viewer->totalWidth, 100 + 40);
    QCOMPARE(viewer->totalHeight, 80 + 40);
    QCOMPARE(viewer->visibleImage->width(), 60);
    QCOMPARE(viewer->visibleImage->height(), 40);
}

// Levels, sharpening and a feathered mask are all on, because the last two make a pixel depend on
// its surroundings. A strip processed on its own during a scroll comes out right only if enough of
// its surroundings goes into it.
void TestZvObjectImageViewer::pipelinePicture()
{
    const auto project = newTestProject();
    RdvConfigObjectImageProcessing *ip = project->config->imageProcessing;
    setCrop(*project, QRect(40, 30, 500, 400));
    ip->levels->setEnable(true);
    ip->levels->setBlackPoint(20);
    ip->levels->setGamma(1.3f);
    ip->levels->setWhitePoint(230);
    ip->sharpen->setEnable(true);
    ip->sharpen->setAmount(60);
    ip->sharpen->setRadius(1.2);
    ip->sharpen->setThreshold(0);
    ip->masks->setEnable(true);
    ip->masks->setFeather(4);
    ip->masks->setColor(QColor(0, 0, 0));
    auto poly = QSharedPointer<ZvObjectElementMaskPoly>::create();
    poly->points = QPolygon({ QPoint(100, 100), QPoint(300, 120), QPoint(200, 300) });
    project->elements.append(poly);
    QImage picture(600, 500, QImage::Format_ARGB32);
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 600; ++x)
            picture.setPixel(x, y, qRgb((x * 7 + y) & 255, (y * 5) & 255, ((x / 8 + y / 8) & 1) ? 200 : 60));
    const QSharedPointer<ZvImage> image = viewerImage(picture);
    // The reference is the project's own processing of the entire crop in one piece, with no
    // viewer involved.
    const QImage full = toQImage(project->processImage(image, QRect(40, 30, 500, 400), 1.0f, 0, 0, 0, QPointF()));

    // The whole crop in view at zoom 1: pixel for pixel.
    auto big = shownViewer(project, QSize(600, 500));
    QVERIFY(big);
    big->setImage(image);
    QCOMPARE(toQImage(big->visibleImage), full);

    // Scrolled, step by step across and down (each step processes only what came into
    // view): the matching part, up to the region's edges.
    auto small = shownViewer(project, QSize(300, 200));
    QVERIFY(small);
    small->setImage(image);
    QApplication::processEvents();
    const QList<QPoint> steps = { { 90, 0 },   { 90, 70 }, { 117, 70 }, { 143, 70 },
                                  { 143, 41 }, { 20, 41 }, { 0, 0 },    { 60, 90 } };
    for (const QPoint &step : steps) {
        small->horizontalBar()->setValue(step.x());
        small->verticalBar()->setValue(step.y());
        const QImage part = toQImage(small->visibleImage);
        // The first visible pixel of the crop: the scroll position less the margin, or 0 while the
        // margin is still in view. At step (20, 41) that is (0, 21).
        const QPoint at(qMax(0, small->scrollX - 20), qMax(0, small->scrollY - 20));
        const QImage expected = full.copy(QRect(at, part.size()));
        QVERIFY2(maxDifference(part, expected, part.rect()) == 0,
                 qPrintable(QStringLiteral("at %1, %2").arg(step.x()).arg(step.y())));
    }
    // Setting a bar to the value it already has sends no signal. The first six steps move one bar
    // each and the last two both, which makes 6 + 4 = 10.
    QCOMPARE(small->counters.keptPictures, 10); // each bar that moved
}

void TestZvObjectImageViewer::scrolledReducedPicture()
{
    // Below zoom 1: a picture put together from scroll steps is the one made afresh.
    const auto project = newTestProject();
    RdvConfigObjectImageProcessing *ip = project->config->imageProcessing;
    setCrop(*project, QRect(30, 20, 1500, 1100));
    ip->levels->setEnable(true);
    ip->levels->setGamma(1.4f);
    ip->sharpen->setEnable(true);
    ip->sharpen->setAmount(80);
    ip->sharpen->setRadius(2.0);
    ip->masks->setEnable(true);
    ip->masks->setFeather(10);
    ip->masks->setColor(QColor(255, 255, 255));
    auto poly = QSharedPointer<ZvObjectElementMaskPoly>::create();
    poly->points = QPolygon({ QPoint(400, 300), QPoint(900, 350), QPoint(600, 800) });
    project->elements.append(poly);
    const QImage picture = detailPicture(1600, 1200);
    auto viewer = shownViewer(project, QSize(360, 260));
    QVERIFY(viewer);
    viewer->setImage(viewerImage(picture));
    viewer->setZoom(0.5f);
    QApplication::processEvents();
    // The pictures compared below should come from the same finished copies; a copy that became
    // ready in between could make the two differ.
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->imageLevels()->chainRunning(), 30000);
    viewer->generateVisibleImage(true);
    for (const QPoint &step : QList<QPoint>{ { 37, 0 }, { 74, 0 }, { 74, 51 }, { 74, 102 }, { 20, 102 } }) {
        viewer->horizontalBar()->setValue(step.x());
        viewer->verticalBar()->setValue(step.y());
        // Has to be taken before setImage, which replaces the picture put together from scroll
        // steps.
        const QImage scrolled = toQImage(viewer->visibleImage);
        viewer->setImage(viewer->image); // forgets the last picture: the next one is made afresh
        QCOMPARE(scrolled, toQImage(viewer->visibleImage));
    }
    QCOMPARE(viewer->counters.keptPictures, 5); // every step moves along one axis
}

void TestZvObjectImageViewer::pictureReusedUntilSettingsChange()
{
    // A refresh with nothing changed shows the last picture again; any setting the pipeline
    // reads makes a new one, equal to the pipeline's.
    const auto project = newTestProject();
    RdvConfigObjectImageProcessing *ip = project->config->imageProcessing;
    setCrop(*project, QRect(20, 10, 560, 470));
    ip->levels->setEnable(true);
    ip->sharpen->setEnable(true);
    ip->sharpen->setAmount(50);
    ip->sharpen->setRadius(1.0);
    ip->masks->setEnable(true);
    ip->masks->setFeather(3);
    auto poly = QSharedPointer<ZvObjectElementMaskPoly>::create();
    poly->points = QPolygon({ QPoint(60, 40), QPoint(200, 60), QPoint(120, 180) });
    project->elements.append(poly);
    QImage picture(600, 500, QImage::Format_ARGB32);
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 600; ++x)
            picture.setPixel(x, y, qRgb((x * 5 + y) & 255, (y * 3) & 255, ((x / 7 + y / 7) & 1) ? 190 : 70));
    const QSharedPointer<ZvImage> image = viewerImage(picture);
    auto viewer = shownViewer(project, QSize(300, 200));
    QVERIFY(viewer);
    viewer->setImage(image);
    QApplication::processEvents();
    viewer->horizontalBar()->setValue(40);
    viewer->verticalBar()->setValue(30);

    // Runs the whole pipeline with the settings as they are at the time of the call and cuts out
    // what the view shows: scrolled to (40, 30), the part beginning at (20, 10) of the crop. Both
    // positions are beyond the margin of 20, so no clamping is needed.
    const auto expected = [&]() {
        const QImage full = toQImage(project->processImage(image, QRect(20, 10, 560, 470), 1.0f, 0, 0, 0, QPointF()));
        const QSize size(viewer->visibleImage->width(), viewer->visibleImage->height());
        return full.copy(QRect(QPoint(viewer->scrollX - 20, viewer->scrollY - 20), size));
    };
    int reused = viewer->counters.reusedPictures;
    const QSharedPointer<ZvImage> last = viewer->visibleImage;
    viewer->updateImage();
    QCOMPARE(viewer->counters.reusedPictures, reused + 1);
    // The counter alone could be raised by a picture copied from the last; the same pointer shows
    // that the very same object is in use.
    QCOMPARE(viewer->visibleImage, last);

    struct Edit
    {
        const char *name;
        std::function<void()> apply;
    };
    // The edits build on one another, since none is undone. Moving the polygon in place leaves the
    // list of elements with the same pointers as before, so the viewer has to notice a change in
    // the points themselves.
    const QList<Edit> edits = {
        { "levels gamma", [&] { ip->levels->setGamma(1.3f); } },
        { "levels off", [&] { ip->levels->setEnable(false); } },
        { "sharpen amount", [&] { ip->sharpen->setAmount(90); } },
        { "sharpen radius", [&] { ip->sharpen->setRadius(2.0); } },
        { "mask colour", [&] { ip->masks->setColor(QColor(255, 0, 0)); } },
        { "feather", [&] { ip->masks->setFeather(6); } },
        { "polygon moved in place", [&] { poly->points.translate(15, 5); } },
        { "polygon added",
          [&] {
              auto second = QSharedPointer<ZvObjectElementMaskPoly>::create();
              second->points = QPolygon({ QPoint(150, 100), QPoint(260, 120), QPoint(180, 200) });
              project->elements.append(second);
          } },
    };
    for (const Edit &edit : edits) {
        reused = viewer->counters.reusedPictures;
        edit.apply();
        viewer->updateImage();
        // The edit must not be answered with the last picture. The comparison after it then shows
        // that the new one really carries the setting.
        QVERIFY2(viewer->counters.reusedPictures == reused, edit.name);
        const QImage shown = toQImage(viewer->visibleImage);
        QVERIFY2(maxDifference(shown, expected(), shown.rect()) == 0, edit.name);
    }
}

void TestZvObjectImageViewer::heldPictureKeepsItsPixels()
{
    // A scroll step writes its picture into the pixels of one that nobody holds any more; a
    // picture still held keeps its own, and every step shows what a fresh picture shows.
    const QImage picture = detailPicture(1600, 1200);
    const auto project = newTestProject();
    auto viewer = shownViewer(project, QSize(360, 260));
    QVERIFY(viewer);
    viewer->setImage(viewerImage(picture));
    QApplication::processEvents();
    const int kept = viewer->counters.keptPictures;
    viewer->horizontalBar()->setValue(17);
    viewer->horizontalBar()->setValue(30);
    // This pointer keeps the picture alive through the later steps, which must therefore not write
    // into its pixels.
    const QSharedPointer<ZvImage> held = viewer->visibleImage; // put together from the last
    const QImage heldPixels = toQImage(held);
    for (int step = 1; step <= 4; ++step) {
        viewer->horizontalBar()->setValue(41 * step);
        const QImage shown = toQImage(viewer->visibleImage);
        viewer->setImage(viewer->image); // forgets the last picture: the next one is made afresh
        QCOMPARE(shown, toQImage(viewer->visibleImage));
        // Puts a picture together by a scroll again, so that the next round does not start from
        // the one made afresh.
        viewer->horizontalBar()->setValue(41 * step + 13);
    }
    // Two scrolls before the loop and two in each of its four rounds make 10.
    QCOMPARE(viewer->counters.keptPictures, kept + 10);
    QCOMPARE(toQImage(held), heldPixels);
}

void TestZvObjectImageViewer::tilesBeyondViewPrefetched()
{
    // The tiles up to two beyond the view are read before a scroll reaches them; those
    // further away are not. The view starts inside the image, so the tiles left of it are
    // read for the ring only (the painter reads one tile more to the right and below).
    QTemporaryDir dir;
    QImage flat(3000, 2000, QImage::Format_ARGB32);
    flat.fill(qRgb(50, 100, 150));
    const QSharedPointer<ZvImage> tiled = lazyTiledFile(dir, flat);
    QVERIFY(tiled);

    const auto project = newTestProject();
    auto viewer = shownViewer(project, QSize(400, 300));
    QVERIFY(viewer);
    // Set before the image is there, in the viewer and in the widget, so that the first picture is
    // already the one inside. Starting at the corner and scrolling from there would have the tiles
    // around the corner read too, and the check on the ring tile would prove nothing.
    viewer->scrollX = viewer->getImageWidget()->scrollX = 1100;
    viewer->scrollY = viewer->getImageWidget()->scrollY = 1100;
    viewer->setImage(tiled);
    QCOMPARE(viewer->horizontalBar()->value(), 1100);
    ZvViewerLevels *levels = viewer->imageLevels();
    const QRect ringTile(100, 1100, 1, 1); // tile (0, 2): two left of the view's (2, 2)
    const QRect farTile(2600, 1100, 1, 1); // tile (5, 2): three to the right
    QTRY_VERIFY_WITH_TIMEOUT(!levels->mustWaitFor(ringTile), 30000);
    // Waits until no read is outstanding. Otherwise the far tile could be missing merely because
    // its turn had not come yet.
    QTRY_COMPARE_WITH_TIMEOUT(levels->prefetching(), 0, 30000);
    QVERIFY(levels->mustWaitFor(farTile));
}

void TestZvObjectImageViewer::halfSizeLevelShownAsIs_data()
{
    QTest::addColumn<bool>("tiled");
    QTest::addColumn<bool>("translucent");
    QTest::newRow("tiled") << true << false;
    QTest::newRow("tiled, translucent part") << true << true;
    QTest::newRow("plain") << false << false;
    QTest::newRow("plain, translucent part") << false << true;
}

void TestZvObjectImageViewer::halfSizeLevelShownAsIs()
{
    // At 50 % the half-size level (pyramid or half-size copy) is shown pixel for pixel, across
    // tile edges and from a place that is no multiple of a tile; translucent pixels as drawn
    // onto the premultiplied picture.
    QFETCH(bool, tiled);
    QFETCH(bool, translucent);
    QImage picture(2600, 1800, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // A block of 400 x 300 pixels with alpha from 90 to 217, the rest opaque, so that both
            // kinds and the border between them are compared.
            const int alpha = translucent && x >= 1100 && x < 1500 && y >= 900 && y < 1200 ? 90 + (x & 127) : 255;
            picture.setPixel(x, y,
                             qRgba((x * 7 + y * 3) & 255, (x ^ y) & 255, ((x / 3 + y / 5) & 1) ? 220 : 40, alpha));
        }
    QTemporaryDir dir;
    const QSharedPointer<ZvImage> image = tiled ? lazyTiledFile(dir, picture) : viewerImage(picture);
    QVERIFY(image);
    QImage level;
    if (tiled) {
        // Level 1 is the first reduced level of the pyramid, read whole. The cast is valid because
        // lazyTiledFile always makes a ZvTiledImage.
        level = ZvTiledLevelImage(static_cast<ZvTiledImage *>(image.data()), 1).toQImage();
    } else {
        auto half = QSharedPointer<ZvImage>::create();
        half->scaled(image, {}, 1300u, 900u);
        level = half->toQImage();
    }
    // Keeps the premultiplied bytes but labels them as plain ARGB, the form in which the viewer's
    // picture holds them. A red of 200 at alpha 128 is then compared as about 100. For opaque
    // pixels this changes nothing.
    level.convertTo(QImage::Format_ARGB32_Premultiplied);
    level.reinterpretAsFormat(QImage::Format_ARGB32);

    const auto project = newTestProject();
    auto viewer = shownViewer(project, QSize(400, 300));
    QVERIFY(viewer);
    viewer->setImage(image);
    viewer->setZoom(0.5f);
    // Position 450 less the margin of 20 begins at (430, 430) of the half-size level.
    viewer->horizontalBar()->setValue(450);
    viewer->verticalBar()->setValue(450);
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->imageLevels()->chainRunning(), 30000);
    const auto expected = [&]() {
        const QImage shown = toQImage(viewer->visibleImage);
        const int srcX = viewer->scrollX - qRound(20 / 0.5f);
        const int srcY = viewer->scrollY - qRound(20 / 0.5f);
        return level.copy(QRect(QPoint(int(srcX * 0.5f), int(srcY * 0.5f)), shown.size()));
    };
    viewer->generateVisibleImage(true);
    // Polled, since the tiles of a lazily loaded image come in after the first picture, and the
    // expected part is cut anew from the current picture's size.
    QTRY_COMPARE_WITH_TIMEOUT(toQImage(viewer->visibleImage), expected(), 30000);
    if (translucent)
        QVERIFY(qAlpha(toQImage(viewer->visibleImage).pixel(200, 100)) < 255);
}

void TestZvObjectImageViewer::backgroundWorkLeavesSharedPools()
{
    // The half-size copies and reading ahead run on the viewer's own pool: the global pool (which
    // the GUI thread's drawing splits its rows over and waits for) and the image pool stay free.
    zvJobPool(ZvJobKind::Tiles)->waitForDone(); // tile reads of the tests before
    QThreadPool *own = zvJobPool(ZvJobKind::Idle);
    const auto project = newTestProject();
    auto viewer = shownViewer(project, QSize(400, 300));
    QVERIFY(viewer);
    {
        // As long as the viewer's pool is blocked, its background work cannot finish. If the chain
        // finished all the same, the work would have run somewhere else.
        const PoolHold hold(own);
        viewer->setImage(viewerImage(smoothPicture(4000, 3000)));
        viewer->setZoom(0.25f);
        // Long enough for the chain to get past its initial delay and queue its first copy.
        // Checked at once, the shared pools would be idle in any case.
        QTest::qWait(300);
        QVERIFY(viewer->imageLevels()->chainRunning()); // the copies wait for the viewer's own pool
        QCOMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
        QCOMPARE(zvImageThreadPool->activeThreadCount(), 0);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->imageLevels()->chainRunning(), 30000);

    // The view's own tiles are the painter's (its own pool); those around it are read ahead.
    QTemporaryDir dir;
    const QSharedPointer<ZvImage> tiled = lazyTiledFile(dir, smoothPicture(3000, 2000));
    QVERIFY(tiled);
    {
        const PoolHold hold(own);
        viewer->setZoom(1.0f);
        viewer->setImage(tiled);
        // First wait until reads ahead have been queued; that they are still outstanding after the
        // pause shows that no other pool took them.
        QTRY_VERIFY_WITH_TIMEOUT(viewer->imageLevels()->prefetching() > 0, 30000);
        QTest::qWait(300);
        QVERIFY(viewer->imageLevels()->prefetching() > 0); // the reads wait for the viewer's own pool
    }
    QTRY_COMPARE_WITH_TIMEOUT(viewer->imageLevels()->prefetching(), 0, 30000);
}

void TestZvObjectImageViewer::tiledPictureReadsOnlyItsTiles()
{
    // At 100 % a tiled image's picture is the pipeline's, and only the tiles under the
    // view are read: not every tile across the image's width.
    QTemporaryDir dir;
    QImage picture(3000, 1200, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7 + y) & 255, (y * 5) & 255, ((x / 8 + y / 8) & 1) ? 200 : 60));
    const QSharedPointer<ZvImage> tiled = lazyTiledFile(dir, picture);
    QVERIFY(tiled);

    const auto project = newTestProject();
    RdvConfigObjectImageProcessing *ip = project->config->imageProcessing;
    setCrop(*project, QRect(40, 30, 2900, 1100));
    ip->levels->setEnable(true);
    ip->levels->setGamma(1.3f);
    ip->sharpen->setEnable(true);
    ip->sharpen->setAmount(60);
    ip->sharpen->setRadius(1.2);
    ip->masks->setEnable(true);
    ip->masks->setFeather(4);
    auto poly = QSharedPointer<ZvObjectElementMaskPoly>::create();
    poly->points = QPolygon({ QPoint(100, 100), QPoint(300, 120), QPoint(200, 250) });
    project->elements.append(poly);
    // Made from an ordinary image with the same pixels, so the reference neither uses the tiled
    // image nor causes any of its tiles to be read.
    const QImage full =
        toQImage(project->processImage(viewerImage(picture), QRect(40, 30, 2900, 1100), 1.0f, 0, 0, 0, QPointF()));

    auto viewer = shownViewer(project, QSize(400, 300));
    QVERIFY(viewer);
    viewer->setImage(tiled);
    // The view is not scrolled, so the picture begins at the crop's corner. A picture that is
    // still null counts as not ready.
    const auto exact = [&]() {
        const QImage shown = toQImage(viewer->visibleImage);
        return !shown.isNull() && shown == full.copy(QRect(QPoint(0, 0), shown.size()));
    };
    QTRY_VERIFY_WITH_TIMEOUT(exact(), 30000);
    // Reading ahead has to be over before a tile can be called unread for good.
    QTRY_COMPARE_WITH_TIMEOUT(viewer->imageLevels()->prefetching(), 0, 30000);
    QVERIFY(viewer->imageLevels()->mustWaitFor(QRect(2600, 0, 1, 1))); // tile 5 of the first row
}

void TestZvObjectImageViewer::regionNeedsOnlyTilesItShows()
{
    // A region drawn one to one from a level whose tiles under it are in is final at once, and
    // reads nothing more: the tile beyond its right edge (which a scroll strip ends just short
    // of) is not waited for.
    QTemporaryDir dir;
    const QImage picture = detailPicture(3000, 2000);
    const QSharedPointer<ZvImage> image = lazyTiledFile(dir, picture);
    QVERIFY(image);
    auto *tiled = static_cast<ZvTiledImage *>(image.data());
    // first is the index of the level's first tile. The tiles are numbered row by row, so first +
    // 1 is its right neighbour and first + columns the one below.
    const ZvImageTileLevel *half = tiled->level(1); // 1500 x 1000: 3 x 2 tiles
    ZvImageTile *first = tiled->getTile(int(half->first));
    // Only this tile is read beforehand, and the check after it makes sure that it is really in.
    tiled->loadTile(first, false, false);
    QVERIFY(ZvImagePainter::tilePresent(first));

    ZvViewerLevels levels;
    levels.setImage(image);
    QPoint at;
    // The rectangle ends at column 509 and row 499, just inside the first tile. The place where
    // the returned region begins comes back through at.
    const QSharedPointer<ZvImage> region = levels.region(0.5f, QRect(100, 60, 410, 440), &at);
    QVERIFY(region);
    QVERIFY(levels.regionComplete());
    // The neighbours must not even have been asked for. This has to be checked before the
    // reference is made below, as reading the whole level loads them.
    QCOMPARE(tiled->getTile(int(half->first) + 1)->state(), TileLazy);
    QCOMPARE(tiled->getTile(int(half->first) + int(half->columns))->state(), TileLazy);
    QImage level = ZvTiledLevelImage(tiled, 1).toQImage();
    level.convertTo(QImage::Format_ARGB32_Premultiplied);
    level.reinterpretAsFormat(QImage::Format_ARGB32);
    QCOMPARE(toQImage(region), level.copy(QRect(at, QSize(region->width(), region->height()))));
}

void TestZvObjectImageViewer::refinementRemakesOnlyCoarsePart()
{
    // A scroll step into tiles not read yet shows that strip from the coarser levels; when the
    // tiles arrive only the strip is made again (a kept picture), and the picture is exact.
    const QImage picture = detailPicture(6000, 1200);
    // The reference has a file and an image of its own. Reading the level from the image under
    // test would load the tiles that have to be missing later on.
    QTemporaryDir referenceDir;
    const QSharedPointer<ZvImage> reference = lazyTiledFile(referenceDir, picture);
    QVERIFY(reference);
    QImage level = ZvTiledLevelImage(static_cast<ZvTiledImage *>(reference.data()), 1).toQImage();
    level.convertTo(QImage::Format_ARGB32_Premultiplied);
    level.reinterpretAsFormat(QImage::Format_ARGB32);
    const auto project = newTestProject();
    // The painter reads tiles on the shared pool, which the raster engine needs too, so the
    // reads cannot be held back: on a busy machine they may all be in before the second step's
    // picture is looked at. Such a run shows nothing; a new image is tried.
    bool caught = false;
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
        // A new file and image for each attempt, as tiles once read stay in and the attempt could
        // not be repeated with them.
        QTemporaryDir dir;
        const QSharedPointer<ZvImage> tiled = lazyTiledFile(dir, picture);
        QVERIFY(tiled);
        auto viewer = shownViewer(project, QSize(400, 300));
        QVERIFY(viewer);
        // The view's picture against the matching part of the level. 40 is the margin in image
        // pixels at 50 %: scrolled to 900, the part begins at (900 - 40) / 2 = 430.
        const auto exact = [&]() {
            const QImage shown = toQImage(viewer->visibleImage);
            const QPoint at((viewer->scrollX - 40) / 2, (viewer->scrollY - 40) / 2);
            return shown == level.copy(QRect(at, shown.size()));
        };
        // Reading ahead would fetch the tiles beyond the view, and the second step would find them
        // ready. Declared after the viewer, the hold is released first, so the waiting work ends
        // while the viewer still exists.
        const PoolHold hold(zvJobPool(ZvJobKind::Idle)); // no reading ahead
        viewer->setZoom(0.5f);
        viewer->setImage(tiled);
        viewer->horizontalBar()->setValue(450);
        viewer->verticalBar()->setValue(450);
        QTRY_VERIFY_WITH_TIMEOUT(exact(), 30000);
        // Lets refinements still on their way finish, so that the counter read next changes only
        // through the steps below.
        QTest::qWait(100);
        const int kept = viewer->counters.keptPictures;
        // Each step leaves just 10 of the old columns in view. The picture still counts as kept,
        // and nearly all of it is a new strip.
        for (int step = 1; step <= 2; ++step)
            viewer->horizontalBar()->setValue(450 + 370 * step); // 370 of the view's 380 columns
        QCOMPARE(viewer->counters.keptPictures, kept + 2);
        caught = !viewer->imageLevels()->regionComplete(); // the second strip reached unread tiles
        if (!caught)
            continue;
        // Where tiles are missing the coarser levels stand in: nothing is left empty.
        const QImage coarse = toQImage(viewer->visibleImage);
        // The source is opaque, so a pixel with a lower alpha would be a hole where nothing was
        // drawn. Every seventh row and every third column is looked at.
        for (int y = 0; y < coarse.height(); y += 7)
            for (int x = 0; x < coarse.width(); x += 3)
                QVERIFY(qAlpha(coarse.pixel(x, y)) == 255);
        QTRY_VERIFY_WITH_TIMEOUT(exact(), 30000);
        // The two steps account for 2; anything above comes from the refinement, which must have
        // started from the picture already there and not from an empty one.
        QVERIFY(viewer->counters.keptPictures > kept + 2);
    }
    // Fails the test if none of the five attempts got as far as the checks on a missing tile, so
    // that it cannot pass without having tested anything.
    QVERIFY2(caught, "the second step never reached tiles still being read");
}

// Supplies main() with a QApplication, which widgets need. The .moc file has to be included after
// it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestZvObjectImageViewer)
#include "tst_zvobjectimageviewer.moc"
