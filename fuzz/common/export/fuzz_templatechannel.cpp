// Feeds arbitrary bytes to the application's side of a page template's channel as a runner would
// send them: the application's own conversation reads them over a socket, frame by frame, and
// performs the entries on a document and two configuration nodes, as in a run.
//
// Input: the runner's byte stream (frames of a kind byte, an eight-byte length and the body). An
// input that starts with the kind of a frame only the runner reads (start, reply) is that frame's
// body instead, read as the runner reads it.
#include "export/templates/htmltemplatechannel.h"
#include "export/templates/htmltemplatedocument.h"
#include "export/templates/htmltemplateprocess.h"
#include "export/templates/htmltemplateprotocol.h"

#include <QCoreApplication>
#include <QDomDocument>

#include <cstdint>
#include <cstdlib>

#include <sys/socket.h>
#include <unistd.h>

#include "config/zvconfignode.h"
#include "fuzzmaxlen.h"

ZV_FUZZ_MAX_LEN(1 << 16)

namespace {

void converse(const uint8_t *data, size_t size)
{
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        abort();
    // The input waits in the socket (all of it, at the fuzzer's length); the runner's end is
    // closed, so what the application sends back goes nowhere and a read past the input ends the
    // conversation.
    const int room = 1 << 20;
    setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
    if (size > 0)
        (void)::send(fds[1], data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    close(fds[1]);
    QDomDocument dom;
    dom.setContent(QStringLiteral("<r><object><title>T</title></object><htmlcss><filename>a.xml</filename>"
                                  "</htmlcss></r>"));
    ZvConfigNode config(dom.documentElement().firstChildElement(QStringLiteral("object")));
    ZvConfigNode output(dom.documentElement().firstChildElement(QStringLiteral("htmlcss")));
    HtmlTemplateDocument document({}, QStringLiteral("/nowhere/index.html"));
    HtmlTemplateProcess::Script script;
    script.objects = { { QStringLiteral("document"), &document },
                       { QStringLiteral("config"), &config },
                       { QStringLiteral("output"), &output } };
    script.stopReason = &document.stopReason;
    script.maxArgumentBytes = HtmlTemplateDocument::maxOutputBytes();
    script.maxSentBytes = HtmlTemplateDocument::maxOutputBytes();
    script.oversizedReason = HtmlTemplateDocument::outputStopReason();
    HtmlTemplateChannel channel(fds[0]);
    const HtmlTemplateProcess::Ending ending = HtmlTemplateProcess::converse(script, channel);
    close(fds[0]);
    // Whatever the runner sends, nothing the document keeps goes past the output bound.
    if (document.outputBytes() > HtmlTemplateDocument::maxOutputBytes() ||
        (ending.how == HtmlTemplateProcess::Ending::How::Stopped && ending.result.ok()))
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace HtmlTemplateProtocol;
    static int argc = 1;
    static char name[] = "fuzz_templatechannel";
    static char *argv[] = { name, nullptr };
    static QCoreApplication *app = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return new QCoreApplication(argc, argv);
    }();
    (void)app;
    const Kind first = size > 0 ? Kind(data[0]) : Kind::Ready;
    const QByteArray body =
        size > 0 ? QByteArray(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1)) : QByteArray();
    switch (first) {
    case Kind::Start: Start().read(body); break;
    case Kind::Reply: Reply().read(body); break;
    default: converse(data, size); break;
    }
    return 0;
}
