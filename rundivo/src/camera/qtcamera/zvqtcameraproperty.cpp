/*
 * Offers a system camera's video formats and exposure modes as values for a settings row. Current
 * values are read through the camera control, and a change made in a row goes back to it, to be
 * queued for the session's thread. The formats are listed at construction, so the control must
 * have read them before; the exposure modes stay empty until setModes() is called.
 */
#include "camera/qtcamera/zvqtcameraproperty.h"

#include "camera/qtcamera/zvqtcameracontrol.h"
#include "camera/qtcamera/zvqtcameralog.h"

ZvQtCameraPropertyFormat::ZvQtCameraPropertyFormat(ZvQtCameraControl *camera)
    : ZvCameraProperty(camera)
    , m_qtCamera(camera)
{
    const QList<ZvQtCameraFormat> formats = camera->formats();
    for (int i = 0; i < formats.size(); ++i) {
        m_values << QVariant(i);
        qCDebug(zvQtCameraLog) << "Format" << i << formats.at(i).pixelFormat << formats.at(i).resolution
                               << formats.at(i).minFrameRate << formats.at(i).maxFrameRate;
    }
    m_readOnly = false;
}

// Without a camera, or while it keeps its own choice of format, this is -1, which valueAsStr()
// shows as "-".
QVariant ZvQtCameraPropertyFormat::value()
{
    // The format in use, so that a row shows what the camera does.
    return QVariant(m_qtCamera->currentFormatIndex());
}

QString ZvQtCameraPropertyFormat::valueAsStr(QVariant value) { return zvQtFormatText(m_qtCamera->formats(), value); }

bool ZvQtCameraPropertyFormat::setValue(QVariant value)
{
    bool ok = false;
    const int index = value.toInt(&ok);
    // applyFormat() refuses an index outside the list or a camera not made yet. True means the
    // change was queued, not that the camera has taken it.
    return ok && m_qtCamera->applyFormat(index);
}

bool ZvQtCameraPropertyFormat::isReadOnly() { return false; }

void ZvQtCameraPropertyFormat::changeIndex(int i)
{
    // A row being filled holds the updating flag: showing the row must not switch formats.
    if (i < 0 || cameraUpdating())
        return;
    // The values are the positions themselves, so the row's index can be passed on unchanged.
    setValue(i);
}

ZvQtCameraPropertyExposureMode::ZvQtCameraPropertyExposureMode(ZvQtCameraControl *camera)
    : ZvCameraProperty(camera)
    , m_qtCamera(camera)
{
    m_readOnly = false;
}

void ZvQtCameraPropertyExposureMode::setModes(const QList<int> &modes)
{
    m_values.clear();
    for (int mode : modes)
        m_values << QVariant(mode);
    emit changedEnum();
}

QVariant ZvQtCameraPropertyExposureMode::value()
{
    QCamera *qtCamera = m_qtCamera->camera();
    // Until the camera exists this gives 0, Qt's automatic mode.
    return QVariant(qtCamera ? int(qtCamera->exposureMode()) : 0);
}

QString ZvQtCameraPropertyExposureMode::modeText(const QVariant &value)
{
    // The order follows the numbers of QCamera::ExposureMode: 2 is Portrait, 16 is Barcode.
    static const char *const texts[] = {
        QT_TR_NOOP("Automatic"), QT_TR_NOOP("Manual"),    QT_TR_NOOP("Portrait"), QT_TR_NOOP("Night"),
        QT_TR_NOOP("Spots"),     QT_TR_NOOP("Snow"),      QT_TR_NOOP("Beach"),    QT_TR_NOOP("Action"),
        QT_TR_NOOP("Landscape"), QT_TR_NOOP("Night"),     QT_TR_NOOP("Theatre"),  QT_TR_NOOP("Sunset"),
        QT_TR_NOOP("Steady"),    QT_TR_NOOP("Fireworks"), QT_TR_NOOP("Party"),    QT_TR_NOOP("Candlelight"),
        QT_TR_NOOP("Barcode"),
    };
    bool ok = false;
    const int mode = value.toInt(&ok);
    // The upper bound is the table's last index and must change with it; 17 comes back as plain
    // "17".
    if (!ok || mode < 0 || mode > 16)
        return value.toString();
    return tr(texts[mode]);
}

QString ZvQtCameraPropertyExposureMode::valueAsStr(QVariant value) { return modeText(value); }

bool ZvQtCameraPropertyExposureMode::setValue(QVariant) { return true; }

bool ZvQtCameraPropertyExposureMode::isReadOnly() { return false; }

void ZvQtCameraPropertyExposureMode::changeIndex(int i)
{
    if (i < 0 || i >= m_values.size() || cameraUpdating() || !m_qtCamera->camera())
        return;
    // Here position and value differ: with modes 0, 1 and 5 listed, position 2 sends mode 5.
    m_qtCamera->setExposureMode(m_values.at(i).toInt());
}
