#pragma once

#include <QString>

// CommonMark to HTML with smart punctuation. Raw HTML comes out as
// "<!-- raw HTML omitted -->" and links with unsafe schemes are emptied.
QString markdownToHtml(const QString &markdown);
