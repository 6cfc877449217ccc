#include "project/undo/zvobjectlevels.h"

#include "core/zvimage.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectlevels.h"
#include "project/model/zvobjectproject.h"

ZvObjectLevels::ZvObjectLevels(ZvObjectProjectSPtr project)
{
    if (!project || !project->config)
        return;
    const RdvConfigObjectLevels *levels = project->config->imageProcessing->levels;
    enable = levels->enable();
    blackPoint = levels->blackPoint();
    whitePoint = levels->whitePoint();
    gamma = levels->gamma();
    const ZvColor neutral(levels->neutralColorRed(), levels->neutralColorGreen(), levels->neutralColorBlue(), 0);
    float temp = 0;
    float tintValue = 0;
    neutral.toTempTint(temp, tintValue);
    temperature = temp;
    tint = tintValue;
}
