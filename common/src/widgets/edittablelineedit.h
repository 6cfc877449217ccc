#pragma once

#include <QLineEdit>

// The text editor a table places over a cell. Commits (editingFinished) once: on Return or
// on losing the focus, but not on the focus loss that follows Return or opens its menu.
class EditTableLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit EditTableLineEdit(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool m_rightClickPressed = false;
    bool m_returnPressed = false;
};
