#pragma once

// Simulators of the turntables that the built-in device scripts drive, each a device model on a
// pseudo-terminal peer. A model answers what its script sends and expects; the peer's record keeps
// every byte with its time. Switches make a device fall silent, report busy, garble its checksum
// or echo, or stop short of a target.

#include "support/ptypeer.h"

#include <QMap>
#include <QStringList>

#include <memory>

class DeviceSimulator
{
public:
    DeviceSimulator()
        : peer(std::make_unique<PtyPeer>())
    {
        peer->setHandler([this](QByteArray &unhandled) { return silent ? QByteArray() : handle(unhandled); });
    }
    virtual ~DeviceSimulator() { peer.reset(); }

    QString path() const { return peer->path(); }

    std::unique_ptr<PtyPeer> peer;
    std::atomic<bool> silent{ false };
    std::atomic<bool> garbled{ false };    // a wrong checksum or echo
    std::atomic<bool> stopsShort{ false }; // moves end before their target

protected:
    // Takes every complete frame off the front of unhandled and returns the answers.
    virtual QByteArray handle(QByteArray &unhandled) = 0;
};

// Text lines: "X<command>\r\n", each answered "*<command>\r"; the position query adds the position.
class KaidanSimulator : public DeviceSimulator
{
public:
    ~KaidanSimulator() override { peer.reset(); }
    std::atomic<int> position{ 0 };
    QStringList commands() const
    {
        std::lock_guard<std::mutex> lock(m_commandsMutex);
        return m_commands;
    }

protected:
    QByteArray handle(QByteArray &in) override
    {
        QByteArray out;
        for (;;) {
            if (in.startsWith('\x03')) {
                in.remove(0, 1);
            } else if (in.startsWith(' ')) {
                in.remove(0, 1);
                out += "KAIDAN SIM\r\n";
            } else if (in.startsWith("X\r") && !in.startsWith("X\r\n")) {
                in.remove(0, 2);
                out += "115 mode 1\r\n";
            } else if (in.startsWith('X') && in.contains("\r\n")) {
                const int end = in.indexOf("\r\n");
                const QByteArray command = in.mid(1, end - 1);
                in.remove(0, end + 2);
                {
                    std::lock_guard<std::mutex> lock(m_commandsMutex);
                    m_commands << QString::fromLatin1(command);
                }
                if (garbled) {
                    out += "*\r"; // too short to carry an answer
                    continue;
                }
                out += "*" + command + "\r";
                const int shortBy = stopsShort ? 100 : 0;
                if (command == "Z")
                    out += QByteArray::number(position.load()) + "\r";
                else if (command.startsWith("R+"))
                    position = command.mid(2).toInt() - shortBy;
                else if (command.startsWith("R-"))
                    position = -command.mid(2).toInt() - shortBy;
                else if (command.startsWith('+') || (command.startsWith('-') && command.size() > 1))
                    position = position + command.toInt() - shortBy;
            } else {
                return out;
            }
        }
    }

private:
    mutable std::mutex m_commandsMutex;
    QStringList m_commands;
};

// Text lines ending in a line feed, acknowledged "OK"; a move counts down on every "?".
class PanotableSimulator : public DeviceSimulator
{
public:
    ~PanotableSimulator() override { peer.reset(); }
    std::atomic<int> chunk{ 6912 }; // steps done between two questions

protected:
    QByteArray handle(QByteArray &in) override
    {
        QByteArray out;
        while (in.contains('\n')) {
            const int end = in.indexOf('\n');
            const QByteArray line = in.left(end);
            in.remove(0, end + 1);
            if (line.startsWith("Move:") || line.startsWith("KMove:")) {
                const QList<QByteArray> parts = line.mid(line.indexOf(':') + 1).split(';');
                m_left = parts.value(1).toInt();
            } else if (line == "?") {
                if (!stopsShort)
                    m_left = qMax(0, m_left - chunk);
                out += m_left == 0 ? QByteArray("?0\n") : "?" + QByteArray::number(m_left) + "\n";
            } else if (line == "^" || line == "#") {
                m_left = 0;
            } else if (!line.isEmpty()) {
                out += "OK\n";
            }
        }
        return out;
    }

private:
    int m_left = 0;
};

