#include "skineditor/controller/zvskincontroller.h"

#include "media/video/zvsoundfile.h"
#include "skin/actions/skinelementaction.h"
#include "skin/actions/skinelementmodifier.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinexternalfile.h"
#include "skin/resources/skinlocalfile.h"
#include "skin/resources/skinsound.h"
#include "skin/resources/skinvariable.h"
#include "skin/skinelement.h"
#include "skineditor/controller/createmodifylogicblockundocommand.h"
#include "skineditor/controller/modifyskinsettingscommand.h"
#include "skineditor/controller/skinactionundocommands.h"
#include "skineditor/controller/skinfileundocommands.h"
#include "skineditor/controller/skinlogicblockundocommands.h"
#include "skineditor/controller/skinsoundundocommands.h"
#include "skineditor/controller/skinvariableundocommands.h"
#include "skineditor/controller/zvskineditorhost.h"
#include "skineditor/controller/zvskineditorlog.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QUndoStack>

#include <memory>

namespace {

template <typename List, typename T> int indexIn(const List *list, const T *entry)
{
    return list ? SkinListRef<T>(const_cast<List *>(list)).indexOf(entry) : -1;
}

template <typename List> int sizeOf(const List *list) { return list ? int(list->size()) : 0; }

} // namespace

// Skin settings

void ZvSkinController::slotModifySkinSettings(int value, SkinPropertyCodes::CanvasProperties prop)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    if (prop < SkinPropertyCodes::CanvasWidth || prop > SkinPropertyCodes::CanvasMarginRight) {
        qCDebug(zvSkinEditorLog) << "Modify Skin Settings: code" << int(prop) << "takes no number";
        return;
    }
    auto *command = new ModifySkinSettingsCommand(document, value, prop);
    command->setText(tr("Modify Skin Settings"));
    undoStack->push(command);
    emit signalUpdateEditor();
}

void ZvSkinController::slotModifySkinSettings(QString value, SkinPropertyCodes::CanvasProperties prop)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    if (prop < SkinPropertyCodes::CanvasStylesheet || prop > SkinPropertyCodes::CanvasLanguage) {
        qCDebug(zvSkinEditorLog) << "Modify Skin Settings: code" << int(prop) << "takes no text";
        return;
    }
    auto *command = new ModifySkinSettingsCommand(document, value, prop);
    command->setText(tr("Modify Skin Settings"));
    undoStack->push(command);
}

// Actions and modifiers

void ZvSkinController::slotCreateAction(SkinElementSPtr element, SkinElementActionSPtr action)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !element || !action)
        return;
    auto *command = new CreateActionUndoCommand(document, element, action);
    command->setText(tr("Create Action"));
    undoStack->push(command);
}

void ZvSkinController::slotModifyAction(SkinElementSPtr element, SkinElementActionSPtr modifiedAction,
                                        int originalActionIndex)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !element || !modifiedAction)
        return;
    if (originalActionIndex < 0 || originalActionIndex >= element->actions.size()) {
        qCDebug(zvSkinEditorLog) << "Modify Action: index" << originalActionIndex << "outside the actions of"
                                 << element->id;
        return;
    }
    auto *command = new ModifyActionUndoCommand(document, element, modifiedAction, originalActionIndex);
    command->setText(tr("Modify Action"));
    undoStack->push(command);
}

void ZvSkinController::slotRearrangeAction(SkinElementSPtr element, SkinElementActionSPtr action, int newIndex)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !element)
        return;
    if (!element->actions.contains(action)) {
        qCDebug(zvSkinEditorLog) << "Rearrange Action: the action is not one of" << element->id;
        return;
    }
    auto *command = new RearrangeActionUndoCommand(document, element, action, newIndex);
    command->setText(tr("Rearrange Action"));
    undoStack->push(command);
}

void ZvSkinController::slotDeleteAction(SkinElementSPtr element, SkinElementActionSPtr action)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !element)
        return;
    if (!element->actions.contains(action)) {
        qCDebug(zvSkinEditorLog) << "Delete Action: the action is not one of" << element->id;
        return;
    }
    auto *command = new DeleteActionUndoCommand(document, element, action);
    command->setText(tr("Delete Action"));
    undoStack->push(command);
}

void ZvSkinController::slotCreateModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !element || !modifier)
        return;
    auto *command = new CreateModifierUndoCommand(document, element, modifier);
    command->setText(tr("Create Modifier"));
    undoStack->push(command);
}

