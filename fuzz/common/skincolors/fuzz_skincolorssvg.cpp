// Reads the colours of arbitrary bytes as an SVG state of a skin element, recolours every
// colour found (half of them translucent) and writes the document back through the
// controller; the written state must parse again.
#include "../skin/fuzzskin.h"

#include "skin/elements/skinelementsvg.h"
#include "skin/model/skinmodel2.h"
#include "skincolors/zvskincolor.h"
#include "skincolors/zvskincolors.h"
#include "skineditor/controller/zvskincontroller.h"

#include <QDomDocument>
#include <QUndoStack>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zvEnsureSkinFuzzApp();
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QSharedPointer<SkinModel2> model(new SkinModel2());
    model->setSkinWPtr(model);
    QSharedPointer<SkinElement> element(new SkinElementSvg(model));
    element->self = element;
    element->id = QStringLiteral("svg");
    model->root->addElement(element);
    auto *svg = static_cast<SkinElementSvg *>(element.data());
    svg->normalSvg = bytes;
    svg->overSvg = bytes;

    QSharedPointer<ZvSkinController> controller(new ZvSkinController(model));
    ZvSkinColors colors(controller, model);
    int n = 0;
    for (ZvSkinColor *color : colors.colors) {
        const QColor c = color->originalColor;
        color->newColor = QColor(255 - c.red(), c.blue(), c.green(), (n++ % 2) ? 128 : 255);
    }
    colors.applyColors();
    if (svg->normalSvg != bytes) {
        QDomDocument doc;
        if (!doc.setContent(svg->normalSvg, false))
            std::abort();
    }
    controller->undoStack->undo();
    if (svg->normalSvg != bytes)
        std::abort();
    return 0;
}
