#pragma once

#include "cloud/zvcloudrequest.h"

class QWidget;
class ZvApplication;
class ZvTokenStore;

// The application's side of the cloud: makes the one login client and REST client, keeps
// their refresh tokens in the token store (never the settings), and offers the entry points
// the windows call.
namespace ZvCloudConnection {

// Makes both clients once and starts loading the stored tokens; returns at once.
void create(ZvApplication *app);
ZvTokenStore *tokenStore();
// Runs done once the stored tokens are in the client (at once when they already are).
void whenLoaded(QObject *context, std::function<void()> done);
ZvCloudRequestSPtr requestApiToken();
bool connectDialog(ZvApplication *app);
void zevrinConnected();
void zvloudConnected();
void zevrinRevoked();
void zvloudRevoked();
void connectAccount(ZvApplication *app, bool oauth);
void revokeAccess();
// Asks the cloud service for any answer, without waiting: then runs once it answered; when it
// cannot be reached (or its address is not set) a warning box over parent names the address
// tried, and then runs only when alsoWhenUnreachable is set.
// otherwise runs after that box when it is given.
void whenReachable(QWidget *parent, std::function<void()> then, bool alsoWhenUnreachable = false,
                   std::function<void()> otherwise = {});
QString unreachableText(const QString &address);
// The warning box of a service that gave no answer at the address.
void showUnreachable(QWidget *parent, const QString &address);

} // namespace ZvCloudConnection
