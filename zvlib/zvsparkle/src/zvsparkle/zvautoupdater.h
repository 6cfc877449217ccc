#pragma once

#include "zvsparkle/autoupdater.h"
#include "zvsparkle/zvappcast.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QWebEngineView;

// Our own update check: fetches the appcast, picks the newest acceptable release and shows
// it in a non-modal dialog with its notes. Download opens the release's page in the browser;
// nothing is downloaded, installed or run. The object deletes itself once its reply is
// handled and its dialog (if any) has closed.
class ZvAutoUpdater : public QObject, public AutoUpdater
{
    Q_OBJECT
public:
    // The parent is not used: the updater manages its own life.
    ZvAutoUpdater(const QString &feedUrl, const QString &version, QObject *parent = nullptr);
    ~ZvAutoUpdater() override;

    void checkForUpdates() override;

    static QString getOsString();

    QUrl feedUrl() const { return m_feedUrl; }
    quint32 runningBuild() const { return m_runningBuild; }
    const ZvAppcast::Release &newest() const { return m_newest; }
    // The update dialog while it is open.
    QDialog *dialog() const { return m_dialog; }

public slots:
    void replyFinished(QNetworkReply *reply);
    void linkClicked(const QUrl &url);
    void downloadVersion();
    void skipVersion();

private:
    void showDialog();
    void showBox(const QString &text);
    void finish();

    QUrl m_feedUrl;
    quint32 m_runningBuild = 0;
    ZvAppcast::Release m_newest;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<QDialog> m_dialog;
    bool m_tooLarge = false;
};
