// Editing on the image widget, offscreen at a fixed zoom and scroll 0: mouse
// and key events in, the requests (signals with undo text and tag) and the
// working copy or element afterwards out. The last tests run the panel against
// the real controller and undo every step again.
#include "viewertesting.h"

#include "support/projecttesting.h"

#include "controller/zvobjectprojectcontroller.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/elements/zvobjectelementmaskpoly.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/elements/zvobjectelementpolyhotspot.h"
#include "viewer/panel/zvobjectviewer.h"

#include <QElapsedTimer>
#include <QHelpEvent>
#include <QUndoStack>

namespace {

using Element = QSharedPointer<ZvObjectElement>;

// Every request of the widget as one line of text, in order.
struct Recorder
{
    // Holds one entry per signal in the order of emission. Tests compare it as a whole, so
    // changing the format of an entry means changing the expected strings as well.
    QStringList log;
    // The old element of the last modify request or the element of the last delete request. A
    // create request leaves it untouched, so it can stem from an earlier step.
    Element before;
    // The element of the last create request or the new one of the last modify request; a delete
    // request does not reset it.
    Element after;

    // The lambdas capture this and are connected without a context object, so a Recorder must keep
    // its address and must exist whenever the widget emits.
    explicit Recorder(ZvObjectImageWidget *w)
    {
        QObject::connect(w, &ZvObjectImageWidget::signalCropChanged,
                         [this](int x, int y, int wd, int h, CropProperty c) {
                             // Gives for example "crop 10 19 100 200 2". In the expected values
                             // below the last number is 2 for a step by key or moveRect and 3 for
                             // a mouse drag.
                             log << QStringLiteral("crop %1 %2 %3 %4 %5").arg(x).arg(y).arg(wd).arg(h).arg(int(c));
                         });
        QObject::connect(w, &ZvObjectImageWidget::signalCreateObjectElement, [this](QString text, Element e) {
            log << QStringLiteral("create ") + text;
            after = e;
        });
        QObject::connect(w, &ZvObjectImageWidget::signalDeleteObjectElement, [this](QString text, Element e) {
            log << QStringLiteral("delete ") + text;
            before = e;
        });
        QObject::connect(w, &ZvObjectImageWidget::signalModifyObjectElement,
                         [this](QString text, Element old, Element now, ObjectElementProperty tag) {
                             // The tag is logged as its number, as in "modify Move Point Hotspot
                             // 19", so renumbering ObjectElementProperty would change the expected
                             // strings.
                             log << QStringLiteral("modify %1 %2").arg(text).arg(int(tag));
                             before = old;
                             after = now;
                         });
        QObject::connect(w, &ZvObjectImageWidget::signalModifyIndividualTransform,
                         [this](QString text, int x, int y, int r, int c, int s, bool merge) {
                             // Text, x, y, three more values and the merge flag. The tests expect
                             // "true" there after a key press and "false" after a mouse drag.
                             log << QStringLiteral("ind %1 %2 %3 %4 %5 %6 %7")
                                        .arg(text)
                                        .arg(x)
                                        .arg(y)
                                        .arg(r)
                                        .arg(c)
                                        .arg(s)
                                        .arg(merge ? "true" : "false");
                         });
        QObject::connect(
            w, &ZvObjectImageWidget::signalModifyDewobbleTransform,
            [this](QString text, int a, int mx, int my, int nx, int ny, int rx, int ry, int r, int s, bool merge) {
                // Anchor image, then the x and y of the major, minor and row offsets, two more
                // values and the merge flag. The text is filled in first, so it must not contain a
                // percent sign with a number, which the next arg() would take for its own place.
                log << QStringLiteral("dew %1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11")
                           .arg(text)
                           .arg(a)
                           .arg(mx)
                           .arg(my)
                           .arg(nx)
                           .arg(ny)
                           .arg(rx)
                           .arg(ry)
                           .arg(r)
                           .arg(s)
                           .arg(merge ? "true" : "false");
            });
        // A bare notice without values. It follows key steps too, which is why keys_data() lists
        // it while requests() drops it.
        QObject::connect(w, &ZvObjectImageWidget::signalDewobbleChanged,
                         [this] { log << QStringLiteral("dewobbleChanged"); });
        QObject::connect(w, &ZvObjectImageWidget::signalObjectClicked, [this] { log << QStringLiteral("clicked"); });
        QObject::connect(w, &ZvObjectImageWidget::signalDontShowContextMenu,
                         [this] { log << QStringLiteral("noMenu"); });
        // The first colour is from the unprocessed image, the second from the visible one. An
        // invalid colour gets its own word, because name() would make it look like black.
        QObject::connect(w, &ZvObjectImageWidget::signalColorSampled, [this](QColor u, QColor v) {
            log << QStringLiteral("color %1 %2")
                       .arg(u.isValid() ? u.name() : QStringLiteral("invalid"),
                            v.isValid() ? v.name() : QStringLiteral("invalid"));
        });
    }
    // The requests that leave an undo step (per-move notices left out).
    QStringList requests() const
    {
        // Works on a copy, so the full log can still be compared afterwards.
        QStringList out = log;
        out.removeAll(QStringLiteral("dewobbleChanged"));
        return out;
    }
};

// An image viewer over a 400 x 300 image at scroll 0; the widget's origin is (20, 20).
struct Rig
{
    QSharedPointer<ZvObjectProject> project;
    std::unique_ptr<ZvObjectImageViewer> viewer;
    // Borrowed from the viewer, which has to stay alive as long as this is used.
    ZvObjectImageWidget *w = nullptr;
    std::unique_ptr<Recorder> rec;

    // The order matters: the crop goes into the project before the viewer is built on it, and the
    // recorder is connected last so that signals from the set-up do not end up in the log. The
    // default crop is an invalid QRect, which leaves the project's crop as newTestProject made it.
    Rig(ViewerMode mode, float zoom = 1.0f, const QRect &crop = QRect())
    {
        project = newTestProject(2, 2, 1);
        if (crop.isValid())
            setCrop(*project, crop);
        viewer = std::make_unique<ZvObjectImageViewer>(project, nullptr);
        // Written straight to the field, not through setViewerMode(), so nothing that the setter
        // may do besides is part of these tests.
        viewer->viewerMode = mode;
        w = viewer->getImageWidget();
        w->setImageDimensions(400, 300);
        w->setZoom(zoom);
        // Lets the widget take up the crop of the project. A test that changes the stored crop
        // after this has to call it again.
        w->setCropRectangle();
        rec = std::make_unique<Recorder>(w);
    }
    // Widget position of an image point (crop off, or the whole-image modes).
    QPoint at(int x, int y) const { return QPoint(20 + int(x * w->zoom), 20 + int(y * w->zoom)); }
    // sendEvent() delivers at once and directly to the widget, so the effects can be checked on
    // the next line, and the viewer need not be shown or have the focus.
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = {})
    {
        QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, mods);
        QApplication::sendEvent(w, &e);
    }
    // As in real Qt events, the pressed button is both the cause of the event and already among
    // the held buttons.
    void press(QPoint pos, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
    {
        mouse(QEvent::MouseButtonPress, pos, b, b, m);
    }
    // A move has no causing button, only held ones. Pass Qt::NoButton to hover; the default is a
    // drag with the left button.
    void move(QPoint pos, Qt::MouseButtons b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
    {
        mouse(QEvent::MouseMove, pos, Qt::NoButton, b, m);
    }
    // The released button is no longer among the held ones, so the widget can recognise it only by
    // button().
    void release(QPoint pos, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
    {
        mouse(QEvent::MouseButtonRelease, pos, b, Qt::NoButton, m);
    }
    // Sends the double-click alone. A real one is preceded by a press and a release at the same
    // place, so tests that need those must send them.
    void dclick(QPoint pos) { mouse(QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton); }
    // QApplication offers an ignored key press to the parent widgets as well, so a true result
    // does not prove that the image widget itself took the key. keys() therefore watches the
    // viewer with an event filter.
    bool key(int k, Qt::KeyboardModifiers m = {})
    {
        QKeyEvent e(QEvent::KeyPress, k, m);
        QApplication::sendEvent(w, &e);
        return e.isAccepted();
    }
};

// Every inner list must hold five numbers: column, row, state, x and y. The rig shows column 0,
// row 0, state 0, so { 1, 0, 0, 10, 10 } is a position that is not visible there. The hotspot
// joins the project but is not made active.
QSharedPointer<ZvObjectElementPointHotspot> pointHotspot(ZvObjectProject &project, QList<QList<int>> positions,
                                                         bool reuseColumn = false)
{
    auto hs = QSharedPointer<ZvObjectElementPointHotspot>::create();
    hs->reuseColumn = reuseColumn;
    for (const QList<int> &p : positions) {
        auto *item = new ZvObjectElementPointHotspot::PointHotspotItem;
        item->column = p[0];
        item->row = p[1];
        item->state = p[2];
        item->x = p[3];
        item->y = p[4];
        hs->positions << item;
    }
    project.elements << hs;
    return hs;
}

// With an empty polygon the hotspot gets no item at all, which is the starting point for the
// drawing tests. Otherwise it gets one item with one polygon for the view that the rig shows. The
// caller still has to select it, by a press or through the project.
QSharedPointer<ZvObjectElementPolyHotspot> polyHotspot(ZvObjectProject &project, const QPolygon &polygon)
{
    auto hs = QSharedPointer<ZvObjectElementPolyHotspot>::create();
    if (!polygon.isEmpty())
        hs->addPolyHotspotItem(0, 0, 0, { polygon });
    project.elements << hs;
    return hs;
}

// Unlike the two hotspot helpers this also makes the element active. The project has to know the
// mask before setCurrentMaskPolys() is called, because the widget collects its polygons there;
// afterwards activePolygon points at m->points.
QSharedPointer<ZvObjectElementMaskPoly> mask(Rig &rig, const QPolygon &polygon)
{
    auto m = QSharedPointer<ZvObjectElementMaskPoly>::create();
    m->id = QStringLiteral("{m}");
    m->points = polygon;
    rig.project->elements << m;
    rig.project->setActiveObjectElement(m);
    rig.w->setCurrentMaskPolys();
    return m;
}

// Index 0 is the top-left corner and the order is clockwise on screen. The triangle shares points
// 0 and 1 with it, so one press near (200, 100) hits the same index in both.
const QPolygon square({ QPoint(100, 100), QPoint(200, 100), QPoint(200, 200), QPoint(100, 200) });
const QPolygon triangle({ QPoint(100, 100), QPoint(200, 100), QPoint(150, 200) });

// The list needs six values: major x and y, minor x and y, row x and y. The dewobble entry is
// created for (0, 0), and the transform is switched on along with it.
void storeDewobble(ZvObjectProject &project, int anchor, QList<int> v)
{
    RdvConfigObjectTransform *t = project.config->imageProcessing->transform;
    t->setEnable(true);
    RdvConfigObjectTransformDewobble *d = t->addNewDewobbleTransform(0, 0);
    d->setAnchorImage(anchor);
    d->setMajorOffX(v[0]);
    d->setMajorOffY(v[1]);
    d->setMinorOffX(v[2]);
    d->setMinorOffY(v[3]);
    d->setRowOffX(v[4]);
    d->setRowOffY(v[5]);
}

// The panel wired to the controller as the project window wires it.
void wire(ZvObjectViewer *panel, ZvObjectProjectController *c)
{
    // The connections form a loop: the panel asks, the controller changes the project, and the
    // project's signals bring the new state back to the panel. Only crop and element requests are
    // connected here, so offset or dewobble requests would go nowhere in a test that uses this
    // wiring.
    ZvObjectProject *p = c->project().data();
    QObject::connect(p, &ZvObjectProject::cropChanged, panel, &ZvObjectViewer::updateCrop);
    QObject::connect(p, &ZvObjectProject::transformationsChanged, panel, &ZvObjectViewer::updateTransformations);
    QObject::connect(p, &ZvObjectProject::masksChanged, panel, &ZvObjectViewer::updateMaskPolys);
    QObject::connect(p, &ZvObjectProject::activeObjectElementChanged, panel,
                     &ZvObjectViewer::activeObjectElementChanged);
    // The stack emits indexChanged on push, undo and redo alike, so undoRedo also runs right after
    // a new step.
    QObject::connect(c->undoStack(), &QUndoStack::indexChanged, panel, &ZvObjectViewer::undoRedo);
    QObject::connect(panel, &ZvObjectViewer::signalModifyCrop, c, &ZvObjectProjectController::slotModifyCrop);
    QObject::connect(panel, &ZvObjectViewer::signalCreateObjectElement, c,
                     &ZvObjectProjectController::slotCreateObjectElement);
    QObject::connect(panel, &ZvObjectViewer::signalModifyObjectElement, c,
                     &ZvObjectProjectController::slotModifyObjectElement);
    QObject::connect(panel, &ZvObjectViewer::signalDeleteObjectElement, c,
                     &ZvObjectProjectController::slotDeleteObjectElement);
}

} // namespace

// Most tests build a Rig, send events and compare the recorder's log; the two controller tests and
// ctrlOnlyPans need a real panel or a shown viewer and set up their own. Slots ending in _data
// supply the rows for the slot of the same name. Since each test makes its own project, their
// order does not matter.
class TestZvObjectImageEditing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void pointHitTest_data();
    void pointHitTest();
    void tooltip();
    void eyedropper_data();
    void eyedropper();
    void doubleClickPointTool();
    void drawMask_data();
    void drawMask();
    void drawHotspotPolygon();
    void drawingDroppedWhenActiveChanges();
    void moveRect();

    void cropGrips_data();
    void cropGrips();
    void cropDrag_data();
    void cropDrag();
    void cropDragKeepsImage();
    void ctrlOnlyPans();
    void normalModeClicks();
    void dewobbleWithoutAxis();
    void offsetReleases_data();
    void offsetReleases();

    void keys_data();
    void keys();
    void keyCursors();
    void deleteKeys();

    void polygonHits_data();
    void polygonHits();
    void closeDrawingOnFirstPoint();
    void rightClickPoints_data();
    void rightClickPoints();
    void edgeInsertEmitsWithoutMove_data();
    void edgeInsertEmitsWithoutMove();
    void resizeCustomImage_data();
    void resizeCustomImage();
    void pointThenPolygonHotspot();
    void rightClickOnPointHotspot();
    void noPointEditsOutsideTheirModes();

    void controllerCrop();
    void controllerElements();

private:
    // Also collects the message boxes that tests would otherwise have to click away; see
    // doubleClickPointTool.
    std::unique_ptr<ProjectTestScope> scope;
};

