/*
 * Tests a busy spinner from its arithmetic up to its pixels. The opacity of a spoke is checked
 * through a static function, without a widget; then come size, timer interval, clamping and
 * counter, and what start and stop do to the parent. The last test grabs the drawn widget and
 * measures every spoke against the same distance function and the opacities expected in the first.
 * Each test builds its own widgets, so the tests share no state and can run in any order.
 */
#include "qtwaitingspinner/waitingspinnerwidget.h"

#include <QtMath>
#include <QtTest>

namespace {

// The configuration of the cloud dialogs.
void configureLikeTheCloudDialogs(WaitingSpinnerWidget &spinner)
{
    spinner.setRoundness(70.0);
    spinner.setMinimumTrailOpacity(15.0);
    spinner.setTrailFadePercentage(70.0);
    spinner.setNumberOfLines(12);
    // Length 20 and inner radius 15 reach 35 from the centre, hence the 70 x 70 size that the
    // tests expect. Changing either also moves the points measured in the pixel test.
    spinner.setLineLength(20);
    spinner.setLineWidth(5);
    spinner.setInnerRadius(15);
    // With 12 spokes, one revolution a second means a step every 1000 / 12 ms, the 83 in
    // sizeAndTimer.
    spinner.setRevolutionsPerSecond(1);
    spinner.setColor(QColor(192, 192, 192));
}

} // namespace

class TestWaitingSpinnerWidget : public QObject
{
    Q_OBJECT
private slots:
    void trailAlpha_data();
    void trailAlpha();
    void sizeAndTimer();
    void settersAndRotation();
    void startAndStop();
    void opaqueSpokeWhereTheCounterSays_data();
    void opaqueSpokeWhereTheCounterSays();
};

void TestWaitingSpinnerWidget::trailAlpha_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<qreal>("trail");
    QTest::addColumn<qreal>("minimum");
    QTest::addColumn<int>("distance");
    QTest::addColumn<qreal>("alpha");
    // The minimum is a percentage, so pi stands for an alpha of 0.0314.
    const qreal pi = 3.141592653589793;
    QTest::newRow("defaults, the opaque spoke") << 20 << 80.0 << pi << 0 << 1.0;
    QTest::newRow("defaults, 1") << 20 << 80.0 << pi << 1 << 0.943;
    // The fade covers 80 % of the 19 spokes behind the opaque one: 15.2, rounded up to 16. Each
    // step loses (1 - 0.0314) / 17 = 0.057, which leaves 0.0884 at 16; from 17 on the minimum
    // holds.
    QTest::newRow("defaults, 16 (threshold)") << 20 << 80.0 << pi << 16 << 0.0884;
    QTest::newRow("defaults, 17") << 20 << 80.0 << pi << 17 << 0.0314;
    QTest::newRow("defaults, 19") << 20 << 80.0 << pi << 19 << 0.0314;
    // Likewise 70 % of 11 is 7.7, so the threshold is 8, and 1 - 8 * 0.85 / 9 = 0.2444.
    QTest::newRow("cloud, 8 (threshold)") << 12 << 70.0 << 15.0 << 8 << 0.2444;
    QTest::newRow("cloud, 9") << 12 << 70.0 << 15.0 << 9 << 0.15;
    QTest::newRow("cloud, 11") << 12 << 70.0 << 15.0 << 11 << 0.15;
}

void TestWaitingSpinnerWidget::trailAlpha()
{
    QFETCH(int, lines);
    QFETCH(qreal, trail);
    QFETCH(qreal, minimum);
    QFETCH(int, distance);
    QFETCH(qreal, alpha);
    const QColor color = WaitingSpinnerWidget::currentLineColor(distance, lines, trail, minimum, QColor(10, 20, 30));
    // The tolerance covers the rounding of the expected values to three or four digits.
    QVERIFY2(qAbs(color.alphaF() - alpha) < 0.0005, qPrintable(QString::number(color.alphaF())));
    // rgb() leaves alpha out, so this checks that fading does not touch the colour itself.
    QCOMPARE(color.rgb(), QColor(10, 20, 30).rgb());
}

