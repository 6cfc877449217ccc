#pragma once

#include "skin/elements/skinelementrectangle.h"

// A box showing a PDF document in a viewer.
class SkinElementPdf : public SkinElementRectangle
{
public:
    explicit SkinElementPdf(QSharedPointer<Skin> skin);
    SkinElementPdf(const SkinElementPdf &) = default;
    SkinElementPdf &operator=(const SkinElementPdf &) = default;
    ~SkinElementPdf() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;

    // A file path (relative ones against the skin file's folder) or an address.
    QString pdfFile;
    bool pdfToolbar = true;
    bool pdfSidebar = true;
    bool pdfTextSearch = true;
    bool pdfAllowFullscreen = true;
    bool pdfAllowPrinting = true;
    bool pdfAllowDownload = true;
    bool pdfTools = true;
    bool pdfEnableLinks = true;
    int pdfStartPage = 1;
    bool unloadOnHide = true;
};
