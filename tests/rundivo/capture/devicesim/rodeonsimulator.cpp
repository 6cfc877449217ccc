/*
 * Splits the incoming bytes at carriage returns, drops frames that no simulated unit would take,
 * and answers the others with an echo and, for queries, a value line. Moves take two commands: one
 * stores the target, the next applies it. The position jumps at once, and a countdown spent by the
 * "b" queries makes the move seem to last.
 */
#include "rodeonsimulator.h"

QByteArray RodeonSimulator::handle(QByteArray &in)
{
    QByteArray out;
    QByteArray frame;
    while (takeFrame(in, '\r', frame)) {
        // The top three bits must be 110 and the low five are the address, so 0xC1 is unit 1.
        if (frame.isEmpty() || (uchar(frame.at(0)) & 0xE0) != 0xC0)
            continue;
        const int address = uchar(frame.at(0)) & 0x1F;
        const QByteArray command = frame.mid(1);
        if (address > 1 || (address == 0 && !unitZero) || command.isEmpty())
            continue;
        // The exclusive or swaps the two units, so unit 1 answers as 0xA0 instead of 0xA1.
        const char head = char(0xA0 | (wrongAddress ? address ^ 1 : address));
        // A busy unit puts its status line ahead of every answer.
        if (busy && command != "b")
            out += QByteArray(1, head) + "b1\r";
        out += QByteArray(1, head) + (garbled ? command + "x" : command) + "\r";
        QByteArray value;
        const char letter = command.at(0);
        if (address == 0) {
            // The size check keeps the two digit reads below inside the command.
            if (command.startsWith('L') && command.size() == 3) {
                const int number = command.at(1) - '0';
                setOutput(number, command.at(2) - '0');
                if (command == "L11")
                    shoot();
            }
            if (letter == 'R')
                value = "1";
            else if (letter == 'm')
                value = "SIM";
            else if (letter == 'w')
                value = "release";
            else if (letter == 'v')
                value = "1.0";
        } else if (letter == 'S') {
            // Nothing moves yet; the target waits for "G1", which adds it to the position, or
            // "G0", which takes it as the position.
            m_target = command.mid(1).toInt();
        } else if (command == "G1" || command == "G0") {
            // The unit counts the other way round: the script negates targets and positions.
            const int target = command == "G1" ? m_position + m_target : m_target;
            m_position = stopsShort ? target - 100 : target;
            m_busyLeft = busyPolls;
            setBusyState(true);
            moveStarted();
        } else if (command == "O2" || command == "O3") {
            m_busyLeft = 0;
            setBusyState(false);
        } else if (letter == 'b') {
            const bool moving = neverEnds ? isBusy() : m_busyLeft > 0;
            value = moving ? "1" : "0";
            // The answer is chosen before the count drops: with busyPolls at 2, two queries answer
            // "1" and the third "0", while the busy state already ends with the second.
            if (m_busyLeft > 0 && --m_busyLeft == 0 && !neverEnds)
                setBusyState(false);
        } else if (letter == 'p') {
            value = QByteArray::number(m_position.load());
        } else if (letter == 'N') {
            m_position = 0;
            value = "0";
        } else if (letter == 'R') {
            value = "1";
        } else if (letter == 'm') {
            value = "SIM";
        } else if (letter == 'w') {
            value = "table";
        } else if (letter == 'v') {
            value = "1.0";
        } else if (letter == 'u') {
            value = QByteArray::number(stepsPerRound.load());
        } else if (letter == 'a') {
            value = "5";
        } else if (letter == 'f') {
            value = "3220";
        }
        // Commands that set something leave the value empty and get the echo alone.
        if (!value.isEmpty())
            out += QByteArray(1, head) + QByteArray(1, letter) + value + "\r";
    }
    return out;
}
