#include "cloud/zvloudauth.h"

#include "cloud/zvcloudaddresses.h"
#include "cloud/zvcloudlog.h"
#include "cloud/zvcloudreply.h"
#include "cloud/zvloudauthserverhandler.h"
#include "system/zvtsan.h"
#include "webserver/zvhttpserver.h"
#include "webserver/zvhttpserverhandler.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QRandomGenerator>
#include <QSettings>
#include <QUrlQuery>
#include <QVariant>

namespace {

QString signedOutMeanwhile()
{
    return QCoreApplication::translate("ZvloudAuth", "You signed out while the request was on its way.");
}

QString noRefreshToken() { return QCoreApplication::translate("ZvloudAuth", "No sign-in is kept to renew."); }

// Our own pad of the stored form; changing it makes stored tokens unreadable.
const char tokenPad[] = "r7Kq2xVnW9tLp4ZcH8mJ3dFb6YsQ0gAeTuN5oXiRlkEv";
static_assert(sizeof(tokenPad) == 45, "the pad is 44 bytes");

QMutex hooksMutex;
std::function<QDateTime()> clockHook;
std::function<void()> bringToFrontHook;
std::function<void()> openWebServerHook;
int transferTimeoutMs = ZvloudAuth::DefaultTransferTimeoutMs;

QString base64Url(const QByteArray &bytes, bool padded)
{
    return QString::fromLatin1(bytes.toBase64(
        QByteArray::Base64UrlEncoding | (padded ? QByteArray::KeepTrailingEquals : QByteArray::OmitTrailingEquals)));
}

// The Authorization header's value for a token.
QByteArray bearer(const QString &token) { return QStringLiteral("Bearer %1").arg(token).toUtf8(); }

// Marks a request with the session it was sent in.
constexpr auto sessionAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 1);

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        bytes[i] = char(QRandomGenerator::system()->bounded(256));
    return bytes;
}

QString formValue(const QString &value)
{
    // Form encoding: everything but unreserved characters escaped, so "+" and "&" survive.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QJsonObject jsonObject(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    return document.isObject() ? document.object() : QJsonObject();
}

} // namespace

ZvloudAuth::ZvloudAuth(ZvHttpServer *server, QObject *parent)
    : QObject(parent)
{
    QSettings settings;
    clientSecret = settings.value(QStringLiteral("zvloud/client_secret")).toString();
    clientId = settings.value(QStringLiteral("zvloud/client_id")).toString();
    m_siteUrl = ZvCloudAddresses::site();
    m_apiUrl = ZvCloudAddresses::api();
    m_dashboardUrl = ZvCloudAddresses::dashboard();
    authorizeUrl = QUrl(m_siteUrl + QStringLiteral("/oauth/authorize"), QUrl::TolerantMode);
    tokenUrl = QUrl(m_siteUrl + QStringLiteral("/oauth/token"), QUrl::TolerantMode);
    revokeUrl = QUrl(m_siteUrl + QStringLiteral("/oauth/revoke"), QUrl::TolerantMode);
    m_networkManager = new QNetworkAccessManager(this);
    m_handler = new ZvloudAuthServerHandler(this);
    setServer(server);
}

ZvloudAuth::~ZvloudAuth()
{
    if (m_server)
        m_server->removeHandler(m_handler);
    delete m_handler;
}

void ZvloudAuth::setServer(ZvHttpServer *server)
{
    if (m_server == server)
        return;
    if (m_server)
        m_server->removeHandler(m_handler);
    m_server = server;
    if (m_server)
        m_server->addHandler(m_handler);
}

ZvHttpServer *ZvloudAuth::server() const { return m_server; }

QString ZvloudAuth::refreshToken(bool zvloud) const
{
    QMutexLocker lock(&tokenMutex);
    return zvloud ? zvloudRefreshToken : zevrinRefreshToken;
}

