/*
 * Turns a bitmap element into script lines that build an img child and attach it to el.
 * getInitCreateCode starts from the base class's lines, then has getImageCode pick the encoding
 * and leave the picture's URL in the script variable hs. The lines after it copy hs into src and
 * then reuse hs for the style text, so their order matters.
 */
#include "skinscript/elements/jsskinelementimage.h"

#include "skinscript/javascriptskinbase.h"

#include "imagehelpers/zvimagehelpers.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/zvskinimage.h"
#include "text/zvtexttools.h"

namespace {

// Null for a missing element as well as for one of another kind, so callers test the result.
const SkinElementImage *imageOf(const QSharedPointer<SkinElement> &element)
{
    return dynamic_cast<const SkinElementImage *>(element.data());
}

} // namespace

QSize JsSkinElementImage::getImageSize()
{
    // Without an element the size is the invalid QSize, not 0 x 0. Fractions are cut, so a width
    // of 99.8 gives 99.
    if (!element)
        return QSize();
    return QSize(int(element->w()), int(element->h()));
}

void JsSkinElementImage::getImageCode(QString name, QStringList &lines, int index)
{
    const SkinElementImage *e = imageOf(element);
    // Returning here adds no line, so hs keeps whatever the script held before.
    if (!e || index < 0 || index >= e->images.size() || !e->images.at(index))
        return;
    const ZvSkinImage &image = *e->images.at(index);
    QByteArray bytes;
    QString mime;
    // Format 2 passes the stored bytes through unchanged. If there are none, the PNG branch below
    // takes over, since the format is not 1 either.
    const QByteArray raw = e->imageFormat == 2 ? image.binData() : QByteArray();
    if (!raw.isEmpty()) {
        bytes = raw;
        name += QLatin1Char('.') + image.extension();
        mime = image.mime();
    } else if (e->imageFormat == 1) {
        bytes = getImageJpeg(image.qImage(), e->quality);
        name += QStringLiteral(".jpg");
        mime = QStringLiteral("image/jpeg");
    } else {
        bytes = getImagePNG(image.qImage());
        name += QStringLiteral(".png");
        mime = QStringLiteral("image/png");
    }
    // The limit itself is excluded: a picture of exactly inlineLimit() bytes becomes a file,
    // addressed through basePath.
    if (bytes.size() < inlineLimit()) {
        lines << encodeAsDataURL(QStringLiteral("hs"), bytes, mime);
        return;
    }
    if (scope)
        scope->addImage(name, bytes, false);
    lines << QStringLiteral("hs=basePath + '") + encodeJson(name) + QStringLiteral("';");
}

QStringList JsSkinElementImage::getInitCreateCode()
{
    QStringList lines = JsSkinElementResizable::getInitCreateCode();
    const SkinElementImage *e = imageOf(element);
    if (!e)
        return lines;
    const QString id = e->uid;
    lines << QStringLiteral("els=me._%1__img=document.createElement('img');").arg(id);
    if (e->lazyLoading)
        lines << QStringLiteral("els.loading = 'lazy';");
    getImageCode(imagePath() + QLatin1Char('/') + id, lines, 0);
    // src and zvNormalSrc must take hs before it is emptied, because the next lines build the CSS
    // text in the same variable.
    lines << QStringLiteral("els.setAttribute('src',hs);") << QStringLiteral("els.zvNormalSrc=hs;")
          << QStringLiteral("hs ='';");
    lines << QStringLiteral(
                 "hs += 'position: absolute;top: 0px;left: 0px;width: 100%;height: 100%;-webkit-user-drag:none;"
                 "pointer-events:none;") +
                 innerCSS() + QStringLiteral(";';");
    lines << getImageBorderCss();
    lines << QStringLiteral("els.style.cssText = hs;");
    lines << QStringLiteral("els.className='zvskin zvskin_%1';").arg(typeKeyword());
    lines << QStringLiteral("els['ondragstart']=function() { return false; };")
          << QStringLiteral("player.checkLoaded.push(els);") << QStringLiteral("el.appendChild(els);")
          << QStringLiteral("el.zvSubElement = els;");
    // An alternative text needs the scope to build its update function, which is then called once
    // to set the first value; otherwise a fixed fallback goes into the attribute.
    if (!e->altText.isEmpty() && scope) {
        lines << scope->getImageUpdateTextFunction(QStringLiteral("me._") + id, encodeJson(e->altText));
        lines << QStringLiteral("me._%1.zvUpdateText();").arg(id);
    } else {
        lines << QStringLiteral("els.setAttribute('alt', '") + fallbackAltText() + QStringLiteral("');");
    }
    return lines;
}
