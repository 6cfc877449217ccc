// Where the first project window comes up: its whole frame on the screen, from the defaults, from
// stored position and size, and from a stored geometry, on a platform that draws a frame.

#include "support/windowtesting.h"

#include "mainwindow/dlgobjectmainwindow.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "system/zvheldmodifiers.h"

#include <QScreen>
#include <QSettings>
#include <QtTest>

#include <memory>

class TestMainWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void frameOnScreen_data();
    void frameOnScreen();
    void restartKeepsFrameOnScreen();

private:
    std::unique_ptr<TestSettingsScope> m_scope;
};

namespace {

struct Shown
{
    QRect frame, client;
};

Shown showWindow()
{
    DlgObjectMainWindow w;
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return {};
    QTest::qWait(20);
    const Shown shown{ w.frameGeometry(), w.geometry() };
    w.writeSettings();
    return shown;
}

QRect area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

} // namespace

void TestMainWindowPlacement::initTestCase()
{
    m_scope = std::make_unique<TestSettingsScope>();
    initObjectConfigMaps();
}

void TestMainWindowPlacement::init()
{
    QSettings().clear();
    zvSetHeldModifiersForTesting(Qt::NoModifier);
}

void TestMainWindowPlacement::cleanup() { zvSetHeldModifiersForTesting(std::nullopt); }

void TestMainWindowPlacement::frameOnScreen_data()
{
    QTest::addColumn<QVariant>("pos");
    QTest::addColumn<QVariant>("size");
    // (-1, -1): in the screen's lower right corner. A first start gives no position: the window
    // manager places the frame, here in the screen's corner.
    QTest::addColumn<QPoint>("frameAt");

    QTest::newRow("first start") << QVariant() << QVariant() << QPoint(0, 0);
    QTest::newRow("first start, stored size") << QVariant() << QVariant(QSize(800, 600)) << QPoint(0, 0);
    QTest::newRow("frame at the corner") << QVariant(QPoint(0, 0)) << QVariant(QSize(800, 600)) << QPoint(0, 0);
    QTest::newRow("title bar above the screen")
        << QVariant(QPoint(50, -40)) << QVariant(QSize(800, 600)) << QPoint(50, 0);
    QTest::newRow("reaching past the right and bottom")
        << QVariant(QPoint(1500, 900)) << QVariant(QSize(800, 600)) << QPoint(-1, -1);
    QTest::newRow("larger than the screen") << QVariant(QPoint(10, 10)) << QVariant(QSize(2600, 1500)) << QPoint(0, 0);
}

void TestMainWindowPlacement::frameOnScreen()
{
    QFETCH(QVariant, pos);
    QFETCH(QVariant, size);
    QFETCH(QPoint, frameAt);
    if (pos.isValid())
        QSettings().setValue(QStringLiteral("mainwindow/posv4"), pos);
    if (size.isValid())
        QSettings().setValue(QStringLiteral("mainwindow/sizev4"), size);
    const Shown shown = showWindow();
    QVERIFY2(shown.frame != shown.client, "the platform draws no frame");
    QVERIFY2(area().contains(shown.frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                          .arg(shown.frame.x())
                                                          .arg(shown.frame.y())
                                                          .arg(shown.frame.width())
                                                          .arg(shown.frame.height())));
    if (frameAt == QPoint(-1, -1))
        QCOMPARE(shown.frame.bottomRight(), area().bottomRight());
    else
        QCOMPARE(shown.frame.topLeft(), frameAt);
}

// The geometry a run stores brings the next one back to the same place, and one stored on a
// larger screen still comes back whole.
void TestMainWindowPlacement::restartKeepsFrameOnScreen()
{
    QSettings().setValue(QStringLiteral("mainwindow/posv4"), QPoint(120, 80));
    QSettings().setValue(QStringLiteral("mainwindow/sizev4"), QSize(900, 650));
    const Shown first = showWindow();
    const Shown second = showWindow();
    QCOMPARE(second.frame, first.frame);
    QCOMPARE(second.frame.topLeft(), QPoint(120, 80));

    {
        DlgObjectMainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setGeometry(-300, -200, 2400, 1400);
        QTest::qWait(20);
        w.writeSettings();
    }
    const Shown restored = showWindow();
    QVERIFY(area().contains(restored.frame));
}

int main(int argc, char **argv)
{
    TestApplication app(argc, argv);
    zvApp = &app;
    TestMainWindowPlacement test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindowplacement.moc"
