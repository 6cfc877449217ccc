#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

// The file name of one grid image, stored unexpanded.
class ReplaceInputImageUndoCommand : public QUndoCommand
{
public:
    ReplaceInputImageUndoCommand(ZvObjectProjectSPtr project, ZvObjectImageSPtr img, QString filename);
    ~ReplaceInputImageUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    void apply(const QString &name);

    QWeakPointer<ZvObjectProject> m_project;
    ZvObjectImageSPtr m_image;
    QString m_newName;
    QString m_oldName;
};
