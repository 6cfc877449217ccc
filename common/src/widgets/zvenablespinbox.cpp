#include "widgets/zvenablespinbox.h"

#include "widgets/zvenableonclick.h"

ZvEnableSpinBox::ZvEnableSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
}

bool ZvEnableSpinBox::event(QEvent *event)
{
    if (zvEnableOnClick(this, event))
        emit signalEnable();
    return QSpinBox::event(event);
}
