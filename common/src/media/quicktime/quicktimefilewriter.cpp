// The writing half of QuickTimeFile: new movies and tracks, media taken
// into memory, sample tables laid out from it, user data, saving.
#include "media/quicktime/quicktimefile.h"
#include "media/zvmedialog.h"
#include "system/zvcheckedfile.h"

#include "media/quicktime/qtmediadataatom.h"
#include "media/quicktime/qtmovieatoms.h"

#include <QDebug>
#include <QHash>
#include <QTextCodec>

namespace {

quint32 code(const char *type) { return str2qType(type); }

// A null container gives null, so a lookup can follow one that failed. An atom that has the type
// but was built as another class also comes back as null, so callers need just one check.
template <class Atom> Atom *find(QTAtomContainer *in, const char *type)
{
    return in ? dynamic_cast<Atom *>(in->findAtom(code(type), true)) : nullptr;
}

QTAtomContainer *container(const char *type)
{
    auto *c = new QTAtomContainer;
    c->setType(code(type));
    return c;
}

// A handler with an empty name.
QTHdlrAtom *handlerAtom(const char *component, const char *subtype)
{
    auto *h = new QTHdlrAtom;
    h->writeUInt32(12, code(component));
    h->writeUInt32(16, code(subtype));
    return h;
}

// Steps through a track's samples in order, one chunk at a time, with the
// positions getSampleOffset gives, without walking the tables from the start.
class SampleCursor
{
public:
    // The cursor is valid only when all three tables exist and each has at least one entry. The
    // other members may be used only while valid() holds: size() reads m_stsz without checking it.
    explicit SampleCursor(QTAtomTrackContainer *track)
        : m_stsc(find<QTSampleChunkAtom>(track, "stsc"))
        , m_stsz(find<QTSampleSizeAtom>(track, "stsz"))
        , m_stco(find<QTChunkOffsetAtom>(track, "stco"))
    {
        if (!m_stsc || !m_stsz || !m_stco)
            return;
        // A common size other than zero means the table holds no per-sample sizes, so the count
        // comes from the header field. Otherwise it comes from the entries that are present, which
        // keeps size() within the table.
        m_common = m_stsz->readUInt32(12);
        m_sizes = m_common != 0 ? qint64(m_stsz->readUInt32(16)) : qtEntriesPresent(m_stsz, 16, 20, 4);
        m_chunks = qtEntriesPresent(m_stco, 12, 16, 4);
        m_entries = qtEntriesPresent(m_stsc, 12, 16, 12);
        if (m_sizes < 1 || m_chunks < 1 || m_entries < 1)
            return;
        m_perChunk = m_stsc->readUInt32(20);
        if (m_perChunk == 0)
            return;
        m_offset = m_stco->readUInt32(16);
        m_valid = true;
    }

    bool valid() const { return m_valid; }
    qint64 offset() const { return m_offset; }
    qint64 size() const { return m_common != 0 ? qint64(m_common) : qint64(m_stsz->readUInt32(int(20 + 4 * m_index))); }

    // Moves to the following sample; false means there is none, and the cursor stays invalid from
    // then on. Example: with stsc entries (first chunk 1, 3 samples) and (first chunk 3, 1
    // sample), samples 0-2 lie in chunk 1, 3-5 in chunk 2 and 6 in chunk 3.
    bool next()
    {
        if (!m_valid)
            return false;
        // Samples of a chunk lie end to end. The size must be added before the index moves,
        // because size() reads the entry at m_index.
        m_offset += size();
        ++m_index;
        if (m_index >= m_sizes)
            return m_valid = false;
        if (++m_inChunk >= m_perChunk) {
            // m_chunk still names the chunk just finished, hence the + 1. In the example above,
            // leaving chunk 1 compares 3 with 2 and keeps 3 samples per chunk; leaving chunk 2
            // compares 3 with 3 and switches to 1.
            if (m_entry + 1 < m_entries && m_stsc->readUInt32(int(16 + 12 * (m_entry + 1))) == m_chunk + 1) {
                m_perChunk = m_stsc->readUInt32(int(20 + 12 * (m_entry + 1)));
                ++m_entry;
            }
            ++m_chunk;
            if (m_perChunk == 0 || m_chunk > m_chunks)
                return m_valid = false;
            m_inChunk = 0;
            // Chunk numbers start at 1 but table positions at 0. The offset is read afresh because
            // chunks need not follow each other in the file.
            m_offset = m_stco->readUInt32(int(16 + 4 * (m_chunk - 1)));
        }
        return true;
    }

private:
    QTSampleChunkAtom *m_stsc;
    QTSampleSizeAtom *m_stsz;
    QTChunkOffsetAtom *m_stco;
    bool m_valid = false;
    quint32 m_common = 0;
    qint64 m_sizes = 0;
    qint64 m_chunks = 0;
    qint64 m_entries = 0;
    qint64 m_index = 0;
    // Counted from 1, as the stsc entries number their chunks; the sample, entry and in-chunk
    // counters start at 0.
    qint64 m_chunk = 1;
    qint64 m_entry = 0;
    qint64 m_perChunk = 0;
    qint64 m_inChunk = 0;
    qint64 m_offset = 0;
};

} // namespace