bool ZvloudAuth::setRefreshToken(const QString &token, bool zvloud)
{
    if (!token.isEmpty() && !ZvCloudReply::isSafeToken(token)) {
        qCWarning(zvCloudLog) << "refused a refresh token unfit for a header";
        return false;
    }
    QMutexLocker lock(&tokenMutex);
    (zvloud ? zvloudRefreshToken : zevrinRefreshToken) = token;
    return true;
}

QString ZvloudAuth::refreshTokenSecured(bool zvloud) const
{
    return QString::fromLatin1(mergePad(refreshToken(zvloud).toLatin1()).toBase64());
}

void ZvloudAuth::setRefreshTokenSecured(const QString &stored, bool zvloud)
{
    setRefreshToken(QString::fromLatin1(mergePad(QByteArray::fromBase64(stored.toLatin1()))), zvloud);
}

QByteArray ZvloudAuth::mergePad(const QByteArray &bytes)
{
    QByteArray out(bytes.size(), Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        out[i] = char(bytes[i] ^ tokenPad[i % 44]);
    return out;
}

QString ZvloudAuth::accessToken(bool zvloud) const
{
    QMutexLocker lock(&tokenMutex);
    return zvloud ? zvloudAccessToken : zevrinAccessToken;
}

bool ZvloudAuth::setAccessToken(const QString &token, bool zvloud)
{
    if (!token.isEmpty() && !ZvCloudReply::isSafeToken(token)) {
        qCWarning(zvCloudLog) << "refused an access token unfit for a header";
        return false;
    }
    QMutexLocker lock(&tokenMutex);
    (zvloud ? zvloudAccessToken : zevrinAccessToken) = token;
    return true;
}

bool ZvloudAuth::isConnected(bool zvloud) const { return !accessToken(zvloud).isEmpty(); }

QString ZvloudAuth::userAgent() const { return ZvHttpServerHandler::versionText(); }

QNetworkRequest ZvloudAuth::createRequest(const QUrl &url, bool zvloud) const
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Authorization", bearer(accessToken(zvloud)));
    // A request that carries a token never follows a redirect to another origin.
    ZvCloudReply::prepare(request);
    request.setTransferTimeout(transferTimeout());
    request.setAttribute(sessionAttribute, session());
    ZvCloudReply::guardHeaders(request);
    return request;
}

QNetworkReply *ZvloudAuth::watched(QNetworkReply *reply, qint64 limit)
{
    ZvCloudReply::watch(reply, limit, transferTimeout());
    endsWithSession(reply);
    return reply;
}

void ZvloudAuth::endsWithSession(QNetworkReply *reply, std::function<void()> before)
{
    connect(this, &ZvloudAuth::sessionEnded, reply, [reply, before] {
        if (!reply->isRunning())
            return;
        if (before)
            before();
        reply->abort();
    });
}

void ZvloudAuth::keepPastSignOut(QNetworkReply *reply) { disconnect(this, &ZvloudAuth::sessionEnded, reply, nullptr); }

QNetworkReply *ZvloudAuth::get(const QUrl &url, bool zvloud, qint64 limit)
{
    return watched(m_networkManager->get(createRequest(url, zvloud)), limit);
}

QNetworkReply *ZvloudAuth::post(const QUrl &url, const QByteArray &body, bool zvloud, qint64 limit)
{
    return watched(m_networkManager->post(createRequest(url, zvloud), body), limit);
}

QNetworkReply *ZvloudAuth::put(const QUrl &url, const QByteArray &body, bool zvloud, qint64 limit)
{
    return watched(m_networkManager->put(createRequest(url, zvloud), body), limit);
}

QNetworkReply *ZvloudAuth::deleteResource(const QUrl &url, bool zvloud, qint64 limit)
{
    return watched(m_networkManager->deleteResource(createRequest(url, zvloud)), limit);
}

