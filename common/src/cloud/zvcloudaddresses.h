#pragma once

#include <QString>
#include <QUrl>

// The cloud's outside addresses. Each comes from its setting ("zvloud/site_url",
// "zvloud/api_url", "zvloud/dashboard_url", "zvloud/terms_url") when set, else from the
// one place of outside addresses. An address that is neither https nor http on a loopback
// host counts as not set: empty.
namespace ZvCloudAddresses {

QString site();
QString api();
QString dashboard();
QString hostingTerms();

// Why the API address configured counts as not set, for the user; empty when it is usable.
QString apiRefusal();

// Points every address at one server (a test's simulator), through the settings.
void setAllForTesting(const QUrl &base);

} // namespace ZvCloudAddresses
