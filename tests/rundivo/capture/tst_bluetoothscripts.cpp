// The device script for the MIOPS table over Bluetooth LE, against its simulator on the
// simulated radio, frames compared with bytes written here by hand.
#include "bletesting.h"
#include "devicescripttesting.h"
#include "miopssimulator.h"
#include "rundivo/camera/ptp/ptprig.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

// The MIOPS script connected to its table: the table found by a discovery, chosen in the
// chooser and connected with the setup panel's button.
struct Miops
{
    Miops()
        : table(static_cast<MiopsSimulator *>(radio.simulator.addPeripheral(new MiopsSimulator)))
    {
    }
    bool connect()
    {
        if (!rig.load(QStringLiteral("miops.qs")))
            return false;
        SimulatedRadio::discovered(table);
        rig.eval(
            QStringLiteral("btBox.addItem('Caps MIOPS', '%1'); btBox.currentValue = '%1';").arg(table->identifier()));
        if (!rig.click(rig.setupBox, QStringLiteral("connect")))
            return false;
        return QTest::qWaitFor([this] { return table->notificationsOn(MiopsSimulator::notifyCharacteristic()); }, 5000);
    }
    // The last frame the script wrote with this command (the position timer writes too).
    QByteArray lastWrite(char command) const
    {
        const QList<ZvBleSimPeripheral::Write> writes = table->writes();
        for (int i = int(writes.size()) - 1; i >= 0; --i) {
            if (writes.at(i).value.size() > 2 && writes.at(i).value.at(2) == command)
                return writes.at(i).value;
        }
        return {};
    }

    SimulatedRadio radio;
    MiopsSimulator *table;
    Table rig;
};

} // namespace

class TestBluetoothScripts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(prepareDeviceScriptTests(), "this system gives no pseudo-terminal"); }
    void init() { resetDeviceScriptSettings(); }
    void loadsDisabled();
    void connectAndMove();
    void notifications();
    void movesEnd();
    void triggerAndButtons();
};

// Without a table the load's connection attempt fails quietly and the control panel stays off.
void TestBluetoothScripts::loadsDisabled()
{
    SimulatedRadio radio;
    Table table;
    QVERIFY(table.load(QStringLiteral("miops.qs")));
    QVERIFY2(table.errors.isEmpty(), qPrintable(Table::lines(table.errors).join('\n')));
    QVERIFY(!table.controlEnabled());
    QVERIFY(!lastConnected(table.connections));
    QVERIFY(Table::lines(table.messages).contains("closed!"));
    QVERIFY(table.host.isConnected());
}

void TestBluetoothScripts::connectAndMove()
{
    Miops miops;
    QVERIFY(miops.connect());
    QVERIFY(lastConnected(miops.rig.connections));
    QVERIFY(miops.rig.controlEnabled());
    QCOMPARE(Table::lines(miops.rig.messages).mid(Table::lines(miops.rig.messages).size() - 2),
             (QStringList{ "port connected", "ready!" }));
    QCOMPARE(QSettings().value("turntable/settings/btport").toString(),
             QStringLiteral("\"%1\"").arg(miops.table->identifier()));

    // A quarter turn of a 4-column capture: 90 degrees are 94371 device steps.
    QVERIFY(miops.rig.host.startSequence(4, 1));
    QVERIFY(miops.rig.host.step());
    QCOMPARE(miops.lastWrite(0x08), QByteArray::fromHex("000b0818080000000000 0170a3"));
    QCOMPARE(miops.table->position(), 94371);
    QVERIFY(Table::lines(miops.rig.debug).contains("Done"));
    // Column 3 from 0 is the shorter way back across 0: -90 degrees, sign-extended.
    miops.rig.eval(QStringLiteral("position = 0"));
    QVERIFY(miops.rig.host.moveTo(3, 0));
    QCOMPARE(miops.lastWrite(0x08), QByteArray::fromHex("000b081808fffffffffffe8f5d"));
    QVERIFY(miops.rig.errors.isEmpty());
}

