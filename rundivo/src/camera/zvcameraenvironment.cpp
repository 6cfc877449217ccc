#include "camera/zvcameraenvironment.h"

#include <QtGlobal>

namespace {

QStringList commaList(const QByteArray &text)
{
    QStringList items;
    const QStringList parts = QString::fromUtf8(text).split(QLatin1Char(','));
    for (const QString &part : parts) {
        const QString item = part.trimmed().toLower();
        if (!item.isEmpty())
            items << item;
    }
    return items;
}

} // namespace

ZvCameraEnvironment zvCameraEnvironment()
{
    ZvCameraEnvironment env;
    if (qEnvironmentVariableIsSet("RUNDIVO_CAMERA_DEVICES")) {
        const QStringList known = { QStringLiteral("usb"), QStringLiteral("system"), QStringLiteral("network") };
        for (const QString &item : commaList(qgetenv("RUNDIVO_CAMERA_DEVICES")))
            if (known.contains(item) && !env.devices.contains(item))
                env.devices << item;
    } else {
        env.devices = { QStringLiteral("usb"), QStringLiteral("system"), QStringLiteral("network") };
    }

    const QStringList kinds = {
        QStringLiteral("ptp"),       QStringLiteral("ptp-nikon"), QStringLiteral("ptp-nikon-d200"),
        QStringLiteral("ptp-canon"), QStringLiteral("sdk"),       QStringLiteral("network")
    };
    for (const QString &item : commaList(qgetenv("RUNDIVO_SIMULATED_CAMERAS"))) {
        QString kind = item;
        int count = 1;
        const int colon = int(item.indexOf(QLatin1Char(':')));
        if (colon >= 0) {
            kind = item.left(colon);
            bool ok = false;
            count = item.mid(colon + 1).toInt(&ok);
            // Only the SDK takes a count; a count that does not parse adds none.
            if (kind != QLatin1String("sdk") || !ok || count < 0)
                continue;
        }
        if (kinds.contains(kind) && !env.simulated.contains(kind))
            env.simulated.insert(kind, count);
    }

    env.discovery = QString::fromUtf8(qgetenv("RUNDIVO_CAMERA_DISCOVERY")).trimmed();
    return env;
}
