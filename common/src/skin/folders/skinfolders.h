#pragma once

#include <QDir>

// User folders for skins (VR skins when vr is set), skin components and controller scripts.
// A folder named in the settings is returned as it is; otherwise the folder below the
// application data is entered, created where missing. Apart from the skin model so that the
// project base completes skin file names without it; Skin's functions of the same names
// return these.
namespace SkinFolders {
QDir defaultSkinDirectory(bool vr);
QDir defaultSkinComponentsDirectory();
QDir defaultControllerDirectory();
} // namespace SkinFolders
