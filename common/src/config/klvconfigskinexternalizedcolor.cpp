#include "config/klvconfigskinexternalizedcolor.h"

#include "config/klvconfigskinexternalizedsubcolor.h"

#include <QDomDocument>

KlvConfigSkinExternalizedColor::KlvConfigSkinExternalizedColor(QDomNode node)
    : ZvConfigNode(node)
{
    makeSubColors();
}

KlvConfigSkinExternalizedColor::KlvConfigSkinExternalizedColor(ZvXmlNode *xml)
    : ZvConfigNode(xml)
{
    makeSubColors();
}

void KlvConfigSkinExternalizedColor::makeSubColors()
{
    forEachChildElement([this](const ChildElement &child) {
        if (child.tag == QLatin1String("subcolor"))
            subColors.append(child.make<KlvConfigSkinExternalizedSubColor>());
    });
}

KlvConfigSkinExternalizedColor::~KlvConfigSkinExternalizedColor()
{
    qDeleteAll(subColors);
    qDeleteAll(m_removed);
}

QString KlvConfigSkinExternalizedColor::title() const { return readValueString("title", QString()); }
void KlvConfigSkinExternalizedColor::setTitle(const QString &title) { writeValueString("title", title); }

bool KlvConfigSkinExternalizedColor::withAlpha() const { return readValueInteger("withalpha", 0) != 0; }
void KlvConfigSkinExternalizedColor::setWithAlpha(bool withAlpha) { writeValueInteger("withalpha", withAlpha ? 1 : 0); }

KlvConfigSkinExternalizedSubColor *KlvConfigSkinExternalizedColor::addNewSubColor()
{
    auto *subColor = appendChildElement(QStringLiteral("subcolor")).make<KlvConfigSkinExternalizedSubColor>();
    subColors.append(subColor);
    return subColor;
}

void KlvConfigSkinExternalizedColor::removeSubColor(KlvConfigSkinExternalizedSubColor *subColor)
{
    if (!subColor)
        return;
    removeChildNode(subColor);
    const qsizetype index = subColors.indexOf(subColor);
    if (index >= 0) {
        subColors.removeAt(index);
        m_removed.append(subColor);
    }
}

void KlvConfigSkinExternalizedColor::removeAllSubColors()
{
    while (!subColors.isEmpty())
        removeSubColor(subColors.first());
}
