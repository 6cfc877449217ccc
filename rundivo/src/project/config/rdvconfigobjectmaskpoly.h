/*
 * Declares the record for a single mask polygon, used as the entry type of the list in
 * RdvConfigObjectMasks. Values are exposed as Qt properties, and the position is split into three
 * integers that can be changed independently.
 */
#pragma once

#include "config/zvconfignode.h"

// Element "maskpoly": one mask polygon and the images it applies to.
class RdvConfigObjectMaskPoly : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QString id READ id WRITE setId)
    Q_PROPERTY(int column READ column WRITE setColumn)
    Q_PROPERTY(int row READ row WRITE setRow)
    Q_PROPERTY(int state READ state WRITE setState)
    Q_PROPERTY(bool reuseColumn READ reuseColumn WRITE setReuseColumn)
    Q_PROPERTY(bool reuseRow READ reuseRow WRITE setReuseRow)
    Q_PROPERTY(bool reuseState READ reuseState WRITE setReuseState)
    Q_PROPERTY(QString polygon READ polygon WRITE setPolygon)
public:
    explicit RdvConfigObjectMaskPoly(QDomNode node);

    // An object keeps its identity through this text, not through its place in the list, which
    // shifts when earlier polygons are removed.
    QString id() const;
    void setId(const QString &value);
    int column() const;
    void setColumn(int value);
    int row() const;
    void setRow(int value);
    int state() const;
    void setState(int value);
    // Each reuse flag concerns one axis, so combinations such as column and row without state can
    // be expressed.
    bool reuseColumn() const;
    void setReuseColumn(bool value);
    bool reuseRow() const;
    void setReuseRow(bool value);
    bool reuseState() const;
    void setReuseState(bool value);
    QString polygon() const;
    void setPolygon(const QString &value);
};
