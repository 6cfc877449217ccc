/*
 * Checks how PTP settings are read from a camera's bytes, shown as text, icon or list row, and
 * written back. Most tests feed a hand-written property description to a setting through
 * updateEnumFromReply() and look at its values, its signals or the command that CannedCamera
 * recorded. The remaining ones use PtpRig with a virtual camera: they open it, read the device
 * properties, wait until it has settled, and then drive a widget row. That order matters, because
 * the rows are bound to setting objects which a later read of the properties replaces.
 */
#include "ptprig.h"

#include "camera/widgets/zvcamerapropertywidgets.h"

#include <QComboBox>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>

namespace {

// Blanks just group the fields for reading. Numbers in these strings are little-endian: "3002" is
// the bytes 30 02, which is 0x0230 or 560.
QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

// A PTP camera without a transport: it records the commands it is given and answers from a
// table, so a setting's bytes can be checked one by one.
class CannedCamera : public ZvPtpCameraControl
{
public:
    int ptpCommand(quint16 code, QList<quint32> params, QByteArray data, QList<quint32> *, QByteArray *replyData,
                   int) override
    {
        // Recorded before the answer is looked up, so a command that gets refused still shows in
        // the list.
        sent << qMakePair(code, data);
        Q_UNUSED(params)
        if (replyData)
            *replyData = replies.value(code);
        // 0x2001 is the PTP response OK and 0x2005 is Operation Not Supported. A test therefore
        // has to put a reply in the table for each operation it wants to succeed, even when the
        // data is empty.
        return replies.contains(code) ? 0x2001 : 0x2005;
    }
    int ptpCommand(ZvPtpCommand *command) override
    {
        // This overload owns the command, so code and data are copied out before the delete. The
        // reply table is not consulted here.
        sent << qMakePair(command->operationCode, command->data);
        delete command;
        return -1;
    }
    QList<QPair<quint16, QByteArray>> sent;
    QHash<quint16, QByteArray> replies;
};

} // namespace

class TestZvPtpCameraProperty : public QObject
{
    Q_OBJECT
private slots:
    void apertureDescription();
    void readOnlyDescription();
    void rangeDescription();
    void wideRanges_data();
    void wideRanges();
    void d200StaysReadOnly();
    void countsCappedByBytes();
    void eventRecords_data();
    void eventRecords();
    void texts_data();
    void texts();
    void icons();
    void programIcons_data();
    void programIcons();
    void valueBytes_data();
    void valueBytes();
    void changeIndex();
    void equalValueIsSilent();
    void secondReadKeepsBoundRowsSafe();
    void apertureRow();
    void isoRangeRow();
};

void TestZvPtpCameraProperty::apertureDescription()
{
    CannedCamera camera;
    ZvPtpCameraPropertyAperature aperture(&camera, 0x5007);
    QSignalSpy enums(&aperture, &ZvCameraProperty::changedEnum);
    // UINT16, settable, default 560, current 560, enumeration of 560, 350, 800.
    const QByteArray desc = hex("0750 0400 01 3002 3002 02 0300 3002 5E01 2003");
    aperture.updateEnumFromReply(desc);
    // The camera sent 560, 350, 800. The aperture setting sorts them, and an index into the list,
    // as a combo box uses it, counts in this sorted order.
    QCOMPARE(aperture.values(), (QList<QVariant>{ 350, 560, 800 }));
    QCOMPARE(enums.size(), 1);
    QVERIFY(!aperture.isReadOnly());
    QStringList texts;
    for (const QVariant &v : aperture.values())
        texts << aperture.valueAsStr(v);
    QCOMPARE(texts, (QStringList{ "3.5", "5.6", "8" }));
    // The same description again changes nothing, so the signal count stays at 1 and a bound row
    // need not be refilled.
    aperture.updateEnumFromReply(desc);
    QCOMPARE(enums.size(), 1);
}

