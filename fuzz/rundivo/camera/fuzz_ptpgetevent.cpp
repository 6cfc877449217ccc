// Feeds arbitrary bytes to a Nikon camera's GetEvent reader: it must read every record the count
// names that the bytes hold, and a poll must queue the new images and fetch the changed settings
// those records name, no more.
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

    // The records the camera's own reader finds: as many as the count names and the bytes hold,
    // each the bytes at its place.
    const QList<ZvPtpEventRecord> records = ZvPtpCameraControl::nikonEventRecords(events);
    const qsizetype present = events.size() < 2 ? 0 : (events.size() - 2) / 6;
    if (records.size() != (events.size() < 2 ? 0 : qMin<qsizetype>(zvBaUint16(events, 0), present)))
        abort();
    QByteArray read;
    for (const ZvPtpEventRecord &record : records) {
        char le[6];
        qToLittleEndian<quint16>(record.code, le);
        qToLittleEndian<quint32>(record.param, le + 2);
        read.append(le, 6);
    }
    if (read != events.mid(2, read.size()))
        abort();

    // What they ask for.
    int images = 0;
    QList<quint32> fetches;
    for (const ZvPtpEventRecord &record : records) {
        if (record.code == 0xC101 && record.param != 0)
            ++images;
        else if (record.code == 0x4006 && camera.settings().contains(quint16(record.param)))
            fetches << quint32(quint16(record.param));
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
