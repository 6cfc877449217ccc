#pragma once

#include "devicesimulator.h"

#include <QElapsedTimer>

// A MEWTOCOL station 0xEE with contacts R and data registers D, answering only while the line is
// set to odd parity. The table counter D102 ramps towards its target D92 while R125 is 1, the
// boom D1652 towards D93 while R126 is 1; R104 at 0 clears the counter; R10 or R11 with a start
// pulse on R50 or R16 runs a quick shoot of D100 columns, counting D103 and firing the camera at
// each; R128 is the camera's shutter output.
class MewtocolSimulator : public DeviceSimulator
{
public:
    MewtocolSimulator();
    ~MewtocolSimulator() override { stop(); }
    std::atomic<bool> needsOddParity{ true };
    std::atomic<int> rampStepsPerSecond{ 0 }; // 0: a move ends at once
    std::atomic<int> shotMs{ 50 };            // one quick-shoot column

    int contact(int number) const;
    int dataRegister(int number) const;
    void setContact(int number, int value);
    void setDataRegister(int number, int value);

    static QByteArray blockCheck(const QByteArray &text);

protected:
    QByteArray handle(QByteArray &in) override;

private:
    void write(int contact, int value);
    void run();

    mutable std::mutex m_mutex;
    QMap<int, int> m_contacts;
    QMap<int, int> m_registers;
    QElapsedTimer m_clock;
    qint64 m_lastRun = 0;
    qint64 m_quickSince = -1;
    int m_quickShots = 0;
};
