#include "cloud/gui/zvcloudconnection.h"

#include "app/gui/zvapplication.h"
#include "cloud/gui/dlgzvloudlogin.h"
#include "cloud/zvcloudaddresses.h"
#include "cloud/zvcloudlog.h"
#include "cloud/zvcloudreply.h"
#include "cloud/zvloudapi.h"
#include "cloud/zvtokenstore.h"
#include "commonwidgets/zvmodalseam.h"
#include "webserver/zvhttpserver.h"
#include "webserver/zvwebserver.h"

#include <QJsonObject>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

namespace ZvCloudConnection {
namespace {

const QString zevrinKey = QStringLiteral("zvloud/refresh_token");
const QString zvloudKey = QStringLiteral("zvloud/refresh_token_zvloud");

QPointer<ZvTokenStore> store;

void restoreStored()
{
    const auto auth = zvloudAuth;
    if (!auth || !store)
        return;
    // A token obtained while the store was loading is newer than the stored one.
    if (store->contains(zevrinKey) && auth->refreshToken(false).isEmpty())
        auth->setRefreshTokenSecured(store->value(zevrinKey), false);
    if (store->contains(zvloudKey) && auth->refreshToken(true).isEmpty())
        auth->setRefreshTokenSecured(store->value(zvloudKey), true);
}

} // namespace

void create(ZvApplication *app)
{
    if (zvloudAuth)
        return;
    app->openWebServer();
    ZvWebServer *web = app->webServer();
    zvapi.reset(new ZvloudApi);
    zvloudAuth.reset(new ZvloudAuth(web ? web->httpServer() : nullptr));
    if (web)
        QObject::connect(web, &ZvWebServer::httpServerChanged, zvloudAuth.data(), &ZvloudAuth::setServer);
    ZvloudAuth::setBringToFront([app] { QMetaObject::invokeMethod(app, "bringToFront", Qt::QueuedConnection); });
    ZvloudAuth::setOpenWebServer([app] { app->openWebServer(); });

    ZvloudAuth *auth = zvloudAuth.data();
    QObject::connect(auth, &ZvloudAuth::zevrinAuthenticated, auth, &zevrinConnected);
    QObject::connect(auth, &ZvloudAuth::refreshed, auth, &zevrinConnected);
    QObject::connect(auth, &ZvloudAuth::zvloudAuthenticated, auth, &zvloudConnected);
    QObject::connect(auth, &ZvloudAuth::zvloudRefreshed, auth, &zvloudConnected);
    QObject::connect(auth, &ZvloudAuth::revoked, auth, &zevrinRevoked);
    QObject::connect(auth, &ZvloudAuth::zvloudRevoked, auth, &zvloudRevoked);

    store = new ZvTokenStore(auth);
    zvloudTokenStore = store;
    QObject::connect(store, &ZvTokenStore::loaded, auth, &restoreStored);
    store->load();
}

ZvTokenStore *tokenStore() { return store; }

void whenLoaded(QObject *context, std::function<void()> done)
{
    if (!store || store->isLoaded()) {
        done();
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(store, &ZvTokenStore::loaded, context, [connection, done] {
        QObject::disconnect(*connection);
        done();
    });
}

ZvCloudRequestSPtr requestApiToken()
{
    ZvCloudRequestSPtr result(new ZvCloudRequest);
    const auto auth = zvloudAuth;
    if (!auth) {
        result->finishLater(ZvError(QCoreApplication::translate("ZvCloudConnection", "You are not logged in!")));
        return result;
    }
    const ZvCloudRequestSPtr request = auth->requestApiToken();
    ZvCloudRequest *raw = request.data();
    QObject::connect(
        raw, &ZvCloudRequest::done, auth.data(),
        [raw, result, request](const ZvResult<> &answered) {
            Q_UNUSED(request)
            if (!answered) {
                result->finish(answered);
                return;
            }
            const auto client = zvloudAuth;
            const QJsonObject object = raw->returnJson().object();
            const QString refresh = object.value(QStringLiteral("refreshToken")).toString();
            const QString token = object.value(QStringLiteral("token")).toString();
            const ZvError unusable(QCoreApplication::translate("ZvCloudConnection", "The cloud sent no usable token."));
            if (!client) {
                result->finish(ZvError(QCoreApplication::translate("ZvCloudConnection", "You are not logged in!")));
                return;
            }
            // A token unfit for a header is never kept: the answer then counts as none. A refresh
            // token alone is kept for the next sign-in.
            if ((!token.isEmpty() && !ZvCloudReply::isSafeToken(token)) ||
                (!refresh.isEmpty() && !client->setRefreshToken(refresh, true)) || token.isEmpty()) {
                result->finish(unusable);
                return;
            }
            client->setAccessToken(token, true);
            emit client->zvloudAuthenticated();
            result->finish({});
        },
        Qt::DirectConnection);
    return result;
}

bool connectDialog(ZvApplication *app)
{
    auto *dialog = new DlgZvloudLogin(app->mainAppWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<DlgZvloudLogin> guard(dialog);
    ZvModalSeam::exec(dialog);
    // A test's answerer may leave the dialog open: it goes all the same.
    if (guard)
        guard->close();
    return zvloudAuth && zvloudAuth->isConnected(true);
}

void zevrinConnected()
{
    const auto auth = zvloudAuth;
    if (auth && store && !auth->refreshToken(false).isEmpty())
        store->write(zevrinKey, auth->refreshTokenSecured(false));
}

void zvloudConnected()
{
    const auto auth = zvloudAuth;
    if (auth && store && !auth->refreshToken(true).isEmpty())
        store->write(zvloudKey, auth->refreshTokenSecured(true));
}

void zevrinRevoked()
{
    if (store)
        store->remove(zevrinKey);
}

void zvloudRevoked()
{
    if (store)
        store->remove(zvloudKey);
}

void connectAccount(ZvApplication *app, bool oauth)
{
    create(app);
    const auto auth = zvloudAuth;
    if (!auth)
        return;
    whenLoaded(auth.data(), [app, oauth] {
        const auto client = zvloudAuth;
        if (!client)
            return;
        const auto fallback = [app, oauth] {
            if (oauth) {
                if (const auto again = zvloudAuth)
                    again->grant();
            } else {
                connectDialog(app);
            }
        };
        if (client->refreshToken(false).isEmpty()) {
            fallback();
            return;
        }
        const ZvCloudRequestSPtr refresh = client->refreshAccessToken(true);
        QObject::connect(
            refresh.data(), &ZvCloudRequest::done, client.data(),
            [fallback](const ZvResult<> &renewed) {
                if (!renewed)
                    fallback();
            },
            Qt::DirectConnection);
    });
}

void revokeAccess()
{
    if (store)
        store->clear();
    const auto auth = zvloudAuth;
    if (!auth)
        return;
    // The revocation carries the token held now; the client forgets everything at once, and
    // nothing of the account stays for whoever logs in next.
    auth->revoke();
    auth->forgetAll();
    if (const auto api = zvapi)
        api->clearSession();
}

QString unreachableText(const QString &address)
{
    if (address.isEmpty()) {
        const QString refusal = ZvCloudAddresses::apiRefusal();
        if (!refusal.isEmpty())
            return QObject::tr("The cloud service could not be reached. %1").arg(refusal);
        return QObject::tr("The cloud service could not be reached: its address is not set.");
    }
    return QObject::tr("The cloud service could not be reached at %1. Check the connection and try again.")
        .arg(address);
}

void showUnreachable(QWidget *parent, const QString &address)
{
    QMessageBox box(QMessageBox::Warning, QObject::tr("Cloud Error"), unreachableText(address), QMessageBox::Ok,
                    parent);
    ZvModalSeam::exec(&box);
}

void whenReachable(QWidget *parent, std::function<void()> then, bool alsoWhenUnreachable,
                   std::function<void()> otherwise)
{
    const QPointer<QWidget> guard(parent);
    const auto fail = [guard, then, alsoWhenUnreachable, otherwise](const QString &address) {
        showUnreachable(guard, address);
        if (alsoWhenUnreachable)
            then();
        else if (otherwise)
            otherwise();
    };
    const QString address = ZvCloudAddresses::api();
    if (address.isEmpty()) {
        fail(address);
        return;
    }
    auto *manager = new QNetworkAccessManager;
    QNetworkRequest request(QUrl(address + QStringLiteral("/api/user/me"), QUrl::TolerantMode));
    ZvCloudReply::prepare(request);
    request.setTransferTimeout(ZvloudAuth::transferTimeout());
    QNetworkReply *reply = manager->get(request);
    // Only the status matters; a long body is cut off, a slow one ends at the deadline.
    ZvCloudReply::watch(reply, ZvCloudReply::ErrorBodyBytes, ZvloudAuth::transferTimeout());
    // A slow service: the user sees that the window waits for it, and may stop waiting. The box
    // goes with its parent window, which may close before the answer comes.
    const QPointer<QProgressDialog> waiting = new QProgressDialog(
        QObject::tr("Waiting for the cloud service at %1…").arg(address), QObject::tr("Cancel"), 0, 0, guard);
    waiting->setObjectName(QStringLiteral("cloudWaiting"));
    waiting->setWindowTitle(QObject::tr("Cloud"));
    waiting->setWindowModality(Qt::WindowModal);
    waiting->setAutoReset(false);
    waiting->setAutoClose(false);
    waiting->setMinimumDuration(0);
    waiting->reset(); // no showing of its own: the timer below decides
    waiting->hide();
    auto *delay = new QTimer(waiting);
    delay->setSingleShot(true);
    QObject::connect(delay, &QTimer::timeout, waiting, &QWidget::show);
    delay->start(500);
    const auto done = [manager, waiting, delay](QNetworkReply *answered) {
        // Disarmed at once, not only deleted later: what follows opens a dialog whose own event
        // loop carries out no deferred delete, while the timer would still show the box over it.
        if (waiting) {
            delay->stop();
            waiting->hide();
            QObject::disconnect(waiting, nullptr, manager, nullptr);
            waiting->deleteLater();
        }
        QObject::disconnect(answered, nullptr, manager, nullptr);
        if (answered->isRunning())
            answered->abort();
        manager->deleteLater();
    };
    QObject::connect(waiting, &QProgressDialog::canceled, manager, [reply, done] {
        qCDebug(zvCloudLog) << "the wait for the cloud service was cancelled";
        done(reply);
    });
    // Any answer of the service will do, once its status has come; only no answer at all means it
    // cannot be reached.
    const auto answered = [reply, address, then, fail, done](bool ended) {
        const bool status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 0;
        if (!status && !ended)
            return;
        done(reply);
        if (status)
            then();
        else
            fail(address);
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, manager, [answered] { answered(false); });
    QObject::connect(reply, &QNetworkReply::finished, manager, [answered] { answered(true); });
}

} // namespace ZvCloudConnection
