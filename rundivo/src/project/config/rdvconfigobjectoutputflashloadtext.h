/*
 * Declares the text settings that RdvConfigObjectOutputFlashLoading holds as its text child.
 */
#pragma once

#include "config/zvconfignode.h"

// Element "text" of a Flash item's loading display.
class RdvConfigObjectOutputFlashLoadText : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(int left READ left WRITE setLeft)
    Q_PROPERTY(int top READ top WRITE setTop)
    Q_PROPERTY(QColor color READ color WRITE setColor)
public:
    explicit RdvConfigObjectOutputFlashLoadText(QDomNode node);

    // The wording itself is not a setting here, just its placement and colour.
    int left() const;
    void setLeft(int value);
    int top() const;
    void setTop(int value);
    QColor color() const;
    void setColor(const QColor &value);
};
