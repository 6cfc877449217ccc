/*
 * Undoable edits of the element tree: shifting, resizing, deleting, moving to another parent and
 * reordering among siblings. All but the change of parent leave the flow to a generic base, whose
 * apply() gets true for redo and false for undo, and supply just the hooks that read, write or
 * relink the element. The change of parent touches two child lists and the offsets together, so it
 * does its own bookkeeping and records in m_applied whether there is anything to undo.
 */
#include "skineditor/controller/elementtreeundocommands.h"

#include "skin/elements/skinelementresizable.h"
#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skin/skingeometrypass.h"
#include "skineditor/controller/zvskineditorlog.h"

#include <QDebug>

#include <algorithm>

namespace {

QString idOf(const SkinElement *element) { return element ? element->id : QString(); }

QString idOf(const SkinElementSPtr &element) { return idOf(element.data()); }

SkinListRef<SkinElement> childrenOf(const SkinElementSPtr &parent)
{
    // The reference points at the parent's own list, not a copy, so commands built on it must keep
    // the parent alive.
    return parent ? SkinListRef<SkinElement>(&parent->children) : SkinListRef<SkinElement>();
}

int childIndex(const SkinElementSPtr &parent, const SkinElementSPtr &element)
{
    return parent ? int(parent->children.indexOf(element)) : -1;
}

float stepInUnit(float pixels, SkinElementUnit unit, float reference)
{
    if (unit == ElementUnitPixels)
        return pixels;
    // Any unit but pixels is treated as a percentage of the reference: 50 pixels against 200 give
    // a step of 25. A zero reference gives no step, which avoids dividing by zero.
    return reference != 0 ? pixels / reference * 100.0f : 0.0f;
}

} // namespace

MoveElementUndoCommand::MoveElementUndoCommand(SkinModel2SPtr document, SkinElementSPtr element, float dx, float dy,
                                               QUndoCommand *parent)
    : SetValueUndoCommand(document, element.data(), QPointF(), SkinUndoWarnings::None, parent)
    , m_element(element)
    , m_dx(dx)
    , m_dy(dy)
{
    log(Q_FUNC_INFO);
}

QPointF MoveElementUndoCommand::read(const SkinElement &element) const { return { element.m_dx, element.m_dy }; }

void MoveElementUndoCommand::write(SkinElement &element, const QPointF &offsets) const
{
    element.m_dx = offsets.x();
    element.m_dy = offsets.y();
}

void MoveElementUndoCommand::writeNew(SkinElement &element)
{
    // Here m_dx is the command's distance, not the element's stored offset of the same name. Going
    // through x() and setX() applies it in canvas terms, whereas read() and write() handle the raw
    // offsets.
    element.setX(element.x() + m_dx);
    element.setY(element.y() + m_dy);
}

void MoveElementUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Element Id: " << idOf(m_element);
}

ResizeElementUndoCommand::ResizeElementUndoCommand(SkinModel2SPtr document, SkinElementResizable *element, float dw,
                                                   float dh, QUndoCommand *parent)
    : SetValueUndoCommand(document, element && element->self ? element : nullptr, QSizeF(), SkinUndoWarnings::None,
                          parent)
    , m_element(element ? element->self.toStrongRef() : SkinElementSPtr())
{
    // The pixel distance is converted once, against the reference size at creation; every redo
    // then adds the same step.
    if (element) {
        m_widthStep = stepInUnit(dw, element->wUnit, element->referenceWidth());
        m_heightStep = stepInUnit(dh, element->hUnit, element->referenceHeight());
    }
    log(Q_FUNC_INFO);
}

QSizeF ResizeElementUndoCommand::read(const SkinElementResizable &element) const
{
    return { element.width, element.height };
}

void ResizeElementUndoCommand::write(SkinElementResizable &element, const QSizeF &size) const
{
    element.setW(float(size.width()), true);
    element.setH(float(size.height()), true);
}

void ResizeElementUndoCommand::writeNew(SkinElementResizable &element)
{
    // The floor applies to the stored number in its own unit: 30 with a step of -25 becomes 10,
    // not 5, and for a percent size that means 10 percent.
    element.setW(std::max(10.0f, element.width + m_widthStep));
    element.setH(std::max(10.0f, element.height + m_heightStep));
    // Width and height may be stored in different units, so the ratio is taken from w() and h(),
    // after both are set.
    element.aspectRatio = element.w() / element.h();
}

void ResizeElementUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Element Id: " << idOf(m_element);
}

