/*
 * Declares the mask settings together with the collection of polygon entries. Scalars are Qt
 * properties, while the polygons are reached through a public list and the methods that maintain
 * it.
 */
#pragma once

#include "config/zvconfignode.h"

// A forward declaration is enough for the pointers here; code that uses a polygon's members must
// include its header.
class RdvConfigObjectMaskPoly;

// Element "masks": mask settings and the mask polygons. Removed polygon nodes stay
// Qt children of this node.
class RdvConfigObjectMasks : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(bool enable READ enable WRITE setEnable)
    Q_PROPERTY(int feather READ feather WRITE setFeather)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(bool maskTop READ maskTop WRITE setMaskTop)
    Q_PROPERTY(bool maskBottom READ maskBottom WRITE setMaskBottom)
    Q_PROPERTY(bool maskLeft READ maskLeft WRITE setMaskLeft)
    Q_PROPERTY(bool maskRight READ maskRight WRITE setMaskRight)
public:
    explicit RdvConfigObjectMasks(QDomNode node);

    bool enable() const;
    void setEnable(bool value);
    int feather() const;
    void setFeather(int value);
    QColor color() const;
    void setColor(const QColor &value);
    bool maskTop() const;
    void setMaskTop(bool value);
    bool maskBottom() const;
    void setMaskBottom(bool value);
    bool maskLeft() const;
    void setMaskLeft(bool value);
    bool maskRight() const;
    void setMaskRight(bool value);

    RdvConfigObjectMaskPoly *addNewPolygon();
    // Returns a pointer to the listed object itself, not a copy, so changes made through it affect
    // this configuration.
    RdvConfigObjectMaskPoly *getPolygonById(const QString &id) const;
    void removePolygon(RdvConfigObjectMaskPoly *polygon);
    void clear();

    // Add and remove through the methods above: editing the list directly bypasses the helpers
    // that are also given the node.
    QList<RdvConfigObjectMaskPoly *> polygons;
};
