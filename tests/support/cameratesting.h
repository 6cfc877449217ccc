#pragma once

#include "camera/zvcameracontrol.h"
#include "camera/zvcameraproperty.h"

#include <QHash>
#include <QList>
#include <QVariant>

// A scriptable camera: the bytes and names it answers per object handle, the settings its
// accessors return, and how often it was polled or asked for an image.
class FakeCamera : public ZvCameraControl
{
public:
    QByteArray getImage(quint64 handle) override
    {
        imageRequests << handle;
        return bytes.value(handle);
    }
    QString getImageName(quint64 handle) override
    {
        return names.contains(handle) ? names.value(handle) : ZvCameraControl::getImageName(handle);
    }
    void downloadImageRaw(quint64 handle) override
    {
        downloads << handle;
        ZvCameraControl::downloadImageRaw(handle);
    }
    void pollEvents() override { ++polls; }
    QString getModel() override { return model; }

    ZvCameraProperty *battery() override { return settings.value(QStringLiteral("battery")); }
    ZvCameraProperty *aperature() override { return settings.value(QStringLiteral("aperature")); }
    ZvCameraProperty *shutter() override { return settings.value(QStringLiteral("shutter")); }
    ZvCameraProperty *iso() override { return settings.value(QStringLiteral("iso")); }
    ZvCameraProperty *whiteBalance() override { return settings.value(QStringLiteral("whiteBalance")); }
    ZvCameraProperty *exposureIndicate() override { return settings.value(QStringLiteral("exposureIndicate")); }

    QHash<quint64, QByteArray> bytes;
    QHash<quint64, QString> names;
    QHash<QString, ZvCameraProperty *> settings;
    QString model;
    QList<quint64> imageRequests;
    QList<quint64> downloads;
    int polls = 0;
};

// A setting that behaves as the back-ends' settings do: a user choice is written to the
// "camera" (recorded in writes) unless the camera's updating flag or the setting's own
// internal-update flag is set; a value from the camera side arrives through reportFromCamera.
class FakeCameraProperty : public ZvCameraProperty
{
public:
    explicit FakeCameraProperty(ZvCameraControl *camera, const QList<QVariant> &allowed = {},
                                const QVariant &current = QVariant(), bool readOnly = false)
        : ZvCameraProperty(camera)
        , current(current)
    {
        m_values = allowed;
        m_readOnly = readOnly;
    }

    QVariant value() override { return current; }
    bool setValue(QVariant v) override
    {
        writes << v;
        current = v;
        return true;
    }
    QString valueAsStr(QVariant v) override { return prefix + v.toString(); }
    bool sorted() override { return sortValues; }
    bool sortDecending() override { return descending; }

    void changeIndex(int ind) override
    {
        if (ind < 0 || ind >= m_values.size() || internalUpdate() || cameraUpdating())
            return;
        setCameraUpdating(true);
        setValue(m_values.at(ind));
        setCameraUpdating(false);
    }

    // The camera reports a new current value, as a back-end's poll would.
    void reportFromCamera(const QVariant &v)
    {
        setInternalUpdate(true);
        current = v;
        checkChanges();
        setInternalUpdate(false);
    }
    // The camera reports a new list of values or a new read-only state.
    void reportEnum(const QList<QVariant> &allowed, bool readOnly)
    {
        m_values = allowed;
        m_readOnly = readOnly;
        emit changedEnum();
    }

    QVariant current;
    QList<QVariant> writes;
    QString prefix;
    bool sortValues = false;
    bool descending = false;
};
