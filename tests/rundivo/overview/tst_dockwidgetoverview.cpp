// The Overview dock: project file, pixel count in the user's locale, default view lines,
// refreshing on visibility and a bounded number of refreshes for a large import.

#include "controller/zvobjectprojectcontroller.h"
#include "overview/dockwidgetoverview.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcontrol.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "support/projecttesting.h"
#include "widgets/zvfilelabel.h"

#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QtTest>

// Checks the dock by building it on a project controller and reading the text and hidden state of
// its labels. init() loads a fresh project for each test function and data row, and cleanup()
// drops it again, so no test sees another's images. A dock fills its labels when constructed;
// later changes to the project show only after updateValues() or slotVisibilityChanged(true),
// followed by a turn of the event loop.
class TestDockWidgetOverview : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pixelText_data();
    void pixelText();
    void germanLocale();
    void pixelSum_data();
    void pixelSum();
    void projectFileAndView();
    void noConfigurationRoot();
    void visibilityRefresh();
    void boundedRefreshes();
    void screenshot();

private:
    // Gives the grid's first images a file name and a recorded size.
    void setImages(const QList<QSize> &sizes);
    QString shown(DockWidgetOverview &dock);

    // Declared first, so it is destroyed last, after the controller and the directory.
    QScopedPointer<ProjectTestScope> m_scope;
    QSharedPointer<ZvObjectProjectController> m_controller;
    // Supplies paths only; the tests never create the files they name there.
    QTemporaryDir m_dir;
};

void TestDockWidgetOverview::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
}

void TestDockWidgetOverview::init()
{
    // The expected texts use a comma for thousands and a point for decimals, so the machine's own
    // locale must not show through.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_controller = QSharedPointer<ZvObjectProjectController>::create();
    QVERIFY(m_controller->project()->load(QStringLiteral(":/resources/new_project.rdvx"), {}));
    // Clears the resource path left by load(); projectFileAndView() expects an empty file label at
    // first.
    m_controller->project()->setProjectFilename(QString());
}

void TestDockWidgetOverview::cleanup()
{
    // Runs even when a comparison in germanLocale() fails and returns early, so the German default
    // cannot leak into later tests.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_controller.reset();
}

void TestDockWidgetOverview::setImages(const QList<QSize> &sizes)
{
    ZvObjectProjectSPtr p = m_controller->project();
    // An empty list still gives a grid of one column, whose cell has no file name. With the other
    // dimensions at 1, index i is column i.
    QVERIFY(p->init(qMax(1, int(sizes.size())), 1, 1, 1));
    for (int i = 0; i < sizes.size(); ++i) {
        QSharedPointer<ZvObjectImage> image = p->image(i);
        QVERIFY(image);
        // The name alone makes the cell count in the sum. The file need not exist, as the size is
        // set by hand.
        image->fileName = QStringLiteral("img%1.jpg").arg(i);
        image->imageSize = sizes.at(i);
    }
}

// Requests a refresh, then lets the event loop run, because the refresh may be deferred. Callers
// that check other labels ignore the returned pixel text.
QString TestDockWidgetOverview::shown(DockWidgetOverview &dock)
{
    dock.updateValues();
    QCoreApplication::processEvents();
    return dock.pixelsValue->text();
}

void TestDockWidgetOverview::pixelText_data()
{
    QTest::addColumn<qint64>("pixels");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << QStringLiteral("0 Pixels");
    QTest::newRow("below a million") << qint64(999000) << QStringLiteral("999,000 Pixels");
    QTest::newRow("a million") << qint64(1000000) << QStringLiteral("1.00 Megapixels");
    // The unit is chosen before rounding: 999.999999 million rounds to 1,000.00 but stays in
    // megapixels.
    QTest::newRow("just below a billion") << qint64(999999999) << QStringLiteral("1,000.00 Megapixels");
    QTest::newRow("a billion") << qint64(1000000000) << QStringLiteral("1.00 Gigapixels");
    QTest::newRow("7.5 billion") << qint64(7500000000) << QStringLiteral("7.50 Gigapixels");
}

void TestDockWidgetOverview::pixelText()
{
    QFETCH(qint64, pixels);
    QFETCH(QString, text);
    QCOMPARE(DockWidgetOverview::pixelText(pixels), text);
}

