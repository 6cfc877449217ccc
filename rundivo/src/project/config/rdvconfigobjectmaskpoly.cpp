/*
 * Gives typed access to one mask polygon: which image position it was stored for, how far it is
 * reused, and its outline. Each accessor pair shares one value name, which must stay identical in
 * getter and setter or a written value would not be read back.
 */
#include "project/config/rdvconfigobjectmaskpoly.h"

RdvConfigObjectMaskPoly::RdvConfigObjectMaskPoly(QDomNode node)
    : ZvConfigNode(node)
{
}

// RdvConfigObjectMasks::getPolygonById compares against this value. Setting it does no uniqueness
// check, and with duplicates the lookup returns the earlier polygon in the list.
QString RdvConfigObjectMaskPoly::id() const { return readValueString("id", QString()); }
void RdvConfigObjectMaskPoly::setId(const QString &value) { writeValueString("id", value); }

int RdvConfigObjectMaskPoly::column() const { return readValueInteger("column", 0); }
void RdvConfigObjectMaskPoly::setColumn(int value) { writeValueInteger("column", value); }

int RdvConfigObjectMaskPoly::row() const { return readValueInteger("row", 0); }
void RdvConfigObjectMaskPoly::setRow(int value) { writeValueInteger("row", value); }

int RdvConfigObjectMaskPoly::state() const { return readValueInteger("state", 0); }
void RdvConfigObjectMaskPoly::setState(int value) { writeValueInteger("state", value); }

// The reuse flags are stored apart from the position numbers, so switching one on leaves the
// column, row or state intact.
bool RdvConfigObjectMaskPoly::reuseColumn() const { return readValueInteger("reusecolumn", 0) != 0; }
void RdvConfigObjectMaskPoly::setReuseColumn(bool value) { writeValueInteger("reusecolumn", value ? 1 : 0); }

bool RdvConfigObjectMaskPoly::reuseRow() const { return readValueInteger("reuserow", 0) != 0; }
void RdvConfigObjectMaskPoly::setReuseRow(bool value) { writeValueInteger("reuserow", value ? 1 : 0); }

bool RdvConfigObjectMaskPoly::reuseState() const { return readValueInteger("reusestate", 0) != 0; }
void RdvConfigObjectMaskPoly::setReuseState(bool value) { writeValueInteger("reusestate", value ? 1 : 0); }

// The outline is passed through as text, neither parsed nor validated here.
QString RdvConfigObjectMaskPoly::polygon() const { return readValueString("polygon", QString()); }
void RdvConfigObjectMaskPoly::setPolygon(const QString &value) { writeValueString("polygon", value); }