void ZvSkinController::slotModifyModifier(SkinElementSPtr element, SkinElementModifierSPtr modifiedModifier,
                                          SkinElementModifierSPtr originalModifier)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !element || !modifiedModifier)
        return;
    if (!element->modifiers.contains(originalModifier)) {
        qCDebug(zvSkinEditorLog) << "Modify Modifier: the modifier is not one of" << element->id;
        return;
    }
    auto *command = new ModifyModifierUndoCommand(document, element, modifiedModifier, originalModifier);
    command->setText(tr("Modify Modifier"));
    undoStack->push(command);
}

void ZvSkinController::slotRearrangeModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier, int newIndex)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !element)
        return;
    if (!element->modifiers.contains(modifier)) {
        qCDebug(zvSkinEditorLog) << "Rearrange Modifier: the modifier is not one of" << element->id;
        return;
    }
    auto *command = new RearrangeModifierUndoCommand(document, element, modifier, newIndex);
    command->setText(tr("Rearrange Modifier"));
    undoStack->push(command);
}

void ZvSkinController::slotDeleteModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !element)
        return;
    if (!element->modifiers.contains(modifier)) {
        qCDebug(zvSkinEditorLog) << "Delete Modifier: the modifier is not one of" << element->id;
        return;
    }
    auto *command = new DeleteModifierUndoCommand(document, element, modifier);
    command->setText(tr("Delete Modifier"));
    undoStack->push(command);
}

void ZvSkinController::slotDeleteActionsModifiers(bool modifiers)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    undoStack->beginMacro(modifiers ? tr("Delete All Modifiers") : tr("Delete All Actions"));
    const QList<SkinElementSPtr> selection = document->selection;
    for (const SkinElementSPtr &element : selection) {
        if (modifiers) {
            const QList<SkinElementModifierSPtr> items = element->modifiers;
            for (const SkinElementModifierSPtr &item : items)
                undoStack->push(new DeleteModifierUndoCommand(document, element, item));
        } else {
            const QList<SkinElementActionSPtr> items = element->actions;
            for (const SkinElementActionSPtr &item : items)
                undoStack->push(new DeleteActionUndoCommand(document, element, item));
        }
    }
    undoStack->endMacro();
}

// Logic blocks

void ZvSkinController::logicBlockToSelection(const SkinElementLogicBlockSPtr &lb, const QString &one,
                                             const QString &several)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !lb)
        return;
    const QList<SkinElementSPtr> selection = document->selection;
    undoStack->beginMacro(selection.size() < 2 ? one : several);
    for (const SkinElementSPtr &element : selection)
        undoStack->push(new CreateModifyLogicBlockUndoCommand(document, element, lb));
    undoStack->endMacro();
    document->update();
}

void ZvSkinController::slotCreateLogicBlock(SkinElementLogicBlockSPtr lb)
{
    logicBlockToSelection(lb, tr("Create Logic Block"), tr("Create Logic Blocks"));
}

void ZvSkinController::slotModifyLogicBlock(SkinElementLogicBlockSPtr lb)
{
    logicBlockToSelection(lb, tr("Modify Logic Block"), tr("Modify Logic Blocks"));
}

void ZvSkinController::slotCreateLogicBlockForElement(SkinElementSPtr element, SkinElementLogicBlockSPtr lb)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !element || !lb)
        return;
    auto *command = new CreateModifyLogicBlockUndoCommand(document, element, lb);
    command->setText(tr("Create Logic Block"));
    undoStack->push(command);
    document->update();
}

void ZvSkinController::slotRemoveLogicBlock(SkinElementLogicBlockSPtr lb)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !lb)
        return;
    const SkinElementLogicProperty property = lb->logicProperty;
    const QList<SkinElementSPtr> selection = document->selection;
    undoStack->beginMacro(selection.size() < 2 ? tr("Delete Logic Block") : tr("Delete Logic Blocks"));
    for (const SkinElementSPtr &element : selection) {
        if (element->getLogicBlockForProperty(property))
            undoStack->push(new DeleteLogicBlockUndoCommand(document, element, property));
    }
    undoStack->endMacro();
    document->update();
}

// Variables

void ZvSkinController::slotCreateVariable(SkinVariable *var)
{
    std::unique_ptr<SkinVariable> handed(var);
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !var)
        return;
    if (document->variables.contains(var)) {
        handed.release();
        qCDebug(zvSkinEditorLog) << "Create Variable: the variable is already listed";
        return;
    }
    auto *command = new CreateVariableUndoCommand(document, handed.release());
    command->setText(tr("Create Variable"));
    undoStack->push(command);
}

