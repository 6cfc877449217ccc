/*
 * Uses one flag, set by a right press and cleared when focus comes back, to decide whether losing
 * the focus ends the edit.
 */
#include "widgets/focustextedit.h"

#include "commonwidgets/zvmodalseam.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

FocusTextEdit::FocusTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
}

void FocusTextEdit::mousePressEvent(QMouseEvent *event)
{
    // Set before the base handler runs, so the flag already stands when the menu takes the focus.
    if (event->button() == Qt::RightButton)
        m_contextMenuPending = true;
    QTextEdit::mousePressEvent(event);
}

void FocusTextEdit::focusInEvent(QFocusEvent *event)
{
    m_contextMenuPending = false;
    QTextEdit::focusInEvent(event);
}

void FocusTextEdit::focusOutEvent(QFocusEvent *event)
{
    if (!m_contextMenuPending)
        emit editingFinished();
    QTextEdit::focusOutEvent(event);
}

void FocusTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu(event->pos());
    ZvModalSeam::execMenu(menu, event->globalPos());
    // createStandardContextMenu hands ownership to the caller.
    delete menu;
}
