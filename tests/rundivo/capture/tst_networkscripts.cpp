// The device scripts that reach their device over the network or as queries over a serial line:
// the Mecha controller, against its simulator on 127.0.0.1 and on a pseudo-terminal.
#include "devicescripttesting.h"
#include "mechahttpsimulator.h"
#include "mechaserialsimulator.h"

class TestNetworkScripts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(prepareDeviceScriptTests(), "this system gives no pseudo-terminal"); }
    void init() { resetDeviceScriptSettings(); }
    void mechaNetwork();
    void mechaNetworkFailures();
    void mechaSerial();
};

void TestNetworkScripts::mechaNetwork()
{
    MechaHttpSimulator mecha;
    QSettings().setValue("turntable/settings/mechaIp", QStringLiteral("\"%1\"").arg(mecha.address()));
    Table table;
    QVERIFY(table.load(QStringLiteral("mecha.qs")));
    // Connected by its own buttons: the entry point says false, the host still sees it connected.
    QVERIFY(!table.host.connectPort());
    QVERIFY(table.host.isConnected());
    QVERIFY(!table.controlEnabled());

    QVERIFY(table.click(table.setupBox, QStringLiteral("connect")));
    QVERIFY(table.controlEnabled());
    QCOMPARE(mecha.requests.value(0), QStringLiteral("GET /ij?beep=1"));
    QVERIFY(!table.setupBox->findChildren<QPushButton *>().value(1)->isEnabled());

    // A 24-column step at speed 6 with the profile "medium", answered in XML.
    mecha.model.xml = true;
    mecha.model.setPosition(-2.5);
    QVERIFY(table.host.startSequence(24, 1));
    QVERIFY(table.host.step());
    QCOMPARE(mecha.requests.value(1), QStringLiteral("GET /ij?pr1=medium&ms1=32&sp1=6&rd1=15&synch=true"));
    QCOMPARE(mecha.model.apply("beep=1"), QByteArray("<?xml version=\"1.0\"?><r><d1>12.5</d1><m3> 87 </m3></r>"));
    QCOMPARE(table.eval("mechaPosition").toNumber(), 12.5);
    QCOMPARE(table.label("Battery"), QStringLiteral("Battery: 87"));
    QCOMPARE(table.label("Pos"), QStringLiteral("Pos: 12.5"));

    // The same in JSON; an absolute move takes the shorter way.
    mecha.model.xml = false;
    mecha.model.battery = 86;
    QVERIFY(table.host.moveTo(23, 0));
    QCOMPARE(mecha.requests.value(2), QStringLiteral("GET /ij?pr1=medium&ms1=32&sp1=6&ad1=-15&synch=true"));
    QCOMPARE(table.label("Battery"), QStringLiteral("Battery: 86"));
    QCOMPARE(table.label("Pos"), QStringLiteral("Pos: -15"));

    // Profile, speed and the trigger times come from the setup panel, and are stored.
    table.eval("profileBox.currentValue = 'heavy'; speedBox.currentValue = 30; focusBox.value = 250;");
    QCOMPARE(QSettings().value("turntable/settings/mechaProfile").toString(), QStringLiteral("\"heavy\""));
    QVERIFY(table.click(table.controlBox, QStringLiteral(">>")));
    QCOMPARE(mecha.requests.value(3), QStringLiteral("GET /ij?pr1=heavy&ms1=32&sp1=30&rd1=30&synch=true"));
    QVERIFY(table.host.triggerCamera());
    QCOMPARE(mecha.requests.value(4), QStringLiteral("GET /ij?focus=250&shutter=500"));
    QCOMPARE(mecha.model.shots(), 1);
    QVERIFY(table.click(table.controlBox, QStringLiteral("Reset")));
    QCOMPARE(mecha.requests.value(5), QStringLiteral("GET /ij?sd1=0.0"));
    QCOMPARE(table.label("Pos"), QStringLiteral("Pos: 0"));
    QVERIFY(table.errors.isEmpty());
}

// Bad JSON is an error line and leaves the position; a slow controller is waited for; a dropped
// or refused connection fails the command.
void TestNetworkScripts::mechaNetworkFailures()
{
    MechaHttpSimulator mecha;
    QSettings().setValue("turntable/settings/mechaIp", QStringLiteral("\"%1\"").arg(mecha.address()));
    Table table;
    QVERIFY(table.load(QStringLiteral("mecha.qs")));
    QVERIFY(table.click(table.setupBox, QStringLiteral("connect")));
    QVERIFY(table.host.startSequence(24, 1));
    QVERIFY(table.host.step());
    QCOMPARE(table.label("Pos"), QStringLiteral("Pos: 15"));

    mecha.model.garbled = true;
    QVERIFY(table.host.step());
    QCOMPARE(Table::lines(table.errors).size(), 1);
    QVERIFY2(Table::lines(table.errors).value(0).startsWith("Error: SyntaxError"),
             qPrintable(Table::lines(table.errors).join('\n')));
    QCOMPARE(table.label("Pos"), QStringLiteral("Pos: 15"));
    mecha.model.garbled = false;

    mecha.slowMs = 500;
    QVERIFY(table.host.step());
    QCOMPARE(table.label("Pos"), QStringLiteral("Pos: 45"));
    mecha.slowMs = 0;

    table.errors.clear();
    mecha.dropMidMove = true;
    QVERIFY(!table.host.step());
    QVERIFY(!table.errors.isEmpty());
    QCOMPARE(table.label("Pos"), QStringLiteral("Pos: 45"));

    // The network button with the controller gone: the control panel goes off.
    mecha.close();
    QVERIFY(table.click(table.setupBox, QStringLiteral("connect")));
    QVERIFY(!table.controlEnabled());
}

void TestNetworkScripts::mechaSerial()
{
    MechaSerialSimulator mecha;
    useSerialPorts({ mecha.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("mecha.qs")));
    QPushButton *serial = table.setupBox->findChildren<QPushButton *>().value(1);
    QVERIFY(serial && serial->text() == QStringLiteral("connect"));
    QTest::mouseClick(serial, Qt::LeftButton);
    QCOMPARE(mecha.received(), QByteArray("##USBRAW##&beep=1&ij=1\n"));
    QVERIFY(table.controlEnabled());
    QCOMPARE(table.label("Battery"), QStringLiteral("Battery: 87"));
    QCOMPARE(QSettings().value("turntable/settings/mechaSerialPort").toString(),
             QStringLiteral("\"%1\"").arg(mecha.path()));
    const termios line = mecha.peer->lineSettings();
    QCOMPARE(cfgetospeed(&line), speed_t(B115200));
    // The network button and the address field are off while the serial line is in use.
    QVERIFY(!table.setupBox->findChildren<QPushButton *>().value(0)->isEnabled());

    QVERIFY(table.host.startSequence(24, 1));
    QVERIFY(table.host.step());
    QCOMPARE(mecha.frameBytes().last(), QByteArray("##USBRAW##&pr1=medium&ms1=32&sp1=6&rd1=15&synch=true&ij=1\n"));
    QCOMPARE(table.label("Pos"), QStringLiteral("Pos: 15"));
    QVERIFY(table.host.triggerCamera());
    QCOMPARE(mecha.model.shots(), 1);
}

QTEST_MAIN(TestNetworkScripts)
#include "tst_networkscripts.moc"
