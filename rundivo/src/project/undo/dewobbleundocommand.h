#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

// The wobble correction of one row and state: anchor image and the major, minor
// and row offsets. A row without correction has no entry.
class DewobbleUndoCommand : public QUndoCommand
{
public:
    DewobbleUndoCommand(ZvObjectProjectSPtr project, int anchorImage, int majorOffX, int majorOffY, int minorOffX,
                        int minorOffY, int rowOffX, int rowOffY, int row, int state, bool mergable,
                        QUndoCommand *parent = nullptr);
    ~DewobbleUndoCommand() override;
    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    struct Values
    {
        int anchorImage = 0;
        int majorOffX = 0;
        int majorOffY = 0;
        int minorOffX = 0;
        int minorOffY = 0;
        int rowOffX = 0;
        int rowOffY = 0;
        bool isZero() const;
    };
    void apply(const Values &values);

    QWeakPointer<ZvObjectProject> m_project;
    Values m_new;
    Values m_old;
    int m_row;
    int m_state;
    bool m_mergable;
};
