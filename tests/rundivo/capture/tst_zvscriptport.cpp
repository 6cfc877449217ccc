/*
 * Drives the script port classes through JavaScript and direct C++ calls and checks bytes, return
 * values and timing. makePort() builds one of three ports (a memory buffer, a serial port on a
 * pseudo-terminal, a Bluetooth port on a simulated peripheral) with received bytes already
 * waiting, so the same read and send rows run against each kind. The port and its far end live in
 * members that the next makePort() call replaces, so a pointer from an earlier call must not be
 * kept. Scripts reach the port as the global "p" and turn its results into text with hex(). The
 * other tests cover what one kind alone has: line settings and hang-ups for serial, connection
 * states and the message queue for Bluetooth.
 */
#include "capture/zvbluetoothscriptport.h"
#include "capture/zvscriptport.h"
#include "capture/zvserialscriptport.h"

#include "bletesting.h"

#include "support/ptypeer.h"
#include "support/testsettings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJSEngine>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A port fed from a buffer: the shared read rules without a device.
class BufferPort : public ZvScriptPort
{
public:
    // Bytes still to be read; makePort() fills it before the script runs.
    QByteArray buffer;
    // What was sent so far, in order, for sends() to compare.
    QByteArray sent;

    bool isOpen() const override { return true; }
    int sendData(const QByteArray &data) override
    {
        sent += data;
        return int(data.size());
    }
    int bytesAvailable() override { return int(buffer.size()); }
    QByteArray readAll() override
    {
        const QByteArray all = buffer;
        buffer.clear();
        return scriptBytes(all);
    }
    // The line rule itself is in readLineFrom(), which gets two callbacks: one hands over a byte,
    // or returns false when none is there, and the other passes the time until the next try. Bytes
    // leave the buffer as they are taken, so a line cut short by the time-out is handed out and
    // not put back: "ab" without an end gives "ab" and an empty buffer.
    QByteArray readLine(int mstimeout, const QString &endSeq, bool keepEnd) override
    {
        return readLineFrom(
            mstimeout, endSeq, keepEnd,
            [this](char *byte) {
                if (buffer.isEmpty())
                    return false;
                *byte = buffer.at(0);
                buffer.remove(0, 1);
                return true;
            },
            [this] { sleep(1); });
    }
    // The clock is checked before each byte, so a time-out of 0 returns nothing even with bytes
    // waiting: readRawData(0, 9) on "12" leaves "12" in place. Otherwise the read ends at len
    // bytes, or at the time-out with what it has by then.
    QByteArray readRawData(int mstimeout, int len) override
    {
        QElapsedTimer clock;
        clock.start();
        QByteArray bytes;
        while (bytes.size() < len && clock.elapsed() < mstimeout) {
            if (buffer.isEmpty()) {
                sleep(1);
                continue;
            }
            bytes += buffer.at(0);
            buffer.remove(0, 1);
        }
        return scriptBytes(bytes);
    }
    bool hasLine(const QString &endSeq) override { return lineLength(buffer, endSeq) >= 0; }
    // lineLength() includes the end sequence and is negative without a complete line, in which
    // case the buffer stays as it was. For "OK\r\nX" and "\r\n" it is 4: "OK\r\n" is taken, "X"
    // stays, and without keepEnd the last 2 bytes are cut from the result.
    QByteArray getLine(const QString &endSeq, bool keepEnd) override
    {
        const int length = lineLength(buffer, endSeq);
        if (length < 0)
            return scriptBytes({});
        QByteArray line = buffer.left(length);
        buffer.remove(0, length);
        if (!keepEnd)
            line.chop(endSeq.size());
        return scriptBytes(line);
    }
};

// Makes results comparable as text. An array of numbers is joined with blanks, a byte buffer
// becomes two hex digits per byte: 10 goes through "0a" unchanged, 255 through "0ff" to "ff". An
// empty buffer gives an empty string.
const char *const hexHelper = R"(function hex(b) {
    if (Array.isArray(b)) return b.join(' ');
    return Array.prototype.map.call(new Uint8Array(b), function (x) { return ('0' + x.toString(16)).slice(-2); }).join('');
})";

// The port as the script global "p", beside the hex helper.
void exposePort(QJSEngine &engine, ZvScriptPort *port)
{
    engine.evaluate(QString::fromLatin1(hexHelper));
    // newQObject() would otherwise hand a port without a parent to the engine, which deletes what
    // it owns. Here m_port or the test's stack owns the port, so it would be destroyed twice.
    QJSEngine::setObjectOwnership(port, QJSEngine::CppOwnership);
    engine.globalObject().setProperty(QStringLiteral("p"), engine.newQObject(port));
}

} // namespace

