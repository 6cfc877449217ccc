#pragma once

#include "devicesimulator.h"

// A Panotable: lines ending in a line feed, acknowledged "OK". A move ("Move:<dir>;<steps>", or the
// quick shoot "KMove:0;<steps>;<shots>") runs a chunk of steps between two questions "?", each
// answered "?<steps still to go>" and "?0" at the end; "Knips" fires the camera output.
class PanotableSimulator : public DeviceSimulator
{
public:
    ~PanotableSimulator() override { stop(); }
    std::atomic<int> chunk{ 6912 }; // steps done between two questions

protected:
    QByteArray handle(QByteArray &in) override;

private:
    int m_left = 0;
    int m_direction = 1;
};
