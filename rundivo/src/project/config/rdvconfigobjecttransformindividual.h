/*
 * Interface to one image's offset, created, owned and looked up by RdvConfigObjectTransform.
 */
#pragma once

#include "config/zvconfignode.h"

// Element "individualtransform": the offset of one image of the grid.
class RdvConfigObjectTransformIndividual : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(int column READ column WRITE setColumn)
    Q_PROPERTY(int row READ row WRITE setRow)
    Q_PROPERTY(int state READ state WRITE setState)
    Q_PROPERTY(int offX READ offX WRITE setOffX)
    Q_PROPERTY(int offY READ offY WRITE setOffY)
public:
    explicit RdvConfigObjectTransformIndividual(QDomNode node);

    // Declared before row, whereas the lookup in RdvConfigObjectTransform takes row first; mixing
    // them up would still compile, as both are int.
    int column() const;
    void setColumn(int value);
    int row() const;
    void setRow(int value);
    int state() const;
    void setState(int value);
    int offX() const;
    void setOffX(int value);
    int offY() const;
    void setOffY(int value);
};
