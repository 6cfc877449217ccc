#include "app/core/zvlanguage.h"
#include "capture/widgets/zvscriptui.h"
#include "capture/zvscriptwatchdog.h"
#include "capture/zvserialscriptport.h"
#include "capture/zvturntablecontrol.h"
#include "capture/zvturntablescripts.h"

#include "capturetesting.h"
#include "devicesimulators.h"
#include "support/loopbackstandin.h"
#include "support/testsettings.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QJSEngine>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

// The Turntable Control dock's two group boxes with a host that places a built-in script there.
struct Table
{
    Table()
        : debug(&host, &ZvTurntableControl::debugLog)
        , errors(&host, &ZvTurntableControl::errorLog)
        , messages(&host, &ZvTurntableControl::messageLog)
        , connections(&host, &ZvTurntableControl::connected)
        , positions(&host, &ZvTurntableControl::currentTableChanged)
    {
        auto *layout = new QVBoxLayout(&window);
        setupBox = new QGroupBox(QStringLiteral("Table Setup"));
        controlBox = new QGroupBox(QStringLiteral("Table Control"));
        layout->addWidget(setupBox);
        layout->addWidget(controlBox);
        area.setupWidget = setupBox;
        area.controlWidget = controlBox;
        area.setupLayout = new QGridLayout(setupBox);
        area.controlLayout = new QGridLayout(controlBox);
        host.setPanelProvider(&area);
    }
    ~Table() { host.unloadScript(); }

    // Loads the built-in script from the folder it was installed into.
    bool load(const QString &name)
    {
        zvTurntableScriptsInitResources();
        QFile source(QStringLiteral(":/resources/turntables/") + name);
        if (!source.open(QIODevice::ReadOnly))
            return false;
        return host.loadScript(folder.write(name, source.readAll()));
    }
    QJSValue eval(const QString &code) { return host.scriptEngine()->evaluate(code); }

    QPushButton *button(QGroupBox *box, const QString &text) const
    {
        for (QPushButton *found : box->findChildren<QPushButton *>()) {
            if (found->text() == text)
                return found;
        }
        return nullptr;
    }
    bool click(QGroupBox *box, const QString &text)
    {
        QPushButton *found = button(box, text);
        if (!found)
            return false;
        QTest::mouseClick(found, Qt::LeftButton);
        return true;
    }
    QString label(const QString &prefix) const
    {
        for (QLabel *found : controlBox->findChildren<QLabel *>()) {
            if (found->text().startsWith(prefix))
                return found->text();
        }
        return {};
    }
    bool controlEnabled() const
    {
        const QList<QWidget *> widgets = controlBox->findChildren<QWidget *>();
        bool any = false;
        for (QWidget *widget : widgets) {
            if (widget->isEnabled())
                any = true;
        }
        return any;
    }
    static QStringList lines(const QSignalSpy &spy) { return errorLines(spy); }

    ScriptFolder folder;
    QWidget window;
    QGroupBox *setupBox = nullptr;
    QGroupBox *controlBox = nullptr;
    ZvScriptPanelArea area;
    ZvTurntableControl host;
    QSignalSpy debug;
    QSignalSpy errors;
    QSignalSpy messages;
    QSignalSpy connections;
    QSignalSpy positions;
};

void useSerialPorts(const QStringList &paths)
{
    qputenv("RUNDIVO_EXTRA_SERIAL_PORTS", paths.join(QLatin1Char(':')).toLocal8Bit());
}

// What the device received after the bytes it had seen before.
QByteArray since(const DeviceSimulator &device, int before) { return device.peer->received().mid(before); }

bool lastConnected(const QSignalSpy &spy) { return !spy.isEmpty() && spy.last().value(0).toBool(); }

} // namespace

