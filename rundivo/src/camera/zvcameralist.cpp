#include "camera/zvcameralist.h"

#include "camera/zvcameracontrol.h"
#include "camera/zvcameralistupdates.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSettings>

ZvCameraList cameraList;

namespace {

// Every program's application object ends the global list while it still exists; the
// product's own shutdown does so earlier, while its windows still exist.
void closeGlobalList() { cameraList.closeAll(); }

} // namespace

ZvCameraList::ZvCameraList(QObject *parent)
    : QObject(parent)
{
}

ZvCameraList::~ZvCameraList()
{
    // Cameras end their timers and threads through the application object. The global list
    // ends after it, so it is closed as the application object goes (closeGlobalList).
    if (QCoreApplication::instance())
        closeAll();
}

void ZvCameraList::append(ZvCameraControl *camera)
{
    if (m_closed) {
        delete camera;
        return;
    }
    static bool globalEndHooked = false;
    if (this == &cameraList && !globalEndHooked && QCoreApplication::instance()) {
        globalEndHooked = true;
        qAddPostRoutine(closeGlobalList);
    }
    if (!m_owned.contains(camera))
        m_owned.insert(camera, connect(camera, &QObject::destroyed, this, [this, camera] { forget(camera); }));
    m_all.append(camera);
    m_visible.append(camera);
    emit listUpdated();
}

void ZvCameraList::remove(ZvCameraControl *camera)
{
    disconnect(m_owned.take(camera));
    m_all.removeOne(camera);
    m_visible.removeOne(camera);
    emit listUpdated();
}

void ZvCameraList::forget(ZvCameraControl *camera)
{
    m_owned.remove(camera);
    const bool listed = m_all.removeAll(camera) > 0;
    m_visible.removeAll(camera);
    if (listed)
        emit listUpdated();
}

void ZvCameraList::closeAll()
{
    m_closed = true;
    QList<QPointer<ZvCameraControl>> closing;
    for (ZvCameraControl *camera : std::as_const(m_all)) {
        disconnect(m_owned.take(camera));
        closing << camera;
    }
    m_owned.clear();
    m_all.clear();
    m_visible.clear();
    if (!closing.isEmpty())
        emit listUpdated();
    // The holders have let go; each camera ends its session and threads as it goes.
    for (const QPointer<ZvCameraControl> &camera : std::as_const(closing))
        delete camera.data();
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
    if (m_closed)
        return;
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
