#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

// Translation, rotation and scale of the 3D model. Leaves the change stamp alone.
class Transform3dUndoCommand : public QUndoCommand
{
public:
    Transform3dUndoCommand(ZvObjectProjectSPtr project, double translationX, double translationY, double translationZ,
                           double rotationX, double rotationY, double rotationZ, double scale, Transform3DProperty prop,
                           QUndoCommand *parent = nullptr);
    ~Transform3dUndoCommand() override;
    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    struct Values
    {
        double translationX = 0;
        double translationY = 0;
        double translationZ = 0;
        double rotationX = 0;
        double rotationY = 0;
        double rotationZ = 0;
        double scale = 1.0;
    };
    void apply(const Values &values);

    QWeakPointer<ZvObjectProject> m_project;
    Values m_new;
    Values m_old;
    Transform3DProperty m_property;
};
