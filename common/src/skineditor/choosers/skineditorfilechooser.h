#pragma once

#include <QSharedPointer>
#include <QString>
#include <QStringList>

class ZvProgress;

// The skin controller's file chooser as a file dialog: several existing files, no parent
// widget, the application's dialog options, run through the modal seam.
QStringList chooseSkinEditorFiles(const QString &title, const QString &folder, const QString &filter);

// A window-modal progress dialog with Cancel for the controller's long steps, shown until the
// returned progress is released.
QSharedPointer<ZvProgress> showSkinEditorProgress(const QString &label, int steps);

// Makes these the chooser and the progress display of every skin controller.
void installSkinEditorFileChooser();
