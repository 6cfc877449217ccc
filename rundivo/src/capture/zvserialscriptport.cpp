/*
 * Drives a QSerialPort for a device script: it sets the framing, opens a listed line, sends bytes
 * and reads them back as lines, raw bytes or whatever is buffered. Received bytes gather in
 * QSerialPort's own buffer, which fills only while the event loop or a wait runs, so the reading
 * methods either pull pending input first or wait in short slices. Raw reads also end when the
 * script watchdog's stretch is used up. The line can close under a running call, through the error
 * handler set up in the constructor, so methods test the port again after steps that may raise an
 * error.
 */
#include "capture/zvserialscriptport.h"

#include "capture/zvscriptlog.h"
#include "capture/zvscriptwatchdog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>

namespace {

// The static sits inside the function, so it exists by the first call whatever the order of static
// initialisation, and the returned reference lets the setter replace it. While it holds an empty
// function, the system is asked for its ports.
std::function<QStringList()> &portNamesFunction()
{
    static std::function<QStringList()> function;
    return function;
}

} // namespace

// The port gets no parent, so the destructor has to delete it. Stop bits are left at QSerialPort's
// default of one, so a port that no one configures runs at 9600 baud, 8N1.
ZvSerialScriptPort::ZvSerialScriptPort(QObject *parent)
    : ZvScriptPort(parent)
    , serialPort(new QSerialPort)
{
    serialPort->setBaudRate(9600);
    serialPort->setDataBits(QSerialPort::Data8);
    serialPort->setParity(QSerialPort::NoParity);
    serialPort->setFlowControl(QSerialPort::NoFlowControl);
    // A line that went away (unplugged, hung up) is closed: reads come back empty, sends fail.
    connect(serialPort, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // A wait that merely times out raises an error as well, so only ResourceError may close
        // the line.
        if (error == QSerialPort::ResourceError && serialPort && serialPort->isOpen()) {
            qCDebug(zvScriptLog) << serialPort->errorString();
            serialPort->close();
        }
    });
}

ZvSerialScriptPort::~ZvSerialScriptPort()
{
    if (serialPort) {
        serialPort->close();
        delete serialPort;
    }
}

QStringList ZvSerialScriptPort::systemPortNames()
{
    if (portNamesFunction())
        return portNamesFunction()();
    QStringList names;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        names << info.portName();
    return names;
}

// Passing an empty function brings the system's own list back.
void ZvSerialScriptPort::setSystemPortNamesFunction(const std::function<QStringList()> &function)
{
    portNamesFunction() = function;
}

