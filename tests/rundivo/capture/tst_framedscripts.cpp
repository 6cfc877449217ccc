// The device scripts with framed serial protocols: Rodeon's addressed frames and xyimager's
// MEWTOCOL, each against its simulator, frames compared with bytes written here by hand.
#include "devicescripttesting.h"
#include "mewtocolsimulator.h"
#include "rodeonsimulator.h"

#include <QTimer>

class TestFramedScripts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(prepareDeviceScriptTests(), "this system gives no pseudo-terminal"); }
    void init() { resetDeviceScriptSettings(); }
    void rodeonFrames();
    void rodeonQuickShootAndBusy();
    void rodeonMoves();
    void rodeonConnectionLost();
    void rodeonButtons();
    void xyimagerFrames();
    void xyimagerMoves();
    void xyimagerQuickShoot();
    void xyimagerButtons();
    void xyimagerConnectionLost();
};

void TestFramedScripts::rodeonFrames()
{
    RodeonSimulator rodeon;
    rodeon.stepsPerRound = 36000;
    useSerialPorts({ rodeon.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("rodeon_direct.qs")));
    QVERIFY(lastConnected(table.connections));
    QVERIFY(Table::lines(table.messages).contains("ready!"));
    QVERIFY(Table::lines(table.debug).contains("Model      : release"));
    QVERIFY(Table::lines(table.debug).contains("Steps per rotation: 36000"));
    QCOMPARE(table.eval("stepsPerRound").toInt(), 36000);

    // "b" to unit 1: C1 62 0D.
    int before = int(rodeon.received().size());
    QCOMPARE(table.eval("cmdWithReply(1, 'b')").toString(), QStringLiteral("0"));
    QCOMPARE(since(rodeon, before), QByteArray("\xC1\x62\x0D"));
    QCOMPARE(table.eval("sn2Str(0, 8)").toString(), QStringLiteral("-0000000"));
    QCOMPARE(table.eval("sn2Str(12, 4)").toString(), QStringLiteral("+012"));

    // The reply must begin with A1: an answer from the other unit fails the exchange.
    rodeon.wrongAddress = true;
    QCOMPARE(table.eval("cmdWithReply(1, 'b')").toBool(), false);
    QVERIFY(Table::lines(table.debug).contains("wrong response address"));
    rodeon.wrongAddress = false;
    // So does a wrong echo.
    rodeon.garbled = true;
    QCOMPARE(table.eval("cmdWithReply(1, 'p')").toBool(), false);
    QVERIFY(Table::lines(table.debug).contains("wrong response data 'p'!='px'"));
}

void TestFramedScripts::rodeonQuickShootAndBusy()
{
    RodeonSimulator rodeon;
    useSerialPorts({ rodeon.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("rodeon_direct.qs")));
    const int before = int(rodeon.received().size());
    QVERIFY(table.host.quickShoot(24, 1));
    const QList<QByteArray> frames = rodeon.frameBytes();
    QVERIFY(frames.contains("\xC0Q090,01/01000\r"));
    QVERIFY(frames.contains("\xC0Q195,00/00500\r"));
    QVERIFY(since(rodeon, before).contains("\xC1S-0024000\r"));
    QCOMPARE(table.eval("moveToOffset").toInt(), 500);

    // Busy-status lines ahead of an answer are skipped.
    rodeon.busy = true;
    QCOMPARE(table.eval("cmdWithReply(1, 'p')").toString(), QStringLiteral("-24000"));
    QVERIFY(Table::lines(table.debug).contains(QStringLiteral("Ignoring busy status: ") + QChar(0xA1) + "b1"));
    rodeon.busy = false;

    // The trigger pulses unit 0's outputs, and "L11" fires the camera.
    const int beforeTrigger = int(rodeon.received().size());
    QVERIFY(table.host.triggerCamera());
    QCOMPARE(since(rodeon, beforeTrigger), QByteArray("\xC0L01\r\xC0L11\r\xC0L10\r\xC0L00\r"));
    QCOMPARE(rodeon.shots(), 1);
}

