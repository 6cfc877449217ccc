/*
 * Input is taken one item at a time from the front of the buffer, and the order of the tests
 * decides how a leading byte is read. Commands that move the table go through move(), which
 * settles the new position at once, so the next "Z" reports it.
 */
#include "kaidansimulator.h"

QStringList KaidanSimulator::commands() const
{
    QStringList out;
    for (const QByteArray &frame : frameBytes()) {
        // "XR+500\r\n" has 8 bytes, so 5 are kept from index 1, giving "R+500". The bare "X\r"
        // request fails this test and is left out.
        if (frame.startsWith('X') && frame.endsWith("\r\n"))
            out << QString::fromLatin1(frame.mid(1, frame.size() - 3));
    }
    return out;
}

void KaidanSimulator::move(int target)
{
    // The drop takes effect at the next bytes received, so the echo of this command is still
    // returned.
    moveStarted();
    m_target = target;
    if (!neverEnds)
        m_position = stopsShort ? target - 100 : target;
}

QByteArray KaidanSimulator::handle(QByteArray &in)
{
    QByteArray out;
    for (;;) {
        if (in.startsWith('\x03')) {
            record(in.left(1));
            in.remove(0, 1);
        } else if (in.startsWith(' ')) {
            record(in.left(1));
            in.remove(0, 1);
            out += "KAIDAN SIM\r\n";
        } else if (in.startsWith("X\r") && !in.startsWith("X\r\n")) {
            record(in.left(2));
            in.remove(0, 2);
            out += "115 mode 1\r\n";
        } else if (in.startsWith('X') && in.contains("\r\n")) {
            const int end = int(in.indexOf("\r\n"));
            record(in.left(end + 2));
            const QByteArray command = in.mid(1, end - 1);
            in.remove(0, end + 2);
            if (garbled) {
                out += "*\r"; // too short to carry an answer
                continue;
            }
            // The echo comes first, also for commands that do nothing here. "R" makes a move
            // absolute: from 300, "R-200" ends at -200 while "-200" ends at 100.
            out += "*" + command + "\r";
            if (command == "Z") {
                // A move that never ends rocks by a step, never at its target and never still,
                // however fast the script polls.
                if (neverEnds)
                    m_position += m_position.load() % 2 == 0 ? 1 : -1;
                out += QByteArray::number(m_position.load()) + "\r";
            } else if (command.startsWith("R+"))
                move(command.mid(2).toInt());
            else if (command.startsWith("R-"))
                move(-command.mid(2).toInt());
            else if (command.startsWith('+') || (command.startsWith('-') && command.size() > 1))
                move(m_position + command.toInt());
        } else {
            // An unfinished command stays in the buffer until more bytes arrive.
            return out;
        }
    }
}
