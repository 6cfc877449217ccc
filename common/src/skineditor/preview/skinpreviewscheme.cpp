/*
 * Turns each address the web engine asks for into one file and streams that file back. A request
 * first has to be a GET, then its address is mapped to a path, and an empty path ends the job as
 * not found. The mapping reads just the folder fixed at construction. The scheme must be
 * registered before the handler can be of use.
 */
#include "skineditor/preview/skinpreviewscheme.h"

#include "skineditor/preview/zvpreviewlog.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

const QByteArray SkinPreviewScheme::schemeName = QByteArrayLiteral("zvpreview");

namespace {
const QString kHost = QStringLiteral("preview");
const QString kPlayer = QStringLiteral(":/resources/rundivo_player_gc.js");
} // namespace

QString SkinPreviewScheme::baseUrl() { return QStringLiteral("zvpreview://preview/"); }

QString SkinPreviewScheme::generationUrl(int generation) { return baseUrl() + QStringLiteral("g%1/").arg(generation); }

void SkinPreviewScheme::registerScheme()
{
    // An unknown scheme comes back with an empty name, so a second call stops here.
    if (QWebEngineUrlScheme::schemeByName(schemeName).name() == schemeName)
        return;
    QWebEngineUrlScheme scheme(schemeName);
    // Host syntax has no port or user part: "preview" is the host and the rest is the path that
    // fileForUrl() reads.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

SkinPreviewScheme::SkinPreviewScheme(const QString &folder, QObject *parent)
    : QWebEngineUrlSchemeHandler(parent)
{
    // A folder that does not exist has no canonical path; m_folder then stays empty and every
    // request is refused.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (!canonical.isEmpty())
        m_folder = canonical + QLatin1Char('/');
}

QString SkinPreviewScheme::fileForUrl(const QUrl &url) const
{
    if (m_folder.isEmpty() || url.scheme() != QLatin1String(schemeName) || url.host() != kHost)
        return QString();
    QString path = url.path(QUrl::FullyDecoded);
    if (!path.startsWith(QLatin1Char('/')))
        return QString();
    // A generation's segment names no folder: it only makes the address new.
    static const QRegularExpression generation(QStringLiteral("^/g[0-9]{1,9}/"));
    // "/g12/skin.js" matches "/g12/", 5 characters; cutting 4 keeps the slash and gives
    // "/skin.js".
    if (const QRegularExpressionMatch match = generation.match(path); match.hasMatch())
        path = path.mid(match.capturedLength() - 1);
    if (path == QLatin1String("/rundivo_player.js"))
        return kPlayer;
    // Canonical paths decide: ".." and links that leave the folder are not served.
    const QString file = QFileInfo(m_folder + path.mid(1)).canonicalFilePath();
    // The slash that ends m_folder keeps a sibling such as "/tmp/pv2" from passing for "/tmp/pv".
    if (file.isEmpty() || !file.startsWith(m_folder) || !QFileInfo(file).isFile())
        return QString();
    return file;
}

void SkinPreviewScheme::requestStarted(QWebEngineUrlRequestJob *job)
{
    if (job->requestMethod() != QByteArrayLiteral("GET")) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QString fileName = fileForUrl(job->requestUrl());
    if (fileName.isEmpty()) {
        qCDebug(zvSkinPreviewLog).noquote() << "Preview refused:" << job->requestUrl().toString();
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The job owns the file, since the engine still reads it after this function returns.
    auto *file = new QFile(fileName, job);
    if (!file->open(QIODevice::ReadOnly)) {
        delete file;
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    const QMimeDatabase mimes;
    job->reply(mimes.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name().toUtf8(), file);
}
