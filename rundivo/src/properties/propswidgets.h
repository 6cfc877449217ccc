#pragma once

class QDoubleSpinBox;
class RdvConfigObjectOutputItem;

// Sets the box only when value differs from the shown one beyond fuzzy equality, so an
// unchanged value sends no change signal.
void setDoubleSpinBoxNewValue(QDoubleSpinBox *box, double value);

// A new item of the same kind over a deep copy of item's element, for an edit that leaves
// item untouched; the caller owns it. Null without an item or for a kind that has no copy.
RdvConfigObjectOutputItem *copyOutputItem(const RdvConfigObjectOutputItem *item);
