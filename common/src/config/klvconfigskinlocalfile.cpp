#include "config/klvconfigskinlocalfile.h"

KlvConfigSkinLocalFile::KlvConfigSkinLocalFile(QDomNode node)
    : ZvConfigNode(node)
{
}

KlvConfigSkinLocalFile::KlvConfigSkinLocalFile(ZvXmlNode *xml)
    : ZvConfigNode(xml)
{
}

QString KlvConfigSkinLocalFile::fileName() const { return readValueString("filename", QString()); }
void KlvConfigSkinLocalFile::setFileName(const QString &fileName) { writeValueString("filename", fileName); }

QString KlvConfigSkinLocalFile::binFileName() const { return readValueString("binfilename", QString()); }
void KlvConfigSkinLocalFile::setBinFileName(const QString &binFileName)
{
    writeValueString("binfilename", binFileName);
}
