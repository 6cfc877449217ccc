/*
 * Writes the script that draws a text element on a canvas and uses that canvas as the texture of
 * the rectangle's mesh. At run time zvUpdateText stores the text in zvText, zvRenderText lays it
 * out and sizes the box and the canvas, and zvPaintCanvasText draws the lines and replaces the
 * texture. Wrapping, painting and the scroll bar share their state through the object's userData:
 * text lines, line height, total height, box size and scroll position. Layout works in pixels;
 * geometry and positions are those pixels divided by 100.
 */
#include "vrskinelements/vrskinelementtext.h"

#include "skin/elements/skinelementtext.h"
#include "skinscript/javascriptskinbase.h"
#include "skinscript/skintext.h"
#include "text/zvtexttools.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace {

const SkinElementText *textOf(const QSharedPointer<SkinElement> &element)
{
    // The result is null for an empty pointer as well as for an element of another kind, so one
    // test covers both.
    return dynamic_cast<const SkinElementText *>(element.data());
}

struct Insets
{
    // The brace initialisers of paddingOf depend on this member order: top, right, bottom, left.
    int top = 0, right = 0, bottom = 0, left = 0;
};

Insets paddingOf(const SkinElementText &e)
{
    if (!e.splitPadding)
        return { e.padding, e.padding, e.padding, e.padding };
    // Missing entries count as 0 and negative ones are raised to 0, so split values 10, -1, 4 give
    // 10, 0, 4, 0.
    const auto at = [&](int i) { return qMax(0, e.paddingSplitValues.value(i)); };
    return { at(0), at(1), at(2), at(3) };
}

QString components(const QColor &c)
{
    // Three values from 0 to 1, in the form the THREE.Color constructor takes. Alpha has no place
    // there and is kept in a userData member of its own.
    return VrSkinElement::g6(c.redF()) + QStringLiteral(", ") + VrSkinElement::g6(c.greenF()) + QStringLiteral(", ") +
           VrSkinElement::g6(c.blueF());
}

QString cssFill(const QString &colour, const QString &alpha)
{
    // Colour and alpha are script expressions, not values, so each paint reads what the setters
    // stored last. THREE.Color holds 0 to 1, hence the factor 255 for the CSS colour; alpha stays
    // as it is.
    return QStringLiteral("\tctx.fillStyle = 'rgba(' + %1.r * 255 + ', ' + %1.g * 255 + ', ' + %1.b * 255 + ', ' + %2 "
                          "+ ')';")
        .arg(colour, alpha);
}

QStringList indented(const QStringList &lines, int depth)
{
    QStringList out;
    const QString tabs(depth, QLatin1Char('\t'));
    for (const QString &line : lines)
        out << tabs + line;
    return out;
}

} // namespace

VrSkinElementText::~VrSkinElementText() = default;

int VrSkinElementText::getPadding()
{
    const SkinElementText *e = textOf(element);
    if (!e)
        return 0;
    // Rounded corners push the text inwards by a quarter of the radius on each side, on top of the
    // set padding. With split radii the largest one counts for all sides: 4, 30, 0, 0 gives 30 / 4
    // = 7 in integer division.
    int radius = e->borderRadius;
    if (e->splitBorderRadius)
        radius = *std::max_element(e->borderRadiusSplitValues.begin(), e->borderRadiusSplitValues.end());
    return radius / 4;
}

QStringList VrSkinElementText::getInitCode() { return VrSkinElementRectangle::getInitCode(); }

void VrSkinElementText::getEvents() { VrSkinElementRectangle::getEvents(); }

