#include "skin/resources/skinexternalizedcolor.h"

#include "config/klvconfigskinexternalizedcolor.h"
#include "config/klvconfigskinexternalizedsubcolor.h"

SkinExternalizedColor::SkinExternalizedColor(const SkinExternalizedColor &other)
    : title(other.title)
    , withAlpha(other.withAlpha)
    , kept(other.kept)
{
    for (const SkinSubColor *subColor : other.subColors)
        subColors.append(new SkinSubColor(*subColor));
}

SkinExternalizedColor::~SkinExternalizedColor() { qDeleteAll(subColors); }

void SkinExternalizedColor::save(KlvConfigSkinExternalizedColor *node) const
{
    node->setTitle(title);
    node->setWithAlpha(withAlpha);
    for (const SkinSubColor *subColor : subColors) {
        KlvConfigSkinExternalizedSubColor *subNode = node->addNewSubColor();
        subNode->setColor(subColor->first);
        subNode->setColorCategory(subColor->second.first);
        subNode->setSkinElements(subColor->second.second);
        subColor->kept.restoreInto(subNode);
    }
    kept.restoreInto(node);
}

void SkinExternalizedColor::load(KlvConfigSkinExternalizedColor *node, bool keepUnknown)
{
    SkinKeptXml::Reading reading(node, keepUnknown);
    title = node->title();
    withAlpha = node->withAlpha();
    for (KlvConfigSkinExternalizedSubColor *subNode : qAsConst(node->subColors)) {
        SkinKeptXml::Reading subReading(subNode, keepUnknown);
        auto *subColor = new SkinSubColor(subNode->readValueColor("color", QColor(Qt::white)),
                                          qMakePair(subNode->colorCategory(), subNode->skinElements()));
        subReading.keepInto(&subColor->kept);
        subColors.append(subColor);
    }
    reading.keepInto(&kept, { QStringLiteral("subcolor") });
}

bool SkinExternalizedColor::usedBy(const QList<QString> &elementIds) const
{
    for (const SkinSubColor *subColor : subColors) {
        if (subColor->second.first == ColorCategoryMaster)
            continue;
        for (const QString &id : subColor->second.second) {
            if (elementIds.contains(id))
                return true;
        }
    }
    return false;
}