// Echoes every line; "OVR_START_000" runs the programmed shots, each reported "OVR_SHOOT_<n>".
class StageOnAirSimulator : public DeviceSimulator
{
public:
    ~StageOnAirSimulator() override { peer.reset(); }

protected:
    QByteArray handle(QByteArray &in) override
    {
        QByteArray out;
        while (in.contains('\n')) {
            const int end = in.indexOf('\n');
            const QByteArray line = in.left(end);
            in.remove(0, end + 1);
            if (line.isEmpty())
                continue;
            QByteArray echo = line + "\n";
            if (garbled)
                echo[echo.size() - 2] = echo.at(echo.size() - 2) == '0' ? '1' : '0';
            out += echo;
            if (line.startsWith("OVR_SETSTEPS_"))
                m_steps = line.mid(13).toInt();
            if (line == "OVR_START_000") {
                for (int shot = 1; shot <= m_steps; ++shot)
                    out += "OVR_SHOOT_" + QByteArray::number(shot) + "\n";
            }
        }
        return out;
    }

private:
    int m_steps = 0;
};

// Addressed frames: 0xC0 | address, a command, 0x0D; answered 0xA0 | address and the echo, then for
// queries 0xA0 | address, the command letter and the value. Unit 1 turns, unit 0 has outputs only.
class RodeonSimulator : public DeviceSimulator
{
public:
    ~RodeonSimulator() override { peer.reset(); }
    std::atomic<bool> unitZero{ true };
    std::atomic<bool> busyNoise{ false }; // a busy-status line before each answer
    std::atomic<int> busyPolls{ 2 };      // "b" answers "1" this often after a move starts
    std::atomic<int> stepsPerRound{ 24000 };

protected:
    QByteArray handle(QByteArray &in) override
    {
        QByteArray out;
        while (in.contains('\r')) {
            const int end = in.indexOf('\r');
            const QByteArray frame = in.left(end);
            in.remove(0, end + 1);
            if (frame.isEmpty() || (uchar(frame.at(0)) & 0xE0) != 0xC0)
                continue;
            const int address = uchar(frame.at(0)) & 0x1F;
            const QByteArray command = frame.mid(1);
            if (address > 1 || (address == 0 && !unitZero))
                continue;
            const char head = char(0xA0 | address);
            if (busyNoise && command != "b")
                out += QByteArray(1, head) + "b1\r";
            out += QByteArray(1, head) + (garbled ? command + "x" : command) + "\r";
            QByteArray value;
            const char letter = command.at(0);
            if (letter == 'S') {
                m_target = command.mid(1).toInt();
            } else if (command == "G1" || command == "G0") {
                const int shortBy = stopsShort ? 100 : 0;
                m_position = (command == "G1" ? m_position + m_target : m_target) - shortBy;
                m_busy = busyPolls;
            } else if (letter == 'b') {
                value = m_busy > 0 ? "1" : "0";
                if (m_busy > 0)
                    --m_busy;
            } else if (letter == 'p') {
                value = QByteArray::number(m_position);
            } else if (letter == 'N') {
                m_position = 0;
                value = "0";
            } else if (letter == 'R') {
                value = "1";
            } else if (letter == 'm') {
                value = "SIM";
            } else if (letter == 'w') {
                value = address ? "table" : "release";
            } else if (letter == 'v') {
                value = "1.0";
            } else if (letter == 'u') {
                value = QByteArray::number(stepsPerRound.load());
            } else if (letter == 'a') {
                value = "5";
            } else if (letter == 'f') {
                value = "3220";
            }
            if (!value.isEmpty())
                out += QByteArray(1, head) + QByteArray(1, letter) + value + "\r";
        }
        return out;
    }

private:
    int m_target = 0;
    int m_position = 0;
    int m_busy = 0;
};

// A TMCL module at address 1: nine-byte frames, answered with nine bytes whose third is the status
// (100 for success); a move's answer carries its target position.
class TmclSimulator : public DeviceSimulator
{
public:
    ~TmclSimulator() override { peer.reset(); }
    std::atomic<int> status{ 100 };

