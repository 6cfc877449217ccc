#include "camera/zvcameracontrol.h"

ZvCameraControl::ZvCameraControl(QObject *parent)
    : QObject(parent)
{
}

ZvCameraControl::~ZvCameraControl() = default;

bool ZvCameraControl::inLiveView() const { return false; }

void ZvCameraControl::startLiveView() {}

void ZvCameraControl::stopLiveView() {}

void ZvCameraControl::setSaveToRam(bool saveToRam) { m_saveToRam = saveToRam; }

int ZvCameraControl::takeImage() { return 1; }