class TestZvScriptPort : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reads_data();
    void reads();
    void sends_data();
    void sends();
    void baseClass();
    void serialConfig();
    void serialSendsAndHangUp();
    void serialWaits();
    void serialNames();
    void bluetoothOpen_data();
    void bluetoothOpen();
    void bluetoothConnecting();
    void bluetoothQueue_data();
    void bluetoothQueue();
    void bluetoothTwoServices();
    void bluetoothDeviceSpeaksFirst();
    void bluetoothReopen();

private:
    // The port under test with the received bytes in place: "buffer", "serial" (over the pty) or
    // "bluetooth" (the bytes in two notifications of a simulated peripheral).
    ZvScriptPort *makePort(const QString &kind, const QByteArray &received);
    // Notifies each message and waits until the port has queued them all.
    bool notify(const QList<QByteArray> &messages);

    // The far end of the serial port. Its path has to be listed in RUNDIVO_EXTRA_SERIAL_PORTS
    // before the port can open it.
    std::unique_ptr<PtyPeer> m_peer;
    // Owns the port that makePort() returned; the raw pointer a test holds is good until the next
    // call.
    std::unique_ptr<ZvScriptPort> m_port;
    // The simulated radio behind a Bluetooth port from makePort(), which drops the port before the
    // radio.
    std::unique_ptr<SimulatedRadio> m_radio;
    // Set by the Bluetooth branch of makePort() alone and taken from m_radio, so it is for use
    // while that radio stands.
    ZvBleSimPeripheral *m_peripheral = nullptr;
};

// The serial rows need a pseudo-terminal. A root without /dev/pts mounted (some build
// containers) gives none; there the rows fail with the reason, never pass or skip.
bool pseudoTerminals()
{
    // Static, so the trial pty is opened once per run and the answer is reused.
    static const bool available = PtyPeer().isValid();
    return available;
}
// This has to be a macro: QVERIFY2 returns from the function it stands in, and that must be the
// test itself. It therefore fits only functions that return void.
#define REQUIRE_PSEUDO_TERMINALS()                                                                                     \
    QVERIFY2(pseudoTerminals(), "this system gives no pseudo-terminal (is /dev/pts mounted?)")

void TestZvScriptPort::initTestCase()
{
    // Replaces the machine's own port list with one fixed name, so results do not depend on the
    // hardware. serialNames() expects exactly this name.
    ZvSerialScriptPort::setSystemPortNamesFunction([] { return QStringList{ QStringLiteral("ttyS9") }; });
}

// Returns null when the pty, the open or the notifications fail; callers check that with QVERIFY.
// An unknown kind falls through to the serial branch.
ZvScriptPort *TestZvScriptPort::makePort(const QString &kind, const QByteArray &received)
{
    // The port goes first, while the pty or radio it talks to still exists.
    m_port.reset();
    m_peer.reset();
    m_radio.reset();
    if (kind == QLatin1String("bluetooth")) {
        m_radio = std::make_unique<SimulatedRadio>();
        m_peripheral = m_radio->addUart();
        // The port looks its name up among the discovered devices, so the peripheral has to be
        // reported before the open.
        SimulatedRadio::discovered(m_peripheral);
        auto *port = new ZvBluetoothScriptPort;
        m_port.reset(port);
        if (!SimulatedRadio::open(port, m_peripheral))
            return nullptr;
        // Splitting after the first byte makes "OK\r\nX" arrive as "O" and "K\r\nX", so a line
        // read has to join messages. A single byte goes out as one message.
        if (!received.isEmpty() && !notify(received.size() > 1 ? QList<QByteArray>{ received.left(1), received.mid(1) }
                                                               : QList<QByteArray>{ received }))
            return nullptr;
        return port;
    }
    if (kind == QLatin1String("buffer")) {
        auto *port = new BufferPort;
        port->buffer = received;
        m_port.reset(port);
        return port;
    }
    m_peer = std::make_unique<PtyPeer>();
    if (!m_peer->isValid())
        return nullptr;
    // Must come before open(): a pty that neither port list names does not open, as serialNames()
    // shows.
    qputenv("RUNDIVO_EXTRA_SERIAL_PORTS", m_peer->path().toLocal8Bit());
    auto *port = new ZvSerialScriptPort;
    port->setPortName(m_peer->path());
    m_port.reset(port);
    if (!port->open())
        return nullptr;
    if (!received.isEmpty()) {
        m_peer->send(received);
        QElapsedTimer clock;
        clock.start();
        // The reads in the rows expect their bytes to be there already, so this waits for the full
        // count, up to 10 ms a round. After 5 s the port is returned anyway and the row's own
        // comparison shows the shortage.
        while (port->bytesAvailable() < received.size() && clock.elapsed() < 5000)
            port->hasData(10);
    }
    return port;
}

