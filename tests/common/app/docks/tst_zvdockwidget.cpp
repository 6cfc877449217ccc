// The dock base in a main window, offscreen: title bar in both themes and with small icons,
// tearing off, maximising and docking back, the flash and the tab icons. Screenshots of the
// title bars are written beside the test program ("docktitle_<case>.png") and checked by pixels.

#include "app/docks/zvdockwidget.h"
#include "app/gui/zvapplication.h"
#include "support/apptesting.h"

#include <QDockWidget>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedPointer>
#include <QTabBar>
#include <QtTest>

#include <functional>

namespace {

// Drives a dock through real main windows: each test function or data row starts with cleared
// settings and a new window, and losing that window also deletes its docks. Most tests get a
// docked, exposed dock from addDock() and press its title bar buttons by their position in
// titleButtons(), so the layout order is part of what is tested. Button pictures are compared as
// 16 x 16 images with the resource of the expected name. The application object has to exist and
// be set as zvApp before a test runs, as the tests and the dock's theme depend on it.
class TestApplication : public ZvApplication
{
public:
    using ZvApplication::ZvApplication;
    QWidget *mainAppWindow() override { return nullptr; }
};

// A dock icon of one colour with a white corner, written as a PNG file.
QString writeIcon(const QString &folder, const QString &name, const QColor &color)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(color);
    QPainter painter(&image);
    // The white square takes the top left quarter of each side, so a sample from the right or
    // lower part of the icon gives the plain colour at whatever size it is drawn.
    painter.fillRect(0, 0, 16, 16, Qt::white);
    painter.end();
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    image.save(path);
    return path;
}

// The title bar's buttons in layout order: the tools, maximise, detach, close.
QList<QPushButton *> titleButtons(ZvDockWidget *dock)
{
    QList<QPushButton *> buttons;
    // A std::function, because the lambda calls itself for nested layouts. Going down at the place
    // where a nested layout stands keeps the buttons in layout order.
    const std::function<void(QLayout *)> collect = [&](QLayout *layout) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem *item = layout->itemAt(i);
            // A spacer or a nested layout has no widget; the cast of null gives null, and a spacer
            // then falls through both branches.
            if (auto *button = qobject_cast<QPushButton *>(item->widget()))
                buttons << button;
            else if (item->layout())
                collect(item->layout());
        }
    };
    collect(dock->titleBarWidget()->layout());
    return buttons;
}

