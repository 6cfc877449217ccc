#pragma once

#include <QObject>

// Signals every mouse press on the objects it watches; the press still reaches them.
class FocusEventFilter : public QObject
{
    Q_OBJECT
public:
    explicit FocusEventFilter(QObject *parent = nullptr);

signals:
    void signalFocusIn();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
