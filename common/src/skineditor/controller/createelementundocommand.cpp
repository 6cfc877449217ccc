/*
 * An undo step that adds one new element to a skin document. The constructor settles the parent
 * and turns the position into one relative to it, the first redo builds the element, and later
 * redos add that same object again. undo takes it out of the parent and gives the active role back
 * to the element that had it before. The document is held weakly, so both directions do nothing
 * once it is gone.
 */
#include "skineditor/controller/createelementundocommand.h"

#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skineditor/controller/zvskineditorlog.h"

#include <QDebug>

namespace {

// The element of a tool's kind and its id base; null for the tools that build nothing.
SkinElement *newElement(SkinEditorTools::ElementTool tool, const QSharedPointer<Skin> &skin, QString *base)
{
    // Each tool is listed and there is no default, so a compiler can warn when a new tool has no
    // case. The caller owns the returned raw pointer.
    switch (tool) {
    case SkinEditorTools::ToolRectangle: *base = QStringLiteral("Rectangle"); return new SkinElementRectangle(skin);
    case SkinEditorTools::ToolText: *base = QStringLiteral("Text"); return new SkinElementText(skin);
    case SkinEditorTools::ToolContainer: *base = QStringLiteral("Container"); return new SkinElementContainer(skin);
    case SkinEditorTools::ToolScrollArea: *base = QStringLiteral("Scrollarea"); return new SkinElementScrollarea(skin);
    case SkinEditorTools::ToolTimer: *base = QStringLiteral("Timer"); return new SkinElementTimer(skin);
    case SkinEditorTools::ToolImage: *base = QStringLiteral("Image"); return new SkinElementImage(skin);
    case SkinEditorTools::ToolButton: *base = QStringLiteral("Button"); return new SkinElementButton(skin);
    case SkinEditorTools::ToolCloner: *base = QStringLiteral("Cloner"); return new SkinElementCloner(skin);
    case SkinEditorTools::ToolSvg: *base = QStringLiteral("Svg"); return new SkinElementSvg(skin);
    case SkinEditorTools::ToolExternal: *base = QStringLiteral("External"); return new SkinElementExternal(skin);
    case SkinEditorTools::ToolHotspot: *base = QStringLiteral("Hotspot"); return new SkinElementHotspot(skin);
    case SkinEditorTools::ToolMarker: *base = QStringLiteral("Marker"); return new SkinElementMarker(skin);
    case SkinEditorTools::ToolVideo: *base = QStringLiteral("Video"); return new SkinElementVideo(skin);
    case SkinEditorTools::ToolSeekbar: *base = QStringLiteral("Seekbar"); return new SkinElementSeekbar(skin);
    case SkinEditorTools::ToolPdf: *base = QStringLiteral("Pdf"); return new SkinElementPdf(skin);
    case SkinEditorTools::ToolLottie: *base = QStringLiteral("Lottie"); return new SkinElementLottie(skin);
    case SkinEditorTools::ToolCodeElement: *base = QStringLiteral("Code Element"); return new SkinElementCode(skin);
    case SkinEditorTools::ToolSelect:
    case SkinEditorTools::ToolNodeImage:
    case SkinEditorTools::ToolMap: break;
    }
    return nullptr;
}

} // namespace

CreateElementUndoCommand::CreateElementUndoCommand(SkinModel2SPtr document, SkinEditorTools::ElementTool tool, float x,
                                                   float y, float width, float height, SkinElementSPtr parentElement,
                                                   QUndoCommand *parentCommand)
    : QObject(nullptr)
    , QUndoCommand(parentCommand)
    , m_document(document)
    , m_tool(tool)
    , m_x(x)
    , m_y(y)
    , m_width(width)
    , m_height(height)
{
    if (document) {
        // A given parent comes first, then the active element, then the root. For the first two
        // the position becomes relative: x 150 in a parent at 100 is stored as 50. When falling
        // back to the root it is kept unchanged.
        m_parent = parentElement ? parentElement : document->activeElement;
        if (m_parent) {
            m_x -= m_parent->x();
            m_y -= m_parent->y();
        } else {
            m_parent = document->root;
        }
        // Remembered now because redo replaces the active element, and undo needs the old one.
        m_previousActive = document->activeElement;
    }
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Element Type: " << int(m_tool);
}