// Replaces whatever tree was held, so atom and track pointers taken from it earlier must not be
// used afterwards. The two flags are set so that saveFile does not try to take media out of file
// bytes that no longer exist.
void QuickTimeFile::createEmptyMovie()
{
    m_fileBytes.clear();
    delete m_root;
    m_root = new QTAtomContainer;
    m_tracks.clear();
    m_opened = false;
    m_mediaTaken = true;

    QTAtomContainer *moov = container("moov");
    auto *mvhd = new QTMovieHeaderAtom;
    const quint32 now = qtCurrentTime();
    mvhd->writeUInt32(12, now);
    mvhd->writeUInt32(16, now);
    // The scale is copied here, so setTimeScale has to come before this call to reach the header.
    // At the default 60 units a second, the duration of 3600 below is one minute.
    mvhd->writeUInt32(20, quint32(m_timeScale));
    mvhd->writeUInt32(24, 3600);
    mvhd->writeUInt32(28, 0x00001000);
    mvhd->writeUInt16(32, 0x0100);
    // The three matrix entries on the diagonal are each 1.0, which leaves the picture unmoved and
    // unscaled. The first two have 16 fraction bits, the third has 30, hence 0x40000000.
    mvhd->writeUInt32(44, 0x00010000);
    mvhd->writeUInt32(60, 0x00010000);
    mvhd->writeUInt32(76, 0x40000000);
    mvhd->writeUInt32(80, 3600);
    mvhd->writeUInt32(84, 3600);
    mvhd->writeUInt32(92, 3600);
    // The next free track id. Like the duration at 24, it is only a starting value:
    // updateTracksWithMediaSampleData writes both from the real tracks when the movie is saved.
    mvhd->writeUInt32(104, 5);
    moov->addChild(mvhd);
    m_root->addChild(moov);

    m_mediaData = new QTMediaDataAtom;
    m_root->addChild(m_mediaData);
}

// The caller owns the result until it is added to a container. The time, chunk, size and offset
// tables stay as constructed; updateTracksWithMediaSampleData fills them once the samples are
// known.
QTAtomContainer *QuickTimeFile::createSampleTableAtom()
{
    QTAtomContainer *stbl = container("stbl");
    auto *stsd = new QTSampleDescriptionAtom;
    // 16 bytes up to the first entry plus one bare 16-byte entry, whose own size is written at 16
    // and whose data reference index is at 30.
    stsd->setSize(32);
    stsd->writeUInt32(12, 1);
    stsd->writeUInt32(16, 16);
    stsd->writeUInt16(30, 1);
    stbl->addChild(stsd);
    stbl->addChild(new QTTimeSampleAtom);
    stbl->addChild(new QTSampleChunkAtom);
    stbl->addChild(new QTSampleSizeAtom);
    stbl->addChild(new QTChunkOffsetAtom);
    return stbl;
}

