#include "config/klvconfigskinexternalfile.h"

#include "config/zvkeywordlookup.h"

KlvConfigSkinExternalFile::KlvConfigSkinExternalFile(QDomNode node)
    : ZvConfigNode(node)
{
}

KlvConfigSkinExternalFile::KlvConfigSkinExternalFile(ZvXmlNode *xml)
    : ZvConfigNode(xml)
{
}

QString KlvConfigSkinExternalFile::url() const { return readValueString("url", QString()); }
void KlvConfigSkinExternalFile::setUrl(const QString &url) { writeValueString("url", url); }

SkinExternalFileType KlvConfigSkinExternalFile::fileType() const
{
    return readKeyword("filetype", externalFileTypeMap, readValueString("filetype", QStringLiteral("css")),
                       ExternalFileTypeCss);
}

void KlvConfigSkinExternalFile::setFileType(SkinExternalFileType type)
{
    writeValueString("filetype", zvMapText(externalFileTypeMap, type));
}