// A move sends its target before "G1"; one that never ends stops on Abort with "O2".
void TestFramedScripts::rodeonMoves()
{
    RodeonSimulator rodeon;
    useSerialPorts({ rodeon.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("rodeon_direct.qs")));
    int before = int(rodeon.received().size());
    QVERIFY(table.eval("moveRelative(1000, 1)").toBool());
    const QByteArray sent = since(rodeon, before);
    QVERIFY(sent.startsWith("\xC1"
                            "b\r\xC1S-0001000\r\xC1"
                            "F03220\r\xC1I2\r\xC1J9\r\xC1"
                            "A00025\r\xC1G1\r"));
    QCOMPARE(table.eval("getPosition()").toInt(), 1000);

    // Column 23 of 24 from 1000 is the shorter way back across 0.
    QVERIFY(table.host.startSequence(24, 1));
    QCOMPARE(rodeon.position(), 0);
    before = int(rodeon.received().size());
    QVERIFY(table.host.moveTo(23, 0));
    QVERIFY(since(rodeon, before).contains("\xC1S+0001000\r"));
    QCOMPARE(table.eval("getPosition()").toInt(), -1000);

    rodeon.neverEnds = true;
    before = int(rodeon.received().size());
    QTimer::singleShot(300, &table.host, [&table] { table.host.abort(); });
    QVERIFY(!table.host.step());
    QVERIFY(since(rodeon, before).contains("\xC1O2\r"));
    QVERIFY(table.errors.isEmpty());
}

void TestFramedScripts::rodeonConnectionLost()
{
    RodeonSimulator rodeon;
    useSerialPorts({ rodeon.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("rodeon_direct.qs")));
    QVERIFY(lastConnected(table.connections));
    // The position timer shows degrees.
    QVERIFY(table.eval("moveRelative(6000, 1)").toBool());
    QTRY_VERIFY(table.labels().contains("90.0"));
    rodeon.silent = true;
    QTRY_VERIFY_WITH_TIMEOUT(Table::lines(table.errors).contains("table connection lost"), 30000);
    // More than 10 failed readings in a row: 11 position queries went unanswered.
    int unanswered = 0;
    for (const QByteArray &frame : rodeon.frameBytes())
        unanswered = frame == "\xC1p\r" ? unanswered + 1 : unanswered;
    QVERIFY(unanswered >= 11);
    QVERIFY(!lastConnected(table.connections));
    QVERIFY(!table.host.isConnected());
    QVERIFY(!table.controlEnabled());
}

// The control panel: turns by hand scale the speed by their factor; Reset, Stop and Stop Here.
void TestFramedScripts::rodeonButtons()
{
    RodeonSimulator rodeon;
    useSerialPorts({ rodeon.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("rodeon_direct.qs")));
    int before = int(rodeon.received().size());
    QVERIFY(table.click(table.controlBox, QStringLiteral("<<")));
    QCOMPARE(since(rodeon, before), QByteArray("\xC1"
                                               "b\r\xC1S-1000000\r\xC1"
                                               "F03220\r\xC1I2\r\xC1J9\r\xC1"
                                               "A00025\r\xC1G1\r"));
    // Still turning: a second turn is refused until Stop.
    QVERIFY(table.click(table.controlBox, QStringLiteral(">")));
    QCOMPARE(Table::lines(table.errors), QStringList{ "Busy!" });
    before = int(rodeon.received().size());
    QVERIFY(table.click(table.controlBox, QStringLiteral("Stop")));
    QCOMPARE(since(rodeon, before), QByteArray("\xC1O2\r"));
    before = int(rodeon.received().size());
    QVERIFY(table.click(table.controlBox, QStringLiteral(">")));
    QVERIFY(since(rodeon, before)
                .contains("\xC1S+1000000\r\xC1"
                          "F00644\r"));
    before = int(rodeon.received().size());
    for (const char *text : { "Stop Here", "Reset" })
        QVERIFY(table.click(table.controlBox, QString::fromLatin1(text)));
    QCOMPARE(since(rodeon, before), QByteArray("\xC1O3\r\xC1N\r"));
    QCOMPARE(rodeon.position(), 0);
}

