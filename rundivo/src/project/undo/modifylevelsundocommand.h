#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

class ZvObjectLevels;

// The levels settings of the images. Owns both records. The stored neutral
// colour is kept as it was: turning it into temperature and tint and back moves
// its last digit, so a white balance the edit leaves alone is written unchanged.
class ModifyLevelsUndoCommand : public QUndoCommand
{
public:
    ModifyLevelsUndoCommand(ZvObjectProjectSPtr project, ZvObjectLevels *modifiedLevels, LevelsProperty modifiedProp,
                            QUndoCommand *parent = nullptr);
    ~ModifyLevelsUndoCommand() override;
    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    void apply(const ZvObjectLevels &record);

    QWeakPointer<ZvObjectProject> m_project;
    ZvObjectLevels *m_new = nullptr;
    ZvObjectLevels *m_old = nullptr;
    LevelsProperty m_property;
    float m_oldNeutral[3] = { 1, 1, 1 };
};
