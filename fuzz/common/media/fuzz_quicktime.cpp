// Feeds arbitrary bytes to the QuickTime reader, both ways of opening, then
// runs every track query, takes the media and saves into memory.
#include "media/quicktime/qtmediadataatom.h"
#include "media/quicktime/qtmovieatoms.h"
#include "media/quicktime/quicktimefile.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace {

void queries(QuickTimeFile &qt)
{
    qt.getWindowSize();
    for (QTAtomTrackContainer *t : qt.tracks()) {
        t->getTrackHeader();
        t->getTrackId();
        t->enabled();
        t->getTrackType();
        const qint64 n = t->getSampleCount();
        for (int i = -1; i < 4; ++i) {
            t->getSampleSize(i);
            t->getSampleOffset(i);
        }
        t->getSampleOffset(int(qMin<qint64>(n, std::numeric_limits<int>::max())));
        t->getSampleOffset(std::numeric_limits<int>::max());
        if (QTSampleDescriptionAtom *stsd = t->getSampleDescription()) {
            stsd->description(0);
            stsd->description(1);
            stsd->asString();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Log lines would only slow the run down.
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return true;
    }();
    (void)quiet;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    QuickTimeFile whole;
    whole.openData(bytes);
    if (whole.root()) {
        queries(whole);
        whole.decodeMediaData();
        // Never more sample bytes than the file holds.
        qint64 taken = 0;
        for (const QTMediaSample *s : whole.mediaData()->samples())
            taken += s->bytes.size();
        if (taken > bytes.size())
            abort();
        whole.saveFile(QString());
    }

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QuickTimeFile walked;
    if (walked.openMovieAtom(&buffer) == 0) {
        queries(walked);
        walked.saveFile(QString());
    }
    return 0;
}
