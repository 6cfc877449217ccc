#pragma once

#include <QComboBox>

// The input box of a tags widget: Space, comma, colon and semicolon end a typed tag.
class ZvTagsCombobox : public QComboBox
{
    Q_OBJECT
public:
    explicit ZvTagsCombobox(QWidget *parent = nullptr);

    // The display text of the first entry equal to the typed text ignoring case, else the typed text.
    QString newOrAvailableTag() const;

    bool allowNewTags = false;

signals:
    void tagAdded(QString tag);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
