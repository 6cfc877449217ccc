// Feeds arbitrary bytes to the QT atom container reader and runs the debug
// texts, the default-view fix and the serialiser over what it built.
#include "media/quicktime/qtvratoms.h"

#include <cstdint>

namespace {

void visit(QTAtomQTContainer *c)
{
    c->asString();
    for (QTAtomQT *child : c->children()) {
        child->asString();
        if (auto *pano = dynamic_cast<QTPanoAtom *>(child))
            pano->fixDefaultView();
        if (auto *cuvw = dynamic_cast<QTCuvwAtom *>(child))
            cuvw->fixDefaultView();
        if (auto *inner = dynamic_cast<QTAtomQTContainer *>(child))
            visit(inner);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return true;
    }();
    (void)quiet;
    QTAtomQTContainer root;
    root.setData(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    root.readFromData(0);
    visit(&root);
    root.findAtom(str2qType("pdat"), true);
    root.findAtomId(str2qType("vrni"), 1);
    const QByteArray out = root.getData();
    // What was written must read again.
    QTAtomQTContainer again;
    again.setData(out);
    again.readFromData(0);
    again.getData();
    return 0;
}
