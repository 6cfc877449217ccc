/*
 * Passes edits made in the panel's tables of actions, modifiers, logic blocks, variables and files
 * on to the skin controller, and reports what is selected in them. The model is not changed here
 * directly: a forward takes a strong reference to the controller, makes one call and lets go.
 * Custom properties take a longer path, from the selected table rows to new variables to a single
 * undo macro. Finding and selecting a variable bypass the controller and use the editor window,
 * the document's selection and the variables table.
 */
#include "commonwidgets/zvmodalseam.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/properties/skinproperties.h"
#include "skineditor/tables/actionstable.h"
#include "skineditor/tables/modifierstable.h"
#include "skineditor/variables/custompropertiestable.h"
#include "skineditor/variables/variablestable.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"
#include "widgets/zvcollapseheader.h"

#include <QMessageBox>
#include <QPushButton>

// Every list edit goes unchanged to the controller slot of the same name; with the
// controller gone it is dropped.
#define ZV_FORWARD(call)                                                                                               \
    if (const QSharedPointer<ZvSkinController> control = controller.toStrongRef())                                     \
    control->call

// ZV_FORWARD opens an if whose condition declares the strong pointer, so the controller stays
// alive until the call returns. The if has no braces: use the macro as a statement of its own,
// never in front of an else.
void SkinProperties::slotCreateAction(QSharedPointer<SkinElement> element, QSharedPointer<SkinElementAction> action)
{
    ZV_FORWARD(slotCreateAction(element, action));
}

// The action to replace is named by its index in the element's list, so that index must still be
// valid when the call is made.
void SkinProperties::slotModifyAction(QSharedPointer<SkinElement> element,
                                      QSharedPointer<SkinElementAction> modifiedAction, int originalActionIndex)
{
    ZV_FORWARD(slotModifyAction(element, modifiedAction, originalActionIndex));
}

void SkinProperties::slotRearrangeAction(QSharedPointer<SkinElement> element, QSharedPointer<SkinElementAction> action,
                                         int newIndex)
{
    ZV_FORWARD(slotRearrangeAction(element, action, newIndex));
}

void SkinProperties::slotDeleteAction(QSharedPointer<SkinElement> element, QSharedPointer<SkinElementAction> action)
{
    ZV_FORWARD(slotDeleteAction(element, action));
}

void SkinProperties::slotCreateModifier(QSharedPointer<SkinElement> element,
                                        QSharedPointer<SkinElementModifier> modifier)
{
    ZV_FORWARD(slotCreateModifier(element, modifier));
}

// Unlike an action, the modifier to replace is named by its pointer, so the original object has to
// be passed along and not a copy of it.
void SkinProperties::slotModifyModifier(QSharedPointer<SkinElement> element,
                                        QSharedPointer<SkinElementModifier> modifiedModifier,
                                        QSharedPointer<SkinElementModifier> originalModifier)
{
    ZV_FORWARD(slotModifyModifier(element, modifiedModifier, originalModifier));
}

void SkinProperties::slotRearrangeModifier(QSharedPointer<SkinElement> element,
                                           QSharedPointer<SkinElementModifier> modifier, int newIndex)
{
    ZV_FORWARD(slotRearrangeModifier(element, modifier, newIndex));
}

void SkinProperties::slotDeleteModifier(QSharedPointer<SkinElement> element,
                                        QSharedPointer<SkinElementModifier> modifier)
{
    ZV_FORWARD(slotDeleteModifier(element, modifier));
}

void SkinProperties::slotCreateLogicBlock(SkinElementLogicBlockSPtr lb) { ZV_FORWARD(slotCreateLogicBlock(lb)); }

void SkinProperties::slotModifyLogicBlock(SkinElementLogicBlockSPtr lb) { ZV_FORWARD(slotModifyLogicBlock(lb)); }

void SkinProperties::slotRemoveLogicBlock(SkinElementLogicBlockSPtr lb) { ZV_FORWARD(slotRemoveLogicBlock(lb)); }