ZvCloudRequestSPtr ZvloudAuth::getZvloud(const QString &path, bool outlivesSession)
{
    ZvCloudRequestSPtr progress(new ZvCloudRequest);
    QNetworkReply *reply = get(QUrl(m_apiUrl + path, QUrl::TolerantMode), true);
    if (outlivesSession)
        keepPastSignOut(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, progress] { handleReply(reply, progress); });
    connect(reply, &QNetworkReply::errorOccurred, this,
            [](QNetworkReply::NetworkError code) { qCDebug(zvCloudLog) << "cloud request error" << code; });
    return progress;
}

ZvCloudRequestSPtr ZvloudAuth::postZvloud(const QString &path, const QByteArray &body, qint64 limit)
{
    ZvCloudRequestSPtr progress(new ZvCloudRequest);
    QNetworkReply *reply = post(QUrl(m_apiUrl + path, QUrl::TolerantMode), body, true, limit);
    connect(reply, &QNetworkReply::finished, this, [this, reply, progress] { handleReply(reply, progress); });
    return progress;
}

ZvCloudRequestSPtr ZvloudAuth::putZvloud(const QString &path, const QByteArray &body)
{
    ZvCloudRequestSPtr progress(new ZvCloudRequest);
    QNetworkReply *reply = put(QUrl(m_apiUrl + path, QUrl::TolerantMode), body, true);
    connect(reply, &QNetworkReply::finished, this, [this, reply, progress] { handleReply(reply, progress); });
    return progress;
}

ZvCloudRequestSPtr ZvloudAuth::deleteZvloud(const QString &path)
{
    ZvCloudRequestSPtr progress(new ZvCloudRequest);
    QNetworkReply *reply = deleteResource(QUrl(m_apiUrl + path, QUrl::TolerantMode), true);
    connect(reply, &QNetworkReply::finished, this, [this, reply, progress] { handleReply(reply, progress); });
    return progress;
}

QByteArray ZvloudAuth::readAll(QNetworkReply *reply) { return ZvCloudReply::body(reply); }

void ZvloudAuth::logFailedReply(QNetworkReply *reply, const QByteArray &body, const char *prefix)
{
    // Failed replies carry no token: their headers and body help whoever reads the log.
    for (const auto &pair : reply->rawHeaderPairs())
        qCDebug(zvCloudLog).noquote() << pair.first + ": " + pair.second;
    qCDebug(zvCloudLog).noquote() << ZvCloudReply::excerpt(body);
    qCCritical(zvCloudLog).noquote() << prefix << ZvCloudReply::errorText(reply);
}

void ZvloudAuth::handleReply(QNetworkReply *reply, ZvCloudRequestSPtr progress)
{
    reply->deleteLater();
    const QByteArray body = readAll(reply);
    progress->httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!ZvCloudReply::failed(reply)) {
        progress->returnValue = body;
        progress->finish({});
        return;
    }
    logFailedReply(reply, body, "ZV error:");
    QString details = ZvCloudReply::excerpt(body);
    if (!body.isEmpty()) {
        progress->errorData = body;
        const QString error = progress->errorJson().object().value(QStringLiteral("error")).toString();
        if (!error.isEmpty())
            details = error;
    }
    const int status = progress->httpStatus;
    // A failure of a signed-out session is no news to whoever uses the client now; the caller
    // still learns it from the progress.
    const QVariant sentIn = reply->request().attribute(sessionAttribute);
    const bool ended = sentIn.isValid() && sentIn.toULongLong() != session();
    if (!ended && !(progress->ignoreClientErrors && status >= 400 && status <= 499))
        emit requestError(reply->error(), ZvCloudReply::errorText(reply), details);
    if (status == 401) {
        // Only the token that was refused goes: a refresh or a new sign-in since has a good one.
        QMutexLocker lock(&tokenMutex);
        if (reply->request().rawHeader("Authorization") == bearer(zvloudAccessToken))
            zvloudAccessToken.clear();
    }
    progress->finish(ZvError(ZvCloudReply::errorText(reply)));
}

QString ZvloudAuth::redirectUri() const
{
    return QStringLiteral("http://127.0.0.1:%1/zvoa").arg(m_server ? m_server->serverPort() : 0);
}

