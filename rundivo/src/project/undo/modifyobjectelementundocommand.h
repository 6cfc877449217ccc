#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

// One property of an element that its editor has already changed: the first
// redo only signals; undo and later redos assign a snapshot to the live element.
class ModifyObjectElementUndoCommand : public QUndoCommand
{
public:
    // before: the editor's copy from before the edit; element: the edited element of the list.
    ModifyObjectElementUndoCommand(ZvObjectProjectSPtr project, ZvObjectElementSPtr before, ZvObjectElementSPtr element,
                                   ObjectElementProperty property, QUndoCommand *parent = nullptr);
    ~ModifyObjectElementUndoCommand() override;
    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    void apply(const ZvObjectElementSPtr &snapshot);

    QWeakPointer<ZvObjectProject> m_project;
    ZvObjectElementSPtr m_element;
    ZvObjectElementSPtr m_old;
    ZvObjectElementSPtr m_new;
    ObjectElementProperty m_property;
    bool m_undone = false;
};
