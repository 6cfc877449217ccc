#pragma once

#include <QString>
#include <QStringList>

// The skin controller's file chooser as a file dialog: several existing files, no parent
// widget, the application's dialog options, run through the modal seam.
QStringList chooseSkinEditorFiles(const QString &title, const QString &folder, const QString &filter);

// Makes chooseSkinEditorFiles the chooser of every skin controller.
void installSkinEditorFileChooser();
