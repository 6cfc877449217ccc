#pragma once

#include "vrskin/vrskinbase.h"

class SkinElement;

// The clone class of a cloner in VR, SkinCloner_ + script identifier + _Class, constructed with
// a table item or a node id. The VR script makes no clones: the cloner's object carries an empty
// userData.zvInstances, through which the surrounding scope forwards its events and ticks.
class VrSkinCloneElement : public VrSkinBase
{
public:
    VrSkinCloneElement(VrSkinBase *parent, SkinElement *element);
    ~VrSkinCloneElement() override;

    QStringList getCode() override;

private:
    // Whether the surrounding scope's walk builds the cloner's object.
    bool builtByParentScope() const;
};
