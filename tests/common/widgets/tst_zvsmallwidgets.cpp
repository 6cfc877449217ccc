/*
 * Checks the small input and icon widgets: spin boxes that a click enables, rounding and angle
 * wrapping, a combo box with a stored default, clickable icons, a switch, and the pictures in the
 * resources. Methods ending in _data fill a table, and Qt Test runs the method of the same name
 * once for each row. The tests share two pieces of state, the application settings and the default
 * locale. init() resets both before every run, so a test may change them without putting them back
 * and must not rely on what another one stored.
 */
#include "imagehelpers/zvimagehelpers.h"
#include "support/widgetstesting.h"
#include "widgets/zvdefaultvaluecombobox.h"
#include "widgets/zvdoublespinbox.h"
#include "widgets/zvenabledoublespinbox.h"
#include "widgets/zvenablespinbox.h"
#include "widgets/zvinfoicon.h"
#include "widgets/zvpanspinbox.h"
#include "widgets/zvswitchwidget.h"
#include "widgets/zvwarningicon.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Runs the same steps for each spin box class, which needs a signalEnable signal. A failing check
// returns from this helper only, so the caller still goes on to the next class.
template <class SpinBox> void checkEnableOnClick()
{
    // The window owns the layout and, through it, both widgets, so nothing is deleted by hand.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *other = new QLineEdit;
    auto *spin = new SpinBox;
    layout->addWidget(other);
    layout->addWidget(spin);
    window.show();
    // The focus starts elsewhere, so the later check proves that the click moved it.
    other->setFocus();
    spin->setEnabled(false);
    QSignalSpy enabled(spin, &SpinBox::signalEnable);
    // Only the release is sent, so enabling must not depend on a press having come before it.
    sendMouse(spin, QEvent::MouseButtonRelease, Qt::LeftButton);
    QVERIFY(spin->isEnabled());
    // focusWidget() of the window names the child that has or would get the focus, so the check
    // holds even if the window is not active.
    QCOMPARE(window.focusWidget(), spin);
    QCOMPARE(enabled.count(), 1);
    // The box is enabled by now, so a second release must not emit the signal again.
    sendMouse(spin, QEvent::MouseButtonRelease, Qt::LeftButton);
    QCOMPARE(enabled.count(), 1);
}

// Brings pictures to one format, so that comparisons see only pixels and alpha can be read from
// every image.
QImage imageOf(const QPixmap &pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }

} // namespace

class TestZvSmallWidgets : public QObject
{
    Q_OBJECT
private:
    TestSettingsScope *m_settings = nullptr;

private slots:
    void initTestCase() { m_settings = new TestSettingsScope; }
    void cleanupTestCase() { delete m_settings; }
    void init()
    {
        // The combo box test starts by checking that no default is stored, which relies on this.
        QSettings().clear();
        // panFixup() switches to German; without the reset, later rows would read and write
        // decimals with a comma.
        QLocale::setDefault(QLocale::c());
    }

    void enableSpinBoxes()
    {
        checkEnableOnClick<ZvEnableSpinBox>();
        checkEnableOnClick<ZvEnableDoubleSpinBox>();
        checkEnableOnClick<ZvDoubleSpinBox>();
    }

