#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QUrl>

// What the network cameras send, read without trusting it: discovery answers, device
// descriptions and live-view packets. Each reader takes the bytes as they came and never reads
// past them.

// The search target the cameras answer to.
inline constexpr char zvSonyServiceType[] = "urn:schemas-sony-com:service:ScalarWebAPI:1";

// The search request: five lines and an empty one, each ended by CR LF.
QByteArray zvSonySearchRequest(const QString &groupHost, const QByteArray &searchTarget);

struct ZvSonyDiscoveryAnswer
{
    bool accepted = false;
    QByteArray usn;
    QUrl location;
};

// A search answer (service type under "ST") or an announcement (under "NT") counts only when it
// carries a USN and an http LOCATION whose host is the datagram's sender.
ZvSonyDiscoveryAnswer zvSonyParseDiscoveryAnswer(const QByteArray &datagram, const QHostAddress &sender,
                                                 const QByteArray &searchTarget = zvSonyServiceType);

struct ZvSonyDescription
{
    bool valid = false; // well-formed XML
    bool hasDevice = false;
    QString friendlyName;
    QString udn;
    QString cameraServiceUrl; // the last service of type "camera"
};

ZvSonyDescription zvSonyParseDescription(const QByteArray &xml);

// Big-endian readers; the caller makes sure the bytes exist.
quint64 zvSonyUint64(const QByteArray &ba, int offset);
quint32 zvSonyUint32(const QByteArray &ba, int offset);
quint16 zvSonyUint16(const QByteArray &ba, int offset);
quint8 zvSonyBaUint8(const QByteArray &ba, int offset);

// Live-view stream: a plain concatenation of packets, a 136-byte header, the JPEG data and
// padding. Cuts every complete packet off the front of buffer and returns the JPEG data of
// those that carry a picture (start byte 0xFF, payload type 0x01).
QList<QByteArray> zvSonyCutLiveViewPackets(QByteArray &buffer);

// A camera address the back-end may fetch: http on the host the description came from.
bool zvSonyAllowedUrl(const QUrl &url, const QUrl &location);
