/*
 * Writes the script for a text element, which consists of an outer element from the rectangle base
 * and an inner div that holds the text. With autoSize the inner div determines the size and
 * carries border and background, so the outer one gives up its fixed size and is only positioned.
 * getInitCode relies on the script variables el and els still pointing to the outer element and
 * the text div after the creation code. It collects the inner style in hs and then fills the div,
 * either from a script expression or through zvUpdateText, which runs again whenever an event
 * behind one of the text's placeholders fires.
 */
#include "skinscript/elements/jsskinelementtext.h"
#include "skinscript/actions/actioncodehelpers.h"

#include "skinscript/javascriptskin.h"
#include "skinscript/javascriptskinbase.h"
#include "skinscript/skintext.h"

#include "app/core/zvproject.h"
#include "skin/elements/skinelementtext.h"
#include "text/zvtexttools.h"

#include <algorithm>

namespace {

const SkinElementText *textOf(const QSharedPointer<SkinElement> &element)
{
    return dynamic_cast<const SkinElementText *>(element.data());
}

} // namespace

QStringList JsSkinElementText::getInitCreateCode()
{
    QStringList lines = JsSkinElementRectangle::getInitCreateCode();
    const SkinElementText *e = textOf(element);
    if (!e)
        return lines;
    lines << QStringLiteral("els=me._%1__text=document.createElement('div');").arg(e->uid);
    // The text div scrolls: it takes the focus, so that the keyboard scrolls it too.
    if (e->scrollBar)
        lines << tabIndexLine(QStringLiteral("els"), e->tabIndex != -1 ? e->tabIndex : 0);
    lines << QStringLiteral("el.zvTextDiv=els;");
    return lines;
}

// Extra padding that keeps the text away from rounded corners: a quarter of the largest radius,
// rounded down. Split radii of 10, 20, 0 and 6 give 20 / 4 = 5, and a radius of 3 gives 0.
int JsSkinElementText::getPadding()
{
    const SkinElementText *e = textOf(element);
    if (!e)
        return 0;
    int radius = e->borderRadius;
    if (e->splitBorderRadius && !e->borderRadiusSplitValues.isEmpty())
        radius = *std::max_element(e->borderRadiusSplitValues.cbegin(), e->borderRadiusSplitValues.cend());
    return radius / 4;
}

QMap<QString, QString> JsSkinElementText::getCssProperties()
{
    const SkinElementText *e = textOf(element);
    if (!e)
        return JsSkinElementRectangle::getCssProperties();
    // With auto size the text div carries border and background.
    QMap<QString, QString> css =
        e->autoSize ? JsSkinElementResizable::getCssProperties() : JsSkinElementRectangle::getCssProperties();
    css.insert(QStringLiteral("color"),
               e->textColor.isValid() ? cssRgbaColor(e->textColor) : QStringLiteral("#000000"));
    // With word wrap the width stays fixed, because the lines need it to break; only the height
    // follows the text.
    if (e->autoSize) {
        if (!e->wordWrap)
            css.insert(QStringLiteral("width"), QStringLiteral("auto"));
        css.insert(QStringLiteral("height"), QStringLiteral("auto"));
        // The anchor counts through a grid of three columns and three rows: the remainder is the
        // column, the quotient the row. Anchor 4 gives 1 and 1, the centre, and so translate(-50%,
        // -50%). Percentages refer to the element's own size, which centres a text whose size is
        // known only in the browser. Wrapped text has a known width and needs no horizontal shift.
        const QString x = e->anchor % 3 == 1 && !e->wordWrap ? QStringLiteral("-50%") : QStringLiteral("0px");
        const QString y = e->anchor / 3 == 1 ? QStringLiteral("-50%") : QStringLiteral("0px");
        if (x == QLatin1String("-50%") || y == QLatin1String("-50%"))
            css.insert(QStringLiteral("transform"),
                       QStringLiteral("translate(") + x + QStringLiteral(", ") + y + QStringLiteral(");"));
    }
    return css;
}

QString JsSkinElementText::getWidthCSSFormatted()
{
    const SkinElementText *e = textOf(element);
    if (!e || !e->autoSize)
        return JsSkinElementRectangle::getWidthCSSFormatted();
    // The browser finds the width from the text, so nothing can be reserved for it here.
    if (!e->wordWrap)
        return QStringLiteral("0px");
    const QString width = JsSkinElementRectangle::getWidthCSSFormatted();
    // The text div is a border box that fills this width, so the borders are added to leave the
    // text its full space: 100px with borders of 6 in total becomes calc(100px + 6px).
    if (e->borderWidthHorCombined() > 0)
        return QStringLiteral("calc(") + width + QStringLiteral(" + ") + QString::number(e->borderWidthHorCombined()) +
               QStringLiteral("px)");
    return width;
}

// An automatic height is unknown in advance even with word wrap, so unlike the width it does not
// depend on wordWrap.
QString JsSkinElementText::getHeightCSSFormatted()
{
    const SkinElementText *e = textOf(element);
    if (e && e->autoSize)
        return QStringLiteral("0px");
    return JsSkinElementRectangle::getHeightCSSFormatted();
}

QRect JsSkinElementText::getRectangle() { return JsSkinElement::getRectangle(); }

// Registers nothing, not even the base class's events; the listeners that refresh the text are
// written by getInitCode.
void JsSkinElementText::getEvents() {}

