/*
 * Paints skin elements on a canvas and compares single pixels of the picture with colours worked
 * out by hand. A test builds its own CanvasFixture, places elements, sets their fields directly
 * and then takes a shot; fields have to be set first, because a picture already taken does not
 * follow later changes. Elements are placed in absolute skin coordinates, children included, so at
 * zoom 1 and without an offset a skin coordinate is also the pixel to sample. With another zoom or
 * an expanded element the tests convert the point themselves. Functions ending in _data supply the
 * rows that the test of the same name fetches by column name.
 */
#include "support/skincanvastesting.h"
#include "support/testsettings.h"

#include <QtTest>

namespace {

const QRgb white = qRgb(255, 255, 255);

// Places a plain rectangle whose pixels all have one known colour, and returns it so that it can
// serve as a parent. The box is in skin coordinates even with a parent: a child at (310, 110) in a
// parent at (300, 100) is sampled at (320, 120), not at (620, 220).
QSharedPointer<SkinElement> filled(CanvasFixture &f, const QString &id, QRect box, QColor colour,
                                   QSharedPointer<SkinElement> parent = QSharedPointer<SkinElement>())
{
    QSharedPointer<SkinElement> e =
        f.place<SkinElementRectangle>(id, box.x(), box.y(), box.width(), box.height(), parent);
    as<SkinElementRectangle>(e).backgroundColor = colour;
    // Without a border the samples near the edge of the box see the fill colour too.
    as<SkinElementRectangle>(e).m_borderWidth = 0;
    return e;
}

// Length of the run of one colour starting at (x, y) going right.
int runRight(const QImage &image, int x, int y)
{
    // The start pixel sets the colour, so the result is at least 1 whatever that colour is. A
    // caller that expects a certain colour has to check the start pixel as well, as
    // cornerBrackets() does.
    const QRgb colour = image.pixel(x, y);
    int n = 0;
    // The width test comes first, so a run that reaches the right edge ends there without reading
    // beyond the picture.
    while (x + n < image.width() && image.pixel(x + n, y) == colour)
        ++n;
    return n;
}

// Counts matching pixels in the rows fromY up to but not including toY. Gaps are allowed, so two
// separate brackets on one side add up.
int countInColumn(const QImage &image, int x, int fromY, int toY, QRgb colour)
{
    int n = 0;
    for (int y = fromY; y < toY; ++y)
        n += image.pixel(x, y) == colour;
    return n;
}

} // namespace

// Qt Test calls the private slots in the order they are declared. A slot with a _data partner runs
// once per row of that partner, the others run once.
class TestSkinCanvasElements : public QObject
{
    Q_OBJECT

private slots:
    void paintingOrder();
    void hiddenAndScrollContent();
    void selectionColours_data();
    void selectionColours();
    void selectionWidths();
    void cornerBrackets_data();
    void cornerBrackets();
    void targetHighlightWidth_data();
    void targetHighlightWidth();
    void safeAreaContainer();
    void containerOutline_data();
    void containerOutline();
    void clonerCells_data();
    void clonerCells();
    void clonerWithoutCount();
    void scrollArea();
    void scrollAreaBars_data();
    void scrollAreaBars();
    void roundedRectangleClamped();
    void splitBorders();
    void eachElementStartsFromTheBaseState_data();
    void eachElementStartsFromTheBaseState();
    void hugeScrollArea();
};

