/*
 * Turns edit requests into commands on the controller's own undo stack. A slot first locks the
 * weak document pointer, and the modify slots do nothing once the document is gone. Pushing a
 * command runs its redo immediately and gives it to the stack, so a slot returns with the edit
 * already applied.
 */
#include "skineditor/controller/zvskincontroller.h"

#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skineditor/controller/createmodifylogicblockundocommand.h"
#include "skineditor/controller/modifyelementsundocommand.h"
#include "skineditor/controller/zvskineditorhost.h"

#include <QUndoStack>

ZvSkinController::ZvSkinController(SkinModel2SPtr document, QObject *parent)
    : QObject(parent)
    , undoStack(new QUndoStack())
    , skinModel(document)
{
}

ZvSkinController::~ZvSkinController()
{
    cancelImageDrops();
    if (undoStack) {
        // No window slot may run while the commands go.
        QObject::disconnect(undoStack, nullptr, nullptr, nullptr);
        // Deletes the commands, and with them whatever they own, while this controller's members
        // still exist.
        undoStack->clear();
        delete undoStack.data();
    }
    skinModel.clear();
}

// The run-time cast gives null both for no parent and for a parent of another type.
ZvSkinEditorHost *ZvSkinController::host() const { return dynamic_cast<ZvSkinEditorHost *>(parent()); }

// The steps of one macro recompute the document's extent and warnings once, when it ends.
void ZvSkinController::slotBeginUndoMacro(const QString &text)
{
    // The batch opens before the macro and closes after it, so every command pushed in between
    // falls inside the batch. The macro calls stay paired even without a document.
    if (SkinModel2SPtr document = skinModel.toStrongRef())
        document->beginBatch();
    undoStack->beginMacro(text);
}

void ZvSkinController::slotEndUndoMacro()
{
    undoStack->endMacro();
    if (SkinModel2SPtr document = skinModel.toStrongRef())
        document->endBatch();
}

void ZvSkinController::slotModifySelectedElements(SkinElementSPtr modifiedElement,
                                                  SkinPropertyCodes::PropertiesElements modifiedProperty)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    // Stays null while anything is selected, so the selection wins over an expanded element.
    SkinElementSPtr target;
    if (document->selection.isEmpty() && document->expanded)
        target = document->expandElement;
    auto *command = new ModifyElementsUndoCommand(document, modifiedElement, modifiedProperty, target);
    if (document->selection.size() == 1)
        command->setText(tr("Modify Element \"%1\"").arg(document->selection.first()->id));
    else
        command->setText(tr("Modify Elements"));
    // The text is set before this call because push may merge the command into the previous one
    // and delete it.
    undoStack->push(command);
}

void ZvSkinController::slotModifyElement(SkinElementSPtr se, SkinElementSPtr modifiedElement,
                                         SkinPropertyCodes::PropertiesElements modifiedProperty)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    auto *command = new ModifyElementsUndoCommand(document, modifiedElement, modifiedProperty, se);
    command->setText(tr("Modify Element"));
    undoStack->push(command);
}

void ZvSkinController::slotModifyLogicBlockOfElement(SkinElementSPtr el, SkinElementLogicBlockSPtr modLB)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    undoStack->push(new CreateModifyLogicBlockUndoCommand(document, el, modLB));
}
