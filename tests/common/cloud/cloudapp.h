#pragma once

// An application object whose cloud operations go to the cloud library, as the product's do.

#include "app/gui/zvapplication.h"
#include "cloud/gui/zvcloudconnection.h"
#include "cloud/zvloudapi.h"

#include <QTest>

// Gives any test application the product's cloud operations.
template <class Base> class CloudDelegating : public Base
{
public:
    using Base::Base;
    void createZvloudConnection() override { ZvCloudConnection::create(this); }
    ZvAsyncProgressSPtr zvloudRequestApiToken() override { return ZvCloudConnection::requestApiToken(); }
    void zevrinConnected() override { ZvCloudConnection::zevrinConnected(); }
    void zvloudConnected() override { ZvCloudConnection::zvloudConnected(); }
    void zevrinRevoked() override { ZvCloudConnection::zevrinRevoked(); }
    void zvloudRevoked() override { ZvCloudConnection::zvloudRevoked(); }
    void connectZvloudAccount(bool oauth) override { ZvCloudConnection::connectAccount(this, oauth); }
    bool zvloudConnectDialog() override
    {
        ++dialogs;
        return ZvCloudConnection::connectDialog(this);
    }
    void revokeZvloudAccess() override { ZvCloudConnection::revokeAccess(); }
    // How often the login dialog was asked for.
    int dialogs = 0;
};

class CloudTestApplicationBase : public ZvApplication
{
public:
    using ZvApplication::ZvApplication;
    QWidget *mainAppWindow() override { return nullptr; }
    void automaticUpdateCheck() override {}
};

using CloudTestApplication = CloudDelegating<CloudTestApplicationBase>;

// Drops the run's clients so that the next test starts from nothing.
inline void dropCloudClients()
{
    zvloudAuth.reset();
    zvapi.reset();
}

// The clients made and the stored tokens loaded.
inline bool connectAndLoad()
{
    zvApp->createZvloudConnection();
    ZvTokenStore *store = ZvCloudConnection::tokenStore();
    return store && QTest::qWaitFor([store] { return store->isLoaded(); }, 5000);
}
