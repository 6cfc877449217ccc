/*
 * Turns the cloud operations into HTTP requests and keeps the signed-in user's accounts and
 * projects. An operation checks its ids, builds the path and hands over to send, which passes the
 * request to the shared zvloudAuth client. The handlers connected here run before the caller's, so
 * the lists are up to date when the caller hears done. List and profile handlers compare the
 * session they were sent in with the present one and ignore late answers. A refused operation
 * mostly still returns a request that fails later; getPhotoThumbnail may return null instead.
 */
#include "cloud/zvloudapi.h"

#include "app/core/zvproject.h"
#include "cloud/zvcloudlog.h"
#include "cloud/zvcloudreply.h"
#include "cloud/zvtokenstore.h"
#include "imagehelpers/zvimagehelpers.h"
#include "system/zvoutsideaddresses.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>

// Methods copy this pointer into a local before use, so the client lives through the call even if
// the global is reset.
QSharedPointer<ZvloudAuth> zvloudAuth;
QSharedPointer<ZvloudApi> zvapi;
// A QPointer does not own the store and turns null when it is destroyed, hence the test in logout.
QPointer<ZvTokenStore> zvloudTokenStore;

namespace {

QByteArray compact(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

// Returns a request rather than null, so callers can connect to done without a test.
ZvCloudRequestSPtr noClient()
{
    return ZvCloudRequest::refused(ZvloudApi::tr("Nothing was sent: the cloud connection is not set up."));
}

ZvCloudRequestSPtr unfitId(const QString &id)
{
    // The id itself stays out of the log; the user's text names it.
    qCDebug(zvCloudLog) << "refused an id unfit for an address";
    return ZvCloudRequest::refused(id.isEmpty() ? ZvloudApi::tr("Nothing was sent: the cloud id is missing.")
                                                : ZvloudApi::tr("Nothing was sent: \"%1\" is no cloud id.").arg(id));
}

} // namespace

ZvloudApi::ZvloudApi()
{
    // The preview server's threads raise updateSub; the slot runs on our thread.
    connect(this, &ZvloudApi::updateSub, this, &ZvloudApi::slotUpdateSub, Qt::QueuedConnection);
}

bool ZvloudApi::isSafeId(const QString &id)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9._-]+$"));
    // "." and ".." match the pattern but are path steps: "/api/project/../get" would resolve to
    // another address.
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..") && allowed.match(id).hasMatch();
}

// Percent-encoded text is plain ASCII, so fromLatin1 loses nothing. The characters isSafeId lists
// come through unchanged.
QString ZvloudApi::segment(const QString &id) { return QString::fromLatin1(QUrl::toPercentEncoding(id)); }

ZvCloudRequestSPtr ZvloudApi::send(const char *method, const QString &path, const QByteArray &body)
{
    const auto auth = zvloudAuth;
    if (!auth)
        return noClient();
    const QByteArray verb(method);
    if (verb == "GET")
        return auth->getZvloud(path);
    if (verb == "POST")
        return auth->postZvloud(path, body);
    if (verb == "PUT")
        return auth->putZvloud(path, body);
    // Whatever is not GET, POST or PUT ends here as a DELETE, so a new verb needs its own branch
    // above. The body is not used for GET and DELETE.
    return auth->deleteZvloud(path);
}

quint64 ZvloudApi::session()
{
    const auto auth = zvloudAuth;
    // 0 stands for no client. A request refused for want of one was sent in session 0 and still
    // counts as current while there is none, so its failure empties the list.
    return auth ? auth->session() : 0;
}

bool ZvloudApi::isCurrent(quint64 session) { return session == ZvloudApi::session(); }

