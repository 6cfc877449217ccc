#include "project/undo/zvprojectsettings.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectprojectsettings.h"
#include "project/model/zvobjectproject.h"

ZvProjectSettings::ZvProjectSettings(ZvObjectProjectSPtr project)
{
    if (project && project->config)
        setFromConfig(project->config->projectSettings);
}

void ZvProjectSettings::setFromConfig(const RdvConfigObjectProjectSettings *settings)
{
    language = settings->language();
    translateHotspotMedia = settings->translateHotspotMedia();
    translationsPath = settings->translationsPath();
    translationsNames = settings->translationsNames();
    translationsEnabled = settings->translationsEnabled();
}
