// Takes the samples of a movie whose one chunk holds n samples: the media
// taking walks the tables once; asking every sample's offset, as a walk from
// the table's start does, is quadratic in n.
#include <benchmark/benchmark.h>

#include <QtEndian>

#include "media/quicktime/qtmediadataatom.h"
#include "media/quicktime/quicktimefile.h"

namespace {

// QuickTime stores its integers in big-endian order.
QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// The size field counts its own 8-byte header too: a payload of 4 bytes gives 12. The type must
// have four characters.
QByteArray atom(const char *type, const QByteArray &payload)
{
    return be32(quint32(8 + payload.size())) + QByteArray(type, 4) + payload;
}

QByteArray movie(int n)
{
    QByteArray sizes;
    for (int i = 0; i < n; ++i)
        sizes += be32(4);
    QByteArray tkhd(84, '\0');
    // In a version 0 track header the track id follows the flags and two times, at byte 12.
    qToBigEndian(quint32(1), tkhd.data() + 12);
    auto moovWith = [&](quint32 chunk) {
        // One run of n samples of duration 1, one chunk holding all n, and a common size of 0,
        // which says that a size for each sample follows.
        const QByteArray stbl = atom("stts", be32(0) + be32(1) + be32(quint32(n)) + be32(1)) +
                                atom("stsc", be32(0) + be32(1) + be32(1) + be32(quint32(n)) + be32(1)) +
                                atom("stsz", be32(0) + be32(0) + be32(quint32(n)) + sizes) +
                                atom("stco", be32(0) + be32(1) + be32(chunk));
        return atom("moov", atom("trak", atom("tkhd", tkhd) + atom("mdia", atom("minf", atom("stbl", stbl)))));
    };
    // The chunk offset always takes four bytes, so a first build with 0 gives the final size. The
    // samples start after moov and the 8-byte header of mdat.
    const int moovSize = int(moovWith(0).size());
    return moovWith(quint32(moovSize + 8)) + atom("mdat", QByteArray(4 * n, 'x'));
}

// Drops all Qt messages, so that logging is not timed. The handler stays for the rest of the
// process.
void quiet()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

void BM_DecodeMediaData(benchmark::State &state)
{
    quiet();
    const QByteArray bytes = movie(int(state.range(0)));
    for (auto _ : state) {
        // A new object each time, so opening the data is timed as well.
        QuickTimeFile qt;
        qt.openData(bytes);
        qt.decodeMediaData();
        benchmark::DoNotOptimize(qt.mediaData()->samples().size());
    }
}
BENCHMARK(BM_DecodeMediaData)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_OffsetPerSample(benchmark::State &state)
{
    quiet();
    const int n = int(state.range(0));
    const QByteArray bytes = movie(n);
    QuickTimeFile qt;
    qt.openData(bytes);
    // Opened once outside the loop, so just the offset lookups are timed.
    QTAtomTrackContainer *track = qt.tracks().first();
    for (auto _ : state) {
        qint64 sum = 0;
        for (int i = 0; i < n; ++i)
            sum += track->getSampleOffset(i);
        benchmark::DoNotOptimize(sum);
    }
}
// With ten times the samples, linear work takes about 10 times as long and quadratic work about
// 100 times.
BENCHMARK(BM_OffsetPerSample)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
