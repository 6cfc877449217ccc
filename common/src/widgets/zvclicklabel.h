#pragma once

#include <QLabel>

// A label that reports mouse presses (any button) and double clicks.
class ZvClickLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ZvClickLabel(QWidget *parent = nullptr);

signals:
    void mouseDoubleClick();
    void mousePress();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
