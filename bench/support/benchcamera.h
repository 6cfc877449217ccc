// The virtual PTP camera of a capture bench.
#pragma once

#include "camera/ptp/zvptpcameracontrolusb.h"
#include "camera/simulators/zvptpvirtualcamera.h"
#include "camera/zvcameralist.h"
#include "support/benchshots.h"

#include <QDir>
#include <QFile>

// The camera list's virtual PTP camera (BenchSetup::virtualCamera), sending for every shot one
// 6000 x 4000 picture made in folder that compresses like a photograph; null when the list has
// none.
inline ZvPtpCameraControlUsb *benchVirtualCamera(const QDir &folder)
{
    static ZvPtpCameraControlUsb *camera = nullptr;
    if (camera)
        return camera;
    cameraList.refresh();
    for (ZvCameraControl *c : cameraList.cameras()) {
        camera = qobject_cast<ZvPtpCameraControlUsb *>(c);
        if (camera)
            break;
    }
    if (!camera)
        return nullptr;
    camera->setTimeouts(10000, 2000);
    const QString shot = benchCameraShots(folder, QStringLiteral("shot_"), 1, 2).first();
    QFile file(shot);
    if (file.open(QIODevice::ReadOnly))
        camera->virtualCamera()->setPicture(file.readAll());
    return camera;
}
