#pragma once

#include <QWebEnginePage>

// The 3D model view's page: only our viewer page loads in it; a web link the user
// clicks opens in the browser, and every other navigation is refused.
class ZvThreeModelPage : public QWebEnginePage
{
    Q_OBJECT
public:
    ZvThreeModelPage(QWebEngineProfile *profile, QObject *parent);

protected:
    bool acceptNavigationRequest(const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame) override;
};