class TestDeviceScripts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void loadDisabled_data();
    void loadDisabled();
    void germanTexts_data();
    void germanTexts();
    void manual();
    void kaidanFrames();
    void kaidanMoves_data();
    void kaidanMoves();
    void kaidanStopsShort();
    void kaidanTune();
    void panotableFrames();
    void panotableAutoDetectAndReconnect();
    void panotableQuickShoot();
    void panotableAbortAndDrop();
    void stageOnAir();
    void rodeonFrames();
    void rodeonQuickShootAndBusy();
    void rodeonConnectionLost();
    void topShowFrames();
    void topShowArc();
    void xyimagerFrames();
    void xyimagerParity();
    void mechaNetwork();
    void mechaSerial();
};

void TestDeviceScripts::initTestCase()
{
    if (!PtyPeer().isValid())
        QSKIP("this system gives no pseudo-terminal (is /dev/pts mounted?)");
    ZvSerialScriptPort::setSystemPortNamesFunction([] { return QStringList(); });
    ZvScriptWatchdog::instance()->setLimit(30000);
}

void TestDeviceScripts::init()
{
    QSettings().remove(QStringLiteral("turntable/settings"));
    useSerialPorts({});
}

void TestDeviceScripts::loadDisabled_data()
{
    QTest::addColumn<QString>("script");
    for (const char *name : { "kaidan.qs", "panotable.qs", "stageonair.qs", "rodeon_direct.qs", "TopShow3D.qs",
                              "xyimager.qs", "mecha.qs" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Without a port the load's connection attempt fails quietly and the control panel stays off.
void TestDeviceScripts::loadDisabled()
{
    QFETCH(QString, script);
    Table table;
    QVERIFY(table.load(script));
    QVERIFY2(table.errors.isEmpty(), qPrintable(Table::lines(table.errors).join('\n')));
    QVERIFY(!table.controlEnabled());
    QVERIFY(!lastConnected(table.connections));
    QVERIFY(!table.host.connectPort());
}

void TestDeviceScripts::germanTexts_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("kaidan") << "kaidan.qs" << QStringList{ "connect", "automatisch verbinden" };
    QTest::newRow("panotable") << "panotable.qs" << QStringList{ "verbinden", "automatisch verbinden" };
    QTest::newRow("stageonair") << "stageonair.qs" << QStringList{ "verbinden", "automatisch verbinden" };
    QTest::newRow("rodeon") << "rodeon_direct.qs" << QStringList{ "verbinden", "automatisch verbinden" };
    QTest::newRow("TopShow3D") << "TopShow3D.qs" << QStringList{ "connect", "automatisch verbinden" };
    QTest::newRow("xyimager") << "xyimager.qs" << QStringList{ "verbinden", "automatisch verbinden" };
}

void TestDeviceScripts::germanTexts()
{
    QFETCH(QString, script);
    QFETCH(QStringList, buttons);
    const QString saved = currentLanguage;
    currentLanguage = QStringLiteral("de");
    Table table;
    const bool loaded = table.load(script);
    currentLanguage = saved;
    QVERIFY(loaded);
    QStringList found;
    for (QPushButton *button : table.setupBox->findChildren<QPushButton *>())
        found << button->text();
    QCOMPARE(found.mid(0, 2), buttons);
}

void TestDeviceScripts::manual()
{
    Table table;
    QVERIFY(table.load(QStringLiteral("manual.qs")));
    QCOMPARE(Table::lines(table.messages), QStringList{ "ready!" });
    QVERIFY(lastConnected(table.connections));
    QVERIFY(table.controlEnabled());
    QVERIFY(table.host.startSequence(24, 1));
    QVERIFY(table.host.step());
    QVERIFY(table.host.moveTo(5, 0));
    QVERIFY(!table.host.isMultirow());
    QVERIFY(!table.host.hasQuickShoot());
}

void TestDeviceScripts::kaidanFrames()
{
    KaidanSimulator kaidan;
    kaidan.position = 1234;
    useSerialPorts({ kaidan.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("kaidan.qs")));
    QVERIFY(lastConnected(table.connections));
    // The wake-up byte, the name request, the configuration request, then the three settings.
    QCOMPARE(kaidan.peer->received(), QByteArray("\x03 X\rXI50\r\nXV300\r\nXK40/40\r\n"));
    QVERIFY(Table::lines(table.debug).contains("Controller Name:KAIDAN SIM"));
    QCOMPARE(QSettings().value("turntable/settings/port_obji").toString(), QStringLiteral("\"%1\"").arg(kaidan.path()));

    int before = kaidan.peer->received().size();
    QCOMPARE(table.eval("getPosition()").toInt(), 1234);
    QCOMPARE(since(kaidan, before), QByteArray("XZ\r\n"));

    // A reply of two characters or fewer fails the exchange.
    kaidan.garbled = true;
    QCOMPARE(table.eval("sendCmd('Z')").toBool(), false);
    kaidan.garbled = false;
    QCOMPARE(table.eval("sendCmd('Z')").toString(), QStringLiteral("Z"));

    // Each speed box sends the three settings again.
    before = kaidan.peer->received().size();
    table.eval("ivelocity.value = 60");
    QTRY_COMPARE(since(kaidan, before), QByteArray("XI60\r\nXV300\r\nXK40/40\r\n"));
}

void TestDeviceScripts::kaidanMoves_data()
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
}

void TestDeviceScripts::kaidanMoves()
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
    kaidan.position = position;
    const int before = kaidan.peer->received().size();
    QVERIFY(table.host.moveTo(column, 0));
    QVERIFY2(since(kaidan, before).contains(command), since(kaidan, before).constData());
    QCOMPARE(kaidan.position.load(), reached);
    QVERIFY(table.errors.isEmpty());
}

