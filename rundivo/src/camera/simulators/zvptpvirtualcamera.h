#pragma once

#include "camera/ptp/zvptppipe.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

// A PTP camera on the device side of the pipe seam: it reads the host's containers and answers
// with real container bytes. Switches make it misbehave the way cameras and cables do; checks
// record what a host must never do. Every member may be called from any thread.
class ZvPtpVirtualCamera : public ZvPtpPipe
{
public:
    enum class Profile { Generic, Nikon, NikonD200, Canon };
    // Malformed answers, each given once to the next run of an operation.
    enum class Hostile {
        WrongType,          // the response comes as an event container
        Length33,           // a 33-byte response
        LengthBelow12,      // a response that declares 8 bytes
        DeclaredLength4GiB, // a data phase that declares 0xFFFFFFFF bytes
        WrongTransactionID, // a stray response for another transaction first
        ShortDataSet,       // the data phase cut to half its bytes, declared as such
    };
    // A setting of the camera: its DevicePropDesc fields.
    struct Property
    {
        quint16 code = 0;
        quint16 dataType = 0;
        bool settable = true;
        // Raw value bytes as on the wire.
        QByteArray defaultValue;
        QByteArray value;
        // 0 none, 1 range, 2 enumeration.
        quint8 form = 0;
        QList<QByteArray> values; // range: minimum, maximum, step
    };

    explicit ZvPtpVirtualCamera(Profile profile = Profile::Generic, int maxPacketSize = 512);
    ~ZvPtpVirtualCamera() override;

    static QString profileKind(Profile profile);

    // The pipe.
    int maxPacketSize() const override { return m_maxPacketSize; }
    Status bulkOut(const char *data, int size, int timeoutMs) override;
    Status bulkIn(char *buffer, int maxSize, int *received, int timeoutMs) override;
    Status interruptIn(char *buffer, int maxSize, int *received, int timeoutMs) override;
    Status cancelTransaction(quint32 transactionID, int timeoutMs) override;
    Status deviceStatus(quint16 *code, int timeoutMs) override;

    // Identity and settings.
    Profile profile() const { return m_profile; }
    QString manufacturer() const;
    QString model() const;
    void setManufacturer(const QString &text);
    void setModel(const QString &text);
    void setOperations(const QList<quint16> &codes);
    QList<quint16> operations() const;
    void setProperty(const Property &property);
    void removeProperty(quint16 code);
    QByteArray propertyValue(quint16 code) const;
    // The whole setting; a code the camera lacks gives a setting with code 0.
    Property property(quint16 code) const;

    // Pictures.
    void setFilename(const QString &name);
    // Adds padding to every picture up to this many bytes (0: the JPEG as drawn).
    void setImageSize(qint64 bytes);
    // Every shot sends these bytes in place of a drawn picture (empty: drawn again), so a run can
    // carry full-size pictures without drawing one per shot.
    void setPicture(const QByteArray &bytes);
    // The picture of shot number n (from 1), as GetObject sends it.
    QByteArray imageBytes(int shot) const;
    static QByteArray drawJpeg(int number, int width, int height);
    int shotCount() const;

    // Live view.
    void setLiveViewHeaderSize(int bytes);
    void setLiveViewFrameSize(int bytes);
    void setBusyPolls(int polls);
    void setLiveViewProhibition(quint32 bits);
    bool inLiveView() const;

    // Switches.
    void setResponse(quint16 operation, quint16 response);
    void setSilent(quint16 operation, bool silent = true);
    void setDelay(int ms);
    void setBusyForever(bool busy);
    void setHostile(quint16 operation, Hostile kind);
    // The device leaves the bus after this many bytes of the next data-in phase.
    void unplugAfterDataBytes(qint64 bytes);
    void unplug();
    // A bulk-in transfer under way when the device leaves fails only this many milliseconds
    // later, so that the host hears of the loss on the interrupt pipe first.
    void setUnplugLag(int ms);
    // The next data-in phase stops after this many bytes and sends nothing more until the
    // host cancels the transaction.
    void stallDataAfterBytes(qint64 bytes);
    // After a cancel the device status answers Device Busy this many times, then OK.
    void setCancelBusyPolls(int polls);
    bool isUnplugged() const { return m_unplugged; }
    void externalShot();
    // Refuses the n-th trigger (counted from the first, see triggerCount) with this response.
    void refuseTrigger(int n, quint16 response);
    int triggerCount() const;
    void setNeverDeliver(bool never);
    void raiseEvent(quint16 code, const QList<quint32> &params = {});