// Later siblings cover earlier ones and children cover their parent, but a timer's text goes over
// its children. The sample (140, 140) lies in both the red box, 100 to 160, and the blue one, 130
// to 190.
void TestSkinCanvasElements::paintingOrder()
{
    CanvasFixture f;
    filled(f, QStringLiteral("first"), QRect(100, 100, 60, 60), Qt::red);
    filled(f, QStringLiteral("second"), QRect(130, 130, 60, 60), Qt::blue);
    const QSharedPointer<SkinElement> parent = filled(f, QStringLiteral("parent"), QRect(300, 100, 80, 80), Qt::green);
    filled(f, QStringLiteral("child"), QRect(310, 110, 20, 20), Qt::yellow, parent);
    // A timer's text over its own children.
    const QSharedPointer<SkinElement> timer = f.place<SkinElementTimer>(QStringLiteral("timer"), 100, 300, 150, 40);
    // The black child fills the timer's whole box, so light pixels found there can come only from
    // text painted after it.
    filled(f, QStringLiteral("under"), QRect(100, 300, 150, 40), Qt::black, timer);
    const QImage shot = f.shot();
    QCOMPARE(px(shot, 140, 140), QColor(Qt::blue).rgb());
    QCOMPARE(px(shot, 320, 120), QColor(Qt::yellow).rgb());
    // Counts pixels that are light enough in a strip 100 wide and 12 high near the top of the box.
    // A low threshold and a low count keep the check independent of the exact glyph shapes and
    // their smoothed edges.
    int light = 0;
    for (int y = 305; y < 317; ++y) {
        for (int x = 105; x < 205; ++x)
            light += qRed(shot.pixel(x, y)) > 100;
    }
    QVERIFY(light > 10);
}

void TestSkinCanvasElements::hiddenAndScrollContent()
{
    CanvasFixture f;
    const QSharedPointer<SkinElement> hidden = filled(f, QStringLiteral("hidden"), QRect(100, 100, 60, 60), Qt::red);
    filled(f, QStringLiteral("below"), QRect(110, 110, 20, 20), Qt::blue, hidden);
    // Only the parent is hidden. The child's own flag stays as it was, so its absence at (120,
    // 120) shows that hiding passes down; (105, 105) is covered by the parent alone.
    hidden->guiVisible = false;
    const QSharedPointer<SkinElement> area = f.place<SkinElementScrollarea>(QStringLiteral("area"), 300, 100, 100, 80);
    // The content runs from (350, 150) to (550, 250) while the area ends at (400, 180). Thus (360,
    // 160) is inside both, (450, 160) is cut off at the right and (360, 200) at the bottom.
    filled(f, QStringLiteral("content"), QRect(350, 150, 200, 100), Qt::red, area);
    QImage shot = f.shot();
    QCOMPARE(px(shot, 120, 120), white);
    QCOMPARE(px(shot, 105, 105), white);
    QCOMPARE(px(shot, 360, 160), QColor(Qt::red).rgb());
    QCOMPARE(px(shot, 450, 160), white);
    QCOMPARE(px(shot, 360, 200), white);

    // Expanding the area lifts the clipping: the content to the right of and below the box now
    // shows.
    f.model->setExpandElement(area);
    shot = f.shot();
    // The picture now starts at another skin point, so the offset is added to skin coordinates to
    // find the pixel. It has to be read after the expansion.
    const QPoint o = f.canvas->getCurrentOffset();
    QCOMPARE(px(shot, 450 + o.x(), 160 + o.y()), QColor(Qt::red).rgb());
    QCOMPARE(px(shot, 360 + o.x(), 240 + o.y()), QColor(Qt::red).rgb());
}

void TestSkinCanvasElements::selectionColours_data()
{
    // The number goes straight into the canvas's displayState.
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("locked"); // 0 no, 1 the element, 2 its parent
    QTest::addColumn<QColor>("colour");
    QTest::newRow("normal") << 0 << 0 << QColor(255, 0, 0);
    QTest::newRow("mouse over") << 1 << 0 << QColor(38, 117, 197);
    QTest::newRow("mouse pressed") << 2 << 0 << QColor(91, 161, 73);
    // The locked rows use states 1 and 2 on purpose: without the lock these would give blue and
    // green, so grey shows that the lock wins over the mouse state. The last row shows that a
    // parent's lock counts for its child.
    QTest::newRow("locked") << 1 << 1 << QColor(192, 192, 192);
    QTest::newRow("locked parent") << 2 << 2 << QColor(192, 192, 192);
}

