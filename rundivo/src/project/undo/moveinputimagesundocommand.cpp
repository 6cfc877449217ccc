#include "project/undo/moveinputimagesundocommand.h"

#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"

#include <QSet>

MoveInputImagesUndoCommand::MoveInputImagesUndoCommand(ZvObjectProjectSPtr project, ZvObjectImages images, int index,
                                                       QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_images(images)
    , m_index(index)
{
    for (const ZvObjectImageSPtr &image : std::as_const(m_images))
        m_formerIndexes.insert(image.data(), project ? project->imageIndexOf(image) : -1);
}

MoveInputImagesUndoCommand::~MoveInputImagesUndoCommand() = default;

void MoveInputImagesUndoCommand::redo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    m_gridBefore = project->images;
    for (const ZvObjectImageSPtr &image : std::as_const(m_images))
        project->removeImage(image);
    for (int i = m_images.size() - 1; i >= 0; --i) {
        // An insert into a full last row of a state pushes images out of the grid; each of
        // them takes the first free cell instead (the removals above left some).
        const ZvObjectImages before = project->images;
        project->insertImage(m_images[i], m_index, true);
        QSet<const ZvObjectImage *> kept;
        for (const ZvObjectImageSPtr &image : std::as_const(project->images))
            kept.insert(image.data());
        for (const ZvObjectImageSPtr &image : before) {
            if (!image->isEmpty() && !kept.contains(image.data()))
                project->insertImage(image, -1, false);
        }
    }
    emit project->inputModified(false);
}

void MoveInputImagesUndoCommand::undo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    if (m_gridBefore.size() == project->images.size()) {
        project->images = m_gridBefore;
        for (const ZvObjectImageSPtr &image : std::as_const(project->images))
            image->project = project.data();
        project->checkImages();
    } else {
        // The grid changed size behind the command's back: place each image by its former index.
        for (const ZvObjectImageSPtr &image : std::as_const(m_images))
            project->removeImage(image);
        for (const ZvObjectImageSPtr &image : std::as_const(m_images))
            project->insertImage(image, m_formerIndexes.value(image.data(), 0), false);
    }
    m_gridBefore.clear();
    emit project->inputModified(false);
}
