/*
 * Checks how component tiles place and draw their previews and icons, and how a threaded queue
 * hands those pictures over. initTestCase fills a temporary folder with a 200 x 100 SVG, a 50 x
 * 100 PNG and a file that is no SVG, from which the icon, strip and queue tests load. Layout tests
 * compare plain rectangles, while drawing tests find the painted area through opaqueBounds. The
 * queue tests collect pictures in a pictureReady handler and wait with QTRY_COMPARE, which keeps
 * the event loop running so that finished pictures can arrive.
 */
#include "support/componenttestutil.h"
#include "support/testsettings.h"
#include "toolbox/package/componentpicturequeue.h"
#include "toolbox/package/componentpictures.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace ComponentPictures;

namespace {

// The first and last opaque row and column of a picture, in device pixels.
QRect opaqueBounds(const QImage &image)
{
    // Starts null, and uniting a null rectangle with a pixel gives just that pixel, so the bounds
    // grow from the first opaque one. A null or clear image leaves it null, which callers test
    // with isNull().
    QRect out;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            // Alpha has to be 129 or more, so faint antialiased edges do not widen the bounds.
            if (qAlpha(argb.pixel(x, y)) > 128)
                out |= QRect(x, y, 1, 1);
        }
    }
    return out;
}

// QVERIFY returns from the function it stands in, so this helper has to be void. The data is
// flushed when f closes on return, before the caller goes on.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Has a viewBox but neither width nor height, so its 2 : 1 shape can only be taken from the view
// box.
const QByteArray wideSvg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 200 100'>"
                           "<rect width='200' height='100' fill='#2060a0'/></svg>";

} // namespace

class TstComponentPictures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void geometry_data();
    void geometry();
    void previewIconRect_data();
    void previewIconRect();
    void iconStatePictures_data();
    void iconStatePictures();
    void fittedPreview();
    void strips();
    void queueDeliversOnItsThread();
    void queueDropsForgottenAndRemakesResized();
    void shownTilesGoFirst();

private:
    // Deletes the folder with its files on destruction, so it has to live as long as the tests
    // that load from it.
    QTemporaryDir m_dir;
    QString m_svg, m_png, m_bad;
};

void TstComponentPictures::initTestCase()
{
    m_svg = m_dir.filePath("wide.svg");
    writeFile(m_svg, wideSvg);
    m_png = m_dir.filePath("tall.png");
    QImage tall(50, 100, QImage::Format_ARGB32);
    tall.fill(Qt::darkGreen);
    QVERIFY(tall.save(m_png));
    m_bad = m_dir.filePath("bad.svg");
    writeFile(m_bad, "not an svg");
}

void TstComponentPictures::geometry_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("default component area") << "area" << QSize(120, 90) << QSize() << QRect(5, 5, 110, 67);
    QTest::newRow("a = 120 gives 74") << "area" << QSize(130, 90) << QSize() << QRect(5, 5, 120, 74);
    // At a width of 110, 400 x 100 becomes 27.5 high, cut to 27; (67 - 27) / 2 = 20 then centres
    // it in the area.
    QTest::newRow("wide preview fills the width")
        << "fit" << QSize(120, 90) << QSize(400, 100) << QRect(5, 5 + (67 - 27) / 2, 110, 27);
    QTest::newRow("tall preview fills the height")
        << "fit" << QSize(120, 90) << QSize(100, 200) << QRect(5 + (110 - 33) / 2, 5, 33, 67);
    QTest::newRow("lottie square") << "lottie" << QSize(120, 120) << QSize() << QRect(12, 5, 95, 95);
    QTest::newRow("icon label") << "label" << QSize(125, 125) << QSize() << QRect(0, 0, 105, 105);
    QTest::newRow("wide icon in label") << "icon" << QSize(100, 100) << QSize(200, 100) << QRect(0, 25, 100, 50);
    QTest::newRow("tall icon in label") << "icon" << QSize(100, 100) << QSize(50, 100) << QRect(25, 0, 50, 100);
}