// Builds the whole atom tree of a track without samples and hangs it into the movie last, so a
// failure leaves the movie as it was. Format 0 is JPEG and 2 is PNG; another value leaves the bare
// entry from createSampleTableAtom. Returns the new id, 1 in a movie without tracks, or -1 when
// there is no moov.
int QuickTimeFile::addVideoTrack(quint32 duration, int width, int height, int format)
{
    const int id = getLastTrackId() + 1;
    const quint32 now = qtCurrentTime();
    auto *trak = new QTAtomTrackContainer;

    auto *tkhd = new QTTrackHeaderAtom;
    tkhd->writeUInt24(9, 0x00000F);
    tkhd->writeUInt32(12, now);
    tkhd->writeUInt32(16, now);
    tkhd->writeUInt32(20, quint32(id));
    tkhd->writeUInt32(28, duration);
    tkhd->writeUInt16(44, 0x0100);
    tkhd->writeUInt32(48, 0x00010000);
    tkhd->writeUInt32(64, 0x00010000);
    tkhd->writeUInt32(80, 0x40000000);
    tkhd->writeFixed(84, float(width));
    tkhd->writeFixed(88, float(height));
    trak->addChild(tkhd);

    QTAtomContainer *edts = container("edts");
    auto *elst = new QTEditListAtom;
    // 16 bytes up to the first entry plus one 12-byte entry: the full duration, from media time 0,
    // at rate 1.0.
    elst->setSize(28);
    elst->writeUInt32(12, 1);
    elst->writeUInt32(16, duration);
    elst->writeUInt32(20, 0);
    elst->writeUInt32(24, 0x00010000);
    edts->addChild(elst);
    trak->addChild(edts);

    QTAtomContainer *mdia = container("mdia");
    auto *mdhd = new QTMediaHeaderAtom;
    mdhd->writeUInt32(12, now);
    mdhd->writeUInt32(16, now);
    mdhd->writeUInt32(20, quint32(m_timeScale));
    // The track header and the media header get the same number, which fits because both the movie
    // and this media use m_timeScale. The sample durations are later derived from this field.
    mdhd->writeUInt32(24, duration);
    mdia->addChild(mdhd);
    mdia->addChild(handlerAtom("mhlr", "vide"));

    QTAtomContainer *minf = container("minf");
    auto *vmhd = new QTVideoMediaInformationHeaderAtom;
    vmhd->writeUInt16(12, 0x0040);
    vmhd->writeUInt48(14, 0xFFFFFFFFFFFFULL);
    minf->addChild(vmhd);
    minf->addChild(handlerAtom("dhlr", "alis"));
    QTAtomContainer *dinf = container("dinf");
    auto *dref = new QTDataReferenceAtom;
    dref->setSize(28);
    dref->writeUInt32(12, 1);
    dref->writeUInt32(16, 12);
    dref->writeUInt32(20, code("alis"));
    dref->writeUInt24(25, 1); // the data is in this file
    dinf->addChild(dref);
    minf->addChild(dinf);

    QTAtomContainer *stbl = createSampleTableAtom();
    auto *stsd = find<QTSampleDescriptionAtom>(stbl, "stsd");
    // Positions here count from behind the 16 general bytes of a description entry, the same part
    // decodeMediaData cuts off when it reads one back.
    QTImageDescriptionAtom description;
    description.writeUInt32(4, code("appl"));
    description.writeUInt32(12, 512);
    description.writeUInt16(16, quint16(width));
    description.writeUInt16(18, quint16(height));
    description.writeFixed(20, 72.0f);
    description.writeFixed(24, 72.0f);
    description.writeUInt16(32, 1);
    // -1 as a 16-bit value: the description has no colour table.
    description.writeUInt16(68, 0xFFFF);
    quint32 dataFormat = 0;
    if (format == 2) {
        description.writeUInt16(66, 8);
        description.setName("PNG");
        dataFormat = code("png ");
    } else if (format == 0) {
        description.writeUInt16(66, 24);
        description.setName("Photo - JPEG");
        dataFormat = code("jpeg");
    }
    if (dataFormat != 0) {
        stsd->setDescription(0, description.getData());
        stsd->setDescriptionFormat(0, dataFormat);
    }
    // Data references are numbered from 1, so this is the one dref entry made above.
    stsd->setDescriptionRef(0, 1);
    minf->addChild(stbl);
    mdia->addChild(minf);
    trak->addChild(mdia);

    const int result = appendTrack(trak);
    if (result < 0)
        delete trak; // nothing else holds it
    return result;
}

