/*
 * Checks what the canvas paints around and behind the elements: background, surround, grid,
 * margins, window border, rubber band and guide lines. The tests set the model's or the canvas's
 * fields, or a value in QSettings, then take a shot and either sample single pixels or count one
 * colour along a row or column. Off-canvas mode and an expanded element move the skin's origin
 * within the picture, so expected positions are the skin coordinates plus that shift. In
 * off-canvas mode the shift comes from an element placed left of the window.
 */
#include "support/skincanvastesting.h"
#include "support/testsettings.h"

#include <QtTest>

namespace {

// Pixels of one colour along a row or a column of the picture.
int countInRow(const QImage &image, int y, QRgb colour, int from = 0, int to = -1)
{
    // Counts from the column from up to but not including to. A negative to stands for the right
    // edge of the picture.
    int n = 0;
    for (int x = from; x < (to < 0 ? image.width() : to); ++x)
        n += image.pixel(x, y) == colour;
    return n;
}

int countInColumn(const QImage &image, int x, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += image.pixel(x, y) == colour;
    return n;
}

// The colours that identify the parts: grey for the grid, red for margin lines, amber for the
// window border.
const QRgb grey = qRgb(0xc0, 0xc0, 0xc0);
const QRgb white = qRgb(255, 255, 255);
const QRgb red = qRgb(255, 0, 0);
const QRgb amber = qRgb(255, 204, 0);

} // namespace

class TestSkinCanvasFrame : public QObject
{
    Q_OBJECT

private slots:
    void background_data();
    void background();
    void surroundInExtendedModes_data();
    void surroundInExtendedModes();
    void gridLines_data();
    void gridLines();
    void gridDots_data();
    void gridDots();
    void noGrid();
    void gridLineWidthFollowsZoom();
    void margins();
    void borderAndRubberBand();
    void guides();
};

void TestSkinCanvasFrame::background_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QColor>("colour");
    // The setting is text, either a colour name or a hex value, and both forms have to work.
    QTest::newRow("white") << QStringLiteral("white") << QColor(Qt::white);
    QTest::newRow("black") << QStringLiteral("black") << QColor(Qt::black);
    QTest::newRow("#336699") << QStringLiteral("#336699") << QColor(0x33, 0x66, 0x99);
}

void TestSkinCanvasFrame::background()
{
    QFETCH(QString, setting);
    QFETCH(QColor, colour);
    CanvasFixture f;
    QSettings().setValue(QStringLiteral("skineditor/canvasbgcolor"), setting);
    const QImage shot = f.shot();
    QCOMPARE(shot.size(), QSize(640, 480));
    // The first and last pixel and the middle, so that the fill is known to reach the edges.
    for (const QPoint &p : { QPoint(0, 0), QPoint(320, 240), QPoint(639, 479) })
        QCOMPARE(px(shot, p.x(), p.y()), colour.rgb());
}

void TestSkinCanvasFrame::surroundInExtendedModes_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<QColor>("surround");
    // A light background gets a darker surround and a dark one a lighter surround. Black needs a
    // fixed grey, because lighter() multiplies the brightness and leaves black as it is.
    QTest::newRow("light, off-canvas") << QStringLiteral("white") << false << QColor(Qt::white).darker(120);
    QTest::newRow("dark, off-canvas") << QStringLiteral("#336699") << false << QColor(0x33, 0x66, 0x99).lighter(150);
    QTest::newRow("black, off-canvas") << QStringLiteral("black") << false << QColor(0x80, 0x80, 0x80);
    QTest::newRow("light, expanded") << QStringLiteral("#eeeeee") << true << QColor(0xee, 0xee, 0xee).darker(120);
}

void TestSkinCanvasFrame::surroundInExtendedModes()
{
    QFETCH(QString, setting);
    QFETCH(bool, expanded);
    QFETCH(QColor, surround);
    CanvasFixture f;
    QSettings().setValue(QStringLiteral("skineditor/canvasbgcolor"), setting);
    const QColor background(setting);
    if (!expanded) {
        // The skin window sits 100 units in, right of an element beyond its left edge.
        f.place<SkinElementRectangle>(QStringLiteral("left"), -100, 10, 50, 20);
        // The element reaches to x = -100, so the picture widens from 640 to 740 and the window
        // starts at pixel 100.
        f.canvas->setShowOffCanvasElements(true);
        const QImage shot = f.shot();
        QCOMPARE(shot.size(), QSize(740, 480));
        QCOMPARE(px(shot, 50, 400), surround.rgb());
        // The last column of the surround. The column after it carries the amber window border,
        // which is why the background is sampled from 101 on.
        QCOMPARE(px(shot, 99, 240), surround.rgb());
        QCOMPARE(px(shot, 101, 240), background.rgb());
        QCOMPARE(px(shot, 700, 400), background.rgb());
    } else {
        // The expanded box at (100, 100), its child reaching 50 units to the left of it.
        const QSharedPointer<SkinElement> box =
            f.place<SkinElementContainer>(QStringLiteral("box"), 100, 100, 200, 150);
        // The child starts 50 left of the box but level with its top, so the picture grows to 250
        // in width and stays 150 high.
        f.place<SkinElementContainer>(QStringLiteral("child"), 50, 100, 30, 10, box);
        f.model->setExpandElement(box);
        const QImage shot = f.shot();
        QCOMPARE(shot.size(), QSize(250, 150));
        // The child takes up the top 10 rows at the left, so the surround is sampled well below
        // it.
        QCOMPARE(px(shot, 20, 140), surround.rgb());
        QCOMPARE(px(shot, 150, 140), background.rgb());
    }
}