// The base is constructed before m_parent, so the parent is looked up twice: once to reach its
// child list, once to hold it. Holding it also matters because left() clears the element's own
// link, and entered() restores that from m_parent.
DeleteElementUndoCommand::DeleteElementUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                                   QUndoCommand *parent)
    : RemoveFromListUndoCommand(document, childrenOf(element ? element->parent.toStrongRef() : SkinElementSPtr()),
                                element, SkinUndoWarnings::Elements, parent)
    , m_parent(element ? element->parent.toStrongRef() : SkinElementSPtr())
{
    log(Q_FUNC_INFO);
}

void DeleteElementUndoCommand::left(SkinModel2 &) { m_entry.entry()->parent.clear(); }

// Back under its parent, the element's canvas geometry is measured anew.
void DeleteElementUndoCommand::entered(SkinModel2 &)
{
    m_entry.entry()->parent = m_parent;
    SkinGeometryPass::invalidate();
}

void DeleteElementUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Element Id: " << idOf(m_entry.entry());
}

// The old index is computed from m_oldParent, so that member must stay declared before m_oldIndex.
ReparentElementUndoCommand::ReparentElementUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                                       SkinElementSPtr newParent, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_document(document)
    , m_element(element)
    , m_newParent(newParent)
    , m_oldParent(element ? element->parent.toStrongRef() : SkinElementSPtr())
    , m_oldIndex(childIndex(m_oldParent, element))
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Element Id: " << idOf(m_element)
                             << " | Parent Element Id: " << idOf(m_newParent);
}

void ReparentElementUndoCommand::redo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    m_applied = false;
    bool intoItself = !m_element || !m_newParent;
    // Walks from the new parent up to the root; meeting the element on the way means it would end
    // up inside itself and form a cycle. For A > B > C, moving A under C visits C, B, then A and
    // is refused, as is a missing element or parent.
    for (SkinElementSPtr p = m_newParent; p && !intoItself; p = p->parent.toStrongRef())
        intoItself = p == m_element;
    if (!intoItself) {
        m_oldOffsetX = m_element->m_dx;
        m_oldOffsetY = m_element->m_dy;
        // The canvas position is read under the old parent and set again under the new one,
        // because the stored offsets depend on the parent.
        const float x = m_element->x();
        const float y = m_element->y();
        m_element->setParent(m_newParent, -1);
        m_element->setX(x);
        m_element->setY(y);
        m_applied = true;
    }
    document->generateElementWarnings();
    document->update();
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Element Id: " << idOf(m_element)
                             << " | Parent Element Id: " << idOf(m_newParent);
}

void ReparentElementUndoCommand::undo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    if (m_applied) {
        m_element->setParent(m_oldParent, -1);
        if (m_oldParent) {
            QList<SkinElementSPtr> &siblings = m_oldParent->children;
            // setParent() has added the element at the end, so it is moved to its old place: with
            // old index 1, [a, b, e] becomes [a, b], then [a, e, b]. The index is capped at the
            // list's size in case siblings have gone.
            const int at = int(siblings.indexOf(m_element));
            if (at >= 0) {
                siblings.removeAt(at);
                // Not among the children before: the element only points at its old parent again.
                if (m_oldIndex >= 0)
                    siblings.insert(std::min(m_oldIndex, int(siblings.size())), m_element);
            }
        }
        // Written directly and after the parent is back, so the stored offsets return exactly,
        // without a conversion through setX() and setY().
        m_element->m_dx = m_oldOffsetX;
        m_element->m_dy = m_oldOffsetY;
        m_applied = false;
    }
    document->generateElementWarnings();
    document->update();
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Element Id: " << idOf(m_element)
                             << " | Parent Element Id: " << idOf(m_newParent);
}

RearrangeElementUndoCommand::RearrangeElementUndoCommand(SkinModel2SPtr document, SkinElementSPtr element, int newIndex,
                                                         QUndoCommand *parent)
    : MoveItemInListUndoCommand(document, childrenOf(element ? element->parent.toStrongRef() : SkinElementSPtr()),
                                element, newIndex, SkinUndoWarnings::None, parent)
    , m_parent(element ? element->parent.toStrongRef() : SkinElementSPtr())
{
    log(Q_FUNC_INFO);
}

void RearrangeElementUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Element Id: " << idOf(m_entry.entry())
                             << " | Old Index: " << m_oldIndex << " | New Index: " << m_newIndex;
}
