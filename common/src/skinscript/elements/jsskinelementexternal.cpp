/*
 * Writes the script for a div that holds an img element: its creation, the placing of the div
 * around a hotspot's own image, and the fitting of the image whenever the size is updated. The
 * generated functions share two members of the div: zvText_untranslated holds the address as set,
 * zvText the translated address now in use. A new address goes into the first, is translated into
 * the second, and only a difference between them reloads the image. The reserved custom address
 * takes its picture and size from the hotspot instead, so it has its own branch at creation, late
 * init and sizing.
 */
#include "skinscript/elements/jsskinelementexternal.h"

#include "skinscript/actions/actioncodehelpers.h"
#include "skinscript/javascriptskinbase.h"
#include "skinscript/skintext.h"

#include "skin/elements/skinelementexternal.h"
#include "text/zvtexttools.h"

namespace {

const SkinElementExternal *externalOf(const QSharedPointer<SkinElement> &element)
{
    // Gives null for a null element as well as for one of another type, so callers test the result
    // before use.
    return dynamic_cast<const SkinElementExternal *>(element.data());
}

// Reserved address value that selects the hotspot's own image; it is compared as a whole, not as a
// prefix.
const QString customUrl = QStringLiteral("_custom");
// Outside a hotspot template "hotspot" is not declared; a bare test would throw and stop the skin.
const QString hasCustomImage = QStringLiteral("(typeof hotspot !== 'undefined') && (hotspot) && (hotspot.customimage)");

} // namespace

QMap<QString, QString> JsSkinElementExternal::getCssProperties()
{
    QMap<QString, QString> css = JsSkinElementRectangle::getCssProperties();
    const SkinElementExternal *e = externalOf(element);
    // Without clipping the base class's overflow value stays, even if scrollbars are switched on.
    if (e && e->externalClip)
        css.insert(QStringLiteral("overflow"),
                   e->externalScrollbars ? QStringLiteral("auto") : QStringLiteral("hidden"));
    return css;
}

bool JsSkinElementExternal::scrolls() const
{
    const SkinElementExternal *e = externalOf(element);
    // Scrollbars count only together with clipping, matching the case in which the CSS above gets
    // overflow auto.
    return e && e->externalClip && e->externalScrollbars;
}

