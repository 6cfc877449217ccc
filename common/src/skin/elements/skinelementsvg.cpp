/*
 * Keeps up to three SVG drawings per element as raw bytes, moves them between the config record
 * and the skin archive, and paints them to preview images. With an archive the record holds a
 * member name; without one it holds the bytes themselves as Base64. A member that could not be
 * read is remembered on loading and passed on when saving. Loading does not render, so
 * updatePreview has to be called afterwards.
 */
#include "skin/elements/skinelementsvg.h"

#include "config/klvconfigskinelement.h"
#include "media/zip/zipfile.h"
#include "skin/skinnumbers.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace {

// Equal within a relative tolerance of 1e-12.
bool sameRatio(double a, double b) { return std::abs(a - b) * 1000000000000.0 <= std::min(std::abs(a), std::abs(b)); }

// An absent or empty tag keeps the current bytes and leaves unread untouched. With an archive,
// unread is otherwise set anew: to the stored member when no data came back, else to an empty
// entry, so that a stale one is not saved later.
QByteArray readSvg(const KlvConfigSkinElement &record, ZipFile *archive, const QByteArray &tag,
                   const QByteArray &current, ZipFileEntry *unread)
{
    const QString text = record.readValueString(tag, QString());
    if (text.isEmpty())
        return current;
    if (!archive)
        return QByteArray::fromBase64(text.toLatin1());
    const QByteArray data = archive->getFileData(text);
    *unread = data.isEmpty() ? archive->unreadMember(text) : ZipFileEntry();
    return data;
}

void writeSvg(KlvConfigSkinElement *record, ZipFile *archive, const QByteArray &tag, const QString &name,
              const QByteArray &data, const ZipFileEntry &unread)
{
    if (archive) {
        record->writeValueString(tag, name);
        // Data supplied since loading wins; the unread member is copied only while the drawing is
        // still empty.
        if (data.isEmpty() && unread.asStored)
            archive->addStoredMember(unread, name);
        else
            archive->addFile(data, name);
    } else {
        record->writeValueString(tag, QString::fromLatin1(data.toBase64()));
    }
}

} // namespace

QImage svgToImage(const QByteArray &data, QSize size)
{
    if (data.isNull())
        return QImage();
    QSvgRenderer renderer(data);
    QSize target = size;
    if (target.width() <= 0 || target.height() <= 0) {
        const QSize def = renderer.defaultSize();
        target = QSize(int(std::round(def.width() * 2.0)), int(std::round(def.height() * 2.0)));
    }
    if (target.width() > 1024 || target.height() > 1024)
        target = target.scaled(1024, 1024, Qt::KeepAspectRatio);
    // Scaling can round a side down to nothing: 6000 by 2 becomes 1024 by 0, for which no image
    // can be made.
    if (target.width() <= 0 || target.height() <= 0)
        return QImage();
    QImage image(target, QImage::Format_ARGB32);
    image.fill(0);
    QRect drawRect = image.rect();
    const QRect box = renderer.viewBox();
    if (box.height() != 0) {
        const double boxRatio = double(box.width()) / double(box.height());
        const double imageRatio = double(image.width()) / double(image.height());
        // Shrinks one side so that the drawing keeps its shape. A view box of 200 by 100 in a 300
        // by 300 image gives 300 by 150, moved down by 75 below.
        if (!sameRatio(boxRatio, imageRatio)) {
            if (imageRatio > boxRatio)
                drawRect.setWidth(int(boxRatio * image.height()));
            else
                drawRect.setHeight(int(image.width() / boxRatio));
        }
    }
    drawRect.moveLeft((image.width() - drawRect.width()) / 2);
    drawRect.moveTop((image.height() - drawRect.height()) / 2);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(drawRect));
    painter.end();
    return image;
}

SkinElementSvg::SkinElementSvg(QSharedPointer<Skin> skin)
    : SkinElementResizable(skin)
{
}

SkinElementSvg::~SkinElementSvg() = default;

void SkinElementSvg::updatePreview()
{
    // svgToImage turns away null data only, so the empty case is caught here.
    normalPreview = normalSvg.isEmpty() ? QImage() : svgToImage(normalSvg);
    overPreview = overSvg.isEmpty() ? QImage() : svgToImage(overSvg);
    activePreview = activeSvg.isEmpty() ? QImage() : svgToImage(activeSvg);
}

void SkinElementSvg::adjustSvgRect(QRect &rect, double aspect)
{
    const float elementW = w();
    const float elementH = h();
    const float ratio = elementW / elementH;
    if (!sameRatio(aspect, double(ratio))) {
        if (aspect < double(ratio)) {
            // QRect's right and bottom belong to the rectangle, hence the minus one. With an
            // element of 200 by 100 and an aspect of 1, rect becomes 100 by 100 and is then moved
            // right by 50.
            rect.setBottom(rect.top() + int(elementH) - 1);
            rect.setRight(rect.left() + int(double(elementH) * aspect) - 1);
        } else {
            rect.setRight(rect.left() + int(elementW) - 1);
            rect.setBottom(rect.top() + int(double(elementW) / aspect) - 1);
        }
    }
    const QRect box = this->rect();
    const int dx = (box.width() - rect.width()) / 2;
    const int dy = (box.height() - rect.height()) / 2;
    // Moves rect from where it stood, so it ends up centred only if its top left was that of the
    // element.
    rect.translate(dx, dy);
}

void SkinElementSvg::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    // Read before the base class gets the pointer and may change the count.
    const int entry = *counter;
    SkinElementResizable::save(record, archive, counter);
    record->setElementType(ElementTypeSvg);
    record->writeValueInteger("firstframe", firstFrame ? 1 : 0);
    record->writeValueString("alttext", altText);
    record->writeValueString("imagenormalsource", normalSourceFile);
    record->writeValueString("imageoversource", overSourceFile);
    record->writeValueString("imageactivesource", activeSourceFile);
    // A negative counter saves the settings without the drawings.
    if (entry < 0)
        return;
    // The normal drawing is written even when empty, the other two only when there is something to
    // store. For a uid of 7 the names are 7.svg, 7__o.svg and 7__a.svg.
    writeSvg(record, archive, "image", QStringLiteral("%1.svg").arg(uid), normalSvg, unreadSvg[0]);
    if (!overSvg.isEmpty() || unreadSvg[1].asStored)
        writeSvg(record, archive, "imageover", QStringLiteral("%1__o.svg").arg(uid), overSvg, unreadSvg[1]);
    if (!activeSvg.isEmpty() || unreadSvg[2].asStored)
        writeSvg(record, archive, "imageactive", QStringLiteral("%1__a.svg").arg(uid), activeSvg, unreadSvg[2]);
}

void SkinElementSvg::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementResizable::load(record, archive);
    firstFrame = record->readValueInteger("firstframe", 0) != 0;
    altText = record->readValueString("alttext", QString());
    normalSourceFile = record->readValueString("imagenormalsource", QString());
    overSourceFile = record->readValueString("imageoversource", QString());
    activeSourceFile = record->readValueString("imageactivesource", QString());
    normalSvg = readSvg(*record, archive, "image", normalSvg, &unreadSvg[0]);
    overSvg = readSvg(*record, archive, "imageover", overSvg, &unreadSvg[1]);
    activeSvg = readSvg(*record, archive, "imageactive", activeSvg, &unreadSvg[2]);
}

SkinElementType SkinElementSvg::elementType() const { return ElementTypeSvg; }
