/*
 * Builds the script texts for an element's clipping, its width and height and its image corner
 * radius. Each method casts the shared element to SkinElementResizable first. When the cast fails,
 * the size and property getters keep the base class result and the radius getter returns no line.
 */
#include "skinscript/elements/jsskinelementresizable.h"
#include "skinscript/actions/actioncodehelpers.h"

#include "skin/elements/skinelementresizable.h"
#include "text/zvtexttools.h"

namespace {

// Raw CSS sizes are escaped: they stand inside script string literals.
QString sizeText(const SkinElementResizable &e, bool horizontal)
{
    // Raw CSS wins over the unit, which is read only when the flag is off. The percent case takes
    // the stored width or height, the pixel case the result of w() or h().
    if (horizontal ? e.useWidthCSS : e.useHeightCSS)
        return encodeJson(sanitizeCssCalcString(horizontal ? e.widthCSS : e.heightCSS));
    if ((horizontal ? e.wUnit : e.hUnit) == ElementUnitPercent)
        return scriptNumber(double(horizontal ? e.width : e.height)) + QLatin1Char('%');
    return scriptNumber(double(horizontal ? e.w() : e.h())) + QStringLiteral("px");
}

} // namespace

QMap<QString, QString> JsSkinElementResizable::getCssProperties()
{
    QMap<QString, QString> css = JsSkinElement::getCssProperties();
    const auto *e = dynamic_cast<const SkinElementResizable *>(element.data());
    if (e && e->mask)
        css.insert(QStringLiteral("overflow"), QStringLiteral("hidden"));
    return css;
}

QString JsSkinElementResizable::getWidthCSSFormatted()
{
    const auto *e = dynamic_cast<const SkinElementResizable *>(element.data());
    return e ? sizeText(*e, true) : JsSkinElement::getWidthCSSFormatted();
}

QString JsSkinElementResizable::getHeightCSSFormatted()
{
    const auto *e = dynamic_cast<const SkinElementResizable *>(element.data());
    return e ? sizeText(*e, false) : JsSkinElement::getHeightCSSFormatted();
}

QStringList JsSkinElementResizable::getImageBorderCss() const
{
    const auto *e = dynamic_cast<const SkinElementResizable *>(element.data());
    if (!e)
        return {};
    if (!e->splitImageBorderRadius) {
        if (e->imageBorderRadius > 0)
            return { QStringLiteral("hs+='border-radius: %1px;';").arg(e->imageBorderRadius) };
        return {};
    }
    const QList<int> &r = e->imageBorderRadiusSplitValues;
    // One positive corner is enough to write all four: 0, 8, 0, 0 gives "border-radius: 0px 8px
    // 0px 0px;". Fewer than four values give no line, which also keeps at() within range.
    if (r.size() < 4 || (r.at(0) <= 0 && r.at(1) <= 0 && r.at(2) <= 0 && r.at(3) <= 0))
        return {};
    return {
        QStringLiteral("hs+='border-radius: %1px %2px %3px %4px;';").arg(r.at(0)).arg(r.at(1)).arg(r.at(2)).arg(r.at(3))
    };
}
