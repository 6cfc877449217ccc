#pragma once

#include "media/quicktime/qtatom.h"

// One sample of a track, held in memory for writing.
struct QTMediaSample
{
    QByteArray bytes;
    int trackId = 0;
    int index = 0;        // within its track, from 0
    int sourceOffset = 0; // where it lay in the media it came from; only its order matters
    int offset = 0;       // within the media payload as last laid out
};

bool mediaSampleLessThan(const QTMediaSample *a, const QTMediaSample *b);

// The mdat atom: written from its sample list.
class QTMediaDataAtom : public QTAtomData
{
public:
    QTMediaDataAtom();
    ~QTMediaDataAtom() override;

    QByteArray getData() override;
    void setOffset(int offset) override { m_offset = offset; }
    int offset() const { return m_offset; }

    QTMediaSample *getSample(int trackId, int index) const;
    void sortSamples();
    // Takes ownership.
    void addSample(QTMediaSample *sample) { m_samples.append(sample); }
    QList<QTMediaSample *> &samples() { return m_samples; }

private:
    int m_offset = 0;
    QList<QTMediaSample *> m_samples;
};
