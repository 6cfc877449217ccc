#pragma once

#include "skineditor/controller/skingenericundocommands.h"
#include "skineditor/controller/skinundotypes.h"

#include <QPointF>
#include <QSizeF>
#include <QUndoCommand>
#include <QWeakPointer>

class SkinElementResizable;

// Shifts one element by a distance in canvas pixels; undo puts back the stored offsets its
// redo found, so percent offsets come back exactly.
class MoveElementUndoCommand : public SetValueUndoCommand<SkinElement, QPointF>
{
public:
    MoveElementUndoCommand(SkinModel2SPtr document, SkinElementSPtr element, float dx, float dy,
                           QUndoCommand *parent = nullptr);
    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }

private:
    QPointF read(const SkinElement &element) const override;
    void write(SkinElement &element, const QPointF &offsets) const override;
    void writeNew(SkinElement &element) override;
    void log(const char *signature) const override;

    SkinElementSPtr m_element;
    float m_dx = 0;
    float m_dy = 0;
};

// Grows or shrinks one resizable element by a width and height step (never below 10 in its
// unit); undo writes the old size back forced, so small old values return too.
class ResizeElementUndoCommand : public SetValueUndoCommand<SkinElementResizable, QSizeF>
{
public:
    ResizeElementUndoCommand(SkinModel2SPtr document, SkinElementResizable *element, float dw, float dh,
                             QUndoCommand *parent = nullptr);
    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }

private:
    QSizeF read(const SkinElementResizable &element) const override;
    void write(SkinElementResizable &element, const QSizeF &size) const override;
    void writeNew(SkinElementResizable &element) override;
    void log(const char *signature) const override;

    // Held for the command's whole life.
    SkinElementSPtr m_element;
    float m_widthStep = 0;
    float m_heightStep = 0;
};

// Takes one element (with its subtree) out of the tree; undo puts the same object back at
// the position its redo took it from.
class DeleteElementUndoCommand : public RemoveFromListUndoCommand<SkinElement>
{
public:
    DeleteElementUndoCommand(SkinModel2SPtr document, SkinElementSPtr element, QUndoCommand *parent = nullptr);
    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }

private:
    void left(SkinModel2 &document) override;
    void entered(SkinModel2 &document) override;
    void log(const char *signature) const override;
    // Keeps the child list alive.
    SkinElementSPtr m_parent;
};

// Hangs one element under another parent as its last child, keeping its canvas place; undo
// restores the old parent, position and stored offsets.
class ReparentElementUndoCommand : public QUndoCommand
{
public:
    ReparentElementUndoCommand(SkinModel2SPtr document, SkinElementSPtr element, SkinElementSPtr newParent,
                               QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    QWeakPointer<SkinModel2> m_document;
    SkinElementSPtr m_element;
    SkinElementSPtr m_newParent;
    SkinElementSPtr m_oldParent;
    int m_oldIndex = -1;
    double m_oldOffsetX = 0;
    double m_oldOffsetY = 0;
    bool m_applied = false;
};

// Moves one element to a drop position among its siblings. The index counts in the child list
// before the element is taken out, so moving down lands one before it.
class RearrangeElementUndoCommand : public MoveItemInListUndoCommand<SkinElement>
{
public:
    RearrangeElementUndoCommand(SkinModel2SPtr document, SkinElementSPtr element, int newIndex,
                                QUndoCommand *parent = nullptr);
    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }

private:
    void log(const char *signature) const override;
    // Keeps the child list alive.
    SkinElementSPtr m_parent;
};