// A table that stops short makes the step fail, so a capture does not go on at a wrong angle.
void TestDeviceScripts::kaidanStopsShort()
{
    KaidanSimulator kaidan;
    useSerialPorts({ kaidan.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("kaidan.qs")));
    QVERIFY(table.host.startSequence(24, 1));
    int before = kaidan.peer->received().size();
    QVERIFY(table.host.step());
    QVERIFY(since(kaidan, before).contains("X+1067\r\n"));
    kaidan.stopsShort = true;
    QVERIFY(!table.host.step());
    QVERIFY(!table.host.moveTo(3, 0));
    QCOMPARE(Table::lines(table.errors), (QStringList{ "Error reaching position.", "Error reaching position." }));
    // A silent controller fails the absolute move at once.
    kaidan.silent = true;
    QVERIFY(!table.host.moveTo(0, 0));
    QCOMPARE(Table::lines(table.errors).last(), QStringLiteral("Error on move table"));
}

void TestDeviceScripts::kaidanTune()
{
    KaidanSimulator kaidan;
    useSerialPorts({ kaidan.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("kaidan.qs")));
    const int before = kaidan.commands().size();
    QVERIFY(table.click(table.setupBox, QStringLiteral("play")));
    QStringList expected{ "M+262" };
    for (int hz : { 262, 262, 294, 330, 262, 330, 294, 196, 262, 262, 294, 330, 262, 247,
                    262, 262, 294, 330, 349, 330, 294, 262, 247, 196, 220, 247, 262, 262 })
        expected << QStringLiteral("M+%1").arg(hz) << QStringLiteral("M+0");
    QCOMPARE(kaidan.commands().mid(before), expected);
}

void TestDeviceScripts::panotableFrames()
{
    QSettings().setValue("turntable/settings/tabletype", "2");
    PanotableSimulator pano;
    useSerialPorts({ pano.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("panotable.qs")));
    QVERIFY(lastConnected(table.connections));
    QCOMPARE(pano.peer->received(), QByteArray("cStepDiv:16\nStepDiv:16\nStepDiv:16\nLaser:0\nTranslation:1.0\n"));
    QVERIFY(table.controlEnabled());

    QVERIFY(table.host.startSequence(24, 1));
    int before = pano.peer->received().size();
    QVERIFY(table.host.step());
    QVERIFY(since(pano, before).contains("\nMove:0;6912\n?\n"));
    QVERIFY(since(pano, before).startsWith("SetParam:500;0;0;20;0;0\nClock:4000\nAccel:1000\nStepDiv:16\n"));
    before = pano.peer->received().size();
    QVERIFY(table.eval("moveRelative(-6912)").toBool());
    QVERIFY(since(pano, before).contains("\nMove:1;6912\n"));
    QCOMPARE(table.eval("position").toInt(), 0);
    QVERIFY(table.errors.isEmpty());

    // A silent table answers no "OK": the exchange reports it.
    pano.silent = true;
    QVERIFY(!table.host.triggerCamera());
    QCOMPARE(Table::lines(table.errors), QStringList{ "Error! Cmd: Knips Reply: " });
}

