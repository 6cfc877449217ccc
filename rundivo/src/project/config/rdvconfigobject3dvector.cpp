/*
 * Passes each coordinate straight to and from the node's stored values without keeping a copy, and
 * a coordinate that has not been stored reads as 0.
 */
#include "project/config/rdvconfigobject3dvector.h"

RdvConfigObject3DVector::RdvConfigObject3DVector(QDomNode node)
    : ZvConfigNode(node)
{
}

double RdvConfigObject3DVector::x() const { return readValueFloat("x", 0); }
void RdvConfigObject3DVector::setX(double value) { writeValueFloat("x", value); }

double RdvConfigObject3DVector::y() const { return readValueFloat("y", 0); }
void RdvConfigObject3DVector::setY(double value) { writeValueFloat("y", value); }

double RdvConfigObject3DVector::z() const { return readValueFloat("z", 0); }
void RdvConfigObject3DVector::setZ(double value) { writeValueFloat("z", value); }
