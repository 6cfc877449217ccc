#pragma once

#include <QMessageBox>

// A message box of a property panel, shown through the modal seam; returns the button pressed.
int propertiesMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                         QMessageBox::StandardButtons buttons);