void ZvloudAuth::grant()
{
    QCryptographicHash sha1(QCryptographicHash::Sha1);
    sha1.addData(QDateTime::currentDateTime().toString(Qt::TextDate).toUtf8());
    sha1.addData(randomBytes(16));
    const QString state = QStringLiteral("zv") + base64Url(sha1.result(), true);
    // 32 random bytes give the 43 characters of an unpadded Base64url verifier.
    const QString verifier = base64Url(randomBytes(32), false);
    const QString challenge =
        base64Url(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256), false);

    QUrlQuery query;
    query.addQueryItem(QStringLiteral("client_id"), formValue(clientId));
    query.addQueryItem(QStringLiteral("redirect_uri"), formValue(redirectUri()));
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("scope"), QStringLiteral("email"));
    query.addQueryItem(QStringLiteral("state"), formValue(state));
    query.addQueryItem(QStringLiteral("code_challenge"), challenge);
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    {
        QMutexLocker lock(&tokenMutex);
        expirePendingLogins();
        pendingStates.insert(state, PendingLogin{ verifier, now() });
    }
    QUrl url = authorizeUrl;
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    QDesktopServices::openUrl(url);
}

void ZvloudAuth::expirePendingLogins()
{
    const QDateTime current = now();
    for (auto it = pendingStates.begin(); it != pendingStates.end();) {
        if (it->issued.msecsTo(current) >= PendingLoginLifetimeMs)
            it = pendingStates.erase(it);
        else
            ++it;
    }
}

bool ZvloudAuth::acceptRedirect(const QString &state, const QString &code)
{
    if (code.isEmpty())
        return false;
    {
        QMutexLocker lock(&tokenMutex);
        expirePendingLogins();
        const auto found = pendingStates.constFind(state);
        if (found == pendingStates.constEnd())
            return false;
        codeVerifier = found->verifier;
        authorizationCode = code;
        pendingStates.clear();
    }
    // Called on a connection thread: the exchange runs on ours.
    zvTsanQueuedCall(this, [this] { getTokens(); });
    return true;
}

int ZvloudAuth::pendingLoginCount() const
{
    QMutexLocker lock(&tokenMutex);
    return pendingStates.size();
}

bool ZvloudAuth::takeDashboardToken(const QString &token, QString *cloudAccessToken)
{
    QMutexLocker lock(&tokenMutex);
    if (dashboardToken.isEmpty() || token != dashboardToken)
        return false;
    dashboardToken.clear();
    if (cloudAccessToken)
        *cloudAccessToken = zvloudAccessToken;
    return true;
}

QNetworkReply *ZvloudAuth::sendForm(const QUrl &url, const FormItems &items, const QByteArray &authorization)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    if (!authorization.isEmpty())
        request.setRawHeader("Authorization", authorization);
    ZvCloudReply::prepare(request);
    request.setTransferTimeout(transferTimeout());
    ZvCloudReply::guardHeaders(request);
    QByteArray body;
    for (const auto &[name, value] : items) {
        if (!body.isEmpty())
            body += '&';
        body += formValue(name).toLatin1() + '=' + formValue(value).toLatin1();
    }
    return watched(m_networkManager->post(request, body), ZvCloudReply::TokenAnswerBytes);
}

QString ZvloudAuth::formDetails(const QByteArray &body, const FormItems &items)
{
    static const QStringList secret = { QStringLiteral("client_id"),    QStringLiteral("client_secret"),
                                        QStringLiteral("code"),         QStringLiteral("password"),
                                        QStringLiteral("token"),        QStringLiteral("refresh_token"),
                                        QStringLiteral("code_verifier") };
    QStringList parts;
    for (const auto &[name, value] : items)
        parts << name + QLatin1Char('=') + (secret.contains(name) ? QString() : value);
    return ZvCloudReply::excerpt(body) + QStringLiteral("\n\nRequest:\n") + parts.join(QLatin1Char('&'));
}

