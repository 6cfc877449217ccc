/*
 * Declares an undo step for user data; with neither id() nor mergeWith() overridden, two edits in
 * a row stay two steps.
 */
#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

class ZvUserdata;

// The eight user-data texts, always written together. Owns both records.
class ModifyUserdataUndoCommand : public QUndoCommand
{
public:
    ModifyUserdataUndoCommand(ZvObjectProjectSPtr project, ZvUserdata *userdata, QUndoCommand *parent = nullptr);
    ~ModifyUserdataUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    void apply(const ZvUserdata &userdata);

    // Weak, so the command does not keep the project alive.
    QWeakPointer<ZvObjectProject> m_project;
    ZvUserdata *m_new = nullptr;
    ZvUserdata *m_old = nullptr;
};
