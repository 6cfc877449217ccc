#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches web pages and reports the text of their <title> element, each with the address
// it was requested with. Pages that fail or answer with an error status report nothing.
class ZvTitleFromWebpage : public QObject
{
    Q_OBJECT
public:
    ZvTitleFromWebpage();
    ~ZvTitleFromWebpage() override;

    void getTitleFromWebpage(QUrl url);

    // Only this much of a page is read.
    static constexpr qint64 maxPageBytes = 1 << 20;

signals:
    void returnTitle(QString title, QUrl url);

public slots:
    void requestFinished(QNetworkReply *reply);

private:
    void readSome(QNetworkReply *reply);
    void deliver(QNetworkReply *reply);

    QNetworkAccessManager *m_networkManager = nullptr;
    QUrl m_pageUrl;
    QHash<QNetworkReply *, QByteArray> m_bodies;
    QSet<QNetworkReply *> m_done;
};
