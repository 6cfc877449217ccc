// Feeds arbitrary bytes to the component package reader: it must refuse or
// read them within its limits, and whatever it reads must parse safely.
#include "toolbox/package/componentpackage.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return true;
    }();
    (void)quiet;
    const ComponentPackage package =
        readComponentPackageData(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!package.ok)
        return 0;
    if (package.skinXml.size() > ComponentLimits::maxMemberSize ||
        package.infoXml.size() > ComponentLimits::maxMemberSize)
        abort();
    componentSkinDocument(package);
    decodeComponentPicture(package.previewPng);
    return 0;
}
