/*
 * Declares an undo step that holds full sharpening records for both directions but the project
 * only weakly, so the command does not keep a closed project alive.
 */
#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

class ZvObjectSharpen;

// The sharpening settings of the images. Owns both records.
class ModifySharpenUndoCommand : public QUndoCommand
{
public:
    ModifySharpenUndoCommand(ZvObjectProjectSPtr project, ZvObjectSharpen *modifiedSharpen,
                             SharpenProperty modifiedProp, QUndoCommand *parent = nullptr);
    ~ModifySharpenUndoCommand() override;
    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    void apply(const ZvObjectSharpen &record);

    QWeakPointer<ZvObjectProject> m_project;
    ZvObjectSharpen *m_new = nullptr;
    ZvObjectSharpen *m_old = nullptr;
    // Goes into id() and keeps SharpenEnable edits from merging; apply() writes all four values
    // whatever it says.
    SharpenProperty m_property;
};
