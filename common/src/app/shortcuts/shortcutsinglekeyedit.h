#pragma once

#include <QLineEdit>

// The in-place editor of a single-key shortcut: one character, keys without modifiers only.
class ShortcutSingleKeyEdit : public QLineEdit
{
    Q_OBJECT
public:
    ShortcutSingleKeyEdit();

    int key = 0;             // the last key pressed without modifiers
    bool keyPressed = false; // a key without modifiers was pressed

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
