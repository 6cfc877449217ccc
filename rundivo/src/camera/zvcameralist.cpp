#include "camera/zvcameralist.h"

#include "camera/zvcameracontrol.h"
#include "camera/zvcameralistupdates.h"

#include <QSettings>

ZvCameraList cameraList;

ZvCameraList::ZvCameraList(QObject *parent)
    : QObject(parent)
{
}

ZvCameraList::~ZvCameraList() = default;

void ZvCameraList::append(ZvCameraControl *camera)
{
    m_all.append(camera);
    m_visible.append(camera);
    emit listUpdated();
}

void ZvCameraList::remove(ZvCameraControl *camera)
{
    m_all.removeOne(camera);
    m_visible.removeOne(camera);
    emit listUpdated();
}

void ZvCameraList::removeList(ZvCameraControl *camera)
{
    m_visible.removeOne(camera);
    emit listUpdated();
}

void ZvCameraList::runUpdate(Update update)
{
    switch (update) {
    case Update::Usb: updateUsbCameraList(); break;
    case Update::Canon: updateCanonCameraList(); break;
    case Update::Qt: updateQtCameraList(); break;
    case Update::Sony: updateSonyCameraList(); break;
    }
}

void ZvCameraList::refresh()
{
    const bool showDebug = QSettings().value(QStringLiteral("capture/showdebuglog"), false).toBool();

    runUpdate(Update::Usb);
    runUpdate(Update::Canon);

    // A camera reached through the SDK is offered once: its PTP twin is hidden.
    if (!showDebug) {
        const QList<ZvCameraControl *> sdkPass = m_visible;
        for (ZvCameraControl *sdk : sdkPass) {
            if (!sdk->inherits("ZvCameraControlCanon"))
                continue;
            const QList<ZvCameraControl *> ptpPass = m_visible;
            for (ZvCameraControl *ptp : ptpPass) {
                if (ptp->inherits("ZvPtpCameraControl") && ptp->getModel() == sdk->getModel()) {
                    m_visible.removeOne(ptp);
                    emit listUpdated();
                }
            }
        }
    }

    runUpdate(Update::Qt);
    runUpdate(Update::Sony);

    // Drives that speak PTP ("E:\") are no cameras.
    const QList<ZvCameraControl *> drivePass = m_visible;
    for (ZvCameraControl *ptp : drivePass) {
        if (!ptp->inherits("ZvPtpCameraControl"))
            continue;
        const QString model = ptp->getModel();
        if (model.size() == 3 && model.endsWith(QLatin1String(":\\"))) {
            m_visible.removeOne(ptp);
            emit listUpdated();
        }
    }
}

void ZvCameraList::emitListUpdated() { emit listUpdated(); }
