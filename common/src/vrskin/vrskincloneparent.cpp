#include "vrskin/vrskincloneparent.h"

VrSkinCloneParent::VrSkinCloneParent(VrSkinBase *parent, SkinElement *element)
    : VrSkinBase(parent ? parent->vrSkin : nullptr)
{
    scopeKind = CloneTemplateClass;
    attach(parent, element);
}

VrSkinCloneParent::~VrSkinCloneParent() = default;

QStringList VrSkinCloneParent::getCode() { return {}; }
