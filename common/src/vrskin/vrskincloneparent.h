#pragma once

#include "vrskin/vrskinbase.h"

class SkinElement;

// The script class of a clone template (an element a node marker names) in VR.
// Its element generators collect their code here; the class itself writes no lines yet.
class VrSkinCloneParent : public VrSkinBase
{
public:
    VrSkinCloneParent(VrSkinBase *parent, SkinElement *element);
    ~VrSkinCloneParent() override;

    QStringList getCode() override;
};
