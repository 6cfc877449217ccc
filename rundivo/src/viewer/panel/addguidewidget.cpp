/*
 * Shows a small picture and emits pressed when the mouse goes down on it. The label leaves mouse
 * presses to this widget.
 */
#include "viewer/panel/addguidewidget.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

AddGuideWidget::AddGuideWidget(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(17, 17);
    setContentsMargins(0, 0, 0, 0);
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr("Add Guide."));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *label = new QLabel(this);
    label->setPixmap(QPixmap(QStringLiteral(":/images/add_ruler.png")));
    layout->addWidget(label);
}

void AddGuideWidget::mousePressEvent(QMouseEvent *event)
{
    // Tests the buttons held, so a left press with the right one down is ignored too.
    if (!(event->buttons() & Qt::RightButton))
        emit pressed();
}
