/*
 * Applies crop edits to the stored configuration and reverses them. Two complete records, before
 * and after, are held; most properties write a whole record, while an orientation edit writes the
 * angle and turns the rectangle already stored. Listeners are told last, once the configuration is
 * complete.
 */
#include "project/undo/modifycropundocommand.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/zvobjectcrop.h"

#include <cstdlib>
#include <mutex>

// Takes ownership of modifiedCrop, which the destructor deletes. The old record is filled from the
// project, so the command must be built before the edit reaches the configuration.
ModifyCropUndoCommand::ModifyCropUndoCommand(ZvObjectProjectSPtr project, ZvObjectCrop *modifiedCrop,
                                             CropProperty modifiedProp, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_new(modifiedCrop)
    , m_old(new ZvObjectCrop(project))
    , m_property(modifiedProp)
{
}

ModifyCropUndoCommand::ModifyCropUndoCommand(ZvObjectProjectSPtr project, int x, int y, int width, int height,
                                             CropProperty modifiedProp, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_new(new ZvObjectCrop(project))
    , m_old(new ZvObjectCrop(project))
    , m_property(modifiedProp)
{
    // Only the rectangle is replaced.
    m_new->x = x;
    m_new->y = y;
    m_new->width = width;
    m_new->height = height;
}

ModifyCropUndoCommand::~ModifyCropUndoCommand()
{
    delete m_new;
    delete m_old;
}

void ModifyCropUndoCommand::apply(const ZvObjectCrop &crop, int orientationDelta)
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    RdvConfigObjectImageProcessing *processing = project->config->imageProcessing;
    RdvConfigObjectCrop *node = processing->crop;
    // The record's rectangle is not written here. rotateCrop turns the one in the configuration,
    // so a new orientation and its matching rectangle come from the same step.
    if (m_property == CropOrientation) {
        node->setOrientation(crop.orientation);
        rotateCrop(orientationDelta);
    } else {
        node->setEnable(crop.enable);
        node->setXpos(crop.x);
        node->setYpos(crop.y);
        node->setWidth(crop.width);
        node->setHeight(crop.height);
        node->setOrientation(crop.orientation);
        node->setBgColor(crop.backgroundColor);
        node->setBgTransparent(crop.backgroundTransparent);
    }
    processing->modified();
    if (m_property == CropEnable || m_property == CropOrientation)
        emit project->updateImage(true);
    emit project->cropChanged();
}

// The signed difference gives the turn: 0 to 90 is +90 on redo and -90 on undo.
void ModifyCropUndoCommand::redo() { apply(*m_new, m_new->orientation - m_old->orientation); }
void ModifyCropUndoCommand::undo() { apply(*m_old, m_old->orientation - m_new->orientation); }

// Example: in a 100 x 50 image, the rectangle at 10, 5 sized 20 x 10 turns clockwise to x = 50 - 5
// - 10 = 35, y = 10, sized 10 x 20 in a 50 x 100 image. The opposite turn gives back 10, 5.
void ModifyCropUndoCommand::rotate90(int &x, int &y, int &width, int &height, int &imageWidth, int &imageHeight,
                                     bool clockwise)
{
    // x is overwritten before y is computed from it.
    const int oldX = x;
    if (clockwise) {
        x = imageHeight - y - height;
        y = oldX;
    } else {
        x = y;
        y = imageWidth - oldX - width;
    }
    // Swapped last, because the formulas above need the sizes from before the turn; the image size
    // is swapped as well so that a following turn starts from the right frame.
    std::swap(width, height);
    std::swap(imageWidth, imageHeight);
}

void ModifyCropUndoCommand::rotateCrop(int delta)
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    RdvConfigObjectCrop *node = project->config->imageProcessing->crop;
    int x = node->xpos();
    int y = node->ypos();
    int width = node->width();
    int height = node->height();
    const QSize size = project->imageSize(false);
    // Without a known image size there is nothing to turn against: the rectangle stays.
    if (size.width() <= 0 || size.height() <= 0)
        return;
    int imageWidth = size.width();
    int imageHeight = size.height();
    // Rounds up to whole quarter turns and drops full circles: 90 gives 179 / 90 = 1, 270 gives
    // 359 / 90 = 3, 360 gives 4 % 4 = 0. Going from 270 to 0 makes three anticlockwise turns,
    // which equal one clockwise.
    const int turns = ((std::abs(delta) + 89) / 90) % 4;
    for (int i = 0; i < turns; ++i)
        rotate90(x, y, width, height, imageWidth, imageHeight, delta > 0);
    node->setXpos(x);
    node->setYpos(y);
    // A half turn moves the rectangle but keeps its width and height, and the image sizes too.
    if (delta % 180 != 0) {
        node->setWidth(width);
        node->setHeight(height);
        const int count = project->columns * project->rows * project->states * project->animations;
        // Grid slots without an image are skipped.
        for (int i = 0; i < count; ++i) {
            if (const ZvObjectImageSPtr image = project->image(i)) {
                // Thumbnail workers write the size under the same lock.
                const std::lock_guard<std::mutex> lock(image->dataMutex);
                image->imageSize.transpose();
            }
        }
    }
}

// The property is part of the id, so that edits of different properties are kept apart.
int ModifyCropUndoCommand::id() const { return zvProjectMergeId(UndoClassCrop, m_property); }

bool ModifyCropUndoCommand::mergeWith(const QUndoCommand *other)
{
    if (!m_project.toStrongRef())
        return false;
    // Repeated rectangle edits collapse into one step; the old record is kept, so one undo returns
    // to the state before the first. Switches, background and orientation stay separate steps.
    switch (m_property) {
    case CropKeyboard:
    case CropX:
    case CropY:
    case CropWidth:
    case CropHeight: break;
    default: return false;
    }
    *m_new = *static_cast<const ModifyCropUndoCommand *>(other)->m_new;
    return true;
}