// "/tmp/a::/tmp/b" gives two paths, as empty parts are dropped. With the variable unset the list
// is empty and open() accepts only the system's ports.
QStringList ZvSerialScriptPort::extraPortNames()
{
    return qEnvironmentVariable("RUNDIVO_EXTRA_SERIAL_PORTS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QString ZvSerialScriptPort::portName() const { return serialPort ? serialPort->portName() : QString(); }

void ZvSerialScriptPort::setPortName(const QString &name)
{
    if (serialPort)
        serialPort->setPortName(name);
}

bool ZvSerialScriptPort::isOpen() const { return serialPort && serialPort->isOpen(); }

int ZvSerialScriptPort::boudRate() const { return serialPort ? serialPort->baudRate() : 0; }

void ZvSerialScriptPort::setBoudRate(int rate)
{
    if (serialPort)
        serialPort->setBaudRate(rate);
}

// This text carries the baud rate but no data bits, while setConfig() takes data bits but no baud
// rate: "9600N1" as returned here does not match there.
QString ZvSerialScriptPort::config() const
{
    if (!serialPort)
        return {};
    QString parity = QStringLiteral("N");
    switch (serialPort->parity()) {
    case QSerialPort::EvenParity: parity = QStringLiteral("E"); break;
    case QSerialPort::OddParity: parity = QStringLiteral("O"); break;
    case QSerialPort::MarkParity: parity = QStringLiteral("M"); break;
    case QSerialPort::SpaceParity: parity = QStringLiteral("S"); break;
    default: break;
    }
    QString stop = QStringLiteral("1");
    if (serialPort->stopBits() == QSerialPort::OneAndHalfStop)
        stop = QStringLiteral("1.5");
    else if (serialPort->stopBits() == QSerialPort::TwoStop)
        stop = QStringLiteral("2");
    return QString::number(serialPort->baudRate()) + parity + stop;
}

void ZvSerialScriptPort::setConfig(const QString &text)
{
    // The anchors make the whole text count: for "7E1.5" the last group first tries "1", fails at
    // the end anchor and goes on to "1.5". Text that does not match leaves the port as it was.
    static const QRegularExpression framing(QStringLiteral("^([5-8])([neoms])(1|1\\.5|2)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = framing.match(text.trimmed());
    if (!match.hasMatch()) {
        qCDebug(zvScriptLog) << "serial framing not understood:" << text;
        return;
    }
    if (!serialPort)
        return;
    // The DataBits values equal the number of bits, so the captured digit converts directly.
    serialPort->setDataBits(QSerialPort::DataBits(match.captured(1).toInt()));
    switch (match.captured(2).toLower().at(0).unicode()) {
    case 'e': serialPort->setParity(QSerialPort::EvenParity); break;
    case 'o': serialPort->setParity(QSerialPort::OddParity); break;
    case 'm': serialPort->setParity(QSerialPort::MarkParity); break;
    case 's': serialPort->setParity(QSerialPort::SpaceParity); break;
    default: serialPort->setParity(QSerialPort::NoParity); break;
    }
    const QString stop = match.captured(3);
    serialPort->setStopBits(stop == QLatin1String("2")     ? QSerialPort::TwoStop
                            : stop == QLatin1String("1.5") ? QSerialPort::OneAndHalfStop
                                                           : QSerialPort::OneStop);
}

bool ZvSerialScriptPort::open()
{
    if (!serialPort)
        return false;
    // The line gives its name without "/dev/"; the extra ports are listed as device paths.
    const QString name = serialPort->portName();
    const QString location = name.startsWith(QLatin1Char('/')) ? name : QStringLiteral("/dev/") + name;
    const QStringList extra = extraPortNames();
    // The lists are read at each open, not when the name is set, so a device unplugged in between
    // is refused. "ttyUSB0" passes through the system's list, and "pts/3" passes through location
    // when the extra list holds "/dev/pts/3".
    if (name.isEmpty() || !(systemPortNames().contains(name) || extra.contains(name) || extra.contains(location))) {
        qCDebug(zvScriptLog) << "serial port not listed:" << name;
        return false;
    }
    if (!serialPort->open(QIODevice::ReadWrite)) {
        qCDebug(zvScriptLog) << serialPort->errorString();
        return false;
    }
    return true;
}

void ZvSerialScriptPort::close()
{
    if (serialPort)
        serialPort->close();
}

int ZvSerialScriptPort::sendData(const QByteArray &data)
{
    if (!serialPort || !serialPort->isOpen())
        return -1;
    qCDebug(zvScriptLog) << "send data:" << data.toHex(' ');
    // QSerialPort keeps its last error until it is cleared. Without this the checks below could
    // report one from an earlier call, such as a wait that timed out.
    serialPort->clearError();
    const qint64 written = serialPort->write(data);
    if (serialPort->error() != QSerialPort::NoError)
        qCDebug(zvScriptLog) << serialPort->errorString();
    // write() only fills the buffer; flush() hands on what it can at once, without the event loop,
    // which a busy script may not reach soon.
    serialPort->flush();
    if (serialPort->error() != QSerialPort::NoError)
        qCDebug(zvScriptLog) << serialPort->errorString();
    // A line that went away while sending has closed itself: the bytes did not go out.
    if (!serialPort || !serialPort->isOpen())
        return -1;
    return int(written);
}

// QSerialPort reads from the line only when the event loop or a wait runs; a script that slept
// without events would otherwise see none of the bytes that arrived meanwhile.
void ZvSerialScriptPort::takePending()
{
    // Each zero-length wait moves what has arrived into the buffer and returns false when nothing
    // new came, which ends the loop. The bound of 64 keeps a line that sends without pause from
    // holding the caller here.
    for (int reads = 0; reads < 64 && serialPort && serialPort->isOpen() && serialPort->waitForReadyRead(0); ++reads) {
    }
}

int ZvSerialScriptPort::bytesAvailable()
{
    takePending();
    return serialPort ? int(serialPort->bytesAvailable()) : 0;
}

QByteArray ZvSerialScriptPort::readAll()
{
    takePending();
    if (!serialPort || !serialPort->isOpen())
        return scriptBytes({});
    return scriptBytes(serialPort->readAll());
}

// Does not wait, and sets the byte only when it returns true.
bool ZvSerialScriptPort::takeByte(char *byte)
{
    return serialPort && serialPort->isOpen() && serialPort->bytesAvailable() > 0 && serialPort->getChar(byte);
}

// The slice is at most 5 ms: with mstimeout 200 this waits 5, and the caller's loop gets to test
// its own time again. A negative time becomes 0. A closed port has nothing to wait on, so the
// watchdog's sleep passes the slice instead.
void ZvSerialScriptPort::waitForBytes(int mstimeout)
{
    if (serialPort && serialPort->isOpen())
        serialPort->waitForReadyRead(qBound(0, mstimeout, 5));
    else
        ZvScriptWatchdog::instance()->sleep(qBound(0, mstimeout, 5));
}

QByteArray ZvSerialScriptPort::readLine(int mstimeout, const QString &endSeq, bool keepEnd)
{
    return readLineFrom(
        mstimeout, endSeq, keepEnd, [this](char *byte) { return takeByte(byte); },
        [this, mstimeout] { waitForBytes(mstimeout); });
}

QByteArray ZvSerialScriptPort::readRawData(int mstimeout, int len)
{
    ZvScriptWatchdog *watchdog = ZvScriptWatchdog::instance();
    QElapsedTimer elapsed;
    elapsed.start();
    QByteArray bytes;
    // The result can be shorter than len: if 3 of 8 bytes have come when the time is up, the line
    // closes or the watchdog's stretch ends, those 3 are returned.
    while (serialPort && serialPort->isOpen() && bytes.size() < len && elapsed.elapsed() < mstimeout &&
           watchdog->remaining() > 0) {
        char byte;
        if (takeByte(&byte))
            bytes.append(byte);
        else
            waitForBytes(mstimeout);
    }
    // zv-wait: A device script's read lets the GUI thread's events through, as its port waits do.
    QCoreApplication::processEvents();
    return scriptBytes(bytes);
}

bool ZvSerialScriptPort::hasLine(const QString &endSeq)
{
    takePending();
    if (!serialPort || !serialPort->isOpen())
        return false;
    // peek() leaves the bytes in the buffer, so a getLine() after this still finds the line.
    return lineLength(serialPort->peek(serialPort->bytesAvailable()), endSeq) >= 0;
}

// Looks only at what is already buffered and, unlike hasLine(), pulls nothing in. The length
// counts the end sequence too: from "OK\r\nX" with "\r\n" it reads 4 bytes, chops 2 unless keepEnd
// is set, and leaves "X" for the next call.
QByteArray ZvSerialScriptPort::getLine(const QString &endSeq, bool keepEnd)
{
    if (!serialPort || !serialPort->isOpen())
        return scriptBytes({});
    const int length = lineLength(serialPort->peek(serialPort->bytesAvailable()), endSeq);
    if (length < 0)
        return scriptBytes({});
    QByteArray line = serialPort->read(length);
    if (!keepEnd)
        line.chop(endSeq.size());
    return scriptBytes(line);
}

// Tells whether new bytes came during the call; those buffered before it do not count. The loop
// body runs at least once, so a time of 0 still polls the line.
bool ZvSerialScriptPort::hasData(int mstimeout)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // Bytes that arrive while events are processed are read by the port's notifier, not by the
    // wait: they count once the buffer holds more than it did.
    qint64 buffered = serialPort ? serialPort->bytesAvailable() : 0;
    do {
        if (serialPort && serialPort->isOpen()) {
            if (serialPort->waitForReadyRead(1))
                return true;
        } else {
            ZvScriptWatchdog::instance()->sleep(1);
        }
        // zv-wait: A device script's port wait runs on the GUI thread, whose events feed the port's notifier.
        QCoreApplication::processEvents();
        if (serialPort) {
            // With 4 bytes buffered, a count of 6 means that new ones came. If a handler took 3
            // instead, the mark drops to 1, so that the next byte, making 2, is noticed.
            const qint64 now = serialPort->bytesAvailable();
            if (now > buffered)
                return true;
            buffered = now; // a handler may have taken some
        }
    } while (elapsed.elapsed() < mstimeout);
    return false;
}
