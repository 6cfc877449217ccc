/*
 * Drives the widgets that show and edit camera settings, using a fake camera and fake settings.
 * Values travel both ways: a report from the camera moves the widget, and a choice in the widget
 * is written to the setting, but a report must not come back as a write. Other cases cover binding
 * to another setting, deleting a bound one, battery pictures, the painted exposure scale, and a
 * combo box changed by dragging or by arrow buttons. Painting is judged by grabbing the widget and
 * counting dark pixels in fixed rectangles.
 */
#include "support/apptesting.h"
#include "support/cameratesting.h"
#include "support/widgetstesting.h"

#include "camera/widgets/zvcamerapropertywidgets.h"
#include "imagehelpers/zvimagehelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// Many expectations below are indices into this list: 100 is 0, 200 is 1, 400 is 2 and 800 is 3.
const QList<QVariant> kFourValues = { 100, 200, 400, 800 };

// Dark pixels of a grab inside a rectangle.
int darkPixels(const QImage &image, const QRect &area)
{
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, so <= visits
    // exactly width times height pixels. The area must lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                ++n;
    return n;
}

void dragBy(QComboBox *box, int dx)
{
    // The drag starts near the left edge, on the text, because a press on the arrow part opens the
    // popup instead.
    const QPoint start(5, box->height() / 2);
    sendMouse(box, QEvent::MouseButtonPress, Qt::LeftButton, start);
    const QPoint to = start + QPoint(dx, 0);
    // A move event names no button of its own; the held left button goes in the buttons argument.
    // The whole distance arrives in one move, so the box has to work out several steps from a
    // single event.
    QMouseEvent move(QEvent::MouseMove, to, box->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    sendMouse(box, QEvent::MouseButtonRelease, Qt::LeftButton, to);
}

} // namespace

