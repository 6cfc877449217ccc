/*
 * Checks a widget that holds either one value or four, of integer or colour kind, by building a
 * fresh one in each test and driving it through setters, simulated input and its child controls.
 * Setter calls must change state without emitting, while user edits must store the value and emit
 * once. The tests read the child spin boxes, colour buttons and labels directly, to tell what is
 * shown from what is stored. Tests that check visibility or typing show the widget first, since
 * children of an unshown window never count as visible.
 */
#include "skineditor/editors/logic/splitvalueswidget.h"
#include "widgets/zvcolorbutton.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

// The one-or-four values widget: what it answers, what it emits and what it shows.
class TestSplitValuesWidget : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs each private slot as a test; a slot ending in _data fills the table for its
    // namesake, which then runs once per row.
    void valueSetInteger_data();
    void valueSetInteger();
    void valueSetColorIgnoresArgument();
    void settersAreQuietUserEditsEmitOnce();
    void splitEditStoredBeforeSignal();
    void modeSwitch();
    void toggleButtonVisibility();
    void indexIcons_data();
    void indexIcons();
    void clearShowsEmptyKeepsValues();
};

void TestSplitValuesWidget::valueSetInteger_data()
{
    // Each row fills both the single value and the four split values, so a row also shows that the
    // inactive set is ignored. In "split all 0 against 0" the single value is 5, yet the answer is
    // false.
    QTest::addColumn<bool>("split");
    QTest::addColumn<QVariant>("single");
    QTest::addColumn<QList<int>>("splitValues");
    QTest::addColumn<QVariant>("asked");
    QTest::addColumn<bool>("expected");
    const QList<int> zeros{ 0, 0, 0, 0 };
    // A null question gives false in both modes, even with non-zero values stored.
    QTest::newRow("null, single") << false << QVariant(3) << zeros << QVariant() << false;
    QTest::newRow("null, split") << true << QVariant(3) << QList<int>{ 1, 2, 3, 4 } << QVariant() << false;
    QTest::newRow("split all 0 against 0") << true << QVariant(5) << zeros << QVariant(0) << false;
    // One differing value out of four is enough: 0, 0, 1, 0 against 0 gives true.
    QTest::newRow("split one 1 against 0") << true << QVariant(0) << QList<int>{ 0, 0, 1, 0 } << QVariant(0) << true;
    QTest::newRow("single 0 against 0") << false << QVariant(0) << QList<int>{ 1, 1, 1, 1 } << QVariant(0) << false;
    QTest::newRow("single 4 against 0") << false << QVariant(4) << zeros << QVariant(0) << true;
    // The text "4" is converted before comparing, so it equals the stored 4 and the answer is
    // false.
    QTest::newRow("text number compares as int") << false << QVariant(4) << zeros << QVariant("4") << false;
}

void TestSplitValuesWidget::valueSetInteger()
{
    QFETCH(bool, split);
    QFETCH(QVariant, single);
    QFETCH(QList<int>, splitValues);
    QFETCH(QVariant, asked);
    QFETCH(bool, expected);
    SplitValuesWidget widget(SplitValuesWidget::IntegerValue, SplitValuesWidget::SideSplit);
    widget.setRange(0, 999);
    widget.setSingleValue(single);
    widget.setSplitValueList(splitValues);
    // The mode is set last, after both sets are filled, so it alone decides which set answers.
    widget.setSplitValueMode(split);
    QCOMPARE(widget.valueSet(asked), expected);

    // Single mode answers from the stored value, not from what the field shows.
    if (!split && !asked.isNull()) {
        // Moves the field away from the stored value. In the row "single 4 against 0" the field
        // becomes 7: valueSet(0) still answers from 4, while singleValue() returns the 7 on show.
        widget.singleSpinBox->setValue(asked.toInt() + 7);
        QCOMPARE(widget.valueSet(asked), expected);
        QCOMPARE(widget.singleValue(), QVariant(asked.toInt() + 7));
    }
}

