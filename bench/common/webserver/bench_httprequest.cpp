// Reading a typical browser request head, and the per-request pages.
#include "webserver/zvhttprequest.h"
#include "webserver/zvwebpages.h"

#include <benchmark/benchmark.h>

namespace {

// Two independent timings run by the library's stock main. One feeds the fixed request head below
// to a request object and resolves its byte range; the other passes a page of about 20 KB through
// the live reload injection.
const QByteArray browserHead =
    "GET /qJmYW8C5~1/images/c12_r3.jpg?v=2 HTTP/1.1\r\n"
    "Host: localhost:8080\r\n"
    "Connection: keep-alive\r\n"
    "User-Agent: Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36\r\n"
    "Accept: image/avif,image/webp,image/apng,image/svg+xml,image/*,*/*;q=0.8\r\n"
    "Referer: http://localhost:8080/qJmYW8C5~1/index.html\r\n"
    "Accept-Encoding: gzip, deflate, br\r\n"
    "Accept-Language: en-US,en;q=0.9\r\n"
    "Range: bytes=1000-\r\n"
    "\r\n";

void BM_ParseRequestHead(benchmark::State &state)
{
    for (auto _ : state) {
        // Made inside the loop, so its construction is timed with the parsing.
        ZvHttpRequest request;
        request.addLines(browserHead);
        qint64 start = 0;
        qint64 end = 0;
        // The head asks for bytes=1000-, which in HTTP means 1000 to 99999 of a 100000-byte body.
        benchmark::DoNotOptimize(request.range().resolve(100000, &start, &end));
    }
}
BENCHMARK(BM_ParseRequestHead);

void BM_InjectLiveReload(benchmark::State &state)
{
    // Built before the loop, so putting the page together is not timed.
    const QByteArray page =
        "<!DOCTYPE html><html><head><title>x</title></head><body>" + QByteArray(20000, 'x') + "</body></html>";
    for (auto _ : state)
        benchmark::DoNotOptimize(ZvWebPages::injectWebSocketCode("qJmYW8C5", page, 4711));
}
BENCHMARK(BM_InjectLiveReload);

} // namespace

BENCHMARK_MAIN();
