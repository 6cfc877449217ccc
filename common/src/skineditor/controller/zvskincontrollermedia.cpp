// The controller's inserts of dropped and picked media: pictures, videos, SVG data, toolbox
// icons and animations, and the custom-image element of a hotspot template.

#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/elements/zvskinimage.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skineditor/controller/createelementundocommand.h"
#include "skineditor/controller/modifyelementsundocommand.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/controller/zvskineditorhost.h"

#include <QFile>
#include <QSvgRenderer>
#include <QUndoStack>

namespace {

// The canvas state and tool the drop happened in; without a window the normal state and no tool.
int canvasState(const ZvSkinController *controller)
{
    const ZvSkinEditorHost *host = controller->host();
    return host ? host->canvasElementState() : 0;
}

QSize svgViewBoxSize(const QByteArray &data)
{
    QSvgRenderer renderer(data);
    return renderer.viewBoxF().size().toSize();
}

// A free-standing button whose state picture (1 over, 2 pressed) carries one image into a modify command.
SkinElementSPtr buttonCarrier(const SkinModel2SPtr &document, int state, const ZvSkinImage &image)
{
    auto *button = new SkinElementButton(document);
    SkinElementSPtr carrier(button);
    carrier->self = carrier;
    while (button->images.size() <= state)
        button->images.append(QSharedPointer<ZvSkinImage>(new ZvSkinImage));
    button->images[state] = QSharedPointer<ZvSkinImage>(new ZvSkinImage(image));
    return carrier;
}

SkinElementSPtr newCarrier(SkinElement *element)
{
    SkinElementSPtr carrier(element);
    carrier->self = carrier;
    return carrier;
}

} // namespace

void ZvSkinController::slotAddDragDropImage(SkinElementSPtr parent, QImage img, int x, int y, QString sourceFilename)
{
    ZvSkinImage image;
    image.setImage(img);
    slotAddDragDropImage(parent, image, x, y, sourceFilename);
}

void ZvSkinController::slotAddDragDropImage(SkinElementSPtr parent, QString sourceFilename, int x, int y)
{
    ZvSkinImage image;
    image.loadImage(sourceFilename);
    slotAddDragDropImage(parent, image, x, y, sourceFilename);
}

void ZvSkinController::slotAddDragDropImage(SkinElementSPtr parent, ZvSkinImage img, int x, int y,
                                            QString sourceFilename)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    const int state = canvasState(this);
    if (state == 0) {
        const ZvSkinEditorHost *host = this->host();
        const bool button = host && host->canvasTool() == SkinEditorTools::ToolButton;
        auto *command =
            new CreateElementUndoCommand(document, button ? SkinEditorTools::ToolButton : SkinEditorTools::ToolImage, x,
                                         y, img.qImage().width(), img.qImage().height(), parent);
        command->skinImage = img;
        if (!sourceFilename.isEmpty())
            command->sourceFilename = sourceFilename;
        command->setText(tr("Create Image Element"));
        undoStack->push(command);
        return;
    }
    if (state != 1 && state != 2)
        return;
    if (!parent || !dynamic_cast<SkinElementButton *>(parent.data()))
        return;
    auto *command = new ModifyElementsUndoCommand(
        document, buttonCarrier(document, state, img),
        state == 1 ? SkinPropertyCodes::ElementImageOver : SkinPropertyCodes::ElementImageActive, parent);
    command->setText(tr("Modify Element \"%1\"").arg(parent->id));
    undoStack->push(command);
}

void ZvSkinController::slotAddDragDropVideo(SkinElementSPtr parent, QString filename, QSize videoSize, int x, int y)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    undoStack->beginMacro(tr("Create Video Element"));
    const QSize size = videoSize.width() > 0 && videoSize.height() > 0 ? videoSize : QSize(160, 90);
    undoStack->push(
        new CreateElementUndoCommand(document, SkinEditorTools::ToolVideo, x, y, size.width(), size.height(), parent));
    auto *video = new SkinElementVideo(document);
    video->fileOrUrl = filename;
    undoStack->push(
        new ModifyElementsUndoCommand(document, newCarrier(video), SkinPropertyCodes::ElementVideoFileOrUrl, {}));
    undoStack->endMacro();
}

