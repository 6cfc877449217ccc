// The device scripts that speak text lines over a serial line: Kaidan, Panotable and StageOnAir,
// each against its simulator, their frames compared with bytes written here by hand.
#include "devicescripttesting.h"
#include "kaidansimulator.h"
#include "panotablesimulator.h"
#include "stageonairsimulator.h"

#include <QTimer>

class TestTextLineScripts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(prepareDeviceScriptTests(), "this system gives no pseudo-terminal"); }
    void init() { resetDeviceScriptSettings(); }
    void kaidanFrames();
    void kaidanMoves_data();
    void kaidanMoves();
    void kaidanMovesFail();
    void kaidanTune();
    void kaidanButtons();
    void panotableFrames();
    void panotableQuickShoot();
    void panotableAbortAndDrop();
    void panotablePosition();
    void stageOnAirFrames();
    void stageOnAirQuickShoot();
};

void TestTextLineScripts::kaidanFrames()
{
    KaidanSimulator kaidan;
    kaidan.setPosition(1234);
    useSerialPorts({ kaidan.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("kaidan.qs")));
    QVERIFY(lastConnected(table.connections));
    // The wake-up byte, the name request, the configuration request, then the three settings.
    QCOMPARE(kaidan.frameBytes(), (QList<QByteArray>{ "\x03", " ", "X\r", "XI50\r\n", "XV300\r\n", "XK40/40\r\n" }));
    QVERIFY(Table::lines(table.debug).contains("Controller Name:KAIDAN SIM"));
    QVERIFY(Table::lines(table.debug).contains("Configuration: 115 mode 1"));
    QCOMPARE(QSettings().value("turntable/settings/port_obji").toString(), QStringLiteral("\"%1\"").arg(kaidan.path()));

    // The query takes the exchange's reply line, then the position line.
    int before = int(kaidan.received().size());
    QCOMPARE(table.eval("getPosition()").toInt(), 1234);
    QTRY_COMPARE(since(kaidan, before), QByteArray("XZ\r\n"));

    // A reply of two characters or fewer fails the exchange.
    kaidan.garbled = true;
    QCOMPARE(table.eval("sendCmd('Z')").toBool(), false);
    kaidan.garbled = false;
    QCOMPARE(table.eval("sendCmd('Z')").toString(), QStringLiteral("Z"));

    // Each speed box sends the three settings again, and stores its value.
    before = int(kaidan.received().size());
    table.eval("ivelocity.value = 60");
    QTRY_COMPARE(since(kaidan, before), QByteArray("XI60\r\nXV300\r\nXK40/40\r\n"));
    QCOMPARE(QSettings().value("turntable/settings/ivelocity").toString(), QStringLiteral("60"));
    before = int(kaidan.received().size());
    table.eval("ramp.value = 7");
    QTRY_COMPARE(since(kaidan, before), QByteArray("XI60\r\nXV300\r\nXK7/7\r\n"));

    before = int(kaidan.received().size());
    QVERIFY(table.host.startSequence(24, 1));
    QTRY_COMPARE(since(kaidan, before), QByteArray("XO\r\n"));
    QVERIFY(Table::lines(table.debug).contains("Table - Columns: 24"));
}

// "exMoveTo" takes the shorter way: across position 0 and on either side of half a turn.
void TestTextLineScripts::kaidanMoves_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("column");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("reached");
    // 24 columns of 25610 steps: column 12 lies at 12805, half a turn.
    QTest::newRow("forward") << 0 << 3 << QByteArray("XR+3201\r\n") << 3201;
    QTest::newRow("back across 0") << 0 << 23 << QByteArray("XR-1067\r\n") << -1067;
    QTest::newRow("on across 0") << 25000 << 0 << QByteArray("XR+25610\r\n") << 25610;
    QTest::newRow("exactly half a turn") << 0 << 12 << QByteArray("XR+12805\r\n") << 12805;
    QTest::newRow("past half a turn") << -1 << 12 << QByteArray("XR-12805\r\n") << -12805;
    QTest::newRow("to 0 from below") << -25000 << 0 << QByteArray("XR-25610\r\n") << -25610;
}

