#pragma once

#include <QWebEnginePage>

// The page of the release notes: a clicked http or https link opens in the browser and is
// never followed in the view; other clicked links are dropped.
class UpdaterWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    UpdaterWebPage(QWebEngineProfile *profile, QObject *parent = nullptr);

    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};
