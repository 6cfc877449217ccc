// The levels histogram: the gamma scale, hit tests and drags of the three handles, double-click
// resets, the bar scale, no bars without an image, and counting on a worker where only the
// newest image's count is shown.
#include "support/propertiestesting.h"

#include "core/zvimage.h"
#include "project/config/rdvconfigobjectlevels.h"
#include "properties/histogramwidget.h"

#include <QSignalSpy>

class TestHistogramWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void gammaScale();
    void hitTest_data();
    void hitTest();
    void dragClamps_data();
    void dragClamps();
    void stillDrag();
    void doubleClick_data();
    void doubleClick();
    void uniformBackground();
    void noImageNoBars();
    void newestImageWins();

private:
    void setLevels(int black, double gamma, int white);
    void press(const QPoint &at) { QTest::mousePress(m_widget.data(), Qt::LeftButton, {}, at); }
    void moveTo(const QPoint &at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), m_widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_widget.data(), &move);
    }
    int axisY() const { return HistogramWidget::histogramHeight + 13; }

    QScopedPointer<ProjectTestScope> m_scope;
    QScopedPointer<PropertiesFixture> m_fixture;
    QScopedPointer<HistogramWidget> m_widget;
};

static QSharedPointer<ZvImage> filledImage(int width, int height, QRgb fill, QRgb spot = 0, int spots = 0)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    for (int i = 0; i < spots; ++i)
        image.setPixel(i % width, i / width, spot);
    return QSharedPointer<ZvImage>::create(image);
}

void TestHistogramWidget::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
}

void TestHistogramWidget::init()
{
    m_fixture.reset(new PropertiesFixture);
    m_widget.reset(new HistogramWidget(m_fixture->controller, nullptr));
    m_widget->resize(276, 140); // W = 256
    m_widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_widget.data()));
    QCOMPARE(m_widget->histogramWidth(), 256);
    setLevels(0, 1.0, 255);
}

void TestHistogramWidget::cleanup()
{
    m_widget.reset();
    m_fixture.reset();
}

void TestHistogramWidget::setLevels(int black, double gamma, int white)
{
    RdvConfigObjectLevels *levels = m_fixture->project->config->imageProcessing->levels;
    levels->setBlackPoint(black);
    levels->setGamma(float(gamma));
    levels->setWhitePoint(white);
}

void TestHistogramWidget::gammaScale()
{
    QCOMPARE(HistogramWidget::gammaAsValue(1.0, 0, 255), 127);
    QCOMPARE(HistogramWidget::gammaAsValue(2.0, 0, 255), 63);
    QVERIFY(qAbs(HistogramWidget::gammaFromValue(127, 0, 255) - 1.0057) < 0.0001);
}

void TestHistogramWidget::hitTest_data()
{
    QTest::addColumn<int>("black");
    QTest::addColumn<double>("gamma");
    QTest::addColumn<int>("white");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("hit"); // which value the drag then changes, or "none"
    QTest::addColumn<int>("dx");      // a drag that the hit handle may follow
    // At W = 256 level v is centred at x = v + 10: black 0 at 10, white 255 at 265.
    QTest::newRow("white centre") << 0 << 1.0 << 255 << QPoint(265, 133) << "white" << -3;
    QTest::newRow("black 7 right") << 0 << 1.0 << 255 << QPoint(17, 133) << "black" << 3;
    QTest::newRow("white 7 left") << 0 << 1.0 << 255 << QPoint(258, 133) << "white" << -3;
    QTest::newRow("white 8 left") << 0 << 1.0 << 255 << QPoint(257, 133) << "none" << -3;
    QTest::newRow("7 below the band") << 0 << 1.0 << 255 << QPoint(265, 140) << "white" << -3;
    QTest::newRow("8 below the band") << 0 << 1.0 << 255 << QPoint(265, 141) << "none" << -3;
    QTest::newRow("8 above the band") << 0 << 1.0 << 255 << QPoint(265, 125) << "none" << -3;
    // Black 100 at 110, white 110 at 120; a gamma of -1 puts its handle at 120 + 10.
    QTest::newRow("white before black") << 100 << -1.0 << 110 << QPoint(114, 133) << "white" << 3;
    // Gamma 1 puts it at 105 (x 115), hit with both others.
    QTest::newRow("gamma before both") << 100 << 1.0 << 110 << QPoint(115, 133) << "gamma" << -3;
}

