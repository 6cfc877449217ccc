/*
 * Checks how the Canon settings turn numeric codes into texts and icons, take their choices from
 * the camera's property description and write a chosen code back. Each test builds its own EdsRig,
 * with a simulated camera and its control, so errors and values set in one do not reach the next.
 * Settings are either made singly by makeSetting() and filled with update(), or taken from the
 * camera after openSession(). The last tests join a setting to a combo box row and follow a choice
 * to the camera, and a change event back to the row.
 */
#include "camera/sdk/zvcanoncameraproperty.h"
#include "camera/widgets/zvcamerapropertywidgets.h"
#include "edstesting.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

namespace {

// Passed through the data tables as int, so the enum needs no registration as a meta type.
enum Kind { Battery, Aperture, Shutter, Iso, Program, WhiteBalance, Quality };

// Builds one setting without opening a session, so a test that needs its list of values must call
// update() first. Quality has no case of its own and falls to the default.
ZvCanonCameraProperty *makeSetting(int kind, ZvCameraControlCanon *camera)
{
    switch (kind) {
    case Battery: return new ZvCanonCameraPropertyBattery(camera);
    case Aperture: return new ZvCanonCameraPropertyAperature(camera);
    case Shutter: return new ZvCanonCameraPropertyShutter(camera);
    case Iso: return new ZvCanonCameraPropertyIso(camera);
    case Program: return new ZvCanonCameraPropertyProgramMode(camera);
    case WhiteBalance: return new ZvCanonCameraPropertyWB(camera);
    default: return new ZvCanonCameraPropertyImageFormat(camera);
    }
}

// Wraps the codes as uint variants, to be compared with what values() returns.
QList<QVariant> codes(const QList<uint> &values)
{
    QList<QVariant> out;
    for (uint v : values)
        out << QVariant(v);
    return out;
}

// QIcon has no comparison operator, so icons are compared by the pixels they draw at one fixed
// size.
QImage iconImage(const QIcon &icon) { return icon.pixmap(32, 32).toImage(); }

} // namespace

class TestZvCanonCameraProperty : public QObject
{
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void icons_data();
    void icons();
    void sortedAsOffered();
    void shutterRefusesBulb();
    void updateAnnouncesChangesOnly();
    void failedDescription();
    void longDescription();
    void changeIndex();
    void changeIndexDoesNothing_data();
    void changeIndexDoesNothing();
    void refusedWriteShowsTheCamerasValue();
    void apertureRow();
};

void TestZvCanonCameraProperty::texts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("text");
    // The text keeps its ".0" here, while apertureRow() expects plain "2" for 0x18, so the texts
    // do not follow one number format.
    QTest::newRow("aperture 5.0") << int(Aperture) << 0x2Du << "5.0";
    QTest::newRow("aperture 5.6") << int(Aperture) << 0x30u << "5.6";
    // This code and the next share the text "1.2": a text does not identify an entry, only its
    // code does.
    QTest::newRow("aperture 0x0C") << int(Aperture) << 0x0Cu << "1.2";
    QTest::newRow("aperture 0x0D") << int(Aperture) << 0x0Du << "1.2";
    QTest::newRow("aperture -") << int(Aperture) << 0x00u << "-";
    QTest::newRow("aperture 91") << int(Aperture) << 0x70u << "91";
    // Unknown codes stay visible behind a question mark. Aperture and shutter show them in
    // lower-case hex, while ISO shows decimal: 0x49 is 4 * 16 + 9, hence "? 73".
    QTest::newRow("aperture unknown") << int(Aperture) << 0x71u << "? 0x71";
    QTest::newRow("shutter bulb") << int(Shutter) << 0x0Cu << "Bulb";
    QTest::newRow("shutter 30 s") << int(Shutter) << 0x10u << "30 s";
    QTest::newRow("shutter 1/8000") << int(Shutter) << 0xA0u << "1/8000 s";
    QTest::newRow("shutter unknown") << int(Shutter) << 0xA1u << "? 0xa1";
    // The code column is uint so that this value passes through unchanged; it must be caught
    // before the percent text is made.
    QTest::newRow("battery mains") << int(Battery) << 0xFFFFFFFFu << "AC";
    QTest::newRow("battery 57") << int(Battery) << 57u << "57%";
    QTest::newRow("iso auto") << int(Iso) << 0x00u << "Auto";
    QTest::newRow("iso 100") << int(Iso) << 0x48u << "100";
    QTest::newRow("iso 102400") << int(Iso) << 0x98u << "102400";
    QTest::newRow("iso unknown") << int(Iso) << 0x49u << "? 73";
    QTest::newRow("quality jpeg fine") << int(Quality) << 0x00130000u << "L, JPEG fine";
    // The upper half of the code gives the text before the "&" and the lower half, 0x0010, the
    // text after it. The rows with a lower half of zero show one image only.
    QTest::newRow("quality raw and jpeg") << int(Quality) << 0x00640010u << "L, CR2 lossless & L, JPEG";
    QTest::newRow("quality size S3 normal") << int(Quality) << 0x10120000u << "S3, JPEG normal";
    // Neither part is known here. 3968 is 0xF80, so the top byte 0x80 appears with set bits above
    // it and not as 128; the 7 is the low digit of 0x17, where 3 reads "fine" and 2 "normal".
    QTest::newRow("quality top byte 0x80") << int(Quality) << 0x80170000u << "? 3968, JPEG ?7";
    QTest::newRow("white balance custom 1") << int(WhiteBalance) << 10u << "Custom PC-1";
    QTest::newRow("white balance custom 2") << int(WhiteBalance) << 11u << "Custom PC-2";
    QTest::newRow("white balance 7") << int(WhiteBalance) << 7u << "? 7";
    QTest::newRow("program") << int(Program) << 0u << "Program";
    QTest::newRow("program bulb") << int(Program) << 4u << "Bulb";
    QTest::newRow("program creative auto") << int(Program) << 19u << "Creative Auto";
    QTest::newRow("program photo in movie") << int(Program) << 21u << "Photo In Movie";
    // 16 lies in a gap of the known modes, between 15 and 19 in the icon table.
    QTest::newRow("program unknown") << int(Program) << 16u << "? 16";
}

