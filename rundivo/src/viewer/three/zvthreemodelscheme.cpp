#include "viewer/three/zvthreemodelscheme.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

const QByteArray ZvThreeModelScheme::schemeName = QByteArrayLiteral("rundivo-model");

namespace {
const QString kHost = QStringLiteral("model");
}

void ZvThreeModelScheme::registerScheme()
{
    if (QWebEngineUrlScheme::schemeByName(schemeName).name() == schemeName)
        return;
    QWebEngineUrlScheme scheme(schemeName);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Read from our page's own origin by request, so cross-origin reads must be allowed.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

ZvThreeModelScheme::ZvThreeModelScheme(QObject *parent)
    : QWebEngineUrlSchemeHandler(parent)
{
}

QUrl ZvThreeModelScheme::setModelFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    m_model.clear();
    m_folder.clear();
    if (fileName.isEmpty() || !info.isFile())
        return QUrl();
    m_model = info.canonicalFilePath();
    m_folder = QFileInfo(m_model).absolutePath() + QLatin1Char('/');
    QUrl url;
    url.setScheme(QString::fromLatin1(schemeName));
    url.setHost(kHost);
    url.setPath(QLatin1Char('/') + info.fileName());
    return url;
}

QString ZvThreeModelScheme::fileForUrl(const QUrl &url) const
{
    if (m_model.isEmpty() || url.scheme() != QLatin1String(schemeName) || url.host() != kHost)
        return QString();
    const QString path = url.path(QUrl::FullyDecoded);
    if (!path.startsWith(QLatin1Char('/')))
        return QString();
    // Canonical paths decide: ".." and links that leave the folder are not served.
    const QString file = QFileInfo(m_folder + path.mid(1)).canonicalFilePath();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return QString();
    if (file != m_model && !file.startsWith(m_folder))
        return QString();
    return file;
}

void ZvThreeModelScheme::requestStarted(QWebEngineUrlRequestJob *job)
{
    if (job->requestMethod() != QByteArrayLiteral("GET")) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QString fileName = fileForUrl(job->requestUrl());
    if (fileName.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto *file = new QFile(fileName, job);
    if (!file->open(QIODevice::ReadOnly)) {
        delete file;
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    const QMimeDatabase mimes;
    job->reply(mimes.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name().toUtf8(), file);
}
