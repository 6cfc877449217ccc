/*
 * A query is applied pair by pair and answered with the position it led to. The mutex covers the
 * position, the query log and the callback; the switches, battery and shot count are atomic and
 * are used outside it.
 */
#include "mechamodel.h"

#include <QList>

QByteArray MechaModel::apply(const QByteArray &query)
{
    std::function<void()> shot;
    double position = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queries << QString::fromLatin1(query);
        // Pairs take effect from left to right: "ad1=90&rd1=-30" ends at 60, whatever the position
        // was before.
        for (const QByteArray &pair : query.split('&')) {
            const int equals = int(pair.indexOf('='));
            const QByteArray key = pair.left(equals);
            const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
            if (key == "rd1")
                m_position += value.toDouble();
            else if (key == "ad1" || key == "sd1")
                m_position = value.toDouble();
            else if (key == "shutter")
                shot = m_shot;
        }
        position = m_position;
    }
    // This runs after the lock is released, so the callback may call position() or queries().
    if (query.contains("shutter=")) {
        ++m_shots;
        if (shot)
            shot();
    }
    // The query has already taken effect here; only the answer is broken off.
    if (garbled)
        return "{\"d1\": ";
    const QByteArray degrees = QByteArray::number(position);
    const QByteArray charge = " " + QByteArray::number(battery.load()) + " ";
    if (xml)
        return "<?xml version=\"1.0\"?><r><d1>" + degrees + "</d1><m3>" + charge + "</m3></r>";
    return "{\"d1\": " + degrees + ", \"m3\": \"" + charge + "\"}";
}

double MechaModel::position() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_position;
}

void MechaModel::setPosition(double degrees)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_position = degrees;
}

QStringList MechaModel::queries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queries;
}

void MechaModel::linkCamera(const std::function<void()> &shot)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shot = shot;
}
