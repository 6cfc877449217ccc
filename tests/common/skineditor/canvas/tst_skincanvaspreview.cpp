/*
 * Checks the image returned by paintWidgetPreview, by its size and by sampled pixels, in two
 * modes: true for the selection alone, false for the whole skin. A test places elements in a fresh
 * CanvasFixture, sets the selection through the model and then asks the canvas for a picture. In
 * selection mode the picture is the bounding box of the selection plus 20 pixels on each side, so
 * an element at (100, 50) starts at (20, 20). In whole skin mode picture and skin coordinates are
 * the same.
 */
#include "support/skincanvastesting.h"
#include "support/testsettings.h"

#include <QtTest>

namespace {

// Compares the full 32-bit value, alpha included, so a translucent pixel of the same hue does not
// match. An image without pixels gives false.
bool hasColour(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour)
                return true;
        }
    }
    return false;
}

} // namespace

class TestSkinCanvasPreview : public QObject
{
    Q_OBJECT

private slots:
    void oneRectangle();
    void childOfSelectedContainer();
    void hiddenElementsAndMarks();
    void wholeSkin_data();
    void wholeSkin();
    void nothingToShow();
    void hugeSelectionScaledDown();
};

void TestSkinCanvasPreview::oneRectangle()
{
    CanvasFixture f;
    const QSharedPointer<SkinElement> r = f.place<SkinElementRectangle>(QStringLiteral("r"), 100, 50, 40, 30);
    as<SkinElementRectangle>(r).m_borderWidth = 2;
    as<SkinElementRectangle>(r).backgroundColor = Qt::yellow;
    f.model->changeActiveElement(r);
    const QImage picture = f.canvas->paintWidgetPreview(true);
    // 40 + 2 * 2 for the border + 2 * 20 for the rim makes 84; 30 + 4 + 40 makes 74.
    QCOMPARE(picture.size(), QSize(84, 74));
    QCOMPARE(picture.format(), QImage::Format_ARGB32);
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
    // Column 19 is the last one of the transparent rim before the border begins.
    QCOMPARE(qAlpha(picture.pixel(19, 30)), 0);
    QCOMPARE(qAlpha(picture.pixel(83, 73)), 0);
    // The 2-unit border from (20, 20), then the fill.
    QCOMPARE(picture.pixel(20, 30), qRgb(0, 0, 0));
    QCOMPARE(picture.pixel(21, 30), qRgb(0, 0, 0));
    QCOMPARE(picture.pixel(40, 40), QColor(Qt::yellow).rgb());
    QCOMPARE(picture.pixel(30, 20), qRgb(0, 0, 0));
}

void TestSkinCanvasPreview::childOfSelectedContainer()
{
    CanvasFixture f;
    const QSharedPointer<SkinElement> box = f.place<SkinElementContainer>(QStringLiteral("box"), 100, 100, 200, 100);
    const QSharedPointer<SkinElement> child = f.place<SkinElementRectangle>(QStringLiteral("c"), 120, 120, 40, 30, box);
    as<SkinElementRectangle>(child).backgroundColor = Qt::blue;
    f.model->selectElement(box);
    const QImage alone = f.canvas->paintWidgetPreview(true);
    f.model->selectElement(child);
    const QImage both = f.canvas->paintWidgetPreview(true);
    // selectElement adds to the selection, so both are selected now. The child lies inside its
    // container and was already drawn with it, so the picture must neither grow nor change.
    QCOMPARE(both, alone);
    QCOMPARE(alone.size(), QSize(240, 140));
    // The child starts at 120 - 100 + 20 = 40 in both directions, so (50, 45) is well inside its
    // fill.
    QCOMPARE(alone.pixel(50, 45), QColor(Qt::blue).rgb());
}