// On success the movie owns the track; on -1 it stays with the caller. Ids are not checked for
// duplicates, so the caller has to pick a free one, as addVideoTrack does.
int QuickTimeFile::appendTrack(QTAtomTrackContainer *track)
{
    auto *moov = m_root ? dynamic_cast<QTAtomContainer *>(m_root->findAtom(code("moov"), true)) : nullptr;
    if (!moov || !track)
        return -1;
    QList<QTAtomData *> &children = moov->children();
    // The track goes behind the last one, or behind the first child when there is none, which in a
    // new movie is the mvhd. Example: mvhd, trak, trak, udta gives position 3, before the udta.
    int at = children.isEmpty() ? 0 : 1;
    for (int i = 0; i < children.size(); ++i) {
        if (children.at(i)->qtype() == code("trak"))
            at = i + 1;
    }
    track->setParent(moov);
    children.insert(at, track);
    m_tracks.append(track);
    return track->getTrackId();
}

// Swaps in the track for the one with the same id, at the same place among the movie's children
// and in m_tracks. The old track is deleted, so pointers to it or to its atoms end here.
int QuickTimeFile::replaceTrack(QTAtomTrackContainer *track)
{
    auto *moov = m_root ? dynamic_cast<QTAtomContainer *>(m_root->findAtom(code("moov"), true)) : nullptr;
    if (!moov || !track)
        return -1;
    track->setParent(moov);
    const int id = track->getTrackId();
    QList<QTAtomData *> &children = moov->children();
    for (int i = 0; i < children.size(); ++i) {
        auto *old = dynamic_cast<QTAtomTrackContainer *>(children.at(i));
        if (!old || old->getTrackId() != id)
            continue;
        // The track is already in place; going on would delete the very object being put in.
        if (old == track)
            break;
        const int listed = m_tracks.indexOf(old);
        // The list is changed before the delete, so it does not keep a pointer to the old track.
        if (listed >= 0)
            m_tracks[listed] = track;
        children[i] = track;
        delete old;
        break;
    }
    return 0;
}

// Gives 0 when there are no tracks, which makes the first id handed out 1.
int QuickTimeFile::getLastTrackId()
{
    int last = 0;
    for (QTAtomTrackContainer *t : std::as_const(m_tracks))
        last = qMax(last, t->getTrackId());
    return last;
}

// Lays out the sample tables with offsets counted from the start of the media, then moves them to
// file positions. With an empty name all of this still happens and the result is left in
// fileBytes(), though -99 is returned. Saving again works because the offsets are rebuilt from
// zero each time.
int QuickTimeFile::saveFile(QString fileName)
{
    if (!m_root)
        return -2;
    // Tables of an opened movie point into its media: take the media first,
    // or the media data atom would be written empty.
    if (m_opened && !m_mediaTaken)
        decodeMediaData();

    if (QTAtomData *unused = m_root->findAtom(code("free"), true)) {
        // Only a free atom directly under the root is dropped; one found deeper stays. It leaves
        // the child list before it is deleted so that the tree holds no dead pointer.
        if (unused->parent() == m_root) {
            m_root->children().removeOne(unused);
            delete unused;
        }
    }
    updateTracksWithMediaSampleData();
    QByteArray bytes = m_root->getData();
    if (m_mediaData) {
        // The media's position depends on the size of everything before it, so the tree is put
        // together once to learn it and again with the final offsets. Shifting alters values but
        // no sizes, so the position still holds the second time.
        changeAllChunkOffsets(m_mediaData->offset());
        bytes = m_root->getData();
    }
    // The root is only a holder in memory; its own 8-byte header does not belong in the file.
    bytes.remove(0, 8);
    // Kept together with the new tables, whose offsets are positions in exactly these bytes;
    // getSampleDataFromFile depends on the two matching.
    m_fileBytes = bytes;
    if (fileName.isEmpty())
        return -99;

    if (const ZvResult<> written = ZvCheckedFile::writeFile(fileName, bytes); !written) {
        qCWarning(zvMediaLog).noquote() << written.error();
        return -1;
    }
    return 0;
}

