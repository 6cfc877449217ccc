#include "project/undo/transform3dundocommand.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobject3dvector.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/config/rdvconfigobjecttransform3d.h"
#include "project/model/zvobjectproject.h"

Transform3dUndoCommand::Transform3dUndoCommand(ZvObjectProjectSPtr project, double translationX, double translationY,
                                               double translationZ, double rotationX, double rotationY,
                                               double rotationZ, double scale, Transform3DProperty prop,
                                               QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_new{ translationX, translationY, translationZ, rotationX, rotationY, rotationZ, scale }
    , m_property(prop)
{
    if (project && project->config) {
        const RdvConfigObjectTransform3D *node = project->config->imageProcessing->transform->transform3d;
        m_old = { node->translation->x(), node->translation->y(), node->translation->z(), node->rotation->x(),
                  node->rotation->y(),    node->rotation->z(),    node->scale() };
    }
}

Transform3dUndoCommand::~Transform3dUndoCommand() = default;

void Transform3dUndoCommand::apply(const Values &values)
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    RdvConfigObjectTransform3D *node = project->config->imageProcessing->transform->transform3d;
    node->translation->setX(values.translationX);
    node->translation->setY(values.translationY);
    node->translation->setZ(values.translationZ);
    node->rotation->setX(values.rotationX);
    node->rotation->setY(values.rotationY);
    node->rotation->setZ(values.rotationZ);
    node->setScale(values.scale);
    emit project->transformationsChanged();
}

void Transform3dUndoCommand::redo() { apply(m_new); }
void Transform3dUndoCommand::undo() { apply(m_old); }

int Transform3dUndoCommand::id() const { return zvProjectMergeId(UndoClassTransform3d, m_property); }

bool Transform3dUndoCommand::mergeWith(const QUndoCommand *other)
{
    if (!m_project.toStrongRef())
        return false;
    m_new = static_cast<const Transform3dUndoCommand *>(other)->m_new;
    return true;
}
