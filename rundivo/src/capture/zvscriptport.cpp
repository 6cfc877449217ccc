/*
 * Gives device scripts a port that is never open, sends nothing and reads empty arrays, for
 * subclasses to override. Character and string sends all go through sendData, and readRawDataArray
 * through readRawData, so overriding those two carries the others along. The static helpers at the
 * end match end sequences for line reads.
 */
#include "capture/zvscriptport.h"

#include "capture/zvscriptwatchdog.h"

#include <QElapsedTimer>

ZvScriptPort::ZvScriptPort(QObject *parent)
    : QObject(parent)
{
}

QString ZvScriptPort::portName() const { return {}; }

void ZvScriptPort::setPortName(const QString &) {}

bool ZvScriptPort::isOpen() const { return false; }

bool ZvScriptPort::open() { return false; }

void ZvScriptPort::close() {}

// Only the low eight bits go out: 321 (0x141) is sent as the byte 65.
int ZvScriptPort::sendChar(int ch) { return sendData(QByteArray(1, char(ch))); }

int ZvScriptPort::sendData(const QByteArray &) { return 0; }

int ZvScriptPort::sendString(const QString &str) { return sendData(str.toLatin1()); }

int ZvScriptPort::sendUtf8String(const QString &str) { return sendData(str.toUtf8()); }

int ZvScriptPort::bytesAvailable() { return 0; }

void ZvScriptPort::sleep(int ms)
{
    // The watchdog cuts the sleep to what is left of the script's stretch, so a long one ends
    // early.
    if (ms > 0)
        ZvScriptWatchdog::instance()->sleep(ms);
}

QByteArray ZvScriptPort::readAll() { return scriptBytes({}); }

QByteArray ZvScriptPort::readLine(int, const QString &, bool) { return scriptBytes({}); }

QByteArray ZvScriptPort::readRawData(int, int) { return scriptBytes({}); }

QVariantList ZvScriptPort::readRawDataArray(int mstimeout, int len)
{
    QVariantList numbers;
    const QByteArray bytes = readRawData(mstimeout, len);
    // Through quint8, so that the byte 0xFF reaches the script as 255, not as -1 where char is
    // signed.
    for (char byte : bytes)
        numbers << int(quint8(byte));
    return numbers;
}

bool ZvScriptPort::hasLine(const QString &) { return false; }

bool ZvScriptPort::hasData(int) { return false; }

QByteArray ZvScriptPort::getLine(const QString &, bool) { return scriptBytes({}); }

bool ZvScriptPort::endBytes(const QString &endSeq, QByteArray *bytes)
{
    bytes->clear();
    for (QChar ch : endSeq) {
        if (ch.unicode() > 0xff)
            return false;
        bytes->append(char(ch.unicode()));
    }
    return true;
}

int ZvScriptPort::lineLength(const QByteArray &buffer, const QString &endSeq)
{
    QByteArray end;
    if (!endBytes(endSeq, &end))
        return -1;
    const int at = buffer.indexOf(end);
    // With "ok", CR, LF, "x" in the buffer and CR LF as the end, the match at 2 gives 2 + 2 = 4.
    return at < 0 ? -1 : at + int(end.size());
}

QByteArray ZvScriptPort::readLineFrom(int mstimeout, const QString &endSeq, bool keepEnd,
                                      const std::function<bool(char *)> &takeByte,
                                      const std::function<void()> &waitStep)
{
    // The first call starts the watchdog's thread: that is not part of the wait.
    ZvScriptWatchdog *watchdog = ZvScriptWatchdog::instance();
    QElapsedTimer elapsed;
    elapsed.start();
    QByteArray end;
    const bool matchable = endBytes(endSeq, &end);
    QByteArray line;
    for (;;) {
        char byte;
        if (takeByte(&byte)) {
            line.append(byte);
            if (end.isEmpty())
                return scriptBytes(line);
            if (matchable && line.endsWith(end)) {
                if (!keepEnd)
                    line.chop(end.size());
                return scriptBytes(line);
            }
        } else {
            waitStep();
        }
        // Checked after each byte as well as each wait, so a steady stream cannot outlast the
        // time-out. What has arrived is returned as a partial line; a time-out of 0 yields at most
        // one byte.
        if (elapsed.elapsed() >= mstimeout || watchdog->remaining() <= 0)
            return scriptBytes(line);
    }
}
