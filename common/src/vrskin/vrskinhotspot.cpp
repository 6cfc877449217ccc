#include "vrskin/vrskinhotspot.h"

VrSkinHotspot::VrSkinHotspot(VrSkinBase *parent, SkinElement *element)
    : VrSkinBase(parent ? parent->vrSkin : nullptr)
{
    scopeKind = HotspotClass;
    attach(parent, element);
}

VrSkinHotspot::~VrSkinHotspot() = default;

QStringList VrSkinHotspot::getCode() { return {}; }