// Places all samples end to end in the order of the media list and rewrites each track's tables to
// one sample per chunk. Offsets count from the start of the media, so changeAllChunkOffsets must
// follow before the file is written. Sample indices of a track have to run from 0 without gaps, as
// the tables are filled by looking up 0 to n - 1.
void QuickTimeFile::updateTracksWithMediaSampleData()
{
    if (!m_mediaData)
        return;
    QHash<QPair<int, int>, QTMediaSample *> byIndex;
    QHash<int, int> perTrack;
    QHash<int, QTMediaSample *> anyOfTrack;
    int position = 0;
    for (QTMediaSample *s : m_mediaData->samples()) {
        s->offset = position;
        position += int(s->bytes.size());
        // The first sample with a given track and index wins: the lookup returns the one already
        // stored, or this one if there is none.
        byIndex.insert({ s->trackId, s->index }, byIndex.value({ s->trackId, s->index }, s));
        ++perTrack[s->trackId];
        if (!anyOfTrack.contains(s->trackId))
            anyOfTrack.insert(s->trackId, s);
    }

    quint32 longest = 0;
    int largestId = 0;
    for (QTAtomTrackContainer *track : std::as_const(m_tracks)) {
        const int id = track->getTrackId();
        QTTrackHeaderAtom *tkhd = track->getTrackHeader();
        const quint32 duration = tkhd ? tkhd->readUInt32(28) : 0;
        const int n = perTrack.value(id);
        // Taken before the tables are checked, so a track that is skipped below still counts for
        // the movie's duration and next id.
        longest = qMax(longest, duration);
        largestId = qMax(largestId, id);
        auto *stco = find<QTChunkOffsetAtom>(track, "stco");
        auto *stsz = find<QTSampleSizeAtom>(track, "stsz");
        auto *stsc = find<QTSampleChunkAtom>(track, "stsc");
        auto *stts = find<QTTimeSampleAtom>(track, "stts");
        if (!stco || !stsz || !stsc || !stts)
            continue;

        // Timing is in the media's time scale; a table that already counts
        // every sample keeps its own (possibly varying) durations.
        if (track->getSampleCount() != n || qtEntriesPresent(stts, 12, 16, 8) != stts->readUInt32(12)) {
            auto *mdhd = find<QTMediaHeaderAtom>(track, "mdhd");
            const quint32 mediaDuration = mdhd ? mdhd->readUInt32(24) : duration;
            // One entry for all samples: 16 bytes plus a count and a duration of 4 bytes each. A
            // media duration of 3600 with 24 samples gives 150 each; the division rounds down, and
            // no samples gives 0 rather than a division by zero.
            stts->setSize(24);
            stts->writeUInt32(12, 1);
            stts->writeUInt32(16, quint32(n));
            stts->writeUInt32(20, n != 0 ? mediaDuration / quint32(n) : 0);
        }
        stco->setSize(16 + 4 * n);
        stco->writeUInt32(12, quint32(n));
        stsz->setSize(20 + 4 * n);
        // Zero as the common size says that each sample has its own entry from 20 on.
        stsz->writeUInt32(12, 0);
        stsz->writeUInt32(16, quint32(n));
        // A single 12-byte entry starting at chunk 1 holds for all later chunks too, so it need
        // not grow with n.
        stsc->setSize(28);
        stsc->writeUInt32(12, 1);
        stsc->writeUInt32(16, 1);
        stsc->writeUInt32(20, 1);
        stsc->writeUInt32(24, 1);
        for (int j = 0; j < n; ++j) {
            if (QTMediaSample *s = byIndex.value({ id, j })) {
                stsz->writeUInt32(20 + 4 * j, quint32(s->bytes.size()));
                stco->writeUInt32(16 + 4 * j, quint32(s->offset));
            }
        }
        // A lone sample is stored as the common size, with no entries behind it. SampleCursor then
        // takes the count from the header field at 16.
        if (n == 1) {
            stsz->writeUInt32(12, quint32(anyOfTrack.value(id)->bytes.size()));
            stsz->setSize(20);
        }
    }
    if (auto *mvhd = find<QTMovieHeaderAtom>(m_root, "mvhd")) {
        mvhd->writeUInt32(24, longest);
        mvhd->writeUInt32(104, quint32(largestId + 1));
    }
}

