/*
 * Keeps the shared camera list in step with the PTP cameras on the USB bus and with the simulated
 * ones the environment asks for. Each list refresh enters through updateUsbCameraList, which adds
 * missing simulated kinds and starts or rescans the bus watcher. A scan compares the bus with the
 * watcher's own table and passes the differences to the add and remove functions, which refresh
 * the list again, so guards stop the recursion. Hotplug callbacks only queue a scan on the
 * application's thread. At application exit a post routine ends the watcher thread and the
 * transports.
 */
#include "camera/ptp/zvptpcameralistusb.h"

#include "camera/ptp/zvptpcameracontrolusb.h"
#include "camera/ptp/zvptplog.h"
#include "camera/ptp/zvptpusbdevice.h"
#include "camera/ptp/zvptpusbpipe.h"
#include "camera/zvcameraenvironment.h"
#include "camera/zvcameralist.h"
#include "camera/zvcameralistupdates.h"
#include "camera/zvcamerasimulators.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <libusb.h>

#include <atomic>
#include <thread>

namespace {

// Watches the bus for still-image devices: libusb hotplug where the system offers it, else a
// scan on every refresh.
class UsbWatcher
{
public:
    static UsbWatcher &instance()
    {
        static UsbWatcher watcher;
        return watcher;
    }

    void start()
    {
        if (m_started)
            return;
        // Set before libusb_init, so a failed start is not retried; later scans return at once on
        // the null context.
        m_started = true;
        if (const int rc = libusb_init(&m_context); rc != LIBUSB_SUCCESS) {
            qCDebug(zvPtpLog) << "USB cameras: libusb could not start:" << libusb_strerror(rc);
            m_context = nullptr;
            return;
        }
        if (libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG)) {
            const int rc = libusb_hotplug_register_callback(
                m_context, libusb_hotplug_event(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT),
                libusb_hotplug_flag(0), LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY,
                &UsbWatcher::hotplug, this, &m_callback);
            // If registration fails despite the capability, this stays false and refreshes scan
            // instead.
            m_hotplug = rc == LIBUSB_SUCCESS;
        }
        if (m_hotplug) {
            // zv-thread: It waits in libusb for hot-plug events until the watcher stops.
            m_thread = std::thread([this] {
                while (!m_stopping) {
                    // The 100 ms limit bounds how long stop() waits in join(), because m_stopping
                    // is read only between calls.
                    timeval tv{ 0, 100000 };
                    libusb_handle_events_timeout_completed(m_context, &tv, nullptr);
                }
            });
        }
        // The callback was registered without the enumerate flag, so cameras already plugged in
        // raise no event and must be found here.
        scan();
    }

    bool hotplug() const { return m_hotplug; }
    bool started() const { return m_started; }

    void stop()
    {
        if (!m_context)
            return;
        // Set ahead of the join so the thread's loop can end; it also turns scans still queued
        // into no-ops.
        m_stopping = true;
        if (m_hotplug)
            libusb_hotplug_deregister_callback(m_context, m_callback);
        if (m_thread.joinable())
            m_thread.join();
        // The cameras let go of their devices before libusb_exit, which must not run while device
        // handles of its context are open.
        const auto cameras = m_cameras;
        for (const QPointer<ZvPtpCameraControlUsb> &camera : cameras)
            if (camera)
                camera->shutdown();
        libusb_exit(m_context);
        m_context = nullptr;
    }

    // Adds the cameras that came and removes those that went.
    void scan()
    {
        if (!m_context || m_stopping || m_scanning)
            return;
        // A removal refreshes the list, which would scan again.
        m_scanning = true;
        scanDevices();
        m_scanning = false;
    }

