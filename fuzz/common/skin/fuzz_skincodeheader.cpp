// Feeds arbitrary text as the code of a code element: the header split, the style block and
// the JSON extraction must neither crash nor loop, and the script comes back as written.
#include "skin/elements/skinelementcode.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString code = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    if (size > 0 && data[0] & 1)
        code.prepend(QStringLiteral("/*!"));
    QString comment;
    QString script;
    SkinElementCode::getStartCommentAndJsCode(code, comment, script);
    if (!code.endsWith(script))
        std::abort();
    SkinElementCode::cssStylesText(code);
    for (const QString &text :
         { SkinElementCode::propertiesJsonText(code), SkinElementCode::variablesJsonText(code) }) {
        if (!text.isEmpty() && (!text.startsWith(QLatin1Char('{')) || !text.endsWith(QLatin1String("]}"))))
            std::abort();
    }
    return 0;
}
