#pragma once

#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

// Serves the 3D model view's page the model file and the files below its folder
// (textures, buffers) under "rundivo-model://model/"; nothing else on the disk.
class ZvThreeModelScheme : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    static const QByteArray schemeName;

    // Must run before the application object is made.
    static void registerScheme();

    explicit ZvThreeModelScheme(QObject *parent = nullptr);

    // The model the page may read; empty serves nothing. Returns the page's address of it.
    QUrl setModelFile(const QString &fileName);
    // The file a request names, or an empty text when it is not the model or below its folder.
    QString fileForUrl(const QUrl &url) const;

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    QString m_model;  // canonical
    QString m_folder; // canonical, with a trailing slash
};
