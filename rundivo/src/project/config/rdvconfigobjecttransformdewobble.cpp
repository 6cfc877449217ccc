/*
 * Stores one dewobble correction as whole numbers: the row and state it belongs to, an anchor
 * image and three pairs of offsets. No correction is calculated here, and every value reads as 0
 * until it is set.
 */
#include "project/config/rdvconfigobjecttransformdewobble.h"

RdvConfigObjectTransformDewobble::RdvConfigObjectTransformDewobble(QDomNode node)
    : ZvConfigNode(node)
{
}

// Row and state are what RdvConfigObjectTransform searches by. An entry that stores neither is
// found as row 0, state 0.
int RdvConfigObjectTransformDewobble::row() const { return readValueInteger("row", 0); }
void RdvConfigObjectTransformDewobble::setRow(int value) { writeValueInteger("row", value); }

int RdvConfigObjectTransformDewobble::state() const { return readValueInteger("state", 0); }
void RdvConfigObjectTransformDewobble::setState(int value) { writeValueInteger("state", value); }

// A missing anchor cannot be told from a stored 0 through this getter.
int RdvConfigObjectTransformDewobble::anchorImage() const { return readValueInteger("anchorimage", 0); }
void RdvConfigObjectTransformDewobble::setAnchorImage(int value) { writeValueInteger("anchorimage", value); }

int RdvConfigObjectTransformDewobble::majorOffX() const { return readValueInteger("majoroffx", 0); }
// Offsets are integers, so a caller's fractional value loses its fraction on the way in: 2.7 is
// stored as 2.
void RdvConfigObjectTransformDewobble::setMajorOffX(int value) { writeValueInteger("majoroffx", value); }

int RdvConfigObjectTransformDewobble::majorOffY() const { return readValueInteger("majoroffy", 0); }
void RdvConfigObjectTransformDewobble::setMajorOffY(int value) { writeValueInteger("majoroffy", value); }

int RdvConfigObjectTransformDewobble::minorOffX() const { return readValueInteger("minoroffx", 0); }
void RdvConfigObjectTransformDewobble::setMinorOffX(int value) { writeValueInteger("minoroffx", value); }

int RdvConfigObjectTransformDewobble::minorOffY() const { return readValueInteger("minoroffy", 0); }
void RdvConfigObjectTransformDewobble::setMinorOffY(int value) { writeValueInteger("minoroffy", value); }

// The row pair has keys of its own and is not combined with the major and minor pairs here.
int RdvConfigObjectTransformDewobble::rowOffX() const { return readValueInteger("rowoffx", 0); }
void RdvConfigObjectTransformDewobble::setRowOffX(int value) { writeValueInteger("rowoffx", value); }

int RdvConfigObjectTransformDewobble::rowOffY() const { return readValueInteger("rowoffy", 0); }
void RdvConfigObjectTransformDewobble::setRowOffY(int value) { writeValueInteger("rowoffy", value); }
