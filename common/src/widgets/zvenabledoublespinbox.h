#pragma once

#include <QDoubleSpinBox>

// A number field that switches itself on when clicked while disabled.
class ZvEnableDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit ZvEnableDoubleSpinBox(QWidget *parent = nullptr);

signals:
    void signalEnable();

protected:
    bool event(QEvent *event) override;
};
