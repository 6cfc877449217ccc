/*
 * Adds the Flash settings to those of the general player item, along with two child objects for
 * the loading display and the cursor. The children are built on construction and can be torn down
 * and rebuilt through the virtual pair deleteCfgChilds and createCfgChilds. Both of these combine
 * the base class step with a private Flash step, in opposite order.
 */
#include "project/config/rdvconfigobjectoutputflash.h"

#include "project/config/rdvconfigchild_p.h"
#include "project/config/rdvconfigobjectoutputflashcursor.h"
#include "project/config/rdvconfigobjectoutputflashloading.h"
#include "project/config/rdvobjectconfigmaps.h"

RdvConfigObjectOutputFlash::RdvConfigObjectOutputFlash(QDomNode node)
    : RdvConfigObjectOutputPlayer(node)
{
    // Builds just the Flash children; createCfgChilds would also run the base class's creation
    // step from here.
    createFlashChilds();
}

RdvConfigObjectOutputFlash::~RdvConfigObjectOutputFlash() { deleteFlashChilds(); }

void RdvConfigObjectOutputFlash::deleteCfgChilds()
{
    // Flash children go first and the base class's children after them, the reverse of creation.
    deleteFlashChilds();
    RdvConfigObjectOutputPlayer::deleteCfgChilds();
}

void RdvConfigObjectOutputFlash::createCfgChilds()
{
    RdvConfigObjectOutputPlayer::createCfgChilds();
    createFlashChilds();
}

void RdvConfigObjectOutputFlash::createFlashChilds()
{
    // Both pointers are overwritten without a delete, so on a rebuild deleteFlashChilds has to run
    // first.
    loading = rdvBuildChild<RdvConfigObjectOutputFlashLoading>(this, "loading");
    cursor = rdvBuildChild<RdvConfigObjectOutputFlashCursor>(this, "cursor");
}

void RdvConfigObjectOutputFlash::deleteFlashChilds()
{
    // Resetting the pointers makes a second call harmless, since deleting nullptr does nothing.
    // This matters because the destructor calls this again after an earlier deleteCfgChilds.
    delete loading;
    loading = nullptr;
    delete cursor;
    cursor = nullptr;
}

int RdvConfigObjectOutputFlash::version() const { return readValueInteger("version", 9); }
void RdvConfigObjectOutputFlash::setVersion(int value) { writeValueInteger("version", value); }

int RdvConfigObjectOutputFlash::framerate() const { return readValueInteger("framerate", 50); }
void RdvConfigObjectOutputFlash::setFramerate(int value) { writeValueInteger("framerate", value); }

QString RdvConfigObjectOutputFlash::skinFile() const { return readValueString("skinfile", QString()); }
void RdvConfigObjectOutputFlash::setSkinFile(const QString &value) { writeValueString("skinfile", value); }

QString RdvConfigObjectOutputFlash::controllerFile() const { return readValueString("controllerfile", QString()); }
void RdvConfigObjectOutputFlash::setControllerFile(const QString &value) { writeValueString("controllerfile", value); }

int RdvConfigObjectOutputFlash::controllerAlpha() const { return readValueInteger("controlleralpha", 100); }
void RdvConfigObjectOutputFlash::setControllerAlpha(int value) { writeValueInteger("controlleralpha", value); }

int RdvConfigObjectOutputFlash::controllerAnchor() const { return readValueInteger("controlleranchor", 0); }
void RdvConfigObjectOutputFlash::setControllerAnchor(int value) { writeValueInteger("controlleranchor", value); }

// Two fallbacks work together: a missing value is read as the text "stage", and FlashScalingStage
// is handed to the lookup for text the map does not contain.
FlashScalingType RdvConfigObjectOutputFlash::scaling() const
{
    return zvMapValue(flashScalingTypeMap, readValueString("scaling", QStringLiteral("stage")), FlashScalingStage);
}
void RdvConfigObjectOutputFlash::setScaling(FlashScalingType value)
{
    writeValueString("scaling", zvMapText(flashScalingTypeMap, value));
}

bool RdvConfigObjectOutputFlash::networkAccess() const { return readValueInteger("networkaccess", 0) != 0; }
void RdvConfigObjectOutputFlash::setNetworkAccess(bool value) { writeValueInteger("networkaccess", value ? 1 : 0); }

// Smoothing defaults to on, unlike network access above, which has to be enabled explicitly.
bool RdvConfigObjectOutputFlash::bitmapSmoothing() const { return readValueInteger("bitmapsmoothing", 1) != 0; }
void RdvConfigObjectOutputFlash::setBitmapSmoothing(bool value) { writeValueInteger("bitmapsmoothing", value ? 1 : 0); }