QImage iconImage(const QIcon &icon)
{
    // A fixed size and ratio 1.0 keep the picture independent of the screen, and one pixel format
    // keeps the format from deciding a comparison.
    return icon.pixmap(QSize(16, 16), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage resourceImage(const QString &name) { return iconImage(QIcon(QStringLiteral(":/images/%1.png").arg(name))); }

// Pixels of the rectangle whose lightness passes the test.
int countPixels(const QImage &image, const QRect &rect, bool bright)
{
    // Lightness from 100 to 190 counts for neither shade, so half-tones at the edges of a picture
    // do not help a test pass. The rectangle is in image pixels and must lie inside the image.
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const int lightness = QColor(image.pixel(x, y)).lightness();
            if (bright ? lightness > 190 : lightness < 100)
                ++count;
        }
    }
    return count;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, with init() and cleanup()
// around each data row. Docks are children of m_window, or of a test's own window, and are not
// deleted one by one.
class TestZvDockWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The scope comes first, since the icon is written into the folder it names. Both serve
        // the whole run.
        m_scope.reset(new TestSettingsScope);
        m_iconPath = writeIcon(m_scope->path(), "dockicon", QColor(200, 40, 40));
    }

    void init()
    {
        // Without this the theme of one row would still be stored in the next, and the row with
        // the missing setting would test nothing.
        QSettings().clear();
        m_window.reset(new QMainWindow);
        m_window->setCentralWidget(new QLabel(QStringLiteral("centre")));
        m_window->setGeometry(100, 100, 900, 600);
    }

    void cleanup() { m_window.reset(); }

    void titleBar_data()
    {
        // A QVariant rather than a bool, so that a row can hold three states: true, false and not
        // set.
        QTest::addColumn<QVariant>("darkTheme"); // invalid: the setting is missing
        QTest::addColumn<bool>("smallIcons");
        QTest::newRow("dark") << QVariant(true) << false;
        QTest::newRow("light") << QVariant(false) << false;
        QTest::newRow("theme missing") << QVariant() << false;
        QTest::newRow("light small") << QVariant(false) << true;
        QTest::newRow("dark small") << QVariant(true) << true;
    }

    void titleBar()
    {
        QFETCH(QVariant, darkTheme);
        QFETCH(bool, smallIcons);
        if (darkTheme.isValid())
            QSettings().setValue("general/darktheme", darkTheme);
        QSettings().setValue("toolbar/smallicons", smallIcons);
        // A missing setting counts as the dark theme. The settings are written before the theme is
        // set up and the dock is built, so both find them in place.
        const bool dark = !darkTheme.isValid() || darkTheme.toBool();
        zvApp->setupTheme();

        auto *dock = new ZvDockWidget(QStringLiteral("History"), m_iconPath, m_window.data());
        dock->setWidget(new QLabel(QStringLiteral("content")));
        m_window->addDockWidget(Qt::LeftDockWidgetArea, dock);
        dock->setFloating(false);
        m_window->show();
        // Positions and sizes are compared below, so the window must have been shown and laid out
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.data()));

        QWidget *titleBar = dock->titleBarWidget();
        QVERIFY(titleBar);
        const QList<QPushButton *> buttons = titleButtons(dock);
        // The base has no tools of its own, so the list is maximise, detach, close. The hidden
        // maximise button is still in the layout and counts.
        QCOMPARE(buttons.size(), 3);
        QPushButton *detach = buttons.at(1);
        QPushButton *close = buttons.at(2);
        // Right end; the close button overlaps the detach button by 3 pixels.
        QCOMPARE(close->geometry().right(), titleBar->width() - 1);
        // right() is the last pixel inside, so + 1 gives the first one after the button. With
        // detach at x 100 and 20 wide, right() is 119 and close starts at 120 - 3 = 117.
        QCOMPARE(close->x(), detach->geometry().right() + 1 - 3);
        for (QPushButton *button : buttons) {
            QVERIFY(button->isFlat());
            QVERIFY(button->text().isEmpty());
        }

        // The dark theme uses the bright pictures, the light theme the ones without a suffix.
        const QString suffix = dark ? QStringLiteral("_bright") : QString();
        QCOMPARE(iconImage(close->icon()), resourceImage("dockclose" + suffix));
        QCOMPARE(iconImage(detach->icon()), resourceImage("dockdock" + suffix));
        QCOMPARE(iconImage(buttons.at(0)->icon()), resourceImage("dockmax" + suffix));

        // The icon: 24 or 32 logical pixels at the screen's ratio.
        const int size = smallIcons ? 24 : 32;
        // The title is a label too, but has no pixmap; that is how the icon's label is told apart.
        QLabel *iconLabel = nullptr;
        for (QLabel *label : titleBar->findChildren<QLabel *>()) {
            if (!label->pixmap().isNull())
                iconLabel = label;
        }
        QVERIFY(iconLabel);
        const QPixmap icon = iconLabel->pixmap();
        const qreal ratio = dock->devicePixelRatioF();
        // A run started with a scale factor of 2 must really be at ratio 2, or it would repeat the
        // plain run unnoticed.
        if (qEnvironmentVariable("QT_SCALE_FACTOR") == QStringLiteral("2"))
            QCOMPARE(ratio, 2.0);
        QCOMPARE(icon.devicePixelRatio(), ratio);
        // At ratio 1.5 a small icon has 24 * 1.5 = 36 pixels a side and still measures 24 logical
        // pixels.
        QCOMPARE(icon.size(), QSize(qRound(size * ratio), qRound(size * ratio)));
        QCOMPARE(icon.deviceIndependentSize(), QSizeF(size, size));
        QVERIFY(!dock->windowIcon().isNull());
        QCOMPARE(iconLabel->width(), size);

        // The screenshot: the dock icon's red at its place, the button pictures in the theme's shade.
        const QImage shot = titleBar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Spaces in the row's name become underscores: "theme missing" is written as
        // docktitle_theme_missing.png.
        shot.save(
            QStringLiteral("docktitle_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_')));
        const QRect iconRect = iconLabel->geometry();
        // Middle column, 4 pixels above the last row: for a 32 pixel icon that is column 15, row
        // 27, well outside the white corner of 8 x 8.
        const QColor red =
            QColor(shot.pixel(qRound(iconRect.center().x() * ratio), qRound((iconRect.bottom() - 4) * ratio)));
        QVERIFY2(red.red() > 150 && red.green() < 90, qPrintable(red.name()));
        const QRect closeRect(qRound(close->x() * ratio), qRound(close->y() * ratio), qRound(close->width() * ratio),
                              qRound(close->height() * ratio));
        QVERIFY2(countPixels(shot, closeRect, dark) > 10, "no picture of the theme's shade on the close button");
    }

    // The expected position is measured, not assumed: a twin window of the same geometry and
    // content floats its dock with slotAfterDetached disconnected, and the tested dock must land
    // 15 pixels further right and down.
    void tornOffDockMovesClear()
    {
        // Where QDockWidget puts the same dock, in a twin window, without the move.
        QMainWindow twin;
        twin.setCentralWidget(new QLabel(QStringLiteral("centre")));
        twin.setGeometry(m_window->geometry());
        auto *unmoved = new ZvDockWidget(QStringLiteral("History"), m_iconPath, &twin);
        unmoved->setWidget(new QLabel(QStringLiteral("content")));
        // disconnect() returns true only if there was a connection, so this also proves that the
        // dock listens to the signal. It has to come before the click that floats the dock.
        QVERIFY(disconnect(unmoved, &QDockWidget::topLevelChanged, unmoved, &ZvDockWidget::slotAfterDetached));
        twin.addDockWidget(Qt::LeftDockWidgetArea, unmoved);
        unmoved->setFloating(false);
        twin.show();
        QVERIFY(QTest::qWaitForWindowExposed(&twin));
        titleButtons(unmoved).at(1)->click();
        QVERIFY(unmoved->isFloating());

        auto *dock = addDock();
        titleButtons(dock).at(1)->click();
        QVERIFY(dock->isFloating());
        // If the twin's dock floats at (120, 140), this one must be at (135, 155).
        QCOMPARE(dock->pos(), unmoved->pos() + QPoint(15, 15));
    }

    // One dock goes through its states in sequence, and each step relies on the state left by the
    // one before, so steps cannot be moved or dropped alone. No theme is stored at first, which is
    // why the bright pictures are expected.
    void maximiseAndDockBack()
    {
        auto *dock = addDock();
        const QList<QPushButton *> buttons = titleButtons(dock);
        QPushButton *maximise = buttons.at(0);
        QPushButton *detach = buttons.at(1);
        QVERIFY(!maximise->isVisible());

        // Only dragged out: a maximised dock returns to 400 x 600 at the origin.
        dock->setFloating(true);
        QVERIFY(maximise->isVisible());
        QCOMPARE(dock->maximiseReturnGeometry(), QRect(0, 0, 400, 600));
        dock->setFloating(false);
        QVERIFY(!maximise->isVisible());

        // Floated by the button: the geometry 200 ms later is kept.
        detach->click();
        QVERIFY(dock->isFloating());
        QVERIFY(maximise->isVisible());
        // Set while the delayed store is still waiting, so the store must pick up this geometry
        // and not the one at the moment of the click.
        dock->setGeometry(300, 200, 320, 280);
        // Both sides are read again at each try, so this passes once the store has run. The kept
        // geometry may be read only after that.
        QTRY_COMPARE(dock->maximiseReturnGeometry(), dock->geometry());
        const QRect kept = dock->geometry();

        maximise->click();
        QTRY_VERIFY(dock->isMaximized());
        QCOMPARE(iconImage(maximise->icon()), resourceImage("dockmin_bright"));

        // On a floating dock the same button docks it back, here straight from the maximised
        // state; the maximise button must hide and get its first picture back.
        detach->click();
        QVERIFY(!dock->isFloating());
        QVERIFY(!maximise->isVisible());
        QCOMPARE(iconImage(maximise->icon()), resourceImage("dockmax_bright"));

        // Floated again it comes back at the kept size, and its maximised flag was cleared:
        // the maximise button maximises instead of restoring.
        detach->click();
        QVERIFY(dock->isFloating());
        // The kept geometry returns with the 15 pixel move of a fresh detach: 300, 200, 320 x 280
        // comes back as 315, 215 with the same size.
        QCOMPARE(dock->geometry(), kept.translated(15, 15));
        maximise->click();
        QTRY_VERIFY(dock->isMaximized());
        detach->click();
        QVERIFY(!dock->isFloating());

        // Floating again and maximised with the light theme: its pictures.
        QSettings().setValue("general/darktheme", false);
        detach->click();
        maximise->click();
        QTRY_VERIFY(dock->isMaximized());
        QCOMPARE(iconImage(maximise->icon()), resourceImage("dockmin"));
        maximise->click();
        QTRY_VERIFY(!dock->isMaximized());
        QCOMPARE(iconImage(maximise->icon()), resourceImage("dockmax"));
        QVERIFY(dock->isFloating());
    }

    // The delayed store is bound to the dock: deleting it first leaves nothing to run.
    void deletedWhileTheStoreWaits()
    {
        // The QPointer turns null when the dock is deleted, so it can be asked after the delete,
        // where a plain pointer could not.
        QPointer<ZvDockWidget> dock = addDock();
        titleButtons(dock).at(1)->click();
        QVERIFY(dock->isFloating());
        delete dock.data();
        // Longer than the 200 ms of the store, so a call still bound to the deleted dock would run
        // during this wait.
        QTest::qWait(300);
        QVERIFY(!dock);
    }

    // The fade runs from the palette's highlight to the window colour the dock found when it was
    // built. It is checked near the middle, at a restart and at rest.
    void flash()
    {
        const QPalette original = QApplication::palette();
        // The palette belongs to the whole application. The guard puts it back even when a failed
        // check leaves the function early.
        auto restore = qScopeGuard([&] { QApplication::setPalette(original); });
        QPalette palette = original;
        palette.setColor(QPalette::Window, QColor(40, 40, 40));
        palette.setColor(QPalette::Highlight, QColor(240, 160, 20));
        QApplication::setPalette(palette);
        // Built after the palette is set, because the resting colour, here 40, 40, 40, is taken at
        // construction.
        auto *dock = addDock();
        // Direct children only, so that a timer inside the title bar or the content is not taken
        // for the flash timer.
        QTimer *timer = dock->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 10);

        // A theme change after construction does not move the resting colour.
        palette.setColor(QPalette::Window, QColor(200, 200, 200));
        QApplication::setPalette(palette);

        // The fade lasts 500 ms of wall time; a wait that a busy machine stretches past its end
        // shows no middle, so it is tried again (three tries).
        QColor halfway;
        for (int attempt = 0; attempt < 3; ++attempt) {
            QElapsedTimer sinceFlash;
            sinceFlash.start();
            dock->flash();
            QTest::qWait(250);
            halfway = dock->palette().color(QPalette::Window);
            // Below 450 ms the colour was read before the end of the fade at 500 ms, so the sample
            // counts.
            if (sinceFlash.elapsed() < 450)
                break;
        }
        // A straight fade from 240, 160, 20 to 40, 40, 40 would be at 140, 100, 30 halfway. Red
        // and green fall while blue rises, so each channel must lie strictly between its two ends.
        QVERIFY2(halfway.red() < 240 && halfway.red() > 40 && halfway.green() < 160 && halfway.green() > 40 &&
                     halfway.blue() > 20 && halfway.blue() < 40,
                 qPrintable(halfway.name()));
        QVERIFY(timer->isActive());

        dock->flash(); // starts again at the highlight
        // Called directly instead of waiting for the timer, so hardly any time passes before the
        // colour is read. In a straight fade red would fall from 240 to 230 in 25 ms.
        dock->slotFlashTimer();
        const QColor start = dock->palette().color(QPalette::Window);
        QVERIFY2(start.red() >= 230 && start.green() >= 150, qPrintable(start.name()));

        QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 2000);
        // The dock must end at the dark colour of its construction, not at the 200, 200, 200 set
        // later, and in all three colour groups.
        for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
            QCOMPARE(dock->palette().color(group, QPalette::Window), QColor(40, 40, 40));
    }

    void tabIcons()
    {
        auto *first = addDock();
        auto *second = new ZvDockWidget(QStringLiteral("Second"),
                                        writeIcon(m_scope->path(), "blue", QColor(30, 60, 220)), m_window.data());
        second->setWidget(new QLabel(QStringLiteral("second")));
        m_window->addDockWidget(Qt::LeftDockWidgetArea, second);
        second->setFloating(false);
        // Stacks the two docks in one place, which makes the main window create a tab bar for
        // them.
        m_window->tabifyDockWidget(first, second);
        QTest::qWait(50);

        QTabBar *tabBar = nullptr;
        // The assignment is part of the condition, so the bar is looked up again at each try until
        // it has both tabs.
        QTRY_VERIFY((tabBar = dockTabBar()) && tabBar->count() == 2);
        for (int i = 0; i < tabBar->count(); ++i) {
            // QMainWindow keeps the dock's address as a number in the tab's data. The pointer is
            // just compared with the two known docks, not followed.
            auto *dock = reinterpret_cast<ZvDockWidget *>(tabBar->tabData(i).value<quintptr>());
            QVERIFY(dock == first || dock == second);
            QVERIFY(!tabBar->tabIcon(i).isNull());
            const QImage shown = tabBar->tabIcon(i).pixmap(QSize(32, 32), 1.0).toImage();
            // Three quarters across and down, (24, 24) in a 32 pixel icon, misses the white corner
            // that ends at 7.
            const QColor centre = QColor(shown.pixel(shown.width() * 3 / 4, shown.height() * 3 / 4));
            QCOMPARE(centre, dock == first ? QColor(200, 40, 40) : QColor(30, 60, 220));
        }
    }

    // Derived docks put their tools between the title and the buttons.
    void toolLayout()
    {
        auto *dock = addDock();
        auto *tool = new QPushButton(QStringLiteral("Tool"));
        // The button has no parent yet; adding it to the layout hands it to the title bar, which
        // then owns it.
        dock->toolLayout()->addWidget(tool);
        // A layout shows a newly added child from the event loop, so the tool is not visible at
        // once.
        QTRY_VERIFY(tool->isVisible());
        QCOMPARE(tool->parentWidget(), dock->titleBarWidget());
        const QList<QPushButton *> buttons = titleButtons(dock);
        QCOMPARE(buttons.size(), 4);
        QCOMPARE(buttons.first(), tool);
        // With the tool first, index 1 is maximise and 2 is detach. The docked dock hides
        // maximise, so detach is the first visible button after the tool.
        QVERIFY(tool->geometry().right() < buttons.at(2)->x());
        QLabel *title = nullptr;
        for (QLabel *label : dock->titleBarWidget()->findChildren<QLabel *>()) {
            if (label->text() == QStringLiteral("History"))
                title = label;
        }
        QVERIFY(title);
        QVERIFY(tool->x() > title->geometry().right());
    }

