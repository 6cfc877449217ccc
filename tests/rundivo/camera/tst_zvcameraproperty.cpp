/*
 * Checks a camera setting on its own: refusing writes, finding the current value in its list,
 * filling a combo box or slider, announcing changes and sorting values. Most cases use
 * FakeCameraProperty, which is given its list and current value directly and keeps the writes it
 * receives. A function ending in _data supplies rows, and the test of the same name runs once for
 * each row, fetching the columns by name.
 */
#include "support/cameratesting.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

namespace {
const QList<QVariant> kOneTwoThree = { 1, 2, 3 };
}

class TestZvCameraProperty : public QObject
{
    Q_OBJECT

private slots:
    void baseValues()
    {
        // With no camera behind it, the base class refuses the 5 and still reads as a real integer
        // 0 rather than a null QVariant, so callers can convert or print it.
        ZvCameraProperty setting(nullptr);
        QVERIFY(!setting.setValue(5));
        QCOMPARE(setting.value(), QVariant(0));
        QVERIFY(!setting.value().isNull());
        QVERIFY(setting.isReadOnly());
        QCOMPARE(setting.strValue(), QStringLiteral("0"));
    }

    void valueIndex_data()
    {
        QTest::addColumn<QVariant>("current");
        QTest::addColumn<int>("index");
        QTest::newRow("in list") << QVariant(2) << 1;
        QTest::newRow("missing") << QVariant(5) << -1;
        QTest::newRow("null") << QVariant() << -1;
    }
    void valueIndex()
    {
        QFETCH(QVariant, current);
        FakeCameraProperty setting(nullptr, kOneTwoThree, current);
        QTEST(setting.valueIndex(), "index");
    }

    // The camera's updating flag must be up for the whole fill, because clearing and adding items
    // emits index changes that would otherwise be written back as if the user had chosen them.
    void setupComboboxHoldsTheUpdatingFlagAndRestoresIt_data()
    {
        QTest::addColumn<bool>("updatingBefore");
        QTest::newRow("clear before") << false;
        QTest::newRow("already set") << true;
    }
    void setupComboboxHoldsTheUpdatingFlagAndRestoresIt()
    {
        QFETCH(bool, updatingBefore);
        FakeCamera camera;
        camera.setUpdating(updatingBefore);
        FakeCameraProperty setting(&camera, kOneTwoThree, 3);
        setting.prefix = QStringLiteral("f/");
        QComboBox box;
        box.addItem(QStringLiteral("stale"));
        QList<bool> flagDuringFill;
        // Connected after the stale item is added, so only index changes made by setupCombobox are
        // recorded. Forwarding them to changeIndex() mimics a bound widget.
        connect(&box, &QComboBox::currentIndexChanged, &setting, [&](int i) {
            flagDuringFill << camera.isUpdating();
            setting.changeIndex(i);
        });

        setting.setupCombobox(&box);
        QCOMPARE(box.count(), 3);
        QCOMPARE(box.itemText(0), QStringLiteral("f/1"));
        QCOMPARE(box.itemData(2), QVariant(3));
        QVERIFY(box.itemIcon(0).isNull());
        QCOMPARE(box.currentIndex(), 2);
        // Without this check an empty record would satisfy the next one, and the flag would go
        // untested.
        QVERIFY(!flagDuringFill.isEmpty());
        QVERIFY(!flagDuringFill.contains(false));
        QVERIFY(setting.writes.isEmpty()); // the fill wrote nothing back
        // The earlier state comes back rather than a plain false, so a fill nested inside another
        // update does not end that update early.
        QCOMPARE(camera.isUpdating(), updatingBefore);
    }

