/*
 * Compares the computer's present video inputs with those already met and appends a camera control
 * to the shared list for each new one, so it can be called again whenever devices may have
 * changed.
 */
#include "camera/qtcamera/zvqtcameracontrol.h"
#include "camera/qtcamera/zvqtcameralog.h"
#include "camera/zvcameraenvironment.h"
#include "camera/zvcameralist.h"
#include "camera/zvcameralistupdates.h"

#include <QMediaDevices>

namespace {

// Every video input a camera was made for; inputs that go away stay in the camera list.
QList<QCameraDevice> oldCameras;

} // namespace

void updateQtCameraList()
{
    if (!zvCameraEnvironment().usesDevice(QStringLiteral("system")))
        return;
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    for (const QCameraDevice &device : inputs) {
        // An input that goes away and returns as an equal device keeps its first control and gets
        // no second one.
        if (oldCameras.contains(device))
            continue;
        cameraList.append(new ZvQtCameraControl(device));
        oldCameras << device;
        QStringList resolutions;
        for (const QSize &size : device.photoResolutions())
            resolutions << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        qCDebug(zvQtCameraLog) << device.description() << device.id() << (device.isDefault() ? "true" : "false")
                               << resolutions;
    }
}
