#include "project/undo/zvobjectsharpen.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectsharpen.h"
#include "project/model/zvobjectproject.h"

ZvObjectSharpen::ZvObjectSharpen(ZvObjectProjectSPtr project)
{
    if (!project || !project->config)
        return;
    const RdvConfigObjectSharpen *sharpen = project->config->imageProcessing->sharpen;
    enable = sharpen->enable();
    amount = sharpen->amount();
    radius = sharpen->radius();
    threshold = sharpen->threshold();
}
