/*
 * Echoes each non-empty line and keeps the programmed shot count until the start line, which runs
 * all shots within the same call and returns their reports together.
 */
#include "stageonairsimulator.h"

QByteArray StageOnAirSimulator::handle(QByteArray &in)
{
    QByteArray out;
    QByteArray line;
    while (takeFrame(in, '\n', line)) {
        if (line.isEmpty())
            continue;
        QByteArray echo = line + "\n";
        // Changes the last character before the line feed, and always to a different one.
        if (garbled)
            echo[echo.size() - 2] = echo.at(echo.size() - 2) == '0' ? '1' : '0';
        out += echo;
        if (line.startsWith("OVR_SETSTEPS_"))
            m_steps = line.mid(13).toInt();
        if (line == "OVR_START_000") {
            if (dropMidMove) {
                // Returning empty also discards the echoes gathered so far.
                peer->hangUp();
                return {};
            }
            // A run that never ends stops reporting before its last shot.
            const int last = neverEnds ? m_steps - 1 : m_steps;
            for (int shot = 1; shot <= last; ++shot) {
                shoot();
                out += "OVR_SHOOT_" + QByteArray::number(shot) + "\n";
            }
        }
    }
    return out;
}