bool TestZvScriptPort::notify(const QList<QByteArray> &messages)
{
    // The cast is unchecked: m_port must hold a Bluetooth port here.
    auto *port = static_cast<ZvBluetoothScriptPort *>(m_port.get());
    // A message left over from before would mix with the new ones, so it makes the result false
    // even when the new ones arrive.
    const int queued = port->hasMessage() ? -1 : 0;
    // The spy is connected before the first message goes out, so none escapes the count. An empty
    // list succeeds at once, as 0 signals match 0 messages.
    QSignalSpy arrived(port, &ZvBluetoothScriptPort::newMessage);
    for (const QByteArray &message : messages)
        m_peripheral->notify(message);
    return queued == 0 && QTest::qWaitFor([&] { return arrived.size() == messages.size(); }, 5000);
}

// Crosses the cases with the three port kinds. A row's name begins with the kind and a colon,
// which reads() cuts off again to choose the port, so that format has to stay.
void TestZvScriptPort::reads_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("expected"); // hex of the result, or its text
    QTest::addColumn<QByteArray>("left");  // what readAll gives afterwards
    QTest::addColumn<int>("maxMs");

    // 150 bytes: the line with its end is 121 long, and the 29 bytes after it must stay in the
    // port.
    const QByteArray longLine = QByteArray(120, 'a') + "\n" + QByteArray(29, 'b');
    // In "a\r\r\n" the first \r starts a match that fails at the second one. The search has to
    // begin again there; otherwise the end is missed and the read runs to its 500 ms time-out,
    // past the 400 ms allowed. An empty end sequence closes the line after one byte, so "xy" gives
    // 78 and leaves "y".
    const struct
    {
        const char *name;
        QByteArray received;
        const char *call;
        const char *expected;
        QByteArray left;
        // The usual 90 lies below the 100 ms time-out inside those calls, so a read that has its
        // data but still waits out the time-out fails the row.
        int maxMs;
    } cases[] = {
        { "readLine cut end", "OK\r\nX", "hex(p.readLine(100, '\\r\\n', false))", "4f4b", "X", 90 },
        { "readLine keep end", "OK\r\n", "hex(p.readLine(100, '\\r\\n', true))", "4f4b0d0a", "", 90 },
        { "readLine default end", "OK\n", "hex(p.readLine(100))", "4f4b0a", "", 90 },
        { "readLine partial at time-out", "ab", "hex(p.readLine(100))", "6162", "", 2000 },
        { "line end found wherever it begins", "a\r\r\n", "hex(p.readLine(500, '\\r\\n'))", "610d0d0a", "", 400 },
        { "empty end sequence", "xy", "hex(p.readLine(100, ''))", "78", "y", 90 },
        { "getLine", "A\nB", "hex(p.getLine()) + '|' + hex(p.getLine()) + '|' + p.hasLine()", "410a||false", "B", 90 },
        { "getLine without end", "OK\r\nX", "hex(p.getLine('\\r\\n', false))", "4f4b", "X", 90 },
        { "getLine restart", "a\r\r\n", "p.hasLine('\\r\\n') + hex(p.getLine('\\r\\n'))", "true610d0d0a", "", 90 },
        { "getLine searches the whole buffer", longLine, "p.hasLine() + ' ' + p.getLine().byteLength", "true 121",
          QByteArray(29, 'b'), 90 },
        { "raw bytes as numbers", QByteArray("\x00\x7f\xff", 3), "hex(p.readRawDataArray(100, 3))", "0 127 255", "",
          90 },
        { "raw read", "123456789XYZ", "hex(p.readRawData(100, 9))", "313233343536373839", "XYZ", 90 },
        { "raw read of nothing", "12", "hex(p.readRawData(0, 9))", "", "12", 90 },
        { "sleeps", "", "p.sleep(0); p.sleep(-5); 'ok'", "ok", "", 50 },
    };
    for (const char *kind : { "buffer", "serial", "bluetooth" }) {
        for (const auto &c : cases) {
            // The Bluetooth raw read always takes one round, whatever the time-out.
            const bool oneRound = !strcmp(kind, "bluetooth") && !strcmp(c.name, "raw read of nothing");
            // "12" reaches the Bluetooth port as the messages "1" and "2". One round with a
            // time-out of 0 still takes "1", hex 31, and leaves "2", while the other kinds return
            // nothing and keep both bytes.
            QTest::addRow("%s: %s", kind, c.name)
                << c.received << QString::fromLatin1(c.call) << QString::fromLatin1(oneRound ? "31" : c.expected)
                << (oneRound ? QByteArray("2") : c.left) << c.maxMs;
        }
    }
}

