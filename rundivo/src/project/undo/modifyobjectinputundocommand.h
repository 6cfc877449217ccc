#pragma once

#include "project/model/zvundoproperties.h"

#include <QStringList>
#include <QUndoCommand>
#include <QWeakPointer>

class ZvObjectInput;

// One input setting: grid size, input type, base path, sequence pattern or model
// file. Grid edits and image-sequence inputs keep the file names of the grid, so
// undo brings back images a smaller grid or a pattern replaced.
class ModifyObjectInputUndoCommand : public QUndoCommand
{
public:
    ModifyObjectInputUndoCommand(ZvObjectProjectSPtr project, ZvObjectInput *editedInput, InputProperty modifiedProp,
                                 QUndoCommand *parent = nullptr);
    ~ModifyObjectInputUndoCommand() override;
    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    bool changesGrid() const;
    bool keepsNames() const;

    QWeakPointer<ZvObjectProject> m_project;
    ZvObjectInput *m_new = nullptr;
    ZvObjectInput *m_old = nullptr; // null for a base-path edit
    QString m_oldBasePath;
    InputProperty m_property;
    QStringList m_savedNames;
    QStringList m_mergedNames; // the grid after the last merged edit, which a redo gives back
};