void TstComponentPictures::geometry()
{
    QFETCH(QString, what);
    QFETCH(QSize, cell);
    QFETCH(QSize, picture);
    QRect got;
    if (what == "area")
        got = componentPictureArea(cell);
    else if (what == "fit")
        got = fitComponentPreview(picture, cell);
    else if (what == "lottie")
        got = lottieSquare(cell);
    else if (what == "label")
        got = QRect(QPoint(0, 0), iconLabelSize(cell));
    else
        got = fitIconInLabel(double(picture.width()) / picture.height(), cell);
    QTEST(got, "expected");
    if (what == "area") {
        // Strictly inside.
        QVERIFY(onComponentPicture(cell, QPoint(6, 6)));
        // The default cell's area covers x 5 to 114 and y 5 to 71. Its first column, x = 5, counts
        // as outside, while the last column and row, 114 and 71, are still on the picture.
        QVERIFY(!onComponentPicture(cell, QPoint(5, 6)));
        QVERIFY(!onComponentPicture(cell, QPoint(6, 5 + got.height())));
        QVERIFY(onComponentPicture(cell, QPoint(cell.width() - 6, 4 + got.height())));
    }
}

void TstComponentPictures::previewIconRect_data()
{
    QTest::addColumn<float>("ratio");
    QTest::addColumn<int>("left");
    QTest::addColumn<QRect>("expected");
    // Ratio 2 in a square of 500 gives 500 x 250, moved down by (500 - 250) / 2 = 125. The left
    // argument shifts the whole square, so it adds to any centring in x.
    QTest::newRow("r > 1") << 2.0f << 500 << QRect(500, 125, 500, 250);
    QTest::newRow("r < 1") << 0.5f << 0 << QRect(125, 0, 250, 500);
    QTest::newRow("r = 1") << 1.0f << 1000 << QRect(1000, 0, 500, 500);
}

void TstComponentPictures::previewIconRect()
{
    QFETCH(float, ratio);
    QFETCH(int, left);
    QTEST(SkinIcon::getPreviewIconRect(ratio, 500, left), "expected");
}

void TstComponentPictures::iconStatePictures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("type");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QRect>("bounds");
    QTest::newRow("SVG through its view box")
        << "svg" << int(SkinIcon::IconSvg) << 1.0 << QSize(100, 100) << QRect(0, 25, 100, 50);
    QTest::newRow("PNG at pixel ratio 2")
        << "png" << int(SkinIcon::IconPng) << 2.0 << QSize(200, 200) << QRect(50, 0, 100, 200);
    // A file that cannot be drawn still gives a picture of full size, only a clear one, so its
    // expected bounds are null.
    QTest::newRow("unreadable file") << "bad" << int(SkinIcon::IconSvg) << 1.0 << QSize(100, 100) << QRect();
    QTest::newRow("missing file") << "missing" << int(SkinIcon::IconPng) << 2.0 << QSize(200, 200) << QRect();
}

void TstComponentPictures::iconStatePictures()
{
    QFETCH(QString, file);
    QFETCH(int, type);
    QFETCH(qreal, ratio);
    const QString path = file == "svg"   ? m_svg
                         : file == "png" ? m_png
                         : file == "bad" ? m_bad
                                         : m_dir.filePath("no.png");
    // The size is in logical pixels: 100 x 100 at ratio 2 has to give 200 x 200 device pixels.
    const QImage image = iconStatePicture(path, SkinIcon::IconFileType(type), QSize(100, 100), ratio);
    QTEST(image.size(), "pixels");
    QCOMPARE(image.devicePixelRatio(), ratio);
    QTEST(opaqueBounds(image), "bounds");
}

void TstComponentPictures::fittedPreview()
{
    QImage wide(400, 100, QImage::Format_ARGB32);
    wide.fill(Qt::blue);
    const QImage fitted = fittedComponentPreview(wide, QSize(120, 90), 2);
    QCOMPARE(fitted.size(), QSize(220, 134));
    // 110 x 27 logical, centred: rows 20 to 46 of 67, at twice the pixels.
    QCOMPARE(opaqueBounds(fitted), QRect(0, 40, 220, 54));
    QVERIFY(opaqueBounds(fittedComponentPreview(QImage(), QSize(120, 90), 1)).isNull());
}