void ZvloudAuth::getTokens()
{
    FormItems items;
    {
        QMutexLocker lock(&tokenMutex);
        items = { { QStringLiteral("client_id"), clientId },
                  { QStringLiteral("code"), authorizationCode },
                  { QStringLiteral("client_secret"), clientSecret },
                  { QStringLiteral("redirect_uri"), QString() },
                  { QStringLiteral("grant_type"), QStringLiteral("authorization_code") },
                  { QStringLiteral("code_verifier"), codeVerifier } };
        authorizationCode.clear();
        codeVerifier.clear();
    }
    items[3].second = redirectUri();
    if (clientSecret.isEmpty())
        items.removeAt(2);
    QNetworkReply *reply = sendForm(tokenUrl, items);
    const quint64 sentIn = session();
    connect(reply, &QNetworkReply::finished, this, [this, reply, items, sentIn] {
        reply->deleteLater();
        const QByteArray body = readAll(reply);
        // Signed out meanwhile: the tokens of that sign-in would undo the sign-out.
        if (session() != sentIn)
            return;
        if (ZvCloudReply::failed(reply)) {
            logFailedReply(reply, body, "Zvloud error tokens:");
            emit requestError(reply->error(), ZvCloudReply::errorText(reply), formDetails(body, items));
            return;
        }
        if (parserTokens(body)) {
            emit zevrinAuthenticated();
            return;
        }
        // A refused token reply must end the waiting login too; its body may hold tokens.
        qCCritical(zvCloudLog) << "Zvloud error tokens: the token reply was refused";
        emit requestError(QNetworkReply::ProtocolInvalidOperationError, tr("The sign-in site sent no usable token."),
                          formDetails(QByteArray(), items));
    });
}

bool ZvloudAuth::parserTokens(const QByteArray &reply)
{
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    if (!document.isObject())
        return false;
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("token_type")).toString() != QLatin1String("Bearer"))
        return false;
    // A token goes into a header line: one holding CR LF would add headers of its own.
    const QString access = object.value(QStringLiteral("access_token")).toString();
    const bool hasRefresh = object.contains(QStringLiteral("refresh_token"));
    const QString refresh = object.value(QStringLiteral("refresh_token")).toString();
    if (!ZvCloudReply::isSafeToken(access) || (hasRefresh && !ZvCloudReply::isSafeToken(refresh))) {
        qCWarning(zvCloudLog) << "refused a token reply: a token is unfit for a header";
        return false;
    }
    {
        QMutexLocker lock(&tokenMutex);
        zevrinAccessToken = access;
        if (hasRefresh)
            zevrinRefreshToken = refresh;
        expiry = now().addSecs(object.value(QStringLiteral("expires_in")).toInteger());
    }
    return true;
}

ZvCloudRequestSPtr ZvloudAuth::getTokenWithUsername(const QString &user, const QString &password)
{
    ZvCloudRequestSPtr progress(new ZvCloudRequest);
    const FormItems items = { { QStringLiteral("username"), user },
                              { QStringLiteral("password"), password },
                              { QStringLiteral("grant_type"), QStringLiteral("password") } };
    QByteArray basic = clientId.toLatin1();
    if (!clientSecret.isEmpty())
        basic += ':' + clientSecret.toLatin1();
    QNetworkReply *reply = sendForm(tokenUrl, items, "Basic " + basic.toBase64());
    const quint64 sentIn = session();
    connect(reply, &QNetworkReply::finished, this, [this, reply, items, progress, sentIn] {
        reply->deleteLater();
        const QByteArray body = readAll(reply);
        if (session() != sentIn) {
            progress->finish(ZvError(signedOutMeanwhile()));
            return;
        }
        if (ZvCloudReply::failed(reply)) {
            logFailedReply(reply, body, "ZV error:");
            emit requestError(reply->error(), ZvCloudReply::errorText(reply), formDetails(body, items));
            progress->finish(ZvError(ZvCloudReply::errorText(reply)));
            return;
        }
        if (parserTokens(body)) {
            emit zevrinAuthenticated();
            progress->finish({});
        } else {
            progress->finish(ZvError(tr("The sign-in site sent no usable token.")));
        }
    });
    return progress;
}

