#pragma once

#include "capture/zvscriptport.h"

#include <QPointer>
#include <QStringList>

#include <functional>

class QSerialPort;

// The script port of a serial line. Only ports the system lists, or that the extra-ports list
// names, are opened: a script cannot reach an arbitrary device or file through it.
class ZvSerialScriptPort : public ZvScriptPort
{
    Q_OBJECT
    Q_PROPERTY(int boudRate READ boudRate WRITE setBoudRate)
    Q_PROPERTY(QString config READ config WRITE setConfig)
public:
    explicit ZvSerialScriptPort(QObject *parent = nullptr);
    ~ZvSerialScriptPort() override;

    QString portName() const override;
    void setPortName(const QString &name) override;
    bool isOpen() const override;

    int boudRate() const;
    void setBoudRate(int rate);
    // Baud rate, parity letter and stop bits, e.g. "9600N1".
    QString config() const;
    // A framing text: data bits 5 to 8, parity n, e, o, m or s, stop bits 1, 1.5 or 2 ("8o1").
    void setConfig(const QString &text);

    // The names the system lists (QSerialPortInfo's port names), through a function tests replace.
    static QStringList systemPortNames();
    static void setSystemPortNamesFunction(const std::function<QStringList()> &function);
    // Device paths of RUNDIVO_EXTRA_SERIAL_PORTS (colon-separated): pseudo-terminals and the like.
    static QStringList extraPortNames();

public slots:
    bool open() override;
    void close() override;
    int sendData(const QByteArray &data) override;
    int bytesAvailable() override;
    QByteArray readAll() override;
    QByteArray readLine(int mstimeout, const QString &endSeq = QStringLiteral("\n"), bool keepEnd = true) override;
    QByteArray readRawData(int mstimeout, int len) override;
    bool hasLine(const QString &endSeq = QStringLiteral("\n")) override;
    bool hasData(int mstimeout) override;
    QByteArray getLine(const QString &endSeq = QStringLiteral("\n"), bool keepEnd = true) override;

private:
    void takePending();
    bool takeByte(char *byte);
    void waitForBytes(int mstimeout);

    QPointer<QSerialPort> serialPort;
};