void TestDockWidgetOverview::germanLocale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The locale is already German here, since the constructor below formats the text.
    setImages({ QSize(1000, 1000) });
    DockWidgetOverview dock(m_controller, nullptr);
    QCOMPARE(dock.pixelsValue->text(), QStringLiteral("1,00 Megapixels"));
    QCOMPARE(DockWidgetOverview::pixelText(999000), QStringLiteral("999.000 Pixels"));
}

void TestDockWidgetOverview::pixelSum_data()
{
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::addColumn<QString>("text");
    QTest::newRow("no images") << QList<QSize>() << QStringLiteral("0 Pixels");
    QTest::newRow("one megapixel") << QList<QSize>{ QSize(1000, 1000) } << QStringLiteral("1.00 Megapixels");
    QTest::newRow("999 x 1000") << QList<QSize>{ QSize(999, 1000) } << QStringLiteral("999,000 Pixels");
    // 50000 x 50000 overflows 32 bits; three of them are 7.5 billion.
    QTest::newRow("beyond 32 bits") << QList<QSize>{ QSize(50000, 50000), QSize(50000, 50000), QSize(50000, 50000) }
                                    << QStringLiteral("7.50 Gigapixels");
    // Images not measured yet count nothing, not one pixel each.
    QTest::newRow("unmeasured") << QList<QSize>{ QSize(-1, -1), QSize(-1, -1), QSize(10, 10) }
                                << QStringLiteral("100 Pixels");
}

void TestDockWidgetOverview::pixelSum()
{
    QFETCH(QList<QSize>, sizes);
    QFETCH(QString, text);
    setImages(sizes);
    // An empty cell (no file name) adds nothing, even with a size.
    ZvObjectProjectSPtr p = m_controller->project();
    // Adds one column behind those of setImages(), whose images must survive the second init() for
    // the sums to hold.
    p->init(p->columns + 1, 1, 1, 1);
    // 25 million pixels: if counted, the "unmeasured" row would read 25.00 Megapixels, not 100
    // Pixels.
    p->image(p->columns - 1)->imageSize = QSize(5000, 5000);
    DockWidgetOverview dock(m_controller, nullptr);
    QCOMPARE(dock.pixelsValue->text(), text);
}

void TestDockWidgetOverview::projectFileAndView()
{
    ZvObjectProjectSPtr p = m_controller->project();
    DockWidgetOverview dock(m_controller, nullptr);
    QCOMPARE(dock.objectName(), QStringLiteral("dockWidgetOverview"));
    QCOMPARE(dock.windowTitle(), QStringLiteral("Overview"));
    QVERIFY(dock.projectFileLabel->text().isEmpty());
    // isHidden() is used because the dock is never shown here; isVisible() would be false for
    // every label, hidden on purpose or not.
    QVERIFY(dock.rowLabel->isHidden());
    QVERIFY(dock.rowValue->isHidden());
    QVERIFY(dock.stateLabel->isHidden());

    const QString file = m_dir.filePath(QStringLiteral("vase.rdvx"));
    p->setProjectFilename(file);
    p->init(8, 2, 1, 1);
    p->config->control->writeValueInteger("startcolumn", 5);
    p->config->control->writeValueInteger("startrow", 1);
    shown(dock);
    QCOMPARE(dock.projectFileLabel->text(), QStringLiteral("vase.rdvx"));
    QCOMPARE(dock.projectFileLabel->file(), file);
    QCOMPARE(dock.columnValue->text(), QStringLiteral("5"));
    QVERIFY(!dock.rowLabel->isHidden());
    QCOMPARE(dock.rowValue->text(), QStringLiteral("1"));
    QVERIFY(dock.stateLabel->isHidden());

    // One row and three states swap the two lines: row disappears, state appears.
    p->init(8, 1, 3, 1);
    p->config->control->writeValueInteger("startstate", 2);
    shown(dock);
    QVERIFY(dock.rowLabel->isHidden());
    QVERIFY(!dock.stateLabel->isHidden());
    QCOMPARE(dock.stateValue->text(), QStringLiteral("2"));
}