void TestZvPtpCameraProperty::readOnlyDescription()
{
    CannedCamera camera;
    ZvPtpCameraPropertyAperature aperture(&camera, 0x5007);
    aperture.updateEnumFromReply(hex("0750 0400 01 3002 3002 02 0300 3002 5E01 2003"));
    // Created after the first description, so it counts just what the second one causes.
    QSignalSpy enums(&aperture, &ZvCameraProperty::changedEnum);
    // Qt Test fails the test if this message does not appear, so the line also checks that the
    // change was noticed.
    QTest::ignoreMessage(QtDebugMsg, "changed read only");
    // Only the settable byte differs, 00 instead of 01. The values are the same, yet changedEnum
    // is sent because a bound row must learn that it can no longer be edited.
    aperture.updateEnumFromReply(hex("0750 0400 00 3002 3002 02 0300 3002 5E01 2003"));
    QCOMPARE(enums.size(), 1);
    QVERIFY(aperture.isReadOnly());
}

void TestZvPtpCameraProperty::rangeDescription()
{
    CannedCamera camera;
    ZvPtpCameraProperty iso(&camera, 0x500F);
    QSignalSpy enums(&iso, &ZvCameraProperty::changedEnum);
    // After the two values comes form 01, a range: 6400 is 100, 0019 is 0x1900 or 6400, and the
    // last 6400 is a step of 100. That makes 64 values.
    iso.updateEnumFromReply(hex("0F50 0400 01 6400 C800 01 6400 0019 6400"));
    QCOMPARE(enums.size(), 1);
    QCOMPARE(iso.minimum(), QVariant(100));
    QCOMPARE(iso.maximum(), QVariant(6400));
    QCOMPARE(iso.step(), QVariant(100));
    // Offered as its values, stepped as described.
    QCOMPARE(iso.values().size(), 64);
    QCOMPARE(iso.values().first(), QVariant(100));
    QCOMPARE(iso.values().at(1), QVariant(200));
    QCOMPARE(iso.values().last(), QVariant(6400));
    // A step of 0 counts as 1; a signed range keeps its sign; a step past the end stops at the end.
    ZvPtpCameraProperty compensation(&camera, 0xD1B1);
    // Type 0x0001 is a signed byte, so FD reads as -3. Read as unsigned it would be 253, above the
    // maximum of 3.
    compensation.updateEnumFromReply(hex("B1D1 0100 01 00 00 01 FD 03 00"));
    QCOMPARE(compensation.values(), (QList<QVariant>{ -3, -2, -1, 0, 1, 2, 3 }));
    // From -3 a step of 4 reaches 1; the next value would be 5, past 3, so the list ends there and
    // the maximum itself is not added.
    compensation.updateEnumFromReply(hex("B1D1 0100 01 00 00 01 FD 03 04"));
    QCOMPARE(compensation.values(), (QList<QVariant>{ -3, 1 }));
}

// A range description of a 64-bit type: INT64 (0x0007) or UINT64 (0x0008).
static QByteArray range64(quint16 type, quint64 minimum, quint64 maximum, quint64 step)
{
    // Lowest byte first, as PTP sends numbers. Signed values arrive here converted to quint64,
    // which keeps their bits: -2 becomes FE followed by seven FF bytes.
    const auto bytes = [](quint64 v) {
        QByteArray out;
        for (int i = 0; i < 8; ++i)
            out += char(v >> (8 * i));
        return out;
    };
    // Code, type, settable, factory default and current value, range form, then the range.
    return hex("0F50") + char(type) + char(0) + char(1) + bytes(minimum) + bytes(minimum) + char(1) + bytes(minimum) +
           bytes(maximum) + bytes(step);
}

