/*
 * Copies a mask outline between elements and to and from its project-file node, where the points
 * travel as one text written by generatePolyString() and read back by parsePolyString().
 */
#include "project/elements/zvobjectelementmaskpoly.h"

#include "project/config/rdvconfigobjectmaskpoly.h"
#include "project/config/rdvpolystring.h"

ZvObjectElementMaskPoly::ZvObjectElementMaskPoly(const ZvObjectElementMaskPoly &other)
    : ZvObjectElement(other)
{
    *this = other;
}

ZvObjectElementMaskPoly &ZvObjectElementMaskPoly::operator=(const ZvObjectElementMaskPoly &other)
{
    // The members are all plain values, so assigning an element to itself is harmless and needs no
    // check.
    id = other.id;
    column = other.column;
    row = other.row;
    state = other.state;
    reuseColumn = other.reuseColumn;
    reuseRow = other.reuseRow;
    reuseState = other.reuseState;
    points = other.points;
    return *this;
}

QSharedPointer<ZvObjectElement> ZvObjectElementMaskPoly::cloneElement() const
{
    return QSharedPointer<ZvObjectElementMaskPoly>::create(*this);
}

void ZvObjectElementMaskPoly::elementToCfg(RdvConfigObjectMaskPoly *node) const
{
    node->setId(id);
    node->setColumn(column);
    node->setRow(row);
    node->setState(state);
    node->setReuseColumn(reuseColumn);
    node->setReuseRow(reuseRow);
    node->setReuseState(reuseState);
    node->setPolygon(generatePolyString(points));
}

void ZvObjectElementMaskPoly::cfgToElement(RdvConfigObjectMaskPoly *node)
{
    id = node->id();
    column = node->column();
    row = node->row();
    state = node->state();
    reuseColumn = node->reuseColumn();
    reuseRow = node->reuseRow();
    reuseState = node->reuseState();
    // parsePolyString() appends, so points must be empty beforehand, as in a newly made element;
    // the other fields are overwritten.
    parsePolyString(node->polygon(), &points);
}