void TestZvObjectImageEditing::initTestCase()
{
    scope = std::make_unique<ProjectTestScope>();
    initObjectConfigMaps();
    // QSignalSpy can keep the element argument of a signal only if its type is registered;
    // pointThenPolygonHotspot reads such an argument.
    qRegisterMetaType<ZvObjectElementSPtr>("ZvObjectElementSPtr");
}

void TestZvObjectImageEditing::init()
{
    // QtTest calls init() before each test and each data row. QSettings is persistent, so values
    // left by an earlier row or run would otherwise carry over.
    QSettings().clear();
    // doubleClickPointTool compares the whole list, so an entry from an earlier test would make it
    // fail.
    scope->boxes.clear();
}

// ---------------------------------------------------------------- hit tests, tool tips, eyedropper

void TestZvObjectImageEditing::pointHitTest_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QSize>("custom"); // empty: the 36-pixel marker
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<bool>("hit");
    // Offsets are in image pixels, but the marker keeps its size on screen. Half of 36 is 18
    // screen pixels, which is 9 image pixels at zoom 2 and 36 at zoom 0.5; each limit is tested
    // with the first value beyond it.
    QTest::newRow("zoom 2, 9 px") << 2.0f << QSize() << QPoint(9, 0) << true;
    QTest::newRow("zoom 2, 10 px") << 2.0f << QSize() << QPoint(10, 0) << false;
    QTest::newRow("zoom 2, 9 px up") << 2.0f << QSize() << QPoint(0, -9) << true;
    QTest::newRow("zoom 0.5, 36 px") << 0.5f << QSize() << QPoint(-36, 36) << true;
    QTest::newRow("zoom 0.5, 37 px") << 0.5f << QSize() << QPoint(37, 0) << false;
    // A custom image is hit up to half its own size, separately for each axis: 41 / 2 reaches 20
    // but not 21, and 30 / 2 reaches 15 but not 16.
    QTest::newRow("41 x 30, 20 to the side") << 1.0f << QSize(41, 30) << QPoint(20, 0) << true;
    QTest::newRow("41 x 30, 21 to the side") << 1.0f << QSize(41, 30) << QPoint(-21, 0) << false;
    QTest::newRow("41 x 30, 15 down") << 1.0f << QSize(41, 30) << QPoint(0, 15) << true;
    QTest::newRow("41 x 30, 16 up") << 1.0f << QSize(41, 30) << QPoint(0, -16) << false;
}

void TestZvObjectImageEditing::pointHitTest()
{
    QFETCH(float, zoom);
    QFETCH(QSize, custom);
    QFETCH(QPoint, offset);
    QFETCH(bool, hit);
    Rig rig(ViewerModeNormal, zoom);
    // The first position belongs to another view. A hit therefore has to report index 1, which
    // fails if the search counts only visible positions or ignores the view.
    auto hs = pointHotspot(*rig.project, { { 1, 1, 0, 10, 10 }, { 0, 0, 0, 150, 120 } });
    if (custom.isValid()) {
        // The width and height are set together with a file name; the default marker applies when
        // there is none. The picture itself is not needed for the hit test.
        hs->customImageFile = QStringLiteral("marker.png");
        hs->width = custom.width();
        hs->height = custom.height();
    }
    // Output argument of the hit test; its value is checked only after a hit.
    int index = -1;
    QCOMPARE(rig.w->pointHsClickTest(hs, 150 + offset.x(), 120 + offset.y(), index), hit);
    if (hit)
        QCOMPARE(index, 1);
    // A press there takes it and asks for no click on empty image (where the zoom maps exactly).
    if (zoom < 1)
        return;
    // At zoom 2 an offset of 9 becomes widget x 20 + 159 * 2 = 338, which maps back to 159 without
    // rounding.
    rig.press(rig.at(150 + offset.x(), 120 + offset.y()));
    QCOMPARE(rig.project->activeElement == hs, hit);
    QCOMPARE(rig.rec->log.contains(QStringLiteral("clicked")), !hit);
}

void TestZvObjectImageEditing::tooltip()
{
    Rig rig(ViewerModeNormal);
    auto hs = pointHotspot(*rig.project, { { 0, 0, 0, 100, 100 } });
    hs->title = QStringLiteral("Lens");
    const QPoint global(500, 400);
    // Asked over empty image first, so that the widget found later can only come from the second
    // event.
    QHelpEvent miss(QEvent::ToolTip, rig.at(300, 250), global);
    QApplication::sendEvent(rig.w, &miss);
    QVERIFY(!rig.w->tooltipWidget);
    // Four pixels right and two up from the hotspot, well within the 18 that count at zoom 1.
    QHelpEvent over(QEvent::ToolTip, rig.at(104, 98), global);
    QApplication::sendEvent(rig.w, &over);
    // A QPointer turns null when the widget is deleted, so the end of the tool tip can be watched
    // without touching freed memory.
    QPointer<QWidget> tip = rig.w->tooltipWidget;
    QVERIFY(tip);
    QVERIFY(tip->isVisible());
    // The tip opens 20 pixels right of and below the global position in the help event, not at the
    // hotspot.
    QCOMPARE(tip->pos(), global + QPoint(20, 20));
    QVERIFY(rig.w->tooltipShown);

    // Still over the marker, since 10 pixels is within reach: a move alone is enough to start
    // closing. The flag drops at once while the widget lives on until its delay has passed.
    rig.move(rig.at(110, 110), Qt::NoButton);
    QElapsedTimer left;
    left.start();
    QVERIFY(!rig.w->tooltipShown);
    QTest::qWait(300);
    // Still there before its 500 ms closing delay; a busy machine may stretch the wait past it.
    if (left.elapsed() < 450)
        QVERIFY(tip);
    // Keeps processing events while it waits, which both the closing timer and the deletion need.
    QTRY_VERIFY_WITH_TIMEOUT(!tip, 1000);
    QVERIFY(!rig.w->tooltipWidget);
}

