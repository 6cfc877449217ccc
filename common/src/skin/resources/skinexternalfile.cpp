#include "skin/resources/skinexternalfile.h"

#include "config/klvconfigskinexternalfile.h"

void SkinExternalFile::save(KlvConfigSkinExternalFile *node) const
{
    node->setFileType(fileType);
    node->setUrl(url);
    kept.restoreInto(node);
}

void SkinExternalFile::load(KlvConfigSkinExternalFile *node, bool keepUnknown)
{
    SkinKeptXml::Reading reading(node, keepUnknown);
    fileType = node->fileType();
    url = node->url();
    reading.keepInto(&kept);
}