void TestZvScriptPort::reads()
{
    QFETCH(QByteArray, received);
    QFETCH(QString, call);
    QFETCH(QString, expected);
    QFETCH(QByteArray, left);
    QFETCH(int, maxMs);
    const QString kind = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(':'), 0, 0);
    if (kind == QLatin1String("serial"))
        REQUIRE_PSEUDO_TERMINALS();
    ZvScriptPort *port = makePort(kind, received);
    QVERIFY(port);
    QJSEngine engine;
    exposePort(engine, port);
    QElapsedTimer clock;
    clock.start();
    const QJSValue result = engine.evaluate(call);
    // Taken before the comparisons, so it measures the script call alone.
    const qint64 took = clock.elapsed();
    QVERIFY2(!result.isError(), qPrintable(result.toString()));
    QCOMPARE(result.toString(), expected);
    QVERIFY2(took <= maxMs, qPrintable(QString::number(took)));
    // Comes last because readAll() empties the port. It shows that the call took no byte beyond
    // its result.
    QCOMPARE(port->readAll(), left);
}

void TestZvScriptPort::sends_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    for (const char *kind : { "buffer", "serial", "bluetooth" }) {
        // A Bluetooth send answers 1 for a write issued, whatever its length.
        const bool written = !strcmp(kind, "bluetooth");
        QTest::addRow("%s: Latin-1", kind) << "p.sendString('\u00e9')" << QByteArray("\xe9") << 1;
        QTest::addRow("%s: UTF-8", kind) << "p.sendUtf8String('\u00e9')" << QByteArray("\xc3\xa9") << (written ? 1 : 2);
        QTest::addRow("%s: char", kind) << "p.sendChar(13)" << QByteArray("\r") << 1;
        QTest::addRow("%s: line", kind) << "p.sendString('OVR_STOP\\n')" << QByteArray("OVR_STOP\n")
                                        << (written ? 1 : 9);
    }
}

void TestZvScriptPort::sends()
{
    QFETCH(QString, call);
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    const QString kind = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(':'), 0, 0);
    if (kind == QLatin1String("serial"))
        REQUIRE_PSEUDO_TERMINALS();
    ZvScriptPort *port = makePort(kind, {});
    QVERIFY(port);
    QJSEngine engine;
    QJSEngine::setObjectOwnership(port, QJSEngine::CppOwnership);
    engine.globalObject().setProperty(QStringLiteral("p"), engine.newQObject(port));
    QCOMPARE(engine.evaluate(call).toInt(), result);
    // Each kind shows its sent bytes elsewhere. The pty's far end may receive them after the send
    // has returned, so that comparison is retried.
    if (kind == QLatin1String("buffer"))
        QCOMPARE(static_cast<BufferPort *>(port)->sent, bytes);
    else if (kind == QLatin1String("bluetooth"))
        QCOMPARE(m_peripheral->written(), bytes);
    else
        QTRY_COMPARE(m_peer->received(), bytes);
}

// The base class can be created by itself and answers without a device: empty bytes, false, 0 or
// an empty name. Nothing may throw, since an error would replace the joined text.
void TestZvScriptPort::baseClass()
{
    ZvScriptPort port;
    QJSEngine engine;
    exposePort(engine, &port);
    QCOMPARE(engine
                 .evaluate("[hex(p.readAll()), hex(p.readLine(10)), hex(p.readRawData(10, 2)), hex(p.getLine()), "
                           "p.hasLine(), p.hasData(10), p.sendString('x'), p.open(), p.isOpen, p.portName, "
                           "p.bytesAvailable(), p.readRawDataArray(10, 2).length].join()")
                 .toString(),
             QStringLiteral(",,,,false,false,0,false,false,,0,0"));
}

void TestZvScriptPort::serialConfig()
{
    REQUIRE_PSEUDO_TERMINALS();
    m_peer = std::make_unique<PtyPeer>();
    QVERIFY(m_peer->isValid());
    qputenv("RUNDIVO_EXTRA_SERIAL_PORTS", m_peer->path().toLocal8Bit());
    ZvSerialScriptPort port;
    QCOMPARE(port.boudRate(), 9600);
    QCOMPARE(port.config(), QStringLiteral("9600N1"));
    port.setBoudRate(57600);
    QCOMPARE(port.config(), QStringLiteral("57600N1"));
    // An unknown parity letter leaves the old framing in place, while a known one is accepted in
    // lower case and reported as "O". config() gives rate, parity and stop bits; the data bits do
    // not appear in it.
    port.setConfig(QStringLiteral("8x1"));
    QCOMPARE(port.config(), QStringLiteral("57600N1"));
    port.setConfig(QStringLiteral("8o1"));
    QCOMPARE(port.config(), QStringLiteral("57600O1"));

    // The framing reaches the line: a Linux pty keeps the odd-parity flag and one stop bit.
    port.setPortName(m_peer->path());
    QVERIFY(port.open());
    const termios line = m_peer->lineSettings();
    // PARODD selects odd parity. CSTOPB would ask for two stop bits, so a clear flag means one.
    QVERIFY(line.c_cflag & PARODD);
    QVERIFY(!(line.c_cflag & CSTOPB));
}

