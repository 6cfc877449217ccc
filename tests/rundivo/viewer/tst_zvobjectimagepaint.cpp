// What the image widget paints, probed on the grabbed widget over a flat grey
// image: crop overlay and handles, offset bands, polygons, hotspot markers,
// custom hotspot images, hints, ruler guides and the dewobble veil.
#include "viewertesting.h"

#include "project/elements/zvobjectelementmaskpoly.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/elements/zvobjectelementpolyhotspot.h"
#include "project/model/zvguide.h"

#include <QPainter>
#include <QSettings>

namespace {
const QRgb grey = qRgb(100, 100, 100);
// Where the painter's (0, 0), the visible image's corner, lay on the widget at the last shot: the
// margin in from the corner, or further where the picture stands in the middle of the view.
QPoint corner(20, 20);

// The colour the toolkit makes of base with colour laid over (at the opacity).
QRgb over(QRgb base, const QColor &colour, double opacity = 1.0)
{
    QImage one(1, 1, QImage::Format_ARGB32_Premultiplied);
    one.fill(base);
    QPainter painter(&one);
    painter.setOpacity(opacity);
    painter.fillRect(0, 0, 1, 1, colour);
    painter.end();
    return one.convertToFormat(QImage::Format_RGB32).pixel(0, 0) | 0xff000000u;
}

QRgb at(const QImage &shot, int x, int y) { return shot.pixel(corner + QPoint(x, y)) | 0xff000000u; }

// The viewer's image widget as the screen shows it, noting where its painter begins.
QImage shoot(ZvObjectImageViewer &viewer)
{
    QImage shot = grabWidget(viewer);
    corner = QPoint(viewer.getImageWidget()->imageOffsetX, viewer.getImageWidget()->imageOffsetY);
    return shot;
}

// Bounding box of the pixels that differ from grey around a point.
QRect changedAround(const QImage &shot, QPoint centre, int reach)
{
    QRect box;
    for (int y = centre.y() - reach; y <= centre.y() + reach; ++y)
        for (int x = centre.x() - reach; x <= centre.x() + reach; ++x)
            if ((shot.pixel(x, y) | 0xff000000u) != grey)
                box |= QRect(x, y, 1, 1);
    return box;
}

int change(QRgb a) { return qAbs(qRed(a) - 100) + qAbs(qGreen(a) - 100) + qAbs(qBlue(a) - 100); }

QSharedPointer<ZvObjectElementPointHotspot> pointHotspot(std::initializer_list<QList<int>> positions)
{
    auto h = QSharedPointer<ZvObjectElementPointHotspot>::create();
    for (const QList<int> &p : positions)
        h->positions.append(new ZvObjectElementPointHotspot::PointHotspotItem{ p[0], p[1], p[2], p[3], p[4] });
    return h;
}
} // namespace

class TestZvObjectImagePaint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cropOverlayAndHandles();
    void offsetBands();
    void polygons();
    void hotspotMarkersKeepTheirSize_data();
    void hotspotMarkersKeepTheirSize();
    void customHotspotImage();
    void hints();
    void guides();
    void dewobbleVeil();
    void polygonToolWithoutPoints();
    void reusedPolygonFollowsItsImage();
    void screenshots();
    void screenConversionOncePerImage();
    void scrolledScreenPicture_data();
    void scrolledScreenPicture();

private:
    std::unique_ptr<ZvObjectImageViewer> viewerFor(QSharedPointer<ZvObjectProject> project, float zoom = 1.0f);
    std::unique_ptr<ProjectTestScope> scope;
};

void TestZvObjectImagePaint::initTestCase()
{
    scope = std::make_unique<ProjectTestScope>();
    initObjectConfigMaps();
}

void TestZvObjectImagePaint::init() { QSettings().clear(); }

std::unique_ptr<ZvObjectImageViewer> TestZvObjectImagePaint::viewerFor(QSharedPointer<ZvObjectProject> project,
                                                                       float zoom)
{
    auto viewer = shownViewer(project, QSize(600, 500));
    if (!viewer)
        return {};
    viewer->setZoom(zoom);
    viewer->setImage(flatImage(400, 300, grey));
    QApplication::processEvents();
    return viewer;
}

