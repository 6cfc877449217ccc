#include "widgets/edittablecombobox.h"

#include <QAbstractItemView>
#include <QLineEdit>

EditTableComboBox::EditTableComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // A typed text is reported, never added as an entry: adding one would leave the edit item.
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::currentIndexChanged, this, &EditTableComboBox::slotCurrentIndexChanged);
}

void EditTableComboBox::setEditItem(QString text)
{
    editItem = true;
    insertItem(0, text);
}

void EditTableComboBox::slotCurrentIndexChanged(int index)
{
    if (!editItem)
        return;
    setEditable(index == 0);
    if (index == 0) {
        clearEditText();
        connect(lineEdit(), &QLineEdit::editingFinished, this, &EditTableComboBox::slotEmitTextEditingFinished,
                Qt::UniqueConnection);
    }
}

void EditTableComboBox::slotEmitTextEditingFinished() { emit textEditingFinished(); }

void EditTableComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    // Focus moving into the box's own list or line edit is no end of editing.
    if (view()->hasFocus() || (lineEdit() && lineEdit()->hasFocus()) || hasFocus())
        return;
    emit editingFinished();
    hide();
}
