#pragma once

#include "camera/sdk/zvedssdk.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

// The camera maker's SDK, simulated: N cameras with the settings the back-end reads, pictures
// drawn at run time, live view, and the switches tests need (an error per function, an unplug,
// a camera coming back). It counts every reference it hands out and every keep-alive, and
// records the calls made to it. Events reach the registered handlers through queued calls on
// the thread that owns the simulator, as the SDK calls back from the GUI thread's run loop.
class ZvEdsSdkSimulator : public QObject, public ZvEdsSdk
{
    Q_OBJECT
public:
    enum class Kind { CameraList, Camera, DirectoryItem, Stream, EvfImage };

    explicit ZvEdsSdkSimulator(int cameras, QObject *parent = nullptr);
    ~ZvEdsSdkSimulator() override;

    // The process's SDK when it is this simulator.
    static ZvEdsSdkSimulator *instance();

    // Cameras, present or not, numbered from 0.
    int cameraCount() const { return int(m_cameras.size()); }
    int addCamera();
    __EdsObject *cameraRef(int camera) const;
    bool isPresent(int camera) const;
    bool isSessionOpen(int camera) const;
    bool hasHandlers(int camera) const;
    void setModel(int camera, const QByteArray &description);
    void setSerial(int camera, const QByteArray &serial);

    // Current values and allowed values; set silently, without an event.
    quint32 propertyValue(int camera, quint32 id) const;
    void setPropertyValue(int camera, quint32 id, quint32 value);
    // More values than the SDK's record holds are allowed: the record then gets the count and
    // its first 128 values.
    void setPropertyDesc(int camera, quint32 id, const QList<qint32> &values);

    // Makes every later call of the function fail with the code (0 clears it).
    void setError(const QString &function, quint32 code);
    void clearErrors() { m_errors.clear(); }
    // Delay between the take-picture command and the new picture's event.
    void setShutterDelay(int ms) { m_shutterDelay = ms; }
    // Unplugs the camera now, or (afterBytes >= 0) during its next download, after that many
    // bytes: the download fails with "Port disconnected" and the camera leaves the list.
    void unplug(int camera, qint64 afterBytes = -1);
    void comeBack(int camera);

    // Events on demand, delivered queued.
    void sendPropertyEvent(int camera, quint32 event, quint32 propertyId, quint32 parameter = 0);
    void sendStateEvent(int camera, quint32 event, quint32 parameter = 0);
    // A new item in the camera's storage: object event with a directory item of the bytes.
    void sendObjectEvent(int camera, quint32 event, const QByteArray &bytes = QByteArray(),
                         const QByteArray &fileName = QByteArray());

    int keepAlives(int camera) const;
    int shots(int camera) const;
    // The bytes of the camera's numbered shot (from 1).
    QByteArray shotBytes(int camera, int shot) const;
    // Focus commands (0x102 and 0x103) as "command parameter" in hexadecimal, in order.
    QStringList focusCommands(int camera) const;
    // References handed out and not given back.
    int outstanding(Kind kind) const { return m_outstanding.value(int(kind), 0); }
    int outstanding() const;
    // Every call, as its name and the numbers that matter in hexadecimal ("EdsGetPropertyData 0x405").
    QStringList calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

    quint32 EdsInitializeSDK() override;
    quint32 EdsGetCameraList(__EdsObject **list) override;
    quint32 EdsGetChildCount(__EdsObject *list, quint32 *count) override;
    quint32 EdsGetChildAtIndex(__EdsObject *list, qint32 index, __EdsObject **child) override;
    quint32 EdsRelease(__EdsObject *object) override;
    quint32 EdsGetDeviceInfo(__EdsObject *camera, ZvEdsDeviceInfo *info) override;
    quint32 EdsOpenSession(__EdsObject *camera) override;
    quint32 EdsCloseSession(__EdsObject *camera) override;
    quint32 EdsSetObjectEventHandler(__EdsObject *camera, quint32 event, ZvEdsObjectEventHandler handler,
                                     void *context) override;
    quint32 EdsSetPropertyEventHandler(__EdsObject *camera, quint32 event, ZvEdsPropertyEventHandler handler,
                                       void *context) override;
    quint32 EdsSetCameraStateEventHandler(__EdsObject *camera, quint32 event, ZvEdsStateEventHandler handler,
                                          void *context) override;
    quint32 EdsSendCommand(__EdsObject *camera, quint32 command, qint32 parameter) override;
    quint32 EdsGetPropertyData(__EdsObject *camera, quint32 propertyId, qint32 param, quint32 size,
                               void *data) override;
    quint32 EdsSetPropertyData(__EdsObject *camera, quint32 propertyId, qint32 param, quint32 size,
                               const void *data) override;
    quint32 EdsGetPropertyDesc(__EdsObject *camera, quint32 propertyId, ZvEdsPropertyDesc *desc) override;
    quint32 EdsGetDirectoryItemInfo(__EdsObject *item, ZvEdsDirectoryItemInfo *info) override;
    quint32 EdsCreateMemoryStream(quint64 size, __EdsObject **stream) override;
    quint32 EdsDownload(__EdsObject *item, quint64 size, __EdsObject *stream) override;
    quint32 EdsDownloadComplete(__EdsObject *item) override;
    quint32 EdsGetPointer(__EdsObject *stream, void **pointer) override;
    quint32 EdsGetLength(__EdsObject *stream, quint64 *length) override;
    quint32 EdsCreateEvfImageRef(__EdsObject *stream, __EdsObject **image) override;
    quint32 EdsDownloadEvfImage(__EdsObject *camera, __EdsObject *image) override;

private:
    struct Camera
    {
        __EdsObject *object = nullptr;
        QByteArray model;
        QByteArray serial;
        bool present = true;
        bool session = false;
        qint64 unplugAfter = -1;
        QMap<quint32, quint32> values;
        QMap<quint32, QList<qint32>> descs;
        ZvEdsObjectEventHandler objectHandler = nullptr;
        void *objectContext = nullptr;
        ZvEdsPropertyEventHandler propertyHandler = nullptr;
        void *propertyContext = nullptr;
        ZvEdsStateEventHandler stateHandler = nullptr;
        void *stateContext = nullptr;
        int keepAlives = 0;
        int shots = 0;
        int frames = 0;
        QStringList focus;
    };

    // The failure set for the function, after recording the call.
    quint32 enter(const QString &call);
    // The camera of a reference, or -1.
    int cameraOf(__EdsObject *object) const;
    // One of the three event-handler registrations: the call recorded under its name, the
    // handler and its context stored in the camera's fields.
    template <typename Handler>
    quint32 setHandler(const char *name, __EdsObject *camera, quint32 event, Handler handler, void *context,
                       Handler Camera::*handlerField, void *Camera::*contextField);
    __EdsObject *handOut(Kind kind, __EdsObject *object);
    __EdsObject *newItem(int camera, const QByteArray &bytes, const QByteArray &fileName);
    void deliverObject(int camera, quint32 event, __EdsObject *item);
    void leave(int camera);

    QList<Camera> m_cameras;
    QSet<__EdsObject *> m_objects;
    QHash<QString, quint32> m_errors;
    QMap<int, int> m_outstanding;
    QStringList m_calls;
    int m_shutterDelay = 200;
    bool m_initialized = false;
};
