#include "camera/sdk/zvcameracontrolcanon.h"
#include "camera/sdk/zvedslog.h"
#include "camera/zvcameralist.h"
#include "camera/zvcameralistupdates.h"

namespace {

QList<ZvCameraControlCanon *> canonCameras(const QList<ZvCameraControl *> &cameras)
{
    QList<ZvCameraControlCanon *> out;
    for (ZvCameraControl *camera : cameras)
        if (auto *canon = qobject_cast<ZvCameraControlCanon *>(camera))
            out << canon;
    return out;
}

} // namespace

// Matches the SDK's cameras against the camera objects made earlier: new ones are made, those
// the SDK no longer lists leave the visible list, and those it lists again come back to it.
void updateCanonCameraList()
{
    ZvEdsSdk *sdk = ZvEdsSdk::choose();
    if (!sdk)
        return;

    __EdsObject *list = nullptr;
    quint32 count = 0;
    quint32 status = sdk->EdsGetCameraList(&list);
    if (status == ZvEds::Ok) {
        if (sdk->EdsGetChildCount(list, &count) != ZvEds::Ok)
            count = 0;
        qCDebug(zvEdsLog) << "Number of Canon Cameras: " << count;
        status = count == 0 ? quint32(ZvEds::DeviceNotFound) : quint32(ZvEds::Ok);
    }

    for (ZvCameraControlCanon *camera : canonCameras(cameraList.allCameras()))
        camera->setPresent(false);

    for (quint32 index = 0; status == ZvEds::Ok && index < count; ++index) {
        __EdsObject *reference = nullptr;
        if (sdk->EdsGetChildAtIndex(list, qint32(index), &reference) != ZvEds::Ok || !reference)
            continue;
        bool matched = false;
        for (ZvCameraControlCanon *camera : canonCameras(cameraList.allCameras())) {
            if (camera->cameraRef() != reference)
                continue;
            matched = true;
            camera->setPresent(true);
            camera->getDeviceInfo();
            // Found again after it had left: offered again, at the end of the list.
            if (!cameraList.cameras().contains(camera)) {
                cameraList.remove(camera);
                cameraList.append(camera);
            }
        }
        qCDebug(zvEdsLog) << "Camera: " << static_cast<void *>(reference);
        if (matched) {
            // The camera object holds a reference of its own already.
            sdk->EdsRelease(reference);
            continue;
        }
        auto *camera = new ZvCameraControlCanon(reference);
        camera->setPresent(true);
        camera->getDeviceInfo();
        cameraList.append(camera);
    }

    for (ZvCameraControlCanon *camera : canonCameras(cameraList.cameras())) {
        if (camera->isPresent())
            continue;
        qCDebug(zvEdsLog) << "Remove Camera: " << static_cast<void *>(camera->cameraRef());
        cameraList.removeList(camera);
    }

    if (list)
        sdk->EdsRelease(list);
}