void TestFramedScripts::xyimagerFrames()
{
    MewtocolSimulator plc;
    useSerialPorts({ plc.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("xyimager.qs")));
    QVERIFY(lastConnected(table.connections));
    // The controller answers only at odd parity, which the port keeps on the line.
    QVERIFY(plc.peer->lineSettings().c_cflag & PARODD);
    QCOMPARE(plc.frameBytes().value(0), QByteArray("%EE#RT00\r"));

    int before = int(plc.received().size());
    QCOMPARE(table.eval("getContact('R', 10)").toInt(), 0);
    QCOMPARE(since(plc, before), QByteArray("%EE#RCSR001017\r"));
    before = int(plc.received().size());
    QVERIFY(table.eval("setDataValue(92, 300)").toBool());
    QCOMPARE(since(plc, before), QByteArray("%EE#WDD00092000922C0121\r"));
    QCOMPARE(plc.dataRegister(92), 300);
    QCOMPARE(table.eval("getDataValue(92)").toInt(), 300);

    // A bad block check is tried four times in all; so is an answer from another station.
    plc.garbled = true;
    before = int(plc.received().size());
    QCOMPARE(table.eval("getContact('R', 10)").toBool(), false);
    QCOMPARE(since(plc, before), QByteArray("%EE#RCSR001017\r").repeated(4));
    QVERIFY(Table::lines(table.debug).contains("attempts left: 1"));
    QVERIFY(Table::lines(table.debug).contains("Error: checksum 20 - %EE$RC000"));
    plc.garbled = false;
    plc.wrongAddress = true;
    before = int(plc.received().size());
    QCOMPARE(table.eval("getContact('R', 10)").toBool(), false);
    QCOMPARE(since(plc, before), QByteArray("%EE#RCSR001017\r").repeated(4));
    plc.wrongAddress = false;

    // The trigger: R127, then R128, which fires the camera, then both off.
    before = int(plc.received().size());
    QVERIFY(table.host.triggerCamera());
    // A write sent again because its answer came late on a loaded machine counts once.
    QByteArray trigger;
    QByteArray last;
    for (const QByteArray &frame : since(plc, before).split('\r')) {
        if (frame != last)
            trigger += frame.isEmpty() ? frame : frame + '\r';
        last = frame;
    }
    QCOMPARE(trigger, QByteArray("%EE#WCSR0127126\r%EE#WCSR0128129\r%EE#WCSR0127027\r%EE#WCSR0128028\r"));
    QCOMPARE(plc.shots(), 1);
}

// Moves turn forward only and wait out the ramp; a busy controller refuses the start; a move
// that never ends stops on Abort.
void TestFramedScripts::xyimagerMoves()
{
    MewtocolSimulator plc;
    plc.rampStepsPerSecond = 9000;
    useSerialPorts({ plc.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("xyimager.qs")));
    QVERIFY(table.host.startSequence(24, 1));

    // Column 0 with the counter at 8990 is one revolution on.
    plc.setDataRegister(102, 8990);
    int before = int(plc.received().size());
    QVERIFY(table.host.moveTo(0, 0));
    QVERIFY(since(plc, before).contains("%EE#WDD00092000922823"));
    QVERIFY(Table::lines(table.debug).contains("Move to: 9000, current:8990"));
    // Column 0 reached: the counter starts again.
    QVERIFY(Table::lines(table.debug).contains("Reset Position: 9000"));
    QCOMPARE(plc.dataRegister(102), 0);
    QVERIFY(table.host.step());
    QCOMPARE(plc.dataRegister(102), 375);
    QTRY_VERIFY(table.labels().contains(QStringLiteral("15.0 \u00b0")));

    plc.busy = true;
    QVERIFY(!table.host.startSequence(24, 1));
    QVERIFY(Table::lines(table.debug).contains("busy"));
    QVERIFY(!table.host.quickShoot(24, 1));
    QCOMPARE(Table::lines(table.errors), QStringList{ "busy" });
    plc.busy = false;

    plc.neverEnds = true;
    QTimer::singleShot(300, &table.host, [&table] { table.host.abort(); });
    QVERIFY(!table.host.step());
    QVERIFY(Table::lines(table.messages).contains("abort!"));
    QCOMPARE(plc.contact(125), 0);
}

