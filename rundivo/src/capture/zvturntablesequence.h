#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class ZvCameraControl;

// A capture sequence. So far only its cameras: the first entry drives the
// viewer's test shot and live view and is null while no camera is connected.
class ZvTurntableSequence : public QObject
{
    Q_OBJECT
public:
    explicit ZvTurntableSequence(const QList<ZvCameraControl *> &cameras, QObject *parent = nullptr);

    QList<ZvCameraControl *> cameraList() const;
    // The first camera, or null.
    ZvCameraControl *firstCamera() const;

private:
    QList<QPointer<ZvCameraControl>> m_cameras;
};
