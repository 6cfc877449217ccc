#include "skineditor/variables/urldroplineedit.h"

#include "system/zvsystemtools.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

UrlDropLineEdit::UrlDropLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void UrlDropLineEdit::dragEnterEvent(QDragEnterEvent *event)
{
    // Plain text is refused too: the field takes addresses only.
    if (!event->mimeData()->hasUrls())
        return;
    event->setDropAction(Qt::LinkAction);
    event->accept();
}

void UrlDropLineEdit::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data->hasUrls() || data->urls().isEmpty())
        return;
    const QUrl url = resolveMacFileUrl(data->urls().first());
    QString text = url.toString();
    if (data->hasHtml()) {
        // An image dragged from a page: its source, not the page's link.
        const QString html = data->html();
        if (html.contains(QLatin1String("img src="))) {
            const QLatin1String marker("img src=\"");
            const int found = html.indexOf(marker, 0, Qt::CaseInsensitive);
            if (found >= 0) {
                const int start = found + marker.size();
                const int end = html.indexOf(QLatin1Char('"'), start);
                text = decodeCharacterReferences(end < 0 ? html.mid(start) : html.mid(start, end - start));
            }
        }
    }
    setText(text);
    event->setDropAction(Qt::LinkAction);
    event->accept();
    emit textEdited(text);
}

QString UrlDropLineEdit::decodeCharacterReferences(const QString &attribute)
{
    if (!attribute.contains(QLatin1Char('&')))
        return attribute;
    static const QList<QPair<QLatin1String, QChar>> named = {
        { QLatin1String("amp"), QLatin1Char('&') },   { QLatin1String("lt"), QLatin1Char('<') },
        { QLatin1String("gt"), QLatin1Char('>') },    { QLatin1String("quot"), QLatin1Char('"') },
        { QLatin1String("apos"), QLatin1Char('\'') }, { QLatin1String("nbsp"), QChar(0xa0) },
    };
    QString out;
    out.reserve(attribute.size());
    int i = 0;
    while (i < attribute.size()) {
        const QChar c = attribute.at(i);
        const int semicolon = c == QLatin1Char('&') ? attribute.indexOf(QLatin1Char(';'), i + 1) : -1;
        if (semicolon < 0) {
            out.append(c);
            ++i;
            continue;
        }
        const QString name = attribute.mid(i + 1, semicolon - i - 1);
        QString decoded;
        if (name.startsWith(QLatin1Char('#'))) {
            const bool hex = name.size() > 1 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X'));
            bool ok = false;
            const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            // Control and invalid code points stay as written rather than become characters.
            if (ok && code >= 0x20 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff) && code != 0x7f)
                decoded = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        } else {
            for (const auto &entry : named) {
                if (name == entry.first) {
                    decoded = entry.second;
                    break;
                }
            }
        }
        if (decoded.isEmpty()) {
            out.append(c);
            ++i;
            continue;
        }
        out.append(decoded);
        i = semicolon + 1;
    }
    return out;
}