void TestSplitValuesWidget::valueSetColorIgnoresArgument()
{
    SplitValuesWidget widget(SplitValuesWidget::ColorValue, SplitValuesWidget::SideSplit);
    // For colours the answer depends only on whether a colour has been set: false for all three
    // arguments before, true for all three after, even when the argument is the same red.
    for (const QVariant &asked : { QVariant(), QVariant(0), QVariant(QColor(Qt::red)) })
        QVERIFY(!widget.valueSet(asked));
    widget.setSingleValue(QColor(Qt::red));
    for (const QVariant &asked : { QVariant(), QVariant(0), QVariant(QColor(Qt::red)) })
        QVERIFY(widget.valueSet(asked));
    widget.setSplitValueMode(true);
    // The red single colour doesn't count in split mode. Setting one of the four, index 2, is
    // enough to turn the answer to true.
    QVERIFY(!widget.valueSet(0));
    widget.setSplitValue(QColor(Qt::blue), 2);
    QVERIFY(widget.valueSet(0));
}

void TestSplitValuesWidget::settersAreQuietUserEditsEmitOnce()
{
    SplitValuesWidget widget(SplitValuesWidget::IntegerValue, SplitValuesWidget::CornerSplit);
    widget.setRange(0, 999);
    QSignalSpy single(&widget, &SplitValuesWidget::singleValueChanged);
    QSignalSpy split(&widget, &SplitValuesWidget::splitValueChanged);
    QSignalSpy mode(&widget, &SplitValuesWidget::valueModeChanged);
    widget.setSingleValue(12);
    widget.setSplitValue(3, 1);
    widget.setSplitValueList(QList<int>{ 1, 2, 3, 4 });
    widget.setSplitValueList(QList<int>{ 9, 9 }); // too short: ignored
    widget.setSplitValueMode(true);
    widget.clearSingleValue();
    // Counts can't be negative, so a zero sum proves that none of the three signals fired.
    QCOMPARE(single.count() + split.count() + mode.count(), 0);
    // Still 4 from the full list, so the two-element list changed nothing here.
    QCOMPARE(widget.splitValue(3), QVariant(4));

    widget.setSplitValueMode(false);
    widget.show();
    // Key events need a focused field in a window that is really on screen, so wait for exposure
    // before setting focus.
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    widget.singleSpinBox->setFocus();
    // With the content selected, the typed digit replaces it and the value becomes exactly 7. One
    // key is pressed, so one signal is expected.
    widget.singleSpinBox->selectAll();
    QTest::keyClicks(widget.singleSpinBox, QStringLiteral("7"));
    QCOMPARE(single.count(), 1);
    QCOMPARE(single.at(0).at(0), QVariant(7));
    QCOMPARE(split.count(), 0);
}

void TestSplitValuesWidget::splitEditStoredBeforeSignal()
{
    SplitValuesWidget widget(SplitValuesWidget::ColorValue, SplitValuesWidget::SideSplit);
    QVariant seenInside;
    // Runs during the emission and reads the value back through the widget. If the widget emitted
    // before storing, seenInside would hold the old value and the last check would fail.
    connect(&widget, &SplitValuesWidget::splitValueChanged, this,
            [&](QVariant, int index) { seenInside = widget.splitValue(index); });
    QSignalSpy split(&widget, &SplitValuesWidget::splitValueChanged);
    // What the colour dialog does when the user picks a colour.
    widget.splitColorButtons.at(2)->setColor(QColor(10, 20, 30), false);
    // Emitted by hand after the button has its colour, so the test needs no open dialog.
    emit widget.splitColorButtons.at(2)->signalColorChanged(QColor(10, 20, 30));
    QCOMPARE(split.count(), 1);
    QCOMPARE(split.at(0).at(1).toInt(), 2);
    QCOMPARE(seenInside.value<QColor>(), QColor(10, 20, 30));
}

