/*
 * Declares the undo step for mask settings, which holds the state before and after an edit.
 */
#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

// A forward declaration is enough here because the records are deleted in the source file, where
// the type is complete.
class ZvObjectMasks;

// The border-mask settings of the images. Owns both records.
class ModifyMasksUndoCommand : public QUndoCommand
{
public:
    ModifyMasksUndoCommand(ZvObjectProjectSPtr project, ZvObjectMasks *modifiedMasks, MasksProperty modifiedProp,
                           QUndoCommand *parent = nullptr);
    ~ModifyMasksUndoCommand() override;
    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    void apply(const ZvObjectMasks &record);

    QWeakPointer<ZvObjectProject> m_project;
    ZvObjectMasks *m_new = nullptr;
    ZvObjectMasks *m_old = nullptr;
    // Selects the merge id and whether merging is allowed.
    MasksProperty m_property;
};
