#pragma once

#include "docks/zvobjectdockwidget.h"

#include <QPointer>

class ZvCameraControl;

// The floating panel of one connected camera: its exposure settings, bound both ways to the
// camera's settings, and what the camera reports (battery, focal length, exposure).
class DockWidgetCameraControl : public ZvObjectDockWidget
{
    Q_OBJECT
public:
    DockWidgetCameraControl(QSharedPointer<ZvObjectProjectController> controller, ZvCameraControl *camera,
                            QWidget *parent);
    ~DockWidgetCameraControl() override;

    ZvCameraControl *camera() const;

private:
    // Guarded: a camera its back-end deletes may outlive its panel's removal by a turn.
    QPointer<ZvCameraControl> m_camera;
};
