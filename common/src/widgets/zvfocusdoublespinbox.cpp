/*
 * Emits its own editingFinished on focus loss, before the inherited handling runs.
 */
#include "widgets/zvfocusdoublespinbox.h"

ZvFocusDoubleSpinBox::ZvFocusDoubleSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
}

void ZvFocusDoubleSpinBox::focusOutEvent(QFocusEvent *event)
{
    emit editingFinished();
    QAbstractSpinBox::focusOutEvent(event);
}