QStringList JsSkinElementText::getInitCode()
{
    QStringList lines = JsSkinElementRectangle::getInitCode();
    const SkinElementText *e = textOf(element);
    if (!e)
        return lines;
    const int allowance = getPadding();
    lines << QStringLiteral("hs ='';") << QStringLiteral("hs += 'box-sizing: border-box;';");
    lines << (e->autoSize && !e->wordWrap ? QStringLiteral("hs+='width: auto;';")
                                          : QStringLiteral("hs+='width: 100%;';"));
    // For middle or bottom alignment the div must shrink to its text, or there would be no free
    // space to shift it in. The maximum height keeps a long text inside the element.
    if (e->autoSize)
        lines << QStringLiteral("hs+='height: auto;';");
    else if (e->textAlignVert > 0)
        lines << QStringLiteral("hs+='height: auto;';") << QStringLiteral("hs+='max-height: 100%;';");
    else
        lines << QStringLiteral("hs+='height: 100%;';");
    if (e->permeable)
        lines << QStringLiteral("hs+='pointer-events: none;';");
    if (e->autoSize)
        lines << getRectCss();
    if (!e->defaultFont) {
        lines << QStringLiteral("hs+='font-size: %1px;';").arg(e->fontSize);
        lines << QStringLiteral("hs+='font-weight: %1;';").arg(elementTextWeightMap.value(e->fontWeight));
    }
    static const char *const aligns[] = { "left", "center", "right", "justify" };
    // A value outside 0 to 3 gives an empty property value, which the browser drops, so the
    // inherited alignment applies.
    const QString align = e->textAlign >= 0 && e->textAlign <= 3 ? QLatin1String(aligns[e->textAlign]) : QString();
    lines << QStringLiteral("hs+='text-align: %1;';").arg(align);
    if (!e->autoSize && e->textAlignVert > 0) {
        lines << QStringLiteral("hs+='position: absolute;';");
        if (e->textAlignVert == 1)
            lines << QStringLiteral("hs+='top: 50%;';") << QStringLiteral("hs+='transform: translate(0, -50%);';");
        else if (e->textAlignVert == 2)
            lines << QStringLiteral("hs+='bottom: 0px;';");
    }
    // pre-line wraps and keeps the author's line breaks, pre keeps the breaks without wrapping,
    // and nowrap joins everything into the single line that an ellipsis needs.
    lines << QStringLiteral("hs+='white-space: %1;';")
                 .arg(e->wordWrap ? QStringLiteral("pre-line")
                                  : (e->elide ? QStringLiteral("nowrap") : QStringLiteral("pre")));
    const QList<int> &p = e->paddingSplitValues;
    // The four values follow the CSS order top, right, bottom, left, and each one gets the
    // allowance for the corners. A shorter list falls back to the common padding.
    if (e->splitPadding && p.size() >= 4)
        lines << QStringLiteral("hs+='padding: %1px %2px %3px %4px;';")
                     .arg(p.at(0) + allowance)
                     .arg(p.at(1) + allowance)
                     .arg(p.at(2) + allowance)
                     .arg(p.at(3) + allowance);
    else
        lines << QStringLiteral("hs+='padding: %1px;';").arg(e->padding + allowance);
    lines << QStringLiteral("hs+='overflow: hidden;';");
    // Has to follow the overflow line, since that shorthand would reset overflow-y.
    if (e->scrollBar)
        lines << QStringLiteral("hs+='overflow-y: auto;';");
    if (e->elide && !e->wordWrap && !e->autoSize)
        lines << QStringLiteral("hs+='text-overflow: ellipsis;';");
    // The author's own styles come last so that they win over those above. simplified() turns line
    // breaks into blanks, as a raw line break would end the quoted script string with an error.
    if (!e->cssStylesInner.isEmpty())
        lines << QStringLiteral("hs+=\"") + encodeJson(e->cssStylesInner.simplified()) + QStringLiteral("\";");
    lines << QStringLiteral("els.style.cssText=hs;");

    const QString reference = QStringLiteral("me._") + e->uid;
    // The prefix is matched in any case and its 11 characters are cut off: "JavaScript: a+b"
    // becomes els.innerHTML=a+b; in the script. Such a text is evaluated once and gets no
    // zvUpdateText.
    if (e->text.toLower().startsWith(QLatin1String("javascript:"))) {
        // The author's own script, written as it stands.
        QString expression = e->text.mid(11).trimmed();
        if (!expression.endsWith(QLatin1Char(';')))
            expression += QLatin1Char(';');
        lines << QStringLiteral("els.innerHTML=") + expression;
    } else {
        QString processed = e->text;
        if (scope) {
            if (const QSharedPointer<ZvProject> project = scope->getProject())
                processed = project->processTextField(processed);
        }
        // The quotes belong to the literal, so the text is handled as a script expression from
        // here on.
        const QString literal = QLatin1Char('"') + encodeJson(processed) + QLatin1Char('"');
        SkinText text(literal);
        if (scope) {
            // The special contexts come first and the general evaluation last, with a cleanup
            // after each step before the next one reads the text. The test for a dollar sign looks
            // at the original literal, not at the result of the earlier steps.
            if (inHotspotTemplate() || clonerSource() == ElementClonerSourceHotspots) {
                scope->evaluationHotspotString(&text);
                text.cleanEvString();
            }
            if (inCloner()) {
                scope->evaluationClonerString(&text);
                text.cleanEvString();
            }
            if (inCloneParent()) {
                scope->evaluationClassString(&text);
                text.cleanEvString();
            }
            if (literal.contains(QLatin1Char('$'))) {
                scope->evaluationString(&text);
                text.cleanEvString();
            }
            lines << scope->getUpdateTextFunction(reference, &text);
        }
        // Fills the div for the first time; the listeners then repeat the same call for the events
        // collected in text.events.
        lines << reference + QStringLiteral(".zvUpdateText();");
        lines << placeholderListeners(text.events, reference + QStringLiteral(".zvUpdateText();"));
    }
    lines << QStringLiteral("el.appendChild(els);");
    return lines;
}
