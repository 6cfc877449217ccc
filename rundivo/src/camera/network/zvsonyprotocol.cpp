/*
 * Builds the search request and turns the cameras' raw bytes into checked values. Discovery
 * answers and descriptions come back as structs whose accepted or valid flag is set last, after
 * every check has passed. The live-view cutter works on a buffer that the caller keeps filling,
 * and takes its sizes from the big-endian readers, which build each width from two reads of the
 * next smaller one.
 */
#include "camera/network/zvsonyprotocol.h"

#include <QHash>
#include <QStringList>
#include <QXmlStreamReader>

QByteArray zvSonySearchRequest(const QString &groupHost, const QByteArray &searchTarget)
{
    QByteArray request;
    request += "M-SEARCH * HTTP/1.1\r\n";
    request += "HOST: " + groupHost.toLatin1() + ":1900\r\n";
    request += "MAN: \"ssdp:discover\"\r\n";
    request += "MX: 1\r\n";
    request += "ST: " + searchTarget + "\r\n";
    request += "\r\n";
    return request;
}

ZvSonyDiscoveryAnswer zvSonyParseDiscoveryAnswer(const QByteArray &datagram, const QHostAddress &sender,
                                                 const QByteArray &searchTarget)
{
    ZvSonyDiscoveryAnswer answer;
    const int firstLine = int(datagram.indexOf('\n'));
    // The first line is the request or status line and holds no header; without a line break there
    // are no headers to read.
    if (firstLine < 0)
        return answer;
    // Header names are matched as written; a later header of the same name wins.
    QHash<QByteArray, QByteArray> headers;
    const QList<QByteArray> lines = datagram.mid(firstLine + 1).trimmed().split('\n');
    for (const QByteArray &line : lines) {
        // Cuts at the first colon, so a value such as "uuid:1::x" keeps its own colons. Trimming
        // also removes the CR at the line end.
        const int colon = int(line.indexOf(':'));
        if (colon < 0)
            headers.insert(QByteArray(), line.trimmed());
        else
            headers.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    if (headers.value("NT") != searchTarget && headers.value("ST") != searchTarget)
        return answer;
    answer.usn = headers.value("USN");
    const QByteArray location = headers.value("LOCATION");
    if (answer.usn.isEmpty() || location.isEmpty())
        return answer;
    // From here on a refused answer may still carry its USN and location, so callers must look at
    // accepted first.
    answer.location = QUrl(QString::fromUtf8(location), QUrl::StrictMode);
    if (!answer.location.isValid() || answer.location.scheme() != QLatin1String("http"))
        return answer;
    // Any host may answer a search: it can only name itself, never send us elsewhere.
    const QHostAddress host(answer.location.host());
    // A host name instead of a literal address gives a null QHostAddress and is refused. The
    // conversion lets an IPv4 sender seen as a mapped IPv6 address match its plain IPv4 form.
    if (host.isNull() || !host.isEqual(sender, QHostAddress::ConvertV4MappedToIPv4))
        return answer;
    answer.accepted = true;
    return answer;
}

ZvSonyDescription zvSonyParseDescription(const QByteArray &xml)
{
    ZvSonyDescription description;
    QXmlStreamReader reader(xml);
    // Element names are compared with their "av:" prefix as plain text, and a prefix that was not
    // declared is no error in this mode.
    reader.setNamespaceProcessing(false);
    // The path of element names from the document element down, and whether each level is the
    // first of its name where only the first counts.
    QStringList path;
    bool deviceDone = false;
    bool inDevice = false;
    bool nameSeen = false;
    bool udnSeen = false;
    QString serviceType;
    QString serviceUrl;
    static const QStringList servicePath = { QStringLiteral("device"), QStringLiteral("av:X_ScalarWebAPI_DeviceInfo"),
                                             QStringLiteral("av:X_ScalarWebAPI_ServiceList"),
                                             QStringLiteral("av:X_ScalarWebAPI_Service") };
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = reader.qualifiedName().toString();
            path << name;
            // A description is a few levels deep; anything deeper is not one.
            if (path.size() > 32)
                return {};
            // The path counts the document element too, so size 2 is a direct child of it, and
            // size 3 a child of the device.
            if (path.size() == 2 && name == QLatin1String("device") && !deviceDone) {
                inDevice = true;
                description.hasDevice = true;
                continue;
            }
            if (!inDevice)
                continue;
            if (path.size() == 3 && name == QLatin1String("friendlyName") && !nameSeen) {
                nameSeen = true;
                description.friendlyName = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                // readElementText has already consumed the end tag, so the EndElement branch will
                // not see it and the name must come off the path here.
                path.removeLast();
            } else if (path.size() == 3 && name == QLatin1String("UDN") && !udnSeen) {
                udnSeen = true;
                description.udn = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                path.removeLast();
            } else if (path.size() == 5 && path.mid(1) == servicePath) {
                // A new service starts empty, or one without a type or URL would take over those
                // of the service before it.
                serviceType.clear();
                serviceUrl.clear();
            } else if (path.size() == 6 && path.mid(1, 4) == servicePath) {
                if (name == QLatin1String("av:X_ScalarWebAPI_ServiceType")) {
                    serviceType = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                    path.removeLast();
                } else if (name == QLatin1String("av:X_ScalarWebAPI_ActionList_URL")) {
                    serviceUrl = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                    path.removeLast();
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // The name of the closing element is still on the path, because it is removed further
            // down; the test for a service therefore matches size 5 again.
            if (path.size() == 5 && inDevice && path.mid(1) == servicePath && serviceType == QLatin1String("camera"))
                description.cameraServiceUrl = serviceUrl;
            if (path.size() == 2 && inDevice) {
                inDevice = false;
                deviceDone = true;
            }
            if (!path.isEmpty())
                path.removeLast();
        }
    }
    // An error also ends the loop, so this check is what tells broken XML from a finished
    // document. Everything read so far is dropped.
    if (reader.hasError())
        return {};
    description.valid = true;
    return description;
}

quint64 zvSonyUint64(const QByteArray &ba, int offset)
{
    return (quint64(zvSonyUint32(ba, offset)) << 32) | zvSonyUint32(ba, offset + 4);
}

quint32 zvSonyUint32(const QByteArray &ba, int offset)
{
    return (quint32(zvSonyUint16(ba, offset)) << 16) | zvSonyUint16(ba, offset + 2);
}

quint16 zvSonyUint16(const QByteArray &ba, int offset)
{
    // The byte at the lower offset is the high one: 0x12 followed by 0x34 gives 0x1234.
    return quint16((zvSonyBaUint8(ba, offset) << 8) | zvSonyBaUint8(ba, offset + 1));
}

quint8 zvSonyBaUint8(const QByteArray &ba, int offset) { return quint8(ba.at(offset)); }

QList<QByteArray> zvSonyCutLiveViewPackets(QByteArray &buffer)
{
    constexpr int headerSize = 136;
    QList<QByteArray> frames;
    qsizetype start = 0;
    // A header is read only once it is complete; the sizes then say how long the packet is.
    while (buffer.size() - start >= headerSize) {
        // The upper 24 bits hold the data size and the low 8 the padding size. For 0x00100004 that
        // is 4096 and 4, so the packet is 136 + 4096 + 4 = 4236 bytes long.
        const quint32 sizes = zvSonyUint32(buffer, int(start + 12));
        const qsizetype dataSize = qsizetype(sizes >> 8);
        const qsizetype length = headerSize + dataSize + qsizetype(sizes & 0xFF);
        // The rest of this packet has not arrived; it stays at the front of buffer for the next
        // call.
        if (buffer.size() - start < length)
            break;
        // Packets of another kind give no frame but are still stepped over by their full length.
        if (quint8(buffer.at(start)) == 0xFF && quint8(buffer.at(start + 1)) == 0x01)
            frames << buffer.mid(start + headerSize, dataSize);
        start += length;
    }
    // Removed once at the end, so the remaining bytes are moved a single time however many packets
    // were cut.
    buffer.remove(0, start);
    return frames;
}

bool zvSonyAllowedUrl(const QUrl &url, const QUrl &location)
{
    // Only the host has to match, without regard to case; port and path may differ from the
    // description's. An address with a user name or password in it is refused.
    return url.isValid() && url.scheme() == QLatin1String("http") && !url.host().isEmpty() &&
           url.host().compare(location.host(), Qt::CaseInsensitive) == 0 && url.userInfo().isEmpty();
}
