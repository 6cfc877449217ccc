#pragma once

#include <QDoubleSpinBox>

// A number field that signals every loss of focus, changed or not.
class ZvFocusDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit ZvFocusDoubleSpinBox(QWidget *parent = nullptr);

signals:
    void editingFinished();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};