void TestSkinCanvasElements::selectionColours()
{
    QFETCH(int, state);
    QFETCH(int, locked);
    QFETCH(QColor, colour);
    CanvasFixture f;
    const QSharedPointer<SkinElement> parent = f.place<SkinElementContainer>(QStringLiteral("p"), 50, 50, 400, 300);
    // White on a white canvas, so the element itself adds no colour near the frame.
    const QSharedPointer<SkinElement> e = filled(f, QStringLiteral("e"), QRect(100, 100, 100, 100), Qt::white, parent);
    if (locked == 1)
        e->guiLocked = true;
    else if (locked == 2)
        parent->guiLocked = true;
    // Selecting is enough here. The line at two units from the box, x = 98, is covered both by the
    // one-pixel frame and by the two-pixel frame of an active element, see selectionWidths().
    f.model->selectElement(e);
    f.canvas->displayState = state;
    // The frame is the selection rectangle: two units outside the box.
    QCOMPARE(px(f.shot(), 98, 150), colour.rgb());
    QCOMPARE(px(f.shot(), 150, 98), colour.rgb());
    // Not drawn without the flag (the preview picture).
    f.canvas->displayState = 0;
    // The element is still selected and state 0 would give a red frame, so white at (98, 150)
    // means that the frame was left out.
    const QImage preview = f.canvas->paintWidgetPreview(false);
    QCOMPARE(px(preview, 98, 150), white);
}

void TestSkinCanvasElements::selectionWidths()
{
    CanvasFixture f;
    const QSharedPointer<SkinElement> a = filled(f, QStringLiteral("a"), QRect(100, 100, 100, 100), Qt::white);
    const QSharedPointer<SkinElement> b = filled(f, QStringLiteral("b"), QRect(300, 100, 100, 100), Qt::white);
    f.model->selectElement(a);
    f.model->selectElement(b);
    // The element selected last is b, so making a active shows that the wider frame follows the
    // active element and not the latest selection.
    f.model->setActiveElement(a);
    const QImage shot = f.shot();
    const QRgb red = qRgb(255, 0, 0);
    // Mid-side, away from the brackets: two pixels for the active element, one for the other.
    QCOMPARE(px(shot, 96, 150), white);
    // The frame line runs along x = 98, two units left of the box. A pen 2 wide covers 97 to 99
    // and fills the pixels 97 and 98; a pen 1 wide fills just the one, as at 298 for the other
    // box.
    QCOMPARE(px(shot, 97, 150), red);
    QCOMPARE(px(shot, 98, 150), red);
    QCOMPARE(px(shot, 99, 150), white);
    QCOMPARE(px(shot, 297, 150), white);
    QCOMPARE(px(shot, 298, 150), red);
    QCOMPARE(px(shot, 299, 150), white);
}

void TestSkinCanvasElements::cornerBrackets_data()
{
    // The width is that of the box, the length that of one bracket arm along the top side before
    // its caps.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("length");
    // Containers: the selection rectangle is 4 units wider than the box.
    QTest::newRow("12 wide") << 8 << 12;
    QTest::newRow("100 by 100") << 96 << 20;
}

void TestSkinCanvasElements::cornerBrackets()
{
    QFETCH(int, width);
    QFETCH(int, length);
    CanvasFixture f;
    const QSharedPointer<SkinElement> e = f.place<SkinElementContainer>(QStringLiteral("e"), 100, 100, width, 96);
    f.model->changeActiveElement(e);
    // Row 96 is the outermost row of the brackets, which fill 96 to 100. The active element's
    // frame lies on rows 97 and 98, so it cannot join the two brackets here and lengthen the run.
    const QImage shot = f.shot();
    // The top side: brackets 5 wide centred on y = 98, square caps 2.5 beyond each end.
    const int run = runRight(shot, 96, 96);
    QCOMPARE(px(shot, 96, 96), qRgb(255, 0, 0));
    // Two arms of 20 need a side of more than 40 to stay apart. A box 8 wide has a side of 12, so
    // the arms merge into one run of 12 + 5 = 17 pixels.
    if (width + 4 <= 2 * 20) {
        QCOMPARE(run, width + 4 + 5);
    } else {
        QCOMPARE(run, length + 5);
        // The gap between the arms loses half a cap at both ends. For a side of 100 that is 100 -
        // 40 - 5 = 55 pixels, from x = 121 up to 175.
        QCOMPARE(runRight(shot, 96 + run, 96), width + 4 - 2 * length - 5);
    }
    // Down the left side 20 from both ends of a side 100 long.
    QCOMPARE(countInColumn(shot, 96, 90, 300, qRgb(255, 0, 0)), 2 * (20 + 5));
}

