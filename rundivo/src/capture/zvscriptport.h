#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

// The byte-stream port that device scripts talk to their devices through. Every operation is a
// slot, so scripts call it by name; the base class answers empty reads and zero sends. Ports never
// throw into the script: failures show as results.
class ZvScriptPort : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString portName READ portName WRITE setPortName)
    Q_PROPERTY(bool isOpen READ isOpen)
public:
    explicit ZvScriptPort(QObject *parent = nullptr);

    virtual QString portName() const;
    virtual void setPortName(const QString &name);
    virtual bool isOpen() const;

public slots:
    virtual bool open();
    virtual void close();
    virtual int sendChar(int ch);
    virtual int sendData(const QByteArray &data);
    virtual int sendString(const QString &str);
    virtual int sendUtf8String(const QString &str);
    virtual int bytesAvailable();
    virtual void sleep(int ms);
    virtual QByteArray readAll();
    virtual QByteArray readLine(int mstimeout, const QString &endSeq = QStringLiteral("\n"), bool keepEnd = true);
    virtual QByteArray readRawData(int mstimeout, int len);
    virtual QVariantList readRawDataArray(int mstimeout, int len);
    virtual bool hasLine(const QString &endSeq = QStringLiteral("\n"));
    virtual bool hasData(int mstimeout);
    virtual QByteArray getLine(const QString &endSeq = QStringLiteral("\n"), bool keepEnd = true);

protected:
    // A byte result for the script: never a null array, which a script sees as a detached buffer
    // that typed arrays refuse.
    static QByteArray scriptBytes(const QByteArray &bytes) { return bytes.isNull() ? QByteArray("") : bytes; }
    // The line read shared by the ports: takeByte gives the next received byte (false when none is
    // there), waitStep waits one step for more. The read ends when the received bytes end with the
    // end sequence, wherever it begins, at the time-out, or when the watchdog's stretch is over.
    static QByteArray readLineFrom(int mstimeout, const QString &endSeq, bool keepEnd,
                                   const std::function<bool(char *)> &takeByte, const std::function<void()> &waitStep);
    // Bytes up to and including the first end sequence in the buffer, or -1.
    static int lineLength(const QByteArray &buffer, const QString &endSeq);
    // The end sequence as bytes; false when a character cannot be a byte.
    static bool endBytes(const QString &endSeq, QByteArray *bytes);
};
