#pragma once

#include <QColor>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

// Number of processors (at least 1); computed once and cached, unless fixed
// by setCpuCountOverride.
int getCpuCount();
// Makes getCpuCount() report n (tests and benchmarks fix the thread count this
// way); n <= 0 returns to the processor count.
void setCpuCountOverride(int n);

// The current user's data folder; callers append their own sub-folders.
QDir getAppDataDirectory();
QString getAppDataDirectoryCocoa();
// A folder below the data folder ("A/B/C"), made with every missing parent: a fresh account has
// not even the data folder. Its path also when it cannot be made, so writes fail there.
QDir getAppDataSubDirectory(const QString &path);

// Physical memory in bytes (a conservative 2 GiB when the system cannot tell).
qint64 getTotalSystemMemory();

// Shows the file (or opens the folder) in the desktop's file manager. Does not wait.
void showInFinder(QWidget *parent, const QString &path);

// Blocks the calling thread; returns at once for ms <= 0.
void zvSleep(int ms);

// Folder of the user-scope INI settings file, always ending with "/".
QString settingsPath();

// Reports user activity so the machine does not idle into sleep during long work.
// Acts at most once every 10 seconds; cheap enough to call on every progress step.
void zvCoffeinShot();

// Removes the folder and everything in it; symbolic links are removed, never followed.
bool removeDirRecursively(const QString &path);

// Absolute path of the deepest folder containing both; empty when there is none.
QString commonParent(const QDir &a, const QDir &b);

// Stand-ins for macOS file-system details that have no counterpart here.
QString qStringFromNSString(const char *utf8);
QUrl resolveMacFileUrl(const QUrl &url);
QColor readMacFileColor(const QUrl &url);
QStringList readMacFileTags(const QUrl &url);
void removeMacSystemMenuItems();
