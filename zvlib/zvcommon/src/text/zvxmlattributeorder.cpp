/*
 * Puts the attributes of XML start tags into name order in one forward pass, with one template
 * serving both QString and QByteArray. The scan moves from one '<' to the next, steps over
 * comments, CDATA, processing instructions, declarations and end tags, and records attribute
 * positions in start tags. Output is built only once a tag turns out to be out of order; the
 * stretches between reordered runs are then copied in bulk.
 */
#include "zvxmlattributeorder.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

template <typename Text> struct Scan
{
    using Char = typename Text::value_type;

    struct Attribute
    {
        qsizetype start; // first character of the name
        qsizetype end;   // one past the closing quote
        qsizetype nameEnd;
    };

    const Text &text;
    // Raw view of text, which is itself held by reference: the source must stay alive and
    // unmodified until run() returns.
    const Char *d;
    qsizetype n;

    explicit Scan(const Text &t)
        : text(t)
        , d(t.constData())
        , n(t.size())
    {
    }

    static Char ch(char c) { return Char(c); }

    // UTF-8 bytes compare unsigned, so that names sort by code point.
    static bool lessChar(Char a, Char b) { return a < b; }

    static bool space(Char c) { return c == ch(' ') || c == ch('\t') || c == ch('\n') || c == ch('\r'); }

    // Index one past the first occurrence of `end` at or after `from`, or n.
    qsizetype skipPast(qsizetype from, const char *end) const
    {
        const qsizetype len = qsizetype(qstrlen(end));
        for (qsizetype i = from; i + len <= n; ++i) {
            qsizetype k = 0;
            while (k < len && d[i + k] == ch(end[k]))
                ++k;
            if (k == len)
                return i + len;
        }
        // An unterminated construct yields n, which ends the loop in run() and leaves that tail as
        // it was.
        return n;
    }

    bool startsWith(qsizetype at, const char *prefix) const
    {
        for (qsizetype k = 0; prefix[k]; ++k) {
            if (at + k >= n || d[at + k] != ch(prefix[k]))
                return false;
        }
        return true;
    }

    Text run()
    {
        Text out;
        qsizetype copied = 0; // text before this index is already in `out` (when it is used)
        bool changed = false;
        QVarLengthArray<Attribute, 16> attributes;
        qsizetype i = 0;
        while (i < n) {
            if (d[i] != ch('<')) {
                ++i;
                continue;
            }
            // Comments and CDATA have to be tested before the '!' case further down, which stops
            // at the first '>' and would resume in the middle of a comment that contains one.
            if (startsWith(i, "<!--")) {
                i = skipPast(i + 4, "-->");
                continue;
            }
            if (startsWith(i, "<![CDATA[")) {
                i = skipPast(i + 9, "]]>");
                continue;
            }
            if (startsWith(i, "<?")) {
                i = skipPast(i + 2, "?>");
                continue;
            }
            if (i + 1 < n && (d[i + 1] == ch('/') || d[i + 1] == ch('!'))) {
                i = skipPast(i + 1, ">");
                continue;
            }
            // A start tag: its name, then name="value" pairs.
            qsizetype j = i + 1;
            while (j < n && !space(d[j]) && d[j] != ch('>') && d[j] != ch('/'))
                ++j;
            attributes.clear();
            bool sound = true;
            for (;;) {
                while (j < n && space(d[j]))
                    ++j;
                if (j >= n || d[j] == ch('>') || d[j] == ch('/'))
                    break;
                Attribute a{ j, 0, 0 };
                while (j < n && d[j] != ch('=') && !space(d[j]) && d[j] != ch('>'))
                    ++j;
                a.nameEnd = j;
                // The quote must follow the equals sign directly, so a='1' or a = "1" counts as
                // unsound. The j + 1 test comes first so that neither read passes the end.
                if (j + 1 >= n || d[j] != ch('=') || d[j + 1] != ch('"')) {
                    sound = false;
                    break;
                }
                j += 2;
                // Only the closing quote ends a value, so a '>' or '/' inside it is not taken for
                // the end of the tag.
                while (j < n && d[j] != ch('"'))
                    ++j;
                if (j >= n) {
                    sound = false;
                    break;
                }
                a.end = ++j;
                attributes.append(a);
            }
            if (!sound) {
                // Not the DOM's own form: leave the rest as it is.
                break;
            }
            if (attributes.size() > 1) {
                auto less = [this](const Attribute &a, const Attribute &b) {
                    return std::lexicographical_compare(d + a.start, d + a.nameEnd, d + b.start, d + b.nameEnd,
                                                        lessChar);
                };
                if (!std::is_sorted(attributes.begin(), attributes.end(), less)) {
                    if (!changed) {
                        out.reserve(n);
                        changed = true;
                    }
                    // Say the text opens with tag a, with z="1" at 3 up to 8 and b="2" at 9 up to
                    // 14: characters 0 to 2 are copied, then b="2" z="1", and copied becomes 14,
                    // where the rest of the tag resumes.
                    const qsizetype first = attributes.front().start;
                    out.append(d + copied, first - copied);
                    // Sorted as a copy because attributes must keep document order: its last entry
                    // marks where copying resumes. The sort is stable, so equal names keep their
                    // relative order.
                    QVarLengthArray<Attribute, 16> sorted = attributes;
                    std::stable_sort(sorted.begin(), sorted.end(), less);
                    for (qsizetype k = 0; k < sorted.size(); ++k) {
                        if (k > 0)
                            out.append(ch(' '));
                        out.append(d + sorted[k].start, sorted[k].end - sorted[k].start);
                    }
                    copied = attributes.back().end;
                }
            }
            i = j;
        }
        if (!changed)
            return text;
        // Also reached after an unsound tag: tags reordered before it stay reordered, and
        // everything from copied on is appended verbatim.
        out.append(d + copied, n - copied);
        return out;
    }
};

// Both specialisations must stand before the two functions below, whose calls instantiate run()
// and with it ch() and lessChar().
template <> QChar Scan<QString>::ch(char c) { return QLatin1Char(c); }
template <> bool Scan<QByteArray>::lessChar(char a, char b) { return uchar(a) < uchar(b); }

} // namespace

QString zvSortXmlAttributes(const QString &xml) { return Scan<QString>(xml).run(); }

QByteArray zvSortXmlAttributes(const QByteArray &xml) { return Scan<QByteArray>(xml).run(); }
