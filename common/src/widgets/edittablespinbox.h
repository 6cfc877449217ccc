#pragma once

#include <QSpinBox>

// The whole-number editor a table places over a cell; commits and hides when it loses the focus.
class EditTableSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit EditTableSpinBox(QWidget *parent = nullptr);

signals:
    void editingFinished();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};
