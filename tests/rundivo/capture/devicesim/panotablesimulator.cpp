/*
 * Plays the table as a step countdown: a move line loads the count, and each "?" works off one
 * chunk and reports the rest. No clock is involved, so a move advances only when it is asked
 * about.
 */
#include "panotablesimulator.h"

QByteArray PanotableSimulator::handle(QByteArray &in)
{
    QByteArray out;
    QByteArray line;
    while (takeFrame(in, '\n', line)) {
        if (line.startsWith("Move:") || line.startsWith("KMove:")) {
            const QList<QByteArray> parts = line.mid(line.indexOf(':') + 1).split(';');
            m_direction = parts.value(0) == "1" ? -1 : 1;
            m_left = parts.value(1).toInt();
            setBusyState(m_left > 0);
            moveStarted();
        } else if (line == "?") {
            if (!neverEnds) {
                // The last chunk is cut to what is left: with 6912, a move of 10000 answers
                // "?3088", then "?0".
                const int done = qMin(m_left, int(chunk));
                m_left -= done;
                m_position += m_direction * done;
            }
            setBusyState(m_left > 0);
            out += m_left == 0 ? QByteArray("?0\n") : "?" + QByteArray::number(m_left) + "\n";
        } else if (line == "^" || line == "#") {
            m_left = 0;
            setBusyState(false);
        } else if (!line.isEmpty()) {
            if (line == "Knips")
                shoot();
            out += garbled ? QByteArray("KO\n") : QByteArray("OK\n");
        }
    }
    return out;
}