void ZvSkinController::slotAddDragDropSvgSwf(SkinElementSPtr parent, QByteArray svgData, int x, int y, bool isSvg,
                                             QString sourceFilename)
{
    if (!isSvg)
        return;
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    const int state = canvasState(this);
    QSize size = svgViewBoxSize(svgData);
    if (size.width() > 1024 || size.height() > 1024)
        size = size.scaled(1024, 1024, Qt::KeepAspectRatio);
    if (state == 0) {
        auto *command =
            new CreateElementUndoCommand(document, SkinEditorTools::ToolSvg, x, y, size.width(), size.height(), parent);
        command->svgData = svgData;
        if (!sourceFilename.isEmpty())
            command->sourceFilename = sourceFilename;
        command->setText(tr("Create SVG Element"));
        undoStack->push(command);
        return;
    }
    if (state != 1 && state != 2)
        return;
    if (!parent || !dynamic_cast<SkinElementSvg *>(parent.data()))
        return;
    auto *svg = new SkinElementSvg(document);
    if (state == 1) {
        svg->overSvg = svgData;
        svg->overPreview = svgToImage(svgData);
    } else {
        svg->activeSvg = svgData;
        svg->activePreview = svgToImage(svgData);
    }
    auto *command = new ModifyElementsUndoCommand(
        document, newCarrier(svg), state == 1 ? SkinPropertyCodes::ElementSvgOver : SkinPropertyCodes::ElementSvgActive,
        parent);
    command->setText(tr("Modify Element \"%1\"").arg(parent->id));
    undoStack->push(command);
}

void ZvSkinController::slotAddDragDropImageIcon(SkinElementSPtr parent, QString normalFilename, QString overFilename,
                                                QString activeFilename, int x, int y)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    const bool button = !overFilename.isEmpty() || !activeFilename.isEmpty();
    undoStack->beginMacro(tr("Insert Icon"));
    ZvSkinImage normal;
    normal.loadImage(normalFilename);
    auto *create =
        new CreateElementUndoCommand(document, button ? SkinEditorTools::ToolButton : SkinEditorTools::ToolImage, x, y,
                                     normal.qImage().width(), normal.qImage().height(), parent);
    create->skinImage = normal;
    create->sourceFilename = normalFilename;
    undoStack->push(create);
    const QPair<QString, int> states[] = { { overFilename, 1 }, { activeFilename, 2 } };
    for (const auto &state : states) {
        if (state.first.isEmpty())
            continue;
        ZvSkinImage image;
        image.sourceFile = state.first;
        image.loadImage(state.first);
        undoStack->push(new ModifyElementsUndoCommand(document, buttonCarrier(document, state.second, image),
                                                      state.second == 1 ? SkinPropertyCodes::ElementImageOver
                                                                        : SkinPropertyCodes::ElementImageActive,
                                                      document->activeElement));
    }
    undoStack->endMacro();
}

void ZvSkinController::slotAddDragDropSvgIcon(SkinElementSPtr parent, QString normalFilename, QString overFilename,
                                              QString activeFilename, int x, int y)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    undoStack->beginMacro(tr("Insert Icon"));
    QFile normal(normalFilename);
    if (!normal.open(QIODevice::ReadOnly)) {
        undoStack->endMacro();
        return;
    }
    const QByteArray data = normal.readAll();
    normal.close();
    const QSize size = svgViewBoxSize(data);
    auto *create =
        new CreateElementUndoCommand(document, SkinEditorTools::ToolSvg, x, y, size.width(), size.height(), parent);
    create->svgData = data;
    create->sourceFilename = normalFilename;
    undoStack->push(create);
    const QPair<QString, int> states[] = { { overFilename, 1 }, { activeFilename, 2 } };
    for (const auto &state : states) {
        if (state.first.isEmpty())
            continue;
        QFile file(state.first);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        auto *svg = new SkinElementSvg(document);
        if (state.second == 1) {
            svg->overSourceFile = state.first;
            svg->overSvg = file.readAll();
        } else {
            svg->activeSourceFile = state.first;
            svg->activeSvg = file.readAll();
        }
        undoStack->push(new ModifyElementsUndoCommand(document, newCarrier(svg),
                                                      state.second == 1 ? SkinPropertyCodes::ElementSvgOver
                                                                        : SkinPropertyCodes::ElementSvgActive,
                                                      document->activeElement));
    }
    undoStack->endMacro();
}