void TestTextLineScripts::kaidanMoves()
{
    QFETCH(int, position);
    QFETCH(int, column);
    QFETCH(QByteArray, command);
    QFETCH(int, reached);
    KaidanSimulator kaidan;
    useSerialPorts({ kaidan.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("kaidan.qs")));
    QVERIFY(table.host.startSequence(24, 1));
    kaidan.setPosition(position);
    const int before = int(kaidan.received().size());
    QVERIFY(table.host.moveTo(column, 0));
    QVERIFY2(since(kaidan, before).contains(command), since(kaidan, before).constData());
    QCOMPARE(kaidan.position(), reached);
    QVERIFY(table.errors.isEmpty());
}

// A table that stops short or never moves makes the move fail, so a capture does not go on at a
// wrong angle; a silent one fails the absolute move at once; Abort ends the wait quietly.
void TestTextLineScripts::kaidanMovesFail()
{
    KaidanSimulator kaidan;
    useSerialPorts({ kaidan.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("kaidan.qs")));
    QVERIFY(table.host.startSequence(24, 1));
    int before = int(kaidan.received().size());
    QVERIFY(table.host.step());
    QVERIFY(since(kaidan, before).contains("X+1067\r\n"));
    kaidan.stopsShort = true;
    QVERIFY(!table.host.step());
    QVERIFY(!table.host.moveTo(3, 0));
    QCOMPARE(Table::lines(table.errors), (QStringList{ "Error reaching position.", "Error reaching position." }));
    kaidan.stopsShort = false;
    // Abort from inside the wait for a move that never ends: "@" goes out, and the move answers
    // false without an error line.
    kaidan.neverEnds = true;
    before = int(kaidan.received().size());
    QTimer::singleShot(300, &table.host, [&table] { table.host.abort(); });
    QVERIFY(!table.host.step());
    QVERIFY(since(kaidan, before).contains("X@\r\n"));
    QCOMPARE(Table::lines(table.errors).size(), 2);
    kaidan.neverEnds = false;
    kaidan.silent = true;
    QVERIFY(!table.host.moveTo(0, 0));
    QCOMPARE(Table::lines(table.errors).last(), QStringLiteral("Error on move table"));
}

void TestTextLineScripts::kaidanTune()
{
    KaidanSimulator kaidan;
    useSerialPorts({ kaidan.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("kaidan.qs")));
    const int before = int(kaidan.commands().size());
    QVERIFY(table.click(table.setupBox, QStringLiteral("play")));
    QStringList expected{ "M+262" };
    for (int hz : { 262, 262, 294, 330, 262, 330, 294, 196, 262, 262, 294, 330, 262, 247,
                    262, 262, 294, 330, 349, 330, 294, 262, 247, 196, 220, 247, 262, 262 })
        expected << QStringLiteral("M+%1").arg(hz) << QStringLiteral("M+0");
    QCOMPARE(kaidan.commands().mid(before), expected);
    // Every note went through the exchange: "X", the command, "\r\n".
    for (const QByteArray &frame : kaidan.frameBytes().mid(kaidan.frameBytes().size() - expected.size()))
        QVERIFY(frame.startsWith("XM+") && frame.endsWith("\r\n"));
}

void TestTextLineScripts::kaidanButtons()
{
    KaidanSimulator kaidan;
    useSerialPorts({ kaidan.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("kaidan.qs")));
    const int before = int(kaidan.commands().size());
    for (const char *text : { "<<", "<<", "<", "Stop", ">", ">>" })
        QVERIFY(table.click(table.controlBox, QString::fromLatin1(text)));
    QCOMPARE(kaidan.commands().mid(before), (QStringList{ "M+100", "M+200", "M+50", "@", "M-50", "M-100" }));
}