    void doubleSpinBoxRounding_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::addColumn<int>("changes");
        // Halves go away from zero: 2.5 becomes 3, and in the next row -2.5 becomes -3.
        QTest::newRow("half up") << 0 << 0.0 << 2.5 << 3.0 << 1;
        QTest::newRow("half down") << 0 << 0.0 << -2.5 << -3.0 << 1;
        // 1.234 rounds to 1.23, which the box already holds, so no change is signalled.
        QTest::newRow("same after rounding") << 2 << 1.23 << 1.234 << 1.23 << 0;
        QTest::newRow("small change") << 2 << 1.23 << 1.236 << 1.24 << 1;
        QTest::newRow("beyond 32 bits") << 0 << 0.0 << 3000000000.4 << 3000000000.0 << 1;
        QTest::newRow("beyond 32 bits, negative") << 0 << 0.0 << -5000000000.5 << -5000000001.0 << 1;
        // Times 100 this is 12345678912.5, beyond a 32-bit integer. It rounds to 12345678913,
        // which is the start value 123456789.13 again, so nothing is signalled.
        QTest::newRow("beyond 32 bits with decimals") << 2 << 123456789.13 << 123456789.125 << 123456789.13 << 0;
        QTest::newRow("beyond 32 bits, changed") << 2 << 0.0 << 123456789.126 << 123456789.13 << 1;
        // The value is far outside the range and ends at the maximum of 1e12 set in the test.
        QTest::newRow("beyond 64 bits") << 0 << 0.0 << 1e30 << 1e12 << 1;
    }
    void doubleSpinBoxRounding()
    {
        QFETCH(int, decimals);
        QFETCH(double, start);
        QFETCH(double, value);
        QFETCH(double, expected);
        QFETCH(int, changes);
        ZvDoubleSpinBox spin;
        spin.setRange(-1e12, 1e12);
        spin.setDecimals(decimals);
        // The qualified call goes straight to the Qt base class, so the start value does not
        // depend on the setValue() under test. The spy is created afterwards and does not count
        // this change.
        spin.QDoubleSpinBox::setValue(start);
        QSignalSpy changed(&spin, &QDoubleSpinBox::valueChanged);
        spin.setValue(value);
        // QCOMPARE allows doubles a relative difference of about 1e-12. At 3000000000 that is
        // 0.003, so a value left at .4 would still fail.
        QCOMPARE(spin.value(), expected);
        QCOMPARE(changed.count(), changes);
    }

    void panSetValue_data()
    {
        QTest::addColumn<bool>("fixup");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        // 190 is above 180, so a full turn is taken off: 190 - 360 = -170.
        QTest::newRow("190") << true << 190.0 << -170.0;
        // -180 and 180 are the same direction, and only 180 is in the range. -180 lies below
        // -179.99 and gets 360 added.
        QTest::newRow("-180") << true << -180.0 << 180.0;
        // A single turn is taken off, 900 - 360 = 540, and the range then cuts this to 180.
        QTest::newRow("900: one step, then clamped") << true << 900.0 << 180.0;
        QTest::newRow("-45") << true << -45.0 << -45.0;
        QTest::newRow("off: 190 stays") << false << 190.0 << 190.0;
        QTest::newRow("off: clamped to the wide range") << false << 200000.0 << 100000.0;
    }
    void panSetValue()
    {
        QFETCH(bool, fixup);
        QFETCH(double, value);
        QFETCH(double, expected);
        ZvPanSpinBox pan;
        QCOMPARE(pan.suffix(), QString(QChar(0x00B0)));
        QCOMPARE(pan.decimals(), 2);
        QVERIFY(pan.wrapping());
        // The switch also changes the range, so it has to come before the limits and the value are
        // checked.
        pan.setDoValueFixup(fixup);
        QCOMPARE(pan.minimum(), fixup ? -179.99 : -100000.0);
        QCOMPARE(pan.maximum(), fixup ? 180.0 : 100000.0);
        pan.setValue(value);
        QCOMPARE(pan.value(), expected);
    }

    void panValidate_data()
    {
        QTest::addColumn<bool>("fixup");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("state");
        const QString deg(QChar(0x00B0));
        const int ok = QValidator::Acceptable;
        const int partly = QValidator::Intermediate;
        // The digits go and the sign stays, and the result is acceptable, whereas a sign typed
        // alone in the next row is only intermediate.
        QTest::newRow("-180 becomes a sign") << true << "-180" + deg << "-" + deg << ok;
        QTest::newRow("sign alone") << true << "+" + deg << "+" + deg << partly;
        // The extra digit is cut off, not rounded.
        QTest::newRow("third decimal dropped") << true << "12.345" + deg << "12.34" + deg << ok;
        // The comma passes although the default locale is C here, and the degree sign may be
        // missing.
        QTest::newRow("third decimal, comma, no suffix") << true << "12,345"
                                                         << "12,34" << ok;
        QTest::newRow("doubled separator") << true << "12..5" + deg << "12.5" + deg << ok;
        // Out of range is intermediate, not invalid, so the user can go on typing; fixup() later
        // turns 200 into -160.
        QTest::newRow("200") << true << "200" + deg << "200" + deg << partly;
        QTest::newRow("180 is in") << true << "180" + deg << "180" + deg << ok;
        QTest::newRow("just above 180") << true << "180.01" + deg << "180.01" + deg << partly;
        QTest::newRow("-179.99") << true << "-179.99" + deg << "-179.99" + deg << ok;
        // With the fixup off, even text that is no number passes unchanged.
        QTest::newRow("off: anything") << false << "abc..."
                                       << "abc..." << ok;
    }
    void panValidate()
    {
        QFETCH(bool, fixup);
        QFETCH(QString, input);
        QFETCH(QString, after);
        QFETCH(int, state);
        ZvPanSpinBox pan;
        pan.setDoValueFixup(fixup);
        // validate() takes text and cursor by reference and may rewrite both. Position 2 still
        // fits the shortest result, a sign and the degree sign, so it has to stay.
        int pos = 2;
        QCOMPARE(int(pan.validate(input, pos)), state);
        QCOMPARE(input, after);
        QCOMPARE(pos, 2);
    }

    void panFixup_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        const QString deg(QChar(0x00B0));
        // 200 - 360 = -160, written back with two decimals and the suffix.
        QTest::newRow("C: 200") << "C"
                                << "200" + deg << "-160.00" + deg;
        QTest::newRow("C: -190") << "C"
                                 << "-190" + deg << "170.00" + deg;
        QTest::newRow("German: 200") << "de_DE"
                                     << "200" + deg << "-160,00" + deg;
        // 12,5 is already in range, so only the missing decimal is filled in.
        QTest::newRow("German: comma") << "de_DE"
                                       << "12,5" + deg << "12,50" + deg;
    }
    void panFixup()
    {
        QFETCH(QString, locale);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // This has to come before the box is made, because a top-level widget starts out with the
        // default locale.
        QLocale::setDefault(QLocale(locale));
        ZvPanSpinBox pan;
        pan.fixup(input);
        QCOMPARE(input, expected);
        // With the fixup off, the text is left alone, although 200 was changed to -160 before.
        pan.setDoValueFixup(false);
        QString untouched = QStringLiteral("200");
        pan.fixup(untouched);
        QCOMPARE(untouched, QStringLiteral("200"));
    }

    void defaultValueComboBox()
    {
        ZvDefaultValueCombobox empty(QStringLiteral("format"));
        {
            // The inner scope ends this answerer before the next one is set up.
            MenuAnswerer menus(QStringLiteral("Set as Default"));
            sendContextMenu(&empty);
            // A box without items opens no menu, as there would be nothing to store.
            QCOMPARE(menus.shown, 0);
        }
        // Called directly, it must not store anything either, so no empty default appears under
        // the key.
        empty.setDefaultValue();
        QVERIFY(!QSettings().contains(QStringLiteral("defaultcomboboxes/format")));
        QVERIFY(!empty.defaultValue().isValid());

        ZvDefaultValueCombobox combo(QStringLiteral("format"));
        combo.addItem(QStringLiteral("JPEG"), QStringLiteral("jpg"));
        combo.addItem(QStringLiteral("PNG"), QStringLiteral("png"));
        combo.setCurrentIndex(1);
        {
            MenuAnswerer menus(QStringLiteral("Set as Default"));
            sendContextMenu(&combo);
            QCOMPARE(menus.entries, QStringList{ QStringLiteral("Set as Default") });
        }
        // What is stored is the item's data, neither the label "PNG" nor the index 1.
        QCOMPARE(QSettings().value(QStringLiteral("defaultcomboboxes/format")), QVariant(QStringLiteral("png")));

        ZvDefaultValueCombobox later(QStringLiteral("format"));
        later.addItem(QStringLiteral("JPEG"), QStringLiteral("jpg"));
        // The extra item moves PNG from index 1 to 2, so finding it there proves that the default
        // is looked up by its data and not by position.
        later.addItem(QStringLiteral("WebP"), QStringLiteral("webp"));
        later.addItem(QStringLiteral("PNG"), QStringLiteral("png"));
        QCOMPARE(later.currentIndex(), 0); // nothing restored until asked
        later.useDefaultValue();
        QCOMPARE(later.currentIndex(), 2);
        // "PNG" is the label of an item but the data of none, so the lookup must not fall back to
        // labels.
        QSettings().setValue(QStringLiteral("defaultcomboboxes/format"), QStringLiteral("PNG"));
        later.setCurrentIndex(0);
        later.useDefaultValue(); // exact, case-sensitive match only
        QCOMPARE(later.currentIndex(), 0);
    }

    void infoIcon_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<int>("cursor");
        const QString hint = QStringLiteral("(Click the info icon to see the documentation.)");
        QTest::newRow("no page") << "Explains"
                                 << ""
                                 << "Explains" << int(Qt::WhatsThisCursor);
        QTest::newRow("page") << "Explains"
                              << "hotspots"
                              << "Explains\n" + hint << int(Qt::PointingHandCursor);
        // Without a text the hint stands alone, with no empty line before it.
        QTest::newRow("page, no text") << ""
                                       << "hotspots" << hint << int(Qt::PointingHandCursor);
    }
    void infoIcon()
    {
        QFETCH(QString, text);
        QFETCH(QString, page);
        QFETCH(QString, tooltip);
        QFETCH(int, cursor);
        ZvInfoIcon icon(text, page, QStringLiteral("anchor"));
        QCOMPARE(icon.toolTip(), tooltip);
        QCOMPARE(int(icon.cursor().shape()), cursor);
        QCOMPARE(icon.helpPage, page);
        // The size is independent of the pixel ratio, so it stays 18 x 18 on a dense screen too.
        QCOMPARE(icon.pixmap().deviceIndependentSize(), QSizeF(18, 18));
        QSignalSpy clicked(&icon, &ZvInfoIcon::clicked);
        // The right button is used on purpose: the signal is not limited to left clicks.
        QTest::mouseClick(&icon, Qt::RightButton);
        QCOMPARE(clicked.count(), 1);
    }

    void warningIcon()
    {
        ZvWarningIcon icon(QStringLiteral("Too small"));
        // Both signals write to one list, so their order can be checked and not just their number.
        QStringList seen;
        connect(&icon, &ZvWarningIcon::fixMe, [&seen] { seen << QStringLiteral("fix"); });
        connect(&icon, &ZvWarningIcon::clicked, [&seen] { seen << QStringLiteral("click"); });
        QCOMPARE(icon.toolTip(), QStringLiteral("Too small"));
        QCOMPARE(icon.cursor().shape(), Qt::ArrowCursor);
        QTest::mouseClick(&icon, Qt::LeftButton);
        QCOMPARE(seen, QStringList{ QStringLiteral("click") });
        icon.setWarningText(QStringLiteral("Too small"), QStringLiteral("Click to enlarge."));
        QCOMPARE(icon.toolTip(), QStringLiteral("Too small\nClick to enlarge."));
        QCOMPARE(icon.cursor().shape(), Qt::PointingHandCursor);
        seen.clear();
        QTest::mouseClick(&icon, Qt::LeftButton);
        QCOMPARE(seen, (QStringList{ QStringLiteral("fix"), QStringLiteral("click") }));
        QCOMPARE(icon.pixmap().deviceIndependentSize(), QSizeF(18, 18));
    }

    void switchWidget()
    {
        ZvSwitchWidget toggle;
        QSignalSpy toggled(&toggle, &ZvSwitchWidget::toggled);
        const QImage off = imageOf(toggle.pixmap());
        toggle.setOn(true);
        const QImage on = imageOf(toggle.pixmap());
        QVERIFY(on != off);
        // setOn() changes the picture without a signal; only the two clicks below are counted.
        QCOMPARE(toggled.count(), 0);
        QTest::mouseClick(&toggle, Qt::LeftButton);
        QVERIFY(!toggle.isOn());
        QCOMPARE(imageOf(toggle.pixmap()), off);
        QTest::mouseClick(&toggle, Qt::RightButton);
        QVERIFY(toggle.isOn());
        QCOMPARE(toggled.count(), 2);
        // The signal carries the new state, here on after the second click.
        QCOMPARE(toggled.last().first().toBool(), true);
    }

    // Our own drawings, at both pixel ratios: sized for the ratio, with both drawn and clear pixels.
    void icons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("ratio");
        for (qreal ratio : { 1.0, 2.0 }) {
            // The ratio goes into the row name, as in "triangle @2", so that the names stay
            // distinct.
            const QString suffix = QStringLiteral(" @%1").arg(ratio);
            QTest::newRow(qPrintable("triangle" + suffix)) << "triangle" << QSize(12, 12) << ratio;
            QTest::newRow(qPrintable("solomode" + suffix)) << "solomode" << QSize(12, 12) << ratio;
            QTest::newRow(qPrintable("solomode_bright" + suffix)) << "solomode_bright" << QSize(12, 12) << ratio;
            QTest::newRow(qPrintable("about" + suffix)) << "about" << QSize(18, 18) << ratio;
            QTest::newRow(qPrintable("warning" + suffix)) << "warning" << QSize(18, 18) << ratio;
            QTest::newRow(qPrintable("switch_on" + suffix)) << "switch_on" << QSize(32, 32) << ratio;
            QTest::newRow(qPrintable("switch_off" + suffix)) << "switch_off" << QSize(32, 32) << ratio;
            QTest::newRow(qPrintable("media_play" + suffix)) << "media_play" << QSize(16, 16) << ratio;
            QTest::newRow(qPrintable("media_stop" + suffix)) << "media_stop" << QSize(16, 16) << ratio;
        }
    }
    void icons()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(qreal, ratio);
        // A single pixel is enough, as the image only serves as a paint device that supplies the
        // ratio.
        QImage device(1, 1, QImage::Format_ARGB32);
        device.setDevicePixelRatio(ratio);
        const QPixmap pixmap = zvHiDPIPixmap(&device, QStringLiteral(":/images/%1.png").arg(name), size, false);
        // Ratio 2 turns 12 x 12 into 24 x 24 real pixels, which the next check ties to the
        // pixmap's own ratio.
        QCOMPARE(pixmap.size(), size * ratio);
        QCOMPARE(pixmap.devicePixelRatio(), ratio);
        const QImage image = imageOf(pixmap);
        // Any pixel that is not fully transparent counts as drawn, soft edges included.
        int clear = 0, drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                (qAlpha(image.pixel(x, y)) == 0 ? clear : drawn) += 1;
        // Each count must exceed one row of pixels, for example 24 in a 24 x 24 image, so a blank
        // or a fully filled picture fails.
        QVERIFY2(drawn > image.width() && clear > image.width(),
                 qPrintable(QStringLiteral("%1 drawn, %2 clear").arg(drawn).arg(clear)));
    }
};

QTEST_MAIN(TestZvSmallWidgets)
#include "tst_zvsmallwidgets.moc"