void TestZvCanonCameraProperty::texts()
{
    QFETCH(int, kind);
    QFETCH(uint, code);
    QFETCH(QString, text);
    EdsRig rig;
    ZvCanonCameraProperty *setting = makeSetting(kind, rig.camera.get());
    // Neither openSession() nor update() has run: the text must come from the code alone, whether
    // or not the camera offers that value.
    QCOMPARE(setting->valueAsStr(QVariant(code)), text);
}

void TestZvCanonCameraProperty::icons_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<uint>("code");
    // An empty path means that the setting must return a null icon, as for modes without a picture
    // and for unknown codes.
    QTest::addColumn<QString>("icon");
    QTest::newRow("custom 1") << int(WhiteBalance) << 10u << ":/images/wb_custom.png";
    QTest::newRow("custom 2") << int(WhiteBalance) << 11u << ":/images/wb_custom.png";
    // The path must be spelt just as the resource is, since icons() checks that it exists.
    QTest::newRow("fluorescent") << int(WhiteBalance) << 4u << ":/images/wb_flourescent.png";
    QTest::newRow("white balance 7") << int(WhiteBalance) << 7u << "";
    QTest::newRow("program") << int(Program) << 0u << ":/images/pm_canon_program.png";
    QTest::newRow("shutter priority") << int(Program) << 1u << ":/images/pm_canon_shutter.png";
    QTest::newRow("aperture priority") << int(Program) << 2u << ":/images/pm_canon_aperture.png";
    QTest::newRow("manual") << int(Program) << 3u << ":/images/pm_canon_manual.png";
    QTest::newRow("bulb") << int(Program) << 4u << "";
    QTest::newRow("auto depth") << int(Program) << 5u << ":/images/pm_canon_adep.png";
    QTest::newRow("depth") << int(Program) << 6u << ":/images/pm_canon_adep.png";
    QTest::newRow("registered") << int(Program) << 7u << "";
    QTest::newRow("lock") << int(Program) << 8u << "";
    QTest::newRow("auto") << int(Program) << 9u << ":/images/pm_canon_auto.png";
    QTest::newRow("night portrait") << int(Program) << 10u << ":/images/pm_canon_nightportrait.png";
    QTest::newRow("sports") << int(Program) << 11u << ":/images/pm_canon_sports.png";
    QTest::newRow("portrait") << int(Program) << 12u << ":/images/pm_canon_portrait.png";
    QTest::newRow("landscape") << int(Program) << 13u << ":/images/pm_canon_landscape.png";
    QTest::newRow("close-up") << int(Program) << 14u << ":/images/pm_canon_closeup.png";
    QTest::newRow("flash off") << int(Program) << 15u << ":/images/pm_canon_flashoff.png";
    QTest::newRow("creative auto") << int(Program) << 19u << ":/images/pm_canon_creativeauto.png";
    QTest::newRow("movie") << int(Program) << 20u << ":/images/pm_canon_movie.png";
    QTest::newRow("photo in movie") << int(Program) << 21u << ":/images/pm_canon_movie.png";
    QTest::newRow("program unknown") << int(Program) << 16u << "";
    QTest::newRow("aperture has none") << int(Aperture) << 0x30u << "";
}

