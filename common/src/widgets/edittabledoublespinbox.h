#pragma once

#include <QDoubleSpinBox>

// The number editor a table places over a cell; commits and hides when it loses the focus,
// and says when it is shown so the owner can fill it.
class EditTableDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit EditTableDoubleSpinBox(QWidget *parent = nullptr);

signals:
    void editingFinished();
    void signalShowing();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