QStringList JsSkinElementExternal::getInitCreateCode()
{
    QStringList lines = JsSkinElementRectangle::getInitCreateCode();
    const SkinElementExternal *e = externalOf(element);
    if (!e)
        return lines;
    const QString &id = e->uid;
    const QString r = QStringLiteral("me._") + id;
    // The sizing code in getEvents finds the image under this same name, so both must change
    // together.
    const QString img = r + QStringLiteral("__img");
    // The style string starts empty here so that the image takes over nothing collected before.
    // With pointer-events none, the pointer hits the div and not the image.
    lines << QStringLiteral("els=%1=document.createElement('img');").arg(img)
          << QStringLiteral("els.className='zvskin zvskin_%1';").arg(typeKeyword()) << QStringLiteral("hs ='';")
          << QStringLiteral("hs += 'position: absolute;-webkit-user-drag:none;pointer-events:none;") + innerCSS() +
                 QStringLiteral(";';");
    lines << getImageBorderCss();
    // The natural size is known only after loading, so the position is updated again from onload.
    lines << QStringLiteral("els.style.cssText = hs;")
          << QStringLiteral("els.onload=function() {%1.zvUpdatePosition();}").arg(r)
          << QStringLiteral("el.appendChild(els);") << QStringLiteral("el.zvSubElement = els;")
          << QStringLiteral("hs ='';")
          << QStringLiteral("el.zvAltText=\"") + (e->altText.isEmpty() ? fallbackAltText() : encodeJson(e->altText)) +
                 QStringLiteral("\";")
          << QStringLiteral("el.zvScrollbars=%1;")
                 .arg(e->externalScrollbars ? QStringLiteral("true") : QStringLiteral("false"));
    lines << QStringLiteral("el.zvUpdateText=function() {")
          << QStringLiteral("\t%1.setAttribute('alt', player._(%2.zvAltText));").arg(img, r)
          << QStringLiteral("\t%1.zvUpdateImageTranslation();").arg(r) << QStringLiteral("}");
    lines << QStringLiteral("el.zvSetImage=function(img) {") << QStringLiteral("\t%1.zvText_untranslated=img;").arg(r)
          << QStringLiteral("\t%1.zvUpdateImageTranslation();").arg(r) << QStringLiteral("}");
    // Collapses the image and empties its source before the new address goes in, so the old
    // picture's size does not remain while the new one loads.
    lines << QStringLiteral("el.zvUpdateImage=function() {") << QStringLiteral("\t%1.style.width='0px';").arg(img)
          << QStringLiteral("\t%1.style.height='0px';").arg(img) << QStringLiteral("\t%1.src='';").arg(img)
          << QStringLiteral("\t%1.src=%2.zvText;").arg(img, r) << QStringLiteral("}");
    // The comparison keeps a plain text update from reloading the picture when its translated
    // address is unchanged.
    lines << QStringLiteral("el.zvUpdateImageTranslation=function() {")
          << QStringLiteral("\tif (%1.zvText != player._(%1.zvText_untranslated)) {").arg(r)
          << QStringLiteral("\t\t%1.zvText = player._(%1.zvText_untranslated);").arg(r)
          << QStringLiteral("\t\t%1.zvUpdateImage();").arg(r) << QStringLiteral("\t}") << QStringLiteral("}");

    // The address is escaped for its literal before its placeholders become expressions.
    SkinText text(QLatin1Char('"') + encodeJson(e->url) + QLatin1Char('"'));
    // The passes all rewrite the same text object, from the narrowest context to the general one,
    // and more than one can apply. Without a scope the quoted address stays as it is.
    if (scope) {
        if (inHotspotTemplate()) {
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
        scope->evaluationString(&text);
    }
    lines << placeholderListeners(text.events, r + QStringLiteral(".zvUpdateImagePlaceholder();"));

    // Both address members get the same value and the source is set directly, so zvUpdateImage,
    // which would reset the size to zero, is not needed here.
    if (e->url == customUrl) {
        lines << QStringLiteral("if (") + hasCustomImage + QStringLiteral(") {")
              << QStringLiteral("\tel.zvText=el.zvText_untranslated=hotspot.customimage;")
              << QStringLiteral("\tels.setAttribute('src', hotspot.customimage);")
              << QStringLiteral("\tels.style.width=hotspot.customimagewidth + 'px';")
              << QStringLiteral("\tels.style.height=hotspot.customimageheight + 'px';")
              << QStringLiteral("\tme.zvUse3d = hotspot.use3D;")
              << QStringLiteral("\tme.zv3dDistance = hotspot.distance3D;") << QStringLiteral("}");
    } else if (e->url.contains(QLatin1Char('$'))) {
        // A dollar sign anywhere in the address selects this branch. The evaluated expression is
        // written twice, once to compare and once to store, so an event that leaves the address
        // unchanged causes no reload.
        lines << QStringLiteral("el.zvUpdateImagePlaceholder = function() {")
              << QStringLiteral("\tif (%1.zvText != ").arg(r) + text.evaluation + QStringLiteral(") {")
              << QStringLiteral("\t\t%1.zvText=").arg(r) + text.evaluation + QLatin1Char(';')
              << QStringLiteral("\t\t%1.zvUpdateImage()").arg(r) << QStringLiteral("\t}") << QStringLiteral("}");
    } else {
        // "images/a.png" has neither a colon nor a leading slash and is prefixed with basePath;
        // "/images/a.png" or a "data:" address is used unchanged.
        const bool absolute = e->url.contains(QLatin1Char(':')) || e->url.startsWith(QLatin1Char('/'));
        lines << QStringLiteral("el.zvText=el.zvText_untranslated=") +
                     (absolute ? QString() : QStringLiteral("basePath + ")) + text.evaluation + QLatin1Char(';')
              << QStringLiteral("el.zvUpdateImage();");
    }
    // Returning false cancels the browser's own dragging of the image.
    lines << QStringLiteral("els['ondragstart']=function() { return false; };");
    if (e->url.size() > 3)
        lines << QStringLiteral("player.checkLoaded.push(els);");
    // Comes last because it calls functions defined above and compares against the address set in
    // the branches.
    lines << QStringLiteral("el.zvUpdateText();");
    return lines;
}

QStringList JsSkinElementExternal::getLateInitCode()
{
    const SkinElementExternal *e = externalOf(element);
    if (!e || e->url != customUrl)
        return {};
    const QString r = QStringLiteral("me._") + e->uid;
    QStringList lines;
    // The creation code sized the image; this gives the surrounding div the same size.
    lines << QStringLiteral("if (") + hasCustomImage + QStringLiteral(") {")
          << QStringLiteral("\t%1.style.width=hotspot.customimagewidth + 'px';").arg(r)
          << QStringLiteral("\t%1.style.height=hotspot.customimageheight + 'px';").arg(r);
    // Anchors count row by row in threes: 1, 4 and 7 are the middle column, 3 to 5 the middle row.
    // Anchor 4 therefore gets both placements.
    const bool centred = e->anchor % 3 == 1;
    // For a 200 pixel wide image, a combined border of 4 and an offset of -10px this yields
    // calc(50% - 102px - 10px). The border is halved as an integer, so 5 counts as 2.
    const auto place = [&](const QString &side, const QString &size, int border, const QString &unit) {
        lines << QStringLiteral("\t") + r + QStringLiteral(".style.") + side +
                     QStringLiteral("='calc(50% - ' + ((hotspot.") + size + QStringLiteral(")/2 + ") +
                     QString::number(border / 2) +
                     QStringLiteral(") + 'px' + (d < 0 ? ' - ' : ' + ') + Math.abs(d) + '") + unit +
                     QStringLiteral(")';");
    };
    if (centred) {
        lines << QStringLiteral("\tlet d = ") + scriptNumber(e->dx()) + QLatin1Char(';');
        place(QStringLiteral("left"), QStringLiteral("customimagewidth"), e->borderWidthHorCombined(), e->xUnitStr());
    }
    // The variable d is declared once per block; a second let after the horizontal case would be a
    // syntax error and stop the script.
    if (e->anchor / 3 == 1) {
        lines << QStringLiteral("\t") + (centred ? QString() : QStringLiteral("let ")) + QStringLiteral("d = ") +
                     scriptNumber(e->dy()) + QLatin1Char(';');
        place(QStringLiteral("top"), QStringLiteral("customimageheight"), e->borderWidthVertCombined(), e->yUnitStr());
    }
    lines << QStringLiteral("}");
    return lines;
}

void JsSkinElementExternal::getEvents()
{
    const SkinElementExternal *e = externalOf(element);
    if (!e)
        return;
    const QString r = QStringLiteral("me._") + e->uid;
    QStringList l;
    // Before the image has loaded, its natural size is 0 by 0 and the ratio is NaN, so the ratio
    // tests below take their else branch.
    l << QStringLiteral("var parentWidth = %1.clientWidth;").arg(r)
      << QStringLiteral("var parentHeight = %1.clientHeight;").arg(r) << QStringLiteral("var img = %1__img;").arg(r)
      << QStringLiteral("var aspectRatioDiv = %1.clientWidth / %1.clientHeight;").arg(r)
      << QStringLiteral("var aspectRatioImg = img.naturalWidth / img.naturalHeight;");
    // When set, the space to fit into is capped at the natural size: a 300 by 200 image in a 600
    // by 600 div is fitted to 300 by 200.
    if (e->externalEnlarge)
        l << QStringLiteral("if (img.naturalWidth < parentWidth) parentWidth = img.naturalWidth;")
          << QStringLiteral("if (img.naturalHeight < parentHeight) parentHeight = img.naturalHeight;");
    l << QStringLiteral("var currentWidth,currentHeight;");
    // Only the width is fixed and the browser derives the height. currentHeight repeats that
    // result for the alignment code: width 400 at ratio 1.5 gives 267.
    const auto fitWidth = [](const QString &indent) {
        return QStringList{ indent + QStringLiteral("currentWidth = parentWidth;"),
                            indent + QStringLiteral("currentHeight = Math.round(parentWidth / aspectRatioImg);"),
                            indent + QStringLiteral("img.style.width=parentWidth + 'px';"),
                            indent + QStringLiteral("img.style.height='';") };
    };
    const auto fitHeight = [](const QString &indent) {
        return QStringList{ indent + QStringLiteral("currentHeight = parentHeight;"),
                            indent + QStringLiteral("currentWidth = Math.round(parentHeight * aspectRatioImg);"),
                            indent + QStringLiteral("img.style.width='';"),
                            indent + QStringLiteral("img.style.height=parentHeight + 'px';") };
    };
    const QString tab = QStringLiteral("\t");
    switch (e->externalScaling) {
    // Keeps the whole image visible: in a 600 by 300 div, ratio 2, an image of ratio 1.5 is fitted
    // by height to 450 by 300.
    case ElementScalingMin:
        l << QStringLiteral("if (aspectRatioDiv > aspectRatioImg) {") << fitHeight(tab) << QStringLiteral("} else {")
          << fitWidth(tab) << QStringLiteral("};");
        break;
    // Covers the whole div: the same image is fitted by width to 600 by 400 and exceeds the height
    // by 100.
    case ElementScalingMax:
        l << QStringLiteral("if (aspectRatioDiv > aspectRatioImg) {") << fitWidth(tab) << QStringLiteral("} else {")
          << fitHeight(tab) << QStringLiteral("};");
        break;
    case ElementScalingHorizontal: l << fitWidth(QString()); break;
    case ElementScalingVertical: l << fitHeight(QString()); break;
    case ElementScalingFill:
        l << QStringLiteral("currentWidth = parentWidth;") << QStringLiteral("currentHeight = parentHeight;")
          << QStringLiteral("img.style.width=parentWidth + 'px';")
          << QStringLiteral("img.style.height=parentHeight + 'px';");
        break;
    default:
        // Only the sizes for the alignment are recorded, as the creation code has already set the
        // image's own style.
        if (e->url == customUrl) {
            l << QStringLiteral("if (") + hasCustomImage + QStringLiteral(") {")
              << QStringLiteral("\tcurrentWidth = hotspot.customimagewidth;")
              << QStringLiteral("\tcurrentHeight = hotspot.customimageheight;") << QStringLiteral("}");
        } else {
            l << QStringLiteral("currentWidth = img.naturalWidth;")
              << QStringLiteral("currentHeight = img.naturalHeight;")
              << QStringLiteral("img.style.width=img.naturalWidth + 'px';")
              << QStringLiteral("img.style.height=img.naturalHeight + 'px';");
        }
        break;
    }

    // The column is reduced to 0, 1 or 2, while row keeps the full value and is tested by ranges.
    // Alignment 7 is thus centre column, bottom row.
    const int column = e->externalAlignment % 3;
    const int row = e->externalAlignment;
    // An image that fits, or has no scrollbars, is placed by style. A larger one with scrollbars
    // is pinned to the left edge and scrolled instead, because content at negative offsets cannot
    // be scrolled to. For 500 in 300, centring scrolls by 250 - 150 = 100.
    l << QStringLiteral("if (!%1.zvScrollbars || currentWidth < %1.clientWidth) {").arg(r);
    if (column == 1)
        l << QStringLiteral("\timg.style.right='';") << QStringLiteral("\timg.style.left='50%';")
          << QStringLiteral("\timg.style.marginLeft='-' + currentWidth/2 + 'px';");
    else if (column == 2)
        l << QStringLiteral("\timg.style.left='';") << QStringLiteral("\timg.style.right='0px';");
    else
        l << QStringLiteral("\timg.style.right='';") << QStringLiteral("\timg.style.left='0px';");
    l << QStringLiteral("} else {") << QStringLiteral("\timg.style.right='';")
      << QStringLiteral("\timg.style.left='0px';") << QStringLiteral("\timg.style.marginLeft='0px';");
    // For the right column the full width is more than can be scrolled, and the browser limits it
    // to the far end.
    if (column == 1)
        l << QStringLiteral("\t%1.scrollLeft=currentWidth / 2 - %1.clientWidth / 2;").arg(r);
    else if (column == 2)
        l << QStringLiteral("\t%1.scrollLeft=currentWidth;").arg(r);
    l << QStringLiteral("}");

    // Same choice for the vertical axis, decided on its own, so an image may be scrolled in one
    // direction and placed by style in the other.
    l << QStringLiteral("if (!%1.zvScrollbars || currentHeight < %1.clientHeight) {").arg(r);
    if (row >= 6 && row <= 8)
        l << QStringLiteral("\timg.style.top='';") << QStringLiteral("\timg.style.bottom='0px';");
    else if (row >= 3 && row <= 5)
        l << QStringLiteral("\timg.style.bottom='';") << QStringLiteral("\timg.style.top='50%';")
          << QStringLiteral("\timg.style.marginTop='-' + currentHeight/2 + 'px';");
    else
        l << QStringLiteral("\timg.style.bottom='';") << QStringLiteral("\timg.style.top='0px';");
    // The margin is reset because an earlier run with a smaller image may have left a negative one
    // for centring.
    l << QStringLiteral("} else {") << QStringLiteral("\timg.style.bottom='';")
      << QStringLiteral("\timg.style.top='0px';") << QStringLiteral("\timg.style.marginTop='0px';");
    if (row >= 6 && row <= 8)
        l << QStringLiteral("\t%1.scrollTop=currentHeight;").arg(r);
    else if (row >= 3 && row <= 5)
        l << QStringLiteral("\t%1.scrollTop=currentHeight / 2 - %1.clientHeight / 2;").arg(r);
    l << QStringLiteral("}");
    // All lines go over in one call, since the later ones use variables declared by the earlier
    // ones.
    onUpdateSize(l);
}
