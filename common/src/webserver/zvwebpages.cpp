/*
 * Builds the preview server's own HTML pages as UTF-8 byte arrays and prepares served pages for
 * live reload. The functions keep no state between calls: folders and packages are read from disk
 * each time. A listing goes from QDir through appendSection(), which leaves link encoding and
 * escaping to entryLink() and html(), while the style sheet and the script come from resources
 * that must be registered before readResource() can find them. injectWebSocketCode() and
 * liveReloadScript() belong together: the first adds an element that makes the browser ask for
 * what the second returns.
 */
#include "webserver/zvwebpages.h"

#include "text/zvtexttools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QUrl>

#include <quazip.h>
#include <quazipfile.h>

// A static library does not register its resources by itself; the pages need the style
// sheet and the live-reload script whenever the server is linked.
static int initWebServerResources()
{
    // Q_INIT_RESOURCE must not be expanded inside a namespace, so this function stays outside the
    // anonymous one below.
    Q_INIT_RESOURCE(webserver);
    return 0;
}

namespace {

// Exists only for the side effect of its initializer, which registers the resources during static
// initialization.
[[maybe_unused]] const int webServerResources = initWebServerResources();

// The context string is a lookup key: translations are found only if their files use exactly this
// spelling, so changing it here alone would turn the texts back to English.
QString tr(const char *text) { return QCoreApplication::translate("ZvWebCientThread", text); }

QByteArray html(const QString &text) { return encodeHtmlEntities(text).toUtf8(); }

// A link to an entry of a listed folder: the clean request path and the name,
// percent-encoded so that names with "#", "?" or "%" still lead to the file.
QByteArray entryLink(const QString &requestPath, const QString &name)
{
    // The request path may or may not end in a slash; cleanPath() folds a doubled one. "/abc/" and
    // "a#1.html" give "/abc//a#1.html", then "/abc/a#1.html", and the link becomes
    // "/abc/a%231.html". The slash is excluded from the encoding because it still has to separate
    // the folders.
    const QString path = QDir::cleanPath(requestPath + QLatin1Char('/') + name);
    return html(QString::fromLatin1(QUrl::toPercentEncoding(path, "/~")));
}

// A resource that cannot be opened gives an empty array, the same as an empty one, so a page
// without its style sheet is still sent.
QByteArray readResource(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Appends one titled list in the order of entries. An empty list still gets its heading. className
// and itemFormat go into the page unescaped and must be literals; in itemFormat "%1" is the
// finished link and "%2" the escaped name, and either may occur more than once.
void appendSection(QByteArray &page, const char *heading, const char *className, const QString &requestPath,
                   const QFileInfoList &entries, const char *itemFormat)
{
    page += "<div class=\"toplist\">" + html(tr(heading)) + "</div>\n";
    page += QByteArray("<div class=\"") + className + "\">\n";
    page += "<ul>\n";
    for (const QFileInfo &entry : entries) {
        // One pass over the format: a link's own "%2" escapes stay as they are.
        page += QString::fromLatin1(itemFormat)
                    .arg(QString::fromUtf8(entryLink(requestPath, entry.fileName())),
                         QString::fromUtf8(html(entry.fileName())))
                    .toUtf8();
    }
    page += "</ul>\n";
    page += "</div>\n";
}

} // namespace

// requestPath selects the kind of page: a non-empty one lists folder, an empty one lists the
// prefixes. folder is only read from, while shownFolder is what appears in the title and the
// heading.
QByteArray ZvWebPages::createIndexPage(const QString &requestPath, const QString &folder,
                                       const QMap<QString, QString> &prefixes, bool showQrCode,
                                       const QString &shownFolder)
{
    QByteArray page;
    page += "<!DOCTYPE HTML>\n<html>\n<head>\n";
    page += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">";
    page += "<title>" + html(shownFolder) + "</title>\n";
    page += "<style type=\"text/css\">\n" + readResource(QStringLiteral(":/resources/webserver.css")) + "</style>\n";
    if (showQrCode)
        page += "<script src='/qrcode.min.js'></script>";
    page += "</head>\n<body>\n<div class=\"head\">\n<div class=\"headblock\">\n";
    page += "<div class=\"title\">Zevrin Software - " + html(tr("Integrated Web Server")) + "</div>\n";
    page += "<div class=\"version\">" + html(QCoreApplication::applicationName()) + ' ' +
            html(tr("Version %1").arg(QCoreApplication::applicationVersion() + QLatin1Char(' ') + tr("64bit"))) +
            "</div>\n";
    page += "</div>\n";
    if (showQrCode) {
        // The code is drawn in the browser from window.location.href, so it carries the address
        // the visitor really used, which the server cannot know when it listens on several.
        page += "<div id=\"qrcode\"></div><script>window.addEventListener('load', () => {"
                "new QRCode(document.getElementById('qrcode'), {text: window.location.href, width: 120, "
                "height: 120, correctLevel: QRCode.CorrectLevel.L});});</script>";
    }
    page += "</div>\n";

    if (!requestPath.isEmpty()) {
        page += "<div class=\"current\">" + html(tr("Current Directory:")) + ' ' + html(shownFolder) + "</div>\n";
        // A folder that does not exist or cannot be read yields empty entry lists, so the page
        // then shows three headings without entries.
        const QDir dir(folder);
        const QDir::SortFlags sort = QDir::Name | QDir::IgnoreCase;
        const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, sort);
        // A pattern has to match the whole name, so "*.htm" does not cover "a.html"; both are
        // needed, and no file is listed twice.
        const QStringList pages = QStringLiteral("*.htm;*.html").split(QLatin1Char(';'));
        const QStringList images = QStringLiteral("*.jpg;*.jpeg;*.png;*.svg").split(QLatin1Char(';'));
        // Name patterns match without regard to case; hidden entries are left out.
        appendSection(page, "Directories:", "directories", requestPath, folders, "<li><a href=\"%1\">%2</a></li>\n");
        appendSection(page, "HTML Files:", "files", requestPath, dir.entryInfoList(pages, QDir::Files, sort),
                      "<li><a href=\"%1\">%2</a> - <a href=\"%1\" target=\"_blank\">new tab</a></li>\n");
        appendSection(page, "Images:", "images", requestPath, dir.entryInfoList(images, QDir::Files, sort),
                      "<li><a href=\"%1\">%2</a></li>\n");
    } else if (!prefixes.isEmpty()) {
        page += "<div class=\"toplist\">" + html(tr("List of prefixes for different base paths")) + "</div>\n";
        page += "<div class=\"directories\">\n<ul>\n";
        // QMap iterates by key, so the list is sorted by prefix and not by the base path shown as
        // link text.
        for (auto it = prefixes.constBegin(); it != prefixes.constEnd(); ++it)
            page += "<li><a href=\"/" + html(it.key()) + "/\">" + html(it.value()) + "</a> - (" + html(it.key()) +
                    ")</li>\n";
        page += "</ul>\n</div>\n";
    } else {
        page += "No prefixes found.\n";
    }
    page += "</body>\n</html>\n";
    return page;
}

