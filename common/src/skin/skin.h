#pragma once

#include <QDir>

class Skin
{
public:
    // User folders for skins (VR skins when vr is set), skin components and controller scripts.
    // A folder named in the settings is returned as it is; otherwise the folder below the
    // application data is entered, created where missing.
    static QDir defaultSkinDirectory(bool vr);
    static QDir defaultSkinComponentsDirectory();
    static QDir defaultControllerDirectory();
};