void TestZvObjectImagePaint::cropOverlayAndHandles()
{
    const auto project = newTestProject();
    setCrop(*project, QRect(100, 50, 200, 100));
    auto viewer = viewerFor(project);
    QVERIFY(viewer);
    viewer->setViewerMode(ViewerModeCrop);
    const QImage shot = shoot(*viewer);
    // The zoomed crop: (100, 50) to (100 + 199 - 1, 50 + 99 - 1).
    const int x1 = 100, y1 = 50, x2 = 298, y2 = 148;
    QCOMPARE(viewer->getImageWidget()->getZoomedAndPannedEnabledCropRect(), QRect(QPoint(x1, y1), QPoint(x2, y2)));
    const QRgb veiled = over(grey, QColor(128, 128, 128, 128));
    QCOMPARE(at(shot, 30, 20), veiled);
    QCOMPARE(at(shot, 350, 200), veiled);
    QCOMPARE(at(shot, 200, 120), grey);
    // The dashed outline in difference mode starts with a dash at the corner.
    QCOMPARE(at(shot, x1, y1), qRgb(192 - 100, 192 - 100, 192 - 100));
    // Eight 10 x 10 handle outlines in difference mode with dark grey (128).
    const int mx = x1 + (x2 - x1 + 1) / 2;
    const int my = y1 + (y2 - y1 + 1) / 2;
    const QList<QRect> handles = {
        QRect(QPoint(x1 - 5, y1 - 5), QPoint(x1 + 4, y1 + 4)), QRect(QPoint(x2 - 4, y1 - 5), QPoint(x2 + 5, y1 + 4)),
        QRect(QPoint(x1 - 5, y2 - 4), QPoint(x1 + 4, y2 + 5)), QRect(QPoint(x2 - 4, y2 - 4), QPoint(x2 + 5, y2 + 5)),
        QRect(QPoint(mx - 5, y1 - 5), QPoint(mx + 4, y1 + 4)), QRect(QPoint(x1 - 5, my - 5), QPoint(x1 + 4, my + 4)),
        QRect(QPoint(x2 - 4, my - 5), QPoint(x2 + 5, my + 4)), QRect(QPoint(mx - 5, y2 - 4), QPoint(mx + 4, y2 + 5)),
    };
    for (const QRect &h : handles) {
        const int y = h.top() + 2;
        const QRgb outside = at(shot, h.left() - 1, y);
        const int d = qAbs(qRed(outside) - 128);
        QCOMPARE(at(shot, h.left(), y), qRgb(d, d, d));
        QCOMPARE(at(shot, h.left() + 1, y), outside);
        const QRgb beyond = at(shot, h.right() + 1, y);
        const int e = qAbs(qRed(beyond) - 128);
        QCOMPARE(at(shot, h.right(), y), qRgb(e, e, e));
        const int x = h.left() + 2;
        const QRgb above = at(shot, x, h.top() - 1);
        const int f = qAbs(qRed(above) - 128);
        QCOMPARE(at(shot, x, h.top()), qRgb(f, f, f));
        QCOMPARE(at(shot, x, h.bottom() + 1), at(shot, x, h.bottom() + 2));
    }
    // With cropping off, no overlay.
    project->config->imageProcessing->crop->setEnable(false);
    viewer->setViewerMode(ViewerModeCrop);
    const QImage plain = shoot(*viewer);
    QCOMPARE(at(plain, 30, 20), grey);
    QCOMPARE(at(plain, x1 - 5, y1 - 3), grey);
}

void TestZvObjectImagePaint::offsetBands()
{
    const auto project = newTestProject(3, 1, 1);
    setCrop(*project, QRect(100, 50, 200, 100));
    setIndividualOffset(*project, 0, 0, 0, 10, 6);
    auto viewer = viewerFor(project);
    QVERIFY(viewer);
    viewer->setViewerMode(ViewerModeIndividualOffset);
    QImage shot = shoot(*viewer);
    // Z is the crop moved by the offset; M is Z moved once more by it.
    const QRgb outsideM = over(grey, QColor(128, 128, 128, 128));
    QCOMPARE(at(shot, 50, 100), outsideM);
    QCOMPARE(at(shot, 113, 100), over(outsideM, QColor(128, 128, 128, 64))); // in Z, not in M: the weak band
    QCOMPARE(at(shot, 200, 110), grey);                                      // in M

    // Major axis (20, 0): the band between the front and the axis rectangle is strong.
    RdvConfigObjectTransformDewobble *d = project->config->imageProcessing->transform->addNewDewobbleTransform(0, 0);
    d->setMajorOffX(20);
    setIndividualOffset(*project, 0, 0, 0, 0, 0);
    viewer->slotIndTransChanged();
    viewer->setDewobbleMode(true, DewobbleMajor);
    viewer->setScrollBars();
    shot = shoot(*viewer);
    QCOMPARE(at(shot, 105, 100), over(outsideM, QColor(128, 128, 128, 128)));
    QCOMPARE(at(shot, 200, 110), grey);
}