// The controller runs the quick shoot itself: the script programs it, starts it with a pulse
// and reports the column it counts until it is no longer busy.
void TestFramedScripts::xyimagerQuickShoot()
{
    MewtocolSimulator plc;
    useSerialPorts({ plc.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("xyimager.qs")));
    QVERIFY(!table.host.quickShoot(0, 1));
    QCOMPARE(Table::lines(table.errors), QStringList{ "no rows or columns!" });
    table.positions.clear();
    QVERIFY(table.host.quickShoot(4, 1));
    QCOMPARE(plc.dataRegister(100), 4);
    QCOMPARE(plc.contact(71), 1);
    QCOMPARE(plc.contact(50), 0);
    QCOMPARE(plc.shots(), 4);
    const QList<int> columns = table.columns();
    QVERIFY(columns.contains(3));
    QCOMPARE(table.positions.last(), (QList<QVariant>{ 0, 1, 0 }));
    QVERIFY(Table::lines(table.debug).contains("done wait"));
    // The pulse went to R50, after R10 and the column count. A write sent again because its
    // answer came late on a loaded machine counts once.
    QList<QByteArray> writes;
    for (const QByteArray &frame : plc.frameBytes()) {
        if (!frame.startsWith("%EE#WC") && !frame.startsWith("%EE#WD"))
            continue;
        const QByteArray write = frame.mid(4, frame.size() - 7);
        if (writes.isEmpty() || writes.last() != write)
            writes << write;
    }
    const int start = int(writes.indexOf("WCSR00101"));
    QVERIFY(start >= 0);
    QCOMPARE(writes.mid(start, 5),
             (QList<QByteArray>{ "WCSR00101", "WCSR00711", "WDD00100001000400", "WCSR00501", "WCSR00500" }));
}

// The control panel: the table turns until pressed again, the boom while a button is held, the
// laser toggles what the controller has, "set" takes the boom position.
void TestFramedScripts::xyimagerButtons()
{
    MewtocolSimulator plc;
    useSerialPorts({ plc.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("xyimager.qs")));
    QVERIFY(table.click(table.controlBox, QStringLiteral("<<")));
    QCOMPARE(plc.contact(40), 1);
    QVERIFY(table.click(table.controlBox, QStringLiteral(">>")));
    QCOMPARE(plc.contact(40), 0);
    QCOMPARE(plc.contact(41), 0);
    QPushButton *up = table.button(table.controlBox, QStringLiteral("up"));
    QTest::mousePress(up, Qt::LeftButton);
    QCOMPARE(plc.contact(42), 1);
    QTest::mouseRelease(up, Qt::LeftButton);
    QCOMPARE(plc.contact(42), 0);
    QVERIFY(table.click(table.controlBox, QStringLiteral("Laser")));
    QCOMPARE(plc.contact(39), 1);
    QVERIFY(table.button(table.controlBox, QStringLiteral("Laser"))->isChecked());
    plc.setDataRegister(1652, 321);
    QVERIFY(table.click(table.controlBox, QStringLiteral("set")));
    QCOMPARE(table.eval("boomStart.value").toInt(), 321);

    // A controller in error: both labels say so, and every tenth tick names the cause.
    plc.setContact(110, 1);
    plc.setContact(112, 1);
    QTRY_VERIFY_WITH_TIMEOUT(Table::lines(table.errors).contains("Error: No table movement."), 10000);
    QCOMPARE(Table::lines(table.errors), (QStringList{ "Table Error!!!", "Error: No table movement." }));
    QCOMPARE(table.labels().filter(QStringLiteral("Error")).size(), 2);
}

void TestFramedScripts::xyimagerConnectionLost()
{
    MewtocolSimulator plc;
    useSerialPorts({ plc.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("xyimager.qs")));
    QVERIFY(lastConnected(table.connections));
    QTRY_VERIFY(table.labels().contains(QStringLiteral("0.0 \u00b0")));
    plc.silent = true;
    QTRY_VERIFY_WITH_TIMEOUT(Table::lines(table.errors).contains("table connection lost"), 30000);
    // More than 20 failed readings of R110 in a row, each a single attempt.
    int unanswered = 0;
    for (const QByteArray &frame : plc.frameBytes())
        unanswered = frame == "%EE#RCSR011016\r" ? unanswered + 1 : unanswered;
    QVERIFY2(unanswered >= 21, qPrintable(QString::number(unanswered)));
    QVERIFY(!table.host.isConnected());
    QTRY_COMPARE(table.labels().filter(QStringLiteral("-")).size(), 2);
}

QTEST_MAIN(TestFramedScripts)
#include "tst_framedscripts.moc"
