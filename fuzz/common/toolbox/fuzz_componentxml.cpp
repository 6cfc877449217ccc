// Writes the input as "info.xml" and "component.xml" of a new component package, as the toolbox
// does, and reads the package back: it must come back whole, its information read from the XML
// and the skin XML parsed as the reader parses it.
#include "fuzzmaxlen.h"
#include "toolbox/package/componentpackage.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

ZV_FUZZ_MAX_LEN(65536)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir *folder = [] {
        static int argc = 1;
        static char name[] = "fuzzer";
        static char *argv[] = { name, nullptr };
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        new QCoreApplication(argc, argv);
        return new QTemporaryDir;
    }();
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = folder->filePath(QStringLiteral("fuzz.zvskc"));
    if (writeNewComponentPackage(path, xml, QImage(), xml) != 0)
        abort();
    const ComponentPackage package = readComponentPackage(path);
    if (!package.ok || package.infoXml != xml || package.skinXml != xml)
        abort();
    QDomDocument direct;
    const bool parsed = parseComponentXml(xml, &direct);
    if (componentSkinDocument(package).isNull() == parsed)
        abort();
    if (!parsed && !(package.title.isEmpty() && package.author.isEmpty() && package.tags.isEmpty()))
        abort(); // information from XML that does not parse
    return 0;
}