void TestSkinCanvasFrame::gridLines_data()
{
    QTest::addColumn<QPoint>("expandAt");
    QTest::addColumn<int>("firstX");
    QTest::addColumn<int>("firstY");
    // The null point stands for no expansion, which leaves the origin at the window's corner.
    QTest::newRow("window") << QPoint() << 0 << 0;
    // Offsets (-103, -101): the first lines at 5 - 3 and 5 - 1, through skin x 105 and y 105.
    QTest::newRow("negative offset") << QPoint(103, 101) << 2 << 4;
    // Offset -100: the first line at 5, never 0.
    QTest::newRow("negative offset, no remainder") << QPoint(100, 100) << 5 << 5;
}

void TestSkinCanvasFrame::gridLines()
{
    QFETCH(QPoint, expandAt);
    QFETCH(int, firstX);
    QFETCH(int, firstY);
    CanvasFixture f;
    f.model->grid = 1;
    if (!expandAt.isNull()) {
        const QSharedPointer<SkinElement> box =
            f.place<SkinElementContainer>(QStringLiteral("box"), expandAt.x(), expandAt.y(), 200, 150);
        f.model->setExpandElement(box);
    }
    const QImage shot = f.shot();
    // Rows between horizontal lines and columns between vertical lines.
    const int freeY = firstY + 2;
    // Two pixels past a line and three before the next, so a scan along this row or column meets
    // only the crossing lines.
    const int freeX = firstX + 2;
    for (int x = 1; x < 60; ++x) {
        // With a first line at 2 this gives 2, 7, 12 and so on.
        const bool line = x >= firstX && (x - firstX) % 5 == 0;
        // Comparing the two truth values checks both ways: grey on a line, no grey between lines.
        QVERIFY2((px(shot, x, freeY) == grey) == line, qPrintable(QString::number(x)));
    }
    for (int y = 1; y < 60; ++y) {
        const bool line = y >= firstY && (y - firstY) % 5 == 0;
        QVERIFY2((px(shot, freeX, y) == grey) == line, qPrintable(QString::number(y)));
    }
}

void TestSkinCanvasFrame::gridDots_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("offCanvas");
    QTest::newRow("2") << 2 << false;
    QTest::newRow("3") << 3 << false;
    QTest::newRow("3 off-canvas, from the canvas corner") << 3 << true;
}

