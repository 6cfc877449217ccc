#include "camera/ptp/zvptpcameraproperty.h"

#include "camera/ptp/zvptpencoding.h"
#include "camera/ptp/zvptplog.h"

namespace {

constexpr quint16 OK = 0x2001;

QString shortNumber(double v) { return QStringLiteral("%1").arg(v, 0, 'g'); }

// A range is offered as its values, so the same list and index paths choose and set them. A step
// of 0 counts as 1; a range too long to list is cut, as no list row could show it anyway.
// A camera may send any 64-bit bounds: values are walked as unsigned offsets from the minimum
// (signed ones shifted into unsigned order), so no bound or step overflows.
QList<QVariant> steppedValues(const QVariant &minimum, const QVariant &maximum, const QVariant &step)
{
    constexpr qsizetype most = 4096;
    constexpr quint64 signBit = quint64(1) << 63;
    QList<QVariant> values;
    const int type = minimum.metaType().id();
    const bool isUnsigned = type == QMetaType::UChar || type == QMetaType::UShort || type == QMetaType::UInt ||
                            type == QMetaType::ULongLong;
    bool ok = false;
    const auto key = [isUnsigned, &ok](const QVariant &v) {
        return isUnsigned ? v.toULongLong(&ok) : quint64(v.toLongLong(&ok)) ^ signBit;
    };
    const quint64 low = key(minimum);
    if (!ok)
        return values;
    const quint64 high = key(maximum);
    if (!ok || high < low)
        return values;
    const quint64 stride =
        isUnsigned ? qMax<quint64>(1, step.toULongLong()) : quint64(qMax<qint64>(1, step.toLongLong()));
    for (quint64 at = low; values.size() < most; at += stride) {
        QVariant value = isUnsigned ? QVariant(at) : QVariant(qint64(at ^ signBit));
        value.convert(minimum.metaType());
        values << value;
        if (high - at < stride)
            break;
    }
    return values;
}

} // namespace

ZvPtpCameraProperty::ZvPtpCameraProperty(ZvPtpCameraControl *camera, quint16 code)
    : ZvCameraProperty(camera)
    , m_ptpCamera(camera)
    , m_code(code)
{
}

ZvPtpCameraProperty::~ZvPtpCameraProperty() = default;

QVariant ZvPtpCameraProperty::value() { return m_currentValue; }

void ZvPtpCameraProperty::update()
{
    if (!m_ptpCamera)
        return;
    auto *command = new ZvPtpPropertyCommand(m_ptpCamera, this);
    command->operationCode = 0x1014;
    command->params = { m_code };
    command->expectedSize = 5000;
    m_ptpCamera->ptpCommand(command);
}

void ZvPtpCameraProperty::updateValue()
{
    if (!m_ptpCamera)
        return;
    auto *command = new ZvPtpPropertyCommand(m_ptpCamera, this);
    command->operationCode = 0x1015;
    command->params = { m_code };
    command->expectedSize = ptpTypeLength(m_dataType);
    m_ptpCamera->ptpCommand(command);
}

QVariant ZvPtpCameraProperty::readValue()
{
    if (!m_ptpCamera)
        return {};
    QByteArray data;
    m_ptpCamera->ptpCommand(0x1015, { m_code }, {}, nullptr, &data, ptpTypeLength(m_dataType));
    return zvReadPtpVariant(m_dataType, data, nullptr);
}

bool ZvPtpCameraProperty::setValue(QVariant v)
{
    if (m_internalUpdate || !m_ptpCamera)
        return false;
    auto *command = new ZvPtpPropertyCommand(m_ptpCamera, this);
    command->operationCode = 0x1016;
    command->params = { m_code };
    command->value = v;
    int width = 0;
    switch (m_dataType) {
    case 0x0001:
    case 0x0002: width = 1; break;
    case 0x0003:
    case 0x0004: width = 2; break;
    case 0x0005:
    case 0x0006: width = 4; break;
    case 0x0007:
    case 0x0008: width = 8; break;
    case 0x0009:
    case 0x000A: width = 16; break;
    case 0xFFFF: command->data = zvPtpString(v.toString()); break;
    default: break;
    }
    if (width) {
        const quint64 bits = v.toULongLong();
        QByteArray data(width, '\0');
        for (int i = 0; i < qMin(width, 8); ++i)
            data[i] = char((bits >> (8 * i)) & 0xFF);
        command->data = data;
    }
    m_ptpCamera->ptpCommand(command);
    return true;
}

void ZvPtpCameraProperty::changeIndex(int ind)
{
    if (ind < 0 || m_internalUpdate)
        return;
    if (cameraUpdating()) {
        qCDebug(zvPtpLog) << "is updateing";
        return;
    }
    setCameraUpdating(true);
    if (m_ptpCamera)
        emit m_ptpCamera->debugLog(QStringLiteral("change idx: %1").arg(ind));
    if (ind < m_values.size())
        setValue(m_values.at(ind));
    setCameraUpdating(false);
}

