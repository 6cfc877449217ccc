#pragma once

#include "devicesimulator.h"

// A StageOnAir table: echoes every line; "OVR_SETSTEPS_<n>" programs the shots, and
// "OVR_START_000" runs them, each shot firing the camera output and reported "OVR_SHOOT_<n>".
class StageOnAirSimulator : public DeviceSimulator
{
public:
    ~StageOnAirSimulator() override { stop(); }

protected:
    QByteArray handle(QByteArray &in) override;

private:
    int m_steps = 0;
};