// Auto detection skips a silent port; connecting again closes the script's own earlier port.
void TestDeviceScripts::panotableAutoDetectAndReconnect()
{
    PanotableSimulator silent;
    silent.silent = true;
    PanotableSimulator pano;
    useSerialPorts({ silent.path(), pano.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("panotable.qs")));
    QVERIFY(!lastConnected(table.connections));
    QCOMPARE(Table::lines(table.errors).last(), QStringLiteral("No table found."));
    QVERIFY(table.click(table.setupBox, QStringLiteral("Auto Detect")));
    QVERIFY(lastConnected(table.connections));
    QCOMPARE(QSettings().value("turntable/settings/port").toString(), QStringLiteral("\"%1\"").arg(pano.path()));
    const int errors = table.errors.size();
    QVERIFY(table.click(table.setupBox, QStringLiteral("Connect")));
    QVERIFY(lastConnected(table.connections));
    QCOMPARE(table.errors.size(), errors);
}

void TestDeviceScripts::panotableQuickShoot()
{
    QSettings().setValue("turntable/settings/tabletype", "2");
    PanotableSimulator pano;
    useSerialPorts({ pano.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("panotable.qs")));
    QVERIFY(!table.host.quickShoot(0, 1));
    QCOMPARE(Table::lines(table.errors), QStringList{ "no rows or columns!" });
    const int before = pano.peer->received().size();
    table.positions.clear();
    QVERIFY(table.host.quickShoot(24, 1));
    QVERIFY(since(pano, before).contains("\nKMove:0;165888;24\n?\n"));
    // The remaining steps count down by one column per question: the view follows.
    QList<int> columns;
    for (const QList<QVariant> &arguments : qAsConst(table.positions))
        columns << arguments.value(0).toInt();
    QCOMPARE(columns.first(), 23);
    QCOMPARE(columns.last(), 1);
    QCOMPARE(table.eval("position").toInt(), 165888);
}

// A move that never ends stops on Abort; a line dropped mid-move fails the move.
void TestDeviceScripts::panotableAbortAndDrop()
{
    PanotableSimulator pano;
    useSerialPorts({ pano.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("panotable.qs")));
    QVERIFY(lastConnected(table.connections));
    QVERIFY(table.host.startSequence(24, 1));
    pano.stopsShort = true;
    int before = pano.peer->received().size();
    QTimer::singleShot(300, &table.host, [&table] { table.host.abort(); });
    QVERIFY(!table.host.step());
    QTRY_VERIFY(since(pano, before).contains("\n#\n"));
    QVERIFY(Table::lines(table.debug).contains("--> stopped"));

    QTimer::singleShot(300, &table.host, [&pano] { pano.peer->hangUp(); });
    QVERIFY(!table.host.step());
    QVERIFY(!table.host.isConnected());
}

