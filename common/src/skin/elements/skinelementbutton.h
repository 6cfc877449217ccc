#pragma once

#include "skin/elements/skinelementimage.h"

// An image with two more pictures: index 1 while the pointer is over it, 2 while pressed.
class SkinElementButton : public SkinElementImage
{
public:
    explicit SkinElementButton(QSharedPointer<Skin> skin);
    SkinElementButton(const SkinElementButton &other);
    // Conversions in the editor: from an image (its picture kept) and from a resizable element.
    explicit SkinElementButton(const SkinElementImage &other);
    explicit SkinElementButton(const SkinElementResizable &other);
    SkinElementButton &operator=(const SkinElementButton &) = default;
    ~SkinElementButton() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;
};
