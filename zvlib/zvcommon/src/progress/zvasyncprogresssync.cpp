#include "progress/zvasyncprogresssync.h"

#include <QMutexLocker>

#include <algorithm>

ZvAsyncProgressSync::ZvAsyncProgressSync() = default;

void ZvAsyncProgressSync::addAsyncProgress(QSharedPointer<ZvAsyncProgress> progress)
{
    if (!progress)
        return;
    ZvAsyncProgress *member = progress.data();
    {
        QMutexLocker lock(&m_mutex);
        m_progresses.append(member);
    }
    // Connect before looking at hasFinished: a finish after the check still arrives.
    connect(member, &ZvAsyncProgress::finished, this, &ZvAsyncProgressSync::subFinished);
    if (member->hasFinished) {
        const bool memberSuccess = member->success;
        if (!memberSuccess) {
            QMutexLocker lock(&m_mutex);
            m_success = false;
        }
        QMetaObject::invokeMethod(
            this, [this, member, memberSuccess] { countDown(member, memberSuccess); }, Qt::QueuedConnection);
    }
}

void ZvAsyncProgressSync::subFinished(bool success) { countDown(sender(), success); }

void ZvAsyncProgressSync::countDown(const QObject *member, bool success)
{
    bool emitNow = false;
    bool jointSuccess = true;
    {
        QMutexLocker lock(&m_mutex);
        if (!success)
            m_success = false;
        // The sender is only compared, never used: it may be on its way out.
        if (!member)
            return;
        const auto it = std::find_if(m_progresses.begin(), m_progresses.end(), [member](ZvAsyncProgress *p) {
            return static_cast<const QObject *>(p) == member;
        });
        if (it == m_progresses.end())
            return;
        m_progresses.erase(it);
        if (m_progresses.isEmpty() && !hasFinished) {
            hasFinished = true;
            emitNow = true;
            jointSuccess = m_success;
        }
    }
    // Emitted outside the lock so that a receiver may add further work.
    if (emitNow)
        emit finished(jointSuccess);
}