void TestZvObjectImageEditing::eyedropper_data()
{
    QTest::addColumn<QPoint>("pos"); // widget position; the visible image starts at (20, 20)
    QTest::addColumn<QString>("expected");
    // Visible pixel (x, y) has red 40 x and green 40 y; unprocessed blue 40 x and green 40 y.
    QTest::newRow("top-left pixel: 2 x 2 block") << QPoint(20, 20) << "color #001414 #141400";
    // Position (22, 21) is image pixel (2, 1). Columns 1 to 3 average 80 = 0x50 and rows 0 to 2
    // average 40 = 0x28.
    QTest::newRow("inside: 3 x 3 block") << QPoint(22, 21) << "color #002850 #502800";
    // Image x is 4 here, one past the last column. Of the block around it only column 3 lies in
    // the image, and 3 * 40 = 120 = 0x78.
    QTest::newRow("one right of the visible image: its last column") << QPoint(24, 21) << "color #002878 #782800";
    QTest::newRow("further out: visible colour invalid") << QPoint(25, 21) << "color #002878 invalid";
    // The unprocessed sample is taken at column 0 instead: columns 0 and 1 average 20 = 0x14, rows
    // 0 to 2 give 0x28.
    QTest::newRow("left of the image: visible invalid, unprocessed at the crop corner")
        << QPoint(10, 21) << "color #002814 invalid";
}

void TestZvObjectImageEditing::eyedropper()
{
    QFETCH(QPoint, pos);
    QFETCH(QString, expected);
    Rig rig(ViewerModeNormal);
    // Replaces the rig's 400 x 300, so that the edges of the image are only a few pixels from its
    // origin at (20, 20).
    rig.w->setImageDimensions(4, 3);
    // The two images carry the column in different channels, red and blue, so swapped images or
    // swapped signal arguments show up as wrong colours.
    QImage visible(4, 3, QImage::Format_ARGB32);
    QImage unprocessed(4, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            visible.setPixel(x, y, qRgb(x * 40, y * 40, 0));
            unprocessed.setPixel(x, y, qRgb(0, y * 40, x * 40));
        }
    rig.w->setVisibleImage(viewerImage(visible));
    rig.w->setUnprocessedImage(viewerImage(unprocessed));
    rig.w->setEyedropperMode(true);
    rig.press(pos);
    // Means of 8-bit values through floats: allow one step per channel.
    QCOMPARE(rig.rec->log.size(), 1);
    const QStringList got = rig.rec->log.first().split(QLatin1Char(' '));
    const QStringList want = expected.split(QLatin1Char(' '));
    // Word 0 is "color", so word 1 is the unprocessed and word 2 the visible colour.
    for (int i = 1; i < 3; ++i) {
        // Validity has to match exactly and is checked first, since the channels of an invalid
        // colour say nothing.
        QCOMPARE(got[i] == QLatin1String("invalid"), want[i] == QLatin1String("invalid"));
        if (want[i] == QLatin1String("invalid"))
            continue;
        const QColor a(got[i]);
        const QColor b(want[i]);
        QVERIFY2(qAbs(a.red() - b.red()) <= 1 && qAbs(a.green() - b.green()) <= 1 && qAbs(a.blue() - b.blue()) <= 1,
                 qPrintable(got[i] + QLatin1String(" for ") + want[i]));
    }
    // Our own picture for the cursor over the image, the arrow beside it.
    rig.move(QPoint(21, 21), Qt::NoButton);
    QCOMPARE(rig.w->cursor().shape(), Qt::BitmapCursor);
    QVERIFY(!rig.w->cursor().pixmap().isNull());
    QCOMPARE(rig.w->cursor().hotSpot(), QPoint(7, 25));
    // The image covers only (20, 20) to (23, 22), so this point lies beside it.
    rig.move(QPoint(60, 60), Qt::NoButton);
    QCOMPARE(rig.w->cursor().shape(), Qt::ArrowCursor);
}

// ---------------------------------------------------------------- double-clicks and drawing

void TestZvObjectImageEditing::doubleClickPointTool()
{
    Rig rig(ViewerModePointHotspots);
    // Without a hotspot to place: the warning, nothing else.
    rig.dclick(rig.at(50, 50));
    QCOMPARE(scope->boxes,
             QStringList("Warning|You have to pick a hotspot from the hotspots list first, or create one there!"));
    QVERIFY(rig.rec->requests().isEmpty());

    // Placed where it has no position yet.
    auto hs = pointHotspot(*rig.project, { { 1, 0, 0, 10, 10 } });
    rig.project->setActiveObjectElement(hs);
    rig.dclick(rig.at(60, 70));
    QCOMPARE(rig.rec->requests(), QStringList("modify Place Point Hotspot 19"));
    // The recorded old element is a copy from before the change and still has one position, while
    // the new one is the project's own object, already changed.
    QCOMPARE(rig.rec->before.dynamicCast<ZvObjectElementPointHotspot>()->positions.size(), 1);
    QCOMPARE(rig.rec->after, Element(hs));
    QCOMPARE(hs->positions.size(), 2);
    QCOMPARE(QPoint(hs->positions[1]->x, hs->positions[1]->y), QPoint(60, 70));

    // A second double-click where it already is deselects it.
    rig.dclick(rig.at(200, 200));
    // The second double-click is far from the marker at (60, 70), so what counts is that this view
    // has a position, not that the marker was hit. Nothing is moved and no request is sent.
    QVERIFY(!rig.project->activeElement);
    QCOMPARE(hs->positions.size(), 2);
    QCOMPARE(rig.rec->requests().size(), 1);
}

void TestZvObjectImageEditing::drawMask_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<QStringList>("expected");
    // The numbers count the first double-click too; a polygon needs at least three points to be
    // kept.
    QTest::newRow("two points: discarded") << 2 << QStringList();
    QTest::newRow("three points: created") << 3 << QStringList("create Create Mask Polygon");
    QTest::newRow("four points: created") << 4 << QStringList("create Create Mask Polygon");
}

void TestZvObjectImageEditing::drawMask()
{
    QFETCH(int, points);
    QFETCH(QStringList, expected);
    Rig rig(ViewerModeMasks);
    // Masks are switched on in the project first, as for the other mask tests that press on the
    // image.
    rig.project->config->imageProcessing->masks->setEnable(true);
    const QList<QPoint> corners = { { 50, 50 }, { 150, 50 }, { 150, 150 }, { 50, 150 } };
    // The first double-click both starts the drawing and sets point 0, so the loop begins with
    // corner 1.
    rig.dclick(rig.at(corners[0].x(), corners[0].y()));
    QVERIFY(rig.w->drawingPoly);
    for (int i = 1; i < points; ++i) {
        rig.move(rig.at(corners[i].x(), corners[i].y()), Qt::NoButton);
        // mousePoint is in image pixels and follows the mouse without a button, before the press
        // makes the corner permanent.
        QCOMPARE(rig.w->mousePoint, corners[i]);
        rig.press(rig.at(corners[i].x(), corners[i].y()));
        rig.release(rig.at(corners[i].x(), corners[i].y()));
    }
    // Far away from the corners on purpose: the closing double-click ends the drawing but adds no
    // point, as the comparison with corners.mid() shows.
    rig.dclick(rig.at(300, 250));
    QVERIFY(!rig.w->drawingPoly);
    QVERIFY(!rig.w->newMaskPoly);
    QCOMPARE(rig.rec->requests(), expected);
    if (expected.isEmpty()) {
        // A dropped drawing must leave neither an entry in the list nor a pointer to a polygon
        // that no longer exists.
        QVERIFY(rig.w->maskPolys.isEmpty());
        QVERIFY(!rig.w->activePolygon);
        return;
    }
    auto m = rig.rec->after.dynamicCast<ZvObjectElementMaskPoly>();
    QVERIFY(m);
    QCOMPARE(m->points, QPolygon(corners.mid(0, points)));
    QVERIFY(m->id.startsWith(QLatin1Char('{')) && m->id.endsWith(QLatin1Char('}')));
    QCOMPARE(rig.project->activeElement, Element(m));
    // Compares addresses: the widget edits the points inside the element, not a copy of them.
    QCOMPARE(rig.w->activePolygon, &m->points);
}

void TestZvObjectImageEditing::drawHotspotPolygon()
{
    Rig rig(ViewerModePolyHotspots);
    auto hs = polyHotspot(*rig.project, {});
    rig.project->setActiveObjectElement(hs);
    rig.dclick(rig.at(50, 50));
    rig.press(rig.at(150, 50));
    rig.release(rig.at(150, 50));
    rig.press(rig.at(100, 120));
    rig.release(rig.at(100, 120));
    // Ends the drawing on the last point set, as a user's double-click would; the point must not
    // appear twice.
    rig.dclick(rig.at(100, 120));
    // The hotspot existed before, so a new polygon is a change to it and not a create request as
    // for masks.
    QCOMPARE(rig.rec->requests(), QStringList("modify Create Hotspot Polygon 17"));
    auto before = rig.rec->before.dynamicCast<ZvObjectElementPolyHotspot>();
    // The old state has to be copied before the drawing starts, because the hotspot itself holds
    // the unfinished polygon in the meantime.
    QVERIFY(before->polygonItems.isEmpty());
    QCOMPARE(rig.rec->after, Element(hs));
    QCOMPARE(hs->polygonItems.size(), 1);
    QCOMPARE(hs->polygonItems[0]->polygons, QList<QPolygon>({ QPolygon({ { 50, 50 }, { 150, 50 }, { 100, 120 } }) }));
}

void TestZvObjectImageEditing::drawingDroppedWhenActiveChanges()
{
    Rig rig(ViewerModePolyHotspots);
    auto hs = polyHotspot(*rig.project, {});
    auto other = polyHotspot(*rig.project, {});
    rig.project->setActiveObjectElement(hs);
    rig.dclick(rig.at(50, 50));
    // With the double-click these make four points, enough for a valid polygon. Only the change of
    // the active element can be the reason for dropping it.
    for (const QPoint &p : { QPoint(150, 50), QPoint(100, 120), QPoint(60, 140) }) {
        rig.press(rig.at(p.x(), p.y()));
        rig.release(rig.at(p.x(), p.y()));
    }
    // The unfinished polygon already lives in the hotspot, so dropping it means taking this item
    // out again.
    QCOMPARE(hs->polygonItems.size(), 1);
    // The order is the point of the test: when the drawing stops, the active element is no longer
    // the one being drawn on. The polygon must go from the first hotspot and must not land in the
    // second.
    rig.project->setActiveObjectElement(other);
    rig.w->stopDrawingPoly();
    QVERIFY(rig.rec->requests().isEmpty());
    QVERIFY(hs->polygonItems.isEmpty());
    QVERIFY(other->polygonItems.isEmpty());
    QVERIFY(!rig.w->drawingPoly);
    QVERIFY(!rig.w->activePolygon);
}

