/*
 * Holds a scale in its own node and two vectors, translation and rotation, in child nodes that are
 * built on construction and deleted on destruction.
 */
#include "project/config/rdvconfigobjecttransform3d.h"

#include "project/config/rdvconfigchild_p.h"
#include "project/config/rdvconfigobject3dvector.h"

RdvConfigObjectTransform3D::RdvConfigObjectTransform3D(QDomNode node)
    : ZvConfigNode(node)
{
    createCfgChilds();
}

RdvConfigObjectTransform3D::~RdvConfigObjectTransform3D() { deleteCfgChilds(); }

void RdvConfigObjectTransform3D::deleteCfgChilds()
{
    delete translation;
    // Reset so that a second call deletes nothing twice.
    translation = nullptr;
    delete rotation;
    rotation = nullptr;
}

// Overwrites both pointers, so deleteCfgChilds has to run before a rebuild.
void RdvConfigObjectTransform3D::createCfgChilds()
{
    translation = rdvBuildChild<RdvConfigObject3DVector>(this, "translation");
    rotation = rdvBuildChild<RdvConfigObject3DVector>(this, "rotation");
}

// A missing scale reads as 1.0, which leaves sizes unchanged.
double RdvConfigObjectTransform3D::scale() const { return readValueFloat("scale", 1.0); }
void RdvConfigObjectTransform3D::setScale(double value) { writeValueFloat("scale", value); }
