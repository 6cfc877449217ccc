#pragma once

#include <QString>

#include <atomic>

// Serves events until finished reaches count, while jobs on a pool count themselves done. A wait
// that lasts 300 ms shows a progress from ZvSkinController's progress maker, titled label and
// counting the finished jobs; cancelling it sets cancelled, which the jobs still queued read, and
// ends the wait at once. False when the user cancelled.
bool zvSkinWaitForPoolJobs(const std::atomic<int> &finished, std::atomic<bool> &cancelled, int count,
                           const QString &label);
