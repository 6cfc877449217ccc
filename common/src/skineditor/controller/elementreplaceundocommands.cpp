/*
 * Undoable steps that reset an element's size to that of its picture, hang a ready-made subtree in
 * the tree, or put a button in the place of an image or SVG element. Each holds its document
 * weakly and does nothing in undo or redo once the document is gone, while elements are held
 * strongly and so survive outside the tree. For a conversion, the shared redo passes the result of
 * makeButton() to swap(); undo calls swap() with the two elements the other way round, so it
 * relies on m_button from the last redo.
 */
#include "skineditor/controller/elementreplaceundocommands.h"

#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/zvskinimage.h"
#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skineditor/controller/zvskineditorlog.h"

#include <QDebug>
#include <QImageReader>
#include <QPainter>
#include <QQueue>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace {

QString idOf(const SkinElementSPtr &element) { return element ? element->id : QString(); }

// Gets shared ownership from a raw pointer through the element's weak self link; if that link is
// not set, the result is null and the command has no element to work on.
SkinElementSPtr selfOf(SkinElement *element) { return element ? element->self.toStrongRef() : SkinElementSPtr(); }

} // namespace

ResetImageSizeUndoCommand::ResetImageSizeUndoCommand(SkinModel2SPtr document, SkinElementResizable *element, bool half,
                                                     QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_document(document)
    , m_element(selfOf(element))
    , m_half(half)
{
    // The old size is read once, here, and not on each redo, so the command must be created while
    // the element still has the size and units that undo should bring back.
    if (element) {
        m_oldWidth = element->width;
        m_oldHeight = element->height;
        m_oldWidthUnit = int(element->wUnit);
        m_oldHeightUnit = int(element->hUnit);
    }
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Element Id: " << idOf(m_element);
}

void ResetImageSizeUndoCommand::redo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    if (auto *element = dynamic_cast<SkinElementResizable *>(m_element.data())) {
        element->wUnit = ElementUnitPixels;
        element->hUnit = ElementUnitPixels;
        QSize size;
        bool known = false;
        if (auto *image = dynamic_cast<SkinElementImage *>(element)) {
            if (!image->images.isEmpty() && image->images.first())
                size = image->images.first()->qImage().size();
            known = true;
        } else if (auto *svg = dynamic_cast<SkinElementSvg *>(element)) {
            // The size comes from the view box of the normal drawing; the over and active drawings
            // play no part.
            QSvgRenderer renderer(svg->normalSvg);
            size = renderer.viewBox().size();
            known = true;
        }
        if (known) {
            // Whole-number halving drops the odd pixel: a picture 101 wide gives 50.
            const int w = m_half ? size.width() / 2 : size.width();
            const int h = m_half ? size.height() / 2 : size.height();
            element->setW(float(w));
            element->setH(float(h));
        }
    }
    document->update();
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Element Id: " << idOf(m_element);
}

void ResetImageSizeUndoCommand::undo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    if (auto *element = dynamic_cast<SkinElementResizable *>(m_element.data())) {
        // Units go back first, so the old numbers are written under the units they were read in.
        element->wUnit = SkinElementUnit(m_oldWidthUnit);
        element->hUnit = SkinElementUnit(m_oldHeightUnit);
        element->setW(m_oldWidth, true);
        element->setH(m_oldHeight, true);
    }
    document->update();
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Element Id: " << idOf(m_element);
}

PasteElementUndoCommand::PasteElementUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                                 SkinElementSPtr parentElement, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_document(document)
    , m_element(element)
    , m_parent(parentElement)
{
    // Taken before the fallback to the root, so this log line says "Null" when the caller gave no
    // parent, while redo and undo log the root's id.
    const QString given = parentElement ? parentElement->id : QStringLiteral("Null");
    if (!m_parent && document)
        m_parent = document->root;
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Element Id: " << idOf(m_element)
                             << " | Parent Element Id: " << given;
}