void TestZvObjectImagePaint::polygons()
{
    const auto project = newTestProject();
    project->config->imageProcessing->masks->setEnable(true);
    auto a = QSharedPointer<ZvObjectElementMaskPoly>::create();
    a->points = QPolygon(QRect(50, 50, 100, 60));
    auto b = QSharedPointer<ZvObjectElementMaskPoly>::create();
    b->points = QPolygon(QRect(200, 50, 100, 60));
    project->elements << a << b;
    project->activeElement = b;
    // The masks paint the image too: leave the image's own mask aside by checking the overlay's colours.
    project->config->imageProcessing->masks->setColor(QColor(100, 100, 100));
    auto viewer = viewerFor(project);
    QVERIFY(viewer);
    viewer->setViewerMode(ViewerModeMasks);
    const QImage shot = shoot(*viewer);
    QCOMPARE(at(shot, 100, 80), over(grey, QColor(69, 112, 173, 128)));
    QCOMPARE(at(shot, 100, 50), qRgb(69, 112, 173));
    QCOMPARE(at(shot, 250, 80), over(grey, QColor(242, 47, 47, 128)));
    QCOMPARE(at(shot, 250, 50), qRgb(242, 47, 47));
    // The active polygon's points carry handles.
    QVERIFY(changedAround(shot, corner + QPoint(200, 110), 9).width() >= 12);
}

void TestZvObjectImagePaint::hotspotMarkersKeepTheirSize_data()
{
    QTest::addColumn<float>("zoom");
    QTest::newRow("0.5") << 0.5f;
    QTest::newRow("3") << 3.0f;
}

void TestZvObjectImagePaint::hotspotMarkersKeepTheirSize()
{
    QFETCH(float, zoom);
    const auto project = newTestProject();
    auto h = pointHotspot({ { 0, 0, 0, 100, 80 } });
    project->elements << h;
    auto viewer = viewerFor(project, zoom);
    QVERIFY(viewer);
    const QImage shot = shoot(*viewer);
    const QPoint centre = corner + QPoint(int(100 * zoom), int(80 * zoom));
    const QRect box = changedAround(shot, centre, 30);
    QVERIFY2(QRect(centre - QPoint(18, 18), QSize(36, 36)).contains(box), qPrintable(QString::number(box.width())));
    QVERIFY(box.width() >= 30 && box.height() >= 30);
    // Blue while not active, red when active.
    const QRgb ring = shot.pixel(centre.x() - 10, centre.y());
    QVERIFY(qBlue(ring) > qRed(ring));
    project->activeElement = h;
    viewer->getImageWidget()->update();
    const QRgb active = shoot(*viewer).pixel(centre.x() - 10, centre.y());
    QVERIFY(qRed(active) > qBlue(active));
}

void TestZvObjectImagePaint::customHotspotImage()
{
    const auto project = newTestProject();
    auto h = pointHotspot({ { 0, 0, 0, 100, 80 } });
    h->customImageFile = QStringLiteral("marker.png");
    h->width = 50;
    h->height = 30;
    h->loadedImage = QImage(8, 8, QImage::Format_ARGB32);
    h->loadedImage.fill(qRgb(250, 10, 10));
    project->elements << h;
    auto viewer = viewerFor(project, 2.0f);
    QVERIFY(viewer);
    QImage shot = shoot(*viewer);
    const QPoint centre = corner + QPoint(200, 160);
    QCOMPARE(changedAround(shot, centre, 40), QRect(centre - QPoint(25, 15), QSize(50, 30)));
    QCOMPARE(shot.pixel(centre.x(), centre.y()) | 0xff000000u, over(grey, QColor(250, 10, 10), 0.6));
    project->activeElement = h;
    viewer->getImageWidget()->update();
    shot = shoot(*viewer);
    QCOMPARE(shot.pixel(centre.x(), centre.y()) | 0xff000000u, qRgb(250, 10, 10));
}