    // Checks on the host.
    QStringList hostErrors() const;
    // Every container received, in order.
    QList<QByteArray> receivedContainers() const;
    QList<quint16> receivedOperations() const;
    // The size of every bulk-out transfer, zero-length packets included.
    QList<int> bulkOutSizes() const;
    // The transaction ids of the cancel requests, and how often the status was asked.
    QList<quint32> cancelRequests() const;
    int statusRequests() const;
    void clearRecords();

private:
    struct Message
    {
        // A data phase goes as its header and its payload, shared with the picture, not copied.
        QByteArray bytes;
        QByteArray body;
        qint64 size() const { return bytes.size() + body.size(); }
        qint64 offset = 0;
        bool dataPhase = false;
        bool zlpPending = false;
        std::chrono::steady_clock::time_point readyAt;
    };

    void setupProfile();
    void receive(const QByteArray &container);
    void runCommand(quint16 code, quint32 transactionID, const QList<quint32> &params, const QByteArray &data);
    quint16 handle(quint16 code, const QList<quint32> &params, const QByteArray &data, QByteArray &replyData,
                   QList<quint32> &replyParams);
    void queueAnswer(quint16 code, quint32 transactionID, quint16 response, const QList<quint32> &replyParams,
                     const QByteArray &replyData);
    void queueMessage(const QByteArray &bytes, bool dataPhase, const QByteArray &body = {});
    void queueEventLocked(quint16 code, const QList<quint32> &params);
    void addObjectLocked(bool viaInterrupt);
    QByteArray deviceInfoLocked() const;
    QByteArray pictureLocked(int shot) const;
    QByteArray propDescLocked(const Property &property) const;
    bool isCaptureOperation(quint16 code) const;
    bool nikonQueue() const { return m_profile == Profile::Nikon || m_profile == Profile::NikonD200; }

    const Profile m_profile;
    const int m_maxPacketSize;
    mutable std::mutex m_mutex;
    std::condition_variable m_bulkReady;
    std::condition_variable m_eventReady;
    std::atomic<bool> m_unplugged{ false };

    QString m_manufacturer;
    QString m_model;
    QList<quint16> m_operations;
    QList<quint16> m_events;
    QMap<quint16, Property> m_properties;

    // Host to device.
    QByteArray m_incoming;
    bool m_awaitingZlp = false;
    // A command waiting for its data-out phase.
    bool m_commandOpen = false;
    quint16 m_openCode = 0;
    quint32 m_openTransaction = 0;
    QList<quint32> m_openParams;
    // A transaction whose response the host has not read.
    bool m_responsePending = false;
    bool m_sessionOpen = false;
    quint32 m_lastTransactionID = 0;

    // Device to host.
    std::deque<Message> m_bulkQueue;
    std::deque<QByteArray> m_eventQueue;
    std::deque<QByteArray> m_heldEvents;
    bool m_inCommand = false;
    qint64 m_unplugAfter = -1;
    int m_unplugLagMs = 0;
    qint64 m_stallAfter = -1;
    bool m_stalled = false;
    int m_cancelBusyPolls = 2;
    int m_cancelBusyLeft = 0;
    // Cancelled and not yet reported ready: a command now is the host's fault.
    bool m_cancelling = false;
    QList<quint32> m_cancels;
    int m_statusRequests = 0;

    // Objects and captures.
    QString m_filename = QStringLiteral("DSC_%1.JPG");
    qint64 m_imageSize = 0;
    mutable int m_pictureShot = 0;
    mutable qint64 m_pictureSize = -1;
    mutable QByteArray m_picture;
    QByteArray m_givenPicture;
    QHash<quint32, int> m_objects; // handle -> shot number
    int m_shots = 0;
    int m_triggers = 0;
    int m_refuseTrigger = 0;
    quint16 m_refuseResponse = 0;
    bool m_neverDeliver = false;
    QList<QPair<quint16, quint32>> m_nikonEvents;

    // Live view.
    bool m_liveView = false;
    int m_liveViewHeader = 384;
    int m_liveViewFrameSize = 0;
    int m_busyPolls = 0;
    int m_busyLeft = 0;
    bool m_busyForever = false;
    int m_frames = 0;

    QHash<quint16, quint16> m_responses;
    QSet<quint16> m_silent;
    QHash<quint16, Hostile> m_hostile;
    int m_delayMs = 0;

    QStringList m_hostErrors;
    QList<QByteArray> m_received;
    QList<int> m_bulkOutSizes;
};
