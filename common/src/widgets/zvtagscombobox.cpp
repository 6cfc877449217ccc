/*
 * Turns typed text into tags: a separator key, or losing the focus with text left in the box,
 * passes the text through sanitizeText, emits tagAdded and empties the box. Whether a tag is
 * accepted is up to the receiver; a separator key can emit an empty one.
 */
#include "widgets/zvtagscombobox.h"

#include "widgets/zvdialogtools.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

ZvTagsCombobox::ZvTagsCombobox(QWidget *parent)
    : QComboBox(parent)
{
}

QString ZvTagsCombobox::newOrAvailableTag() const
{
    const QString typed = currentText();
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).compare(typed, Qt::CaseInsensitive) == 0)
            return itemText(i);
    }
    return typed;
}

void ZvTagsCombobox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Comma:
    case Qt::Key_Colon:
    case Qt::Key_Semicolon: {
        QString tag = currentText();
        sanitizeText(tag);
        emit tagAdded(tag);
        clearEditText();
        event->accept();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Where new tags are not allowed, Return picks an entry only on an exact, case-sensitive
        // match. The index is set before textActivated because ZvTagsWidget::tagSelected reads it.
        if (!allowNewTags) {
            const QString typed = currentText();
            const int index = findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index >= 0) {
                setCurrentIndex(index);
                emit textActivated(typed);
                event->accept();
                return;
            }
        }
        break;
    default: break;
    }
    QComboBox::keyPressEvent(event);
}

void ZvTagsCombobox::focusOutEvent(QFocusEvent *event)
{
    // The box's own list taking the focus is no end of typing.
    if (event->reason() != Qt::PopupFocusReason && !currentText().isEmpty()) {
        QString tag = currentText();
        sanitizeText(tag);
        emit tagAdded(tag);
        clearEditText();
        event->ignore();
        // Keeps the focus for the next tag. The box is empty now, so leaving it a second time
        // succeeds.
        setFocus();
    } else {
        update();
    }
    QComboBox::focusOutEvent(event);
}