// Merges the answer into accounts instead of replacing it: known accounts are updated in place, so
// pointers such as currentAccount keep pointing at live data.
ZvCloudRequestSPtr ZvloudApi::requestAccountList()
{
    // Taken before sending, so a sign-out in between shows as a difference when the answer comes.
    const quint64 sentIn = session();
    ZvCloudRequestSPtr progress = send("GET", QStringLiteral("/api/account/list"));
    // The handler captures the bare pointer: a shared one held by the request's own connection
    // would keep the request alive for good. It is valid in the handler, since the request is the
    // sender.
    ZvCloudRequest *raw = progress.data();
    connect(raw, &ZvCloudRequest::done, this, [this, raw, sentIn](const ZvResult<> &result) {
        const bool ok = result.ok();
        // An answer for a session that has been signed out must not show, nor empty the next one.
        if (!isCurrent(sentIn))
            return;
        if (!ok) {
            accounts.clear();
            emit accountsUpdated();
            return;
        }
        const QJsonDocument document = raw->returnJson();
        // A success that is not an array leaves the list as it was and raises no signal.
        if (!document.isArray())
            return;
        QSet<QString> seen;
        for (const QJsonValue &value : document.array()) {
            if (!value.isObject())
                continue;
            const QJsonObject object = value.toObject();
            const QString id = object.value(QStringLiteral("_id")).toString();
            seen.insert(id);
            if (ZvloudAccountSPtr account = findAccount(id)) {
                account->parseFromJson(object);
            } else {
                ZvloudAccountSPtr created(new ZvloudAccount);
                created->parseFromJson(object);
                accounts.append(created);
            }
        }
        // Runs backwards because removeAt shifts the later entries: removing index 1 of 3 moves 2
        // to 1, which has been checked already.
        for (int i = accounts.size() - 1; i >= 0; --i)
            if (!seen.contains(accounts.at(i)->id))
                accounts.removeAt(i);
        // The answer may have renamed the current account, so the copy for other threads is
        // renewed before the signal.
        keepCurrentAccountNames();
        emit accountsUpdated();
    });
    return progress;
}

// Asks for the projects of the account that is current now and merges them by id, as
// requestAccountList does. Entries are kept, and with them their thumbnail state.
ZvCloudRequestSPtr ZvloudApi::requestProjectList()
{
    const QString id = currentAccount ? currentAccount->id : QString();
    const quint64 sentIn = session();
    // Refused, it fails as a sent one does: the list empties.
    ZvCloudRequestSPtr progress =
        isSafeId(id) ? send("GET", QStringLiteral("/api/account/%1/projects").arg(segment(id))) : unfitId(id);
    ZvCloudRequest *raw = progress.data();
    connect(raw, &ZvCloudRequest::done, this, [this, raw, sentIn](const ZvResult<> &result) {
        const bool ok = result.ok();
        if (!isCurrent(sentIn))
            return;
        if (!ok) {
            projects.clear();
            emit projectsUpdated();
            return;
        }
        const QJsonDocument document = raw->returnJson();
        if (!document.isArray())
            return;
        QSet<QString> seen;
        for (const QJsonValue &value : document.array()) {
            if (!value.isObject())
                continue;
            const QJsonObject object = value.toObject();
            const QString id = object.value(QStringLiteral("_id")).toString();
            seen.insert(id);
            // operator[] inserts a null pointer for a new id; the reference lets the next lines
            // fill that same slot.
            ZvloudProjectSPtr &entry = projects[id];
            if (!entry)
                entry.reset(new ZvloudProject);
            entry->parseFromJson(object);
        }
        // erase returns the following entry, so the iterator is advanced by hand just where
        // nothing was erased.
        for (auto it = projects.begin(); it != projects.end();) {
            if (seen.contains(it.key()))
                ++it;
            else
                it = projects.erase(it);
        }
        emit projectsUpdated();
    });
    return progress;
}

QJsonObject ZvloudApi::getProjectData(ZvProjectSPtr project) const
{
    QJsonObject data;
    // A null project gives an empty object.
    if (project)
        project->getZvloudProjectData(data);
    return data;
}

ZvCloudRequestSPtr ZvloudApi::addProject(ZvloudAccountSPtr account, ZvProjectSPtr project, const QString &folder)
{
    if (!project)
        return ZvCloudRequest::refused(tr("The project could not be sent to the cloud."));
    if (!account || !isSafeId(account->id))
        return unfitId(account ? account->id : QString());
    QJsonObject data = getProjectData(project);
    // An empty folder adds no key, rather than sending an empty value.
    if (!folder.isEmpty())
        data.insert(QStringLiteral("folder"), folder);
    return send("POST", QStringLiteral("/api/account/%1/addproject").arg(segment(account->id)), compact(data));
}

namespace {
// A null project yields an empty id, which isSafeId refuses. The methods taking a project
// therefore need no null test of their own.
QString projectId(const ZvProjectSPtr &project) { return project ? project->zvloudId() : QString(); }
} // namespace

