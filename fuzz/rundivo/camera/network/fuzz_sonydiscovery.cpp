// Feeds arbitrary datagrams to the network cameras' discovery answer reader.
#include "camera/network/zvsonyprotocol.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char *>(data), int(size));
    const QHostAddress sender(QHostAddress::LocalHost);
    const ZvSonyDiscoveryAnswer answer = zvSonyParseDiscoveryAnswer(datagram, sender);
    // Whatever the bytes, an accepted answer names the sender over http and carries a USN.
    if (answer.accepted && (answer.usn.isEmpty() || answer.location.scheme() != QLatin1String("http") ||
                            !QHostAddress(answer.location.host()).isEqual(sender)))
        std::abort();
    return 0;
}