void TestZvObjectImagePaint::hints()
{
    const auto project = newTestProject(8, 1, 1);
    // Current column 0: column 7 is one step back (wrapped), 2 two ahead, 5 three back (wrapped), 4 no neighbour.
    auto h = pointHotspot({ { 7, 0, 0, 60, 60 }, { 2, 0, 0, 160, 60 }, { 5, 0, 0, 260, 60 }, { 4, 0, 0, 60, 200 } });
    project->elements << h;
    project->activeElement = h;
    auto viewer = viewerFor(project);
    QVERIFY(viewer);
    const QImage again = shoot(*viewer);
    QCOMPARE(changedAround(again, QPoint(60, 60) + corner, 15), QRect());
    viewer->setPointHsHints(true, false);
    const QImage shot = shoot(*viewer);
    int strength[3];
    const int xs[3] = { 60, 160, 260 };
    for (int i = 0; i < 3; ++i) {
        const QPoint c = corner + QPoint(xs[i], 60);
        const QRect box = changedAround(shot, c, 15);
        QVERIFY(QRect(c - QPoint(10, 10), QSize(20, 20)).contains(box));
        QVERIFY(box.width() >= 16);
        strength[i] = change(shot.pixel(c));
    }
    QVERIFY(strength[0] > 0 && strength[1] > 0 && strength[2] > 0);
    QVERIFY(qAbs(strength[0] * 15 - strength[2] * 45) <= strength[2] * 15); // 0.45 against 0.15
    QVERIFY(qAbs(strength[1] * 15 - strength[2] * 30) <= strength[2] * 15); // 0.30 against 0.15
    QCOMPARE(changedAround(shot, corner + QPoint(60, 200), 15), QRect());
}

void TestZvObjectImagePaint::guides()
{
    const auto project = newTestProject();
    setCrop(*project, QRect(100, 50, 200, 100));
    auto viewer = viewerFor(project);
    QVERIFY(viewer);
    viewer->setViewerMode(ViewerModeCrop);
    ZvGuide edge;
    edge.orientation = Qt::Vertical;
    edge.position = -100; // exactly on the crop's left edge
    edge.mirrored = true;
    ZvGuide inner;
    inner.orientation = Qt::Horizontal;
    inner.position = 20;
    viewer->slotAddNewGuide(&edge);
    viewer->slotAddNewGuide(&inner);
    QImage shot = shoot(*viewer);
    const QRgb cyan = qRgb(115, 255, 247);
    QVERIFY(at(shot, 100, 10) != cyan); // guides are off until shown
    viewer->slotShowGuides(true);
    viewer->getImageWidget()->update();
    shot = shoot(*viewer);
    QVERIFY(at(shot, 100, 10) != cyan);
    QCOMPARE(at(shot, 300, 10), cyan); // the mirror is drawn without the span test
    QCOMPARE(at(shot, 30, 100 + 20), cyan);

    // In the crop region of the normal mode the same guides follow the crop, measured
    // from half the zoomed crop's extent (199 x 99 wide here): 49 + 20 and 99 + 100.
    viewer->setViewerMode(ViewerModeNormal);
    shot = shoot(*viewer);
    QCOMPARE(at(shot, 30, 69), cyan);
    QCOMPARE(at(shot, 199, 10), cyan);
    QVERIFY(at(shot, 30, 70) != cyan);
}

void TestZvObjectImagePaint::dewobbleVeil()
{
    const auto project = newTestProject();
    project->config->imageProcessing->transform->setEnable(true);
    auto viewer = viewerFor(project);
    QVERIFY(viewer);
    viewer->setDewobbleMode(true, DewobbleNone);
    const QImage shot = shoot(*viewer);
    const QRgb veiled = over(grey, QColor(Qt::gray), 0.5);
    QCOMPARE(at(shot, 0, 0), veiled);
    QCOMPARE(at(shot, 399, 299), veiled);
    QVERIFY(at(shot, 400, 150) != veiled);
}

