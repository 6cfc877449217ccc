/*
 * Opens one still-image interface through libusb and hands out a pipe for it. The constructor only
 * looks up a model name with a short-lived handle; open() then gets its own handle, claims the
 * interface, finds the endpoints and builds the ZvPtpUsbPipe. That pipe works on the handle kept
 * here, so its user must be done with it before close(), a second open() or the destructor runs.
 */
#include "camera/ptp/zvptpusbdevice.h"

#include "camera/ptp/zvptplog.h"
#include "camera/ptp/zvptpusbpipe.h"

#include <QCoreApplication>

#include <libusb.h>

namespace {

// Serves both steps of open(), the opening and the claim. Causes the user can act on get their own
// text, the rest libusb's.
QString openError(int rc)
{
    switch (rc) {
    case LIBUSB_ERROR_ACCESS:
        return QCoreApplication::translate("ZvPtpUsbDevice",
                                           "No permission to use the camera: install the udev rule for still-image "
                                           "devices that the README gives, then plug the camera in again.");
    case LIBUSB_ERROR_BUSY:
        return QCoreApplication::translate("ZvPtpUsbDevice",
                                           "The camera is in use by another program, such as the desktop's photo "
                                           "import: close it, or unmount the camera, and connect again.");
    case LIBUSB_ERROR_NO_DEVICE:
        return QCoreApplication::translate("ZvPtpUsbDevice", "The camera is no longer connected.");
    default: return QString::fromUtf8(libusb_strerror(rc));
    }
}

} // namespace

// The reference keeps the libusb_device valid after the caller frees its device list.
ZvPtpUsbDevice::ZvPtpUsbDevice(libusb_device *device, int interfaceNumber)
    : m_device(libusb_ref_device(device))
    , m_interface(interfaceNumber)
    , m_id(deviceId(device))
{
    libusb_device_descriptor descriptor{};
    libusb_get_device_descriptor(device, &descriptor);
    libusb_device_handle *handle = nullptr;
    // An index of 0 means the device has no product string. A failed open isn't an error here, it
    // just leaves the model empty for the fallback below.
    if (descriptor.iProduct && libusb_open(device, &handle) == LIBUSB_SUCCESS) {
        unsigned char text[256] = {};
        const int n = libusb_get_string_descriptor_ascii(handle, descriptor.iProduct, text, int(sizeof text) - 1);
        if (n > 0)
            m_model = QString::fromLatin1(reinterpret_cast<const char *>(text), n).trimmed();
        libusb_close(handle);
    }
    // Vendor and product are padded to four hex digits: 0x12 and 0xAB give "USB camera 0012:00ab".
    if (m_model.isEmpty())
        m_model = QStringLiteral("USB camera %1:%2")
                      .arg(descriptor.idVendor, 4, 16, QLatin1Char('0'))
                      .arg(descriptor.idProduct, 4, 16, QLatin1Char('0'));
}

// The handle is closed before the device reference is given back.
ZvPtpUsbDevice::~ZvPtpUsbDevice()
{
    close();
    libusb_unref_device(m_device);
}

// Bus 1 and address 7 give "1-7". The address belongs to the current connection, so the id may
// differ once the camera is plugged in again.
QString ZvPtpUsbDevice::deviceId(libusb_device *device)
{
    return QStringLiteral("%1-%2").arg(libusb_get_bus_number(device)).arg(libusb_get_device_address(device));
}

ZvResult<std::shared_ptr<ZvPtpPipe>> ZvPtpUsbDevice::open()
{
    // Opening again starts afresh; a pipe from the former open() loses its handle here.
    close();
    int rc = libusb_open(m_device, &m_handle);
    if (rc != LIBUSB_SUCCESS) {
        m_handle = nullptr;
        return ZvError(openError(rc));
    }
    // Must precede the claim, which is when libusb detaches a kernel driver; releasing the
    // interface attaches it again. The result is ignored, as the claim itself shows whether the
    // interface can be had.
    libusb_set_auto_detach_kernel_driver(m_handle, 1);
    rc = libusb_claim_interface(m_handle, m_interface);
    if (rc != LIBUSB_SUCCESS) {
        close();
        return ZvError(openError(rc));
    }
    m_claimed = true;

    quint8 bulkOut = 0, bulkIn = 0, interruptIn = 0;
    int packet = 512;
    libusb_config_descriptor *config = nullptr;
    if (libusb_get_active_config_descriptor(m_device, &config) == LIBUSB_SUCCESS) {
        for (int i = 0; i < config->bNumInterfaces; ++i) {
            const libusb_interface &iface = config->interface[i];
            for (int a = 0; a < iface.num_altsetting; ++a) {
                const libusb_interface_descriptor &alt = iface.altsetting[a];
                // Other interfaces of the same device may have bulk endpoints of their own, which
                // must not be picked up.
                if (alt.bInterfaceNumber != m_interface)
                    continue;
                for (int e = 0; e < alt.bNumEndpoints; ++e) {
                    const libusb_endpoint_descriptor &ep = alt.endpoint[e];
                    const int type = ep.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK;
                    const bool in = ep.bEndpointAddress & LIBUSB_ENDPOINT_IN;
                    // The first endpoint of each kind wins. 0 can stand for "not found" because
                    // address 0 belongs to the control endpoint.
                    if (type == LIBUSB_TRANSFER_TYPE_BULK && in && !bulkIn) {
                        bulkIn = ep.bEndpointAddress;
                        // The low 11 bits hold the packet size; higher bits can carry other flags.
                        packet = ep.wMaxPacketSize & 0x7FF;
                    } else if (type == LIBUSB_TRANSFER_TYPE_BULK && !in && !bulkOut) {
                        bulkOut = ep.bEndpointAddress;
                    } else if (type == LIBUSB_TRANSFER_TYPE_INTERRUPT && in && !interruptIn) {
                        interruptIn = ep.bEndpointAddress;
                    }
                }
            }
        }
        libusb_free_config_descriptor(config);
    }
    // Only the bulk pair is required; the interrupt address may stay 0.
    if (!bulkIn || !bulkOut) {
        close();
        return ZvError(QCoreApplication::translate("ZvPtpUsbDevice", "The camera offers no PTP endpoints."));
    }
    return std::shared_ptr<ZvPtpPipe>(
        std::make_shared<ZvPtpUsbPipe>(m_handle, m_interface, bulkOut, bulkIn, interruptIn, packet));
}

// May be called repeatedly, and halfway through open(): m_claimed tells whether there is an
// interface to release.
void ZvPtpUsbDevice::close()
{
    if (!m_handle)
        return;
    if (m_claimed)
        libusb_release_interface(m_handle, m_interface);
    m_claimed = false;
    libusb_close(m_handle);
    m_handle = nullptr;
}