void TestHistogramWidget::hitTest()
{
    QFETCH(int, black);
    QFETCH(double, gamma);
    QFETCH(int, white);
    QFETCH(QPoint, at);
    QFETCH(QString, hit);
    QFETCH(int, dx);
    setLevels(black, gamma, white);
    QSignalSpy reports(m_widget.data(), &HistogramWidget::signalLevelsChanged);
    press(at);
    moveTo(at + QPoint(dx, 0));
    QTest::mouseRelease(m_widget.data(), Qt::LeftButton, {}, at + QPoint(dx, 0));
    if (hit == QLatin1String("none")) {
        QCOMPARE(reports.count(), 0);
        return;
    }
    QCOMPARE(reports.count(), 1);
    const QList<QVariant> report = reports.at(0);
    QCOMPARE(report.at(0).toInt() != black, hit == QLatin1String("black"));
    QCOMPARE(report.at(1).toDouble() != gamma, hit == QLatin1String("gamma"));
    QCOMPARE(report.at(2).toInt() != white, hit == QLatin1String("white"));
}

void TestHistogramWidget::dragClamps_data()
{
    QTest::addColumn<int>("startX");
    QTest::addColumn<int>("endX");
    QTest::addColumn<QList<double>>("report");
    // Black 50, white 200: black dragged far right stops at white - 10.
    QTest::newRow("black past white") << 60 << 265 << QList<double>{ 190, 1.0, 200 };
    QTest::newRow("black past 0") << 60 << 0 << QList<double>{ 0, 1.0, 200 };
    QTest::newRow("white far left") << 210 << 10 << QList<double>{ 50, 1.0, 60 };
    // Gamma 1 sits at 125 (x 135): dragged onto black it stops at black + 1.
    QTest::newRow("gamma onto black") << 135 << 60
                                      << QList<double>{ 50, HistogramWidget::gammaFromValue(51, 50, 200), 200 };
}

void TestHistogramWidget::dragClamps()
{
    QFETCH(int, startX);
    QFETCH(int, endX);
    QFETCH(QList<double>, report);
    setLevels(50, 1.0, 200);
    QSignalSpy reports(m_widget.data(), &HistogramWidget::signalLevelsChanged);
    press(QPoint(startX, axisY()));
    moveTo(QPoint(endX, axisY()));
    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.at(0).at(0).toInt(), int(report.at(0)));
    QCOMPARE(reports.at(0).at(1).toDouble(), report.at(1));
    QCOMPARE(reports.at(0).at(2).toInt(), int(report.at(2)));
}

void TestHistogramWidget::stillDrag()
{
    QSignalSpy reports(m_widget.data(), &HistogramWidget::signalLevelsChanged);
    press(QPoint(265, axisY()));
    moveTo(QPoint(265, axisY() + 2));
    QTest::mouseRelease(m_widget.data(), Qt::LeftButton, {}, QPoint(265, axisY() + 2));
    QCOMPARE(reports.count(), 0);
}

void TestHistogramWidget::doubleClick_data()
{
    QTest::addColumn<int>("black");
    QTest::addColumn<double>("gamma");
    QTest::addColumn<int>("white");
    QTest::addColumn<int>("x");
    QTest::addColumn<QList<double>>("report"); // empty: nothing reported
    QTest::newRow("gamma") << 20 << 2.0 << 220 << (20 + 50 + 10) << QList<double>{ 20, 1.0, 220 };
    QTest::newRow("gamma already 1") << 20 << 1.0 << 220 << (120 + 10) << QList<double>{};
    QTest::newRow("white") << 20 << 1.0 << 220 << 230 << QList<double>{ 20, 1.0, 255 };
    QTest::newRow("black") << 20 << 1.0 << 220 << 30 << QList<double>{ 0, 1.0, 220 };
    QTest::newRow("black already 0") << 0 << 1.0 << 220 << 10 << QList<double>{};
}

