#pragma once

#include "core/zvimage.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QTimer;
class ZvCameraProperty;

// One camera, whatever reaches it (PTP over USB, the maker's SDK, the network, a video input).
// The base answers as a camera that can do nothing; each back-end overrides what it offers.
// A camera polls its device every 100 ms, except while it is closed or withdrawn: then nobody
// listens, and a poll of a device that is gone only fills the log with errors.
class ZvCameraControl : public QObject
{
    Q_OBJECT
public:
    explicit ZvCameraControl(QObject *parent = nullptr);
    ~ZvCameraControl() override;

    // A new object on the camera: downloaded at once, or parked while images are queued.
    virtual void newImageRaw(quint64 handle);
    virtual void downloadImageRaw(quint64 handle);
    // Triggers the camera; 0 when it was triggered, anything else is a failure.
    virtual int takeImage();
    virtual QByteArray getImage(quint64 handle);
    virtual QString getImageName(quint64 handle);

    virtual QString getModel();
    virtual QString getManufacture();
    virtual QString getDeviceSerial();
    virtual QString getDeviceVersion();
    virtual QString getProtocol();

    virtual bool openSession();
    virtual bool closeSession();
    virtual bool inLiveView();
    virtual bool hasLiveView();
    virtual void startLiveView();
    virtual void stopLiveView();
    virtual bool requestLiveViewImage();
    virtual void getDeviceInfo();
    virtual void getDeviceProperties();
    virtual void autoFocus();
    virtual void keepAlive();
    virtual bool queueNewImages();
    virtual void setQueueNewImages(bool queue);
    virtual void manualFocus(bool direction, unsigned int steps);
    virtual bool isBusy();
    virtual bool saveToRam();
    virtual bool setSaveToRam(bool toRam);

    // Settings the camera owns; null when it has no such setting.
    virtual ZvCameraProperty *battery();
    virtual ZvCameraProperty *aperature();
    virtual ZvCameraProperty *shutter();
    virtual ZvCameraProperty *iso();
    virtual ZvCameraProperty *programMode();
    virtual ZvCameraProperty *whiteBalance();
    virtual ZvCameraProperty *orientation();
    virtual ZvCameraProperty *focalLength();
    virtual ZvCameraProperty *exposureIndicate();
    virtual ZvCameraProperty *imageFormat();
    virtual ZvCameraProperty *compression();

    // Set while a setting is written to the camera or a settings box is filled: settings
    // that honour it write nothing back, so the camera never gets its own value echoed.
    bool isUpdating() const { return m_updating; }
    void setUpdating(bool updating) { m_updating = updating; }
    // Set by a back-end's list update when its last scan found the device. Withdrawn (not
    // present), the camera stops polling until a scan finds it again.
    bool isPresent() const { return m_present; }
    void setPresent(bool present);
    bool isPolling() const;
    int queuedImageCount() const { return int(m_imageQueue.size()); }

public slots:
    virtual void pollEvents();
    virtual bool downloadQueuedImage();
    virtual bool clearQueue();
    virtual void reportError(QString msg);

signals:
    void debugLog(QString str);
    void errorLog(QString str);
    void messageLog(QString str);
    void newImageNotify();
    void newImage(QByteArray ba, QString filename);
    void newLiveViewImageRaw(QByteArray ba);
    void newLiveViewZvImage(ZvImageSPtr img);

protected:
    // Told by a back-end when its session closes and opens again.
    void setSessionClosed(bool closed);

    QString m_model;
    QString m_manufacturer;
    QString m_serialNumber;
    QString m_deviceVersion;

private:
    bool m_updating = false;
    bool m_queueNewImages = false;
    bool m_saveToRam = false;
    QList<quint64> m_imageQueue;
    bool m_present = false;
    bool m_withdrawn = false;
    bool m_closed = false;
    QTimer *m_pollTimer = nullptr;

    void updatePolling();
};
