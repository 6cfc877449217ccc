#pragma once

#include "config/zvconfignode.h"

// Element "crop": the crop rectangle, its background and the rotation of the input images.
class RdvConfigObjectCrop : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(bool enable READ enable WRITE setEnable)
    Q_PROPERTY(int xpos READ xpos WRITE setXpos)
    Q_PROPERTY(int ypos READ ypos WRITE setYpos)
    Q_PROPERTY(int width READ width WRITE setWidth)
    Q_PROPERTY(int height READ height WRITE setHeight)
    Q_PROPERTY(QColor bgColor READ bgColor WRITE setBgColor)
    Q_PROPERTY(bool bgTransparent READ bgTransparent WRITE setBgTransparent)
    Q_PROPERTY(int orientation READ orientation WRITE setOrientation)
public:
    explicit RdvConfigObjectCrop(QDomNode node);

    bool enable() const;
    void setEnable(bool value);
    int xpos() const;
    void setXpos(int value);
    int ypos() const;
    void setYpos(int value);
    int width() const;
    void setWidth(int value);
    int height() const;
    void setHeight(int value);
    QColor bgColor() const;
    void setBgColor(const QColor &value);
    bool bgTransparent() const;
    void setBgTransparent(bool value);
    int orientation() const;
    void setOrientation(int value);
};