ZvCloudRequestSPtr ZvloudAuth::requestApiToken()
{
    ZvCloudRequestSPtr progress(new ZvCloudRequest);
    QNetworkReply *reply = post(QUrl(m_apiUrl + QStringLiteral("/api/auth/zevrin"), QUrl::TolerantMode), QByteArray(),
                                false, ZvCloudReply::TokenAnswerBytes);
    const quint64 sentIn = session();
    connect(reply, &QNetworkReply::finished, this, [this, reply, progress, sentIn] {
        reply->deleteLater();
        const QByteArray body = readAll(reply);
        progress->httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The user signed out meanwhile: cloud tokens for that sign-in would undo the sign-out.
        if (session() != sentIn) {
            progress->finish(ZvError(signedOutMeanwhile()));
            return;
        }
        if (ZvCloudReply::failed(reply)) {
            logFailedReply(reply, body, "ZV error:");
            emit requestError(reply->error(), ZvCloudReply::errorText(reply), ZvCloudReply::excerpt(body));
            progress->finish(ZvError(ZvCloudReply::errorText(reply)));
            return;
        }
        progress->returnValue = body;
        progress->finish({});
    });
    return progress;
}

void ZvloudAuth::clearZevrinTokens()
{
    QMutexLocker lock(&tokenMutex);
    zevrinAccessToken.clear();
    zevrinRefreshToken.clear();
    expiry = QDateTime();
}

ZvCloudRequestSPtr ZvloudAuth::refreshAccessToken(bool silent)
{
    ZvCloudRequestSPtr progress(new ZvCloudRequest);
    const QString refresh = refreshToken(false);
    if (refresh.isEmpty()) {
        progress->finishLater(ZvError(noRefreshToken()));
        return progress;
    }
    FormItems items = { { QStringLiteral("client_id"), clientId },
                        { QStringLiteral("refresh_token"), refresh },
                        { QStringLiteral("client_secret"), clientSecret },
                        { QStringLiteral("grant_type"), QStringLiteral("refresh_token") } };
    if (clientSecret.isEmpty())
        items.removeAt(2);
    QNetworkReply *reply = sendForm(tokenUrl, items);
    connect(reply, &QNetworkReply::finished, this, [this, reply, items, progress, silent, refresh] {
        reply->deleteLater();
        const QByteArray body = readAll(reply);
        // Signed out, or signed in anew, while the refresh was on its way: its answer must
        // neither bring the old session back nor end the new one.
        if (refreshToken(false) != refresh) {
            progress->finish(refreshToken(false).isEmpty() ? ZvResult<>(ZvError(signedOutMeanwhile())) : ZvResult<>());
            return;
        }
        if (ZvCloudReply::failed(reply)) {
            logFailedReply(reply, body, "Zvloud error refresh:");
            clearZevrinTokens();
            if (jsonObject(body).value(QStringLiteral("error")).toString() == QLatin1String("invalid_grant"))
                emit revoked();
            else if (!silent)
                emit requestError(reply->error(), ZvCloudReply::errorText(reply), formDetails(body, items));
            progress->finish(ZvError(ZvCloudReply::errorText(reply)));
            return;
        }
        if (QJsonDocument::fromJson(body).isObject() && parserTokens(body)) {
            emit refreshed();
            emit zevrinAuthenticated();
            progress->finish({});
        } else {
            progress->finish(ZvError(tr("The sign-in site sent no usable token.")));
        }
    });
    return progress;
}

ZvCloudRequestSPtr ZvloudAuth::checkRefreshAccessToken(int seconds, bool silent)
{
    QDateTime until;
    {
        QMutexLocker lock(&tokenMutex);
        until = expiry;
    }
    const qint64 left = until.isValid() ? now().msecsTo(until) / 1000 : 0;
    if (left < seconds)
        return refreshAccessToken(silent);
    ZvCloudRequestSPtr progress(new ZvCloudRequest);
    progress->finishLater({});
    return progress;
}

