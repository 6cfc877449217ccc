// The information rewrite of a component package: parse "info.xml" bytes, set
// one item, serialise, and read the result back; the root must then have the
// item as a direct child.
#include "toolbox/package/componentpackage.h"

#include <QDomDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return true;
    }();
    (void)quiet;
    if (size < 1)
        return 0;
    static const char *const items[] = { "title", "author", "copyright", "description", "tags" };
    const char *item = items[data[0] % 5];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QDomDocument info;
    if (!parseComponentXml(bytes, &info))
        return 0;
    const QString text = QStringLiteral("new value");
    writeUpdateInfoItem(info, QLatin1String(item), text);
    const QByteArray written = rewrittenComponentInfo(info);
    QDomDocument back;
    if (!info.documentElement().isNull() && parseComponentXml(written, &back)) {
        if (back.documentElement().firstChildElement(QLatin1String(item)).isNull())
            abort();
    }
    return 0;
}