void TestZvObjectImagePaint::polygonToolWithoutPoints()
{
    const auto project = newTestProject();
    QSettings().setValue(QStringLiteral("viewer/showpoinths"), false);
    auto point = pointHotspot({ { 0, 0, 0, 60, 60 } });
    auto poly = QSharedPointer<ZvObjectElementPolyHotspot>::create();
    poly->addPolyHotspotItem(0, 0, 0, { QPolygon(QRect(200, 100, 80, 60)) });
    project->elements << point << poly;
    auto viewer = viewerFor(project);
    QVERIFY(viewer);
    viewer->setViewerMode(ViewerModePolyHotspots);
    const QImage shot = shoot(*viewer);
    QCOMPARE(changedAround(shot, corner + QPoint(60, 60), 20), QRect());
    QCOMPARE(at(shot, 240, 130), over(grey, QColor(69, 112, 173, 128)));
    // The point tool shows them again.
    viewer->setViewerMode(ViewerModePointHotspots);
    const QImage again = shoot(*viewer);
    QVERIFY(!changedAround(again, QPoint(60, 60) + corner, 20).isEmpty());
}

void TestZvObjectImagePaint::reusedPolygonFollowsItsImage()
{
    const auto project = newTestProject(3, 1, 1);
    setIndividualOffset(*project, 0, 1, 0, 30, 0); // the image the polygon was drawn on
    auto poly = QSharedPointer<ZvObjectElementPolyHotspot>::create();
    poly->reuseColumn = true;
    poly->addPolyHotspotItem(1, 0, 0, { QPolygon(QRect(100, 100, 100, 50)) });
    project->elements << poly;
    auto viewer = viewerFor(project);
    QVERIFY(viewer);
    const QImage shot = shoot(*viewer);
    const QRgb fill = over(grey, QColor(69, 112, 173, 128));
    QCOMPARE(at(shot, 75, 125), fill); // drawn 30 to the left, relative to its image's crop
    QCOMPARE(at(shot, 185, 125), grey);
}