ZvCloudRequestSPtr ZvloudAuth::refreshAccessZvloudToken()
{
    ZvCloudRequestSPtr progress(new ZvCloudRequest);
    const QString refresh = refreshToken(true);
    if (refresh.isEmpty()) {
        progress->finishLater(ZvError(noRefreshToken()));
        return progress;
    }
    QNetworkRequest request(QUrl(m_apiUrl + QStringLiteral("/api/auth/refreshtoken"), QUrl::TolerantMode));
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setRawHeader("Authorization", bearer(refresh));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    ZvCloudReply::prepare(request);
    request.setTransferTimeout(transferTimeout());
    ZvCloudReply::guardHeaders(request);
    QNetworkReply *reply =
        watched(m_networkManager->post(request, QByteArrayLiteral("{}")), ZvCloudReply::TokenAnswerBytes);
    connect(reply, &QNetworkReply::finished, this, [this, reply, progress, refresh] {
        reply->deleteLater();
        const QByteArray body = readAll(reply);
        const QJsonDocument document = QJsonDocument::fromJson(body);
        // Signed out, or signed in anew, while the refresh was on its way: its answer must
        // neither bring the old session back nor end the new one.
        bool current = false;
        {
            QMutexLocker lock(&tokenMutex);
            current = zvloudRefreshToken == refresh;
        }
        if (!current) {
            progress->finish(refreshToken(true).isEmpty() ? ZvResult<>(ZvError(signedOutMeanwhile())) : ZvResult<>());
            return;
        }
        if (ZvCloudReply::failed(reply)) {
            logFailedReply(reply, body, "Zvloud error refresh:");
            if (document.object().value(QStringLiteral("error")).toString() == QLatin1String("invalid_grant")) {
                emit revoked();
                // A rejected cloud refresh token is of no further use.
                zvloudRevoke();
            } else {
                emit requestError(reply->error(), ZvCloudReply::errorText(reply),
                                  ZvCloudReply::excerpt(body) + QStringLiteral("\n\nRequest:\n"));
            }
            progress->finish(ZvError(ZvCloudReply::errorText(reply)));
            return;
        }
        const QString token = document.object().value(QStringLiteral("token")).toString();
        const bool hasRefresh = document.object().contains(QStringLiteral("refreshToken"));
        const QString nextRefresh = document.object().value(QStringLiteral("refreshToken")).toString();
        if (!document.isObject() || !ZvCloudReply::isSafeToken(token) ||
            (hasRefresh && !ZvCloudReply::isSafeToken(nextRefresh))) {
            if (!token.isEmpty())
                qCWarning(zvCloudLog) << "refused a cloud token reply: a token is unfit for a header";
            progress->finish(ZvError(tr("The cloud sent no usable token.")));
            return;
        }
        {
            QMutexLocker lock(&tokenMutex);
            zvloudAccessToken = token;
            if (hasRefresh)
                zvloudRefreshToken = nextRefresh;
        }
        emit zvloudRefreshed();
        emit zvloudAuthenticated();
        progress->finish({});
    });
    return progress;
}

QDateTime ZvloudAuth::expiresIn() const
{
    QMutexLocker lock(&tokenMutex);
    return expiry;
}