void TstComponentPictures::strips()
{
    // The strip has a 500 x 500 cell for each file given: two make it 1000 wide here, three make
    // it 1500 below.
    SkinIcon activeOnly(SkinIcon::IconSvg, m_svg, QString(), m_svg, false);
    activeOnly.generatePreview();
    QCOMPARE(activeOnly.preview.size(), QSize(1000, 500));
    QCOMPARE(activeOnly.preview.format(), QImage::Format_RGBA64);
    QCOMPARE(opaqueBounds(activeOnly.preview.copy(500, 0, 500, 500)), QRect(0, 125, 500, 250));

    SkinIcon both(SkinIcon::IconPng, m_png, m_png, m_png, false);
    both.generatePreview();
    QCOMPARE(both.preview.size(), QSize(1500, 500));
    QCOMPARE(opaqueBounds(both.preview.copy(1000, 0, 500, 500)), QRect(125, 0, 250, 500));

    SkinIcon broken(SkinIcon::IconSvg, m_bad, QString(), QString(), false);
    broken.generatePreview();
    QCOMPARE(broken.preview.size(), QSize(500, 500));
    QVERIFY(opaqueBounds(broken.preview).isNull());
}

void TstComponentPictures::queueDeliversOnItsThread()
{
    ComponentPictureQueue queue;
    queue.setThreadCount(2);
    QList<quint64> keys;
    QList<QThread *> threads;
    connect(&queue, &ComponentPictureQueue::pictureReady, this, [&](quint64 key, const QImage &image) {
        keys << key;
        threads << QThread::currentThread();
        QVERIFY(!image.isNull());
    });
    // Odd keys ask for the SVG and even ones for the PNG; keys 11 to 20 are marked as shown. With
    // two threads the order of arrival is open, so the test counts pictures and does not compare
    // their order.
    for (quint64 key = 1; key <= 20; ++key) {
        ComponentPictureQueue::Request r;
        r.file = key % 2 ? m_svg : m_png;
        r.type = key % 2 ? SkinIcon::IconSvg : SkinIcon::IconPng;
        r.size = QSize(105, 105);
        r.shown = key > 10;
        queue.request(key, r);
    }
    QTRY_COMPARE(keys.size(), 20);
    for (QThread *t : threads)
        QCOMPARE(t, QThread::currentThread());
    QCOMPARE(queue.pending(), 0);
}

void TstComponentPictures::queueDropsForgottenAndRemakesResized()
{
    ComponentPictureQueue queue;
    QMap<quint64, QSize> got;
    connect(&queue, &ComponentPictureQueue::pictureReady, this,
            [&](quint64 key, const QImage &image) { got.insert(key, image.size()); });
    ComponentPictureQueue::Request r;
    r.kind = ComponentPictureQueue::FittedPreview;
    r.source = componentTestPicture(400, 300);
    r.size = QSize(120, 90);
    queue.request(1, r);
    queue.request(2, r);
    queue.request(3, r);
    queue.forget(2);
    // A cell of 130 x 90 has a picture area of 120 x 74, which at ratio 2 makes the 240 x 148
    // pixels expected for key 3.
    queue.resize(3, QSize(130, 90), 2);
    // A newer request replaces an older one for the same key.
    r.size = QSize(200, 150);
    queue.request(1, r);
    QTRY_COMPARE(queue.pending(), 0);
    // The wait above ends as soon as nothing is pending. Another 50 ms of event loop let a late
    // picture for the forgotten key still reach the map and fail the check.
    QTest::qWait(50);
    QCOMPARE(got.keys(), (QList<quint64>{ 1, 3 }));
    QCOMPARE(got.value(1), QSize(190, 127));
    QCOMPARE(got.value(3), QSize(240, 148));
}

void TstComponentPictures::shownTilesGoFirst()
{
    ComponentPictureQueue queue;
    // One thread makes the pictures one after the other, so their order of arrival shows the order
    // in which requests were taken up.
    queue.setThreadCount(1);
    QList<quint64> order;
    connect(&queue, &ComponentPictureQueue::pictureReady, this, [&](quint64 key, const QImage &) { order << key; });
    ComponentPictureQueue::Request r;
    r.kind = ComponentPictureQueue::IconStrip;
    r.icon = SkinIcon(SkinIcon::IconSvg, m_svg, m_svg, m_svg, false);
    for (quint64 key = 1; key <= 10; ++key)
        queue.request(key, r);
    r.shown = true;
    queue.request(11, r);
    QTRY_COMPARE(order.size(), 11);
    // At most the one request already running comes before it.
    QVERIFY2(order.indexOf(11) <= 1, qPrintable(QString::number(order.indexOf(11))));
}

QTEST_MAIN(TstComponentPictures)
#include "tst_componentpictures.moc"
