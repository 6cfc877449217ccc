#include "project/undo/zvobjectcrop.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/model/zvobjectproject.h"

ZvObjectCrop::ZvObjectCrop(ZvObjectProjectSPtr project)
{
    if (!project || !project->config)
        return;
    const RdvConfigObjectCrop *crop = project->config->imageProcessing->crop;
    enable = crop->enable();
    x = crop->xpos();
    y = crop->ypos();
    width = crop->width();
    height = crop->height();
    orientation = crop->orientation();
    backgroundColor = crop->bgColor();
    backgroundTransparent = crop->bgTransparent();
}
