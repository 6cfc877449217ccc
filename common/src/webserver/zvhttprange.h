#pragma once

#include <QByteArray>
#include <QtGlobal>

// One byte range of a "Range: bytes=..." request line, resolved against the content's length.
class ZvHttpRange
{
public:
    enum Status { Whole = 200, Partial = 206, Unsatisfiable = 416 };

    // The value after "bytes=": "first-last", "first-" or "-suffix". A list of ranges or
    // text that is not a range gives no range (the whole content is sent); a last byte before the
    // first gives a range that nothing satisfies.
    static ZvHttpRange parse(const QByteArray &spec);

    bool isSet() const { return m_first >= 0 || m_suffix >= 0; }
    // Whole: start 0, end length-1; Partial: the inclusive bytes to send; Unsatisfiable: nothing.
    Status resolve(qint64 length, qint64 *start, qint64 *end) const;

    qint64 first() const { return m_first; }
    qint64 last() const { return m_last; }
    qint64 suffix() const { return m_suffix; }

private:
    qint64 m_first = -1;  // -1: none, or a suffix range
    qint64 m_last = -1;   // -1: up to the last byte
    qint64 m_suffix = -1; // "-N": the last N bytes
    bool m_reversed = false;
};
