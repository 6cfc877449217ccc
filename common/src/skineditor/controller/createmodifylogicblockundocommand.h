#pragma once

#include "skineditor/controller/skingenericundocommands.h"
#include "skineditor/controller/skinundotypes.h"

#include <QUndoCommand>

class SkinElementLogicBlock;

// Installs a logic block in an element, taking out the block the element had for the same
// logic property; undo puts that block back where it stood. Each redo looks that block up again.
class CreateModifyLogicBlockUndoCommand : public InsertIntoListUndoCommand<SkinElementLogicBlock>
{
public:
    CreateModifyLogicBlockUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                      SkinElementLogicBlockSPtr newBlock, QUndoCommand *parent = nullptr);
    ~CreateModifyLogicBlockUndoCommand() override;

    void undo() override;
    void redo() override { apply(true, Q_FUNC_INFO); }

private:
    void entering(SkinModel2 &document) override;
    void left(SkinModel2 &document) override;
    void log(const char *signature) const override;

    SkinElementSPtr m_element;
    SkinListHold<SkinElementLogicBlock> m_replaced;
    // Where the replaced block stood, so undo leaves the element's block order as it was.
    int m_replacedIndex = -1;
};
