#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// What the camera list updates look at, read from the environment at each update:
// - RUNDIVO_CAMERA_DEVICES: the real sources, a comma list of "usb", "system", "network"
//   (unset: all three; empty: none);
// - RUNDIVO_SIMULATED_CAMERAS: simulated cameras to add, a comma list of "ptp", "ptp-nikon",
//   "ptp-nikon-d200", "ptp-canon", "sdk" or "sdk:N", "network";
// - RUNDIVO_CAMERA_DISCOVERY: "off", or a loopback "host:port" that receives the search.
struct ZvCameraEnvironment
{
    QStringList devices;
    // Kind of simulated camera -> how many to add.
    QMap<QString, int> simulated;
    QString discovery;

    bool usesDevice(const QString &source) const { return devices.contains(source); }
    int simulatedCount(const QString &kind) const { return simulated.value(kind, 0); }
    bool discoveryOff() const { return discovery == QLatin1String("off"); }
};

ZvCameraEnvironment zvCameraEnvironment();
