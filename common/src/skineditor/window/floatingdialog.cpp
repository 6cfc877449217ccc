/*
 * Closes the dialog on the key combination that viewKind selects, and passes the events it does
 * not consume on to ZvDialog.
 */
#include "skineditor/window/floatingdialog.h"

#include <QKeyEvent>

FloatingDialog::FloatingDialog(QWidget *parent, int viewKind)
    : ZvDialog(parent)
    , viewKind(viewKind)
{
}

bool FloatingDialog::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::AltModifier;
        const int wanted = viewKind == 0 ? Qt::Key_T : Qt::Key_P;
        // Just the two modifier bits are tested, so Ctrl+Alt+Shift+T matches as well.
        if ((key->modifiers() & both) == both && key->key() == wanted) {
            // The editor window's detach command holds the same key: take it here first.
            if (event->type() == QEvent::ShortcutOverride) {
                // An accepted ShortcutOverride makes Qt deliver the keys as a normal KeyPress,
                // which then reaches accept() below.
                event->accept();
                return true;
            }
            accept();
        }
    }
    return ZvDialog::event(event);
}