// Adds delta to whatever is there, so each call shifts again and calls must be paired with the
// state of the tables: down to media positions in decodeMediaData, up to file positions in
// saveFile.
void QuickTimeFile::changeAllChunkOffsets(int delta)
{
    for (QTAtomTrackContainer *track : std::as_const(m_tracks)) {
        auto *stco = find<QTChunkOffsetAtom>(track, "stco");
        if (!stco)
            continue;
        const qint64 n = qtEntriesPresent(stco, 12, 16, 4);
        for (qint64 e = 0; e < n; ++e) {
            const int at = int(16 + 4 * e);
            // The sum is unsigned, so a negative delta wraps to the right result: 1000 with a
            // delta of -48 becomes 952.
            stco->writeUInt32(at, stco->readUInt32(at) + quint32(delta));
        }
    }
}

// Turns an opened movie into one whose samples are in memory and whose chunk offsets count from
// the media's start. Meant to run once per opened movie: a second run would read the shifted
// offsets as file positions and shift them again. saveFile checks m_mediaTaken for this reason.
void QuickTimeFile::decodeMediaData()
{
    if (!m_root)
        return;
    m_mediaData = dynamic_cast<QTMediaDataAtom *>(m_root->findAtom(code("mdat"), true));
    if (!m_mediaData) {
        m_mediaData = new QTMediaDataAtom;
        m_root->addChild(m_mediaData);
    }
    // Has to come before the offsets are shifted, because it uses them as positions in
    // m_fileBytes.
    populateMediaSampleData();
    for (QTAtomTrackContainer *track : std::as_const(m_tracks)) {
        qCDebug(zvMediaLog).noquote() << QStringLiteral("Track %1 Ofs: %2 TrackID: %3")
                                             .arg(track->getTrackType())
                                             .arg(track->getSampleOffset(0))
                                             .arg(track->getTrackId());
        QTSampleDescriptionAtom *stsd = track->getSampleDescription();
        if (track->getTrackType() == QLatin1String("mhlr/vide") && stsd && stsd->descriptionFormat(0) == code("jpeg")) {
            auto *description = new QTImageDescriptionAtom;
            // The entry starts at 16 with its size, and its first 16 bytes are the general part,
            // so the image description starts at 32. An entry of 86 bytes gives 70.
            description->setData(stsd->readBytes(32, int(qint64(stsd->readUInt32(16)) - 16)));
            track->setImageDescription(description);
            qCDebug(zvMediaLog).noquote() << QStringLiteral("IMG: %1").arg(description->asString());
        }
    }
    // Negated in unsigned arithmetic, which has no signed overflow: a position of 48 becomes -48.
    changeAllChunkOffsets(int(0u - quint32(m_mediaData->offset())));
    m_mediaTaken = true;
}

// Copies each track's samples out of the file bytes in table order. A track whose tables run out
// or point past the file keeps the samples taken so far, and the next track is still tried.
void QuickTimeFile::populateMediaSampleData()
{
    if (!m_mediaData || m_tracks.isEmpty())
        return;
    // Every sample is a copy of file bytes: no more than the file holds in all.
    qint64 budget = m_fileBytes.size();
    const int base = m_mediaData->offset();
    for (QTAtomTrackContainer *track : std::as_const(m_tracks)) {
        const qint64 n = qMax<qint64>(0, track->getSampleCount());
        const int id = track->getTrackId();
        SampleCursor cursor(track);
        for (qint64 i = 0; i < n; ++i) {
            if (!cursor.valid()) {
                qCWarning(zvMediaLog) << "Sample tables end before their count:" << id << i;
                break;
            }
            const qint64 offset = cursor.offset();
            const qint64 size = cursor.size();
            if (offset + size > m_fileBytes.size() || size > budget) {
                qCWarning(zvMediaLog) << "Sample beyond the file, taking ends:" << id << i;
                break;
            }
            budget -= size;
            auto *sample = new QTMediaSample;
            sample->bytes = m_fileBytes.mid(qsizetype(offset), qsizetype(size));
            sample->trackId = id;
            sample->index = int(i);
            sample->sourceOffset = int(offset - base);
            // Provisional: updateTracksWithMediaSampleData gives each sample its new place in the
            // media.
            sample->offset = sample->sourceOffset;
            m_mediaData->addSample(sample);
            // The result can be ignored, as the check at the top of the loop sees an ended cursor
            // and reports it if samples are still due.
            cursor.next();
        }
    }
}