void TestSkinCanvasElements::targetHighlightWidth_data()
{
    // The expected widths are picture pixels, not skin units.
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("pixels");
    QTest::newRow("50%: hairline") << 0.5 << 1;
    QTest::newRow("100%") << 1.0 << 2;
    // The width in units grows with the zoom as well: 2 units at 100%, but 6 at 300%, which makes
    // 6 * 3 = 18 pixels. Below 100% the line does not get thinner than one pixel.
    QTest::newRow("300%: 6 units") << 3.0 << 18;
}

void TestSkinCanvasElements::targetHighlightWidth()
{
    QFETCH(double, zoom);
    QFETCH(int, pixels);
    CanvasFixture f;
    // A safe-area container draws no outline over the frame.
    const QSharedPointer<SkinElement> e = f.place<SkinElementContainer>(QStringLiteral("e"), 100, 100, 96, 96);
    as<SkinElementContainer>(e).useSafeArea = true;
    f.model->setTargetHighlightElement(e);
    f.setZoom(zoom);
    const QRgb cyan = qRgb(113, 250, 252);
    const QImage shot = f.shot();
    // Skin row 150 is about halfway down the box, clear of its top and bottom sides.
    const int y = int(150 * zoom);
    int n = 0;
    // Stopping at skin x 140 leaves out the right side of the highlight near 198, so the count is
    // the width of the left line alone. At 300% this covers the pixels 0 to 419, with the line
    // around 98 * 3 = 294.
    for (int x = 0; x < int(140 * zoom); ++x)
        n += shot.pixel(x, y) == cyan;
    QCOMPARE(n, pixels);
    // Drawn whatever the selection flag: the preview shows it too.
    if (zoom == 1.0)
        QCOMPARE(px(f.canvas->paintWidgetPreview(false), 98, 150), cyan);
}

// A container that uses the safe area gets neither frame, brackets nor outline, even when it is
// active. Its children are painted as usual.
void TestSkinCanvasElements::safeAreaContainer()
{
    CanvasFixture f;
    const QSharedPointer<SkinElement> safe = f.place<SkinElementContainer>(QStringLiteral("s"), 100, 100, 100, 100);
    as<SkinElementContainer>(safe).useSafeArea = true;
    filled(f, QStringLiteral("child"), QRect(120, 120, 20, 20), Qt::blue, safe);
    f.model->changeActiveElement(safe);
    const QImage shot = f.shot();
    // The points where another container would show something: the selection frame, the outline on
    // the left and on the top edge, and a corner bracket.
    for (const QPoint &p : { QPoint(98, 150), QPoint(100, 150), QPoint(150, 100), QPoint(96, 96) })
        QCOMPARE(px(shot, p.x(), p.y()), white);
    QCOMPARE(px(shot, 130, 130), QColor(Qt::blue).rgb());
}

void TestSkinCanvasElements::containerOutline_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QRgb>("dot");
    // Black at alpha 128 leaves 255 - 128 = 127 of a white ground, while white at alpha 128 over
    // black gives 128.
    QTest::newRow("white: black at alpha 128") << QStringLiteral("white") << qRgb(127, 127, 127);
    QTest::newRow("black: white at alpha 128") << QStringLiteral("black") << qRgb(128, 128, 128);
}

void TestSkinCanvasElements::containerOutline()
{
    QFETCH(QString, background);
    QFETCH(QRgb, dot);
    CanvasFixture f;
    // The canvas takes its background from the settings, so the value has to be stored before the
    // shot is painted.
    QSettings().setValue(QStringLiteral("skineditor/canvasbgcolor"), background);
    f.place<SkinElementContainer>(QStringLiteral("c"), 100, 100, 200, 50);
    const QImage shot = f.shot();
    const QRgb ground = QColor(background).rgb();
    int dots = 0, gaps = 0;
    // The row is the top edge of the box. Ten pixels at both ends are skipped to keep clear of the
    // corners.
    for (int x = 110; x < 290; ++x) {
        const QRgb p = shot.pixel(x, 100);
        // Only the exact blend or the bare ground passes. A smoothed dot, or one painted twice,
        // would have a third colour.
        QVERIFY(p == dot || p == ground);
        dots += p == dot;
        gaps += p == ground;
    }
    // Of 180 pixels both kinds need more than 40, which proves a broken line without fixing the
    // dash pattern.
    QVERIFY(dots > 40);
    QVERIFY(gaps > 40);
}