void ZvSkinController::slotModifyVariable(SkinVariable *var, SkinVariable *modVar)
{
    std::unique_ptr<SkinVariable> handed(modVar);
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !modVar)
        return;
    if (!document->variables.contains(var) || document->variables.contains(modVar)) {
        qCDebug(zvSkinEditorLog) << "Modify Variable: the variable is not in the skin's list";
        if (document->variables.contains(modVar))
            handed.release();
        return;
    }
    auto *command = new ModifyVariableUndoCommand(document, var, handed.release());
    command->setText(tr("Modify Variable"));
    undoStack->push(command);
}

void ZvSkinController::slotDeleteVariable(SkinVariable *var)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    if (!document->variables.contains(var)) {
        qCDebug(zvSkinEditorLog) << "Delete Variable: the variable is not in the skin's list";
        return;
    }
    auto *command = new DeleteVariableUndoCommand(document, var);
    command->setText(tr("Delete Variable"));
    undoStack->push(command);
}

void ZvSkinController::slotDeleteAllVariables()
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    undoStack->beginMacro(tr("Delete Variables"));
    const QList<SkinVariable *> variables = document->variables;
    for (SkinVariable *variable : variables)
        undoStack->push(new DeleteVariableUndoCommand(document, variable));
    undoStack->endMacro();
}

void ZvSkinController::slotRearrangeVariable(int oldIndex, int newIndex)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    const int size = int(document->variables.size());
    if (oldIndex < 0 || oldIndex >= size || newIndex < 0 || newIndex >= size) {
        qCDebug(zvSkinEditorLog) << "Rearrange Variable: index" << oldIndex << "or" << newIndex
                                 << "outside the variables";
        return;
    }
    auto *command = new RearrangeVariableUndoCommand(document, oldIndex, newIndex);
    command->setText(tr("Rearrange Variable"));
    undoStack->push(command);
}

void ZvSkinController::slotCreateVariableLogicBlock(SkinVariable *var, SkinElementLogicBlockSPtr lb)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    if (!document->variables.contains(var)) {
        qCDebug(zvSkinEditorLog) << "Create Logic Block for Variable: the variable is not in the skin's list";
        return;
    }
    auto *command = new CreateModifyVariableLogicBlockUndoCommand(document, var, lb);
    command->setText(tr("Create Logic Block for Variable"));
    undoStack->push(command);
}

void ZvSkinController::slotModifyVariableLogicBlock(SkinVariable *var, SkinElementLogicBlockSPtr lb)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    if (!document->variables.contains(var)) {
        qCDebug(zvSkinEditorLog) << "Modify Logic Block for Variable: the variable is not in the skin's list";
        return;
    }
    auto *command = new CreateModifyVariableLogicBlockUndoCommand(document, var, lb);
    command->setText(tr("Modify Logic Block for Variable"));
    undoStack->push(command);
}

void ZvSkinController::slotRemoveVariableLogicBlock(SkinVariable *var)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    if (!document->variables.contains(var)) {
        qCDebug(zvSkinEditorLog) << "Remove Logic Block for Variable: the variable is not in the skin's list";
        return;
    }
    auto *command = new DeleteVariableLogicBlockUndoCommand(document, var);
    command->setText(tr("Remove Logic Block for Variable"));
    undoStack->push(command);
}

// External and local files

template <typename List> void ZvSkinController::addExternalFile(SkinExternalFile *extFile, List *externalFiles)
{
    std::unique_ptr<SkinExternalFile> handed(extFile);
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !extFile || !externalFiles)
        return;
    if (indexIn(externalFiles, extFile) >= 0) {
        handed.release();
        qCDebug(zvSkinEditorLog) << "Add External File: the entry is already listed";
        return;
    }
    auto *command = new AddExternalFileUndoCommand(document, externalFiles, handed.release());
    command->setText(tr("Add External File"));
    undoStack->push(command);
}

template <typename List> void ZvSkinController::removeExternalFile(SkinExternalFile *extFile, List *externalFiles)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    if (indexIn(externalFiles, extFile) < 0) {
        qCDebug(zvSkinEditorLog) << "Remove External File: the entry is not in the list";
        return;
    }
    auto *command = new RemoveExternalFileUndoCommand(document, externalFiles, extFile);
    command->setText(tr("Remove External File"));
    undoStack->push(command);
}