void TestZvCanonCameraProperty::icons()
{
    QFETCH(int, kind);
    QFETCH(uint, code);
    QFETCH(QString, icon);
    EdsRig rig;
    ZvCanonCameraProperty *setting = makeSetting(kind, rig.camera.get());
    const QIcon shown = setting->getIcon(QVariant(code));
    if (icon.isEmpty()) {
        QVERIFY(shown.isNull());
        return;
    }
    // Without these two checks a wrong path could pass: it would give a null image, and two null
    // images compare equal.
    QVERIFY2(QFile::exists(icon), qPrintable(icon));
    QVERIFY(!iconImage(shown).isNull());
    QCOMPARE(iconImage(shown), iconImage(QIcon(icon)));
}

void TestZvCanonCameraProperty::sortedAsOffered()
{
    EdsRig rig;
    // Set before openSession(), which fills the settings' lists from the descriptions.
    rig.sim->setPropertyDesc(rig.number, 0x402, { 0x58, 0x48, 0x00, 0x50 });
    rig.camera->openSession();
    // Shutter codes run downwards, from 0xA0 (1/8000 s) to 0x10 (30 s), and aperture codes
    // upwards. ISO keeps the order the camera gave, with 0x00 (Auto) in third place.
    QCOMPARE(rig.camera->shutter()->values(), codes({ 0xA0, 0x60, 0x10 }));
    QCOMPARE(rig.camera->aperature()->values(), codes({ 0x18, 0x20, 0x30 }));
    QCOMPARE(rig.camera->iso()->values(), codes({ 0x58, 0x48, 0x00, 0x50 }));
    // The battery offers nothing to choose: read-only.
    QVERIFY(rig.camera->battery()->isReadOnly());
    QVERIFY(!rig.camera->aperature()->isReadOnly());
}

void TestZvCanonCameraProperty::shutterRefusesBulb()
{
    EdsRig rig;
    // The camera does offer 0x00 and 0x0C here, so the refusals below come from the setting itself
    // and not from a missing entry.
    rig.sim->setPropertyDesc(rig.number, 0x406, { 0x00, 0x0C, 0x10, 0x60 });
    rig.camera->openSession();
    ZvCameraProperty *shutter = rig.camera->shutter();
    // Drops the calls made while opening the session, so the log shows only what setValue()
    // causes. A refused value must not reach the SDK at all.
    rig.sim->clearCalls();
    QVERIFY(!shutter->setValue(QVariant(0x0Cu)));
    QVERIFY(!shutter->setValue(QVariant(0x00u)));
    QVERIFY(rig.calls().isEmpty());
    QVERIFY(shutter->setValue(QVariant(0x10u)));
    // The whole log is compared, so one write and nothing else is allowed. This comes before
    // value(), which reads from the camera.
    QCOMPARE(rig.calls(), QStringList{ QStringLiteral("EdsSetPropertyData 0x406 0x10") });
    QCOMPARE(rig.sim->propertyValue(rig.number, 0x406), 0x10u);
    QCOMPARE(shutter->value(), QVariant(0x10u));
}

void TestZvCanonCameraProperty::updateAnnouncesChangesOnly()
{
    EdsRig rig;
    ZvCanonCameraProperty *aperture = makeSetting(Aperture, rig.camera.get());
    QSignalSpy changed(aperture, &ZvCameraProperty::changedEnum);
    // The first update turns an empty list into a filled one and is announced; the second finds
    // the same list and stays silent. Only the shorter description set below brings the count to
    // 2.
    aperture->update();
    aperture->update();
    QCOMPARE(changed.size(), 1);
    rig.sim->setPropertyDesc(rig.number, 0x405, { 0x18, 0x30 });
    aperture->update();
    QCOMPARE(changed.size(), 2);
    QCOMPARE(aperture->values(), codes({ 0x18, 0x30 }));
}