void PasteElementUndoCommand::redo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    if (m_element && m_parent) {
        m_element->setParent(m_parent, -1);
        document->selection.append(m_element);
        if (!document->activeElement)
            document->setActiveElement(m_element);
    }
    document->generateElementWarnings();
    document->update();
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Element Id: " << idOf(m_element)
                             << " | Parent Element Id: " << (m_parent ? m_parent->id : QStringLiteral("Null"));
}

void PasteElementUndoCommand::undo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    if (m_element && m_parent) {
        const int at = int(m_parent->children.indexOf(m_element));
        if (at >= 0)
            m_parent->children.removeAt(at);
        // Descendants may have been selected or made active since the paste, so the whole subtree
        // is walked, breadth first. The first element still selected takes over the active role;
        // if that is itself a pasted descendant, its own turn in the queue passes the role on, and
        // an empty selection leaves nothing active.
        QQueue<SkinElementSPtr> queue;
        queue.enqueue(m_element);
        while (!queue.isEmpty()) {
            const SkinElementSPtr element = queue.dequeue();
            document->selection.removeAll(element);
            if (document->activeElement == element)
                document->setActiveElement(document->selection.isEmpty() ? SkinElementSPtr()
                                                                         : document->selection.first());
            for (const SkinElementSPtr &child : qAsConst(element->children))
                queue.enqueue(child);
        }
    }
    document->generateElementWarnings();
    document->update();
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Element Id: " << idOf(m_element)
                             << " | Parent Element Id: " << (m_parent ? m_parent->id : QStringLiteral("Null"));
}

ConvertElementUndoCommand::ConvertElementUndoCommand(SkinModel2SPtr document, SkinElementSPtr converted,
                                                     QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_document(document)
    , m_parent(converted ? converted->parent.toStrongRef() : SkinElementSPtr())
    , m_converted(converted)
{
}

// out leaves the tree, in takes its place among the siblings, in the selection and as the
// active element, and adopts the children in in's own list.
void ConvertElementUndoCommand::swap(const SkinElementSPtr &out, const SkinElementSPtr &in)
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !out || !in || !m_parent)
        return;
    // All three facts are read before the tree changes, because out can no longer be found in it
    // afterwards. With children [a, out, b] the index is 1; removal leaves [a, b], and inserting
    // at 1 gives [a, in, b].
    const int index = int(m_parent->children.indexOf(out));
    const bool wasActive = document->activeElement == out;
    const int selected = int(document->selection.indexOf(out));
    if (index >= 0)
        m_parent->children.removeAt(index);
    out->parent.clear();
    m_parent->insertElement(index, in);
    // Parent links are weak and still lead to out, so each child is pointed at in. The list of out
    // is left untouched, which lets the opposite swap adopt the children back from it.
    for (const SkinElementSPtr &child : qAsConst(in->children))
        child->parent = in;
    if (selected >= 0)
        document->selection[selected] = in;
    if (wasActive)
        document->setActiveElement(in);
}

void ConvertElementUndoCommand::redo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    if (m_converted && m_parent) {
        // Each redo makes a new button object, and undo finds it in the tree by identity, so
        // m_button must be the one just inserted. A null result makes swap() do nothing and undo
        // skip its swap.
        m_button = makeButton();
        swap(m_converted, m_button);
    }
    document->update();
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << redoSignature() << " | Element Id: " << idOf(m_converted);
}

void ConvertElementUndoCommand::undo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    if (m_button)
        swap(m_button, m_converted);
    document->update();
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << undoSignature() << " | Element Id: " << idOf(m_converted);
}

ConvertToButtonUndoCommand::ConvertToButtonUndoCommand(SkinModel2SPtr document, SkinElementImage *image,
                                                       QUndoCommand *parent)
    : ConvertElementUndoCommand(document, selfOf(image), parent)
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Element Id: " << idOf(m_converted);
}

