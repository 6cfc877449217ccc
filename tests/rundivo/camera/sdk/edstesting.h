#pragma once

#include "camera/sdk/zvcameracontrolcanon.h"
#include "camera/simulators/zvedssdksimulator.h"
#include "camera/zvcameralistupdates.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <memory>

// The SDK's debug messages ("rundivo.camera.sdk"), gathered while an instance lives.
class EdsDebugMessages
{
public:
    EdsDebugMessages()
    {
        current() = this;
        m_previous = qInstallMessageHandler(&EdsDebugMessages::handle);
    }
    ~EdsDebugMessages()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    QStringList messages() const
    {
        QMutexLocker lock(&m_mutex);
        return m_messages;
    }
    int count(const QString &start) const
    {
        int n = 0;
        for (const QString &message : messages())
            n += message.startsWith(start) ? 1 : 0;
        return n;
    }

private:
    static EdsDebugMessages *&current()
    {
        static EdsDebugMessages *instance = nullptr;
        return instance;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        EdsDebugMessages *self = current();
        if (self && context.category && QByteArray(context.category) == "rundivo.camera.sdk") {
            QMutexLocker lock(&self->m_mutex);
            self->m_messages << message;
            return;
        }
        if (self && self->m_previous)
            self->m_previous(type, context, message);
    }

    mutable QMutex m_mutex;
    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};

// The process's SDK simulator, chosen as the application chooses it.
inline ZvEdsSdkSimulator *edsSimulator(const QByteArray &cameras = "sdk")
{
    if (!ZvEdsSdk::instance()) {
        qputenv("RUNDIVO_SIMULATED_CAMERAS", cameras);
        ZvEdsSdk::choose();
    }
    return ZvEdsSdkSimulator::instance();
}

// A camera of its own for one test: a fresh simulated camera and its object, outside the list.
struct EdsRig
{
    EdsRig()
    {
        sim = edsSimulator();
        number = sim->addCamera();
        sim->setShutterDelay(0);
        sim->clearErrors();
        camera = std::make_unique<ZvCameraControlCanon>(takeReference());
    }
    // A reference handed out as the list update gets it: the camera object gives it back.
    __EdsObject *takeReference() const
    {
        __EdsObject *list = nullptr;
        quint32 count = 0;
        __EdsObject *reference = nullptr;
        if (sim->EdsGetCameraList(&list) == ZvEds::Ok && sim->EdsGetChildCount(list, &count) == ZvEds::Ok) {
            for (quint32 index = 0; index < count; ++index) {
                __EdsObject *child = nullptr;
                sim->EdsGetChildAtIndex(list, qint32(index), &child);
                if (child == sim->cameraRef(number))
                    reference = child;
                else if (child)
                    sim->EdsRelease(child);
            }
        }
        if (list)
            sim->EdsRelease(list);
        return reference;
    }
    ~EdsRig()
    {
        camera.reset();
        sim->clearErrors();
    }
    // The calls made to the SDK since the last clearCalls, without the keep-alives of the timer.
    QStringList calls() const
    {
        QStringList out;
        for (const QString &call : sim->calls())
            if (call != QLatin1String("EdsSendCommand 0x1 0x0"))
                out << call;
        return out;
    }

    ZvEdsSdkSimulator *sim = nullptr;
    int number = -1;
    std::unique_ptr<ZvCameraControlCanon> camera;
};
