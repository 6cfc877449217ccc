// Feeds arbitrary bytes to a Nikon camera's GetEvent reader: the records it reads must queue the
// new images and fetch the changed settings they name, no more.
#include "camera/ptp/zvptpencoding.h"
#include "ptpfuzzcamera.h"

#include <QtEndian>

#include <cstdint>
#include <cstdlib>

namespace {

QByteArray codes(std::initializer_list<quint16> list)
{
    QByteArray out(4, '\0');
    qToLittleEndian<quint32>(quint32(list.size()), out.data());
    for (quint16 code : list) {
        char le[2];
        qToLittleEndian<quint16>(code, le);
        out.append(le, 2);
    }
    return out;
}

// A device information that names the Nikon capture and GetEvent operations and three settings.
QByteArray nikonDeviceInfo()
{
    QByteArray info = QByteArray::fromHex("6400"
                                          "06000000"
                                          "6400");
    info += zvPtpString(QString());
    info += QByteArray::fromHex("0000");
    info += codes({ 0x1001, 0x1014, 0x90C0, 0x90C7 });
    info += codes({ 0x4002, 0x4006, 0xC101 });
    info += codes({ 0x5007, 0x500D, 0xD1B1 });
    info += codes({});
    info += codes({ 0x3801 });
    for (const char *text : { "Nikon Corporation", "D750", "V1.00", "3000001" })
        info += zvPtpString(QLatin1String(text));
    return info;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ptpFuzzInit();
    PtpFuzzCamera camera;
    static const QByteArray info = nikonDeviceInfo();
    camera.replies.insert(0x1001, info);
    camera.getDeviceProperties();
    if (camera.vendorMode() != ZvPtpCameraControl::VendorNikon || camera.settings().size() != 3)
        abort();
    camera.commands.clear();
    const QByteArray events(reinterpret_cast<const char *>(data), qsizetype(size));
    camera.replies.insert(0x90C7, events);
    camera.setQueueNewImages(true);
    camera.pollEvents();

    // What the records present ask for.
    int images = 0;
    QList<quint32> fetches;
    if (events.size() >= 2) {
        const int records = qMin<int>(zvBaUint16(events, 0), int((events.size() - 2) / 6));
        for (int k = 0; k < records; ++k) {
            const quint16 code = zvBaUint16(events, 2 + 6 * k);
            const quint32 param = zvBaUint32(events, 4 + 6 * k);
            if (code == 0xC101 && param != 0)
                ++images;
            else if (code == 0x4006 && camera.settings().contains(quint16(param)))
                fetches << quint32(quint16(param));
        }
    }
    QList<quint32> fetched;
    for (const auto &command : std::as_const(camera.commands)) {
        if (command.first == 0x1014)
            fetched << command.second;
    }
    if (camera.queuedImageCount() != images || fetched != fetches)
        abort();
    return 0;
}
