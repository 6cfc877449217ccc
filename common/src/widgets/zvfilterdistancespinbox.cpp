/*
 * Offers a distance limit and reports it when focus leaves the field.
 */
#include "widgets/zvfilterdistancespinbox.h"

#include "widgets/zvtaglabel.h"

ZvFilterDistanceSpinBox::ZvFilterDistanceSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    setRange(0, 999999);
    setDecimals(3);
    // Qt shows this text in place of the minimum, 0.
    setSpecialValueText(tr("unlimited"));
    changeUnits();
}

void ZvFilterDistanceSpinBox::changeUnits() { setSuffix(ZvTagLabel::distanceUnit()); }

void ZvFilterDistanceSpinBox::focusOutEvent(QFocusEvent *)
{
    if (value() > minimum())
        emit distanceSelected(value());
}
