/*
 * Keeps the updater's page where it is when a link is clicked: http and https links open in the
 * desktop's browser, other schemes are dropped, and navigation of other kinds is left to
 * QWebEnginePage.
 */
#include "zvsparkle/updaterwebpage.h"

#include <QDesktopServices>

UpdaterWebPage::UpdaterWebPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
}

bool UpdaterWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (type == NavigationTypeLinkClicked) {
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            QDesktopServices::openUrl(url);
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}
