// The TopShow3D device script against its TMCL module simulator, frames compared with bytes
// written here by hand.
#include "devicescripttesting.h"
#include "tmclsimulator.h"

#include <QTimer>

class TestTopShowScript : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(prepareDeviceScriptTests(), "this system gives no pseudo-terminal"); }
    void init() { resetDeviceScriptSettings(); }
    void topShowFrames();
    void topShowArc();
    void topShowButtons();
};

void TestTopShowScript::topShowFrames()
{
    TmclSimulator tmcl;
    useSerialPorts({ tmcl.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("TopShow3D.qs")));
    QVERIFY(lastConnected(table.connections));
    QVERIFY(table.host.isMultirow());
    // The connect sequence ends on the speed chooser's value, 130, into parameter 4.
    QCOMPARE(tmcl.frameBytes().last(), QByteArray::fromHex("01050400000000828c"));

    int before = int(tmcl.received().size());
    QCOMPARE(table.eval("getParameter(1)").toInt(), 0);
    QCOMPARE(since(tmcl, before), QByteArray::fromHex("010601000000000008"));

    // A 36-column step: 125856 / 36 = 3496 steps.
    QVERIFY(table.host.startSequence(36, 1));
    before = int(tmcl.received().size());
    QVERIFY(table.host.step());
    QVERIFY(since(tmcl, before)
                .startsWith(QByteArray::fromHex("010401000000"
                                                "0DA8BB")));
    QCOMPARE(table.eval("getParameter(1)").toInt(), 3496);

    // The move's answer carries the target: a table that stops short fails the step.
    tmcl.stopsShort = true;
    QVERIFY(!table.host.step());
    QCOMPARE(Table::lines(table.errors), QStringList{ "Error reaching position." });
    tmcl.stopsShort = false;

    // The trigger pulses output 1 of bank 2, which fires the camera.
    before = int(tmcl.received().size());
    QVERIFY(table.host.triggerCamera());
    // The script waits 100 ms for each answer; on a loaded machine the simulator may still be
    // reading the second frame when the pulse is over.
    QTRY_COMPARE(since(tmcl, before), QByteArray::fromHex("010e01020000000113"
                                                          "010e01020000000012"));
    QTRY_COMPARE(tmcl.shots(), 1);

    // A status other than 100 fails the exchange.
    tmcl.status = 2;
    QCOMPARE(table.eval("getParameter(1)").toBool(), false);
    QVERIFY(Table::lines(table.debug).last().startsWith("error:2,1,2,6,"));
    QVERIFY(!table.host.step());
    QCOMPARE(Table::lines(table.errors).last(), QStringLiteral("Error on move table"));
}

// Between rows the arc output stays on for arcTicksT × range / (rows - 1) ms, without freezing
// the application meanwhile.
void TestTopShowScript::topShowArc()
{
    TmclSimulator tmcl;
    useSerialPorts({ tmcl.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("TopShow3D.qs")));
    QVERIFY(table.host.startSequence(1, 3));
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(100);
    QVERIFY(table.host.step());
    ticker.stop();
    QVERIFY2(ticks > 100, qPrintable(QString::number(ticks)));
    const QByteArray on = QByteArray::fromHex("010e00020000000112");
    const QByteArray off = QByteArray::fromHex("010e00020000000011");
    qint64 onAt = -1, offAt = -1;
    for (const DeviceSimulator::Frame &frame : tmcl.frames()) {
        if (frame.bytes == on)
            onAt = frame.ms;
        if (frame.bytes == off)
            offAt = frame.ms;
    }
    QVERIFY(onAt >= 0 && offAt > onAt);
    QVERIFY2(qAbs(offAt - onAt - 14750) <= 100, qPrintable(QString::number(offAt - onAt)));
}

// The control panel: "<" turns while it is held, the quarter turns move relatively.
void TestTopShowScript::topShowButtons()
{
    TmclSimulator tmcl;
    useSerialPorts({ tmcl.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("TopShow3D.qs")));
    QPushButton *slow = table.button(table.controlBox, QStringLiteral("<"));
    int before = int(tmcl.received().size());
    QTest::mousePress(slow, Qt::LeftButton);
    QCOMPARE(since(tmcl, before), QByteArray::fromHex("01010000000000787a"));
    before = int(tmcl.received().size());
    QTest::mouseRelease(slow, Qt::LeftButton);
    QCOMPARE(since(tmcl, before), QByteArray::fromHex("010300000000000004"));
    before = int(tmcl.received().size());
    QVERIFY(table.click(table.controlBox, QStringLiteral("+90 deg")));
    QVERIFY(since(tmcl, before).startsWith(QByteArray::fromHex("0104010000007ae868")));
    QCOMPARE(tmcl.position(), 31464);
    QVERIFY(table.errors.isEmpty());
}

QTEST_MAIN(TestTopShowScript)
#include "tst_topshowscript.moc"
