#pragma once

#include <QUrl>
#include <QWebEnginePage>

#include <functional>

// The live preview's page: console lines go to the debug log; a clicked link never navigates
// the preview, and only web and mail addresses reach the desktop.
class ZvWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit ZvWebPage(QWebEngineProfile *profile, QObject *parent = nullptr);

    // Receives the addresses handed to the desktop instead of QDesktopServices (tests).
    static void setUrlOpenerForTesting(std::function<void(const QUrl &)> opener);

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};
