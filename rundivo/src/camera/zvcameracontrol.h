#pragma once

#include <QObject>

// One connected camera. The base class stands for a camera that cannot do
// anything; the vendor layers derive from it.
class ZvCameraControl : public QObject
{
    Q_OBJECT
public:
    explicit ZvCameraControl(QObject *parent = nullptr);
    ~ZvCameraControl() override;

    virtual bool inLiveView() const;
    virtual void startLiveView();
    virtual void stopLiveView();
    // Kept for the next capture: the shot stays in the camera's memory.
    virtual void setSaveToRam(bool saveToRam);
    bool saveToRam() const { return m_saveToRam; }
    // Triggers the camera; 0 on success.
    virtual int takeImage();

private:
    bool m_saveToRam = false;
};
