#pragma once

#include <QUndoCommand>

// One import of dropped or chosen images. The children (a column resize, one insertion per
// file) are applied one by one while the import runs, and the finished command is pushed
// afterwards: nothing else can join the step, as a macro left open during the import would
// allow. The first redo, done by the push, therefore changes nothing.
class ImportImagesUndoCommand : public QUndoCommand
{
public:
    explicit ImportImagesUndoCommand(const QString &text);

    void redo() override;
    void undo() override;

private:
    bool m_applied = true;
};
