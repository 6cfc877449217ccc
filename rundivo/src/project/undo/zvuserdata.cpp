#include "project/undo/zvuserdata.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectuserdata.h"
#include "project/model/zvobjectproject.h"

ZvUserdata::ZvUserdata(ZvObjectProjectSPtr project)
{
    if (!project || !project->config)
        return;
    const RdvConfigObjectUserdata *userdata = project->config->userdata;
    title = userdata->title();
    description = userdata->description();
    author = userdata->author();
    datetime = userdata->dateTime();
    copyright = userdata->copyright();
    source = userdata->source();
    information = userdata->information();
    comment = userdata->comment();
}
