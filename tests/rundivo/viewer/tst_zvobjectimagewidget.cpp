// The image widget's state and coordinates: the mapping between widget and
// image pixels, the enabled crop rectangle, the hotspot visibility rule, the
// cached dewobble values and the guide list.
#include "viewertesting.h"

#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/model/zvguide.h"

// Checks how the image widget turns mouse positions into image pixels, where it puts the crop
// rectangle, in which views a hotspot shows, which offsets it caches for dewobbling and how it
// treats guides. Each test builds its own project and a viewer on it, then works on the widget
// that the viewer hands out, without showing a window. For the first three tests a _data slot
// fills a table and the slot of the same name runs once for each row. A test sets the project's
// configuration before it makes the viewer, chooses the view or mode next, and compares last.
class TestZvObjectImageWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void mapping_data();
    void mapping();
    void enabledCropRect_data();
    void enabledCropRect();
    void visibilityRule_data();
    void visibilityRule();
    void dewobbleViews();
    void moveGuide();

private:
    // Made once in initTestCase and kept through the run, so every test's project is built while
    // it exists.
    std::unique_ptr<ProjectTestScope> scope;
};

// QtTest calls this once before the first test, so the scope and the config maps are in place when
// the tests build their projects.
void TestZvObjectImageWidget::initTestCase()
{
    scope = std::make_unique<ProjectTestScope>();
    initObjectConfigMaps();
}

// The rows expect origin + scroll + (pos - 20) / zoom, cut to an integer and held inside the area
// the mode shows. The origin is the crop corner in normal mode and (0, 0) in the others. Normal
// mode, zoom 0.5, position (30, 25): 100 + 10 / 0.5 = 120 and 50 + 5 / 0.5 = 60. Scroll counts
// image pixels, so zoom does not divide it: crop mode, zoom 2, scroll 10, x 24 gives 10 + 4 / 2 =
// 12.
void TestZvObjectImageWidget::mapping_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QPoint>("scroll");
    QTest::addColumn<QPoint>("pos");
    // False asks for zoomed units: pixel (120, 60) at zoom 0.5 is then reported as (60, 30).
    QTest::addColumn<bool>("toImage");
    QTest::addColumn<QPoint>("expected");
    // 400 x 300 image, crop (100, 50) 200 x 100, margin 20.
    const int normal = ViewerModeNormal;
    // Held as int because the column is declared int and QtTest checks the streamed type; the
    // casts in the last two rows serve the same end.
    const int crop = ViewerModeCrop;
    QTest::newRow("normal 0.5, left of and above the image: the crop corner")
        << normal << 0.5f << QPoint(0, 0) << QPoint(0, 0) << true << QPoint(100, 50);
    QTest::newRow("normal 0.5, inside") << normal << 0.5f << QPoint(0, 0) << QPoint(30, 25) << true << QPoint(120, 60);
    QTest::newRow("normal 0.5, zoomed units")
        << normal << 0.5f << QPoint(0, 0) << QPoint(30, 25) << false << QPoint(60, 30);
    QTest::newRow("normal 1, inside") << normal << 1.0f << QPoint(0, 0) << QPoint(25, 30) << true << QPoint(105, 60);
    // In x, 3 - 20 + 40 = 23 falls inside the crop although the position lies in the margin; in y,
    // 2 - 20 + 10 = -8 lies above the crop and is held at 50.
    QTest::newRow("normal 1, scrolled, above the crop: its top")
        << normal << 1.0f << QPoint(40, 10) << QPoint(3, 2) << true << QPoint(123, 50);
    // (27 - 20) / 2 = 3.5 and (29 - 20) / 2 = 4.5 lose their fractions, which leaves 100 + 3 and
    // 50 + 4.
    QTest::newRow("normal 2, truncated") << normal << 2.0f << QPoint(0, 0) << QPoint(27, 29) << true << QPoint(103, 54);
    // The limit is 100 + 200 and 50 + 100, while the last crop pixel is (299, 149). Code that uses
    // the result as a pixel index has to allow for this.
    QTest::newRow("normal 2, right of the crop: one past its last pixel")
        << normal << 2.0f << QPoint(0, 0) << QPoint(2000, 2000) << true << QPoint(300, 150);
    QTest::newRow("crop 0.5, left of and above the image: 0")
        << crop << 0.5f << QPoint(0, 0) << QPoint(0, 0) << true << QPoint(0, 0);
    QTest::newRow("crop 0.5, inside") << crop << 0.5f << QPoint(0, 0) << QPoint(30, 25) << true << QPoint(20, 10);
    QTest::newRow("crop 0.5, beyond: the image size")
        << crop << 0.5f << QPoint(0, 0) << QPoint(900, 900) << true << QPoint(400, 300);
    QTest::newRow("crop 1, inside") << crop << 1.0f << QPoint(0, 0) << QPoint(21, 22) << true << QPoint(1, 2);
    QTest::newRow("crop 2, scrolled") << crop << 2.0f << QPoint(10, 5) << QPoint(24, 26) << true << QPoint(12, 8);
    QTest::newRow("dewobble 1, left of the image: 0")
        << int(ViewerModeDewobble) << 1.0f << QPoint(0, 0) << QPoint(5, 5) << true << QPoint(0, 0);
    QTest::newRow("offset 2, left of the image: 0")
        << int(ViewerModeIndividualOffset) << 2.0f << QPoint(0, 0) << QPoint(-40, 3) << true << QPoint(0, 0);
}