// A 24 MP photograph stand-in, crop mode and normal mode, fitted and at 300 %, with a mask,
// both hotspot kinds, hints and a mirrored guide. The pictures are kept in the build folder
// ("screenshots/"); what they must show is asserted here.
void TestZvObjectImagePaint::screenshots()
{
    QSettings().setValue(QStringLiteral("general/darktheme"), true);
    const auto project = newTestProject(4, 1, 1);
    RdvConfigObjectImageProcessing *ip = project->config->imageProcessing;
    setCrop(*project, QRect(600, 400, 4800, 3200));
    ip->masks->setEnable(true);
    ip->masks->setColor(QColor(255, 255, 255));
    ip->masks->setFeather(8);
    auto mask = QSharedPointer<ZvObjectElementMaskPoly>::create();
    mask->points = QPolygon({ QPoint(800, 800), QPoint(1800, 900), QPoint(1200, 1800) });
    auto point = pointHotspot({ { 0, 0, 0, 3000, 2000 }, { 1, 0, 0, 3300, 2000 }, { 3, 0, 0, 2700, 2000 } });
    auto poly = QSharedPointer<ZvObjectElementPolyHotspot>::create();
    poly->addPolyHotspotItem(0, 0, 0, { QPolygon(QRect(4000, 2500, 600, 400)) });
    project->elements << mask << point << poly;
    project->activeElement = point;
    QImage picture(6000, 4000, QImage::Format_ARGB32);
    for (int y = 0; y < 4000; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < 6000; ++x)
            line[x] = qRgb(40 + x / 40, 30 + y / 25, 200 - x / 50);
    }
    ZvGuide guide;
    guide.orientation = Qt::Vertical;
    guide.position = 1200;
    guide.mirrored = true;

    auto viewer = shownViewer(project, QSize(1600, 1000));
    QVERIFY(viewer);
    viewer->slotAddNewGuide(&guide);
    viewer->slotShowGuides(true);
    viewer->setPointHsHints(true, false);
    viewer->setZoom(0.24f);
    viewer->setImage(viewerImage(picture));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QRgb cyan = qRgb(115, 255, 247);
    const auto near = [](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) <= 2 && qAbs(qGreen(a) - qGreen(b)) <= 2 && qAbs(qBlue(a) - qBlue(b)) <= 2;
    };

    // 1. Crop mode, fitted: veil outside the crop, handles, the guide and its mirror.
    viewer->setViewerMode(ViewerModeCrop);
    QImage shot = shoot(*viewer);
    shot.save(folder + QStringLiteral("/crop_fit.png"));
    QCOMPARE(viewer->getImageWidget()->getZoomedAndPannedEnabledCropRect(), QRect(QPoint(144, 96), QPoint(1294, 862)));
    const QRgb outside = at(shot, 143 - 6, 96 - 3);
    QVERIFY(near(at(shot, 144 - 5, 96 - 3),
                 qRgb(qAbs(qRed(outside) - 128), qAbs(qGreen(outside) - 128), qAbs(qBlue(outside) - 128))));
    QCOMPARE(at(shot, 1008, 10), cyan);
    QCOMPARE(at(shot, 432, 10), cyan);

    // 2. Crop mode at 300 %, scrolled to the crop's top-left corner.
    viewer->setZoom(3.0f);
    viewer->horizontalBar()->setValue(550 * 3);
    viewer->verticalBar()->setValue(350 * 3);
    shot = shoot(*viewer);
    shot.save(folder + QStringLiteral("/crop_300.png"));
    QCOMPARE(viewer->getImageWidget()->imageOffsetX, 0);
    const QRgb left = shot.pixel(20 + 150 - 6, 20 + 150 - 3) | 0xff000000u;
    QVERIFY(near(shot.pixel(20 + 150 - 5, 20 + 150 - 3) | 0xff000000u,
                 qRgb(qAbs(qRed(left) - 128), qAbs(qGreen(left) - 128), qAbs(qBlue(left) - 128))));
    QCOMPARE(shot.pixel(20 + 200, 20 + 200) | 0xff000000u, picture.pixel(550 + 200 / 3, 350 + 200 / 3));

    // 3. Normal mode, the crop fitted: mask, both hotspot kinds, hints, the mirrored guide.
    viewer->setViewerMode(ViewerModeNormal);
    viewer->setZoom(0.3f);
    // The hotspot switches reach the widget from the viewer panel; it reads no settings while
    // it paints, so the stored values alone change nothing on the screen.
    ZvObjectImageWidget *widget = viewer->getImageWidget();
    viewer->slotShowGuides(true);
    const QImage withHotspots = shoot(*viewer);
    QSettings().setValue(QStringLiteral("viewer/showpoinths"), false);
    QSettings().setValue(QStringLiteral("viewer/showpolyhs"), false);
    QCOMPARE(shoot(*viewer), withHotspots);
    widget->showPointHotspots = false;
    widget->showPolyHotspots = false;
    viewer->slotShowGuides(false);
    const QImage bare = shoot(*viewer);
    QSettings().setValue(QStringLiteral("viewer/showpoinths"), true);
    QSettings().setValue(QStringLiteral("viewer/showpolyhs"), true);
    widget->showPointHotspots = true;
    widget->showPolyHotspots = true;
    viewer->slotShowGuides(true);
    shot = shoot(*viewer);
    shot.save(folder + QStringLiteral("/normal_fit.png"));
    QCOMPARE(at(shot, 180, 180), qRgb(255, 255, 255));                                   // inside the mask
    QCOMPARE(at(shot, 720, 480), qRgb(255, 255, 255));                                   // the marker's white centre
    QVERIFY(qRed(at(shot, 708, 480)) > qBlue(at(shot, 708, 480)) + 40);                  // red: the active hotspot
    QVERIFY(at(shot, 810, 480) != at(bare, 810, 480));                                   // a hint in column 1
    QVERIFY(at(shot, 630, 480) != at(bare, 630, 480));                                   // and in column 3
    QCOMPARE(at(shot, 1110, 690), over(at(bare, 1110, 690), QColor(69, 112, 173, 128))); // the polygon hotspot
    QCOMPARE(at(shot, 1079, 10), cyan);
    QCOMPARE(at(shot, 359, 10), cyan);

    // 4. Normal mode at 300 % around the hotspot: the marker keeps its 36 pixels.
    viewer->setZoom(3.0f);
    viewer->horizontalBar()->setValue((3000 - 600 - 200) * 3);
    viewer->verticalBar()->setValue((2000 - 400 - 100) * 3);
    shot = shoot(*viewer);
    shot.save(folder + QStringLiteral("/normal_300.png"));
    // The painter position of the hotspot: scrolled, the painter begins at the widget's corner, the
    // margin before the scroll position.
    const QPoint centre(20 + 200 * 3, 20 + 100 * 3);
    QCOMPARE(at(shot, centre.x(), centre.y()), qRgb(255, 255, 255));
    QVERIFY(at(shot, centre.x() + 16, centre.y()) != at(shot, centre.x() + 19, centre.y()));
    QVERIFY(near(at(shot, centre.x() + 19, centre.y()), at(shot, centre.x() + 20, centre.y())));
}

