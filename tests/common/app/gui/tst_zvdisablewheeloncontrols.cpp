/*
 * Checks that a wheel notch over an unfocused spin box or combo box scrolls the surrounding area
 * and leaves the value alone, while a focused control takes the wheel itself. The filter is
 * installed on the application once, before the first test, and so sees the events of the widgets
 * in each test. Wheel events are built by hand and passed to notify(), and the outcome is read
 * from the control's value and the scroll bar.
 */
#include "app/gui/zvdisablewheeloncontrols.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QVBoxLayout>
#include <QtTest>

class TestZvDisableWheelOnControls : public QObject
{
    Q_OBJECT
private:
    // One notch down over the widget's centre, delivered the way the window system would.
    static void wheel(QWidget *widget)
    {
        // The event needs the same point twice, in widget and in global coordinates.
        const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
        QWheelEvent event(local, widget->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Only spontaneous wheel events travel on to the parents; sendEvent() would
        // clear the flag.
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(widget, &event);
    }

    // Gives one number to compare for both kinds of control. A widget that is not a spin box must
    // be a combo box, as the second cast is used without a check.
    static int valueOf(QWidget *control)
    {
        if (auto *spin = qobject_cast<QSpinBox *>(control))
            return spin->value();
        return qobject_cast<QComboBox *>(control)->currentIndex();
    }

private slots:
    void initTestCase() { qApp->installEventFilter(new ZvDisableWheelOnControls(qApp)); }

    void wheelScrollsUntilClicked_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("spin box") << "spin";
        QTest::newRow("combo box") << "combo";
    }

    void wheelScrollsUntilClicked()
    {
        QFETCH(QString, kind);
        QScrollArea area;
        area.resize(300, 200);
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        QWidget *control = nullptr;
        if (kind == QLatin1String("spin")) {
            auto *spin = new QSpinBox;
            spin->setRange(0, 100);
            // The start lies inside the range (50 of 0 to 100, or index 1 of 0 to 2 below), so a
            // notch in either direction would show as a change.
            spin->setValue(50);
            control = spin;
        } else {
            auto *combo = new QComboBox;
            combo->addItems({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
            combo->setCurrentIndex(1);
            control = combo;
        }
        auto *other = new QLineEdit;
        layout->addWidget(other);
        layout->addWidget(control);
        // Makes the content far taller than the 200 pixel area; without it the scroll bar would
        // have no range to move in.
        layout->addSpacing(2000);
        area.setWidget(content);
        area.show();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        // The focus is parked on the line edit, because the first half of the test depends on the
        // control not having it.
        other->setFocus();
        QVERIFY(!control->hasFocus());

        const int before = valueOf(control);
        QScrollBar *bar = area.verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        QVERIFY2(bar->maximum() > 0, qPrintable(QString::number(bar->maximum())));
        wheel(control);
        QCOMPARE(valueOf(control), before);
        QVERIFY(bar->value() > 0);
        // Both controls start with Qt::WheelFocus, under which the wheel alone could give them the
        // focus; StrongFocus leaves only Tab and click.
        QCOMPARE(control->focusPolicy(), Qt::StrongFocus);

        // After a click the control has the focus and takes the wheel itself.
        const int scrolled = bar->value();
        // Five pixels from the left edge misses the spin box's arrows, which would change the
        // value by the click itself.
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(5, control->height() / 2));
        if (auto *combo = qobject_cast<QComboBox *>(control))
            combo->hidePopup();
        QTRY_VERIFY(control->hasFocus());
        wheel(control);
        QVERIFY(valueOf(control) != before);
        QCOMPARE(bar->value(), scrolled);
    }

    void otherWidgetsUntouched()
    {
        QLineEdit edit;
        edit.setFocusPolicy(Qt::ClickFocus);
        wheel(&edit);
        QCOMPARE(edit.focusPolicy(), Qt::ClickFocus);
    }
};

QTEST_MAIN(TestZvDisableWheelOnControls)
#include "tst_zvdisablewheeloncontrols.moc"
