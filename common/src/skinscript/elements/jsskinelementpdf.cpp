/*
 * Emits the script that shows a PDF through a viewer page in an iframe. The element gets functions
 * to load or unload a document, to give up on one and to turn to a page. They share zvPdfSource
 * and zvPdfNotLoaded, which together decide whether a request loads anything. In the preview there
 * is no iframe, only a background picture and an empty load function. pdfOutputPath is filled by
 * getInitCreateCode outside the preview, so read it only after that call.
 */
#include "skinscript/elements/jsskinelementpdf.h"

#include "skinscript/javascriptskin.h"
#include "skinscript/javascriptskinbase.h"

#include "skin/elements/skinelementpdf.h"
#include "text/zvtexttools.h"

#include <QFileInfo>

namespace {

QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

QMap<QString, QString> JsSkinElementPdf::getCssProperties()
{
    QMap<QString, QString> css = JsSkinElementRectangle::getCssProperties();
    if (isPreview) {
        // The placeholder replaces the rectangle's background.
        css.remove(QStringLiteral("background"));
        // White shows through wherever the repeated picture is transparent or has not loaded.
        css.insert(QStringLiteral("background-color"), QStringLiteral("white"));
        css.insert(QStringLiteral("background-image"), QStringLiteral("url(\"media/skin_pdf_bg.png\")"));
        css.insert(QStringLiteral("background-repeat"), QStringLiteral("repeat"));
    }
    return css;
}

QStringList JsSkinElementPdf::getInitCreateCode()
{
    QStringList lines = JsSkinElementRectangle::getInitCreateCode();
    const auto *e = dynamic_cast<const SkinElementPdf *>(element.data());
    if (!e)
        return lines;
    const QString &id = e->uid;
    if (isPreview) {
        // The empty function lets script call zvInitPdf in the preview without testing for it.
        lines << QStringLiteral("me._%1.zvInitPdf = function() {};").arg(id);
        return lines;
    }
    // The folder part is dropped: 'docs/My Plan.pdf' becomes 'media/My%20Plan.pdf'. An empty file
    // setting leaves the path empty, which the load function treats as an unload.
    const QString name = QFileInfo(e->pdfFile).fileName();
    pdfOutputPath = name.isEmpty() ? QString() : QStringLiteral("media/") + percentEncode(name);

    const QString r = QStringLiteral("me._") + id;
    const QString frame = r + QStringLiteral("__pdf");
    lines << QStringLiteral("els=%1=document.createElement('iframe');").arg(frame)
          << QStringLiteral("els.className='zvskin zvskin_%1';").arg(typeKeyword())
          << QStringLiteral("els.style.cssText='position: absolute;';")
          << QStringLiteral("%1.setAttribute('frameborder', '0');").arg(frame)
          << frame + QStringLiteral(".setAttribute('title', ") + frameTitle() + QStringLiteral(");")
          << QStringLiteral("%1.setAttribute('width', '100%');").arg(frame)
          << QStringLiteral("%1.setAttribute('height', '100%');").arg(frame) << QStringLiteral("el.appendChild(els);")
          << QStringLiteral("el.zvSubElement = els;");
    // An unload keeps the address, so that showing the element again after an unload on hide
    // loads the document again; only a document already shown is not reloaded.
    // A document the output lacks is named in the element's place, and never asked for.
    const bool anyMissing = scope && scope->generator && !scope->generator->missingMedia.isEmpty();
    lines << QStringLiteral("%1.zvInitPdf = function(file) {").arg(r);
    // This test is emitted only if the generator knows of missing media. It has to come first,
    // because the code below would set the frame's address. The file is still recorded as the
    // current source, so a later request for another one is told apart.
    if (anyMissing)
        lines << QStringLiteral("\tif (skin.zvShowMissingMedia(%1, file)) {").arg(r)
              << QStringLiteral("\t\t%1.setAttribute('src', '');").arg(frame)
              << QStringLiteral("\t\t%1.style.display = 'none';").arg(frame)
              << QStringLiteral("\t\t%1.zvPdfSource = file;").arg(r)
              << QStringLiteral("\t\t%1.zvPdfNotLoaded = false;").arg(r) << QStringLiteral("\t\treturn;")
              << QStringLiteral("\t}");
    // Asking again for the document already shown returns early and so keeps the reader's place. A
    // relative path is made absolute because the viewer page would resolve it against its own
    // folder: on '/tour/index.html', 'media/a.pdf' becomes '/tour/media/a.pdf'. Paths with a colon
    // or starting with '/' or './' stay as they are. The start page is written last, since it
    // belongs to the fragment after the query. An empty file takes the else branch, which hides
    // the frame but leaves zvPdfSource alone.
    lines << QStringLiteral("\tif (file) {")
          << QStringLiteral("\t\tif (%1.zvPdfSource == file && %1.zvPdfNotLoaded == false) return;").arg(r)
          << QStringLiteral("\t\tif (%1.zvMissingNote) %1.zvMissingNote.style.display = 'none';").arg(r)
          << QStringLiteral("\t\t%1.zvPdfNotLoaded = false;").arg(r)
          << QStringLiteral("\t\t%1.zvPdfSource = file;").arg(r)
          << QStringLiteral("\t\tlet pdfUrl = (%1.zvPdfSource.indexOf(':') != -1 || %1.zvPdfSource.startsWith('/') || "
                            "%1.zvPdfSource.startsWith('./')) ? %1.zvPdfSource : window.location.pathname.slice(0, "
                            "window.location.pathname.lastIndexOf('/')) + '/' + %1.zvPdfSource;")
                 .arg(r)
          // The address is a query value: "&", "#" and "'" in it must not end it.
          << QStringLiteral("\t\t%1.setAttribute('src', basePath + './3rdparty/pdfjs/web/viewer.html?file=' + "
                            "encodeURIComponent(pdfUrl) + '")
                     .arg(frame) +
                 QStringLiteral("&toolbar=") + flag(e->pdfToolbar) + QStringLiteral("&sidebar=") + flag(e->pdfSidebar) +
                 QStringLiteral("&textsearch=") + flag(e->pdfTextSearch) + QStringLiteral("&fullscreen=") +
                 flag(e->pdfAllowFullscreen) + QStringLiteral("&printing=") + flag(e->pdfAllowPrinting) +
                 QStringLiteral("&download=") + flag(e->pdfAllowDownload) + QStringLiteral("&tools=") +
                 flag(e->pdfTools) + QStringLiteral("&enablelinks=") + flag(e->pdfEnableLinks) +
                 QStringLiteral("#page=") + QString::number(e->pdfStartPage) + QStringLiteral("');")
          << QStringLiteral("\t\t%1.style.display = 'block';").arg(frame) << QStringLiteral("\t} else {")
          << QStringLiteral("\t\t%1.setAttribute('src', '');").arg(frame)
          << QStringLiteral("\t\t%1.style.display = 'none';").arg(frame)
          << QStringLiteral("\t\t%1.zvPdfNotLoaded = true;").arg(r) << QStringLiteral("\t}") << QStringLiteral("}");
    // A document that never became ready: its frame goes and the missing-file mark shows; showing
    // the document again tries anew.
    lines << QStringLiteral("%1.zvPdfGiveUp = function() {").arg(r)
          << QStringLiteral("\t%1.setAttribute('src', '');").arg(frame)
          << QStringLiteral("\t%1.style.display = 'none';").arg(frame)
          << QStringLiteral("\t%1.zvPdfNotLoaded = true;").arg(r) << QStringLiteral("\tvar el=%1;").arg(r)
          << QStringLiteral("\tvar note=el.zvMissingNote;")
          << QStringLiteral("\tvar name=String(el.zvPdfSource || '').split('/').pop();")
          << QStringLiteral("\ttry { name=decodeURIComponent(name); } catch (e) {}");
    // The note code goes inside zvPdfGiveUp, after el, note and name are set there, and the brace
    // then closes the function. The name is the last path part, decoded; a malformed escape such
    // as a lone '%' makes decodeURIComponent throw, and the name then stays encoded.
    lines << JavaScriptSkin::missingNoteCode() << QStringLiteral("}");
    // Pages count from 1, so zero, negative numbers and text that is no number are ignored. The
    // assignment reaches into the frame and needs the viewer page to be loaded there.
    lines << QStringLiteral("%1.zvSetCurrentPage = function(page) {").arg(r)
          << QStringLiteral("\tif (!isNaN(page) && page > 0) %1.contentWindow.PDFViewerApplication.page = page;")
                 .arg(frame)
          << QStringLiteral("}");
    // The first load comes last because it calls the function defined above. With an empty path it
    // hides the frame and marks the document as not loaded.
    lines << QStringLiteral("%1.zvInitPdf('").arg(r) + encodeJson(pdfOutputPath) + QStringLiteral("');");
    return lines;
}