void TestTextLineScripts::panotableFrames()
{
    QSettings().setValue("turntable/settings/tabletype", "2");
    PanotableSimulator pano;
    useSerialPorts({ pano.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("panotable.qs")));
    QVERIFY(lastConnected(table.connections));
    QCOMPARE(pano.received(), QByteArray("cStepDiv:16\nStepDiv:16\nStepDiv:16\nLaser:0\nTranslation:1.0\n"));
    QVERIFY(table.controlEnabled());
    QVERIFY(!table.button(table.controlBox, QStringLiteral("Laser"))->isVisibleTo(&table.window));

    // "Panotable GR", 24 columns: a step is 6912 steps with the parameters ahead of it.
    QVERIFY(table.host.startSequence(24, 1));
    int before = int(pano.received().size());
    QVERIFY(table.host.step());
    QVERIFY(since(pano, before)
                .startsWith("SetParam:500;0;0;20;0;0\nClock:4000\nAccel:1000\nStepDiv:16\n"
                            "Move:0;6912\n?\n"));
    QCOMPARE(pano.position(), 6912);
    before = int(pano.received().size());
    QVERIFY(table.eval("moveRelative(-6912)").toBool());
    QVERIFY(since(pano, before).contains("\nMove:1;6912\n"));
    QCOMPARE(table.eval("position").toInt(), 0);
    QCOMPARE(pano.position(), 0);
    // A turn by hand scales speed and acceleration by its factor.
    pano.neverEnds = true;
    before = int(pano.received().size());
    QTimer::singleShot(300, &table.host, [&table] { table.click(table.controlBox, QStringLiteral("Stop")); });
    QVERIFY(table.click(table.controlBox, QStringLiteral("<")));
    QVERIFY(since(pano, before)
                .startsWith("SetParam:500;0;0;20;0;0\nClock:800\nAccel:200\nStepDiv:16\n"
                            "Move:0;16588800\n"));
    QVERIFY(since(pano, before).contains("\n^\n"));
    pano.neverEnds = false;
    QVERIFY(table.errors.isEmpty());

    // A silent table answers no "OK": the exchange reports it.
    pano.silent = true;
    QVERIFY(!table.host.triggerCamera());
    QCOMPARE(Table::lines(table.errors), QStringList{ "Error! Cmd: Knips Reply: " });
}

void TestTextLineScripts::panotableQuickShoot()
{
    QSettings().setValue("turntable/settings/tabletype", "2");
    PanotableSimulator pano;
    useSerialPorts({ pano.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("panotable.qs")));
    QVERIFY(!table.host.quickShoot(0, 1));
    QCOMPARE(Table::lines(table.errors), QStringList{ "no rows or columns!" });
    const int before = int(pano.received().size());
    table.positions.clear();
    QVERIFY(table.host.quickShoot(24, 1));
    QVERIFY(since(pano, before).contains("\nKMove:0;165888;24\n?\n"));
    // The steps still to go count down by one column per question: the view follows.
    QList<int> expected;
    for (int column = 23; column >= 1; --column)
        expected << column;
    QCOMPARE(table.columns(), expected);
    QCOMPARE(table.eval("position").toInt(), 165888);
}

// A move that never ends stops on Abort; a line dropped mid-move fails the move.
void TestTextLineScripts::panotableAbortAndDrop()
{
    PanotableSimulator pano;
    useSerialPorts({ pano.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("panotable.qs")));
    QVERIFY(lastConnected(table.connections));
    QVERIFY(table.host.startSequence(24, 1));
    pano.neverEnds = true;
    const int before = int(pano.received().size());
    QTimer::singleShot(300, &table.host, [&table] { table.host.abort(); });
    QVERIFY(!table.host.step());
    QTRY_VERIFY(since(pano, before).contains("\n#\n"));
    QVERIFY(Table::lines(table.debug).contains("--> stopped"));

    pano.neverEnds = false;
    pano.dropMidMove = true;
    QVERIFY(!table.host.step());
    QVERIFY(!table.host.isConnected());
}

// The position timer shows the position in degrees with one decimal.
void TestTextLineScripts::panotablePosition()
{
    PanotableSimulator pano;
    useSerialPorts({ pano.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("panotable.qs")));
    QTRY_VERIFY(table.labels().contains("0.0"));
    QVERIFY(table.eval("moveRelative(4800)").toBool());
    QTRY_VERIFY(table.labels().contains("90.0"));
    QVERIFY(table.click(table.controlBox, QStringLiteral("Reset")));
    QTRY_VERIFY(table.labels().contains("0.0"));
}

