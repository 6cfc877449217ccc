#pragma once

#include <QLabel>

// The caption of a property field: a double click resets the property to its default.
class ResetLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ResetLabel(const QString &text, QWidget *parent = nullptr);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
