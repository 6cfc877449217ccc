/*
 * Downloads pages and cuts out the text between the title tags. Bytes gather per reply in m_bodies
 * until the limit or the end of the transfer, and m_done marks replies cut off at the limit so
 * that they are not reported twice.
 */
#include "widgets/zvtitlefromwebpage.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

ZvTitleFromWebpage::ZvTitleFromWebpage()
    : QObject(nullptr)
    , m_networkManager(new QNetworkAccessManager(this))
{
    connect(m_networkManager, &QNetworkAccessManager::finished, this, &ZvTitleFromWebpage::requestFinished);
}

ZvTitleFromWebpage::~ZvTitleFromWebpage()
{
    // Replies abort as the manager goes; they must not report into a half-destroyed object.
    disconnect(m_networkManager, nullptr, this, nullptr);
    delete m_networkManager;
}

void ZvTitleFromWebpage::getTitleFromWebpage(QUrl url)
{
    m_pageUrl = url;
    QNetworkReply *reply = m_networkManager->get(QNetworkRequest(url));
    m_bodies.insert(reply, QByteArray());
    connect(reply, &QIODevice::readyRead, this, [this, reply] { readSome(reply); });
}

void ZvTitleFromWebpage::readSome(QNetworkReply *reply)
{
    if (m_done.contains(reply))
        return;
    QByteArray &body = m_bodies[reply];
    // Reads no more than the room left, so a body never exceeds maxPageBytes.
    body += reply->read(maxPageBytes - body.size());
    if (body.size() < maxPageBytes)
        return;
    // Enough read: report from what we have and stop the transfer.
    deliver(reply);
    // Marked before abort(), which makes the manager emit finished and so leads to
    // requestFinished. deliver has to come earlier still, since an aborted reply carries an error
    // and would be refused.
    m_done.insert(reply);
    reply->abort();
}

void ZvTitleFromWebpage::requestFinished(QNetworkReply *reply)
{
    if (!m_done.contains(reply)) {
        // Collects bytes that arrived since the last readyRead; this may itself reach the limit
        // and deliver.
        readSome(reply);
        if (!m_done.contains(reply))
            deliver(reply);
    }
    m_done.remove(reply);
    m_bodies.remove(reply);
    reply->deleteLater();
}

void ZvTitleFromWebpage::deliver(QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status >= 400)
        return;
    const QString text = QString::fromUtf8(m_bodies.value(reply));
    const QLatin1String open("<title>");
    const QLatin1String close("</title>");
    const int start = text.indexOf(open);
    const int end = text.indexOf(close);
    // In "<title>Trip</title>" start is 0, from 7 and end 11, giving "Trip". A missing closing tag
    // makes end -1, which is below from, so nothing is reported.
    const int from = start + open.size();
    if (start < 0 || end < from)
        return;
    emit returnTitle(text.mid(from, end - from), reply->request().url());
}
