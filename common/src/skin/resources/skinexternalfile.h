#pragma once

#include "config/zvvariablevocabulary.h"

#include <QString>

class KlvConfigSkinExternalFile;

// A script or style sheet that the generated page links to.
class SkinExternalFile
{
public:
    void save(KlvConfigSkinExternalFile *node) const;
    void load(KlvConfigSkinExternalFile *node);

    SkinExternalFileType fileType = ExternalFileTypeCss;
    QString url;
};