// Correct only while the chunk offsets are file positions, that is before decodeMediaData or after
// saveFile; in between use getSampleDataFromMedia. An unknown track or an offset outside the file
// gives an empty array.
QByteArray QuickTimeFile::getSampleDataFromFile(int trackId, int index)
{
    QTAtomTrackContainer *track = findTrack(trackId);
    if (!track) {
        qCWarning(zvMediaLog).noquote() << QStringLiteral("Track %1 not found!").arg(trackId);
        return QByteArray();
    }
    const qint64 offset = track->getSampleOffset(index);
    if (offset < 0 || offset >= m_fileBytes.size())
        return QByteArray();
    // The bytes left in the file are the upper limit: at offset 900 of 1000, a sample size of 200
    // yields 100 bytes. Without a size table the whole rest is returned.
    qint64 size = m_fileBytes.size() - offset;
    if (find<QTSampleSizeAtom>(track, "stsz"))
        size = qMin(size, qMax<qint64>(0, track->getSampleSize(index)));
    return m_fileBytes.mid(qsizetype(offset), qsizetype(size));
}

QByteArray QuickTimeFile::getSampleDataFromMedia(int trackId, int index)
{
    QTMediaSample *s = m_mediaData ? m_mediaData->getSample(trackId, index) : nullptr;
    return s ? s->bytes : QByteArray();
}

QTAtomContainer *QuickTimeFile::userDataContainer()
{
    QTAtomContainer *moov = movieAtom();
    if (!moov)
        return nullptr;
    // Only direct children of the movie are looked at, because a track can carry user data of its
    // own, which must not be taken for the movie's.
    for (QTAtomData *child : moov->children()) {
        if (child->qtype() == code("udta")) {
            if (auto *udta = dynamic_cast<QTAtomContainer *>(child))
                return udta;
            break;
        }
    }
    QTAtomContainer *udta = container("udta");
    moov->addChild(udta);
    return udta;
}

// Replaces the text of the item of this type or adds the item. Empty text does not create an item,
// but it does empty an existing one, which stays with length 0.
void QuickTimeFile::setUserdata(quint32 type, QString text)
{
    QTAtomContainer *udta = userDataContainer();
    if (!udta)
        return;
    auto *item = dynamic_cast<QTUserDataAtom *>(udta->findAtom(type, true));
    if (!item) {
        if (text.isEmpty())
            return;
        item = new QTUserDataAtom;
        item->setType(type);
        udta->addChild(item);
    }
    QTextCodec *codec = QTextCodec::codecForName("Apple Roman");
    // The codec may be absent from the Qt in use; Latin-1 agrees with it for plain ASCII text.
    const QByteArray encoded = codec ? codec->fromUnicode(text) : text.toLatin1();
    QByteArray bytes(12, '\0');
    item->setData(bytes);
    item->writeUInt32(4, type);
    // The length field has 16 bits, so length and text are cut at the same 65535 bytes and
    // continue to agree.
    item->writeUInt16(8, quint16(qMin<qsizetype>(encoded.size(), 0xFFFF)));
    item->setData(item->data() + encoded.left(0xFFFF));
}

void QuickTimeFile::setNotSaveFlag(quint32 flag)
{
    QTAtomContainer *udta = userDataContainer();
    if (!udta)
        return;
    auto *item = dynamic_cast<QTNotSaveAtom *>(udta->findAtom(code("nsav"), true));
    if (!item) {
        item = new QTNotSaveAtom;
        udta->addChild(item);
    }
    item->writeUInt32(8, flag);
}

void QuickTimeFile::setController(quint32 controllerType)
{
    QTAtomContainer *udta = userDataContainer();
    if (!udta)
        return;
    QTAtomData *item = udta->findAtom(code("ctyp"), true);
    // The atom is a plain QTAtomData, so no cast to a class of its own sorts out a wrong hit as in
    // the other setters; the comparison keeps the container itself from being overwritten.
    if (!item || item == udta) {
        item = new QTAtomData;
        item->setType(code("ctyp"));
        udta->addChild(item);
    }
    // Fresh bytes for size, type and value, 4 each. This also wipes the type, so it is written
    // again below.
    item->setData(QByteArray(12, '\0'));
    item->writeUInt32(4, code("ctyp"));
    item->writeUInt32(8, controllerType);
}