void TestSkinCanvasPreview::hiddenElementsAndMarks()
{
    CanvasFixture f;
    const QSharedPointer<SkinElement> box = f.place<SkinElementContainer>(QStringLiteral("box"), 100, 100, 100, 100);
    const QSharedPointer<SkinElement> hidden =
        f.place<SkinElementRectangle>(QStringLiteral("h"), 150, 150, 200, 100, box);
    as<SkinElementRectangle>(hidden).backgroundColor = Qt::blue;
    hidden->guiVisible = false;
    f.model->selectElement(box);
    f.model->selectElement(hidden);
    f.model->setActiveElement(box);
    const QImage picture = f.canvas->paintWidgetPreview(true);
    // The hidden child reaches to 352 by 252 (its border counted twice).
    QCOMPARE(picture.size(), QSize(352 - 100 + 40, 252 - 100 + 40));
    // The hidden child counts for the size but is not drawn. No element here is set to red, so a
    // red pixel would have to come from something painted on top.
    QVERIFY(!hasColour(picture, QColor(Qt::blue).rgb()));
    QVERIFY(!hasColour(picture, qRgb(255, 0, 0)));
    // The container's outline is there.
    int outline = 0;
    // The box's left edge lands in column 20. More than 10 of the 70 rows are enough, so the
    // outline need not be a solid line.
    for (int y = 30; y < 100; ++y)
        outline += qAlpha(picture.pixel(20, y)) > 0;
    QVERIFY(outline > 10);
}

void TestSkinCanvasPreview::wholeSkin_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("100%") << 1.0;
    QTest::newRow("300%") << 3.0;
}

void TestSkinCanvasPreview::wholeSkin()
{
    QFETCH(double, zoom);
    CanvasFixture f;
    // The setup turns on what must not show in the picture: a black canvas colour, a grid, a
    // margin and an active element.
    QSettings().setValue(QStringLiteral("skineditor/canvasbgcolor"), QStringLiteral("black"));
    f.model->grid = 10;
    f.model->marginLeft = 20;
    const QSharedPointer<SkinElement> r = f.place<SkinElementRectangle>(QStringLiteral("r"), 600, 400, 100, 100);
    as<SkinElementRectangle>(r).backgroundColor = Qt::blue;
    f.model->changeActiveElement(r);
    f.setZoom(zoom);
    const QImage picture = f.canvas->paintWidgetPreview(false);
    // Both rows expect the same size, so the zoom must not scale the picture.
    QCOMPARE(picture.size(), QSize(640, 480));
    QCOMPARE(picture.pixel(10, 10), qRgb(255, 255, 255));
    // x = 20 is both the margin and a multiple of the grid step, so one pixel rules out both
    // lines.
    QCOMPARE(picture.pixel(20, 100), qRgb(255, 255, 255)); // no margin line, no grid
    QCOMPARE(picture.pixel(620, 420), QColor(Qt::blue).rgb());
    QCOMPARE(picture.pixel(598, 420), qRgb(255, 255, 255)); // no selection frame
}

void TestSkinCanvasPreview::nothingToShow()
{
    CanvasFixture f;
    f.place<SkinElementRectangle>(QStringLiteral("r"), 100, 50, 40, 30);
    // Placing an element does not select it, hence the null image here and a real one for the
    // whole skin.
    QVERIFY(f.canvas->paintWidgetPreview(true).isNull());
    QVERIFY(!f.canvas->paintWidgetPreview(false).isNull());
    // With the model gone the canvas must still answer both calls, with null images.
    f.model.reset();
    QVERIFY(f.canvas->paintWidgetPreview(false).isNull());
    QVERIFY(f.canvas->paintWidgetPreview(true).isNull());
}

void TestSkinCanvasPreview::hugeSelectionScaledDown()
{
    CanvasFixture f;
    const QSharedPointer<SkinElement> a = f.place<SkinElementRectangle>(QStringLiteral("a"), 0, 0, 1000, 1000);
    const QSharedPointer<SkinElement> b = f.place<SkinElementRectangle>(QStringLiteral("b"), 99000, 24000, 1000, 1000);
    as<SkinElementRectangle>(a).backgroundColor = Qt::blue;
    as<SkinElementRectangle>(b).backgroundColor = Qt::red;
    f.model->selectElement(a);
    f.model->selectElement(b);
    const QImage picture = f.canvas->paintWidgetPreview(true);
    // 100 042 by 25 042, aspect kept within 4096 by 4096.
    QCOMPARE(picture.width(), 4096);
    // The width is 99000 + 1000 + 2 for the border + 40 for the rim. It is the longer side and
    // sets the scale of about 0.041, which makes the height 1025.
    QCOMPARE(picture.height(), qRound(25042 * (4096.0 / 100042)));
    // Each square shrinks to about 41 pixels and the rim to less than one, so points 10 to 16
    // pixels from the edges hit the fills.
    QCOMPARE(picture.pixel(10, 10), QColor(Qt::blue).rgb());
    QCOMPARE(picture.pixel(4080, picture.height() - 10), QColor(Qt::red).rgb());
}

QTEST_MAIN(TestSkinCanvasPreview)
#include "tst_skincanvaspreview.moc"
