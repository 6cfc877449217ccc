#pragma once

#include "camera/network/zvsonycameracontrol.h"
#include "camera/simulators/zvsonycamerasimulator.h"

#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <memory>

// Short waits for every network camera test; a test that times one of them sets its own.
inline ZvSonyTimings fastSonyTimings()
{
    ZvSonyTimings t;
    t.commandTimeoutMs = 2000;
    t.eventHoldMs = 60000;
    t.prepareDelayMs = 300;
    t.eventBackoffStartMs = 100;
    t.eventBackoffMaxMs = 800;
    t.setReleaseMs = 400;
    return t;
}

// The loopback camera and a camera control that has read its description.
struct SonyRig
{
    ZvSonyCameraSimulator sim;
    std::unique_ptr<ZvSonyCameraControl> camera;
    QStringList errors;
    QStringList debugLines;

    bool start()
    {
        if (!sim.start())
            return false;
        camera = std::make_unique<ZvSonyCameraControl>(sim.descriptionUrl());
        QObject::connect(camera.get(), &ZvCameraControl::errorLog, camera.get(),
                         [this](const QString &line) { errors << line; });
        QObject::connect(camera.get(), &ZvCameraControl::debugLog, camera.get(),
                         [this](const QString &line) { debugLines << line; });
        return QTest::qWaitFor([this] { return !camera->cameraServiceUrl().isEmpty(); }, 5000);
    }
    // The JSON-RPC methods the camera received, in order.
    QStringList rpc() const
    {
        QStringList names;
        const auto requests = sim.requests();
        for (const auto &request : requests)
            if (!request.method.isEmpty())
                names << request.method;
        return names;
    }
    int count(const QString &method) const { return int(rpc().count(method)); }
    bool waitFor(const QString &method, int times = 1, int ms = 5000)
    {
        return QTest::qWaitFor([&] { return count(method) >= times; }, ms);
    }
    ZvSonyCameraSimulator::Request first(const QString &method) const
    {
        const auto requests = sim.requests();
        for (const auto &request : requests)
            if (request.method == method)
                return request;
        return {};
    }
    // Opens the session and waits until the polling loop is running.
    bool openAndPoll()
    {
        camera->openSession();
        return QTest::qWaitFor(
            [this] {
                const auto requests = sim.requests();
                for (const auto &request : requests)
                    if (request.method == QLatin1String("getEvent") && request.params.at(0).toBool())
                        return true;
                return false;
            },
            5000);
    }
};
