/*
 * Looks under the written spelling first and then under the other, so the default applies only
 * when neither exists.
 */
#include "system/zvgeneralsettings.h"

#include <QSettings>

namespace {

QString written(const QString &key) { return QStringLiteral("general/") + key; }

QString readBack(const QString &key) { return QStringLiteral("General/") + key; }

} // namespace

QVariant zvGeneralSetting(const QString &key, const QVariant &defaultValue)
{
    const QSettings settings;
    if (settings.contains(written(key)))
        return settings.value(written(key));
    return settings.value(readBack(key), defaultValue);
}

void zvSetGeneralSetting(const QString &key, const QVariant &value)
{
    QSettings settings;
    // Removed before writing: where a store treats both spellings as one key, the new value
    // survives.
    settings.remove(readBack(key));
    settings.setValue(written(key), value);
}
