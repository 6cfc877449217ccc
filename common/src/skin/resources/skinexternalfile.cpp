#include "skin/resources/skinexternalfile.h"

#include "config/klvconfigskinexternalfile.h"

void SkinExternalFile::save(KlvConfigSkinExternalFile *node) const
{
    node->setFileType(fileType);
    node->setUrl(url);
}

void SkinExternalFile::load(KlvConfigSkinExternalFile *node)
{
    fileType = node->fileType();
    url = node->url();
}
