#include "widgets/edittablelineedit.h"

#include "commonwidgets/zvmodalseam.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>

EditTableLineEdit::EditTableLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void EditTableLineEdit::focusInEvent(QFocusEvent *event)
{
    m_rightClickPressed = false;
    m_returnPressed = false;
    QLineEdit::focusInEvent(event); // the text cursor
}

void EditTableLineEdit::focusOutEvent(QFocusEvent *event)
{
    {
        // The base stops the cursor; its own editingFinished would commit a second time.
        const QSignalBlocker quiet(this);
        QLineEdit::focusOutEvent(event);
    }
    if (m_rightClickPressed || m_returnPressed)
        return;
    emit editingFinished();
    hide();
}

void EditTableLineEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        m_rightClickPressed = true;
    QLineEdit::mousePressEvent(event);
}

void EditTableLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return) {
        m_returnPressed = true;
        emit editingFinished();
        hide();
        return;
    }
    if (event->key() == Qt::Key_Enter) {
        event->ignore(); // only Return commits a cell
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EditTableLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QPointer<QMenu> menu = createStandardContextMenu();
    ZvModalSeam::execMenu(menu, event->globalPos());
    delete menu;
}
