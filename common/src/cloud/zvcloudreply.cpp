/*
 * Bounds and judges the answers of the cloud. A request passes prepare, and guardHeaders where it
 * has headers to check, before it is sent; watch then attaches a watcher to the reply, which
 * gathers the body through drain as bytes arrive. A passed bound, the deadline or a forbidden
 * redirect ends in stop, which records the reason and aborts. When the reply finishes, body,
 * failed and errorText find the watcher among the reply's children and answer from what it
 * gathered.
 */
#include "cloud/zvcloudreply.h"

#include "cloud/zvcloudlog.h"

#include <QLocale>
#include <QNetworkReply>
#include <QTimer>

#include <atomic>

namespace {

// Why a request was not sent; set on the request by guardHeaders.
constexpr auto refusedAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 2);
// Qt's own buffer of a reply stays small: we take the bytes as they come.
constexpr qint64 replyBufferBytes = 256 * 1024;
constexpr qint64 readChunk = 64 * 1024;

// Shared by all watchers on whatever thread they run, hence atomic. It holds the largest single
// body, not the sum of several.
std::atomic<qint64> peakHeld{ 0 };

void notePeak(qint64 held)
{
    qint64 seen = peakHeld.load();
    // A failed exchange reloads seen. With held 300 and seen 200, another thread storing 400 makes
    // the exchange fail, seen becomes 400 and the loop ends without lowering the peak.
    while (held > seen && !peakHeld.compare_exchange_weak(seen, held)) {
    }
}

int statusOf(QNetworkReply *reply) { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

} // namespace

ZvCloudReply::ZvCloudReply(QNetworkReply *reply, qint64 limit)
    : QObject(reply)
    , m_reply(reply)
    , m_limit(limit)
{
}

ZvCloudReply *ZvCloudReply::watch(QNetworkReply *reply, qint64 limit, int deadlineMs, bool afterUpload)
{
    auto *watcher = new ZvCloudReply(reply, limit);
    // The bound on Qt's own buffer reaches the network thread only once the request has started,
    // which a request with a body does from the event loop: without it the network thread reads
    // all the server sends, and goes on reading past our refusal while the server sends.
    reply->setReadBufferSize(replyBufferBytes);
    QMetaObject::invokeMethod(
        reply, [reply] { reply->setReadBufferSize(replyBufferBytes); }, Qt::QueuedConnection);
    connect(reply, &QNetworkReply::requestSent, watcher, [reply] { reply->setReadBufferSize(replyBufferBytes); });
    // A reason left by guardHeaders is taken over here, so errorText gives it instead of the
    // network manager's complaint about the scheme.
    watcher->m_reason = reply->request().attribute(refusedAttribute).toString();
    connect(reply, &QNetworkReply::readyRead, watcher, &ZvCloudReply::drain);
    connect(reply, &QNetworkReply::metaDataChanged, watcher, [watcher] {
        const int status = statusOf(watcher->m_reply);
        const qint64 declared = watcher->m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        // An announced size over the limit stops the transfer before the body is read. Without a
        // Content-Length, declared is 0 and drain's own count has to catch it.
        if (status > 0 && status < 300 && declared > watcher->m_limit)
            watcher->stop(
                tr("The cloud's answer is larger than %1.").arg(QLocale().formattedDataSize(watcher->m_limit)));
    });
    connect(reply, &QNetworkReply::redirected, watcher, &ZvCloudReply::checkRedirect);
    watcher->m_deadline = new QTimer(watcher);
    watcher->m_deadline->setSingleShot(true);
    watcher->m_deadline->setInterval(deadlineMs);
    connect(watcher->m_deadline, &QTimer::timeout, watcher, [watcher, deadlineMs] {
        watcher->stop(tr("The cloud did not send its whole answer within %1 s.").arg(qMax(1, deadlineMs / 1000)));
    });
    if (!afterUpload) {
        watcher->m_deadline->start();
    } else {
        connect(reply, &QNetworkReply::uploadProgress, watcher, [watcher](qint64 sent, qint64 total) {
            // The signal can repeat once all is sent; the isActive test keeps a repeat from
            // starting the deadline afresh.
            if (sent == total && !watcher->m_deadline->isActive())
                watcher->m_deadline->start();
        });
    }
    connect(reply, &QNetworkReply::finished, watcher, [watcher] { watcher->m_deadline->stop(); });
    return watcher;
}