void TestTextLineScripts::stageOnAirFrames()
{
    StageOnAirSimulator stage;
    useSerialPorts({ stage.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("stageonair.qs")));
    QVERIFY(lastConnected(table.connections));
    QCOMPARE(stage.received(), QByteArray("\nOVR_RESETPOSANG\n"));

    int before = int(stage.received().size());
    QVERIFY(table.eval("sendCmd('OVR_SETSTEPS', 36)").toBool());
    QTRY_COMPARE(since(stage, before), QByteArray("OVR_SETSTEPS_036\n"));
    stage.garbled = true;
    QVERIFY(!table.eval("sendCmd('OVR_SETSTEPS', 36)").toBool());
    QCOMPARE(Table::lines(table.errors), QStringList{ "Error! Cmd: OVR_SETSTEPS_036 Reply: OVR_SETSTEPS_030\n" });
    stage.garbled = false;

    // A late echo fails its command and is discarded before the next one.
    stage.setSlow(300);
    QVERIFY(!table.eval("sendCmd('OVR_STOP')").toBool());
    stage.setSlow(0);
    QTRY_VERIFY(table.eval("port.bytesAvailable()").toInt() > 0);
    QVERIFY(table.eval("sendCmd('OVR_STOP')").toBool());
    QVERIFY(Table::lines(table.debug).contains("Unread data: OVR_STOP\n"));

    // The trigger times in units of 10 ms, sent on every change of a box.
    before = int(stage.received().size());
    table.eval("preBox.value = 1230");
    QTRY_COMPARE(since(stage, before), QByteArray("OVR_PREFPRETI_123\nOVR_PREFFOLTI_050\n"));
    before = int(stage.received().size());
    QVERIFY(table.click(table.controlBox, QStringLiteral("Move to 90")));
    QVERIFY(table.click(table.controlBox, QStringLiteral("<<")));
    QVERIFY(table.click(table.controlBox, QStringLiteral(">>")));
    QVERIFY(table.click(table.controlBox, QStringLiteral("Stop")));
    QTRY_COMPARE(since(stage, before), QByteArray("OVR_GOTOANG_090\nOVR_TURNCW\nOVR_TURNCCW\nOVR_STOP\n"));
}

void TestTextLineScripts::stageOnAirQuickShoot()
{
    StageOnAirSimulator stage;
    useSerialPorts({ stage.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("stageonair.qs")));
    // A quick-shoot table: no step, and a move answers nothing.
    QVERIFY(!table.host.hasStep());
    QVERIFY(!table.host.moveTo(1, 0));
    QVERIFY(!table.host.triggerCamera());
    QVERIFY(!table.host.quickShoot(0, 1));
    QCOMPARE(Table::lines(table.errors), QStringList{ "no rows or columns!" });

    int before = int(stage.received().size());
    table.positions.clear();
    QVERIFY(table.host.quickShoot(24, 1));
    QTRY_COMPARE(since(stage, before), QByteArray("OVR_PREFPRETI_050\nOVR_PREFFOLTI_050\nOVR_SETSTEPS_024\n"
                                                  "OVR_STEPSHOOT_000\nOVR_SHOOTTURN_000\nOVR_START_000\n"));
    QList<int> expected;
    for (int column = 0; column < 24; ++column)
        expected << column;
    QCOMPARE(table.columns(), expected);
    QVERIFY(Table::lines(table.debug).contains("Line: OVR_SHOOT_24\n"));
    QCOMPARE(stage.shots(), 24);

    // A run that never reports its last shot ends on Abort.
    stage.neverEnds = true;
    before = int(stage.received().size());
    QTimer::singleShot(300, &table.host, [&table] { table.host.abort(); });
    QVERIFY(!table.host.quickShoot(24, 1));
    // The stop line reaches the table's own thread a moment after the call ends.
    QTRY_VERIFY(since(stage, before).endsWith("OVR_START_000\nOVR_STOP\n"));
    QVERIFY(Table::lines(table.debug).contains("--> stopped"));
}

QTEST_MAIN(TestTextLineScripts)
#include "tst_textlinescripts.moc"