void TestZvPtpCameraProperty::wideRanges_data()
{
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QList<QVariant>>("expected"); // the first values, then the last one
    QTest::addColumn<int>("count");
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    constexpr qint64 highest = std::numeric_limits<qint64>::max();
    constexpr quint64 top = std::numeric_limits<quint64>::max();
    const auto s = [](qint64 v) { return QVariant(v); };
    const auto u = [](quint64 v) { return QVariant(v); };
    // The distance between these bounds does not fit in a qint64, so a signed subtraction would
    // overflow. Two steps of 2^62 stay below the maximum and a third would pass it, which leaves
    // three values.
    QTest::newRow("signed, bounds 1.4e19 apart")
        << range64(7, quint64(-6917523521459322623LL), 6727617382243458397, quint64(1) << 62)
        << QList<QVariant>{ s(-6917523521459322623LL), s(-6917523521459322623LL + (qint64(1) << 62)),
                            s(qint64(quint64(-6917523521459322623LL) + 2 * (quint64(1) << 62))) }
        << 3;
    // The list is cut at 4096 values, so the last one is the minimum plus 4095.
    QTest::newRow("signed, whole span") << range64(7, quint64(lowest), quint64(highest), 1)
                                        << QList<QVariant>{ s(lowest), s(lowest + 1), s(lowest + 4095) } << 4096;
    // The list must end at the largest qint64 without adding one more step, which would overflow.
    QTest::newRow("signed, at the top") << range64(7, quint64(highest - 2), quint64(highest), 1)
                                        << QList<QVariant>{ s(highest - 2), s(highest - 1), s(highest) } << 3;
    // The lowest value plus the highest is -1, and one more step gives highest - 1. Only 1 is left
    // to the maximum, so a further step must not be taken.
    QTest::newRow("signed, step past the span") << range64(7, quint64(lowest), quint64(highest), quint64(highest))
                                                << QList<QVariant>{ s(lowest), s(-1), s(highest - 1) } << 3;
    // A negative step counts as 1, like a step of 0, so the list runs -2, -1, 0, 1, 2.
    QTest::newRow("signed, negative step")
        << range64(7, quint64(-2), 2, quint64(-5)) << QList<QVariant>{ s(-2), s(-1), s(2) } << 5;
    QTest::newRow("unsigned, above the signed top")
        << range64(8, 1, top, 1) << QList<QVariant>{ u(1), u(2), u(4096) } << 4096;
    // One step goes from 0 straight to the top. With two values, the second and the last expected
    // entry are the same.
    QTest::newRow("unsigned, whole span in one step")
        << range64(8, 0, top, top) << QList<QVariant>{ u(0), u(top), u(top) } << 2;
    QTest::newRow("unsigned, at the top")
        << range64(8, top - 1, top, 0) << QList<QVariant>{ u(top - 1), u(top), u(top) } << 2;
    // A camera's answer as it came: its minimum lies above its maximum.
    QTest::newRow("unsigned, bounds out of order")
        << QByteArray::fromBase64("AcIIAAkAAAAM/////zsAOgCx0QIAAQEBAgICBQCgXV1dXV1MXV0Ak0AABQAAAF0=")
        << QList<QVariant>{} << 0;
}

// Any 64-bit minimum, maximum and step, signed or not, gives the values between the bounds in
// order, cut at the list's length.
void TestZvPtpCameraProperty::wideRanges()
{
    QFETCH(QByteArray, description);
    QFETCH(QList<QVariant>, expected);
    QFETCH(int, count);
    CannedCamera camera;
    ZvPtpCameraProperty p(&camera, 0x500F);
    p.updateEnumFromReply(description);
    const QList<QVariant> values = p.values();
    QCOMPARE(values.size(), count);
    // An empty list ends the test here, since first(), at(1) and last() need elements. The other
    // rows give at least two values.
    if (count == 0)
        return;
    QCOMPARE(values.first(), expected.first());
    QCOMPARE(values.at(1), expected.at(1));
    QCOMPARE(values.last(), expected.last());
    // Equal neighbours would mean that the stepping got stuck at a bound.
    for (qsizetype i = 1; i < values.size(); ++i)
        QVERIFY(values.at(i - 1) != values.at(i));
}

void TestZvPtpCameraProperty::d200StaysReadOnly()
{
    PtpRig rig{ ZvPtpVirtualCamera::Profile::NikonD200 };
    QVERIFY(rig.open());
    rig.camera->getDeviceProperties();
    QVERIFY(rig.settled());
    // Walks all the settings after a full property read; the message names the one that can be
    // written.
    for (ZvPtpCameraProperty *p : rig.camera->settings())
        QVERIFY2(p->isReadOnly(), qPrintable(ZvPtpCameraControl::propertyCodeStr(p->propertyCode())));
}