QStringList VrSkinElementText::getInitCreateCode()
{
    const SkinElementText *e = textOf(element);
    if (!e)
        return {};
    const QString n = objectName();
    // The rectangle's lines come first because everything below is stored on `el`. Members
    // assigned here also replace any of the same name set by those lines.
    QStringList lines = VrSkinElementRectangle::getInitCreateCode();
    // The canvas size is only a starting value, as zvRenderText sets it again for every layout.
    // zvStripTags parses the text as an HTML document and keeps its text content, so `<b>Hi</b>
    // there` becomes `Hi there`.
    lines << QStringLiteral("el.userData.textLines = [];")
          << QStringLiteral("el.userData.backgroundColor = new THREE.Color(") + components(e->backgroundColor) +
                 QStringLiteral(");")
          << QStringLiteral("el.userData.textColor = new THREE.Color(") + components(e->textColor) +
                 QStringLiteral(");")
          << QStringLiteral("el.userData.textColorAlpha = ") + g6(e->textColor.alphaF()) + QLatin1Char(';')
          << QStringLiteral("var canvas = document.createElement('canvas');")
          << QStringLiteral("canvas.width = %1;").arg(std::lround(double(e->w())))
          << QStringLiteral("canvas.height = %1;").arg(std::lround(double(e->h())))
          << QStringLiteral("el.userData.textCanvas = canvas;")
          << QStringLiteral("el.userData.textCanvasContext = canvas.getContext('2d');")
          << QStringLiteral("el.userData.zvStripTags = function(text) {")
          << QStringLiteral("\tvar doc = new DOMParser().parseFromString(text, 'text/html');")
          << QStringLiteral("\treturn doc.body.textContent || '';") << QStringLiteral("};");
    // The binding lines must come last of these four: they call zvUpdateText at once, and
    // rendering needs the wrap, paint and render functions to exist.
    lines << wrapFunction() << paintFunction() << renderFunction() << bindingLines();
    // The setters store only; the next forced update renders with the new values.
    for (const char *member : { "backgroundColor", "backgroundColorAlpha", "textColor", "textColorAlpha" }) {
        QString setter = QLatin1String(member);
        setter[0] = setter[0].toUpper();
        // The function bodies name the object instead of using `el`, which is a shared script
        // variable and can hold another object by the time a setter is called.
        lines << QStringLiteral("el.userData.set%1 = function(v) {").arg(setter)
              << QStringLiteral("\t%1.userData.%2 = v;").arg(n, QLatin1String(member)) << QStringLiteral("};");
    }
    return lines;
}

QStringList VrSkinElementText::wrapFunction()
{
    // The cast is not tested here or in the other line builders; they rely on getInitCreateCode
    // having returned early for anything but a text element.
    const SkinElementText &e = *textOf(element);
    const Insets pad = paddingOf(e);
    const int p = getPadding();
    const QString u = objectName() + QStringLiteral(".userData");
    // Height used up before the first line: both paddings, the corner padding twice and the 3
    // pixels by which painting starts lower. Padding 5 and corner padding 2 give 5 + 5 + 4 + 3 =
    // 17, so three lines of 16.8 make a total height of 67.4.
    const int h0 = pad.top + pad.bottom + 2 * p + 3;
    // Width lost to the sides. With the same paddings it is 14, which leaves 186 of 200 pixels for
    // a line, or 161 beside a scroll bar.
    const int wr = 2 * p + pad.left + pad.right;
    // The text is split at each whitespace character, and a line feed becomes a word of its own:
    // `a b\nc` gives a, b, \n, c and then the lines `a b` and `c`. A double space produces an
    // empty word, so it survives the joining. A single word wider than the box is not broken but
    // gets a line to itself. measureText uses the context's font, so font and lineHeight must be
    // set before the call. Lines and total height start afresh, which allows a second call with
    // the scroll bar's width taken off.
    return { QStringLiteral("el.userData.zvWrapText = function(scrollbar) {"),
             QStringLiteral("\t%1.totalHeight = %2;").arg(u).arg(h0), QStringLiteral("\t%1.textLines = [];").arg(u),
             QStringLiteral("\tvar ctx = %1.textCanvasContext;").arg(u), QStringLiteral("\tvar words = [];"),
             QStringLiteral("\tvar tmpText = String(%1.zvText);").arg(u),
             QStringLiteral("\tvar whiteSpaceIndex = tmpText.search(/[\\s]/);"),
             QStringLiteral("\twhile (whiteSpaceIndex != -1) {"),
             QStringLiteral("\t\twords.push(tmpText.substr(0, whiteSpaceIndex));"),
             QStringLiteral("\t\tif (tmpText.charAt(whiteSpaceIndex) == '\\n') words.push('\\n');"),
             QStringLiteral("\t\ttmpText = tmpText.substr(whiteSpaceIndex + 1);"),
             QStringLiteral("\t\twhiteSpaceIndex = tmpText.search(/[\\s]/);"), QStringLiteral("\t}"),
             QStringLiteral("\twords.push(tmpText);"), QStringLiteral("\tvar line = '';"),
             QStringLiteral("\tfor (var i = 0; i < words.length; i++) {"),
             QStringLiteral("\t\tif (words[i] == '\\n') {"), QStringLiteral("\t\t\t%1.textLines.push(line);").arg(u),
             QStringLiteral("\t\t\tline = '';"), QStringLiteral("\t\t\t%1.totalHeight += %1.lineHeight;").arg(u),
             QStringLiteral("\t\t\tcontinue;"), QStringLiteral("\t\t}"),
             QStringLiteral("\t\tvar testLine = (line == '') ? words[i] : line + ' ' + words[i];"),
             QStringLiteral("\t\tvar metrics = ctx.measureText(testLine);"),
             QStringLiteral("\t\tvar testWidth = metrics.width;"),
             // A word after a line feed starts its line; it never leaves an empty one behind.
             QStringLiteral("\t\tif (testWidth > %1.width - %2 - (scrollbar ? 25 : 0) && i > 0 && line != '') {")
                 .arg(u)
                 .arg(wr),
             QStringLiteral("\t\t\t%1.textLines.push(line);").arg(u), QStringLiteral("\t\t\tline = words[i];"),
             QStringLiteral("\t\t\t%1.totalHeight += %1.lineHeight;").arg(u), QStringLiteral("\t\t} else {"),
             QStringLiteral("\t\t\tline = testLine;"), QStringLiteral("\t\t}"), QStringLiteral("\t}"),
             QStringLiteral("\t%1.textLines.push(line);").arg(u),
             QStringLiteral("\t%1.totalHeight += %1.lineHeight;").arg(u), QStringLiteral("};") };
}