ZvCloudRequestSPtr ZvloudApi::getProject(ZvProjectSPtr project)
{
    const QString id = projectId(project);
    if (!isSafeId(id))
        return unfitId(id);
    return send("GET", QStringLiteral("/api/project/%1/get").arg(segment(id)));
}

ZvCloudRequestSPtr ZvloudApi::updateProject(ZvProjectSPtr project)
{
    const QString id = projectId(project);
    if (!isSafeId(id))
        return unfitId(id);
    // The project cannot be null here, since its id has passed the check.
    return send("PUT", QStringLiteral("/api/project/%1/update").arg(segment(id)), compact(getProjectData(project)));
}

ZvCloudRequestSPtr ZvloudApi::updateStatsProject(const QString &id)
{
    if (!isSafeId(id))
        return unfitId(id);
    return send("POST", QStringLiteral("/api/project/%1/update_stats").arg(segment(id)), QByteArray());
}

ZvCloudRequestSPtr ZvloudApi::updateStatsProject(ZvProjectSPtr project)
{
    return updateStatsProject(projectId(project));
}

ZvCloudRequestSPtr ZvloudApi::invalidateProject(ZvProjectSPtr project)
{
    const QString id = projectId(project);
    if (!isSafeId(id))
        return unfitId(id);
    return send("POST", QStringLiteral("/api/project/%1/invalidate").arg(segment(id)), QByteArray());
}

// The entry in projects stays until requestProjectList brings a list without it.
ZvCloudRequestSPtr ZvloudApi::deleteProject(const QString &id)
{
    if (!isSafeId(id))
        return unfitId(id);
    return send("DELETE", QStringLiteral("/api/project/%1/delete").arg(segment(id)));
}

ZvCloudRequestSPtr ZvloudApi::deleteProject(ZvProjectSPtr project) { return deleteProject(projectId(project)); }

// The parameter hides the helper of the same name. The body has the form
// {"files":["a.jpg","b.jpg"]}.
ZvCloudRequestSPtr ZvloudApi::getFileInfo(const QString &projectId, const QStringList &files)
{
    if (!isSafeId(projectId))
        return unfitId(projectId);
    QJsonObject body;
    body.insert(QStringLiteral("files"), QJsonArray::fromStringList(files));
    return send("POST", QStringLiteral("/api/project/") + segment(projectId) + QStringLiteral("/fileinfo"),
                compact(body));
}

ZvCloudRequestSPtr ZvloudApi::updateAccountLimit(ZvloudAccountSPtr account)
{
    if (!account || !isSafeId(account->id))
        return unfitId(account ? account->id : QString());
    ZvCloudRequestSPtr progress =
        send("GET", QStringLiteral("/api/account/") + segment(account->id) + QStringLiteral("/limits"));
    ZvCloudRequest *raw = progress.data();
    // The captured account stays alive until the answer, even if the list drops it meanwhile.
    // After a failure or a body that is no object its old figures stay.
    connect(raw, &ZvCloudRequest::done, this, [this, raw, account](const ZvResult<> &result) {
        const bool ok = result.ok();
        const QJsonDocument document = raw->returnJson();
        if (!ok || !document.isObject())
            return;
        // Raises the account's own accountLimitsUpdated first; the signal below follows with the
        // account itself.
        account->parseLimits(document.object());
        emit accountLimitUpdated(account);
    });
    return progress;
}

// Works in two steps: once the service has renewed the subscriptions, the limits are requested.
// The returned request covers the first step, so its done does not mean new figures; wait for
// accountLimitUpdated.
ZvCloudRequestSPtr ZvloudApi::updateSubscriptions(ZvloudAccountSPtr account)
{
    if (!account || !isSafeId(account->id))
        return unfitId(account ? account->id : QString());
    const quint64 sentIn = session();
    ZvCloudRequestSPtr progress =
        send("GET", QStringLiteral("/api/account/") + segment(account->id) + QStringLiteral("/updatesub"));
    connect(progress.data(), &ZvCloudRequest::done, this, [this, account, sentIn](const ZvResult<> &result) {
        const bool ok = result.ok();
        if (ok && isCurrent(sentIn))
            updateAccountLimit(account);
    });
    return progress;
}

// Asks for the same address as updateProfileInformation but changes nothing here.
ZvCloudRequestSPtr ZvloudApi::testConnection() { return send("GET", QStringLiteral("/api/user/me")); }

