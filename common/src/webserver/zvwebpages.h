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

    // The main index when requestPath is empty, otherwise the listing of folder.
    // prefixes maps each URL prefix to its base path; showQrCode adds the address's QR code.
    static QByteArray createIndexPage(const QString &requestPath, const QString &folder,
                                      const QMap<QString, QString> &prefixes, bool showQrCode);
    // The package's own "index.html", or a page that starts the player it carries.
    static QByteArray getPackageIndex(const QString &packageFile);
    // The content with the live-reload script inserted before the first "</head>".
    static QByteArray injectWebSocketCode(const QString &prefix, const QByteArray &content, int wsPort);
    static QByteArray injectWebSocketCode(const QString &prefix, QIODevice *file, int wsPort);
};
