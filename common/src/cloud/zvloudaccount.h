#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QSharedPointer>
#include <QString>

// One cloud account the user may publish to, read from the service's JSON.
class ZvloudAccount : public QObject
{
    Q_OBJECT
public:
    bool parseFromJson(const QJsonObject &object);
    // The body of the account's limits request; values beyond 32 bits are clamped.
    void parseLimits(const QJsonObject &object);

    QString id;
    QString accountName;
    QString accountLabel;
    QString folder;
    QDateTime created;
    qint64 storageUsage = 0;
    qint64 storageLimit = 0;
    int totalPlans = 0;
    int activePlans = 0;
    int userLimit = 0;
    int userUsage = 0;
    int projectUsage = 0;
    int projectLimit = 0;

signals:
    void accountLimitsUpdated(qint64 usage, qint64 limit);
};

using ZvloudAccountSPtr = QSharedPointer<ZvloudAccount>;
