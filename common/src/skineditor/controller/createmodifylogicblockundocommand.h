#pragma once

#include "skineditor/controller/skinundotypes.h"

#include <QUndoCommand>
#include <QWeakPointer>

// Installs a logic block in an element, taking out the block the element had for the same
// logic property; undo puts that block back where it stood.
class CreateModifyLogicBlockUndoCommand : public QUndoCommand
{
public:
    CreateModifyLogicBlockUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                      SkinElementLogicBlockSPtr newBlock, QUndoCommand *parent = nullptr);
    ~CreateModifyLogicBlockUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<SkinModel2> m_document;
    SkinElementSPtr m_element;
    SkinElementLogicBlockSPtr m_newBlock;
    SkinElementLogicBlockSPtr m_replacedBlock;
    // Where the replaced block stood, so undo leaves the element's block order as it was.
    int m_replacedIndex = -1;
};