    void setupSlider_data()
    {
        QTest::addColumn<QList<QVariant>>("values");
        QTest::addColumn<QVariant>("current");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("position");
        // The maximum is the list size minus one and the position is the index: value 2 in { 1, 2,
        // 3 } gives 2 and 1. A value outside the list leaves the position at the recorder's
        // initial 7.
        QTest::newRow("current in list") << kOneTwoThree << QVariant(2) << 2 << 1;
        QTest::newRow("current missing") << kOneTwoThree << QVariant(9) << 2 << 7;
        QTest::newRow("empty list") << QList<QVariant>() << QVariant(1) << -1 << 7;
    }
    void setupSlider()
    {
        QFETCH(QList<QVariant>, values);
        QFETCH(QVariant, current);
        FakeCameraProperty setting(nullptr, values, current);
        // What the setting asks of the slider, before Qt clamps anything.
        struct RecordingSlider
        {
            void setMinimum(int v) { minimum = v; }
            void setMaximum(int v) { maximum = v; }
            void setValue(int v) { value = v; }
            // Starting numbers that no row expects as a setup result, so a setter that was not
            // called can be told from one that was.
            int minimum = 99, maximum = 99, value = 7;
        } slider;
        setting.setupSlider(&slider);
        QCOMPARE(slider.minimum, 0);
        QTEST(slider.maximum, "maximum");
        QTEST(slider.value, "position");

        // A real slider adjusts one bound to fit the other. For the empty list, minimum 0 followed
        // by maximum -1 ends at -1, while the opposite order would end at 0.
        QSlider real;
        setting.setupSlider(&real);
        QTEST(real.maximum(), "maximum");
    }

    void checkChanges()
    {
        FakeCameraProperty setting(nullptr, kOneTwoThree, 2);
        setting.prefix = QStringLiteral("ISO ");
        QSignalSpy index(&setting, &ZvCameraProperty::changedIndex);
        QSignalSpy text(&setting, &ZvCameraProperty::changedText);
        QSignalSpy value(&setting, &ZvCameraProperty::changedValue);
        QStringList order;
        connect(&setting, &ZvCameraProperty::changedValue, this, [&] { order << QStringLiteral("value"); });
        connect(&setting, &ZvCameraProperty::changedText, this, [&] { order << QStringLiteral("text"); });
        connect(&setting, &ZvCameraProperty::changedIndex, this, [&] { order << QStringLiteral("index"); });

        // The first check has no earlier value to match, so it announces everything. The index
        // sent is 1, the place of 2 in the list.
        QVERIFY(setting.checkChanges());
        QCOMPARE(order, (QStringList{ QStringLiteral("value"), QStringLiteral("text"), QStringLiteral("index") }));
        QCOMPARE(index.at(0).at(0).toInt(), 1);
        QCOMPARE(text.at(0).at(0).toString(), QStringLiteral("ISO 2"));

        // Nothing changed: silent.
        QVERIFY(!setting.checkChanges());
        QCOMPARE(value.size(), 1);

        // A value outside the list: value and text, no index.
        setting.current = 5;
        // The result is false although two signals went out: it tells whether the index was
        // announced, not whether the value changed.
        QVERIFY(!setting.checkChanges());
        QCOMPARE(value.size(), 2);
        QCOMPARE(text.size(), 2);
        QCOMPARE(index.size(), 1);
        QCOMPARE(setting.lastValue(), QVariant(5));
    }

    void sortEnum_data()
    {
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QList<QVariant>>("expected");
        QTest::newRow("ascending") << true << false << QList<QVariant>{ 1, 8, 30 };
        QTest::newRow("descending") << true << true << QList<QVariant>{ 30, 8, 1 };
        // With sorting off the descending flag has no effect, and the list keeps the order 30, 1,
        // 8.
        QTest::newRow("unsorted") << false << true << QList<QVariant>{ 30, 1, 8 };
    }
    void sortEnum()
    {
        FakeCameraProperty setting(nullptr);
        QFETCH(bool, sorted);
        QFETCH(bool, descending);
        setting.sortValues = sorted;
        setting.descending = descending;
        QList<QVariant> list{ 30, 1, 8 };
        setting.sortEnum(list);
        QTEST(list, "expected");
        // Numbers compare as numbers, not as texts.
        QVERIFY(enumListLessThan(QStringLiteral("9"), QStringLiteral("10")));
        // An int and a double are compared by value, so 10 is above 9.5; as texts "10" would come
        // before "9.5".
        QVERIFY(enumListMoreThan(10, 9.5));
    }
};

QTEST_MAIN(TestZvCameraProperty)
#include "tst_zvcameraproperty.moc"
