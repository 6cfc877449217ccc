#pragma once

#include <QDir>

// Copies the source tree into the target folder without needlessly replacing copies:
// a target file is replaced when it is older than the source (a built-in resource
// counts as old as the build) or differs in size; hidden entries are not copied.
// Copies are made durable together at the end. Failures are silent: the next run tries again.
// With written, the copies are left unsynced and their paths added to it: the caller makes them
// durable (ZvCheckedFile::syncFolders), as a start does off the window's thread.
void copyDirectory(const QDir &source, const QDir &target, QStringList *written = nullptr);

// Copies only into a missing or empty target folder (hidden entries do not count),
// unless force is set.
void probeCopyDirectory(const QDir &source, const QDir &target, bool force, QStringList *written = nullptr);