void TestDeviceScripts::stageOnAir()
{
    StageOnAirSimulator stage;
    useSerialPorts({ stage.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("stageonair.qs")));
    QVERIFY(lastConnected(table.connections));
    QCOMPARE(stage.peer->received(), QByteArray("\nOVR_RESETPOSANG\n"));

    int before = stage.peer->received().size();
    QVERIFY(table.eval("sendCmd('OVR_SETSTEPS', 36)").toBool());
    QCOMPARE(since(stage, before), QByteArray("OVR_SETSTEPS_036\n"));
    stage.garbled = true;
    QVERIFY(!table.eval("sendCmd('OVR_SETSTEPS', 36)").toBool());
    QCOMPARE(Table::lines(table.errors), QStringList{ "Error! Cmd: OVR_SETSTEPS_036 Reply: OVR_SETSTEPS_030\n" });
    stage.garbled = false;

    // A late echo fails its command and is discarded before the next one.
    stage.peer->setAnswerDelay(300);
    QVERIFY(!table.eval("sendCmd('OVR_STOP')").toBool());
    stage.peer->setAnswerDelay(0);
    QTest::qWait(400);
    QVERIFY(table.eval("sendCmd('OVR_STOP')").toBool());
    QVERIFY(Table::lines(table.debug).contains("Unread data: OVR_STOP\n"));
    table.errors.clear();

    // A quick-shoot table: no step, and a move answers nothing.
    QVERIFY(!table.host.hasStep());
    QVERIFY(!table.host.moveTo(1, 0));
    QVERIFY(!table.host.triggerCamera());

    before = stage.peer->received().size();
    table.positions.clear();
    QVERIFY(table.host.quickShoot(24, 1));
    QCOMPARE(since(stage, before), QByteArray("OVR_PREFPRETI_050\nOVR_PREFFOLTI_050\nOVR_SETSTEPS_024\n"
                                              "OVR_STEPSHOOT_000\nOVR_SHOOTTURN_000\nOVR_START_000\n"));
    QList<int> columns;
    for (const QList<QVariant> &arguments : qAsConst(table.positions))
        columns << arguments.value(0).toInt();
    QList<int> expected;
    for (int column = 0; column < 24; ++column)
        expected << column;
    QCOMPARE(columns, expected);
    QVERIFY(Table::lines(table.debug).contains("Line: OVR_SHOOT_24\n"));
}

void TestDeviceScripts::rodeonFrames()
{
    RodeonSimulator rodeon;
    useSerialPorts({ rodeon.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("rodeon_direct.qs")));
    QVERIFY(lastConnected(table.connections));
    QVERIFY(Table::lines(table.messages).contains("ready!"));
    QVERIFY(Table::lines(table.debug).contains("Steps per rotation: 24000"));

    int before = rodeon.peer->received().size();
    QCOMPARE(table.eval("cmdWithReply(1, 'b')").toString(), QStringLiteral("0"));
    QCOMPARE(since(rodeon, before), QByteArray("\xC1\x62\x0D"));
    QCOMPARE(table.eval("sn2Str(0, 8)").toString(), QStringLiteral("-0000000"));

    before = rodeon.peer->received().size();
    QVERIFY(table.eval("moveRelative(1000, 1)").toBool());
    const QByteArray sent = since(rodeon, before);
    QVERIFY(sent.contains("\xC1S-0001000\r"));
    QVERIFY(sent.indexOf("S-0001000") < sent.indexOf("\xC1G1\r"));
    QCOMPARE(table.eval("getPosition()").toInt(), 1000);

    // An answer from the wrong unit or with a wrong echo fails the exchange.
    rodeon.garbled = true;
    QCOMPARE(table.eval("cmdWithReply(1, 'p')").toBool(), false);
    QVERIFY(Table::lines(table.debug).contains("wrong response data 'p'!='px'"));
}

void TestDeviceScripts::rodeonQuickShootAndBusy()
{
    RodeonSimulator rodeon;
    useSerialPorts({ rodeon.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("rodeon_direct.qs")));
    const int before = rodeon.peer->received().size();
    QVERIFY(table.host.quickShoot(24, 1));
    const QByteArray sent = since(rodeon, before);
    QVERIFY(sent.contains("\xC0Q090,01/01000\r"));
    QVERIFY(sent.contains("\xC0Q195,00/00500\r"));
    QVERIFY(sent.contains("\xC1S-0024000\r"));

    // Busy-status lines ahead of an answer are skipped.
    rodeon.busyNoise = true;
    QCOMPARE(table.eval("cmdWithReply(1, 'p')").toString(), QStringLiteral("-24000"));
    QVERIFY(Table::lines(table.debug).contains(QStringLiteral("Ignoring busy status: ") + QChar(0xA1) + "b1"));

    // The trigger pulses unit 0's outputs.
    rodeon.busyNoise = false;
    const int beforeTrigger = rodeon.peer->received().size();
    QVERIFY(table.host.triggerCamera());
    QCOMPARE(since(rodeon, beforeTrigger), QByteArray("\xC0L01\r\xC0L11\r\xC0L10\r\xC0L00\r"));
}