ZvCloudRequestSPtr ZvloudApi::updateProfileInformation()
{
    const quint64 sentIn = session();
    ZvCloudRequestSPtr progress = send("GET", QStringLiteral("/api/user/me"));
    ZvCloudRequest *raw = progress.data();
    connect(raw, &ZvCloudRequest::done, this, [this, raw, sentIn](const ZvResult<> &result) {
        const bool ok = result.ok();
        if (!isCurrent(sentIn))
            return;
        // Cleared before the outcome is tested, so a failed request leaves no old name, while
        // config and defaultAccount keep their values.
        username.clear();
        const QJsonDocument document = raw->returnJson();
        // The profile's body is never logged: a success body may carry tokens.
        if (!ok || !document.isObject())
            return;
        const QJsonObject object = document.object();
        username = object.value(QStringLiteral("username")).toString();
        const QString defaultId = object.value(QStringLiteral("defaultAccount")).toString();
        // Looks among the accounts already loaded, so the default is found just when the account
        // list came first.
        for (const ZvloudAccountSPtr &account : std::as_const(accounts)) {
            if (account->id != defaultId)
                continue;
            defaultAccount = account;
            // An account the user has already chosen is not replaced by the default. The field is
            // set directly, so the copy of the names has to be renewed here.
            if (!currentAccount) {
                currentAccount = account;
                keepCurrentAccountNames();
            }
        }
        config = object.value(QStringLiteral("config")).toObject();
    });
    return progress;
}

// Signs out locally at once and does not wait for the service. The order matters: the stored
// tokens go first, then the requests that need the session are sent, and the client forgets its
// tokens last.
void ZvloudApi::logout()
{
    const auto auth = zvloudAuth;
    if (!auth)
        return;
    // Whatever the revocation's outcome, the next start must not log in again.
    if (zvloudTokenStore)
        zvloudTokenStore->clear();
    auth->revoke();
    auth->zvloudRevoke();
    ZvCloudRequestSPtr progress = auth->getZvloud(QStringLiteral("/api/logout"), true);
    // The request carries the access token; from here on the user is signed out, so that a
    // quick sign-in as someone else finds nothing of this session.
    auth->forgetAll();
    clearSession();
    connect(progress.data(), &ZvCloudRequest::done, this, [this](const ZvResult<> &) {
        // Read afresh, as the client may have been replaced or dropped while the request was on
        // its way. The result is ignored: a failed logout still ends the local session.
        const auto client = zvloudAuth;
        // A login while the logout was on its way is the user's newer wish: keep it.
        if (client && client->isConnected(true))
            return;
        if (client) {
            client->setAccessToken(QString(), true);
            client->setRefreshToken(QString(), true);
        }
        clearSession();
        // Not reached after a newer login, so listeners do not take the new session for ended.
        emit loggedOut();
    });
}

void ZvloudApi::clearSession()
{
    // Both lists are emptied before the first signal, so a slot that reads them finds nothing of
    // the old session.
    projects.clear();
    accounts.clear();
    // Goes through the setter so that listeners hear of the change and the copied names are
    // cleared.
    setCurrentAccount(ZvloudAccountSPtr());
    defaultAccount.clear();
    emit accountsUpdated();
    emit projectsUpdated();
}

// With a current account the path names it, otherwise the general one is used. An unfit account id
// refuses the request instead of falling back to the general path.
ZvCloudRequestSPtr ZvloudApi::generatePatch(const QImage &image, const QImage &mask, const QJsonObject &options)
{
    QString path = QStringLiteral("/api/generate/patch");
    if (currentAccount) {
        if (!isSafeId(currentAccount->id))
            return unfitId(currentAccount->id);
        path = QStringLiteral("/api/generate/%1/patch").arg(segment(currentAccount->id));
    }
    QJsonObject body;
    // PNG keeps the pixels exact, which the mask depends on. Base64 adds a third: 3 MB of PNG
    // become 4 MB of text.
    body.insert(QStringLiteral("image"), QString::fromLatin1(getImageQtPNG(image).toBase64()));
    body.insert(QStringLiteral("mask"), QString::fromLatin1(getImageQtPNG(mask).toBase64()));
    body.insert(QStringLiteral("options"), options);
    // Posts through the client directly, since send has no parameter for the answer limit.
    const auto auth = zvloudAuth;
    // The answer carries the patched picture.
    return auth ? auth->postZvloud(path, compact(body), MaxPatchAnswerBytes) : noClient();
}

