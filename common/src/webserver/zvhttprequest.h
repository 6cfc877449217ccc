#pragma once

#include "webserver/zvhttprange.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>

// The head of one request, fed line by line as it arrives. Holds what the server uses:
// method, decoded path and query, byte range, body length, host and the page's origin.
class ZvHttpRequest
{
public:
    static constexpr int MaxLineLength = 8 * 1024;
    static constexpr int MaxHeadLength = 64 * 1024;
    static constexpr qint64 MaxBodyLength = 1024 * 1024;

    enum State { Reading, Complete, Rejected };

    // One line with its line end. Rejected: too long, a head too large, a malformed request or
    // header line, a method other than GET, HEAD and POST (exact case), a path or header value
    // holding a control character, a second Range line, a transfer coding other than chunked, or
    // a body length that is no number or too large; status() tells the answer.
    State addLine(const QByteArray &line);
    // Feeds every line of text (the fuzzer and tests); the state after the last line.
    State addLines(const QByteArray &text);

    State state() const { return m_state; }
    // Whether any line has been fed yet.
    bool hasStarted() const { return m_headLength > 0; }
    // The status of a rejected head: 400 malformed, 405 a method this server does not allow,
    // 413 a body too large, 414 a request line too long, 431 a header line or head too large,
    // 501 a method or transfer coding it does not know.
    int status() const { return m_status; }
    // The reason phrase of a status this server sends.
    static const char *reason(int status);
    const QByteArray &method() const { return m_method; }
    bool isGet() const { return m_method == "GET"; }
    bool isHead() const { return m_method == "HEAD"; }
    bool isPost() const { return m_method == "POST"; }
    const QString &path() const { return m_path; }
    QMap<QString, QString> query() const;
    const ZvHttpRange &range() const { return m_range; }
    qint64 contentLength() const { return m_contentLength; }
    const QByteArray &origin() const { return m_origin; }
    // The Host line's value; hasHost is false without one, hostRepeated when it came twice.
    const QByteArray &host() const { return m_host; }
    bool hasHost() const { return m_hasHost; }
    bool hostRepeated() const { return m_hostRepeated; }
    // Accept-Encoding names "gzip" (or "*") without "q=0".
    bool acceptsGzip() const { return m_acceptsGzip; }
    // HTTP/1.1 keeps the connection unless the client says "close"; HTTP/1.0 only when it asks
    // for "keep-alive". A GET or HEAD that comes with a body (a length or a transfer coding) is
    // not kept: the body would be read as the next request.
    bool wantsKeepAlive() const;
    bool isHttp10() const { return m_http10; }
    // The validators the client holds, as sent (several lines joined with ", ").
    const QByteArray &ifNoneMatch() const { return m_ifNoneMatch; }
    const QByteArray &ifModifiedSince() const { return m_ifModifiedSince; }
    const QByteArray &ifRange() const { return m_ifRange; }

    // "a=1+2&b=%41": "+" is a blank, escapes are UTF-8, a later name wins, a part
    // without "=" has the empty name.
    static QMap<QString, QString> parseForm(const QByteArray &body);

private:
    State reject(int status = 400);
    void parseRequestLine(const QByteArray &line);
    void parseHeaderLine(const QByteArray &line);

    State m_state = Reading;
    int m_status = 0;
    int m_headLength = 0;
    bool m_sawRequestLine = false;
    bool m_methodRefused = false; // a known method other than GET, HEAD and POST: 405 at the head's end
    QByteArray m_method;
    QString m_path;
    QString m_query; // encoded
    ZvHttpRange m_range;
    bool m_hasRange = false;
    qint64 m_contentLength = 0;
    bool m_hasLength = false;
    QByteArray m_origin;
    QByteArray m_host;
    bool m_hasHost = false;
    bool m_hostRepeated = false;
    bool m_acceptsGzip = false;
    bool m_http10 = false;
    bool m_connectionClose = false;
    bool m_connectionKeepAlive = false;
    bool m_transferCoding = false;
    QByteArray m_ifNoneMatch;
    QByteArray m_ifModifiedSince;
    QByteArray m_ifRange;
};
