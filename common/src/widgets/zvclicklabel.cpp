#include "widgets/zvclicklabel.h"

ZvClickLabel::ZvClickLabel(QWidget *parent)
    : QLabel(parent)
{
}

void ZvClickLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    emit mousePress();
}

void ZvClickLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // QWidget's handling counts the double click as one more press.
    QWidget::mouseDoubleClickEvent(event);
    emit mouseDoubleClick();
}
