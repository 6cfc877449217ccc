#pragma once

#include <QTextEdit>

// A multi-line field that reports editingFinished when it loses the focus with a text
// other than the one it had when it gained it.
class ZvTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit ZvTextEdit(QWidget *parent = nullptr);

signals:
    void editingFinished();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString m_textAtFocusIn;
};
