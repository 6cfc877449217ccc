/*
 * Keeps the transform settings as a tree of child objects that mirrors the child elements of one
 * DOM node. Construction turns the existing elements into two lists and one 3D transform, and the
 * add methods create element and object together. Lists and DOM must stay in step, so entries
 * should be added and removed through these methods and not by editing the public lists.
 */
#include "project/config/rdvconfigobjecttransform.h"

#include "project/config/rdvconfigchild_p.h"
#include "project/config/rdvconfigobjecttransform3d.h"
#include "project/config/rdvconfigobjecttransformdewobble.h"
#include "project/config/rdvconfigobjecttransformindividual.h"

RdvConfigObjectTransform::RdvConfigObjectTransform(QDomNode node)
    : ZvConfigNode(node)
{
    // Inside a constructor a virtual call runs this class's own version, so a subclass override
    // would not be reached here.
    createCfgChilds();
}

RdvConfigObjectTransform::~RdvConfigObjectTransform() { deleteCfgChilds(); }

void RdvConfigObjectTransform::deleteCfgChilds()
{
    // Removed entries are Qt children too and go with this node.
    qDeleteAll(individualTransforms);
    // qDeleteAll frees the objects but leaves their pointers in the list.
    individualTransforms.clear();
    qDeleteAll(dewobbleTransforms);
    dewobbleTransforms.clear();
    delete transform3d;
    // createCfgChilds tests and deletes this pointer, so it must not keep the old address.
    transform3d = nullptr;
}

// Appends to the lists without emptying them. Call deleteCfgChilds first when building again, or
// each entry would appear twice.
void RdvConfigObjectTransform::createCfgChilds()
{
    // Visits direct child elements only, in document order; tags not named below are skipped.
    for (QDomElement e = node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        if (tag == QLatin1String("individualtransform")) {
            individualTransforms.append(new RdvConfigObjectTransformIndividual(e));
            individualTransforms.last()->setParent(this);
        } else if (tag == QLatin1String("dewobbletransform")) {
            dewobbleTransforms.append(new RdvConfigObjectTransformDewobble(e));
            dewobbleTransforms.last()->setParent(this);
        } else if (tag == QLatin1String("transform3d")) {
            // Of several the last one counts.
            delete transform3d;
            transform3d = new RdvConfigObjectTransform3D(e);
            transform3d->setParent(this);
        }
    }
    // Guarantees that transform3d is set even when the document has no such element.
    if (!transform3d)
        transform3d = rdvBuildChild<RdvConfigObjectTransform3D>(this, "transform3d");
}

RdvConfigObjectTransformIndividual *RdvConfigObjectTransform::addNewIndividualTransform(int row, int column, int state)
{
    // An element has to be created by the document it will live in, and belongs to no parent until
    // appendChild.
    QDomElement element = node.ownerDocument().createElement(QStringLiteral("individualtransform"));
    auto *transform = new RdvConfigObjectTransformIndividual(element);
    transform->setParent(this);
    transform->setRow(row);
    transform->setColumn(column);
    transform->setState(state);
    individualTransforms.append(transform);
    // QDom handles share their data, so the values set through the object above are already in
    // this element. Appending at the end matches the list's order.
    node.appendChild(element);
    return transform;
}

RdvConfigObjectTransformIndividual *
RdvConfigObjectTransform::getIndividualTransformByRowColumnState(int row, int column, int state) const
{
    // A linear search; with two entries for the same row, column and state the earlier one wins.
    // Adding does not check for duplicates, so look here first.
    for (RdvConfigObjectTransformIndividual *transform : individualTransforms) {
        if (transform->row() == row && transform->column() == column && transform->state() == state)
            return transform;
    }
    return nullptr;
}

void RdvConfigObjectTransform::removeIndividualTransform(RdvConfigObjectTransformIndividual *transform)
{
    rdvDetach(this, individualTransforms, transform);
}

void RdvConfigObjectTransform::clearIndividualTransforms()
{
    // Each removal shortens the list, so the loop takes the first entry anew instead of iterating
    // over a changing list.
    while (!individualTransforms.isEmpty())
        removeIndividualTransform(individualTransforms.first());
}

RdvConfigObjectTransformDewobble *RdvConfigObjectTransform::addNewDewobbleTransform(int row, int state)
{
    QDomElement element = node.ownerDocument().createElement(QStringLiteral("dewobbletransform"));
    auto *transform = new RdvConfigObjectTransformDewobble(element);
    transform->setParent(this);
    transform->setRow(row);
    transform->setState(state);
    dewobbleTransforms.append(transform);
    node.appendChild(element);
    return transform;
}

RdvConfigObjectTransformDewobble *RdvConfigObjectTransform::getDewobbleTransformByRowState(int row, int state) const
{
    // Dewobble entries have no column: row and state alone identify one.
    for (RdvConfigObjectTransformDewobble *transform : dewobbleTransforms) {
        if (transform->row() == row && transform->state() == state)
            return transform;
    }
    return nullptr;
}

void RdvConfigObjectTransform::removeDewobbleTransform(RdvConfigObjectTransformDewobble *transform)
{
    rdvDetach(this, dewobbleTransforms, transform);
}

void RdvConfigObjectTransform::clearDewobbleTransforms()
{
    while (!dewobbleTransforms.isEmpty())
        removeDewobbleTransform(dewobbleTransforms.first());
}

bool RdvConfigObjectTransform::enable() const { return readValueInteger("enable", 0) != 0; }
void RdvConfigObjectTransform::setEnable(bool value) { writeValueInteger("enable", value ? 1 : 0); }
