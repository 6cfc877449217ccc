#pragma once

#include "capture/simulators/zvblesimulator.h"

#include <QElapsedTimer>

#include <functional>

// A MIOPS turntable on the simulated Bluetooth LE radio: frames 0x00, payload length, payload,
// written to one service and answered in notifications of the same form on another. A move
// (0x08 with its target in tag 0x18) is acknowledged (0x50), takes moveMs and ends with 0x59;
// 0x0F asks for the current step (0x54, tag 0x18); 0x24 and 0x26 are the camera's focus and
// shutter, the shutter firing the camera output; 0x31 resets the position.
class MiopsSimulator : public ZvBleSimPeripheral
{
public:
    explicit MiopsSimulator(QObject *parent = nullptr);

    static QBluetoothUuid writeService();
    static QBluetoothUuid writeCharacteristic();
    static QBluetoothUuid notifyService();
    static QBluetoothUuid notifyCharacteristic();
    // A notification as the device sends it: 0x00, the payload's length, the payload.
    static QByteArray frame(const QByteArray &payload);

    qint64 position() const { return m_position; }
    bool isBusy() const { return m_busy; }
    int shots() const { return m_shots; }
    QList<QByteArray> payloads() const { return m_payloads; }
    void linkCamera(const std::function<void()> &shot) { m_shot = shot; }

    int moveMs = 100;
    // Switches.
    bool silent = false;      // takes frames, notifies nothing
    int slowMs = 0;           // every notification this late
    bool garbled = false;     // notifications whose length byte is wrong
    bool neverEnds = false;   // moves never end
    bool dropMidMove = false; // the connection drops once a move has started

protected:
    void received(const QBluetoothUuid &characteristic, const QByteArray &value) override;

private:
    void answer(const QByteArray &payload, int afterMs = 0);
    void finishMove(int generation);

    qint64 m_position = 0;
    qint64 m_target = 0;
    bool m_busy = false;
    int m_shots = 0;
    int m_generation = 0;
    QList<QByteArray> m_payloads;
    std::function<void()> m_shot;
};