void TestZvScriptPort::serialSendsAndHangUp()
{
    REQUIRE_PSEUDO_TERMINALS();
    ZvScriptPort *port = makePort(QStringLiteral("serial"), {});
    QVERIFY(port);
    port->close();
    // A send on a closed port answers -1, not 0, and the same object can be opened again
    // afterwards.
    QCOMPARE(port->sendString(QStringLiteral("OVR_STOP\n")), -1);
    QVERIFY(port->open());
    QCOMPARE(port->sendString(QStringLiteral("x")), 1);
    QTRY_COMPARE(m_peer->received(), QByteArray("x"));

    m_peer->hangUp();
    // Gives the hang-up time to arrive, and hasData() then lets the port notice it. From there on
    // reads return nothing and sends answer -1; the second send and the last read check that this
    // state lasts.
    QTest::qWait(100);
    port->hasData(50);
    QCOMPARE(port->readAll(), QByteArray());
    QCOMPARE(port->readLine(50), QByteArray());
    QCOMPARE(port->sendString(QStringLiteral("y")), -1);
    QCOMPARE(port->sendString(QStringLiteral("z")), -1);
    QCOMPARE(port->readLine(20), QByteArray());
}

void TestZvScriptPort::serialWaits()
{
    REQUIRE_PSEUDO_TERMINALS();
    // readLine waits for a reply that arrives while the GUI thread is blocked in the read.
    ZvScriptPort *port = makePort(QStringLiteral("serial"), {});
    QVERIFY(port);
    // The peer answers "Z\r\n" with "X12\r" after a short delay, so the read has already begun
    // when the reply comes. The second round repeats this with the end cut off.
    m_peer->reply("Z\r\n", "X12\r", 30);
    port->sendString(QStringLiteral("Z\r\n"));
    QCOMPARE(port->readLine(1000, QStringLiteral("\r")), QByteArray("X12\r"));
    m_peer->reply("Z\r\n", "X12\r", 30);
    port->sendString(QStringLiteral("Z\r\n"));
    QCOMPARE(port->readLine(1000, QStringLiteral("\r"), false), QByteArray("X12"));
    QElapsedTimer clock;
    clock.start();
    // No request went out, so no reply comes and the read must use its whole 200 ms; 190 leaves
    // some room for timer rounding.
    QCOMPARE(port->readLine(200, QStringLiteral("\r"), false), QByteArray());
    QVERIFY(clock.elapsed() >= 190);

    // hasData: new bytes count, bytes buffered before the call do not.
    m_peer->send("old");
    // The three old bytes have to be in the port before the clock restarts, or hasData() would
    // rightly count them as new.
    QTRY_COMPARE(port->bytesAvailable(), 3);
    clock.restart();
    QVERIFY(!port->hasData(100));
    QVERIFY(clock.elapsed() >= 95);
    // The delay puts the arrival inside the wait that follows.
    m_peer->send("new", 50);
    QVERIFY(port->hasData(2000));
    port->readAll();

    // Bytes that arrived while the script slept without events are there to read and to discard.
    m_peer->send("late\r\n");
    port->sleep(200);
    // The first call after the sleep: no events ran meanwhile, so hasLine() has to fetch the
    // waiting bytes itself.
    QVERIFY(port->hasLine());
    QCOMPARE(port->bytesAvailable(), 6);
    QCOMPARE(port->readAll(), QByteArray("late\r\n"));
}

void TestZvScriptPort::serialNames()
{
    REQUIRE_PSEUDO_TERMINALS();
    m_peer = std::make_unique<PtyPeer>();
    qputenv("RUNDIVO_EXTRA_SERIAL_PORTS", QByteArray());
    ZvSerialScriptPort port;
    // A pty the lists do not name fails like a missing device.
    port.setPortName(m_peer->path());
    QVERIFY(!port.open());
    // Entries are separated by colons. The same port object, with its name set earlier, opens now,
    // so the lists are looked at when open() runs and not when the name is set.
    qputenv("RUNDIVO_EXTRA_SERIAL_PORTS", "/dev/null:" + m_peer->path().toLocal8Bit());
    QVERIFY(port.open());
    QCOMPARE(ZvSerialScriptPort::extraPortNames(), (QStringList{ QStringLiteral("/dev/null"), m_peer->path() }));
    // The extra names stay out of the system list, which still holds the one name from
    // initTestCase().
    QCOMPARE(ZvSerialScriptPort::systemPortNames(), QStringList{ QStringLiteral("ttyS9") });
}