void TestZvPtpCameraProperty::countsCappedByBytes()
{
    CannedCamera camera;
    ZvPtpCameraProperty p(&camera, 0x5007);
    // The description claims 65535 values and carries two.
    p.updateEnumFromReply(hex("0750 0400 01 3002 3002 02 FFFF 3002 5E01"));
    // The count is limited by the bytes that are present. The plain setting also keeps the
    // camera's order, unlike the aperture setting, which sorts.
    QCOMPARE(p.values(), (QList<QVariant>{ 560, 350 }));
    // A DeviceInfo that claims 0x7FFFFFFF operations reads what is there and ends.
    QByteArray info = hex("6400 06000000 6400 00 0000 FFFFFF7F 0110 0210");
    camera.replies.insert(0x1001, info);
    QElapsedTimer timer;
    timer.start();
    camera.getDeviceInfo();
    // Going round 0x7FFFFFFF times would take far longer, so the time limit shows that reading
    // stops where the data ends.
    QVERIFY(timer.elapsed() < 1000);
    QCOMPARE(camera.supportedOperations(), (QList<quint16>{ 0x1001, 0x1002 }));
    // The data ends after the two operations, so the event list that should follow is read as
    // empty.
    QVERIFY(camera.supportedEvents().isEmpty());
    // GetEvent: counts 0, short and 3.
    camera.replies.insert(0x1001, hex("6400 06000000 6400 00 0000 01000000 C090 00000000 00000000 00000000 00000000 "
                                      "00 00 00 00"));
    camera.getDeviceInfo();
    // This second reply lists one operation, 0x90C0, and with it the camera is treated as a Nikon.
    QCOMPARE(camera.vendorMode(), int(ZvPtpCameraControl::VendorNikon));
    QSignalSpy notify(&camera, &ZvCameraControl::newImageNotify);
    // No records, half a count, and a count of 5 followed by a single record. Just that one record
    // can raise a notification, hence the 1 below.
    for (const QByteArray &events : { hex("0000"), hex("03"), hex("0500 01C1 01000100") }) {
        camera.replies.insert(0x90C7, events);
        camera.pollEvents();
    }
    QCOMPARE(notify.size(), 1);
    camera.replies.insert(0x90C7, hex("0300 01C1 02000100 0240 05000000 01C1 03000100"));
    camera.pollEvents();
    // The reply has three records, but the 0x4002 one raises no newImageNotify. The two 0xC101
    // records bring the total from 1 to 3.
    QCOMPARE(notify.size(), 3);
}

void TestZvPtpCameraProperty::eventRecords_data()
{
    QTest::addColumn<QByteArray>("events");
    QTest::addColumn<QString>("records");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("half a count") << hex("03") << QString();
    // The count rules even when bytes follow it: a record after a count of 0 is ignored.
    QTest::newRow("count 0 with a record") << hex("0000 01C1 01000000") << QString();
    QTest::newRow("count 1 of 2 present") << hex("0100 01C1 01000000 0640 07D00000") << "c101:1";
    QTest::newRow("count 2 of 2") << hex("0200 01C1 01000000 0640 07D00000") << "c101:1 4006:d007";
    // A record takes six bytes, a 16-bit code and a 32-bit parameter. One whole record fits here,
    // and the two bytes left over are dropped although the count asks for more.
    QTest::newRow("count past the bytes") << hex("FFFF 0640 07D00000 01C1") << "4006:d007";
    // The parameter is unsigned, so all bits set must come out as ffffffff and not as -1.
    QTest::newRow("largest parameter") << hex("0100 0240 FFFFFFFF") << "4002:ffffffff";
}

void TestZvPtpCameraProperty::eventRecords()
{
    QFETCH(QByteArray, events);
    QFETCH(QString, records);
    QStringList read;
    for (const ZvPtpEventRecord &record : ZvPtpCameraControl::nikonEventRecords(events))
        read << QString::number(record.code, 16) + QLatin1Char(':') + QString::number(record.param, 16);
    QCOMPARE(read.join(QLatin1Char(' ')), records);
}

