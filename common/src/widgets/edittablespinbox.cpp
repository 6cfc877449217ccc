#include "widgets/edittablespinbox.h"

EditTableSpinBox::EditTableSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
}

void EditTableSpinBox::focusOutEvent(QFocusEvent *)
{
    emit editingFinished();
    hide();
}
