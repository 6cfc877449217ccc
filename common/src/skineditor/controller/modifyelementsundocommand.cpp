/*
 * Changes one property on a list of elements as an undoable step. redo() copies each target first
 * and then writes the edited value into it; undo() assigns those copies back over the same element
 * objects, so pointers held elsewhere keep pointing at the live elements. The target list and the
 * old copies run in parallel by index. A change of the element id also touches the skin's exposed
 * colours, and redo() records those edits so that undo() can reverse them. The document is held
 * weakly, and both directions do nothing once it is gone.
 */
#include "skineditor/controller/modifyelementsundocommand.h"

#include "skin/elements/skinelementvideo.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinexternalizedcolor.h"
#include "skin/skinelement.h"
#include "skineditor/controller/skinelementcopy.h"
#include "skineditor/controller/skinmembertable.h"
#include "skineditor/controller/zvskineditorlog.h"

#include <QDebug>
#include <QSet>

ModifyElementsUndoCommand::ModifyElementsUndoCommand(SkinModel2SPtr document, SkinElementSPtr editedCopy,
                                                     SkinPropertyCodes::PropertiesElements code, SkinElementSPtr target,
                                                     QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_document(document)
    , m_editedCopy(editedCopy)
    , m_code(code)
{
    // An explicit target wins over the selection. The selection is copied, so selecting other
    // elements later does not change what this command edits.
    if (target)
        m_targets.append(target);
    else if (document)
        m_targets = document->selection;
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Modified Property: " << int(m_code);
}

ModifyElementsUndoCommand::~ModifyElementsUndoCommand() { clearTempElements(); }

bool ModifyElementsUndoCommand::isMergeable(int code)
{
    // A code without a row in the member table gives null here and so counts as not mergeable.
    const SkinMemberRow *row = skinMemberRow(code);
    return row && row->merges();
}

bool ModifyElementsUndoCommand::warningsFollow() const
{
    const SkinMemberRow *row = skinMemberRow(m_code);
    return row && row->warns();
}

void ModifyElementsUndoCommand::clearTempElements()
{
    for (const SkinElementSPtr &copy : qAsConst(m_oldCopies)) {
        copy->children.clear();
        copy->actions.clear();
        copy->modifiers.clear();
        copy->logicBlocks.clear();
    }
    m_oldCopies.clear();
}

void ModifyElementsUndoCommand::redo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    // redo() runs again after an undo, so the previous run's copies have to go first. With three
    // targets, appending to the old list would leave six copies, and undo() would restore from the
    // three stale ones.
    clearTempElements();
    m_renamed.clear();
    for (const SkinElementSPtr &target : qAsConst(m_targets)) {
        // The copy has to be taken before the target is written, or undo() would restore the new
        // value.
        m_oldCopies.append(copySkinElement(*target));
        if (m_code == SkinPropertyCodes::ElementId && m_editedCopy) {
            // The colours are searched for the target's present id, so this must run before the id
            // is overwritten on the next line.
            renameInExposedColours(*document, target->id, m_editedCopy->id);
            target->id = m_editedCopy->id;
        } else {
            applyCode(*document, target);
        }
        if (warningsFollow())
            document->generateElementWarnings();
    }
    document->update();
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Modified Property: " << int(m_code);
}

void ModifyElementsUndoCommand::undo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    // Bounded by both lists: before the first redo() there are no copies and nothing is restored.
    for (int i = 0; i < m_targets.size() && i < m_oldCopies.size(); ++i) {
        const SkinElementSPtr &target = m_targets.at(i);
        const SkinElementSPtr &old = m_oldCopies.at(i);
        if (old)
            assignSkinElement(*target, *old);
    }
    // The colour lists belong to the document, not to the elements, so the element copies do not
    // bring them back.
    if (m_code == SkinPropertyCodes::ElementId)
        renameBack(*document);
    // Runs after ids and colours are both restored, so the warnings describe the final state.
    if (warningsFollow())
        document->generateElementWarnings();
    document->update();
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Modified Property: " << int(m_code);
}

// QUndoStack offers a command to mergeWith() when the ids are equal, so using the property code
// keeps edits of different properties apart.
int ModifyElementsUndoCommand::id() const { return int(m_code); }

bool ModifyElementsUndoCommand::mergeWith(const QUndoCommand *other)
{
    const ModifyElementsUndoCommand *command = dynamic_cast<const ModifyElementsUndoCommand *>(other);
    if (!command || command->m_code != m_code)
        return false;
    if (command->m_targets != m_targets)
        return false;
    // This check also guarantees that the code has a table row, which the copy below dereferences
    // without a test.
    if (!isMergeable(m_code) || !m_editedCopy || !command->m_editedCopy)
        return false;
    // Video edits join while both copies name the same file or URL; choosing another source starts
    // a new undo step.
    if (m_code == SkinPropertyCodes::ElementVideoId) {
        const auto *mine = dynamic_cast<const SkinElementVideo *>(m_editedCopy.data());
        const auto *theirs = dynamic_cast<const SkinElementVideo *>(command->m_editedCopy.data());
        if (!mine || !theirs || mine->fileOrUrl != theirs->fileOrUrl)
            return false;
    }
    // Take over the newer value; the old copies stay those before the first edit.
    skinMemberRow(m_code)->copy(*m_editedCopy, *command->m_editedCopy);
    // True makes the stack drop the newer command. After edits from 10 to 11 and from 11 to 12,
    // one undo returns to 10 and a redo writes 12.
    return true;
}

void ModifyElementsUndoCommand::applyCode(SkinModel2 &document, const SkinElementSPtr &target) const
{
    // Codes without an element member (and the sound codes) change nothing.
    const SkinMemberRow *row = skinMemberRow(m_code);
    if (m_editedCopy && row)
        row->applyTo(document, *target, *m_editedCopy);
}

void ModifyElementsUndoCommand::renameInExposedColours(SkinModel2 &document, const QString &from, const QString &to)
{
    for (SkinExternalizedColor *colour : qAsConst(document.externalizedColors)) {
        for (SkinSubColor *sub : qAsConst(colour->subColors)) {
            QStringList &ids = sub->second.second;
            // Every matching position is recorded: renaming a to c in the list a, b, a stores the
            // indexes 0 and 2.
            for (int i = 0; i < ids.size(); ++i) {
                if (ids.at(i) == from) {
                    ids[i] = to;
                    m_renamed.append(Renamed{ sub, i, from, to });
                }
            }
        }
    }
}

// Only the entries this command's redo renamed go back, newest first, and only while they
// still hold the new id in a group of the skin.
void ModifyElementsUndoCommand::renameBack(SkinModel2 &document)
{
    // The recorded sub-colour pointers are plain pointers and may have left the skin since redo(),
    // so each is looked up in this set before it is dereferenced.
    QSet<SkinSubColor *> present;
    for (SkinExternalizedColor *colour : qAsConst(document.externalizedColors))
        for (SkinSubColor *sub : qAsConst(colour->subColors))
            present.insert(sub);
    // Positions matter because several targets can receive one id. If a and b both became c, the
    // list a, b reads c, c, and just the recorded indexes tell that entry 1 goes back to b and
    // entry 0 to a.
    for (int i = m_renamed.size() - 1; i >= 0; --i) {
        const Renamed &entry = m_renamed.at(i);
        if (!present.contains(entry.sub))
            continue;
        QStringList &ids = entry.sub->second.second;
        if (entry.index < ids.size() && ids.at(entry.index) == entry.to)
            ids[entry.index] = entry.from;
    }
    m_renamed.clear();
}