void ZvPtpCameraProperty::updateEnumFromReply(QByteArray data)
{
    m_code = zvBaUint16(data, 0);
    m_dataType = zvBaUint16(data, 2);
    bool readOnly = false;
    if (m_ptpCamera && m_ptpCamera->settingsReadOnly())
        readOnly = true;
    else
        readOnly = zvBaUint8(data, 4) == 0;
    const bool readOnlyChanged = readOnly != m_readOnly;
    if (readOnlyChanged)
        qCDebug(zvPtpLog) << "changed read only";

    int pos = 5;
    m_factoryDefault = zvReadPtpVariant(m_dataType, data, &pos);
    m_describedValue = zvReadPtpVariant(m_dataType, data, &pos);
    m_formFlag = zvBaUint8(data, pos);
    pos += 1;

    if (m_formFlag == 2) {
        const int count = zvBaUint16(data, pos);
        pos += 2;
        QList<QVariant> values;
        // Only the values present are read, whatever the count claims.
        const int width = ptpTypeLength(m_dataType);
        for (int i = 0; i < count && pos < data.size() && width > 0; ++i) {
            const int before = pos;
            values << zvReadPtpVariant(m_dataType, data, &pos);
            if (pos == before)
                break;
        }
        sortEnum(values);
        if (values == m_values && !readOnlyChanged)
            return;
        m_values = values;
        m_readOnly = readOnly;
        emit changedEnum();
    } else if (m_formFlag == 1) {
        const QVariant minimum = zvReadPtpVariant(m_dataType, data, &pos);
        const QVariant maximum = zvReadPtpVariant(m_dataType, data, &pos);
        const QVariant step = zvReadPtpVariant(m_dataType, data, &pos);
        if (readOnlyChanged || minimum != m_minimum || maximum != m_maximum || step != m_step) {
            setRange(minimum, maximum);
            m_step = step;
            m_values = steppedValues(minimum, maximum, step);
            m_readOnly = readOnly;
            emit changedEnum();
        }
    } else if (readOnlyChanged) {
        m_readOnly = readOnly;
        emit changedEnum();
    }
}

void ZvPtpCameraProperty::setInternalValue(QVariant v)
{
    if (v == m_currentValue)
        return;
    m_internalUpdate = true;
    m_currentValue = v;
    emit changedValue(v);
    emit changedText(valueAsStr(v));
    const int index = int(m_values.indexOf(v));
    if (index >= 0)
        emit changedIndex(index);
    m_internalUpdate = false;
}

ZvPtpPropertyCommand::ZvPtpPropertyCommand(ZvPtpCameraControl *camera, ZvPtpCameraProperty *setting)
    : ZvPtpCommand(camera)
    , property(setting)
{
    async = true;
}

ZvPtpPropertyCommand::~ZvPtpPropertyCommand() { qCDebug(zvPtpLog) << "cmd done"; }

void ZvPtpPropertyCommand::replyReady()
{
    if (property && camera) {
        if (responseCode == OK) {
            if (operationCode == 0x1014) {
                property->updateEnumFromReply(replyData);
                property->updateValue();
            } else if (operationCode == 0x1015) {
                property->setInternalValue(zvReadPtpVariant(property->dataType(), replyData, nullptr));
            }
        } else {
            emit camera->debugLog(
                QStringLiteral("Property error: %1").arg(ZvPtpCameraControl::responseCodeStr(responseCode)));
        }
    }
    deleteLater();
}

QString ZvPtpCameraPropertyBattery::valueAsStr(QVariant v) { return QStringLiteral("%1%").arg(v.toInt()); }

QString ZvPtpCameraPropertyAperature::valueAsStr(QVariant v) { return shortNumber(v.toDouble() / 100.0); }

QString ZvPtpCameraPropertyFocalLength::valueAsStr(QVariant v)
{
    return QStringLiteral("%1mm").arg(shortNumber(v.toDouble() / 100.0));
}

QString ZvPtpCameraPropertyExposureIndicate::valueAsStr(QVariant v)
{
    return QStringLiteral("%1 EV").arg(v.toInt() / 6.0, 0, 'f', 1);
}

double ZvPtpCameraPropertyExposureIndicate::valueAsFloat(QVariant v) { return v.toInt() / 6.0; }

