#pragma once

#include "camera/sdk/zvedssdk.h"
#include "camera/zvcameracontrol.h"

#include <QMap>

class ZvCanonCameraProperty;

// A camera driven through the camera maker's SDK (ZvEdsSdk). Its settings come with the
// session; new pictures and setting changes arrive as the SDK's events.
class ZvCameraControlCanon : public ZvCameraControl
{
    Q_OBJECT
public:
    explicit ZvCameraControlCanon(__EdsObject *camera, QObject *parent = nullptr);
    ~ZvCameraControlCanon() override;

    int takeImage() override;
    QByteArray getImage(quint64 handle) override;
    QString getImageName(quint64 handle) override;
    QString getProtocol() override;
    bool openSession() override;
    bool closeSession() override;
    bool inLiveView() override;
    bool hasLiveView() override;
    void startLiveView() override;
    void stopLiveView() override;
    bool requestLiveViewImage() override;
    void getDeviceInfo() override;
    void autoFocus() override;
    void keepAlive() override;
    void manualFocus(bool direction, unsigned int steps) override;
    bool isBusy() override;
    bool setSaveToRam(bool toRam) override;

    ZvCameraProperty *battery() override;
    ZvCameraProperty *aperature() override;
    ZvCameraProperty *shutter() override;
    ZvCameraProperty *iso() override;
    ZvCameraProperty *programMode() override;
    ZvCameraProperty *whiteBalance() override;
    ZvCameraProperty *imageFormat() override;

    void edsEvent(unsigned int event, __EdsObject *object);
    void edsPropertyEvent(unsigned int event, unsigned int propertyId, unsigned int parameter);
    void edsStateEvent(unsigned int event, unsigned int parameter);

    // Writes "Error: <text of the code>" to the capture log.
    void logError(unsigned int code);

    __EdsObject *cameraRef() const { return m_camera; }
    // A setting enters itself here when it is made; the camera owns it from then on.
    void registerSetting(unsigned int propertyId, ZvCanonCameraProperty *setting);
    QMap<unsigned int, ZvCanonCameraProperty *> settings() const { return m_settings; }

public slots:
    void pollEvents() override;

private:
    ZvCanonCameraProperty *setting(unsigned int propertyId) const;
    void deleteSettings();
    void removeHandlers();
    // Reads, changes and writes back the host bit of the live-view output device.
    void setLiveViewHost(bool on);

    int m_keepAliveCountdown = 1;
    bool m_sessionOpen = false;
    QMap<unsigned int, ZvCanonCameraProperty *> m_settings;
    __EdsObject *m_camera = nullptr;
};

QString edsErrorStr(unsigned int code);

unsigned int handleObjectEvent(unsigned int event, __EdsObject *object, void *context);
unsigned int handlePropertyEvent(unsigned int event, unsigned int propertyId, unsigned int parameter, void *context);
unsigned int handleStateEvent(unsigned int event, unsigned int parameter, void *context);
