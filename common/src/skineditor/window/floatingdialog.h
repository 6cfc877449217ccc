#pragma once

#include "widgets/zvdialog.h"

// The window that holds the detached element tree (viewKind 0) or properties panel (1).
// Ctrl+Alt+T, or Ctrl+Alt+P for the panel, closes it like its close button, which puts the
// view back.
class FloatingDialog : public ZvDialog
{
    Q_OBJECT
public:
    FloatingDialog(QWidget *parent, int viewKind);

    int viewKind = 0;

protected:
    bool event(QEvent *event) override;
};
