/*
 * Stores the x and y offset of one image together with the column, row and state that identify it,
 * all as integers that default to 0.
 */
#include "project/config/rdvconfigobjecttransformindividual.h"

RdvConfigObjectTransformIndividual::RdvConfigObjectTransformIndividual(QDomNode node)
    : ZvConfigNode(node)
{
}

// Column, row and state together form the lookup key in RdvConfigObjectTransform, so an entry
// storing none of them is found at 0, 0, 0.
int RdvConfigObjectTransformIndividual::column() const { return readValueInteger("column", 0); }
void RdvConfigObjectTransformIndividual::setColumn(int value) { writeValueInteger("column", value); }

int RdvConfigObjectTransformIndividual::row() const { return readValueInteger("row", 0); }
void RdvConfigObjectTransformIndividual::setRow(int value) { writeValueInteger("row", value); }

int RdvConfigObjectTransformIndividual::state() const { return readValueInteger("state", 0); }
void RdvConfigObjectTransformIndividual::setState(int value) { writeValueInteger("state", value); }

// Zero means the image is not shifted in this direction.
int RdvConfigObjectTransformIndividual::offX() const { return readValueInteger("offx", 0); }
void RdvConfigObjectTransformIndividual::setOffX(int value) { writeValueInteger("offx", value); }

int RdvConfigObjectTransformIndividual::offY() const { return readValueInteger("offy", 0); }
void RdvConfigObjectTransformIndividual::setOffY(int value) { writeValueInteger("offy", value); }