void TestZvObjectImageEditing::moveRect()
{
    {
        Rig rig(ViewerModeDewobble);
        // Without a chosen axis there would be nothing to move; dewobbleWithoutAxis covers the
        // mouse in that state.
        rig.viewer->dewobbleType = DewobbleMajor;
        rig.viewer->moveRect(2, -3);
        // Nothing is stored, so the anchor and the other pairs are 0 and the step itself becomes
        // the major offset. The request comes before the notice.
        QCOMPARE(rig.rec->log,
                 QStringList({ "dew Modify Dewobble Major Axis 0 2 -3 0 0 0 0 0 0 true", "dewobbleChanged" }));
    }
    {
        // The panel's row step of +1 arrives as (0, -1): the crop moves up a pixel.
        Rig rig(ViewerModeCrop, 1.0f, QRect(10, 20, 100, 200));
        rig.viewer->moveRect(0, -1);
        QCOMPARE(rig.rec->log, QStringList("crop 10 19 100 200 2"));
        // In a mode without a movable rectangle the call is ignored, so the log keeps its single
        // entry.
        rig.viewer->viewerMode = ViewerModeMasks;
        rig.viewer->moveRect(1, 0);
        QCOMPARE(rig.rec->log.size(), 1);
    }
}

// ---------------------------------------------------------------- crop and offsets

void TestZvObjectImageEditing::cropGrips_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QRect>("crop");
    QTest::addColumn<QPoint>("press"); // zoomed image coordinates
    QTest::addColumn<QString>("grip");
    // At 0.25 a 24-pixel crop is 5 screen pixels wide: its top middle lies within reach of the corner.
    QTest::newRow("corners before edge middles") << 0.25f << QRect(40, 40, 24, 100) << QPoint(12, 10) << "topLeft";
    // The crop spans x 100 to 299, so the middle of its top edge is (100 + 299) / 2 = 199; the
    // press is 4 pixels below it.
    QTest::newRow("top middle") << 1.0f << QRect(100, 100, 200, 100) << QPoint(199, 104) << "top";
    // The corner is the last pixel (299, 199), not (300, 200). Five pixels away on each axis still
    // counts.
    QTest::newRow("bottom-right within 5") << 1.0f << QRect(100, 100, 200, 100) << QPoint(304, 194) << "bottomRight";
    QTest::newRow("6 away: none") << 1.0f << QRect(100, 100, 200, 100) << QPoint(305, 199) << "none";
    // The middle grip of the left edge is at y 149, 24 pixels off. The edge line itself does not
    // count as inside, so there is no move either; the next row starts one pixel further in.
    QTest::newRow("on the left edge, off the grips: none")
        << 1.0f << QRect(100, 100, 200, 100) << QPoint(100, 125) << "none";
    QTest::newRow("one inside: move") << 1.0f << QRect(100, 100, 200, 100) << QPoint(101, 125) << "move";
}

void TestZvObjectImageEditing::cropGrips()
{
    QFETCH(float, zoom);
    QFETCH(QRect, crop);
    QFETCH(QPoint, press);
    QFETCH(QString, grip);
    Rig rig(ViewerModeCrop, zoom, crop);
    // The points in the table are already zoomed, so only the origin is added; at() would apply
    // the zoom a second time.
    rig.press(press + QPoint(20, 20));
    const QMap<QString, bool> flags = { { "topLeft", rig.w->gripTopLeft },
                                        { "topRight", rig.w->gripTopRight },
                                        { "bottomLeft", rig.w->gripBottomLeft },
                                        { "bottomRight", rig.w->gripBottomRight },
                                        { "top", rig.w->gripTop },
                                        { "left", rig.w->gripLeft },
                                        { "right", rig.w->gripRight },
                                        { "bottom", rig.w->gripBottom },
                                        { "move", rig.w->gripMove } };
    // Gathers every flag that is set, so two grips taken by one press would show up as a joined
    // name and fail.
    QStringList held;
    for (auto it = flags.begin(); it != flags.end(); ++it)
        if (it.value())
            held << it.key();
    QCOMPARE(held.join(QLatin1Char(',')), grip == QLatin1String("none") ? QString() : grip);
}

void TestZvObjectImageEditing::cropDrag_data()
{
    QTest::addColumn<QRect>("crop");
    QTest::addColumn<QPoint>("press"); // image pixels at zoom 1
    QTest::addColumn<QPolygon>("moves");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("button");
    QTest::addColumn<QRect>("expected"); // null: no request
    const int left = Qt::LeftButton;
    const QRect r200(100, 100, 200, 100);
    // Shift keeps the 2:1 shape of the crop. Going 30 left outweighs 10 up, so the height follows:
    // 30 / 2 = 15 and the top ends at 85.
    QTest::newRow("Shift, corner (-30, -10): dy from dx")
        << r200 << QPoint(100, 100) << QPolygon({ { 70, 90 } }) << int(Qt::ShiftModifier) << left
        << QRect(QPoint(70, 85), QPoint(299, 199));
    // Now 10 up asks for 20 to the side, more than the 10 dragged, so the vertical movement leads
    // and the left edge goes to 80.
    QTest::newRow("Shift, corner (-10, -10): dx from dy")
        << r200 << QPoint(100, 100) << QPolygon({ { 90, 90 } }) << int(Qt::ShiftModifier) << left
        << QRect(QPoint(80, 90), QPoint(299, 199));
    const QRect r300(50, 50, 300, 200);
    // The height leads: 200 + 10 = 210, and the width is set to the same instead of the dragged
    // 350.
    QTest::newRow("Alt, 300 x 200 bottom-right (+50, +10): 210 square")
        << r300 << QPoint(349, 249) << QPolygon({ { 399, 259 } }) << int(Qt::AltModifier) << left
        << QRect(50, 50, 210, 210);
    // Same drag and same result as the row before, so Shift changes nothing while Alt is held.
    QTest::newRow("Alt and Shift: square")
        << r300 << QPoint(349, 249) << QPolygon({ { 399, 259 } }) << int(Qt::AltModifier | Qt::ShiftModifier) << left
        << QRect(50, 50, 210, 210);
    // Dragging down to 209 asks for a height of 160, but from x 250 only 150 pixels are left up to
    // the border at 400. Both sides end at 150, since cutting only the width would lose the
    // square.
    QTest::newRow("Alt, derived edge stops at the border and stays square")
        << QRect(250, 50, 140, 100) << QPoint(389, 149) << QPolygon({ { 389, 209 } }) << int(Qt::AltModifier) << left
        << QRect(250, 50, 150, 150);
    // Both distances are 12; with a tie the vertical one is kept, so x stays 100 and y becomes 88.
    QTest::newRow("Shift move (12, -12): only vertical") << r200 << QPoint(200, 150) << QPolygon({ { 212, 138 } })
                                                         << int(Qt::ShiftModifier) << left << QRect(100, 88, 200, 100);
    // Moving 200 to the left gives x -100. Only dragged edges and corners are held to the image,
    // as the row with the corner at (450, 350) shows.
    QTest::newRow("move may leave the image")
        << r200 << QPoint(200, 150) << QPolygon({ { 0, 150 } }) << 0 << left << QRect(-100, 100, 200, 100);
    // The right edge is the pixel 299, so x 279 leaves 21 columns and x 280 leaves 20. The refused
    // move keeps the last accepted rectangle, which is what the release sends.
    QTest::newRow("left edge: width 21 accepted, 20 refused")
        << r200 << QPoint(100, 150) << QPolygon{ { 279, 150 }, { 280, 150 } } << 0 << left
        << QRect(QPoint(279, 100), QPoint(299, 199));
    QTest::newRow("corner stops at the image border") << r200 << QPoint(299, 199) << QPolygon({ { 450, 350 } }) << 0
                                                      << left << QRect(QPoint(100, 100), QPoint(399, 299));
    QTest::newRow("click without movement") << r200 << QPoint(100, 100) << QPolygon() << 0 << left << QRect();
    // The release compares with the crop at the press, so changes in between that were taken back
    // leave no undo step.
    QTest::newRow("back to the start: nothing")
        << r200 << QPoint(100, 100) << QPolygon{ { 50, 50 }, { 100, 100 } } << 0 << left << QRect();
    QTest::newRow("right button drags like the left")
        << r200 << QPoint(100, 150) << QPolygon({ { 120, 150 } }) << 0 << int(Qt::RightButton)
        << QRect(QPoint(120, 100), QPoint(299, 199));
    QTest::newRow("middle button drags like the left") << r200 << QPoint(200, 150) << QPolygon({ { 210, 160 } }) << 0
                                                       << int(Qt::MiddleButton) << QRect(110, 110, 200, 100);
    // The press point stays a corner while the other follows, also across it: from (50, 50) to
    // (10, 80) the rectangle is turned round to x 10 to 50 and y 50 to 80.
    QTest::newRow("outside: draws a new crop") << r200 << QPoint(50, 50) << QPolygon{ { 120, 90 }, { 10, 80 } } << 0
                                               << left << QRect(QPoint(10, 50), QPoint(50, 80));
    // The free corner is held to the last column, 399, which leaves a rectangle 50 pixels wide.
    QTest::newRow("outside, drawn up to the border") << r200 << QPoint(350, 250) << QPolygon({ { 450, 20 } }) << 0
                                                     << left << QRect(QPoint(350, 20), QPoint(399, 250));
    // Columns 50 to 65 are only 16 pixels, under the smallest width allowed, although the height
    // would do.
    QTest::newRow("outside, too small to draw: nothing")
        << r200 << QPoint(50, 50) << QPolygon({ { 65, 90 } }) << 0 << left << QRect();
}

