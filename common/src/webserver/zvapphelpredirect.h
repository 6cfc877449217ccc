#pragma once

#include "webserver/zvhttpserverhandler.h"

// Answers "/doc_redir/<page>/<anchor>" on the local server with a redirect to that page of
// the online documentation for this product and documentation version, so the
// documentation's address and version scheme live in one place.
class ZvAppHelpRedirect : public ZvHttpServerHandler
{
    Q_OBJECT

public:
    bool handleGet(QTcpSocket *socket, const QString &path, const QMap<QString, QString> &query) override;

    // "<documentation base>/doc/rundivo/<version>/" followed by the path's non-empty parts.
    static QString targetFor(const QString &path);
    // "beta" for a beta build label, otherwise its major version.
    static QString documentationVersion(const QString &versionLabel);
    // The documentation base: https, or http on a loopback host (tests); "" restores the build's.
    static void setDocumentationBase(const QString &base);
    static QString documentationBase();
};
