#include "project/config/rdvconfigobjectimageprocessing.h"

#include "project/config/rdvconfigchild_p.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectguide.h"
#include "project/config/rdvconfigobjectlevels.h"
#include "project/config/rdvconfigobjectmasks.h"
#include "project/config/rdvconfigobjectsharpen.h"
#include "project/config/rdvconfigobjecttransform.h"

RdvConfigObjectImageProcessing::RdvConfigObjectImageProcessing(QDomNode node)
    : ZvConfigNode(node)
{
    createCfgChilds();
}

RdvConfigObjectImageProcessing::~RdvConfigObjectImageProcessing() { deleteCfgChilds(); }

void RdvConfigObjectImageProcessing::deleteCfgChilds()
{
    delete crop;
    crop = nullptr;
    delete levels;
    levels = nullptr;
    delete sharpen;
    sharpen = nullptr;
    delete masks;
    masks = nullptr;
    delete transform;
    transform = nullptr;
    qDeleteAll(guides);
    guides.clear();
}

void RdvConfigObjectImageProcessing::createCfgChilds()
{
    crop = rdvBuildChild<RdvConfigObjectCrop>(this, "crop");
    levels = rdvBuildChild<RdvConfigObjectLevels>(this, "levels");
    sharpen = rdvBuildChild<RdvConfigObjectSharpen>(this, "sharpen");
    masks = rdvBuildChild<RdvConfigObjectMasks>(this, "masks");
    transform = rdvBuildChild<RdvConfigObjectTransform>(this, "transform");
    guides = rdvBuildList<RdvConfigObjectGuide>(this, "guide");
}

QDateTime (*RdvConfigObjectImageProcessing::clock)() = nullptr;

void RdvConfigObjectImageProcessing::modified() { setLastModified(clock ? clock() : QDateTime::currentDateTime()); }

RdvConfigObjectGuide *RdvConfigObjectImageProcessing::addNewGuide() { return rdvAppendNew(this, guides, "guide"); }

RdvConfigObjectGuide *RdvConfigObjectImageProcessing::getGuideById(const QString &id) const
{
    for (RdvConfigObjectGuide *guide : guides) {
        if (guide->id() == id)
            return guide;
    }
    return nullptr;
}

void RdvConfigObjectImageProcessing::removeGuide(RdvConfigObjectGuide *guide) { rdvDetach(this, guides, guide); }

QDateTime RdvConfigObjectImageProcessing::lastModified() const
{
    return readValueDateTime("lastmodified", QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
}
void RdvConfigObjectImageProcessing::setLastModified(const QDateTime &value)
{
    writeValueDateTime("lastmodified", value);
}
