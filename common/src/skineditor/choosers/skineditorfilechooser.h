#pragma once

#include <QSharedPointer>
#include <QString>
#include <QStringList>

class ZvProgress;

// The skin controller's file chooser as a file dialog: several existing files, no parent
// widget, the application's dialog options, run through the modal seam. The editor window
// answers ZvSkinEditorHost::chooseOpenFiles with it.
QStringList chooseSkinEditorFiles(const QString &title, const QString &folder, const QString &filter);

// A window-modal progress dialog with Cancel for the controller's long steps, shown until the
// returned progress is released.
QSharedPointer<ZvProgress> showSkinEditorProgress(const QString &label, int steps);

// Makes this the progress display of every skin controller.
void installSkinEditorProgress();
