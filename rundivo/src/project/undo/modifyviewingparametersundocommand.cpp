/*
 * Writes a record of viewing parameters to the control node, the edited one on redo and the former
 * one on undo. apply() serves both directions and treats the maximum zoom apart from the rest,
 * since its target depends on the unit and it is written only for the matching edit. When edits
 * merge, the new record takes the later values and the old one stays.
 */
#include "project/undo/modifyviewingparametersundocommand.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcontrol.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/zvviewingparameters.h"

ModifyViewingParametersUndoCommand::ModifyViewingParametersUndoCommand(ZvObjectProjectSPtr project,
                                                                       ZvViewingParameters *viewingParameters,
                                                                       ViewingParametersProperty vpProp,
                                                                       QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_new(viewingParameters)
    , m_old(new ZvViewingParameters(project))
    , m_property(vpProp)
{
}

ModifyViewingParametersUndoCommand::~ModifyViewingParametersUndoCommand()
{
    delete m_new;
    delete m_old;
}

void ModifyViewingParametersUndoCommand::apply(const ZvViewingParameters &parameters)
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    RdvConfigObjectControl *node = project->config->control;
    node->setStartColumn(parameters.startColumn);
    node->setStartRow(parameters.startRow);
    node->setStartState(parameters.startState);
    node->setControlType(parameters.controlType);
    node->setWrapHorizontal(parameters.wrapHorizontal);
    node->setReverseHorizontal(parameters.reverseHorizontal);
    node->setWrapVertical(parameters.wrapVertical);
    node->setReverseVertical(parameters.reverseVertical);
    node->setSwapVerticalHorizontal(parameters.swapVerticalHorizontal);
    node->setAllowZoom(parameters.allowZoom);
    node->setZoomDefault(parameters.zoomDefault);
    node->setZoomMaxUnit(parameters.zoomMaxUnit);
    // A VpZoomMax edit from 4 to 6 in a unit other than pixels calls setZoomMax(6) on redo and
    // setZoomMax(4) on undo. For an edit of some other property no maximum is written here, even
    // though the unit above is.
    if (m_property == VpZoomMax) {
        // The unit of the record being applied picks the setter, so undo() follows the old unit,
        // not the new one.
        if (parameters.zoomMaxUnit == ZoomMaxUnitPixels)
            node->setZoomMaxPixels(parameters.zoomMax);
        else
            node->setZoomMax(parameters.zoomMax);
    }
    node->setCenterX(parameters.centerX);
    node->setCenterY(parameters.centerY);
    node->setAutoMoveMode(parameters.autoMoveMode);
    node->setPanMin(parameters.panMin);
    node->setPanMax(parameters.panMax);
    node->setTiltMin(parameters.tiltMin);
    node->setTiltMax(parameters.tiltMax);
    emit project->viewingParametersUpdated();
}

void ModifyViewingParametersUndoCommand::redo() { apply(*m_new); }
void ModifyViewingParametersUndoCommand::undo() { apply(*m_old); }

int ModifyViewingParametersUndoCommand::id() const { return zvProjectMergeId(UndoClassViewingParameters, m_property); }

bool ModifyViewingParametersUndoCommand::mergeWith(const QUndoCommand *other)
{
    if (!m_project.toStrongRef())
        return false;
    // A property that is not listed keeps each edit as a step of its own.
    switch (m_property) {
    case VpStartColumn:
    case VpStartRow:
    case VpZoomDefault:
    case VpZoomMax:
    case VpCenterX:
    case VpCenterY:
    case VpPanMin:
    case VpPanMax:
    case VpTiltMin:
    case VpTiltMax: break;
    default: return false;
    }
    *m_new = *static_cast<const ModifyViewingParametersUndoCommand *>(other)->m_new;
    // Start column edits from 0 to 5 and from 5 to 9 become one step: redo writes 9 and undo
    // writes 0.
    return true;
}