// Tries the archive's own start page first and otherwise looks for known player scripts. An
// archive that cannot be opened leaves all three flags false and so ends in the page that reports
// no player.
QByteArray ZvWebPages::getPackageIndex(const QString &packageFile)
{
    QuaZip zip(packageFile);
    bool hasKalvero = false;
    bool hasRundivo = false;
    bool hasSkin = false;
    if (zip.open(QuaZip::mdUnzip)) {
        if (zip.setCurrentFile(QStringLiteral("index.html"), QuaZip::csSensitive)) {
            QuaZipFile member(&zip);
            if (!member.open(QIODevice::ReadOnly))
                return QByteArrayLiteral("index.html not found");
            return member.readAll();
        }
        // The list holds full paths within the archive, so only files at its top level count:
        // "lib/skin.js" does not set hasSkin.
        const QStringList names = zip.getFileNameList();
        hasKalvero = names.contains(QStringLiteral("kalvero_player.js"));
        hasRundivo = names.contains(QStringLiteral("rundivo_player.js"));
        hasSkin = names.contains(QStringLiteral("skin.js"));
    }

    QStringList lines;
    lines << "<!DOCTYPE html>"
          << "<html>"
          << "\t<head>"
          << "\t\t<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"
          << "\t\t<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\" />"
          << "\t\t<title>ZVPKG Preview</title>"
          << "\t\t<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0, minimum-scale=1.0, "
             "maximum-scale=1.0, user-scalable=no\" />"
          << "\t\t<meta name=\"apple-mobile-web-app-capable\" content=\"yes\" />"
          << "\t\t<style type=\"text/css\" title=\"Default\">"
          << "\t\t\tbody, div, h1, h2, h3, span, p {"
          << "\t\t\t\tfont-family: Verdana,Arial,Helvetica,sans-serif;"
          << "\t\t\t\tcolor: #000000;"
          << "\t\t\t}"
          << "\t\t\tbody {"
          << "\t\t\t\tfont-size: 10pt;"
          << "\t\t\t\tbackground : #ffffff;"
          << "\t\t\t}"
          << "\t\t\thtml, body {"
          << "\t\t\t\theight: 100%;"
          << "\t\t\t\twidth: 100%;"
          << "\t\t\t\tmargin: 0;"
          << "\t\t\t\tpadding: 0;"
          << "\t\t\t\toverflow: hidden;"
          << "\t\t\t}"
          << "\t\t\t::-webkit-scrollbar { background-color: rgba(0,0,0,0.2); width: 6px; height: 6px; }"
          << "\t\t\t::-webkit-scrollbar-thumb { background-color: rgba(255,255,255,0.4); border-radius: 3px; }"
          << "\t\t</style>"
          << "\t</head>"
          << "\t<body>";
    // Plain script elements run in document order. The player and skin files must therefore stand
    // before the inline script that constructs their objects.
    if (hasKalvero)
        lines << "\t\t<script type=\"text/javascript\" src=\"kalvero_player.js\"></script>";
    if (hasRundivo)
        lines << "\t\t<script type=\"text/javascript\" src=\"rundivo_player.js\"></script>";
    if (hasSkin)
        lines << "\t\t<script type=\"text/javascript\" src=\"skin.js\"></script>";
    // The container has to precede the inline script too, because the player is given its id as
    // soon as that script runs.
    lines << "\t\t<div id=\"container\" style=\"width:100%;height:100%;\">"
          << "\t\t\tThis content requires HTML5/CSS3."
          << "\t\t</div>"
          << "\t\t<script type=\"text/javascript\">";
    // With both players present both files are loaded, but only the first one is started. A skin
    // without a player is loaded and not used.
    if (hasKalvero) {
        lines << "\t\t\tpano=new kalveroPlayer(\"container\");";
        if (hasSkin)
            lines << "\t\t\tskin=new kalveroSkin(pano);";
        lines << "\t\t\tpano.readConfigUrl(\"pano.xml\");";
    } else if (hasRundivo) {
        lines << "\t\t\tobj=new rundivoPlayer(\"container\");";
        // A skin that fails to build costs the skin only: the object is still shown.
        if (hasSkin)
            lines << "\t\t\ttry { skin=new rundivoSkin(obj); } catch (e) { if (window.console) "
                     "console.error(\"Rundivo: the skin could not be built:\", e); }";
        lines << "\t\t\tobj.readConfigUrl(\"object.xml\");";
    } else {
        lines << "\t\t\talert(\"No player detected!\");";
    }
    lines << "\t\t</script>"
          << "\t\t<noscript>"
          << "\t\t\t<p><b>Please enable Javascript!</b></p>"
          << "\t\t</noscript>"
          << "\t</body>"
          << "</html>";
    return lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}

