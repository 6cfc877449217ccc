#pragma once

#include "project/model/zvundoproperties.h"

#include <QString>
#include <QVariantMap>

class RdvConfigObjectProjectSettings;

// The language and translation settings of a project as one edit record.
class ZvProjectSettings
{
public:
    // Empty fields for a null project or one without a file.
    explicit ZvProjectSettings(ZvObjectProjectSPtr project = {});
    void setFromConfig(const RdvConfigObjectProjectSettings *settings);

    QString language;
    bool translateHotspotMedia = true;
    QString translationsPath;
    QVariantMap translationsNames;
    QVariantMap translationsEnabled;
};
