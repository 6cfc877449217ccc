#pragma once

#include "camera/ptp/zvptpcameracontrol.h"

#include <memory>

class ZvPtpDevice;
class ZvPtpTransport;
class ZvPtpVirtualCamera;

// A PTP camera on USB. Its exchanges run one at a time on the camera's own worker thread; a
// synchronous exchange waits in a nested event loop, so the window stays live meanwhile.
class ZvPtpCameraControlUsb : public ZvPtpCameraControl
{
    Q_OBJECT
public:
    explicit ZvPtpCameraControlUsb(std::unique_ptr<ZvPtpDevice> device, QObject *parent = nullptr);
    ~ZvPtpCameraControlUsb() override;

    ZvPtpDevice *device() const { return m_device.get(); }
    std::shared_ptr<ZvPtpVirtualCamera> virtualCamera() const;

    QString getModel() override;
    bool openSession() override;
    bool closeSession() override;
    bool inLiveView() override;
    int ptpCommand(quint16 code, QList<quint32> params, QByteArray data, QList<quint32> *replyParams,
                   QByteArray *replyData, int expectedSize) override;
    int ptpCommand(ZvPtpCommand *command) override;

    bool sessionReady() const { return m_sessionReady; }
    bool isWaiting() const { return m_waitDepth > 0; }
    // The waits of a command and of OpenSession.
    void setTimeouts(int commandMs, int sessionMs);
    // Stops the worker threads and lets go of the device; the camera then answers nothing.
    void shutdown();
    // Deletes the camera once no wait of it is running.
    void deleteWhenIdle();

public slots:
    void pollEvents() override;

signals:
    // The device left the bus.
    void deviceLost();

private:
    struct Exchange;
    std::shared_ptr<Exchange> submit(quint16 code, const QList<quint32> &params, const QByteArray &data,
                                     bool first = false);
    bool wait(const std::shared_ptr<Exchange> &exchange, int timeoutMs);
    void onDisconnected();
    void leaveWait();

    std::unique_ptr<ZvPtpDevice> m_device;
    ZvPtpTransport *m_transport = nullptr;
    bool m_sessionReady = false;
    bool m_lost = false;
    int m_waitDepth = 0;
    // The exchanges whose synchronous waits are running, innermost last.
    QList<std::shared_ptr<Exchange>> m_waiting;
    bool m_deletePending = false;
    int m_commandTimeoutMs = 10000;
    int m_sessionTimeoutMs = 2000;
    QList<QPointer<ZvPtpCommand>> m_outstanding;
};