void TestSkinCanvasElements::clonerCells_data()
{
    // Direction 0 fills a line sideways and 1 downwards; the number goes through a cast to the
    // enum, as does the unit.
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<int>("unit");
    QTest::addColumn<float>("repeat");
    QTest::addColumn<QPoint>("step"); // from one cell to the next along a line
    QTest::addColumn<QPoint>("line"); // from one line to the next
    QTest::newRow("horizontal, 5 rows") << 0 << false << 2 << 5.0f << QPoint(20, 0) << QPoint(0, 10);
    // Inverting turns round the step within a line only. The lines still follow each other
    // downwards, or to the right for a vertical cloner.
    QTest::newRow("horizontal, inverted") << 0 << true << 2 << 5.0f << QPoint(-20, 0) << QPoint(0, 10);
    QTest::newRow("vertical, inverted") << 1 << true << 3 << 4.0f << QPoint(0, -10) << QPoint(20, 0);
    // The test samples three lines, so the repeat has to give at least that many: 45 pixels hold
    // four whole lines of a cell 10 high.
    QTest::newRow("horizontal, pixels") << 0 << false << 0 << 45.0f << QPoint(20, 0) << QPoint(0, 10);
    QTest::newRow("vertical, percent of the parent") << 1 << false << 1 << 50.0f << QPoint(0, 10) << QPoint(20, 0);
}

void TestSkinCanvasElements::clonerCells()
{
    QFETCH(int, direction);
    QFETCH(bool, invert);
    QFETCH(int, unit);
    QFETCH(float, repeat);
    QFETCH(QPoint, step);
    QFETCH(QPoint, line);
    CanvasFixture f;
    const QSharedPointer<SkinElement> cloner = f.place<SkinElementCloner>(QStringLiteral("c"), 200, 200, 20, 10);
    auto &c = as<SkinElementCloner>(cloner);
    c.clonerDirection = SkinElementDirection(direction);
    c.clonerInvert = invert;
    c.clonerRepeatUnit = SkinElementUnit(unit);
    c.clonerRepeat = repeat;
    const QImage shot = f.shot();
    // The middle of the cloner's own box, which is 20 by 10 at (200, 200). The other cells are
    // sampled at their middles too, away from edges.
    const QPoint centre(210, 205);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The first cell is the cloner itself and does not have the faded fill of its clones.
            if (i == 0 && j == 0)
                continue;
            // Clones fade by 30 per step, counted along the line and across lines together: 120
            // next to the cloner, 30 at i = j = 2.
            const int alpha = 150 - 30 * (i + j);
            // Grey 150 over white: the ground loses 255 - 150 = 105 times alpha / 255, rounded.
            // With alpha 120 that is 12727 / 255 = 49, which leaves 206.
            const int expected = 255 - (105 * alpha + 127) / 255;
            const QPoint p = centre + line * i + step * j;
            const int actual = qRed(shot.pixel(p));
            // One level of difference is allowed for rounding in the blend. Equal red and green
            // guard against a tinted fill.
            QVERIFY2(qAbs(actual - expected) <= 1 && qGreen(shot.pixel(p)) == actual,
                     qPrintable(QStringLiteral("%1,%2: %3 for %4").arg(i).arg(j).arg(actual).arg(expected)));
        }
    }
    // Nothing on the other side.
    QCOMPARE(px(shot, (centre - step).x(), (centre - step).y()), white);
}

