#include "config/klvconfigskinexternalizedsubcolor.h"

#include "config/zvkeywordlookup.h"

KlvConfigSkinExternalizedSubColor::KlvConfigSkinExternalizedSubColor(QDomNode node)
    : ZvConfigNode(node)
{
}

KlvConfigSkinExternalizedSubColor::KlvConfigSkinExternalizedSubColor(ZvXmlNode *xml)
    : ZvConfigNode(xml)
{
}

QColor KlvConfigSkinExternalizedSubColor::color() const { return readValueColor("color", QColor(255, 255, 255, 255)); }

void KlvConfigSkinExternalizedSubColor::setColor(const QColor &color) { writeValueColor("color", color); }

QStringList KlvConfigSkinExternalizedSubColor::skinElements() const
{
    return readValueStringList("skinelements", QStringList());
}

void KlvConfigSkinExternalizedSubColor::setSkinElements(const QStringList &ids)
{
    writeValueStringList("skinelements", ids);
}

SkinColorCategory KlvConfigSkinExternalizedSubColor::colorCategory() const
{
    return readKeyword("colorcategory", skinColorCategoryMap,
                       readValueString("colorcategory", QStringLiteral("master")), ColorCategoryMaster);
}

void KlvConfigSkinExternalizedSubColor::setColorCategory(SkinColorCategory category)
{
    writeValueString("colorcategory", zvMapText(skinColorCategoryMap, category));
}
