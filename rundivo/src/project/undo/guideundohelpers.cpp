/*
 * Copies guide records to and from configuration nodes field by field, so that the commands using
 * them agree on what a stored guide holds.
 */
#include "project/undo/guideundohelpers.h"

#include "project/config/rdvconfigobjectguide.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/model/zvguide.h"

namespace GuideUndo {

void appendGuide(RdvConfigObjectImageProcessing *processing, const ZvGuide &guide)
{
    RdvConfigObjectGuide *node = processing->addNewGuide();
    // Set here because writeGuide leaves the id alone.
    node->setId(guide.id);
    writeGuide(node, guide);
}

void writeGuide(RdvConfigObjectGuide *node, const ZvGuide &guide)
{
    // Stored as a flag: any orientation other than Qt::Horizontal becomes false and is read back
    // as Qt::Vertical.
    node->setHorizontal(guide.orientation == Qt::Horizontal);
    node->setPosition(guide.position);
    node->setUnit(guide.unit);
    node->setMirrored(guide.mirrored);
    node->setLocked(guide.locked);
}

void readGuide(const RdvConfigObjectGuide *node, ZvGuide &guide)
{
    guide.id = node->id();
    guide.orientation = node->horizontal() ? Qt::Horizontal : Qt::Vertical;
    guide.position = node->position();
    guide.unit = node->unit();
    guide.mirrored = node->mirrored();
    guide.locked = node->locked();
}

} // namespace GuideUndo