// The current step arrives as a notification; a frame whose length byte is wrong is logged with
// both numbers and changes nothing.
void TestBluetoothScripts::notifications()
{
    Miops miops;
    QVERIFY(miops.connect());
    miops.table->notify(MiopsSimulator::notifyCharacteristic(), QByteArray::fromHex("000754180301 70a300"));
    QTRY_COMPARE(miops.rig.label("Pos"), QStringLiteral("Pos: 90.0"));
    QCOMPARE(miops.rig.eval("position").toInt(), 94371);
    QVERIFY(Table::lines(miops.rig.debug).contains("Pos: 94371"));
    miops.table->notify(MiopsSimulator::notifyCharacteristic(), QByteArray::fromHex("0008541803000001 00"));
    QTRY_VERIFY(Table::lines(miops.rig.debug).contains("wrong length: 8 vs 9"));
    QCOMPARE(miops.rig.eval("position").toInt(), 94371);
    // The position timer asks for the current step every second.
    QTRY_VERIFY_WITH_TIMEOUT(miops.table->payloads().contains(QByteArray::fromHex("0f000101")), 3000);
}

// A move whose end never comes gives up at its time-out, and Abort ends it at once; a second
// move while one waits is refused.
void TestBluetoothScripts::movesEnd()
{
    Miops miops;
    QVERIFY(miops.connect());
    QVERIFY(miops.rig.host.startSequence(4, 1));
    miops.table->neverEnds = true;
    QCOMPARE(miops.rig.eval(QStringLiteral("moveTimeout")).toInt(), 60000);
    miops.rig.eval(QStringLiteral("moveTimeout = 500"));
    QVERIFY(!miops.rig.host.step());
    QCOMPARE(Table::lines(miops.rig.errors), QStringList{ "Error reaching position." });

    miops.rig.eval(QStringLiteral("moveTimeout = 60000"));
    QTimer::singleShot(200, &miops.rig.host, [&miops] { miops.rig.click(miops.rig.controlBox, "Goto 0"); });
    QTimer::singleShot(400, &miops.rig.host, [&miops] { miops.rig.host.abort(); });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!miops.rig.host.step());
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(Table::lines(miops.rig.errors).last(), QStringLiteral("Move already in progress!"));

    // A stop from the panel ends a move too, and the table stops.
    QTimer::singleShot(200, &miops.rig.host, [&miops] { miops.rig.click(miops.rig.controlBox, "stop"); });
    QVERIFY(!miops.rig.host.step());
    QVERIFY(miops.table->payloads().contains(QByteArray::fromHex("00 000101 0302ffff")));

    // A connection that drops mid-move never brings the end: the time-out ends the move. (The
    // stop's own end is let through first.)
    QTRY_VERIFY(Table::lines(miops.rig.debug).contains("Done"));
    miops.table->neverEnds = false;
    miops.table->dropMidMove = true;
    miops.rig.eval(QStringLiteral("moveTimeout = 500"));
    QVERIFY(!miops.rig.host.step());
    QVERIFY(!miops.table->isConnected());
    QCOMPARE(Table::lines(miops.rig.errors).last(), QStringLiteral("Error reaching position."));
}

void TestBluetoothScripts::triggerAndButtons()
{
    Miops miops;
    QVERIFY(miops.connect());
    // The shutter command fires the camera output, which makes a linked camera take the shot.
    PtpRig rig;
    QVERIFY(rig.open());
    QSignalSpy images(rig.camera.data(), &ZvCameraControl::newImage);
    std::shared_ptr<ZvPtpVirtualCamera> camera = rig.device;
    miops.table->linkCamera([camera] { camera->externalShot(); });
    QVERIFY(miops.rig.host.triggerCamera());
    const QList<QByteArray> payloads = miops.table->payloads();
    QCOMPARE(payloads.mid(payloads.size() - 2), (QList<QByteArray>{ "\x24", "\x26" }));
    QCOMPARE(miops.table->shots(), 1);
    QTRY_COMPARE(images.size(), 1);
    QVERIFY(miops.rig.click(miops.rig.controlBox, QStringLiteral("<<")));
    QCOMPARE(miops.lastWrite(0x00), QByteArray::fromHex("00 12 00 000101 010101 020203e8 03022710 040101"));
    QVERIFY(miops.rig.click(miops.rig.controlBox, QStringLiteral("Reset")));
    QCOMPARE(miops.lastWrite(0x31), QByteArray::fromHex("000131"));
    QVERIFY(miops.rig.host.disconnectPort());
    QVERIFY(!miops.rig.controlEnabled());
}

QTEST_MAIN(TestBluetoothScripts)
#include "tst_bluetoothscripts.moc"
