// Pastes arbitrary bytes as clipboard text into a fresh skin under the offscreen platform, with
// and without a selected container, then undoes, redoes and writes the skin: no crash, no hang,
// no allocation beyond the readers' caps, and a refused paste leaves no undo entry.
#include "config/zvconfigmaps.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/model/skinmodel2.h"
#include "skineditor/controller/zvskincontroller.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUndoStack>

#include <cstdint>
#include <cstdlib>

namespace {

void ensureApp()
{
    static int argc = 1;
    static char name[] = "fuzzer";
    static char *argv[] = { name, nullptr };
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
        auto *made = new QGuiApplication(argc, argv);
        initConfigMaps();
        return made;
    }();
    Q_UNUSED(app);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ensureApp();
    QSharedPointer<SkinModel2> model(new SkinModel2());
    model->setSkinWPtr(model);
    QSharedPointer<SkinElement> box(new SkinElementContainer(model));
    box->self = box;
    box->id = QStringLiteral("box");
    model->root->addElement(box);
    ZvSkinController controller(model);
    QObject::connect(&controller, &ZvSkinController::signalDeselect, model.data(), &SkinModel2::deselect);

    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    QGuiApplication::clipboard()->setText(text);
    const bool intoBox = size > 0 && (data[0] & 1);
    if (intoBox) {
        model->selectElement(box);
        model->setActiveElement(box);
    }
    controller.slotPaste(intoBox);
    const int entries = controller.undoStack->count();
    if (entries > 1)
        std::abort();
    if (entries == 1) {
        controller.undoStack->undo();
        if (model->root->children.size() != 1)
            std::abort();
        controller.undoStack->redo();
    }
    if (model->count() < 5000)
        model->xmlString(nullptr);
    return 0;
}
