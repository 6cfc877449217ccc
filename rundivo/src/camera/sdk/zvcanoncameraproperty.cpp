#include "camera/sdk/zvcanoncameraproperty.h"

#include "camera/sdk/zvcameracontrolcanon.h"

#include <QHash>

namespace {

QString textOf(const QHash<int, const char *> &table, int code, const QString &other)
{
    const auto it = table.constFind(code);
    return it != table.constEnd() ? QString::fromLatin1(it.value()) : other;
}

QString imageSizeText(int size)
{
    static const QHash<int, const char *> sizes = { { 0, "L" },  { 1, "M" },   { 2, "S" },   { 5, "M1" },
                                                    { 6, "M2" }, { 14, "S1" }, { 15, "S2" }, { 16, "S3" } };
    return textOf(sizes, size, QStringLiteral("? %1").arg(size));
}

QString imageTypeText(int type)
{
    static const QHash<int, const char *> types = { { 0, "Unknown" }, { 1, "JPEG" }, { 2, "CRW" }, { 6, "CR2" } };
    return textOf(types, type, QStringLiteral("? %1").arg(type));
}

} // namespace

ZvCanonCameraProperty::ZvCanonCameraProperty(ZvCameraControlCanon *camera, unsigned int propertyId)
    : ZvCameraProperty(camera)
    , m_canonCamera(camera)
    , m_propertyId(propertyId)
{
    camera->registerSetting(propertyId, this);
}

QVariant ZvCanonCameraProperty::value()
{
    quint32 value = 0;
    const quint32 error =
        ZvEdsSdk::instance()->EdsGetPropertyData(m_canonCamera->cameraRef(), m_propertyId, 0, 4, &value);
    if (error != ZvEds::Ok) {
        m_canonCamera->logError(error);
        return QVariant();
    }
    return QVariant(uint(value));
}

bool ZvCanonCameraProperty::setValue(QVariant value)
{
    const quint32 code = value.toUInt();
    const quint32 error =
        ZvEdsSdk::instance()->EdsSetPropertyData(m_canonCamera->cameraRef(), m_propertyId, 0, 4, &code);
    if (error != ZvEds::Ok) {
        m_canonCamera->logError(error);
        return false;
    }
    return true;
}

void ZvCanonCameraProperty::update()
{
    ZvEdsPropertyDesc desc{};
    const quint32 error = ZvEdsSdk::instance()->EdsGetPropertyDesc(m_canonCamera->cameraRef(), m_propertyId, &desc);
    QList<QVariant> values;
    if (error != ZvEds::Ok) {
        m_canonCamera->logError(error);
    } else {
        // The record holds no more than the SDK's maximum, whatever the count says.
        const int count = qMin<int>(desc.count, ZvEds::MaxDescValues);
        for (int i = 0; i < count; ++i)
            values << QVariant(uint(quint32(desc.values[i])));
    }
    sortEnum(values);
    m_readOnly = values.isEmpty();
    if (values == m_values)
        return;
    m_values = values;
    emit changedEnum();
}

void ZvCanonCameraProperty::changeIndex(int index)
{
    if (index < 0 || m_canonCamera->isUpdating())
        return;
    m_canonCamera->setUpdating(true);
    const QVariant current = value();
    emit m_canonCamera->debugLog(QStringLiteral("change idx: %1").arg(index));
    const int currentIndex = int(m_values.indexOf(current));
    if (currentIndex != index && index < m_values.size()) {
        const QVariant chosen = m_values.at(index);
        if (setValue(chosen)) {
            emit changedValue(chosen);
            emit changedText(valueAsStr(chosen));
            emit changedIndex(index);
        } else if (!current.isNull()) {
            // The camera refused: show what it has, not the choice it did not take.
            emit changedValue(current);
            emit changedText(valueAsStr(current));
            if (currentIndex >= 0)
                emit changedIndex(currentIndex);
        }
    }
    m_canonCamera->setUpdating(false);
}

ZvCanonCameraPropertyBattery::ZvCanonCameraPropertyBattery(ZvCameraControlCanon *camera)
    : ZvCanonCameraProperty(camera, ZvEds::PropBatteryLevel)
{
}