QString ZvPtpCameraPropertyShutter::valueAsStr(QVariant v)
{
    const quint32 t = v.toUInt();
    if (t == 0xFFFFFFFFu)
        return tr("bulb");
    if (t < 10000) {
        static const QMap<quint32, QString> named = {
            { 0, QStringLiteral("-") },        { 1, QStringLiteral("1/8000 s") }, { 2, QStringLiteral("1/4000 s") },
            { 3, QStringLiteral("1/3000 s") }, { 6, QStringLiteral("1/1500 s") }, { 12, QStringLiteral("1/800 s") },
            { 13, QStringLiteral("1/750 s") }, { 15, QStringLiteral("1/600 s") }, { 28, QStringLiteral("1/350 s") },
            { 31, QStringLiteral("1/320 s") }, { 55, QStringLiteral("1/180 s") }, { 62, QStringLiteral("1/160 s") },
        };
        if (named.contains(t))
            return named.value(t);
        if (t <= 1000)
            return QStringLiteral("1/%1 s").arg(10000 / t);
        return QStringLiteral("1/%1 s").arg(10000.0 / t, 0, 'f', 1);
    }
    if (t < 100000)
        return QStringLiteral("%1 s").arg(t / 10000.0, 0, 'f', 1);
    return QStringLiteral("%1 s").arg(t / 10000.0, 0, 'f', 0);
}

QString ZvPtpCameraPropertyProgramMode::valueAsStr(QVariant v)
{
    switch (v.toInt()) {
    case 1: return tr("Manual");
    case 2: return tr("Automatic");
    case 3: return tr("Aperture Priority");
    case 4: return tr("Shutter Priority");
    case 5: return tr("Program Creative");
    case 6: return tr("Program Action");
    case 7: return tr("Portrait");
    case 0x8010: return tr("[Scene mode] AUTO");
    case 0x8011: return tr("[Scene mode] Portrait");
    case 0x8012: return tr("[Scene mode] Landscape");
    case 0x8013: return tr("[Scene mode] Close up");
    case 0x8014: return tr("[Scene mode] Sports");
    case 0x8015: return tr("[Scene mode] Night Portrait");
    case 0x8016: return tr("[Scene mode] Flash prohibition AUTO");
    case 0x8017: return tr("[Scene mode] Child");
    case 0x8018: return tr("[Scene mode] SCENE");
    case 0x8019: return tr("[EffectMode] EFFECT");
    default: return QStringLiteral("? %1").arg(v.toString());
    }
}

QIcon ZvPtpCameraPropertyProgramMode::getIcon(QVariant v)
{
    const char *name = nullptr;
    switch (v.toInt()) {
    case 1: name = "manual"; break;
    case 2:
    case 0x8010: name = "auto"; break;
    case 3: name = "aperture"; break;
    case 4: name = "shutter"; break;
    case 5:
    case 6: name = "program"; break;
    case 7:
    case 0x8011: name = "portrait"; break;
    case 0x8012: name = "landscape"; break;
    case 0x8013: name = "closeup"; break;
    case 0x8014: name = "sports"; break;
    case 0x8015: name = "nightportrait"; break;
    case 0x8016: name = "flashoff"; break;
    case 0x8017: name = "child"; break;
    case 0x8018: name = "scene"; break;
    case 0x8019: name = "effect"; break;
    default: return QIcon();
    }
    return QIcon(QStringLiteral(":/images/pm_nikon_%1.png").arg(QLatin1String(name)));
}

QString ZvPtpCameraPropertyWhiteBalance::valueAsStr(QVariant v)
{
    switch (v.toInt()) {
    case 1: return tr("Manual");
    case 2: return tr("Automatic");
    case 3: return tr("One-push Automatic");
    case 4: return tr("Daylight");
    case 5: return tr("Florescent");
    case 6: return tr("Tungsten");
    case 7: return tr("Flash");
    case 0x8010: return tr("Cloudy");
    case 0x8011: return tr("Shade");
    case 0x8012: return tr("Color temperature setting");
    case 0x8013: return tr("Preset manual");
    default: return QStringLiteral("? %1").arg(v.toString());
    }
}

QIcon ZvPtpCameraPropertyWhiteBalance::getIcon(QVariant v)
{
    const char *name = nullptr;
    switch (v.toInt()) {
    case 1: name = "manual"; break;
    case 2:
    case 3: name = "auto"; break;
    case 4: name = "daylight"; break;
    case 5: name = "flourescent"; break;
    case 6: name = "tungsten"; break;
    case 7: name = "flash"; break;
    case 0x8010: name = "cloudy"; break;
    case 0x8011: name = "shade"; break;
    case 0x8012: name = "temp"; break;
    case 0x8013: name = "custom"; break;
    default: return QIcon();
    }
    return QIcon(QStringLiteral(":/images/wb_%1.png").arg(QLatin1String(name)));
}

QString ZvPtpCameraPropertyCompression::valueAsStr(QVariant v)
{
    switch (v.toInt()) {
    case 0: return tr("JPEG (basic)");
    case 1: return tr("JPEG (normal)");
    case 2: return tr("JPEG (fine)");
    case 3: return tr("TIFF");
    case 4: return tr("RAW");
    case 5: return tr("RAW + JPEG (basic)");
    case 6: return tr("RAW + JPEG (normal)");
    case 7: return tr("RAW + JPEG (fine)");
    default: return QStringLiteral("? %1").arg(v.toString());
    }
}