    // Works in three passes: collect the ids present and create cameras for new ones, drop table
    // entries that are gone, then publish the new cameras. Publishing refreshes the list, so it
    // waits until the table is settled.
    void scanDevices()
    {
        libusb_device **list = nullptr;
        const ssize_t count = libusb_get_device_list(m_context, &list);
        if (count < 0) {
            qCDebug(zvPtpLog) << "USB cameras: no device list:" << libusb_strerror(int(count));
            return;
        }
        QSet<QString> present;
        QList<ZvPtpCameraControlUsb *> added;
        for (ssize_t i = 0; i < count; ++i) {
            libusb_device *device = list[i];
            libusb_config_descriptor *config = nullptr;
            // A device without a readable active configuration is not counted as present, so a
            // camera known under its id is dropped below.
            if (libusb_get_active_config_descriptor(device, &config) != LIBUSB_SUCCESS)
                continue;
            QList<ZvUsbInterfaceRecord> records;
            for (int k = 0; k < config->bNumInterfaces; ++k) {
                const libusb_interface &iface = config->interface[k];
                for (int a = 0; a < iface.num_altsetting; ++a) {
                    const libusb_interface_descriptor &alt = iface.altsetting[a];
                    records << ZvUsbInterfaceRecord{ alt.bInterfaceNumber, alt.bInterfaceClass, alt.bInterfaceSubClass,
                                                     alt.bInterfaceProtocol };
                }
            }
            libusb_free_config_descriptor(config);
            const int interfaceNumber = zvFindStillImageInterface(records);
            if (interfaceNumber < 0)
                continue;
            const QString id = ZvPtpUsbDevice::deviceId(device);
            present.insert(id);
            // An entry whose camera has been deleted holds a null pointer and counts as new, so
            // the insert below replaces it.
            if (m_cameras.contains(id) && m_cameras.value(id))
                continue;
            auto usbDevice = std::make_unique<ZvPtpUsbDevice>(device, interfaceNumber);
            qCDebug(zvPtpLog) << "Added USB device: " << usbDevice->model();
            auto *camera = new ZvPtpCameraControlUsb(std::move(usbDevice));
            m_cameras.insert(id, camera);
            added << camera;
        }
        // The 1 also drops the list's reference on each device.
        libusb_free_device_list(list, 1);

        for (auto it = m_cameras.begin(); it != m_cameras.end();) {
            if (present.contains(it.key()) && it.value()) {
                ++it;
                continue;
            }
            // Copied because the erase destroys the entry. Removal closes the session, which can
            // run a nested event loop; m_scanning keeps a scan queued there from changing the
            // table under this iterator.
            QPointer<ZvPtpCameraControlUsb> camera = it.value();
            it = m_cameras.erase(it);
            if (camera) {
                qCDebug(zvPtpLog) << "Removed USB device: " << camera->getModel();
                zvPtpRemoveCamera(camera);
            }
        }
        for (ZvPtpCameraControlUsb *camera : added)
            zvPtpAddCamera(camera);
    }

private:
    static int LIBUSB_CALL hotplug(libusb_context *, libusb_device *, libusb_hotplug_event, void *user)
    {
        auto *watcher = static_cast<UsbWatcher *>(user);
        // The list changes on the GUI thread only.
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [watcher] { watcher->scan(); }, Qt::QueuedConnection);
        // Zero keeps the callback registered; any other value would deregister it.
        return 0;
    }

    libusb_context *m_context = nullptr;
    bool m_started = false;
    bool m_hotplug = false;
    bool m_scanning = false;
    // Atomic because stop() writes it while the watcher thread reads it.
    std::atomic<bool> m_stopping{ false };
    libusb_hotplug_callback_handle m_callback = 0;
    std::thread m_thread;
    QHash<QString, QPointer<ZvPtpCameraControlUsb>> m_cameras;
};

// Kept apart from the watcher's table, so a bus scan never takes a simulated camera for an
// unplugged one.
QList<QPointer<ZvPtpCameraControlUsb>> &simulatedCameras()
{
    static QList<QPointer<ZvPtpCameraControlUsb>> cameras;
    return cameras;
}

void addSimulated(const QString &kind, int number)
{
    const ZvCameraSimulators &simulators = zvCameraSimulators();
    std::unique_ptr<ZvPtpDevice> device = simulators.ptpDevice ? simulators.ptpDevice(kind, number) : nullptr;
    if (!device)
        return;
    auto *camera = new ZvPtpCameraControlUsb(std::move(device));
    simulatedCameras() << camera;
    qCDebug(zvPtpLog) << "Added virtual PTP camera: " << camera->getModel();
    zvPtpAddCamera(camera);
}

// Without the post routine the static watcher could be destroyed with its thread still joinable,
// which calls std::terminate.
void registerShutdown()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qAddPostRoutine(zvPtpShutdownAll);
}

} // namespace

void zvPtpAddCamera(ZvPtpCameraControlUsb *camera)
{
    QObject::connect(camera, &ZvPtpCameraControlUsb::deviceLost, camera, [camera] { zvPtpRemoveCamera(camera); });
    cameraList.append(camera);
    cameraList.refresh();
}

void zvPtpRemoveCamera(ZvPtpCameraControlUsb *camera)
{
    // One unplugging can arrive both as deviceLost and through a scan; the later call finds the
    // camera gone from the list and does nothing.
    if (!camera || !cameraList.allCameras().contains(camera))
        return;
    cameraList.remove(camera);
    cameraList.refresh();
    camera->closeSession();
    // deviceLost can be emitted inside one of the camera's own waits, so deletion is put off until
    // the last wait has returned.
    camera->deleteWhenIdle();
}

void zvPtpShutdownAll()
{
    UsbWatcher::instance().stop();
    for (const QPointer<ZvPtpCameraControlUsb> &camera : std::as_const(simulatedCameras()))
        if (camera)
            camera->shutdown();
}

void updateUsbCameraList()
{
    // Adding a camera refreshes the list, which runs this update again.
    static bool running = false;
    if (running)
        return;
    running = true;
    registerShutdown();
    const ZvCameraEnvironment env = zvCameraEnvironment();

    // Each kind of simulated camera is added once.
    static QSet<QString> simulatedAdded;
    for (const QString &kind : std::as_const(zvCameraSimulators().ptpKinds)) {
        const int count = env.simulatedCount(kind);
        // A kind with a zero count is not marked as added, so a later refresh with a positive
        // count still adds it. A count of 2 gives cameras numbered 1 and 2.
        if (count <= 0 || simulatedAdded.contains(kind))
            continue;
        simulatedAdded.insert(kind);
        for (int i = 0; i < count; ++i)
            addSimulated(kind, i + 1);
    }

    if (env.usesDevice(QStringLiteral("usb"))) {
        UsbWatcher &watcher = UsbWatcher::instance();
        // The first refresh starts the watcher, which scans by itself; later ones scan only when
        // hotplug is not in use.
        if (!watcher.started())
            watcher.start();
        else if (!watcher.hotplug())
            watcher.scan();
    }
    running = false;
}