void TestWaitingSpinnerWidget::sizeAndTimer()
{
    WaitingSpinnerWidget spinner;
    QCOMPARE(spinner.size(), QSize(40, 40));
    QCOMPARE(spinner.timerInterval(), 31);
    QCOMPARE(spinner.color(), QColor(Qt::black));
    QVERIFY(spinner.isHidden());
    configureLikeTheCloudDialogs(spinner);
    QCOMPARE(spinner.size(), QSize(70, 70));
    QCOMPARE(spinner.timerInterval(), 83);

    QWidget owner;
    // Despite its parent, a spinner made with a modality is a window of its own.
    WaitingSpinnerWidget window(Qt::ApplicationModal, &owner);
    QVERIFY(window.isWindow());
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(window.windowModality(), Qt::ApplicationModal);
    QVERIFY(window.testAttribute(Qt::WA_TranslucentBackground));
}

void TestWaitingSpinnerWidget::settersAndRotation()
{
    WaitingSpinnerWidget spinner;
    spinner.setRoundness(150);
    QCOMPARE(spinner.roundness(), 100.0);
    spinner.setRoundness(-5);
    QCOMPARE(spinner.roundness(), 0.0);
    spinner.setNumberOfLines(4);
    // With 4 lines the counter runs from 0 to 3 and wraps.
    for (int expected : { 1, 2, 3, 0, 1 }) {
        spinner.rotate();
        QCOMPARE(spinner.currentCounter(), expected);
    }
    spinner.setNumberOfLines(5); // a new count starts over
    QCOMPARE(spinner.currentCounter(), 0);
    // The distance is the primary's index minus the line's, plus the line count if negative: 1 - 3
    // + 5 = 3, and the other way round 3 - 1 = 2.
    QCOMPARE(WaitingSpinnerWidget::lineCountDistanceFromPrimary(3, 1, 5), 3);
    QCOMPARE(WaitingSpinnerWidget::lineCountDistanceFromPrimary(1, 3, 5), 2);
}