class TestZvCameraPropertyWidgets : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so every test works inside the same settings scope, which
    // is destroyed together with the test object.
    void initTestCase() { m_settings.reset(new TestSettingsScope); }

    void rowStates_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("withCamera");
        QTest::addColumn<bool>("withSetting");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("boxShown");
        // The label tells two empty states apart: "-" when there is no camera, "n/a" when the
        // camera lacks the setting. The combo box appears only if the row is editable and the
        // setting is writable.
        QTest::newRow("no setting, no camera") << true << false << false << false << "-" << false;
        QTest::newRow("camera without the setting") << true << true << false << false << "n/a" << false;
        QTest::newRow("read-only") << true << true << true << true << "ISO 200" << false;
        QTest::newRow("writable, editable") << true << true << true << false << QString() << true;
        QTest::newRow("writable, not editable") << false << true << true << false << "ISO 200" << false;
    }
    void rowStates()
    {
        QFETCH(bool, editable);
        QFETCH(bool, withCamera);
        QFETCH(bool, withSetting);
        QFETCH(bool, readOnly);
        FakeCamera camera;
        // Created in every case, even when it is not bound, so the final check on writes applies
        // to all rows of the table.
        FakeCameraProperty setting(&camera, kFourValues, 200, readOnly);
        setting.prefix = QStringLiteral("ISO ");
        ZvCameraPropertyWidget row(editable);
        row.connectCameraProperty(withSetting ? &setting : nullptr, withCamera ? &camera : nullptr);
        row.show();
        QFETCH(bool, boxShown);
        QCOMPARE(!row.label()->isHidden(), !boxShown);
        if (!boxShown)
            QTEST(row.label()->text(), "label");
        // The pointer is tested because a row may have no combo box. Where one exists but stays
        // hidden, it must also be empty.
        if (row.comboBox()) {
            QCOMPARE(!row.comboBox()->isHidden(), boxShown);
            QCOMPARE(row.comboBox()->count(), boxShown ? 4 : 0);
            if (boxShown) {
                QCOMPARE(row.comboBox()->currentIndex(), 1);
                QCOMPARE(row.comboBox()->itemText(3), QStringLiteral("ISO 800"));
            }
        }
        QVERIFY(setting.writes.isEmpty());
    }

    void readOnlyRowBecomesEditableOnChangedEnum()
    {
        FakeCamera camera;
        FakeCameraProperty setting(&camera, {}, 3, true);
        ZvCameraPropertyWidgetWB row(true);
        row.connectCameraProperty(&setting, &camera);
        QVERIFY(row.comboBox()->isHidden());
        // The list arrives after binding, and that alone has to replace the label with a filled
        // box. The value 3 was there from the start and is now found at index 2.
        setting.reportEnum({ 1, 2, 3 }, false);
        QVERIFY(!row.comboBox()->isHidden());
        QCOMPARE(row.comboBox()->count(), 3);
        QCOMPARE(row.comboBox()->currentIndex(), 2);
        QVERIFY(setting.writes.isEmpty());
    }

    void boxesShowTextsOnly()
    {
        // A setting with pictures: the rows still show texts only.
        struct PictureSetting : FakeCameraProperty
        {
            using FakeCameraProperty::FakeCameraProperty;
            QIcon getIcon(QVariant) override { return QIcon(QStringLiteral(":/images/wb_daylight.png")); }
        };
        FakeCamera camera;
        PictureSetting setting(&camera, { 1, 2 }, 1);
        // Shows that the setting does offer a picture, so the null item icons below are the row's
        // doing and not the result of an icon that failed to load.
        QVERIFY(!setting.getIcon(1).isNull());
        ZvCameraPropertyWidgetProgramMode row;
        row.connectCameraProperty(&setting, &camera);
        QCOMPARE(row.comboBox()->count(), 2);
        QVERIFY(row.comboBox()->itemIcon(0).isNull());
        QVERIFY(row.comboBox()->itemIcon(1).isNull());
    }

    void noEcho()
    {
        FakeCamera camera;
        FakeCameraProperty setting(&camera, kFourValues, 200);
        ZvCameraPropertyWidget row(true);
        row.connectCameraProperty(&setting, &camera);
        QVERIFY(setting.writes.isEmpty()); // filling wrote nothing

        // Outside an update, a change of index counts as a choice and is written: index 3 gives
        // 800.
        row.comboBox()->setCurrentIndex(3); // the user's choice
        QCOMPARE(setting.writes, (QList<QVariant>{ 800 }));

        // The box moves to index 0, which emits the same signal as a user's choice, yet the number
        // of writes stays at one.
        setting.reportFromCamera(100); // the camera's own change
        QCOMPARE(row.comboBox()->currentIndex(), 0);
        QCOMPARE(setting.writes.size(), 1);
        QVERIFY(!camera.isUpdating());
    }

    void secondBindingDropsTheFirst()
    {
        FakeCamera camera;
        FakeCameraProperty first(&camera, kFourValues, 200);
        FakeCameraProperty second(&camera, kFourValues, 400);
        ZvCameraPropertyWidgetQuickCombobox quick;
        ZvCameraPropertyWidget row(true);
        row.connectCameraProperty(&first, &camera);
        // Binding the same setting twice before replacing it would expose a duplicate connection
        // that survives the change to the second setting.
        row.connectCameraProperty(&first, &camera);
        row.connectCameraProperty(&second, &camera);
        quick.connectCameraProperty(&first, &camera);
        quick.connectCameraProperty(&second, &camera);

        // 800 would move a box that still listened to index 3; both stay at 2, the place of the
        // second setting's 400.
        first.reportFromCamera(800); // an old setting no longer drives the rows
        QCOMPARE(row.comboBox()->currentIndex(), 2);
        QCOMPARE(quick.quickComboBox()->currentIndex(), 2);

        row.comboBox()->setCurrentIndex(0);
        quick.quickComboBox()->setCurrentIndex(3);
        QVERIFY(first.writes.isEmpty());
        QCOMPARE(second.writes, (QList<QVariant>{ 100, 800 })); // each choice written once
    }

    void settingDestroyedWhileBound()
    {
        // Declared before the rows and therefore destroyed after them, so the camera outlives
        // everything bound to it.
        FakeCamera camera;
        auto *setting = new FakeCameraProperty(&camera, kFourValues, 200);
        ZvCameraPropertyWidget row(true);
        ZvCameraPropertyWidgetQuickCombobox quick;
        ZvCameraPropertyWidgetBattery battery;
        row.connectCameraProperty(setting, &camera);
        quick.connectCameraProperty(setting, &camera);
        battery.connectCameraProperty(setting, &camera);
        // Nothing else is called on the rows: the deletion itself must make them drop their
        // pointer and return to the "n/a" state, as the camera is still bound.
        delete setting;

        QVERIFY(row.cameraProperty() == nullptr);
        QCOMPARE(row.label()->text(), QStringLiteral("n/a"));
        QVERIFY(row.comboBox()->isHidden());
        QCOMPARE(quick.label()->text(), QStringLiteral("n/a"));
        QVERIFY(quick.quickComboBox()->isHidden());
        QVERIFY(battery.iconLabel()->isHidden());
        // Rebuilding again touches nothing that is gone.
        row.setupWidget();
        quick.setupWidget();
        battery.setupWidget();
    }

    void batteryIcons_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("icon");
        // Each pair lies on either side of a limit, and the limit belongs to the lower picture: 25
        // shows picture 1 and 26 shows picture 2.
        const int levels[] = { 5, 6, 25, 26, 50, 51, 75, 76 };
        const int icons[] = { 0, 1, 1, 2, 2, 3, 3, 4 };
        for (int i = 0; i < 8; ++i)
            QTest::addRow("%d", levels[i]) << levels[i] << icons[i];
    }
    void batteryIcons()
    {
        QFETCH(int, level);
        QFETCH(int, icon);
        FakeCamera camera;
        FakeCameraProperty setting(&camera, {}, level, true);
        ZvCameraPropertyWidgetBattery row;
        row.connectCameraProperty(&setting, &camera);
        QVERIFY(!row.iconLabel()->isHidden());
        // Built with the same helper and for the same widget as the comparison needs, so the
        // expected picture has the row's pixel density.
        const QImage expected =
            zvHiDPIPixmap(&row, QStringLiteral(":/images/battery_%1.png").arg(icon), QSize(28, 28), false).toImage();
        // Two null images compare equal, so a picture that failed to load must be ruled out first.
        QVERIFY(!expected.isNull());
        QCOMPARE(row.iconLabel()->pixmap().toImage(), expected);

        ZvCameraPropertyWidgetBattery unbound;
        unbound.connectCameraProperty(nullptr, &camera);
        QVERIFY(unbound.iconLabel()->isHidden());
    }

    void exposureScale_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QRect>("darkArea");
        QTest::addColumn<QRect>("lightArea");
        // The centre is x 70; the scale's ends 10 and 130; the widget's edge 140. The light areas
        // lie where the marker of the neighbouring case would be, below the guide line (row 20).
        QTest::newRow("0.005: up at the centre") << 0.005f << QRect(68, 20, 5, 2) << QRect(74, 17, 6, 7);
        QTest::newRow("-0.005: left at the centre") << -0.005f << QRect(71, 19, 2, 3) << QRect(62, 17, 7, 7);
        // +2 is the last value drawn on the scale itself, with dark pixels at x 127 and 128.
        // Anything above it, such as +2.3, moves out to the widget's edge, at 133 and 134.
        QTest::newRow("+2: right at the scale's end") << 2.0f << QRect(127, 19, 2, 3) << QRect(133, 17, 6, 7);
        QTest::newRow("+2.3: at the edge") << 2.3f << QRect(133, 19, 2, 3) << QRect(127, 22, 3, 2);
        // Comparisons with NaN are false, so it needs a defined place of its own; it shares the
        // areas of +2.3.
        QTest::newRow("nan: at the edge")
            << std::numeric_limits<float>::quiet_NaN() << QRect(133, 19, 2, 3) << QRect(127, 22, 3, 2);
        QTest::newRow("-3: at the left edge") << -3.0f << QRect(5, 19, 2, 3) << QRect(11, 22, 3, 2);
    }
    void exposureScale()
    {
        QFETCH(float, value);
        QFETCH(QRect, darkArea);
        QFETCH(QRect, lightArea);
        ZvExposureIndicatorWidget scale;
        QCOMPARE(scale.size(), QSize(140, 25));
        const QImage empty = scale.grab().toImage();
        QCOMPARE(darkPixels(empty, QRect(0, 17, 140, 8)), 0); // no marker before a value
        scale.setValue(value);
        const QImage image = scale.grab().toImage();
        // Every pixel of the area must be dark: a 5 by 2 rectangle needs a count of 10, so a
        // marker shifted by a pixel or pointing another way fails.
        QCOMPARE(darkPixels(image, darkArea), darkArea.width() * darkArea.height());
        QCOMPARE(darkPixels(image, lightArea), 0);
    }

    void exposureGuideLine()
    {
        ZvExposureIndicatorWidget scale;
        scale.setValue(-0.005f);
        QImage image = scale.grab().toImage();
        QCOMPARE(darkPixels(image, QRect(50, 19, 19, 3)), 0); // guide only from the centre to the marker
        scale.setValue(2.0f);
        image = scale.grab().toImage();
        const int guide = darkPixels(image, QRect(75, 20, 45, 1));
        QVERIFY2(guide > 5 && guide < 45, qPrintable(QString::number(guide))); // dotted
    }

    void exposureRowShowsTheValueAtBinding()
    {
        FakeCamera camera;
        FakeCameraProperty setting(&camera, {}, 1.5, true);
        ZvCameraPropertyWidgetExposureIndicator row;
        row.connectCameraProperty(nullptr, &camera);
        QVERIFY(row.indicator()->isHidden());
        // The same row is rebound from nothing to a setting, and the indicator must show 1.5 at
        // once, without waiting for a report. Both 1.5 and -0.5 are exact as float, so comparing
        // for equality works.
        row.connectCameraProperty(&setting, &camera);
        QVERIFY(!row.indicator()->isHidden());
        QVERIFY(row.indicator()->hasValue());
        QCOMPARE(row.indicator()->value(), 1.5f);
        setting.reportFromCamera(-0.5);
        QCOMPARE(row.indicator()->value(), -0.5f);
    }

    void quickDrag_data()
    {
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("expected");
        // The rows fit one step for each full 5 pixels, with the rest dropped: -12 gives two steps
        // back, from 3 to 1. Long drags stop at the first or last entry instead of wrapping round.
        QTest::newRow("4 px: nothing") << false << 2 << 4 << 2;
        QTest::newRow("5 px: one") << false << 2 << 5 << 3;
        QTest::newRow("-12 px: two back") << false << 3 << -12 << 1;
        QTest::newRow("far right: last") << false << 1 << 400 << 4;
        QTest::newRow("far left: first") << false << 3 << -400 << 0;
        QTest::newRow("inverted 5 px: one back") << true << 2 << 5 << 1;
    }
    void quickDrag()
    {
        QFETCH(bool, inverted);
        QFETCH(int, start);
        QFETCH(int, dx);
        ZvQuickAccessCombobox box;
        box.addItems({ "a", "b", "c", "d", "e" });
        box.resize(120, 26);
        box.setInverted(inverted);
        box.setCurrentIndex(start);
        dragBy(&box, dx);
        QTEST(box.currentIndex(), "expected");
        // A press on the text starts a drag, so the list must not open.
        QVERIFY(!box.view()->isVisible());
    }

    void quickArrowPartOpensThePopupAndCursor()
    {
        ZvQuickAccessCombobox box;
        box.addItems({ "a", "b" });
        box.resize(120, 26);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(box.arrowWidth() > 0);
        const QPoint text(10, 13);
        // No button is held, so this is plain hovering: the cursor alone tells the user that the
        // text part can be dragged and the arrow part clicked.
        QMouseEvent hover(QEvent::MouseMove, text, box.mapToGlobal(text), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&box, &hover);
        QCOMPARE(box.cursor().shape(), Qt::SizeHorCursor);
        const QPoint arrow(box.width() - box.arrowWidth() / 2, 13);
        QMouseEvent hoverArrow(QEvent::MouseMove, arrow, box.mapToGlobal(arrow), Qt::NoButton, Qt::NoButton,
                               Qt::NoModifier);
        QApplication::sendEvent(&box, &hoverArrow);
        QCOMPARE(box.cursor().shape(), Qt::ArrowCursor);
        sendMouse(&box, QEvent::MouseButtonPress, Qt::LeftButton, arrow);
        // The popup may become visible only after further events, so the check is repeated until
        // it holds or times out.
        QTRY_VERIFY(box.view()->isVisible());
        box.hidePopup();
    }

    void quickArrows()
    {
        using Arrow = ZvCameraPropertyWidgetQuickCombobox::Arrow;
        FakeCamera camera;
        FakeCameraProperty setting(&camera, kFourValues, 800);
        ZvCameraPropertyWidgetQuickCombobox row;
        row.connectCameraProperty(&setting, &camera);
        // Copies of a QIcon share a cacheKey, so this asks whether the button holds the very icon
        // the row keeps for that arrow, without comparing pixels.
        auto showing = [&](QPushButton *button, Arrow arrow) {
            return button->icon().cacheKey() == row.arrowIcon(arrow).cacheKey();
        };
        QVERIFY(setting.writes.isEmpty());
        QCOMPARE(row.quickComboBox()->currentIndex(), 3);
        QVERIFY(showing(row.rightButton(), Arrow::RightDisabled));
        QVERIFY(showing(row.leftButton(), Arrow::Left));

        // Past the end: nothing changes.
        QTest::mousePress(row.rightButton(), Qt::LeftButton);
        QTest::mouseRelease(row.rightButton(), Qt::LeftButton);
        QCOMPARE(row.quickComboBox()->currentIndex(), 3);
        QVERIFY(setting.writes.isEmpty());
        QVERIFY(showing(row.rightButton(), Arrow::RightDisabled));

        // Stepping on press writes the value once.
        QTest::mousePress(row.leftButton(), Qt::LeftButton);
        // The step is complete on press, before the release, and the single 400 in the list shows
        // that box and button do not both write it.
        QCOMPARE(row.quickComboBox()->currentIndex(), 2);
        QCOMPARE(setting.writes, (QList<QVariant>{ 400 }));
        QTest::mouseRelease(row.leftButton(), Qt::LeftButton);
        QVERIFY(showing(row.rightButton(), Arrow::Right));

        // A jump to the first entry; then to the last through the box.
        row.quickComboBox()->setCurrentIndex(0);
        QVERIFY(showing(row.leftButton(), Arrow::LeftDisabled));
        QVERIFY(showing(row.rightButton(), Arrow::Right));
        row.quickComboBox()->setCurrentIndex(3);
        QVERIFY(showing(row.leftButton(), Arrow::Left));

        // Inverted: the right button steps to lower indices.
        row.setInverted(true);
        // At index 3 the inverted left button would step upwards past the end, so it is now the
        // one shown as disabled.
        QVERIFY(showing(row.leftButton(), Arrow::LeftDisabled));
        row.rightPressed();
        QCOMPARE(row.quickComboBox()->currentIndex(), 2);
        // The argument is a direction, not an index offset: while inverted, -1 raises the index
        // from 2 to 3.
        row.changeIndex(-1);
        QCOMPARE(row.quickComboBox()->currentIndex(), 3);

        // A list of one entry: neither arrow steps.
        setting.reportEnum({ 100 }, false);
        // Set directly, without a report, so the row learns of the new value only through the
        // setupWidget() call that follows.
        setting.current = 100;
        row.setupWidget();
        row.setInverted(false);
        QCOMPARE(row.quickComboBox()->count(), 1);
        row.leftPressed();
        row.rightPressed();
        QCOMPARE(row.quickComboBox()->currentIndex(), 0);
        QVERIFY(showing(row.leftButton(), Arrow::LeftDisabled));
        QVERIFY(showing(row.rightButton(), Arrow::Right));
    }

    void quickArrowThemes()
    {
        using Arrow = ZvCameraPropertyWidgetQuickCombobox::Arrow;
        // With the key absent the dark theme applies. Each widget takes its theme when
        // constructed, so the key must change between the two constructions, and removing it
        // afterwards does not alter the light one.
        QSettings().remove(QStringLiteral("general/darktheme"));
        ZvCameraPropertyWidgetQuickCombobox dark;
        QSettings().setValue(QStringLiteral("general/darktheme"), false);
        ZvCameraPropertyWidgetQuickCombobox light;
        QSettings().remove(QStringLiteral("general/darktheme"));

        const QImage disabled(QStringLiteral(":/images/arrow_right_disabled.png"));
        const QImage white(QStringLiteral(":/images/arrow_right_white.png"));
        const QImage plain(QStringLiteral(":/images/arrow_right.png"));
        // Null images would compare equal and hide a resource that did not load.
        QVERIFY(!disabled.isNull() && !white.isNull() && !plain.isNull());
        QCOMPARE(dark.arrowImage(Arrow::Right), white);
        QCOMPARE(light.arrowImage(Arrow::Right), plain);
        QCOMPARE(light.arrowImage(Arrow::RightDisabled), disabled);
        // Left arrows are the right ones mirrored horizontally.
        QCOMPARE(dark.arrowImage(Arrow::Left), white.mirrored(true, false));

        // The disabled dark arrow at 0.3 of its alpha.
        const QImage faded = dark.arrowImage(Arrow::RightDisabled).convertToFormat(QImage::Format_ARGB32);
        const QImage source = disabled.convertToFormat(QImage::Format_ARGB32);
        const QPoint opaque(source.width() / 2 - 2, source.height() / 2);
        // Confirms that the sampled point is fully opaque in the source. The faded value is then
        // 255 * 0.3 = 76.5, cut to 76.
        QCOMPARE(qAlpha(source.pixel(opaque)), 255);
        QCOMPARE(qAlpha(faded.pixel(opaque)), int(255 * 0.3f));
    }

private:
    std::unique_ptr<TestSettingsScope> m_settings;
};

// Widgets need a QApplication, which this macro creates before running the tests. The moc include
// below is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestZvCameraPropertyWidgets)
#include "tst_zvcamerapropertywidgets.moc"
