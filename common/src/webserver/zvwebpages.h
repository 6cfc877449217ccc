#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

class QIODevice;

// The pages the preview server composes: the main index with the registered prefixes,
// folder listings, the start page of a package without its own "index.html", and the
// live-reload script put into served HTML pages. Every text from a request or a file
// name is HTML-escaped.
class ZvWebPages
{
public:
    // A served page gets the script when "</head>" comes within its first this many bytes.
    static constexpr int MaxInjectionSearch = 1024 * 1024;

    // Where a page with live reload loads its script from; the page's script element tells the
    // script its prefix and the side channel's port.
    static constexpr char LiveReloadPath[] = "/__zvlivereload.js";

    // The main index when requestPath is empty, otherwise the listing of folder, which the page
    // names shownFolder (its path inside the served folder: the machine's own paths stay private).
    // prefixes maps each URL prefix to its base path; showQrCode adds the address's QR code.
    static QByteArray createIndexPage(const QString &requestPath, const QString &folder,
                                      const QMap<QString, QString> &prefixes, bool showQrCode,
                                      const QString &shownFolder = QString());
    // The package's own "index.html", or a page that starts the player it carries.
    static QByteArray getPackageIndex(const QString &packageFile);
    // The content with the element that loads the live-reload script inserted before the first
    // "</head>". A file, not inline code: a page's own content security policy still holds.
    static QByteArray injectWebSocketCode(const QString &prefix, const QByteArray &content, int wsPort);
    static QByteArray injectWebSocketCode(const QString &prefix, QIODevice *file, int wsPort);
    // The live-reload script as served at LiveReloadPath: comment lines left out.
    static QByteArray liveReloadScript();
};