void TestSkinCanvasElements::clonerWithoutCount()
{
    CanvasFixture f;
    const QSharedPointer<SkinElement> cloner = f.place<SkinElementCloner>(QStringLiteral("c"), 200, 200, 20, 10);
    as<SkinElementCloner>(cloner).clonerRepeatUnit = ElementUnitColumns; // columns with a horizontal cloner
    as<SkinElementCloner>(cloner).clonerRepeat = 5;
    QImage shot = f.shot();
    // The cloner's own left edge is still drawn. The two points after it are the middles of the
    // next cell in the line, (230, 205), and of the cell below, (210, 215), and both stay empty.
    QCOMPARE(px(shot, 200, 205), qRgb(0, 0, 0));
    QCOMPARE(px(shot, 230, 205), white);
    QCOMPARE(px(shot, 210, 215), white);
    // Narrower than a unit: one clone, no division by zero.
    as<SkinElementCloner>(cloner).clonerRepeatUnit = ElementUnitPixels;
    as<SkinElementResizable>(cloner).width = 0.5f;
    as<SkinElementResizable>(cloner).height = 0.5f;
    as<SkinElementCloner>(cloner).clonerDirection = ElementDirectionVertical;
    shot = f.shot();
    // Painting has to finish and give a picture of the full window; no pixels are compared here.
    QCOMPARE(shot.size(), QSize(640, 480));
}

void TestSkinCanvasElements::scrollArea()
{
    CanvasFixture f;
    const QSharedPointer<SkinElement> area = f.place<SkinElementScrollarea>(QStringLiteral("area"), 100, 100, 100, 80);
    auto &a = as<SkinElementScrollarea>(area);
    a.horScrollbar = ElementScrollbarNo;
    a.vertScrollbar = ElementScrollbarNo;
    // With its own background off, the area shows the light grey fill against which the darker
    // content lines can be told apart.
    a.backgroundEnabled = false;
    a.scrollbarsCorner = Qt::magenta;
    filled(f, QStringLiteral("content"), QRect(110, 110, 40, 30), Qt::red, area);
    const QImage shot = f.shot();
    // The box filled in light grey, its inner corner at (100, 100).
    QCOMPARE(px(shot, 180, 170), qRgb(240, 240, 240));
    QCOMPARE(px(shot, 120, 120), QColor(Qt::red).rgb());
    // The dashed content lines meet at the content's far corner.
    const int cornerX = 100 + int(a.getAutoMaxX() - float(a.borderWidthRight()));
    // The right and bottom border widths come off the automatic maximum before the inner corner at
    // 100 is added, and int() drops a fraction to give the pixel.
    const int cornerY = 100 + int(a.getAutoMaxY() - float(a.borderWidthBottom()));
    // Both lines are read near their start, one pixel in from the box's inner corner, because a
    // point further along could fall into a gap between dashes.
    QCOMPARE(px(shot, 101, cornerY), qRgb(150, 150, 150));
    QCOMPARE(px(shot, cornerX, 101), qRgb(150, 150, 150));
    // One pixel further right the fill is back, so the line does not spread beyond the content's
    // edge.
    QCOMPARE(px(shot, cornerX + 1, 101), qRgb(240, 240, 240));
}

void TestSkinCanvasElements::scrollAreaBars_data()
{
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<bool>("hBar");
    QTest::addColumn<bool>("vBar");
    // Mode 0 draws no bar, 1 draws it even if the content fits, and 2 only if the content is too
    // large in that direction.
    QTest::newRow("none") << 0 << 0 << false << false;
    QTest::newRow("both") << 1 << 1 << true << true;
    // The content is 40 wide in a box of 150, but reaches down to y = 310 while the box ends at
    // 190, so just the vertical bar appears.
    QTest::newRow("auto, narrower content") << 2 << 2 << false << true;
}

