#pragma once

#include "skinscript/elements/jsskinelementrectangle.h"

// PDF viewers: the viewer page in an iframe, with the functions that load, unload and page
// through a document; the live preview shows a placeholder picture only.
class JsSkinElementPdf : public JsSkinElementRectangle
{
public:
    JsSkinElementPdf(JavaScriptSkinBase *scope, SkinElement *element, bool preview)
        : JsSkinElementRectangle(scope, element)
        , isPreview(preview)
    {
    }

    QStringList getInitCreateCode() override;
    QMap<QString, QString> getCssProperties() override;

    bool isPreview = false;
    // "media/" and the document's file name, percent-encoded; set by getInitCreateCode.
    QString pdfOutputPath;
};