QStringList VrSkinElementText::paintFunction()
{
    const SkinElementText &e = *textOf(element);
    const Insets pad = paddingOf(e);
    const int p = getPadding();
    const QString n = objectName();
    const QString u = n + QStringLiteral(".userData");
    const QString id = encodeJson(e.id);
    // Whether a scroll bar exists is known only at run time, so its 25 pixels are a script
    // expression. With automatic size hasScrollbar is not set by the rendering, and an undefined
    // value counts as no bar.
    const QString scrollbar = QStringLiteral("(%1.hasScrollbar ? 25 : 0)").arg(u);
    // Left and right insets include the corner padding. In a box of 200 with a right inset of 7,
    // right-aligned text ends at 193, or at 168 beside a scroll bar. Centred text uses neither
    // inset.
    const int xl = pad.left + p, xr = pad.right + p;
    // Paging the scroll bar calls this function without a new layout. The canvas is not resized
    // then, so the old picture has to be cleared explicitly.
    QStringList lines{ QStringLiteral("el.userData.zvPaintCanvasText = function() {"),
                       // The border made again below acts on this text's object.
                       QStringLiteral("\tvar el = %1;").arg(n), QStringLiteral("\tvar canv = %1.textCanvas;").arg(u),
                       QStringLiteral("\tvar ctx = %1.textCanvasContext;").arg(u),
                       QStringLiteral("\tctx.clearRect(0, 0, canv.width, canv.height);") };
    if (e.backgroundEnabled)
        lines << cssFill(u + QStringLiteral(".backgroundColor"), u + QStringLiteral(".backgroundColorAlpha"))
              << QStringLiteral("\tctx.fillRect(0, 0, canv.width, canv.height);");
    // The fill style is set again after the background, because both use the same context
    // property. With the baseline at the top, y is the upper edge of a line, which is what the
    // height calculation assumes.
    lines << cssFill(u + QStringLiteral(".textColor"), u + QStringLiteral(".textColorAlpha"))
          << QStringLiteral("\tctx.textBaseline = 'top';");
    // Justified text draws left-aligned.
    if (e.textAlign == 1)
        lines << QStringLiteral("\tvar x = (%1.boxWidth - %2) / 2;").arg(u, scrollbar)
              << QStringLiteral("\tctx.textAlign = 'center';");
    else if (e.textAlign == 2)
        lines << QStringLiteral("\tvar x = %1.boxWidth - %2 - %3;").arg(u).arg(xr).arg(scrollbar)
              << QStringLiteral("\tctx.textAlign = 'right';");
    else
        lines << QStringLiteral("\tvar x = %1;").arg(xl) << QStringLiteral("\tctx.textAlign = 'left';");
    lines << QStringLiteral("\tvar y = %1;").arg(pad.top + p + 3);
    // scrollPosPercent is a fraction of the total height, not a number up to 100: at 0.25 and a
    // total height of 400 the text moves up by 100 pixels.
    if (e.scrollBar && !e.autoSize)
        lines << QStringLiteral("\ty -= %1.scrollPosPercent * %1.totalHeight;").arg(u);
    // With automatic size the box is exactly as high as the text, so there is no free space to
    // align in.
    if (e.textAlignVert != 0 && !e.autoSize) {
        if (e.textAlignVert == 1)
            lines << QStringLiteral("\ty += (canv.height - %1.totalHeight - %2) / 2;").arg(u).arg(pad.bottom + p);
        else
            lines << QStringLiteral("\ty += canv.height - %1 - %2.totalHeight;").arg(pad.top + pad.bottom).arg(u);
    }
    lines << QStringLiteral("\tfor (var i = 0; i < %1.textLines.length; i++) {").arg(u)
          << QStringLiteral("\t\tvar curTextLine = %1.textLines[i];").arg(u);
    // Only a single unwrapped line in a fixed box is shortened. Characters are dropped from the
    // end one by one until the line with its dots fits: `Panorama` becomes `Panoram...`, then
    // `Panora...`. The count of cut characters ends the loop when the box is too narrow even for
    // the dots, and then only the dots remain. zvText keeps the full text.
    if (e.elide && !e.autoSize && !e.wordWrap) {
        // Every alignment has the canvas width less both insets and the scroll bar.
        lines << QStringLiteral("\t\tvar curTextLineBase = curTextLine;") << QStringLiteral("\t\tvar cutChars = 0;")
              << QStringLiteral("\t\twhile (ctx.measureText(curTextLine).width > canv.width - %1 - %2 && cutChars < "
                                "curTextLineBase.length) {")
                     .arg(xl + xr)
                     .arg(scrollbar)
              << QStringLiteral("\t\t\tcutChars++;")
              << QStringLiteral(
                     "\t\t\tcurTextLine = curTextLineBase.substr(0, curTextLineBase.length - cutChars) + '...';")
              << QStringLiteral("\t\t}");
    }
    lines << QStringLiteral("\t\tctx.fillText(curTextLine, x, y);") << QStringLiteral("\t\ty += %1.lineHeight;").arg(u)
          << QStringLiteral("\t}");
    // The mesh follows the measured box, so its geometry is replaced and the old one disposed to
    // release its buffers. The mesh is positioned by its centre; moving that down by half the
    // growth keeps the top edge in place. Growing from 20 to 60 pixels shifts it by 40 / 2 / 100 =
    // 0.2. The shift starts from the stored userData.y, not the current position, so repeated
    // renderings do not add up.
    if (e.autoSize) {
        lines << QStringLiteral("\tvar geometry = new THREE.PlaneBufferGeometry(%1.boxWidth / 100.0, %1.boxHeight / "
                                "100.0, 5, 5 );")
                     .arg(u)
              << QStringLiteral("\tgeometry.name = '") + id + QStringLiteral("_geometry';")
              << QStringLiteral("\t%1.geometry.dispose();").arg(n) << QStringLiteral("\t%1.geometry = geometry;").arg(n)
              << QStringLiteral("\tvar diffY = %1.boxHeight - %1.height;").arg(u)
              << QStringLiteral("\t%1.position.y = %2.y - diffY / 2 / 100;").arg(n, u)
              << QStringLiteral("\tvar diffX = %1.boxWidth - %1.width;").arg(u);
        // Right-aligned text keeps its right edge and grows to the left, left-aligned text the
        // reverse. For other alignments x is not touched, so the box grows equally to both sides.
        if (e.textAlign == 2)
            lines << QStringLiteral("\t%1.position.x = %2.x - diffX / 2 / 100;").arg(n, u);
        else if (e.textAlign == 0)
            lines << QStringLiteral("\t%1.position.x = %2.x + diffX / 2 / 100;").arg(n, u);
        // The border was made for the previous box size, so it is removed and built again. Its
        // width and height are assigned in the script because the box is measured there, while
        // border widths and radii are fixed numbers converted here. A box of fixed size keeps the
        // border it has.
        if (hasBorder()) {
            const QList<int> radii = cornerRadii();
            const auto vr = [](int v) { return float(v) / 100; };
            lines << QStringLiteral("\tif (%1.border) {").arg(u)
                  << QStringLiteral("\t\t%1.remove(%2.border);").arg(n, u)
                  << QStringLiteral("\t\t%1.border.geometry.dispose();").arg(u) << QStringLiteral("\t}")
                  << QStringLiteral("\twidth = %1.boxWidth / 100.0;").arg(u)
                  << QStringLiteral("\theight = %1.boxHeight / 100.0;").arg(u);
            lines << indented(getRectBorderCreateCode(vr(e.borderWidthTop()), vr(e.borderWidthRight()),
                                                      vr(e.borderWidthBottom()), vr(e.borderWidthLeft()),
                                                      hasRoundedCorners(), vr(radii[0]), vr(radii[1]), vr(radii[2]),
                                                      vr(radii[3])),
                              1);
        }
    }
    // Each paint makes a new texture. The old one is disposed before the material's map is
    // overwritten, while it can still be reached; otherwise its GPU memory would stay in use.
    // needsUpdate matters on the first paint, when the material gains a map and its shader has to
    // change. The linear filter needs no mipmaps and the edges are clamped, which suits canvas
    // sizes that are not powers of two.
    lines << QStringLiteral("\tvar textTexture = new THREE.CanvasTexture(canv);")
          << QStringLiteral("\ttextTexture.name = '") + id + QStringLiteral("_texture';")
          << QStringLiteral("\ttextTexture.minFilter = THREE.LinearFilter;")
          << QStringLiteral("\ttextTexture.encoding = THREE.sRGBEncoding;")
          << QStringLiteral("\ttextTexture.wrapS = THREE.ClampToEdgeWrapping;")
          << QStringLiteral("\ttextTexture.wrapT = THREE.ClampToEdgeWrapping;")
          << QStringLiteral("\tif (%1.material.map) {").arg(n)
          << QStringLiteral("\t\t%1.material.map.dispose();").arg(n) << QStringLiteral("\t}")
          << QStringLiteral("\t%1.material.map = textTexture;").arg(n)
          << QStringLiteral("\t%1.material.needsUpdate = true;").arg(n) << QStringLiteral("};");
    return lines;
}

