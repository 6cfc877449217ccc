#pragma once

#include <QSharedPointer>
#include <QUrl>
#include <QWeakPointer>
#include <QWidget>

class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;
class ZvObjectProject;
class ZvThreeCallback;
class ZvThreeModelPage;
class ZvThreeModelScheme;

// The 3D model view shown in place of the image widget for model projects: our page
// renders the project's model, which it reads through the model scheme; the project's
// model and 3D placement reach it over the web channel.
class ZvObjectThreeWidget : public QWidget
{
    Q_OBJECT
public:
    ZvObjectThreeWidget(QSharedPointer<ZvObjectProject> project, QWidget *parent);
    ~ZvObjectThreeWidget() override;

    static QUrl pageUrl();
    // The file "index.html" in the working folder, or nothing when it cannot be read.
    QByteArray getHtmlCode();

    QWebEngineView *webView() const { return view; }
    ZvThreeModelPage *modelPage() const { return page; }
    ZvThreeCallback *callbackObject() const { return callback; }
    ZvThreeModelScheme *modelScheme() const { return scheme; }

private:
    // Reads the model's file and the 3D placement from the project again.
    void updateModel();

    QWeakPointer<ZvObjectProject> project;
    QWebEngineProfile *profile = nullptr;
    ZvThreeModelScheme *scheme = nullptr;
    ZvThreeModelPage *page = nullptr;
    QWebEngineView *view = nullptr;
    QWebChannel *channel = nullptr;
    ZvThreeCallback *callback = nullptr;
    QUrl url;
};
