#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

class ZvViewingParameters;

// Every viewing parameter of the player; the maximum zoom is written only by a
// maximum-zoom edit, under the key of the record's unit. Owns both records.
class ModifyViewingParametersUndoCommand : public QUndoCommand
{
public:
    ModifyViewingParametersUndoCommand(ZvObjectProjectSPtr project, ZvViewingParameters *viewingParameters,
                                       ViewingParametersProperty vpProp, QUndoCommand *parent = nullptr);
    ~ModifyViewingParametersUndoCommand() override;
    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    void apply(const ZvViewingParameters &parameters);

    QWeakPointer<ZvObjectProject> m_project;
    ZvViewingParameters *m_new = nullptr;
    ZvViewingParameters *m_old = nullptr;
    ViewingParametersProperty m_property;
};
