#include "skinscript/elements/jsskinelementbutton.h"

#include "skin/elements/skinelementbutton.h"
#include "skin/elements/zvskinimage.h"

bool JsSkinElementButton::hasImage(int index) const
{
    const auto *e = dynamic_cast<const SkinElementImage *>(element.data());
    return e && index < e->images.size() && e->images.at(index) && !e->images.at(index)->qImage().isNull();
}

QStringList JsSkinElementButton::getInitCreateCode()
{
    QStringList lines = JsSkinElementImage::getInitCreateCode();
    if (!element)
        return lines;
    const QString &id = element->uid;
    if (hasImage(1)) {
        getImageCode(imagePath() + QLatin1Char('/') + id + QStringLiteral("__o"), lines, 1);
        lines << QStringLiteral("me._%1__img.zvOverSrc=hs;").arg(id);
    }
    if (hasImage(2)) {
        getImageCode(imagePath() + QLatin1Char('/') + id + QStringLiteral("__a"), lines, 2);
        lines << QStringLiteral("me._%1__img.zvDownSrc=hs;").arg(id);
    }
    return lines;
}

void JsSkinElementButton::getEvents()
{
    if (!element)
        return;
    const QString img = QStringLiteral("me._") + element->uid + QStringLiteral("__img");
    const bool over = hasImage(1);
    const bool down = hasImage(2);
    if (over) {
        onMouseEnter(QStringLiteral("%1.src=%1.zvOverSrc;").arg(img));
        onMouseOut(QStringLiteral("%1.src=%1.zvNormalSrc;").arg(img));
    }
    if (down) {
        onMouseDown(QStringLiteral("%1.src=%1.zvDownSrc;").arg(img));
        if (!over) {
            onMouseUp(QStringLiteral("%1.src=%1.zvNormalSrc;").arg(img));
        } else {
            // A touch release leaves no pointer over the button.
            onMouseUp(QStringLiteral("if (skin.player.getHasTouch()) {"));
            onMouseUp(QStringLiteral("\t%1.src = %1.zvNormalSrc;").arg(img));
            onMouseUp(QStringLiteral("} else {"));
            onMouseUp(QStringLiteral("\t%1.src = %1.zvOverSrc;").arg(img));
            onMouseUp(QStringLiteral("}"));
        }
    }
}
