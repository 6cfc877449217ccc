#pragma once

#include <QString>

#include <atomic>
#include <functional>

class QObject;

// Runs job(i, cancelled) for every i in [0, count) on the image pool and returns at once; done
// comes on context's thread through its event queue: done(true) once every job has run, or
// done(false) as soon as the user cancels, after which the jobs still queued see cancelled set
// and should skip their work. A run that lasts 300 ms shows a progress from ZvSkinController's
// progress maker, titled label and counting the finished jobs. Once context is gone nothing is
// called; the jobs still run to their end, so they keep what they write alive themselves. With
// count 0, done(true) is called before this returns.
void zvSkinRunPoolJobs(QObject *context, int count, const QString &label,
                       std::function<void(int index, const std::atomic<bool> &cancelled)> job,
                       std::function<void(bool finished)> done);

// Runs whose done has not come yet and whose context still lives; for tests.
int zvSkinPoolRunsPending();