void TestZvCanonCameraProperty::failedDescription()
{
    EdsRig rig;
    ZvCanonCameraProperty *aperture = makeSetting(Aperture, rig.camera.get());
    // Filled first, so that the failure has something to empty: losing the list is a change and is
    // announced once, and a setting without choices becomes read-only.
    aperture->update();
    QVERIFY(!aperture->isReadOnly());
    QSignalSpy changed(aperture, &ZvCameraProperty::changedEnum);
    QSignalSpy errors(rig.camera.get(), &ZvCameraControl::errorLog);
    rig.sim->setError(QStringLiteral("EdsGetPropertyDesc"), 0x50);
    aperture->update();
    QVERIFY(aperture->values().isEmpty());
    QVERIFY(aperture->isReadOnly());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).toString(),
             QStringLiteral("Error: Property (and additional property information) unavailable"));
    // A value that cannot be read is null.
    rig.sim->setError(QStringLiteral("EdsGetPropertyData"), 0x81);
    QVERIFY(aperture->value().isNull());
    QCOMPARE(errors.size(), 2);
}

// A description holds at most 128 entries, the room in EdsPropertyDesc. Of the 200 offered, codes
// 0 to 127 remain and the rest are dropped.
void TestZvCanonCameraProperty::longDescription()
{
    EdsRig rig;
    QList<qint32> many;
    for (int i = 0; i < 200; ++i)
        many << i;
    rig.sim->setPropertyDesc(rig.number, 0x402, many);
    ZvCanonCameraProperty *iso = makeSetting(Iso, rig.camera.get());
    iso->update();
    QCOMPARE(iso->values().size(), 128);
    QCOMPARE(iso->values().first(), QVariant(0u));
    QCOMPARE(iso->values().last(), QVariant(127u));
}

void TestZvCanonCameraProperty::changeIndex()
{
    EdsRig rig;
    rig.camera->openSession();
    ZvCameraProperty *aperture = rig.camera->aperature(); // 0x18, 0x20, 0x30; camera at 0x30
    QSignalSpy debug(rig.camera.get(), &ZvCameraControl::debugLog);
    QSignalSpy values(aperture, &ZvCameraProperty::changedValue);
    QSignalSpy texts(aperture, &ZvCameraProperty::changedText);
    QSignalSpy indexes(aperture, &ZvCameraProperty::changedIndex);
    // Clears the log of the calls made by openSession(), so that only those caused by
    // changeIndex() are left.
    rig.sim->clearCalls();

    // Index 1 of 0x18, 0x20, 0x30 is 0x20, which is written and then announced as value, as text
    // "2.8" and as index 1.
    aperture->changeIndex(1);
    QCOMPARE(rig.calls().filter(QStringLiteral("EdsSetPropertyData")),
             QStringList{ QStringLiteral("EdsSetPropertyData 0x405 0x20") });
    QCOMPARE(debug.at(0).at(0).toString(), QStringLiteral("change idx: 1"));
    QCOMPARE(values.size(), 1);
    QCOMPARE(values.at(0).at(0), QVariant(0x20u));
    QCOMPARE(texts.at(0).at(0).toString(), QStringLiteral("2.8"));
    QCOMPARE(indexes.at(0).at(0).toInt(), 1);
    // The updating flag must be down again after every outcome, or later choices would be ignored,
    // as changeIndexDoesNothing() shows.
    QVERIFY(!rig.camera->isUpdating());

    // The entry that is current already: logged, not written.
    rig.sim->clearCalls();
    aperture->changeIndex(1);
    QCOMPARE(debug.size(), 2);
    QCOMPARE(debug.at(1).at(0).toString(), QStringLiteral("change idx: 1"));
    QVERIFY(rig.calls().filter(QStringLiteral("EdsSetPropertyData")).isEmpty());
    QVERIFY(!rig.camera->isUpdating());

    // Past the end: logged, not written.
    aperture->changeIndex(3);
    QCOMPARE(debug.size(), 3);
    QVERIFY(rig.calls().filter(QStringLiteral("EdsSetPropertyData")).isEmpty());
    QCOMPARE(values.size(), 1);
    QVERIFY(!rig.camera->isUpdating());
}

