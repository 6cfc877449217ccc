/*
 * Interface to a 3D placement whose vectors are separate config nodes reached through public
 * pointers.
 */
#pragma once

#include "config/zvconfignode.h"

class RdvConfigObject3DVector;

// Element "transform3d": scale and placement of a 3D model.
class RdvConfigObjectTransform3D : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(double scale READ scale WRITE setScale)
public:
    explicit RdvConfigObjectTransform3D(QDomNode node);
    ~RdvConfigObjectTransform3D() override;

    void deleteCfgChilds() override;
    void createCfgChilds() override;

    double scale() const;
    void setScale(double value);

    // Set by the constructor and replaced on a rebuild, so do not keep a copy of the pointer
    // across deleteCfgChilds.
    RdvConfigObject3DVector *translation = nullptr;
    RdvConfigObject3DVector *rotation = nullptr;
};