// A name has to equal the reported identifier character by character. The UUID text has 38
// characters with its braces, so mid(1, 36) removes just the braces, and that alone makes the open
// fail.
void TestZvScriptPort::bluetoothOpen_data()
{
    QTest::addColumn<bool>("withUuid");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opens");
    const QString uuid = QStringLiteral("{0a1b2c3d-0000-4000-8000-00805f9b34fb}");
    QTest::newRow("address, exactly") << false << "AA:BB:CC:DD:EE:01" << true;
    QTest::newRow("address, lower case") << false << "aa:bb:cc:dd:ee:01" << false;
    QTest::newRow("UUID, exactly") << true << uuid << true;
    QTest::newRow("UUID, upper case") << true << uuid.toUpper() << false;
    QTest::newRow("UUID without braces") << true << uuid.mid(1, 36) << false;
    QTest::newRow("not discovered") << false << "AA:BB:CC:DD:EE:02" << false;
}

void TestZvScriptPort::bluetoothOpen()
{
    QFETCH(bool, withUuid);
    QFETCH(QString, name);
    QFETCH(bool, opens);
    SimulatedRadio radio;
    ZvBleSimPeripheral *peripheral =
        withUuid
            ? radio.simulator.addPeripheral(new ZvBleSimPeripheral(
                  QStringLiteral("Table"), QBluetoothUuid(QStringLiteral("{0a1b2c3d-0000-4000-8000-00805f9b34fb}"))))
            : radio.addUart();
    if (withUuid)
        peripheral->addUartService();
    SimulatedRadio::discovered(peripheral);
    ZvBluetoothScriptPort port;
    port.setPortName(name);
    QCOMPARE(port.open(), opens);
    // A refused name must not even start a connection, so no central is created for it.
    QCOMPARE(radio.simulator.centralsCreated().size(), opens ? 1 : 0);
    // open() returns true before the link is up; isOpen() follows once the device has answered.
    if (opens)
        QTRY_VERIFY(port.isOpen());
}

void TestZvScriptPort::bluetoothConnecting()
{
    SimulatedRadio radio;
    ZvBleSimPeripheral *peripheral = radio.addUart();
    // The delays stretch the phases so the test can look into each: connecting, open with the
    // characteristics still unknown, and ready for writes.
    peripheral->connectDelay = 100;
    peripheral->serviceDiscoveryDelay = 100;
    // The port is open before the characteristics are known, as with real devices.
    peripheral->detailsDelay = 150;
    // Reported twice, the second time under a newer name: the later entry is the one used.
    SimulatedRadio::discovered(peripheral);
    QBluetoothDeviceInfo again = peripheral->info();
    again.setName(QStringLiteral("Table again"));
    zvBluetoothDevices << again;

    ZvBluetoothScriptPort port;
    port.setPortName(peripheral->identifier());
    // A send before open(), or while connecting, answers 0 and is dropped rather than held: "a"
    // and "b" are missing from the "ce" written later.
    QCOMPARE(port.sendString(QStringLiteral("a")), 0);
    QVERIFY(port.open());
    QCOMPARE(radio.simulator.centralsCreated().value(0).name(), QStringLiteral("Table again"));
    // Connecting: nothing has come back from the device yet.
    QVERIFY(!port.isOpen());
    QCOMPARE(port.sendString(QStringLiteral("b")), 0);
    QTRY_VERIFY(port.isOpen());
    // Sends made before the characteristics are known wait for them, in order.
    QCOMPARE(port.sendString(QStringLiteral("c")), 1);
    QCOMPARE(port.sendString(QStringLiteral("e")), 1);
    // Nothing is written yet, although both sends answered 1: they are waiting for the
    // characteristics.
    QCOMPARE(peripheral->written(), QByteArray());
    QTRY_COMPARE(peripheral->written(), QByteArray("ce"));

    // Once open, a write is issued even when the service lacks the characteristic.
    ZvBluetoothScriptPort missing;
    missing.setTxCharacteristicUuid(QBluetoothUuid(QStringLiteral("{0000fff5-0000-1000-8000-00805f9b34fb}")));
    QVERIFY(SimulatedRadio::open(&missing, peripheral));
    // The answer 1 means that a write was issued, not that it arrived; the peripheral's bytes stay
    // "ce".
    QCOMPARE(missing.sendString(QStringLiteral("d")), 1);
    QCOMPARE(peripheral->written(), QByteArray("ce"));

    // A hang-up closes the port; what was queued can still be read.
    peripheral->notify("left");
    QTRY_VERIFY(port.hasMessage());
    peripheral->disconnectNow();
    QTRY_VERIFY(!port.isOpen());
    QCOMPARE(port.readMessage(0), QByteArray("left"));
}