private:
    // Needs the window made by init(). The window owns the returned dock, so a test may use it
    // until cleanup() or until it deletes the dock itself.
    ZvDockWidget *addDock()
    {
        auto *dock = new ZvDockWidget(QStringLiteral("History"), m_iconPath, m_window.data());
        dock->setWidget(new QLabel(QStringLiteral("content")));
        m_window->addDockWidget(Qt::LeftDockWidgetArea, dock);
        // A dock starts as a window; its owner docks it as it restores the layout.
        dock->setFloating(false);
        m_window->show();
        // A warning, because QVERIFY returns without a value and cannot be used in a function that
        // returns a pointer.
        if (!QTest::qWaitForWindowExposed(m_window.data()))
            qWarning("main window not exposed");
        return dock;
    }

    QTabBar *dockTabBar() const
    {
        // Looks at the window's own bars, not at those inside its widgets, and passes over hidden
        // or empty ones. Null means that no tabs are shown yet.
        for (QTabBar *bar : m_window->findChildren<QTabBar *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (bar->isVisible() && bar->count() > 0)
                return bar;
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so a window still left would go before the settings
    // scope.
    QScopedPointer<TestSettingsScope> m_scope;
    QScopedPointer<QMainWindow> m_window;
    QString m_iconPath;
};

int main(int argc, char **argv)
{
    // The application must exist before any widget, and zvApp must point to it before the tests
    // call it.
    TestApplication app(argc, argv);
    zvApp = &app;
    TestZvDockWidget test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zvdockwidget.moc"
