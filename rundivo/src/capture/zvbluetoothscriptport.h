#pragma once

#include "capture/zvbluetoothtransport.h"
#include "capture/zvscriptport.h"

#include <QBluetoothUuid>
#include <QList>
#include <QPointer>

// The script port of a Bluetooth LE serial-style service: sends are written with response to one
// characteristic, and every notification of another is queued as one message. The device is one
// that a discovery reported (zvBluetoothDevices), named by its identifier.
class ZvBluetoothScriptPort : public ZvScriptPort
{
    Q_OBJECT
public:
    explicit ZvBluetoothScriptPort(QObject *parent = nullptr);
    ~ZvBluetoothScriptPort() override;

    QString portName() const override { return m_portName; }
    void setPortName(const QString &name) override { m_portName = name; }
    bool isOpen() const override;

    QBluetoothUuid txServiceUuid() const { return m_txServiceUuid; }
    QBluetoothUuid rxServiceUuid() const { return m_rxServiceUuid; }
    QBluetoothUuid txCharacteristicUuid() const { return m_txCharacteristicUuid; }
    QBluetoothUuid rxCharacteristicUuid() const { return m_rxCharacteristicUuid; }
    void setTxServiceUuid(const QBluetoothUuid &uuid) { m_txServiceUuid = uuid; }
    void setRxServiceUuid(const QBluetoothUuid &uuid) { m_rxServiceUuid = uuid; }
    void setTxCharacteristicUuid(const QBluetoothUuid &uuid) { m_txCharacteristicUuid = uuid; }
    void setRxCharacteristicUuid(const QBluetoothUuid &uuid) { m_rxCharacteristicUuid = uuid; }

signals:
    // Every notification, once it is queued; it stays in the queue.
    void newMessage(const QByteArray &ba);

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

    QByteArray readMessage(int mstimeout);
    bool hasMessage();
    QByteArray getMessage();
    QVariantList readMessageArray(int mstimeout);

private:
    void deviceConnected();
    void deviceDisconnected();
    void addLowEnergyService(const QBluetoothUuid &newService);
    void serviceScanDone();
    void serviceDetailsDiscovered(QLowEnergyService::ServiceState newState);
    void characteristicChanged(const QBluetoothUuid &characteristic, const QByteArray &newValue);
    void characteristicRead(const QBluetoothUuid &characteristic, const QByteArray &value);
    void descriptorRead(const QBluetoothUuid &descriptor, const QByteArray &value);
    void createUartService();
    ZvBleService *makeService(const QBluetoothUuid &uuid);
    void switchNotificationsOn();
    void writeHeld();
    void dropConnection();
    QByteArray pInBuffer() const;
    char getFirstMsgChar();
    bool hasMsgChar() const;
    // One waiting step: a millisecond's sleep, then the pending events (notifications among them).
    void waitStep();

    QPointer<ZvBleController> controller;
    QPointer<ZvBleService> txService;
    QPointer<ZvBleService> rxService;
    QList<QPointer<ZvBleService>> services;
    QString m_portName;
    QList<QByteArray> messages;
    // Sent before the transmit service's characteristics were known.
    QList<QByteArray> m_heldWrites;
    QBluetoothUuid m_txServiceUuid;
    QBluetoothUuid m_rxServiceUuid;
    QBluetoothUuid m_txCharacteristicUuid;
    QBluetoothUuid m_rxCharacteristicUuid;
    bool m_notifying = false;
};
