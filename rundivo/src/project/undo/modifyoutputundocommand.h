#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

class RdvConfigObjectOutputItem;

// Replaces an output item by an edited copy, in the list and in the file. Of the
// two items the command owns the one that is not in the list.
class ModifyOutputUndoCommand : public QUndoCommand
{
public:
    ModifyOutputUndoCommand(ZvObjectProjectSPtr project, RdvConfigObjectOutputItem *outputItem,
                            RdvConfigObjectOutputItem *modifiedItem, ObjectOutputProperty property,
                            QUndoCommand *parent = nullptr);
    ~ModifyOutputUndoCommand() override;
    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    static bool isMergingCode(int code);

private:
    // Puts incoming in the place of outgoing; false when outgoing is not at the index.
    bool replace(RdvConfigObjectOutputItem *outgoing, RdvConfigObjectOutputItem *incoming);

    QWeakPointer<ZvObjectProject> m_project;
    RdvConfigObjectOutputItem *m_old = nullptr;
    RdvConfigObjectOutputItem *m_new = nullptr;
    int m_index;
    ObjectOutputProperty m_property;
    bool m_undone = false;
    bool m_ownsOld = false;
    bool m_ownsNew = true;
};
