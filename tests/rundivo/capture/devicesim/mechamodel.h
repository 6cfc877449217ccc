#pragma once

#include <QByteArray>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>

// The Mecha controller's state, shared by its serial line and its network server: the position
// in degrees, the battery and the camera outputs. Each query of key=value pairs joined with "&"
// changes it and is answered with the position and the battery, in JSON or in XML.
class MechaModel
{
public:
    // Applies the query and gives the answer.
    QByteArray apply(const QByteArray &query);

    double position() const;
    void setPosition(double degrees);
    QStringList queries() const;
    int shots() const { return m_shots; }
    void linkCamera(const std::function<void()> &shot);

    std::atomic<bool> xml{ false };     // answer in XML, not JSON
    std::atomic<bool> garbled{ false }; // answer what no parser takes
    std::atomic<int> battery{ 87 };

private:
    mutable std::mutex m_mutex;
    double m_position = 0;
    QStringList m_queries;
    std::function<void()> m_shot;
    std::atomic<int> m_shots{ 0 };
};
