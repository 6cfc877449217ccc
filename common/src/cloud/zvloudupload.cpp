// The file upload of the REST client: one streamed POST per file.

#include "app/core/zvproject.h"
#include "cloud/zvcloudlog.h"
#include "cloud/zvcloudreply.h"
#include "cloud/zvloudapi.h"
#include "core/zvrun.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {
// Read when each upload is posted, both as the transfer timeout and as the deadline for the
// answer, so a change reaches only uploads posted after it.
int uploadTimeoutMs = ZvloudApi::DefaultUploadTimeoutMs;

// Free functions have no tr(), so the translation context has to be named.
QString trText(const char *text) { return QCoreApplication::translate("ZvloudApi", text); }

// For refusals made while uploadFile() is still running: the caller gets the request only on
// return and can connect to it only then, so the end has to come later.
void failLater(const ZvCloudRequestSPtr &progress, const QString &text)
{
    progress->reportError(text);
    progress->finishLater(ZvError(text));
}
QString failedText(const QString &localFile, const QString &reason)
{
    return QCoreApplication::translate("ZvloudApi", "Could not upload %1: %2")
        .arg(QDir::toNativeSeparators(localFile), reason);
}

// The service's own words where its answer has them, else the transfer's error.
QString uploadReason(QNetworkReply *reply, const QByteArray &body)
{
    QString reason = ZvCloudReply::errorText(reply);
    const QJsonValue error = QJsonDocument::fromJson(body).object().value(QStringLiteral("error"));
    QString said = error.isString() ? error.toString() : QString();
    // A body that starts like a JSON object but holds no error text is not quoted; other bodies,
    // such as a plain text page, are quoted as an excerpt.
    if (said.isEmpty() && !body.trimmed().startsWith('{'))
        said = ZvCloudReply::excerpt(body).trimmed();
    if (!said.isEmpty())
        reason += QStringLiteral(" (") + said.left(ZvCloudReply::ExcerptChars) + QLatin1Char(')');
    return reason;
}
} // namespace

void ZvloudApi::setUploadTimeoutForTesting(int ms) { uploadTimeoutMs = ms; }

// Each part is encoded by itself, so the slashes between them stay separators: "tiles/a b.png"
// gives "tiles/a%20b.png". Empty text means refused: an empty or absolute path, one with a
// backslash, or one with a bad part, as in "a//b", "a/" or "a/../b". Callers have to test for that
// before they build a URL.
QString ZvloudApi::encodeRemotePath(const QString &remotePath)
{
    if (remotePath.isEmpty() || remotePath.startsWith(QLatin1Char('/')) || remotePath.contains(QLatin1Char('\\')))
        return QString();
    QStringList encoded;
    for (const QString &part : remotePath.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return QString();
        encoded << QString::fromLatin1(QUrl::toPercentEncoding(part));
    }
    return encoded.join(QLatin1Char('/'));
}

// Empty text means there is no digest: the file could not be opened or read, or cancel was set. An
// empty file still gives 64 digits, so the two cannot be confused. cancel may be null.
QString ZvloudApi::sha256File(const QString &path, const std::atomic<bool> *cancel)
{
    // Plain descriptor reads: for the many small files of an output, opening through QFile cost
    // more than the digest itself.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // One buffer of 64 KiB per thread, kept from file to file, since several workers digest at
    // once. The cancel flag is looked at before each block, so even a huge file stops after one
    // more read at most.
    thread_local std::vector<char> buffer(size_t(1) << 16);
    for (;;) {
        if (cancel && cancel->load()) {
            ::close(fd);
            return QString();
        }
        const ssize_t read = ::read(fd, buffer.data(), buffer.size());
        // A signal can interrupt a read before a byte arrives. That is no fault of the file, so
        // the same block is asked for again.
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0) {
            ::close(fd);
            return QString();
        }
        if (read == 0)
            break;
        hash.addData(QByteArrayView(buffer.data(), qsizetype(read)));
    }
    ::close(fd);
    return QString::fromLatin1(hash.result().toHex());
}

