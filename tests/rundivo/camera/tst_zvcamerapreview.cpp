#include "support/widgetstesting.h"

#include "camera/widgets/zvcamerapreview.h"
#include "commonwidgets/zvmodalseam.h"
#include "core/zvrun.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

QImage flat(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Answers the context menu with the entry of the given text in one of its submenus.
class SubmenuAnswerer
{
public:
    explicit SubmenuAnswerer(const QString &choose)
    {
        ZvModalSeam::setMenuHandler([this, choose](QMenu *menu) -> QAction * {
            parentless = menu->parent() == nullptr;
            QAction *chosen = nullptr;
            for (QAction *sub : menu->actions()) {
                submenus << sub->text();
                if (!sub->menu())
                    continue;
                for (QAction *action : sub->menu()->actions()) {
                    if (action->isChecked())
                        checked << action->text();
                    if (action->text() == choose)
                        chosen = action;
                }
            }
            return chosen;
        });
    }
    ~SubmenuAnswerer() { ZvModalSeam::setMenuHandler({}); }
    bool parentless = false;
    QStringList submenus;
    QStringList checked;
};

void press(QWidget *widget, QPoint pos) { sendMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, pos); }

// A parent that records the keys its child passes on.
class KeyParent : public QWidget
{
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys << event->key(); }
};

} // namespace

class TestZvCameraPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void construction()
    {
        ZvCameraPreview preview;
        QCOMPARE(preview.size(), QSize(640, 480));
        QCOMPARE(preview.focusPolicy(), Qt::StrongFocus);
        QCOMPARE(preview.zoom(), 0.0);
        QCOMPARE(preview.displayMode(), ZvCameraPreview::Normal);
    }

    void flatHistogram_data()
    {
        QTest::addColumn<bool>("large");
        QTest::addColumn<QSize>("pictureSize");
        QTest::addColumn<QList<int>>("columns");
        QTest::newRow("large") << true << QSize(20, 10) << QList<int>{ 16, 32, 48 };
        QTest::newRow("small") << false << QSize(20, 10) << QList<int>{ 8, 16, 24 };
        // A review picture is counted in bands of rows; the bands must add up to every pixel.
        QTest::newRow("review picture") << true << QSize(3001, 2003) << QList<int>{ 16, 32, 48 };
    }
    void flatHistogram()
    {
        QFETCH(bool, large);
        QFETCH(QSize, pictureSize);
        QFETCH(QList<int>, columns);
        ZvCameraPreview preview;
        if (large)
            preview.toggleHistogramSize();
        preview.setImage(flat(pictureSize.width(), pictureSize.height(), QColor(16, 32, 48)), 0, 0, 0);
        // A review picture is counted while the window goes on; a live view frame at once.
        const QRgb expected[3] = { 0x80FF0000u, 0x8000FF00u, 0x800000FFu };
        QTRY_COMPARE(preview.histogramImage().pixel(columns.at(0), 0), expected[0]);
        const QImage h = preview.histogramImage();
        QCOMPARE(h.size(), large ? QSize(256, 128) : QSize(128, 64));
        const int bottom = h.height() - 1;
        for (int c = 0; c < 3; ++c) {
            const int x = columns.at(c);
            QCOMPARE(h.pixel(x, 0), expected[c]);
            QCOMPARE(h.pixel(x, bottom - 1), expected[c]);
            QCOMPARE(h.pixel(x, bottom), 0x80000000u); // the bottom row keeps the background
            QCOMPARE(h.pixel(x + 1, 0), 0x80000000u);
        }
        // Half a tenth of the pixels, in the last rows, draws a bar of half the height.
        const qint64 pixels = qint64(pictureSize.width()) * pictureSize.height();
        QImage mixed = flat(pictureSize.width(), pictureSize.height(), QColor(16, 32, 48));
        const qint64 tenth = pixels / 10;
        for (qint64 i = 0; i < tenth / 2; ++i)
            mixed.setPixel(int(i % pictureSize.width()), pictureSize.height() - 1 - int(i / pictureSize.width()),
                           qRgb(200, 200, 200));
        preview.setImage(mixed, 0, 0, 0);
        const int halfColumn = large ? 200 : 100;
        const int bar = int(quint32(tenth / 2) * quint32(bottom) / quint32(tenth));
        QTRY_COMPARE(preview.histogramImage().pixel(halfColumn, bottom - bar), 0x80FFFFFFu);
        const QImage half = preview.histogramImage();
        QCOMPARE(half.pixel(halfColumn, bottom - bar), 0x80FFFFFFu);
        QCOMPARE(half.pixel(halfColumn, bottom - bar - 1), 0x80000000u);
    }

    // The counts of a review picture come while the window goes on; when a newer picture came
    // meanwhile, only its counts are shown, whichever count ends last.
    void reviewPictureCountedAside()
    {
        ZvCameraPreview preview;
        preview.toggleHistogramSize();
        preview.setImage(flat(3000, 2000, QColor(16, 16, 16)), 0, 0, 0);
        QCOMPARE(preview.histogramImage().pixel(16, 0), 0x80000000u); // not counted yet
        preview.setImage(flat(3000, 2000, QColor(200, 200, 200)), 0, 0, 0);
        QTRY_COMPARE(preview.histogramImage().pixel(200, 0), 0x80FFFFFFu);
        zvJobPool(ZvJobKind::Background)->waitForDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(preview.histogramImage().pixel(16, 0), 0x80000000u);
        QCOMPARE(preview.histogramImage().pixel(200, 0), 0x80FFFFFFu);
        // Another size is drawn from the same counts.
        preview.toggleHistogramSize();
        QCOMPARE(preview.histogramImage().pixel(100, 0), 0x80FFFFFFu);
    }

    void clippedAndEmptyHistograms()
    {
        ZvCameraPreview preview;
        preview.toggleHistogramSize();
        // 100 pixels: 60 black, 30 at 100, 5 at 150, 5 at 200; a tenth is 10.
        QImage image = flat(10, 10, Qt::black);
        for (int i = 60; i < 100; ++i) {
            const int v = i < 90 ? 100 : i < 95 ? 150 : 200;
            image.setPixel(i % 10, i / 10, qRgb(v, v, v));
        }
        preview.setImage(image, 0, 0, 0);
        QImage h = preview.histogramImage();
        QCOMPARE(h.pixel(0, 0), 0x80FFFFFFu);    // 60 clipped to full height
        QCOMPARE(h.pixel(100, 0), 0x80FFFFFFu);  // 30 too
        QCOMPARE(h.pixel(150, 64), 0x80FFFFFFu); // 5 of 10: 63 rows
        QCOMPARE(h.pixel(150, 63), 0x80000000u);
        QCOMPARE(h.pixel(150, 127), 0x80000000u);

        preview.setImage(flat(3, 3, Qt::white), 0, 0, 0); // 9 pixels: no bars
        h = preview.histogramImage();
        for (int y = 0; y < h.height(); ++y)
            for (int x = 0; x < h.width(); ++x)
                QCOMPARE(h.pixel(x, y), 0x80000000u);
    }

    void sizes()
    {
        ZvCameraPreview preview;
        QSignalSpy zooms(&preview, &ZvCameraPreview::changeZoom);
        QSignalSpy review(&preview, &ZvCameraPreview::isReviewImage);
        preview.setAvailableSize(QSize(400, 300));
        preview.setImage(QImage(6000, 4000, QImage::Format_RGB32), 3, 1, 2);
        QCOMPARE(preview.size(), QSize(400, 266));
        QCOMPARE(review.at(0), (QVariantList{ 3, 1, 2 }));

        preview.setImage(flat(333, 101, Qt::gray), 0, 0, 0);
        preview.setZoom(0.5);
        QCOMPARE(preview.size(), QSize(167, 51)); // 166.5 and 50.5 round up
        QCOMPARE(zooms.size(), 1);
        preview.setZoom(0.5);
        QCOMPARE(zooms.size(), 1);
    }

    void contextMenu()
    {
        ZvCameraPreview preview;
        preview.setAvailableSize(QSize(400, 300));
        preview.setImage(flat(600, 400, Qt::gray), 0, 0, 0);
        preview.setZoom(0.5);
        QSignalSpy zooms(&preview, &ZvCameraPreview::changeZoom);
        QSignalSpy modes(&preview, &ZvCameraPreview::changeDisplayMode);
        {
            SubmenuAnswerer answer(QStringLiteral("Fit"));
            sendContextMenu(&preview);
            QVERIFY(answer.parentless);
            QCOMPARE(answer.submenus, (QStringList{ "Zoom", "Display mode" }));
            QCOMPARE(answer.checked, (QStringList{ "50%", "Normal" }));
        }
        QCOMPARE(preview.zoom(), 0.0);
        QCOMPARE(zooms.size(), 1);
        QCOMPARE(zooms.at(0).at(0).toDouble(), 0.0);
        QCOMPARE(preview.size(), QSize(400, 266));
        {
            SubmenuAnswerer answer(QStringLiteral("Normal")); // already checked: still announced
            sendContextMenu(&preview);
        }
        QCOMPARE(modes.size(), 1);
        {
            SubmenuAnswerer answer(QStringLiteral("Shadows"));
            sendContextMenu(&preview);
        }
        QCOMPARE(modes.size(), 2);
        QCOMPARE(preview.displayMode(), ZvCameraPreview::Shadows);
    }

    void paintingLetterboxed()
    {
        ZvCameraPreview preview;
        preview.setAvailableSize(QSize(400, 400));
        preview.setImage(flat(400, 200, QColor(128, 128, 128)), 0, 0, 0);
        QCOMPARE(preview.size(), QSize(400, 200));
        preview.setFixedSize(400, 300); // letterboxed: the picture is rows 50 to 249
        const QImage image = preview.grab().toImage();
        QCOMPARE(preview.shownSize(), QSize(400, 200));

        const QColor outside = image.pixelColor(10, 20);
        QVERIFY(outside != QColor(128, 128, 128));
        QCOMPARE(image.pixelColor(10, 60), QColor(128, 128, 128));
        QCOMPARE(image.pixelColor(10, 249), QColor(128, 128, 128));
        QVERIFY(image.pixelColor(10, 251) != QColor(128, 128, 128));

        const QColor green = image.pixelColor(100, 51); // quarter line, green at alpha 128
        QVERIFY2(green.green() > 180 && green.red() < 80, qPrintable(green.name()));
        const QColor quarterH = image.pixelColor(1, 100);
        QVERIFY2(quarterH.green() > 180 && quarterH.red() < 80, qPrintable(quarterH.name()));
        const QColor red = image.pixelColor(200, 51); // centre line, red at alpha 128
        QVERIFY2(red.red() > 180 && red.green() < 80, qPrintable(red.name()));
        const QColor redH = image.pixelColor(1, 150);
        QVERIFY2(redH.red() > 180 && redH.green() < 80, qPrintable(redH.name()));

        // The small histogram at (399 - 128 - 7, 50 + 7): a grey bar at column 64 over dark ground.
        const QPoint origin(264, 57);
        auto near = [](QColor a, int v) {
            return qAbs(a.red() - v) <= 2 && qAbs(a.green() - v) <= 2 && qAbs(a.blue() - v) <= 2;
        };
        QVERIFY(near(image.pixelColor(origin + QPoint(64, 10)), 191));
        QVERIFY(near(image.pixelColor(origin + QPoint(10, 10)), 64));
        QCOMPARE(image.pixelColor(origin + QPoint(10, 64)), QColor(128, 128, 128)); // below it
    }

    void highlightsAndShadows()
    {
        ZvCameraPreview preview;
        QImage picture = flat(2, 1, QColor(250, 245, 255));
        picture.setPixel(1, 0, qRgb(239, 255, 255));
        preview.setImage(picture, 0, 0, 0);
        preview.setDisplayMode(ZvCameraPreview::Highlights);
        QCOMPARE(preview.displayImage().pixelColor(0, 0), QColor(213, 42, 127));
        QCOMPARE(preview.displayImage().pixelColor(1, 0), QColor(Qt::black));
        QCOMPARE(preview.sourceImage(), picture);
        preview.setDisplayMode(ZvCameraPreview::Shadows);
        QCOMPARE(preview.displayImage().pixelColor(0, 0), QColor(Qt::white));
        preview.setDisplayMode(ZvCameraPreview::Normal);
        QCOMPARE(preview.displayImage(), picture);
    }

    void nullPictureInFitMode()
    {
        ZvCameraPreview preview;
        preview.setImage(QImage(), 0, 0, 0);
        QCOMPARE(preview.size(), QSize(640, 480));
        const QImage image = preview.grab().toImage();
        QCOMPARE(preview.shownSize(), QSize(640, 480));
        const QColor centre = image.pixelColor(320, 2);
        QVERIFY2(centre.red() > centre.green() + 50, qPrintable(centre.name()));
        const QColor ground = image.pixelColor(600, 400);
        const QColor histogram = image.pixelColor(639 - 128 - 7 + 5, 12);
        QVERIFY(histogram.lightness() < ground.lightness() - 40);
    }

    void rotation()
    {
        ZvCameraPreview preview;
        QImage picture = flat(40, 20, Qt::blue);
        picture.setPixel(0, 0, qRgb(255, 0, 0));
        preview.setImage(picture, 0, 0, 0);
        const QSize size = preview.size();
        const QImage histogram = preview.histogramImage();
        preview.rotateImage(90);
        QCOMPARE(preview.sourceImage().size(), QSize(20, 40));
        QCOMPARE(preview.displayImage().size(), QSize(20, 40));
        QCOMPARE(preview.sourceImage().pixelColor(19, 0), QColor(Qt::red));
        QCOMPARE(preview.displayImage().pixelColor(19, 0), QColor(Qt::red));
        QCOMPARE(preview.size(), size);
        QCOMPARE(preview.histogramImage(), histogram);
    }

    void keys()
    {
        KeyParent parent;
        auto *preview = new ZvCameraPreview(&parent);
        QSignalSpy steps(preview, &ZvCameraPreview::changeColumnRowState);
        for (Qt::Key key : { Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_A, Qt::Key_PageUp })
            QTest::keyClick(preview, key);
        QCOMPARE(steps.size(), 4);
        QCOMPARE(steps.at(0), (QVariantList{ -1, 0, 0 }));
        QCOMPARE(steps.at(1), (QVariantList{ 0, 1, 0 }));
        QCOMPARE(steps.at(2), (QVariantList{ 1, 0, 0 }));
        QCOMPARE(steps.at(3), (QVariantList{ 0, -1, 0 }));
        QVERIFY(parent.keys.isEmpty());
    }

    void pressesAndFocusPoint()
    {
        ZvCameraPreview preview;
        preview.setAvailableSize(QSize(400, 400));
        preview.setImage(flat(800, 400, Qt::gray), 0, 0, 0);
        preview.setFixedSize(400, 300); // picture rows 50 to 249
        preview.grab();
        QSignalSpy focus(&preview, &ZvCameraPreview::changeFocusPoint);

        // The picture's centre, in the picture's own pixels.
        press(&preview, QPoint(200, 150));
        QCOMPARE(focus.size(), 1);
        QCOMPARE(focus.at(0), (QVariantList{ 400, 200 }));
        // Beside the picture: nothing.
        press(&preview, QPoint(200, 20));
        press(&preview, QPoint(200, 280));
        QCOMPARE(focus.size(), 1);

        preview.setFocusRange(QSize(1000, 100));
        press(&preview, QPoint(100, 100)); // picture (100, 50)
        QCOMPARE(focus.at(1), (QVariantList{ 250, 25 }));

        // The histogram corner (picture-relative) toggles its size instead.
        press(&preview, QPoint(395, 55));
        QVERIFY(preview.largeHistogram());
        QCOMPARE(focus.size(), 2);
        QCOMPARE(preview.histogramImage().size(), QSize(256, 128));
    }
};

QTEST_MAIN(TestZvCameraPreview)
#include "tst_zvcamerapreview.moc"