void TestZvCanonCameraProperty::changeIndexDoesNothing_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("updating");
    QTest::newRow("negative") << -1 << false;
    // Index 0 would be a real change, from 0x30 to 0x18, so only the updating flag can stop it.
    QTest::newRow("while updating") << 0 << true;
}

// Unlike an index past the end, these cases are not even logged.
void TestZvCanonCameraProperty::changeIndexDoesNothing()
{
    QFETCH(int, index);
    QFETCH(bool, updating);
    EdsRig rig;
    rig.camera->openSession();
    rig.camera->setUpdating(updating);
    QSignalSpy debug(rig.camera.get(), &ZvCameraControl::debugLog);
    rig.sim->clearCalls();
    rig.camera->aperature()->changeIndex(index);
    QVERIFY(debug.isEmpty());
    QVERIFY(rig.calls().isEmpty());
    // The flag must be left as it was found: clearing it here would end an update that somebody
    // else has begun.
    QCOMPARE(rig.camera->isUpdating(), updating);
}

void TestZvCanonCameraProperty::refusedWriteShowsTheCamerasValue()
{
    EdsRig rig;
    rig.camera->openSession();
    // Declared after the rig and so destroyed before it, while the camera it is connected to still
    // exists.
    ZvCameraPropertyWidget row(true);
    row.connectCameraProperty(rig.camera->aperature(), rig.camera.get());
    QComboBox *box = row.comboBox();
    QCOMPARE(box->currentText(), QStringLiteral("5.6"));

    QSignalSpy errors(rig.camera.get(), &ZvCameraControl::errorLog);
    rig.sim->setError(QStringLiteral("EdsSetPropertyData"), 0xA005);
    // Choosing "2" tries to write 0x18, which fails. The row then goes back to "5.6", and that
    // must not start another write: with the error still set, it would be reported a second time.
    box->setCurrentIndex(0);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Error: Operation refused"));
    // The row shows what the camera has, not the refused choice.
    QCOMPARE(box->currentText(), QStringLiteral("5.6"));
    QCOMPARE(rig.sim->propertyValue(rig.number, 0x405), 0x30u);
    QVERIFY(!rig.camera->isUpdating());
}

void TestZvCanonCameraProperty::apertureRow()
{
    EdsRig rig;
    rig.camera->openSession();
    rig.sim->clearCalls();
    ZvCameraPropertyWidget row(true);
    row.connectCameraProperty(rig.camera->aperature(), rig.camera.get());
    QComboBox *box = row.comboBox();
    QStringList offered;
    for (int i = 0; i < box->count(); ++i)
        offered << box->itemText(i);
    QCOMPARE(offered, (QStringList{ "2", "2.8", "5.6" }));
    // The camera stands at 0x30, the third entry, so the row must open there and not on its first
    // one.
    QCOMPARE(box->currentIndex(), 2);
    // Filling the row writes nothing.
    QVERIFY(rig.calls().filter(QStringLiteral("EdsSetPropertyData")).isEmpty());

    box->setCurrentIndex(0);
    QCOMPARE(rig.calls().filter(QStringLiteral("EdsSetPropertyData")),
             QStringList{ QStringLiteral("EdsSetPropertyData 0x405 0x18") });
    QCOMPARE(rig.sim->propertyValue(rig.number, 0x405), 0x18u);
    // The camera's change event comes back and the row stays on the choice, writing nothing more.
    QTest::qWait(30);
    QCOMPARE(box->currentText(), QStringLiteral("2"));
    QCOMPARE(rig.calls().filter(QStringLiteral("EdsSetPropertyData")).size(), 1);

    // Turned on the camera: the change event moves the row, which writes nothing back.
    rig.sim->setPropertyValue(rig.number, 0x405, 0x20);
    rig.sim->sendPropertyEvent(rig.number, 0x101, 0x405);
    QTRY_COMPARE(box->currentText(), QStringLiteral("2.8"));
    QTest::qWait(30);
    // Still the single write from the choice of "2": an echo of 0x20 would have made it two.
    QCOMPARE(rig.calls().filter(QStringLiteral("EdsSetPropertyData")).size(), 1);
    QCOMPARE(rig.sim->propertyValue(rig.number, 0x405), 0x20u);
}

QTEST_MAIN(TestZvCanonCameraProperty)
#include "tst_zvcanoncameraproperty.moc"