void TestDeviceScripts::rodeonConnectionLost()
{
    RodeonSimulator rodeon;
    useSerialPorts({ rodeon.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("rodeon_direct.qs")));
    QVERIFY(lastConnected(table.connections));
    rodeon.silent = true;
    QTRY_VERIFY_WITH_TIMEOUT(Table::lines(table.errors).contains("table connection lost"), 30000);
    QVERIFY(!lastConnected(table.connections));
    QVERIFY(!table.host.isConnected());
    QVERIFY(!table.controlEnabled());
}

void TestDeviceScripts::topShowFrames()
{
    TmclSimulator tmcl;
    useSerialPorts({ tmcl.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("TopShow3D.qs")));
    QVERIFY(lastConnected(table.connections));
    QVERIFY(table.host.isMultirow());

    int before = tmcl.peer->received().size();
    QCOMPARE(table.eval("getParameter(1)").toInt(), 0);
    QCOMPARE(since(tmcl, before), QByteArray::fromHex("010601000000000008"));

    QVERIFY(table.host.startSequence(36, 1));
    before = tmcl.peer->received().size();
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

    // A status other than 100 fails the exchange.
    QTest::qWait(200);
    table.eval("port.readAll()");
    tmcl.status = 2;
    QCOMPARE(table.eval("getParameter(1)").toBool(), false);
    QVERIFY(Table::lines(table.debug).last().startsWith("error:2,1,2,6,"));
    QVERIFY(!table.host.step());
    QCOMPARE(Table::lines(table.errors).last(), QStringLiteral("Error on move table"));
}

// Between rows the arc output stays on for arcTicksT × range / (rows - 1) ms, without freezing
// the application meanwhile.
void TestDeviceScripts::topShowArc()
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
    QVERIFY(ticks > 100);
    const QByteArray on = TmclSimulator::frame(1, 14, 0, 2, 1);
    const QByteArray off = TmclSimulator::frame(1, 14, 0, 2, 0);
    qint64 onAt = -1, offAt = -1;
    for (const PtyPeer::Received &chunk : tmcl.peer->record()) {
        if (chunk.bytes.contains(on))
            onAt = chunk.ms;
        if (chunk.bytes.contains(off))
            offAt = chunk.ms;
    }
    QVERIFY(onAt >= 0 && offAt > onAt);
    QVERIFY2(qAbs(offAt - onAt - 14750) <= 100, qPrintable(QString::number(offAt - onAt)));
}

void TestDeviceScripts::xyimagerFrames()
{
    MewtocolSimulator plc;
    useSerialPorts({ plc.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("xyimager.qs")));
    QVERIFY(lastConnected(table.connections));

    int before = plc.peer->received().size();
    QCOMPARE(table.eval("getContact('R', 10)").toInt(), 0);
    QCOMPARE(since(plc, before), QByteArray("%EE#RCSR001017\r"));
    before = plc.peer->received().size();
    QVERIFY(table.eval("setDataValue(92, 300)").toBool());
    QCOMPARE(since(plc, before), QByteArray("%EE#WDD00092000922C0121\r"));
    QCOMPARE(table.eval("getDataValue(92)").toInt(), 300);

    // Forward only: column 0 with the counter at 8990 is one revolution on.
    QVERIFY(table.eval("setDataValue(102, 8990)").toBool());
    table.eval("totalColumns = 24; totalRows = 1;");
    before = plc.peer->received().size();
    QVERIFY(table.host.moveTo(0, 0));
    QVERIFY(since(plc, before)
                .contains("%EE#WDD0009200092"
                          "2823"));
    QVERIFY(Table::lines(table.debug).contains("Move to: 9000, current:8990"));

    // A bad block check is tried four times in all.
    plc.garbled = true;
    before = plc.peer->received().size();
    QCOMPARE(table.eval("getContact('R', 10)").toBool(), false);
    QCOMPARE(since(plc, before), QByteArray("%EE#RCSR001017\r").repeated(4));
    QVERIFY(Table::lines(table.debug).contains("attempts left: 1"));
}

