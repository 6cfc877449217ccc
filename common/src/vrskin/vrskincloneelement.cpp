#include "vrskin/vrskincloneelement.h"

VrSkinCloneElement::VrSkinCloneElement(VrSkinBase *parent, SkinElement *element)
    : VrSkinBase(parent ? parent->vrSkin : nullptr)
{
    scopeKind = CloneClass;
    attach(parent, element);
}

VrSkinCloneElement::~VrSkinCloneElement() = default;

QStringList VrSkinCloneElement::getCode() { return {}; }