ZvCloudReply *ZvCloudReply::of(QNetworkReply *reply)
{
    // Relies on the watcher being a direct child of its reply. Null means the reply was never
    // watched.
    return reply ? reply->findChild<ZvCloudReply *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void ZvCloudReply::drain()
{
    if (!m_reply->isOpen())
        return;
    const bool error = statusOf(m_reply) >= 400 || m_reply->error() != QNetworkReply::NoError;
    while (m_reply->bytesAvailable() > 0) {
        const QByteArray chunk = m_reply->read(readChunk);
        if (chunk.isEmpty())
            break;
        if (error) {
            // Only an excerpt is ever shown; the rest goes as it comes, within the deadline.
            m_body += chunk.left(qMax<qint64>(0, ErrorBodyBytes - m_body.size()));
            continue;
        }
        // Tested before appending, so m_body never grows past the limit; a body of exactly m_limit
        // bytes passes.
        if (m_body.size() + chunk.size() > m_limit) {
            stop(tr("The cloud's answer is larger than %1.").arg(QLocale().formattedDataSize(m_limit)));
            return;
        }
        m_body += chunk;
        notePeak(m_body.size());
    }
    notePeak(m_body.size());
}

void ZvCloudReply::stop(const QString &reason)
{
    // The first reason stays, as a later one would be a consequence of it.
    if (m_reason.isEmpty())
        m_reason = reason;
    qCDebug(zvCloudLog).noquote() << "cloud answer stopped:" << reason;
    // A cut success body must not pass for a whole one; an error body is an excerpt anyway and
    // stays.
    if (statusOf(m_reply) < 400)
        m_body.clear();
    // abort emits finished at once, so the reason and the body must be settled before it.
    if (m_reply->isRunning())
        m_reply->abort();
}

// With UserVerifiedRedirectPolicy the reply waits for redirectAllowed, so every path here must
// either emit it or stop. The count is raised before the test: five redirects may pass, a sixth is
// stopped.
void ZvCloudReply::checkRedirect(const QUrl &target)
{
    // A request carries a token: it goes on only to where it was sent.
    if (++m_redirects > MaxRedirects) {
        stop(tr("The cloud redirected the request too many times."));
        return;
    }
    if (!mayFollow(m_reply->request().url(), target)) {
        // The path and query are left out of the text, as they may carry codes.
        stop(tr("The cloud redirected the request to %1, outside its own address; it was not followed.")
                 .arg(target.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery)));
        return;
    }
    emit m_reply->redirectAllowed();
}

bool ZvCloudReply::mayFollow(const QUrl &from, const QUrl &to)
{
    const auto https = [](const QUrl &url) {
        return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
               !url.host().isEmpty() && url.userInfo().isEmpty();
    };
    return https(from) && https(to) && from.host().compare(to.host(), Qt::CaseInsensitive) == 0 &&
           from.port(443) == to.port(443);
}

QByteArray ZvCloudReply::body(QNetworkReply *reply)
{
    ZvCloudReply *watcher = of(reply);
    if (!watcher)
        return reply->read(ErrorBodyBytes);
    // Bytes may have arrived since the last readyRead, so they are fetched first.
    watcher->drain();
    return watcher->m_body;
}

bool ZvCloudReply::failed(QNetworkReply *reply)
{
    ZvCloudReply *watcher = of(reply);
    // Must come before the tests below: draining the last bytes can pass the limit and set the
    // reason.
    if (watcher)
        watcher->drain();
    const int status = statusOf(reply);
    return reply->error() != QNetworkReply::NoError || (watcher && !watcher->m_reason.isEmpty()) ||
           (status >= 300 && status < 400);
}

QString ZvCloudReply::errorText(QNetworkReply *reply)
{
    const ZvCloudReply *watcher = of(reply);
    if (watcher && !watcher->m_reason.isEmpty())
        return watcher->m_reason;
    const int status = statusOf(reply);
    if (reply->error() == QNetworkReply::NoError && status >= 300 && status < 400)
        return tr("The cloud answered with a redirect (%1) that was not followed.").arg(status);
    return reply->errorString();
}

QString ZvCloudReply::excerpt(const QByteArray &body)
{
    // A UTF-8 character takes at most four bytes, so 8000 bytes are enough for 2000 characters and
    // a huge body is not decoded whole.
    const QString text = QString::fromUtf8(body.left(qsizetype(ExcerptChars) * 4));
    if (text.size() <= ExcerptChars && body.size() <= qsizetype(ExcerptChars) * 4)
        return text;
    return text.left(ExcerptChars) + QStringLiteral("…");
}

bool ZvCloudReply::isSafeToken(const QString &token)
{
    if (token.isEmpty() || token.size() > MaxTokenLength)
        return false;
    for (const QChar c : token)
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return false;
    return true;
}

bool ZvCloudReply::isSafeHeaderValue(const QByteArray &value)
{
    // The cast keeps bytes from 0x80 up, negative where char is signed, from being taken for
    // control characters. Tabs are refused too; an empty value passes.
    for (const char c : value)
        if (uchar(c) < 0x20 || uchar(c) == 0x7F)
            return false;
    return true;
}

void ZvCloudReply::prepare(QNetworkRequest &request)
{
    // The request then needs a watcher, or nobody answers an offered redirect.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
}

// Call it once all headers are set and before sending; the first bad header is enough to refuse.
void ZvCloudReply::guardHeaders(QNetworkRequest &request)
{
    for (const QByteArray &name : request.rawHeaderList()) {
        if (isSafeHeaderValue(request.rawHeader(name)))
            continue;
        qCWarning(zvCloudLog).noquote() << "refused a request: its" << name << "header holds control characters";
        request.setAttribute(
            refusedAttribute,
            tr("The request was not sent: its %1 header holds control characters.").arg(QString::fromLatin1(name)));
        // An address of no known scheme: the network manager fails it without a connection.
        request.setUrl(QUrl(QStringLiteral("zv-refused:request")));
        return;
    }
}

qint64 ZvCloudReply::peakHeldBytes() { return peakHeld.load(); }

void ZvCloudReply::resetPeakHeldBytes() { peakHeld.store(0); }
