/*
 * Extends an image element with hover and pressed pictures kept in the inherited images list. Each
 * constructor appends two entries behind the base picture, so that indices 1 and 2 are there for
 * load to fill and save to write.
 */
#include "skin/elements/skinelementbutton.h"

#include "config/klvconfigskinelement.h"

namespace {

void appendEmpty(QList<QSharedPointer<ZvSkinImage>> *images, int count)
{
    // Each slot gets an object of its own, since a shared one would make a change to one state
    // show in the other.
    for (int i = 0; i < count; ++i)
        images->append(QSharedPointer<ZvSkinImage>(new ZvSkinImage()));
}

} // namespace

SkinElementButton::SkinElementButton(QSharedPointer<Skin> skin)
    : SkinElementImage(skin)
{
    handCursor = true;
    cursor = ElementCursorPointer;
    appendEmpty(&images, 2);
}

SkinElementButton::SkinElementButton(const SkinElementButton &other)
    : SkinElementImage(static_cast<const SkinElementImage &>(other))
{
    // The pictures are cloned instead of sharing their pointers, so the copy can change its own
    // without touching the original. They land at 1 and 2 only if the base copy leaves exactly one
    // entry.
    for (int i = 1; i <= 2; ++i) {
        QSharedPointer<ZvSkinImage> picture(new ZvSkinImage());
        picture->clone(other.images.value(i).data());
        images.append(picture);
    }
}

SkinElementButton::SkinElementButton(const SkinElementImage &other)
    : SkinElementImage(other)
{
    appendEmpty(&images, 2);
}

SkinElementButton::SkinElementButton(const SkinElementResizable &other)
    : SkinElementImage(other)
{
    appendEmpty(&images, 2);
}

SkinElementButton::~SkinElementButton() = default;

void SkinElementButton::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    // Remembered before the base save, which gets the pointer and may move the counter. A negative
    // start, such as -1, ends the save after the source file names, without the two extra
    // pictures.
    const int entry = *counter;
    SkinElementImage::save(record, archive, counter);
    record->setElementType(ElementTypeButton);
    record->writeValueString("imageoversource", images.value(1) ? images.value(1)->sourceFile : QString());
    record->writeValueString("imageactivesource", images.value(2) ? images.value(2)->sourceFile : QString());
    if (entry < 0)
        return;
    // A null image is skipped unless its index is listed in unreadPictures; then savePicture still
    // runs.
    if (images.value(1) && (!images.value(1)->qImage().isNull() || unreadPictures.contains(1)))
        savePicture(record, archive, "imageover", QStringLiteral("%1__o.%2"), 1);
    if (images.value(2) && (!images.value(2)->qImage().isNull() || unreadPictures.contains(2)))
        savePicture(record, archive, "imageactive", QStringLiteral("%1__a.%2"), 2);
}

void SkinElementButton::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementImage::load(record, archive);
    if (images.value(1))
        images.value(1)->sourceFile = record->readValueString("imageoversource", QString());
    if (images.value(2))
        images.value(2)->sourceFile = record->readValueString("imageactivesource", QString());
    const QString over = record->readValueString("imageover", QString());
    if (!over.isEmpty())
        loadConfigImage(archive, over, 1);
    const QString active = record->readValueString("imageactive", QString());
    if (!active.isEmpty())
        loadConfigImage(archive, active, 2);
}

SkinElementType SkinElementButton::elementType() const { return ElementTypeButton; }
