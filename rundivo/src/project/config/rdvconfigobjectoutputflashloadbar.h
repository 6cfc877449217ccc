/*
 * Declares the bar settings that RdvConfigObjectOutputFlashLoading holds as its bar child.
 */
#pragma once

#include "config/zvconfignode.h"

// Element "bar" of a Flash item's loading display.
class RdvConfigObjectOutputFlashLoadBar : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(int left READ left WRITE setLeft)
    Q_PROPERTY(int top READ top WRITE setTop)
    Q_PROPERTY(int width READ width WRITE setWidth)
    Q_PROPERTY(int height READ height WRITE setHeight)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor backColor READ backColor WRITE setBackColor)
public:
    explicit RdvConfigObjectOutputFlashLoadBar(QDomNode node);

    int left() const;
    void setLeft(int value);
    int top() const;
    void setTop(int value);
    // Size is stored as width and height, not as right and bottom edges, so moving the bar with
    // setLeft or setTop keeps its size.
    int width() const;
    void setWidth(int value);
    int height() const;
    void setHeight(int value);
    // QColor carries alpha as well, so transparency needs no separate property.
    QColor color() const;
    void setColor(const QColor &value);
    QColor backColor() const;
    void setBackColor(const QColor &value);
};