// minMs is a lower bound for calls that must wait, set 5 ms below the sum of their time-outs.
void TestZvScriptPort::bluetoothQueue_data()
{
    QTest::addColumn<QList<QByteArray>>("messages");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("minMs");

    using M = QList<QByteArray>;
    QTest::newRow("a line over two messages")
        << M{ "AB", "C\n" }
        << "p.bytesAvailable() + ' ' + p.hasLine() + ' ' + hex(p.readLine(100)) + ' ' + p.hasMessage()"
        << "4 true 4142430a false" << 0;
    // The line ends inside the second message: "\n" is taken from its front and "X" stays as a
    // message of its own.
    QTest::newRow("getLine takes the bytes of the line")
        << M{ "OK", "\nX" } << "hex(p.getLine()) + '|' + hex(p.getMessage()) + '|' + p.hasMessage()"
        << "4f4b0a|58|false" << 0;
    QTest::newRow("getLine cuts the end")
        << M{ "OK", "\nX" } << "hex(p.getLine('\\n', false)) + '|' + hex(p.getMessage()) + '|' + p.hasMessage()"
        << "4f4b|58|false" << 0;
    QTest::newRow("no line") << M{ "X" } << "hex(p.getLine()) + '|' + p.hasLine() + '|' + hex(p.readAll())"
                             << "|false|58" << 0;
    // A raw read shortens the first message from the front, so the next message read returns "BC"
    // and not a whole new message.
    QTest::newRow("a raw byte, then the rest of its message")
        << M{ "ABC" } << "hex(p.readRawData(100, 1)) + '|' + hex(p.readMessage(100))"
        << "41|4243" << 0;
    QTest::newRow("no message comes") << M{} << "hex(p.readMessage(50)) + '|' + hex(p.getMessage())"
                                      << "|" << 45;
    QTest::newRow("readAll joins") << M{ "AB", "CD" } << "hex(p.readAll()) + p.hasMessage()"
                                   << "41424344false" << 0;
    QTest::newRow("message as numbers") << M{ QByteArray("\x00\x7f\xff", 3) } << "hex(p.readMessageArray(100))"
                                        << "0 127 255" << 0;
    // An empty notification is a message without bytes: byte reads wait past it, message reads take it.
    QTest::newRow("empty message")
        << M{ "" }
        << "[p.hasMessage(), p.hasData(0), p.bytesAvailable(), hex(p.readLine(50)), hex(p.readRawData(50, 1)), "
           "p.hasMessage(), hex(p.readMessage(10)), p.hasMessage()].join()"
        << "true,true,0,,,true,,false" << 95;
    QTest::newRow("empty message, getMessage") << M{ "", "A" } << "hex(p.getMessage()) + '|' + hex(p.getMessage())"
                                               << "|41" << 0;
    QTest::newRow("empty message, readAll") << M{ "" } << "hex(p.readAll()) + p.hasMessage()"
                                            << "false" << 0;
    // Taking the line also uses up the empty message in front of it, so nothing is left in the
    // queue.
    QTest::newRow("empty message before a line") << M{ "", "A\n" } << "hex(p.getLine()) + p.hasMessage()"
                                                 << "410afalse" << 0;
}

void TestZvScriptPort::bluetoothQueue()
{
    QFETCH(QList<QByteArray>, messages);
    QFETCH(QString, call);
    QFETCH(QString, expected);
    QFETCH(int, minMs);
    auto *port = static_cast<ZvBluetoothScriptPort *>(makePort(QStringLiteral("bluetooth"), {}));
    QVERIFY(port);
    QVERIFY(notify(messages));
    QJSEngine engine;
    exposePort(engine, port);
    QElapsedTimer clock;
    clock.start();
    const QJSValue result = engine.evaluate(call);
    QVERIFY2(!result.isError(), qPrintable(result.toString()));
    QCOMPARE(result.toString(), expected);
    QVERIFY(clock.elapsed() >= minMs);
}