void TestSkinCanvasElements::scrollAreaBars()
{
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    QFETCH(bool, hBar);
    QFETCH(bool, vBar);
    CanvasFixture f;
    const QSharedPointer<SkinElement> area = f.place<SkinElementScrollarea>(QStringLiteral("area"), 100, 100, 150, 90);
    auto &a = as<SkinElementScrollarea>(area);
    a.horScrollbar = SkinElementScrollbar(horizontal);
    a.vertScrollbar = SkinElementScrollbar(vertical);
    // Track, thumb, corner and background get different colours, so that one pixel tells which
    // part was painted there.
    a.scrollbarsWidth = 10;
    a.scrollbarBackground = Qt::blue;
    a.scrollbarForeground = Qt::green;
    a.scrollbarsCorner = Qt::magenta;
    a.backgroundColor = Qt::yellow;
    // Content narrower than the box but taller.
    filled(f, QStringLiteral("content"), QRect(110, 110, 40, 200), Qt::red, area);
    const QImage shot = f.shot();
    // Box (100, 100) to (250, 190): the bars' 10 units along its right and bottom.
    const QRgb blue = QColor(Qt::blue).rgb();
    const QRgb green = QColor(Qt::green).rgb();
    // The horizontal bar covers y 180 to 190. At x = 200 its track shows, at x = 120 the thumb at
    // its left end; without the bar the yellow background reaches down here.
    QCOMPARE(px(shot, 200, 185), hBar ? blue : QColor(Qt::yellow).rgb());
    QCOMPARE(px(shot, 120, 185) == green, hBar);
    QCOMPARE(px(shot, 245, 150), vBar ? blue : QColor(Qt::yellow).rgb());
    QCOMPARE(px(shot, 245, 110) == green, vBar);
    // The square where the bars would meet, 240 to 250 by 180 to 190, gets the corner colour only
    // when both are drawn.
    QCOMPARE(px(shot, 245, 185) == QColor(Qt::magenta).rgb(), hBar && vBar);
}

void TestSkinCanvasElements::roundedRectangleClamped()
{
    CanvasFixture f;
    const QSharedPointer<SkinElement> e = filled(f, QStringLiteral("r"), QRect(100, 100, 30, 10), Qt::blue);
    // Far more than fits: the radius is cut to half the shorter side.
    as<SkinElementRectangle>(e).borderRadius = 50;
    const QImage shot = f.shot();
    const QRgb blue = QColor(Qt::blue).rgb();
    // A radius of 5 (half the height): the corner pixel is outside, the top edge full from x + 5.
    QCOMPARE(px(shot, 100, 100), white);
    QCOMPARE(px(shot, 106, 100), blue);
    QCOMPARE(px(shot, 122, 100), blue);
    // Halfway down the left side the rounding touches the edge of the box, so this pixel is filled
    // although the corner above it is not.
    QCOMPARE(px(shot, 100, 104), blue);
}

void TestSkinCanvasElements::splitBorders()
{
    CanvasFixture f;
    const QSharedPointer<SkinElement> e = filled(f, QStringLiteral("r"), QRect(100, 100, 100, 40), Qt::white);
    auto &r = as<SkinElementRectangle>(e);
    r.splitBorderWidth = true;
    // The order is top, right, bottom, left. A width of 0 still leaves a hairline in this mode.
    r.borderWidthSplitValues = { 0, 4, 0, 4 };
    r.borderColor = Qt::black;
    QImage shot = f.shot();
    const QRgb black = qRgb(0, 0, 0);
    // Hairlines top and bottom, 4 units on the sides.
    QCOMPARE(px(shot, 150, 100), black);
    QCOMPARE(px(shot, 150, 101), white);
    QCOMPARE(px(shot, 150, 139), white);
    // The placed height of 40 leaves out the borders, so with widths of 0 the bottom line falls on
    // y = 140.
    QCOMPARE(px(shot, 150, 140), black);
    QCOMPARE(px(shot, 99, 120), white);
    QCOMPARE(px(shot, 100, 120), black);
    QCOMPARE(px(shot, 103, 120), black);
    QCOMPARE(px(shot, 104, 120), white);

    // Colours per side; radii per corner.
    r.borderWidthSplitValues = { 2, 2, 2, 2 };
    r.splitBorderColor = true;
    // Same order as the widths: red on top, green right, blue at the bottom, magenta left.
    r.borderColorSplitValues = { Qt::red, Qt::green, Qt::blue, Qt::magenta };
    r.splitBorderRadius = true;
    // The first radius belongs to the top left corner and the third to the bottom right one, as
    // the last two checks show.
    r.borderRadiusSplitValues = { 0, 0, 15, 0 };
    shot = f.shot();
    QCOMPARE(px(shot, 150, 101), QColor(Qt::red).rgb());
    // Borders add to the placed size. With 2 units on both sides the whole is 104 by 44, so the
    // right border fills x 202 and 203 and the bottom one y 142 and 143.
    QCOMPARE(px(shot, 202, 110), QColor(Qt::green).rgb());
    QCOMPARE(px(shot, 150, 142), QColor(Qt::blue).rgb());
    QCOMPARE(px(shot, 101, 120), QColor(Qt::magenta).rgb());
    // Two border colours meet in this corner, so the check accepts whatever is not white.
    QCOMPARE(px(shot, 101, 101) == white, false); // square corner
    QCOMPARE(px(shot, 202, 142), white);          // rounded corner
}