QString ZvCanonCameraPropertyBattery::valueAsStr(QVariant value)
{
    if (value.toUInt() == 0xFFFFFFFF)
        return QStringLiteral("AC");
    return QStringLiteral("%1%").arg(qint32(value.toUInt()));
}

ZvCanonCameraPropertyAperature::ZvCanonCameraPropertyAperature(ZvCameraControlCanon *camera)
    : ZvCanonCameraProperty(camera, ZvEds::PropAperture)
{
}

QString ZvCanonCameraPropertyAperature::valueAsStr(QVariant value)
{
    static const QHash<int, const char *> texts = {
        { 0x00, "-" },   { 0x08, "1" },   { 0x0B, "1.1" }, { 0x0C, "1.2" }, { 0x0D, "1.2" }, { 0x10, "1.4" },
        { 0x13, "1.6" }, { 0x14, "1.8" }, { 0x15, "1.8" }, { 0x18, "2" },   { 0x1B, "2.2" }, { 0x1C, "2.5" },
        { 0x1D, "2.5" }, { 0x20, "2.8" }, { 0x23, "3.2" }, { 0x24, "3.5" }, { 0x25, "3.5" }, { 0x28, "4" },
        { 0x2B, "4.5" }, { 0x2C, "4.5" }, { 0x2D, "5.0" }, { 0x30, "5.6" }, { 0x33, "6.3" }, { 0x34, "6.7" },
        { 0x35, "7.1" }, { 0x38, "8" },   { 0x3B, "9" },   { 0x3C, "9.5" }, { 0x3D, "10" },  { 0x40, "11" },
        { 0x43, "13" },  { 0x44, "13" },  { 0x45, "14" },  { 0x48, "16" },  { 0x4B, "18" },  { 0x4C, "19" },
        { 0x4D, "20" },  { 0x50, "22" },  { 0x53, "25" },  { 0x54, "27" },  { 0x55, "29" },  { 0x58, "32" },
        { 0x5B, "36" },  { 0x5C, "38" },  { 0x5D, "40" },  { 0x60, "45" },  { 0x63, "51" },  { 0x64, "54" },
        { 0x65, "57" },  { 0x68, "64" },  { 0x6B, "72" },  { 0x6C, "76" },  { 0x6D, "80" },  { 0x70, "91" },
    };
    const int code = value.toInt();
    return textOf(texts, code, QStringLiteral("? 0x%1").arg(QString::number(code, 16)));
}

ZvCanonCameraPropertyShutter::ZvCanonCameraPropertyShutter(ZvCameraControlCanon *camera)
    : ZvCanonCameraProperty(camera, ZvEds::PropShutterSpeed)
{
}

bool ZvCanonCameraPropertyShutter::setValue(QVariant value)
{
    // "-" and "Bulb" cannot be chosen from here.
    if (value.toInt() < 0x10)
        return false;
    return ZvCanonCameraProperty::setValue(value);
}

