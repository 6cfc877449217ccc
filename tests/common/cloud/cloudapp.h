#pragma once

// The test application of the cloud tests and their helpers.

#include "app/gui/zvapplication.h"
#include "cloud/gui/zvcloudconnection.h"
#include "cloud/zvloudapi.h"

#include <QTest>

class CloudTestApplication : public ZvApplication
{
public:
    using ZvApplication::ZvApplication;
    QWidget *mainAppWindow() override { return nullptr; }
    void automaticUpdateCheck() override {}
};

// Drops the run's clients so that the next test starts from nothing.
inline void dropCloudClients()
{
    zvloudAuth.reset();
    zvapi.reset();
}

// The clients made and the stored tokens loaded.
inline bool connectAndLoad()
{
    ZvCloudConnection::create(zvApp);
    ZvTokenStore *store = ZvCloudConnection::tokenStore();
    return store && QTest::qWaitFor([store] { return store->isLoaded(); }, 5000);
}