void TestWaitingSpinnerWidget::startAndStop()
{
    QWidget parent;
    parent.resize(300, 200);
    auto *spinner = new WaitingSpinnerWidget(&parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    spinner->start();
    QVERIFY(spinner->isSpinning());
    QVERIFY(spinner->isVisible());
    QVERIFY(!parent.isEnabled());
    // Half of the 300 x 200 parent minus half of the default 40 x 40 spinner.
    QCOMPARE(spinner->pos(), QPoint(150 - 20, 100 - 20));
    spinner->rotate();
    spinner->rotate();
    spinner->start(); // already running: the counter stays
    QCOMPARE(spinner->currentCounter(), 2);
    // It stays centred when the parent changes size.
    parent.resize(401, 301);
    // Paints at once, without waiting for the event loop; the new position has to be in place
    // right after. Half of 401 x 301 is 200 and 150 in whole numbers.
    spinner->repaint();
    QCOMPARE(spinner->pos(), QPoint(200 - 20, 150 - 20));
    // The timer moves it on by itself.
    QTRY_VERIFY(spinner->currentCounter() != 2);
    spinner->stop();
    QVERIFY(!spinner->isSpinning());
    QVERIFY(spinner->isHidden());
    QVERIFY(parent.isEnabled());
    QCOMPARE(spinner->currentCounter(), 0);
    spinner->stop(); // stopped: only visibility and the parent's state are set
    QVERIFY(parent.isEnabled());

    QWidget other;
    // With both flags off the spinner neither moves to the centre nor disables its parent.
    auto *keepsParent = new WaitingSpinnerWidget(&other, false, false);
    keepsParent->start();
    QVERIFY(other.isEnabled());
    QCOMPARE(keepsParent->pos(), QPoint(0, 0));
    keepsParent->stop();
}

void TestWaitingSpinnerWidget::opaqueSpokeWhereTheCounterSays_data()
{
    QTest::addColumn<int>("counter");
    QTest::newRow("0") << 0;
    QTest::newRow("3") << 3;
    QTest::newRow("11") << 11;
}

void TestWaitingSpinnerWidget::opaqueSpokeWhereTheCounterSays()
{
    QFETCH(int, counter);
    QWidget parent;
    parent.resize(100, 100);
    auto *spinner = new WaitingSpinnerWidget(&parent);
    configureLikeTheCloudDialogs(*spinner);
    // A red without green: the more opaque a spoke, the less of the background's green is left
    // under it.
    spinner->setColor(QColor(200, 0, 0));
    // Turned by hand and never started, so no timer can move the counter before the picture is
    // taken.
    for (int i = 0; i < counter; ++i)
        spinner->rotate();
    spinner->show();
    const QPixmap shot = spinner->grab();
    const qreal ratio = shot.devicePixelRatio();
    QCOMPARE(ratio, qApp->devicePixelRatio());
    QCOMPARE(shot.size(), QSize(70, 70) * ratio);
    const QImage image = shot.toImage().convertToFormat(QImage::Format_ARGB32);
    // Counter and pixel ratio are in the name, so runs at different scale factors do not overwrite
    // each other's pictures.
    QVERIFY(image.save(QDir::temp().filePath(QStringLiteral("tst_waitingspinner_%1_x%2.png").arg(counter).arg(ratio))));
    // The opacity at the middle of each spoke, read from how much of the light background the
    // red spoke hides: the opaque one is where the counter says, and the spokes past the
    // trail are faint.
    const qreal background = qGreen(image.pixel(0, 0));
    QVERIFY(background > 100);
    QList<qreal> alpha;
    QList<QPoint> middles;
    for (int i = 0; i < 12; ++i) {
        const qreal angle = qDegreesToRadians(i * 30.0);
        // Spoke i points 30 * i degrees clockwise, as y grows downwards. Its middle is 15 + 10 =
        // 25 from the centre: spoke 0 at (60, 35), spoke 3 at (35, 60).
        const QPointF middle = QPointF(35, 35) + QPointF(qCos(angle), qSin(angle)) * (15 + 10);
        middles << (middle * ratio).toPoint();
        // With a background green of 240, a spoke of opacity 0.15 leaves 204, and 1 - 204 / 240
        // gives 0.15 back.
        alpha << 1.0 - qGreen(image.pixel(middles.last())) / background;
    }
    QVERIFY2(alpha.at(counter) > 0.98, qPrintable(QString::number(alpha.at(counter))));
    QCOMPARE(qRed(image.pixel(middles.at(counter))), 200);
    for (int i = 0; i < 12; ++i) {
        // For counter 3, spoke 2 is 1 behind and spoke 4 is 11 behind, past the trail. The
        // faintest spoke within the trail, at distance 8, has 0.2444 and so stays above the 0.17
        // limit.
        const int distance = WaitingSpinnerWidget::lineCountDistanceFromPrimary(i, counter, 12);
        if (distance > 8)
            QVERIFY2(qAbs(alpha.at(i) - 0.15) < 0.02, qPrintable(QStringLiteral("%1: %2").arg(i).arg(alpha.at(i))));
        else if (distance > 0)
            QVERIFY(alpha.at(i) < alpha.at(counter) && alpha.at(i) > 0.17);
    }
    // Nothing is drawn in the empty middle.
    QCOMPARE(image.pixel((QPointF(35, 35) * ratio).toPoint()), image.pixel(0, 0));
}

QTEST_MAIN(TestWaitingSpinnerWidget)
#include "tst_waitingspinnerwidget.moc"
