#include "skineditor/variables/keycodelineedit.h"

#include "config/zvelementvocabulary.h"

#include <QKeyEvent>
#include <QKeySequence>

KeycodeLineEdit::KeycodeLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    m_selectAllTimer.setSingleShot(true);
    m_selectAllTimer.setInterval(200);
    connect(&m_selectAllTimer, &QTimer::timeout, this, &QLineEdit::selectAll);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void KeycodeLineEdit::setKey(int code, const QString &text, bool emitSignal)
{
    m_keyCode = code;
    m_keyText = mapKeyText.value(code, text);
    switch (code) {
    case Qt::Key_Shift: setText(QStringLiteral("Shift")); break;
    case Qt::Key_Control: setText(QStringLiteral("Ctrl")); break;
    case Qt::Key_Alt: setText(QStringLiteral("Alt")); break;
    case Qt::Key_AltGr: setText(QStringLiteral("AltGr")); break;
    case -1: clear(); break;
    // The Super key is kept but not offered: the player has no name for it.
    case Qt::Key_Meta: return;
    default: setText(QKeySequence(code).toString(QKeySequence::PortableText)); break;
    }
    if (emitSignal)
        emit keyEdited();
}

bool KeycodeLineEdit::event(QEvent *event)
{
    // A key that a window command holds comes here too, instead of running the command.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        setKey(key->key(), key->text(), true);
        return true;
    }
    return QLineEdit::event(event);
}

void KeycodeLineEdit::focusInEvent(QFocusEvent *) { m_selectAllTimer.start(); }
