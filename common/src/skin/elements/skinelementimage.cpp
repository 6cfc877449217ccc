/*
 * Holds one picture for an element, tests clicks against its transparency and moves it between
 * memory and the skin record. load() hands the record text to loadConfigImage(), which fills
 * picture 0 from an archive entry or from Base64, and save() writes it back through savePicture().
 * The two sides share unreadPictures: a member noted there on loading is passed on as stored when
 * saving, so a picture that could not be read is not replaced by an empty file.
 */
#include "skin/elements/skinelementimage.h"

#include "config/klvconfigskinelement.h"
#include "media/zip/zipfile.h"
#include "skin/skin.h"
#include "skin/skinnumbers.h"

#include <QCoreApplication>

SkinElementImage::SkinElementImage(QSharedPointer<Skin> skin)
    : SkinElementResizable(skin)
{
    // The empty picture must exist before load(), because loadConfigImage() returns at once for an
    // index outside the list.
    images.append(QSharedPointer<ZvSkinImage>(new ZvSkinImage()));
}

SkinElementImage::SkinElementImage(const SkinElementResizable &other)
    : SkinElementResizable(other)
{
    images.append(QSharedPointer<ZvSkinImage>(new ZvSkinImage()));
}

SkinElementImage::SkinElementImage(const SkinElementImage &other)
    : SkinElementResizable(other)
    , firstFrame(other.firstFrame)
    , imageFormat(other.imageFormat)
    , quality(other.quality)
    , altText(other.altText)
    , lazyLoading(other.lazyLoading)
    , unreadPictures(other.unreadPictures)
{
    // Copying the list itself would share the picture object, and loading into one element would
    // then change both. If other has no picture, the new one stays empty.
    QSharedPointer<ZvSkinImage> picture(new ZvSkinImage());
    if (!other.images.isEmpty())
        picture->clone(other.images.first().data());
    images.append(picture);
}

SkinElementImage::~SkinElementImage() = default;

bool SkinElementImage::hitTest(int x, int y, bool exact, QSharedPointer<SkinElement> stopAt)
{
    // The box test runs first with exact off, so the pixel test below is reached just for points
    // that already hit.
    const bool hit = SkinElement::hitTest(x, y, false, stopAt);
    if (!exact || !hit)
        return hit;
    const QImage image = images.isEmpty() ? QImage() : images.first()->qImage();
    // Without pixels there is no transparency to judge, so the whole box counts as hit.
    if (image.isNull())
        return true;
    // Scales the offset in the box to image pixels: with x() 100, w() 200 and an image 50 wide, x
    // 140 gives 40 * 0.25 = column 10.
    const int column = SkinNumbers::truncToInt((float(x) - this->x()) * (float(image.width()) / w()));
    const int row = SkinNumbers::truncToInt((float(y) - this->y()) * (float(image.height()) / h()));
    // QImage::pixel() needs a position inside the image; column 50 of an image 50 wide is already
    // a miss.
    if (!image.valid(column, row))
        return false;
    return qAlpha(image.pixel(column, row)) != 0;
}

void SkinElementImage::loadConfigImage(ZipFile *archive, const QString &text, int index)
{
    if (index < 0 || index >= images.size())
        return;
    ZvSkinImage *picture = images.at(index).data();
    QByteArray bytes;
    if (archive) {
        bytes = archive->getFileData(text);
        picture->setRawImage(bytes, text);
        // The stored member is asked for just when no bytes came back. A later successful read
        // drops the older note, so savePicture() writes the new data.
        const ZipFileEntry unread = bytes.isEmpty() ? archive->unreadMember(text) : ZipFileEntry();
        if (unread.asStored)
            unreadPictures.insert(index, unread);
        else
            unreadPictures.remove(index);
    } else {
        bytes = QByteArray::fromBase64(text.toLatin1());
        picture->setRawImage(bytes, QString());
    }
    const QSharedPointer<Skin> owner = skin.toStrongRef();
    // Reports bytes that arrived but do not form an image. An empty result gives no warning here.
    if (!bytes.isEmpty() && picture->qImage().isNull() && owner)
        owner->warn(QCoreApplication::translate("Skin", "A picture of the element '%1' cannot be read.").arg(id));
}

void SkinElementImage::savePicture(KlvConfigSkinElement *record, ZipFile *archive, const QByteArray &tag,
                                   const QString &pattern, int index) const
{
    // value() yields a null pointer for an index outside the list, and then nothing is written.
    const ZvSkinImage *picture = images.value(index).data();
    if (!picture)
        return;
    if (archive) {
        const QString name = pattern.arg(uid, picture->extension());
        record->writeValueString(tag, name);
        if (picture->binData().isEmpty() && unreadPictures.contains(index))
            archive->addStoredMember(unreadPictures.value(index), name);
        else
            archive->addFile(picture->binData(), name);
    } else {
        record->writeValueString(tag, QString::fromLatin1(picture->binData().toBase64()));
    }
}

void SkinElementImage::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    // Taken before the base save, which gets the same pointer and may change the number. A
    // negative value leaves the picture out of the record.
    const int entry = *counter;
    SkinElementResizable::save(record, archive, counter);
    record->setElementType(ElementTypeImage);
    record->writeValueInteger("firstframe", firstFrame ? 1 : 0);
    if (entry >= 0)
        savePicture(record, archive, "image", QStringLiteral("%1.%2"), 0);
    record->writeValueInteger("quality", quality);
    record->writeValueInteger("imageformat", imageFormat);
    record->writeValueString("alttext", altText);
    record->writeValueInteger("lazyloading", lazyLoading ? 1 : 0);
    record->writeValueString("imagenormalsource", images.isEmpty() ? QString() : images.first()->sourceFile);
}

void SkinElementImage::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementResizable::load(record, archive);
    firstFrame = record->readValueInteger("firstframe", 0) != 0;
    const QString image = record->readValueString("image", QString());
    if (!image.isEmpty())
        loadConfigImage(archive, image, 0);
    quality = record->readValueInteger("quality", 90);
    imageFormat = record->readValueInteger("imageformat", 0);
    altText = record->readValueString("alttext", QString());
    lazyLoading = record->readValueInteger("lazyloading", 0) != 0;
    if (!images.isEmpty())
        images.first()->sourceFile = record->readValueString("imagenormalsource", QString());
}

SkinElementType SkinElementImage::elementType() const { return ElementTypeImage; }
