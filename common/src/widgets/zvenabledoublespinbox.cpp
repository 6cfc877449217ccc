#include "widgets/zvenabledoublespinbox.h"

#include "widgets/zvenableonclick.h"

ZvEnableDoubleSpinBox::ZvEnableDoubleSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
}

bool ZvEnableDoubleSpinBox::event(QEvent *event)
{
    if (zvEnableOnClick(this, event))
        emit signalEnable();
    return QDoubleSpinBox::event(event);
}