QStringList VrSkinElementText::renderFunction()
{
    const SkinElementText &e = *textOf(element);
    const Insets pad = paddingOf(e);
    const int p = getPadding();
    const QString n = objectName();
    const QString u = n + QStringLiteral(".userData");
    // The default font is 14 pixels, and its fixed line height of 16.8 follows the same factor of
    // 1.2 as the other sizes.
    const int size = e.defaultFont ? 14 : e.fontSize;
    // No Verdana on every system: the generic family keeps the fallback a sans-serif face.
    const QString font = QStringLiteral("\tctx.font = '%1px Verdana, sans-serif';").arg(size);
    QStringList lines{ QStringLiteral("el.userData.zvRenderText = function() {") };
    // The scroll bar of the previous rendering goes; child elements and a fixed border stay.
    lines << QStringLiteral(
                 "\t['scrollbarBg', 'scrollbar', 'scrollbarPageDown', 'scrollbarPageUp'].forEach(function(k) "
                 "{")
          << QStringLiteral("\t\tvar o = %1[k];").arg(u) << QStringLiteral("\t\tif (o) {")
          << QStringLiteral("\t\t\t%1.remove(o);").arg(n) << QStringLiteral("\t\t\to.geometry.dispose();")
          << QStringLiteral("\t\t\to.material.dispose();") << QStringLiteral("\t\t\t%1[k] = null;").arg(u)
          << QStringLiteral("\t\t}") << QStringLiteral("\t});");
    // The font has to be set before the layout, since wrapping and the automatic width both
    // measure text with it.
    lines << QStringLiteral("\tvar canv = %1.textCanvas;").arg(u)
          << QStringLiteral("\tvar ctx = %1.textCanvasContext;").arg(u) << font
          << (e.defaultFont ? QStringLiteral("\t%1.lineHeight = 16.8;").arg(u)
                            : QStringLiteral("\t%1.lineHeight = %2 * 1.2;").arg(u).arg(e.fontSize));
    // The first wrapping assumes no scroll bar. Without wrapping the whole text is one line, line
    // feeds included, and the height is the same fixed part as in zvWrapText plus one line.
    if (e.wordWrap)
        lines << QStringLiteral("\t%1.zvWrapText(false);").arg(u);
    else
        lines << QStringLiteral("\t%1.textLines = [%1.zvText];").arg(u)
              << QStringLiteral("\t%1.totalHeight = %2 + %1.lineHeight;").arg(u).arg(pad.top + pad.bottom + 2 * p + 3);
    // With wrapping the automatic size grows only in height, as the width is what the lines are
    // wrapped to. Without it the width is the measured text plus the left and right padding.
    if (e.autoSize) {
        lines << (e.wordWrap ? QStringLiteral("\t%1.boxWidth = %1.width;").arg(u)
                             : QStringLiteral("\t%1.boxWidth = ctx.measureText(%1.zvText).width + %2;")
                                   .arg(u)
                                   .arg(pad.left + pad.right))
              << QStringLiteral("\t%1.boxHeight = %1.totalHeight;").arg(u);
    } else {
        lines << QStringLiteral("\t%1.boxWidth = %1.width;").arg(u)
              << QStringLiteral("\t%1.boxHeight = %1.height;").arg(u);
        // A new layout always returns to the top. The bar is built only if the text is higher than
        // the element; text that fits exactly gets none. hasScrollbar is settled here before
        // painting, which derives the text's free width from it.
        if (e.scrollBar) {
            lines << QStringLiteral("\t%1.scrollPosPercent = 0.0;").arg(u)
                  << QStringLiteral("\tif (%1.totalHeight > %1.height) {").arg(u) << indented(scrollbarLines(), 2)
                  << QStringLiteral("\t\t%1.hasScrollbar = true;").arg(u) << QStringLiteral("\t} else {")
                  << QStringLiteral("\t\t%1.hasScrollbar = false;").arg(u) << QStringLiteral("\t}");
        } else {
            lines << QStringLiteral("\t%1.hasScrollbar = false;").arg(u);
        }
    }
    // Setting a canvas dimension clears it and resets its context, including the font. That is why
    // the font line appears a second time, and why painting comes after it.
    lines << QStringLiteral("\tcanv.width = %1.boxWidth;").arg(u)
          << QStringLiteral("\tcanv.height = %1.boxHeight;").arg(u) << font
          << QStringLiteral("\t%1.zvPaintCanvasText();").arg(u) << QStringLiteral("};");
    return lines;
}

