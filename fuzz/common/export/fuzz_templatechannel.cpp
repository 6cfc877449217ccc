// Feeds arbitrary frames to the application's side of a page template's channel, as the runner
// would send them: the first byte is the frame's kind, the rest its body. Entries are performed on
// a document and two configuration nodes, as in a run; every other frame is read by its type.
#include "export/templates/htmltemplatedocument.h"
#include "export/templates/htmltemplateprocess.h"
#include "export/templates/htmltemplateprotocol.h"

#include <QCoreApplication>
#include <QDomDocument>

#include <cstdint>

#include "config/zvconfignode.h"
#include "fuzzmaxlen.h"

ZV_FUZZ_MAX_LEN(1 << 16)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace HtmlTemplateProtocol;
    static int argc = 1;
    static char name[] = "fuzz_templatechannel";
    static char *argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
    if (size == 0)
        return 0;
    const QByteArray body(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    switch (Kind(data[0])) {
    case Kind::Calls:
    case Kind::Call: {
        QDomDocument dom;
        dom.setContent(QStringLiteral("<r><object><title>T</title></object><htmlcss><filename>a.xml</filename>"
                                      "</htmlcss></r>"));
        ZvConfigNode config(dom.documentElement().firstChildElement(QStringLiteral("object")));
        ZvConfigNode output(dom.documentElement().firstChildElement(QStringLiteral("htmlcss")));
        HtmlTemplateDocument document({}, QStringLiteral("/nowhere/index.html"));
        HtmlTemplateObjects objects({ { QStringLiteral("document"), &document },
                                      { QStringLiteral("config"), &config },
                                      { QStringLiteral("output"), &output } });
        Reader in(body);
        while (!in.atEnd()) {
            Entry entry;
            if (!entry.take(in))
                break;
            qint64 sent = entry.oversized;
            for (const QVariant &arg : qAsConst(entry.args))
                sent += carriedBytes(arg);
            // A run stops there: no argument past the output bound reaches the objects, and only
            // a method that takes the start of a long name or alert gets a cut one.
            if ((entry.oversized > 0 && !objects.takesCutTexts(entry)) || sent > HtmlTemplateDocument::maxOutputBytes())
                break;
            Reply reply;
            QString refusal;
            if (!objects.perform(entry, &reply, &refusal) || !document.stopReason.isEmpty())
                break;
            Reply back;
            back.read(reply.write());
        }
        break;
    }
    case Kind::Start: Start().read(body); break;
    case Kind::Ready: Ready().read(body); break;
    case Kind::Reply: Reply().read(body); break;
    case Kind::Done: Done().read(body); break;
    case Kind::OutOfMemory: OutOfMemory().read(body); break;
    default: break;
    }
    return 0;
}
