#include "project/undo/zvobjectmasks.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectmasks.h"
#include "project/model/zvobjectproject.h"

ZvObjectMasks::ZvObjectMasks(ZvObjectProjectSPtr project)
{
    if (!project || !project->config)
        return;
    const RdvConfigObjectMasks *masks = project->config->imageProcessing->masks;
    enable = masks->enable();
    feather = masks->feather();
    color = masks->color();
    top = masks->maskTop();
    bottom = masks->maskBottom();
    left = masks->maskLeft();
    right = masks->maskRight();
}