SkinElementSPtr ConvertToButtonUndoCommand::makeButton()
{
    auto *image = dynamic_cast<SkinElementImage *>(m_converted.data());
    if (!image)
        return SkinElementSPtr();
    SkinElementSPtr button(new SkinElementButton(*image));
    // Without the self link, selfOf() would return null for this button, and commands given a raw
    // pointer to it could not hold it.
    button->self = button;
    return button;
}

const char *ConvertToButtonUndoCommand::redoSignature() const
{
    // Spelled out because redo() is shared: Q_FUNC_INFO there would name the base class instead of
    // this conversion.
    return "virtual void ConvertToButtonUndoCommand::redo()";
}

const char *ConvertToButtonUndoCommand::undoSignature() const
{
    return "virtual void ConvertToButtonUndoCommand::undo()";
}

ConvertSVGToButtonUndoCommand::ConvertSVGToButtonUndoCommand(SkinModel2SPtr document, SkinElementSvg *svg,
                                                             QUndoCommand *parent)
    : ConvertElementUndoCommand(document, selfOf(svg), parent)
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Element Id: " << idOf(m_converted);
}

void ConvertSVGToButtonUndoCommand::renderSVG(const QByteArray &svg, QImage &image) const
{
    const auto *element = dynamic_cast<const SkinElementResizable *>(m_converted.data());
    double width = element ? std::trunc(2.0 * double(element->w())) : 0;
    double height = element ? std::trunc(2.0 * double(element->h())) : 0;
    // A huge element renders smaller, same shape, rather than asking for gigabytes.
    const double limit = double(QImageReader::allocationLimit()) * 1024.0 * 1024.0 / 4.0;
    // The limit counts pixels: the allocation limit is in megabytes and an ARGB32 pixel takes 4
    // bytes, so 256 MB allows 67108864. Both sides shrink by the square root of the excess: 16384
    // x 16384 is four times too many, the scale is 0.5 and the result 8192 x 8192. A limit of 0
    // means unlimited in Qt and skips this.
    if (limit > 0 && width * height > limit) {
        const double scale = std::sqrt(limit / (width * height));
        width = std::floor(width * scale);
        height = std::floor(height * scale);
    }
    image = QImage(int(std::max(0.0, width)), int(std::max(0.0, height)), QImage::Format_ARGB32);
    // A zero side or a failed allocation gives a null image, which cannot be painted on.
    if (image.isNull())
        return;
    // A new QImage holds uninitialised pixels, so it is cleared to transparent first. A drawing
    // that does not parse therefore yields a fully transparent picture, not noise.
    image.fill(0);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return;
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, image.width(), image.height()));
}

void ConvertSVGToButtonUndoCommand::createButton()
{
    auto *svg = dynamic_cast<SkinElementSvg *>(m_converted.data());
    if (!svg) {
        m_button.reset();
        return;
    }
    // The cast picks the constructor that takes only the resizable part, so the drawings have to
    // be carried over below.
    auto *button = new SkinElementButton(static_cast<const SkinElementResizable &>(*svg));
    const QByteArray *drawings[] = { &svg->normalSvg, &svg->overSvg, &svg->activeSvg };
    for (int state = 0; state < 3; ++state) {
        // The array order ties normal, over and active to button images 0, 1 and 2. An empty
        // drawing leaves the button's image for that state as constructed, and value() returns
        // null for a state the button has no image for.
        if (drawings[state]->isEmpty() || !button->images.value(state))
            continue;
        QImage rendered;
        renderSVG(*drawings[state], rendered);
        button->images.value(state)->setImage(rendered);
    }
    m_button = SkinElementSPtr(button);
    m_button->self = m_button;
}

SkinElementSPtr ConvertSVGToButtonUndoCommand::makeButton()
{
    createButton();
    return m_button;
}

const char *ConvertSVGToButtonUndoCommand::redoSignature() const
{
    return "virtual void ConvertSVGToButtonUndoCommand::redo()";
}

const char *ConvertSVGToButtonUndoCommand::undoSignature() const
{
    return "virtual void ConvertSVGToButtonUndoCommand::undo()";
}
