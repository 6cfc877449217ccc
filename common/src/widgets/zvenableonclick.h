#pragma once

class QEvent;
class QWidget;

// A release of a mouse button on a disabled field enables it and gives it the focus;
// true when that happened, so the field reports it.
bool zvEnableOnClick(QWidget *widget, QEvent *event);
