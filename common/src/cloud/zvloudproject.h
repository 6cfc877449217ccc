#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QSharedPointer>
#include <QString>

// One project published in the current cloud account. A later reply with the same id is
// read into the same record, which keeps its downloaded preview image and its failure mark.
class ZvloudProject : public QObject
{
    Q_OBJECT
public:
    bool parseFromJson(const QJsonObject &object);
    QImage thumbnailImage() const;
    QString statsTooltip() const;

    QString id;
    QString name;
    QString folder;
    QString publicUrl;
    QString privateUrl;
    QString account;
    QDateTime created;
    qint64 size = 0;
    int fileCount = 0;
    qint64 totalLaunchCnt = 0;
    qint64 totalRequestCnt = 0;
    qint64 totalTransferBytes = 0;
    qint64 lastMonthLaunchCnt = 0;
    qint64 lastMonthRequestCnt = 0;
    qint64 lastMonthTransferBytes = 0;
    QJsonArray custom;
    bool thumbnailLoading = false;
    bool thumbnailFailed = false;
    QByteArray thumbnailData;
};

using ZvloudProjectSPtr = QSharedPointer<ZvloudProject>;

namespace ZvloudJson {
// A whole number in range, else 0 (1.5, text and a missing member read 0).
qint64 int64(const QJsonValue &value);
int int32(const QJsonValue &value);
// As int32, but a whole number beyond the range is clamped to it.
int clampedInt32(const QJsonValue &value);
QDateTime dateTime(const QJsonValue &value);
} // namespace ZvloudJson