QString ZvCanonCameraPropertyShutter::valueAsStr(QVariant value)
{
    static const QHash<int, const char *> texts = {
        { 0x00, "-" },        { 0x0C, "Bulb" },     { 0x10, "30 s" },     { 0x13, "25 s" },     { 0x14, "20 s" },
        { 0x15, "20 s" },     { 0x18, "15 s" },     { 0x1B, "13 s" },     { 0x1C, "10 s" },     { 0x1D, "10 s" },
        { 0x20, "8 s" },      { 0x23, "6 s" },      { 0x24, "6 s" },      { 0x25, "5 s" },      { 0x28, "4 s" },
        { 0x2B, "3.2 s" },    { 0x2C, "3 s" },      { 0x2D, "2.5 s" },    { 0x30, "2 s" },      { 0x33, "1.6 s" },
        { 0x34, "1.5 s" },    { 0x35, "1.3 s" },    { 0x38, "1 s" },      { 0x3B, "0.8 s" },    { 0x3C, "0.7 s" },
        { 0x3D, "0.6 s" },    { 0x40, "0.5 s" },    { 0x43, "0.4 s" },    { 0x44, "0.3 s" },    { 0x45, "0.3 s" },
        { 0x48, "1/4 s" },    { 0x4B, "1/5 s" },    { 0x4C, "1/6 s" },    { 0x4D, "1/6 s" },    { 0x50, "1/8 s" },
        { 0x53, "1/10 s" },   { 0x54, "1/10 s" },   { 0x55, "1/13 s" },   { 0x58, "1/15 s" },   { 0x5B, "1/20 s" },
        { 0x5C, "1/20 s" },   { 0x5D, "1/25 s" },   { 0x60, "1/30 s" },   { 0x63, "1/40 s" },   { 0x64, "1/45 s" },
        { 0x65, "1/50 s" },   { 0x68, "1/60 s" },   { 0x6B, "1/80 s" },   { 0x6C, "1/90 s" },   { 0x6D, "1/100 s" },
        { 0x70, "1/125 s" },  { 0x73, "1/160 s" },  { 0x74, "1/180 s" },  { 0x75, "1/200 s" },  { 0x78, "1/250 s" },
        { 0x7B, "1/320 s" },  { 0x7C, "1/350 s" },  { 0x7D, "1/400 s" },  { 0x80, "1/500 s" },  { 0x83, "1/640 s" },
        { 0x84, "1/750 s" },  { 0x85, "1/800 s" },  { 0x88, "1/1000 s" }, { 0x8B, "1/1250 s" }, { 0x8C, "1/1500 s" },
        { 0x8D, "1/1600 s" }, { 0x90, "1/2000 s" }, { 0x93, "1/2500 s" }, { 0x94, "1/3000 s" }, { 0x95, "1/3200 s" },
        { 0x98, "1/4000 s" }, { 0x9B, "1/5000 s" }, { 0x9C, "1/6000 s" }, { 0x9D, "1/6400 s" }, { 0xA0, "1/8000 s" },
    };
    const int code = value.toInt();
    return textOf(texts, code, QStringLiteral("? 0x%1").arg(QString::number(code, 16)));
}

ZvCanonCameraPropertyIso::ZvCanonCameraPropertyIso(ZvCameraControlCanon *camera)
    : ZvCanonCameraProperty(camera, ZvEds::PropIsoSpeed)
{
}

QString ZvCanonCameraPropertyIso::valueAsStr(QVariant value)
{
    static const QHash<int, const char *> texts = {
        { 0x00, "Auto" },  { 0x28, "6" },     { 0x30, "12" },    { 0x38, "25" },     { 0x40, "50" },   { 0x48, "100" },
        { 0x4B, "125" },   { 0x4D, "160" },   { 0x50, "200" },   { 0x53, "250" },    { 0x55, "320" },  { 0x58, "400" },
        { 0x5B, "500" },   { 0x5D, "640" },   { 0x60, "800" },   { 0x63, "1000" },   { 0x65, "1250" }, { 0x68, "1600" },
        { 0x6B, "2000" },  { 0x6D, "2500" },  { 0x70, "3200" },  { 0x73, "4000" },   { 0x75, "5000" }, { 0x78, "6400" },
        { 0x80, "12800" }, { 0x88, "25600" }, { 0x90, "51200" }, { 0x98, "102400" },
    };
    const int code = value.toInt();
    return textOf(texts, code, QStringLiteral("? %1").arg(code));
}

