#include "capture/zvturntablesequence.h"

#include "camera/zvcameracontrol.h"

ZvTurntableSequence::ZvTurntableSequence(const QList<ZvCameraControl *> &cameras, QObject *parent)
    : QObject(parent)
{
    for (ZvCameraControl *camera : cameras)
        m_cameras.append(camera);
}

QList<ZvCameraControl *> ZvTurntableSequence::cameraList() const
{
    QList<ZvCameraControl *> list;
    for (const QPointer<ZvCameraControl> &camera : m_cameras)
        list.append(camera.data());
    return list;
}

ZvCameraControl *ZvTurntableSequence::firstCamera() const
{
    return m_cameras.isEmpty() ? nullptr : m_cameras.first().data();
}
