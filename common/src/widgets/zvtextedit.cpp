/*
 * Compares plain text only, so a change of formatting alone is not reported; the signal precedes
 * QTextEdit's own focus handling.
 */
#include "widgets/zvtextedit.h"

ZvTextEdit::ZvTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
}

void ZvTextEdit::focusInEvent(QFocusEvent *event)
{
    m_textAtFocusIn = toPlainText();
    QTextEdit::focusInEvent(event);
}

void ZvTextEdit::focusOutEvent(QFocusEvent *event)
{
    if (toPlainText() != m_textAtFocusIn)
        emit editingFinished();
    QTextEdit::focusOutEvent(event);
}
