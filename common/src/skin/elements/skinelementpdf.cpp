/*
 * Adds the document path and the viewer options to a rectangle element and keeps them in its
 * record. Both directions run the rectangle's part first and then handle the fields of this class,
 * using the same keys for writing and reading. The document itself is not packed: the archive is
 * just passed on to the base class.
 */
#include "skin/elements/skinelementpdf.h"

#include "config/klvconfigskinelement.h"

SkinElementPdf::SkinElementPdf(QSharedPointer<Skin> skin)
    : SkinElementRectangle(skin)
{
}

SkinElementPdf::~SkinElementPdf() = default;

void SkinElementPdf::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementRectangle::save(record, archive, counter);
    // Must follow the base save, which sets ElementTypeRectangle; in the other order the record
    // would be stored as a plain rectangle.
    record->setElementType(ElementTypePdf);
    record->writeValueString("pdffile", pdfFile);
    record->writeValueInteger("pdftoolbar", pdfToolbar ? 1 : 0);
    record->writeValueInteger("pdfsidebar", pdfSidebar ? 1 : 0);
    record->writeValueInteger("pdftextsearch", pdfTextSearch ? 1 : 0);
    record->writeValueInteger("pdfallowfullscreen", pdfAllowFullscreen ? 1 : 0);
    record->writeValueInteger("pdfallowprinting", pdfAllowPrinting ? 1 : 0);
    record->writeValueInteger("pdfallowdownload", pdfAllowDownload ? 1 : 0);
    record->writeValueInteger("pdftools", pdfTools ? 1 : 0);
    record->writeValueInteger("pdfenablelinks", pdfEnableLinks ? 1 : 0);
    record->writeValueInteger("pdfstartpage", pdfStartPage);
    record->writeValueInteger("unloadonhide", unloadOnHide ? 1 : 0);
}

void SkinElementPdf::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementRectangle::load(record, archive);
    pdfFile = record->readValueString("pdffile", QString());
    // Flags are written as 0 or 1, but a nonzero number such as 2 also reads as true.
    pdfToolbar = record->readValueInteger("pdftoolbar", 1) != 0;
    pdfSidebar = record->readValueInteger("pdfsidebar", 1) != 0;
    pdfTextSearch = record->readValueInteger("pdftextsearch", 1) != 0;
    pdfAllowFullscreen = record->readValueInteger("pdfallowfullscreen", 1) != 0;
    pdfAllowPrinting = record->readValueInteger("pdfallowprinting", 1) != 0;
    pdfAllowDownload = record->readValueInteger("pdfallowdownload", 0) != 0;
    pdfTools = record->readValueInteger("pdftools", 1) != 0;
    pdfEnableLinks = record->readValueInteger("pdfenablelinks", 1) != 0;
    // A record without this key starts at page 1. The number is taken as stored, with no range
    // check.
    pdfStartPage = record->readValueInteger("pdfstartpage", 1);
    unloadOnHide = record->readValueInteger("unloadonhide", 1) != 0;
}

SkinElementType SkinElementPdf::elementType() const { return ElementTypePdf; }
