/*
 * Adds the corner radius to the base class's CSS, either one value or four.
 */
#include "skinscript/elements/jsskinelementrectangle.h"

#include "skin/elements/skinelementrectangle.h"

QMap<QString, QString> JsSkinElementRectangle::getRectangleCssProperties()
{
    QMap<QString, QString> css = JsSkinElementAbstractRectangle::getRectangleCssProperties();
    const auto *e = dynamic_cast<const SkinElementRectangle *>(element.data());
    if (!e)
        return css;
    const QList<int> &r = e->borderRadiusSplitValues;
    // Split values 10, 0, 10, 0 give '10px 0px 10px 0px', which CSS reads clockwise from the top
    // left. A split list shorter than four adds nothing, nor does a single radius of 0.
    if (e->splitBorderRadius && r.size() >= 4)
        css.insert(QStringLiteral("border-radius"),
                   QStringLiteral("%1px %2px %3px %4px").arg(r.at(0)).arg(r.at(1)).arg(r.at(2)).arg(r.at(3)));
    else if (!e->splitBorderRadius && e->borderRadius > 0)
        css.insert(QStringLiteral("border-radius"), QStringLiteral("%1px").arg(e->borderRadius));
    return css;
}
