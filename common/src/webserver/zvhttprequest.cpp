#include "webserver/zvhttprequest.h"

#include <QList>

#include <QUrlQuery>
#include <cstring>

namespace {

// Words of a line split at runs of blanks, carriage returns and line feeds; a leading
// blank gives an empty first word.
QList<QByteArray> words(const QByteArray &line)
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

bool isName(const QByteArray &name, const char *expected) { return qstricmp(name.constData(), expected) == 0; }

} // namespace

ZvHttpRequest::State ZvHttpRequest::reject(int status)
{
    if (m_state != Rejected)
        m_status = status;
    m_state = Rejected;
    return m_state;
}

const char *ZvHttpRequest::reason(int status)
{
    switch (status) {
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 421: return "Misdirected Request";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Error";
    }
}

ZvHttpRequest::State ZvHttpRequest::addLine(const QByteArray &line)
{
    if (m_state != Reading)
        return m_state;
    m_headLength += line.size();
    if (line.size() > MaxLineLength)
        return reject(m_sawRequestLine ? 431 : 414);
    if (m_headLength > MaxHeadLength)
        return reject(431);
    if (line == "\r\n" || line == "\n") {
        if (m_method.isEmpty())
            return reject();
        // Two lengths for one body: a proxy in between may read it the other way (smuggling).
        if (m_transferCoding && m_hasLength)
            return reject();
        if (m_methodRefused)
            return reject(405);
        m_state = Complete;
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

ZvHttpRequest::State ZvHttpRequest::addLines(const QByteArray &text)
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

void ZvHttpRequest::parseRequestLine(const QByteArray &line)
{
    const QList<QByteArray> parts = words(line);
    const QByteArray &method = parts.first();
    if (method != "GET" && method != "HEAD" && method != "POST") {
        static const char *const known[] = { "PUT", "DELETE", "OPTIONS", "PATCH", "TRACE", "CONNECT" };
        for (const char *name : known) {
            if (method == name)
                m_methodRefused = true;
        }
        // A token that is no method at all (or a method in the wrong case) is malformed. A known
        // method this server refuses is read on: its answer names what the target allows, and
        // only once the head (and with it the host) has been checked.
        if (!m_methodRefused) {
            bool token = !method.isEmpty();
            for (char c : method)
                token = token && c > ' ' && c < 0x7f && !strchr("()<>@,;:\\\"/[]?={}", c);
            reject(token ? 501 : 400);
            return;
        }
    }
    // "METHOD target HTTP/1.x": anything else is not a request this server can read.
    if (parts.size() != 3 || !parts.at(2).startsWith("HTTP/1.") || parts.at(1).isEmpty()) {
        reject();
        return;
    }
    m_method = method;
    m_http10 = parts.at(2) == "HTTP/1.0";
    QByteArray target = parts.at(1);
    const int hash = target.indexOf('#');
    if (hash >= 0)
        target.truncate(hash);
    if (target.startsWith('/')) {
        // Origin form: the path is never read as a host, even when it starts with "//".
        const int question = target.indexOf('?');
        const QByteArray path = target.left(question < 0 ? target.size() : question);
        // Without an escape the decoding is the UTF-8 reading alone.
        m_path = path.contains('%') ? QUrl::fromPercentEncoding(path) : QString::fromUtf8(path);
        if (question >= 0)
            m_query = QString::fromLatin1(target.mid(question + 1));
    } else {
        const QUrl url(QString::fromLatin1(target), QUrl::TolerantMode);
        m_path = url.path(QUrl::FullyDecoded);
        m_query = url.query(QUrl::FullyEncoded);
    }
    // A NUL or another control character would cut or bend the name that is opened, while the
    // checks and the type look at the whole text: no file has such a name here.
    for (const QChar c : std::as_const(m_path)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            m_method.clear();
            reject();
            return;
        }
    }
}

void ZvHttpRequest::parseHeaderLine(const QByteArray &line)
{
    // Field names are case-insensitive; the value is what follows the colon, trimmed. A line
    // without a name, a blank before the colon or a folded line is malformed.
    const int colon = line.indexOf(':');
    if (colon <= 0) {
        reject();
        return;
    }
    const QByteArray name = line.left(colon);
    for (char c : name) {
        if (c <= ' ' || c >= 0x7f) {
            reject();
            return;
        }
    }
    QByteArray raw = line.mid(colon + 1);
    if (raw.endsWith('\n'))
        raw.chop(1);
    if (raw.endsWith('\r'))
        raw.chop(1);
    // A NUL, a bare carriage return or another control character in a value is read one way
    // here and another way by whatever the value is handed to.
    for (char c : std::as_const(raw)) {
        if ((uchar(c) < 0x20 && c != '\t') || c == 0x7f) {
            reject();
            return;
        }
    }
    const QByteArray value = raw.trimmed();
    if (isName(name, "range")) {
        // Two ranges could each be taken for the one meant.
        if (m_hasRange) {
            reject();
            return;
        }
        m_hasRange = true;
        // The unit is case-insensitive too.
        if (value.size() >= 6 && qstrnicmp(value.constData(), "bytes=", 6) == 0)
            m_range = ZvHttpRange::parse(value.mid(6));
    } else if (isName(name, "content-length")) {
        bool ok = false;
        const qint64 length = value.toLongLong(&ok);
        if (!ok || length < 0 || value.startsWith('+') || (m_hasLength && length != m_contentLength))
            reject();
        else if (length > MaxBodyLength)
            reject(413);
        else
            m_contentLength = length;
        m_hasLength = true;
    } else if (isName(name, "accept-encoding")) {
        // "gzip" named itself counts before "*"; "q=0" refuses.
        int named = -1;
        int any = -1;
        for (const QByteArray &item : value.split(',')) {
            const QList<QByteArray> parts = item.split(';');
            const QByteArray coding = parts.first().trimmed().toLower();
            if (coding != "gzip" && coding != "*")
                continue;
            bool accepted = true;
            for (qsizetype i = 1; i < parts.size(); ++i) {
                const QByteArray parameter = parts.at(i).trimmed().toLower();
                if (parameter.startsWith("q=")) {
                    bool ok = false;
                    const double q = parameter.mid(2).toDouble(&ok);
                    accepted = ok && q > 0.0;
                }
            }
            (coding == "gzip" ? named : any) = accepted ? 1 : 0;
        }
        m_acceptsGzip = named >= 0 ? named == 1 : any == 1;
    } else if (isName(name, "connection")) {
        for (const QByteArray &item : value.split(',')) {
            const QByteArray option = item.trimmed();
            m_connectionClose = m_connectionClose || isName(option, "close");
            m_connectionKeepAlive = m_connectionKeepAlive || isName(option, "keep-alive");
        }
    } else if (isName(name, "transfer-encoding")) {
        // Only the chunked coding is known; a body in another one cannot even be skipped.
        for (const QByteArray &item : value.split(',')) {
            const QByteArray coding = item.trimmed();
            if (!isName(coding, "chunked")) {
                reject(coding.isEmpty() ? 400 : 501);
                return;
            }
        }
        m_transferCoding = true;
    } else if (isName(name, "if-none-match")) {
        m_ifNoneMatch += (m_ifNoneMatch.isEmpty() ? "" : ", ") + value;
    } else if (isName(name, "if-modified-since")) {
        m_ifModifiedSince = value;
    } else if (isName(name, "if-range")) {
        m_ifRange = value;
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

bool ZvHttpRequest::wantsKeepAlive() const
{
    if (m_transferCoding || m_contentLength > 0 || m_connectionClose)
        return false;
    return !m_http10 || m_connectionKeepAlive;
}

QMap<QString, QString> ZvHttpRequest::query() const
{
    QMap<QString, QString> map;
    if (m_query.isEmpty())
        return map; // most requests: no parse
    const QUrlQuery items(m_query);
    for (const auto &item : items.queryItems(QUrl::FullyDecoded))
        map.insert(item.first, item.second);
    return map;
}

QMap<QString, QString> ZvHttpRequest::parseForm(const QByteArray &body)
{
    QMap<QString, QString> fields;
    QByteArray text = body;
    text.replace('+', "%20");
    for (const QByteArray &part : text.split('&')) {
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