namespace {

struct TextIcon
{
    const char *text;
    const char *icon;
};

const QHash<int, TextIcon> &programModes()
{
    static const QHash<int, TextIcon> modes = {
        { 0, { "Program", "program" } },
        { 1, { "Shutter Priority", "shutter" } },
        { 2, { "Aperture Priority", "aperture" } },
        { 3, { "Manual", "manual" } },
        { 4, { "Bulb", nullptr } },
        { 5, { "Auto Depth-of-Field", "adep" } },
        { 6, { "Depth-of-Field", "adep" } },
        { 7, { "Camera settings registered", nullptr } },
        { 8, { "Lock", nullptr } },
        { 9, { "Auto", "auto" } },
        { 10, { "Night Scene Portrait", "nightportrait" } },
        { 11, { "Sports", "sports" } },
        { 12, { "Portrait", "portrait" } },
        { 13, { "Landscape", "landscape" } },
        { 14, { "Close-Up", "closeup" } },
        { 15, { "Flash Off", "flashoff" } },
        { 19, { "Creative Auto", "creativeauto" } },
        { 20, { "Movie", "movie" } },
        { 21, { "Photo In Movie", "movie" } },
    };
    return modes;
}

const QHash<int, TextIcon> &whiteBalances()
{
    static const QHash<int, TextIcon> balances = {
        { 0, { "Auto", "auto" } },
        { 1, { "Daylight", "daylight" } },
        { 2, { "Cloudy", "cloudy" } },
        { 3, { "Tungsten", "tungsten" } },
        { 4, { "Fluorescent", "flourescent" } },
        { 5, { "Flash", "flash" } },
        { 6, { "Manual", "manual" } },
        { 8, { "Shade", "shade" } },
        { 9, { "Color temperature", "temp" } },
        { 10, { "Custom PC-1", "custom" } },
        { 11, { "Custom PC-2", "custom" } },
    };
    return balances;
}

} // namespace

ZvCanonCameraPropertyProgramMode::ZvCanonCameraPropertyProgramMode(ZvCameraControlCanon *camera)
    : ZvCanonCameraProperty(camera, ZvEds::PropExposureProgram)
{
}

QString ZvCanonCameraPropertyProgramMode::valueAsStr(QVariant value)
{
    const int code = value.toInt();
    const auto it = programModes().constFind(code);
    return it != programModes().constEnd() ? QString::fromLatin1(it->text) : QStringLiteral("? %1").arg(code);
}

QIcon ZvCanonCameraPropertyProgramMode::getIcon(QVariant value)
{
    const auto it = programModes().constFind(value.toInt());
    if (it == programModes().constEnd() || !it->icon)
        return QIcon();
    return QIcon(QStringLiteral(":/images/pm_canon_%1.png").arg(QLatin1String(it->icon)));
}

ZvCanonCameraPropertyWB::ZvCanonCameraPropertyWB(ZvCameraControlCanon *camera)
    : ZvCanonCameraProperty(camera, ZvEds::PropWhiteBalance)
{
}

QString ZvCanonCameraPropertyWB::valueAsStr(QVariant value)
{
    const int code = value.toInt();
    const auto it = whiteBalances().constFind(code);
    return it != whiteBalances().constEnd() ? QString::fromLatin1(it->text) : QStringLiteral("? %1").arg(code);
}

QIcon ZvCanonCameraPropertyWB::getIcon(QVariant value)
{
    const auto it = whiteBalances().constFind(value.toInt());
    if (it == whiteBalances().constEnd())
        return QIcon();
    return QIcon(QStringLiteral(":/images/wb_%1.png").arg(QLatin1String(it->icon)));
}

ZvCanonCameraPropertyImageFormat::ZvCanonCameraPropertyImageFormat(ZvCameraControlCanon *camera)
    : ZvCanonCameraProperty(camera, ZvEds::PropImageQuality)
{
}

QString ZvCanonCameraPropertyImageFormat::valueAsStr(QVariant value)
{
    // A main image and an optional second one (RAW plus JPEG) packed into one code.
    const quint32 code = value.toUInt();
    const int mainSize = (qint32(code) >> 24) & 0xFFF;
    const int mainType = (code >> 20) & 0xF;
    const int mainCompression = (code >> 16) & 0xF;
    static const QHash<int, const char *> compressions = {
        { 2, " normal" }, { 3, " fine" }, { 4, " lossless" }, { 5, " superfine" }
    };
    QString text = imageSizeText(mainSize) + QStringLiteral(", ") + imageTypeText(mainType) +
                   textOf(compressions, mainCompression, QStringLiteral(" ?%1").arg(mainCompression));
    const int secondType = (code >> 4) & 0xF;
    if (secondType != 0) {
        const int secondSize = (code >> 8) & 0xF;
        text += QStringLiteral(" & ") + imageSizeText(secondSize) + QStringLiteral(", ") + imageTypeText(secondType);
    }
    return text;
}
