#pragma once

#include "camera/zvcameracontrol.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <memory>

class ZvPtpCameraControl;
class ZvPtpCameraProperty;

// One PTP exchange, filled by the transport and consumed by the PTP back-end. An asynchronous
// command belongs to the exchange once sent and deletes itself after its reply.
class ZvPtpCommand : public QObject
{
    Q_OBJECT
public:
    explicit ZvPtpCommand(ZvPtpCameraControl *camera = nullptr);
    ~ZvPtpCommand() override;

    virtual void replyReady();

    QPointer<ZvPtpCameraControl> camera;
    quint16 operationCode = 0;
    // 0 until the reply has arrived.
    quint16 responseCode = 0;
    int expectedSize = 0;
    QByteArray data;
    QByteArray replyData;
    QList<quint32> params;
    QList<quint32> replyParams;
    bool done = false;
    bool async = false;
    // What the transport keeps alive while the exchange runs.
    QList<std::shared_ptr<void>> keptObjects;
};

class ZvPtpDownloadImageCommand : public ZvPtpCommand
{
    Q_OBJECT
public:
    using ZvPtpCommand::ZvPtpCommand;
    void replyReady() override;
};

class ZvPtpLiveViewCommand : public ZvPtpCommand
{
    Q_OBJECT
public:
    using ZvPtpCommand::ZvPtpCommand;
    void replyReady() override;

    // A live-view reply is a header, then the frame. A shorter reply carries no frame.
    static constexpr int MinReplySize = 601;
    // Where the frame starts: the first of these that holds a JPEG start marker, else the default.
    static constexpr int FrameOffsets[] = { 512, 384, 256, 128 };
    static constexpr int DefaultFrameOffset = 64;
};

// One record of a Nikon GetEvent data block.
struct ZvPtpEventRecord
{
    quint16 code;
    quint32 param;
};

// The camera back-end for cameras that speak PTP, with the Nikon and Canon vendor operations.
// It moves no bytes itself: a transport overrides the two ptpCommand operations.
class ZvPtpCameraControl : public ZvCameraControl
{
    Q_OBJECT
public:
    friend class ZvPtpLiveViewCommand;

    enum VendorMode { VendorGeneric = 0, VendorCanon = 1, VendorNikon = 2 };

    explicit ZvPtpCameraControl(QObject *parent = nullptr);
    ~ZvPtpCameraControl() override;

    // Transport.
    virtual int ptpCommand(quint16 code, QList<quint32> params, QByteArray data, QList<quint32> *replyParams,
                           QByteArray *replyData, int expectedSize);
    virtual int ptpCommand(ZvPtpCommand *command);

    QString getProtocol() override;
    bool openSession() override;
    bool closeSession() override;
    void getDeviceInfo() override;
    void getDeviceProperties() override;
    int takeImage() override;
    void downloadImageRaw(quint64 handle) override;
    QByteArray getImage(quint64 handle) override;
    QString getImageName(quint64 handle) override;
    void autoFocus() override;
    void manualFocus(bool direction, unsigned int steps) override;
    bool isBusy() override;
    bool saveToRam() override;
    bool setSaveToRam(bool toRam) override;

    bool inLiveView() override;
    bool hasLiveView() override;
    void startLiveView() override;
    void stopLiveView() override;
    bool requestLiveViewImage() override;
    static QString checkLiveViewStr(quint32 flags);

    ZvCameraProperty *battery() override;
    ZvCameraProperty *aperature() override;
    ZvCameraProperty *shutter() override;
    ZvCameraProperty *iso() override;
    ZvCameraProperty *programMode() override;
    ZvCameraProperty *whiteBalance() override;
    ZvCameraProperty *orientation() override;
    ZvCameraProperty *focalLength() override;
    ZvCameraProperty *exposureIndicate() override;
    ZvCameraProperty *imageFormat() override;
    ZvCameraProperty *compression() override;

    void ptpEvent(quint16 code, quint32 param);
    // The records of a Nikon GetEvent data block (a 16-bit count, then records of a 16-bit code
    // and a 32-bit parameter), as many as the count names and the bytes hold.
    static QList<ZvPtpEventRecord> nikonEventRecords(const QByteArray &events);
    void fetchProperty(quint16 code);
    bool testPtpProperty(quint32 code);
    quint8 getPtpParameter8(quint32 code);
    quint16 getPtpParameter16(quint32 code);
    quint32 getPtpParameter32(quint32 code);
    int setPtpParameter8(quint32 code, quint8 value);
    int setPtpParameter16(quint32 code, quint16 value);
    int setPtpParameter32(quint32 code, quint32 value);
    int setPtpCanonProp32(quint32 prop, quint32 value);
    quint32 getPtpCanonProp32(quint32 prop);
    int getPtpObjectSize(quint32 handle);

    static QString commandCodeStr(quint16 code);
    static QString responseCodeStr(quint16 code);
    static QString eventCodeStr(quint16 code);
    static QString propertyCodeStr(quint16 code);
    static QString formatCodeStr(quint16 code);

    int vendorMode() const { return m_vendorMode; }
    bool settingsReadOnly() const { return m_settingsReadOnly; }
    QList<quint16> supportedOperations() const { return m_supportedOperations; }
    QList<quint16> supportedEvents() const { return m_supportedEvents; }
    QList<quint16> imageFormats() const { return m_imageFormats; }
    QList<quint16> captureFormats() const { return m_captureFormats; }
    QMap<quint16, ZvPtpCameraProperty *> settings() const { return m_settings; }

    // How many DeviceReady polls a Nikon live-view start makes, and how far apart.
    void setLiveViewReadyPolls(int polls, int intervalMs);

public slots:
    void pollEvents() override;

protected:
    // The pause between the Nikon start's DeviceReady polls.
    void waitMs(int ms);
    void readDeviceInfo(bool withSettings);
    void clearSettings();
    // What a closed session leaves: no settings, no code lists, no polling.
    void forgetSession();
    ZvPtpCameraProperty *setting(quint16 code) const { return m_settings.value(code); }
    void setLiveViewOn(bool on) { m_liveViewOn = on; }
    bool liveViewOn() const { return m_liveViewOn; }

    int m_vendorMode = VendorGeneric;
    bool m_liveViewOn = false;
    bool m_settingsReadOnly = false;
    QList<quint16> m_supportedOperations;
    QList<quint16> m_imageFormats;
    QList<quint16> m_captureFormats;
    QMap<quint16, ZvPtpCameraProperty *> m_settings;
    QList<quint16> m_supportedEvents;
    int m_readyPolls = 1001;
    int m_readyIntervalMs = 10;
    // The last LiveViewStatus read: what a Nikon answers while an exchange waits.
    bool m_lastLiveViewStatus = false;
    // At most one live-view frame request runs at a time.
    bool m_frameOutstanding = false;
};
