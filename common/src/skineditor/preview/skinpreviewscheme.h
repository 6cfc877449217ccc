#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

// Serves the live preview's page under "zvpreview://preview/" (and the same below a generation's
// "g<n>/"): the page, "skin.js" and the files below the preview folder, and the player script from
// the resources. Nothing else on the disk.
class SkinPreviewScheme : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    static const QByteArray schemeName;
    // The page's base address, with a trailing slash.
    static QString baseUrl();
    // The base address of one generation of the page, with a trailing slash: every file of a new
    // generation has a new address, so the engine cannot show an older copy it kept.
    static QString generationUrl(int generation);

    // Must run before the application object is made.
    static void registerScheme();

    SkinPreviewScheme(const QString &folder, QObject *parent = nullptr);

    // The file a request names (a resource path for the player), or empty when it is refused.
    QString fileForUrl(const QUrl &url) const;

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    QString m_folder; // canonical, with a trailing slash
};