template <typename List>
void ZvSkinController::modifyExternalFile(int index, SkinExternalFile *modifiedExtFile, List *externalFiles)
{
    std::unique_ptr<SkinExternalFile> handed(modifiedExtFile);
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !modifiedExtFile)
        return;
    if (index < 0 || index >= sizeOf(externalFiles) || indexIn(externalFiles, modifiedExtFile) >= 0) {
        if (indexIn(externalFiles, modifiedExtFile) >= 0)
            handed.release();
        qCDebug(zvSkinEditorLog) << "Modify External File: index" << index << "outside the list";
        return;
    }
    auto *command = new ModifyExternalFileUndoCommand(document, externalFiles, index, handed.release());
    command->setText(tr("Modify External File"));
    undoStack->push(command);
}

template <typename List> void ZvSkinController::rearrangeExternalFile(int oldIndex, int newIndex, List *externalFiles)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    const int size = sizeOf(externalFiles);
    if (oldIndex < 0 || oldIndex >= size || newIndex < 0 || newIndex >= size) {
        qCDebug(zvSkinEditorLog) << "Rearrange External File: index" << oldIndex << "or" << newIndex
                                 << "outside the list";
        return;
    }
    auto *command = new RearrangeExternalFileUndoCommand(document, externalFiles, oldIndex, newIndex);
    command->setText(tr("Rearrange External File"));
    undoStack->push(command);
}

template <typename List> void ZvSkinController::addLocalFile(SkinLocalFile *localFile, List *localFiles)
{
    std::unique_ptr<SkinLocalFile> handed(localFile);
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !localFile || !localFiles)
        return;
    if (indexIn(localFiles, localFile) >= 0) {
        handed.release();
        qCDebug(zvSkinEditorLog) << "Add Local File: the entry is already listed";
        return;
    }
    auto *command = new AddLocalFileUndoCommand(document, localFiles, handed.release());
    command->setText(tr("Add Local File"));
    undoStack->push(command);
}

template <typename List>
void ZvSkinController::modifyLocalFile(int index, SkinLocalFile *modifiedLocalFile, List *localFiles)
{
    std::unique_ptr<SkinLocalFile> handed(modifiedLocalFile);
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !modifiedLocalFile)
        return;
    if (index < 0 || index >= sizeOf(localFiles) || indexIn(localFiles, modifiedLocalFile) >= 0) {
        if (indexIn(localFiles, modifiedLocalFile) >= 0)
            handed.release();
        qCDebug(zvSkinEditorLog) << "Modify Local File: index" << index << "outside the list";
        return;
    }
    auto *command = new ModifyLocalFileUndoCommand(document, localFiles, index, handed.release());
    command->setText(tr("Modify Local File"));
    undoStack->push(command);
}

template <typename List> void ZvSkinController::removeLocalFile(SkinLocalFile *localFile, List *localFiles)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    if (indexIn(localFiles, localFile) < 0) {
        qCDebug(zvSkinEditorLog) << "Remove Local File: the entry is not in the list";
        return;
    }
    auto *command = new RemoveLocalFileUndoCommand(document, localFiles, localFile);
    command->setText(tr("Remove Local File"));
    undoStack->push(command);
}

void ZvSkinController::slotAddExternalFile(SkinExternalFile *extFile, QList<SkinExternalFile *> *externalFiles)
{
    addExternalFile(extFile, externalFiles);
}

void ZvSkinController::slotAddExternalFile(SkinExternalFile *extFile,
                                           QList<QSharedPointer<SkinExternalFile>> *externalFiles)
{
    addExternalFile(extFile, externalFiles);
}

void ZvSkinController::slotRemoveExternalFile(SkinExternalFile *extFile, QList<SkinExternalFile *> *externalFiles)
{
    removeExternalFile(extFile, externalFiles);
}

void ZvSkinController::slotRemoveExternalFile(SkinExternalFile *extFile,
                                              QList<QSharedPointer<SkinExternalFile>> *externalFiles)
{
    removeExternalFile(extFile, externalFiles);
}

void ZvSkinController::slotModifyExternalFile(int index, SkinExternalFile *modifiedExtFile,
                                              QList<SkinExternalFile *> *externalFiles)
{
    modifyExternalFile(index, modifiedExtFile, externalFiles);
}

