/*
 * Builds the list of input images from a node's "image" elements and handles adding and removing
 * entries.
 */
#include "project/config/rdvconfigobjectinputimages.h"

#include "project/config/rdvconfigchild_p.h"
#include "project/config/rdvconfigobjectinputimage.h"

RdvConfigObjectInputImages::RdvConfigObjectInputImages(QDomNode node)
    : ZvConfigNode(node)
{
    items = rdvBuildList<RdvConfigObjectInputImage>(this, "image");
}

RdvConfigObjectInputImage *RdvConfigObjectInputImages::addNewItem() { return rdvAppendNew(this, items, "image"); }

void RdvConfigObjectInputImages::removeItem(RdvConfigObjectInputImage *item) { rdvDetach(this, items, item); }

void RdvConfigObjectInputImages::removeAllItems()
{
    // The loop ends only because removeItem takes the first entry out of the list on each pass.
    while (!items.isEmpty())
        removeItem(items.first());
}