void TestZvObjectImageEditing::cropDrag()
{
    QFETCH(QRect, crop);
    QFETCH(QPoint, press);
    QFETCH(QPolygon, moves);
    QFETCH(int, modifiers);
    QFETCH(int, button);
    QFETCH(QRect, expected);
    Rig rig(ViewerModeCrop, 1.0f, crop);
    rig.viewer->setImage(flatImage(400, 300, qRgb(90, 90, 90)));
    rig.viewer->setZoom(1.0f);
    // Taken after the image and zoom are set, as those may make the visible image; from here on
    // the drag must not.
    const int made = rig.viewer->counters.visibleImages;
    QSignalSpy changing(rig.w, &ZvObjectImageWidget::signalCropChanging);
    const auto mods = Qt::KeyboardModifiers(modifiers);
    const auto b = Qt::MouseButton(button);
    rig.press(rig.at(press.x(), press.y()), b, mods);
    for (const QPoint &m : std::as_const(moves))
        rig.move(rig.at(m.x(), m.y()), b, mods);
    // Each move has to be announced when a crop results or the whole rectangle is being moved. For
    // the other rows the count is compared with itself, so no number is demanded there.
    QCOMPARE(changing.size(),
             rig.w->gripMove || moves.isEmpty() || expected.isValid() ? moves.size() : changing.size());
    const QPoint end = moves.isEmpty() ? press : moves.last();
    rig.release(rig.at(end.x(), end.y()), b, mods);
    // Live feedback repaints; the visible image is not made again.
    QCOMPARE(rig.viewer->counters.visibleImages, made);
    if (!expected.isValid()) {
        QVERIFY(rig.rec->requests().isEmpty());
        return;
    }
    // The rig has no controller, so the widget has put the new rectangle in place by itself.
    QCOMPARE(rig.w->cropRect, expected);
    QCOMPARE(rig.rec->requests(), QStringList(QStringLiteral("crop %1 %2 %3 %4 3")
                                                  .arg(expected.x())
                                                  .arg(expected.y())
                                                  .arg(expected.width())
                                                  .arg(expected.height())));
}

void TestZvObjectImageEditing::cropDragKeepsImage()
{
    // Hover cursors tell what a press would take.
    Rig rig(ViewerModeCrop, 1.0f, QRect(100, 100, 200, 100));
    // Points at the corners and near the edge middles of the crop, then one inside, one outside
    // and the image corner. (299, 150) is one pixel below the middle grip at y 149 and still
    // counts.
    const QList<QPair<QPoint, Qt::CursorShape>> rows = {
        { { 100, 100 }, Qt::SizeFDiagCursor }, { { 299, 100 }, Qt::SizeBDiagCursor },
        { { 199, 199 }, Qt::SizeVerCursor },   { { 299, 150 }, Qt::SizeHorCursor },
        { { 200, 150 }, Qt::SizeAllCursor },   { { 50, 50 }, Qt::ArrowCursor },
        { { 0, 0 }, Qt::ArrowCursor }
    };
    for (const auto &row : rows) {
        rig.move(rig.at(row.first.x(), row.first.y()), Qt::NoButton);
        QCOMPARE(rig.w->cursor().shape(), row.second);
    }
}

void TestZvObjectImageEditing::ctrlOnlyPans()
{
    auto project = newTestProject();
    // Together with the 1200 x 900 image this is far larger than the 400 x 300 viewer, so there is
    // something to scroll.
    setCrop(*project, QRect(100, 100, 600, 400));
    auto viewer = shownViewer(project, QSize(400, 300));
    QVERIFY(viewer);
    viewer->setViewerMode(ViewerModeCrop);
    viewer->setImage(flatImage(1200, 900, qRgb(80, 80, 80)));
    viewer->setZoom(1.0f);
    ZvObjectImageWidget *w = viewer->getImageWidget();
    Recorder rec(w);
    // Scroll bars get their range and visibility from the layout, which needs the event loop to
    // run once before the value is read.
    QApplication::processEvents();
    QVERIFY(viewer->horizontalBar()->isVisible());
    const int before = viewer->horizontalBar()->value();
    const QRect crop = w->cropRect;
    // Every event sent through here has Control held. The global position is worked out anew each
    // time, because scrolling moves the widget under the mouse.
    const auto send = [&](QEvent::Type type, QPoint pos, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), b, bs, Qt::ControlModifier);
        QApplication::sendEvent(w, &e);
    };
    // The crop's top-left grip lies under (120 - scroll, 120).
    send(QEvent::MouseButtonPress, QPoint(200, 150), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(w->cursor().shape(), Qt::ClosedHandCursor);
    send(QEvent::MouseMove, QPoint(150, 150), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(w->cursor().shape(), Qt::ClosedHandCursor);
    // The image follows the hand: 50 pixels to the left raises the scroll value by 50.
    QCOMPARE(viewer->horizontalBar()->value(), before + 50);
    // No button is held any more but Control still is, so the hand opens even though no release
    // has arrived yet.
    send(QEvent::MouseMove, QPoint(150, 140), Qt::NoButton, Qt::NoButton);
    QCOMPARE(w->cursor().shape(), Qt::OpenHandCursor);
    // Control let go before the button: the release still ends the pan, not a crop drag.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(150, 140), QPointF(w->mapToGlobal(QPoint(150, 140))),
                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
    // The viewer shows the hand as well and has to be reset along with the widget.
    QCOMPARE(viewer->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(w->cropRect, crop);
    QVERIFY(rec.requests().isEmpty());
}

void TestZvObjectImageEditing::normalModeClicks()
{
    Rig rig(ViewerModeNormal);
    pointHotspot(*rig.project, { { 0, 0, 0, 100, 100 } });
    // Shifted to x 250 to 350, clear of the point marker at (100, 100).
    polyHotspot(*rig.project, square.translated(150, 0));
    rig.press(rig.at(50, 250));
    QCOMPARE(rig.rec->log, QStringList("clicked"));
    rig.press(rig.at(100, 100));
    rig.press(rig.at(300, 150));
    // The log has not grown: a press on a hotspot selects it and is not reported as a click on
    // empty image.
    QCOMPARE(rig.rec->log, QStringList("clicked"));
    QVERIFY(rig.project->activeElement.dynamicCast<ZvObjectElementPolyHotspot>());
}

void TestZvObjectImageEditing::dewobbleWithoutAxis()
{
    Rig rig(ViewerModeDewobble, 1.0f, QRect(100, 100, 200, 100));
    rig.project->config->imageProcessing->transform->setEnable(true);
    rig.w->setVisibleImage(flatImage(400, 300, qRgb(1, 2, 3)));
    // Inside the crop, where a drag would begin if an axis were chosen; the next position lies
    // outside the image and shows the plain arrow.
    rig.move(rig.at(200, 150), Qt::NoButton);
    QCOMPARE(rig.w->cursor().shape(), Qt::ForbiddenCursor);
    rig.move(QPoint(5, 5), Qt::NoButton);
    QCOMPARE(rig.w->cursor().shape(), Qt::ArrowCursor);
    rig.press(rig.at(200, 150));
    QVERIFY(!rig.w->draggingDewobble);
    rig.move(rig.at(230, 170));
    rig.release(rig.at(230, 170));
    // The full log is checked, so not even the live notice may be sent.
    QVERIFY(rig.rec->log.isEmpty());
}

void TestZvObjectImageEditing::offsetReleases_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("expected");
    // Crop (100, 100) 200 x 100; stored: anchor 1, major (3, -2), minor (5, 0), row (1, 1), individual (4, 6).
    const int ind = ViewerModeIndividualOffset;
    const int dew = ViewerModeDewobble;
    // The drag of (10, -5) is added to the stored (4, 6), giving (14, 1); the request carries the
    // new total, not the distance.
    QTest::newRow("individual offset") << ind << 0 << true << QPoint(150, 150) << QPoint(160, 145)
                                       << "ind Modify Individual Offset 14 1 0 0 0 false";
    // The stored offset shifts the crop's corner to (104, 106). The press at (102, 103) would be
    // inside the unshifted crop but misses this one.
    QTest::newRow("individual offset, press outside the shifted crop")
        << ind << 0 << true << QPoint(102, 103) << QPoint(160, 145) << "";
    // The distance is (7, 30); the longer direction stays and the other becomes 0.
    QTest::newRow("individual offset, Shift locks the axis")
        << ind << 0 << false << QPoint(150, 150) << QPoint(157, 180) << "ind Modify Individual Offset 0 30 0 0 0 false";
    // (3, -2) plus (-10, 10) is (-7, 8). The anchor, minor and row values are passed on unchanged,
    // since the request replaces the whole set.
    QTest::newRow("major axis, the other pairs stored")
        << dew << int(DewobbleMajor) << true << QPoint(150, 150) << QPoint(140, 160)
        << "dew Modify Dewobble Major Axis 1 -7 8 5 0 1 1 0 0 false";
    // (5, 0) plus (1, 1) is (6, 1), this time in the second pair.
    QTest::newRow("minor axis") << dew << int(DewobbleMinor) << true << QPoint(150, 150) << QPoint(151, 151)
                                << "dew Modify Dewobble Minor Axis 1 3 -2 6 1 1 1 0 0 false";
    QTest::newRow("row offset without a stored transform: zeros")
        << dew << int(DewobbleRowOffset) << false << QPoint(150, 150) << QPoint(152, 147)
        << "dew Modify Row Offset 0 0 0 0 0 2 -3 0 0 false";
    QTest::newRow("not moved: nothing") << dew << int(DewobbleMajor) << true << QPoint(150, 150) << QPoint(150, 150)
                                        << "";
}

void TestZvObjectImageEditing::offsetReleases()
{
    QFETCH(int, mode);
    QFETCH(int, type);
    QFETCH(bool, stored);
    QFETCH(QPoint, press);
    QFETCH(QPoint, to);
    QFETCH(QString, expected);
    Rig rig(ViewerMode(mode), 1.0f, QRect(100, 100, 200, 100));
    rig.project->config->imageProcessing->transform->setEnable(true);
    if (stored) {
        // Must be stored before the widget is told to read its offsets below, or the drags would
        // start from 0.
        storeDewobble(*rig.project, 1, { 3, -2, 5, 0, 1, 1 });
        setIndividualOffset(*rig.project, 0, 0, 0, 4, 6);
    }
    rig.w->setIndividualOffsets();
    if (mode == ViewerModeDewobble)
        rig.viewer->setDewobbleMode(true, DewobbleType(type));
    // The modifier hangs on the name of the row, so renaming that row in the table means changing
    // it here too.
    const Qt::KeyboardModifiers mods = QTest::currentDataTag() == QByteArray("individual offset, Shift locks the axis")
                                           ? Qt::ShiftModifier
                                           : Qt::NoModifier;
    // Uses the right button throughout; offset drags, like crop drags, are not tied to the left
    // one.
    rig.press(rig.at(press.x(), press.y()), Qt::RightButton, mods);
    rig.move(rig.at(to.x(), to.y()), Qt::RightButton, mods);
    rig.release(rig.at(to.x(), to.y()), Qt::RightButton, mods);
    // A dewobble drag may also send live notices, which requests() filters out; what counts is a
    // single request on release.
    QCOMPARE(rig.rec->requests(), expected.isEmpty() ? QStringList() : QStringList(expected));
}

// ---------------------------------------------------------------- keys

void TestZvObjectImageEditing::keys_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("accepted");
    const int none = 0;
    // Shift makes a step 10 pixels instead of 1. Starting from no stored offset, Left gives -10.
    QTest::newRow("Shift+Left, offset without a stored one")
        << int(ViewerModeIndividualOffset) << none << int(Qt::Key_Left) << int(Qt::ShiftModifier)
        << QStringList("ind Modify Individual Offset -10 0 0 0 0 true") << true;
    // The minor x goes from the stored 5 to 6 and the rest is repeated as stored. The merge flag
    // is true for keys, unlike the mouse rows above.
    QTest::newRow("Right on the minor axis, stored")
        << int(ViewerModeDewobble) << int(DewobbleMinor) << int(Qt::Key_Right) << none
        << QStringList({ "dew Modify Dewobble Minor Axis 2 3 -2 6 0 1 1 0 0 true", "dewobbleChanged" }) << true;
    // Up means a smaller y, so -2 becomes -3.
    QTest::newRow("Up on the major axis, stored")
        << int(ViewerModeDewobble) << int(DewobbleMajor) << int(Qt::Key_Up) << none
        << QStringList({ "dew Modify Dewobble Major Axis 2 3 -3 5 0 1 1 0 0 true", "dewobbleChanged" }) << true;
    QTest::newRow("Up, row offset: only the notice")
        << int(ViewerModeDewobble) << int(DewobbleRowOffset) << int(Qt::Key_Up) << none
        << QStringList("dewobbleChanged") << true;
    // With no axis the key has nothing to act on and must be left for the viewer, which can use it
    // for scrolling.
    QTest::newRow("Left, no axis: travels on")
        << int(ViewerModeDewobble) << none << int(Qt::Key_Left) << none << QStringList() << false;
    // The crop is (10, 20) 100 x 200, so one step down gives y 21 and, in the next row, a Shift
    // step gives 30.
    QTest::newRow("Down, crop") << int(ViewerModeCrop) << none << int(Qt::Key_Down) << none
                                << QStringList("crop 10 21 100 200 2") << true;
    QTest::newRow("Shift+Down, crop") << int(ViewerModeCrop) << none << int(Qt::Key_Down) << int(Qt::ShiftModifier)
                                      << QStringList("crop 10 30 100 200 2") << true;
    QTest::newRow("Left, crop") << int(ViewerModeCrop) << none << int(Qt::Key_Left) << none
                                << QStringList("crop 9 20 100 200 2") << true;
    for (int m :
         { int(ViewerModeMasks), int(ViewerModeNormal), int(ViewerModePointHotspots), int(ViewerModePolyHotspots) })
        QTest::addRow("Right in mode %d: travels on", m)
            << m << none << int(Qt::Key_Right) << none << QStringList() << false;
    QTest::newRow("Escape with nothing drawn")
        << int(ViewerModeMasks) << none << int(Qt::Key_Escape) << none << QStringList() << false;
    QTest::newRow("other keys") << int(ViewerModeCrop) << none << int(Qt::Key_A) << none << QStringList() << false;
}

