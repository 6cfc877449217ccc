#include "project/undo/zvobjectinput.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectinput.h"
#include "project/model/zvobjectproject.h"

ZvObjectInput::ZvObjectInput(ZvObjectProjectSPtr project)
{
    if (!project || !project->config)
        return;
    const RdvConfigObjectInput *input = project->config->input;
    columns = input->columns();
    rows = input->rows();
    states = input->states();
    animations = input->animations();
    inputType = input->inputType();
    sequencePattern = input->sequencePattern();
    modelFilename = input->modelFilename();
}
