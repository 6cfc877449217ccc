// Feeds arbitrary bytes to the request-head reader as a connection would deliver them,
// then resolves the range against a few content lengths and parses the rest as a form body.
#include "webserver/zvhttprequest.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    ZvHttpRequest request;
    request.addLines(bytes);
    (void)request.query();
    for (qint64 length : { qint64(0), qint64(1), qint64(1000), qint64(3) << 30 }) {
        qint64 start = 0;
        qint64 end = 0;
        const ZvHttpRange::Status status = request.range().resolve(length, &start, &end);
        if (status == ZvHttpRange::Partial && (start < 0 || end >= length || start > end))
            __builtin_trap();
    }
    (void)ZvHttpRange::parse(bytes);
    (void)ZvHttpRequest::parseForm(bytes);
    return 0;
}
