#pragma once

#include <QWidget>

// The corner button between the two rulers: a press asks for a new guide.
class AddGuideWidget : public QWidget
{
    Q_OBJECT
public:
    explicit AddGuideWidget(QWidget *parent = nullptr);

signals:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
