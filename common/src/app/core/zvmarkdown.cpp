/*
 * Converts Markdown to HTML and finds places where a long text can be cut, so that its first part
 * can be converted on its own. markdownBlocksEnd takes the nearest candidate from blocksBreak and
 * gives it up when refersAhead finds a possible link definition behind it.
 */
#include "app/core/zvmarkdown.h"

#include <cmark.h>

#include <algorithm>
#include <cstdlib>

QString markdownToHtml(const QString &markdown)
{
    const QByteArray utf8 = markdown.toUtf8();
    // cmark gets the length in UTF-8 bytes, not in QString characters. The buffer it returns
    // belongs to the caller and is released with free() once its text has been copied.
    char *html = cmark_markdown_to_html(utf8.constData(), size_t(utf8.size()), CMARK_OPT_SMART);
    if (!html)
        return QString();
    const QString result = QString::fromUtf8(html);
    std::free(html);
    return result;
}

namespace {

// Looks only at lines that begin after the first line break at or after from. In "a\n\nb" from 0,
// the empty line at 2 sets afterBlank and the "b" at 3 is returned.
qsizetype blocksBreak(QStringView markdown, qsizetype from)
{
    bool afterBlank = false;
    for (qsizetype at = markdown.indexOf(QLatin1Char('\n'), from); at >= 0;) {
        const qsizetype start = at + 1;
        const qsizetype next = markdown.indexOf(QLatin1Char('\n'), start);
        const QStringView line = markdown.mid(start, (next < 0 ? markdown.size() : next) - start);
        if (afterBlank && !line.isEmpty()) {
            // An indented line, a digit or one of these signs could continue a list or quote from
            // above, so such a line is no cut even after a blank one.
            const QChar first = line.front();
            if (!first.isSpace() && !first.isDigit() && !QStringView(u"-+*>").contains(first))
                return start;
        }
        afterBlank = line.trimmed().isEmpty();
        at = next;
    }
    return markdown.size();
}

// Whether the rest may define a link the part refers to: a reference definition holds "]:".
bool refersAhead(QStringView part, QStringView rest)
{
    if (!part.contains(QLatin1Char('[')))
        return false;
    for (qsizetype at = rest.indexOf(QLatin1Char(']')); at >= 0; at = rest.indexOf(QLatin1Char(']'), at + 1)) {
        if (rest.mid(at + 1, 1) == QLatin1String(":"))
            return true;
    }
    return false;
}

} // namespace

qsizetype markdownBlocksEnd(QStringView markdown, qsizetype from)
{
    if (from >= markdown.size())
        return markdown.size();
    const qsizetype cut = blocksBreak(markdown, std::max<qsizetype>(0, from));
    // A definition may stand anywhere later in the text. With "[a]" before the cut and "[a]: /u"
    // after it, the part alone would lose its link, so the whole text is taken. Names are not
    // compared, which may refuse a harmless cut.
    if (cut < markdown.size() && refersAhead(markdown.left(cut), markdown.mid(cut)))
        return markdown.size();
    return cut;
}
