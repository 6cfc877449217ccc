/*
 * Writes the script that shows an SVG picture as a stack of up to three img elements inside one
 * skin element: normal, mouse over and pressed. getInitCreateCode creates them with only the
 * normal one visible, and getEvents registers the handlers that switch their visibility. Both
 * leave out a state whose SVG data is empty, so a handler does not refer to an img that was never
 * created. addImageSrc supplies each source, embedded for small pictures and as a separate file
 * for larger ones.
 */
#include "skinscript/elements/jsskinelementsvg.h"

#include "skinscript/javascriptskinbase.h"

#include "skin/elements/skinelementsvg.h"
#include "text/zvtexttools.h"

#include <cmath>

namespace {

const SkinElementSvg *svgOf(const QSharedPointer<SkinElement> &element)
{
    return dynamic_cast<const SkinElementSvg *>(element.data());
}

// Shared by all states: the pictures lie exactly on top of each other, so changing the visibility
// swaps them in place.
const char *const imgStyle = "position: absolute;top: 0px;left: 0px;width: 100%;height: 100%;-webkit-user-drag:none;";

} // namespace

// The state letter becomes part of both names. For the uid a, state 'o' gives me._a__imgo and the
// file a__o.svg, while state 0 gives me._a__img and a.svg.
void JsSkinElementSvg::addImageSrc(QStringList &lines, const QByteArray &svg, char state)
{
    if (!element)
        return;
    const QString suffix = state ? QString(QLatin1Char(state)) : QString();
    const QString target = QStringLiteral("me._") + element->uid + QStringLiteral("__img") + suffix;
    // The embedded form passes through the script variable hs and overwrites it, so callers must
    // not have a half-built style in hs at this point.
    if (svg.size() < inlineLimit()) {
        lines << encodeAsDataURL(QStringLiteral("hs"), svg, QStringLiteral("image/svg+xml"));
        lines << target + QStringLiteral(".setAttribute('src',hs);");
        return;
    }
    const QString name = imagePath() + QLatin1Char('/') + element->uid +
                         (state ? QStringLiteral("__") + suffix : QString()) + QStringLiteral(".svg");
    const QSize size(int(std::lround(element->w())), int(std::lround(element->h())));
    if (scope)
        scope->addSvgImage(name, svg, size, false);
    // The name is relative; basePath is put in front when the script runs.
    lines << target + QStringLiteral(".setAttribute('src',basePath + '") + encodeJson(name) + QStringLiteral("');");
}

QStringList JsSkinElementSvg::getInitCreateCode()
{
    QStringList lines = JsSkinElementResizable::getInitCreateCode();
    const SkinElementSvg *e = svgOf(element);
    if (!e)
        return lines;
    const QString id = e->uid;
    const QString type = typeKeyword();
    const QString inner = innerCSS();
    lines << QStringLiteral("els=me._%1__img=document.createElement('img');").arg(id);
    lines << QStringLiteral("els.className='zvskin zvskin_%1';").arg(type);
    addImageSrc(lines, e->normalSvg, 0);
    // Starts afresh, because addImageSrc may have left a data URL in hs.
    lines << QStringLiteral("hs ='';");
    lines << QStringLiteral("hs += '") + QLatin1String(imgStyle) + QStringLiteral("pointer-events:none;") + inner +
                 QStringLiteral(";';");
    lines << getImageBorderCss();
    lines << QStringLiteral("els.style.cssText = hs;")
          << QStringLiteral("els['ondragstart']=function() { return false; };")
          << QStringLiteral("el.appendChild(els);") << QStringLiteral("el.zvSubElement = els;");
    if (e->altText.isEmpty())
        lines << QStringLiteral("els.setAttribute('alt', '") + fallbackAltText() + QStringLiteral("');");
    // Adds one of the optional pictures. The name in var is a script variable that is reused for
    // every element, so lasting access goes through the me._ name or the property set on el.
    const auto state = [&](const QByteArray &svg, char c, const char *var, const char *property) {
        if (svg.isEmpty())
            return;
        const QString v = QLatin1String(var);
        lines << v + QStringLiteral("=me._%1__img%2=document.createElement('img');").arg(id, QString(QLatin1Char(c)));
        lines << v + QStringLiteral(".className='zvskin zvskin_%1';").arg(type);
        addImageSrc(lines, svg, c);
        // The picture starts hidden and lets the mouse through, so that events reach the element
        // itself and not the img.
        lines << v + QStringLiteral(".style.cssText='") + QLatin1String(imgStyle) +
                     QStringLiteral("visibility:hidden;pointer-events:none;") + inner + QStringLiteral(";';");
        lines << v + QStringLiteral("['ondragstart']=function() { return false; };");
        if (e->altText.isEmpty())
            lines << v + QStringLiteral(".setAttribute('alt', '") + fallbackAltText() + QStringLiteral("');");
        lines << QStringLiteral("el.appendChild(") + v + QStringLiteral(");");
        lines << QStringLiteral("el.") + QLatin1String(property) + QStringLiteral(" = ") + v + QLatin1Char(';');
    };
    state(e->overSvg, 'o', "elo", "zvSubElementOver");
    state(e->activeSvg, 'a', "ela", "zvSubElementActive");
    // An alternative text of its own is written by an update function, which is called once here
    // for the first value. The fallback above is used only when this text is empty.
    if (!e->altText.isEmpty() && scope) {
        lines << scope->getImageUpdateTextFunction(QStringLiteral("me._") + id, encodeJson(e->altText));
        lines << QStringLiteral("me._%1.zvUpdateText();").arg(id);
    }
    return lines;
}

void JsSkinElementSvg::getEvents()
{
    const SkinElementSvg *e = svgOf(element);
    if (!e)
        return;
    const QString r = QStringLiteral("me._") + e->uid;
    const bool over = !e->overSvg.isEmpty();
    const bool active = !e->activeSvg.isEmpty();
    // Pictures are shown with inherit and not with visible, because visible would show them even
    // inside a hidden parent.
    if (over) {
        onMouseEnter(r + QStringLiteral("__img.style.visibility='hidden';"));
        onMouseEnter(r + QStringLiteral("__imgo.style.visibility='inherit';"));
        onMouseOut(r + QStringLiteral("__img.style.visibility='inherit';"));
        onMouseOut(r + QStringLiteral("__imgo.style.visibility='hidden';"));
    }
    // Leaving the element also hides the pressed picture, since the button may be released
    // elsewhere and the mouse up would then not arrive here.
    if (active) {
        onMouseUp(r + QStringLiteral("__imga.style.visibility='hidden';"));
        onMouseDown(r + QStringLiteral("__imga.style.visibility='inherit';"));
        onMouseOut(r + QStringLiteral("__imga.style.visibility='hidden';"));
    }
    // After a release the mouse still rests on the element, so the over picture returns; with
    // touch there is no hovering, so the normal one does. The choice is made in the script because
    // only the running player knows the device.
    if (over && active) {
        onMouseUp(QStringLiteral("if (skin.player.getHasTouch()) {"));
        onMouseUp(QStringLiteral("\t") + r + QStringLiteral("__img.style.visibility='inherit';"));
        onMouseUp(QStringLiteral("} else {"));
        onMouseUp(QStringLiteral("\t") + r + QStringLiteral("__imgo.style.visibility='inherit';"));
        onMouseUp(QStringLiteral("}"));
        onMouseDown(r + QStringLiteral("__imgo.style.visibility='hidden';"));
    }
}
