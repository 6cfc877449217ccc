#pragma once

#include "vrskin/vrskinbase.h"

class SkinElement;

// The script class of a clone template (an element a node marker names) in VR,
// SkinElement_ + script identifier + _Class: the node markers make and feed its instances.
class VrSkinCloneParent : public VrSkinBase
{
public:
    VrSkinCloneParent(VrSkinBase *parent, SkinElement *element);
    ~VrSkinCloneParent() override;

    QStringList getCode() override;
};
