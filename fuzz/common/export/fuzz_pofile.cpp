// Feeds arbitrary bytes to the translation catalogue reader and the language lookup.
#include "export/translations/zvpofile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const QString text = decodePoBytes(bytes);
    const ZvPhraseMap phrases = parsePoText(text);
    for (auto it = phrases.cbegin(); it != phrases.cend(); ++it)
        descapePo(QString::fromUtf8(escapePo(it.key())));
    getLanguageFromPOFile(text, QStringLiteral("fuzz_FZ.po"));
    return 0;
}
