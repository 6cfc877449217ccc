#pragma once

#include "devicesimulator.h"

// Two Rodeon units on one line: frames 0xC0 | address, a command, 0x0D, answered 0xA0 | address
// and the echo, then for queries 0xA0 | address, the command letter and the value. Unit 1 turns
// the table; unit 0 has the camera release outputs, and "L11" fires the camera.
class RodeonSimulator : public DeviceSimulator
{
public:
    ~RodeonSimulator() override { stop(); }
    std::atomic<bool> unitZero{ true };
    std::atomic<int> busyPolls{ 2 }; // "b" answers "1" this often after a move starts
    std::atomic<int> stepsPerRound{ 24000 };

protected:
    QByteArray handle(QByteArray &in) override;

private:
    int m_target = 0;
    int m_busyLeft = 0;
};
