#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>

#include <functional>

class QUdpSocket;

// Where the search goes and what it asks for. Real discovery binds the SSDP port with the
// share-address and reuse hints and falls back to an ephemeral port when another discovery
// daemon holds it (answers to our own search still arrive; only announcements are missed).
struct ZvSonyDiscoverySettings
{
    QHostAddress bindAddress = QHostAddress(QHostAddress::AnyIPv4);
    quint16 bindPort = 1900;
    QHostAddress groupAddress = QHostAddress(QStringLiteral("239.255.255.250"));
    QByteArray searchTarget = "urn:schemas-sony-com:service:ScalarWebAPI:1";
};

ZvSonyDiscoverySettings zvSonyDiscoverySettings();
void zvSetSonyDiscoverySettings(const ZvSonyDiscoverySettings &settings);

// The discovery socket, null until the first search.
QUdpSocket *zvSonyDiscoverySocket();
// Called with every datagram the discovery socket sends and its target, before it goes out.
void zvSetSonyDiscoverySendHook(std::function<void(const QHostAddress &, quint16, const QByteArray &)> hook);
// USNs of every network camera created so far.
QList<QByteArray> zvSonyKnownCameras();
