/*
 * Decides where a clicked link goes and sends the page's console lines to the log. A click ends in
 * the test opener when one is set, else in the desktop, and the page itself stays put. The opener
 * is shared by all pages.
 */
#include "skineditor/preview/zvwebpage.h"

#include "skineditor/preview/zvpreviewlog.h"

#include <QDebug>
#include <QDesktopServices>

namespace {
std::function<void(const QUrl &)> &urlOpener()
{
    // Made at first use and empty until a test sets it.
    static std::function<void(const QUrl &)> opener;
    return opener;
}
} // namespace

ZvWebPage::ZvWebPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
}

void ZvWebPage::setUrlOpenerForTesting(std::function<void(const QUrl &)> opener) { urlOpener() = std::move(opener); }

void ZvWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int lineNumber,
                                         const QString &sourceID)
{
    qCDebug(zvSkinPreviewLog).noquote() << QStringLiteral("%1 line %2: %3").arg(sourceID).arg(lineNumber).arg(message);
}

bool ZvWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(isMainFrame);
    // Loads and reloads that are no link clicks pass.
    if (type != NavigationTypeLinkClicked)
        return true;
    // Skin script is anyone's: a link must not start a program or open a local file.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")) {
        if (urlOpener())
            urlOpener()(url);
        else
            QDesktopServices::openUrl(url);
    }
    // A "file:" link ends here too, with nothing opened.
    return false;
}