void TestZvObjectImageEditing::keys()
{
    QFETCH(int, mode);
    QFETCH(int, type);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, expected);
    QFETCH(bool, accepted);
    Rig rig(ViewerMode(mode), 1.0f, QRect(10, 20, 100, 200));
    // Stored for every row, but read only by the dewobble ones; the individual offset stays unset.
    storeDewobble(*rig.project, 2, { 3, -2, 5, 0, 1, 1 });
    if (mode == ViewerModeDewobble)
        rig.viewer->setDewobbleMode(true, DewobbleType(type));
    // What the widget does not use reaches the viewer.
    QStringList atViewer;
    // Records key presses that arrive at the viewer and returns false, so they carry on as if it
    // were not there.
    struct Filter : QObject
    {
        QStringList *seen;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress)
                *seen << QString::number(static_cast<QKeyEvent *>(e)->key());
            return false;
        }
    } filter;
    filter.seen = &atViewer;
    // The filter is declared after the rig and so is destroyed first; Qt takes a destroyed filter
    // off the list by itself.
    rig.viewer->installEventFilter(&filter);
    const int minorBefore = rig.w->minorOffX;
    rig.key(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(rig.rec->log, expected);
    // The viewer sees the key exactly when the widget has ignored it.
    QCOMPARE(atViewer.isEmpty(), accepted);
    // The window's shortcuts leave the keys the widget uses to it.
    QKeyEvent override(QEvent::ShortcutOverride, key, Qt::KeyboardModifiers(modifiers));
    // Key events start out accepted, so without this the check below would pass even if the widget
    // did nothing.
    override.ignore();
    QApplication::sendEvent(rig.w, &override);
    QCOMPARE(override.isAccepted(), accepted && key != Qt::Key_Escape);
    if (type == DewobbleMinor) // shown before the project answers
        QCOMPARE(rig.w->minorOffX, minorBefore + 1);
    // A crop key only asks: the widget's rectangle stays until the project answers, unlike in a
    // mouse drag, where it changes at once.
    QCOMPARE(rig.w->cropRect, QRect(10, 20, 100, 200));
}

void TestZvObjectImageEditing::keyCursors()
{
    Rig rig(ViewerModeCrop);
    // The platform reports the state before the key; the event adds the key's own modifier.
    rig.key(Qt::Key_Control);
    // The key press carries no Control modifier of its own, so the widget has to count the key
    // itself.
    QCOMPARE(rig.w->cursor().shape(), Qt::OpenHandCursor);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(rig.w, &up);
    QCOMPARE(rig.w->cursor().shape(), Qt::ArrowCursor);
    // Any key event with Control held brings the hand back, also one for another key.
    rig.key(Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(rig.w->cursor().shape(), Qt::OpenHandCursor);
    // After the focus is lost the release of Control would go elsewhere, so the hand has to be
    // dropped here.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(rig.w, &out);
    QCOMPARE(rig.w->cursor().shape(), Qt::ArrowCursor);
}

void TestZvObjectImageEditing::deleteKeys()
{
    Rig rig(ViewerModePointHotspots);
    // A point hotspot with positions only in other views: nothing, no request.
    auto hs = pointHotspot(*rig.project, { { 1, 0, 0, 10, 10 }, { 0, 1, 0, 20, 20 } });
    // The hotspot is active, so the only reason for doing nothing is that neither position belongs
    // to column 0, row 0.
    rig.project->setActiveObjectElement(hs);
    rig.key(Qt::Key_Delete);
    QVERIFY(rig.rec->log.isEmpty());
    QCOMPARE(hs->positions.size(), 2);
    // With one here it goes.
    pointHotspot(*rig.project, {});
    // The values are column, row, state, x and y; this is the only one of the three positions in
    // the shown view.
    hs->positions << new ZvObjectElementPointHotspot::PointHotspotItem{ 0, 0, 0, 30, 30 };
    rig.key(Qt::Key_Backspace);
    QCOMPARE(rig.rec->log, QStringList("modify Remove Point Hotspot 19"));
    // Only the position of this view is gone; the two in other views and the hotspot itself stay.
    QCOMPARE(hs->positions.size(), 2);
    QCOMPARE(rig.rec->before.dynamicCast<ZvObjectElementPointHotspot>()->positions.size(), 3);

    // A selected mask is deleted and the selection cleared.
    rig.viewer->viewerMode = ViewerModeMasks;
    auto m = mask(rig, square);
    QCOMPARE(rig.w->activePolygon, &m->points);
    rig.key(Qt::Key_Delete);
    // Looks at the last entry only, because the log still holds the requests of the parts before.
    QCOMPARE(rig.rec->log.last(), QString("delete Delete Mask Polygon"));
    QCOMPARE(rig.rec->before, Element(m));
    QVERIFY(!rig.project->activeElement);

    // A selected hotspot polygon: its item for this view goes.
    rig.viewer->viewerMode = ViewerModePolyHotspots;
    auto poly = polyHotspot(*rig.project, square);
    // Nothing has selected the new hotspot yet; a press inside the square does it and sets the
    // active polygon that Delete works on.
    rig.press(rig.at(150, 150));
    QCOMPARE(rig.project->activeElement, Element(poly));
    rig.key(Qt::Key_Delete);
    QCOMPARE(rig.rec->log.last(), QString("modify Delete Hotspot Polygon 18"));
    // The item goes as a whole, in contrast to rightClickPoints, where an item without polygons
    // stays behind.
    QVERIFY(poly->polygonItems.isEmpty());
    QCOMPARE(rig.rec->before.dynamicCast<ZvObjectElementPolyHotspot>()->polygonItems.size(), 1);
}

// ---------------------------------------------------------------- hotspots and polygons

void TestZvObjectImageEditing::polygonHits_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QPoint>("press"); // image pixels at zoom 1, the square (100, 100)-(200, 200)
    QTest::addColumn<QString>("expected");
    for (int m : { int(ViewerModeMasks), int(ViewerModePolyHotspots) }) {
        const char *name = m == ViewerModeMasks ? "mask" : "hotspot";
        // Six pixels away from point 0 on both axes still takes the point; the next row is 7 off
        // on one axis.
        QTest::addRow("%s: point at 6", name) << m << QPoint(94, 94) << "point 0";
        QTest::addRow("%s: point missed at 7", name) << m << QPoint(93, 100) << "none";
        // Four pixels from the edge between points 0 and 1, so the new point gets index 1. At 5,
        // in the next row, nothing is taken.
        QTest::addRow("%s: edge at 4", name) << m << QPoint(150, 104) << "edge 1";
        QTest::addRow("%s: edge missed at 5", name) << m << QPoint(150, 95) << "none";
        // The edge from point 3 back to point 0 counts too; its new point goes to the end as index
        // 4.
        QTest::addRow("%s: closing edge", name) << m << QPoint(97, 150) << "edge 4";
    }
}

