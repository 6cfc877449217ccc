#pragma once

#include "skinscript/javascriptskinbase.h"

class SkinElementHotspot;

// The script class of a hotspot template, instantiated by the player once per hotspot.
class JavaScriptSkinHotspot : public JavaScriptSkinBase
{
public:
    JavaScriptSkinHotspot(JavaScriptSkinBase *parent, SkinElementHotspot *hotspot);
    ~JavaScriptSkinHotspot() override;

    QStringList getCode() override;

    SkinElementHotspot *hotspot = nullptr;

private:
    // Makes an instance that shows text reachable and named by that text.
    QStringList textNameCode() const;
};
