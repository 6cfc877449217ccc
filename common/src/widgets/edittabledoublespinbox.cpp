#include "widgets/edittabledoublespinbox.h"

EditTableDoubleSpinBox::EditTableDoubleSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
}

void EditTableDoubleSpinBox::focusOutEvent(QFocusEvent *)
{
    emit editingFinished();
    hide();
}

void EditTableDoubleSpinBox::showEvent(QShowEvent *) { emit signalShowing(); }
