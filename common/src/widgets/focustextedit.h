#pragma once

#include <QTextEdit>

// A multi-line field that reports the end of editing when it loses the focus, except when
// the focus went to the context menu its right-click opened.
class FocusTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit FocusTextEdit(QWidget *parent = nullptr);

signals:
    void editingFinished();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool m_contextMenuPending = false;
};
