#include "viewer/three/zvthreemodelpage.h"

#include "viewer/three/zvobjectthreewidget.h"

#include <QDesktopServices>

ZvThreeModelPage::ZvThreeModelPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
}

bool ZvThreeModelPage::acceptNavigationRequest(const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame)
{
    if (!isMainFrame)
        return false;
    // The page itself, loaded or reloaded by the view; never reached from a script or a link.
    if (type == NavigationTypeTyped || type == NavigationTypeReload)
        return url.adjusted(QUrl::RemoveFragment) == ZvObjectThreeWidget::pageUrl();
    if (type == NavigationTypeLinkClicked) {
        const QString scheme = url.scheme();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            QDesktopServices::openUrl(url);
    }
    return false;
}
