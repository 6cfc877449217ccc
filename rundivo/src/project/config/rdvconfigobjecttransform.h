#pragma once

#include "config/zvconfignode.h"

class RdvConfigObjectTransformIndividual;
class RdvConfigObjectTransformDewobble;
class RdvConfigObjectTransform3D;

// Element "transform": individual offsets, dewobble corrections and the 3D placement.
// Lookups return the first entry in document order; removed nodes stay alive.
class RdvConfigObjectTransform : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(bool enable READ enable WRITE setEnable)
public:
    explicit RdvConfigObjectTransform(QDomNode node);
    ~RdvConfigObjectTransform() override;

    void deleteCfgChilds() override;
    void createCfgChilds() override;

    bool enable() const;
    void setEnable(bool value);

    // Arguments in the order row, column, state, like every caller.
    RdvConfigObjectTransformIndividual *addNewIndividualTransform(int row, int column, int state);
    RdvConfigObjectTransformIndividual *getIndividualTransformByRowColumnState(int row, int column, int state) const;
    void removeIndividualTransform(RdvConfigObjectTransformIndividual *transform);
    void clearIndividualTransforms();

    RdvConfigObjectTransformDewobble *addNewDewobbleTransform(int row, int state);
    RdvConfigObjectTransformDewobble *getDewobbleTransformByRowState(int row, int state) const;
    void removeDewobbleTransform(RdvConfigObjectTransformDewobble *transform);
    void clearDewobbleTransforms();

    QList<RdvConfigObjectTransformIndividual *> individualTransforms;
    QList<RdvConfigObjectTransformDewobble *> dewobbleTransforms;
    RdvConfigObjectTransform3D *transform3d = nullptr;
};
