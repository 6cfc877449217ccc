#include "app/core/zvmarkdown.h"

#include <cmark.h>

#include <cstdlib>

QString markdownToHtml(const QString &markdown)
{
    const QByteArray utf8 = markdown.toUtf8();
    char *html = cmark_markdown_to_html(utf8.constData(), size_t(utf8.size()), CMARK_OPT_SMART);
    if (!html)
        return QString();
    const QString result = QString::fromUtf8(html);
    std::free(html);
    return result;
}
