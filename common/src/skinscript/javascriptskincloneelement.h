#pragma once

#include "skinscript/javascriptskinbase.h"

class SkinElementCloner;

// The script class of a cloner, instantiated once per clone.
class JavaScriptSkinCloneElement : public JavaScriptSkinBase
{
public:
    JavaScriptSkinCloneElement(JavaScriptSkinBase *parent, SkinElementCloner *cloner);
    ~JavaScriptSkinCloneElement() override;

    QStringList getCode() override;

    SkinElementCloner *cloner = nullptr;
};
