#include "webserver/zvhttprequest.h"

#include <QList>
#include <QUrlQuery>

namespace {

// Words of a line split at runs of blanks, carriage returns and line feeds; a leading
// blank gives an empty first word.
QList<QByteArray> words(const QByteArray& line)
{
    QList<QByteArray> out;
    int start = 0;
    const int n = line.size();
    while (start <= n) {
        int end = start;
        while (end < n && line[end] != ' ' && line[end] != '\r' && line[end] != '\n')
            ++end;
        out << line.mid(start, end - start);
        if (end >= n)
            break;
        while (end < n && (line[end] == ' ' || line[end] == '\r' || line[end] == '\n'))
            ++end;
        if (end >= n)
            break;
        start = end;
    }
    return out;
}

bool isName(const QByteArray& name, const char* expected)
{
    return qstricmp(name.constData(), expected) == 0;
}

} // namespace

ZvHttpRequest::State ZvHttpRequest::reject()
{
    m_state = Rejected;
    return m_state;
}

ZvHttpRequest::State ZvHttpRequest::addLine(const QByteArray& line)
{
    if (m_state != Reading)
        return m_state;
    m_headLength += line.size();
    if (line.size() > MaxLineLength || m_headLength > MaxHeadLength)
        return reject();
    if (line == "\r\n" || line == "\n") {
        m_state = m_method.isEmpty() ? Rejected : Complete;
        return m_state;
    }
    if (!m_sawRequestLine) {
        m_sawRequestLine = true;
        parseRequestLine(line);
        if (m_method.isEmpty())
            return reject();
        return m_state;
    }
    parseHeaderLine(line);
    return m_state;
}

ZvHttpRequest::State ZvHttpRequest::addLines(const QByteArray& text)
{
    int start = 0;
    while (start < text.size() && m_state == Reading) {
        int end = text.indexOf('\n', start);
        end = end < 0 ? text.size() : end + 1;
        addLine(text.mid(start, end - start));
        start = end;
    }
    return m_state;
}

void ZvHttpRequest::parseRequestLine(const QByteArray& line)
{
    const QList<QByteArray> parts = words(line);
    const QByteArray& method = parts.first();
    if (method != "GET" && method != "HEAD" && method != "POST")
        return;
    m_method = method;
    if (parts.size() < 2)
        return;
    QByteArray target = parts.at(1);
    const int hash = target.indexOf('#');
    if (hash >= 0)
        target.truncate(hash);
    if (target.startsWith('/')) {
        // Origin form: the path is never read as a host, even when it starts with "//".
        const int question = target.indexOf('?');
        m_path = QUrl::fromPercentEncoding(target.left(question < 0 ? target.size() : question));
        if (question >= 0)
            m_query = QString::fromLatin1(target.mid(question + 1));
    } else {
        const QUrl url(QString::fromLatin1(target), QUrl::TolerantMode);
        m_path = url.path(QUrl::FullyDecoded);
        m_query = url.query(QUrl::FullyEncoded);
    }
}

void ZvHttpRequest::parseHeaderLine(const QByteArray& line)
{
    // Field names are case-insensitive; the value is what follows the colon, trimmed.
    const int colon = line.indexOf(':');
    if (colon <= 0)
        return;
    const QByteArray name = line.left(colon);
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (isName(name, "range")) {
        // The unit is case-insensitive too.
        if (value.size() >= 6 && qstrnicmp(value.constData(), "bytes=", 6) == 0)
            m_range = ZvHttpRange::parse(value.mid(6));
    } else if (isName(name, "content-length")) {
        bool ok = false;
        const qint64 length = value.toLongLong(&ok);
        if (!ok || length < 0 || length > MaxBodyLength)
            reject();
        else
            m_contentLength = length;
    } else if (isName(name, "origin")) {
        m_origin = value;
    } else if (isName(name, "host")) {
        // Two Host lines could name two sites: the request is refused.
        if (m_hasHost)
            m_hostRepeated = true;
        m_hasHost = true;
        m_host = value;
    }
}

QMap<QString, QString> ZvHttpRequest::query() const
{
    QMap<QString, QString> map;
    const QUrlQuery items(m_query);
    for (const auto& item : items.queryItems(QUrl::FullyDecoded))
        map.insert(item.first, item.second);
    return map;
}

QMap<QString, QString> ZvHttpRequest::parseForm(const QByteArray& body)
{
    QMap<QString, QString> fields;
    QByteArray text = body;
    text.replace('+', "%20");
    for (const QByteArray& part : text.split('&')) {
        if (part.isEmpty())
            continue;
        const int equals = part.indexOf('=');
        if (equals < 0) {
            fields.insert(QString(), QUrl::fromPercentEncoding(part));
            continue;
        }
        fields.insert(QUrl::fromPercentEncoding(part.left(equals)), QUrl::fromPercentEncoding(part.mid(equals + 1)));
    }
    return fields;
}