// Refusals also come back as a request that ends with an error, so the caller has one path for
// every outcome. An empty sha256 makes the upload digest the file itself first.
ZvCloudRequestSPtr ZvloudApi::uploadFile(const QString &localFile, const QString &remotePath, ZvProjectSPtr project,
                                         const QString &sha256)
{
    ZvCloudRequestSPtr progress(new ZvCloudRequest);
    progress->setLabel(trText("Uploading Image..."));
    const auto auth = zvloudAuth;
    const QString id = project ? project->zvloudId() : QString();
    const QString encoded = encodeRemotePath(remotePath);
    if (!auth || !isSafeId(id) || encoded.isEmpty()) {
        qCDebug(zvCloudLog) << "upload refused for" << remotePath;
        // The tests stand in the order of the condition above, so the text names the first one
        // that failed.
        failLater(progress, !auth           ? trText("You are not logged in!")
                            : !isSafeId(id) ? trText("The project has no cloud id.")
                                            : trText("refused remote path ") + remotePath);
        return progress;
    }
    // The request owns the file until there is a reply to hand it to.
    auto *file = new QFile(localFile, progress.data());
    if (!file->open(QIODevice::ReadOnly)) {
        const QString text = failedText(localFile, file->errorString());
        qCDebug(zvCloudLog) << text;
        file->deleteLater();
        failLater(progress, text);
        return progress;
    }
    // The path is already percent-encoded. Strict parsing takes it as it stands, where the
    // tolerant mode would try to mend it.
    const QUrl url(auth->apiUrl() + QStringLiteral("/api/project/") + segment(id) + QStringLiteral("/upload/") +
                       encoded,
                   QUrl::StrictMode);

    // Taken before the digest is made, so that post can tell whether the session changed in the
    // meantime.
    const quint64 sentIn = auth->session();
    const auto post = [auth, url, file, progress, remotePath, localFile, sentIn](const QString &digest) {
        // Signed out while the digest was made: nothing more goes out for that session.
        if (auth->session() != sentIn)
            progress->setCanceled(true);
        if (progress->canceled()) {
            file->deleteLater();
            progress->finish(ZvError(failedText(localFile, trText("cancelled"))));
            return;
        }
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", "Bearer " + auth->accessToken(true).toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
        request.setRawHeader("X-Content-SHA256", digest.toLatin1());
        ZvCloudReply::prepare(request);
        request.setTransferTimeout(uploadTimeoutMs);
        ZvCloudReply::guardHeaders(request);
        QNetworkReply *reply = auth->networkManager()->post(request, file);
        // The answer's deadline runs once the file has gone out.
        ZvCloudReply::watch(reply, ZvCloudReply::UploadAnswerBytes, uploadTimeoutMs, true);
        // A sign-out ends the transfer as a cancel: it is no failure to retry.
        auth->endsWithSession(reply, [progress] { progress->setCanceled(true); });
        // The network manager reads from the file for as long as the transfer runs, so the file
        // has to live until the reply is done and then goes with it.
        file->setParent(reply);
        QObject::connect(reply, &QNetworkReply::errorOccurred, reply,
                         [reply] { qCDebug(zvCloudLog) << "upload error" << reply->errorString(); });
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [reply, progress](qint64 sent, qint64 total) {
            if (total != 0) {
                // Counted in KiB because the progress values are int: 4 GiB is 4294967296 bytes,
                // which does not fit, but 4194304 KiB.
                progress->setValue(int(sent / 1024));
                progress->setMaximum(int(total / 1024));
                progress->emitProgress(-1, -1);
            }
            if (progress->canceled())
                reply->abort();
        });
        // A cancel between two progress reports still stops the transfer.
        QObject::connect(progress.data(), &ZvAsyncProgress::progress, reply, [reply, progress] {
            if (progress->canceled() && reply->isRunning())
                reply->abort();
        });
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, progress, remotePath, localFile] {
            reply->deleteLater();
            // Status and wait are set before finish(), because the handler of the end reads them
            // to choose between a token refresh, a wait and a plain retry. With no HTTP answer the
            // status is 0.
            progress->httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // Taken as a number of seconds; a header that holds a date turns into 0. Without the
            // header the value stays invalid, which lets the reader use its own default.
            if (reply->hasRawHeader("Retry-After"))
                progress->returnValue = reply->rawHeader("Retry-After").toInt();
            // Tested before the cancel: a file that got through counts as sent even if the cancel
            // came just too late to stop it.
            if (!ZvCloudReply::failed(reply)) {
                progress->finish({});
                return;
            }
            if (progress->canceled()) {
                progress->finish(ZvError(failedText(localFile, trText("cancelled"))));
                return;
            }
            const QByteArray body = ZvCloudReply::body(reply);
            progress->errorData = body;
            qCDebug(zvCloudLog) << "File: " << remotePath << reply->rawHeaderPairs().size() << "headers" << body.size()
                                << "bytes";
            qCCritical(zvCloudLog) << "Zvloud error upload:"
                                   << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error());
            const QString text = failedText(localFile, uploadReason(reply, body));
            progress->reportError(text);
            progress->finish(ZvError(text));
        });
    };

    if (!sha256.isEmpty()) {
        post(sha256);
        return progress;
    }
    // This digest gets no cancel flag, so it runs to its end; a cancel or sign-out in that time is
    // caught at the start of post.
    zvOnFinished(zvRun(ZvJobKind::Long, [localFile] { return sha256File(localFile); }), progress.data(),
                 [post](const QString &digest) { post(digest); });
    return progress;
}