void TestZvObjectImageEditing::polygonHits()
{
    QFETCH(int, mode);
    QFETCH(QPoint, press);
    QFETCH(QString, expected);
    Rig rig{ ViewerMode(mode) };
    rig.project->config->imageProcessing->masks->setEnable(true);
    QPolygon *polygon = nullptr;
    if (mode == ViewerModeMasks) {
        // The pointer stays valid after the temporary is gone, because the project's element list
        // also owns the mask.
        polygon = &mask(rig, square)->points;
    } else {
        auto hs = polyHotspot(*rig.project, square);
        // Selects the hotspot with a full click in the middle, away from points and edges, so the
        // press under test starts fresh.
        rig.press(rig.at(150, 150));
        rig.release(rig.at(150, 150));
        QCOMPARE(rig.project->activeElement, Element(hs));
        polygon = &hs->polygonItems[0]->polygons[0];
    }
    rig.press(rig.at(press.x(), press.y()));
    QString got = QStringLiteral("none");
    // Both kinds of hit end in dragging a point. They are told apart by the size: 5 means that a
    // point was inserted into an edge.
    if (rig.w->draggingPolygonPoint)
        got = QStringLiteral("%1 %2")
                  .arg(rig.w->activePolygon->size() == 5 ? "edge" : "point")
                  .arg(rig.w->draggedPointIndex);
    QCOMPARE(got, expected);
    if (expected.startsWith(QLatin1String("edge"))) {
        QCOMPARE(rig.w->activePolygon->size(), 5);
        // The new point sits exactly where the press was, not on the line of the edge.
        QCOMPARE(rig.w->activePolygon->at(rig.w->draggedPointIndex), press);
    } else {
        QCOMPARE(polygon->size(), 4);
    }
}

void TestZvObjectImageEditing::closeDrawingOnFirstPoint()
{
    Rig rig(ViewerModeMasks);
    rig.project->config->imageProcessing->masks->setEnable(true);
    rig.dclick(rig.at(50, 50));
    // The last click is 5 and 6 pixels from the first point, within its reach. It closes the
    // polygon and is not stored, so three points remain and no final double-click is needed.
    for (const QPoint &p : { QPoint(150, 50), QPoint(150, 150), QPoint(55, 56) }) {
        rig.press(rig.at(p.x(), p.y()));
        rig.release(rig.at(p.x(), p.y()));
    }
    QCOMPARE(rig.rec->log, QStringList("create Create Mask Polygon"));
    QCOMPARE(rig.rec->after.dynamicCast<ZvObjectElementMaskPoly>()->points,
             QPolygon({ { 50, 50 }, { 150, 50 }, { 150, 150 } }));
}

void TestZvObjectImageEditing::rightClickPoints_data()
{
    QTest::addColumn<bool>("isMask");
    QTest::addColumn<QPolygon>("polygon");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("left"); // points left in the polygon, -1: polygon gone
    // Taking a point from four leaves a valid triangle, so this is a change to the mask.
    QTest::newRow("mask of 4") << true << square << QStringList({ "noMenu", "modify Modify Mask Polygon 32" }) << 3;
    // Two points would be no polygon, so the whole mask is deleted instead.
    QTest::newRow("mask of 3") << true << triangle << QStringList({ "noMenu", "delete Delete Mask Polygon" }) << -1;
    QTest::newRow("hotspot polygon of 4")
        << false << square << QStringList({ "noMenu", "modify Modify Hotspot Polygon 18" }) << 3;
    // A hotspot can exist without polygons, so losing one is still a modify request and not a
    // delete.
    QTest::newRow("hotspot polygon of 3")
        << false << triangle << QStringList({ "noMenu", "modify Delete Hotspot Polygon 18" }) << -1;
}

void TestZvObjectImageEditing::rightClickPoints()
{
    QFETCH(bool, isMask);
    QFETCH(QPolygon, polygon);
    QFETCH(QStringList, expected);
    QFETCH(int, left);
    Rig rig(isMask ? ViewerModeMasks : ViewerModePolyHotspots);
    rig.project->config->imageProcessing->masks->setEnable(true);
    QSharedPointer<ZvObjectElementMaskPoly> m;
    QSharedPointer<ZvObjectElementPolyHotspot> hs;
    if (isMask) {
        m = mask(rig, polygon);
    } else {
        hs = polyHotspot(*rig.project, polygon);
        // (150, 140) lies inside both shapes: at that height the triangle spans x 120 to 180.
        rig.press(rig.at(150, 140));
        rig.release(rig.at(150, 140));
    }
    rig.rec->log.clear();
    // One pixel below point 1, which square and triangle have in common.
    rig.press(rig.at(200, 101), Qt::RightButton);
    rig.release(rig.at(200, 101), Qt::RightButton);
    // The menu is called off first, on the same click that removes the point.
    QCOMPARE(rig.rec->log, expected);
    if (isMask && left < 0) {
        QVERIFY(!rig.project->activeElement);
        QCOMPARE(rig.rec->before, Element(m));
    } else if (isMask) {
        QCOMPARE(m->points.size(), left);
        QCOMPARE(rig.rec->before.dynamicCast<ZvObjectElementMaskPoly>()->points, polygon);
    } else {
        // Only the polygon leaves the list; its item stays, even when empty.
        QCOMPARE(hs->polygonItems[0]->polygons.size(), left < 0 ? 0 : 1);
        if (left > 0)
            QCOMPARE(hs->polygonItems[0]->polygons[0].size(), left);
        QCOMPARE(rig.rec->before.dynamicCast<ZvObjectElementPolyHotspot>()->polygonItems[0]->polygons,
                 QList<QPolygon>({ polygon }));
    }
}

void TestZvObjectImageEditing::edgeInsertEmitsWithoutMove_data()
{
    QTest::addColumn<bool>("isMask");
    QTest::addColumn<QString>("expected");
    QTest::newRow("mask") << true << "modify Modify Mask Polygon 32";
    QTest::newRow("hotspot polygon") << false << "modify Modify Polygon Hotspot 16";
}

void TestZvObjectImageEditing::edgeInsertEmitsWithoutMove()
{
    QFETCH(bool, isMask);
    QFETCH(QString, expected);
    Rig rig(isMask ? ViewerModeMasks : ViewerModePolyHotspots);
    rig.project->config->imageProcessing->masks->setEnable(true);
    if (isMask) {
        mask(rig, square);
    } else {
        polyHotspot(*rig.project, square);
        rig.press(rig.at(150, 150));
        rig.release(rig.at(150, 150));
    }
    rig.rec->log.clear();
    // Two pixels below the top edge and with no move before the release: inserting the point is a
    // change in itself and needs its undo step.
    rig.press(rig.at(150, 102));
    rig.release(rig.at(150, 102));
    QCOMPARE(rig.rec->log, QStringList(expected));
    const QPolygon before =
        isMask ? rig.rec->before.dynamicCast<ZvObjectElementMaskPoly>()->points
               : rig.rec->before.dynamicCast<ZvObjectElementPolyHotspot>()->polygonItems[0]->polygons[0];
    const QPolygon after = isMask
                               ? rig.rec->after.dynamicCast<ZvObjectElementMaskPoly>()->points
                               : rig.rec->after.dynamicCast<ZvObjectElementPolyHotspot>()->polygonItems[0]->polygons[0];
    // The copy must be taken before the point is inserted, or undo would keep all five.
    QCOMPARE(before, square);
    QCOMPARE(after.size(), 5);
    QCOMPARE(after[1], QPoint(150, 102));

    // A dragged point: the copy before keeps its place.
    rig.press(rig.at(200, 200));
    rig.move(rig.at(230, 210));
    rig.release(rig.at(230, 210));
    const QPolygon moved = isMask
                               ? rig.rec->after.dynamicCast<ZvObjectElementMaskPoly>()->points
                               : rig.rec->after.dynamicCast<ZvObjectElementPolyHotspot>()->polygonItems[0]->polygons[0];
    const QPolygon kept = isMask
                              ? rig.rec->before.dynamicCast<ZvObjectElementMaskPoly>()->points
                              : rig.rec->before.dynamicCast<ZvObjectElementPolyHotspot>()->polygonItems[0]->polygons[0];
    // The inserted point moved (200, 200) from index 2 to 3, so both checks use 3.
    QCOMPARE(moved[3], QPoint(230, 210));
    QCOMPARE(kept[3], QPoint(200, 200));
}

void TestZvObjectImageEditing::resizeCustomImage_data()
{
    QTest::addColumn<int>("dy");
    QTest::addColumn<QSize>("expected");
    // Only the vertical way counts: 10 up adds 10 to the width, and the height follows the 2:1
    // shape, 74 / 2 = 37.
    QTest::newRow("up 10") << -10 << QSize(74, 37);
    QTest::newRow("down 40") << 40 << QSize(24, 12);
    // 64 - 100 would be negative, so the width stops at 1; half of that cut to a whole number is
    // 0.
    QTest::newRow("down 100: never below 1") << 100 << QSize(1, 0);
}

void TestZvObjectImageEditing::resizeCustomImage()
{
    QFETCH(int, dy);
    QFETCH(QSize, expected);
    Rig rig(ViewerModePointHotspots);
    auto hs = pointHotspot(*rig.project, { { 0, 0, 0, 200, 150 } });
    hs->customImageFile = QStringLiteral("marker.png");
    hs->width = 64;
    hs->height = 32;
    rig.project->setActiveObjectElement(hs);
    // Any corner: here the bottom-right one at (232, 166).
    rig.press(rig.at(232, 166));
    QVERIFY(rig.w->resizingPointHotspot);
    rig.move(rig.at(232, 166 + dy));
    // The element changes live during the drag; the request follows on release with the old size
    // in its copy.
    QCOMPARE(QSize(hs->width, hs->height), expected);
    rig.release(rig.at(232, 166 + dy));
    QCOMPARE(rig.rec->log, QStringList("modify Resize Point Hotspot 19"));
    auto before = rig.rec->before.dynamicCast<ZvObjectElementPointHotspot>();
    QCOMPARE(QSize(before->width, before->height), QSize(64, 32));
    // A press at a corner must resize and not move the hotspot, although it is a hotspot drag as
    // well.
    QCOMPARE(QPoint(hs->positions[0]->x, hs->positions[0]->y), QPoint(200, 150));
}

void TestZvObjectImageEditing::pointThenPolygonHotspot()
{
    Rig rig(ViewerModePolyHotspots);
    auto point = pointHotspot(*rig.project, { { 0, 0, 0, 150, 150 } });
    auto poly = polyHotspot(*rig.project, square);
    QSignalSpy changes(rig.project.data(), &ZvObjectProject::activeObjectElementChanged);
    // Hits both the marker at (150, 150) and the inside of the square.
    rig.press(rig.at(152, 150));
    // The point hotspot is taken first and the polygon hotspot replaces it within the same press,
    // so the polygon ends up active.
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes[0][0].value<Element>(), Element(point));
    QCOMPARE(rig.project->activeElement, Element(poly));
    rig.move(rig.at(170, 170));
    rig.release(rig.at(170, 170));
    // The drag must not move the point hotspot that was active for a moment.
    QCOMPARE(QPoint(point->positions[0]->x, point->positions[0]->y), QPoint(150, 150));
    QVERIFY(rig.rec->log.isEmpty());
}

