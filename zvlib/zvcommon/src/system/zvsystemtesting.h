#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Seams through which tests drive the system helpers without touching the desktop.
namespace ZvSystemTesting {

// Milliseconds of a monotonic clock; nullptr restores the system clock.
using Clock = qint64 (*)();
void setCoffeinClock(Clock clock);
// Forgets the last report, so the next zvCoffeinShot() reports again.
void resetCoffeinShot();
// Number of activity reports made so far by zvCoffeinShot().
int coffeinShotCount();
// Replaces the D-Bus report (nullptr restores it); the counter still counts.
void setCoffeinReporter(void (*reporter)());

// Replaces the ideal thread count query (nullptr restores it) and clears the cached count.
void setIdealThreadCount(int (*query)());

// Receives the request of showInFinder() instead of the file manager: the item's URL,
// the URL of the folder to open as fallback and whether the item is a folder itself.
using ShowInFinderRecorder = std::function<void(const QUrl &item, const QUrl &folder, bool isFolder)>;
void setShowInFinderRecorder(ShowInFinderRecorder recorder);

// ZvCheckedFile::syncFolders() fails with error (an errno value) without syncing; 0 ends it.
void failFolderSyncs(int error);
// Called by ZvCheckedFile::syncFolders() before it syncs, on the syncing thread; {} ends it.
void holdFolderSyncs(std::function<void()> hold);

} // namespace ZvSystemTesting
