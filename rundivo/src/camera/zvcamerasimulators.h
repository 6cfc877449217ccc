#pragma once

#include <QByteArray>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QObject;
class ZvEdsSdk;
class ZvPtpDevice;

// Stand-ins for camera hardware. They live in their own library (camera/simulators), which only
// tests, benchmarks and the application link; it fills this table as the program starts. The
// back-ends make one only when RUNDIVO_SIMULATED_CAMERAS asks for it; a program without the
// library has none.
struct ZvCameraSimulators
{
    // The kinds of simulated PTP camera, in the order they are added ("ptp", "ptp-nikon", ...).
    QStringList ptpKinds;
    // The number-th (from 1) simulated PTP camera of a kind, as a device.
    std::function<std::unique_ptr<ZvPtpDevice>(const QString &kind, int number)> ptpDevice;
    // An SDK with that many simulated cameras; it lives for the whole run.
    std::function<ZvEdsSdk *(int cameras)> edsSdk;
    // A network camera answering on loopback, owned by parent, with its service name and
    // description address; null when it cannot listen.
    std::function<QObject *(QObject *parent, QByteArray *usn, QUrl *description)> networkCamera;
};

ZvCameraSimulators &zvCameraSimulators();
