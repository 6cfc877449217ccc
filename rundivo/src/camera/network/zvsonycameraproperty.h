#pragma once

#include "camera/zvcameraproperty.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>

class ZvSonyCameraControl;

// One setting of a network camera. Its values and current value come from the camera's events;
// a new value goes out with the camera's "set" command for the setting.
class ZvSonyCameraProperty : public ZvCameraProperty
{
    Q_OBJECT
public:
    ZvSonyCameraProperty(ZvSonyCameraControl *camera, QString name);
    ~ZvSonyCameraProperty() override;

    bool setValue(QVariant value) override;
    QVariant value() override;

    // Takes one event entry: the candidates (reversed when prepend is set), the current value,
    // and the read-only state from the camera's available methods.
    void parseFromEvent(QJsonObject entry, QString candidatesKey, QString currentKey, bool prepend);
    // The camera's side reports a value.
    void setInternalValue(QVariant value);

    QString name() const { return m_name; }

public slots:
    void changeIndex(int ind) override;

private:
    void releasePendingSet(quint64 pending);

    QVariant m_current;
    ZvSonyCameraControl *m_sonyCamera;
    QString m_name;
    // Counts the "set" commands, so that a late answer or time limit frees only its own.
    quint64 m_pendingSet = 0;
};
