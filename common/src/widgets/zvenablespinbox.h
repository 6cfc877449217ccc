#pragma once

#include <QSpinBox>

// A number field that switches itself on when clicked while disabled.
class ZvEnableSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit ZvEnableSpinBox(QWidget *parent = nullptr);

signals:
    void signalEnable();

protected:
    bool event(QEvent *event) override;
};
