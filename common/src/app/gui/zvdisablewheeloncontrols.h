#pragma once

#include <QObject>

// Application event filter: spin boxes and combo boxes take the mouse wheel only
// while they have the keyboard focus; otherwise the wheel goes on to the parents,
// so an enclosing scroll area scrolls instead of changing a value in passing.
class ZvDisableWheelOnControls : public QObject
{
    Q_OBJECT
public:
    explicit ZvDisableWheelOnControls(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
};
