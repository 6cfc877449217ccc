/*
 * Builds the mdat atom's bytes from the samples it owns: an 8-byte header, then the sample bytes
 * in list order. Sorting changes that layout, so sortSamples has to run before getData if samples
 * are to be written by source offset.
 */
#include "media/quicktime/qtmediadataatom.h"

#include <algorithm>

bool mediaSampleLessThan(const QTMediaSample *a, const QTMediaSample *b) { return a->sourceOffset < b->sourceOffset; }

QTMediaDataAtom::QTMediaDataAtom()
{
    setType(str2qType("mdat"));
    setSize(8);
}

QTMediaDataAtom::~QTMediaDataAtom() { qDeleteAll(m_samples); }

QByteArray QTMediaDataAtom::getData()
{
    qint64 total = 8;
    for (const QTMediaSample *s : std::as_const(m_samples))
        total += s->bytes.size();
    m_data.truncate(8);
    if (m_data.size() < 8)
        setSize(8);
    m_data.reserve(qsizetype(total));
    for (const QTMediaSample *s : std::as_const(m_samples))
        m_data += s->bytes;
    m_size = quint32(m_data.size());
    writeUInt32(0, m_size);
    writeUInt32(4, str2qType("mdat"));
    return m_data;
}

QTMediaSample *QTMediaDataAtom::getSample(int trackId, int index) const
{
    for (QTMediaSample *s : m_samples) {
        if (s->trackId == trackId && s->index == index)
            return s;
    }
    return nullptr;
}

// The sort is stable, so samples with equal sourceOffset keep the order they had in the list.
void QTMediaDataAtom::sortSamples() { std::stable_sort(m_samples.begin(), m_samples.end(), mediaSampleLessThan); }