void TestZvPtpCameraProperty::texts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // All bits set means bulb and has to be caught before the value is turned into a time.
    QTest::newRow("bulb") << 0 << QVariant(0xFFFFFFFFu) << "bulb";
    // Shutter values count in units of 0.1 ms: 8 is 0.0008 s, which is 1/1250 s, and 25000 is 2.5
    // s.
    QTest::newRow("8") << 0 << QVariant(8u) << "1/1250 s";
    QTest::newRow("40") << 0 << QVariant(40u) << "1/250 s";
    QTest::newRow("1250") << 0 << QVariant(1250u) << "1/8.0 s";
    QTest::newRow("25000") << 0 << QVariant(25000u) << "2.5 s";
    QTest::newRow("300000") << 0 << QVariant(300000u) << "30 s";
    // 10000 / 62 is about 161.3, yet the text says 160, so it is not the bare quotient.
    QTest::newRow("62") << 0 << QVariant(62u) << "1/160 s";
    // Zero has no reciprocal, so it gets a dash instead of a division.
    QTest::newRow("0") << 0 << QVariant(0u) << "-";
    // The indicator counts sixths of an EV: 6 is 1.0 and -9 is -1.5.
    QTest::newRow("indicator 6") << 1 << QVariant(6) << "1.0 EV";
    QTest::newRow("indicator -9") << 1 << QVariant(-9) << "-1.5 EV";
    QTest::newRow("indicator -3") << 1 << QVariant(-3) << "-0.5 EV";
    QTest::newRow("white balance 5") << 2 << QVariant(5) << "Florescent";
    QTest::newRow("white balance 0x8012") << 2 << QVariant(0x8012) << "Color temperature setting";
    // A value without a name keeps its number after the question mark, so it can still be told
    // apart in a list.
    QTest::newRow("program 9") << 3 << QVariant(9) << "? 9";
    QTest::newRow("program 3") << 3 << QVariant(3) << "Aperture Priority";
    QTest::newRow("program 0x8019") << 3 << QVariant(0x8019) << "[EffectMode] EFFECT";
    // The value holds hundredths of a millimetre, so 5000 is shown as 50mm.
    QTest::newRow("focal length") << 4 << QVariant(5000) << "50mm";
    QTest::newRow("battery") << 5 << QVariant(80) << "80%";
    QTest::newRow("compression 7") << 6 << QVariant(7) << "RAW + JPEG (fine)";
    QTest::newRow("compression 8") << 6 << QVariant(8) << "? 8";
    QTest::newRow("aperture 1100") << 7 << QVariant(1100) << "11";
}

void TestZvPtpCameraProperty::texts()
{
    QFETCH(int, kind);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    CannedCamera camera;
    std::unique_ptr<ZvPtpCameraProperty> p;
    // The kind column picks the class whose valueAsStr() is tested; the aperture is reached
    // through the default branch.
    switch (kind) {
    case 0: p = std::make_unique<ZvPtpCameraPropertyShutter>(&camera, 0x500D); break;
    case 1: p = std::make_unique<ZvPtpCameraPropertyExposureIndicate>(&camera, 0xD1B1); break;
    case 2: p = std::make_unique<ZvPtpCameraPropertyWhiteBalance>(&camera, 0x5005); break;
    case 3: p = std::make_unique<ZvPtpCameraPropertyProgramMode>(&camera, 0x500E); break;
    case 4: p = std::make_unique<ZvPtpCameraPropertyFocalLength>(&camera, 0x5008); break;
    case 5: p = std::make_unique<ZvPtpCameraPropertyBattery>(&camera, 0x5001); break;
    case 6: p = std::make_unique<ZvPtpCameraPropertyCompression>(&camera, 0x5004); break;
    default: p = std::make_unique<ZvPtpCameraPropertyAperature>(&camera, 0x5007); break;
    }
    QCOMPARE(p->valueAsStr(value), text);
}

void TestZvPtpCameraProperty::icons()
{
    CannedCamera camera;
    ZvPtpCameraPropertyWhiteBalance wb(&camera, 0x5005);
    QVERIFY(!wb.getIcon(5).pixmap(16, 16).isNull());
    // An unknown value gives a null icon, not a placeholder picture.
    QVERIFY(wb.getIcon(99).isNull());
    ZvPtpCameraPropertyProgramMode program(&camera, 0x500E);
    QVERIFY(program.getIcon(9).isNull());
    ZvPtpCameraPropertyExposureIndicate indicator(&camera, 0xD1B1);
    QCOMPARE(indicator.valueAsFloat(-3), -0.5);
}

