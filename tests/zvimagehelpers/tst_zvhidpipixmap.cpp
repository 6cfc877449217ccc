// Pixmaps for high-density screens, on an offscreen screen scaled by 2.
#include <QtTest>

#include <QGuiApplication>
#include <QRasterWindow>
#include <QTemporaryDir>

#include "imagehelpers/zvimagehelpers.h"

// Checks zvHiDPIPixmap against a device pixel ratio that comes from the application, from a window
// or from a paint device. Sizes passed in are logical; the pixmap must hold size times ratio in
// real pixels and carry the ratio itself.
class TstZvHiDPIPixmap : public QObject
{
    Q_OBJECT

private slots:
    void screenRatio();
    void windowOnScreen();
    void paintDeviceRatioWins();
    void aspect_data();
    void aspect();
    void fromFile();
};

void TstZvHiDPIPixmap::screenRatio()
{
    // The other numbers here rest on this ratio: if main() stops scaling the screen, this line
    // fails first.
    QCOMPARE(qGuiApp->devicePixelRatio(), 2.0);
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    const QPixmap pixmap = zvHiDPIPixmap(nullptr, icon, QSize(16, 16), true);
    // 16 logical pixels times 2 make 32 real ones, and dividing by the stored ratio gives 16 again
    // below.
    QCOMPARE(pixmap.size(), QSize(32, 32));
    QCOMPARE(pixmap.devicePixelRatio(), 2.0);
    QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(16, 16));
}

void TstZvHiDPIPixmap::windowOnScreen()
{
    // The window is not shown, so its ratio has to come from the screen it is assigned to.
    QRasterWindow window;
    window.resize(100, 100);
    QImage icon(10, 10, QImage::Format_ARGB32);
    icon.fill(Qt::blue);
    const QPixmap pixmap = zvHiDPIPixmap(&window, icon, QSize(16, 16), false);
    QCOMPARE(pixmap.size(), QSize(32, 32));
    QCOMPARE(pixmap.devicePixelRatio(), 2.0);
    // The far corner is blue, so the 10 x 10 icon was enlarged to fill the whole 32 x 32 pixmap.
    QCOMPARE(pixmap.toImage().pixel(31, 31), QColor(Qt::blue).rgb());
}

void TstZvHiDPIPixmap::paintDeviceRatioWins()
{
    // The paint device's own ratio beats the application's; sizes are truncated.
    QImage device(10, 10, QImage::Format_ARGB32);
    device.setDevicePixelRatio(1.5);
    QImage icon(40, 40, QImage::Format_ARGB32);
    icon.fill(Qt::green);
    const QPixmap pixmap = zvHiDPIPixmap(&device, icon, QSize(15, 15), false);
    // 15 * 1.5 is 22.5, which is cut to 22.
    QCOMPARE(pixmap.size(), QSize(22, 22));
    QCOMPARE(pixmap.devicePixelRatio(), 1.5);
}

void TstZvHiDPIPixmap::aspect_data()
{
    QTest::addColumn<bool>("keepAspect");
    QTest::addColumn<QSize>("expected");
    // The target is 32 x 32 real pixels. A 40 x 20 picture that keeps its 2:1 shape is limited by
    // the width and ends at 32 x 16.
    QTest::newRow("keep") << true << QSize(32, 16);
    QTest::newRow("fill") << false << QSize(32, 32);
}

void TstZvHiDPIPixmap::aspect()
{
    QFETCH(bool, keepAspect);
    QFETCH(QSize, expected);
    QImage wide(40, 20, QImage::Format_ARGB32);
    wide.fill(Qt::gray);
    QCOMPARE(zvHiDPIPixmap(nullptr, wide, QSize(16, 16), keepAspect).size(), expected);
}

void TstZvHiDPIPixmap::fromFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(Qt::yellow);
    const QString path = dir.filePath("icon.png");
    QVERIFY(icon.save(path));
    const QPixmap pixmap = zvHiDPIPixmap(nullptr, path, QSize(24, 24), true);
    QCOMPARE(pixmap.size(), QSize(48, 48));
    QCOMPARE(pixmap.devicePixelRatio(), 2.0);
    // A file that can't be loaded gives a null pixmap, not a blank one of the wanted size.
    QVERIFY(zvHiDPIPixmap(nullptr, dir.filePath("missing.png"), QSize(24, 24), true).isNull());
}

int main(int argc, char *argv[])
{
    // The offscreen screen reports the ratio of the scale factor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Both variables have to be set before the application object exists, because Qt reads them
    // while constructing it.
    qputenv("QT_SCALE_FACTOR", "2");
    QGuiApplication app(argc, argv);
    TstZvHiDPIPixmap test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zvhidpipixmap.moc"
