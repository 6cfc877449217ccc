#include "skinscript/elements/jsskinelementabstractrectangle.h"
#include "skinscript/actions/actioncodehelpers.h"

#include "skinscript/javascriptskinbase.h"

#include "skin/elements/skinelementabstractrectangle.h"

namespace {

QString colorText(const QColor &color, bool translucent)
{
    if (translucent)
        return cssRgbaColor(color);
    return color.isValid() ? color.name() : QString();
}

} // namespace

QMap<QString, QString> JsSkinElementAbstractRectangle::getCssProperties()
{
    QMap<QString, QString> css = JsSkinElementResizable::getCssProperties();
    const QMap<QString, QString> rectangle = getRectangleCssProperties();
    for (auto it = rectangle.constBegin(); it != rectangle.constEnd(); ++it)
        css.insert(it.key(), it.value());
    return css;
}

QRect JsSkinElementAbstractRectangle::getRectangle() { return JsSkinElement::getRectangle(); }

int JsSkinElementAbstractRectangle::getBorder()
{
    const auto *e = dynamic_cast<const SkinElementAbstractRectangle *>(element.data());
    return e ? e->m_borderWidth : 0;
}

QMap<QString, QString> JsSkinElementAbstractRectangle::getRectangleCssProperties()
{
    QMap<QString, QString> css;
    const auto *e = dynamic_cast<const SkinElementAbstractRectangle *>(element.data());
    if (!e)
        return css;
    if (e->backgroundEnabled && e->backgroundColor.isValid())
        css.insert(QStringLiteral("background"), colorText(e->backgroundColor, e->backgroundColor.alpha() <= 254));
    const bool translucent = e->borderTransparent();
    if (!e->splitBorderWidth && !e->splitBorderColor) {
        css.insert(QStringLiteral("border"),
                   QStringLiteral("%1px solid ").arg(e->m_borderWidth) + colorText(e->borderColor, translucent));
    } else {
        css.insert(QStringLiteral("border-style"), QStringLiteral("solid"));
        const QList<int> &w = e->borderWidthSplitValues;
        if (e->splitBorderWidth && w.size() >= 4)
            css.insert(QStringLiteral("border-width"),
                       QStringLiteral("%1px %2px %3px %4px").arg(w.at(0)).arg(w.at(1)).arg(w.at(2)).arg(w.at(3)));
        else
            css.insert(QStringLiteral("border-width"), QStringLiteral("%1px").arg(e->m_borderWidth));
        const QList<QColor> &c = e->borderColorSplitValues;
        if (e->splitBorderColor && c.size() >= 4) {
            QStringList colors;
            for (int i = 0; i < 4; ++i)
                colors << colorText(c.at(i), translucent);
            css.insert(QStringLiteral("border-color"), colors.join(QLatin1Char(' ')));
        } else {
            css.insert(QStringLiteral("border-color"), colorText(e->borderColor, translucent));
        }
    }
    if (translucent)
        css.insert(QStringLiteral("@background-clip"), QStringLiteral("padding-box"));
    return css;
}

QStringList JsSkinElementAbstractRectangle::getRectCss() { return cssPropertyLines(getRectangleCssProperties()); }
