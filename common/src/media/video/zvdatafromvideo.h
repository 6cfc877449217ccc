#pragma once

#include <QMap>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPair>
#include <QString>

class QNetworkReply;

enum VideoDataItem { VideoDataTitle = 0, VideoDataDescription = 1 };
enum VideoRequestTarget { VideoRequestYoutube = 0, VideoRequestVimeo = 1 };

// Looks up the title or description of a YouTube or Vimeo video by its id and delivers it
// later through returnDataItem; silent when the service cannot answer.
class ZvDataFromVideo : public QObject
{
    Q_OBJECT
public:
    ZvDataFromVideo();
    ~ZvDataFromVideo() override;

    void getYoutubeData(QString id, VideoDataItem item);
    void getVimeoData(QString id, VideoDataItem item);

    // A larger answer is no video record: the reply is dropped.
    static constexpr qint64 MaxBody = 1024 * 1024;

signals:
    void returnDataItem(QString id, VideoDataItem dataItem, QString value);

public slots:
    void requestFinished(QNetworkReply *reply);

private:
    void send(const QString &id, VideoDataItem item, VideoRequestTarget target, const QUrl &url);
    void emitValue(const QString &id, VideoDataItem item, const class QJsonObject &record);

    QNetworkAccessManager manager{ this };
    QMap<QString, QPair<VideoDataItem, QPair<VideoRequestTarget, QNetworkReply *>>> pendingRequests;
};