void TestZvObjectImageWidget::mapping()
{
    QFETCH(int, mode);
    QFETCH(float, zoom);
    QFETCH(QPoint, scroll);
    QFETCH(QPoint, pos);
    QFETCH(bool, toImage);
    QFETCH(QPoint, expected);
    const auto project = newTestProject();
    setCrop(*project, QRect(100, 50, 200, 100));
    ZvObjectImageViewer viewer(project, nullptr);
    viewer.viewerMode = ViewerMode(mode);
    ZvObjectImageWidget *w = viewer.getImageWidget();
    // No image is loaded here, so the size that limits the result is given by hand.
    w->setImageDimensions(400, 300);
    w->setZoom(zoom);
    w->scrollX = scroll.x();
    w->scrollY = scroll.y();
    // No row expects -1, so an output left unwritten fails the comparison.
    int x = -1;
    int y = -1;
    w->getMouseCoordinatesOnImage(x, y, pos, toImage);
    QCOMPARE(QPoint(x, y), expected);

    // The other way: the image pixel found lies under the widget position.
    if (toImage && pos.x() > 20 && pos.y() > 20 && pos.x() < 300) {
        // Normal mode puts the crop corner at the margin, the other modes the image's own corner.
        // Positions in the margin or far to the right are skipped above, because a result held at
        // an edge does not map back.
        const QPoint origin = mode == ViewerModeNormal ? QPoint(100, 50) : QPoint(0, 0);
        const float wx = 20 + (x - origin.x() - scroll.x()) * zoom;
        const float wy = 20 + (y - origin.y() - scroll.y()) * zoom;
        // The pixel must start at or before the position and end after it. At zoom 2 it is two
        // widget pixels wide: x 103 starts at 26, and 26 <= 27 < 28. Below zoom 1 several image
        // pixels share one widget pixel, so the tolerance stays at 1.
        QVERIFY(wx <= pos.x() && pos.x() < wx + qMax(zoom, 1.0f));
        QVERIFY(wy <= pos.y() && pos.y() < wy + qMax(zoom, 1.0f));
    }
}

// QRect's two-point constructor takes the last pixel inclusively, so 399 and 299 are the largest
// right and bottom in a 400 x 300 image. First row: x runs from 5 to 404 and is cut to 399; y runs
// from -3 to -3 + 300 - 1 = 296 and needs no cut.
void TestZvObjectImageWidget::enabledCropRect_data()
{
    QTest::addColumn<QRect>("crop"); // null: cropping off
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QRect>("unclipped");
    QTest::addColumn<QRect>("clipped");
    QTest::newRow("cropping off: the whole image moved by the offset")
        << QRect() << QPoint(5, -3) << QRect(5, -3, 400, 300) << QRect(QPoint(5, -3), QPoint(399, 296));
    QTest::newRow("crop larger than the image after an offset: right and bottom clipped")
        << QRect(10, 10, 400, 300) << QPoint(20, 30) << QRect(30, 40, 400, 300)
        << QRect(QPoint(30, 40), QPoint(399, 299));
    QTest::newRow("left and top are never clipped")
        << QRect(10, 10, 100, 100) << QPoint(-50, -60) << QRect(-40, -50, 100, 100) << QRect(-40, -50, 100, 100);
    QTest::newRow("no offsets") << QRect(10, 20, 30, 40) << QPoint(0, 0) << QRect(10, 20, 30, 40)
                                << QRect(10, 20, 30, 40);
}