void TestSkinCanvasElements::eachElementStartsFromTheBaseState_data()
{
    QTest::addColumn<bool>("videoFirst");
    QTest::newRow("container alone first") << false;
    QTest::newRow("container after a video") << true;
}

// Brushes and other painter settings used for one element must not carry over to the next. The
// container and the timer have to look the same with and without a video and an external element
// painted before them.
void TestSkinCanvasElements::eachElementStartsFromTheBaseState()
{
    QFETCH(bool, videoFirst);
    CanvasFixture f;
    QSettings().setValue(QStringLiteral("skineditor/canvasbgcolor"), QStringLiteral("black"));
    if (videoFirst) {
        f.place<SkinElementVideo>(QStringLiteral("video"), 20, 20, 40, 30);
        const QSharedPointer<SkinElement> external =
            f.place<SkinElementExternal>(QStringLiteral("external"), 20, 100, 40, 30);
        // Blue, so that a brush left over from this element would show up in the timer check
        // below.
        as<SkinElementExternal>(external).backgroundColor = Qt::blue;
    }
    f.place<SkinElementContainer>(QStringLiteral("c"), 100, 20, 200, 50);
    const QSharedPointer<SkinElement> timer = f.place<SkinElementTimer>(QStringLiteral("t"), 100, 300, 150, 30);
    const QImage shot = f.shot();
    // The dotted outline's gaps show the black canvas, never white.
    int gaps = 0;
    // Row 20 is the container's top edge; on the black canvas a gap filled with white would stand
    // out.
    for (int x = 110; x < 290; ++x) {
        QVERIFY(shot.pixel(x, 20) != white);
        gaps += shot.pixel(x, 20) == qRgb(0, 0, 0);
    }
    QVERIFY(gaps > 40);
    // No box behind the timer's text.
    for (int y = 300; y < 325; ++y) {
        // Black, white and grey text pixels have equal red and blue and pass whatever their shade.
        // A blue box, with red 0 and blue 255, fails.
        for (int x = 100; x < 220; ++x)
            QVERIFY(qBlue(shot.pixel(x, y)) == qRed(shot.pixel(x, y)));
    }
}

void TestSkinCanvasElements::hugeScrollArea()
{
    CanvasFixture f;
    const QSharedPointer<SkinElement> area = f.place<SkinElementScrollarea>(QStringLiteral("area"), 0, 0, 30000, 30000);
    as<SkinElementScrollarea>(area).backgroundColor = Qt::yellow;
    filled(f, QStringLiteral("content"), QRect(15000, 15000, 100, 100), Qt::red, area);
    // The window grows to the size of the area, so that the content in its middle lies on the
    // canvas.
    f.model->setWindowWidth(30000);
    f.model->setWindowHeight(30000);
    f.setZoom(4);
    // A picture of the whole box would take 57 GB at this zoom.
    const QImage part = f.partial(QRect(60000, 60000, 100, 100));
    // The partial rectangle is in zoomed pixels: 60000 / 4 = 15000, the content's corner. Pixel
    // (10, 10) of the part is 2.5 units inside the content.
    QCOMPARE(px(part, 10, 10), QColor(Qt::red).rgb());
    const QImage corner = f.partial(QRect(0, 0, 64, 64));
    QCOMPARE(px(corner, 20, 20), QColor(Qt::yellow).rgb());
}

// Supplies main() and runs the slots. The moc file has to be included after the class, because the
// class is declared in this source file and not in a header.
QTEST_MAIN(TestSkinCanvasElements)
#include "tst_skincanvaselements.moc"
