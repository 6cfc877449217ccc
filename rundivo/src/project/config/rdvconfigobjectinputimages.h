#pragma once

#include "config/zvconfignode.h"

class RdvConfigObjectInputImage;

// Element "images": the listed input images in grid order. Owns its image nodes,
// also those removed from the list.
class RdvConfigObjectInputImages : public ZvConfigNode
{
    Q_OBJECT
public:
    explicit RdvConfigObjectInputImages(QDomNode node);

    RdvConfigObjectInputImage *addNewItem();
    void removeItem(RdvConfigObjectInputImage *item);
    void removeAllItems();

    QList<RdvConfigObjectInputImage *> items;
};
