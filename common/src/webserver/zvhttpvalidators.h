#pragma once

#include <QByteArray>
#include <QtGlobal>

// Validators of what the server sends (an entity tag and a modification time) and the client's
// conditions on them, so that a browser revalidating its copy gets 304 instead of the body.
namespace ZvHttpValidators {

// "Sun, 06 Nov 1994 08:49:37 GMT" for seconds since the epoch.
QByteArray httpDate(qint64 seconds);
// The seconds of such a date (also the two older forms a client may send); -1 for anything else.
qint64 parseHttpDate(const QByteArray &text);

// An If-None-Match value ("*" or a list of tags) names this tag; weak and strong alike.
bool noneMatchNames(const QByteArray &list, const QByteArray &etag);

// Whether a conditional GET or HEAD is answered 304: If-None-Match decides when sent,
// otherwise If-Modified-Since against the modification time.
bool notModified(const QByteArray &ifNoneMatch, const QByteArray &ifModifiedSince, const QByteArray &etag,
                 qint64 modified);

// Whether a range may be served under If-Range: no condition, the same strong tag, or exactly
// the modification date sent. Otherwise the whole content goes out.
bool rangeStillValid(const QByteArray &ifRange, const QByteArray &etag, qint64 modified);

} // namespace ZvHttpValidators
