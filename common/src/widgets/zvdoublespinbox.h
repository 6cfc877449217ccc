#pragma once

#include <QDoubleSpinBox>

// A decimal field that switches itself on when clicked while disabled, and rounds the
// values it is given to its decimals (half away from zero) without a change signal when
// the rounded value is the one shown.
class ZvDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit ZvDoubleSpinBox(QWidget *parent = nullptr);

    void setValue(double value);
    void setDecimals(int decimals);

signals:
    void signalEnable();

protected:
    bool event(QEvent *event) override;
};