void TestZvObjectImagePaint::screenConversionOncePerImage()
{
    const auto project = newTestProject();
    auto viewer = viewerFor(project);
    QVERIFY(viewer);
    ZvObjectImageWidget *w = viewer->getImageWidget();
    shoot(*viewer);
    const int converted = w->screenConversions;
    for (int i = 0; i < 3; ++i)
        shoot(*viewer); // repaints, as a crop drag makes them
    QCOMPARE(w->screenConversions, converted);
    viewer->generateVisibleImage(true); // nothing changed: the same picture
    shoot(*viewer);
    QCOMPARE(w->screenConversions, converted);
    project->config->imageProcessing->levels->setEnable(true);
    project->config->imageProcessing->levels->setGamma(1.3f);
    viewer->updateImage(); // a new picture
    shoot(*viewer);
    QCOMPARE(w->screenConversions, converted + 1);
    // The next new picture of that size, without a profile, goes into the same pixels, as a
    // whole conversion would make them.
    QVERIFY(w->screenPictureSource()->m_iccProfile.isEmpty());
    const uchar *bits = w->screenPicture().constBits();
    project->config->imageProcessing->levels->setGamma(1.6f);
    viewer->updateImage();
    shoot(*viewer);
    QCOMPARE(w->screenConversions, converted + 2);
    QCOMPARE(w->screenPicture().constBits(), bits);
    QCOMPARE(w->screenPicture(),
             w->screenPictureSource()->toQImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void TestZvObjectImagePaint::scrolledScreenPicture_data()
{
    QTest::addColumn<bool>("managed");
    QTest::addColumn<bool>("translucent");
    QTest::newRow("Adobe RGB: a real colour transform") << true << false;
    QTest::newRow("no profile: the bytes reordered") << false << false;
    QTest::newRow("no profile, translucent pixels") << false << true;
}

void TestZvObjectImagePaint::scrolledScreenPicture()
{
    // A scroll converts for the screen only what came into view and moves the rest; the
    // screen shows what a whole conversion shows.
    QFETCH(bool, managed);
    QFETCH(bool, translucent);
    QImage picture(700, 500, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y,
                             qRgba((x * 3 + y) & 255, (y * 7) & 255, ((x / 5 + y / 5) & 1) ? 220 : 30,
                                   translucent && (x + y) % 7 == 0 ? 40 + (x % 200) : 255));
    const QSharedPointer<ZvImage> image = viewerImage(picture);
    if (managed) {
        QFile profile(QStringLiteral(ZV_SOURCE_ROOT "/zvlib/zvimage/resources/AdobeRGB1998.icc"));
        QVERIFY(profile.open(QIODevice::ReadOnly));
        image->setIccProfile(profile.readAll());
    }
    const auto project = newTestProject();
    auto viewer = shownViewer(project, QSize(300, 200));
    QVERIFY(viewer);
    viewer->setImage(image);
    ZvObjectImageWidget *w = viewer->getImageWidget();
    shoot(*viewer);
    int moves = 0;
    for (const QPoint &step : QList<QPoint>{ { 37, 0 }, { 120, 0 }, { 120, 61 }, { 15, 61 }, { 15, 0 } }) {
        const int before = w->screenMoves;
        viewer->horizontalBar()->setValue(step.x());
        viewer->verticalBar()->setValue(step.y());
        const QImage shot = shoot(*viewer);
        moves += w->screenMoves - before;
        viewer->setImage(image); // forgets the last picture: made and converted whole
        QCOMPARE(shoot(*viewer), shot);
    }
    QCOMPARE(moves, 5);
}

QTEST_MAIN(TestZvObjectImagePaint)
#include "tst_zvobjectimagepaint.moc"