void SkinProperties::slotCreateVariable(SkinVariable *var) { ZV_FORWARD(slotCreateVariable(var)); }

void SkinProperties::slotModifyVariable(SkinVariable *var, SkinVariable *modVar)
{
    ZV_FORWARD(slotModifyVariable(var, modVar));
}

void SkinProperties::slotDeleteVariable(SkinVariable *var) { ZV_FORWARD(slotDeleteVariable(var)); }

void SkinProperties::slotDeleteAllVariables() { ZV_FORWARD(slotDeleteAllVariables()); }

void SkinProperties::slotRearrangeVariable(int oldIndex, int newIndex)
{
    ZV_FORWARD(slotRearrangeVariable(oldIndex, newIndex));
}

void SkinProperties::slotCreateVariableLogicBlock(SkinVariable *var, SkinElementLogicBlockSPtr lb)
{
    ZV_FORWARD(slotCreateVariableLogicBlock(var, lb));
}

void SkinProperties::slotModifyVariableLogicBlock(SkinVariable *var, SkinElementLogicBlockSPtr lb)
{
    ZV_FORWARD(slotModifyVariableLogicBlock(var, lb));
}

void SkinProperties::slotRemoveVariableLogicBlock(SkinVariable *var) { ZV_FORWARD(slotRemoveVariableLogicBlock(var)); }

// The list travels with the file as a pointer, here and in the other file slots, which tells the
// controller which list the edit is meant for.
void SkinProperties::slotAddExternalFile(SkinExternalFile *extFile, QList<SkinExternalFile *> *externalFiles)
{
    ZV_FORWARD(slotAddExternalFile(extFile, externalFiles));
}

void SkinProperties::slotRemoveExternalFile(SkinExternalFile *extFile, QList<SkinExternalFile *> *externalFiles)
{
    ZV_FORWARD(slotRemoveExternalFile(extFile, externalFiles));
}

void SkinProperties::slotModifyExternalFile(int index, SkinExternalFile *modifiedExtFile,
                                            QList<SkinExternalFile *> *externalFiles)
{
    ZV_FORWARD(slotModifyExternalFile(index, modifiedExtFile, externalFiles));
}

void SkinProperties::slotRearrangeExternalFile(int oldIndex, int newIndex, QList<SkinExternalFile *> *externalFiles)
{
    ZV_FORWARD(slotRearrangeExternalFile(oldIndex, newIndex, externalFiles));
}

// Written out instead of forwarded because the editor window is brought to the front before the
// call. Without a controller neither of the two happens.
void SkinProperties::slotAddLocalFile(SkinLocalFile *localFile, QList<SkinLocalFile *> *localFiles)
{
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    if (!control)
        return;
    if (editorWindow)
        editorWindow->raise();
    control->slotAddLocalFile(localFile, localFiles);
}

void SkinProperties::slotModifyLocalFile(int index, SkinLocalFile *modifiedLocalFile,
                                         QList<SkinLocalFile *> *localFiles)
{
    ZV_FORWARD(slotModifyLocalFile(index, modifiedLocalFile, localFiles));
}

void SkinProperties::slotRemoveLocalFile(SkinLocalFile *localFile, QList<SkinLocalFile *> *localFiles)
{
    ZV_FORWARD(slotRemoveLocalFile(localFile, localFiles));
}

void SkinProperties::slotBeginUndoMacro(QString text) { ZV_FORWARD(slotBeginUndoMacro(text)); }

void SkinProperties::slotEndUndoMacro() { ZV_FORWARD(slotEndUndoMacro()); }

void SkinProperties::slotDeleteActionsModifiers(bool modifiers) { ZV_FORWARD(slotDeleteActionsModifiers(modifiers)); }

void SkinProperties::slotCutCopy(bool cut) { ZV_FORWARD(slotCutCopy(cut)); }

