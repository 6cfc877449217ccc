/*
 * Fills an account from two answers of the service: parseFromJson reads an entry of the account
 * list, parseLimits the separate limits answer with its usage figures. Both overwrite the fields
 * in place, so holders of the shared account see the new values.
 */
#include "cloud/zvloudaccount.h"

#include "cloud/zvloudproject.h"

bool ZvloudAccount::parseFromJson(const QJsonObject &object)
{
    using namespace ZvloudJson;
    id = object.value(QStringLiteral("_id")).toString();
    accountName = object.value(QStringLiteral("accountName")).toString();
    accountLabel = object.value(QStringLiteral("accountLabel")).toString();
    folder = object.value(QStringLiteral("folder")).toString();
    created = dateTime(object.value(QStringLiteral("created")));
    // Without "limits" the earlier figures stay, so refreshing the list does not reset what
    // parseLimits has read.
    if (object.contains(QStringLiteral("limits"))) {
        const QJsonObject limits = object.value(QStringLiteral("limits")).toObject();
        storageLimit = int64(limits.value(QStringLiteral("storage")));
        projectLimit = int32(limits.value(QStringLiteral("projectLimit")));
        activePlans = int32(limits.value(QStringLiteral("activePlans")));
        totalPlans = int32(limits.value(QStringLiteral("totalPlans")));
    }
    return true;
}

void ZvloudAccount::parseLimits(const QJsonObject &object)
{
    using namespace ZvloudJson;
    const QJsonObject storage = object.value(QStringLiteral("storage")).toObject();
    storageUsage = int64(storage.value(QStringLiteral("usage")));
    storageLimit = int64(storage.value(QStringLiteral("limit")));
    const QJsonObject projects = object.value(QStringLiteral("projects")).toObject();
    projectUsage = clampedInt32(projects.value(QStringLiteral("usage")));
    projectLimit = clampedInt32(projects.value(QStringLiteral("limit")));
    const QJsonObject user = object.value(QStringLiteral("user")).toObject();
    userUsage = clampedInt32(user.value(QStringLiteral("usage")));
    userLimit = clampedInt32(user.value(QStringLiteral("limit")));
    // Emitted last, so a slot that reads the project and user counts finds them renewed too. It
    // fires even when nothing changed.
    emit accountLimitsUpdated(storageUsage, storageLimit);
}