// Reads from the device's current position to its end, so the device must be open and still at the
// start of the page.
QByteArray ZvWebPages::injectWebSocketCode(const QString &prefix, QIODevice *file, int wsPort)
{
    return injectWebSocketCode(prefix, file->readAll(), wsPort);
}

QByteArray ZvWebPages::injectWebSocketCode(const QString &prefix, const QByteArray &content, int wsPort)
{
    // The search is case-sensitive and covers the whole content; MaxInjectionSearch is not applied
    // here. A page with "</HEAD>" or no head end comes back unchanged.
    const int head = content.indexOf("</head>");
    if (head < 0)
        return content;
    // Deferred: the page is not held up, and the script still runs before the page's load event.
    const QByteArray element = QByteArray("<script src=\"") + LiveReloadPath + "\" data-prefix=\"" + html(prefix) +
                               "\" data-port=\"" + QByteArray::number(wsPort) + "\" defer></script>\n";
    // Inserting at the found index puts the element directly before the tag: in "<head></head>"
    // the index is 6, just after the opening tag.
    QByteArray out = content;
    out.insert(head, element);
    return out;
}

QByteArray ZvWebPages::liveReloadScript()
{
    const QByteArray text = readResource(QStringLiteral(":/resources/websocket_inject.js"));
    QByteArray script;
    for (const QByteArray &line : text.split('\n')) {
        // Only lines with the slashes in the first column are dropped. Indented comments, comments
        // after code and block comments stay, and a line inside a multi-line string would be lost
        // if it began this way.
        if (line.startsWith("//"))
            continue;
        // split() removed the line ends, so each is put back. Text that ends in a newline yields a
        // last empty piece and thus one extra blank line.
        script += line + '\n';
    }
    return script;
}