void TestZvObjectImageEditing::rightClickOnPointHotspot()
{
    Rig rig(ViewerModePointHotspots);
    auto hs = pointHotspot(*rig.project, { { 0, 0, 0, 150, 150 } });
    rig.press(rig.at(150, 150), Qt::RightButton);
    rig.move(rig.at(170, 170), Qt::RightButton);
    rig.release(rig.at(170, 170), Qt::RightButton);
    // The right button neither selects nor drags a point hotspot; the empty log shows that the
    // menu is not called off either.
    QVERIFY(!rig.project->activeElement);
    QCOMPARE(QPoint(hs->positions[0]->x, hs->positions[0]->y), QPoint(150, 150));
    QVERIFY(rig.rec->log.isEmpty());

    // The left button moves it: one request, the copy where it was.
    rig.press(rig.at(150, 150));
    rig.move(rig.at(170, 165));
    // The distance (20, 15) is applied during the drag, before any request is sent.
    QCOMPARE(QPoint(hs->positions[0]->x, hs->positions[0]->y), QPoint(170, 165));
    rig.release(rig.at(170, 165));
    QCOMPARE(rig.rec->log, QStringList("modify Move Point Hotspot 19"));
    auto before = rig.rec->before.dynamicCast<ZvObjectElementPointHotspot>();
    QCOMPARE(QPoint(before->positions[0]->x, before->positions[0]->y), QPoint(150, 150));
}

void TestZvObjectImageEditing::noPointEditsOutsideTheirModes()
{
    for (ViewerMode m : { ViewerModeNormal, ViewerModePointHotspots, ViewerModeCrop }) {
        Rig rig(m);
        auto hs = polyHotspot(*rig.project, square);
        rig.project->setActiveObjectElement(hs);
        // Set by hand so that the widget has a polygon to work on; the mode alone must then
        // prevent the edits. The presses below would insert a point on the top edge and remove the
        // top-left one.
        rig.w->activePolygon = &hs->polygonItems[0]->polygons[0];
        rig.press(rig.at(150, 102));
        rig.release(rig.at(150, 102));
        rig.press(rig.at(100, 100), Qt::RightButton);
        rig.release(rig.at(100, 100), Qt::RightButton);
        QCOMPARE(hs->polygonItems[0]->polygons[0], square);
        QStringList requests = rig.rec->requests();
        // A press on empty image may be reported in these modes; anything else would be an edit.
        requests.removeAll(QStringLiteral("clicked"));
        QVERIFY(requests.isEmpty());
    }
}

// ---------------------------------------------------------------- with the controller

void TestZvObjectImageEditing::controllerCrop()
{
    ZvObjectProjectController controller;
    QSharedPointer<ZvObjectProject> project = controller.project();
    QVERIFY(project->load(QStringLiteral(":/resources/new_project.rdvx"), {}));
    project->init(1, 1, 1, 1);
    setCrop(*project, QRect(100, 100, 200, 100));
    // The undo steps are counted from zero below, so the set-up must not leave any.
    controller.clearUndoStack();
    ZvObjectViewer panel(project, nullptr);
    // Has to happen before the first event; without it the requests would not reach the
    // controller.
    wire(&panel, &controller);
    ZvObjectImageViewer *viewer = panel.imageViewer();
    panel.setCurrentTool(ViewerToolCrop);
    QCOMPARE(viewer->viewerMode, ViewerModeCrop);
    ZvObjectImageWidget *w = viewer->getImageWidget();
    // Geometry comes after the tool, with the same image size and zoom as in Rig.
    w->setImageDimensions(400, 300);
    w->setZoom(1.0f);
    w->setCropRectangle();
    // Takes image points at zoom 1 and adds the origin of 20 itself. The global position is 20
    // less on both axes, but the same for every event, so distances are right.
    const auto send = [&](QEvent::Type type, QPoint pos, Qt::MouseButtons bs) {
        QMouseEvent e(type, QPointF(pos + QPoint(20, 20)), QPointF(pos), Qt::LeftButton, bs, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(80, 90), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(60, 70), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(60, 70), Qt::NoButton);
    QUndoStack *stack = controller.undoStack();
    // Two moves, one step: the undo command is made on release and not for each move.
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->text(0), QString("Modify Crop"));
    QCOMPARE(project->getCropRect({}), QRect(QPoint(60, 70), QPoint(299, 199)));
    QCOMPARE(w->cropRect, QRect(QPoint(60, 70), QPoint(299, 199)));
    stack->undo();
    QCOMPARE(project->getCropRect({}), QRect(100, 100, 200, 100));
    // The widget gets the old crop back through the wiring, without being told directly.
    QCOMPARE(w->cropRect, QRect(100, 100, 200, 100));

    // One Right press moves the crop one pixel.
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(w, &right);
    // One press must not be counted twice on its way through widget, controller and project, which
    // would give 102.
    QCOMPARE(project->getCropRect({}), QRect(101, 100, 200, 100));
}

void TestZvObjectImageEditing::controllerElements()
{
    ZvObjectProjectController controller;
    QSharedPointer<ZvObjectProject> project = controller.project();
    QVERIFY(project->load(QStringLiteral(":/resources/new_project.rdvx"), {}));
    project->init(2, 1, 1, 1);
    project->config->imageProcessing->masks->setEnable(true);
    auto hs = QSharedPointer<ZvObjectElementPointHotspot>::create();
    hs->id = QStringLiteral("hs1");
    hs->reuseColumn = true;
    // Shown in column 0 through the reuse flag as well: a drag moves both.
    hs->positions << new ZvObjectElementPointHotspot::PointHotspotItem{ 1, 0, 0, 140, 150 };
    controller.slotCreateObjectElement(QStringLiteral("Create"), hs, false);
    controller.clearUndoStack();
    // Taken after the hotspot is created and the stack cleared, so it is exactly the state that
    // undoing everything has to reach.
    const QString start = project->saveConfigToString();

    ZvObjectViewer panel(project, nullptr);
    wire(&panel, &controller);
    ZvObjectImageViewer *viewer = panel.imageViewer();
    ZvObjectImageWidget *w = viewer->getImageWidget();
    w->setImageDimensions(400, 300);
    w->setZoom(1.0f);
    // Like the helper in controllerCrop, but with a free choice of button, as moves and right
    // clicks need.
    const auto send = [&](QEvent::Type type, QPoint pos, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent e(type, QPointF(pos + QPoint(20, 20)), QPointF(pos), b, bs, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    const auto click = [&](QPoint pos, Qt::MouseButton b = Qt::LeftButton) {
        send(QEvent::MouseButtonPress, pos, b, b);
        send(QEvent::MouseButtonRelease, pos, b, Qt::NoButton);
    };
    QUndoStack *stack = controller.undoStack();

    panel.setCurrentTool(ViewerToolPointHotspots);
    project->setActiveObjectElement(hs);
    // The only position is in column 1, but the reuse flag makes it count for column 0 too, so
    // there is nothing to place.
    send(QEvent::MouseButtonDblClick, QPoint(60, 60), Qt::LeftButton, Qt::LeftButton); // already here: deselects
    QVERIFY(!project->activeElement);
    // Switched off for a moment so that column 0 can get its own position. This bypasses the undo
    // stack, so it must be set back before the saved texts are compared.
    hs->reuseColumn = false;
    project->setActiveObjectElement(hs);
    send(QEvent::MouseButtonDblClick, QPoint(150, 150), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(hs->positions.size(), 2);
    hs->reuseColumn = true;
    // Hits the position at (140, 150) first, 10 pixels away and earlier in the list than the one
    // placed at (150, 150). Its start plus the drag of (30, 20) gives (170, 170), and both
    // positions are set to that.
    send(QEvent::MouseButtonPress, QPoint(150, 150), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(180, 170), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(180, 170), Qt::LeftButton, Qt::NoButton);
    // Both positions shown here follow the drag of the first one hit.
    QCOMPARE(QPoint(hs->positions[0]->x, hs->positions[0]->y), QPoint(170, 170));
    QCOMPARE(QPoint(hs->positions[1]->x, hs->positions[1]->y), QPoint(170, 170));
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(w, &del);
    // Delete removes one of the two positions that show here, not both.
    QCOMPARE(hs->positions.size(), 1);

    panel.setCurrentTool(ViewerToolMasks);
    QCOMPARE(viewer->viewerMode, ViewerModeMasks);
    send(QEvent::MouseButtonDblClick, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
    click(QPoint(120, 50));
    click(QPoint(120, 120));
    click(QPoint(50, 120));
    // Closes the mask on its last point, which is not added again: four points remain.
    send(QEvent::MouseButtonDblClick, QPoint(50, 120), Qt::LeftButton, Qt::LeftButton);
    auto m = project->activeElement.dynamicCast<ZvObjectElementMaskPoly>();
    QVERIFY(m);
    QCOMPARE(m->points.size(), 4);
    send(QEvent::MouseButtonPress, QPoint(120, 120), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(130, 125), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(130, 125), Qt::LeftButton, Qt::NoButton);
    // The first right click takes the mask from four points to three; the next one, on (50, 50),
    // would leave two and deletes it.
    click(QPoint(50, 120), Qt::RightButton);
    QCOMPARE(m->points.size(), 3);
    click(QPoint(50, 50), Qt::RightButton);
    QVERIFY(!project->activeElement);

    // "Modify Mask Polygon" appears twice, for the dragged corner and for the removed point: drags
    // and removals stay separate steps.
    const QStringList texts = { "Place Point Hotspot", "Move Point Hotspot",  "Remove Point Hotspot",
                                "Create Mask Polygon", "Modify Mask Polygon", "Modify Mask Polygon",
                                "Delete Mask Polygon" };
    QStringList got;
    for (int i = 0; i < stack->count(); ++i)
        got << stack->text(i);
    QCOMPARE(got, texts);
    while (stack->canUndo())
        stack->undo();
    // The saved text covers the whole project, so a step that restores only part of its change is
    // noticed here.
    QCOMPARE(project->saveConfigToString(), start);
    // hs is still the same object: undo has to put the old values back into it, not swap in a
    // copy.
    QCOMPARE(hs->positions.size(), 1);
    QCOMPARE(QPoint(hs->positions[0]->x, hs->positions[0]->y), QPoint(140, 150));
}

QTEST_MAIN(TestZvObjectImageEditing)
#include "tst_zvobjectimageediting.moc"
