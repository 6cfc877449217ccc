#pragma once

#include <QString>

// CommonMark to HTML with smart punctuation. Raw HTML comes out as
// "<!-- raw HTML omitted -->" and links with unsafe schemes are emptied.
QString markdownToHtml(const QString &markdown);

// Where a Markdown text can be cut, at or after from, so that the blocks before the cut read as
// in the whole text: after a blank line, before a line at the margin that cannot carry on a
// list or a quote, and only where nothing after it may define a link the part refers to. The
// text's length where there is no such place.
qsizetype markdownBlocksEnd(QStringView markdown, qsizetype from);
