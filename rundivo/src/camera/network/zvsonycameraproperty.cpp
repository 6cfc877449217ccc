/*
 * Keeps one camera setting in step from two sides: a choice made here leaves as a "set" command,
 * and what the camera reports comes in through parseFromEvent or setInternalValue. While a command
 * is pending the internal-update flag is up, and changeIndex drops choices until the reply or the
 * time limit lowers it.
 */
#include "camera/network/zvsonycameraproperty.h"
#include "camera/network/zvsonylog.h"

#include "camera/network/zvsonycameracontrol.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QNetworkReply>
#include <QTimer>

ZvSonyCameraProperty::ZvSonyCameraProperty(ZvSonyCameraControl *camera, QString name)
    : ZvCameraProperty(camera)
    , m_sonyCamera(camera)
    , m_name(std::move(name))
{
}

ZvSonyCameraProperty::~ZvSonyCameraProperty() = default;

QVariant ZvSonyCameraProperty::value() { return m_current; }

bool ZvSonyCameraProperty::setValue(QVariant value)
{
    if (value == m_current)
        return false;
    QNetworkReply *reply = m_sonyCamera->sendCommand(
        QStringLiteral("set") + m_name, QJsonArray{ QJsonValue::fromVariant(value) }, QStringLiteral("1.0"));
    if (!reply)
        return false;
    setInternalUpdate(true);
    // The new value counts as current before the camera answers, so a later event that repeats it
    // emits no changedValue.
    m_current = value;
    const quint64 pending = ++m_pendingSet;
    connect(reply, &QNetworkReply::finished, this, [this, reply, pending] {
        m_sonyCamera->handleReply(reply);
        releasePendingSet(pending);
    });
    // A camera that never answers must not lock the setting for good.
    QTimer::singleShot(ZvSonyCameraControl::timings().setReleaseMs, this,
                       [this, pending] { releasePendingSet(pending); });
    return true;
}

void ZvSonyCameraProperty::releasePendingSet(quint64 pending)
{
    // With commands 1 and 2 sent, the reply to 1 finds the counter at 2 and leaves the flag up for
    // the second.
    if (pending == m_pendingSet)
        setInternalUpdate(false);
}

void ZvSonyCameraProperty::parseFromEvent(QJsonObject entry, QString candidatesKey, QString currentKey, bool prepend)
{
    if (!candidatesKey.isEmpty()) {
        QList<QVariant> values;
        const QJsonArray candidates = entry.value(candidatesKey).toArray();
        for (const QJsonValue &candidate : candidates) {
            if (prepend)
                values.prepend(candidate.toString());
            else
                values.append(candidate.toString());
        }
        // An event without this key gives an empty array, which empties the list as well.
        m_values = values;
    }
    if (!currentKey.isEmpty()) {
        const QVariant current(entry.value(currentKey).toString());
        if (current != m_current) {
            m_current = current;
            emit changedValue(current);
        }
    }
    m_readOnly = !m_sonyCamera->availableApiList().contains(QStringLiteral("set") + m_name);
    emit changedEnum();
}

void ZvSonyCameraProperty::setInternalValue(QVariant value)
{
    if (value == m_current)
        return;
    m_current = value;
    emit changedValue(value);
}

void ZvSonyCameraProperty::changeIndex(int ind)
{
    if (ind < 0 || internalUpdate())
        return;
    if (cameraUpdating()) {
        qCDebug(zvSonyCameraLog) << "is updateing";
        return;
    }
    // Covers the setValue call below, so a change that comes back into this slot meanwhile is
    // dropped by the check above.
    setCameraUpdating(true);
    emit m_sonyCamera->debugLog(QStringLiteral("change idx: %1").arg(ind));
    if (ind < m_values.size())
        setValue(m_values.at(ind));
    setCameraUpdating(false);
}
