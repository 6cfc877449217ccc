#pragma once

#include <QSlider>

// A slider whose handle, hung below the groove, goes back to 0 on a double-click.
class ResetSlider : public QSlider
{
    Q_OBJECT
public:
    using QSlider::QSlider;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
