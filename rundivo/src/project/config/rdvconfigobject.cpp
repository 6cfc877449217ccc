/*
 * Gives the root node of a project its section nodes and manages their lifetime. Construction
 * finds or appends an element for each section, so the section pointers are set from then on and a
 * document lacking some sections gains empty ones. deleteCfgChilds() frees the nodes.
 */
#include "project/config/rdvconfigobject.h"

#include "project/config/rdvconfigchild_p.h"
#include "project/config/rdvconfigobjectcontrol.h"
#include "project/config/rdvconfigobjecthotspots.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectinput.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectprojectsettings.h"

RdvConfigObject::RdvConfigObject(QDomNode node)
    : ZvConfigProject(node)
{
    createCfgChilds();
}

RdvConfigObject::~RdvConfigObject() { deleteCfgChilds(); }

// Each pointer is set to null after its delete, so a second call, such as the one from the
// destructor, does no harm.
void RdvConfigObject::deleteCfgChilds()
{
    delete projectSettings;
    projectSettings = nullptr;
    delete input;
    input = nullptr;
    delete control;
    control = nullptr;
    delete userdata;
    userdata = nullptr;
    delete imageProcessing;
    imageProcessing = nullptr;
    delete output;
    output = nullptr;
    delete hotspots;
    hotspots = nullptr;
}

// Overwrites the pointers without freeing what they held, so deleteCfgChilds() has to run before
// any repeated call; otherwise the old nodes stay alive as children of the root.
void RdvConfigObject::createCfgChilds()
{
    projectSettings = rdvBuildChild<RdvConfigObjectProjectSettings>(this, "projectsettings");
    input = rdvBuildChild<RdvConfigObjectInput>(this, "input");
    control = rdvBuildChild<RdvConfigObjectControl>(this, "control");
    userdata = rdvBuildChild<RdvConfigObjectUserdata>(this, "userdata");
    imageProcessing = rdvBuildChild<RdvConfigObjectImageProcessing>(this, "imageprocessing");
    output = rdvBuildChild<RdvConfigObjectOutput>(this, "output");
    hotspots = rdvBuildChild<RdvConfigObjectHotspots>(this, "hotspots");
}

QString RdvConfigObject::filename() const { return readValueString("filename", QString()); }
void RdvConfigObject::setFilename(const QString &value) { writeValueString("filename", value); }

QString RdvConfigObject::basePath() const { return readValueString("basepath", QString()); }
void RdvConfigObject::setBasePath(const QString &value) { writeValueString("basepath", value); }