void TestSplitValuesWidget::modeSwitch()
{
    SplitValuesWidget widget(SplitValuesWidget::IntegerValue, SplitValuesWidget::SideSplit);
    widget.show();
    QSignalSpy mode(&widget, &SplitValuesWidget::valueModeChanged);
    QVERIFY(widget.singleSpinBox->isVisible());
    widget.setSplitValueMode(true);
    QCOMPARE(mode.count(), 0);
    QVERIFY(!widget.singleSpinBox->isVisible());
    for (int index = 0; index < 4; ++index) {
        QVERIFY(widget.iconLabels.at(index)->isVisible());
        QVERIFY(widget.splitSpinBoxes.at(index)->isVisible());
    }
    // The click goes from split back to single. Unlike the setter above, it emits, and the signal
    // carries the new mode, false.
    QTest::mouseClick(widget.toggleButton, Qt::LeftButton);
    QCOMPARE(mode.count(), 1);
    QCOMPARE(mode.at(0).at(0).toBool(), false);
    QVERIFY(widget.singleSpinBox->isVisible());
    QVERIFY(!widget.splitSpinBoxes.at(0)->isVisible());
    QVERIFY(!widget.splitValueMode());
}

void TestSplitValuesWidget::toggleButtonVisibility()
{
    SplitValuesWidget widget(SplitValuesWidget::ColorValue, SplitValuesWidget::SideSplit);
    widget.show();
    QVERIFY(widget.toggleButton->isVisible());
    widget.setEditable(false);
    QVERIFY(!widget.toggleButton->isVisible());
    QVERIFY(!widget.singleColorButton->isEditable());
    // Locked before being made editable again, so the lock alone keeps the button hidden. It shows
    // only when the widget is both editable and unlocked.
    widget.setLocked(true);
    widget.setEditable(true);
    QVERIFY(!widget.toggleButton->isVisible());
    widget.setLocked(false);
    QVERIFY(widget.toggleButton->isVisible());
}

void TestSplitValuesWidget::indexIcons_data()
{
    QTest::addColumn<int>("splitType");
    QTest::addColumn<QStringList>("icons");
    // The order fixes what each index means: sides run clockwise from the top, corners clockwise
    // from the top left. Index 2 is thus bottom or bottom right.
    QTest::newRow("sides") << int(SplitValuesWidget::SideSplit)
                           << QStringList{ ":/images/valueT.png", ":/images/valueR.png", ":/images/valueB.png",
                                           ":/images/valueL.png" };
    QTest::newRow("corners") << int(SplitValuesWidget::CornerSplit)
                             << QStringList{ ":/images/valueTL.png", ":/images/valueTR.png", ":/images/valueBR.png",
                                             ":/images/valueBL.png" };
}

void TestSplitValuesWidget::indexIcons()
{
    QFETCH(int, splitType);
    QFETCH(QStringList, icons);
    SplitValuesWidget widget(SplitValuesWidget::IntegerValue, SplitValuesWidget::SplitType(splitType));
    for (int index = 0; index < 4; ++index) {
        QImage expected(icons.at(index));
        // A missing resource loads as a null image; stop here with its path rather than fail later
        // in the pixel comparison.
        QVERIFY2(!expected.isNull(), qPrintable(icons.at(index)));
        const QImage shown = widget.iconLabels.at(index)->pixmap().toImage();
        // The logical size must be 16 by 16, but on a high-density screen the pixmap holds more
        // pixels, for example 32 by 32 at ratio 2. The expected image is therefore scaled to the
        // real pixel size.
        QCOMPARE(shown.deviceIndependentSize().toSize(), QSize(16, 16));
        const QImage scaled = expected.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(shown.format());
        // The expected image has already passed through the shown image's format, so both sides
        // carry the same rounding before they meet in a common format.
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32), scaled.convertToFormat(QImage::Format_ARGB32));
    }
}

void TestSplitValuesWidget::clearShowsEmptyKeepsValues()
{
    SplitValuesWidget widget(SplitValuesWidget::ColorValue, SplitValuesWidget::SideSplit);
    widget.setSingleValue(QColor(Qt::red));
    widget.setSplitValue(QColor(Qt::green), 1);
    widget.clearSingleValue();
    widget.clearSplitValue(1);
    QVERIFY(widget.singleColorButton->isUndetermined());
    QVERIFY(widget.splitColorButtons.at(1)->isUndetermined());
    // Clearing affects only the display: the button is undetermined, yet the stored green is still
    // returned.
    QCOMPARE(widget.splitValue(1).value<QColor>(), QColor(Qt::green));
}

// Supplies main() with the application object that widgets need. The moc include must follow
// because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestSplitValuesWidget)
#include "tst_splitvalueswidget.moc"
