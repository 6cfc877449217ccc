#pragma once

#include "config/zvvariablevocabulary.h"
#include "skin/skinkeptxml.h"

#include <QString>

class KlvConfigSkinExternalFile;

// A script or style sheet that the generated page links to.
class SkinExternalFile
{
public:
    void save(KlvConfigSkinExternalFile *node) const;
    // keepUnknown: what the reader does not know of the record is kept (a file being opened).
    void load(KlvConfigSkinExternalFile *node, bool keepUnknown = false);

    SkinExternalFileType fileType = ExternalFileTypeCss;
    QString url;
    SkinKeptXml kept;
};
