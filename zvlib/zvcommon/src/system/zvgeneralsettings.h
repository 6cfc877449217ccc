#pragma once

#include <QString>
#include <QVariant>

// General settings, stored as "general/<key>". Linux keeps settings in INI files, which give the
// group back as "General" in the next run: both spellings are read, and a write drops the other.
QVariant zvGeneralSetting(const QString &key, const QVariant &defaultValue = QVariant());
void zvSetGeneralSetting(const QString &key, const QVariant &value);
