#include "capture/zvscriptport.h"
#include "capture/zvserialscriptport.h"

#include "support/ptypeer.h"
#include "support/testsettings.h"

#include <QElapsedTimer>
#include <QJSEngine>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A port fed from a buffer: the shared read rules without a device.
class BufferPort : public ZvScriptPort
{
public:
    QByteArray buffer;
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

const char *const hexHelper = R"(function hex(b) {
    if (Array.isArray(b)) return b.join(' ');
    return Array.prototype.map.call(new Uint8Array(b), function (x) { return ('0' + x.toString(16)).slice(-2); }).join('');
})";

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

private:
    // The port under test with the received bytes in place: "buffer" or "serial" (over the pty).
    ZvScriptPort *makePort(const QString &kind, const QByteArray &received);

    std::unique_ptr<PtyPeer> m_peer;
    std::unique_ptr<ZvScriptPort> m_port;
};

// The serial rows need a pseudo-terminal. A root without /dev/pts mounted (some build
// containers) gives none; there the rows are skipped with the reason, never passed.
bool pseudoTerminals()
{
    static const bool available = PtyPeer().isValid();
    return available;
}
#define REQUIRE_PSEUDO_TERMINALS()                                                                                     \
    do {                                                                                                               \
        if (!pseudoTerminals())                                                                                        \
            QSKIP("this system gives no pseudo-terminal (is /dev/pts mounted?)");                                      \
    } while (false)

void TestZvScriptPort::initTestCase()
{
    ZvSerialScriptPort::setSystemPortNamesFunction([] { return QStringList{ QStringLiteral("ttyS9") }; });
}

ZvScriptPort *TestZvScriptPort::makePort(const QString &kind, const QByteArray &received)
{
    m_port.reset();
    m_peer.reset();
    if (kind == QLatin1String("buffer")) {
        auto *port = new BufferPort;
        port->buffer = received;
        m_port.reset(port);
        return port;
    }
    m_peer = std::make_unique<PtyPeer>();
    if (!m_peer->isValid())
        return nullptr;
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
        while (port->bytesAvailable() < received.size() && clock.elapsed() < 5000)
            port->hasData(10);
    }
    return port;
}

void TestZvScriptPort::reads_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("expected"); // hex of the result, or its text
    QTest::addColumn<QByteArray>("left");  // what readAll gives afterwards
    QTest::addColumn<int>("maxMs");

    const QByteArray longLine = QByteArray(120, 'a') + "\n" + QByteArray(29, 'b');
    const struct
    {
        const char *name;
        QByteArray received;
        const char *call;
        const char *expected;
        QByteArray left;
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
    for (const char *kind : { "buffer", "serial" }) {
        for (const auto &c : cases)
            QTest::addRow("%s: %s", kind, c.name)
                << c.received << QString::fromLatin1(c.call) << QString::fromLatin1(c.expected) << c.left << c.maxMs;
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
    engine.evaluate(QString::fromLatin1(hexHelper));
    QJSEngine::setObjectOwnership(port, QJSEngine::CppOwnership);
    engine.globalObject().setProperty(QStringLiteral("p"), engine.newQObject(port));
    QElapsedTimer clock;
    clock.start();
    const QJSValue result = engine.evaluate(call);
    const qint64 took = clock.elapsed();
    QVERIFY2(!result.isError(), qPrintable(result.toString()));
    QCOMPARE(result.toString(), expected);
    QVERIFY2(took <= maxMs, qPrintable(QString::number(took)));
    QCOMPARE(port->readAll(), left);
}

void TestZvScriptPort::sends_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    for (const char *kind : { "buffer", "serial" }) {
        QTest::addRow("%s: Latin-1", kind) << "p.sendString('\u00e9')" << QByteArray("\xe9") << 1;
        QTest::addRow("%s: UTF-8", kind) << "p.sendUtf8String('\u00e9')" << QByteArray("\xc3\xa9") << 2;
        QTest::addRow("%s: char", kind) << "p.sendChar(13)" << QByteArray("\r") << 1;
        QTest::addRow("%s: line", kind) << "p.sendString('OVR_STOP\\n')" << QByteArray("OVR_STOP\n") << 9;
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
    if (kind == QLatin1String("buffer"))
        QCOMPARE(static_cast<BufferPort *>(port)->sent, bytes);
    else
        QTRY_COMPARE(m_peer->received(), bytes);
}

void TestZvScriptPort::baseClass()
{
    ZvScriptPort port;
    QJSEngine engine;
    engine.evaluate(QString::fromLatin1(hexHelper));
    QJSEngine::setObjectOwnership(&port, QJSEngine::CppOwnership);
    engine.globalObject().setProperty(QStringLiteral("p"), engine.newQObject(&port));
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
    port.setConfig(QStringLiteral("8x1"));
    QCOMPARE(port.config(), QStringLiteral("57600N1"));
    port.setConfig(QStringLiteral("8o1"));
    QCOMPARE(port.config(), QStringLiteral("57600O1"));

    // The framing reaches the line: a Linux pty keeps the odd-parity flag and one stop bit.
    port.setPortName(m_peer->path());
    QVERIFY(port.open());
    const termios line = m_peer->lineSettings();
    QVERIFY(line.c_cflag & PARODD);
    QVERIFY(!(line.c_cflag & CSTOPB));
}

void TestZvScriptPort::serialSendsAndHangUp()
{
    REQUIRE_PSEUDO_TERMINALS();
    ZvScriptPort *port = makePort(QStringLiteral("serial"), {});
    QVERIFY(port);
    port->close();
    QCOMPARE(port->sendString(QStringLiteral("OVR_STOP\n")), -1);
    QVERIFY(port->open());
    QCOMPARE(port->sendString(QStringLiteral("x")), 1);
    QTRY_COMPARE(m_peer->received(), QByteArray("x"));

    m_peer->hangUp();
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
    m_peer->reply("Z\r\n", "X12\r", 30);
    port->sendString(QStringLiteral("Z\r\n"));
    QCOMPARE(port->readLine(1000, QStringLiteral("\r")), QByteArray("X12\r"));
    m_peer->reply("Z\r\n", "X12\r", 30);
    port->sendString(QStringLiteral("Z\r\n"));
    QCOMPARE(port->readLine(1000, QStringLiteral("\r"), false), QByteArray("X12"));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(port->readLine(200, QStringLiteral("\r"), false), QByteArray());
    QVERIFY(clock.elapsed() >= 190);

    // hasData: new bytes count, bytes buffered before the call do not.
    m_peer->send("old");
    QTRY_COMPARE(port->bytesAvailable(), 3);
    clock.restart();
    QVERIFY(!port->hasData(100));
    QVERIFY(clock.elapsed() >= 95);
    m_peer->send("new", 50);
    QVERIFY(port->hasData(2000));
    port->readAll();

    // Bytes that arrived while the script slept without events are there to read and to discard.
    m_peer->send("late\r\n");
    port->sleep(200);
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
    qputenv("RUNDIVO_EXTRA_SERIAL_PORTS", "/dev/null:" + m_peer->path().toLocal8Bit());
    QVERIFY(port.open());
    QCOMPARE(ZvSerialScriptPort::extraPortNames(), (QStringList{ QStringLiteral("/dev/null"), m_peer->path() }));
    QCOMPARE(ZvSerialScriptPort::systemPortNames(), QStringList{ QStringLiteral("ttyS9") });
}

QTEST_MAIN(TestZvScriptPort)
#include "tst_zvscriptport.moc"
