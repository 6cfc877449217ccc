/*
 * Combines the loading display's own switches with three child objects for text, bar and image.
 * The constructor builds the children and the destructor removes them, using the same virtual pair
 * that serves for a rebuild.
 */
#include "project/config/rdvconfigobjectoutputflashloading.h"

#include "project/config/rdvconfigchild_p.h"
#include "project/config/rdvconfigobjectoutputflashloadbar.h"
#include "project/config/rdvconfigobjectoutputflashloadimage.h"
#include "project/config/rdvconfigobjectoutputflashloadtext.h"

RdvConfigObjectOutputFlashLoading::RdvConfigObjectOutputFlashLoading(QDomNode node)
    : ZvConfigNode(node)
{
    // During construction a virtual call resolves to this class's version, so an override in a
    // derived class would not run here.
    createCfgChilds();
}

RdvConfigObjectOutputFlashLoading::~RdvConfigObjectOutputFlashLoading() { deleteCfgChilds(); }

void RdvConfigObjectOutputFlashLoading::deleteCfgChilds()
{
    // Each pointer is cleared after its delete, so the destructor can run this again after an
    // explicit call.
    delete text;
    text = nullptr;
    delete bar;
    bar = nullptr;
    delete image;
    image = nullptr;
}

void RdvConfigObjectOutputFlashLoading::createCfgChilds()
{
    // Existing children are not deleted first; call deleteCfgChilds before rebuilding.
    text = rdvBuildChild<RdvConfigObjectOutputFlashLoadText>(this, "text");
    bar = rdvBuildChild<RdvConfigObjectOutputFlashLoadBar>(this, "bar");
    image = rdvBuildChild<RdvConfigObjectOutputFlashLoadImage>(this, "image");
}

bool RdvConfigObjectOutputFlashLoading::enabled() const { return readValueInteger("enabled", 0) != 0; }
void RdvConfigObjectOutputFlashLoading::setEnabled(bool value) { writeValueInteger("enabled", value ? 1 : 0); }

int RdvConfigObjectOutputFlashLoading::anchor() const { return readValueInteger("anchor", 0); }
void RdvConfigObjectOutputFlashLoading::setAnchor(int value) { writeValueInteger("anchor", value); }

bool RdvConfigObjectOutputFlashLoading::hideAboutBox() const { return readValueInteger("hideaboutbox", 0) != 0; }
void RdvConfigObjectOutputFlashLoading::setHideAboutBox(bool value)
{
    writeValueInteger("hideaboutbox", value ? 1 : 0);
}
