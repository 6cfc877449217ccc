/*
 * Puts one mutex around the state inherited from ZvProgress, so that a worker can report while
 * another thread reads or cancels. Most methods lock and then call the base version by its
 * qualified name. setValue and step write the value themselves, because the activity report has to
 * follow the unlocking. The lock covers single calls only: a sequence of calls, such as the base's
 * completed, can mix states from before and after a change.
 */
#include "progress/zvlockedprogress.h"

#include "system/zvsystemtools.h"

#include <QMutexLocker>

int ZvLockedProgress::maximum() const
{
    QMutexLocker lock(&m_mutex);
    // The qualified call matters: a plain maximum() would come back to this override and wait for
    // ever on the mutex it already holds.
    return ZvProgress::maximum();
}

void ZvLockedProgress::setMaximum(int maximum)
{
    QMutexLocker lock(&m_mutex);
    ZvProgress::setMaximum(maximum);
}

QString ZvLockedProgress::label() const
{
    // The returned string is copied before the lock is released, so a later setLabel cannot
    // disturb the reader.
    QMutexLocker lock(&m_mutex);
    return ZvProgress::label();
}

void ZvLockedProgress::setLabel(const QString &label)
{
    QMutexLocker lock(&m_mutex);
    ZvProgress::setLabel(label);
}

QString ZvLockedProgress::header() const
{
    QMutexLocker lock(&m_mutex);
    return ZvProgress::header();
}

void ZvLockedProgress::setHeader(const QString &header)
{
    QMutexLocker lock(&m_mutex);
    ZvProgress::setHeader(header);
}

bool ZvLockedProgress::canceled() const
{
    QMutexLocker lock(&m_mutex);
    return ZvProgress::canceled();
}

void ZvLockedProgress::setProcessEvents(bool processEvents)
{
    QMutexLocker lock(&m_mutex);
    ZvProgress::setProcessEvents(processEvents);
}

bool ZvLockedProgress::processEvents() const
{
    QMutexLocker lock(&m_mutex);
    // zv-wait: No wait: the base's flag, whether the progress may process events.
    return ZvProgress::processEvents();
}

void ZvLockedProgress::setCanceled(bool canceled)
{
    // Cancelling only stores a flag; the work has to ask canceled() and stop by itself.
    QMutexLocker lock(&m_mutex);
    ZvProgress::setCanceled(canceled);
}

int ZvLockedProgress::value() const
{
    QMutexLocker lock(&m_mutex);
    return ZvProgress::value();
}

// The activity report that setting a value makes may reach the session bus: outside the lock.
void ZvLockedProgress::setValue(int value)
{
    {
        QMutexLocker lock(&m_mutex);
        // Written directly because the base's setValue would make the activity report under the
        // lock.
        m_value = value;
    }
    zvCoffeinShot();
}

int ZvLockedProgress::offset() const
{
    QMutexLocker lock(&m_mutex);
    return ZvProgress::offset();
}

void ZvLockedProgress::setOffset(int offset)
{
    // When both change, set the factor first. With value 0, offset 1 before factor 2 lets a reader
    // see (0 + 1) / 1, which looks complete.
    QMutexLocker lock(&m_mutex);
    ZvProgress::setOffset(offset);
}

int ZvLockedProgress::factor() const
{
    QMutexLocker lock(&m_mutex);
    return ZvProgress::factor();
}

void ZvLockedProgress::setFactor(int factor)
{
    QMutexLocker lock(&m_mutex);
    ZvProgress::setFactor(factor);
}

void ZvLockedProgress::step()
{
    // One increment under one lock: the base reads and writes through two calls.
    {
        // The base's step would also hang here, since it calls the locking value() and setValue().
        // With two separate locks, two threads could both read 7 and both write 8.
        QMutexLocker lock(&m_mutex);
        ++m_value;
    }
    zvCoffeinShot();
}

void ZvLockedProgress::start()
{
    QMutexLocker lock(&m_mutex);
    ZvProgress::start();
}

void ZvLockedProgress::stop()
{
    QMutexLocker lock(&m_mutex);
    ZvProgress::stop();
}

bool ZvLockedProgress::isVisible() const
{
    QMutexLocker lock(&m_mutex);
    return ZvProgress::isVisible();
}

void ZvLockedProgress::reportError(const QString &error)
{
    // The base logs while the lock is held, so a message handler must not call back into this
    // progress.
    QMutexLocker lock(&m_mutex);
    ZvProgress::reportError(error);
}

QString ZvLockedProgress::lastError() const
{
    QMutexLocker lock(&m_mutex);
    return ZvProgress::lastError();
}
