/*
 * Checks what ZvCustomStyle passes on to its base style when a menu item is drawn. The first two
 * tests put a recording style underneath, call drawControl directly and compare the recorded
 * option with the one they sent. The accessible name of the menu decides whether the item's left
 * edge is moved. The last test goes through the application style and renders a real menu instead.
 */
#include "app/gui/zvcustomstyle.h"

#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QtTest>

namespace {

// The base style: records what it is asked to draw.
class RecordingStyle : public QProxyStyle
{
public:
    // QProxyStyle takes ownership of the style it is given, so the fusion instance lives as long
    // as the recorder.
    RecordingStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("fusion")))
    {
    }
    mutable QList<QStyleOptionMenuItem> menuItems;
    mutable QList<ControlElement> elements;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        elements << element;
        // The cast gives null for an option of another type, so such a call adds to elements but
        // not to menuItems.
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option))
            menuItems << *item;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

class TestZvCustomStyle : public QObject
{
    Q_OBJECT
private slots:
    void categoriesMenu_data()
    {
        QTest::addColumn<QString>("menuName");
        QTest::addColumn<bool>("shifted");
        QTest::newRow("categoriesMenu") << "categoriesMenu" << true;
        QTest::newRow("other menu") << "fileMenu" << false;
    }

    void categoriesMenu()
    {
        QFETCH(QString, menuName);
        QFETCH(bool, shifted);
        auto *base = new RecordingStyle;
        ZvCustomStyle style(base);
        QMenu menu;
        menu.setAccessibleName(menuName);
        QStyleOptionMenuItem option;
        option.initFrom(&menu);
        // The rectangle starts at 10 rather than 0, so that an absolute left edge can be told from
        // one shifted relative to the option.
        option.rect = QRect(10, 0, 200, 20);
        option.text = QStringLiteral("Entry");
        option.menuItemType = QStyleOptionMenuItem::Normal;
        QImage image(240, 20, QImage::Format_ARGB32);
        QPainter painter(&image);
        style.drawControl(QStyle::CE_MenuItem, &option, &painter, &menu);
        QCOMPARE(base->menuItems.size(), 1);
        // With a small icon size of 16 the expected left edge is -(16 + 4) = -20, whatever the
        // option's own left was. The right edge stays at 10 + 200 - 1 = 209, so the item grows to
        // the left and does not move.
        const int left = -(base->pixelMetric(QStyle::PM_SmallIconSize, &option, &menu) + 4);
        QCOMPARE(base->menuItems.first().rect.left(), shifted ? left : 10);
        QCOMPARE(base->menuItems.first().rect.right(), option.rect.right());
        QCOMPARE(base->menuItems.first().text, option.text);
    }

    void invalidOptionDrawsDefault()
    {
        auto *base = new RecordingStyle;
        ZvCustomStyle style(base);
        QMenu menu;
        menu.setAccessibleName(QStringLiteral("categoriesMenu"));
        QStyleOption plain;
        plain.rect = QRect(0, 0, 50, 20);
        QImage image(60, 20, QImage::Format_ARGB32);
        QPainter painter(&image);
        style.drawControl(QStyle::CE_MenuItem, &plain, &painter, &menu);
        QCOMPARE(base->menuItems.size(), 1);
        // The base still gets one menu item option, but a default-constructed one: the 50x20
        // rectangle of the plain option is not carried over.
        QCOMPARE(base->menuItems.first().rect, QStyleOptionMenuItem().rect);
        // Other elements pass straight through.
        style.drawControl(QStyle::CE_PushButton, &plain, &painter, &menu);
        QCOMPARE(base->elements.last(), QStyle::CE_PushButton);
        QCOMPARE(base->menuItems.size(), 1);
    }

    void realMenuPaints()
    {
        QApplication::setStyle(new ZvCustomStyle(QStyleFactory::create(QStringLiteral("fusion"))));
        QMenu menu;
        menu.setAccessibleName(QStringLiteral("categoriesMenu"));
        menu.addAction(QStringLiteral("Buttons"));
        menu.addAction(QStringLiteral("Images"));
        // grab() renders the menu into a pixmap without showing it, so no popup or event loop is
        // needed.
        const QImage image = menu.grab().toImage();
        QVERIFY(!image.isNull());
    }
};

QTEST_MAIN(TestZvCustomStyle)
#include "tst_zvcustomstyle.moc"
