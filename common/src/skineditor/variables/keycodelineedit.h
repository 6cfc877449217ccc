#pragma once

#include <QLineEdit>
#include <QString>
#include <QTimer>

// Records one key press as a key code and its keyword, for an element's keyboard shortcut.
// Every key is recorded, Tab and Escape included: none edits the text or moves the focus.
class KeycodeLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit KeycodeLineEdit(QWidget *parent = nullptr);

    // code -1 is no key. The keyword map's name for the code replaces text.
    void setKey(int code, const QString &text, bool emitSignal);
    int keyCode() const { return m_keyCode; }
    QString keyText() const { return m_keyText; }

signals:
    void keyEdited();

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    QTimer m_selectAllTimer;
    int m_keyCode = -1;
    QString m_keyText;
};