void TestZvPtpCameraProperty::programIcons_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("picture");
    const QList<QPair<int, const char *>> rows = {
        { 1, "manual" },
        { 2, "auto" },
        { 3, "aperture" },
        { 4, "shutter" },
        { 5, "program" },
        { 6, "program" },
        { 7, "portrait" },
        { 0x8010, "auto" },
        { 0x8011, "portrait" },
        { 0x8012, "landscape" },
        { 0x8013, "closeup" },
        { 0x8014, "sports" },
        { 0x8015, "nightportrait" },
        { 0x8016, "flashoff" },
        { 0x8017, "child" },
        { 0x8018, "scene" },
        { 0x8019, "effect" },
    };
    // The hex value becomes the row name, so a failure points at the exposure program.
    for (const auto &row : rows)
        QTest::addRow("0x%x", row.first) << row.first << QStringLiteral(":/images/pm_nikon_%1.png").arg(row.second);
}

// Every exposure program of the table shows its own picture, drawn from the embedded file.
void TestZvPtpCameraProperty::programIcons()
{
    QFETCH(int, value);
    QFETCH(QString, picture);
    // Checked first, because a missing file would also leave the expected picture below empty.
    QVERIFY(QFile::exists(picture));
    CannedCamera camera;
    ZvPtpCameraPropertyProgramMode program(&camera, 0x500E);
    const QImage shown = program.getIcon(value).pixmap(32, 32).toImage();
    QVERIFY(!shown.isNull());
    // Both icons are drawn at the same size, so equal images mean that the same picture was
    // chosen.
    QCOMPARE(shown, QIcon(picture).pixmap(32, 32).toImage());
}

void TestZvPtpCameraProperty::valueBytes_data()
{
    QTest::addColumn<QByteArray>("desc");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("bytes");
    // The type in the description, not that of the QVariant, sets the width: the int -1 goes out
    // as two bytes.
    QTest::newRow("INT16 -1") << hex("1050 0300 01 0000 0000 00") << QVariant(-1) << hex("FF FF");
    // A PTP string starts with its number of characters, closing null included: A, B and the null
    // make 3, followed by UTF-16 units with the low byte first.
    QTest::newRow("STR AB") << hex("0350 FFFF 01 00 00 00") << QVariant(QStringLiteral("AB"))
                            << hex("03 41 00 42 00 00 00");
    QTest::newRow("UINT32") << hex("0D50 0600 01 00000000 00000000 00") << QVariant(125u) << hex("7D000000");
    QTest::newRow("UINT8") << hex("0450 0200 01 00 00 00") << QVariant(2) << hex("02");
    // For an undefined type the value cannot be encoded. The command is still sent, with empty
    // data.
    QTest::newRow("UNDEF") << hex("0450 0000 01 00") << QVariant(2) << QByteArray();
}

void TestZvPtpCameraProperty::valueBytes()
{
    QFETCH(QByteArray, desc);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, bytes);
    CannedCamera camera;
    ZvPtpCameraProperty p(&camera, 0);
    p.updateEnumFromReply(desc);
    QVERIFY(p.setValue(value));
    QCOMPARE(camera.sent.size(), 1);
    QCOMPARE(camera.sent.at(0).first, quint16(0x1016));
    QCOMPARE(camera.sent.at(0).second.toHex(' '), bytes.toHex(' '));
}

void TestZvPtpCameraProperty::changeIndex()
{
    CannedCamera camera;
    ZvPtpCameraPropertyAperature aperture(&camera, 0x5007);
    aperture.updateEnumFromReply(hex("0750 0400 01 3002 3002 02 0300 3002 5E01 2003"));
    QSignalSpy debug(&camera, &ZvCameraControl::debugLog);
    // The list has three values, so index 5 is out of range: it is logged and nothing is sent.
    aperture.changeIndex(5);
    QCOMPARE(debug.size(), 1);
    QCOMPARE(debug.at(0).at(0).toString(), QStringLiteral("change idx: 5"));
    QVERIFY(camera.sent.isEmpty());
    // While a box is filled nothing goes out.
    camera.setUpdating(true);
    QTest::ignoreMessage(QtDebugMsg, "is updateing");
    aperture.changeIndex(1);
    QVERIFY(camera.sent.isEmpty());
    camera.setUpdating(false);
    aperture.changeIndex(1);
    QCOMPARE(camera.sent.size(), 1);
    // Index 1 of the sorted list 350, 560, 800 is 560, sent as 30 02.
    QCOMPARE(camera.sent.at(0).second, hex("3002"));
    QVERIFY(!camera.isUpdating());
}