void TestHistogramWidget::doubleClick()
{
    QFETCH(int, black);
    QFETCH(double, gamma);
    QFETCH(int, white);
    QFETCH(int, x);
    QFETCH(QList<double>, report);
    setLevels(black, gamma, white);
    QSignalSpy reports(m_widget.data(), &HistogramWidget::signalLevelsChanged);
    QTest::mouseDClick(m_widget.data(), Qt::LeftButton, {}, QPoint(x, axisY()));
    QCOMPARE(reports.count(), report.isEmpty() ? 0 : 1);
    if (!report.isEmpty()) {
        QCOMPARE(reports.at(0).at(0).toInt(), int(report.at(0)));
        QCOMPARE(reports.at(0).at(1).toDouble(), report.at(1));
        QCOMPARE(reports.at(0).at(2).toInt(), int(report.at(2)));
    }
}

void TestHistogramWidget::uniformBackground()
{
    // A grey background with 100 black pixels: the background bin is clipped, the black bin
    // is the full-scale value.
    m_fixture->project->currentImage = filledImage(200, 100, qRgb(128, 128, 128), qRgb(0, 0, 0), 100);
    m_widget->setImage();
    QTRY_VERIFY(!m_widget->isCounting());
    QCOMPARE(m_widget->histogram().at(128), quint64(3 * (20000 - 100)));
    QCOMPARE(m_widget->fullScale(), quint64(300));
    const QImage shot = m_widget->grab().toImage();
    const int h = HistogramWidget::histogramHeight;
    const QRgb bars = QColor(Qt::lightGray).lighter(120).rgb();
    // Bin 0 and bin 128 reach the top; an empty bin (64) shows nothing.
    QCOMPARE(shot.pixel(10, 1), bars);
    QCOMPARE(shot.pixel(128 + 10, 1), bars);
    QCOMPARE(shot.pixel(128 + 10, h - 1), bars);
    QVERIFY(shot.pixel(64 + 10, h - 1) != bars);
}

void TestHistogramWidget::noImageNoBars()
{
    m_fixture->project->currentImage = filledImage(10, 10, qRgb(0, 0, 0), qRgb(255, 255, 255), 1);
    m_widget->setImage();
    QTRY_VERIFY(m_widget->hasHistogram());
    m_fixture->project->currentImage.reset();
    m_widget->setImage();
    QVERIFY(!m_widget->hasHistogram());
    const QImage shot = m_widget->grab().toImage();
    const QRgb bars = QColor(Qt::lightGray).lighter(120).rgb();
    for (int x = 10; x < 266; x += 5)
        QVERIFY2(shot.pixel(x, HistogramWidget::histogramHeight - 1) != bars, qPrintable(QString::number(x)));
}

void TestHistogramWidget::newestImageWins()
{
    // Stepping through 36 images quickly: whatever finishes in between, the last one shows.
    QList<QSharedPointer<ZvImage>> images;
    for (int i = 0; i < 36; ++i)
        images << filledImage(600, 400, qRgb(i * 7, i * 7, i * 7));
    for (const QSharedPointer<ZvImage> &image : std::as_const(images)) {
        m_fixture->project->currentImage = image;
        m_widget->setImage();
    }
    QTRY_VERIFY(!m_widget->isCounting());
    QCOMPARE(m_widget->histogram().at(35 * 7), quint64(3 * 600 * 400));
    QTest::qWait(50); // a late result of an older image must not arrive after this
    QCOMPARE(m_widget->histogram().at(35 * 7), quint64(3 * 600 * 400));
}

QTEST_MAIN(TestHistogramWidget)
#include "tst_histogramwidget.moc"
