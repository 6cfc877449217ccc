/*
 * Reads one byte range from text and later fits it to a content length. parse leaves all positions
 * at -1 for text it cannot use, which resolve answers with the whole content.
 */
#include "webserver/zvhttprange.h"

#include <limits>

namespace {

constexpr qint64 Beyond = std::numeric_limits<qint64>::max();

// Decimal digits only; -1 for anything else (empty, signs, blanks). A number too long for 64 bits
// lies beyond any content, so it counts as the largest position rather than as no range.
qint64 parsePosition(const QByteArray &text)
{
    if (text.isEmpty())
        return -1;
    qint64 value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        const int digit = c - '0';
        // Tested before multiplying, so the sum cannot overflow. Once at Beyond the value stays
        // there, though a later non-digit still gives -1.
        value = value > (Beyond - digit) / 10 ? Beyond : value * 10 + digit;
    }
    return value;
}

} // namespace

ZvHttpRange ZvHttpRange::parse(const QByteArray &spec)
{
    ZvHttpRange range;
    const QByteArray text = spec.trimmed();
    const int dash = text.indexOf('-');
    if (dash < 0 || text.contains(','))
        return range;
    const QByteArray firstText = text.left(dash).trimmed();
    const QByteArray lastText = text.mid(dash + 1).trimmed();
    if (firstText.isEmpty()) {
        // "-200" is a suffix; a lone "-" gives -1 here and so no range.
        range.m_suffix = parsePosition(lastText);
        return range;
    }
    const qint64 first = parsePosition(firstText);
    if (first < 0)
        return range;
    if (lastText.isEmpty()) {
        range.m_first = first;
        return range;
    }
    const qint64 last = parsePosition(lastText);
    if (last < 0)
        return range;
    // Set for a reversed range too, so that isSet() holds and resolve reaches its m_reversed test.
    range.m_first = first;
    if (last < first) {
        range.m_reversed = true; // "5-3": names no byte at all
        return range;
    }
    range.m_last = last;
    return range;
}

ZvHttpRange::Status ZvHttpRange::resolve(qint64 length, qint64 *start, qint64 *end) const
{
    *start = 0;
    *end = length - 1;
    if (!isSet())
        return Whole;
    if (m_reversed)
        return Unsatisfiable;
    if (m_suffix >= 0) {
        // For 1000 bytes, "-200" gives 800 to 999 and "-5000" is cut to start at 0.
        if (m_suffix == 0 || length <= 0)
            return Unsatisfiable;
        *start = qMax<qint64>(0, length - m_suffix);
        return Partial;
    }
    if (m_first >= length)
        return Unsatisfiable;
    *start = m_first;
    // A last byte past the end keeps length - 1: "0-5000" of 1000 bytes sends 0 to 999.
    if (m_last >= 0 && m_last < length)
        *end = m_last;
    return Partial;
}