void TestZvObjectImageWidget::enabledCropRect()
{
    QFETCH(QRect, crop);
    QFETCH(QPoint, offset);
    QFETCH(QRect, unclipped);
    QFETCH(QRect, clipped);
    const auto project = newTestProject(3, 2, 1);
    // A null rectangle skips the call, which leaves cropping off, and the result then starts from
    // the whole image.
    if (!crop.isNull())
        setCrop(*project, crop);
    // Offsets are stored by row, column, state, while setColumnRowState below takes the column
    // first: (1, 2, 0) and (2, 1, 0) name the same image.
    setIndividualOffset(*project, 1, 2, 0, offset.x(), offset.y());
    ZvObjectImageViewer viewer(project, nullptr);
    ZvObjectImageWidget *w = viewer.getImageWidget();
    w->setImageDimensions(400, 300);
    w->setColumnRowState(2, 1, 0);
    QCOMPARE(w->getEnabledCropRect(false), unclipped);
    QCOMPARE(w->getEnabledCropRect(true), clipped);
    // Another image is named by row, column, state; it has no offset.
    const QRect plain = crop.isNull() ? QRect(0, 0, 400, 300) : crop;
    // The current view is still the image with the offset, so this shows that explicit indices
    // take precedence over it.
    QCOMPARE(w->getEnabledCropRect(false, 0, 0, 0), plain);
}

// A dot stands for hidden. Without a flag the state must match too; any one flag lifts that
// condition, as the second view (3,0,1) shows in the later rows.
void TestZvObjectImageWidget::visibilityRule_data()
{
    QTest::addColumn<bool>("reuseColumn");
    QTest::addColumn<bool>("reuseRow");
    QTest::addColumn<bool>("reuseState");
    QTest::addColumn<QString>("shows"); // one letter per view (column, row, state) listed below
    // Position stored at column 3, row 0, state 0 of a 5 x 2 x 2 grid. Views:
    // (3,0,0) (3,0,1) (0,0,0) (4,0,1) (3,1,0) (3,1,1) (0,1,0) (4,1,1)
    QTest::newRow("no flags") << false << false << false << "y.......";
    QTest::newRow("reuse column: every column of row 0, any state") << true << false << false << "yyyy....";
    QTest::newRow("reuse row: every row of column 3, any state") << false << true << false << "yy..yy..";
    QTest::newRow("reuse state: the other state of its own image only") << false << false << true << "yy......";
    QTest::newRow("all flags: never where column and row both differ") << true << true << true << "yyyyyy..";
}

void TestZvObjectImageWidget::visibilityRule()
{
    QFETCH(bool, reuseColumn);
    QFETCH(bool, reuseRow);
    QFETCH(bool, reuseState);
    QFETCH(QString, shows);
    const auto project = newTestProject(5, 2, 2);
    ZvObjectImageViewer viewer(project, nullptr);
    ZvObjectImageWidget *w = viewer.getImageWidget();
    // Never added to the project: the rule gets the flags from this object and the stored position
    // from the arguments of appliesToView.
    ZvObjectElementPointHotspot hotspot;
    hotspot.reuseColumn = reuseColumn;
    hotspot.reuseRow = reuseRow;
    hotspot.reuseState = reuseState;
    // The order must match the list in visibilityRule_data, since each letter of a pattern belongs
    // to the view at the same place.
    const QList<QList<int>> views = { { 3, 0, 0 }, { 3, 0, 1 }, { 0, 0, 0 }, { 4, 0, 1 },
                                      { 3, 1, 0 }, { 3, 1, 1 }, { 0, 1, 0 }, { 4, 1, 1 } };
    // Collecting the eight answers in one string lets a failure show every differing view at once.
    QString seen;
    for (const QList<int> &v : views) {
        w->setColumnRowState(v[0], v[1], v[2]);
        seen += w->appliesToView(hotspot, 3, 0, 0) ? QLatin1Char('y') : QLatin1Char('.');
    }
    QCOMPARE(seen, shows);
}