// Returns null when the project is not in the list, there is no client, or the thumbnail is
// loading or has failed, so callers must test the pointer. The loading flag keeps one project from
// being downloaded twice at once.
ZvCloudRequestSPtr ZvloudApi::getPhotoThumbnail(const QString &projectId)
{
    const auto found = projects.constFind(projectId);
    const auto auth = zvloudAuth;
    if (found == projects.constEnd() || !auth)
        return ZvCloudRequestSPtr();
    // A copy of the pointer, so the project outlives its removal from the list during the
    // download.
    ZvloudProjectSPtr project = *found;
    if (project->thumbnailLoading || project->thumbnailFailed)
        return ZvCloudRequestSPtr();
    const QUrl url(project->publicUrl + QStringLiteral("preview.jpg"), QUrl::StrictMode);
    ZvCloudRequestSPtr progress(new ZvCloudRequest);
    if (!ZvOutsideAddresses::isAllowedAddress(url)) {
        // Only the web's own schemes: the network manager would also read file: and qrc:.
        qCDebug(zvCloudLog) << "refused a preview address that is neither https nor loopback http";
        project->thumbnailFailed = true;
        // Ending it at once would emit done before the caller has the request to connect to.
        progress->finishLater(ZvError(tr("The preview address %1 was refused").arg(url.toDisplayString())));
        return progress;
    }
    project->thumbnailLoading = true;
    QNetworkRequest request(url);
    ZvCloudReply::prepare(request);
    // Qt's timeout strikes when no bytes move for that long; the watcher's deadline below bounds
    // the whole answer, so a slow trickle ends too.
    request.setTransferTimeout(ZvloudAuth::transferTimeout());
    QNetworkReply *reply = auth->networkManager()->get(request);
    ZvCloudReply::watch(reply, MaxPreviewBytes, ZvloudAuth::transferTimeout());
    auth->endsWithSession(reply);
    // The handler holds progress, so the download runs to its end even if the caller drops the
    // request.
    connect(reply, &QNetworkReply::finished, this, [reply, project, progress] {
        // The deletion waits for the event loop, so the reply and its watcher can still be read
        // below.
        reply->deleteLater();
        project->thumbnailLoading = false;
        const QByteArray body = ZvCloudReply::body(reply);
        if (ZvCloudReply::failed(reply)) {
            for (const auto &pair : reply->rawHeaderPairs())
                qCDebug(zvCloudLog).noquote() << pair.first + ": " + pair.second;
            qCCritical(zvCloudLog).noquote() << "Download Image error:" << ZvCloudReply::errorText(reply);
            project->thumbnailFailed = true;
            progress->finish(ZvError(ZvCloudReply::errorText(reply)));
            return;
        }
        // Stored before finish, because the handlers of done run inside it and may read the
        // picture.
        project->thumbnailData = body;
        progress->finish({});
    });
    return progress;
}

ZvloudAccountSPtr ZvloudApi::findAccount(const QString &id) const
{
    for (const ZvloudAccountSPtr &account : accounts)
        if (account->id == id)
            return account;
    // Null when no account has the id; requestAccountList takes that as a new account.
    return ZvloudAccountSPtr();
}

void ZvloudApi::setCurrentAccount(ZvloudAccountSPtr account)
{
    // Compares the pointers, not the ids. Choosing the same account again raises no signal; a null
    // account means none is chosen.
    if (currentAccount == account)
        return;
    currentAccount = account;
    keepCurrentAccountNames();
    emit currentAccountChanged(account);
}

void ZvloudApi::slotUpdateSub()
{
    if (currentAccount)
        updateSubscriptions(currentAccount);
}

// Copies the names for readers on other threads. Call it on this object's thread whenever
// currentAccount changes or is renamed: the mutex guards the copy, not currentAccount.
void ZvloudApi::keepCurrentAccountNames()
{
    QMutexLocker lock(&m_namesMutex);
    m_currentNames = currentAccount ? std::pair(currentAccount->accountName, currentAccount->accountLabel)
                                    : std::pair<QString, QString>();
}

// Gives both names in one step under the lock, so they belong to the same account. Both are empty
// when none is current.
std::pair<QString, QString> ZvloudApi::currentAccountNames() const
{
    QMutexLocker lock(&m_namesMutex);
    return m_currentNames;
}