    static QByteArray frame(int a, int b, int c, int d, qint32 value)
    {
        QByteArray bytes;
        bytes += char(a);
        bytes += char(b);
        bytes += char(c);
        bytes += char(d);
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += char((quint32(value) >> shift) & 0xFF);
        int sum = 0;
        for (char byte : bytes)
            sum += uchar(byte);
        bytes += char(sum % 256);
        return bytes;
    }

protected:
    QByteArray handle(QByteArray &in) override
    {
        QByteArray out;
        while (in.size() >= 9) {
            const QByteArray request = in.left(9);
            in.remove(0, 9);
            const int command = uchar(request.at(1));
            const int type = uchar(request.at(2));
            const qint32 value = qint32((quint32(uchar(request.at(4))) << 24) | (quint32(uchar(request.at(5))) << 16) |
                                        (quint32(uchar(request.at(6))) << 8) | quint32(uchar(request.at(7))));
            qint32 answer = 0;
            if (command == 4) {
                const qint32 target = type == 1 ? m_position + value : value;
                m_position = stopsShort ? target - 100 : target;
                answer = target;
            } else if (command == 5) {
                if (type == 1)
                    m_position = value;
                m_parameters[type] = value;
            } else if (command == 6) {
                answer = type == 1 ? m_position : m_parameters.value(type);
            } else if (command == 136) {
                answer = 1000;
            }
            out += frame(2, 1, status, command, answer);
        }
        return out;
    }

private:
    qint32 m_position = 0;
    QMap<int, qint32> m_parameters;
};

// A MEWTOCOL station 0xEE with contacts R and data registers D. It answers only while the line is
// set to odd parity. A table move (R125) ends at once at D92; R104 at 0 clears the counter D102.
class MewtocolSimulator : public DeviceSimulator
{
public:
    ~MewtocolSimulator() override { peer.reset(); }
    // Set before a script talks to the device; afterwards only the peer's thread touches them.
    QMap<int, int> contacts;
    QMap<int, int> registers;
    std::atomic<bool> needsOddParity{ true };

    static QByteArray blockCheck(const QByteArray &text)
    {
        int x = 0;
        for (char c : text)
            x ^= uchar(c);
        return QByteArray::number(x, 16).toUpper().rightJustified(2, '0');
    }

protected:
    QByteArray handle(QByteArray &in) override
    {
        QByteArray out;
        while (in.contains('\r')) {
            const int end = in.indexOf('\r');
            const QByteArray frame = in.left(end);
            in.remove(0, end + 1);
            if (needsOddParity && !(peer->lineSettings().c_cflag & PARODD))
                continue;
            if (!frame.startsWith("%EE#") || frame.size() < 8)
                continue;
            const QByteArray body = frame.mid(4, frame.size() - 6);
            if (blockCheck(frame.left(frame.size() - 2)) != frame.right(2))
                continue;
            const QByteArray command = body.left(2);
            QByteArray data;
            if (command == "RT") {
                data = "SIMPLC";
            } else if (command == "RC") {
                data = QByteArray::number(contacts.value(body.mid(4, 4).toInt()));
            } else if (command == "WC") {
                setContact(body.mid(4, 4).toInt(), body.mid(8, 1).toInt());
            } else if (command == "RD") {
                const int value = registers.value(body.mid(3, 5).toInt());
                data = QByteArray::number(value & 0xFF, 16).toUpper().rightJustified(2, '0') +
                       QByteArray::number((value >> 8) & 0xFF, 16).toUpper().rightJustified(2, '0');
            } else if (command == "WD") {
                const QByteArray hex = body.mid(13, 4);
                registers[body.mid(3, 5).toInt()] = (hex.mid(2, 2) + hex.left(2)).toInt(nullptr, 16);
            } else {
                continue;
            }
            QByteArray reply = "%EE$" + command + data;
            reply += garbled ? QByteArray("00") : blockCheck(reply);
            out += reply + "\r";
        }
        return out;
    }

private:
    void setContact(int contact, int value)
    {
        contacts[contact] = value;
        if (contact == 125 && value == 1) {
            registers[102] = registers.value(92);
            contacts[125] = 0;
        } else if (contact == 126 && value == 1) {
            registers[1652] = registers.value(93);
            contacts[126] = 0;
        } else if (contact == 104 && value == 0) {
            registers[102] = 0;
        }
    }
};

// The Mecha controller over its USB serial line: "##USBRAW##&<query>&ij=1\n", answered in JSON.
class MechaSerialSimulator : public DeviceSimulator
{
public:
    ~MechaSerialSimulator() override { peer.reset(); }

protected:
    QByteArray handle(QByteArray &in) override
    {
        QByteArray out;
        while (in.contains('\n')) {
            const int end = in.indexOf('\n');
            in.remove(0, end + 1);
            out += R"({"d1": 0, "m3": "90"})";
        }
        return out;
    }
};