void TestSkinCanvasFrame::gridDots()
{
    QFETCH(int, size);
    QFETCH(bool, offCanvas);
    CanvasFixture f;
    // From here on the value is the distance between dots in units.
    f.model->grid = size;
    if (offCanvas) {
        // This shifts the window by 7, which is no multiple of 3. Dots counted from the window's
        // corner would fall on x = 1 and 4, while dots counted from the canvas corner fall on 0, 3
        // and 6.
        f.place<SkinElementContainer>(QStringLiteral("left"), -7, 300, 5, 5);
        f.canvas->setShowOffCanvasElements(true);
    }
    const QImage shot = f.shot();
    const QRgb ground = offCanvas ? QColor(Qt::white).darker(120).rgb() : white;
    for (int y = 0; y < 30; ++y) {
        // Seven columns are just the strip left of the shifted window, so in off-canvas mode the
        // ground is the surround colour throughout.
        for (int x = 0; x < 7; ++x) {
            const bool dot = x % size == 0 && y % size == 0;
            QVERIFY2(px(shot, x, y) == (dot ? grey : ground), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
}

void TestSkinCanvasFrame::noGrid()
{
    CanvasFixture f;
    f.model->grid = 0;
    const QImage shot = f.shot();
    // Steps of 7 do not keep time with spacings of 2, 3 or 5, so grid rows at such distances would
    // be met. A row passes only if all its 640 pixels are white.
    for (int y = 0; y < 480; y += 7)
        QCOMPARE(countInRow(shot, y, white), 640);
}

void TestSkinCanvasFrame::gridLineWidthFollowsZoom()
{
    CanvasFixture f;
    f.model->grid = 1;
    f.setZoom(4);
    // At zoom 4 the lines are 20 pixels apart. The columns 30 to 49 hold just the one around x =
    // 40, and row 10 lies between the horizontal lines at 0 and 20.
    const QImage shot = f.shot();
    // The line at x = 10 units, between the horizontal lines at 0 and 5 units.
    QCOMPARE(countInRow(shot, 10, grey, 30, 50), 4);
    f.setZoom(1);
    // The same line at zoom 1: columns 8 to 11 contain x = 10 and no other line.
    QCOMPARE(countInRow(f.shot(), 2, grey, 8, 12), 1);
}

void TestSkinCanvasFrame::margins()
{
    CanvasFixture f;
    f.model->marginLeft = 10;
    f.model->marginRight = 0;
    f.model->marginTop = 30;
    // Right and bottom margins count from the far edges, so this line is at 480 - 40 = 440.
    f.model->marginBottom = 40;
    QImage shot = f.shot();
    // Dashed: red with gaps along the whole line.
    const auto dashed = [](int reds, int length) { return reds > length / 3 && reds < length; };
    // For a length of 480 the count has to lie between 161 and 479. This leaves the dash pattern
    // open but rejects a solid line and a missing one.
    QVERIFY(dashed(countInColumn(shot, 10, red), 480));
    QVERIFY(dashed(countInRow(shot, 30, red), 640));
    QVERIFY(dashed(countInRow(shot, 440, red), 640));
    // With a right margin of 0 no red line runs down the last column.
    QCOMPARE(countInColumn(shot, 639, red), 2); // only where the top and bottom lines cross

    // Off-canvas the lines move with the window.
    f.place<SkinElementContainer>(QStringLiteral("left"), -20, 300, 5, 5);
    f.canvas->setShowOffCanvasElements(true);
    shot = f.shot();
    // The element at -20 shifts the window by 20, so the left margin at 10 is now at 30.
    QVERIFY(dashed(countInColumn(shot, 30, red), 480));
    // Switched off again, so that the expansion alone accounts for the missing lines below.
    f.canvas->setShowOffCanvasElements(false);

    // None while an element is expanded.
    const QSharedPointer<SkinElement> box = f.place<SkinElementContainer>(QStringLiteral("box"), 0, 0, 640, 480);
    // The box is as large as the window, so margin lines would fall inside the picture if they
    // were painted.
    f.model->setExpandElement(box);
    shot = f.shot();
    for (int y = 0; y < shot.height(); ++y)
        QCOMPARE(countInRow(shot, y, red), 0);
}

void TestSkinCanvasFrame::borderAndRubberBand()
{
    CanvasFixture f;
    f.canvas->dragRectVisible = true;
    f.canvas->dragRect = QRect(10, 20, 30, 40);
    QImage shot = f.shot();
    // Without off-canvas mode the window gets no border.
    QCOMPARE(countInColumn(shot, 0, amber), 0);
    QCOMPARE(px(shot, 10, 40), qRgb(0x80, 0x80, 0x80));
    // The right line is at x + width, 10 + 30 = 40, one more than QRect::right() returns.
    QCOMPARE(px(shot, 40, 40), qRgb(0x80, 0x80, 0x80));
    // The band is an outline only; the canvas shows through inside.
    QCOMPARE(px(shot, 11, 40), white);

    f.place<SkinElementContainer>(QStringLiteral("left"), -100, 300, 5, 5);
    f.canvas->setShowOffCanvasElements(true);
    shot = f.shot();
    // The window outlined in amber at the offset, the band moved with it.
    QCOMPARE(px(shot, 100, 240), amber);
    QCOMPARE(px(shot, 400, 0), amber);
    // The band's rectangle stays in skin coordinates and is shifted when painted: 10 + 100 = 110.
    // Its former place at 10 shows the surround.
    QCOMPARE(px(shot, 110, 40), qRgb(0x80, 0x80, 0x80));
    QCOMPARE(px(shot, 10, 40), QColor(Qt::white).darker(120).rgb());
}

void TestSkinCanvasFrame::guides()
{
    CanvasFixture f;
    const QSharedPointer<SkinElement> e = f.place<SkinElementContainer>(QStringLiteral("e"), 100, 50, 60, 40);
    // The element's horizontal centre is 100 + 60 / 2 = 130. Its guide is a vertical line over the
    // full height, hence the samples near the top and the bottom.
    f.canvas->guideElements.insert(e, SkinEditor2::GuideHorCenter);
    // This one is the horizontal line through the window's middle, y = 480 / 2 = 240.
    f.canvas->windowCenterGuideH = true;
    const QImage shot = f.shot();
    const QRgb green = qRgb(0, 255, 0);
    const QRgb yellow = qRgb(231, 226, 0);
    QCOMPARE(px(shot, 130, 10), green);
    QCOMPARE(px(shot, 130, 470), green);
    QCOMPARE(px(shot, 10, 240), yellow);
    QCOMPARE(px(shot, 600, 240), yellow);
    // The matched element is framed in green as well.
    QCOMPARE(px(shot, 98, 70), green);
    // Elements cover the lines.
    const QSharedPointer<SkinElement> cover = f.place<SkinElementRectangle>(QStringLiteral("cover"), 120, 200, 40, 80);
    Q_UNUSED(cover);
    // The covering box spans 120 to 160 by 200 to 280, so this point, where the two guides cross,
    // now shows the rectangle.
    QCOMPARE(px(f.shot(), 130, 240), white);
}

QTEST_MAIN(TestSkinCanvasFrame)
#include "tst_skincanvasframe.moc"
