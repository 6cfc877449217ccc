/*
 * Writes a complete levels record into the configuration and restores the earlier one on undo.
 * Temperature and tint are converted to the neutral colour that the configuration stores, except
 * where the white balance equals the old one. Listeners hear of the new levels first and are then
 * asked for an image update.
 */
#include "project/undo/modifylevelsundocommand.h"

#include "core/zvimage.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectlevels.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/zvobjectlevels.h"

// Takes ownership of modifiedLevels. The old record is read from the project, so this must run
// before the edit is stored.
ModifyLevelsUndoCommand::ModifyLevelsUndoCommand(ZvObjectProjectSPtr project, ZvObjectLevels *modifiedLevels,
                                                 LevelsProperty modifiedProp, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_new(modifiedLevels)
    , m_old(new ZvObjectLevels(project))
    , m_property(modifiedProp)
{
    // The raw colour is kept beside the old record, which holds only its temperature and tint form
    // for apply.
    if (project && project->config) {
        const RdvConfigObjectLevels *levels = project->config->imageProcessing->levels;
        m_oldNeutral[0] = levels->neutralColorRed();
        m_oldNeutral[1] = levels->neutralColorGreen();
        m_oldNeutral[2] = levels->neutralColorBlue();
    }
}

ModifyLevelsUndoCommand::~ModifyLevelsUndoCommand()
{
    delete m_new;
    delete m_old;
}

void ModifyLevelsUndoCommand::apply(const ZvObjectLevels &levels)
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    RdvConfigObjectImageProcessing *processing = project->config->imageProcessing;
    RdvConfigObjectLevels *node = processing->levels;
    node->setEnable(levels.enable);
    node->setBlackPoint(levels.blackPoint);
    node->setGamma(float(levels.gamma));
    node->setWhitePoint(levels.whitePoint);
    // The exact comparison is intended: undo passes the old record itself and so always lands
    // here, as does a redo that changed only gamma, for instance. Both get the saved colour back
    // without a conversion.
    if (levels.temperature == m_old->temperature && levels.tint == m_old->tint) {
        node->setNeutralColorRed(m_oldNeutral[0]);
        node->setNeutralColorGreen(m_oldNeutral[1]);
        node->setNeutralColorBlue(m_oldNeutral[2]);
    } else {
        const ZvColor neutral = ZvColor::tempTint(float(levels.temperature), float(levels.tint));
        node->setNeutralColorRed(neutral.red);
        node->setNeutralColorGreen(neutral.green);
        node->setNeutralColorBlue(neutral.blue);
    }
    processing->modified();
    emit project->levelsChanged();
    emit project->updateImage(false);
}

void ModifyLevelsUndoCommand::redo() { apply(*m_new); }
void ModifyLevelsUndoCommand::undo() { apply(*m_old); }

int ModifyLevelsUndoCommand::id() const { return zvProjectMergeId(UndoClassLevels, m_property); }

// Switching levels on or off and choosing a neutral colour stay separate steps. For the rest the
// later record replaces the new one, while the old record and saved colour remain, so one undo
// reverts the whole run.
bool ModifyLevelsUndoCommand::mergeWith(const QUndoCommand *other)
{
    if (!m_project.toStrongRef() || m_property == LevelsEnable || m_property == LevelsNeutralColor)
        return false;
    *m_new = *static_cast<const ModifyLevelsUndoCommand *>(other)->m_new;
    return true;
}
