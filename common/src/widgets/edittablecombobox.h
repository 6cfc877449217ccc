#pragma once

#include <QComboBox>

// The choice editor a table places over a cell. With an edit item (the first entry) the
// box becomes editable while that entry is chosen, and reports the typed text on its own.
class EditTableComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit EditTableComboBox(QWidget *parent = nullptr);

    void setEditItem(QString text);

    bool editItem = false;

signals:
    void editingFinished();
    void textEditingFinished();

public slots:
    void slotCurrentIndexChanged(int index);
    void slotEmitTextEditingFinished();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};