void TestDockWidgetOverview::noConfigurationRoot()
{
    ZvObjectProjectSPtr p = m_controller->project();
    p->init(2, 2, 2, 1);
    DockWidgetOverview dock(m_controller, nullptr);
    // Proves that the labels were filled, so the empty texts below come from the refresh without a
    // configuration.
    QVERIFY(!dock.stateValue->text().isEmpty());
    p->config.reset();
    shown(dock);
    QVERIFY(dock.pixelsValue->text().isEmpty());
    QVERIFY(dock.columnValue->text().isEmpty());
    QVERIFY(dock.rowValue->text().isEmpty());
    QVERIFY(dock.stateValue->text().isEmpty());
}

void TestDockWidgetOverview::visibilityRefresh()
{
    setImages({ QSize(10, 10) });
    DockWidgetOverview dock(m_controller, nullptr);
    QCOMPARE(dock.pixelsValue->text(), QStringLiteral("100 Pixels"));
    m_controller->project()->image(0)->imageSize = QSize(20, 10);
    // Becoming hidden must not refresh: 20 x 10 would give 200, yet the text stays at 100 even
    // after the event loop has run.
    dock.slotVisibilityChanged(false);
    QCoreApplication::processEvents();
    QCOMPARE(dock.pixelsValue->text(), QStringLiteral("100 Pixels"));
    dock.slotVisibilityChanged(true);
    QCoreApplication::processEvents();
    QCOMPARE(dock.pixelsValue->text(), QStringLiteral("200 Pixels"));
}

void TestDockWidgetOverview::boundedRefreshes()
{
    ZvObjectProjectSPtr p = m_controller->project();
    DockWidgetOverview dock(m_controller, nullptr);
    connect(p.data(), &ZvObjectProject::inputModified, &dock, &DockWidgetOverview::updateValues);
    // Building the dock may already have counted refreshes, so only the difference is tested.
    const int before = dock.refreshCount;
    // 500 inserted images, each announced by its own change signal, then undone and redone.
    m_controller->slotBeginUndoMacro(QStringLiteral("Insert Input Images"));
    for (int i = 0; i < 500; ++i) {
        auto image = QSharedPointer<ZvObjectImage>::create(p.data());
        image->fileName = m_dir.filePath(QStringLiteral("i%1.jpg").arg(i));
        m_controller->slotInsertInputImage(image, i, false);
    }
    m_controller->slotEndUndoMacro();
    QCoreApplication::processEvents();
    // The macro makes the 500 insertions one undo step, so a single undo() takes them all back.
    m_controller->undoStack()->undo();
    QCoreApplication::processEvents();
    m_controller->undoStack()->redo();
    QCoreApplication::processEvents();
    // Insert, undo and redo are each followed by one event loop turn, which allows one refresh
    // apiece, three in all.
    QVERIFY2(dock.refreshCount - before <= 3, qPrintable(QString::number(dock.refreshCount - before)));
    // Without this, a dock that never refreshes would pass the upper bound.
    QVERIFY(dock.refreshCount > before);
}

void TestDockWidgetOverview::screenshot()
{
    setImages({ QSize(1000, 1000), QSize(1000, 1000) });
    QMainWindow window;
    // The window owns this dock as its parent and deletes it; the other tests keep theirs on the
    // stack.
    auto *dock = new DockWidgetOverview(m_controller, &window);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    dock->setFloating(false);
    dock->show();
    window.resize(500, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shot = dock->grab().toImage();
    QVERIFY(!shot.isNull());
    // Kept for viewing by eye; a failed save does not fail the test.
    shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("overview.png")));
    // The pixel line is on screen with its value, and the row line is not.
    QVERIFY(dock->pixelsValue->isVisible());
    QCOMPARE(dock->pixelsValue->text(), QStringLiteral("2.00 Megapixels"));
    QVERIFY(!dock->rowValue->isVisible());
    // The value is drawn: its area holds more than the background colour.
    const qreal ratio = shot.devicePixelRatio();
    // Widget positions are in logical pixels, the grabbed image in device pixels. At a ratio of 2,
    // a label at (10, 20) starts at (20, 40) in the image.
    const QRect r(dock->pixelsValue->mapTo(dock, QPoint(0, 0)) * ratio, dock->pixelsValue->size() * ratio);
    QSet<QRgb> colours;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            colours.insert(shot.pixel(x, y));
    // A flat area gives one colour; text with smoothed edges adds several.
    const bool drawn = colours.size() > 2;
    QVERIFY(drawn);
}

QTEST_MAIN(TestDockWidgetOverview)
#include "tst_dockwidgetoverview.moc"
