#pragma once

#include "devicesimulator.h"

// A TMCL motor module at address 1: nine-byte frames (address, command, type, motor or bank, value
// most significant byte first, checksum), each answered with nine bytes: reply address 2, module
// 1, status (100 for success, 1 for a wrong checksum), the command, the value and the checksum. A
// move's answer carries its target position. Output 1 of bank 2 fires the camera.
class TmclSimulator : public DeviceSimulator
{
public:
    ~TmclSimulator() override { stop(); }
    std::atomic<int> status{ 100 };

    // A frame with its checksum, for the tests to write frames by hand against.
    static QByteArray frame(int a, int b, int c, int d, qint32 value);

protected:
    QByteArray handle(QByteArray &in) override;

private:
    QMap<int, qint32> m_parameters;
};
