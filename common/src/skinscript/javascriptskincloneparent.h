#pragma once

#include "skinscript/javascriptskinbase.h"

class SkinElement;

// The script class of a clone template, instantiated by node markers.
class JavaScriptSkinCloneParent : public JavaScriptSkinBase
{
public:
    JavaScriptSkinCloneParent(JavaScriptSkinBase *parent, SkinElement *element);
    ~JavaScriptSkinCloneParent() override;

    QStringList getCode() override;
};
