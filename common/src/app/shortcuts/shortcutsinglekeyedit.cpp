#include "app/shortcuts/shortcutsinglekeyedit.h"

#include "commonwidgets/zvmodalseam.h"

#include <QKeyEvent>
#include <QMessageBox>

namespace {

// A modifier pressed alone starts a combination; the key that follows decides.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock: return true;
    default: return false;
    }
}

} // namespace

ShortcutSingleKeyEdit::ShortcutSingleKeyEdit() { setMaxLength(1); }

void ShortcutSingleKeyEdit::keyPressEvent(QKeyEvent *event)
{
    if (isModifierKey(event->key())) {
        event->accept();
        return;
    }
    if (event->modifiers() != Qt::NoModifier) {
        QMessageBox box(QMessageBox::Warning, tr("Warning"),
                        tr("Only single keys without modifiers are allowed for this shortcut."), QMessageBox::Ok);
        ZvModalSeam::exec(&box);
        event->accept();
        return;
    }
    // Return confirms the key typed before it; it is not the shortcut itself.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        keyPressed = true;
        key = event->key();
    }
    QLineEdit::keyPressEvent(event);
}
