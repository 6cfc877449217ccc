#pragma once

#include "config/zvconfignode.h"

// A point or direction in space: "vector" of a point hotspot, "translation" and
// "rotation" of the 3D placement.
class RdvConfigObject3DVector : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(double x READ x WRITE setX)
    Q_PROPERTY(double y READ y WRITE setY)
    Q_PROPERTY(double z READ z WRITE setZ)
public:
    explicit RdvConfigObject3DVector(QDomNode node);

    double x() const;
    void setX(double value);
    double y() const;
    void setY(double value);
    double z() const;
    void setZ(double value);
};