void TestZvPtpCameraProperty::equalValueIsSilent()
{
    CannedCamera camera;
    ZvPtpCameraPropertyAperature aperture(&camera, 0x5007);
    QSignalSpy values(&aperture, &ZvCameraProperty::changedValue);
    aperture.setInternalValue(560);
    aperture.setInternalValue(560);
    // The second call sets the value already held, so no signal goes out. This keeps a row and its
    // setting from triggering each other without end.
    QCOMPARE(values.size(), 1);
}

void TestZvPtpCameraProperty::secondReadKeepsBoundRowsSafe()
{
    PtpRig rig;
    QVERIFY(rig.open());
    rig.camera->getDeviceProperties();
    QVERIFY(rig.settled());
    ZvCameraPropertyWidget row(true);
    row.connectCameraProperty(rig.camera->aperature(), rig.camera);
    // The setting is watched through a QPointer because the next read replaces it with a new
    // object and the old one is deleted.
    QPointer<ZvCameraProperty> old = rig.camera->aperature();
    rig.camera->getDeviceProperties();
    // The old setting goes through the event loop; the row then shows no setting.
    QVERIFY(rig.camera->aperature() != old.data());
    QTRY_VERIFY(old.isNull());
    QVERIFY(!row.cameraProperty());
    QVERIFY(rig.settled());
    // The row does not move to the new setting by itself; it has to be connected again after each
    // read.
    row.connectCameraProperty(rig.camera->aperature(), rig.camera);
    QCOMPARE(row.comboBox()->currentText(), QStringLiteral("5.6"));
}

void TestZvPtpCameraProperty::apertureRow()
{
    PtpRig rig;
    QVERIFY(rig.open());
    rig.camera->getDeviceProperties();
    QVERIFY(rig.settled());
    ZvCameraPropertyWidget row(true);
    row.connectCameraProperty(rig.camera->aperature(), rig.camera);
    row.show();
    QCOMPARE(row.comboBox()->currentText(), QStringLiteral("5.6"));
    row.comboBox()->setCurrentIndex(0); // 3.5
    // The write and the answer pass through the event loop, so the new value is waited for.
    QTRY_COMPARE(rig.camera->aperature()->value(), QVariant(350));
    QCOMPARE(row.comboBox()->currentText(), QStringLiteral("3.5"));
    // Forgets the first write, so the count below covers the second change alone.
    rig.device->clearRecords();
    row.comboBox()->setCurrentIndex(1); // 5.6
    QTRY_COMPARE(rig.camera->aperature()->value(), QVariant(560));
    // Leaves time for a late echo. Without this pause a second write could arrive after the count
    // was taken.
    QTest::qWait(200);
    QCOMPARE(row.comboBox()->currentText(), QStringLiteral("5.6"));
    // One write, and the camera's change re-read without being echoed back.
    QCOMPARE(rig.count(0x1016), 1);
    QCOMPARE(rig.lastDataOut(0x1016), hex("3002"));
}

// The virtual camera describes ISO as a range: the row offers its values and sets the one picked.
void TestZvPtpCameraProperty::isoRangeRow()
{
    PtpRig rig;
    QVERIFY(rig.open());
    rig.camera->getDeviceProperties();
    QVERIFY(rig.settled());
    ZvCameraPropertyWidget row(true);
    row.connectCameraProperty(rig.camera->iso(), rig.camera);
    row.show();
    QCOMPARE(row.comboBox()->count(), 64);
    QCOMPARE(row.comboBox()->currentText(), QStringLiteral("200"));
    rig.device->clearRecords();
    // Index 7 is 100 + 7 * 100 = 800, or 0x0320, which is sent as the bytes 20 03.
    row.comboBox()->setCurrentIndex(7);
    QTRY_COMPARE(rig.camera->iso()->value(), QVariant(800));
    QCOMPARE(row.comboBox()->currentText(), QStringLiteral("800"));
    QCOMPARE(rig.count(0x1016), 1);
    QCOMPARE(rig.lastDataOut(0x1016), hex("2003"));
}

QTEST_MAIN(TestZvPtpCameraProperty)
#include "tst_zvptpcameraproperty.moc"