void ZvSkinController::slotModifyExternalFile(int index, SkinExternalFile *modifiedExtFile,
                                              QList<QSharedPointer<SkinExternalFile>> *externalFiles)
{
    modifyExternalFile(index, modifiedExtFile, externalFiles);
}

void ZvSkinController::slotRearrangeExternalFile(int oldIndex, int newIndex, QList<SkinExternalFile *> *externalFiles)
{
    rearrangeExternalFile(oldIndex, newIndex, externalFiles);
}

void ZvSkinController::slotRearrangeExternalFile(int oldIndex, int newIndex,
                                                 QList<QSharedPointer<SkinExternalFile>> *externalFiles)
{
    rearrangeExternalFile(oldIndex, newIndex, externalFiles);
}

void ZvSkinController::slotAddLocalFile(SkinLocalFile *localFile, QList<SkinLocalFile *> *localFiles)
{
    addLocalFile(localFile, localFiles);
}

void ZvSkinController::slotAddLocalFile(SkinLocalFile *localFile, QList<QSharedPointer<SkinLocalFile>> *localFiles)
{
    addLocalFile(localFile, localFiles);
}

void ZvSkinController::slotModifyLocalFile(int index, SkinLocalFile *modifiedLocalFile,
                                           QList<SkinLocalFile *> *localFiles)
{
    modifyLocalFile(index, modifiedLocalFile, localFiles);
}

void ZvSkinController::slotModifyLocalFile(int index, SkinLocalFile *modifiedLocalFile,
                                           QList<QSharedPointer<SkinLocalFile>> *localFiles)
{
    modifyLocalFile(index, modifiedLocalFile, localFiles);
}

void ZvSkinController::slotRemoveLocalFile(SkinLocalFile *localFile, QList<SkinLocalFile *> *localFiles)
{
    removeLocalFile(localFile, localFiles);
}

void ZvSkinController::slotRemoveLocalFile(SkinLocalFile *localFile, QList<QSharedPointer<SkinLocalFile>> *localFiles)
{
    removeLocalFile(localFile, localFiles);
}

// Sounds

void ZvSkinController::slotAddSound()
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    QStringList paths;
    if (ZvSkinEditorHost *editor = host())
        paths = editor->chooseOpenFiles(tr("Add mp3 Sound"), editor->lastUsedDirectory(),
                                        ZvSoundFile::webAudioFilterPlusAll());
    addSounds(paths);
}

void ZvSkinController::slotAddMultipleSounds(QStringList sounds)
{
    if (!skinModel.toStrongRef())
        return;
    addSounds(sounds);
}

void ZvSkinController::addSounds(const QStringList &paths)
{
    if (paths.size() > 1)
        undoStack->beginMacro(tr("Add Sounds"));
    for (const QString &path : paths)
        slotAddOneSound(path);
    if (paths.size() > 1)
        undoStack->endMacro();
    if (SkinModel2SPtr document = skinModel.toStrongRef())
        document->update();
}

void ZvSkinController::slotAddOneSound(QString filename)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    QFileInfo info(filename);
    if (filename.isEmpty() || !info.exists())
        return;
    auto *command = new CreateSoundUndoCommand(document, info.baseName());
    QFile file(filename);
    if (file.open(QIODevice::ReadOnly)) {
        command->setMp3Data(file.readAll());
        file.close();
    }
    command->setText(tr("Add Sound"));
    undoStack->push(command);
}

void ZvSkinController::slotModifySound(SkinSound *sound, SkinSound *modifySound,
                                       SkinPropertyCodes::PropertiesElements modifyProperty)
{
    std::unique_ptr<SkinSound> handed(modifySound);
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !modifySound)
        return;
    if (!document->sounds.contains(sound) || document->sounds.contains(modifySound)) {
        if (document->sounds.contains(modifySound))
            handed.release();
        qCDebug(zvSkinEditorLog) << "Modify Sound: the sound is not in the skin's list";
        return;
    }
    auto *command = new ModifySoundUndoCommand(document, sound, handed.release(), modifyProperty);
    command->setText(tr("Modify Sound"));
    undoStack->push(command);
    document->update();
}

void ZvSkinController::slotDeleteSound(SkinSound *sound)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    if (!document->sounds.contains(sound)) {
        qCDebug(zvSkinEditorLog) << "Delete Sound: the sound is not in the skin's list";
        return;
    }
    auto *command = new DeleteSoundUndoCommand(document, sound);
    command->setText(tr("Delete Sound"));
    undoStack->push(command);
    document->update();
}
