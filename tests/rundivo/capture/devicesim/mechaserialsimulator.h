#pragma once

#include "devicesimulator.h"
#include "mechamodel.h"

// The Mecha controller over its USB serial line: "##USBRAW##&<query>&ij=1\n", answered as over
// the network; the shutter fires the camera output.
class MechaSerialSimulator : public DeviceSimulator
{
public:
    ~MechaSerialSimulator() override { stop(); }
    MechaModel model;

protected:
    QByteArray handle(QByteArray &in) override;
};
