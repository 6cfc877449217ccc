#pragma once

#include "config/zvconfignode.h"

// Element "pointitem": the marker position of a point hotspot in one image.
class RdvConfigObjectHotspotPointItem : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(int column READ column WRITE setColumn)
    Q_PROPERTY(int row READ row WRITE setRow)
    Q_PROPERTY(int state READ state WRITE setState)
    Q_PROPERTY(int xpos READ xpos WRITE setXpos)
    Q_PROPERTY(int ypos READ ypos WRITE setYpos)
public:
    explicit RdvConfigObjectHotspotPointItem(QDomNode node);

    int column() const;
    void setColumn(int value);
    int row() const;
    void setRow(int value);
    int state() const;
    void setState(int value);
    int xpos() const;
    void setXpos(int value);
    int ypos() const;
    void setYpos(int value);
};
