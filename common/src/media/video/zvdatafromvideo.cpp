/*
 * Asks the YouTube or Vimeo web API for a video's record and emits one field of it. Both lookups
 * check the id's form, build a URL and pass it to send(), which files the reply in pendingRequests
 * under the video id. requestFinished() finds that entry again by the reply pointer, parses the
 * JSON and hands the record to emitValue(). One id has at most one pending lookup, so a second
 * request for it, even for the other item, replaces the first. A failed lookup emits nothing.
 */
#include "media/video/zvdatafromvideo.h"
#include "media/zvmedialog.h"
#include "system/zvgeneralsettings.h"

#include "system/zvoutsideaddresses.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

// Ids of the services' own forms only: a pasted "abc&t=42" must not reshape the request.
bool isYoutubeId(const QString &id)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return form.match(id).hasMatch();
}

bool isVimeoId(const QString &id)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{1,20}$"));
    return form.match(id).hasMatch();
}

QString youtubeApiKey()
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_-]{39}$"));
    const QString key = zvGeneralSetting(QStringLiteral("youtubeapikey")).toString();
    return form.match(key).hasMatch() ? key : QString();
}

} // namespace

ZvDataFromVideo::ZvDataFromVideo()
{
    // The manager reports failed and aborted replies here as well, so requestFinished() is the one
    // place where replies are freed.
    connect(&manager, &QNetworkAccessManager::finished, this, &ZvDataFromVideo::requestFinished);
}

ZvDataFromVideo::~ZvDataFromVideo()
{
    // Replies belong to the manager; leave nothing to be reported back into a dead fetcher.
    disconnect(&manager, nullptr, this, nullptr);
}

void ZvDataFromVideo::getYoutubeData(QString id, VideoDataItem item)
{
    if (!isYoutubeId(id)) {
        qCDebug(zvMediaLog) << "YouTube data: the id is not of the service's form, nothing asked";
        return;
    }
    const QString key = youtubeApiKey();
    if (key.isEmpty()) {
        qCDebug(zvMediaLog) << "YouTube data: no valid API key in the settings, nothing asked";
        return;
    }
    QUrl url = ZvOutsideAddresses::base(ZvOutsideAddresses::YoutubeDataApi);
    url.setPath(QStringLiteral("/youtube/v3/videos"));
    const QByteArray query = "id=" + QUrl::toPercentEncoding(id) + "&key=" + QUrl::toPercentEncoding(key) +
                             "&part=snippet,contentDetails&type=video";
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    send(id, item, VideoRequestYoutube, url);
}

void ZvDataFromVideo::getVimeoData(QString id, VideoDataItem item)
{
    if (!isVimeoId(id)) {
        qCDebug(zvMediaLog) << "Vimeo data: the id is not of the service's form, nothing asked";
        return;
    }
    QUrl url = ZvOutsideAddresses::base(ZvOutsideAddresses::VimeoDataApi);
    // The id is already percent-encoded; the default decoded mode would encode a percent sign a
    // second time. An id of 12345 asks for /api/v2/video/12345.json.
    url.setPath(QStringLiteral("/api/v2/video/") + QString::fromLatin1(QUrl::toPercentEncoding(id)) +
                    QStringLiteral(".json"),
                QUrl::StrictMode);
    send(id, item, VideoRequestVimeo, url);
}

void ZvDataFromVideo::send(const QString &id, VideoDataItem item, VideoRequestTarget target, const QUrl &url)
{
    QNetworkRequest request(url);
    QNetworkReply *reply = manager.get(request);
    // Stop reading an answer that cannot be a video record.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        // abort() finishes the reply with an error, so requestFinished() drops the entry as for a
        // failed lookup.
        if (received > MaxBody)
            reply->abort();
    });
    QNetworkReply *replaced = nullptr;
    const auto pending = pendingRequests.constFind(id);
    if (pending != pendingRequests.constEnd())
        replaced = pending.value().second.second;
    // insert() overwrites the entry of the same id, so the old reply had to be fetched from the
    // map before this.
    pendingRequests.insert(id, qMakePair(item, qMakePair(target, reply)));
    if (replaced)
        replaced->abort(); // its answer matches no entry any more: dropped, and the reply freed
}

void ZvDataFromVideo::requestFinished(QNetworkReply *reply)
{
    // Scheduled before the first return so that each path frees the reply; deleted later because
    // the reply is still in use by the signal being delivered.
    reply->deleteLater();
    QString id;
    for (auto it = pendingRequests.constBegin(); it != pendingRequests.constEnd(); ++it) {
        if (it.value().second.second == reply) {
            id = it.key();
            break;
        }
    }
    if (id.isNull())
        return;
    // The entry is gone before anything is emitted, so a slot may ask for the same id again.
    const auto entry = pendingRequests.take(id);
    const VideoDataItem item = entry.first;
    if (reply->error() != QNetworkReply::NoError) {
        qCDebug(zvMediaLog) << "Video data: no answer for a lookup," << reply->error();
        return;
    }
    // One byte more than allowed is asked for, to tell an answer of exactly MaxBody from a larger
    // one.
    const QByteArray body = reply->read(MaxBody + 1);
    if (body.size() > MaxBody)
        return;
    if (entry.second.first == VideoRequestVimeo) {
        // The record comes wrapped in an array, so the text from the first to the last brace is
        // cut out: [{"title":"A"}] becomes {"title":"A"}.
        const int first = body.indexOf('{');
        const int last = body.lastIndexOf('}');
        if (first < 0 || last < first)
            return;
        emitValue(id, item, QJsonDocument::fromJson(body.mid(first, last - first + 1)).object());
        return;
    }
    // Broken JSON or a missing "items" turns into an empty array here, so one check covers both.
    const QJsonArray items = QJsonDocument::fromJson(body).object().value(QStringLiteral("items")).toArray();
    if (items.isEmpty())
        return;
    const QJsonValue snippet = items.at(0).toObject().value(QStringLiteral("snippet"));
    if (snippet.isObject())
        emitValue(id, item, snippet.toObject());
}

void ZvDataFromVideo::emitValue(const QString &id, VideoDataItem item, const QJsonObject &record)
{
    const QString key = item == VideoDataTitle ? QStringLiteral("title") : QStringLiteral("description");
    // A record without the key emits nothing, while an empty title is delivered as an empty
    // string.
    if (record.contains(key))
        emit returnDataItem(id, item, record.value(key).toString());
}
