#include "cloud/zvloudproject.h"

#include "text/zvtexttools.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace ZvloudJson {

qint64 int64(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (number != std::floor(number) || std::abs(number) > 9.2e18)
        return 0;
    return value.toInteger();
}

int int32(const QJsonValue &value)
{
    const qint64 number = int64(value);
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return 0;
    return int(number);
}

int clampedInt32(const QJsonValue &value)
{
    return int(qBound(qint64(std::numeric_limits<int>::min()), int64(value), qint64(std::numeric_limits<int>::max())));
}

QDateTime dateTime(const QJsonValue &value)
{
    const QString text = value.toString();
    if (text.isEmpty())
        return QDateTime();
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

} // namespace ZvloudJson

bool ZvloudProject::parseFromJson(const QJsonObject &object)
{
    using namespace ZvloudJson;
    id = object.value(QStringLiteral("_id")).toString();
    name = object.value(QStringLiteral("name")).toString();
    folder = object.value(QStringLiteral("folder")).toString();
    publicUrl = object.value(QStringLiteral("publicUrl")).toString();
    privateUrl = object.value(QStringLiteral("privateUrl")).toString();
    account = object.value(QStringLiteral("account")).toString();
    created = dateTime(object.value(QStringLiteral("created")));
    size = int64(object.value(QStringLiteral("size")));
    fileCount = int32(object.value(QStringLiteral("fileCount")));
    const QJsonObject stats = object.value(QStringLiteral("stats")).toObject();
    const QJsonObject total = stats.value(QStringLiteral("total")).toObject();
    const QJsonObject lastMonth = stats.value(QStringLiteral("lastMonth")).toObject();
    totalLaunchCnt = int64(total.value(QStringLiteral("launchCnt")));
    totalRequestCnt = int64(total.value(QStringLiteral("requestCnt")));
    totalTransferBytes = int64(total.value(QStringLiteral("transferBytes")));
    lastMonthLaunchCnt = int64(lastMonth.value(QStringLiteral("launchCnt")));
    lastMonthRequestCnt = int64(lastMonth.value(QStringLiteral("requestCnt")));
    lastMonthTransferBytes = int64(lastMonth.value(QStringLiteral("transferBytes")));
    custom = object.value(QStringLiteral("custom")).toArray();
    return true;
}

QImage ZvloudProject::thumbnailImage() const
{
    if (thumbnailData.isEmpty())
        return QImage();
    return QImage::fromData(thumbnailData);
}

QString ZvloudProject::statsTooltip() const
{
    return tr("Last Month:<br>%L1 Views, %2 Traffic<br>Total:<br> %L3 Views, %4 Traffic")
        .arg(lastMonthLaunchCnt)
        .arg(formattedSize(lastMonthTransferBytes))
        .arg(totalLaunchCnt)
        .arg(formattedSize(totalTransferBytes));
}
