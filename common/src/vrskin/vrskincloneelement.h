#pragma once

#include "vrskin/vrskinbase.h"

class SkinElement;

// The clone class of a cloner in VR.
// Its element generators collect their code here; the class itself writes no lines yet.
class VrSkinCloneElement : public VrSkinBase
{
public:
    VrSkinCloneElement(VrSkinBase *parent, SkinElement *element);
    ~VrSkinCloneElement() override;

    QStringList getCode() override;
};