CreateElementUndoCommand::~CreateElementUndoCommand() = default;

// Runs once per command, so the image, vector and animation data and the source file name must be
// set before the first redo. Pushing the command on a QUndoStack already calls redo. A tool that
// builds nothing gives null, and redo then leaves the document alone.
SkinElementSPtr CreateElementUndoCommand::build(SkinModel2SPtr document) const
{
    QString base;
    SkinElement *element = newElement(m_tool, document, &base);
    if (!element)
        return SkinElementSPtr();
    element->setX(m_x);
    element->setY(m_y);
    // An element that is not resizable keeps the size it was created with, and the requested width
    // and height are ignored.
    if (auto *resizable = dynamic_cast<SkinElementResizable *>(element)) {
        resizable->setW(m_width);
        resizable->setH(m_height);
    }
    element->id = document->getUniqueId(base, QLatin1Char(' '));
    if (auto *area = dynamic_cast<SkinElementScrollarea *>(element)) {
        area->innerWidth = 100;
        area->innerHeight = 100;
    } else if (auto *image = dynamic_cast<SkinElementImage *>(element)) {
        // With no image entry in the list there is nowhere to put the picture or its file name,
        // and first() must not be called on an empty list.
        if (!image->images.isEmpty()) {
            image->images.first()->clone(&skinImage);
            image->images.first()->sourceFile = sourceFilename;
        }
        // An image keeps its imported file unchanged; a button keeps its kind's format.
        if (m_tool == SkinEditorTools::ToolImage && skinImage.hasRawData())
            image->imageFormat = 2;
    } else if (auto *svg = dynamic_cast<SkinElementSvg *>(element)) {
        svg->normalSvg = svgData;
        svg->normalSourceFile = sourceFilename;
    } else if (auto *lottie = dynamic_cast<SkinElementLottie *>(element)) {
        lottie->animationData = lottieData;
        lottie->animationSourceFile = sourceFilename;
    }
    // From here the shared pointer owns the element. self is set from it so that both use one
    // reference count; a second QSharedPointer made from the raw pointer would delete the element
    // twice.
    SkinElementSPtr shared(element);
    shared->self = shared;
    return shared;
}

void CreateElementUndoCommand::redo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    // Built only the first time. Reusing the object keeps its id and keeps pointers held by later
    // undo steps valid when the history is replayed.
    if (!m_element)
        m_element = build(document);
    if (m_element && m_parent) {
        // The element joins its parent before it becomes active and selected, so the document does
        // not point at something outside its tree. The earlier selection is dropped first, leaving
        // the new element as the only one selected.
        m_parent->addElement(m_element);
        document->deselect();
        document->setActiveElement(m_element);
        document->selectElement(m_element);
        document->update();
    }
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Element Type: " << int(m_tool);
}

void CreateElementUndoCommand::undo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    if (m_element && m_parent) {
        m_parent->removeElement(m_element);
        // Expanded mode must end if it shows the element being removed, or the document would stay
        // expanded on something no longer in the tree.
        if (document->expandElement == m_element)
            document->setExpandElement(SkinElementSPtr());
        document->setActiveElement(m_previousActive);
        document->deselectElement(m_element);
        // Nothing may have been active before the step. If other elements are still selected, the
        // first one takes the role, so a selection does not remain without an active element.
        if (!document->activeElement && !document->selection.isEmpty())
            document->setActiveElement(document->selection.first());
        document->update();
    }
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Element Type: " << int(m_tool);
}
