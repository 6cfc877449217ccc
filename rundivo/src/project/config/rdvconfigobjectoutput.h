#pragma once

#include "config/zvconfignode.h"

class RdvConfigObjectOutputItem;

// Element "output": one item per "htmlcss", "flash" and "qtvr" element, in document
// order. Owns the items in the list; an item taken out belongs to whoever took it.
class RdvConfigObjectOutput : public ZvConfigNode
{
    Q_OBJECT
public:
    explicit RdvConfigObjectOutput(QDomNode node);
    ~RdvConfigObjectOutput() override;

    QList<RdvConfigObjectOutputItem *> items;
};