void ZvloudAuth::revoke()
{
    const QString refresh = refreshToken(false);
    if (refresh.isEmpty())
        return;
    QNetworkRequest request(revokeUrl);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    ZvCloudReply::prepare(request);
    request.setTransferTimeout(transferTimeout());
    // The token goes in the body only: an address ends up in server and proxy logs.
    const QByteArray body = "{ " +
                            QJsonDocument(QJsonObject{ { QStringLiteral("token"), refresh } })
                                .toJson(QJsonDocument::Compact)
                                .mid(1)
                                .chopped(1) +
                            " }";
    const FormItems items = { { QStringLiteral("token"), refresh } };
    const quint64 sentIn = session();
    ZvCloudReply::guardHeaders(request);
    QNetworkReply *reply = watched(m_networkManager->post(request, body), ZvCloudReply::TokenAnswerBytes);
    // The revocation is part of signing out: it must reach the site.
    keepPastSignOut(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, items, refresh, sentIn] {
        reply->deleteLater();
        const QByteArray replyBody = readAll(reply);
        // A login made while the revocation was on its way, at the site or after a sign-out
        // with the cloud's password, is not undone by its end.
        bool current = false;
        {
            QMutexLocker lock(&tokenMutex);
            current = (zevrinRefreshToken.isEmpty() || zevrinRefreshToken == refresh) &&
                      !(m_session != sentIn && !zvloudAccessToken.isEmpty());
        }
        if (current)
            clearZevrinTokens();
        if (ZvCloudReply::failed(reply)) {
            logFailedReply(reply, replyBody, "ZVloud error revoke:");
            emit requestError(reply->error(), ZvCloudReply::errorText(reply), formDetails(replyBody, items));
            return;
        }
        if (current)
            emit revoked();
    });
}

void ZvloudAuth::zvloudRevoke()
{
    {
        QMutexLocker lock(&tokenMutex);
        if (zvloudRefreshToken.isEmpty())
            return;
        zvloudRefreshToken.clear();
    }
    emit zvloudRevoked();
}

void ZvloudAuth::forgetAll()
{
    QMutexLocker lock(&tokenMutex);
    zevrinAccessToken.clear();
    zevrinRefreshToken.clear();
    zvloudAccessToken.clear();
    zvloudRefreshToken.clear();
    authorizationCode.clear();
    codeVerifier.clear();
    pendingStates.clear();
    dashboardToken.clear();
    expiry = QDateTime();
    ++m_session;
    lock.unlock();
    emit sessionEnded();
}

quint64 ZvloudAuth::session() const
{
    QMutexLocker lock(&tokenMutex);
    return m_session;
}

void ZvloudAuth::openCloudDashboard()
{
    std::function<void()> openServer;
    {
        QMutexLocker lock(&hooksMutex);
        openServer = openWebServerHook;
    }
    if (openServer)
        openServer();
    if (!m_server)
        return;
    QString token;
    for (int i = 0; i < 3; ++i) {
        if (i)
            token += QLatin1Char('_');
        token += QString::number(QRandomGenerator::system()->generate(), 36);
    }
    {
        QMutexLocker lock(&tokenMutex);
        dashboardToken = token;
    }
    QDesktopServices::openUrl(
        QUrl(QStringLiteral("http://127.0.0.1:%1/zvloud/settoken_%2").arg(m_server->serverPort()).arg(token)));
}

void ZvloudAuth::setClockForTesting(std::function<QDateTime()> clock)
{
    QMutexLocker lock(&hooksMutex);
    clockHook = std::move(clock);
}

QDateTime ZvloudAuth::now()
{
    std::function<QDateTime()> clock;
    {
        QMutexLocker lock(&hooksMutex);
        clock = clockHook;
    }
    return clock ? clock() : QDateTime::currentDateTime();
}

void ZvloudAuth::setTransferTimeoutForTesting(int ms)
{
    QMutexLocker lock(&hooksMutex);
    transferTimeoutMs = ms > 0 ? ms : DefaultTransferTimeoutMs;
}

int ZvloudAuth::transferTimeout()
{
    QMutexLocker lock(&hooksMutex);
    return transferTimeoutMs;
}

void ZvloudAuth::setBringToFront(std::function<void()> hook)
{
    QMutexLocker lock(&hooksMutex);
    bringToFrontHook = std::move(hook);
}

void ZvloudAuth::setOpenWebServer(std::function<void()> hook)
{
    QMutexLocker lock(&hooksMutex);
    openWebServerHook = std::move(hook);
}

void ZvloudAuth::bringToFront()
{
    std::function<void()> hook;
    {
        QMutexLocker lock(&hooksMutex);
        hook = bringToFrontHook;
    }
    if (hook)
        hook();
}