QStringList VrSkinElementText::scrollbarLines()
{
    const QString n = objectName();
    const QString u = n + QStringLiteral(".userData");
    const QString id = encodeJson(element->id);
    // Lines for one part of the scroll bar. `member` names both the script variables and the
    // userData entry, and `height` is a script expression in VR units. All parts are 25 pixels
    // wide and share one x position. Depth and adding to the object are left to the caller, so
    // scrollbarXPos must be set before these lines run.
    const auto mesh = [&](const QString &member, const QString &part, const QString &height, const QString &colour) {
        return QStringList{
            QStringLiteral("var %1Geometry = new THREE.PlaneBufferGeometry(25 / 100.0, %2, 5, 5 );")
                .arg(member, height),
            QStringLiteral("%1Geometry.name = '").arg(member) + id + QStringLiteral("_%1Geometry';").arg(part),
            QStringLiteral("var %1Material = new THREE.MeshBasicMaterial( {color: %2, side: THREE.DoubleSide, "
                           "transparent: true } );")
                .arg(member, colour),
            QStringLiteral("%1Material.name = '").arg(member) + id + QStringLiteral("_%1Material';").arg(part),
            QStringLiteral("%1.%2 = new THREE.Mesh( %2Geometry, %2Material );").arg(u, member),
            QStringLiteral("%1.%2.name = '").arg(u, member) + id + QStringLiteral("_%1';").arg(part),
            QStringLiteral("%1.%2.position.x = %1.scrollbarXPos;").arg(u, member),
        };
    };
    // The text is wrapped again with 25 pixels less, which can raise the total height, so the
    // ratios are computed afterwards. A height of 200 and a total of 500 give a page of 0.4 and a
    // maximum scroll of 0.6. For a width of 300 the bar's centre is at 275 / 200 = 1.375, which
    // puts its right edge on the element's edge at 1.5.
    QStringList lines{ QStringLiteral("%1.zvWrapText(true);").arg(u),
                       QStringLiteral("%1.pagePercent = %1.height / %1.totalHeight;").arg(u),
                       QStringLiteral("%1.maxScrollPercent = (%1.totalHeight - %1.height) / %1.totalHeight;").arg(u),
                       QStringLiteral("%1.scrollbarXPos = (%1.width - 25) / 200.0;").arg(u) };
    // The z offsets keep the parts apart: the track at 0.01, the handle at 0.02 and the page areas
    // at 0.05.
    lines << mesh(QStringLiteral("scrollbarBg"), QStringLiteral("scrollbarBg"), u + QStringLiteral(".height / 100.0"),
                  QStringLiteral("0x7f7f7f"))
          << QStringLiteral("%1.scrollbarBg.position.z = %2.position.z + 0.01;").arg(u, n)
          << QStringLiteral("%1.scrollbarBg.userData.stopPropagation = true;").arg(u)
          << QStringLiteral("%1.add(%2.scrollbarBg);").arg(n, u);
    // The handle's share of the track equals the visible share of the text: 0.4 of 200 is 80
    // pixels. Its centre then moves between 0.6 and -0.6. scrollbarYPosMin is the upper end, thus
    // the larger y, because it belongs to scroll position 0.
    lines << QStringLiteral("%1.scrollbarHeight = (%1.height / %1.totalHeight) * %1.height;").arg(u)
          << mesh(QStringLiteral("scrollbar"), QStringLiteral("scrollbar"),
                  u + QStringLiteral(".scrollbarHeight / 100.0"), QStringLiteral("0xbfbfbf"))
          << QStringLiteral("%1.scrollbar.position.z = %2.position.z + 0.02;").arg(u, n)
          << QStringLiteral("%1.scrollbarYPosMin = (%1.height - %1.scrollbarHeight) / 200.0;").arg(u)
          << QStringLiteral("%1.scrollbarYPosMax = %1.scrollbarYPosMin - (%1.height - %1.scrollbarHeight) / 100.0;")
                 .arg(u)
          << QStringLiteral("%1.scrollbar.position.y = %1.scrollbarYPosMin;").arg(u)
          << QStringLiteral("%1.add(%2.scrollbar);").arg(n, u);
    // The two page areas, invisible halves of the track: the only scrolling input.
    const auto page = [&](const QString &member, const QString &y, const QString &sign, const QString &limit,
                          const QString &compare) {
        QStringList out = mesh(member, member, u + QStringLiteral(".height / 200.0"), QStringLiteral("0x000000"));
        // A click repaints and does not render anew, since zvRenderText would rebuild the bar and
        // reset the scroll position. Text and handle are limited separately so that both reach the
        // end on a partial last page. With a page of 0.4 and a maximum of 0.6, two forward clicks
        // take the position to 0.4 and then from 0.8 back to 0.6, and the handle from 0.6 to -0.2
        // and then to its limit of -0.6.
        out << QStringLiteral("%1.%2.userData.onclick = function() {").arg(u, member)
            << QStringLiteral("\t%1.scrollPosPercent %2= %1.pagePercent;").arg(u, sign)
            << (sign == QLatin1String("-")
                    ? QStringLiteral("\tif (%1.scrollPosPercent < 0) %1.scrollPosPercent = 0;").arg(u)
                    : QStringLiteral("\tif (%1.scrollPosPercent > %1.maxScrollPercent) %1.scrollPosPercent = "
                                     "%1.maxScrollPercent;")
                          .arg(u))
            << QStringLiteral("\t%1.zvPaintCanvasText();").arg(u)
            << QStringLiteral("\t%1.scrollbar.position.y %2= (%1.height * %1.pagePercent) / 100.0;")
                   .arg(u, sign == QLatin1String("-") ? QStringLiteral("+") : QStringLiteral("-"))
            << QStringLiteral("\tif (%1.scrollbar.position.y %2 %1.%3) %1.scrollbar.position.y = %1.%3;")
                   .arg(u, compare, limit)
            << QStringLiteral("};") << QStringLiteral("%1.%2.position.y = %3;").arg(u, member, y)
            << QStringLiteral("%1.%2.position.z = %3.position.z + 0.05;").arg(u, member, n)
            << QStringLiteral("%1.%2.userData.stopPropagation = true;").arg(u, member)
            << QStringLiteral("%1.%2.userData.clickInvisible = true;").arg(u, member)
            << QStringLiteral("%1.%2.visible = false;").arg(u, member)
            << QStringLiteral("%1.add(%2.%3);").arg(n, u, member);
        return out;
    };
    // scrollbarPageDown is the upper half of the track and lowers the scroll position, towards the
    // start of the text; scrollbarPageUp is the lower half and raises it. Sign, limit and
    // comparison have to change together: moving back raises the handle, so its y is checked
    // against the upper end with `>`.
    lines << page(QStringLiteral("scrollbarPageDown"), u + QStringLiteral(".height / 400.0"), QStringLiteral("-"),
                  QStringLiteral("scrollbarYPosMin"), QStringLiteral(">"))
          << page(QStringLiteral("scrollbarPageUp"), QStringLiteral("-") + u + QStringLiteral(".height / 400.0"),
                  QStringLiteral("+"), QStringLiteral("scrollbarYPosMax"), QStringLiteral("<"));
    return lines;
}

