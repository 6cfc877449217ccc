#include "skin/elements/skinelementpdf.h"

SkinElementPdf::SkinElementPdf(QSharedPointer<Skin> skin)
    : SkinElementRectangle(skin)
{
}

SkinElementPdf::~SkinElementPdf() = default;

void SkinElementPdf::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementRectangle::save(record, archive, counter);
}

void SkinElementPdf::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementRectangle::load(record, archive);
}

SkinElementType SkinElementPdf::elementType() const
{
    return ElementTypePdf;
}
