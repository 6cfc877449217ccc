#pragma once

#include <QFileDialog>

// The options every file dialog of the program opens with: the platform's own dialogs unless the
// user turned them off ("general/nativedialogs").
QFileDialog::Options zvFileDialogOptions();