QStringList VrSkinElementText::bindingLines()
{
    const SkinElementText &e = *textOf(element);
    const QString n = objectName();
    const QString u = n + QStringLiteral(".userData");
    // The prefix is matched in any letter case, and its 11 characters are cut off below.
    if (e.text.toLower().startsWith(QLatin1String("javascript:"))) {
        // The expression's value, shown at creation and on forced updates; it has no events to follow.
        QString expression = e.text.mid(11).trimmed();
        // The expression becomes the right side of an assignment, so it is closed with a semicolon
        // unless it has one: `javascript: a + b` turns into `var hs = a + b;`.
        if (!expression.endsWith(QLatin1Char(';')))
            expression += QLatin1Char(';');
        // Once zvText exists, a call without force returns at once, so the expression is evaluated
        // again only on a forced update. `this` is the object's userData, which means the function
        // must be called as its member. The last line forces the first rendering.
        return { QStringLiteral("el.userData.zvUpdateText = function(force) {"),
                 QStringLiteral("\tif (!force && this.zvText !== undefined) return;"),
                 QStringLiteral("\tvar hs = ") + expression,
                 QStringLiteral("\tthis.zvText = %1.zvStripTags(String(hs));").arg(u),
                 QStringLiteral("\tthis.zvRenderText();"),
                 QStringLiteral("};"),
                 QStringLiteral("%1.zvUpdateText(true);").arg(u) };
    }
    // The text is encoded and quoted first, so from here on it is a script string literal and
    // placeholders are resolved inside it.
    const QString literal = QLatin1Char('"') + encodeJson(e.text) + QLatin1Char('"');
    SkinText text(literal);
    QStringList lines;
    if (scope) {
        // The enclosing scopes are evaluated before the element's own scope. The second step is
        // skipped for text without a dollar sign. The update function is requested last, from the
        // text as both steps left it.
        evaluateInEnclosingScopes(&text);
        if (literal.contains(QLatin1Char('$'))) {
            scope->evaluationString(&text);
            text.cleanEvString();
        }
        lines << scope->getUpdateTextFunction(n, &text);
    }
    lines << u + QStringLiteral(".zvUpdateText();");
    // The listeners are built after the evaluation because they use the events held in `text`.
    // They repeat the plain update call made above, without force.
    lines << placeholderListeners(text.events, u + QStringLiteral(".zvUpdateText();"));
    return lines;
}
