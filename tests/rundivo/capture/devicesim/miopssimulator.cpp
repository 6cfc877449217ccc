/*
 * Writes arrive in received(), which checks and logs the frame, changes the state and schedules a
 * notification through answer(). A move has two parts: an acknowledgement when it is accepted, and
 * a second notification from finishMove() once its timer runs out. The generation number ties that
 * timer to its own move.
 */
#include "miopssimulator.h"

#include <QTimer>

MiopsSimulator::MiopsSimulator(QObject *parent)
    : ZvBleSimPeripheral(QStringLiteral("Caps MIOPS"), QBluetoothAddress(QStringLiteral("AA:BB:CC:DD:EE:42")), parent)
{
    addSplitServices(writeService(), writeCharacteristic(), notifyService(), notifyCharacteristic());
}

QBluetoothUuid MiopsSimulator::writeService()
{
    return QBluetoothUuid(QStringLiteral("{0000fff0-0000-1000-8000-00805f9b34fb}"));
}
QBluetoothUuid MiopsSimulator::writeCharacteristic()
{
    return QBluetoothUuid(QStringLiteral("{0000fff5-0000-1000-8000-00805f9b34fb}"));
}
QBluetoothUuid MiopsSimulator::notifyService()
{
    return QBluetoothUuid(QStringLiteral("{0000ffe0-0000-1000-8000-00805f9b34fb}"));
}
QBluetoothUuid MiopsSimulator::notifyCharacteristic()
{
    return QBluetoothUuid(QStringLiteral("{0000ffe2-0000-1000-8000-00805f9b34fb}"));
}

QByteArray MiopsSimulator::frame(const QByteArray &payload)
{
    // A zero byte and the payload's length come first, so the payload 50 is sent as 00 01 50.
    return QByteArray(1, '\0') + char(payload.size()) + payload;
}

void MiopsSimulator::answer(const QByteArray &payload, int afterMs)
{
    if (silent)
        return;
    QByteArray bytes = frame(payload);
    // The length is made one too large, so 00 01 50 goes out as 00 02 50.
    if (garbled)
        bytes[1] = char(bytes.at(1) + 1);
    QTimer::singleShot(afterMs + slowMs, this, [this, bytes] { notify(notifyCharacteristic(), bytes); });
}

void MiopsSimulator::finishMove(int generation)
{
    // A newer move or a stop has raised the generation, so a timer left from an earlier move does
    // nothing.
    if (generation != m_generation || !m_busy)
        return;
    m_position = m_target;
    m_busy = false;
    answer(QByteArray("\x59", 1));
}

void MiopsSimulator::received(const QBluetoothUuid &characteristic, const QByteArray &value)
{
    ZvBleSimPeripheral::received(characteristic, value);
    // The length byte must match what follows, and three bytes at least mean the payload has a
    // command byte to read.
    if (characteristic != writeCharacteristic() || value.size() < 3 || value.at(0) != 0 ||
        uchar(value.at(1)) != value.size() - 2)
        return;
    const QByteArray payload = value.mid(2);
    m_payloads << payload;
    const uchar command = uchar(payload.at(0));
    if (command == 0x08 && payload.size() == 11 && payload.at(1) == 0x18 && payload.at(2) == 8) {
        qint64 target = 0;
        // The target is big-endian: trailing bytes 01 2C after zeros give 300. As all 64 bits are
        // filled, eight FF bytes give -1.
        for (int i = 3; i < 11; ++i)
            target = (target << 8) | uchar(payload.at(i));
        // The position stays at its old value until finishMove(), so a query during the move
        // reports where it began.
        m_target = target;
        m_busy = true;
        ++m_generation;
        answer(QByteArray("\x50", 1));
        if (dropMidMove) {
            QTimer::singleShot(10, this, [this] { disconnectNow(); });
            return;
        }
        if (!neverEnds) {
            const int generation = m_generation;
            QTimer::singleShot(moveMs + slowMs, this, [this, generation] { finishMove(generation); });
        }
    } else if (command == 0x0F) {
        // The low 32 bits are sent, highest byte first: 300 becomes 00 00 01 2C.
        const quint32 steps = quint32(m_position);
        QByteArray reply("\x54\x18\x04", 3);
        for (int shift = 24; shift >= 0; shift -= 8)
            reply += char((steps >> shift) & 0xFF);
        answer(reply);
    } else if (command == 0x31) {
        m_position = 0;
        answer(QByteArray("\x50", 1));
    } else if (command == 0x24 || command == 0x26) {
        if (command == 0x26) {
            ++m_shots;
            if (m_shot)
                m_shot();
        }
        answer(QByteArray("\x50", 1));
    } else if (command == 0x0B || (command == 0x00 && payload.contains(QByteArray("\x03\x02\xFF\xFF", 4)))) {
        // A stop ends a move where it stands.
        m_busy = false;
        // Without this, a move started soon after the stop could be finished early by the old
        // timer.
        ++m_generation;
        answer(QByteArray("\x59", 1));
    } else if (command == 0x00) {
        // Payloads with the stop bytes were taken by the branch above, which has to come first.
        answer(QByteArray("\x50", 1));
    }
}