// The controller's slot takes a flag that this slot does not offer; a paste from here passes
// false.
void SkinProperties::slotPaste() { ZV_FORWARD(slotPaste(false)); }

#undef ZV_FORWARD

// The search goes by the variable's name, not by its pointer, and rename is handed on with it. A
// null variable or a missing window makes this a no-op.
void SkinProperties::slotFindVariable(SkinVariable *var, bool rename)
{
    if (editorWindow && var)
        editorWindow->findVariableUsage(var->name, rename);
}

// The row is chosen last, after the element selection has been dropped and the variables group
// opened.
void SkinProperties::slotSelectVariable(SkinVariable *var)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    document->deselect();
    headers[GroupVariables]->setIsOpen(true, true);
    variablesTable->selectVariable(var);
}

// Turns each selected custom property into a new variable. A missing table and an empty selection
// both give an empty list, which addCustomPropertyVariables answers with a message.
void SkinProperties::slotAddCustPropVariables()
{
    QList<SkinVariable *> variables;
    if (customPropertiesTable) {
        for (const CustomPropertiesTable::CustomProperty *property :
             customPropertiesTable->getSelectedCustomProperties()) {
            // Nothing owns the new object yet; the list carries it to addCustomPropertyVariables,
            // which takes over responsibility for it.
            auto *variable = new SkinVariable();
            variable->name = property->variableName;
            variable->type = property->type;
            variable->description = property->description;
            variable->initValue = property->defaultValue;
            variable->propertyType = property->propertyType;
            variables << variable;
        }
    }
    addCustomPropertyVariables(variables);
}

// Takes charge of the variables passed in: they go to the controller, or are deleted here if it is
// gone. The caller must not delete or reuse them afterwards. An empty list shows the message and
// leaves no undo step.
void SkinProperties::addCustomPropertyVariables(const QList<SkinVariable *> &variables)
{
    if (variables.isEmpty()) {
        QMessageBox warning(
            QMessageBox::Warning, tr("Warning"),
            tr("You first have to select the variables you want to add to the skin in the table above!"),
            QMessageBox::Ok, this);
        ZvModalSeam::exec(&warning);
        return;
    }
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    if (!control) {
        qDeleteAll(variables);
        return;
    }
    // The macro joins the additions, so three variables are undone in one step under the plural
    // title, and a single one under the singular title.
    control->slotBeginUndoMacro(variables.size() == 1 ? tr("Add Custom Property Variable")
                                                      : tr("Add Custom Property Variables"));
    for (SkinVariable *variable : variables)
        control->slotCreateVariable(variable);
    control->slotEndUndoMacro();
}

// Without a table the row test is false, so the label, info icon and button that do exist are
// hidden. The null check allows for widgets that were not created.
void SkinProperties::slotShowHideCustomProperties()
{
    const bool rows = customPropertiesTable && customPropertiesTable->rowCount > 0;
    for (QWidget *w :
         { static_cast<QWidget *>(projectPropertiesLabel), projectPropertiesInfo,
           static_cast<QWidget *>(customPropertiesTable), static_cast<QWidget *>(addCustomPropertiesButton) }) {
        if (w)
            w->setVisible(rows);
    }
}

QList<QSharedPointer<SkinElementAction>> SkinProperties::getSelectedActions() const
{
    return actionsTable->getSelectedActions();
}

QList<QSharedPointer<SkinElementModifier>> SkinProperties::getSelectedModifiers() const
{
    return modifiersTable->getSelectedModifiers();
}

// Because of the empty deleter a returned pointer does not keep its variable alive either. Use it
// at once and do not hold it across an edit that could delete the variable.
QList<QSharedPointer<SkinVariable>> SkinProperties::getSelectedVariables() const
{
    // The skin owns its variables: the pointers handed out never delete them.
    QList<QSharedPointer<SkinVariable>> variables;
    for (SkinVariable *variable : variablesTable->getSelectedVariables())
        variables << QSharedPointer<SkinVariable>(variable, [](SkinVariable *) {});
    return variables;
}