// The controller answers only at odd parity, which the port must keep on the line.
void TestDeviceScripts::xyimagerParity()
{
    MewtocolSimulator plc;
    useSerialPorts({ plc.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("xyimager.qs")));
    QVERIFY(lastConnected(table.connections));
    QVERIFY(plc.peer->lineSettings().c_cflag & PARODD);
    plc.silent = true;
    QTRY_VERIFY_WITH_TIMEOUT(Table::lines(table.errors).contains("table connection lost"), 30000);
    QVERIFY(!table.host.isConnected());
}

void TestDeviceScripts::mechaNetwork()
{
    StandIn mecha;
    QSettings().setValue("turntable/settings/mechaIp", QStringLiteral("\"127.0.0.1:%1\"").arg(mecha.serverPort()));
    Table table;
    QVERIFY(table.load(QStringLiteral("mecha.qs")));
    QVERIFY(!table.host.connectPort());
    QVERIFY(table.host.isConnected());

    mecha.answers[QStringLiteral("/ij")] = {
        StandIn::Answer(200, "<?xml version=\"1.0\"?><r><d1>0</d1></r>"),
        StandIn::Answer(200, "<?xml version=\"1.0\"?><r><d1>12.5</d1><m3> 87 </m3></r>"),
        StandIn::Answer(200, R"({"d1": 27.5, "m3": " 86 "})"),
        StandIn::Answer(200, "{not json"),
    };
    QVERIFY(table.click(table.setupBox, QStringLiteral("connect")));
    QVERIFY(table.controlEnabled());
    QCOMPARE(mecha.requests.value(0), QStringLiteral("GET /ij?beep=1"));

    QVERIFY(table.host.startSequence(24, 1));
    QVERIFY(table.host.step());
    QCOMPARE(mecha.requests.value(1), QStringLiteral("GET /ij?pr1=medium&ms1=32&sp1=6&rd1=15&synch=true"));
    QCOMPARE(table.eval("mechaPosition").toNumber(), 12.5);
    QCOMPARE(table.label("Battery"), QStringLiteral("Battery: 87"));
    QCOMPARE(table.label("Pos"), QStringLiteral("Pos: 12.5"));

    QVERIFY(table.host.moveTo(2, 0));
    QCOMPARE(mecha.requests.value(2), QStringLiteral("GET /ij?pr1=medium&ms1=32&sp1=6&ad1=30&synch=true"));
    QCOMPARE(table.label("Battery"), QStringLiteral("Battery: 86"));
    QCOMPARE(table.label("Pos"), QStringLiteral("Pos: 27.5"));

    QVERIFY(table.errors.isEmpty());
    QVERIFY(table.host.triggerCamera());
    QCOMPARE(mecha.requests.value(3), QStringLiteral("GET /ij?focus=100&shutter=500"));
    QCOMPARE(table.errors.size(), 1);
    QCOMPARE(table.label("Pos"), QStringLiteral("Pos: 27.5"));
}

void TestDeviceScripts::mechaSerial()
{
    MechaSerialSimulator mecha;
    useSerialPorts({ mecha.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("mecha.qs")));
    QPushButton *serial = table.setupBox->findChildren<QPushButton *>().value(1);
    QVERIFY(serial && serial->text() == QStringLiteral("connect"));
    QTest::mouseClick(serial, Qt::LeftButton);
    QCOMPARE(mecha.peer->received(), QByteArray("##USBRAW##&beep=1&ij=1\n"));
    QVERIFY(table.controlEnabled());
    QCOMPARE(table.label("Battery"), QStringLiteral("Battery: 90"));
    QCOMPARE(QSettings().value("turntable/settings/mechaSerialPort").toString(),
             QStringLiteral("\"%1\"").arg(mecha.path()));
    const termios line = mecha.peer->lineSettings();
    QCOMPARE(cfgetospeed(&line), speed_t(B115200));
}

QTEST_MAIN(TestDeviceScripts)
#include "tst_devicescripts.moc"
