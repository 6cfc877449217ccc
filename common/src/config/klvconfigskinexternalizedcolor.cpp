#include "config/klvconfigskinexternalizedcolor.h"

#include "config/klvconfigskinexternalizedsubcolor.h"

#include <QDomDocument>

KlvConfigSkinExternalizedColor::KlvConfigSkinExternalizedColor(QDomNode node)
    : ZvConfigNode(node)
{
    for (QDomElement child = this->node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("subcolor"))
            subColors.append(new KlvConfigSkinExternalizedSubColor(child));
    }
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
    QDomElement element = node.ownerDocument().createElement(QStringLiteral("subcolor"));
    auto *subColor = new KlvConfigSkinExternalizedSubColor(element);
    subColors.append(subColor);
    node.appendChild(element);
    return subColor;
}

void KlvConfigSkinExternalizedColor::removeSubColor(KlvConfigSkinExternalizedSubColor *subColor)
{
    if (!subColor)
        return;
    if (subColor->node.parentNode() == node)
        node.removeChild(subColor->node);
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