// With 24 columns and anchor 10, the minor axis runs through columns 16 and 4, each 6 columns, a
// quarter of the ring, away from the anchor. The individual offsets are placed on exactly those
// images.
void TestZvObjectImageWidget::dewobbleViews()
{
    const auto project = newTestProject(24, 3, 1);
    RdvConfigObjectTransform *t = project->config->imageProcessing->transform;
    t->setEnable(true);
    RdvConfigObjectTransformDewobble *d0 = t->addNewDewobbleTransform(0, 0);
    d0->setAnchorImage(10);
    d0->setMinorOffX(6);
    d0->setMinorOffY(-2);
    d0->setRowOffX(1);
    d0->setRowOffY(1);
    // Its values differ from row 0's, so a result tells from which row it was read.
    RdvConfigObjectTransformDewobble *d2 = t->addNewDewobbleTransform(2, 0);
    d2->setRowOffX(4);
    d2->setRowOffY(5);
    setIndividualOffset(*project, 0, 16, 0, 7, 8);   // front of the minor axis
    setIndividualOffset(*project, 0, 4, 0, -3, -4);  // back of the minor axis
    setIndividualOffset(*project, 2, 10, 0, 30, 40); // the anchor one row up from row 0: the last row
    ZvObjectImageViewer viewer(project, nullptr);
    ZvObjectImageWidget *w = viewer.getImageWidget();

    viewer.setDewobbleMode(true, DewobbleMinor);
    int x = 0;
    int y = 0;
    w->getDewobbleOffset(x, y);
    QCOMPARE(QPoint(x, y), QPoint(6, -2));
    QCOMPARE(w->anchorImage, 10);
    QCOMPARE(w->dewobbleBackColumn, 4);
    QCOMPARE(w->dewobbleBackRow, 0);
    QCOMPARE(QPoint(w->dewobbleIndOffX, w->dewobbleIndOffY), QPoint(7, 8));
    QCOMPARE(QPoint(w->dewobbleBackIndOffX, w->dewobbleBackIndOffY), QPoint(-3, -4));

    // Row offset on row 0: the back row wraps to the last row; its row offsets add to the back image's.
    viewer.setDewobbleMode(true, DewobbleRowOffset);
    w->getDewobbleOffset(x, y);
    QCOMPARE(QPoint(x, y), QPoint(1, 1));
    QCOMPARE(w->dewobbleBackRow, 2);
    QCOMPARE(w->dewobbleBackColumn, 10);
    QCOMPARE(QPoint(w->dewobbleIndOffX, w->dewobbleIndOffY), QPoint(30, 40));
    // The stored (30, 40) of row 2, column 10, plus that row's own row offset (4, 5).
    QCOMPARE(QPoint(w->dewobbleBackIndOffX, w->dewobbleBackIndOffY), QPoint(34, 45));

    // Without an axis nothing is read.
    viewer.setDewobbleMode(true, DewobbleNone);
    // x and y still hold (1, 1) from the step before, so zeros prove that this call writes them.
    w->getDewobbleOffset(x, y);
    QCOMPARE(QPoint(x, y), QPoint(0, 0));
    QCOMPARE(w->anchorImage, 0);
    QCOMPARE(w->toolTip(), QStringLiteral("Select the axis you want to dewobble in the Properties pane!"));
}

void TestZvObjectImageWidget::moveGuide()
{
    const auto project = newTestProject();
    ZvObjectImageViewer viewer(project, nullptr);
    ZvObjectImageWidget *w = viewer.getImageWidget();
    ZvGuide a;
    a.id = QStringLiteral("{a}");
    a.position = 5;
    ZvGuide b;
    b.id = QStringLiteral("{b}");
    b.position = 6;
    // The list works on the caller's object through this pointer, which is why later moves can be
    // read from a and b.
    viewer.slotAddNewGuide(&a);
    viewer.slotAddNewGuide(&b);
    viewer.slotMoveGuide(QStringLiteral("{A}"), 9); // ids compare with case
    viewer.slotMoveGuide(QStringLiteral("{c}"), 9);
    QCOMPARE(a.position, 5.0);
    QCOMPARE(b.position, 6.0);
    viewer.slotMoveGuide(QStringLiteral("{b}"), 9);
    QCOMPARE(b.position, 9.0);
    // a and b are declared after the viewer and so destroyed before it; clearing the list leaves
    // the widget no pointer to them.
    viewer.slotClearGuides();
    QVERIFY(w->guides.isEmpty());
    QCOMPARE(a.id, QStringLiteral("{a}")); // the records are not the widget's
}

QTEST_MAIN(TestZvObjectImageWidget)
#include "tst_zvobjectimagewidget.moc"
