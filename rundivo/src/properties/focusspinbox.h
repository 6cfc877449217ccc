#pragma once

#include <QSpinBox>

// A spin box that reports keyboard focus before handling it, so a panel can switch the
// viewer mode that belongs to the field.
class FocusSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit FocusSpinBox(QWidget *parent = nullptr)
        : QSpinBox(parent)
    {
    }

signals:
    void focusIn();

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        emit focusIn();
        QSpinBox::focusInEvent(event);
    }
};