void TestZvScriptPort::bluetoothTwoServices()
{
    // Write and notify characteristics in two services, named through the options as a script does.
    const QBluetoothUuid txService(QStringLiteral("{0000fff0-0000-1000-8000-00805f9b34fb}"));
    const QBluetoothUuid rxService(QStringLiteral("{0000ffe0-0000-1000-8000-00805f9b34fb}"));
    const QBluetoothUuid txCharacteristic(QStringLiteral("{0000fff5-0000-1000-8000-00805f9b34fb}"));
    const QBluetoothUuid rxCharacteristic(QStringLiteral("{0000ffe2-0000-1000-8000-00805f9b34fb}"));
    SimulatedRadio radio;
    auto *peripheral = radio.simulator.addPeripheral(
        new ZvBleSimPeripheral(QStringLiteral("MyCaps 2"), QBluetoothAddress(QStringLiteral("AA:BB:CC:DD:EE:03"))));
    peripheral->addSplitServices(txService, txCharacteristic, rxService, rxCharacteristic);
    // The peripheral sends back what is written to it, so one exchange covers both directions.
    peripheral->echo = true;
    SimulatedRadio::discovered(peripheral);

    QTemporaryDir folder;
    QFile script(folder.filePath(QStringLiteral("split.qs")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(
        QStringLiteral("var p = createBluetoothPort('AA:BB:CC:DD:EE:03', { txService: '%1', rxService: '%2', "
                       "txCharacteristic: '%3', rxCharacteristic: '%4' }); var opened = p.open();")
            .arg(txService.toString(), rxService.toString(), txCharacteristic.toString(), rxCharacteristic.toString())
            .toUtf8());
    script.close();
    ZvTurntableControl host;
    QSignalSpy errors(&host, &ZvTurntableControl::errorLog);
    QVERIFY(host.loadScript(script.fileName()));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.value(0).value(0).toString()));
    QJSEngine *engine = host.scriptEngine();
    engine->evaluate(QString::fromLatin1(hexHelper));
    QVERIFY(engine->evaluate(QStringLiteral("opened")).toBool());
    auto *port = qobject_cast<ZvBluetoothScriptPort *>(engine->globalObject().property("p").toQObject());
    QVERIFY(port);
    // Both conditions are needed: the port can be open before notifications are on, and the echo
    // would then not be heard.
    QTRY_VERIFY(port->isOpen() && peripheral->notificationsOn(rxCharacteristic));
    // The zero bytes check that binary data is not cut like a C string; the answer 1 again means
    // one write issued.
    QCOMPARE(engine->evaluate("p.sendData(new Uint8Array([0, 2, 0x0f, 0]).buffer)").toInt(), 1);
    QCOMPARE(peripheral->writes().value(0).characteristic, txCharacteristic);
    QCOMPARE(engine->evaluate("hex(p.readMessage(1000))").toString(), QStringLiteral("00020f00"));
    // Exactly one descriptor write is expected. The bytes 01 00 are the value 1 in little-endian
    // order, which in GATT switches notifications on.
    QCOMPARE(peripheral->descriptorWrites().size(), 1);
    QCOMPARE(peripheral->descriptorWrites().value(0).value, QByteArray("\x01\x00", 2));
}

void TestZvScriptPort::bluetoothDeviceSpeaksFirst()
{
    // A device that reports before the script sent anything is heard, and the script's own
    // handler sees the message already queued from inside the read that waits for it.
    auto *port = static_cast<ZvBluetoothScriptPort *>(makePort(QStringLiteral("bluetooth"), {}));
    QVERIFY(port);
    QVERIFY(m_peripheral->writes().isEmpty());
    QJSEngine engine;
    exposePort(engine, port);
    engine.evaluate("var seen = []; p.newMessage.connect(function (b) { seen.push(hex(b) + ':' + p.hasMessage()); });");
    m_peripheral->notify("hi");
    // The left operand is evaluated first, so the handler has run inside readMessage() by the time
    // seen.join() is read.
    QCOMPARE(engine.evaluate("hex(p.readMessage(1000)) + ' ' + seen.join()").toString(),
             QStringLiteral("6869 6869:true"));
    QVERIFY(m_peripheral->writes().isEmpty());
}

void TestZvScriptPort::bluetoothReopen()
{
    // After a hang-up, a second open connects anew and looks the services up again: sends reach
    // the new connection and notifications are switched on again.
    auto *port = static_cast<ZvBluetoothScriptPort *>(makePort(QStringLiteral("bluetooth"), {}));
    QVERIFY(port);
    QCOMPARE(port->sendString(QStringLiteral("1")), 1);
    m_peripheral->disconnectNow();
    QTRY_VERIFY(!port->isOpen());
    // Waits until the old subscription is gone, so that the state after the second open can only
    // come from the new connection.
    QTRY_VERIFY(!m_peripheral->notificationsOn(port->rxCharacteristicUuid()));
    QVERIFY(SimulatedRadio::open(port, m_peripheral));
    QCOMPARE(m_peripheral->connectionCount(), 2);
    QCOMPARE(port->sendString(QStringLiteral("2")), 1);
    // The peripheral's record runs across both connections: "1" from the first, "2" from the
    // second.
    QCOMPARE(m_peripheral->written(), QByteArray("12"));
    m_peripheral->notify("back");
    QCOMPARE(port->readMessage(1000), QByteArray("back"));
}

// The class with Q_OBJECT stands in a .cpp file, so its moc output has to be included below for
// the test to link.
QTEST_MAIN(TestZvScriptPort)
#include "tst_zvscriptport.moc"