void ZvSkinController::slotAddDragDropLottie(SkinElementSPtr parent, QString lottieFilename, int x, int y)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    undoStack->beginMacro(tr("Insert Lottie"));
    QFile file(lottieFilename);
    if (!file.open(QIODevice::ReadOnly)) {
        undoStack->endMacro();
        return;
    }
    QByteArray bytes;
    // A file without "w" or "h" leaves that side at 0, which keeps the kind's default.
    int w = 0;
    int h = 0;
    getLottieData(file, bytes, w, h);
    file.close();
    auto *create = new CreateElementUndoCommand(document, SkinEditorTools::ToolLottie, x, y, w, h, parent);
    create->lottieData = bytes;
    create->sourceFilename = lottieFilename;
    undoStack->push(create);
    undoStack->endMacro();
}

void ZvSkinController::slotAddHotspotCustomImageElement(SkinElementSPtr parent)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !parent || parent->elementType() != ElementTypeHotspot)
        return;
    undoStack->beginMacro(tr("Add Custom Image Element"));
    auto *external = new SkinElementExternal(document);
    SkinElementSPtr carrier = newCarrier(external);
    external->setX(0);
    external->setY(0);
    external->setW(50);
    external->setH(50);
    external->id = QStringLiteral("%1_CustomImage").arg(parent->id);
    external->setAnchor(4);
    external->url = QStringLiteral("_custom");
    external->backgroundEnabled = false;
    external->m_borderWidth = 0;
    external->externalAlignment = 4;

    const QList<SkinElementSPtr> before = parent->children;
    undoStack->push(new CreateElementUndoCommand(document, SkinEditorTools::ToolExternal, carrier->rx(), carrier->ry(),
                                                 external->w(), external->h(), SkinElementSPtr()));
    const QList<SkinElementSPtr> after = parent->children;
    const SkinPropertyCodes::PropertiesElements codes[] = {
        SkinPropertyCodes::ElementId,
        SkinPropertyCodes::ElementAnchor,
        SkinPropertyCodes::ElementX,
        SkinPropertyCodes::ElementY,
        SkinPropertyCodes::ElementExternalUrl,
        SkinPropertyCodes::ElementExternalAlignment,
        SkinPropertyCodes::ElementBackgroundEnabled,
        SkinPropertyCodes::ElementBorderWidth,
    };
    for (const SkinElementSPtr &child : after) {
        if (before.contains(child))
            continue;
        for (SkinPropertyCodes::PropertiesElements code : codes)
            undoStack->push(new ModifyElementsUndoCommand(document, carrier, code, child));
        SkinElementLogicBlockSPtr block(new SkinElementLogicBlock(child, LogicPropertyVisible));
        QSharedPointer<SkinElementLogicExpression> expression(
            new SkinElementLogicExpression(block.data(), LogicPropertyVisible));
        expression->newValue = QStringLiteral("false");
        QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition(expression));
        condition->logicTrigger = LogicTriggerPlaceholder;
        condition->placeholderName = QStringLiteral("$(hc)");
        condition->logicComparison = LogicComparisonEqual;
        condition->compareValue = QString();
        expression->conditions.append(condition);
        block->expressions.append(expression);
        slotCreateLogicBlockForElement(child, block);
    }
    undoStack->endMacro();
    document->deselect();
    document->selectElement(parent);
    document->setActiveElement(parent);
}
