/*
 * No timer drives this station: handle() calls run() for each frame, which moves ramps and quick
 * shoots on by the time passed since the frame before. Contact writes go through write(), which
 * starts the work that later run() calls carry on. One mutex guards contacts, registers and
 * quick-shoot state; run() and write() expect it to be held already.
 */
#include "mewtocolsimulator.h"

MewtocolSimulator::MewtocolSimulator() { m_clock.start(); }

int MewtocolSimulator::contact(int number) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_contacts.value(number);
}

int MewtocolSimulator::dataRegister(int number) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_registers.value(number);
}

void MewtocolSimulator::setContact(int number, int value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_contacts[number] = value;
}

void MewtocolSimulator::setDataRegister(int number, int value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_registers[number] = value;
}

// The check is the XOR of the characters as two upper-case hex digits: "%EE#" gives 0x25 ^ 0x45 ^
// 0x45 ^ 0x23 = 0x06, so "06".
QByteArray MewtocolSimulator::blockCheck(const QByteArray &text)
{
    int x = 0;
    for (char c : text)
        x ^= uchar(c);
    return QByteArray::number(x, 16).toUpper().rightJustified(2, '0');
}

// Moves the ramps and the quick shoot on by the time since the last frame. Locked.
void MewtocolSimulator::run()
{
    const qint64 now = m_clock.elapsed();
    const qint64 elapsed = now - m_lastRun;
    // This is updated even when nothing moves, so idle time is not added to the next ramp.
    m_lastRun = now;
    const int rate = rampStepsPerSecond;
    const auto ramp = [&](int moving, int position, int target) {
        if (m_contacts.value(moving) != 1 || neverEnds)
            return;
        const int from = m_registers.value(position);
        const int to = m_registers.value(target);
        // At 4500 steps a second, 200 ms make 900 steps. The minimum of 1 keeps a ramp moving
        // under very fast polling, and a rate of 0 covers the whole distance at once.
        const int stepBy = rate > 0 ? int(qMax<qint64>(1, rate * elapsed / 1000)) : qAbs(to - from);
        const int next = from < to ? qMin(to, from + stepBy) : qMax(to, from - stepBy);
        m_registers[position] = next;
        if (next == to)
            m_contacts[moving] = 0;
    };
    ramp(125, 102, 92);
    ramp(126, 1652, 93);
    // D102 is the master copy, so a value from setPosition() lasts only until the next frame.
    m_position = m_registers.value(102);
    if (m_quickSince >= 0) {
        const int columns = qMax(1, m_registers.value(100));
        const int rows = m_contacts.value(11) == 1 ? qMax(1, m_registers.value(101)) : 1;
        // With 4 columns, 2 rows and 50 ms a shot, 270 ms make 5 shots done, so D103 becomes 5 % 4
        // = 1 and D104 becomes 5 / 4 + 1 = 2.
        const int done = int((now - m_quickSince) / qMax(1, int(shotMs)));
        // Shots that fell due between two frames are fired together here, and m_quickShots keeps
        // any from firing twice.
        for (; m_quickShots < qMin(done, columns * rows); ++m_quickShots)
            shoot();
        if (done >= columns * rows && !neverEnds) {
            m_quickSince = -1;
            m_contacts[10] = m_contacts[11] = 0;
            m_registers[103] = 0;
            m_registers[104] = rows;
        } else {
            m_registers[103] = qMin(done, columns * rows - 1) % columns;
            m_registers[104] = qMin(done, columns * rows - 1) / columns + 1;
        }
    }
    setBusyState(m_contacts.value(10) == 1 || m_contacts.value(11) == 1 || m_contacts.value(125) == 1);
}

void MewtocolSimulator::write(int contact, int value)
{
    const int was = m_contacts.value(contact);
    m_contacts[contact] = value;
    if (contact == 104 && value == 0)
        m_registers[102] = 0;
    if ((contact == 125 || contact == 126) && value == 1)
        moveStarted();
    // Only the change from 0 to 1 fires, so R128 must go back to 0 before the next shot.
    if (contact == 128 && value == 1 && was == 0)
        shoot();
    // The start pulse counts only if R10 or R11 is already 1, so the mode has to be written first.
    if ((contact == 50 || contact == 16) && value == 1 && (m_contacts.value(10) == 1 || m_contacts.value(11) == 1)) {
        m_quickSince = m_clock.elapsed();
        m_quickShots = 0;
        m_registers[103] = 0;
        m_registers[104] = 1;
        moveStarted();
    }
    if (contact == 52 && value == 1) {
        m_quickSince = -1;
        m_contacts[10] = m_contacts[11] = 0;
    }
}

QByteArray MewtocolSimulator::handle(QByteArray &in)
{
    QByteArray out;
    // The lock is held while shoot() runs the camera callback, so that callback must not call
    // contact(), dataRegister() or their setters.
    std::lock_guard<std::mutex> lock(m_mutex);
    QByteArray frame;
    while (takeFrame(in, '\r', frame)) {
        run();
        if (needsOddParity && !(peer->lineSettings().c_cflag & PARODD))
            continue;
        if (!frame.startsWith("%EE#") || frame.size() < 8)
            continue;
        if (blockCheck(frame.left(frame.size() - 2)) != frame.right(2))
            continue;
        const QByteArray body = frame.mid(4, frame.size() - 6);
        const QByteArray command = body.left(2);
        QByteArray data;
        if (command == "RT") {
            data = "SIMPLC";
        } else if (command == "RC") {
            const int number = body.mid(4, 4).toInt();
            // The busy switch changes just the reported value, not the stored contact.
            int value = m_contacts.value(number);
            if (busy && (number == 10 || number == 11))
                value = 1;
            data = QByteArray::number(value);
        } else if (command == "WC") {
            write(body.mid(4, 4).toInt(), body.mid(8, 1).toInt());
        } else if (command == "RD") {
            const int value = m_registers.value(body.mid(3, 5).toInt());
            // Registers travel low byte first: 4500 is 0x1194 and is sent as "9411". The write
            // command below swaps the bytes back.
            data = QByteArray::number(value & 0xFF, 16).toUpper().rightJustified(2, '0') +
                   QByteArray::number((value >> 8) & 0xFF, 16).toUpper().rightJustified(2, '0');
        } else if (command == "WD") {
            const QByteArray hex = body.mid(13, 4);
            m_registers[body.mid(3, 5).toInt()] = (hex.mid(2, 2) + hex.left(2)).toInt(nullptr, 16);
        } else {
            continue;
        }
        QByteArray reply = (wrongAddress ? "%EF$" : "%EE$") + command + data;
        // The check is computed over the wrong address as well, so with wrongAddress alone the
        // reply is otherwise valid.
        reply += garbled ? QByteArray("00") : blockCheck(reply);
        out += reply + "\r";
    }
    return out;
}
